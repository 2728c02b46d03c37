// The item editor's save when the item's stock moved after the item list loaded it: a sale in
// between stays taken, a count typed over stock that moved meanwhile is refused (the item's, an
// outlet's, a size and colour's), also with two workstations at once and after a lost answer, and a
// serial brought in meanwhile is not stored twice, through the relay (mode "mysql5") and the web
// gateway stand-in (mode "web"). Also the unit of a new item's tier rows and a price group
// another workstation made while the editor was open.
#include <algorithm>
#include <optional>

#include "editor_barang_fixture.h"
#include "gateway_fixture.h"
#include "relay_fixture.h"
#include "global/global.h"
#include "global/pergerakan.h"
#include "global/login_values.h"
#include "screens/databarang/tambah_barang.h"

namespace gatewaytest {
namespace {

// A plain item and one kept per size and colour, with their stock at two outlets in web mode.
const char* kFixture =
    "insert into barang (kode,nama,satuan,harga_toko,toko,gudang,stok_by_ukuran_warna) values "
    "('B1','Beras','KG',10000,150,20,'False'),('K1','Kaos','PCS',50000,20,0,'True');"
    "insert into stok_per_ukuran_warna (kode_barang,ukuran,warna,toko,gudang,harga,kd_cabang) values "
    "('K1','L','Merah',10,0,50000,'C01'),('K1','M','Merah',10,0,50000,'C01');"
    "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values ('B1C01','B1','C01',100,20),"
    "('B1C02','B1','C02',50,0),('K1C01','K1','C01',20,0);"
    "insert into cabang (kode,nama) values ('C01','Pusat'),('C02','Timur');";

// What a sale of 3 kg rice and 2 shirts M/Merah at C01 writes (the sale's own statements).
const char* kPenjualan =
    "update barang set toko=toko-(3) where kode='B1';update barang set toko=toko-(2) where kode='K1';"
    "update stok_per_ukuran_warna set toko=toko-2 where kode_barang='K1' and ukuran='M' and warna='Merah';"
    "update stok_di_cabang set toko=toko-3 where kd_barang='B1' and kd_cabang='C01';"
    "update stok_di_cabang set toko=toko-2 where kd_barang='K1' and kd_cabang='C01'";

class ItemSaveStock : public GatewayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  bool web() const { return std::string(GetParam()) == "web"; }
  bool saved_dual = dual_stok, saved_otomatis = kode_barang_otomatis;

  void SetUp() override {
    start(GetParam(), kFixture);
    kode_cabang = web() ? "C01" : "";
    dual_stok = true;
    kode_barang_otomatis = false;
  }
  void TearDown() override {
    kode_cabang = "";
    dual_stok = saved_dual;
    kode_barang_otomatis = saved_otomatis;
    GatewayTest::TearDown();
  }

  // The fixture's stock and prices back as they were, `sebelum` run after the list loaded, then
  // the editor of item `kode` (B1 or K1) opened from the list; null when the list lacks it.
  std::unique_ptr<TambahBarangChangeNotifier> buka_semula(const std::string& kode, const char* sebelum = "") {
    vrtest::exec_sql("update barang set toko=if(kode='B1',150,20),gudang=if(kode='B1',20,0),"
                     "harga_toko=if(kode='B1',10000,50000);"
                     "delete from stok_per_ukuran_warna where ukuran not in ('L','M');"
                     "insert into stok_per_ukuran_warna (kode_barang,ukuran,warna,harga,kd_cabang) select 'K1',u,'Merah',"
                     "50000,'C01' from (select 'L' u union select 'M') x where u not in (select ukuran from "
                     "stok_per_ukuran_warna);"
                     "update stok_per_ukuran_warna set toko=10;"
                     "update stok_di_cabang set toko=if(kd_barang='K1',20,if(kd_cabang='C01',100,50))");
    auto d = daftar_barang();
    const auto& list = *d->list_barang;
    const auto it = std::find_if(list.begin(), list.end(), [&](const Barang& b) { return b.kode == kode; });
    EXPECT_NE(it, list.end()) << kode;
    if (it == list.end()) return nullptr;
    if (*sebelum) vrtest::exec_sql(sebelum);
    return buka_editor_barang(d, false, *it, int(it - list.begin()));
  }

