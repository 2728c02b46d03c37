// sendtoServer and the sign-in end to end in every connection mode, on the test database.
#include <nlohmann/json.hpp>

#include <regex>

#include "gateway_fixture.h"
#include "global/global.h"
#include "global/http.h"
#include "global/relay/statement_runner.h"

namespace gatewaytest {
namespace {

using nlohmann::json;

class GatewayModes : public GatewayTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(GatewayModes, ExecuteAndQueryRoundTrip) {
  start(GetParam());
  // quotes, backslashes, a CR LF and a non-ASCII letter reach the database unchanged
  const std::string stored = "Kas \"Zoë\" \\ O'Neil\r\nbaris 2";
  EXPECT_EQ(send("insert into kas (kode,nama) values ('K2','" + mysql_save(stored) + "');"
                 "update kas set saldo=saldo+1500 where kode='K2'",
                 true),
            "OK");
  EXPECT_EQ(vrtest::query_value("select nama from kas where kode='K2'"), stored);

  json reply = json::parse(send(query_envelope("select SQL_CALC_FOUND_ROWS kode,nama,saldo from kas order by kode limit 0,1;"
                                               "select nama from kas where kode='K2'",
                                               "kas;nama"),
                                false));
  EXPECT_EQ(reply["kas"]["recordsTotal"], 2);
  EXPECT_EQ(reply["kas"]["recordsFiltered"], 1);
  EXPECT_EQ(reply["kas"]["data"][0][0], "K2");
  EXPECT_EQ(std::stod(reply["kas"]["data"][0][2].get<std::string>()), 1500.0);
  EXPECT_EQ(reply["nama"]["data"][0][0], stored);

