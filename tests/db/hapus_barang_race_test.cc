// An item's or an outlet's delete and a purchase of that item at that outlet, or a stock transfer
// into that outlet (mode "web"), from two workstations at once, each on its own connection.
// Whichever takes the master's row first, the other waits for it and then sees what it stored: a
// document that went first keeps its item or outlet (the delete says why), a delete that went
// first refuses the document whole (no lines, no stock, no cash moved). The documents read their
// outlets shared before they write, the item after its stock moved; a delete takes the row for
// itself and then reads what names it.
#include <algorithm>
#include <optional>

#include "gateway_fixture.h"
#include "global/global.h"
#include "relay_fixture.h"
#include "screens/datamaster/master_list.h"
#include "screens/transaksi/ChangeNotifier/tambah_mutasi_barang_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_pembelian_change_notifier.h"
#include "screens/transaksi/dokumen.h"

namespace relaytest {
namespace {

namespace dm = daftar_master;

const char* kFixture =
    "insert into barang (kode,nama,satuan,hpp,toko) values ('BX','Kopi','PCS',1000,0);"
    "insert into kas (kode,nama,saldo) values ('K1','Kas',100000);"
    "insert into cabang (kode,nama) values ('C1','Pusat');"
    "insert into karyawan (kode,nama,level) values ('kasir','Kasir','ADMIN');";

class HapusBarangRace : public ::testing::Test {
 protected:
  void SetUp() override {
    vrtest::fresh_database(kFixture);
    pembeli = open_connection(Variant::Mysql5);
    penghapus = open_connection(Variant::Mysql5);
    holder = open_connection(Variant::Mysql5);
    m = std::make_unique<TambahPembelianChangeNotifier>(sender_lewat(pembeli));
    pump_until([&] { return !m->isLoading(); });
    m->kode_kas = "K1";
    Barang b;
    b.kode = "BX", b.nama = "Kopi", b.satuan = "PCS", b.hpp = 1000;
    m->tambah_barang(b);
    ASSERT_EQ(m->ganti_qty(0, "5"), "");
  }
  // The purchase's save, started now (at outlet C1 when `di_cabang`, its stock moving there too);
  // its answer lands in `beli`.
  void simpan(bool di_cabang = false) {
    penyimpan.simpan(*m, {di_cabang, di_cabang ? "C1" : "", "kasir", "2026-05-02"}, m->sender(),
                     [&](const std::string& p) { beli = p; });
  }
  // The item's delete, started now; why it kept the item lands in `hapus` ("" deleted).
  void hapus_barang() { hapus_master(dm::aturan_barang(false), "BX"); }
  void hapus_master(const dm::AturanHapus& a, const std::string& kode) {
    dm::hapus(a, {kode}, sender_lewat(penghapus),
              [&](dm::HasilHapus h) { hapus = h.gagal.empty() ? h.alasan : "gagal: " + h.gagal; });
  }
  // The purchases, their lines, the outlets' stock rows, the item's stock and the cash.
  static std::string tersimpan() {
    return vrtest::query_value(
        "select concat((select count(*) from pembelian),'/',(select count(*) from itempembelian),'/',(select count(*) "
        "from stok_di_cabang),'/',(select toko from barang),'/',(select saldo from kas where kode='K1'))");
  }

