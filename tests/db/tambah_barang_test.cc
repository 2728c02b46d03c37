// The item editor's save batch as SQL text for a new item, an edited item and the per-branch web
// layout with dual stock; each batch also run on MariaDB and the rows read back. Also what stops a
// save before anything is sent, and what the next new item keeps of the previous one.
#include <glib.h>
#include <nlohmann/json.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "global/config.h"
#include "global/global.h"
#include "global/login_values.h"
#include "relay_fixture.h"
#include "screens/databarang/tambah_barang.h"
#include "support/mode_guard.h"

namespace {

using relaytest::pump_until;
using vrtest::query_sql;
using vrtest::query_value;

// Exercises the item editor with no gateway behind it. The fixture gives each editor a fake sender
// that answers from a fixed reply or from the test database, so opening an editor works as usual.
// A test then fills fields, may ask `periksa_simpan` whether the input is acceptable, and takes
// the statements from `simpandata`. It runs their text on MariaDB itself and only then calls
// `terapkan_sesudah_ok`, which carries the saved item into the shared list `daftar`. That order
// matters, because several tests check that `daftar` is unchanged until the last step.
const char* kSeed = R"SQL(
INSERT INTO kategori (kode) VALUES ('MAKANAN');
INSERT INTO satuanjual (nama) VALUES ('PCS'), ('BOX');
INSERT INTO supplier (kode, nama) VALUES ('S1', 'CV Pangan');
INSERT INTO barang (kode, nama, kategori, satuan, toko, gudang, gambar, gambar2) VALUES
  ('B01', 'Mie Goreng', 'MAKANAN', 'PCS', 10, 5, 'B01_1.png', 'B01_2.jpg');
)SQL";

// Holds what the tests share: the settings as they were, the list the editors work on, and the log
// of sent requests. GoogleTest builds a new fixture object for each test, so `daftar` and
// `dikirim` start fresh every time, while the global settings do not and have to be put back by
// hand.
class TambahBarangBatch : public ::testing::Test {
 protected:
  vrtest::ModeGuard mode{"mysql5"};
  // These initialisers run while the fixture is constructed, before SetUp overwrites the globals,
  // so TearDown gets the values from before the test. Moving the copies to after the assignments
  // in SetUp would save the test's own settings instead.
  bool saved_dual = dual_stok, saved_otomatis = kode_barang_otomatis, saved_format = indonesian_number_format;
  // SetUp leaves these two and the branch code alone, but the web test changes them, so they are
  // saved here as well.
  bool saved_jual = harga_jual_beda_cabang, saved_beli = harga_beli_beda_cabang;
  std::string saved_cabang = kode_cabang;
  std::shared_ptr<DataBarangChangeNotifier> daftar = std::make_shared<DataBarangChangeNotifier>(
      "", "", std::vector<BarangInputed>{}, "SEMUA", "semua", "barang", "masterbarang");
  std::vector<std::string> dikirim;  // requests the editor sent

