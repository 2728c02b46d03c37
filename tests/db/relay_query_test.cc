#include <nlohmann/json.hpp>

#include <future>
#include <map>

#include "global/relay/statement_runner.h"
#include "relay_fixture.h"

namespace relaytest {
namespace {

constexpr const char* kCells = R"(
CREATE TABLE relay_cells (id INT, nama VARCHAR(50), harga DECIMAL(15,2), bulat DECIMAL(15,2), rate DOUBLE,
  tgl DATE, waktu DATETIME(3), jam TIME(6), kosong VARCHAR(5) NULL, bit8 BIT(8)) ENGINE=InnoDB;
INSERT INTO relay_cells VALUES (1, 'a"b\\c)" "\n" R"(d', 1500.50, 12, 0.1, '2026-03-01', '2026-03-01 13:04:05.120',
  '01:02:03.5', NULL, b'101');
CREATE TABLE relay_rows (id INT PRIMARY KEY) ENGINE=InnoDB;
INSERT INTO relay_rows SELECT seq FROM seq_1_to_250;
)";

class RelayQuery : public RelayTest, public ::testing::WithParamInterface<Variant> {
 protected:
  void SetUp() override { start(GetParam(), kCells); }
};

TEST_P(RelayQuery, CellsOfEveryKindByteForByte) {
  std::string expected =
      GetParam() == Variant::Mysql5
          ? R"({"c":{"draw":0,"recordsTotal":1,"recordsFiltered":1,"data":[["1","a\"b\\c\nd","1500.50","12.00","0.1","2026-03-01","2026-03-01 13:04:05.120","01:02:03.500000","","\u0005"]]}})"
          : R"({"c":{"draw":0,"recordsTotal":1,"recordsFiltered":1,"data":[["1","a\"b\\c\nd","1500.5","12.0","0.1","2026-03-01 00:00:00.000Z","2026-03-01 13:04:05.120Z","1:02:03.500000","","5"]]}})";
  EXPECT_EQ(ask(q("select * from relay_cells", "c")), expected + "\r\n");
}

TEST_P(RelayQuery, TwoStatementsTwoMembersRowsSeparatedByCommaBlank) {
  EXPECT_EQ(ask(q("select 1 as a; select 'x;y' as b union all select 'z'", "satu;dua")),
            R"({"satu":{"draw":0,"recordsTotal":1,"recordsFiltered":1,"data":[["1"]]},)"
            R"("dua":{"draw":0,"recordsTotal":2,"recordsFiltered":2,"data":[["x;y"], ["z"]]}})"
            "\r\n");
}

TEST_P(RelayQuery, FoundRowsGivesTheTotalWithoutLimit) {
  auto reply = nlohmann::json::parse(ask(q(
      "select SQL_CALC_FOUND_ROWS id, id as kode from relay_rows order by id limit 100;"
      "select id from relay_rows where id <= 7",
      "page;seven")));
  EXPECT_EQ(reply["page"]["recordsTotal"], 250);
  EXPECT_EQ(reply["page"]["recordsFiltered"], 100);
  EXPECT_EQ(reply["page"]["data"][99], nlohmann::json({"100", "100"}));
  EXPECT_EQ(reply["seven"]["recordsTotal"], 7);
  EXPECT_EQ(reply["seven"]["recordsFiltered"], 7);
  // The count travels right behind its statement: a statement that fails leaves the connection in
  // step, and the counts that follow are their own.
  EXPECT_NE(ask(q("select SQL_CALC_FOUND_ROWS nope from relay_rows limit 1;"
                  "select SQL_CALC_FOUND_ROWS id from relay_rows where id <= 30 limit 2",
                  "bad;good")).find("nope"),
            std::string::npos);
  reply = nlohmann::json::parse(ask(q("select SQL_CALC_FOUND_ROWS id from relay_rows where id <= 30 limit 2", "good")));
  EXPECT_EQ(reply["good"]["recordsTotal"], 30);
  EXPECT_EQ(reply["good"]["data"], nlohmann::json({{"1"}, {"2"}}));
}

