// A table of the floor plan holds one open sale, in mode "web" (where a sale marks its table): of
// two workstations parking a sale on one free table at once, each on a connection of its own, one
// is stored and the other refused naming the sale on it; a table deleted meanwhile takes no sale;
// a checkout or a delete frees the table only while it holds that sale, and an edit keeps it; a
// table the table editor renumbers while a sale stands on it keeps that sale, whose checkout or
// delete frees it under its new number, also when the two are made at once.
#include <optional>

#include "global/sidik.h"
#include "relay_fixture.h"
#include "sale_fixture.h"
#include "screens/dataroom/tambah_room.h"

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
  // Every table with the sale on it.
  static vrtest::Rows denah() { return vrtest::query_sql("select kode,no_faktur from room order by kode"); }

  // The table editor's save of table `kode` under number `nomor`, as the plan opened it (with the
  // fingerprint the plan read), through `sender`; `done` gets "" or the message shown.
  static void ganti_nomor(const std::string& kode, const std::string& nomor, EditorSender sender,
                          std::function<void(const std::string&)> done) {
    const vrtest::Rows r = vrtest::query_sql("select kode,jenis,tipe,nomor,keterangan,lokasi_cabang," +
                                             sidik::ekspresi(rekam_room()) + " from room where kode=" + sql::teks(kode));
    ASSERT_EQ(r.size(), 1u) << kode;
    Room asal;
    asal.kode = r[0][0], asal.jenis = r[0][1], asal.tipe = r[0][2], asal.nomor = r[0][3], asal.keterangan = r[0][4];
    asal.lokasi_cabang = r[0][5];
    const SimpanRoom s = siapkan_simpan_room(asal, {asal.jenis, asal.tipe, false, nomor, asal.keterangan}, false, kode, "C01");
    sidik::kirim_batch(sender, batch_simpan_room(s, false, kode, r[0][6], false), std::move(done));
  }
  static std::string ganti_nomor(const std::string& kode, const std::string& nomor) {
    std::optional<std::string> pesan;
    ganti_nomor(kode, nomor, gateway_sender(), [&](const std::string& p) { pesan = p; });
    EXPECT_TRUE(vrtest::loop_until([&] { return pesan.has_value(); }, std::chrono::seconds(20)));
    return pesan.value_or("<no answer>");
  }
  // A new sale of a glass of tea parked on `meja`: its number.
  static std::string parkir(const std::string& meja) {
    auto m = form("[baru]", meja);
    EXPECT_EQ(simpan(*m), "sukses");
    return m->penjualan.kode;
  }
  static std::string deadlock() { return vrtest::query_sql("show global status like 'Innodb_deadlocks'").at(0).at(1); }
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

// Sale A stands on table 1; the table editor gives table 1 another number (the sale goes along,
// as the editor renumbers the row); then the form A was opened with, holding the old number, or
// the sales list acts on A. The table that holds A is the one acted on, whatever its number: a
// checkout or delete frees it, and a later order parks on it; saving A again keeps it there. A
// table made afterwards under the old number is not touched.
TEST_F(MejaPenjualan, ASaleOnATableRenumberedMeanwhileIsCheckedOutDeletedOrSavedWhereItStands) {
  struct Kasus {
    const char* nama;
    const char* nomor;  // table 1's new number
    const char* aksi;   // "checkout", "hapus", "hapus mysql5" (the list's delete in that mode), "simpan"
    bool meja_lama_baru = false;  // a table is made under the old number after the renumbering
  } kasus[] = {
      {"checkout", "10", "checkout"},
      {"checkout, a new table under the old number", "10", "checkout", true},
      {"delete", "10", "hapus"},
      {"delete in mode mysql5", "10", "hapus mysql5"},
      {"saved again", "10", "simpan", true},
      {"checkout, a number with a quote and a statement's end", "1';--", "checkout"},
  };
  for (const Kasus& c : kasus) {
    SCOPED_TRACE(c.nama);
    start("web", kFixture);
    const std::string A = parkir("C01_TABLE_1");
    auto m = form(A);  // opened from the plan before the renumbering
    const std::string baru = "C01_TABLE_" + std::string(c.nomor);
    ASSERT_EQ(ganti_nomor("C01_TABLE_1", c.nomor), "");
    ASSERT_EQ(denah(), (vrtest::Rows{{baru, A}}));
    if (c.meja_lama_baru)
      vrtest::exec_sql("insert into room (kode,jenis,tipe,nomor,lokasi_cabang) values ('C01_TABLE_1','TABLE','','1','C01')");
    const std::string aksi = c.aksi;
    if (aksi == "checkout") {
      EXPECT_EQ(simpan(*m, true), "sukses");
    } else if (aksi == "simpan") {
      EXPECT_EQ(simpan(*m), "sukses");
    } else {
      if (aksi == "hapus mysql5") layani("mysql5");
      EXPECT_EQ(send("DELETE PENJUALAN_BARANG_ANGSUR#" + A, true), "OK");
      layani("web");
    }
    vrtest::Rows sesudah = {{baru, aksi == "simpan" ? A : ""}};
    if (c.meja_lama_baru) sesudah.insert(sesudah.begin(), {"C01_TABLE_1", ""});
    EXPECT_EQ(denah(), sesudah);
    if (aksi == "simpan") continue;
    // the table freed takes the next order
    const std::string B = parkir(baru);
    sesudah.back().back() = B;
    EXPECT_EQ(denah(), sesudah);
  }
}

