// Reserved document numbers by workstation: the relay stamps each reservation with the id of the
// installation asking, and an installation's next sign-in gives back what its last run left, and
// nothing of any other workstation's.
#include <nlohmann/json.hpp>

#include "gateway_fixture.h"
#include "global/nomor/nomor_stasiun.h"
#include "support/setting_env.h"

namespace gatewaytest {
namespace {

class NomorStasiun : public GatewayTest {
 protected:
  void SetUp() override {
    id_stasiun.clear();  // an installation that has not made its id yet (a sign-in before may have)
    start("mysql5");
    vr::relay::set_relay_config_source([this] {
      vr::relay::RelayConfig c{jenisserver, kode_api, web_url, username_program, password_program, true};
      c.stasiun = stasiun_;
      return c;
    });
  }
  void TearDown() override {
    id_stasiun.clear();
    GatewayTest::TearDown();
  }

  // A new number of `jenis` ("PEMBELIAN", "PENJUALAN", ...) asked for by workstation `stasiun`.
  std::string nomor(const std::string& stasiun, const std::string& jenis) {
    stasiun_ = stasiun;
    const std::string reply = send(query_envelope("SELECT KODE " + jenis + " BARU", "kodebaru"), false);
    const auto j = nlohmann::json::parse(reply, nullptr, false);
    EXPECT_TRUE(j.is_object() && j.contains("kodebaru")) << reply;
    return j.is_object() && j.contains("kodebaru") ? j["kodebaru"]["data"][0][0].get<std::string>() : "";
  }

  settingtest::ConfigDir config_;
  std::string stasiun_;
};

TEST_F(NomorStasiun, ADeadWorkstationsNumbersGoAtItsNextSignInAndTheOthersStay) {
  const std::string ini = pastikan_id_stasiun(), lain = "kasir-2/0b7e";
  EXPECT_EQ(pastikan_id_stasiun(), ini);  // stable for the run, and kept for the next one
  tunggu_config_tertulis();
  EXPECT_NE(config_.text().find(ini), std::string::npos) << config_.text();

  // this installation's run ends with a purchase and a sale open; another one holds numbers too,
  // and a gateway that names no workstation reserved one
  const std::string pb = nomor(ini, "PEMBELIAN"), pj = nomor(ini, "PENJUALAN");
  const std::string pb2 = nomor(lain, "PEMBELIAN"), pj2 = nomor(lain, "PENJUALAN");
  vrtest::exec_sql("insert into request (kode) values ('PGL-010126001')");
  EXPECT_EQ(vrtest::query_sql("select kode,stasiun from request order by kode"),
            (vrtest::Rows{{pb, ini}, {pb2, lain}, {"PGL-010126001", "<NULL>"}}));
  EXPECT_EQ(vrtest::query_sql("select kode,stasiun from request_faktur_penjualan order by kode"),
            (vrtest::Rows{{pj, ini}, {pj2, lain}}));

  // the next sign-in of this installation
  bool selesai = false;
  lepas_nomor_tertinggal([&] { selesai = true; });
  ASSERT_TRUE(vrtest::loop_until([&] { return selesai; }, std::chrono::seconds(20)));
  EXPECT_EQ(vrtest::query_sql("select kode from request order by kode"), (vrtest::Rows{{pb2}, {"PGL-010126001"}}));
  EXPECT_EQ(vrtest::query_sql("select kode from request_faktur_penjualan"), (vrtest::Rows{{pj2}}));
}

TEST_F(NomorStasiun, AnIdCopiedFromAnotherMachineIsNotTakenOver) {
  id_stasiun = "mesin-lain/1234";
  const std::string baru = pastikan_id_stasiun();
  EXPECT_NE(baru, "mesin-lain/1234");
  EXPECT_EQ(baru.rfind(g_get_host_name(), 0), 0u) << baru;
}

}  // namespace
}  // namespace gatewaytest