  // Saves as the editor does; "OK" or why not (a check that stopped it, read again as the editor
  // reads it).
  std::string simpan(TambahBarangChangeNotifier& s) {
    if (std::string salah = s.periksa_simpan(); !salah.empty()) return salah;
    BatchSimpan b = s.simpandata();
    std::optional<Reply> balas;
    sendtoServer(b.teks(), true, [&](const Reply& r) { balas = r; });
    EXPECT_TRUE(vrtest::loop_until([&] { return balas.has_value(); }, std::chrono::seconds(20)));
    if (!balas) return "<no reply>";
    s.catat_jawaban(*balas);
    if (balas->ok) {
      s.terapkan_sesudah_ok(b);
      return "OK";
    }
    if (!pergerakan::ditolak_pemeriksaan(*balas)) return balas->text;
    auto cek = b.pemeriksaan;
    for (auto& p : s.tabs.uw.pemeriksaan(s.barang.kode, web())) cek.push_back(std::move(p));
    return alasan_ditolak(cek);
  }

  // After a refused save: the stock figures that moved, as the editor reads them again.
  static std::string baca_lagi(TambahBarangChangeNotifier& s) {
    std::optional<std::optional<std::string>> berubah;
    s.baca_stok_tersimpan([&](std::optional<std::string> b) { berubah = std::move(b); });
    EXPECT_TRUE(vrtest::loop_until([&] { return berubah.has_value(); }, std::chrono::seconds(20)));
    return berubah && *berubah ? **berubah : "<unread>";
  }

