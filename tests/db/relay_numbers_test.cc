#include <nlohmann/json.hpp>

#include <set>

#include "global/relay/kode_baru.h"
#include "global/relay/statement_runner.h"
#include "relay_fixture.h"

namespace relaytest {
namespace {

class RelayNumbers : public RelayTest, public ::testing::WithParamInterface<Variant> {
 protected:
  void SetUp() override { start(GetParam()); }

  // The one cell of the reply to one number request.
  std::string number(const std::string& statement) {
    std::string reply = ask(q(statement, "kodebaru"));
    auto j = nlohmann::json::parse(reply, nullptr, false);
    if (j.is_discarded()) return "<" + reply + ">";
    return j["kodebaru"]["data"][0][0];
  }
  const vr::relay::Today today = vr::relay::Today::local();
};

TEST_P(RelayNumbers, SalesNumberContinuesTodaysCounterForAPrefixOfAnyLength) {
  for (std::string prefix : {"PJT", "T", "TOKO-PUSAT"}) {
    SCOPED_TRACE(prefix);
    std::string stem = prefix + "-" + today.ddMMyy;
    vrtest::exec_sql("delete from faktur_terakhir; delete from request_faktur_penjualan;"
                     "update setup_perusahaan set kd_penjualan_toko='" + prefix + "'");
    EXPECT_EQ(number("SELECT KODE PENJUALAN BARU"), stem + "001");  // first sale of the day
    vrtest::exec_sql("insert into faktur_terakhir (faktur, tanggal) values ('" + stem + "007', '" + today.iso + "');"
                     "insert into request_faktur_penjualan (kode) values ('" + stem + "008')");
    EXPECT_EQ(number("  select kode penjualan baru "), stem + "009");
    EXPECT_EQ(vrtest::query_sql("select tanggal, operator, hid from request_faktur_penjualan where kode='" + stem + "009'"),
              (vrtest::Rows{{today.iso, "kasir1", "P2P"}}));
  }
}

// The counter goes on after the greatest number of the day, wherever it stands: a record behind
// the stored sales never hands out a number below them.
TEST_P(RelayNumbers, SalesNumbersOfTheDayNeverGoBack) {
  const std::string stem = "PJT-" + today.ddMMyy;
  vrtest::exec_sql("insert into faktur_terakhir (faktur, tanggal) values ('" + stem + "001', '" + today.iso + "');"
                   "insert into penjualan (kode, tanggal) values ('" + stem + "003', '" + today.iso + "'), ('" + stem +
                   "004', '" + today.iso + "'), ('PJT-010101999', '2001-01-01')");
  EXPECT_EQ(number("SELECT KODE PENJUALAN BARU"), stem + "005");
  EXPECT_EQ(number("SELECT KODE PENJUALAN BARU"), stem + "006");  // 005 is reserved
  // past counter 999 the record of the day carries the count
  vrtest::exec_sql("update faktur_terakhir set faktur='" + stem + "1000'");
  EXPECT_EQ(number("SELECT KODE PENJUALAN BARU"), stem + "1001");
  // a number of another day recorded for today counts for nothing
  vrtest::exec_sql("delete from penjualan; delete from request_faktur_penjualan; update faktur_terakhir set faktur='PJT-311299999'");
  EXPECT_EQ(number("SELECT KODE PENJUALAN BARU"), stem + "001");
}

TEST_P(RelayNumbers, PayableNumberTakesPrefixFromSetupAndSkipsNumbersInUse) {
  vrtest::exec_sql("insert into hutang (kode) values ('BYRH-010126005');"
                   "insert into request (kode) values ('BYRH-" + today.ddMMyy + "006')");
  EXPECT_EQ(number("SELECT KODE BAYARHUTANG BARU"), "BYRH-" + today.ddMMyy + "007");
  EXPECT_EQ(vrtest::query_value("select count(*) from request where kode='BYRH-" + today.ddMMyy + "007'"), "1");
}

TEST_P(RelayNumbers, EveryOtherDocumentGetsAReservedNumber) {
  vrtest::exec_sql("insert into pembelian (kode) values ('PBL-010126041')");
  auto reply = nlohmann::json::parse(ask(q(
      "SELECT KODE PEMBELIAN BARU;SELECT KODE BAYARPIUTANG BARU;SELECT KODE MUTASIBARANG BARU;"
      "SELECT KODE MUTASIKAS BARU;SELECT KODE PEMASUKAN BARU;SELECT KODE PENGELUARAN BARU",
      "a;b;c;d;e;f")));
  std::vector<std::string> expected = {"PBL-" + today.ddMMyy + "042", "BPT-" + today.ddMMyy + "001",
                                       "MTB-" + today.ddMMyy + "001", "MTK-" + today.ddMMyy + "001",
                                       "PMS-" + today.ddMMyy + "001", "PGL-" + today.ddMMyy + "001"};
  std::vector<std::string> got;
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) got.push_back(reply[name]["data"][0][0]);
  EXPECT_EQ(got, expected);
  EXPECT_EQ(vrtest::query_value("select count(*) from request"), "6");
}

TEST_P(RelayNumbers, MasterCodeIsTheNextFreeEightDigitCode) {
  vrtest::exec_sql("insert into pelanggan (kode) values ('00000001'), ('00000002');"
                   "insert into supplier (kode) values ('00000005');"
                   "insert into faktur_terakhir_all (kode, tabel) values (4, 'supplier')");
  EXPECT_EQ(number("SELECT KODE_BARU#pelanggan"), "00000003");
  EXPECT_EQ(vrtest::query_value("select kode from faktur_terakhir_all where tabel='pelanggan'"), "3");
  EXPECT_EQ(number("SELECT KODE_BARU#supplier"), "00000006");  // 5 is in use
  EXPECT_EQ(number("SELECT KODE_BARU#barang"), "00000001");
}

TEST_P(RelayNumbers, ClientsAskingAtOnceGetDifferentNumbers) {
  // Eight clients of this relay and eight requests of a second workstation, all at once.
  auto other = open_connection(GetParam());
  std::vector<std::string> numbers;
  int other_done = 0;
  for (int i = 0; i < 8; ++i)
    vr::relay::run_envelope(other, q("SELECT KODE PENJUALAN BARU", "kodebaru"), {"kasir2"},
                            [&](vr::relay::RequestOutcome out) {
                              ASSERT_TRUE(out.ok) << out.reply;
                              numbers.push_back(nlohmann::json::parse(out.reply)["kodebaru"]["data"][0][0]);
                              ++other_done;
                            });
  auto replies = off_loop([&] {
    std::vector<std::future<std::string>> clients;
    for (int i = 0; i < 8; ++i)
      clients.push_back(std::async(std::launch::async, [&] {
        return exchange(vr::relay::relay_port(), {q("SELECT KODE PENJUALAN BARU", "kodebaru") + "\r\n"});
      }));
    std::vector<std::string> out;
    for (auto& c : clients) out.push_back(c.get());
    return out;
  });
  pump_until([&] { return other_done == 8; });
  for (const auto& r : replies) numbers.push_back(nlohmann::json::parse(r)["kodebaru"]["data"][0][0]);
  EXPECT_EQ(std::set<std::string>(numbers.begin(), numbers.end()).size(), 16u);
  EXPECT_EQ(vrtest::query_value("select count(*) from request_faktur_penjualan"), "16");
}

INSTANTIATE_TEST_SUITE_P(Variants, RelayNumbers, ::testing::Values(Variant::Mysql4, Variant::Mysql5),
                         [](const auto& info) { return info.param == Variant::Mysql4 ? "mysql4" : "mysql5"; });

}  // namespace
}  // namespace relaytest
