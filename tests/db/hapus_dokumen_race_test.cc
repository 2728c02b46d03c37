// Two workstations, each with its own connection to the database: one deletes two invoices in one
// request (two purchases, or two sales on credit) and waits on the first one's stock, while the
// other pays the second. The delete sees that payment as it stands when it gets to the second
// invoice, not as the request's snapshot saw the payments before, and is refused whole: no
// payment is left pointing at an invoice that is gone.
#include <optional>

#include "global/config.h"
#include "global/global.h"
#include "relay_fixture.h"
#include "screens/transaksi/ChangeNotifier/tambah_hutang_change_notifier.h"
#include "support/simpan_dokumen.h"

namespace relaytest {
namespace {

struct Sisi {
  const char* mode;        // of the payment form
  const char* hapus;       // the delete command, before the invoice number
  const char* b, *d;       // the two invoices deleted together
  const char* pihak_d;     // the partner of invoice d
  const char* pesan;       // the refusal
  const char* sisa;        // invoice d's open amount and the partner's balance after the payment
};
const Sisi kPembelian{"hutang", "DELETE PEMBELIAN_BARANG#", "PB", "PD", "S2",
                      "Pembelian PD sudah ada pembayaran hutangnya: hapus dulu pembayarannya",
                      "select concat(hutang,' ',(select saldo_piutang from supplier where kode='S2')) from pembelian "
                      "where kode='PD'"};
const Sisi kPenjualan{"piutang", "DELETE PENJUALAN_BARANG_ANGSUR#", "JB", "JD", "P2",
                      "Penjualan JD sudah ada penerimaan piutangnya: hapus dulu penerimaannya",
                      "select concat(piutang,' ',(select saldo_piutang from pelanggan where kode='P2')) from penjualan "
                      "where kode='JD'"};
void PrintTo(const Sisi& s, std::ostream* os) { *os << s.mode; }

// Each side: invoice b of 10 kg rice, invoice d of 10 kg sugar, both open on credit, and an older
// invoice c paid before (its payment line sits between b and d in the payments' index).
const char* kFixture =
    "delete from kas;insert into kas (kode,nama,saldo,default_pembelian) values ('K1','Kas Besar',2000000,'True');"
    "insert into karyawan (kode,nama,level) values ('kasir','Kasir','ADMIN');"
    "insert into barang (kode,nama,satuan,toko) values ('B1','Beras','KG',20),('B2','Gula','KG',20);"
    "insert into supplier (kode,nama,saldo_piutang) values ('S1','Sumber',400000),('S2','Makmur',600000);"
    "insert into pembelian (kode,tanggal,jt,supplier,jumlah,hutang,lunas) values "
    "('PB','2024-05-01',30,'S1',400000,400000,'False'),('PD','2024-05-02',30,'S2',600000,600000,'False'),"
    "('PC','2024-04-01',30,'S1',100000,0,'True');"
    "insert into itempembelian (kode,kode_barang,nama_barang,satuan,isi,qty,qty_terima,harga_beli,subtotal) values "
    "('PB','B1','Beras','KG',1,10,10,40000,400000),('PD','B2','Gula','KG',1,10,10,60000,600000);"
    "insert into hutang (kode,tanggal,supplier,jumlah,kode_kas) values ('BH-0','2024-04-02','S1',100000,'K1');"
    "insert into itemhutang (kode,kode_hutang,jumlah) values ('BH-0','PC',100000);"
    "insert into pelanggan (kode,nama,saldo_piutang) values ('P1','Budi',400000),('P2','Ani',600000);"
    "insert into penjualan (kode,tanggal,jt,pelanggan,jumlah,piutang,lunas) values "
    "('JB','2024-05-01',30,'P1',400000,400000,'False'),('JD','2024-05-02',30,'P2',600000,600000,'False'),"
    "('JC','2024-04-01',30,'P1',100000,0,'True');"
    "insert into itempenjualan (kode,kode_barang,nama_barang,satuan,isi,qty,qty_terima,harga,subtotal,lokasistok) "
    "values ('JB','B1','Beras','KG',1,10,10,40000,400000,'toko'),('JD','B2','Gula','KG',1,10,10,60000,600000,'toko');"
    "insert into piutang (kode,tanggal,pelanggan,jumlah,kode_kas) values ('BP-0','2024-04-02','P1',100000,'K1');"
    "insert into itempiutang (kode,kode_piutang,jumlah) values ('BP-0','JC',100000)";

class HapusDokumenRace : public ::testing::TestWithParam<Sisi> {
 protected:
  void SetUp() override {
    vrtest::fresh_database(kFixture);
    username_program = "kasir";
    a = open_connection(Variant::Mysql5);
    b = open_connection(Variant::Mysql5);
    holder = open_connection(Variant::Mysql5);
  }
  void TearDown() override { username_program = ""; }

  std::shared_ptr<vr::relay::MysqlConnection> a, b, holder;
};

TEST_P(HapusDokumenRace, ADeleteOfTwoInvoicesSeesAPaymentMadeWhileItWaited) {
  const Sisi& s = GetParam();
  auto keadaan = [] {
    return vrtest::query_value("select group_concat(toko order by kode) from barang") + " " +
           vrtest::query_value("select count(*) from pembelian") + vrtest::query_value("select count(*) from penjualan");
  };
  const std::string sebelum = keadaan();

  // A third workstation holds the rice, so the delete waits between its two invoices.
  hold(holder, "START TRANSACTION");
  hold(holder, "update barang set toko=toko where kode='B1'");
  std::optional<vr::relay::RequestOutcome> hapus;
  vr::relay::run_request(a, {true, std::string(s.hapus) + s.b + ";" + s.hapus + s.d, {}}, {"kasir"},
                         [&](vr::relay::RequestOutcome o) { hapus = o; });
  ASSERT_TRUE(lock_waits(1));

  // Meanwhile the other workstation pays 100,000 of invoice d.
  TambahHutangChangeNotifier bayar(s.mode, "[baru]", sender_lewat(b));
  pump_until([&] { return !bayar.isLoading(); });
  ASSERT_FALSE(bayar.ada_error()) << bayar.pesan_error();
  bayar.pilih_pihak({s.pihak_d, "", "", "", ""});
  if (bayar.mode_hutang()) {
    Pembelian p;
    p.kode = s.d, p.tanggal = "2024-05-02", p.hutang = 600000;
    bayar.input_ke_itemhutang(p);
  } else {
    Penjualan p;
    p.kode = s.d, p.tanggal = "2024-05-02", p.piutang = 600000;
    bayar.input_ke_itempiutang(p);
  }
  ASSERT_EQ(bayar.ganti_jumlah(0, "100000"), "");
  ASSERT_EQ(vrtest::simpan_dokumen(bayar, bayar.konteks, bayar.sender()), "");

  hold(holder, "COMMIT");
  pump_until([&] { return hapus.has_value(); });
  ASSERT_TRUE(hapus.has_value());
  EXPECT_FALSE(hapus->ok);
  EXPECT_NE(hapus->reply.find(s.pesan), std::string::npos) << hapus->reply;
  // nothing of the delete stayed; the payment did
  EXPECT_EQ(keadaan(), sebelum);
  EXPECT_EQ(vrtest::query_value(s.sisa), "500000.00 500000.00");
}

INSTANTIATE_TEST_SUITE_P(Invoices, HapusDokumenRace, ::testing::Values(kPembelian, kPenjualan),
                         [](const auto& info) { return std::string(info.param.mode); });

}  // namespace
}  // namespace relaytest
