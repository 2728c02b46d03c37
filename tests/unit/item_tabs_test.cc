// The item editor's tab models without a database: the entry row's six checks, the tier checks,
// the serial counts and the serial input checks, the smallest free group code and the typed group
// prices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/databarang/barang_harga_bertingkat.h"
#include "screens/databarang/barang_harga_group.h"
#include "screens/databarang/barang_serial.h"
#include "screens/databarang/barang_tabs.h"
#include "screens/databarang/barang_ukuran_warna.h"
#include "support/mode_guard.h"

namespace {

// Builds one stock row of item K1 for a size and a colour, with toko as the shop's stock and
// gudang as the warehouse's. The branch matters only in web mode and is empty by default.
Stok_Per_Ukuran_Warna uw_row(const std::string& u, const std::string& w, double toko, double gudang,
                             const std::string& cabang = "") {
  Stok_Per_Ukuran_Warna r;
  r.kode_barang = "K1", r.ukuran = u, r.warna = w, r.toko = toko, r.gudang = gudang, r.kd_cabang = cabang;
  return r;
}

// Builds one serial of item K1. By default it is ready for sale and has no size, colour or branch.
SerialNumber sn_row(const std::string& sn, const std::string& lokasi, const std::string& status = "READY STOK",
                    const std::string& u = "", const std::string& w = "", const std::string& cabang = "") {
  SerialNumber s;
  s.kd_barang = "K1", s.sn = sn, s.lokasi = lokasi, s.status = status, s.ukuran = u, s.warna = w, s.kd_cabang = cabang;
  return s;
}

TEST(UkuranWarnaBarang, EntryRowChecksInOrder) {
  struct Kasus {
    const char* nama;
    bool web;
    std::string ukuran, warna, cabang, toko, gudang, harga;
    std::string pesan;
  };
  // Every case starts from a list that holds the single row M/Merah. An empty pesan means that the
  // entry must be accepted.
  const std::vector<Kasus> kasus{
      {"same size, colour, branch", false, "M", "Merah", "", "1", "", "5000", "Stok untuk ukuran dan warna sudah diinput"},
      {"duplicate beats the missing price", false, "M", "Merah", "", "", "", "", "Stok untuk ukuran dan warna sudah diinput"},
      {"no size", false, "", "Merah", "", "1", "", "5000", "Pilih dulu ukuran"},
      {"no colour", false, "L", "", "", "1", "", "5000", "Pilih dulu warna"},
      {"both stocks empty", false, "L", "Merah", "", "", "0", "5000", "Isi dulu jumlah stok"},
      {"price zero", false, "L", "Merah", "", "5", "", "0", "Isi dulu harga jual"},
      {"web without branch", true, "L", "Merah", "", "5", "", "5000", "Pilih lokasi dulu outlet (cabang)"},
      {"web: same size and colour in another branch", true, "M", "Merah", "C2", "1", "", "5000", ""},
      {"warehouse stock only", false, "L", "Merah", "", "", "3", "5000", ""},
  };
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.nama);
    UkuranWarnaBarang uw;
    // In web mode the stored row belongs to branch C1, so the same size and colour in C2 is a new
    // row and not a duplicate.
    uw.muat({uw_row("M", "Merah", 2, 0, k.web ? "C1" : "")}, "K1", {"M", "L"}, {"Merah"}, true);
    uw.ukuran_input = k.ukuran, uw.warna_input = k.warna, uw.kd_cabang_input = k.cabang;
    uw.toko_input = k.toko, uw.gudang_input = k.gudang, uw.harga_input = k.harga;
    EXPECT_EQ(uw.tambah("K1", k.web), k.pesan);
    // An accepted entry joins the first row and makes two; a refused one leaves the list and the
    // changed flag as they were.
    EXPECT_EQ(uw.baris.size(), k.pesan.empty() ? 2u : 1u);
    EXPECT_EQ(uw.diubah, k.pesan.empty());
    if (k.pesan.empty()) {
      // The joined text is empty only if all three fields were cleared for the next entry.
      EXPECT_EQ(uw.toko_input + uw.gudang_input + uw.harga_input, "");
    }
  }
}

