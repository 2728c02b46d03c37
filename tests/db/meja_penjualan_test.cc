// A table of the floor plan holds one open sale, in mode "web" (where a sale marks its table): of
// two workstations parking a sale on one free table at once, each on a connection of its own, one
// is stored and the other refused naming the sale on it; a table deleted meanwhile takes no sale;
// a checkout or a delete frees the table only while it holds that sale, and an edit keeps it.
#include <optional>

#include "relay_fixture.h"
#include "sale_fixture.h"

namespace gatewaytest {
namespace {

const char* kFixture =
    "insert into cabang (kode,nama) values ('C01','Pusat');"
    "insert into room (kode,jenis,tipe,nomor,lokasi_cabang) values ('C01_TABLE_1','TABLE','','1','C01');"
    "insert into barang (kode,nama,satuan,harga_toko,toko) values ('B1','Teh','GLS',5000,100);"
    "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values ('B1C01','B1','C01',100,0);";

class MejaPenjualan : public GatewayTest {
 protected:
  void SetUp() override {
    start("web", kFixture);
    setelan.emplace(true);
  }
  void TearDown() override {
    setelan.reset();
    GatewayTest::TearDown();
  }
  std::optional<SetelanPenjualan> setelan;

  // The sale form of the table (a new sale, or the stored sale `kode`; "" for a form without a
  // table, as the sales list opens it), a glass of tea on a new one.
  static std::unique_ptr<TambahPenjualanChangeNotifier> form(const std::string& kode = "[baru]",
                                                             const std::string& meja = "C01_TABLE_1") {
    auto m = buka_penjualan(kode);
    m->kode_room = meja;
    if (kode == "[baru]") {
      Barang teh;
      teh.kode = "B1", teh.nama = "Teh", teh.satuan = "GLS", teh.harga_toko = 5000, teh.toko = 100;
      m->input_item_penjualan(teh, {}, kPenjualanToko);
      m->kalkulasikan(0);
    }
    return m;
  }
  static std::string simpan(TambahPenjualanChangeNotifier& m, bool checkout = false) {
    std::optional<std::string> hasil;
    auto s = mulai_simpan(m, checkout, hasil);
    EXPECT_TRUE(vrtest::loop_until([&] { return hasil.has_value(); }, std::chrono::seconds(20)));
    return hasil.value_or("<no answer>");
  }
  static std::string meja() {
    return vrtest::query_value("select concat(no_faktur,'|',nama_pelanggan) from room where kode='C01_TABLE_1'");
  }
};

TEST_F(MejaPenjualan, OfTwoWorkstationsParkingOnOneFreeTableAtOnceOnlyOneIsStored) {
  auto a = relaytest::open_connection(vr::relay::Variant::Mysql5), b = relaytest::open_connection(vr::relay::Variant::Mysql5),
       holder = relaytest::open_connection(vr::relay::Variant::Mysql5);
  std::unique_ptr<TambahPenjualanChangeNotifier> m[2] = {form(), form()};
  std::optional<std::string> hasil[2];
  std::unique_ptr<SimpanPenjualan> s[2];
  relaytest::hold(holder, "START TRANSACTION");
  relaytest::hold(holder, "select 1 from room where kode='C01_TABLE_1' for update");
  for (int i = 0; i < 2; ++i) s[i] = mulai_simpan(*m[i], false, hasil[i], relaytest::sender_lewat(i ? b : a, true));
  ASSERT_TRUE(relaytest::lock_waits(2));
  relaytest::hold(holder, "COMMIT");
  ASSERT_TRUE(vrtest::loop_until([&] { return hasil[0] && hasil[1]; }, std::chrono::seconds(20)));
  ASSERT_NE(*hasil[0] == "sukses", *hasil[1] == "sukses") << *hasil[0] << " / " << *hasil[1];
  const int menang = *hasil[0] == "sukses" ? 0 : 1;
  const std::string K = m[menang]->penjualan.kode;
  EXPECT_EQ(*hasil[1 - menang], "Error: TABLE 1 sedang dipakai penjualan " + K + "\r\nTidak ada yang disimpan");
  EXPECT_EQ(meja(), K + "|Budi");
  EXPECT_EQ(vrtest::query_value("select group_concat(kode) from penjualan"), K);
  EXPECT_EQ(vrtest::query_value("select saldo from kas where kode='KAS'"), "5000.00");
  EXPECT_EQ(vrtest::query_value("select concat(b.toko,'/',c.toko) from barang b,stok_di_cabang c"), "99.00/99.00");
}

TEST_F(MejaPenjualan, ATableDeletedMeanwhileTakesNoSale) {
  auto m = form();
  vrtest::exec_sql("delete from room");
  const std::string sebelum = keadaan();
  EXPECT_EQ(simpan(*m), "Error: Room / table C01_TABLE_1 sudah dihapus dari denah\r\nTidak ada yang disimpan");
  EXPECT_EQ(keadaan(), sebelum);
}

// Sale A is parked on the table; then the table holds `pada` (A, or another sale set there), and
// the action on A: the table afterwards.
TEST_F(MejaPenjualan, ACheckoutOrADeleteFreesTheTableOnlyWhileItHoldsThatSale) {
  struct Kasus {
    const char* nama;
    const char* pada;  // "A": sale A itself
    std::function<void(const std::string&)> aksi;
    const char* sesudah;  // "A|Budi": still A's
  } kasus[] = {
      {"checkout", "A", [](const std::string& A) { auto m = form(A); EXPECT_EQ(simpan(*m, true), "sukses"); }, "|"},
      {"checkout, the table holding another sale", "PJ-LAIN",
       [](const std::string& A) { auto m = form(A); EXPECT_EQ(simpan(*m, true), "sukses"); }, "PJ-LAIN|Budi"},
      {"delete", "A", [](const std::string& A) { EXPECT_EQ(send("DELETE PENJUALAN_BARANG_ANGSUR#" + A, true), "OK"); }, "|"},
      {"delete, the table holding another sale", "PJ-LAIN",
       [](const std::string& A) { EXPECT_EQ(send("DELETE PENJUALAN_BARANG_ANGSUR#" + A, true), "OK"); }, "PJ-LAIN|Budi"},
      {"edit from the sales list", "A", [](const std::string& A) { auto m = form(A, ""); EXPECT_EQ(simpan(*m), "sukses"); },
       "A|Budi"},
  };
  for (const Kasus& c : kasus) {
    SCOPED_TRACE(c.nama);
    start("web", kFixture);
    auto m = form();
    ASSERT_EQ(simpan(*m), "sukses");
    const std::string A = m->penjualan.kode;
    ASSERT_EQ(meja(), A + "|Budi");
    if (std::string(c.pada) != "A") vrtest::exec_sql("update room set no_faktur='" + std::string(c.pada) + "'");
    c.aksi(A);
    const std::string sesudah = c.sesudah;
    EXPECT_EQ(meja(), sesudah.rfind("A|", 0) == 0 ? A + sesudah.substr(1) : sesudah);
  }
}

}  // namespace
}  // namespace gatewaytest