  static std::string stok() {
    return potret({"select kode,toko,gudang,harga_toko from barang order by kode",
                   "select ukuran,toko,harga from stok_per_ukuran_warna order by ukuran",
                   "select kd_barang,kd_cabang,toko from stok_di_cabang order by 1,2"},
                  " ", "| ");
  }
};

// A stock figure typed over the one the editor showed is stored as typed only while the stored one
// is still that: a sale made meanwhile refuses the whole save, the editor then shows the stock as
// stored, and saved again it stores what it shows. A figure left as shown is not written, so the
// sale stays taken.
TEST_P(ItemSaveStock, ASaleMadeWhileTheEditorIsOpenStaysTaken) {
  struct Hasil {
    const char* pesan;    // "OK", or why the save was refused
    const char* stok;     // the stock afterwards
    const char* berubah = "";  // refused: the stock figures that moved, read again
    const char* lagi = "";     // refused: the stock after the save sent again as the editor then shows it
  };
  // what the sale left: the stock a refused save leaves
  const char* terjual =
      "B1 147.00 20.00 10000.00 | K1 18.00 0.00 50000.00 | L 10.00 50000.00 | M 8.00 50000.00 | "
      "B1 C01 97.00 | B1 C02 50.00 | K1 C01 18.00 | ";
  struct Kasus {
    const char* nama;
    const char* kode;
    std::function<void(TambahBarangChangeNotifier&, bool web)> ubah;
    Hasil mysql5, web;
    const char* sebelum = "";  // a sale after the list loaded, before the editor opened
  } kasus[] = {
      {"the price alone", "B1", [](TambahBarangChangeNotifier& s, bool) { s.t("harga_toko") = "12,000"; },
       {"OK",
        "B1 147.00 20.00 12000.00 | K1 18.00 0.00 50000.00 | L 10.00 50000.00 | M 8.00 50000.00 | "
        "B1 C01 97.00 | B1 C02 50.00 | K1 C01 18.00 | "},
       {"OK",
        "B1 147.00 20.00 12000.00 | K1 18.00 0.00 50000.00 | L 10.00 50000.00 | M 8.00 50000.00 | "
        "B1 C01 97.00 | B1 C02 50.00 | K1 C01 18.00 | "}},
      {"the warehouse (another outlet) counted, the shop left alone", "B1",
       [](TambahBarangChangeNotifier& s, bool web) {
         if (web) s.set_nilai_cabang("toko", "C02", 60);
         else s.t("gudang") = "25";
       },
       {"OK",
        "B1 147.00 25.00 10000.00 | K1 18.00 0.00 50000.00 | L 10.00 50000.00 | M 8.00 50000.00 | "
        "B1 C01 97.00 | B1 C02 50.00 | K1 C01 18.00 | "},
       // the item's stock is its outlets': it moves by what C02 moved
       {"OK",
        "B1 157.00 20.00 10000.00 | K1 18.00 0.00 50000.00 | L 10.00 50000.00 | M 8.00 50000.00 | "
        "B1 C01 97.00 | B1 C02 60.00 | K1 C01 18.00 | "}},
      {"ten more kg in the shop, with a new price", "B1",
       [](TambahBarangChangeNotifier& s, bool web) {
         if (web) s.set_nilai_cabang("toko", "C01", 110);
         else s.t("toko") = "160";
         s.t("harga_toko") = "12,000";
       },
       {"Stok barang B1 sudah berubah sejak form ini menampilkannya (toko 150): ada transaksi yang mengubah stoknya",
        terjual, "toko 147",
        "B1 147.00 20.00 12000.00 | K1 18.00 0.00 50000.00 | L 10.00 50000.00 | M 8.00 50000.00 | "
        "B1 C01 97.00 | B1 C02 50.00 | K1 C01 18.00 | "},
       {"Stok barang B1 di outlet C01 sudah berubah sejak form ini menampilkannya (toko 100): ada transaksi yang "
        "mengubah stoknya",
        terjual, "outlet C01 toko 97",
        "B1 147.00 20.00 12000.00 | K1 18.00 0.00 50000.00 | L 10.00 50000.00 | M 8.00 50000.00 | "
        "B1 C01 97.00 | B1 C02 50.00 | K1 C01 18.00 | "}},
      {"one size counted again, the other left alone", "K1",
       [](TambahBarangChangeNotifier& s, bool web) {
         ASSERT_EQ(s.tabs.uw.baris.size(), 2u);
         EXPECT_EQ(s.tabs.uw.baris[0].toko, 9);  // the editor shows the stock of when it opened
         EXPECT_EQ(s.t("toko"), "19");
         s.tabs.uw.set_toko(0, "15");
         // the form follows the rows' total, as the tab's view has it do
         if (web) s.set_nilai_cabang("toko", "C01", 25);
         else s.t("toko") = "25";
       },
       // shown again: M as sold, L as counted, the item their total
       {"Stok barang K1 sudah berubah sejak form ini menampilkannya (toko 19): ada transaksi yang mengubah stoknya",
        "B1 147.00 20.00 10000.00 | K1 17.00 0.00 50000.00 | L 9.00 50000.00 | M 8.00 50000.00 | "
        "B1 C01 97.00 | B1 C02 50.00 | K1 C01 17.00 | ",
        "toko 17; ukuran M warna Merah toko 8",
        "B1 147.00 20.00 10000.00 | K1 23.00 0.00 50000.00 | L 15.00 50000.00 | M 8.00 50000.00 | "
        "B1 C01 97.00 | B1 C02 50.00 | K1 C01 17.00 | "},
       {"Stok barang K1 di outlet C01 sudah berubah sejak form ini menampilkannya (toko 19): ada transaksi yang "
        "mengubah stoknya",
        "B1 147.00 20.00 10000.00 | K1 17.00 0.00 50000.00 | L 9.00 50000.00 | M 8.00 50000.00 | "
        "B1 C01 97.00 | B1 C02 50.00 | K1 C01 17.00 | ",
        "outlet C01 toko 17; ukuran M warna Merah di outlet C01 toko 8",
        "B1 147.00 20.00 10000.00 | K1 23.00 0.00 50000.00 | L 15.00 50000.00 | M 8.00 50000.00 | "
        "B1 C01 97.00 | B1 C02 50.00 | K1 C01 23.00 | "},
       "update barang set toko=toko-1 where kode='K1';"
       "update stok_per_ukuran_warna set toko=toko-1 where kode_barang='K1' and ukuran='L';"
       "update stok_di_cabang set toko=toko-1 where kd_barang='K1' and kd_cabang='C01'"},
      {"two kg counted from one size over to the other, the item's total left as it was", "K1",
       [](TambahBarangChangeNotifier& s, bool) {
         s.tabs.uw.set_toko(0, "12");
         s.tabs.uw.set_toko(1, "8");
       },
       // refused on M's row alone; shown again: M as sold, L as counted, the item their total
       {"Stok ukuran & warna barang K1 sudah berubah sejak form ini menampilkannya: ada transaksi yang mengubah "
        "stoknya",
        terjual, "toko 18; ukuran M warna Merah toko 8",
        "B1 147.00 20.00 10000.00 | K1 20.00 0.00 50000.00 | L 12.00 50000.00 | M 8.00 50000.00 | "
        "B1 C01 97.00 | B1 C02 50.00 | K1 C01 18.00 | "},
       {"Stok ukuran & warna barang K1 sudah berubah sejak form ini menampilkannya: ada transaksi yang mengubah "
        "stoknya",
        terjual, "outlet C01 toko 18; ukuran M warna Merah di outlet C01 toko 8",
        "B1 147.00 20.00 10000.00 | K1 20.00 0.00 50000.00 | L 12.00 50000.00 | M 8.00 50000.00 | "
        "B1 C01 97.00 | B1 C02 50.00 | K1 C01 20.00 | "}},
      {"a size added that a transfer brought in meanwhile", "K1",
       [](TambahBarangChangeNotifier& s, bool web) {
         // on another workstation, while the editor is open (the row of the mode's own branch key)
         vrtest::exec_sql(std::string("insert into stok_per_ukuran_warna (kode_barang,ukuran,warna,toko,gudang,harga,"
                                      "kd_cabang) values ('K1','S','Merah',4,0,50000,'") + (web ? "C01" : "") +
                          "');update barang set toko=toko+4 where kode='K1';"
                          "update stok_di_cabang set toko=toko+4 where kd_barang='K1' and kd_cabang='C01'");
         auto& uw = s.tabs.uw;
         uw.ukuran_input = "S", uw.warna_input = "Merah", uw.kd_cabang_input = "C01";
         uw.toko_input = "5", uw.harga_input = "50000";
         ASSERT_EQ(uw.tambah("K1", web), "");
         if (web) s.set_nilai_cabang("toko", "C01", 25);
         else s.t("toko") = "25";
       },
       // the size the transfer made is shown as stored, not added to
       {"Stok barang K1 sudah berubah sejak form ini menampilkannya (toko 20): ada transaksi yang mengubah stoknya",
        "B1 147.00 20.00 10000.00 | K1 22.00 0.00 50000.00 | L 10.00 50000.00 | M 8.00 50000.00 | "
        "S 4.00 50000.00 | B1 C01 97.00 | B1 C02 50.00 | K1 C01 22.00 | ",
        "toko 22; ukuran M warna Merah toko 8; ukuran S warna Merah toko 4",
        "B1 147.00 20.00 10000.00 | K1 22.00 0.00 50000.00 | L 10.00 50000.00 | M 8.00 50000.00 | "
        "S 4.00 50000.00 | B1 C01 97.00 | B1 C02 50.00 | K1 C01 22.00 | "},
       {"Stok barang K1 di outlet C01 sudah berubah sejak form ini menampilkannya (toko 20): ada transaksi yang "
        "mengubah stoknya",
        "B1 147.00 20.00 10000.00 | K1 22.00 0.00 50000.00 | L 10.00 50000.00 | M 8.00 50000.00 | "
        "S 4.00 50000.00 | B1 C01 97.00 | B1 C02 50.00 | K1 C01 22.00 | ",
        "outlet C01 toko 22; ukuran M warna Merah di outlet C01 toko 8; ukuran S warna Merah di outlet C01 toko 4",
        "B1 147.00 20.00 10000.00 | K1 22.00 0.00 50000.00 | L 10.00 50000.00 | M 8.00 50000.00 | "
        "S 4.00 50000.00 | B1 C01 97.00 | B1 C02 50.00 | K1 C01 22.00 | "}},
      {"a size removed after the sale took from it", "K1",
       [](TambahBarangChangeNotifier& s, bool web) {
         ASSERT_EQ(s.tabs.uw.baris.size(), 2u);
         EXPECT_EQ(s.tabs.uw.baris[1].toko, 10);  // M as read, before the sale
         s.tabs.uw.hapus(1, s.tabs.sn.list, s.tabs.sn.diubah);
         if (web) s.set_nilai_cabang("toko", "C01", 10);
         else s.t("toko") = "10";
       },
       // saved again, the item keeps exactly what its one size holds
       {"Stok barang K1 sudah berubah sejak form ini menampilkannya (toko 20): ada transaksi yang mengubah stoknya",
        terjual, "toko 18",
        "B1 147.00 20.00 10000.00 | K1 10.00 0.00 50000.00 | L 10.00 50000.00 | "
        "B1 C01 97.00 | B1 C02 50.00 | K1 C01 18.00 | "},
       {"Stok barang K1 di outlet C01 sudah berubah sejak form ini menampilkannya (toko 20): ada transaksi yang "
        "mengubah stoknya",
        terjual, "outlet C01 toko 18",
        "B1 147.00 20.00 10000.00 | K1 10.00 0.00 50000.00 | L 10.00 50000.00 | "
        "B1 C01 97.00 | B1 C02 50.00 | K1 C01 10.00 | "}},
  };
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.nama);
    const Hasil& h = web() ? k.web : k.mysql5;
    auto s = buka_semula(k.kode, k.sebelum);
    ASSERT_TRUE(s);
    vrtest::exec_sql(kPenjualan);  // on another workstation, while the editor is open
    k.ubah(*s, web());
    ASSERT_EQ(simpan(*s), h.pesan);
    EXPECT_EQ(stok(), h.stok);
    if (std::string(h.pesan) == "OK") continue;
    EXPECT_EQ(baca_lagi(*s), h.berubah);
    ASSERT_EQ(simpan(*s), "OK");
    EXPECT_EQ(stok(), h.lagi);
  }
}

