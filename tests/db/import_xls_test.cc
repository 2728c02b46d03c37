// The spreadsheet import through the real path (worker read -> mapping -> one execute request ->
// relay -> MariaDB): what lands in `barang` and `pelanggan`, that a bad row stores nothing, and
// that the customer export reads back with all its captions mapped.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "global/config.h"
#include "global/login_values.h"
#include "import-data/import_xls_change_notifier.h"
#include "import-data/kolom_import.h"
#include "relay_fixture.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"
#include "screens/databarang/data_barang_change_notifier.h"
#include "screens/databarang/data_barang_ops.h"
#include "screens/datamaster/ChangeNotifier/master_data_export.h"
#include "support/bentuk_angka.h"
#include "support/mode_guard.h"
#include "support/xlsx_fixture.h"

namespace {

using relaytest::pump_until;

class ImportXls : public relaytest::RelayTest {
 protected:
  vrtest::ModeGuard mode_guard{"mysql5"};
  std::string saved_api = kode_api;
  std::string dir = vrtest::temp_dir();

  void SetUp() override {
    kode_api = relaytest::kApi;
    start(vr::relay::Variant::Mysql5);
  }
  void TearDown() override {
    kode_api = saved_api;
    RelayTest::TearDown();
  }

  // Reads the file as the screen does; returns the error text ("" when the sheet was read).
  static std::string baca(Import_XlsChangeNotifier& n, const std::string& path) {
    std::string error;
    n.baca_file(path, [&](const std::string& e) { error = e; });
    EXPECT_TRUE(n.isLoading);
    pump_until([&] { return !n.isLoading; });
    return error;
  }
  // The exports write their workbook to `file` (no save dialog).
  static void simpan_ke(const std::string& file) {
    export_master::set_simpan([file](const std::string& bytes, std::function<void(const std::string&)> done) {
      std::ofstream(file, std::ios::binary) << bytes;
      done("");
    });
  }
  // The customer or supplier list's export of its first page into `file`: "" when written, else
  // why not.
  static std::string ekspor(const std::string& kind, const std::string& file) {
    simpan_ke(file);
    MasterDataChangeNotifier m(kind);
    std::string hasil = "<pending>";
    m.generateEmployeeList(m.keycari_by, 1, 100, [&](const std::string& h) { hasil = h; });
    pump_until([&] { return hasil != "<pending>"; });
    if (hasil != "OK") return hasil;
    m.exportxls();
    pump_until([&] { return !m.sedang_export; });
    export_master::set_simpan(nullptr);
    return m.ada_error ? m.pesan_error : "";
  }
  // Runs the import; returns the dialog it ends with, "title: text".
  static std::string impor(Import_XlsChangeNotifier& n) {
    std::string pesan;
    n.importdata([&](const std::string& t, const std::string& x) { pesan = t + ": " + x; });
    pump_until([&] { return !pesan.empty(); });
    EXPECT_FALSE(n.isLoading);
    return pesan;
  }
};

// Names and other text land exactly, quotes, backslashes and statement ends included. A code the
// item editor refuses (no outlet could sell the item: the outlet's stock command cannot carry it)
// refuses the whole sheet, naming its row.
TEST_F(ImportXls, ItemsFromALibreOfficeSheetLandExactly) {
  const std::string panjang(51, 'B');
  for (const std::string kode : {"B'1", "B\\2", "B#3", "B;4", panjang.c_str()}) {
    SCOPED_TRACE(kode);
    Import_XlsChangeNotifier n("barang");
    ASSERT_EQ(baca(n, vrtest::tulis_xlsx(dir, {{"KODE_BARANG", "NAMA_BARANG"}, {"B0", "Teh"}, {kode, "Kopi"}})), "");
    EXPECT_EQ(impor(n), "Error: Baris 3, kolom KODE_BARANG: kode \"" + kode + "\" " +
                            (kode == panjang ? "lebih dari 50 karakter" : "tidak boleh memuat ; # ' \" ` atau \\") +
                            ". Tidak ada yang diimport.");
    EXPECT_EQ(n.sel_ditolak, (Import_XlsChangeNotifier::Sel{1, 0}));
    EXPECT_EQ(vrtest::query_value("select count(*) from barang"), "0");
  }

  const std::string path = vrtest::xlsx_libreoffice(
      dir, {{"KODE_BARANG", "NAMA_BARANG", "merk", "", "HARGA_BELI"},
            {"B1", "Kopi \"Luwak\"; asli", "ABC", "x", "12500"},
            {"B2", "Teh 'hijau' \\ ; DROP TABLE barang; --", "", "", "7000.5"},
            {"", "", "tidak diimport", "", ""},  // its mapped cells are all empty: skipped
            {"B3", "Kue lapis légit ñ 中文", "", "", ""}});
  Import_XlsChangeNotifier n("barang");
  ASSERT_EQ(baca(n, path), "");
  EXPECT_TRUE(n.fileopened);
  EXPECT_EQ(n.rowcount, 4);
  EXPECT_EQ(n.colcount, 5);
  EXPECT_EQ(n.panjang_header, (std::vector<double>{300, 300, 300, 0, 300}));

  EXPECT_EQ(impor(n), "Sukses: Import data sukses");
  EXPECT_TRUE(n.import_selesai);
  // the lower-case caption was no field: cleared and not imported
  EXPECT_EQ(n.caption_header, (std::vector<std::string>{"KODE_BARANG", "NAMA_BARANG", "", "", "HARGA_BELI"}));
  EXPECT_EQ(vrtest::query_sql("select kode, nama, merk, hpp from barang order by kode"),
            (vrtest::Rows{{"B1", "Kopi \"Luwak\"; asli", "", "12500.00"},
                          {"B2", "Teh 'hijau' \\ ; DROP TABLE barang; --", "", "7000.50"},
                          {"B3", "Kue lapis légit ñ 中文", "", "0.00"}}));

  // the same sheet is not imported twice; another file may be
  EXPECT_FALSE(n.bisa_import());
  ASSERT_EQ(baca(n, vrtest::tulis_xlsx(dir, {{"KODE_BARANG"}, {"B4"}})), "");
  EXPECT_TRUE(n.bisa_import());
}

TEST_F(ImportXls, ABadRowStoresNothingAndSaysWhy) {
  // b1 after B1: the same key to the database; refused before anything is sent
  const std::string path =
      vrtest::tulis_xlsx(dir, {{"KODE_BARANG", "NAMA_BARANG"}, {"B1", "Satu"}, {"B2", "Dua"}, {"b1 ", "Lagi"}});
  Import_XlsChangeNotifier n("barang");
  ASSERT_EQ(baca(n, path), "");
  EXPECT_EQ(impor(n), "Error: Baris 4, kolom KODE_BARANG: kode \"b1 \" sudah ada di baris 2. Tidak ada yang diimport.");
  EXPECT_FALSE(n.import_selesai);
  EXPECT_TRUE(n.bisa_import());
  EXPECT_EQ(vrtest::query_value("select count(*) from barang"), "0");

  // B2 is in the database already: the insert fails on the key and B3 is rolled back with it
  vrtest::exec_sql("insert into barang (kode,nama) values ('B2','Lama')");
  Import_XlsChangeNotifier ada("barang");
  ASSERT_EQ(baca(ada, vrtest::tulis_xlsx(dir, {{"KODE_BARANG", "NAMA_BARANG"}, {"B3", "Tiga"}, {"B2", "Dua"}}, "ada.xlsx")), "");
  EXPECT_EQ(impor(ada), "Error: Tidak ada yang diimport: Kode 'B2' sudah ada di tabel barang; tidak ada yang disimpan");
  EXPECT_EQ(vrtest::query_sql("select kode,nama from barang"), (vrtest::Rows{{"B2", "Lama"}}));
  vrtest::exec_sql("delete from barang");

  // no mapped column, or nothing to send: said, and nothing is sent
  Import_XlsChangeNotifier kosong("barang");
  ASSERT_EQ(baca(kosong, vrtest::tulis_xlsx(dir, {{"kode_barang", "NAMA_BARANG"}, {"B9", ""}}, "k.xlsx")), "");
  EXPECT_EQ(impor(kosong), "Error: Tidak ada baris data untuk diimport");
  kosong.caption_header = {"kode_barang", ""};
  EXPECT_EQ(impor(kosong), "Error: Belum ada kolom yang dipilih untuk diimport");
  EXPECT_EQ(vrtest::query_value("select count(*) from barang"), "0");
}

// A large sheet goes in requests of 1,000 rows: a code the database holds already is refused
// before anything is sent; other requests are answered between them; and a request that fails
// all the same (a code taken meanwhile) says which rows were stored before it.
TEST_F(ImportXls, ALargeSheetLeavesTheRelayAnsweringAndSaysWhatWasStored) {
  std::vector<std::vector<std::string>> rows = {{"KODE_BARANG", "NAMA_BARANG"}};
  for (int i = 1; i <= 2500; ++i) {
    char kode[16];
    std::snprintf(kode, sizeof kode, "B%05d", i);
    rows.push_back({kode, "Barang " + std::to_string(i)});
  }
  const std::string path = vrtest::tulis_xlsx(dir, rows);
  vrtest::exec_sql("insert into barang (kode,nama) values ('B02401','Lama'),('B00007','Lama')");
  Import_XlsChangeNotifier ada("barang");
  ASSERT_EQ(baca(ada, path), "");
  EXPECT_EQ(impor(ada), "Error: Kode sudah ada di database: B00007, B02401. Tidak ada yang diimport.");
  EXPECT_EQ(vrtest::query_value("select count(*) from barang"), "2");
  vrtest::exec_sql("delete from barang");

  Import_XlsChangeNotifier n("barang");
  ASSERT_EQ(baca(n, path), "");
  std::string pesan;
  std::vector<std::string> kemajuan;
  n.signal_changed().connect([&] {
    if (n.kemajuan.empty()) return;
    kemajuan.push_back(n.kemajuan);
    // another workstation takes a code of the third request after the check
    if (kemajuan.size() == 2) vrtest::exec_sql("insert into barang (kode,nama) values ('B02401','Lain')");
  });
  n.importdata([&](const std::string& t, const std::string& x) { pesan = t + ": " + x; });
  int dijawab_selama_import = 0;
  while (pesan.empty()) {
    EXPECT_EQ(ask(relaytest::q("select 1", "a")), R"({"a":{"draw":0,"recordsTotal":1,"recordsFiltered":1,"data":[["1"]]}})" "\r\n");
    if (pesan.empty() && kemajuan.size() >= 2) ++dijawab_selama_import;  // after the first request stored
  }
  EXPECT_GT(dijawab_selama_import, 0);
  EXPECT_EQ(pesan, "Error: Baris data 1 - 2000 sudah tersimpan. Baris 2001 - 2500 gagal dan tidak tersimpan: Kode "
                   "'B02401' sudah ada di tabel barang; tidak ada yang disimpan");
  EXPECT_EQ(vrtest::query_value("select count(*) from barang"), "2001");
  EXPECT_TRUE(n.import_selesai);  // the list reloads: rows were stored
  EXPECT_EQ(kemajuan, (std::vector<std::string>{"Mengimport 2500 baris...", "Baris 1 - 1000 dari 2500 tersimpan",
                                                "Baris 1 - 2000 dari 2500 tersimpan"}));
}

// A customer's price group is a group of the price-group list: an empty cell names none, a group
// written "01" is group 1, and a group that is not there (never was, or deleted while the import
// runs) refuses the sheet naming its row, column and group, nothing stored. A sheet of several
// requests is refused before anything is sent; one deleted between two requests stops the import
// at the request that names it.
TEST_F(ImportXls, ThePriceGroupACustomerNamesIsThere) {
  vrtest::exec_sql("insert into grouphrgpelanggan (kode,nama) values (1,'Grosir'),(2,'Member')");
  const std::vector<std::string> kepala = {"KODE", "NAMA", "KDGROUPHRG"};
  struct Kasus {
    const char* nama;
    vrtest::Lembar lembar;
    std::string hasil;
  } kasus[] = {
      {"a group that is not there",
       {kepala, {"P1", "Ani", "1"}, {"P2", "Budi", ""}, {"P3", "Sari", "7"}, {"P4", "Dewi", "7"}},
       "Error: Tidak ada yang diimport: Baris 4, kolom KDGROUPHRG: Group harga 7 sudah dihapus dari Master Group "
       "harga atau belum pernah ada\r\nTidak ada yang disimpan"},
      {"no group's code", {kepala, {"P1", "Ani", "1"}, {"P2", "Budi", "1a"}},
       "Error: Baris 3, kolom KDGROUPHRG: \"1a\" bukan kode group harga (angka bulat seperti 1 atau -1). Tidak ada "
       "yang diimport."},
      {"groups that are there, or none", {kepala, {"P1", "Ani", "1"}, {"P2", "Budi", ""}, {"P3", "Sari", " 02"}},
       "Sukses: Import data sukses"},
  };
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.nama);
    Import_XlsChangeNotifier n("pelanggan");
    ASSERT_EQ(baca(n, vrtest::tulis_xlsx(dir, k.lembar, std::string(k.nama) + ".xlsx")), "");
    EXPECT_EQ(impor(n), k.hasil);
  }
  EXPECT_EQ(vrtest::query_sql("select kode,kdgrouphrg from pelanggan order by kode"),
            (vrtest::Rows{{"P1", "1"}, {"P2", ""}, {"P3", "2"}}));
  vrtest::exec_sql("delete from pelanggan");

  // 2,500 customers, in three requests: rows 2001 to 2500 are members
  vrtest::Lembar lembar = {kepala};
  for (int i = 1; i <= 2500; ++i) lembar.push_back({"P" + std::to_string(i), "Nama", i > 2000 ? "2" : "1"});
  lembar[2400][2] = "9";
  Import_XlsChangeNotifier tidak_ada("pelanggan");
  ASSERT_EQ(baca(tidak_ada, vrtest::tulis_xlsx(dir, lembar, "besar9.xlsx")), "");
  EXPECT_EQ(impor(tidak_ada), "Error: Baris 2401, kolom KDGROUPHRG: Group harga 9 sudah dihapus dari Master Group harga "
                              "atau belum pernah ada. Tidak ada yang diimport.");
  EXPECT_EQ(vrtest::query_value("select count(*) from pelanggan"), "0");

  lembar[2400][2] = "2";
  Import_XlsChangeNotifier n("pelanggan");
  ASSERT_EQ(baca(n, vrtest::tulis_xlsx(dir, lembar, "besar.xlsx")), "");
  int langkah = 0;
  n.signal_changed().connect([&] {
    // the member group deleted on another workstation once the first request is stored
    if (!n.kemajuan.empty() && ++langkah == 2)
      vrtest::exec_sql("delete from grouphrgpelanggan where kode=2");
  });
  EXPECT_EQ(impor(n), "Error: Baris data 1 - 2000 sudah tersimpan. Baris 2001 - 2500 gagal dan tidak tersimpan: Baris "
                      "2002, kolom KDGROUPHRG: Group harga 2 sudah dihapus dari Master Group harga atau belum pernah "
                      "ada\r\nTidak ada yang disimpan");
  EXPECT_EQ(vrtest::query_value("select count(*) from pelanggan"), "2000");
  EXPECT_EQ(vrtest::query_value("select count(*) from pelanggan where kdgrouphrg<>'1'"), "0");
}