TEST(UkuranWarnaBarang, SwitchNewSizeAndDeleteTakesItsReadySerials) {
  UkuranWarnaBarang uw;
  uw.muat({uw_row("M", "Merah", 3, 0), uw_row("L", "Biru", 4, 1)}, "K1", {"M", "L"}, {"Merah", "Biru"}, true);
  // The shop holds 3 + 4 = 7 and the warehouse 0 + 1 = 1, so together they are 8.
  EXPECT_EQ(uw.total("TOKO"), 7);
  EXPECT_EQ(uw.total("GUDANG"), 1);
  EXPECT_EQ(uw.total("SEMUA"), 8);
  // The tab cannot be switched off while it has rows. The refusal comes back as text and aktif
  // stays true.
  EXPECT_EQ(uw.set_aktif(false), "Hapus dulu isi dalam list ukuran warna");
  EXPECT_TRUE(uw.aktif);

  // Sizes are matched without regard to case: "m" takes the place of "M" in the list of choices
  // and goes to its end, and no second entry appears.
  uw.ukuran_baru("m");
  EXPECT_EQ(uw.list_ukuran, (std::vector<std::string>{"L", "m"}));
  EXPECT_EQ(uw.ukuran_input, "m");

  // A is ready and belongs to the row to be deleted, B has the same size and colour but is sold,
  // and C belongs to the other row.
  std::vector<SerialNumber> sn{sn_row("A", "TOKO", "READY STOK", "M", "Merah"),
                               sn_row("B", "TOKO", "TERJUAL", "M", "Merah"),
                               sn_row("C", "TOKO", "READY STOK", "L", "Biru")};
  bool sn_diubah = false;
  // Deletes row M/Merah and with it serial A. The flag reports that the serial list changed too,
  // since that list belongs to another tab.
  uw.hapus(0, sn, sn_diubah);
  EXPECT_TRUE(sn_diubah);
  ASSERT_EQ(sn.size(), 2u);
  EXPECT_EQ(sn[0].sn, "B");  // a sold serial stays
  EXPECT_EQ(uw.total("TOKO"), 4);
  // The rows have moved up, so index 0 is now L/Biru and serial C goes with it. Only the sold B is
  // left.
  uw.hapus(0, sn, sn_diubah);
  EXPECT_EQ(sn.size(), 1u);
  // With the list empty the switch is allowed, and the empty text says so.
  EXPECT_EQ(uw.set_aktif(false), "");
}

TEST(HargaBertingkat, ChecksOfTheRowsASaveWouldWrite) {
  // An item has four unit slots. Here PCS is the base unit, DUS holds 12 of them, and unused slots
  // have an empty name and the factor 1.
  const SatuanItem satuan{{{"PCS", 1}, {"DUS", 12}, {"", 1}, {"", 1}}};
  struct Kasus {
    const char* nama;
    std::string op, jum1, jum2, mulai, sampai;
    bool ditolak;
  };
  // A row with both amounts empty passes even with "kemarin" as its date, because it would not be
  // written. In the other rows a date must exist in the calendar: 2024-02-29 is valid in a leap
  // year, 2024-02-30 is not.
  const std::vector<Kasus> kasus{
      {"between 1 and 10", "Antara", "1", "10", "", "", false},
      {"Jum 2 below Jum 1", "Antara", "10", "2", "", "", true},
      {"other operators ignore Jum 2", ">=", "10", "", "", "", false},
      {"both Jum empty: not written, not checked", "Antara", "", "", "kemarin", "", false},
      {"a date that is no date", "Antara", "1", "2", "2024-02-30", "", true},
      {"typed text as a date", "Antara", "1", "2", "", "besok'; drop", true},
      {"Sampai before Mulai", "Antara", "1", "2", "2024-05-02", "2024-05-01", true},
      {"a period", "Antara", "1", "2", "2024-02-29", "2024-03-01", false},
  };
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.nama);
    HargaBertingkat t;
    // tambah returns the index of the new row. The reference stays valid because no further row is
    // added in this round.
    auto& b = t.baris[t.tambah(1, satuan, "K1")];
    b.operator_ = k.op, b.jum1 = k.jum1, b.jum2 = k.jum2, b.mulai = k.mulai, b.sampai = k.sampai;
    // periksa returns the reason for a refusal, and an empty text when the rows may be saved.
    EXPECT_EQ(!t.periksa(satuan).empty(), k.ditolak) << t.periksa(satuan);
  }
}

