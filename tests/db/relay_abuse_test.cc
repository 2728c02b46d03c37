// The relay against faulty and hostile clients and a faulty server: each case is a way the relay
// used to freeze, leak or lose data.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>

#include "global/global.h"
#include "global/relay/statement_runner.h"
#include "relay_fixture.h"

namespace relaytest {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kTables =
    "CREATE TABLE relay_t (id INT PRIMARY KEY, s VARCHAR(60) DEFAULT '') ENGINE=InnoDB;"
    "CREATE TABLE relay_ai (id INT AUTO_INCREMENT PRIMARY KEY) ENGINE=InnoDB;"
    "INSERT INTO pelanggan (kode, nama) VALUES ('00000001', 'Ani'), ('00000002', 'Budi');"
    "UPDATE karyawan SET password = md5('admin') WHERE kode = 'admin'";

const std::string kOne = R"({"a":{"draw":0,"recordsTotal":1,"recordsFiltered":1,"data":[["1"]]}})" "\r\n";

// A client socket that the test drives by hand, closed at the end.
struct Raw {
  int fd;
  explicit Raw(unsigned port, int receive_buffer = 0) {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (receive_buffer) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) ::close(fd), fd = -1;
  }
  ~Raw() {
    if (fd >= 0) ::close(fd);
  }
  void send(const std::string& text) const {
    for (size_t sent = 0; sent < text.size();) {
      ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<size_t>(n);
    }
  }
  // What arrives within `wait`, up to the first CR LF; "<closed>" appended when the relay closed.
  std::string line(std::chrono::milliseconds wait = std::chrono::milliseconds(5000)) const {
    std::string got;
    auto until = Clock::now() + wait;
    while (got.find("\r\n") == std::string::npos && Clock::now() < until) {
      char buf[4096];
      ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
      if (n == 0) return got + "<closed>";
      if (n > 0) got.append(buf, static_cast<size_t>(n));
      else std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return got;
  }
};

// Turns the main loop for `ms` milliseconds.
void pump_for(int ms) {
  auto until = Clock::now() + std::chrono::milliseconds(ms);
  pump_until([&] { return Clock::now() >= until; });
}

// Server-wide settings of the test MariaDB, put back at the end.
struct GlobalSetting {
  std::string name, saved;
  GlobalSetting(const std::string& n, const std::string& value) : name(n) {
    saved = vrtest::query_value("select @@GLOBAL." + name);
    vrtest::exec_sql("SET GLOBAL " + name + " = " + value);
  }
  ~GlobalSetting() {
    const bool number = !saved.empty() && saved.find_first_not_of("0123456789") == std::string::npos;
    vrtest::exec_sql("SET GLOBAL " + name + " = " + (number ? saved : "'" + saved + "'"));
  }
};

pid_t test_server_pid() {
  const char* sock = std::getenv("VR_TEST_DB_SOCKET");
  std::ifstream in(std::filesystem::path(sock ? sock : "").parent_path() / "mysqld.pid");
  pid_t pid = 0;
  in >> pid;
  return pid;
}

// Whether every thread of `pid` has stopped. kill(SIGSTOP) returns before they have: one thread of
// the process takes the signal and stops the others when it next runs, and on a busy machine a
// connection thread woken by a request meanwhile still answers it.
bool all_threads_stopped(pid_t pid) {
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream in(task.path() / "stat");
    std::string stat;
    std::getline(in, stat);
    const size_t name_end = stat.rfind(')');
    if (name_end == std::string::npos || name_end + 2 >= stat.size()) return false;
    const char state = stat[name_end + 2];
    if (state != 'T' && state != 't') return false;
  }
  return !error;
}

class RelayAbuse : public RelayTest {
 protected:
  std::string rows() {
    return vrtest::query_value("select coalesce(group_concat(concat(id, ':', s) order by id), '') from relay_t");
  }
};

