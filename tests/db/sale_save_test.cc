// A sale end to end: the cart loads through the gateway, the save's batch runs on MariaDB, and
// editing and deleting it give back exactly what it took, through the relay (mode "mysql5") and
// the web gateway stand-in (mode "web").
#include <mysql.h>

#include <optional>

#include "sale_fixture.h"
#include "global/global.h"
#include "global/login_values.h"
#include "screens/transaksi/ChangeNotifier/tambah_penjualan_change_notifier.h"
#include "screens/transaksi/simpan_penjualan.h"

namespace gatewaytest {
namespace {

// Both stock tables start from the same numbers (B1 100 and 20, B2 50 and 0), so a test can expect
// the same figures in either mode. Serial SN-1 stands under B2 and again under B9, which shows up
// any marking that goes by serial alone. The third serial passes through two levels of escaping:
// C++ turns the literal into SN\\;''2"é, and SQL stores that as SN\;'2"é.
const char* kFixture =
    "insert into barang (kode,nama,satuan,hpp,harga_toko,toko,gudang,sudah_ppn,sn) values "
    "('B1','Beras','KG',6000,10000,100,20,'False','False'),('B2','Radio','PCS',20000,25000,50,0,'True','True');"
    "insert into serialnumber (kd_barang,sn,status,lokasi,kd_cabang) values ('B2','SN-1','READY STOK','TOKO','C01'),"
    "('B9','SN-1','READY STOK','TOKO','C01'),('B2','SN\\\\;''2\"é','READY STOK','TOKO','C01');"
    "insert into pelanggan (kode,nama,saldo_piutang) values ('P1','Budi',100);"
    "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values ('B1C01','B1','C01',100,20),('B2C01','B2','C01',50,0);"
    "insert into cabang (kode,nama) values ('C01','Pusat');"
    "insert into karyawan (kode,nama,level) values ('kasir1','Kasir Satu','ADMIN');";

// Runs each sale through both modes: the parameter picks the gateway in start() and decides
// whether the sale belongs to branch C01 or to no branch.
class SaleSave : public GatewayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    start(GetParam(), kFixture);
    kode_cabang = std::string(GetParam()) == "web" ? "C01" : "";
    // The amounts and stock below depend on these settings, so they are set for each test and not
    // taken from what ran before.
    stok_boleh_minus = false;
    proteksi_harga_jual = "Non Aktiv";
  }
  void TearDown() override {
    // kode_cabang is a global that outlives the test object, so the branch of a web run is cleared
    // here.
    kode_cabang = "";
    GatewayTest::TearDown();
  }

  static std::unique_ptr<TambahPenjualanChangeNotifier> buka(const std::string& kode) { return buka_penjualan(kode); }

  // The item as the item search hands it over, with its stock.
  static Barang barang(const std::string& kode, const std::string& nama, double harga, double hpp, bool ppn) {
    Barang b;
    b.kode = kode, b.nama = nama, b.satuan = "PCS", b.harga_toko = harga, b.hpp = hpp, b.sudah_ppn = ppn;
    // Stock is read at the time of the call, so an item made after an earlier sale carries what
    // that sale left. It comes from barang in web mode too, where the fixture gives the branch the
    // same figure.
    b.toko = std::stod(vrtest::query_value("select toko from barang where kode='" + kode + "'"));
    return b;
  }

  // The amount paid is passed on every time, so the fallback to the shown total is not used here.
  // form_shown is written only when the payment form is asked for, so the caller must set it to
  // false first.
  static std::string simpan(TambahPenjualanChangeNotifier& m, const IsianLayarPenjualan& isian, double bayar,
                            bool* form_shown = nullptr) {
    return simpan_penjualan(m, isian, bayar, form_shown);
  }
};

