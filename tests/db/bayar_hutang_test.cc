// Payments of payables and receipts of receivables end to end, through the relay (mode "mysql5")
// and the web gateway stand-in (mode "web"): invoice A paid in full and B in part, then B's rest
// in a second document; the cash account, the partner's balance, each invoice's open amount and
// paid mark after each; the lists' delete taking each document back exactly; bad amounts refused
// with nothing written. In every connection mode: a payment of an invoice that another workstation
// paid after the form read it is refused whole by the database.
#include <optional>

#include "gateway_fixture.h"
#include "global/global.h"
#include "screens/transaksi/ChangeNotifier/tambah_hutang_change_notifier.h"
#include "support/simpan_dokumen.h"

namespace gatewaytest {
namespace {

const char* kFixture =
    "delete from kas;insert into kas (kode,nama,saldo,default_pembelian) values ('K1','Kas Besar',2000000,'True'),"
    "('K0','Bank',0,'False');"
    "insert into supplier (kode,nama,alamat,saldo_piutang) values ('S1','Sumber Makmur','Jl. Pasar 1',1000000);"
    "insert into pembelian (kode,tanggal,supplier,jumlah,hutang,lunas) values "
    "('PA','2024-05-01','S1',300000,300000,'False'),('PB','2024-05-02','S1',500000,500000,'False'),"
    "('PC','2024-05-03','S1',90000,90000,'False');"
    "insert into pelanggan (kode,nama,alamat,saldo_piutang) values ('P1','Bu Ani','Jl. Mawar 2',1000000);"
    "insert into penjualan (kode,tanggal,jt,pelanggan,jumlah,piutang,lunas) values "
    "('PA','2024-05-01',30,'P1',300000,300000,'False'),('PB','2024-05-02',30,'P1',500000,500000,'False'),"
    "('PC','2024-05-03',30,'P1',90000,90000,'False');";

// Quotes, backslashes and ";" stay text.
const char* kCatatan = "giro 'BCA' \"x\" \\; lunas";

struct Sisi {
  const char* mode;
  const char* dokumen, *item, *pihak_kolom, *pihak_tabel, *faktur;
  double arah_kas;  // +1: the cash account gets the money
};
const Sisi kHutang{"hutang", "hutang", "itemhutang", "supplier", "supplier", "pembelian", -1};
const Sisi kPiutang{"piutang", "piutang", "itempiutang", "pelanggan", "pelanggan", "penjualan", +1};

class BayarHutang : public GatewayTest, public ::testing::WithParamInterface<std::tuple<const char*, bool>> {
 protected:
  const Sisi& sisi() const { return std::get<1>(GetParam()) ? kHutang : kPiutang; }
  void SetUp() override { start(std::get<0>(GetParam()), kFixture); }

  std::unique_ptr<TambahHutangChangeNotifier> buka() {
    auto m = std::make_unique<TambahHutangChangeNotifier>(sisi().mode, "[baru]");
    EXPECT_TRUE(vrtest::loop_until([&] { return !m->isLoading(); }, std::chrono::seconds(20)));
    EXPECT_FALSE(m->ada_error()) << m->pesan_error();
    return m;
  }

  void tambah(TambahHutangChangeNotifier& m, const std::string& kode, const std::string& tanggal, double sisa) {
    if (m.mode_hutang()) {
      Pembelian p;
      p.kode = kode, p.tanggal = tanggal, p.hutang = sisa;
      m.input_ke_itemhutang(p);
    } else {
      Penjualan p;
      p.kode = kode, p.tanggal = tanggal, p.piutang = sisa;
      m.input_ke_itempiutang(p);
    }
  }

  // The save as the form runs it: "" once stored, else the message shown.
  std::string simpan(TambahHutangChangeNotifier& m) { return vrtest::simpan_dokumen(m, m.konteks, m.sender()); }

