#include <nlohmann/json.hpp>

#include <optional>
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
  // a number of another day recorded for today counts for nothing (on a day nothing was numbered yet)
  vrtest::exec_sql("delete from penjualan; delete from request_faktur_penjualan; delete from nomor_terakhir;"
                   "update faktur_terakhir set faktur='PJT-311299999'");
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

// Counts the statements a number request sends, passing them on to the real session.
struct CountingSession : vr::relay::Session {
  explicit CountingSession(vr::relay::Session& s) : real(s) {}
  vr::relay::Variant variant() const override { return real.variant(); }
  vr::relay::ResultSet query(const std::string& sql) override { return ++statements, real.query(sql); }
  vr::relay::ResultSet query_found_rows(const std::string& sql, unsigned long long& n) override {
    return ++statements, real.query_found_rows(sql, n);
  }
  void append_query(const std::string& sql, bool f, std::string& out, std::size_t batas) override {
    ++statements, real.append_query(sql, f, out, batas);
  }
  unsigned long long exec(const std::string& sql) override { return ++statements, real.exec(sql); }
  void exec_bersama(const std::vector<std::string_view>& st) override {
    statements += static_cast<int>(st.size()), real.exec_bersama(st);
  }
  std::vector<Jawaban> beruntun(const std::vector<std::string>& st) override {
    return statements += static_cast<int>(st.size()), real.beruntun(st);
  }
  void ensure_open() override { real.ensure_open(); }
  void begin() override { real.begin(); }
  void reset_session() override { real.reset_session(); }
  void reset_insert_id() override { real.reset_insert_id(); }
  vr::relay::Session& real;
  int statements = 0;
};

// A form opened in the morning holds the day's first number while 2,000 more documents are saved
// after it, the last of which sorts as text before "...999": the next number comes after the
// greatest one saved (the saves' record: the day's last sale, the series' record of the others)
// in a handful of statements, not by trying the numbers the day used one by one.
TEST_P(RelayNumbers, NumberAfterTwoThousandDocumentsOfADayTakesAFewStatements) {
  auto conn = open_connection(GetParam());
  for (const nomor::DocumentKind* kind : {&nomor::document_kinds().front(), &nomor::document_kinds().back()}) {
    SCOPED_TRACE(kind->table);
    auto minta = [&](int& statements) {
      std::optional<std::string> got;
      conn->post(
          [&](vr::relay::Session& s) {
            CountingSession c(s);
            s.begin();
            std::string n = kind->sales ? vr::relay::kode_baru_transaksi_penjualan(c, "kasir1", today)
                                        : vr::relay::kode_baru_transaksi_hutang_piutang(c, *kind, today);
            s.exec("COMMIT");
            statements = c.statements;
            return n;
          },
          [&](std::string n) { got = n; });
      pump_until([&] { return got.has_value(); });
      return got.value_or("");
    };
    int statements = 0;
    const std::string pagi = minta(statements);  // the form left open all day
    ASSERT_EQ(nomor::counter_of(pagi), 1u) << pagi;
    const std::string stem = pagi.substr(0, pagi.size() - 3);
    vrtest::exec_sql("insert into " + std::string(kind->table) + " (kode, tanggal) select concat('" + stem +
                     "', if(seq < 1000, lpad(seq, 3, '0'), seq)), '" + today.iso + "' from seq_2_to_2001;" +
                     (kind->sales ? "insert into faktur_terakhir (faktur,tanggal) values ('" + stem + "2001','" + today.iso +
                                        "') on duplicate key update faktur=values(faktur)"
                                  : nomor::perintah_nomor_tersimpan(kind->table, stem + "2001")));
    EXPECT_EQ(minta(statements), stem + "2002");
    EXPECT_LE(statements, 6);
  }
  EXPECT_EQ(vrtest::query_value("select count(*) from request") + vrtest::query_value("select count(*) from request_faktur_penjualan"), "22");
}