  void SetUp() override {
    // With this off, "," groups thousands and "." marks decimals, which the typed values and the
    // expected messages below depend on: "12,500.5" is 12500.5.
    indonesian_number_format = false;
    // Without dual stock a new item's insert has no gudang column; the tests that need warehouse
    // stock turn it on before they open an editor.
    dual_stok = false;
    kode_barang_otomatis = false;
    // Categories, units and supplier match the rows of kSeed, so these values count as known. The
    // seeded item B01 is not put in `list_barang`; a test that edits it has to add it.
    daftar->list_kategori = {"MAKANAN"};
    daftar->list_satuan = {"BOX", "PCS"};
    Supplier s;
    s.kode = "S1";
    s.nama = "CV Pangan";
    daftar->list_supplier = {s};
  }
  void TearDown() override {
    dual_stok = saved_dual;
    kode_barang_otomatis = saved_otomatis;
    indonesian_number_format = saved_format;
    harga_jual_beda_cabang = saved_jual;
    harga_beli_beda_cabang = saved_beli;
    kode_cabang = saved_cabang;
  }
  // Opens an editor and returns once its loading has finished. `index` is the item's position in
  // `daftar->list_barang`, or -1 for a new item. The load callback's text is ignored here, so
  // success means only that loading ended; a test interested in the failure reason calls
  // `load_data` itself.
  std::unique_ptr<TambahBarangChangeNotifier> buka(bool baru, Barang b, int index) {
    auto s = std::make_unique<TambahBarangChangeNotifier>(
        baru, daftar, b, index, [this](const std::string& text, bool, ServerReply done) {
          dikirim.push_back(text);
          // The default answer for every request except the stock read below. "SELECT
          // KODE_BARU#barang" is not JSON; parsing with exceptions off then yields a discarded
          // value, `is_object` is false, and the new code 00000007 goes back.
          std::string balas = R"({"kode_baru":{"data":[["00000007"]]}})";
          // the stock an existing item's editor reads when it opens, as the database holds it
          const auto j = nlohmann::json::parse(text, nullptr, false);
          // `is_object` has to come first, since `value` throws on anything that is not a JSON
          // object.
          if (j.is_object() && j.value("tabel", "") == "stok;stok_per_ukuran_warna;stok_di_cabang") {
            nlohmann::json r = nlohmann::json::object();
            std::stringstream perintah(j.value("perintah", "")), tabel(j.value("tabel", ""));
            // Statements and table names are two ";" lists read in step, so the first statement's
            // rows are filed under "stok", and the loop ends with the shorter list. A ";" inside a
            // statement would shift the pairs that follow. "select 0" gets a single 0 without a
            // query.
            for (std::string sql, nama; std::getline(perintah, sql, ';') && std::getline(tabel, nama, ';');)
              r[nama] = {{"data", sql == "select 0" ? vrtest::Rows{{"0"}} : query_sql(sql)}};
            balas = r.dump();
          }
          // Replies from the main loop rather than inside the send call, as a real connection
          // would. `done` and `balas` are captured by copy because the sender's locals are gone by
          // then.
          run_later([done, balas] { done(Reply{true, balas}); });
        });
    // The callback writes to this local by reference, so the loop has to be pumped until it has
    // run; returning earlier would leave it a dangling reference.
    bool dimuat = false;
    s->load_data(b, [&](const std::string&) { dimuat = true; });
    pump_until([&] { return dimuat; });
    EXPECT_TRUE(dimuat);
    return s;
  }
};

