#include "relay_fixture.h"

namespace relaytest {
namespace {

constexpr const char* kTables =
    "CREATE TABLE relay_t (id INT PRIMARY KEY, s VARCHAR(20) DEFAULT '') ENGINE=InnoDB";

class RelayExecute : public RelayTest {
 protected:
  void SetUp() override { start(Variant::Mysql5, kTables); }
  std::string rows() { return vrtest::query_value("select coalesce(group_concat(concat(id, ':', s) order by id), '') from relay_t"); }
};

TEST_F(RelayExecute, BatchThatSucceedsIsAnsweredOk) {
  EXPECT_EQ(ask(x("insert into relay_t (id, s) values (1, 'a;b');insert into relay_t (id, s) values (2, 'x#CEK_DULU_y')")),
            "OK\r\n");
  EXPECT_EQ(rows(), "1:a;b,2:x#CEK_DULU_y");
}

TEST_F(RelayExecute, FailingStatementStopsTheBatchAndLeavesNothingWritten) {
  EXPECT_EQ(ask(x("insert into relay_t (id) values (1);insert into relay_nope (id) values (2);"
                  "insert into relay_t (id) values (3)")),
            "Table 'toko_1_3.relay_nope' doesn't exist\r\n");
  EXPECT_EQ(rows(), "");
}

// A value that does not fit its column is never stored cut or clamped: the request stops, nothing
// of it stays, and the reply names the field and its table, in both client variants.
TEST_F(RelayExecute, ValueThatDoesNotFitStopsTheRequestAndIsNamed) {
  const std::string first = "insert into relay_t (id, s) values (1, 'a');";
  struct Case {
    std::string statement;
    std::string reply;
  } cases[] = {
      {"insert into relay_t (id, s) values (2, repeat('x', 21))",
       "Isian s (relay_t) terlalu panjang (paling banyak 20 karakter); tidak ada yang disimpan"},
      {"update `relay_t` set s=concat(s, repeat('y', 20)) where id=1",
       "Isian s (relay_t) terlalu panjang (paling banyak 20 karakter); tidak ada yang disimpan"},
      {"insert low_priority into toko_1_3.relay_t (id) values (99999999999)",
       "Isian id (relay_t) di luar batas angka yang dapat disimpan; tidak ada yang disimpan"},
      {"replace into relay_t (id) values ('12abc')",
       "Isian id (relay_t) tidak berisi nilai yang dapat disimpan di kolomnya; tidak ada yang disimpan"},
  };
  for (Variant v : {Variant::Mysql5, Variant::Mysql4}) {
    if (v == Variant::Mysql4) {
      TearDown();
      start(v, kTables);
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(c.statement);
      EXPECT_EQ(ask(x(first + c.statement)), c.reply + "\r\n");
      EXPECT_EQ(rows(), "");
    }
  }
}

// The statements of a request go to the server in one text where they can, yet the server reads
// exactly the statements the relay read: a ";" in a version comment (which MySQL runs as code) is
// never a statement of its own, in a request of several or one alone after them.
TEST_F(RelayExecute, TheServerReadsTheStatementsTheRelayRead) {
  const std::string smuggled = "insert into relay_t (id) values (2) /*!; insert into relay_t (id) values (9) */";
  // Texts are cut at 1 MiB: two statements of 600 KB go in two texts, one of over 1 MiB alone.
  const std::string kb600(600 * 1024, ' '), mb1((1u << 20) + 1, ' ');
  const struct {
    std::string perintah, rows;
    bool ok;
  } cases[] = {
      {"insert into relay_t (id, s) values (1, 'a;b');insert into relay_t (id, s) values (2, 'c\\';d')", "1:a;b,2:c';d", true},
      {"insert into relay_t (id) values (1);" + smuggled, "", false},
      {smuggled, "", false},
      {"insert into relay_t (id) values (1);insert into relay_t (id) values (2) -- ;insert into relay_t (id) values (9)\n",
       "1:,2:", true},
      {"insert into relay_t (id, s) values (1, 'a;b')" + kb600 + ";insert into relay_t (id, s) values (2, 'c;d')" + kb600 +
           ";insert into relay_t (id, s) values (3, 'e')",
       "1:a;b,2:c;d,3:e", true},
      // a literal left open goes alone, and the server refuses it: nothing before it stays
      {"insert into relay_t (id) values (1);insert into relay_t (id, s) values (2, 'x;COMMIT", "", false},
      // the statement after a text of its own fails: what the texts before it wrote is undone too
      {"insert into relay_t (id) values (1);insert into relay_t (id, s) values (2, 'x;y')" + mb1 +
           ";insert into relay_t (id) values (3);insert into relay_t (id) values (1)",
       "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.perintah.substr(0, 200));
    vrtest::exec_sql("delete from relay_t");
    const std::string reply = ask(x(c.perintah));
    EXPECT_EQ(reply == "OK\r\n", c.ok) << reply;
    EXPECT_EQ(rows(), c.rows);
  }
}

// Statements sent one behind the other: each answer read in order, the first failure told once all
// were read, the connection still in step for the next statement. Statements sent in one text
// stop at the first that fails; after them, a text that goes alone is one statement again.
TEST_F(RelayExecute, StatementsSentTogetherAreAnsweredInOrder) {
  std::optional<std::string> got;
  conn->post(
      [](vr::relay::Session& s) {
        try {
          s.exec_bersama({"insert into relay_t (id) values (7)", "insert into relay_t (id) values (7)",
                          "insert into relay_t (id) values (8)"});
        } catch (const vr::relay::SqlError& e) {
          if (std::string(e.what()).find("relay_t") == std::string::npos) throw;
        }
        try {
          s.exec("delete from relay_t;insert into relay_t (id) values (9)");
        } catch (const vr::relay::SqlError&) {
          s.exec("delete from relay_t where id=7");
        }
        if (s.query("select count(*) from relay_t").rows.at(0).at(0) != "0") return std::string("left over");
        const auto a = s.beruntun({"insert into relay_t (id) values (1)", "select id from relay_t"});
        std::string out = std::to_string(a[0].changed) + " " + a[1].rows.rows.at(0).at(0).value_or("NULL");
        try {
          s.beruntun({"select * from relay_nope", "insert into relay_t (id) values (2)", "select 1"});
          out += " no failure";
        } catch (const vr::relay::SqlError& e) {
          out += std::string(" | ") + e.what();
        }
        return out + " | " + s.query("select count(*) from relay_t").rows.at(0).at(0).value_or("NULL");
      },
      [&](std::string r) { got = r; });
  pump_until([&] { return got.has_value(); });
  EXPECT_EQ(got, "1 1 | Table 'toko_1_3.relay_nope' doesn't exist | 2");
}

TEST_F(RelayExecute, QueryAnswersTheFailureTextsOneALine) {
  EXPECT_EQ(ask(q("select * from relay_a;select 1;select * from relay_b", "a;b;c")),
            "Table 'toko_1_3.relay_a' doesn't exist\nTable 'toko_1_3.relay_b' doesn't exist\r\n");
}

TEST_F(RelayExecute, CheckFirstRunsTheActionOnlyWhenTheCheckFindsNothing) {
  std::string once = "#CEK_DULU_select id from relay_t where id=1#__NEWLINE__#insert into relay_t (id, s) values (1, 'x')";
  EXPECT_EQ(ask(x(once + ";  " + once)), "OK\r\n");
  EXPECT_EQ(rows(), "1:x");
}

// Each bad request gets a clear error line or a closed connection, writes nothing, and the relay
// goes on serving.
TEST_F(RelayExecute, BadInputIsRefusedAndNothingIsWritten) {
  const std::string insert = "insert into relay_t (id) values (1)";
  std::string huge = x(insert + std::string(20 * 1024 * 1024, ' '));
  struct Case {
    const char* name;
    std::vector<std::string> chunks;
    int replies;
    std::string expected;  // reply start; "" = none expected
  } cases[] = {
      {"http request", {"GET / HTTP/1.1\r\nHost: x\r\n\r\n"}, 1, "<closed>"},
      {"first line broken json", {"{\"api\": oops\r\n"}, 1, "<closed>"},
      {"later line not json", {q("select 1", "a") + "\r\nhello\r\n"}, 2,
       R"({"a":{"draw":0,"recordsTotal":1,"recordsFiltered":1,"data":[["1"]]}})" "\r\nPermintaan bukan objek JSON\r\n"},
      {"no perintah", {"{\"api\":\"" + std::string(kApi) + "\",\"tabel\":\"a\"}\r\n"}, 1, "Permintaan tanpa \"perintah\""},
      {"more statements than names", {q(insert + ";select 1", "a") + "\r\n"}, 1, "Jumlah perintah (2) lebih banyak dari nama tabel (1)"},
      {"unknown master table", {x(insert + ";SELECT KODE_BARU#kas") + "\r\n"}, 1, "Kode baru tidak tersedia untuk tabel 'kas'"},
      {"master code in lower case", {x(insert + ";select kode_baru#pelanggan") + "\r\n"}, 1, "Kode baru tidak tersedia untuk tabel ''"},
      {"sale stock change of no stock side", {x(insert + ";UBAH_STOK_DI_CABANG#harga#__#1#__#B1#__#C01#__#-") + "\r\n"},
       1, "Perintah UBAH_STOK_DI_CABANG ditolak: lokasi stok harus toko atau gudang"},
      // A command runs to the next ";" whatever it holds, and its arguments are checked first.
      {"invoice holding a quote", {x(insert + ";DELETE PENJUALAN_BARANG_ANGSUR#PJT';update relay_t set s='x") + "\r\n"},
       1, "Perintah DELETE PENJUALAN_BARANG_ANGSUR ditolak: Nomor faktur tidak boleh memuat"},
      {"invoice cut at a semicolon", {x(insert + ";DELETE PENJUALAN_BARANG_ANGSUR#;" + insert) + "\r\n"}, 1,
       "Perintah DELETE PENJUALAN_BARANG_ANGSUR ditolak: Nomor faktur kosong"},
      {"stock change quantity holding SQL", {x(insert + ";UBAH_STOK_DI_CABANG#toko#__#1' or '1#__#B1#__#C01#__#-") + "\r\n"},
       1, "Perintah UBAH_STOK_DI_CABANG ditolak: jumlah stok bukan angka"},
      // "nan" and "inf" read as numbers, and a stock column would take them as 0 or its largest value
      {"stock change of nan", {x(insert + ";UBAH_STOK_DI_CABANG#toko#__#nan#__#B1#__#C01#__#-") + "\r\n"}, 1,
       "Perintah UBAH_STOK_DI_CABANG ditolak: jumlah stok di luar batas angka yang dapat disimpan"},
      {"stock change of -inf", {x(insert + ";UBAH_STOK_DI_CABANG#toko#__#-inf#__#B1#__#C01#__#+") + "\r\n"}, 1,
       "Perintah UBAH_STOK_DI_CABANG ditolak: jumlah stok di luar batas angka yang dapat disimpan"},
      {"stock change of 1e308", {x(insert + ";UBAH_STOK_DI_CABANG#toko#__#1e308#__#B1#__#C01#__#+") + "\r\n"}, 1,
       "Perintah UBAH_STOK_DI_CABANG ditolak: jumlah stok di luar batas angka yang dapat disimpan"},
      {"size stock change of infinity",
       {x(insert + ";UBAH_STOK_UKURAN_WARNA#toko#__#infinity#__#B1#__#C01#__#L#__#Merah#__#0#__#-") + "\r\n"}, 1,
       "Perintah UBAH_STOK_UKURAN_WARNA ditolak: jumlah stok di luar batas angka yang dapat disimpan"},
      {"size price of 1e13",
       {x(insert + ";UBAH_STOK_UKURAN_WARNA#toko#__#1#__#B1#__#C01#__#L#__#Merah#__#10000000000000#__#-") + "\r\n"}, 1,
       "Perintah UBAH_STOK_UKURAN_WARNA ditolak: harga di luar batas angka yang dapat disimpan"},
      {"stock change cut at a semicolon", {x(insert + ";UBAH_STOK_DI_CABANG#toko#__#1#__#B1;" + insert) + "\r\n"}, 1,
       "Perintah UBAH_STOK_DI_CABANG ditolak: harus memuat 5 isian"},
      {"item code holding a hash", {x(insert + ";UBAH_STOK_DI_CABANG#toko#__#1#__#B#1#__#C01#__#-") + "\r\n"}, 1,
       "Perintah UBAH_STOK_DI_CABANG ditolak: Kode barang tidak boleh memuat"},
      {"transfer number holding a quote", {x(insert + ";HAPUS_MUTASI_BARANG#MTB' or '1") + "\r\n"}, 1,
       "Perintah HAPUS_MUTASI_BARANG ditolak: Nomor mutasi tidak boleh memuat"},
      {"size holding the field separator",
       {x(insert + ";UBAH_STOK_UKURAN_WARNA#toko#__#1#__#B1#__#C01#__#L#__#X#__#Merah#__#0#__#-") + "\r\n"}, 1,
       "Perintah UBAH_STOK_UKURAN_WARNA ditolak: harus memuat 8 isian"},
      {"colour holding a quote",
       {x(insert + ";UBAH_STOK_UKURAN_WARNA#toko#__#1#__#B1#__#C01#__#L#__#Mer'ah#__#0#__#-") + "\r\n"}, 1,
       "Perintah UBAH_STOK_UKURAN_WARNA ditolak: Warna tidak boleh memuat"},
      {"unknown number request", {x(insert + ";SELECT KODE RETUR BARU") + "\r\n"}, 1, "Perintah tidak dikenal"},
      {"wrong api code", {x(insert, "WRONG") + "\r\n"}, 2, "Kode API tidak valid\r\n<closed>"},
      {"no api code", {"{\"mode\":\"execute\",\"perintah\":\"" + insert + "\"}\r\n"}, 1, "Kode API tidak valid"},
      {"disconnect mid-request", {x(insert).substr(0, 40)}, 0, ""},
      {"20 MB request", {huge + "\r\n"}, 1, "Permintaan terlalu besar"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string got = off_loop([&] { return exchange(vr::relay::relay_port(), c.chunks, c.replies); });
    // A client still sending its 20 MB may see the reset before the error line.
    bool reset_ok = std::string(c.name) == "20 MB request" && got == "<closed>";
    EXPECT_TRUE(got.starts_with(c.expected) || reset_ok) << got.substr(0, 200);
    EXPECT_EQ(rows(), "");
    EXPECT_EQ(ask(q("select 1", "a")), R"({"a":{"draw":0,"recordsTotal":1,"recordsFiltered":1,"data":[["1"]]}})" "\r\n");
  }
  pump_until([&] { return server->open_connections() == 0; });
  EXPECT_EQ(server->open_connections(), 0u);
}

TEST_F(RelayExecute, ResetConnectionIsReportedWithTheClientsAddress) {
  testing::internal::CaptureStdout();
  unsigned client_port = off_loop([&] {
    int fd = connect_to(vr::relay::relay_port());
    sockaddr_in local{};
    socklen_t len = sizeof local;
    getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len);
    std::string part = x("insert into relay_t (id) values (1)").substr(0, 20);
    ::send(fd, part.data(), part.size(), MSG_NOSIGNAL);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    linger reset{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::close(fd);
    return static_cast<unsigned>(ntohs(local.sin_port));
  });
  pump_until([&] { return server->open_connections() == 0; });
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Error for client 127.0.0.1:" + std::to_string(client_port) + ".\n"), std::string::npos) << out;
  EXPECT_EQ(rows(), "");
}

TEST(RelayStart, SecondCopyCannotBindAndSaysSo) {
  vr::relay::RelayServer first;
  ASSERT_EQ(first.start(vr::relay::relay_port()), "");
  std::string error = "<none>";
  vr::relay::startServer([&](const std::string& e) { error = e; });
  EXPECT_NE(error.find("tidak dapat dibuka"), std::string::npos) << error;
  error = "<none>";
  vr::relay::startServer([&](const std::string& e) { error = e; });  // later calls do nothing
  EXPECT_EQ(error, "<none>");
}

}  // namespace
}  // namespace relaytest
