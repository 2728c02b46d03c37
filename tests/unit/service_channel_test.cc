// The service channel against the service host stand-in: the bytes on the wire, the answers to
// the host's lines, the company values they change, reconnecting, and one connection at a time.
#include <gtest/gtest.h>

#include <giomm.h>

#include "global/globalchangenotifier.h"
#include "global/service_channel.h"
#include "screens/login/nilai_login.h"
#include "support/service_host.h"

namespace {

using namespace std::chrono_literals;
using vr::ServiceChannel;
using vr::ServiceCompany;

constexpr const char* kShop = "toko.zovlin.co.id/warung";

ServiceCompany sample_company() {
  ServiceCompany c;
  // The '#' and line breaks are deliberate: '#' separates fields and CR LF ends a line, so the
  // hello line must drop them. This name goes out as "Warung uBu Sri", the address below as "Jl.
  // Merdeka 1Bandung".
  c.nama = "Warung #u#Bu Sri\r\n";
  c.alamat = "Jl. Merdeka 1\nBandung";
  c.urlserver = kShop;
  c.usr_pwd = "sri";
  c.pwd_wb = "rahasia";
  return c;
}

// A channel on the stand-in whose database writes are recorded and answered with `db_reply`.
struct Rig {
  // The channel is built in the body because it needs the port of the running host; by then the
  // members it works with have their initial values.
  explicit Rig(const std::vector<std::string>& rules = {}) : host(rules) {
    vr::ServiceChannelSettings settings;
    settings.host = "127.0.0.1";
    settings.port = host.port();
    channel = std::make_unique<ServiceChannel>(
        settings, company,
        [this](const std::string& sql, ServerReply done) {
          executed.push_back(sql);
          // Answers before returning, so a test can check the company right after receive()
          // without running the loop. db_reply is read at each call, which lets a case change it
          // between lines.
          done(Reply::answered(db_reply, true));
        },
        [this] { ++notified; });
  }
  bool connect() {
    channel->connectToServer();
    return vrtest::loop_until([&] { return channel->state() == ServiceChannel::State::connected; });
  }

  vrtest::ServiceHost host;
  ServiceCompany company = sample_company();
  std::vector<std::string> executed;
  std::string db_reply = "OK";
  int notified = 0;
  // Declared last so it is destroyed first: its callbacks use this Rig, and it works on company,
  // so both must outlive it.
  std::unique_ptr<ServiceChannel> channel;
};

TEST(ServiceChannel, HelloLineAndRequestKeepTheirFields) {
  vr::ServiceChannelSettings s;
  s.maker_web = "www.maker.test";
  s.maker_email = "info@maker.test";
  s.shop_web_host = "shop.maker.test";
  s.register_email = "reg@maker.test";
  s.api_code = "321";
  EXPECT_EQ(vr::service_hello_line(s, sample_company()),
            "ZOVLIN_IN_WITH_LOGIN_WITH_API#VEXAL#h#Warung uBu Sri#nt#Jl. Merdeka 1Bandung#count#0"
            "#u#sri#p#rahasia#w#www.maker.test#email#info@maker.test#website#" +
                std::string(kShop) + "#kode_api#321\r\n");
  // A '#' in the wanted name would add a field, so "warung#e#x\r\n" is sent as "warungex" behind
  // the host name and a slash.
  EXPECT_EQ(vr::register_domain_line(s, "warung#e#x\r\n", "toko_1_3"),
            "REGISTER_DOMAIN_GRATIS#shop.maker.test/warungex#d#reg@maker.test#e#toko_1_3#p#\r\n");
  EXPECT_EQ(vr::simpan_domain_sql("a'b", "c\\d", "e\"f"),
            "update setup_perusahaan set urlserver='a\\'b',usr_pwd='c\\\\d',pwd_wb='e\\\"f',"
            "alamat_server='Register Domain Sukses'");
}

TEST(ServiceChannel, SendsHelloAndAnswersEachVersionLine) {
  // Once the hello arrives the host sends four lines: VERSION, "VERSION x", an empty one and
  // VERSION. Only the two that are exactly VERSION are answered, hence the count of 2.
  Rig rig({"ZOVLIN_IN=VERSION\\r\\nVERSION x\\r\\n\\r\\nVERSION\\r\\n"});
  ASSERT_TRUE(rig.connect());
  const std::string answer = "recv 1 VERSION#1.0.9";
  ASSERT_TRUE(vrtest::loop_until([&] { return rig.host.count(answer) == 2; }));
  // A line split over blocks is joined, CR LF split between blocks ends one line.
  rig.channel->receive("VERS");
  rig.channel->receive("ION\r");
  // Completes the split line and adds one whole line, so 2 + 2 = 4 answers. The last VERSION has
  // no line end and must stay unanswered.
  rig.channel->receive("\nVERSION\r\nVERSION");
  ASSERT_TRUE(vrtest::loop_until([&] { return rig.host.count(answer) == 4; }));
  // The condition is never true, so this just runs the loop for 200 ms; a surplus answer has time
  // to arrive and would break the final count.
  vrtest::loop_until([] { return false; }, 200ms);
  const auto events = rig.host.events();
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[1], "accept 1");
  std::string hello = vr::service_hello_line({}, sample_company());
  hello.resize(hello.size() - 2);  // "recv" already says it ended in CR LF
  EXPECT_EQ(events[2], "recv 1 " + hello);
  EXPECT_EQ(rig.host.count(answer), 4);
}

