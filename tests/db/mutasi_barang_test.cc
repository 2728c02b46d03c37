// A stock transfer end to end, in every connection mode: through the relay ("mysql4", "mysql5")
// and the web gateway stand-in ("web", "p2p"). The form's number is reserved and given back by the
// save; five of an item, one serial and two of a size and colour go from the shop of one outlet to
// the warehouse of another, moving the item's stock per side (or, in mode "web", the outlets'
// stock) and the serial; the list's delete command puts every figure back.
#include <optional>

#include "gateway_fixture.h"
#include "global/config.h"
#include "global/global.h"
#include "global/login_values.h"
#include "screens/transaksi/ChangeNotifier/tambah_mutasi_barang_change_notifier.h"
#include "support/simpan_dokumen.h"

namespace gatewaytest {
namespace {

std::string fixture(bool web) {
  const std::string cabang_uw = web ? "C01" : "";
  return "insert into cabang (kode,nama) values ('C01','Pusat'),('C02','Gudang Timur');"
         "insert into barang (kode,nama,satuan,toko,gudang,sn,stok_by_ukuran_warna) values "
         "('B1','Beras','KG',10,0,'False','False'),('B2','Radio','PCS',1,0,'True','False'),"
         "('B3','Kaos','PCS',3,0,'False','True');"
         "insert into stok_per_ukuran_warna (kode_barang,ukuran,warna,toko,gudang,harga,kd_cabang) values "
         "('B3','M','Merah',3,0,50000,'" + cabang_uw + "');"
         "insert into serialnumber (kd_barang,sn,status,lokasi,lokasi_before,kd_cabang) values "
         "('B2','SN-1','READY STOK','TOKO','[none]','C01');"
         "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values "
         "('B1C01','B1','C01',10,0),('B2C01','B2','C01',1,0),('B3C01','B3','C01',3,0);";
}

// Every figure a transfer moves, and its rows; rows of no stock count as none.
std::string keadaan_stok() {
  std::string out;
  for (const char* sql :
       {"select kode,toko,gudang from barang order by kode",
        "select kode_barang,kd_cabang,ukuran,warna,toko,gudang from stok_per_ukuran_warna where toko<>0 or gudang<>0 "
        "order by kode_barang,kd_cabang,ukuran,warna",
        "select kd_barang,kd_cabang,toko,gudang from stok_di_cabang where toko<>0 or gudang<>0 order by kd_barang,kd_cabang",
        "select kd_barang,sn,status,lokasi,kd_cabang from serialnumber order by id",
        "select count(*) from mutasibarang", "select count(*) from itemmutasi", "select count(*) from item_mutasi_serial"})
    for (const auto& row : vrtest::query_sql(sql)) {
      for (const auto& c : row) out += c + "|";
      out += "\n";
    }
  return out;
}

Cabang outlet(const std::string& kode, const std::string& nama) {
  Cabang c;
  c.kode = kode, c.nama = nama;
  return c;
}

Barang barang(const std::string& kode, const std::string& nama, double toko) {
  Barang b;
  b.kode = kode, b.nama = nama, b.satuan = kode == "B1" ? "KG" : "PCS", b.toko = toko;
  return b;
}

class StockTransfer : public GatewayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  bool web() const { return std::string(GetParam()) == "web"; }
  bool saved_dual = dual_stok, saved_minus = stok_boleh_minus;
  void SetUp() override {
    start(GetParam(), fixture(web()));
    dual_stok = true;
    stok_boleh_minus = false;
  }
  void TearDown() override {
    dual_stok = saved_dual;
    stok_boleh_minus = saved_minus;
    GatewayTest::TearDown();
  }
};

TEST_P(StockTransfer, ShopToWarehouseMovesStockAndSerialsAndTheDeletePutsThemBack) {
  const std::string sebelum = keadaan_stok();
  TambahMutasiBarangChangeNotifier m;
  ASSERT_TRUE(vrtest::loop_until([&] { return !m.isLoading(); }, std::chrono::seconds(20)));
  ASSERT_FALSE(m.ada_error()) << m.pesan_error();
  const std::string K = m.kode();
  ASSERT_FALSE(K.empty());
  EXPECT_EQ(vrtest::query_value("select count(*) from request where kode='" + K + "'"), "1");

  // outlets only where stock is kept per outlet (elsewhere a transfer between them is refused)
  if (web()) m.pilih_cabang_dari(outlet("C01", "Pusat"));
  m.pilih_dari("TOKO");
  if (web()) m.pilih_cabang_ke(outlet("C02", "Gudang Timur"));
  m.pilih_ke("GUDANG");
  m.keterangan = "rak 'A'";
  m.tambah_barang(barang("B1", "Beras", 10));
  ASSERT_EQ(m.ganti_qty(0, "5"), "");
  Barang radio = barang("B2", "Radio", 1);
  radio.sn = true;
  radio.sn_terpilih = {{"SN-1", "TOKO"}};
  m.tambah_barang(radio);
  Barang kaos = barang("B3", "Kaos", 3);
  kaos.stok_by_ukuran_warna = true;
  kaos.ukuran_terpilih = "M", kaos.warna_terpilih = "Merah", kaos.toko_ukuran_warna = 3;
  m.tambah_barang(kaos);
  ASSERT_EQ(m.ganti_qty(2, "2"), "");

  ASSERT_EQ(vrtest::simpan_dokumen(m, m.konteks, m.sender()), "");

  EXPECT_EQ(vrtest::query_sql("select tanggal,dari,ke,keterangan,operator,lokasi_cabang_dari,lokasi_cabang_ke "
                              "from mutasibarang where kode='" + K + "'"),
            (std::vector<vrtest::Row>{
                {tanggal_sekarang(), "TOKO", "GUDANG", "rak 'A'", "kasir", web() ? "C01" : "", web() ? "C02" : ""}}));
  EXPECT_EQ(vrtest::query_sql("select kode_barang,qty,isi,ukuran,warna,stok_by_ukuran_warna,harga from itemmutasi "
                              "where kode='" + K + "' order by id"),
            (std::vector<vrtest::Row>{{"B1", "5.00", "1.00", "", "", "False", "0.00"},
                                      {"B2", "1.00", "1.00", "", "", "False", "0.00"},
                                      {"B3", "2.00", "1.00", "M", "Merah", "True", "0.00"}}));
  EXPECT_EQ(vrtest::query_sql("select kd_barang,nomor_seri,transaksi,lok_before from item_mutasi_serial where kd_jual='" +
                              K + "'"),
            (std::vector<vrtest::Row>{{"B2", "SN-1", "MUTASIBARANG", "TOKO"}}));
  // the serial keeps its branch where stock is not kept per branch
  EXPECT_EQ(vrtest::query_sql("select lokasi,lokasi_before,kd_cabang,status from serialnumber where sn='SN-1'"),
            (std::vector<vrtest::Row>{{"GUDANG", "TOKO", web() ? "C02" : "C01", "READY STOK"}}));
  EXPECT_EQ(vrtest::query_value("select count(*) from request"), "0");
  if (web()) {
    EXPECT_EQ(vrtest::query_sql("select kd_barang,kd_cabang,toko,gudang from stok_di_cabang order by kd_barang,kd_cabang"),
              (std::vector<vrtest::Row>{{"B1", "C01", "5.00", "0.00"},
                                        {"B1", "C02", "0.00", "5.00"},
                                        {"B2", "C01", "0.00", "0.00"},
                                        {"B2", "C02", "0.00", "1.00"},
                                        {"B3", "C01", "1.00", "0.00"},
                                        {"B3", "C02", "0.00", "2.00"}}));
    // the target outlet's new row of the size and colour sells at its price
    EXPECT_EQ(vrtest::query_sql("select kd_cabang,toko,gudang,harga from stok_per_ukuran_warna order by kd_cabang"),
              (std::vector<vrtest::Row>{{"C01", "1.00", "0.00", "50000.00"}, {"C02", "0.00", "2.00", "50000.00"}}));
    EXPECT_EQ(vrtest::query_value("select group_concat(toko,'/',gudang order by kode) from barang"), "10.00/0.00,1.00/0.00,3.00/0.00");
  } else {
    EXPECT_EQ(vrtest::query_value("select group_concat(toko,'/',gudang order by kode) from barang"),
              "5.00/5.00,0.00/1.00,1.00/2.00");
    EXPECT_EQ(vrtest::query_sql("select kd_cabang,toko,gudang from stok_per_ukuran_warna"),
              (std::vector<vrtest::Row>{{"", "1.00", "2.00"}}));
  }

  // the next transfer: no lines, a new number
  m.berikutnya();
  ASSERT_TRUE(vrtest::loop_until([&] { return !m.isLoading(); }, std::chrono::seconds(20)));
  EXPECT_TRUE(m.listitemmutasi.empty());
  EXPECT_NE(m.kode(), K);
  EXPECT_FALSE(m.kode().empty());

  // the list's delete
  EXPECT_EQ(send("HAPUS_MUTASI_BARANG#" + K, true), "OK");
  EXPECT_EQ(keadaan_stok(), sebelum);
  EXPECT_EQ(vrtest::query_sql("select lokasi,kd_cabang from serialnumber where sn='SN-1'"),
            (std::vector<vrtest::Row>{{"TOKO", "C01"}}));
}

// Outside mode "web" stock is not kept per outlet: a transfer between two outlets would be stored
// and move nothing. It is refused with nothing written; in mode "web" it moves the outlets' stock.
TEST_P(StockTransfer, BetweenTwoOutletsOnlyWhereStockIsKeptPerOutlet) {
  const std::string sebelum = keadaan_stok();
  TambahMutasiBarangChangeNotifier m;
  ASSERT_TRUE(vrtest::loop_until([&] { return !m.isLoading(); }, std::chrono::seconds(20)));
  m.pilih_cabang_dari(outlet("C01", "Pusat"));
  m.pilih_dari("TOKO");
  m.pilih_cabang_ke(outlet("C02", "Gudang Timur"));
  m.pilih_ke("TOKO");
  m.tambah_barang(barang("B1", "Beras", 10));
  const std::string pesan = vrtest::simpan_dokumen(m, m.konteks, m.sender());
  if (web()) {
    EXPECT_EQ(pesan, "");
    EXPECT_EQ(vrtest::query_value("select group_concat(kd_cabang,'=',toko order by kd_cabang) from stok_di_cabang "
                                  "where kd_barang='B1'"),
              "C01=9.00,C02=1.00");
  } else {
    EXPECT_EQ(pesan.rfind("Mutasi antar outlet hanya bisa di mode web", 0), 0u) << pesan;
    EXPECT_EQ(keadaan_stok(), sebelum);
    EXPECT_EQ(vrtest::query_value("select count(*) from request where kode='" + m.kode() + "'"), "1");
  }
}

// A stored line whose quantity does not read (NULL) would give nothing back while the transfer
// goes: the delete is refused, naming it, and nothing changes.
TEST_P(StockTransfer, ADeleteOfALineWhoseQuantityDoesNotReadIsRefused) {
  vrtest::exec_sql("insert into mutasibarang (kode,tanggal,dari,ke,lokasi_cabang_dari,lokasi_cabang_ke) values "
                   "('MB-1',curdate(),'TOKO','GUDANG','C01','C01');"
                   "insert into itemmutasi (kode,kode_barang,qty,isi) values ('MB-1','B1',null,1);"
                   "update barang set toko=toko-2,gudang=gudang+2 where kode='B1';"
                   "update stok_di_cabang set toko=toko-2,gudang=gudang+2 where kd_barang='B1'");
  const std::string sebelum = keadaan_stok();
  const std::string jawab = send("HAPUS_MUTASI_BARANG#MB-1", true);
  EXPECT_NE(jawab.find("Mutasi MB-1 tidak dapat dibatalkan: Jumlah stok bukan angka"), std::string::npos) << jawab;
  EXPECT_EQ(keadaan_stok(), sebelum);
}

INSTANTIATE_TEST_SUITE_P(AllModes, StockTransfer, ::testing::Values("web", "p2p", "mysql4", "mysql5"));

}  // namespace
}  // namespace gatewaytest
