// Two workstations buy the same new serial at once, each on its own connection. A third holds the
// item's stock row, so the first purchase waits there with its serial written; the second, asking
// inside its own request whether that serial is in stock, waits for the first and then sees it.
// One purchase is stored; the other is refused naming the serial, and stores nothing.
#include <optional>

#include "global/global.h"
#include "relay_fixture.h"
#include "screens/transaksi/ChangeNotifier/tambah_pembelian_change_notifier.h"
#include "screens/transaksi/dokumen.h"

namespace relaytest {
namespace {

const char* kFixture =
    "insert into barang (kode,nama,satuan,hpp,toko,sn) values ('B2','Radio','PCS',20000,1,'True');"
    "insert into kas (kode,nama,saldo) values ('K1','Kas A',100000),('K2','Kas B',100000);"
    "insert into karyawan (kode,nama,level) values ('kasir','Kasir','ADMIN');";

TEST(SerialPembelianRace, TwoWorkstationsBuyingOneNewSerialStoreItOnce) {
  vrtest::fresh_database(kFixture);
  auto a = open_connection(Variant::Mysql5), b = open_connection(Variant::Mysql5),
       holder = open_connection(Variant::Mysql5);
  // each its own cash account: nothing but the serial and the stock is shared
  auto buka = [](std::shared_ptr<vr::relay::MysqlConnection> conn, const char* kas) {
    auto m = std::make_unique<TambahPembelianChangeNotifier>(sender_lewat(std::move(conn)));
    pump_until([&] { return !m->isLoading(); });
    EXPECT_FALSE(m->nomor.ada_error) << m->nomor.pesan_error;
    m->kode_kas = kas;
    Barang radio;
    radio.kode = "B2", radio.nama = "Radio", radio.satuan = "PCS", radio.hpp = 20000, radio.sn = true;
    radio.sn_terpilih = {{"SN-X", "TOKO"}};
    m->tambah_barang(radio);
    return m;
  };
  auto ma = buka(a, "K1"), mb = buka(b, "K2");
  const std::string KA = ma->kode();
  const dokumen::Konteks k{false, "", "kasir", "2026-05-02"};

  hold(holder, "START TRANSACTION");
  hold(holder, "update barang set toko=toko where kode='B2'");
  dokumen::Penyimpan pa, pb;
  std::optional<std::string> ha, hb;
  pa.simpan(*ma, k, ma->sender(), [&](const std::string& p) { ha = p; });
  ASSERT_TRUE(lock_waits(1));
  pb.simpan(*mb, k, mb->sender(), [&](const std::string& p) { hb = p; });
  ASSERT_TRUE(lock_waits(2));
  hold(holder, "COMMIT");
  pump_until([&] { return ha.has_value() && hb.has_value(); });

  EXPECT_EQ(ha, "");
  EXPECT_EQ(hb, "Serial number dibawah ini sudah ada di stok\r\nRadio: SN-X\r\nTidak ada yang disimpan");
  EXPECT_EQ(vrtest::query_sql("select sn,status,no_faktur from serialnumber"),
            (vrtest::Rows{{"SN-X", "READY STOK", KA}}));
  EXPECT_EQ(vrtest::query_value("select group_concat(kode) from pembelian"), KA);
  EXPECT_EQ(vrtest::query_value("select toko from barang where kode='B2'"), "2.00");
  EXPECT_EQ(vrtest::query_value("select group_concat(saldo order by kode) from kas where kode in ('K1','K2')"),
            "80000.00,100000.00");
}

}  // namespace
}  // namespace relaytest