TEST(ServiceChannel, RegistrationReplies) {
  struct Case {
    const char* name;
    bool requested;
    std::string line;
    std::string db_reply;
    std::string status, url, user, pass;  // company values afterwards
    bool writes;
  };
  // Values sit between markers: #s# to #d# holds the address, #e# to #u# the user budi, #u# to
  // #pass# the password pw'1.
  const std::string sukses =
      "REGISTER_DOMAIN_GRATIS_REPLAY#SUKSES#s#toko.zovlin.co.id/baru#d#x#e#budi#u#pw'1#pass#";
  // A success is stored first and the company changes only on OK; otherwise the database's text
  // becomes the status. Missing markers give empty values, yet these are still stored. In the last
  // case the cancellation text is inside a reply line, so it must not clear the address.
  const std::vector<Case> cases = {
      {"success", true, sukses, "OK", "Register Domain Sukses", "toko.zovlin.co.id/baru", "budi",
       "pw'1", true},
      {"database refused", true, sukses, "Table is read only", "Table is read only", kShop, "sri",
       "rahasia", true},
      {"not requested", false, sukses, "OK", "LOADING", kShop, "sri", "rahasia", false},
      {"markers missing", true, "REGISTER_DOMAIN_GRATIS_REPLAY#SUKSES#s#", "OK",
       "Register Domain Sukses", "", "", "", true},
      {"duplicate", true, "REGISTER_DOMAIN_GRATIS_REPLAY#Error: Duplicate entry 'baru'#s##d#",
       "OK", vr::kDomainTidakTersedia, kShop, "sri", "rahasia", false},
      {"other status", true, "REGISTER_DOMAIN_GRATIS_REPLAY#Nama terlalu pendek#s#", "OK",
       "Nama terlalu pendek", kShop, "sri", "rahasia", false},
      {"reply and cancellation", true,
       "REGISTER_DOMAIN_GRATIS_REPLAY#GAGAL#s#DOMAIN_CANCELLED#" + std::string(kShop), "OK",
       "GAGAL", kShop, "sri", "rahasia", false},
  };
  Rig rig;
  ASSERT_TRUE(rig.connect());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigned in place, since the channel works on this very object.
    rig.company = sample_company();
    rig.company.alamat_server = "LOADING";
    rig.executed.clear();
    rig.db_reply = c.db_reply;
    if (c.requested) {
      ASSERT_TRUE(rig.channel->kirim_register_domain("baru", "toko_1_3"));
    }
    rig.channel->receive(c.line + "\r\n");
    EXPECT_EQ(rig.company.alamat_server, c.status);
    EXPECT_EQ(rig.company.urlserver, c.url);
    EXPECT_EQ(rig.company.usr_pwd, c.user);
    EXPECT_EQ(rig.company.pwd_wb, c.pass);
    EXPECT_EQ(rig.executed.size(), c.writes ? 1u : 0u);
    // Each case must leave nothing outstanding. "not requested" depends on it: a request left over
    // from the case before would let its reply change the company.
    EXPECT_FALSE(rig.channel->registration_outstanding());
  }
  // Six of the seven cases sent a request. They travel over the socket, so the loop must run
  // before the host has counted them.
  ASSERT_TRUE(vrtest::loop_until([&] {
    return rig.host.count("recv 1 REGISTER_DOMAIN_GRATIS#toko.zovlin.co.id/baru#d#admin@zovlin.co.id"
                          "#e#toko_1_3#p#") == 6;
  }));
}