// The rows go out as the server sends them: a statement that fails after its first rows gives the
// failure and none of them, and the connection answers the next request.
TEST_P(RelayQuery, RowsThatBreakOffGiveTheFailureAlone) {
  const std::string reply =
      ask(q("select id, (select 1 union select id) as x from relay_rows order by id", "rusak"));
  EXPECT_NE(reply.find("Subquery returns more than 1 row"), std::string::npos) << reply;
  EXPECT_EQ(reply.find("\"rusak\""), std::string::npos) << reply;
  EXPECT_EQ(ask(q("select id from relay_rows where id <= 2", "utuh")),
            R"({"utuh":{"draw":0,"recordsTotal":2,"recordsFiltered":2,"data":[["1"], ["2"]]}})"
            "\r\n");
}

TEST_P(RelayQuery, RequestsSplitAcrossChunksWithCrAndLfApart) {
  std::string a = q("select 1", "a"), b = q("select 2", "b");
  std::string got = off_loop([&] {
    return exchange(vr::relay::relay_port(),
                    {a.substr(0, 7), a.substr(7) + "\r", "\n" + b + "\r\n" + a.substr(0, 3), a.substr(3) + "\r", "\n"}, 3);
  });
  std::string one = R"({"a":{"draw":0,"recordsTotal":1,"recordsFiltered":1,"data":[["1"]]}})" "\r\n";
  std::string two = R"({"b":{"draw":0,"recordsTotal":1,"recordsFiltered":1,"data":[["2"]]}})" "\r\n";
  EXPECT_EQ(got, one + two + one);
}

// Requests handed to the workstation's connection as the relay hands them, answered in `answered`.
class RelayLanes : public RelayTest {
 protected:
  std::vector<std::string> answered;
  std::map<std::string, std::string> replies;

  void send(const std::string& name, bool execute, const std::string& perintah) {
    vr::relay::Request r{execute, perintah, execute ? std::vector<std::string>{} : std::vector<std::string>{"r"}};
    vr::relay::run_request(nullptr, std::move(r), {"kasir1"}, [this, name](vr::relay::RequestOutcome out) {
      answered.push_back(name);
      replies[name] = out.reply;
    });
  }

  // Ends the running statement `sql` on the server.
  void interrupt(const std::string& sql) {
    std::string id;
    pump_until([&] {
      id = vrtest::query_value("select id from information_schema.processlist where info = '" + sql + "'");
      return !id.empty();
    });
    ASSERT_FALSE(id.empty()) << sql << " never ran";
    vrtest::exec_sql("KILL QUERY " + id);
  }
};

TEST_F(RelayLanes, ReadsRunSideBySideAndEachRequestSeesTheWritesSentBeforeIt) {
  start(Variant::Mysql5, "CREATE TABLE lane_t (id INT) ENGINE=InnoDB");
  send("long read 1", false, "select sleep(30)");
  send("long read 2", false, "select sleep(31)");
  send("quick read", false, "select @n := 1");  // a user variable: its session is reset after it
  pump_until([&] { return !answered.empty(); });
  EXPECT_EQ(answered, (std::vector<std::string>{"quick read"}));  // beside the two that still run

  // the write waits for both reads sent before it; the read sent after it waits for the write
  send("write", true, "insert into lane_t values (1)");
  send("read after the write", false, "select count(*) from lane_t");
  interrupt("select sleep(30)");
  pump_until([&] { return answered.size() == 2; });
  const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  pump_until([&] { return std::chrono::steady_clock::now() > settle; });
  EXPECT_EQ(answered, (std::vector<std::string>{"quick read", "long read 1"}));
  EXPECT_EQ(vrtest::query_value("select count(*) from lane_t"), "0");

  interrupt("select sleep(31)");
  pump_until([&] { return answered.size() == 5; });
  EXPECT_EQ(answered, (std::vector<std::string>{"quick read", "long read 1", "long read 2", "write",
                                                 "read after the write"}));
  EXPECT_NE(replies["read after the write"].find(R"("data":[["1"]])"), std::string::npos)
      << replies["read after the write"];
}