TEST(HargaBertingkat, RowsFollowTheirUnitAndFactor) {
  SatuanItem satuan{{{"PCS", 1}, {"DUS", 12}, {"", 1}, {"", 1}}};
  HargaBertingkat t;
  // Row 0 belongs to PCS, rows 1 and 2 to DUS.
  t.tambah(0, satuan, "K1");
  t.tambah(1, satuan, "K1");
  t.tambah(1, satuan, "K1");
  EXPECT_EQ(t.baris_satuan(1, satuan), (std::vector<std::size_t>{1, 2}));
  // The old row 2 moves to position 1, and its stored index must follow, as the check on row.index
  // shows.
  t.hapus(1);
  EXPECT_EQ(t.baris_satuan(1, satuan), (std::vector<std::size_t>{1}));
  EXPECT_EQ(t.baris[1].row.index, 1);
  // A row remembers the factor it was made with. The two rows left were made for 1 and 12, so with
  // DUS at 10 none matches that unit; the rows stay in the list and are only left out of the view.
  satuan[1].isi = 10;  // the factor changed on another tab: the row hides
  EXPECT_TRUE(t.baris_satuan(1, satuan).empty());
  EXPECT_EQ(t.baris.size(), 2u);

  HargaBertingkat satu;
  const SatuanItem hanya_pcs{{{"PCS", 1}, {"", 1}, {"", 1}, {"", 1}}};
  // Entering the tab adds a first row with default choices if there is none. The second call finds
  // that row and adds nothing.
  satu.masuk_tab(hanya_pcs, "K1");
  satu.masuk_tab(hanya_pcs, "K1");
  ASSERT_EQ(satu.baris.size(), 1u);
  EXPECT_EQ(satu.baris[0].operator_ + "/" + satu.baris[0].pilihan, "Antara/Harga");
}