// A save whose answer was lost may be stored: sent again, a stock figure already stored as typed
// passes and is stored once, while one that moved since (a sale after that save) refuses it.
TEST_P(ItemSaveStock, AStockChangeWhoseAnswerWasLostIsNotAddedTwice) {
  const auto toko_b1 = [](TambahBarangChangeNotifier& s, bool web) {
    if (web) s.set_nilai_cabang("toko", "C01", 110);
    else s.t("toko") = "160";
  };
  struct Kasus {
    const char* nama;
    const char* kode;
    std::function<void(TambahBarangChangeNotifier&, bool web)> stok;
    const char* sesudah;  // on another workstation after the lost save, before it is sent again
    const char* mysql5;   // "OK" or why refused, then the stock afterwards
    const char* web;
  } kasus[] = {
      {"the item's shop stock", "B1", toko_b1, "",
       "OK B1 160.00 20.00 10000.00 | K1 20.00 0.00 50000.00 | L 10.00 50000.00 | M 10.00 50000.00 | "
       "B1 C01 100.00 | B1 C02 50.00 | K1 C01 20.00 | ",
       "OK B1 160.00 20.00 10000.00 | K1 20.00 0.00 50000.00 | L 10.00 50000.00 | M 10.00 50000.00 | "
       "B1 C01 110.00 | B1 C02 50.00 | K1 C01 20.00 | "},
      {"a size's stock", "K1",
       [](TambahBarangChangeNotifier& s, bool web) {
         s.tabs.uw.set_toko(0, "15");
         if (web) s.set_nilai_cabang("toko", "C01", 25);
         else s.t("toko") = "25";
       },
       "",
       "OK B1 150.00 20.00 10000.00 | K1 25.00 0.00 50000.00 | L 15.00 50000.00 | M 10.00 50000.00 | "
       "B1 C01 100.00 | B1 C02 50.00 | K1 C01 20.00 | ",
       "OK B1 150.00 20.00 10000.00 | K1 25.00 0.00 50000.00 | L 15.00 50000.00 | M 10.00 50000.00 | "
       "B1 C01 100.00 | B1 C02 50.00 | K1 C01 25.00 | "},
      {"the item's shop stock, sold from after the lost save", "B1", toko_b1,
       "update barang set toko=toko-3 where kode='B1';"
       "update stok_di_cabang set toko=toko-3 where kd_barang='B1' and kd_cabang='C01'",
       "Stok barang B1 sudah berubah sejak form ini menampilkannya (toko 150): ada transaksi yang mengubah stoknya "
       "B1 157.00 20.00 10000.00 | K1 20.00 0.00 50000.00 | L 10.00 50000.00 | M 10.00 50000.00 | "
       "B1 C01 97.00 | B1 C02 50.00 | K1 C01 20.00 | ",
       "Stok barang B1 di outlet C01 sudah berubah sejak form ini menampilkannya (toko 100): ada transaksi yang "
       "mengubah stoknya B1 157.00 20.00 10000.00 | K1 20.00 0.00 50000.00 | L 10.00 50000.00 | "
       "M 10.00 50000.00 | B1 C01 107.00 | B1 C02 50.00 | K1 C01 20.00 | "},
  };
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.nama);
    auto s = buka_semula(k.kode);
    ASSERT_TRUE(s);
    k.stok(*s, web());
    // the database takes the save, and the connection breaks before its answer comes back
    BatchSimpan b = s->simpandata();
    EXPECT_TRUE(b.ubah_stok);
    ASSERT_EQ(send(b.teks(), true), "OK");
    s->catat_jawaban(Reply::lost("Koneksi terputus sebelum jawaban diterima"));
    if (*k.sesudah) vrtest::exec_sql(k.sesudah);
    // the same edit sent again
    EXPECT_EQ(simpan(*s) + " " + stok(), web() ? k.web : k.mysql5);
  }
}

