// What a payment's line keeps of its invoice (what it owed, its date) is what the invoice held as
// the payment's own request found it, locked, not the copy the form read when the line was added:
// through the relay (mode "mysql5") and the web gateway stand-in (mode "web"), with another
// workstation on a connection of its own paying the same invoice at the same moment, and with the
// workstation's database connection gone between the checks and the commit. After a save the form
// and its slip show what was stored.
#include <functional>
#include <memory>
#include <optional>

#include "gateway_fixture.h"
#include "global/config.h"
#include "global/global.h"
#include "relay_fixture.h"
#include "screens/transaksi/ChangeNotifier/tambah_hutang_change_notifier.h"
#include "screens/transaksi/dokumen.h"
#include "screens/transaksi/slip_dokumen.h"
#include "support/proksi.h"
#include "support/simpan_dokumen.h"

namespace gatewaytest {
namespace {

using namespace std::chrono_literals;

// One invoice of 500,000 on each side: a purchase owed to S1, a sale on credit owed by P1.
const char* kFixture =
    "insert into cabang (kode,nama) values ('C01','Pusat');"
    "delete from kas;insert into kas (kode,nama,saldo,default_pembelian) values ('K1','Kas Besar',1000000,'True');"
    "insert into supplier (kode,nama,saldo_piutang) values ('S1','Sumber',500000);"
    "insert into pelanggan (kode,nama,saldo_piutang) values ('P1','Ani',500000);"
    "insert into pembelian (kode,tanggal,jt,supplier,jumlah,hutang,lunas) values "
    "('PB','2026-05-01',30,'S1',500000,500000,'False');"
    "insert into penjualan (kode,tanggal,jt,pelanggan,jumlah,piutang,lunas,kode_kas) values "
    "('PJ','2026-05-02',30,'P1',500000,500000,'False','K1');";

// A side: the form's mode, its invoice and where it owes, the lines' table and their copy of it.
struct Sisi {
  const char* mode;
  const char* faktur;
  const char* tabel;       // the invoice's table
  const char* kolom;       // its open amount
  const char* item;        // the lines' table
  const char* kolom_sisa;  // the line's copy of what the invoice owed
  const char* cek;         // a text of the statement that checks the invoices
  const char* kas;         // the cash account after both payments (1,000,000 before)
};
const Sisi kSisi[] = {
    {"hutang", "PB", "pembelian", "hutang", "itemhutang", "jumlah_hutang", "f.kode=i.kode_hutang", "550000.00"},
    {"piutang", "PJ", "penjualan", "piutang", "itempiutang", "jumlah_piutang", "f.kode=i.kode_piutang", "1450000.00"},
};

// What the invoice owes now.
std::string sisa_faktur(const Sisi& s) {
  return vrtest::query_value(std::string("select ") + s.kolom + " from " + s.tabel + " where kode='" + s.faktur + "'");
}

// Every figure a payment moves, and its rows.
std::string keadaan() {
  return potret({"select kode,saldo from kas", "select saldo_piutang from supplier", "select saldo_piutang from pelanggan",
                 "select hutang,lunas from pembelian", "select piutang,lunas from penjualan",
                 "select count(*) from hutang", "select count(*) from itemhutang", "select count(*) from piutang",
                 "select count(*) from itempiutang"});
}

class FakturDibaca : public GatewayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  bool web() const { return std::string(GetParam()) == "web"; }

  void SetUp() override {
    // the workstation's database connection (the relay's, or the stand-in's) goes through a proxy
    proksi_db = std::make_unique<vrtest::ProksiDatabase>(web());
    standin_args = proksi_db->argumen_standin();
    start(GetParam(), kFixture);
    kode_cabang = web() ? "C01" : "";
    auto langsung = relaytest::program_settings();
    langsung.port = static_cast<unsigned>(vrtest::db_port());
    lain = relaytest::open_connection(vr::relay::Variant::Mysql5, langsung);
    holder = relaytest::open_connection(vr::relay::Variant::Mysql5, langsung);
  }
  void TearDown() override {
    kode_cabang = "";
    GatewayTest::TearDown();
    proksi_db.reset();
  }

  // A form of `s` on `kirim` with the invoice added as its search read it (500,000 owed) and
  // `jumlah` typed as the amount paid.
  static std::unique_ptr<TambahHutangChangeNotifier> form(const Sisi& s, EditorSender kirim, const char* jumlah) {
    auto m = std::make_unique<TambahHutangChangeNotifier>(s.mode, "[baru]", std::move(kirim));
    EXPECT_TRUE(vrtest::loop_until([&] { return !m->isLoading(); }, 20s));
    EXPECT_FALSE(m->ada_error()) << m->pesan_error();
    m->kode_kas = "K1";
    if (m->mode_hutang()) {
      m->pilih_pihak({"S1", "Sumber", "", "", ""});
      Pembelian p;
      p.kode = "PB", p.tanggal = "2026-05-01", p.hutang = 500000;
      m->input_ke_itemhutang(p);
    } else {
      m->pilih_pihak({"P1", "Ani", "", "", ""});
      Penjualan p;
      p.kode = "PJ", p.tanggal = "2026-05-02", p.piutang = 500000;
      m->input_ke_itempiutang(p);
    }
    EXPECT_EQ(m->ganti_jumlah(0, jumlah), "");
    return m;
  }