// The state taken before the sale is the yardstick twice: after a refused payment and after the
// final delete. In between, each figure is checked after the first save and again after the edit,
// which must replace the first booking and not add to it.
TEST_P(SaleSave, CashSaleEditAndDeleteLeaveEverythingAsBefore) {
  const std::string sebelum = keadaan();
  auto m = buka("[baru]");
  const std::string K = m->penjualan.kode;
  // rfind from position 0 can match only at the start of the text, so this tests the prefix.
  ASSERT_EQ(K.rfind("PJT-", 0), 0u) << K;
  EXPECT_EQ(m->kas_default, "KAS");
  EXPECT_EQ(vrtest::query_value("select count(*) from request_faktur_penjualan where kode='" + K + "'"), "1");

  m->input_item_penjualan(barang("B1", "Beras", 10000, 6000, false), {}, kPenjualanToko);
  // The quantity is written straight into the cart line, so kalkulasikan has to follow with that
  // line's index. After the discount and tax of the whole sale it is called with -1.
  m->listitempenjualan[0].qty = 3;
  m->kalkulasikan(0);
  Barang radio = barang("B2", "Radio", 25000, 20000, true);
  radio.sn = true;
  radio.sn_terpilih = {{"SN-1", "TOKO"}};
  m->input_item_penjualan(radio, {}, kPenjualanToko);
  m->kalkulasikan(1);
  m->penjualan.diskon = "10";
  m->ppn_persen = 11;
  m->kalkulasikan(-1);
  // (30,000 + 25,000) - 10 % = 49,500, and 11 % on the radio's part of it (22,500): 2,475
  ASSERT_DOUBLE_EQ(m->penjualan.jumlah, 51975);

  // a payment below the total is refused and nothing is written
  EXPECT_EQ(simpan(*m, {"Budi", "", ""}, 50000).rfind("Error: Jumlah bayar", 0), 0u);
  EXPECT_EQ(keadaan(), sebelum);
  // The same cart is saved again after the refusal, which must therefore leave it usable.
  ASSERT_EQ(simpan(*m, {"Budi", "", ""}, 60000), "sukses");

  auto row = vrtest::query_sql("select lunas,jumlah,diskon_rupiah,bayar,kembali,jenis,visa from penjualan where kode='" +
                               K + "'");
  ASSERT_EQ(row.size(), 1u);
  // The discount is 10 % of 55,000, so 5,500, and the change is 60,000 - 51,975 = 8,025.
  EXPECT_EQ(row[0], (vrtest::Row{"True", "51975.00", "5500.00", "60000.00", "8025.00", "PENJUALAN TOKO", "UANG PAS"}));
  // The discount of the whole sale is spread over the lines, and the parts must add up to it
  // without a rounding remainder.
  EXPECT_EQ(vrtest::query_value("select sum(detail_disc_global) from itempenjualan where kode='" + K + "'"), "5500.00");
  EXPECT_EQ(vrtest::query_value("select group_concat(detail_tax order by id) from itempenjualan where kode='" + K + "'"),
            "0.00,2475.00");
  EXPECT_EQ(vrtest::query_value("select toko from barang where kode='B1'"), "97.00");
  // The cash account gains the sale's total, not the 60,000 handed over, since the change went
  // back.
  EXPECT_EQ(vrtest::query_value("select saldo from kas where kode='KAS'"), "51975.00");
  // One profit row for each of the two lines.
  EXPECT_EQ(vrtest::query_value("select count(*) from labarugi where kode='" + K + "'"), "2");
  // The number was reserved when the cart opened; the save uses the reservation up.
  EXPECT_EQ(vrtest::query_value("select count(*) from request_faktur_penjualan"), "0");
  // only the sold item's serial is marked
  EXPECT_EQ(vrtest::query_value("select group_concat(status order by id) from serialnumber where sn='SN-1'"),
            "TERJUAL,READY STOK");
  if (std::string(GetParam()) == "web") {
    EXPECT_EQ(vrtest::query_value("select toko from stok_di_cabang where kd_barang='B1' and kd_cabang='C01'"), "97.00");
  }

  // another cashier's sale, rung up earlier: the edit keeps its cashier and time
  vrtest::exec_sql("update penjualan set operator='kasir1',jam='08:15:00' where kode='" + K + "'");
  // Were the logged-in cashier kasir1 as well, the operator checks below would pass even if the
  // edit overwrote the name.
  ASSERT_NE(username_program, "kasir1");

  // loaded again, the sale keeps its serial and flags; saving it with 5 kg books it once
  auto e = buka(K);
  ASSERT_EQ(e->listitempenjualan.size(), 2u);
  EXPECT_FALSE(e->is_baru);
  ASSERT_EQ(e->listitempenjualan[1].serial.size(), 1u);
  EXPECT_TRUE(e->listitempenjualan[1].sn && e->listitempenjualan[1].sudah_ppn);
  EXPECT_DOUBLE_EQ(e->listitempenjualan[0].hpp, 6000);
  // the stored tax rate comes back with the sale
  EXPECT_DOUBLE_EQ(e->ppn_persen, 11);
  e->listitempenjualan[0].qty = 5;
  e->kalkulasikan(0);
  ASSERT_EQ(simpan(*e, {"Budi", "", ""}, 100000), "sukses");
  // The edit gives the first 3 kg back before it takes 5: 100 - 5 = 95, where booking on top of
  // the first save would leave 92.
  EXPECT_EQ(vrtest::query_value("select toko from barang where kode='B1'"), "95.00");
  // The balance is the new total alone, so the 51,975 of the first save has been taken out again.
  EXPECT_EQ(vrtest::query_value("select saldo from kas where kode='KAS'"), double_to_string_english(e->penjualan.jumlah) + ".00");
  EXPECT_EQ(vrtest::query_value("select count(*) from labarugi"), "2");
  EXPECT_EQ(vrtest::query_value("select status from serialnumber where kd_barang='B2' and sn='SN-1'"), "TERJUAL");
  EXPECT_EQ(vrtest::query_value("select concat(operator,' ',jam) from penjualan where kode='" + K + "'"), "kasir1 08:15:00");
  EXPECT_EQ(vrtest::query_value("select group_concat(distinct operator) from labarugi where kode='" + K + "'"), "kasir1");

  EXPECT_EQ(send("DELETE PENJUALAN_BARANG_ANGSUR#" + K, true), "OK");
  EXPECT_EQ(keadaan(), sebelum);
}

