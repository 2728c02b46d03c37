// A reply larger than the reply limit (`reply_limit_mb` of config.ini) ends in a failure that names
// the limit, on every road a reply takes: the relay's own reply to its client (statements run on
// MariaDB, or forwarded to the web gateway), the program's relay client and the web gateway over
// HTTP. Raising the setting lets the same reply through whole.
#include "gateway_fixture.h"
#include "global/balasan_query.h"
#include "global/http.h"
#include "relay_fixture.h"
#include "support/gateway_double.h"

namespace {

using relaytest::off_loop;

constexpr const char* kBesar = "select seq, repeat('x', 60) from seq_1_to_80000";  // about 6 MB
constexpr int kBaris = 80000;
// A client's receive buffer so small that the relay holds most of a long reply until it is read.
constexpr int kLambat = 4096;
const std::string kPesan1MB =
    "Jawaban server terlalu besar (lebih dari 1 MB); dihentikan. Batasnya diatur dengan reply_limit_mb di bagian "
    "[database] config.ini";

struct BatasJawaban {
  int semula = reply_limit_mb;
  ~BatasJawaban() { reply_limit_mb = semula; }
};

// The relay, holding at most 1 MiB for clients that have not read their replies yet, and a web
// gateway double that answers a request holding "besar" with a reply object of about 6 MB.
class RelayReplyLimit : public relaytest::RelayTest {
 protected:
  void SetUp() override {
    gateway_url = gateway.url();
    vr::relay::RelayLimits limits;
    limits.max_unread_total = 1u << 20;
    start(vr::relay::Variant::Mysql5, "", limits);
  }

  const std::string besar = R"({"a":{"draw":0,"recordsTotal":1,"recordsFiltered":1,"data":[[")" +
                            std::string(6u << 20, 'x') + R"("]]}})";
  vrtest::GatewayDouble gateway{[this](SoupServer*, SoupMessage* msg, const std::string& body, const std::string&) {
    vrtest::GatewayDouble::balas(msg, body.find("besar") != std::string::npos ? besar : R"({"a":{"data":[]}})");
  }};
  BatasJawaban batas;
};

// Byte for byte: the relay answers a request whose reply would pass the limit with the limit, goes
// on with the next request of the same connection, and hands the reply over whole once the setting
// allows it, however slowly the client reads.
TEST_F(RelayReplyLimit, TheRelaysOwnReplyNamesTheLimitAndTheRaisedSettingLetsItThrough) {
  const unsigned port = vr::relay::relay_port();
  const struct {
    const char* jalan;
    std::string minta_besar, minta_kecil, jawaban_kecil;
  } jalan[] = {
      {"mysql5", relaytest::q(kBesar, "a"), relaytest::q("select 1", "a"),
       R"({"a":{"draw":0,"recordsTotal":1,"recordsFiltered":1,"data":[["1"]]}})"},
      {"web", relaytest::q("select 'besar'", "a"), relaytest::q("select 1", "a"), R"({"a":{"data":[]}})"},
  };
  for (const auto& j : jalan) {
    SCOPED_TRACE(j.jalan);
    mode = j.jalan;
    reply_limit_mb = 1;
    EXPECT_EQ(off_loop([&] { return relaytest::exchange(port, {j.minta_besar + "\r\n" + j.minta_kecil + "\r\n"}, 2, kLambat); }),
              kPesan1MB + "\r\n" + j.jawaban_kecil + "\r\n");

    reply_limit_mb = 8;
    std::string got = off_loop([&] { return relaytest::exchange(port, {j.minta_besar + "\r\n"}, 1, kLambat); });
    ASSERT_GE(got.size(), 2u);
    ASSERT_EQ(got.substr(got.size() - 2), "\r\n") << got.substr(got.size() - std::min<size_t>(got.size(), 40));
    got.resize(got.size() - 2);
    if (mode == "web") {
      EXPECT_TRUE(got == besar) << got.size() << " bytes instead of " << besar.size();
    } else {
      const BalasanQuery b = BalasanQuery::dari_teks(got);
      ASSERT_TRUE(b.ok()) << b.error().substr(0, 200);
      EXPECT_EQ(b.jumlah("a"), kBaris);
      EXPECT_EQ(b.baris("a").size(), static_cast<size_t>(kBaris));
    }
  }
}

// The program's own requests: its relay client (mode "mysql5") and the web gateway over HTTP (mode
// "web") fail with the same words, and read the reply once the setting allows it.
class ProgramReplyLimit : public gatewaytest::GatewayTest {
 protected:
  BatasJawaban batas;
};

TEST_F(ProgramReplyLimit, AReplyOverTheLimitFailsNamingItAndPassesOnceTheSettingIsRaised) {
  for (const char* mode : {"mysql5", "web"}) {
    SCOPED_TRACE(mode);
    start(mode);
    auto minta = [] {
      std::optional<Reply> got;
      sendtoServer(query_envelope(kBesar, "a"), false, [&](const Reply& r) { got = r; });
      EXPECT_TRUE(vrtest::loop_until([&] { return got.has_value(); }, std::chrono::seconds(20)));
      return got.value_or(Reply::failed("<no reply>"));
    };
    reply_limit_mb = 1;
    const Reply ditolak = minta();
    EXPECT_FALSE(ditolak.ok);
    EXPECT_EQ(ditolak.text, kPesan1MB);

    reply_limit_mb = 8;
    const BalasanQuery b(minta());
    ASSERT_TRUE(b.ok()) << b.error().substr(0, 200);
    EXPECT_EQ(b.jumlah("a"), kBaris);
  }
}

}  // namespace