  std::shared_ptr<vr::relay::MysqlConnection> pembeli, penghapus, holder;
  std::unique_ptr<TambahPembelianChangeNotifier> m;
  dokumen::Penyimpan penyimpan;
  std::optional<std::string> beli, hapus;
};

TEST_F(HapusBarangRace, APurchaseThatTakesTheRowFirstKeepsItsItem) {
  // a third holds the item's row: the purchase waits there with its line written, the delete
  // waits behind it
  hold(holder, "START TRANSACTION");
  hold(holder, "update barang set toko=toko where kode='BX'");
  simpan();
  ASSERT_TRUE(lock_waits(1));
  hapus_barang();
  ASSERT_TRUE(lock_waits(2));
  hold(holder, "COMMIT");
  pump_until([&] { return beli.has_value() && hapus.has_value(); });
  EXPECT_EQ(beli, "");
  EXPECT_EQ(hapus, "Stok toko barang Kopi\r\nmasih ada sebesar 5, data tidak bisa dihapus");
  EXPECT_EQ(vrtest::query_sql("select kode,toko from barang"), (vrtest::Rows{{"BX", "5.00"}}));
  EXPECT_EQ(vrtest::query_value("select count(*) from itempembelian where kode_barang='BX'"), "1");
  EXPECT_EQ(vrtest::query_value("select saldo from kas"), "95000.00");
}

TEST_F(HapusBarangRace, ADeleteThatTakesTheRowFirstRefusesThePurchaseWhole) {
  // the delete has run and is not committed yet: the purchase waits for it, then finds no item
  hold(holder, "START TRANSACTION");
  const std::string hapus_sql = dm::sql_hapus_master(dm::aturan_barang(false), {"BX"});
  for (std::size_t a = 0, b; a <= hapus_sql.size(); a = b + 1) {
    b = std::min(hapus_sql.find(';', a), hapus_sql.size());
    hold(holder, hapus_sql.substr(a, b - a));
  }
  simpan();
  ASSERT_TRUE(lock_waits(1));
  hold(holder, "COMMIT");
  pump_until([&] { return beli.has_value(); });
  EXPECT_EQ(beli, "Barang BX sudah dihapus dari Master Barang\r\nTidak ada yang disimpan");
  EXPECT_EQ(vrtest::query_value("select count(*) from barang"), "0");
  EXPECT_EQ(vrtest::query_value("select (select count(*) from pembelian)+(select count(*) from itempembelian)+"
                                "(select count(*) from stok_di_cabang)"),
            "0");
  EXPECT_EQ(vrtest::query_value("select saldo from kas"), "100000.00");
}

TEST_F(HapusBarangRace, APurchaseThatReadsTheOutletFirstKeepsIt) {
  // a third holds the item's row: the purchase waits there with the outlet read and its lines
  // written, the outlet's delete waits for the outlet's row behind it
  hold(holder, "START TRANSACTION");
  hold(holder, "update barang set toko=toko where kode='BX'");
  simpan(true);
  ASSERT_TRUE(lock_waits(1));
  hapus_master(dm::aturan_cabang(), "C1");
  ASSERT_TRUE(lock_waits(2));
  hold(holder, "COMMIT");
  pump_until([&] { return beli.has_value() && hapus.has_value(); });
  EXPECT_EQ(beli, "");
  EXPECT_EQ(hapus, "Cabang Pusat masih dipakai 1 transaksi (pembelian 1), data tidak bisa dihapus");
  EXPECT_EQ(vrtest::query_value("select count(*) from cabang"), "1");
  EXPECT_EQ(tersimpan(), "1/1/1/5.00/95000.00");
}

TEST_F(HapusBarangRace, AnOutletsDeleteThatTakesItFirstRefusesThePurchaseWhole) {
  // the delete has run and is not committed yet: the purchase waits for the outlet, then finds
  // none
  hold(holder, "START TRANSACTION");
  const std::string hapus_sql = dm::sql_hapus_master(dm::aturan_cabang(), {"C1"});
  ASSERT_EQ(hapus_sql.find(';'), std::string::npos);
  hold(holder, hapus_sql);
  simpan(true);
  ASSERT_TRUE(lock_waits(1));
  hold(holder, "COMMIT");
  pump_until([&] { return beli.has_value(); });
  EXPECT_EQ(beli, "Cabang C1 sudah dihapus dari Master Cabang\r\nTidak ada yang disimpan");
  EXPECT_EQ(vrtest::query_value("select count(*) from cabang"), "0");
  EXPECT_EQ(tersimpan(), "0/0/0/0.00/100000.00");
}

// Mode "web": 10 of the item at outlet C1, a transfer form moving 4 of them into outlet C2 (its
// lists read through the gateway stand-in); the transfer's save and C2's delete each on a
// connection of its own, as two workstations' gateway requests.
class HapusCabangMutasiRace : public gatewaytest::GatewayTest {
 protected:
  void SetUp() override {
    start("web",
          "insert into barang (kode,nama,satuan,hpp,toko) values ('BX','Kopi','PCS',1000,10);"
          "insert into cabang (kode,nama) values ('C1','Pusat'),('C2','Timur');"
          "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values ('BXC1','BX','C1',10,0);");
    kode_cabang = "C1";
    pengirim = open_connection(Variant::Mysql5);
    penghapus = open_connection(Variant::Mysql5);
    holder = open_connection(Variant::Mysql5);
    m = std::make_unique<TambahMutasiBarangChangeNotifier>();
    pump_until([&] { return !m->isLoading(); });
    Cabang c1, c2;
    c1.kode = "C1", c2.kode = "C2";
    m->pilih_cabang_dari(c1);
    m->pilih_cabang_ke(c2);
    m->pilih_dari("TOKO");
    m->pilih_ke("TOKO");
    Barang b;
    b.kode = "BX", b.nama = "Kopi", b.satuan = "PCS", b.toko = 10;
    m->tambah_barang(b);
    ASSERT_EQ(m->ganti_qty(0, "4"), "");
  }
  void TearDown() override {
    kode_cabang = "";
    gatewaytest::GatewayTest::TearDown();
  }
  void simpan() {
    penyimpan.simpan(*m, m->konteks, sender_lewat(pengirim, true), [&](const std::string& p) { pindah = p; });
  }
  // How many deadlocks the server has broken so far: a workstation that lost one is sent again by
  // its relay or gateway, which hides it from what is stored.
  static std::string deadlock() {
    return vrtest::query_sql("show global status like 'Innodb_deadlocks'").at(0).at(1);
  }
  // The transfers, their lines, and each outlet's stock of the item.
  static std::string tersimpan() {
    return vrtest::query_value(
        "select concat((select count(*) from mutasibarang),'/',(select count(*) from itemmutasi),'/',"
        "(select group_concat(kd_cabang,'=',toko order by kd_cabang) from stok_di_cabang))");
  }