// Forms left unsaved give their numbers to the next forms, whatever the document; a number held
// by an open form or saved is never handed out, and the counter goes on after the greatest number
// saved (a number left below it stays unused, as the sale's counter has always gone on from the
// day's last sale).
TEST_P(RelayNumbers, NumbersOfFormsLeftUnsavedGoToTheNextForms) {
  for (const nomor::DocumentKind& kind : nomor::document_kinds()) {
    SCOPED_TRACE(kind.request);
    const std::string reservasi = kind.sales ? "request_faktur_penjualan" : "request";
    auto lepas = [&](const std::string& k) { vrtest::exec_sql("delete from " + reservasi + " where kode='" + k + "'"); };
    auto simpan = [&](const std::string& k) {
      lepas(k);
      vrtest::exec_sql("insert into " + std::string(kind.table) + " (kode,tanggal) values ('" + k + "','" + today.iso + "');" +
                       (kind.sales ? "insert into faktur_terakhir (faktur,tanggal) values ('" + k + "','" + today.iso +
                                         "') on duplicate key update faktur=values(faktur)"
                                   : nomor::perintah_nomor_tersimpan(kind.table, k)));
    };
    std::vector<unsigned long long> counters;
    auto minta = [&] {
      const std::string n = number(kind.request);
      counters.push_back(nomor::counter_of(n).value_or(0));
      return n;
    };
    const std::string a = minta(), b = minta();
    lepas(a);
    const std::string c = minta();  // a's number
    simpan(b);
    const std::string d = minta();
    lepas(c);  // below the greatest saved
    minta();
    lepas(d);
    minta();  // d's number
    EXPECT_EQ(counters, (std::vector<unsigned long long>{1, 2, 1, 3, 4, 3}));
  }
}

// A prefix the delete commands could not carry would give numbers nobody can delete.
TEST_P(RelayNumbers, PrefixHoldingACommandCharacterIsRefused) {
  for (auto [column, statement] : {std::pair{"kd_penjualan_toko", "SELECT KODE PENJUALAN BARU"},
                                   {"kd_bayar_hutang", "SELECT KODE BAYARHUTANG BARU"}}) {
    SCOPED_TRACE(column);
    vrtest::exec_sql(std::string("update setup_perusahaan set ") + column + "='PJ;T'");
    const std::string reply = number(statement);
    EXPECT_NE(reply.find("Awalan nomor"), std::string::npos) << reply;
  }
  EXPECT_EQ(vrtest::query_value("select count(*) from request_faktur_penjualan") +
                vrtest::query_value("select count(*) from request"),
            "00");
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

TEST_P(RelayNumbers, ClientsAskingAtOnceGetTheFirstNumbersEachOnce) {
  // Eight clients of this relay and eight requests of a second workstation, all at once, in a
  // series reserved in each table and in the master codes: sixteen numbers, the series' first
  // sixteen, each reserved once.
  struct Seri {
    std::string request, reservations;
  };
  auto other = open_connection(GetParam());
  for (const Seri& seri : {Seri{"SELECT KODE PENJUALAN BARU", "request_faktur_penjualan"},
                           Seri{"SELECT KODE PEMBELIAN BARU", "request"}, Seri{"SELECT KODE_BARU#pelanggan", ""}}) {
    SCOPED_TRACE(seri.request);
    std::vector<std::string> numbers;
    int other_done = 0;
    for (int i = 0; i < 8; ++i)
      vr::relay::run_envelope(other, q(seri.request, "kodebaru"), {"kasir2"}, [&](vr::relay::RequestOutcome out) {
        EXPECT_TRUE(out.ok) << out.reply;
        if (out.ok) numbers.push_back(nlohmann::json::parse(out.reply)["kodebaru"]["data"][0][0]);
        ++other_done;
      });
    auto replies = off_loop([&] {
      std::vector<std::future<std::string>> clients;
      for (int i = 0; i < 8; ++i)
        clients.push_back(std::async(std::launch::async, [&] {
          return exchange(vr::relay::relay_port(), {q(seri.request, "kodebaru") + "\r\n"});
        }));
      std::vector<std::string> out;
      for (auto& c : clients) out.push_back(c.get());
      return out;
    });
    pump_until([&] { return other_done == 8; });
    for (const auto& r : replies) {
      const auto j = nlohmann::json::parse(r, nullptr, false);
      if (j.is_discarded() || !j.contains("kodebaru"))
        ADD_FAILURE() << r;
      else
        numbers.push_back(j["kodebaru"]["data"][0][0]);
    }
    std::set<unsigned long long> counters;
    for (const std::string& n : numbers)
      counters.insert(seri.reservations.empty() ? nomor::whole_number(n).value_or(0) : nomor::counter_of(n).value_or(0));
    std::set<unsigned long long> first16;
    for (unsigned long long c = 1; c <= 16; ++c) first16.insert(c);
    EXPECT_EQ(numbers.size(), 16u);
    EXPECT_EQ(counters, first16);
    if (!seri.reservations.empty()) {
      EXPECT_EQ(vrtest::query_value("select count(*) from " + seri.reservations), "16");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, RelayNumbers, ::testing::Values(Variant::Mysql4, Variant::Mysql5),
                         [](const auto& info) { return info.param == Variant::Mysql4 ? "mysql4" : "mysql5"; });

}  // namespace
}  // namespace relaytest