TEST(ServiceChannel, CancellationClearsOnlyTheShopsAddressOnceStored) {
  struct Case {
    std::string address, db_reply;
    bool writes, cleared;
  };
  // The shop's own address is cleared once the change is stored; a failed write keeps the old
  // values, so memory does not run ahead of the database; another address causes no statement at
  // all.
  const std::vector<Case> cases = {
      {kShop, "OK", true, true},
      {kShop, "Lost connection", true, false},
      {"toko.zovlin.co.id/lain", "OK", false, false},
  };
  Rig rig;
  ASSERT_TRUE(rig.connect());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address + " " + c.db_reply);
    rig.company = sample_company();
    rig.company.alamat_server = "Register Domain Sukses";
    rig.executed.clear();
    rig.notified = 0;
    rig.db_reply = c.db_reply;
    rig.channel->receive("DOMAIN_CANCELLED#" + c.address + "\r\n");
    ASSERT_EQ(rig.executed.size(), c.writes ? 1u : 0u);
    if (c.writes) {
      EXPECT_EQ(rig.executed[0],
                "update setup_perusahaan set urlserver='',pwd_wb='',usr_pwd='',alamat_server=''");
    }
    EXPECT_EQ(rig.company.urlserver, c.cleared ? "" : kShop);
    EXPECT_EQ(rig.company.pwd_wb, c.cleared ? "" : "rahasia");
    EXPECT_EQ(rig.company.alamat_server, c.cleared ? "" : "Register Domain Sukses");
    EXPECT_EQ(rig.notified, c.cleared ? 1 : 0);
  }
}

TEST(ServiceChannel, ReconnectsFiveSecondsAfterTheHostDrops) {
  Rig rig({"1:ZOVLIN_IN=!close"});
  ASSERT_TRUE(rig.connect());
  ASSERT_TRUE(vrtest::loop_until([&] { return rig.host.count("drop 1") == 1; }));
  ASSERT_TRUE(vrtest::loop_until(
      [&] { return rig.channel->state() == ServiceChannel::State::waiting; }));
  EXPECT_FALSE(rig.channel->connected());
  // Taken after the wait was noticed, a little into the pause, so the check below asks for 4500 ms
  // rather than the full 5000.
  const auto dropped = std::chrono::steady_clock::now();
  ASSERT_TRUE(vrtest::loop_until([&] { return rig.host.count("accept 2") == 1; }, 8s));
  EXPECT_GE(std::chrono::steady_clock::now() - dropped, 4500ms);
  ASSERT_TRUE(vrtest::loop_until([&] { return rig.channel->connected(); }));
  EXPECT_TRUE(vrtest::loop_until([&] {
    const auto events = rig.host.events();
    return events.back().rfind("recv 2 ZOVLIN_IN_WITH_LOGIN_WITH_API#", 0) == 0;
  }));
}