TEST_F(ImportXls, FilesThatCannotBeReadReturnToTheStart) {
  const std::string bukan = dir + "/bukan.xlsx";
  std::ofstream(bukan) << "KODE,NAMA\n";
  const std::string kosong = vrtest::tulis_xlsx(dir, {}, "kosong.xlsx");
  for (const std::string& path : {bukan, kosong, dir + "/tidak-ada.xlsx"}) {
    Import_XlsChangeNotifier n("pelanggan");
    const std::string error = baca(n, path);
    EXPECT_NE(error, "") << path;
    EXPECT_FALSE(n.fileopened);
    EXPECT_FALSE(n.isLoading);
  }
}

TEST_F(ImportXls, CustomersWithDatesFlagsAndAnAddressColumnTheDatabaseLacks) {
  const std::string path = vrtest::tulis_xlsx(
      dir, {{"KODE", "NAMA", "ALAMAT2", "TGL_LAHIR", "PROVINSI", "KECAMATAN", "MAX_PIUTANG", "PELANGGAN_KENA_PAJAK"},
            {"P1", "Ani 'Mawar'", "Blok A", "1990-05-17", "11", "33", "5000000", "true"},
            {"P2", "Budi\\", "", "", "", "", "", "false"}});
  Import_XlsChangeNotifier n("pelanggan");
  ASSERT_EQ(baca(n, path), "");
  n.konteks.skema_alamat2 = false;  // an older database: ALAMAT2 is left out
  EXPECT_EQ(impor(n), "Sukses: Import data sukses");
  EXPECT_EQ(vrtest::query_sql("select kode, nama, alamat2, tgl_lahir, area, rayon, max_piutang, "
                              "pelanggan_kena_pajak from pelanggan order by kode"),
            (vrtest::Rows{{"P1", "Ani 'Mawar'", "", "1990-05-17", "11", "33", "5000000.00", "True"},
                          {"P2", "Budi\\", "", "<NULL>", "", "", "0.00", "False"}}));
}