  // a failing statement comes back as a text other than "OK", and nothing of the batch stays
  const std::string failed = send("insert into kas (kode) values ('K3');insert into tidak_ada values (1)", true);
  EXPECT_NE(failed, "OK");
  EXPECT_NE(failed.find("tidak_ada"), std::string::npos) << failed;
  EXPECT_NE(failed.back(), '\n') << "the relay's line terminator reached the caller";
  EXPECT_EQ(vrtest::query_value("select count(*) from kas where kode='K3'"), "0");
}

TEST_P(GatewayModes, SignInChecksUserAndPassword) {
  start(GetParam());
  const bool web = std::string(GetParam()) == "web" || std::string(GetParam()) == "p2p";
  struct Case {
    std::string user, pass;
    bool ok;
  } const cases[] = {
      {"kasir", kPassword, true},
      {"kasir", "salah", false},
      {"kasir' or '1'='1", "x') or ('1'='1", false},
      {"tidak_ada", kPassword, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user + " / " + c.pass);
    auto [text, failed] = login(c.user, c.pass);
    ASSERT_FALSE(failed) << text;
    json reply = json::parse(text);
    EXPECT_EQ(reply["hasil"], c.ok ? "OK" : kLoginGagal);
    if (web || !c.ok) {
      EXPECT_EQ(reply["kd_api"], c.ok ? kApi : "");
    } else {  // the MySQL modes make a new relay code at each sign-in
      EXPECT_TRUE(std::regex_match(reply["kd_api"].get<std::string>(), std::regex("[0-9a-f]{32}"))) << text;
    }
    if (c.ok && web) {
      EXPECT_EQ(reply["db_name"], "toko_1_3");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllModes, GatewayModes, ::testing::Values("web", "p2p", "mysql4", "mysql5"));

TEST_F(GatewayTest, MysqlSignInWithoutServerIsAFailure) {
  jenisserver = "mysql5";
  server = "127.0.0.1";
  username = "tidak_ada_akun";
  auto [text, failed] = login("kasir", "x");
  EXPECT_TRUE(failed);
  EXPECT_FALSE(text.empty());
}

TEST_F(GatewayTest, WrongApiCodeIsRefused) {
  start("web");
  kode_api = "API-LAIN";
  EXPECT_NE(send("insert into kas (kode) values ('K9')", true), "OK");
  json reply = json::parse(send(query_envelope("select kode from kas", "kas"), false));
  EXPECT_FALSE(reply.value("error", "").empty());
  EXPECT_FALSE(reply.contains("kas"));
  // a wrong program password is refused as well, even with the right code
  kode_api = kApi;
  password_program = "salah";
  EXPECT_NE(send("insert into kas (kode) values ('K9')", true), "OK");
  EXPECT_EQ(vrtest::query_value("select count(*) from kas where kode='K9'"), "0");
}

// A request shows the API code, the program user's credentials, or both; what it shows must be
// right. Texts that do not open with "api" leave the client unchanged.
TEST_F(GatewayTest, RequestsWithoutTheCodeNeedCredentials) {
  start("web");
  auto envelope = [](std::vector<std::pair<std::string, std::string>> members) {
    members.insert(members.end(), {{"perintah", "select kode from kas"}, {"tabel", "kas"}});
    return json_text_object(members);
  };
  struct Case {
    const char* what;
    std::string envelope;
    bool answered;
  } const cases[] = {
      {"credentials without code", envelope({{"mode", "query"}, {"username", "kasir"}, {"password", kPassword}}), true},
      {"wrong password without code", envelope({{"mode", "query"}, {"username", "kasir"}, {"password", "salah"}}), false},
      {"neither", envelope({}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json reply = json::parse(send(c.envelope, false));
    EXPECT_EQ(reply.contains("kas"), c.answered) << reply.dump();
    EXPECT_EQ(reply.value("error", "").empty(), c.answered);
  }
}

// A request no client of ours sends, nested far past any envelope (the shape that once ended the
// gateway: a member that its answer copies) or longer than any request, is refused before anything
// parses it, with the relay's answer; the gateway serves on.
TEST_F(GatewayTest, HostileRequestsAreRefusedWithTheRelaysAnswerAndTheGatewayServesOn) {
  start("web");
  const std::string dalam = std::string(100000, '[') + std::string(100000, ']');
  struct Case {
    const char* what;
    std::string body;
  } const cases[] = {
      {"nested in a member", R"({"mode":"query","perintah":"select 1","tabel":"a","username":)" + dalam + "}"},
      {"nested whole", dalam},
      {"longer than any request",
       R"({"mode":"query","perintah":")" + std::string(vr::relay::kBatasPermintaan, 'x') + R"(","tabel":"a"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string alasan = vr::relay::tolak_permintaan(c.body);
    ASSERT_FALSE(alasan.empty());
    std::optional<http::Hasil> hasil;
    http::Permintaan p;
    p.url = standin->url() + "/api-vexal.php?koneksi=web";
    p.jenis = http::Jenis::gateway;
    p.isi = c.body;
    p.waktu_habis_ms = 20000;
    http::kirim(std::move(p), [&](const http::Hasil& h) { hasil = h; });
    ASSERT_TRUE(vrtest::loop_until([&] { return hasil.has_value(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(hasil->ok()) << hasil->teks;
    EXPECT_EQ(hasil->teks, alasan);
    // and the next request of the program is answered
    EXPECT_EQ(json::parse(send(query_envelope("select count(*) from kas", "kas"), false))["kas"]["recordsTotal"], 1);
  }
}

// Outside programs on this machine reach the gateway through the relay when the workstation runs
// in a web mode: in "web" the relay adds the program user's credentials, in "p2p" the request goes
// as it is and the code alone admits it.
TEST_F(GatewayTest, RelayForwardsToTheGateway) {
  start("web");
  for (const std::string mode : {"web", "p2p"}) {
    SCOPED_TRACE(mode);
    vr::relay::set_relay_config_source(
        [mode] { return vr::relay::RelayConfig{mode, kode_api, web_url, username_program, password_program, true}; });
    relay = std::make_unique<vr::relay::RelayServer>();
    ASSERT_EQ(relay->start(vr::relay::relay_port()), "");
    jenisserver = "mysql5";  // this client talks to the relay
    EXPECT_EQ(send("insert into kas (kode) values ('F-" + mode + "')", true), "OK");
    json reply = json::parse(send(query_envelope("select kode from kas where kode='F-" + mode + "'", "kas"), false));
    EXPECT_EQ(reply["kas"]["data"][0][0], "F-" + mode);
    kode_api = "API-LAIN";
    EXPECT_NE(send("insert into kas (kode) values ('G-" + mode + "')", true), "OK");
    kode_api = kApi;
    relay.reset();
  }
  EXPECT_EQ(vrtest::query_value("select group_concat(kode order by kode) from kas where kode like '%-%'"), "F-p2p,F-web");
}

// The account operations answer alike in every mode: the web gateway in "web", the program's
// relay on the workstation's connection in "mysql5".
class UserAccounts : public GatewayTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UserAccounts, AddEditDeleteAndOwnAccount) {
  const std::string mode = GetParam();
  start(mode, "insert into level (kode,nama) values ('KASIR','Kasir')");
  auto hasil = [](const std::string& user, const std::string& pass) {
    return json::parse(login(user, pass).first)["hasil"].get<std::string>();
  };
  EXPECT_EQ(wait_reply([](auto d) { tambah_user("ani", "Ani", "pw1", "KASIR", "C1", "0811", true, d); }), "OK");
  if (mode == "web") {
    EXPECT_EQ(json::parse(login("ani", "pw1").first)["kd_cabang"], "C1");
  }
  EXPECT_EQ(hasil("ani", "pw1"), "OK");
  EXPECT_NE(wait_reply([](auto d) { tambah_user("ani", "Ani 2", "x", "KASIR", "", "", true, d); }), "OK");  // taken
  EXPECT_EQ(wait_reply([](auto d) {
              tambah_user("ani", "Ani S", "", "ADMIN", "C2", "0812", false, d, UserDimuat{"Ani", "KASIR", "0811"});
            }),
            "OK");
  EXPECT_EQ(vrtest::query_sql("select nama,level,telp from karyawan where kode='ani'"),
            (vrtest::Rows{{"Ani S", "ADMIN", "0812"}}));
  EXPECT_EQ(hasil("ani", "pw1"), "OK");  // an empty new password keeps the old one

  // names with quotes and ";" are stored exactly; what does not fit its column is refused whole
  const std::string aneh = "o'ne\"il; drop table karyawan", panjang(200, 'x');
  struct Case {
    std::string kode, level;
    bool stored;
  };
  for (const Case& c : {Case{aneh, "KASIR", true}, Case{panjang, "KASIR", false}, Case{"budi", panjang, false}}) {
    SCOPED_TRACE(c.kode.substr(0, 20) + "/" + c.level.substr(0, 20));
    const std::string reply = wait_reply([&](auto d) { tambah_user(c.kode, "N", "p'w\"", c.level, "", "", true, d); });
    EXPECT_EQ(reply == "OK", c.stored) << reply;
    if (!c.stored) {
      EXPECT_NE(reply.find("terlalu panjang"), std::string::npos) << reply;
    }
    EXPECT_EQ(vrtest::query_sql("select level from karyawan where kode='" + mysql_save(c.kode) + "'").size(),
              c.stored ? 1u : 0u);
  }
  EXPECT_EQ(hasil(aneh, "p'w\""), "OK");
  EXPECT_EQ(vrtest::query_value("select count(*) from karyawan"), "3");

  // a user whose level lacks the user-administration right cannot manage accounts
  vrtest::exec_sql("update karyawan set level='KASIR' where kode='ani'");
  username_program = "ani";
  password_program = "pw1";
  EXPECT_NE(wait_reply([](auto d) { tambah_user("budi", "Budi", "x", "ADMIN", "", "", true, d); }), "OK");
  EXPECT_NE(wait_reply([](auto d) { delete_user("kasir", d); }), "OK");
  EXPECT_EQ(vrtest::query_value("select count(*) from karyawan"), "3");
  // but may change their own password and profile
  EXPECT_NE(wait_reply([](auto d) { change_password("ani", "salah", "pw2", d); }), "OK");
  EXPECT_EQ(wait_reply([](auto d) { change_password("ani", "pw1", "pw\"2\\", d); }), "OK");
  EXPECT_EQ(hasil("ani", "pw\"2\\"), "OK");
  password_program = "pw\"2\\";
  EXPECT_EQ(wait_reply([](auto d) { change_profile("Ani", "Wati", "ani@toko.id", "0813", d); }), "OK");
  EXPECT_EQ(vrtest::query_sql("select nama,telp from karyawan where kode='ani'"), (vrtest::Rows{{"Ani Wati", "0813"}}));

  username_program = "kasir";
  password_program = kPassword;
  EXPECT_NE(wait_reply([](auto d) { delete_user("KASIR", d); }), "OK");  // never oneself
  EXPECT_EQ(wait_reply([](auto d) { delete_user("ani", d); }), "OK");
  EXPECT_EQ(hasil("ani", "pw\"2\\"), kLoginGagal);
}

// Two editors open on one user: the first save stands, the second (loaded before it) stores nothing
// and says to open the user again; opened again it saves, and so does a save sent again after its
// answer was lost. A request naming no loaded user cannot be compared: the relay, which only this
// program's editor sends edits to, refuses it; the web gateway takes it from clients that send
// add-user's members only.
TEST_P(UserAccounts, AnEditOfAUserChangedMeanwhileStoresNothingAndSaysSo) {
  start(GetParam(), "insert into level (kode,nama) values ('KASIR','Kasir'),('GUDANG','Gudang')");
  ASSERT_EQ(wait_reply([](auto d) { tambah_user("ani", "Ani", "pw1", "KASIR", "", "0811", true, d); }), "OK");
  const UserDimuat dimuat{"Ani", "KASIR", "0811"};
  auto ubah = [](const std::string& nama, const std::string& level, const std::string& telp,
                 std::optional<UserDimuat> lama) {
    return wait_reply([&](auto d) { tambah_user("ani", nama, "", level, "", telp, false, d, lama); });
  };
  auto tersimpan = [] { return vrtest::query_sql("select nama,level,telp from karyawan where kode='ani'"); };

  EXPECT_EQ(ubah("Ani A", "KASIR", "0811", dimuat), "OK");  // workstation A
  struct Kasus {
    const char* nama;
    std::string nama_b, level_b;
  };
  for (const Kasus& k : {Kasus{"a name", "Ani B", "KASIR"}, Kasus{"a level", "Ani", "GUDANG"},
                         Kasus{"quotes and ;", "o'ne\"il; --", "KASIR"}}) {
    SCOPED_TRACE(k.nama);
    const std::string reply = ubah(k.nama_b, k.level_b, "0899", dimuat);  // workstation B, loaded before A saved
    EXPECT_NE(reply.find("User ani sudah diubah di komputer lain"), std::string::npos) << reply;
    EXPECT_NE(reply.find("Tutup form ini dan buka lagi"), std::string::npos) << reply;
    EXPECT_EQ(tersimpan(), (vrtest::Rows{{"Ani A", "KASIR", "0811"}}));
  }
  // a case-only change is a change
  EXPECT_NE(ubah("Ani B", "KASIR", "0811", UserDimuat{"ani a", "KASIR", "0811"}), "OK");
  // B opened again saves; sent again after a lost answer, the same edit goes through
  const UserDimuat lagi{"Ani A", "KASIR", "0811"};
  EXPECT_EQ(ubah("Ani B", "GUDANG", "0899", lagi), "OK");
  EXPECT_EQ(ubah("Ani B", "GUDANG", "0899", lagi), "OK");
  EXPECT_EQ(tersimpan(), (vrtest::Rows{{"Ani B", "GUDANG", "0899"}}));
  if (GetParam() == std::string("web")) {
    EXPECT_EQ(ubah("Ani C", "KASIR", "0812", std::nullopt), "OK");
    EXPECT_EQ(tersimpan(), (vrtest::Rows{{"Ani C", "KASIR", "0812"}}));
  } else {
    const std::string reply = ubah("Ani C", "KASIR", "0812", std::nullopt);
    EXPECT_NE(reply.find("User ani tidak dapat diperiksa"), std::string::npos) << reply;
    EXPECT_EQ(tersimpan(), (vrtest::Rows{{"Ani B", "GUDANG", "0899"}}));
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, UserAccounts, ::testing::Values("web", "mysql5"),
                         [](const auto& info) { return std::string(info.param); });

// A user's branch and profile, given to the gateway, are there again after the gateway restarts.
TEST_F(GatewayTest, TheGatewayKeepsUsersBranchesAndProfilesAcrossARestart) {
  const std::string state = vrtest::artifacts_dir() + "/gateway-state.json";
  std::filesystem::remove(state);
  standin_args = {"--state", state};
  start("web", "insert into level (kode,nama) values ('KASIR','Kasir')");
  ASSERT_EQ(wait_reply([](auto d) { tambah_user("ani", "Ani", "pw1", "KASIR", "C1", "0811", true, d); }), "OK");
  ASSERT_EQ(wait_reply([](auto d) { tambah_user("ani", "Ani", "", "KASIR", "C2", "0811", false, d); }), "OK");
  username_program = "ani";
  password_program = "pw1";
  ASSERT_EQ(wait_reply([](auto d) { change_profile("Ani", "Wati", "ani@toko.id", "0813", d); }), "OK");
  EXPECT_EQ(std::filesystem::status(state).permissions() & std::filesystem::perms::group_read,
            std::filesystem::perms::none);

  layani("web");  // the gateway is stopped and started again on the same state
  EXPECT_EQ(json::parse(login("ani", "pw1").first)["kd_cabang"], "C2");
  username_program = "ani";
  password_program = "pw1";
  const json reply = json::parse(send(query_envelope("select_profile_user", "profil"), false));
  EXPECT_EQ(reply["profil"]["email"], "ani@toko.id") << reply.dump();
}

}  // namespace
// The outlets the gateway keeps from before (--cabang, as ./run.sh gives the demo's users PST): the
// sign-in answers a user's, and the users' list shows it, until the user is given another, which
// then stays across a restart; a user without one signs in without.
TEST_F(GatewayTest, TheGatewayAnswersEachUsersOutletAtSignIn) {
  const std::string state = vrtest::artifacts_dir() + "/gateway-state-cabang.json";
  std::filesystem::remove(state);
  standin_args = {"--state", state, "--cabang", "kasir=PST", "--cabang", "ani=PST"};
  start("web", "insert into level (kode,nama) values ('KASIR','Kasir');"
               "insert into karyawan (kode,password,nama,level) values ('budi',md5('pw2'),'Budi','KASIR')");
  ASSERT_EQ(wait_reply([](auto d) { tambah_user("ani", "Ani", "pw1", "KASIR", "C1", "0811", true, d); }), "OK");
  const auto cabang = [](const std::string& user, const std::string& pass) {
    const json r = json::parse(login(user, pass).first);
    return r["hasil"].get<std::string>() + " " + r["kd_cabang"].get<std::string>();
  };
  for (int putaran = 0; putaran < 2; ++putaran) {
    SCOPED_TRACE(putaran ? "after a restart" : "first start");
    EXPECT_EQ(cabang("kasir", kPassword), "OK PST");
    EXPECT_EQ(cabang("ani", "pw1"), "OK C1");
    EXPECT_EQ(cabang("budi", "pw2"), "OK ");
    layani("web");  // stopped and started again, with the same state and outlets
  }
  const json users = json::parse(send(query_envelope("select_karyawan_di_cabang", "karyawan_di_cabang"), false));
  EXPECT_EQ(users["karyawan_di_cabang"]["data"][2][0], "kasir") << users.dump();
  EXPECT_EQ(users["karyawan_di_cabang"]["data"][2][1], "PST") << users.dump();
}

}  // namespace gatewaytest
