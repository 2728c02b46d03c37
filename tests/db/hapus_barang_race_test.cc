// An item's or an outlet's delete and a purchase of that item at that outlet from two workstations
// at once, each on its own connection. Whichever takes the master's row first, the other waits
// for it and then sees what it stored: a purchase that went first keeps its item or outlet (the
// delete says why), a delete that went first refuses the purchase whole (no lines, no stock, no
// cash moved). The purchase reads its outlet shared before it writes, the item after its stock
// moved; a delete takes the row for itself.
#include <algorithm>
#include <optional>

#include "global/global.h"
#include "relay_fixture.h"
#include "screens/datamaster/master_list.h"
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

}  // namespace
}  // namespace relaytest
