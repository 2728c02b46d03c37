// Two workstations, each with its own relay connection, issuing sale numbers and saving sales at
// the same moment: no number is handed out twice, and a save that MySQL picks as a deadlock
// victim is carried out anyway.
#include <nlohmann/json.hpp>

#include "global/relay/kode_baru.h"
#include "global/relay/statement_runner.h"
#include "relay_fixture.h"

namespace relaytest {
namespace {

class SaleNumberRace : public ::testing::Test {
 protected:
  void SetUp() override {
    vrtest::fresh_database("update setup_perusahaan set kd_penjualan_toko='PJT';"
                           "insert into kas (kode,saldo) values ('K1',0),('K2',0)");
    a = open_connection(Variant::Mysql5);
    b = open_connection(Variant::Mysql5);
    holder = open_connection(Variant::Mysql5);
  }

  void hold(const std::string& sql) { relaytest::hold(holder, sql); }

  static void run(const std::shared_ptr<vr::relay::MysqlConnection>& c, vr::relay::Request r,
                  std::optional<vr::relay::RequestOutcome>& out) {
    vr::relay::run_request(c, std::move(r), {"kasir"}, [&out](vr::relay::RequestOutcome o) { out = std::move(o); });
  }

  const std::string stem = "PJT-" + vr::relay::Today::local().ddMMyy;
  std::shared_ptr<vr::relay::MysqlConnection> a, b, holder;
};

TEST_F(SaleNumberRace, NumberSavedByAnotherWorkstationMeanwhileIsNotHandedOut) {
  // A third workstation holds 001 in an open transaction, so B's request waits there after it
  // has started reading.
  hold("START TRANSACTION");
  hold("insert into request_faktur_penjualan (kode) values ('" + stem + "001')");
  std::optional<vr::relay::RequestOutcome> number_b;
  run(b, {false, "SELECT KODE PENJUALAN BARU", {"kodebaru"}}, number_b);
  ASSERT_TRUE(lock_waits());

  // Meanwhile A reserves 002 and saves its sale under it.
  vrtest::exec_sql("insert into request_faktur_penjualan (kode) values ('" + stem + "002')");
  std::optional<vr::relay::RequestOutcome> save_a;
  run(a, {true, "delete from request_faktur_penjualan where kode='" + stem + "002';"
                "insert into penjualan (kode,jumlah) values ('" + stem + "002',1000)", {}},
      save_a);
  pump_until([&] { return save_a.has_value(); });
  ASSERT_TRUE(save_a->ok) << save_a->reply;

  // the numbers B finds taken are passed over without a word
  testing::internal::CaptureStdout();
  hold("COMMIT");
  pump_until([&] { return number_b.has_value(); });
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  ASSERT_TRUE(number_b->ok) << number_b->reply;
  EXPECT_EQ(nlohmann::json::parse(number_b->reply)["kodebaru"]["data"][0][0], stem + "003");
  EXPECT_EQ(vrtest::query_sql("select kode from request_faktur_penjualan order by kode"),
            (vrtest::Rows{{stem + "001"}, {stem + "003"}}));
}

TEST_F(SaleNumberRace, SaveChosenAsDeadlockVictimIsRunAgainWhole) {
  // The holder locks K1 after many rows, so MySQL rolls the lighter save back, not the holder.
  vrtest::exec_sql("insert into kas (kode,saldo) select concat('X',seq),0 from seq_1_to_50");
  hold("START TRANSACTION");
  hold("update kas set saldo=saldo+1 where kode like 'X%'");
  hold("update kas set saldo=saldo+1 where kode='K1'");
  std::optional<vr::relay::RequestOutcome> save;
  run(a, {true, "insert into penjualan (kode,jumlah) values ('" + stem + "001',5);"
                "update kas set saldo=saldo+5 where kode='K2';update kas set saldo=saldo+5 where kode='K1'", {}},
      save);
  ASSERT_TRUE(lock_waits());
  std::optional<vr::relay::RequestOutcome> holder_done;
  holder->post([](vr::relay::Session& s) { return s.exec("update kas set saldo=saldo+1 where kode='K2'"),
                                                  s.exec("COMMIT"), std::string(); },
               [&](std::string) { holder_done = vr::relay::RequestOutcome{true, ""}; });
  pump_until([&] { return save.has_value() && holder_done.has_value(); });
  EXPECT_TRUE(save->ok) << save->reply;
  EXPECT_EQ(vrtest::query_sql("select kode,saldo from kas where kode in ('K1','K2') order by kode"),
            (vrtest::Rows{{"K1", "6.00"}, {"K2", "6.00"}}));
  EXPECT_EQ(vrtest::query_value("select count(*) from penjualan"), "1");
}

}  // namespace
}  // namespace relaytest
