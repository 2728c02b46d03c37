// Courier rates and tracking over real sockets: the program's requests through the web gateway
// stand-in to the courier stand-in, including the stand-in's bad answers and its slow one.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include "db/gateway_fixture.h"
#include "global/login_values.h"
#include "screens/transaksi/pengiriman/biaya_pengiriman_change_notifier.h"
#include "screens/transaksi/pengiriman/lacak_pengiriman.h"
#include "support/standin_process.h"

namespace {

using namespace std::chrono_literals;

class PengirimanTest : public gatewaytest::GatewayTest {
 protected:
  void SetUp() override {
    gchar* dir = g_dir_make_tmp("vr-kurir-XXXXXX", nullptr);
    log_ = std::string(dir) + "/kurir.log";
    g_free(dir);
    kurir_ = std::make_unique<vrtest::StandinProcess>("courier_standin", std::vector<std::string>{"0", "--log", log_},
                                                      "listening");
    ASSERT_NE(kurir_->port(), 0);
    standin_args = {"--courier-url", "http://127.0.0.1:" + std::to_string(kurir_->port())};
    start("web");
  }
  void TearDown() override {
    request_timeout = 75;
    web_url_kurir = "";
    gatewaytest::GatewayTest::TearDown();
  }
  std::string log() const {
    std::ifstream in(log_);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static bool selesai(const BiayaPengirimanChangeNotifier& n) {
    return vrtest::loop_until([&] { return !n.isLoading; }, 20s);
  }

  std::string log_;
  std::unique_ptr<vrtest::StandinProcess> kurir_;
};

TEST_F(PengirimanTest, RatesComeThroughTheGatewayAndOnlyTheLatestLookupIsShown) {
  BiayaPengirimanChangeNotifier n;
  int notified = 0;
  n.signal_berubah().connect([&] { ++notified; });
  n.buka_data("lambat");  // answers for Gondomanan after 3 s
  n.buka_data("340208");
  ASSERT_TRUE(selesai(n));
  EXPECT_EQ(n.error, "");
  EXPECT_TRUE(n.started && n.isi_data_ke_penjualan);
  EXPECT_EQ(n.destination.subdistrict_name, "Sewon");
  ASSERT_EQ(n.list_pengiriman.size(), 3u);
  EXPECT_EQ(n.list_pengiriman[2].kode, "jne");
  EXPECT_EQ(n.jumlah_tarif(), 6);
  // the courier service hears the shop's district, the destination, 1000 g and the couriers only
  EXPECT_NE(log().find(R"(/cost {"courier":"pos:tiki:jne","destination":"340208","origin":"21","weight":"1000"})"),
            std::string::npos)
      << log();
  EXPECT_EQ(log().find("password"), std::string::npos);

  const int sebelum = notified;
  vrtest::loop_until([] { return false; }, 3500ms);  // the overtaken reply arrives and is dropped
  EXPECT_EQ(n.destination.subdistrict_name, "Sewon");
  EXPECT_EQ(notified, sebelum);
}

TEST_F(PengirimanTest, EveryBadAnswerEndsTheLookupWithAMessageAndKeepsTheRates) {
  BiayaPengirimanChangeNotifier n;
  n.buka_data("kurung");  // a good answer behind the gateway's echoed "{}"
  ASSERT_TRUE(selesai(n));
  ASSERT_EQ(n.error, "");
  ASSERT_EQ(n.destination.subdistrict_id, "347108");

  const std::vector<std::pair<std::string, std::string>> kasus = {
      {"bukan-json", "bukan JSON yang utuh"},
      {"terpotong", "bukan JSON yang utuh"},
      {"besar", "terlalu besar"},
      {"999999", "Invalid destination"},
      {"lambat", "Server pengiriman tidak menjawab dalam 1 detik"},
  };
  for (const auto& [tujuan, pesan] : kasus) {
    // Only the slow answer meets the short wait: on a busy machine the large one takes longer than
    // a second to pass the size limit, and would end as a timeout instead.
    request_timeout = tujuan == "lambat" ? 1 : 75;
    n.buka_data(tujuan);
    ASSERT_TRUE(selesai(n)) << tujuan;
    EXPECT_NE(n.error.find(pesan), std::string::npos) << tujuan << ": " << n.error;
    EXPECT_TRUE(n.started) << tujuan;
    EXPECT_EQ(n.list_pengiriman.size(), 3u) << tujuan;
    EXPECT_EQ(n.destination.subdistrict_id, "347108") << tujuan;
  }
}

TEST_F(PengirimanTest, MysqlModesAskOnlyAConfiguredCourierGateway) {
  jenisserver = "mysql5";  // web_url still names the gateway: it is not this mode's
  BiayaPengirimanChangeNotifier n;
  n.buka_data("340208");
  ASSERT_TRUE(selesai(n));
  EXPECT_NE(n.error.find("gateway kurir"), std::string::npos) << n.error;
  EXPECT_EQ(log(), "");

  web_url_kurir = web_url;
  n.buka_data("340208");
  ASSERT_TRUE(selesai(n));
  EXPECT_EQ(n.error, "");
  EXPECT_EQ(n.destination.city, "Bantul");
}

TEST_F(PengirimanTest, TrackingSendsAQuotedNumberIntactAndNeedsTheUsersPassword) {
  const std::string resi = "JP\"12',\"waybill\":\"X\\";
  LacakPengirimanChangeNotifier n("jne", resi, true);
  ASSERT_TRUE(vrtest::loop_until([&] { return !n.isLoading; }, 20s));
  EXPECT_EQ(n.error, "");
  EXPECT_EQ(n.status, "DELIVERED");
  ASSERT_EQ(n.list_manifest.size(), 4u);
  EXPECT_TRUE(n.list_manifest.back().terakhir);
  EXPECT_NE(log().find(R"(/waybill {"courier":"jne","waybill":"JP\"12',\"waybill\":\"X\\"})"), std::string::npos)
      << log();

  password_program = "salah";
  LacakPengirimanChangeNotifier ditolak("jne", "JP1", true);
  ASSERT_TRUE(vrtest::loop_until([&] { return !ditolak.isLoading; }, 20s));
  EXPECT_NE(ditolak.error.find("Akses ditolak"), std::string::npos) << ditolak.error;

  LacakPengirimanChangeNotifier tanpa_hak("jne", "JP1", false);
  EXPECT_FALSE(tanpa_hak.isLoading);
  EXPECT_NE(tanpa_hak.error.find("hak"), std::string::npos);
  EXPECT_EQ(log().find("JP1\""), std::string::npos);
}

}  // namespace