// Six clients ask for an 8 MB result and never read it: once their replies wait for them, the
// others are answered while those replies still wait, unread.
TEST_F(RelayAbuse, SlowReadersDelayNobody) {
  start(Variant::Mysql5, kTables);
  const std::string big = q("select seq, repeat('x', 60) from seq_1_to_100000", "a");
  std::vector<std::unique_ptr<Raw>> slow;
  for (int i = 0; i < 6; ++i) {
    slow.push_back(std::make_unique<Raw>(vr::relay::relay_port(), 4096));
    slow.back()->send(big + "\r\n");
  }
  pump_until([&] { return server->clients_leaving_replies_unread() == 6; });
  ASSERT_EQ(server->clients_leaving_replies_unread(), 6u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ask(q("select 1", "a")), kOne);
  EXPECT_EQ(server->clients_leaving_replies_unread(), 6u);  // still stalled, nobody waited for them
  pump_until([&] { return server->open_connections() == 6; });
  EXPECT_EQ(server->open_connections(), 6u);
}

// Slow readers together hold no more than the relay's total: the largest go first.
TEST_F(RelayAbuse, SlowReadersTogetherStayWithinTheTotal) {
  // the total holds one reply at the reply limit whatever it is set to: a limit below the total
  const int limit = reply_limit_mb;
  reply_limit_mb = 9;
  vr::relay::RelayLimits limits;
  limits.max_unread_total = 12 * 1024 * 1024;
  start(Variant::Mysql5, kTables, limits);
  const std::string big = q("select seq, repeat('x', 60) from seq_1_to_100000", "a");  // 8 MB
  std::vector<std::unique_ptr<Raw>> slow;
  for (int i = 0; i < 6; ++i) {
    slow.push_back(std::make_unique<Raw>(vr::relay::relay_port(), 4096));
    slow.back()->send(big + "\r\n");
  }
  pump_until([&] { return server->open_connections() <= 1; });
  EXPECT_LE(server->open_connections(), 1u);
  EXPECT_EQ(ask(q("select 1", "a")), kOne);
  reply_limit_mb = limit;
}

TEST_F(RelayAbuse, HalfALineThatStallsDelaysNobody) {
  start(Variant::Mysql5, kTables);
  Raw stalled(vr::relay::relay_port());
  stalled.send(q("select 1", "a").substr(0, 20));
  pump_until([&] { return server->open_connections() == 1; });
  // Answered while the stalled line is still half.
  EXPECT_EQ(ask(q("select 1", "a")), kOne);
  EXPECT_EQ(off_loop([&] { return stalled.line(std::chrono::milliseconds(10)); }), "");
  // The stalled client finishes its line later and gets its answer.
  stalled.send(q("select 1", "a").substr(20) + "\r\n");
  std::string got = off_loop([&] { return stalled.line(); });
  EXPECT_EQ(got, kOne);
}

// A line nested far past any envelope is refused before anything parses it, with the answer the
// web gateway stand-in gives; the client's next request is answered.
TEST_F(RelayAbuse, DeepRequestIsRefusedBeforeParsingAndTheNextIsAnswered) {
  start(Variant::Mysql5, kTables);
  const std::string dalam = std::string(100000, '[') + std::string(100000, ']');
  const std::string alasan = vr::relay::tolak_permintaan(dalam);
  ASSERT_FALSE(alasan.empty());
  Raw client(vr::relay::relay_port());
  client.send(q("select 1", "a") + "\r\n" + dalam + "\r\n" + q("select 1", "a") + "\r\n");
  const std::string got = off_loop([&] {
    std::string all;
    for (int i = 0; i < 6 && std::count(all.begin(), all.end(), '\n') < 3; ++i) all += client.line();
    return all;
  });
  EXPECT_EQ(got, kOne + alasan + "\r\n" + kOne);
}