// A new sale writes its own day's last number and no other row: another transaction holding the
// row of an earlier day keeps no sale waiting, and the table keeps one row per day.
TEST_P(SaleSave, ASaleWritesOnlyItsDaysLastNumber) {
  vrtest::exec_sql("insert into faktur_terakhir (faktur,tanggal) select concat('PJT-',date_format(curdate() - "
                   "interval seq day,'%d%m%y'),'005'),curdate() - interval seq day from seq_1_to_100");
  MYSQL* lain = mysql_init(nullptr);
  ASSERT_TRUE(mysql_real_connect(lain, "localhost", vrtest::admin_user().c_str(), nullptr, "toko_1_3", 0,
                                 vrtest::db_socket().c_str(), 0));
  // The transaction stays open across the whole sale below. If the save touched yesterday's row it
  // would wait for this lock, and simpan would give up after 20 seconds with "<no answer>".
  ASSERT_EQ(mysql_query(lain, "begin"), 0);
  ASSERT_EQ(mysql_query(lain, "select * from faktur_terakhir where tanggal=curdate() - interval 1 day for update"), 0);
  // The result has to be fetched and freed before this connection can take its next command, the
  // rollback.
  mysql_free_result(mysql_store_result(lain));

  auto m = buka("[baru]");
  const std::string K = m->penjualan.kode;
  m->input_item_penjualan(barang("B1", "Beras", 10000, 6000, false), {}, kPenjualanToko);
  m->kalkulasikan(0);
  // An EXPECT, so that the rollback and the close still run when the save fails and the lock is
  // not left behind.
  EXPECT_EQ(simpan(*m, {"Budi", "", ""}, 10000), "sukses");
  mysql_query(lain, "rollback");
  mysql_close(lain);
  EXPECT_EQ(vrtest::query_sql("select faktur from faktur_terakhir where tanggal=curdate()"), (vrtest::Rows{{K}}));
  EXPECT_EQ(vrtest::query_value("select count(*) from faktur_terakhir"), "101");
  EXPECT_EQ(vrtest::query_value("select count(*) from faktur_terakhir where faktur like '%005'"), "100");
}

