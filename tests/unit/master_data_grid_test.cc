// Grid columns and the rows of the four master-data grid sources.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "global/global.h"
#include "screens/datamaster/ChangeNotifier/jenis_biaya.h"
#include "screens/datamaster/ChangeNotifier/jenis_kas.h"
#include "screens/datamaster/ChangeNotifier/jenis_pelanggan.h"
#include "screens/datamaster/ChangeNotifier/jenis_supplier.h"
#include "screens/datamaster/ChangeNotifier/master_data_grid.h"

namespace {

// Flattens a row to its cell texts in column order, so one literal vector pins both the texts and
// their positions.
std::vector<std::string> values(const BarisGrid& row) {
  std::vector<std::string> out;
  for (const auto& c : row.cells) out.push_back(c.value);
  return out;
}

}  // namespace

// Runs each kind name through kolom_master with the same width map. The count and the first and
// last names pin a column list without spelling it out; the kind "lain" stands for a name with no
// columns and must give an empty list.
TEST(MasterDataColumns, EveryKindHasItsColumnsAllAutomaticAtFirst) {
  const struct {
    const char* kind;
    size_t count;
    const char* first;
    const char* last;
  } cases[] = {
      {"pelanggan", 18, "nama", "nama_toko"}, {"supplier", 9, "nama", "no_npwp"},
      {"kas", 8, "nama", "kasreal"},          {"biaya", 6, "nama", "keterangan"},
      {"penjualan", 15, "kode", "biayakirim"}, {"pembelian", 12, "kode", "biayakirim"},
      {"hutang", 8, "kode", "lokasi_cabang"}, {"piutang", 8, "kode", "lokasi_cabang"},
      {"pemasukan", 9, "kode", "lokasi_cabang"}, {"pengeluaran", 9, "kode", "_max_column_spacer"},
      {"mutasikas", 9, "kode", "_max_column_spacer"}, {"mutasibarang", 7, "kode", "_max_column_spacer"},
      {"lain", 0, nullptr, nullptr},
  };
  const ColumnWidths widths = init_columnWidths();
  EXPECT_EQ(widths.size(), 67u);
  EXPECT_EQ(widths.at("_blank"), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const auto cols = kolom_master(c.kind, widths);
    // Must be an ASSERT: front() and back() below are undefined on an empty vector.
    ASSERT_EQ(cols.size(), c.count);
    // The "lain" case has null names, so it stops here, before they are compared.
    if (!c.count) continue;
    EXPECT_EQ(cols.front().columnName, c.first);
    EXPECT_EQ(cols.back().columnName, c.last);
    for (const auto& k : cols) {
      EXPECT_TRUE(k.otomatis()) << k.columnName;
      EXPECT_GT(k.minimumWidth, 0) << k.columnName;
    }
  }
  const auto biaya = kolom_master("biaya", widths);
  EXPECT_EQ(biaya[3].label, "Realisasi\r\nBulan Lalu");
  EXPECT_EQ(biaya[3].alignment, Rata::kanan);
  EXPECT_EQ(biaya[5].minimumWidth, 800);
}

TEST(MasterDataRows, CustomerAndSupplierCells) {
  // The number format is a global that the cell texts depend on. It is set so that 1234567.5 reads
  // "1.234.567,5", and the old value goes back at the end for the tests that follow.
  const bool saved = indonesian_number_format;
  indonesian_number_format = true;
  auto list = daftar_baru<Pelanggan>();
  Pelanggan p;
  p.nama = "Ani";
  p.kode = "P1";
  p.alamat = "Jl. Mawar";
  p.alamat_lengkap = "Jl. Mawar\nBlok B";
  p.saldo_piutang = 1234567.5;
  p.nama_area = "Jawa Timur";
  p.area = "11";
  p.nama_sales = "Budi";
  p.pelanggan_kena_pajak = true;
  p.selected = true;
  list->push_back(p);
  // A default customer covers the false side of the tax flag and of the selection.
  list->push_back(Pelanggan{});
  JenisPelanggan pelanggan;
  pelanggan.list = list;
  // The source is built from the list the object holds at this moment, so the list is filled and
  // assigned first.
  pelanggan.sumber_baru();
  const PelangganDataSource& source = *pelanggan.sumber;
  ASSERT_EQ(source.rows().size(), 2u);
  const auto& row = source.rows()[0];
  ASSERT_EQ(row.cells.size(), 18u);
  // Cell 9 shows the area name and not its code "11", and cell 3 shows alamat and not the two-line
  // alamat_lengkap. The flag is the lower-case text "true" here, while cash accounts write "True".
  EXPECT_EQ(values(row), (std::vector<std::string>{"Ani", "P1", "1.234.567,5", "Jl. Mawar", "", "", "", "", "",
                                                    "Jawa Timur", "", "", "", "", "", "true", "Budi", ""}));
  EXPECT_TRUE(row.selected);
  EXPECT_EQ(row.cells[2].rata, Rata::kanan);
  EXPECT_EQ(row.cells[16].columnName, "nama_sales");
  EXPECT_EQ(source.rows()[1].cells[15].value, "false");
  EXPECT_FALSE(source.rows()[1].selected);

  // The cells stand under the columns of the same position and name.
  const auto cols = kolom_master("pelanggan", init_columnWidths());
  for (size_t i = 0; i < cols.size(); ++i) EXPECT_EQ(row.cells[i].columnName, cols[i].columnName);

  Supplier s;
  s.nama = "CV";
  s.saldo_deposit = 0;
  s.saldo_piutang = 10;
  const auto srow = JenisSupplier().baris(s);
  EXPECT_EQ(srow.cells.size(), 9u);
  EXPECT_EQ(srow.cells[2].value, "10");
  EXPECT_EQ(srow.cells[7].value, "");  // zero shows empty
  indonesian_number_format = saved;
}