// Two workstations, each on its own database connection, both showing B1 with 150 in the shop (100
// at outlet C01 in web): each types a count and saves at the same moment, while a third holds the
// stock's row. The one that gets the row first stores its count; the other is refused and stores
// nothing.
TEST_P(ItemSaveStock, OfTwoCountsSavedAtOnceOnlyTheFirstIsStored) {
  auto a = buka_semula("B1");
  auto b = buka_semula("B1");
  ASSERT_TRUE(a && b);
  for (auto [s, n] : {std::pair{a.get(), 10}, {b.get(), 20}}) {
    if (web()) s->set_nilai_cabang("toko", "C01", 100 + n);
    else s->t("toko") = std::to_string(150 + n);
  }
  const BatchSimpan ba = a->simpandata(), bb = b->simpandata();
  auto ka = relaytest::open_connection(vr::relay::Variant::Mysql5);
  auto kb = relaytest::open_connection(vr::relay::Variant::Mysql5);
  auto holder = relaytest::open_connection(vr::relay::Variant::Mysql5);
  relaytest::hold(holder, "START TRANSACTION");
  relaytest::hold(holder, web() ? "update stok_di_cabang set toko=toko where kd_barang='B1' and kd_cabang='C01'"
                                : "update barang set toko=toko where kode='B1'");
  std::optional<Reply> ra, rb;
  relaytest::sender_lewat(ka)(ba.teks(), true, [&](const Reply& r) { ra = r; });
  relaytest::sender_lewat(kb)(bb.teks(), true, [&](const Reply& r) { rb = r; });
  ASSERT_TRUE(relaytest::lock_waits(2));
  relaytest::hold(holder, "COMMIT");
  ASSERT_TRUE(vrtest::loop_until([&] { return ra && rb; }, std::chrono::seconds(20)));
  ASSERT_NE(ra->ok, rb->ok) << ra->text << " / " << rb->text;
  EXPECT_EQ(alasan_ditolak(ra->ok ? bb.pemeriksaan : ba.pemeriksaan),
            web() ? "Stok barang B1 di outlet C01 sudah berubah sejak form ini menampilkannya (toko 100): ada transaksi "
                    "yang mengubah stoknya"
                  : "Stok barang B1 sudah berubah sejak form ini menampilkannya (toko 150): ada transaksi yang mengubah "
                    "stoknya");
  const int n = ra->ok ? 10 : 20;
  EXPECT_EQ(vrtest::query_value("select toko from barang where kode='B1'"), std::to_string(150 + n) + ".00");
  EXPECT_EQ(vrtest::query_value("select toko from stok_di_cabang where kd_barang='B1' and kd_cabang='C01'"),
            std::to_string(web() ? 100 + n : 100) + ".00");
}

