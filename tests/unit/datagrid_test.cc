// The grid's row order, automatic widths, pager choices and tick order, and the master lists'
// type-ahead keys, search line, delete question, delete statement and refusal.
#include <gtest/gtest.h>

#include <cmath>

#include "global/datagrid/datagrid.h"
#include "screens/datamaster/master_list.h"

namespace {

BarisGrid baris(std::vector<std::string> values) {
  BarisGrid b;
  for (auto& v : values) b.cells.push_back({"", v});
  return b;
}

std::vector<BarisGrid> contoh() {
  return {baris({"Budi", "P02", "1500"}), baris({"ani", "P01", ""}), baris({"Cici", "P03", "200"}),
          baris({"Budi", "P04", "200"})};
}

TEST(DataGridOrder, HeaderTapSortsTextAsTextAndAmountsAsNumbers) {
  struct Case { std::size_t col; Rata align; bool asc; std::vector<std::size_t> want; } cases[] = {
      {0, Rata::kiri, true, {0, 3, 2, 1}},    // byte order, equal names keep their order
      {0, Rata::kiri, false, {1, 2, 0, 3}},
      {2, Rata::kanan, true, {1, 2, 3, 0}},   // "" < 200 < 1500, not text order
      {2, Rata::kanan, false, {0, 2, 3, 1}},
      {7, Rata::kiri, true, {0, 1, 2, 3}},    // a column the rows lack leaves them as they are
  };
  for (auto& c : cases)
    EXPECT_EQ(datagrid::sort_order(contoh(), c.col, c.align, c.asc), c.want) << c.col << c.asc;
}

TEST(DataGridWidth, AutomaticColumnsFitTheirLongestValuesAndKeepTheMinimum) {
  auto rows = contoh();
  rows.push_back(baris({"Bambang Sutrisno", "P05", "12"}));
  EXPECT_EQ(datagrid::widest_candidates(rows, 0, 2), (std::vector<std::size_t>{4, 0}));  // ties: first seen
  EXPECT_TRUE(datagrid::widest_candidates({}, 0).empty());

  const double nan = std::nan("");
  struct Case { double width; int min, natural, want; } cases[] = {
      {nan, 120, 300, 300}, {nan, 120, 40, 120}, {300, 130, 40, 300}, {50, 120, 400, 120}};
  for (auto& c : cases)
    EXPECT_EQ(datagrid::column_width(KolomGrid{"nama", "Nama", Rata::kiri, c.min, c.width}, c.natural),
              c.want);
}

// Columns of a sales list: code, note and name (which give way), amount and open balance (kept in
// view), a trailing amount that is left past the edge.
TEST(DataGridWidth, NamesAndNotesGiveWaySoTheOpenBalanceEndsInsideTheGrid) {
  const double nan = std::nan("");
  std::vector<KolomGrid> cols = {{"kode", "No. Faktur", Rata::kiri, 130, nan},
                                 {"keterangan", "Keterangan", Rata::kiri, 90, nan, Lebar::lentur},
                                 {"nama", "Nama", Rata::kiri, 130, nan, Lebar::lentur},
                                 {"jumlah", "Jumlah", Rata::kanan, 110, nan, Lebar::tampak},
                                 {"piutang", "Piutang", Rata::kanan, 130, nan, Lebar::tampak},
                                 {"biaya", "Biaya", Rata::kanan, 120, nan}};
  auto dragged = cols;
  dragged[2].width = 300;  // the user's own width stays
  struct Case { const char* what; const std::vector<KolomGrid>& cols; std::vector<int> widths; int visible;
                std::vector<int> want; std::vector<int> caption = {}; } cases[] = {
      {"room enough", cols, {150, 90, 200, 110, 130, 120}, 700, {150, 90, 200, 110, 130, 120}},
      {"the widest first", cols, {150, 200, 400, 110, 130, 120}, 800, {150, 200, 210, 110, 130, 120}},
      {"then evenly", cols, {150, 200, 400, 110, 130, 120}, 600, {150, 105, 105, 110, 130, 120}},
      {"never under the least", cols, {150, 200, 400, 110, 130, 120}, 400,
       {150, datagrid::lentur_least, datagrid::lentur_least, 110, 130, 120}},
      {"a hidden balance: the amount is the last in view", cols, {150, 200, 400, 110, 0, 120}, 600,
       {150, 170, 170, 110, 0, 120}},
      {"a dragged width", dragged, {150, 200, 300, 110, 130, 120}, 800, {150, 110, 300, 110, 130, 120}},
      {"never under its caption", cols, {150, 200, 400, 110, 130, 120}, 400,
       {150, 102, datagrid::lentur_least, 110, 130, 120}, {130, 102, 50, 110, 130, 120}},
  };
  for (auto& c : cases)
    EXPECT_EQ(datagrid::fit_widths(c.cols, c.widths, c.visible, c.caption), c.want) << c.what;
  // a grid with nothing kept in view (the master lists) keeps every width
  auto tetap = cols;
  tetap[3].lebar = tetap[4].lebar = Lebar::tetap;
  EXPECT_EQ(datagrid::fit_widths(tetap, {150, 200, 400, 110, 130, 120}, 300),
            (std::vector<int>{150, 200, 400, 110, 130, 120}));
}

TEST(DataGridPager, ChoicesAndVisibility) {
  EXPECT_EQ(datagrid::rows_per_page_caption(5000), "5000 Per Page");
  EXPECT_EQ(std::size(datagrid::rows_per_page_choices), 7u);
  EXPECT_FALSE(datagrid::pager_shown(1));
  EXPECT_TRUE(datagrid::pager_shown(2));
}

TEST(DataGridTicks, KeepTheOrderOfTicking) {
  datagrid::TickOrder t;
  t.toggle(5), t.toggle(2), t.toggle(9), t.toggle(2), t.set(9, true), t.toggle(2);
  EXPECT_EQ(t.rows(), (std::vector<std::size_t>{5, 9, 2}));
  EXPECT_TRUE(t.ticked(2));
  EXPECT_FALSE(t.ticked(3));
}

TEST(MasterListKeys, TypeAheadTakesLettersDigitsAndSpaceOnly) {
  struct Case { uint32_t c; bool shift; std::optional<std::string> want; } cases[] = {
      {'a', false, "a"}, {'A', false, "a"}, {'a', true, "A"}, {'7', false, "7"},
      {' ', false, " "}, {'!', true, std::nullopt}, {0xE9, false, std::nullopt}, {0, false, std::nullopt}};
  for (auto& c : cases) EXPECT_EQ(daftar_master::ketik_huruf(c.c, c.shift), c.want) << c.c;
}

TEST(MasterListTexts, SearchLineAndDeleteQuestion) {
  EXPECT_EQ(daftar_master::teks_hasil_cari(0, "zz"), "Tidak ada data 'zz' yang ditemukan");
  EXPECT_EQ(daftar_master::teks_hasil_cari(3, "an"), "ditemukan 3 data barang dengan kata kunci : an");
  EXPECT_EQ(daftar_master::teks_hasil_cari(3, ""), "ditemukan 3 data barang");
  EXPECT_EQ(daftar_master::pertanyaan_hapus("pelanggan", contoh(), {2}), "Hapus Pelanggan : P03??");
  EXPECT_EQ(daftar_master::pertanyaan_hapus("kas", contoh(), {2, 0}), "Hapus 2 kas yang dipilih??");
  // a document's question names its cells in the list's order, leaving out an empty one
  EXPECT_EQ(daftar_master::pertanyaan_hapus("Pembayaran Hutang", contoh(), {2}, {1, 0, 2}),
            "Hapus Pembayaran Hutang : P03, Cici, 200??");
  EXPECT_EQ(daftar_master::pertanyaan_hapus("Pembayaran Hutang", contoh(), {1}, {1, 2, 0}),
            "Hapus Pembayaran Hutang : P01, ani??");
}

TEST(MasterListDelete, StatementRefusalAndReplies) {
  EXPECT_EQ(daftar_master::sql_hapus_master("kas", {"K1", "O'B\\"}),
            "delete from kas where kode='K1' or kode='O\\'B\\\\'");
  EXPECT_EQ(daftar_master::sql_hapus_master("kas", {}), "");
  // the first chosen row with a balance, in choosing order; a negative one does not count
  auto rows = contoh();
  rows.push_back(baris({"Dedi", "P06", "-50"}));
  EXPECT_EQ(daftar_master::baris_bersaldo(rows, {1, 4, 2, 0}, 2), 2);
  EXPECT_EQ(daftar_master::baris_bersaldo(rows, {1, 4}, 2), -1);
  EXPECT_EQ(daftar_master::pesan_gagal(R"({"error":"Duplicate"})"), "Duplicate");
  EXPECT_EQ(daftar_master::pesan_gagal(R"({"hasil":1})"), "");
  EXPECT_EQ(daftar_master::pesan_gagal("Connection refused"), "Connection refused");
}

}  // namespace
