// An item's delete and a purchase of that item from two workstations at once, each on its own
// connection. Whichever takes the item's row first, the other waits for it and then sees what it
// stored: a purchase that went first keeps its item (the delete says why), a delete that went
// first refuses the purchase whole (no lines, no stock, no cash moved).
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
  // The purchase's save, started now; its answer lands in `beli`.
  void simpan() { penyimpan.simpan(*m, {false, "", "kasir", "2026-05-02"}, m->sender(), [&](const std::string& p) { beli = p; }); }
  // The item's delete, started now; why it kept the item lands in `hapus` ("" deleted).
  void hapus_barang() {
    dm::hapus(dm::aturan_barang(false), {"BX"}, sender_lewat(penghapus),
              [&](dm::HasilHapus h) { hapus = h.gagal.empty() ? h.alasan : "gagal: " + h.gagal; });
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

}  // namespace
}  // namespace relaytest
