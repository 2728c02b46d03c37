// Two workstations: one deletes a purchase while the other moves the radio it brought in to the
// warehouse and has not committed yet. The delete waits for the serial, sees it where the transfer
// took it, and is refused whole: the shop is not left a radio short while the warehouse keeps one
// without its serial. Negative stock is allowed here, so no stock limit refuses it instead.
#include <optional>

#include "global/config.h"
#include "relay_fixture.h"

namespace relaytest {
namespace {

const char* kFixture =
    "update setup_perusahaan set stok_boleh_minus='True';"
    "insert into barang (kode,nama,satuan,toko,gudang,sn) values ('B2','Radio','PCS',1,0,'True');"
    "insert into pembelian (kode,tanggal,jt,jumlah,hutang,lunas,kode_kas) values ('PB-1','2024-05-01',0,200000,0,'True','KAS');"
    "insert into itempembelian (kode,kode_barang,nama_barang,satuan,isi,qty,qty_terima,harga_beli,subtotal) values "
    "('PB-1','B2','Radio','PCS',1,1,1,200000,200000);"
    "insert into item_beli_serial (kd_jual,kd_barang,nomor_seri,transaksi,lok_simpan_stok) values "
    "('PB-1','B2','SN-1','PEMBELIAN','TOKO');"
    "insert into serialnumber (kd_barang,sn,status,lokasi,lokasi_before,no_faktur,jenistrx) values "
    "('B2','SN-1','READY STOK','TOKO','[none]','PB-1','PEMBELIAN')";

TEST(SerialBalikRace, APurchaseDeleteSeesTheTransferOfItsSerialThatItWaitedFor) {
  vrtest::fresh_database(kFixture);
  username_program = "kasir";
  auto hapus_di = open_connection(Variant::Mysql5), pindah_di = open_connection(Variant::Mysql5);
  auto keadaan = [] {
    return vrtest::query_value("select concat(toko,'/',gudang) from barang") + " " +
           vrtest::query_value("select group_concat(lokasi) from serialnumber where status='READY STOK'") + " " +
           vrtest::query_value("select count(*) from pembelian");
  };

  // the transfer's statements on the serial and the stock, not committed yet
  hold(pindah_di, "START TRANSACTION");
  hold(pindah_di, "update serialnumber set lokasi_before=lokasi,lokasi='GUDANG' where kd_barang='B2' and sn='SN-1'");
  hold(pindah_di, "update barang set toko=toko-(1),gudang=gudang+(1) where kode='B2'");
  std::optional<vr::relay::RequestOutcome> hapus;
  vr::relay::run_request(hapus_di, {true, "DELETE PEMBELIAN_BARANG#PB-1", {}}, {"kasir"},
                         [&](vr::relay::RequestOutcome o) { hapus = o; });
  ASSERT_TRUE(lock_waits(1));
  hold(pindah_di, "COMMIT");
  pump_until([&] { return hapus.has_value(); });
  ASSERT_TRUE(hapus.has_value());
  EXPECT_FALSE(hapus->ok);
  EXPECT_NE(hapus->reply.find("Radio: SN-1, sekarang di GUDANG"), std::string::npos) << hapus->reply;
  EXPECT_EQ(keadaan(), "0.00/1.00 GUDANG 1");
  username_program = "";
}

}  // namespace
}  // namespace relaytest