TEST_F(ImportXls, TheCustomerExportReadsBackWithAllItsCaptions) {
  schema_customer_address2 = true;
  vrtest::exec_sql(R"SQL(
INSERT INTO grouphrgpelanggan (kode, nama) VALUES (1, 'Grosir');
INSERT INTO pelanggan (kode, nama, alamat, alamat2, telp, email, kdgrouphrg, tgl_lahir, area, kota, rayon,
  join_date, sales, nama_toko, pekerjaan, instansi, nonpwp, max_piutang, saldo_piutang, saldo_tabungan,
  diskn_penjualan, point, pelanggan_kena_pajak, foto) VALUES
  ('P1', 'Ani "Mawar"', 'Jl. Mawar; 1', 'Blok \\ B', '0811', 'ani@x.id', '1', '1990-05-17', '11', '22', '33',
   '2024-01-02', 'SL1', 'Toko Ani', 'Guru', 'PEMDA', '01.234', 5000000, 1234567.5, 10, 2.5, 7, 'True', 'ani.jpg'),
  ('P2', 'Bùdi', '', '', '', '', '', NULL, '', '', '', NULL, '', '', '', '', '', 0, 0, 0, 0, 0, 'False', ''))SQL");
  const std::string kolom =
      "kode, nama, alamat, alamat2, telp, email, kdgrouphrg, tgl_lahir, area, kota, rayon, join_date, sales, "
      "nama_toko, pekerjaan, instansi, nonpwp, max_piutang, saldo_piutang, saldo_tabungan, diskn_penjualan, point, "
      "pelanggan_kena_pajak, foto";
  const vrtest::Rows sebelum = vrtest::query_sql("select " + kolom + " from pelanggan order by kode");

  const std::string file = dir + "/ImportData.xlsx";
  ASSERT_EQ(ekspor("pelanggan", file), "");

  vrtest::exec_sql("delete from pelanggan");
  Import_XlsChangeNotifier n("pelanggan");
  ASSERT_EQ(baca(n, file), "");
  const auto& field = n.get_itemfield();
  EXPECT_EQ(n.caption_header, std::vector<std::string>(field.begin() + 1, field.end()));
  EXPECT_EQ(impor(n), "Sukses: Import data sukses");
  EXPECT_EQ(vrtest::query_sql("select " + kolom + " from pelanggan order by kode"), sebelum);
}