// Covers the insert with dual stock off. The columns gudang and gambar are not in the statement,
// so the 0.00 and the empty text read back for them are what the table fills in itself.
TEST_F(TambahBarangBatch, NewItemInsertsEveryColumnAndItsNewLookupValues) {
  vrtest::fresh_database(kSeed);
  auto s = buka(true, Barang{}, -1);
  EXPECT_EQ(s->t("kode"), "");  // automatic codes are off
  s->t("kode") = "B'02";
  // a code never holds what the gateway commands and the statement splitter give a meaning to
  EXPECT_EQ(s->periksa_simpan(), "Kode barang tidak boleh memuat ; # ' \" ` atau \\");
  s->t("kode") = "B 02";
  // Unlike the code, a name may hold quotes, ";" and backslashes. The statement escapes the quotes
  // and the backslash, the ";" stays inside the literal, and the accented letter passes through as
  // its two UTF-8 bytes.
  s->t("nama") = "Kopi \"Kapal\"; \\ Api \xC3\xA9";
  // Follows one number all the way: typed "12,500.5", written as '12500.5' with the grouping
  // removed, read back as 12500.50.
  s->t("harga_toko") = "12,500.5";
  s->t("hpp") = "10000";
  s->t("toko") = "3";
  s->t("tgl_terakhir") = "2024-02-29";
  s->t("stokmin") = "";  // an empty field: 0
  s->kategori = "Minuman";
  // This flag, not the value, adds the lookup statements: "Minuman" and "LUSIN" each get a delete
  // and an insert, the unflagged "PCS" gets none. Deleting first leaves one row even if the value
  // was stored in the meantime.
  s->kategori_baru = true;
  s->satuan2 = "LUSIN";
  s->satuan2_baru = true;
  s->t("isi2") = "12";
  s->barang.nol_price = true;
  // Only a picture slot that changed is written, so the column list ends with gambar2 and never
  // names gambar.
  s->gambar2_baru = "B 02_2.png";
  ASSERT_EQ(s->periksa_simpan(), "");
  BatchSimpan b = s->simpandata();
  EXPECT_EQ(b.teks(),
            "insert into barang (kode,kode_barcode,nama,kategori,golongan,satuan,toko,hpp,harga_toko,diskon_toko,point_m,"
            "point,tgl_terakhir,expired,nol_price,nol_price_diskon,sudah_ppn,supplier,harga_partai,harga_cabang,"
            "harga_lain,harga_toko2,harga_partai2,harga_cabang2,harga_lain2,harga_toko3,harga_partai3,harga_cabang3,"
            "harga_lain3,harga_toko4,harga_partai4,harga_cabang4,harga_lain4,kode_barcode2,nama2,kode_barcode3,nama3,"
            "kode_barcode4,nama4,satuan2,satuan3,satuan4,isi2,isi3,isi4,ukuran,warna,merk,lokasi,stokmin,stokmax,"
            "stokmin_gudang,stokmax_gudang,toko_rusak,gudang_rusak,ket,keterangan_foto,komisi_spg,sn,"
            "stok_by_ukuran_warna,tipe_disc_member,jum_diskon_member,jum_komisi_sales,gambar2) values ('B 02','',"
            "'Kopi \\\"Kapal\\\"; \\\\ Api \xC3\xA9','Minuman','','PCS','3','10000','12500.5','','0','0','2024-02-29',"
            "null,'True','False','False','','0','0','0','0','0','0','0','0','0','0','0','0','0','0','0','','','','','',"
            "'','LUSIN','','','12','0','0','','','','','0','0','0','0','0','0','','','False','False','False','','0','0',"
            "'B 02_2.png');"
            "delete from kategori where kode='Minuman';insert into kategori (kode) values ('Minuman');"
            "delete from satuanjual where nama='LUSIN';insert into satuanjual (nama) values ('LUSIN')");
  // nothing shared changes before the database answered
  EXPECT_TRUE(daftar->list_barang->empty());
  EXPECT_EQ(daftar->list_kategori, (std::vector<std::string>{"MAKANAN"}));

  vrtest::exec_sql(b.teks());
  EXPECT_EQ(query_sql("SELECT kode, nama, satuan, toko, gudang, hpp, harga_toko, tgl_terakhir, expired, nol_price, "
                      "satuan2, isi2, gambar, gambar2 FROM barang WHERE kode='B 02'"),
            (vrtest::Rows{{"B 02", "Kopi \"Kapal\"; \\ Api \xC3\xA9", "PCS", "3.00", "0.00", "10000.00", "12500.50",
                           "2024-02-29", "<NULL>", "True", "LUSIN", "12.00", "", "B 02_2.png"}}));
  EXPECT_EQ(query_sql("SELECT kode FROM kategori ORDER BY kode"), (vrtest::Rows{{"MAKANAN"}, {"Minuman"}}));

  s->terapkan_sesudah_ok(b);
  ASSERT_EQ(daftar->list_barang->size(), 1u);
  EXPECT_EQ(daftar->list_barang->front().kode, "B 02");
  EXPECT_EQ(daftar->list_kategori, (std::vector<std::string>{"MAKANAN", "Minuman"}));
  // New lookup values are appended, not sorted in: "LUSIN" follows "PCS".
  EXPECT_EQ(daftar->list_satuan, (std::vector<std::string>{"BOX", "PCS", "LUSIN"}));
  EXPECT_TRUE(s->sudah_disimpan);
}