// What the table editor refuses leaves the sale on its table, which its checkout then frees: a
// number another table holds, one of a megabyte.
TEST_F(MejaPenjualan, ARenumberingRefusedLeavesTheSaleOnItsTable) {
  const std::string sejuta(1 << 20, '7');
  struct Kasus {
    const char* nama;
    std::string nomor;
    const char* pesan;  // the start of the message
  } kasus[] = {
      {"the number of another table", "2", "Kode 'C01_TABLE_2' sudah ada"},
      {"a number of a megabyte", sejuta, "Isian kode (room) terlalu panjang"},
  };
  for (const Kasus& c : kasus) {
    SCOPED_TRACE(c.nama);
    start("web", kFixture + std::string(kDuaMeja));
    const std::string A = parkir("C01_TABLE_1");
    const vrtest::Rows sebelum = denah();
    const std::string pesan = ganti_nomor("C01_TABLE_1", c.nomor);
    EXPECT_EQ(pesan.rfind(c.pesan, 0), 0u) << pesan.substr(0, 300);
    EXPECT_LT(pesan.size(), 400u);
    EXPECT_EQ(denah(), sebelum);
    auto m = form(A);
    EXPECT_EQ(simpan(*m, true), "sukses");
    EXPECT_EQ(denah(), (vrtest::Rows{{"C01_TABLE_1", ""}, {"C01_TABLE_2", ""}}));
  }
}