TEST(SerialBarang, RequiredAndEnteredCounts) {
  vrtest::ModeGuard g("mysql5");
  UkuranWarnaBarang uw;
  uw.muat({uw_row("S", "C", 3, 1, "B1"), uw_row("M", "C", 2, 0, "B2")}, "K1", {}, {}, false);
  // The third entry belongs to item K2. Its 50 and 50 must not show up in any count for K1.
  const std::vector<StokDiCabang> cabang{{"K1B1", "K1", "B1", 4, 1}, {"K1B2", "K1", "B2", 6, 0},
                                         {"K2B1", "K2", "B1", 50, 50}};
  SerialBarang s;
  // Three of the four serials are ready. Number 2 is sold, so it is in no expected count.
  s.muat({sn_row("1", "TOKO", "READY STOK", "S", "C", "B1"), sn_row("2", "TOKO", "TERJUAL", "S", "C", "B1"),
          sn_row("3", "GUDANG", "READY STOK", "M", "C", "B2"), sn_row("4", "TOKO", "READY STOK", "M", "C", "B2")},
         "K1", true);
  struct Kasus {
    const char* nama;
    bool web, ukuran_warna;
    std::string L, U, W, B;
    double perlu, diisi;
  };
  // perlu is the stock that needs serials, diisi the ready serials that match the filters. Fields:
  // 5 + 2 = 7 needed, 3 entered. Sizes in the shop: 3 + 2 = 5. Web stock of every branch: 4 + 1 +
  // 6 + 0 = 11. M in the warehouse has no stock but one serial, which gives 0 and 1.
  const std::vector<Kasus> kasus{
      {"fields, both locations", false, false, "SEMUA", "SEMUA", "SEMUA", "--", 7, 3},
      {"fields, shop", false, false, "TOKO", "SEMUA", "SEMUA", "--", 5, 2},
      {"an empty filter is every value", false, false, "", "", "", "", 7, 3},
      {"sizes: colour C in the shop", false, true, "TOKO", "SEMUA", "C", "--", 5, 2},
      {"sizes: a size without a row", false, true, "TOKO", "XL", "C", "--", 0, 0},
      {"sizes: M in the warehouse", false, true, "GUDANG", "M", "C", "--", 0, 1},
      {"web branch stock of B2", true, false, "TOKO", "SEMUA", "SEMUA", "B2", 6, 1},
      {"web branch stock, every branch", true, false, "SEMUA", "SEMUA", "SEMUA", "--", 11, 3},
      {"web sizes of B1", true, true, "SEMUA", "SEMUA", "SEMUA", "B1", 4, 1},
  };
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.nama);
    // Decides where the needed count comes from: the size and colour rows when true, otherwise the
    // typed stock fields or, on the web, the stock of the branches.
    uw.aktif = k.ukuran_warna;
    // "5" and "2" are the shop and warehouse stock as typed on the item form, still text here.
    const KonteksSerial ks{k.web, &uw, "K1", "5", "2", &cabang};
    EXPECT_EQ(s.diperlukan(k.L, k.U, k.W, k.B, ks), k.perlu);
    EXPECT_EQ(s.sudah_diisi(k.L, k.U, k.W, k.B, ks), k.diisi);
  }
}

TEST(SerialBarang, NewSerialChecksAndWhatIsStored) {
  UkuranWarnaBarang uw;
  uw.muat({uw_row("M", "Merah", 2, 0)}, "K1", {}, {}, false);
  struct Kasus {
    const char* nama;
    bool web, ukuran_warna;
    std::string lokasi, ukuran, cabang, teks, pesan;
  };
  // One character more than the 100 the serial column takes.
  const std::string panjang(101, 'x');
  // Duplicates are found without regard to case or a trailing blank, and sold serials count as
  // well. Quotes, a semicolon and a backslash are ordinary characters and must be accepted.
  const std::vector<Kasus> kasus{
      {"web without a branch", true, false, "TOKO", "SEMUA", "--", "X1", "Pilih lokasi dulu outlet (cabang)"},
      {"same serial", false, false, "TOKO", "SEMUA", "--", "SN-1", "Serial number ini sudah dimasukkan"},
      {"same serial, other case and a trailing blank", false, false, "TOKO", "SEMUA", "--", "sn-1 ",
       "Serial number ini sudah dimasukkan"},
      {"same as a sold one", false, false, "TOKO", "SEMUA", "--", "SOLD", "Serial number ini sudah dimasukkan"},
      {"no location", false, false, "SEMUA", "SEMUA", "--", "X1", "Pilih dulu lokasi simpan (TOKO atau GUDANG)"},
      {"sizes without a size", false, true, "TOKO", "SEMUA", "--", "X1", "Pilih dulu ukuran"},
      {"empty", false, false, "TOKO", "SEMUA", "--", "", "Serial number harus diisi"},
      {"blanks only", false, false, "TOKO", "SEMUA", "--", "   ", "Serial number harus diisi"},
      {"pasted lines", false, false, "TOKO", "SEMUA", "--", "A1\nA2\nA3",
       "Serial number tidak boleh berisi baris baru atau tab: masukkan satu serial number sekali input"},
      {"longer than the column", false, false, "TOKO", "SEMUA", "--", panjang,
       "Serial number terlalu panjang (maksimal 100 karakter)"},
      {"quotes and a semicolon", false, false, "TOKO", "SEMUA", "--", "A'1\";\\x", ""},
      {"100 characters of two bytes", false, false, "TOKO", "SEMUA", "--", [] {
         // Each round adds one character made of two bytes. The result has 100 characters in 200
         // bytes and is accepted, so the limit counts characters and not bytes.
         std::string s;
         for (int i = 0; i < 100; ++i) s += "\xc3\xa9";
         return s;
       }(), ""},
  };
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.nama);
    uw.aktif = k.ukuran_warna;
    SerialBarang s;
    s.muat({sn_row("SN-1", "TOKO"), sn_row("SOLD", "TOKO", "TERJUAL")}, "K1", true);
    // The filters of the list also say where a new serial goes, which is why "SEMUA" is refused as
    // a location.
    s.filter_lokasi = k.lokasi, s.filter_ukuran = k.ukuran, s.filter_warna = "Merah", s.filter_cabang = k.cabang;
    bool fokus = false;
    EXPECT_EQ(s.tambah(k.teks, {k.web, &uw, "K1", "", "", nullptr}, "2026-12-14", &fokus), k.pesan);
    // Only a duplicate asks for the focus to be set; the other refusals leave the flag false.
    EXPECT_EQ(fokus, k.pesan == "Serial number ini sudah dimasukkan");
    EXPECT_EQ(s.list.size(), k.pesan.empty() ? 3u : 2u);
    EXPECT_EQ(s.diubah, k.pesan.empty());
    if (k.pesan.empty()) {
      // The text is stored as it was typed, with nothing escaped or removed.
      EXPECT_EQ(s.list.back().sn, k.teks);
      // Joined into one text so that a single comparison covers all the fields the model fills in
      // itself.
      EXPECT_EQ(s.list.back().lokasi + "|" + s.list.back().status + "|" + s.list.back().jenistrx + "|" +
                    s.list.back().no_faktur + "|" + s.list.back().update_terakhir,
                "TOKO|READY STOK|INPUT LANGSUNG|[BARU]|2026-12-14");
    }
  }
}