// Every chosen cell is read as its column stores it before anything is built: numbers as typed in
// the program's number format (text cells) or as plain numbers (number cells), dates, True/False.
// A cell that is none of them, a sheet without its code column or a row without a code is refused
// by row, column and value, and nothing is written.
TEST_F(ImportXls, CellsAreReadAsTheirColumnsStoreThemOrTheSheetIsRefused) {
  const bool format = indonesian_number_format;
  indonesian_number_format = true;
  const std::vector<std::string> kepala = {"KODE_BARANG", "NAMA_BARANG", "HARGA_BELI", "STOK_TOKO", "TANGGAL_BELI",
                                           "OPEN_PRICE"};
  struct Kasus {
    const char* nama;
    vrtest::Lembar lembar;
    std::string hasil;
    std::vector<std::size_t> kolom_angka = {};  // columns of number cells
  } kasus[] = {
      {"a number that is no number",
       {kepala, {"B1", "Teh", "15.000", "1", "", ""}, {"B2", "Kopi", "abc", "1", "", ""}},
       "Error: Baris 3, kolom HARGA_BELI: \"abc\" bukan angka (tulis seperti 1.234.567,89). Tidak ada yang diimport."},
      {"a day February lacks", {kepala, {"B1", "Teh", "1", "1", "2023-02-29", ""}},
       "Error: Baris 2, kolom TANGGAL_BELI: \"2023-02-29\" bukan tanggal (yyyy-MM-dd). Tidak ada yang diimport."},
      {"a flag of another word", {kepala, {"B1", "Teh", "1", "1", "", "ya"}},
       "Error: Baris 2, kolom OPEN_PRICE: \"ya\" bukan True atau False. Tidak ada yang diimport."},
      {"a name too long", {kepala, {"B1", std::string(151, 'x'), "1", "1", "", ""}},
       "Error: Baris 2, kolom NAMA_BARANG: \"" + std::string(151, 'x') +
           "\" lebih dari 150 huruf. Tidak ada yang diimport."},
      {"a row without its code", {kepala, {"B1", "Teh", "1", "1", "", ""}, {" ", "Kopi", "1", "1", "", ""}},
       "Error: Baris 3, kolom KODE_BARANG: kode kosong. Tidak ada yang diimport."},
      {"no code column", {{"NAMA_BARANG", "HARGA_BELI"}, {"Teh", "1"}},
       "Error: Kolom kode (KODE_BARANG) belum dipilih: tanpa kode tidak ada yang diimport"},
      {"numbers as typed and as stored in a sheet",
       {kepala,
        {"B1", "Teh", "15.000", "1,5", "2024-02-29", "true"},
        {"B2", "Kopi", "Rp 12.500", "2,25", "2024-03-01 10:00:00", "FALSE"},
        {"B3", "Gula", "1.234.567,5", "-3", "", ""}},
       "Sukses: Import data sukses"},
      // number cells hold plain numbers: 0.25 is a quarter whatever the number format
      {"number cells", {kepala, {"B4", "Kopi", "1500", "0.25", "", ""}}, "Sukses: Import data sukses", {2, 3}},
  };
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.nama);
    Import_XlsChangeNotifier n("barang");
    ASSERT_EQ(baca(n, vrtest::tulis_xlsx(dir, k.lembar, std::string(k.nama) + ".xlsx", k.kolom_angka)), "");
    EXPECT_EQ(impor(n), k.hasil);
    if (k.hasil.rfind("Error", 0) == 0) {
      EXPECT_EQ(vrtest::query_value("select count(*) from barang"), "0");
    }
  }
  EXPECT_EQ(vrtest::query_sql("select kode,hpp,toko,tgl_terakhir,nol_price from barang order by kode"),
            (vrtest::Rows{{"B1", "15000.00", "1.50", "2024-02-29", "True"},
                          {"B2", "12500.00", "2.25", "2024-03-01", "False"},
                          {"B3", "1234567.50", "-3.00", "<NULL>", "False"},
                          {"B4", "1500.00", "0.25", "<NULL>", "False"}}));
  indonesian_number_format = format;
}