// The table editor renumbering a table and a workstation acting on that table at once, each on a
// connection of its own, each first: a third connection holds what the first needs after it took
// the table (the renumbering: the table's new number; a checkout: its customer; a delete: its
// profit rows; a park: the item it sells) until the second waits. The checkout or delete frees the
// table under whatever number it ends with; a table a sale took meanwhile is not renumbered (the
// editor says so: saved again, it renumbers it with its sale), and a park on a table renumbered
// meanwhile stores nothing. No deadlock.
TEST_F(MejaPenjualan, ARenumberingAndACheckoutDeleteOrParkOfItsTableAtOnce) {
  struct Kasus {
    const char* nama;
    bool ganti_dulu;    // the renumbering goes first
    const char* aksi;   // "checkout", "hapus" (of sale A on table 1), "parkir" (a new sale on table 1, free)
    const char* tahan;  // what the third holds ({A}: A's number)
    const char* hasil_ganti, *hasil_aksi;
    std::vector<std::vector<std::string>> sesudah;  // the tables ({A}: sale A; {B}: the new sale)
  } kasus[] = {
      {"renumbering first, checkout", true, "checkout", "select 1 from room where kode='C01_TABLE_10' for update", "",
       "sukses", {{"C01_TABLE_10", ""}, {"C01_TABLE_2", ""}}},
      {"renumbering first, delete", true, "hapus", "select 1 from room where kode='C01_TABLE_10' for update", "",
       "sukses", {{"C01_TABLE_10", ""}, {"C01_TABLE_2", ""}}},
      {"checkout first, renumbering", false, "checkout", "select 1 from pelanggan where kode='P1' for update", "",
       "sukses", {{"C01_TABLE_10", ""}, {"C01_TABLE_2", ""}}},
      {"delete first, renumbering", false, "hapus", "select 1 from labarugi where kode='{A}' for update", "", "sukses",
       {{"C01_TABLE_10", ""}, {"C01_TABLE_2", ""}}},
      {"renumbering first, park", true, "parkir", "select 1 from room where kode='C01_TABLE_10' for update", "",
       "Error: Room / table C01_TABLE_1 sudah dihapus dari denah\r\nTidak ada yang disimpan",
       {{"C01_TABLE_10", ""}, {"C01_TABLE_2", ""}}},
      {"park first, renumbering", false, "parkir", "select 1 from barang where kode='B1' for update",
       "Table C01_TABLE_1 baru saja dipakai penjualan di komputer lain: simpan sekali lagi\r\nTidak ada yang disimpan",
       "sukses",
       {{"C01_TABLE_1", "{B}"}, {"C01_TABLE_2", ""}}},
  };
  for (const Kasus& c : kasus) {
    SCOPED_TRACE(c.nama);
    start("web", kFixture + std::string(kDuaMeja));
    const std::string aksi = c.aksi;
    std::string A;
    if (aksi != "parkir") {
      auto m = form("[baru]");
      m->penjualan.pelanggan = "P1";
      ASSERT_EQ(simpan(*m), "sukses");
      A = m->penjualan.kode;
    }
    const std::string deadlock_awal = deadlock();
    auto editor = relaytest::open_connection(vr::relay::Variant::Mysql5),
         kasir = relaytest::open_connection(vr::relay::Variant::Mysql5),
         holder = relaytest::open_connection(vr::relay::Variant::Mysql5);
    std::string tahan = c.tahan;
    if (auto at = tahan.find("{A}"); at != std::string::npos) tahan.replace(at, 3, A);
    std::optional<std::string> hasil_ganti, hasil_aksi;
    std::unique_ptr<TambahPenjualanChangeNotifier> m;
    std::unique_ptr<SimpanPenjualan> s;
    const auto ganti = [&] {
      ganti_nomor("C01_TABLE_1", "10", relaytest::sender_lewat(editor, true),
                  [&](const std::string& p) { hasil_ganti = p; });
    };
    const auto lakukan = [&] {
      if (aksi == "hapus")
        return relaytest::sender_lewat(kasir, true)("DELETE PENJUALAN_BARANG_ANGSUR#" + A, true,
                                                     [&](const Reply& r) { hasil_aksi = r.ok ? "sukses" : r.text; });
      m = form(aksi == "parkir" ? "[baru]" : A);
      s = mulai_simpan(*m, aksi == "checkout", hasil_aksi, relaytest::sender_lewat(kasir, true));
    };
    relaytest::hold(holder, "START TRANSACTION");
    relaytest::hold(holder, tahan);
    c.ganti_dulu ? ganti() : lakukan();
    ASSERT_TRUE(relaytest::lock_waits(1));
    c.ganti_dulu ? lakukan() : ganti();
    ASSERT_TRUE(relaytest::lock_waits(2));
    relaytest::hold(holder, "COMMIT");
    ASSERT_TRUE(vrtest::loop_until([&] { return hasil_ganti && hasil_aksi; }, std::chrono::seconds(20)));
    EXPECT_EQ(*hasil_ganti, c.hasil_ganti);
    EXPECT_EQ(*hasil_aksi, c.hasil_aksi);
    vrtest::Rows sesudah;
    for (auto r : c.sesudah) {
      if (r[1] == "{A}") r[1] = A;
      if (r[1] == "{B}") r[1] = m ? m->penjualan.kode : "";
      sesudah.push_back(r);
    }
    EXPECT_EQ(denah(), sesudah);
    EXPECT_EQ(deadlock(), deadlock_awal);
  }
}

}  // namespace
}  // namespace gatewaytest