TEST(SerialBarang, ShortfallMessageOfTheSave) {
  UkuranWarnaBarang uw;
  uw.muat({uw_row("M", "Merah", 3, 0), uw_row("L", "Biru", 1, 2)}, "K1", {}, {}, true);
  SerialBarang s;
  s.muat({sn_row("1", "TOKO", "READY STOK", "M", "Merah"), sn_row("2", "GUDANG", "READY STOK", "L", "Biru")}, "K1",
         true);
  // M/Merah needs 3 in the shop and has 1, so 2 are missing. L/Biru has none of its 1 in the shop
  // and 1 of its 2 in the warehouse. A place with nothing missing gets no line, and the shop's
  // lines come before the warehouse's.
  EXPECT_EQ(s.kurang({false, &uw, "K1", "", "", nullptr}),
            "Serial number yang dimasukkan masih kurang\r\nlokasi: TOKO, ukuran:M, warna:Merah, perlu 2 lagi"
            "\r\nlokasi: TOKO, ukuran:L, warna:Biru, perlu 1 lagi\r\nlokasi: GUDANG, ukuran:L, warna:Biru, perlu 1 lagi");
  uw.aktif = false;
  // With sizes off the typed shop stock of 5 counts against the one shop serial, which leaves 4.
  // The empty warehouse field asks for none.
  EXPECT_EQ(s.kurang({false, &uw, "K1", "5", "", nullptr}),
            "Serial number yang dimasukkan masih kurang\r\nlokasi: TOKO, perlu 4 lagi");
  EXPECT_EQ(s.kurang({false, &uw, "K1", "1", "1", nullptr}), "");
  // An item without serials is never short, whatever its stock.
  s.aktif = false;
  EXPECT_EQ(s.kurang({false, &uw, "K1", "5", "", nullptr}), "");

  // "atau, Update stok ...": row M/Merah takes its one shop serial as its stock
  uw.aktif = true;
  s.aktif = true;
  s.filter_lokasi = "TOKO", s.filter_ukuran = "M", s.filter_warna = "Merah";
  // The context points to uw and does not copy it, so it still fits after the stock is changed
  // below.
  const KonteksSerial k{false, &uw, "K1", "", "", nullptr};
  // The filters pick one row and one location: the stock there is 3 and one ready serial is
  // entered.
  EXPECT_EQ(s.pertanyaan_update_stok(k),
            "Update stok ukuran:M,warna:Merah,lokasi:TOKO sesuai dengan jumlah serial number??\r\n"
            "Stok awal sebelum update : 3\r\nUbah menjadi : 1");
  ASSERT_TRUE(s.update_stok(uw, k));
  EXPECT_EQ(uw.baris[0].toko, 1);
  EXPECT_TRUE(uw.diubah);
  // With "SEMUA" as the size there is no single row to update, so there is no question to ask.
  s.filter_ukuran = "SEMUA";
  EXPECT_EQ(s.pertanyaan_update_stok(k), "");
}