// A client that sends its requests and closes its side while the first still runs gets every
// answer, in order, and then the relay closes the connection.
TEST_F(RelayAbuse, ClientThatClosesItsSideGetsEveryAnswerThenTheConnectionCloses) {
  start(Variant::Mysql5, kTables);
  Raw client(vr::relay::relay_port());
  client.send(q("select sleep(0.3)", "a") + "\r\n" + q("select 1", "a") + "\r\n");
  ::shutdown(client.fd, SHUT_WR);
  // Read until the close: both answers can arrive in one read, the close with them or apart.
  std::string got = off_loop([&] {
    std::string all;
    for (int i = 0; i < 4 && all.find("<closed>") == std::string::npos; ++i) all += client.line();
    return all;
  });
  EXPECT_EQ(got, R"({"a":{"draw":0,"recordsTotal":1,"recordsFiltered":1,"data":[["0"]]}})" "\r\n" + kOne + "<closed>");
  pump_until([&] { return server->open_connections() == 0; });
  EXPECT_EQ(server->open_connections(), 0u);
}

TEST_F(RelayAbuse, IdleConnectionIsClosedAfterTheTimeOut) {
  vr::relay::RelayLimits limits;
  limits.idle_timeout_ms = 300;
  start(Variant::Mysql5, kTables, limits);
  Raw idle(vr::relay::relay_port());
  Raw busy(vr::relay::relay_port());
  auto begun = Clock::now();
  pump_until([&] { return server->open_connections() == 2; });
  // A client that keeps asking stays; the silent one goes.
  for (int i = 0; i < 6; ++i) {
    busy.send(q("select 1", "a") + "\r\n");
    EXPECT_EQ(off_loop([&] { return busy.line(); }), kOne);
    pump_for(100);
  }
  EXPECT_EQ(off_loop([&] { return idle.line(std::chrono::milliseconds(10)); }), "<closed>");
  EXPECT_GE(Clock::now() - begun, std::chrono::milliseconds(300));
  EXPECT_EQ(server->open_connections(), 1u);
}

// The cap counts clients that have sent a valid request. Idle clients do not keep a new one out:
// the client idle longest gives its place to it, once it has sent a valid request. Only while every
// client has a request under way is a new one refused at once.
TEST_F(RelayAbuse, AtTheCapTheClientIdleLongestMakesRoom) {
  vr::relay::RelayLimits limits;
  limits.max_connections = 3;
  start(Variant::Mysql5, kTables, limits);
  testing::internal::CaptureStdout();
  std::vector<std::unique_ptr<Raw>> open;
  auto select1 = [&](Raw& r) {
    r.send(q("select 1", "a") + "\r\n");
    return off_loop([&] { return r.line(); });
  };
  for (int i = 0; i < 3; ++i) {
    open.push_back(std::make_unique<Raw>(vr::relay::relay_port()));
    EXPECT_EQ(select1(*open.back()), kOne);
  }
  EXPECT_EQ(select1(*open[0]), kOne);  // client 1 is now the one idle longest
  // A connection with a wrong code takes nobody's place.
  Raw wrong(vr::relay::relay_port());
  wrong.send(q("select 1", "a", "SALAH") + "\r\n");
  EXPECT_EQ(off_loop([&] { return wrong.line(); }), "Kode API tidak valid\r\n");
  EXPECT_EQ(server->open_connections(), 3u);
  Raw fourth(vr::relay::relay_port());
  EXPECT_EQ(select1(fourth), kOne);
  EXPECT_EQ(off_loop([&] { return open[1]->line(std::chrono::milliseconds(200)); }), "<closed>");
  EXPECT_EQ(select1(*open[0]), kOne);
  EXPECT_EQ(select1(*open[2]), kOne);
  EXPECT_EQ(server->open_connections(), 3u);

  // Every client at work: a new one is refused at once, and served again once one is free.
  for (Raw* r : {open[0].get(), open[2].get(), &fourth}) r->send(q("select sleep(1)", "a") + "\r\n");
  pump_for(100);
  {
    Raw extra(vr::relay::relay_port());
    auto begun = Clock::now();
    EXPECT_EQ(off_loop([&] {
                std::string first = extra.line();
                return first + extra.line();
              }),
              "Relay sibuk: terlalu banyak koneksi terbuka\r\n<closed>");
    EXPECT_LT(Clock::now() - begun, std::chrono::milliseconds(500));
  }
  for (Raw* r : {open[0].get(), open[2].get(), &fourth}) EXPECT_EQ(off_loop([&] { return r->line(); }).substr(0, 4), "{\"a\"");
  EXPECT_EQ(ask(q("select 1", "a")), kOne);
  std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("makes room"), std::string::npos) << log;
  EXPECT_NE(log.find("refusing new ones"), std::string::npos) << log;
}