  // Every figure a payment moves, and its rows.
  std::string keadaan() const {
    const Sisi& s = sisi();
    std::string out;
    for (const std::string& sql :
         {std::string("select kode,saldo from kas order by kode"),
          "select kode,saldo_piutang from " + std::string(s.pihak_tabel) + " order by kode",
          "select kode," + std::string(s.mode) + ",lunas from " + s.faktur + " order by kode",
          "select count(*) from " + std::string(s.dokumen), "select count(*) from " + std::string(s.item)})
      for (const auto& row : vrtest::query_sql(sql)) {
        for (const auto& c : row) out += c + "|";
        out += "\n";
      }
    return out;
  }

  std::string v(const std::string& sql) const { return vrtest::query_value(sql); }
};

TEST_P(BayarHutang, PaidInPartThenInFullAndEachDeleteRestoresEveryBalance) {
  const Sisi& s = sisi();
  const std::string awal = keadaan();
  auto m = buka();
  const std::string K = m->kode();
  ASSERT_FALSE(K.empty());
  EXPECT_EQ(v("select count(*) from request where kode='" + K + "'"), "1");
  EXPECT_EQ(m->kode_kas, "K1");  // the account purchases pay from
  EXPECT_EQ(m->tanggal, tanggal_sekarang());

  m->pilih_pihak({s.pihak_tabel == std::string("supplier") ? "S1" : "P1", "", "", "Jl. 'Baru'", ""});
  m->keterangan = kCatatan;
  tambah(*m, "PA", "2024-05-01", 300000);
  tambah(*m, "PB", "2024-05-02", 500000);
  ASSERT_EQ(m->ganti_jumlah(1, "200000"), "");
  ASSERT_EQ(m->total, 500000);
  ASSERT_EQ(simpan(*m), "");

  const std::string pihak = s.pihak_tabel == std::string("supplier") ? "S1" : "P1";
  EXPECT_EQ(vrtest::query_sql(std::string("select tanggal,") + s.pihak_kolom + ",alamat,jumlah,kode_kas,ket,operator from " +
                              s.dokumen + " where kode='" + K + "'"),
            (vrtest::Rows{{tanggal_sekarang(), pihak, "Jl. 'Baru'", "500000.00", "K1", kCatatan, "kasir"}}));
  EXPECT_EQ(vrtest::query_sql("select " + std::string(s.mode == std::string("hutang") ? "kode_hutang,tgl_hutang,jumlah_hutang"
                                                                                         : "kode_piutang,tgl_piutang,jumlah_piutang") +
                              ",`return`,jumlah from " + s.item + " where kode='" + K + "' order by id"),
            (vrtest::Rows{{"PA", "2024-05-01", "300000.00", "0.00", "300000.00"},
                          {"PB", "2024-05-02", "500000.00", "0.00", "200000.00"}}));
  const std::string sisa = std::string("select ") + s.mode + ",lunas from " + s.faktur + " where kode=";
  EXPECT_EQ(vrtest::query_sql(sisa + "'PA'"), (vrtest::Rows{{"0.00", "True"}}));
  EXPECT_EQ(vrtest::query_sql(sisa + "'PB'"), (vrtest::Rows{{"300000.00", "False"}}));
  EXPECT_EQ(vrtest::query_sql(sisa + "'PC'"), (vrtest::Rows{{"90000.00", "False"}}));
  EXPECT_EQ(v("select saldo from kas where kode='K1'"), s.arah_kas > 0 ? "2500000.00" : "1500000.00");
  EXPECT_EQ(v(std::string("select saldo_piutang from ") + s.pihak_tabel + " where kode='" + pihak + "'"), "500000.00");
  EXPECT_EQ(v("select count(*) from request where kode='" + K + "'"), "0");
  const std::string setelah_satu = keadaan();

  // the next document: a new number, no partner and no lines; B's rest from the other account
  m->berikutnya();
  ASSERT_TRUE(vrtest::loop_until([&] { return !m->isLoading(); }, std::chrono::seconds(20)));
  const std::string K2 = m->kode();
  ASSERT_NE(K2, K);
  EXPECT_FALSE(m->ada_pihak());
  EXPECT_EQ(m->jumlah_line(), 0u);
  EXPECT_EQ(m->keterangan, kCatatan);
  m->pilih_pihak({pihak, "", "", "", ""});
  m->kode_kas = "K0";
  m->keterangan = "";
  tambah(*m, "PB", "2024-05-02", 300000);
  ASSERT_EQ(simpan(*m), "");
  EXPECT_EQ(vrtest::query_sql(sisa + "'PB'"), (vrtest::Rows{{"0.00", "True"}}));
  EXPECT_EQ(v("select saldo from kas where kode='K0'"), s.arah_kas > 0 ? "300000.00" : "-300000.00");
  EXPECT_EQ(v("select saldo from kas where kode='K1'"), s.arah_kas > 0 ? "2500000.00" : "1500000.00");
  EXPECT_EQ(v(std::string("select saldo_piutang from ") + s.pihak_tabel + " where kode='" + pihak + "'"), "200000.00");

  // the lists' delete: the second document, then the first, each back to the figures before it
  EXPECT_EQ(send(bayar_hutang::batch_hapus(s.mode, {K2}), true), "OK");
  EXPECT_EQ(keadaan(), setelah_satu);
  EXPECT_EQ(send(bayar_hutang::batch_hapus(s.mode, {K}), true), "OK");
  EXPECT_EQ(keadaan(), awal);
}

TEST_P(BayarHutang, TwoDocumentsOnTheSameInvoiceDeletedTogetherGiveBackBoth) {
  const Sisi& s = sisi();
  const std::string pihak = s.pihak_tabel == std::string("supplier") ? "S1" : "P1";
  const std::string awal = keadaan();
  std::vector<std::string> kode;
  for (double bayar : {50000.0, 40000.0}) {
    auto m = buka();
    m->pilih_pihak({pihak, "", "", "", ""});
    tambah(*m, "PC", "2024-05-03", bayar == 50000 ? 90000 : 40000);
    ASSERT_EQ(m->ganti_jumlah(0, double_to_string_english(bayar)), "");
    ASSERT_EQ(simpan(*m), "");
    kode.push_back(m->kode());
  }
  EXPECT_EQ(vrtest::query_sql(std::string("select ") + s.mode + ",lunas from " + s.faktur + " where kode='PC'"),
            (vrtest::Rows{{"0.00", "True"}}));
  EXPECT_EQ(send(bayar_hutang::batch_hapus(s.mode, kode), true), "OK");
  // the form's numbers are given back when it is left; here the notifiers simply went
  vrtest::query_sql("delete from request");
  EXPECT_EQ(keadaan(), awal);
}

TEST_P(BayarHutang, BadAmountsAndMissingPartsAreRefusedWithNothingWritten) {
  const Sisi& s = sisi();
  const std::string pihak = s.pihak_tabel == std::string("supplier") ? "S1" : "P1";
  const std::string awal = keadaan();
  auto m = buka();
  m->kode_kas = "";
  auto tolak = [&](const std::string& pesan) { EXPECT_EQ(simpan(*m), pesan); };
  tolak(s.mode == std::string("hutang") ? "Pilih dulu kas" : "Pilih dulu kas");
  m->kode_kas = "K1";
  tolak(s.mode == std::string("hutang") ? "Pilih dulu supplier" : "Pilih dulu pelanggan");
  m->pilih_pihak({pihak, "", "", "", ""});
  tolak(std::string("Belum ada faktur yang ") + (s.mode == std::string("hutang") ? "dibayar" : "diterima"));
  tambah(*m, "PA", "2024-05-01", 300000);

  // typed amounts the line does not take
  for (const char* teks : {"abc", "1e9", "-5", "1234567890123456789012345678901234567890", "300001"})
    EXPECT_NE(m->ganti_jumlah(0, teks), "") << teks;
  EXPECT_EQ(m->total, 300000);
  // an emptied cell counts 0, which the save refuses
  ASSERT_EQ(m->ganti_jumlah(0, ""), "");
  EXPECT_EQ(m->total, 0);
  tolak("Jumlah faktur PA harus lebih dari 0");
  // an amount above what is owed, however it got there
  (m->mode_hutang() ? m->item_hutang[0].jumlah : m->item_piutang[0].jumlah) = 300001;
  m->kalkulasikan();
  tolak(std::string("Jumlah faktur PA melebihi sisa ") + s.mode + " (" + double_to_string_formatted(300000) + ")");
  EXPECT_EQ(keadaan(), awal);
}

// Two workstations with the same invoices on their forms, each as owed when its lines were added.
class BayarBersamaan : public BayarHutang {};

TEST_P(BayarBersamaan, APaymentOfMoreThanIsOwedNowIsRefusedWholeAndSaysWhichInvoice) {
  const Sisi& s = sisi();
  const std::string pihak = s.pihak_tabel == std::string("supplier") ? "S1" : "P1";
  auto a = buka(), b = buka();
  a->pilih_pihak({pihak, "", "", "", ""});
  tambah(*a, "PB", "2024-05-02", 500000);
  ASSERT_EQ(a->ganti_jumlah(0, "400000"), "");
  b->pilih_pihak({pihak, "", "", "", ""});
  tambah(*b, "PA", "2024-05-01", 300000);
  tambah(*b, "PB", "2024-05-02", 500000);
  tambah(*b, "PC", "2024-05-03", 90000);
  ASSERT_EQ(b->ganti_jumlah(1, "200000"), "");

  ASSERT_EQ(simpan(*a), "");
  // an invoice nobody paid yet, deleted meanwhile
  vrtest::exec_sql(std::string("delete from ") + s.faktur + " where kode='PC'");
  const std::string setelah_a = keadaan();

  EXPECT_EQ(simpan(*b), std::string("Sisa ") + s.mode + " faktur PB tinggal " + double_to_string_formatted(100000) +
                             " (sudah " + (b->mode_hutang() ? "dibayar" : "diterima") +
                             " dari tempat lain), kurang dari jumlah " + double_to_string_formatted(200000) +
                             "\nFaktur PC sudah dihapus dari tempat lain"
                             "\nTidak ada yang disimpan: perbaiki barisnya lalu simpan lagi");
  // nothing of the refused save: PA unpaid, cash, balance and rows as the first save left them
  EXPECT_EQ(keadaan(), setelah_a);
  EXPECT_EQ(v(std::string("select count(*) from ") + s.dokumen), "1");
  EXPECT_EQ(v("select count(*) from request where kode='" + b->kode() + "'"), "1") << "the number stays reserved";
  EXPECT_FALSE(b->isLoading());
  // the line shows what is owed now and takes no more than that
  EXPECT_EQ(b->mode_hutang() ? b->item_hutang[1].sisa : b->item_piutang[1].sisa, 100000);
  EXPECT_NE(b->ganti_jumlah(1, "200000"), "");
  ASSERT_EQ(b->ganti_jumlah(1, "100000"), "");
  b->hapus_baris(2);
  ASSERT_EQ(simpan(*b), "");
  EXPECT_EQ(vrtest::query_sql(std::string("select kode,") + s.mode + ",lunas from " + s.faktur + " order by kode"),
            (vrtest::Rows{{"PA", "0.00", "True"}, {"PB", "0.00", "True"}}));
}

INSTANTIATE_TEST_SUITE_P(AllModes, BayarBersamaan,
                         ::testing::Combine(::testing::Values("web", "p2p", "mysql4", "mysql5"), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) ? "_hutang" : "_piutang");
                         });

INSTANTIATE_TEST_SUITE_P(Modes, BayarHutang,
                         ::testing::Combine(::testing::Values("mysql5", "web"), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) ? "_hutang" : "_piutang");
                         });

}  // namespace
}  // namespace gatewaytest