TEST_P(ItemSaveStock, ANewItemsTierRowsNameItsUnitAndAGroupMadeElsewhereStays) {
  auto d = daftar_barang();
  auto s = buka_editor_barang(d, true, Barang{}, -1);
  s->t("kode") = "N1";
  s->t("nama") = "Baru";
  const std::size_t r = s->tabs.tingkat.tambah(0, satuan_editor(*s), "N1");
  auto& baris = s->tabs.tingkat.baris[r];
  baris.operator_ = "Antara", baris.jum1 = "10", baris.jum2 = "20", baris.pilihan = "Harga", baris.nilai = "9000";
  // another workstation makes price group 1, with a customer in it, while the editor is open
  vrtest::exec_sql("insert into grouphrgpelanggan (kode,nama) values (1,'Grosir');"
                   "insert into pelanggan (kode,nama,kdgrouphrg) values ('C9','Toko Sinar','1')");
  EXPECT_EQ(s->tabs.grup.tambah(HargaGroupBarang::kPelanggan, "VIP"), "1");
  std::optional<std::string> tolak;
  s->cek_grup_baru([&](const std::string& t) { tolak = t; });
  ASSERT_TRUE(vrtest::loop_until([&] { return tolak.has_value(); }, std::chrono::seconds(20)));
  EXPECT_EQ(tolak->rfind("Kode group harga 1 (Grosir) sudah dibuat di workstation lain", 0), 0u) << *tolak;
  // a save sent all the same is refused as a whole
  EXPECT_NE(simpan(*s), "OK");
  EXPECT_EQ(vrtest::query_sql("select kode,nama from grouphrgpelanggan"), (vrtest::Rows{{"1", "Grosir"}}));
  EXPECT_EQ(vrtest::query_value("select count(*) from barang where kode='N1'"), "0");

  // without the group the item saves, its tier row in the unit the item is stored with
  s->tabs.grup.hapus(HargaGroupBarang::kPelanggan, 0);
  s->tabs.grup.grup_diubah = s->tabs.grup.harga_diubah = false;
  ASSERT_EQ(simpan(*s), "OK");
  EXPECT_EQ(vrtest::query_value("select satuan from barang where kode='N1'"), "PCS");
  EXPECT_EQ(vrtest::query_sql("select satuan,isi,jum1,nilai from barang_diskon where kode='N1'"),
            (vrtest::Rows{{"PCS", "1.00", "10.00", "9000.00"}}));
}