TEST_P(SaleSave, CreditSaleRaisesTheReceivableAndGoesBackOnDelete) {
  const std::string sebelum = keadaan();
  auto m = buka("[baru]");
  m->penjualan.pelanggan = "P1";
  // Two weeks become a term of 14 days in jt, and the total goes to the receivable: 100 + 10,000 =
  // 10,100.
  m->penjualan.cara_bayar = "2 Minggu";
  m->input_item_penjualan(barang("B1", "Beras", 10000, 6000, false), {}, kPenjualanToko);
  m->kalkulasikan(0);
  bool form_shown = false;
  ASSERT_EQ(simpan(*m, {"Budi", "", ""}, 0, &form_shown), "sukses");
  EXPECT_FALSE(form_shown);
  EXPECT_EQ(vrtest::query_value("select concat(lunas,' ',piutang,' ',jt) from penjualan"), "False 10000.00 14");
  EXPECT_EQ(vrtest::query_value("select saldo_piutang from pelanggan where kode='P1'"), "10100.00");
  EXPECT_EQ(send("DELETE PENJUALAN_BARANG_ANGSUR#" + m->penjualan.kode, true), "OK");
  EXPECT_EQ(keadaan(), sebelum);
}

TEST_P(SaleSave, AFailureInTheBatchLeavesEveryTableUnchanged) {
  const std::string sebelum = keadaan();
  auto m = buka("[baru]");
  m->input_item_penjualan(barang("B1", "Beras", 10000, 6000, false), {}, kPenjualanToko);
  m->kalkulasikan(0);
  // The batch is built by hand here so that it can be altered before it is sent. The header is
  // filled in first, because the batch is made from the cart.
  siapkan_kepala(*m, {}, "10:00:00");
  std::string batch = batch_simpan_penjualan(*m, false, {}, {"UANG PAS", "", "10000", "0"});
  // the last line's profit row fails
  batch.replace(batch.rfind("insert into labarugi"), 20, "insert into labarugi_x");
  // The broken statement comes late in the batch, after others have had their effect, so an
  // unchanged state means that those were rolled back.
  EXPECT_NE(send(batch, true), "OK");
  EXPECT_EQ(keadaan(), sebelum);
  // The reservation was made when the cart opened, outside the batch, so the rollback does not
  // remove it.
  EXPECT_EQ(vrtest::query_value("select count(*) from request_faktur_penjualan"), "1");
}

TEST_P(SaleSave, AwkwardTextsAreStoredExactly) {
  // Quotes, a backslash, a semicolon, a comment mark and letters outside ASCII: each could end a
  // literal early, split the batch or be changed on the way to the table.
  const std::string aneh = "O'Neil \"Zoë\" \\ a;b -- ñ";
  auto m = buka("[baru]");
  m->penjualan.keterangan = aneh + " ket";
  m->alamat_pelanggan = aneh + " alamat";
  Barang radio = barang("B2", aneh, 25000, 20000, true);
  radio.sn = true;
  radio.sn_terpilih = {{"SN\\;'2\"é", "TOKO"}};
  m->input_item_penjualan(radio, {}, kPenjualanToko);
  m->kalkulasikan(0);
  ASSERT_EQ(simpan(*m, {aneh, "", aneh + " kirim"}, 25000), "sukses");
  EXPECT_EQ(vrtest::query_sql("select nama_pelanggan,keterangan,alamat_pelanggan,alamatpengiriman from penjualan")[0],
            (vrtest::Row{aneh, aneh + " ket", aneh + " alamat", aneh + " kirim"}));
  // The line keeps the name the cart gave it, not the "Radio" stored for B2.
  EXPECT_EQ(vrtest::query_value("select nama_barang from itempenjualan"), aneh);
  EXPECT_EQ(vrtest::query_value("select nomor_seri from item_jual_serial"), "SN\\;'2\"é");
  // The query needs its own escaping: C++ leaves SN\\;\'2"é, which SQL reads as SN\;'2"é, the
  // serial of the fixture.
  EXPECT_EQ(vrtest::query_value("select status from serialnumber where sn='SN\\\\;\\'2\"é'"), "TERJUAL");
}

INSTANTIATE_TEST_SUITE_P(Modes, SaleSave, ::testing::Values("mysql5", "web"));

}  // namespace
}  // namespace gatewaytest
