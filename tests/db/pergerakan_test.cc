// Stock, serial, cash and balance movements run on MariaDB through the relay (mode "mysql5") and
// the web gateway stand-in (mode "web"): each moves the stored figure by its difference, so the
// same batch sent twice moves everything twice, and a branch moves in mode "web" only.
#include <stdexcept>

#include "gateway_fixture.h"
#include "global/pergerakan.h"

namespace gatewaytest {
namespace {

namespace pg = pergerakan;

const char* kFixture =
    "insert into barang (kode,nama,satuan,toko,gudang,stok_by_ukuran_warna) values ('B1','Kaos','PCS',100,20,'True');"
    "insert into stok_per_ukuran_warna (kode_barang,ukuran,warna,toko,gudang,kd_cabang) values "
    "('B1','L','Merah',10,0,''),('B1','L','Merah',10,0,'C01'),('B1','M','Merah',10,0,'C01');"
    "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values ('B1C01','B1','C01',100,20);"
    "insert into serialnumber (kd_barang,sn,status,lokasi) values ('B1','SN-1','READY STOK','TOKO'),"
    "('B1','SN-2','TERJUAL','TOKO'),('B9','SN-2','READY STOK','GUDANG');"
    "insert into kas (kode,nama,saldo) values ('K1','Kas',1000);"
    "insert into pelanggan (kode,nama,saldo_piutang) values ('P1','Budi',500);"
    "insert into supplier (kode,nama,saldo_piutang) values ('S1','Pangan',700);";

class Pergerakan : public GatewayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override { start(GetParam(), kFixture); }
  bool web() const { return std::string(GetParam()) == "web"; }

  std::string kirim(const pg::Perintah& b) {
    std::string batch;
    for (const auto& s : b) batch += (batch.empty() ? "" : ";") + s;
    return send(batch, true);
  }
};

TEST_P(Pergerakan, EveryMovementIsADifferenceAndTheSameBatchTwiceMovesTwice) {
  pg::Perintah b;
  const std::optional<std::string> cabang = web() ? std::optional<std::string>("C01") : std::nullopt;
  pg::ambil_stok(b, {"B1", "TOKO", 2.5, true, "L", "Merah", 0, cabang});
  pg::beri_stok(b, {"B1", "gudang", 4, false, "", "", 0, cabang});
  pg::kas_masuk(b, "K1", 150.25);
  pg::kas_keluar(b, "K1", 50);
  pg::piutang_naik(b, "P1", 80);
  pg::piutang_turun(b, "P1", 30);
  pg::hutang_naik(b, "S1", 40);
  pg::hutang_turun(b, "S1", 100);
  ASSERT_EQ(kirim(b), "OK");
  ASSERT_EQ(kirim(b), "OK");

  EXPECT_EQ(vrtest::query_value("select concat(toko,'/',gudang) from barang where kode='B1'"), "95.00/28.00");
  // the size and colour of this branch in mode "web"; outside it every branch's row of it
  EXPECT_EQ(vrtest::query_value("select group_concat(toko order by kd_cabang,ukuran) from stok_per_ukuran_warna"),
            web() ? "10.00,5.00,10.00" : "5.00,5.00,10.00");
  EXPECT_EQ(vrtest::query_value("select concat(toko,'/',gudang) from stok_di_cabang where kd_barang='B1'"),
            web() ? "95.00/28.00" : "100.00/20.00");
  EXPECT_EQ(vrtest::query_value("select saldo from kas where kode='K1'"), "1200.50");
  EXPECT_EQ(vrtest::query_value("select saldo_piutang from pelanggan where kode='P1'"), "600.00");
  EXPECT_EQ(vrtest::query_value("select saldo_piutang from supplier where kode='S1'"), "580.00");
}

TEST_P(Pergerakan, SerialsLeaveComeBackOnceAndMove) {
  pg::Perintah b;
  pg::serial_keluar(b, "B1", "SN-1", "TERJUAL");
  // SN-2 of B1 was sold and comes back; SN-3 is new; SN-2 of another item stays as it is
  pg::serial_masuk(b, {"B1", "SN-2", "TOKO", "C01", "PB-1", "PEMBELIAN", "", "", "2026-03-01"});
  pg::serial_masuk(b, {"B1", "SN-3'\\", "gudang", "C01", "PB-1", "PEMBELIAN", "L", "Merah", "2026-03-01"});
  ASSERT_EQ(kirim(b), "OK");
  // once in stock, a serial cannot come in again: the whole batch is refused
  EXPECT_NE(kirim(b), "OK");
  pg::Perintah p;
  pg::serial_pindah(p, "B1", "SN-2", "GUDANG", "C02");
  ASSERT_EQ(kirim(p), "OK");

  EXPECT_EQ(vrtest::query_sql("select kd_barang,sn,status,lokasi,lokasi_before,kd_cabang from serialnumber order by id"),
            (vrtest::Rows{{"B1", "SN-1", "TERJUAL", "TOKO", "TOKO", ""},
                          {"B1", "SN-2", "READY STOK", "GUDANG", "TOKO", "C02"},
                          {"B9", "SN-2", "READY STOK", "GUDANG", "", ""},
                          {"B1", "SN-3'\\", "READY STOK", "GUDANG", "[none]", "C01"}}));
  EXPECT_EQ(vrtest::query_value("select concat(no_faktur,'|',update_terakhir,'|',jenistrx,'|',ukuran) from "
                                "serialnumber where sn like 'SN-3%'"),
            "PB-1|2026-03-01|PEMBELIAN|L");
}

INSTANTIATE_TEST_SUITE_P(Modes, Pergerakan, ::testing::Values("mysql5", "web"));

TEST(PergerakanSisi, OnlyTheTwoStockColumnsReachTheStatement) {
  pg::Perintah b;
  EXPECT_THROW(pg::ambil_stok(b, {"B1", "toko=0 where 1;#", 1}), std::invalid_argument);
  EXPECT_THROW(pg::serial_masuk(b, {"B1", "SN", "harga"}), std::invalid_argument);
  EXPECT_TRUE(b.empty());
  pg::ambil_stok(b, {"B'1", "Gudang", -3});
  EXPECT_EQ(b, pg::Perintah{"update barang set gudang=gudang-(-3) where kode='B\\'1'"});
  // between branches only the branches' stock moves, per size and colour too
  pg::Perintah t;
  pg::ambil_stok(t, {"B1", "TOKO", 2.5, true, "L", "Merah", 15000, "C01", false});
  pg::beri_stok(t, {"B1", "GUDANG", 2.5, false, "", "", 0, "C02", false});
  EXPECT_EQ(t, (pg::Perintah{"UBAH_STOK_DI_CABANG#toko#__#2.5#__#B1#__#C01#__#-",
                             "UBAH_STOK_UKURAN_WARNA#toko#__#2.5#__#B1#__#C01#__#L#__#Merah#__#15000#__#-",
                             "UBAH_STOK_DI_CABANG#gudang#__#2.5#__#B1#__#C02#__#+"}));
}

}  // namespace
}  // namespace gatewaytest