// A number cell of the sheet is a number as it is, whatever the program's number format; a text
// cell is read as a typed number is, by that format, with "Rp" allowed before it. Anything else,
// and a number with more decimals than the column keeps, refuses the whole sheet by row and
// column, with the form expected, and nothing is stored.
TEST_F(ImportXls, NumberCellsAsTheyAreAndTextCellsByTheNumberFormat) {
  const bool format = indonesian_number_format;
  const std::string panjang(32767, '1');  // the longest text a cell holds
  struct Kasus {
    std::string isi;
    bool sel_angka;  // a number cell (HARGA_JUAL_TOKO_SAT_1), else a text cell (HARGA_BELI)
    const char* id;  // stored with the Indonesian format ("1.234.567,89"), nullptr: refused
    const char* us;  // stored with "1,234,567.89"
  };
  const Kasus kasus[] = {
      {"1.500.000", false, "1500000.00", nullptr},
      {"1.500", false, "1500.00", nullptr},
      {"2.000", false, "2000.00", nullptr},
      {"12.345", false, "12345.00", nullptr},
      {"1,5", false, "1.50", nullptr},
      {"Rp 12.500", false, "12500.00", nullptr},
      {"Rp. 1,500.75", false, nullptr, "1500.75"},
      {"12,345", false, nullptr, "12345.00"},
      {"1.5", false, nullptr, "1.50"},
      {"0.0001", false, nullptr, nullptr},
      {"-5", false, "-5.00", "-5.00"},
      {"1e9999", false, nullptr, nullptr},
      {"abc", false, nullptr, nullptr},
      {"Rp", false, nullptr, nullptr},
      {"1'500", false, nullptr, nullptr},
      {"1;500", false, nullptr, nullptr},
      {panjang, false, nullptr, nullptr},
      {"1500", true, "1500.00", "1500.00"},
      {"12.5", true, "12.50", "12.50"},
      {"-5", true, "-5.00", "-5.00"},
      {"0.30000000000000004", true, "0.30", "0.30"},  // a sum's binary noise, not a third decimal
      {"0.0001", true, nullptr, nullptr},
      {"12345.678", true, nullptr, nullptr},
      {"1e13", true, nullptr, nullptr},
  };
  const std::vector<std::string> kepala = {"KODE_BARANG", "HARGA_BELI", "HARGA_JUAL_TOKO_SAT_1"};
  int nomor = 0;
  for (bool id : {true, false})
    for (const Kasus& k : kasus) {
      SCOPED_TRACE(k.isi.substr(0, 20) + (k.sel_angka ? " (number cell)" : " (text cell)") + (id ? " id" : " us"));
      indonesian_number_format = id;
      vrtest::Lembar lembar = {kepala, {"B1", "", ""}};
      lembar[1][k.sel_angka ? 2 : 1] = k.isi;
      Import_XlsChangeNotifier n("barang");
      ASSERT_EQ(baca(n, vrtest::tulis_xlsx(dir, lembar, "n" + std::to_string(++nomor) + ".xlsx", {2})), "");
      const std::string pesan = impor(n);
      const char* mau = id ? k.id : k.us;
      if (mau) {
        EXPECT_EQ(pesan, "Sukses: Import data sukses");
        EXPECT_EQ(vrtest::query_value(std::string("select ") + (k.sel_angka ? "harga_toko" : "hpp") + " from barang"), mau);
        vrtest::exec_sql("delete from barang");
        continue;
      }
      const std::string kolom = k.sel_angka ? "HARGA_JUAL_TOKO_SAT_1" : "HARGA_BELI";
      EXPECT_EQ(pesan.rfind("Error: Baris 2, kolom " + kolom + ": \"", 0), 0u) << pesan.substr(0, 300);
      EXPECT_LT(pesan.size(), 500u);  // a long cell is quoted cut short
      if (!k.sel_angka) {
        EXPECT_TRUE(vrtest::menyebut_bentuk(pesan, id)) << pesan.substr(0, 300);
      }
      ASSERT_TRUE(n.sel_ditolak);  // the grid shows this cell red
      EXPECT_EQ(n.sel_ditolak->baris, 0);
      EXPECT_EQ(n.sel_ditolak->kolom, k.sel_angka ? 2 : 1);
      EXPECT_EQ(vrtest::query_value("select count(*) from barang"), "0");
    }
  indonesian_number_format = format;
}