  std::shared_ptr<vr::relay::MysqlConnection> pengirim, penghapus, holder;
  std::unique_ptr<TambahMutasiBarangChangeNotifier> m;
  dokumen::Penyimpan penyimpan;
  std::optional<std::string> pindah, hapus;
};

TEST_F(HapusCabangMutasiRace, ATransferThatReadsTheOutletFirstKeepsIt) {
  // a third holds the source's stock row: the transfer waits there with both outlets read and its
  // lines written, the outlet's delete waits for the outlet's row behind it
  hold(holder, "START TRANSACTION");
  hold(holder, "select 1 from stok_di_cabang where kode='BXC1' for update");
  const std::string deadlock_sebelum = deadlock();
  simpan();
  ASSERT_TRUE(lock_waits(1));
  dm::hapus(dm::aturan_cabang(), {"C2"}, sender_lewat(penghapus, true),
            [&](dm::HasilHapus h) { hapus = h.gagal.empty() ? h.alasan : "gagal: " + h.gagal; });
  ASSERT_TRUE(lock_waits(2));
  hold(holder, "COMMIT");
  pump_until([&] { return pindah.has_value() && hapus.has_value(); });
  EXPECT_EQ(pindah, "");
  EXPECT_EQ(hapus, "Cabang Timur masih dipakai 1 transaksi (mutasi barang 1), data tidak bisa dihapus");
  EXPECT_EQ(vrtest::query_value("select count(*) from cabang"), "2");
  EXPECT_EQ(tersimpan(), "1/1/C1=6.00,C2=4.00");
  EXPECT_EQ(deadlock(), deadlock_sebelum);
}

TEST_F(HapusCabangMutasiRace, AnOutletsDeleteThatTakesItFirstRefusesATransferIntoItWhole) {
  // the delete has run and is not committed yet: the transfer waits for the outlet, then finds none
  hold(holder, "START TRANSACTION");
  const std::string hapus_sql = dm::sql_hapus_master(dm::aturan_cabang(), {"C2"});
  ASSERT_EQ(hapus_sql.find(';'), std::string::npos);
  hold(holder, hapus_sql);
  const std::string deadlock_sebelum = deadlock();
  simpan();
  ASSERT_TRUE(lock_waits(1));
  hold(holder, "COMMIT");
  pump_until([&] { return pindah.has_value(); });
  EXPECT_EQ(deadlock(), deadlock_sebelum);
  EXPECT_EQ(pindah, "Cabang C2 sudah dihapus dari Master Cabang\r\nTidak ada yang disimpan");
  EXPECT_EQ(vrtest::query_value("select count(*) from cabang"), "1");
  EXPECT_EQ(tersimpan(), "0/0/C1=10.00");
}

}  // namespace
}  // namespace relaytest