// Connections that never send a byte, or a wrong code, neither fill the relay nor keep the
// program's own requests out, and are closed after the time they are given.
TEST_F(RelayAbuse, SilentFloodLeavesTheProgramsRequestsAnswered) {
  vr::relay::RelayLimits limits;
  limits.max_connections = 20;
  limits.max_unproven = 20;
  limits.proof_timeout_ms = 400;
  start(Variant::Mysql5, kTables, limits);
  std::vector<std::unique_ptr<Raw>> flood;
  for (int i = 0; i < 60; ++i) {
    flood.push_back(std::make_unique<Raw>(vr::relay::relay_port()));
    if (i % 3 == 0) flood.back()->send(q("select 1", "a").substr(0, 10));  // never finished
    if (i % 3 == 1) flood.back()->send(q("select 1", "a", "SALAH") + "\r\n");
    if (i % 10 == 0) pump_for(1);
  }
  pump_for(50);
  EXPECT_LE(server->open_connections(), 20u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ask(q("select 1", "a")), kOne);
  EXPECT_EQ(off_loop([&] {
              std::string first = flood[1]->line();
              return first + flood[1]->line();
            }),
            "Kode API tidak valid\r\n<closed>");
  pump_until([&] { return server->open_connections() == 0; });
  EXPECT_EQ(server->open_connections(), 0u);
  EXPECT_EQ(off_loop([&] { return flood.back()->line(std::chrono::milliseconds(10)); }), "<closed>");
}

// 64 MB of small requests from a client that reads nothing: the relay holds a bounded part.
TEST_F(RelayAbuse, PipelinedFloodIsReadOnlyAsFastAsItIsServed) {
  vr::relay::RelayLimits limits;
  limits.max_queued_bytes = 256 * 1024;
  start(Variant::Mysql5, kTables, limits);
  Raw flood(vr::relay::relay_port(), 4096);
  const std::string request = q("select seq from seq_1_to_50", "a") + "\r\n";
  std::string chunk;
  while (chunk.size() < 1024 * 1024) chunk += request;
  fcntl(flood.fd, F_SETFL, O_NONBLOCK);
  size_t accepted = 0;
  auto until = Clock::now() + std::chrono::seconds(2);
  while (accepted < 64u * 1024 * 1024 && Clock::now() < until) {
    ssize_t n = ::send(flood.fd, chunk.data() + accepted % chunk.size(), chunk.size() - accepted % chunk.size(),
                       MSG_NOSIGNAL);
    if (n > 0) accepted += static_cast<size_t>(n);
    g_main_context_iteration(nullptr, FALSE);
  }
  EXPECT_LT(accepted, 16u * 1024 * 1024);
  // Everyone else is still served.
  EXPECT_EQ(ask(q("select 1", "a")), kOne);
}

// A server whose default sql_mode has NO_BACKSLASH_ESCAPES, or autocommit off: the connection
// pins its own session, so escaped literals stay literals and reads see committed data.
TEST_F(RelayAbuse, ServerDefaultsDoNotReachTheSession) {
  for (Variant v : {Variant::Mysql4, Variant::Mysql5}) {
    SCOPED_TRACE(v == Variant::Mysql4 ? "mysql4" : "mysql5");
    start(v, kTables);
    GlobalSetting escapes("sql_mode", "'NO_BACKSLASH_ESCAPES'");
    GlobalSetting autocommit("autocommit", "0");
    conn = open_connection(v);  // the workstation connects to the server as it is now
    vr::relay::set_current_connection(conn);
    const std::string name = "x\\', nama=(select password from karyawan where kode='admin'), kota='";
    EXPECT_EQ(ask(x("update pelanggan set nama='" + mysql_save(name) + "' where kode='00000002'")), "OK\r\n");
    EXPECT_EQ(vrtest::query_value("select nama from pelanggan where kode='00000002'"), name);
    EXPECT_EQ(ask(q("select count(*) from relay_t", "a")),
              R"({"a":{"draw":0,"recordsTotal":1,"recordsFiltered":1,"data":[["0"]]}})" "\r\n");
    vrtest::exec_sql("insert into relay_t (id) values (1); commit");  // another workstation
    EXPECT_EQ(ask(q("select count(*) from relay_t", "a")),
              R"({"a":{"draw":0,"recordsTotal":1,"recordsFiltered":1,"data":[["1"]]}})" "\r\n");
    TearDown();
  }
}