TEST_F(TambahBarangBatch, ANewSizeOrColourIsWrittenOnceFromFieldAndTab) {
  vrtest::fresh_database(kSeed);
  // "Merah" is known to the list but not stored in the database. Afterwards the table therefore
  // holds only "Biru", while the list holds both.
  daftar->list_warna = {"Merah"};
  auto s = buka(true, Barang{}, -1);
  s->t("kode") = "B03";
  s->t("nama") = "Kaos";
  s->ukuran = "XL";  // new in the "Ukuran" field and on the sizes-and-colours tab
  s->ukuran_baru = true;
  s->tabs.uw.ukuran_baru("XL");
  s->tabs.uw.warna_baru("biru");  // typed twice on the tab: the last spelling counts
  s->tabs.uw.warna_baru("Biru");
  BatchSimpan b = s->simpandata();
  const std::string t = b.teks();
  // Counts how often a text occurs in the batch, case-sensitively, so "biru" and "Biru" are told
  // apart.
  auto kali = [&t](const std::string& p) {
    int n = 0;
    for (auto i = t.find(p); i != std::string::npos; i = t.find(p, i + 1)) ++n;
    return n;
  };
  EXPECT_EQ(kali("insert into ukuran (kode) values ('XL')"), 1);
  // Together with the next check this rules out the first spelling: there is one colour insert in
  // all, and it is the one for "Biru".
  EXPECT_EQ(kali("insert into warna"), 1);
  EXPECT_EQ(kali("insert into warna (kode) values ('Biru')"), 1);
  vrtest::exec_sql(t);
  EXPECT_EQ(query_sql("SELECT kode FROM ukuran"), (vrtest::Rows{{"XL"}}));
  EXPECT_EQ(query_sql("SELECT kode FROM warna"), (vrtest::Rows{{"Biru"}}));
  s->terapkan_sesudah_ok(b);
  EXPECT_EQ(daftar->list_ukuran, (std::vector<std::string>{"XL"}));
  EXPECT_EQ(daftar->list_warna, (std::vector<std::string>{"Merah", "Biru"}));
}

// Covers the update of a stored item with dual stock on, from the stock read at opening to the
// refreshed list row.
TEST_F(TambahBarangBatch, EditedItemUpdatesByItsLoadedCodeWithWarehouseStockAndOnePicture) {
  vrtest::fresh_database(kSeed);
  dual_stok = true;
  Barang b;
  b.kode = "B01";
  b.nama = "Mie Goreng";
  b.kategori = "MAKANAN";
  b.satuan = "PCS";
  b.toko = 10;
  b.gudang = 5;
  // The seeded row names no supplier, so the S1 read back at the end was written by this save.
  b.kode_supplier = "S1";
  b.nama_supplier = "CV Pangan";
  b.gambar = "B01_1.png";
  b.gambar2 = "B01_2.jpg";
  // The item has to stand at the index passed to `buka`, because the list row is expected to take
  // the new values after the save.
  daftar->list_barang->push_back(b);
  auto s = buka(false, b, 0);
  EXPECT_EQ(s->t("toko"), "10");
  EXPECT_EQ(s->t("gudang"), "5");
  s->t("toko") = "7";  // a stock-only edit
  s->t("gudang") = "1,250";
  // Removing a stored picture deletes nothing yet. The slot and file name are kept for after the
  // save, and the batch empties gambar2; gambar is left out of the update, so B01_1.png survives.
  s->hapus_gambar_tersimpan(2);
  EXPECT_EQ(s->gambar_dihapus_sesudah_simpan(), (std::vector<std::pair<int, std::string>>{{2, "B01_2.jpg"}}));
  BatchSimpan batch = s->simpandata();
  // after the checks that the stock typed over is still stored as shown and the item as the editor
  // read it; the stock as typed
  ASSERT_EQ(batch.pemeriksaan.size(), 3u);
  // An ASSERT, because the next line reads index 3: the three checks take 0 to 2 and the update
  // follows them.
  ASSERT_GT(batch.perintah.size(), 3u);
  EXPECT_EQ(batch.perintah[3],
            "update barang set kode='B01',kode_barcode='',nama='Mie Goreng',kategori='MAKANAN',golongan='',"
            "satuan='PCS',toko='7',gudang='1250',hpp='0',harga_toko='0',diskon_toko='',point_m='0',point='0',"
            "tgl_terakhir=null,expired=null,nol_price='False',nol_price_diskon='False',sudah_ppn='False',supplier='S1',"
            "harga_partai='0',harga_cabang='0',harga_lain='0',harga_toko2='0',harga_partai2='0',harga_cabang2='0',"
            "harga_lain2='0',harga_toko3='0',harga_partai3='0',harga_cabang3='0',harga_lain3='0',harga_toko4='0',"
            "harga_partai4='0',harga_cabang4='0',harga_lain4='0',kode_barcode2='',nama2='',kode_barcode3='',nama3='',"
            "kode_barcode4='',nama4='',satuan2='',satuan3='',satuan4='',isi2='0',isi3='0',isi4='0',ukuran='',warna='',"
            "merk='',lokasi='',stokmin='0',stokmax='0',stokmin_gudang='0',stokmax_gudang='0',toko_rusak='0',"
            "gudang_rusak='0',ket='',keterangan_foto='',komisi_spg='False',sn='False',stok_by_ukuran_warna='False',"
            "tipe_disc_member='',jum_diskon_member='0',jum_komisi_sales='0',gambar2='' where kode='B01'");
  // the list still shows the old stock until the database took the save
  EXPECT_EQ(daftar->list_barang->front().toko, 10);
  vrtest::exec_sql(batch.teks());
  EXPECT_EQ(query_sql("SELECT kode, toko, gudang, supplier, gambar, gambar2 FROM barang"),
            (vrtest::Rows{{"B01", "7.00", "1250.00", "S1", "B01_1.png", ""}}));
  s->terapkan_sesudah_ok(batch);
  EXPECT_EQ(daftar->list_barang->front().toko, 7);
  EXPECT_EQ(daftar->list_barang->front().gambar2, "");
  // After the save the editor no longer points at list row 0; it holds the same -1 a new item is
  // opened with.
  EXPECT_EQ(s->index_barang, -1);
}