TEST(ServiceChannel, FailedConnectWaitsToRetry) {
  vr::ServiceChannelSettings nowhere;
  nowhere.host = "127.0.0.1";
  nowhere.port = 1;  // nothing listens there
  ServiceCompany company;
  ServiceChannel channel(nowhere, company, {}, {});
  channel.connectToServer();
  EXPECT_EQ(channel.state(), ServiceChannel::State::connecting);
  ASSERT_TRUE(vrtest::loop_until([&] { return channel.state() == ServiceChannel::State::waiting; }));
  EXPECT_FALSE(channel.connected());
  EXPECT_FALSE(channel.write_line("VERSION#1.0.9"));
}

TEST(ServiceChannel, HostThatDoesNotResolveIsTriedLessAndLessOftenWithOneLine) {
  vr::ServiceChannelSettings nowhere;
  nowhere.host = "layanan.tidak-ada.invalid";
  ServiceCompany company;
  ServiceChannel channel(nowhere, company, {}, {});
  testing::internal::CaptureStdout();
  std::vector<unsigned> delays;
  for (int attempt = 0; attempt < 9; ++attempt) {
    channel.connectToServer();  // brings the waiting attempt forward
    // Works for repeated attempts because connectToServer leaves the waiting state at once;
    // otherwise the wait of the previous attempt would satisfy this.
    ASSERT_TRUE(vrtest::loop_until([&] { return channel.state() == ServiceChannel::State::waiting; }, 10s));
    delays.push_back(channel.retry_delay_ms());
  }
  const std::string out = testing::internal::GetCapturedStdout();
  // The pause doubles from 5 s and stops at 300 s: after 160000 the next would be 320000, which is
  // cut to 300000.
  EXPECT_EQ(delays, (std::vector<unsigned>{5000, 10000, 20000, 40000, 80000, 160000, 300000, 300000, 300000}));
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  EXPECT_EQ(out.rfind("Error: ", 0), 0u) << out;
}

TEST(ServiceChannel, OneConnectionAtATime) {
  Rig rig;
  for (int i = 0; i < 3; ++i) rig.channel->connectToServer();  // while connecting
  ASSERT_TRUE(vrtest::loop_until([&] { return rig.channel->connected(); }));
  rig.channel->connectToServer();  // while connected
  // Drops only the flag: the socket stays, so the next connectToServer must not open a second one
  // and write_line below still works.
  rig.channel->clear_connected();  // connectivity gone, connection kept
  rig.channel->connectToServer();
  vrtest::loop_until([] { return false; }, 300ms);
  EXPECT_EQ(rig.host.count("accept 1"), 1);
  EXPECT_EQ(rig.host.count("accept 2"), 0);
  EXPECT_TRUE(rig.channel->write_line("VERSION#1.0.9"));
}

}  // namespace

namespace {

TEST(ServiceChannel, ApplicationStateConnectsThroughItsHook) {
  vrtest::ServiceHost host;
  vr::ServiceChannelSettings settings;
  settings.host = "127.0.0.1";
  settings.port = host.port();
  ::nama = "Toko Uji";  // as the login flow leaves it
  auto& channel = vr::install_service_channel(settings);
  EXPECT_EQ(vr::service_channel(), &channel);
  service_channel_hook.connect();
  ASSERT_TRUE(vrtest::loop_until([] { return service_channel_hook.connected(); }));
  service_channel_hook.clear_connected();
  EXPECT_FALSE(channel.connected());
  EXPECT_EQ(channel.state(), ServiceChannel::State::connected);
  // The shop name in the hello comes from the global ::nama set above, not from a company passed
  // in.
  EXPECT_TRUE(vrtest::loop_until([&] {
    const auto events = host.events();
    return events.back().rfind("recv 1 ZOVLIN_IN_WITH_LOGIN_WITH_API#VEXAL#h#Toko Uji#nt#", 0) == 0;
  }));
  EXPECT_EQ(host.count("accept 1"), 1);
}

}  // namespace
