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

// A second table, a second item and a second cash account; a customer.
const char* kDuaMeja =
    "insert into room (kode,jenis,tipe,nomor,lokasi_cabang) values ('C01_TABLE_2','TABLE','','2','C01');"
    "insert into barang (kode,nama,satuan,harga_toko,toko) values ('B2','Kopi','GLS',7000,100);"
    "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values ('B2C01','B2','C01',100,0);"
    "insert into kas (kode,nama,saldo) values ('K2','Kas Bar',0);"
    "insert into pelanggan (kode,nama) values ('P1','Budi');";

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

// Sale A, to customer P1 into KAS, parked on one table; sale B, a coffee into K2, on the other. Each
// workstation on a connection of its own: while the first one's checkout or delete of A has freed
// A's table and not committed yet (a third holds a row it takes later: A's customer, or A's profit
// rows), the second checks out or deletes B: it is done without waiting for the first, and then
// the first is done too.
TEST_F(MejaPenjualan, SalesOnTwoTablesAreCheckedOutOrDeletedAtOnceWithoutWaiting) {
  struct Meja {
    std::string meja, kode;  // the table; its sale, once parked
    std::shared_ptr<vr::relay::MysqlConnection> conn = relaytest::open_connection(vr::relay::Variant::Mysql5);
    std::optional<std::string> hasil;
    std::unique_ptr<TambahPenjualanChangeNotifier> m;
    std::unique_ptr<SimpanPenjualan> s;
  };
  // sale B on its table
  const auto baru_b = [](Meja& t) {
    t.m = buka_penjualan("[baru]");
    t.m->kode_room = t.meja;
    Barang kopi;
    kopi.kode = "B2", kopi.nama = "Kopi", kopi.satuan = "GLS", kopi.harga_toko = 7000, kopi.toko = 100;
    t.m->input_item_penjualan(kopi, {}, kPenjualanToko);
    t.m->kalkulasikan(0);
    t.m->penjualan.kode_kas = "K2";
  };
  using Aksi = std::function<void(Meja&)>;
  const Aksi checkout = [](Meja& t) {
    t.m = form(t.kode, t.meja);
    t.s = mulai_simpan(*t.m, true, t.hasil, relaytest::sender_lewat(t.conn, true));
  };
  const Aksi hapus = [](Meja& t) {
    relaytest::sender_lewat(t.conn, true)("DELETE PENJUALAN_BARANG_ANGSUR#" + t.kode, true,
                                          [&t](const Reply& r) { t.hasil = r.ok ? "sukses" : r.text; });
  };
  const char* pelanggan = "select 1 from pelanggan where kode='P1' for update";
  const char* laba = "select 1 from labarugi where kode='{A}' for update";
  struct Kasus {
    const char* nama;
    const char* meja_a;  // A's table, "1" or "2"; the second's is the other
    const Aksi *a, *b;
    const char* tahan;  // what the third holds of A ({A}: A's number)
  } kasus[] = {
      {"checkout, checkout", "1", &checkout, &checkout, pelanggan},
      {"checkout, delete", "1", &checkout, &hapus, pelanggan},
      {"delete, checkout", "1", &hapus, &checkout, laba},
      {"delete, checkout (tables the other way)", "2", &hapus, &checkout, laba},
      {"delete, delete", "1", &hapus, &hapus, laba},
  };
  for (const Kasus& c : kasus) {
    SCOPED_TRACE(c.nama);
    start("web", kFixture + std::string(kDuaMeja));
    Meja a, b;
    a.meja = std::string("C01_TABLE_") + c.meja_a;
    b.meja = std::string("C01_TABLE_") + (std::string(c.meja_a) == "1" ? "2" : "1");
    {
      auto m = form("[baru]", a.meja);
      m->penjualan.pelanggan = "P1";
      ASSERT_EQ(simpan(*m), "sukses");
      a.kode = m->penjualan.kode;
    }
    baru_b(b);
    ASSERT_EQ(simpan(*b.m), "sukses");
    b.kode = b.m->penjualan.kode;
    // what the parks changed is purged, as it is in a shop where they are minutes apart: a table
    // freed below writes its entry afresh
    ASSERT_TRUE(vrtest::loop_until(
        [] { return vrtest::query_value("select count from information_schema.innodb_metrics where name='trx_rseg_history_len'") == "0"; },
        std::chrono::seconds(20)));
    auto holder = relaytest::open_connection(vr::relay::Variant::Mysql5);
    std::string tahan = c.tahan;
    if (auto at = tahan.find("{A}"); at != std::string::npos) tahan.replace(at, 3, a.kode);
    relaytest::hold(holder, "START TRANSACTION");
    relaytest::hold(holder, tahan);
    (*c.a)(a);
    ASSERT_TRUE(relaytest::lock_waits(1));
    (*c.b)(b);
    EXPECT_TRUE(vrtest::loop_until([&] { return b.hasil.has_value(); }, std::chrono::seconds(8)));
    EXPECT_FALSE(a.hasil.has_value());
    relaytest::hold(holder, "COMMIT");
    ASSERT_TRUE(vrtest::loop_until([&] { return a.hasil && b.hasil; }, std::chrono::seconds(20)));
    EXPECT_EQ(*a.hasil, "sukses");
    EXPECT_EQ(*b.hasil, "sukses");
    EXPECT_EQ(vrtest::query_sql("select kode,no_faktur from room order by kode"),
              (vrtest::Rows{{"C01_TABLE_1", ""}, {"C01_TABLE_2", ""}}));
  }
}

}  // namespace
}  // namespace gatewaytest