// Covers a new item whose stock and prices are entered per branch, including a negative stock and
// a branch left at zero.
TEST_F(TambahBarangBatch, WebModeWritesBranchRowsThatAreNotZeroAndTheirPrices) {
  vrtest::ModeGuard web{"web"};
  vrtest::fresh_database(kSeed);
  dual_stok = true;
  harga_jual_beda_cabang = true;
  harga_beli_beda_cabang = false;
  // This workstation's branch, which decides the figures the list shows after the save: C2's -3
  // and 4500.
  kode_cabang = "C2";
  for (auto [k, n] : {std::pair{"C1", "Pusat"}, {"C2", "Timur"}, {"C3", "Barat"}}) {
    Cabang c;
    c.kode = k;
    c.nama = n;
    daftar->list_cabang.push_back(c);
  }
  // a stale row of this item from the list, and one of another item that must stay
  StokDiCabang lama;
  lama.kd_barang = "B09";
  lama.kd_cabang = "C1";
  lama.toko = 99;
  daftar->list_stok_di_cabang = {lama};
  auto s = buka(true, Barang{}, -1);
  s->siapkan_halaman();  // zero rows for the empty code
  // The code is typed after the branch rows were made, so the rows have to pick it up; the batch
  // keys them B09C1 and B09C2.
  s->t("kode") = "B09";
  s->t("nama") = "Teh";
  s->set_nilai_cabang("toko", "C1", 5);
  s->set_nilai_cabang("gudang", "C1", 2);
  s->set_nilai_cabang("toko", "C2", -3);  // below zero is kept
  // C2 is the only branch given a price, so the batch writes one harga_per_cabang row; C1 has
  // stock but no price row.
  s->set_nilai_cabang("harga_toko", "C2", 4500);
  s->set_nilai_cabang("toko", "C3", 0);
  BatchSimpan b = s->simpandata();
  const std::string t = b.teks();
  const auto awal = t.find(";delete from harga_per_cabang");
  ASSERT_NE(awal, std::string::npos);
  EXPECT_NE(t.find(",toko,gudang,hpp,"), std::string::npos);  // a new item's insert carries gudang
  // each branch's stock moves by what was typed there; a branch left at zero is not written; the
  // branches written are still there, read shared before their rows
  EXPECT_EQ(t.substr(awal),
            ";delete from harga_per_cabang where kode_barang='B09';"
            "select (select 1 from (select 1 union all select 2) dua where (select count(*) from cabang where kode in "
            "('C1','C2') lock in share mode)<2);"
            "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values ('B09C1','B09','C1','5','2') on "
            "duplicate key update toko=toko+(5),gudang=gudang+(2);"
            "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values ('B09C2','B09','C2','-3','0') on "
            "duplicate key update toko=toko+(-3),gudang=gudang+(0);"
            "insert into harga_per_cabang (kode_barang,kode_cabang,harga_toko,harga_partai,harga_cabang,harga_toko2,"
            "harga_partai2,harga_cabang2,harga_toko3,harga_partai3,harga_cabang3,harga_toko4,harga_partai4,"
            "harga_cabang4,hpp) values ('B09','C2','4500','0','0','0','0','0','0','0','0','0','0','0','0')");
  // The batch's branch check needs these rows. It counts C1 and C2: with both present the count is
  // 2, the inner select finds nothing and yields null. With one missing, `<2` holds for both rows
  // of `dua`, and a scalar subquery returning two rows is an error.
  vrtest::exec_sql("insert into cabang (kode,nama) values ('C1','Pusat'),('C2','Timur'),('C3','Barat')");
  vrtest::exec_sql(t);
  // The item's own row holds the sum over the branches: toko 5 + (-3) + 0 = 2, gudang 2 + 0 + 0 =
  // 2.
  EXPECT_EQ(query_sql("SELECT toko, gudang FROM barang WHERE kode='B09'"), (vrtest::Rows{{"2.00", "2.00"}}));
  // No branch rows existed, so the inserted values stand as typed. Had C1 already held 4, the
  // duplicate-key part would have added 5 and given 9 instead of overwriting it.
  EXPECT_EQ(query_sql("SELECT kd_cabang, toko, gudang FROM stok_di_cabang ORDER BY kd_cabang"),
            (vrtest::Rows{{"C1", "5.00", "2.00"}, {"C2", "-3.00", "0.00"}}));
  EXPECT_EQ(query_value("SELECT harga_toko FROM harga_per_cabang WHERE kode_cabang='C2'"), "4500.00");

  s->terapkan_sesudah_ok(b);
  // the list's copy shows this workstation's branch, and holds one row per branch for the item
  EXPECT_EQ(daftar->list_barang->front().toko, -3);
  EXPECT_EQ(daftar->list_barang->front().harga_toko, 4500);
  // Three rows and not four: the stale 99 for C1 was replaced. C3 has a row here although the
  // batch wrote none for it.
  EXPECT_EQ(daftar->list_stok_di_cabang.size(), 3u);
  EXPECT_EQ(daftar->list_harga_per_cabang.size(), 3u);
}