// The server refuses the connections opened beside the workstation's (the program's account may
// hold one connection): each is tried once, and the reads run on the workstation's connection,
// every one answered and each seeing exactly the writes sent before it.
TEST_F(RelayLanes, RefusedSideConnectionsLeaveEveryReadAnsweredInTurnWithTheWrites) {
  // Set before the workstation connects: the server counts only the connections made under a limit.
  const std::string account = "'" + vrtest::program_user() + "'@'127.0.0.1'";
  struct Limit {
    std::string account;
    ~Limit() { vrtest::exec_sql("ALTER USER " + account + " WITH MAX_USER_CONNECTIONS 0"); }
  } limit{account};
  vrtest::exec_sql("ALTER USER " + account + " WITH MAX_USER_CONNECTIONS 1");
  start(Variant::Mysql5, "CREATE TABLE lane_t (id INT) ENGINE=InnoDB");
  testing::internal::CaptureStdout();
  std::vector<std::string> sent;
  std::map<std::string, int> writes_before;
  int writes = 0;
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 8; ++i) {
      const std::string name = std::to_string(sent.size());
      sent.push_back(name);
      if (i % 4 == 3) {
        send(name, true, "insert into lane_t values (" + name + ")");
        ++writes;
      } else {
        send(name, false, "select count(*) from lane_t");
        writes_before[name] = writes;
      }
    }
  pump_until([&] { return answered.size() == sent.size(); });
  const std::string log = testing::internal::GetCapturedStdout();
  ASSERT_EQ(answered.size(), sent.size());
  // reads may finish in any order among themselves; a write after all sent before it, before all after it
  std::map<std::string, size_t> at;
  for (size_t i = 0; i < answered.size(); ++i) at[answered[i]] = i;
  for (size_t w = 3; w < sent.size(); w += 4)
    for (size_t i = 0; i < sent.size(); ++i) {
      if (i == w) continue;
      EXPECT_EQ(at[sent[i]] < at[sent[w]], i < w) << sent[i] << " against the write " << sent[w];
    }
  for (const auto& [name, count] : writes_before)
    EXPECT_EQ(replies[name], R"({"r":{"draw":0,"recordsTotal":1,"recordsFiltered":1,"data":[[")" +
                                 std::to_string(count) + R"("]]}})")
        << "read " << name;
  int refused = 0;
  for (size_t at = log.find("max_user_connections"); at != std::string::npos; at = log.find("max_user_connections", at + 1))
    ++refused;
  EXPECT_EQ(refused, 2) << log;
}

// An account operation takes its turn with the requests: it runs after the write sent before it
// (here the password it signs in with) and before the reads sent after it.
TEST_F(RelayLanes, AnAccountOperationRunsInTurnWithTheRequests) {
  start(Variant::Mysql5, "INSERT INTO karyawan (kode, password, nama) VALUES ('admin', md5('lama'), 'Admin')");
  send("long read", false, "select sleep(30)");
  send("write", true, "update karyawan set password = md5('baru') where kode = 'admin'");
  nlohmann::ordered_json akun;
  akun["api"] = kApi;
  akun["mode"] = "change-password";
  akun["username"] = "admin";
  akun["password"] = "baru";
  akun["password_baru"] = "terbaru";
  auto reply = std::async(std::launch::async, [line = akun.dump() + "\r\n"] {
    return exchange(vr::relay::relay_port(), {line});
  });
  // the relay has taken the operation once the connection has proven itself
  pump_until([&] { return server->open_connections() == 1 && server->unproven_connections() == 0; });
  const std::string signed_in = "select count(*) from karyawan where kode = 'admin' and password = md5('terbaru')";
  send("read 1", false, signed_in);
  send("read 2", false, signed_in);
  interrupt("select sleep(30)");
  pump_until([&] { return answered.size() == 4 && reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  EXPECT_EQ(reply.get(), "OK\r\n");
  EXPECT_EQ(answered, (std::vector<std::string>{"long read", "write", "read 1", "read 2"}));
  for (const char* read : {"read 1", "read 2"})
    EXPECT_NE(replies[read].find(R"("data":[["1"]])"), std::string::npos) << read << ": " << replies[read];
}

INSTANTIATE_TEST_SUITE_P(Variants, RelayQuery, ::testing::Values(Variant::Mysql4, Variant::Mysql5),
                         [](const auto& info) { return info.param == Variant::Mysql4 ? "mysql4" : "mysql5"; });

}  // namespace
}  // namespace relaytest