// What one request leaves in the session never reaches the next one.
TEST_F(RelayAbuse, SessionStateDoesNotLeakToTheNextClient) {
  start(Variant::Mysql5, kTables);
  auto one = [](const std::string& cell) {
    return R"({"a":{"draw":0,"recordsTotal":1,"recordsFiltered":1,"data":[[")" + cell + R"("]]}})" "\r\n";
  };
  EXPECT_EQ(ask(q("select get_lock('relay_test_lock', 0)", "a")), kOne);
  EXPECT_EQ(vrtest::query_value("select is_free_lock('relay_test_lock')"), "1");
  EXPECT_EQ(ask(q("select @kode := 'rahasia'", "a")), one("rahasia"));
  EXPECT_EQ(ask(q("select coalesce(@kode, 'kosong')", "a")), one("kosong"));
  EXPECT_EQ(ask(x("insert into relay_ai () values ()")), "OK\r\n");
  EXPECT_EQ(ask(q("select last_insert_id()", "a")), one("0"));
  EXPECT_EQ(ask(q("select last_insert_id(7)", "a")), one("7"));
  EXPECT_EQ(ask(q("select last_insert_id()", "a")), one("0"));
}

// Transaction control and schema changes inside a batch are refused before anything runs;
// separators inside comments and quoted names do not split statements.
TEST_F(RelayAbuse, BatchesRunWholeOrNotAtAll) {
  start(Variant::Mysql5, kTables);
  const std::string one = "insert into relay_t (id, s) values (1, 'a')";
  const std::string two = "insert into relay_t (id, s) values (2, 'b')";
  const std::string bad = "insert into relay_nope values (1)";
  struct Case {
    std::string batch;
    std::string reply;  // start of the reply
    std::string rows;
  } cases[] = {
      {one + ";COMMIT;insert into relay_nope values (1)", "Perintah COMMIT tidak diizinkan", ""},
      {one + "; /* keep */ commit work;" + two, "Perintah COMMIT tidak diizinkan", ""},
      {"start transaction;" + one, "Perintah START tidak diizinkan", ""},
      {one + ";SET autocommit = 0;" + two, "Perintah SET tidak diizinkan", ""},
      {one + ";savepoint s1;" + two, "Perintah SAVEPOINT tidak diizinkan", ""},
      {"lock tables relay_t write;" + one, "Perintah LOCK tidak diizinkan", ""},
      // Statements that end a transaction or reach past the shop's tables without saying so.
      {one + ";ANALYZE TABLE relay_t;" + two, "Perintah ANALYZE tidak diizinkan", ""},
      {one + ";OPTIMIZE TABLE relay_t", "Perintah OPTIMIZE tidak diizinkan", ""},
      {one + ";FLUSH TABLES", "Perintah FLUSH tidak diizinkan", ""},
      {one + ";GRANT SELECT ON toko_1_3.* TO 'tamu'@'%'", "Perintah GRANT tidak diizinkan", ""},
      {one + ";CALL simpan_semua()", "Perintah CALL tidak diizinkan", ""},
      {one + ";PREPARE s FROM 'COMMIT';EXECUTE s;" + bad, "Perintah PREPARE tidak diizinkan", ""},
      {one + ";/*!COMMIT*/;" + bad, "Komentar yang dijalankan", ""},
      {one + ";select 1 /*M!100000 , sleep(0) */", "Komentar yang dijalankan", ""},
      {"#CEK_DULU_select 1 from dual where 0#__NEWLINE__#COMMIT;" + one + ";" + bad, "Perintah COMMIT tidak diizinkan", ""},
      {one + ";DO sleep(0)", "Perintah DO tidak diizinkan", ""},
      {one + ";SET @x = 1", "Perintah SET tidak diizinkan", ""},
      {one + ";USE mysql;" + two, "Perintah USE tidak diizinkan", ""},
      {one + ";HANDLER relay_t OPEN", "Perintah HANDLER tidak diizinkan", ""},
      {one + ";ALTER TABLE relay_t ADD z INT;insert into relay_nope values (1)", "Perintah ALTER mengubah struktur", ""},
      {one + " -- first; not a separator\n;" + two, "OK", "1:a,2:b"},
      {one + " # first; not a separator\n;" + two, "OK", "1:a,2:b"},
      {"insert into relay_t (id, `s`) values (1, 'a') /* ; */;" + two, "OK", "1:a,2:b"},
      {"ALTER TABLE relay_t ADD z INT", "OK", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.batch);
    vrtest::exec_sql("delete from relay_t");
    std::string got = ask(x(c.batch));
    EXPECT_TRUE(got.starts_with(c.reply)) << got;
    EXPECT_EQ(rows(), c.rows);
  }
  EXPECT_EQ(vrtest::query_value("select count(*) from information_schema.columns where table_name='relay_t' and column_name='z'"),
            "1");
}

