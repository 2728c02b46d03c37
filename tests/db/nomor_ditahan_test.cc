// A number request costs the same whatever the open forms hold. In every series (the eight
// documents and the master codes), through the relay (mode "mysql5") and the web gateway stand-in
// (mode "web"), a request with 300 numbers of the day held (300 codes in use, for the master codes)
// sends the database as many statements as one with none, counted by the server itself, and hands
// out the first number free; the numbers it passes over print nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

#include "gateway_fixture.h"
#include "global/nomor/seri_nomor.h"
#include "global/relay/kode_baru.h"
#include "global/relay/mysql_connection.h"

namespace gatewaytest {
namespace {

// Statements the server was sent, by anybody: the database tests run one at a time.
long long statements_sent() {
  return std::stoll(vrtest::query_value(
      "select variable_value from information_schema.global_status where variable_name='QUESTIONS'"));
}

std::string pad(long long n, std::size_t width) {
  std::string s = std::to_string(n);
  return std::string(s.size() < width ? width - s.size() : 0, '0') + s;
}

// One series: its number request, what holds `n` numbers after the number `last` it handed out
// (which is then given back), and the number expected next.
struct Seri {
  std::string request;
  std::function<void(const std::string& last, int n)> hold;
  std::function<std::string(const std::string& last, int n)> next;
};

std::vector<Seri> every_series() {
  const std::string day = vr::relay::Today::local().ddMMyy;
  std::vector<Seri> out;
  for (const nomor::DocumentKind& kind : nomor::document_kinds()) {
    const std::string prefix = kind.fixed_prefix ? kind.fixed_prefix : kind.sales ? "PJT" : "BYRH";
    const std::string stem = prefix + "-" + day, reservations = kind.sales ? "request_faktur_penjualan" : "request";
    // the number handed out goes back, and forms of other workstations hold the first n
    out.push_back({kind.request,
                   [=](const std::string& last, int n) {
                     vrtest::exec_sql("delete from " + reservations + " where kode='" + last + "'");
                     if (n > 0)
                       vrtest::exec_sql("insert into " + reservations + " (kode,stasiun) select concat('" + stem +
                                        "',lpad(seq,3,'0')),concat('lain-',seq) from seq_1_to_" + std::to_string(n));
                   },
                   [=](const std::string&, int n) { return stem + pad(n + 1, 3); }});
  }
  // customers typed in with the n codes after the last one issued
  out.push_back({"SELECT KODE_BARU#pelanggan",
                 [](const std::string& last, int n) {
                   if (n > 0)
                     vrtest::exec_sql("insert into pelanggan (kode,nama) select lpad(" + std::to_string(std::stoll(last)) +
                                      "+seq,8,'0'),'Pelanggan' from seq_1_to_" + std::to_string(n));
                 },
                 [](const std::string& last, int n) { return pad(std::stoll(last) + n + 1, 8); }});
  return out;
}

class NomorDitahan : public GatewayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    start(GetParam(), "update setup_perusahaan set kd_penjualan_toko='PJT',kd_bayar_hutang='BYRH'");
  }

  // Waits until what serves the mode has finished all it was asked before, the statements it sends
  // after a reply included, and sends nothing of its own for that: the relay's connection takes
  // its jobs in turn; the stand-in's does too, and a plain read leaves nothing to clean up.
  void settle() {
    if (std::string(GetParam()) == "web") return void(send(query_envelope("select 1", "satu"), false));
    bool done = false;
    vr::relay::current_connection()->post([](vr::relay::Session&) { return std::string(); },
                                           [&](std::string) { done = true; });
    ASSERT_TRUE(vrtest::loop_until([&] { return done; }));
  }

  // The number `request` hands out, and how many statements the server was sent for it.
  std::pair<std::string, long long> ask(const std::string& request) {
    settle();
    const long long before = statements_sent();
    const std::string reply = send(query_envelope(request, "kodebaru"), false);
    settle();
    const long long sent = statements_sent() - before;
    const auto j = nlohmann::json::parse(reply, nullptr, false);
    if (j.is_discarded() || !j.contains("kodebaru")) return {"<" + reply + ">", sent};
    return {j["kodebaru"]["data"][0][0].get<std::string>(), sent};
  }
};

TEST_P(NomorDitahan, ARequestSendsTheSameStatementsWhateverIsHeld) {
  const bool relay = std::string(GetParam()) != "web";
  for (const Seri& seri : every_series()) {
    SCOPED_TRACE(seri.request);
    std::string last = ask(seri.request).first;  // a series' first request also starts its record
    ASSERT_EQ(last.find('<'), std::string::npos) << last;
    std::vector<long long> sent;
    for (int held : {0, 300}) {
      SCOPED_TRACE(held);
      seri.hold(last, held);
      const std::string expected = seri.next(last, held);
      if (relay) testing::internal::CaptureStdout();
      auto [number, statements] = ask(seri.request);
      if (relay) {
        EXPECT_EQ(testing::internal::GetCapturedStdout().find("Kunci ganda"), std::string::npos);
      }
      EXPECT_EQ(number, expected);
      sent.push_back(statements);
      last = number;
    }
    EXPECT_EQ(sent[1], sent[0]);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, NomorDitahan, ::testing::Values("mysql5", "web"));

}  // namespace
}  // namespace gatewaytest