TEST(HargaGroupBarang, SmallestFreeCodePerKind) {
  auto g = [](const std::string& k) {
    Grouphrgpelanggan r;
    r.kode = k;
    return r;
  };
  HargaGroupBarang h;
  // Customer groups count up from 1 and agent groups down from -1. With 1, 2 and 4 taken the gap
  // at 3 is the next customer code; -2 is taken, but -1 is still free.
  h.muat({g("1"), g("2"), g("4"), g("-2")}, {}, "K1");
  EXPECT_EQ(h.kode_baru(HargaGroupBarang::kPelanggan), "3");
  EXPECT_EQ(h.kode_baru(HargaGroupBarang::kAgen), "-1");
  EXPECT_EQ(h.tambah(HargaGroupBarang::kPelanggan, ""), "3");
  // The gap was filled by the call before, so 1 to 4 are taken and 5 follows.
  EXPECT_EQ(h.tambah(HargaGroupBarang::kPelanggan, "x"), "5");
  h.muat({}, {}, "K1");
  EXPECT_EQ(h.kode_baru(HargaGroupBarang::kAgen), "-1");
}

// A group price is typed text until the save: one the number format does not write refuses the
// save on its own tab, rather than being stored as 0.
TEST(HargaGroupBarang, ATypedPriceThatDoesNotReadRefusesTheSaveOnItsTab) {
  vrtest::ModeGuard mode("mysql5");  // the number format: "1,234,567.89"
  TabsBarang tabs;
  Grouphrgpelanggan agen;
  agen.kode = "-1", agen.nama = "Grosir";
  tabs.grup.muat({agen}, {}, "K1");
  // Index 5 is the price the message below calls "Harga Partai satuan 2". In this number format
  // the text reads as 1500.5.
  tabs.grup.set_harga(HargaGroupBarang::kAgen, 0, 5, "1,500.5");
  const SatuanItem satuan{{{"PCS", 1}, {"", 1}, {"", 1}, {"", 1}}};
  EXPECT_FALSE(tabs.periksa({}, satuan).ada());
  // Here the dot is the decimal mark, so the text has three decimals where two are allowed, and
  // the check refuses it.
  tabs.grup.set_harga(HargaGroupBarang::kAgen, 0, 5, "1.500");
  const TolakSimpan t = tabs.periksa({}, satuan);
  // The tab index travels with the message, so the caller knows which tab to open.
  EXPECT_EQ(t.tab, 3);
  EXPECT_EQ(t.pesan, "Harga Agen (group Grosir): Harga Partai satuan 2 salah tulis: paling banyak 2 angka di belakang "
                     "\".\" (tulis seperti 1,234,567.89)");
  // The price is not typed again. It is kept as text and read by the format in force at the moment
  // of the check.
  indonesian_number_format = true;  // the same text is 1500 where the shop writes "1.234.567,89"
  EXPECT_FALSE(tabs.periksa({}, satuan).ada());
}

}  // namespace