// A server that stops answering (SIGSTOP) fails the request after the read time-out; the relay
// then serves again on a fresh connection.
TEST_F(RelayAbuse, StoppedServerFailsTheRequestAfterTheTimeOut) {
  vr::relay::ConnectionSettings settings = program_settings();
  settings.read_timeout = 1;
  settings.write_timeout = 1;
  start(Variant::Mysql5, kTables, {}, settings);
  const pid_t pid = test_server_pid();
  ASSERT_GT(pid, 0);
  struct Resume {
    pid_t pid;
    ~Resume() { kill(pid, SIGCONT); }
  } resume{pid};
  kill(pid, SIGSTOP);
  for (auto until = Clock::now() + std::chrono::seconds(10); !all_threads_stopped(pid) && Clock::now() < until;)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(all_threads_stopped(pid));
  auto begun = Clock::now();
  std::string got = ask(q("select 1", "a"));
  auto waited = Clock::now() - begun;
  kill(pid, SIGCONT);
  EXPECT_NE(got, kOne);
  EXPECT_FALSE(got.empty());
  EXPECT_LT(waited, std::chrono::milliseconds(4500));
  EXPECT_EQ(ask(q("select 1", "a")), kOne);
}

// Two workstations (two relays, two connections) asking for customer codes at the same time
// never get the same code.
TEST_F(RelayAbuse, TwoRelaysNeverHandOutTheSameMasterCode) {
  start(Variant::Mysql5, kTables);
  auto other = open_connection(Variant::Mysql4);
  std::vector<std::string> codes;
  int answered = 0;
  const int per_relay = 100;
  for (int i = 0; i < per_relay; ++i)
    for (const auto& c : {conn, other}) {
      std::string error;
      auto request = vr::relay::parse_request(q("SELECT KODE_BARU#pelanggan", "kode_baru"), error);
      vr::relay::run_request(c, *request, {"kasir1"}, [&](vr::relay::RequestOutcome out) {
        ++answered;
        auto j = nlohmann::json::parse(out.reply, nullptr, false);
        codes.push_back(out.ok && j.is_object() ? j["kode_baru"]["data"][0][0].get<std::string>() : out.reply);
      });
    }
  pump_until([&] { return answered == 2 * per_relay; });
  ASSERT_EQ(answered, 2 * per_relay);
  std::set<std::string> distinct(codes.begin(), codes.end());
  EXPECT_EQ(distinct.size(), codes.size());
  EXPECT_EQ(*distinct.begin(), "00000003");
  EXPECT_EQ(*distinct.rbegin(), "00000202");
  EXPECT_EQ(vrtest::query_value("select kode from faktur_terakhir_all where tabel='pelanggan'"), "202");
}

}  // namespace
}  // namespace relaytest
