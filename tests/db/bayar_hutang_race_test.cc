// Two workstations, each with its own connection to the database, paying the same purchase invoice
// at the same moment: the payment the invoice can no longer carry is refused whole, so the invoice
// never owes less than 0 and exactly one payment is stored.
#include <optional>

#include "global/config.h"
#include "global/global.h"
#include "global/relay/statement_runner.h"
#include "relay_fixture.h"
#include "screens/transaksi/ChangeNotifier/tambah_hutang_change_notifier.h"

namespace relaytest {
namespace {

class BayarHutangRace : public ::testing::Test {
 protected:
  void SetUp() override {
    vrtest::fresh_database(
        "delete from kas;insert into kas (kode,nama,saldo,default_pembelian) values ('K1','Kas Besar',2000000,'True');"
        "insert into supplier (kode,nama,saldo_piutang) values ('S1','Sumber Makmur',1000000);"
        "insert into pembelian (kode,tanggal,supplier,jumlah,hutang,lunas) values "
        "('PB','2024-05-02','S1',500000,500000,'False');"
        "insert into karyawan (kode,nama,level) values ('kasir','Kasir','ADMIN')");
    username_program = "kasir";
    a = open_connection(Variant::Mysql5);
    b = open_connection(Variant::Mysql5);
    holder = open_connection(Variant::Mysql5);
  }
  void TearDown() override { username_program = ""; }

  // A payment form whose requests run on `conn`, as on a workstation of its own, with 300,000 of
  // PB on its one line.
  static std::unique_ptr<TambahHutangChangeNotifier> form(std::shared_ptr<vr::relay::MysqlConnection> conn) {
    auto sender = [conn](const std::string& text, bool execute, ServerReply done) {
      std::string error;
      std::optional<vr::relay::Request> r = execute ? vr::relay::Request{true, text, {}} : vr::relay::parse_request(text, error);
      ASSERT_TRUE(r) << error;
      vr::relay::run_request(conn, *r, {"kasir"}, [done, execute](vr::relay::RequestOutcome o) {
        done(Reply::answered(o.reply, execute));
      });
    };
    auto m = std::make_unique<TambahHutangChangeNotifier>("hutang", "[baru]", sender);
    pump_until([&] { return !m->isLoading(); });
    EXPECT_FALSE(m->ada_error()) << m->pesan_error();
    m->pilih_pihak({"S1", "", "", "", ""});
    Pembelian p;
    p.kode = "PB", p.tanggal = "2024-05-02", p.hutang = 500000;
    m->input_ke_itemhutang(p);
    EXPECT_EQ(m->ganti_jumlah(0, "300000"), "");
    return m;
  }

  void hold(const std::string& sql) { relaytest::hold(holder, sql); }

  std::shared_ptr<vr::relay::MysqlConnection> a, b, holder;
};

TEST_F(BayarHutangRace, OfTwoPaymentsAtTheSameMomentOnlyTheOneTheInvoiceCarriesIsStored) {
  auto pa = form(a), pb = form(b);
  // A third workstation holds the invoice, so that both saves are under way when it lets go.
  hold("START TRANSACTION");
  hold("update pembelian set hutang=hutang where kode='PB'");
  std::optional<std::string> ra, rb;
  dokumen::Penyimpan sa, sb;
  ASSERT_TRUE(sa.simpan(*pa, pa->konteks, pa->sender(), [&](const std::string& p) { ra = p; }));
  ASSERT_TRUE(sb.simpan(*pb, pb->konteks, pb->sender(), [&](const std::string& p) { rb = p; }));
  ASSERT_TRUE(lock_waits(2));
  hold("COMMIT");
  pump_until([&] { return ra && rb; });
  ASSERT_TRUE(ra && rb);

  EXPECT_NE(ra->empty(), rb->empty()) << *ra << " / " << *rb;
  const std::string& refused = ra->empty() ? *rb : *ra;
  EXPECT_EQ(refused, "Sisa hutang faktur PB tinggal " + double_to_string_formatted(200000) +
                              " (sudah dibayar dari tempat lain), kurang dari jumlah " +
                              double_to_string_formatted(300000) +
                              "\nTidak ada yang disimpan: perbaiki barisnya lalu simpan lagi");
  EXPECT_EQ(vrtest::query_sql("select hutang,lunas from pembelian where kode='PB'"), (vrtest::Rows{{"200000.00", "False"}}));
  EXPECT_EQ(vrtest::query_value("select count(*) from hutang"), "1");
  EXPECT_EQ(vrtest::query_value("select count(*) from itemhutang"), "1");
  EXPECT_EQ(vrtest::query_value("select saldo from kas where kode='K1'"), "1700000.00");
  EXPECT_EQ(vrtest::query_value("select saldo_piutang from supplier where kode='S1'"), "700000.00");
  // the refused form keeps its number reserved, and its line shows what is owed now
  const TambahHutangChangeNotifier& kalah = ra->empty() ? *pb : *pa;
  EXPECT_EQ(vrtest::query_value("select count(*) from request where kode='" + kalah.kode() + "'"), "1");
  EXPECT_EQ(kalah.item_hutang.at(0).sisa, 200000);
}

}  // namespace
}  // namespace relaytest