// A supplier typed as new in the item editor that is stored already (another workstation added it
// after the editor read its list) stays as it is, with what the shop owes it; a new one is added.
TEST_F(TambahBarangBatch, ASupplierTypedAsNewNeverReplacesTheOneStored) {
  vrtest::fresh_database(kSeed);
  // The balance reveals a replacement: a supplier inserted anew starts at 0.00, as S9 does below,
  // so 250000 survives only if the stored row is left alone.
  vrtest::exec_sql("update supplier set saldo_piutang=250000 where kode='S1'");
  struct Kasus {
    const char* barang;
    const char* kode;
    const char* nama;
  } kasus[] = {{"B02", "S1", "Nama Lain"}, {"B03", "S9", "Toko Baru"}};
  for (const auto& k : kasus) {
    auto s = buka(true, Barang{}, -1);
    s->t("kode") = k.barang;
    s->t("nama") = "Teh";
    s->supplier_baru = true;
    s->kode_supplier = k.kode;
    s->nama_supplier = k.nama;
    ASSERT_EQ(s->periksa_simpan(), "");
    vrtest::exec_sql(s->simpandata().teks());
  }
  EXPECT_EQ(query_sql("SELECT kode, nama, saldo_piutang FROM supplier ORDER BY kode"),
            (vrtest::Rows{{"S1", "CV Pangan", "250000.00"}, {"S9", "Toko Baru", "0.00"}}));
  // Both items carry the typed supplier code, whether or not the supplier itself had to be added.
  EXPECT_EQ(query_sql("SELECT kode, supplier FROM barang WHERE kode<>'B01' ORDER BY kode"),
            (vrtest::Rows{{"B02", "S1"}, {"B03", "S9"}}));
}