  // What the line of payment `kode` keeps as its invoice's open amount.
  static std::string disimpan(const Sisi& s, const std::string& kode) {
    return vrtest::query_value(std::string("select ") + s.kolom_sisa + " from " + s.item + " where kode='" + kode + "'");
  }
  // The open amount on the form's line and in its slip.
  static double sisa_form(const TambahHutangChangeNotifier& m) {
    return m.mode_hutang() ? m.item_hutang.at(0).sisa : m.item_piutang.at(0).sisa;
  }
  static std::string slip(const TambahHutangChangeNotifier& m) {
    return slip_dokumen::pembayaran(slip_dokumen::kop(m.konteks), m, "Pihak");
  }

  std::unique_ptr<vrtest::ProksiDatabase> proksi_db;
  std::shared_ptr<vr::relay::MysqlConnection> lain, holder;  // another workstation; one holding rows
};

// Both workstations read the invoice owing 500,000; the other pays 200,000, this one 250,000, the
// two requests under way at once (a third holds the invoice until both wait for it). The other's
// comes first: this one's line keeps the 300,000 the invoice owed when it was booked, and its form
// and slip show that, not the 500,000 the form read.
TEST_P(FakturDibaca, ALineKeepsWhatTheInvoiceOwedWhenItsPaymentWasBooked) {
  for (const Sisi& s : kSisi) {
    SCOPED_TRACE(s.mode);
    auto ini = form(s, gateway_sender(), "250000");
    auto dia = form(s, relaytest::sender_lewat(lain), "200000");
    relaytest::hold(holder, "START TRANSACTION");
    relaytest::hold(holder, std::string("select 1 from ") + s.tabel + " where kode='" + s.faktur + "' for update");
    std::optional<std::string> r_ini, r_dia;
    dokumen::Penyimpan p_ini, p_dia;
    ASSERT_TRUE(p_dia.simpan(*dia, dia->konteks, dia->sender(), [&](const std::string& p) { r_dia = p; }));
    ASSERT_TRUE(relaytest::lock_waits(1));
    ASSERT_TRUE(p_ini.simpan(*ini, ini->konteks, ini->sender(), [&](const std::string& p) { r_ini = p; }));
    ASSERT_TRUE(relaytest::lock_waits(2));
    relaytest::hold(holder, "COMMIT");
    ASSERT_TRUE(vrtest::loop_until([&] { return r_ini && r_dia; }, 30s));
    ASSERT_EQ(*r_dia, "");
    ASSERT_EQ(*r_ini, "");

    EXPECT_EQ(disimpan(s, dia->kode()), "500000.00");
    EXPECT_EQ(disimpan(s, ini->kode()), "300000.00");
    EXPECT_EQ(sisa_faktur(s), "50000.00");
    EXPECT_EQ(vrtest::query_value("select saldo from kas"), s.kas);
    EXPECT_EQ(sisa_form(*ini), 300000);
    EXPECT_TRUE(ini->sisa_terbaca());
    const std::string nota = slip(*ini);
    EXPECT_NE(nota.find("** Sisa 300,000     Bayar 250,000"), std::string::npos) << nota;
    EXPECT_EQ(nota.find("500,000"), std::string::npos) << nota;
    vrtest::exec_sql("update kas set saldo=1000000");
  }
}

// The workstation's connection goes right after the statement that read the invoice for the line,
// or right after the check of the invoices, before the commit: nothing of the payment is stored (no
// line keeps a figure, no balance moved). The next press stores it once, its line keeping what the
// invoice owes by then (another workstation paid 200,000 of it meanwhile).
TEST_P(FakturDibaca, APaymentCutBetweenItsChecksAndItsCommitStoresNothingThenOnceWithTheOpenAmountThen) {
  for (const Sisi& s : kSisi) {
    SCOPED_TRACE(s.mode);
    auto ini = form(s, gateway_sender(), "250000");
    auto dia = form(s, relaytest::sender_lewat(lain), "200000");
    ASSERT_EQ(vrtest::simpan_dokumen(*dia, dia->konteks, dia->sender()), "");
    dokumen::Penyimpan p;
    for (const std::string& sesudah : {std::string("insert into ") + s.item, std::string(s.cek)}) {
      SCOPED_TRACE(sesudah);
      const std::string sebelum = keadaan();
      const int putus = (*proksi_db)->putus();
      (*proksi_db)->putus_sesudah(sesudah);
      std::optional<std::string> pesan;
      p.simpan(*ini, ini->konteks, ini->sender(), [&](const std::string& x) { pesan = x; });
      ASSERT_TRUE(vrtest::loop_until([&] { return pesan.has_value(); }, 30s));
      EXPECT_EQ((*proksi_db)->putus(), putus + 1);
      EXPECT_NE(*pesan, "");
      EXPECT_EQ(keadaan(), sebelum);  // undone whole
      EXPECT_EQ(vrtest::query_value(std::string("select count(*) from ") + s.item + " where kode='" + ini->kode() + "'"),
                "0");
    }
    std::optional<std::string> pesan;
    p.simpan(*ini, ini->konteks, ini->sender(), [&](const std::string& x) { pesan = x; });
    ASSERT_TRUE(vrtest::loop_until([&] { return pesan.has_value(); }, 30s));
    ASSERT_EQ(*pesan, "");
    EXPECT_EQ(disimpan(s, ini->kode()), "300000.00");
    EXPECT_EQ(sisa_faktur(s), "50000.00");
    EXPECT_EQ(sisa_form(*ini), 300000);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, FakturDibaca, ::testing::Values("mysql5", "web"));

}  // namespace
}  // namespace gatewaytest