TEST(MasterDataRows, FlagsOfCashAccountsAndCostTypesAreCheckboxes) {
  Kas k;
  k.nama = "True";  // a name that reads like a flag is drawn as one
  k.default_toko = k.kasreal = true;
  const auto row = JenisKas().baris(k);
  EXPECT_EQ(values(row), (std::vector<std::string>{"True", "", "", "True", "False", "False", "False", "True"}));
  // Cells 0 and 7 read "True" and cell 4 reads "False"; both words make a checkbox, while the
  // empty cell 1 below stays text.
  for (size_t i : {0u, 3u, 4u, 7u}) EXPECT_EQ(row.cells[i].jenis, JenisSel::centang) << i;
  EXPECT_EQ(row.cells[1].jenis, JenisSel::teks);
  EXPECT_EQ(row.cells[2].rata, Rata::kanan);

  Biaya b;
  b.nama = "Listrik";
  b.saldo = 1000;
  b.realisasi = 750;
  b.persen_realisasi = 75;
  const auto brow = JenisBiaya().baris(b);
  EXPECT_EQ(brow.cells[3].columnName, "saldo_bulan_lalu");
  EXPECT_EQ(brow.cells[3].value, "");
  // The ring cell carries two values: the spent amount 750 as its text and the 75 percent that
  // drives its fill and colour.
  EXPECT_EQ(brow.cells[4].jenis, JenisSel::cincin);
  EXPECT_EQ(brow.cells[4].value, "750");
  EXPECT_EQ(brow.cells[4].persen, 75);
}

// The fill is the percentage over 100, held between 0 and 1, so 250 fills 1 and -20 fills 0. The
// cases sit on both sides of the colour steps: 74 is still green and 75 yellow, 85 yellow and 86
// orange, 100 orange and 101 red.
TEST(MasterDataRows, SpendingRingFillAndColour) {
  const struct {
    int persen;
    double isi;
    WarnaCincin warna;
  } cases[] = {
      {0, 0, WarnaCincin::hijau},      {74, 0.74, WarnaCincin::hijau},  {75, 0.75, WarnaCincin::kuning},
      {85, 0.85, WarnaCincin::kuning}, {86, 0.86, WarnaCincin::oranye}, {100, 1, WarnaCincin::oranye},
      {101, 1, WarnaCincin::merah},    {250, 1, WarnaCincin::merah},    {-20, 0, WarnaCincin::hijau},
  };
  for (const auto& c : cases) {
    // Positional initialisation: reordering the fields of SelGrid breaks this line.
    SelGrid s{"saldo_bulan_ini", "", JenisSel::cincin, Rata::kanan, c.persen};
    EXPECT_DOUBLE_EQ(s.isi_cincin(), c.isi) << c.persen;
    EXPECT_EQ(s.warna_cincin(), c.warna) << c.persen;
  }
}

TEST(MasterDataRows, RebuildAfterRemovingFromTheSharedList) {
  auto list = daftar_baru<Supplier>();
  for (const char* k : {"S1", "S2", "S3"}) {
    Supplier s;
    s.kode = k;
    list->push_back(s);
  }
  JenisSupplier supplier;
  supplier.list = list;
  supplier.sumber_baru();
  SupplierDataSource& source = *supplier.sumber;
  int notified = 0;
  source.signal_changed().connect([&] { ++notified; });
  // Removes "S2" through the test's own pointer; the source holds the same list, so records()
  // below already lacks it.
  list->erase(list->begin() + 1);
  // Rebuilding the rows and telling the listeners are separate steps. The count of 1 at the end
  // shows that update_datagridrow sends no signal itself, so callers need both, rows first.
  source.update_datagridrow(*source.records());
  source.notifyListeners();
  ASSERT_EQ(source.rows().size(), 2u);
  EXPECT_EQ(source.rows()[0].cells[1].value, "S1");
  EXPECT_EQ(source.rows()[1].cells[1].value, "S3");
  EXPECT_EQ(source.records(), list);
  EXPECT_EQ(notified, 1);
  // A new JenisBiaya already has a source without rows, so sumber can be read before a list is
  // set.
  EXPECT_TRUE(JenisBiaya().sumber->rows().empty());
}