TEST_F(TambahBarangBatch, SaveIsRefusedBeforeAnythingIsSent) {
  vrtest::fresh_database();
  struct Kasus {
    // A name of blanks counts as empty. "1.500" is refused for having three decimals rather than
    // read as 1.5, which catches a "." typed as a thousands separator. The last row is valid and
    // expects an empty message.
    std::string kode, nama, kolom, isi, pesan;
  } kasus[] = {{"", "Teh", "", "", "Kode barang harus diisi"},
               {"B1", "  ", "", "", "Nama barang harus diisi"},
               {"B1", "Teh", "harga_toko", "1.2.3", "Harga Jual salah tulis: \".\" hanya sekali, sebagai tanda desimal (tulis seperti 1,234,567.89)"},
               {"B1", "Teh", "isi3", "12,5", "Isi Sat 3 salah tulis: \",\" hanya memisahkan kelompok tiga angka (tulis seperti 1,234,567.89)"},
               {"B1", "Teh", "toko", "1..", "Stok Toko salah tulis: \".\" hanya sekali, sebagai tanda desimal (tulis seperti 1,234,567.89)"},
               {"B1", "Teh", "hpp", "1.500", "Harga Beli salah tulis: paling banyak 2 angka di belakang \".\" (tulis seperti 1,234,567.89)"},
               {"B1", "Teh", "stokmax", "x", "Stok Maximum Toko bukan angka (tulis seperti 1,234,567.89)"},
               {"B1", "Teh", "harga_toko", "15,000.5", ""}};
  for (const auto& k : kasus) {
    // A new editor for each case, so a bad value from one row cannot cause the message of the
    // next.
    auto s2 = buka(true, Barang{}, -1);
    s2->t("kode") = k.kode;
    s2->t("nama") = k.nama;
    if (!k.kolom.empty()) s2->t(k.kolom) = k.isi;
    EXPECT_EQ(s2->periksa_simpan(), k.pesan) << k.kolom << "=" << k.isi;
  }
}

// Covers automatic codes, and the reset between two new items entered in the same editor.
TEST_F(TambahBarangBatch, AutomaticCodeAndTheNextItemStartClean) {
  vrtest::fresh_database();
  kode_barang_otomatis = true;
  auto s = buka(true, Barang{}, -1);
  EXPECT_EQ(s->t("kode"), "00000007");
  // Opening a new item with automatic codes sends one request, the one for the code.
  ASSERT_EQ(dikirim.size(), 1u);
  EXPECT_NE(dikirim[0].find("SELECT KODE_BARU#barang"), std::string::npos);
  s->t("nama") = "Teh";
  s->tabs.tingkat.tambah(0, satuan_editor(*s), "00000007");  // sets the tab's change flag
  // Sets the flags without any data behind them, so the reset has to clear the flags themselves
  // and not just empty the lists.
  s->tabs.sn.diubah = s->lokasi_baru = true;
  s->tabs.uw.ukuran_baru("XXL");
  s->file_gambar = "/tmp/a.png";
  s->gambar_baru = "00000007_1.png";
  bool dimuat = false;
  s->mulai_item_baru([&](const std::string&) { dimuat = true; });
  pump_until([&] { return dimuat; });
  EXPECT_EQ(s->t("nama"), "");
  EXPECT_TRUE(s->tabs.tingkat.baris.empty());
  EXPECT_TRUE(s->tabs.uw.list_ukuran_baru.empty());
  EXPECT_FALSE(s->tabs.tingkat.diubah || s->tabs.sn.diubah || s->lokasi_baru);
  EXPECT_EQ(s->file_gambar + s->gambar_baru, "");
  // Any leftover size, unit level or location would show up as an extra statement. The name is
  // empty at this point and a batch is still built: `simpandata` does not validate, so
  // `periksa_simpan` has to be asked first.
  EXPECT_EQ(s->simpandata().perintah.size(), 1u);  // the item alone

  // a failed code request says why and leaves the code empty
  auto gagal = std::make_unique<TambahBarangChangeNotifier>(
      true, daftar, Barang{}, -1, [](const std::string&, bool, ServerReply done) {
        run_later([done] { done(Reply::failed("Connection refused")); });
      });
  // A marker that no reply contains, so the wait can tell "not answered yet" from any reason, even
  // an empty one.
  std::string alasan = "<none>";
  gagal->load_data(Barang{}, [&](const std::string& g) { alasan = g; });
  pump_until([&] { return alasan != "<none>"; });
  EXPECT_EQ(alasan, "Connection refused");
  EXPECT_EQ(gagal->t("kode"), "");
}

}  // namespace
