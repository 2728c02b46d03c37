/*
 * Has the server kill the relay's database connection between two requests, then checks in both
 * variants that the next write succeeds on a new connection.
 */
#include "relay_fixture.h"

namespace relaytest {
namespace {

class RelayReconnect : public RelayTest, public ::testing::WithParamInterface<Variant> {
 protected:
  void SetUp() override { start(GetParam(), "CREATE TABLE relay_t (id INT PRIMARY KEY) ENGINE=InnoDB"); }
};

TEST_P(RelayReconnect, ConnectionKilledByTheServerIsReopenedOnceAndNothingIsSentTwice) {
  const std::string one = R"({"a":{"draw":0,"recordsTotal":1,"recordsFiltered":1,"data":[["1"]]}})" "\r\n";
  ASSERT_EQ(ask(q("select 1", "a")), one);
  unsigned long first_id = conn->server_thread_id();
  // KILL without QUERY ends the whole session, so the insert below cannot run on it.
  vrtest::exec_sql("KILL " + std::to_string(first_id));
  // With id as primary key, a repeated insert of 7 would fail as a duplicate instead of adding a
  // row.
  EXPECT_EQ(ask(x("insert into relay_t (id) values (7)")), "OK\r\n");
  EXPECT_EQ(vrtest::query_sql("select id from relay_t"), (vrtest::Rows{{"7"}}));
  // A new server thread id shows that the session was replaced.
  EXPECT_NE(conn->server_thread_id(), first_id);
  EXPECT_EQ(ask(q("select 1", "a")), one);
}

INSTANTIATE_TEST_SUITE_P(Variants, RelayReconnect, ::testing::Values(Variant::Mysql4, Variant::Mysql5),
                         [](const auto& info) { return info.param == Variant::Mysql4 ? "mysql4" : "mysql5"; });

}  // namespace
}  // namespace relaytest