TEST_P(ItemSaveStock, ASerialBroughtInWhileTheEditorIsOpenIsNotInStockTwice) {
  vrtest::exec_sql("insert into barang (kode,nama,satuan,toko,sn) values ('H1','HP','PCS',1,'True');"
                   "insert into serialnumber (kd_barang,sn,status,lokasi,kd_cabang) values ('H1','SN-1','READY STOK',"
                   "'TOKO','C01')");
  auto s = buka_editor_barang("H1");
  ASSERT_TRUE(s);
  // a purchase on another workstation brings SN-2 in meanwhile
  vrtest::exec_sql("insert into serialnumber (kd_barang,sn,status,lokasi,kd_cabang) values ('H1','SN-2','READY STOK',"
                   "'TOKO','C01');update barang set toko=toko+1 where kode='H1'");
  auto& sn = s->tabs.sn;
  sn.set_filter(sn.filter_lokasi, "TOKO");
  sn.set_filter_cabang("C01");
  const KonteksSerial k = konteks_serial(*s);
  ASSERT_EQ(sn.tambah("sn-2 ", k, "2026-01-02"), "");  // the same serial as the database compares it
  BatchSimpan b = s->simpandata();
  const auto cek = sn.pemeriksaan("H1");
  ASSERT_EQ(cek.size(), 1u);
  EXPECT_NE(send(b.teks(), true), "OK");
  const vrtest::Rows dua{{"SN-1", "READY STOK"}, {"SN-2", "READY STOK"}};
  EXPECT_EQ(vrtest::query_sql("select sn,status from serialnumber where kd_barang='H1' order by id"), dua);
  const std::string pesan = alasan_ditolak(cek);
  EXPECT_EQ(pesan.rfind("Serial number sn-2  barang H1 sudah masuk stok dari tempat lain", 0), 0u) << pesan;

  // another serial, and the one read as ready deleted and typed again, save
  sn.hapus(sn.list.size() - 1);
  sn.hapus(0);
  ASSERT_EQ(sn.tambah("SN-1", k, "2026-01-02"), "");
  ASSERT_EQ(sn.tambah("SN-3", k, "2026-01-02"), "");
  ASSERT_EQ(simpan(*s), "OK");
  EXPECT_EQ(vrtest::query_sql("select sn,status from serialnumber where kd_barang='H1' order by sn"),
            (vrtest::Rows{{"SN-1", "READY STOK"}, {"SN-2", "READY STOK"}, {"SN-3", "READY STOK"}}));
}

// Once saved, the item list's row shows the stock as stored, a sale made while the editor was open
// taken (its own, in mode "web" its outlet's as the list shows it), also when the editor has closed
// before the stock came back.
TEST_P(ItemSaveStock, TheListRowShowsTheStockAsStoredAfterASave) {
  auto s = buka_semula("B1");
  ASSERT_TRUE(s);
  vrtest::exec_sql(kPenjualan);
  s->t("harga_toko") = "12,000";
  const auto list = s->daftar().list_barang;
  ASSERT_EQ(simpan(*s), "OK");
  s.reset();
  auto b1 = [&] {
    const auto it = std::find_if(list->begin(), list->end(), [](const Barang& b) { return b.kode == "B1"; });
    return it == list->end() ? Barang{} : *it;
  };
  EXPECT_TRUE(vrtest::loop_until([&] { return b1().toko == (web() ? 97 : 147); }, std::chrono::seconds(20)))
      << b1().toko;
  EXPECT_EQ(b1().gudang, 20);
  EXPECT_EQ(b1().harga_toko, 12000);
}

INSTANTIATE_TEST_SUITE_P(Modes, ItemSaveStock, ::testing::Values("mysql5", "web"));

}  // namespace
}  // namespace gatewaytest