// A sheet the database refused once (a code taken meanwhile) is read the same when it is imported
// again: its typed numbers, already read, are not read a second time as typed text.
TEST_F(ImportXls, ASecondImportReadsTheNumbersAsTheFirstDid) {
  const bool format = indonesian_number_format;
  indonesian_number_format = true;
  vrtest::exec_sql("insert into barang (kode,nama) values ('B2','Lama')");
  Import_XlsChangeNotifier n("barang");
  ASSERT_EQ(baca(n, vrtest::tulis_xlsx(dir, {{"KODE_BARANG", "HARGA_BELI"}, {"B1", "1.234.567,5"}, {"B2", "Rp 2.000"}})), "");
  EXPECT_EQ(impor(n).rfind("Error: Tidak ada yang diimport: Kode 'B2' sudah ada", 0), 0u);
  vrtest::exec_sql("delete from barang");
  EXPECT_EQ(impor(n), "Sukses: Import data sukses");
  EXPECT_EQ(vrtest::query_sql("select kode,hpp from barang order by kode"),
            (vrtest::Rows{{"B1", "1234567.50"}, {"B2", "2000.00"}}));
  indonesian_number_format = format;
}

// What a shop does with its lists: export them, open the file in LibreOffice, save it there, and
// import it into an empty table: the same rows come back, for suppliers, customers and items.
TEST_F(ImportXls, ExportsSavedByLibreOfficeImportBackToTheSameRows) {
  schema_customer_address2 = true;
  const bool format = indonesian_number_format;
  indonesian_number_format = false;
  vrtest::exec_sql(R"SQL(
INSERT INTO supplier (kode, nama, alamat, alamat2, kota, telp, fax, email, no_npwp, saldo_piutang, saldo_deposit) VALUES
  ('S1', 'CV "Maju"; Jaya', 'Jl. Mawar 1', 'Blok \\ B', 'Sleman', '0274 1', '0274 2', 's@x.id', '01.234', 1234567.5, 10.25),
  ('S2', 'UD Bùmi', '', '', '', '', '', '', '', 0, 0);
INSERT INTO grouphrgpelanggan (kode, nama) VALUES (1, 'Grosir');
INSERT INTO pelanggan (kode, nama, alamat, telp, kdgrouphrg, tgl_lahir, max_piutang, saldo_piutang, point,
  pelanggan_kena_pajak) VALUES
  ('P1', 'Ani', 'Jl. A', '0811', '1', '1990-05-17', 5000000, 1234.5, 7, 'True'),
  ('P2', 'Budi', '', '', '', NULL, 0, 0, 0, 'False');
INSERT INTO barang (kode, nama, kategori, golongan, supplier, tgl_terakhir, isi2, satuan, satuan2, nama2, toko,
  gudang, hpp, harga_toko, harga_toko2, harga_partai, kode_barcode, kode_barcode2, merk, lokasi, stokmin, nol_price,
  sudah_ppn, point_m, tipe_disc_member, jum_diskon_member, diskon_toko) VALUES
  ('B1', 'Beras 5 kg', 'SEMBAKO', 'BERAS', 'S1', '2024-02-29', 12, 'SAK', 'DUS', 'Dus isi 12', 1.25, 1234.5, 62000.5,
   72000, 850000, 70000, '899001', '899002', 'Rojo', 'R1', 3, 'True', 'True', 2, 'persen', 2.5, '5'),
  ('B2', 'Gula', '', '', '', NULL, 0, 'PCS', '', '', 0, 0, 0, 0, 0, 0, '', '', '', '', 0, 'False', 'False', 0, '', 0, '');
)SQL");
  auto kembali = [&](const std::string& kind, const std::string& file, const std::string& kolom) {
    SCOPED_TRACE(kind);
    const vrtest::Rows sebelum = vrtest::query_sql("select " + kolom + " from " + kind + " order by kode");
    const std::string lagi = vrtest::simpan_ulang_libreoffice(file);
    vrtest::exec_sql("delete from " + kind);
    indonesian_number_format = true;  // number cells are read as numbers in every format
    Import_XlsChangeNotifier n(kind);
    ASSERT_EQ(baca(n, lagi), "");
    const auto& field = n.get_itemfield();
    for (const auto& c : n.caption_header)
      EXPECT_NE(std::find(field.begin(), field.end(), c), field.end()) << "not offered: " << c;
    EXPECT_EQ(impor(n), "Sukses: Import data sukses");
    indonesian_number_format = false;
    EXPECT_EQ(vrtest::query_sql("select " + kolom + " from " + kind + " order by kode"), sebelum);
  };

  for (const std::string kind : {"supplier", "pelanggan"}) {
    const std::string file = dir + "/" + kind + ".xlsx";
    ASSERT_EQ(ekspor(kind, file), "");
    kembali(kind, file,
            kind == "supplier" ? "kode,nama,alamat,alamat2,kota,telp,fax,email,no_npwp,saldo_piutang,saldo_deposit"
                               : "kode,nama,alamat,telp,kdgrouphrg,tgl_lahir,max_piutang,saldo_piutang,point,"
                                 "pelanggan_kena_pajak");
  }

  const std::string file = dir + "/barang.xlsx";
  simpan_ke(file);
  DataBarangChangeNotifier b("", "", {}, "SEMUA", "toko", "barang", "masterbarang", DataBarangOpsi{"masterbarang", false});
  std::string hasil = "<pending>";
  b.generateEmployeeList(b.keycari_by, b.filter_kategori, b.filter_golongan, b.filter_supplier, 1, b.per_halaman,
                         [&](const std::string& h) { hasil = h; });
  pump_until([&] { return hasil != "<pending>"; });
  ASSERT_EQ(hasil, "OK");
  export_barang::jalankan(b);
  pump_until([&] { return !b.sedang_export; });
  ASSERT_FALSE(b.ada_error) << b.pesan_error;
  kembali("barang", file,
          "kode,nama,kategori,golongan,supplier,tgl_terakhir,isi2,satuan,satuan2,nama2,toko,gudang,hpp,harga_toko,"
          "harga_toko2,harga_partai,kode_barcode,kode_barcode2,merk,lokasi,stokmin,nol_price,sudah_ppn,point_m,"
          "tipe_disc_member,jum_diskon_member,diskon_toko,diskon2");
  export_master::set_simpan(nullptr);
  indonesian_number_format = format;
}

}  // namespace
