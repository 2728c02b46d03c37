// Purchases against MariaDB through the relay (mode "mysql5") and the web gateway stand-in (mode
// "web"): the new numbers of the purchase and back-office documents.
#include <nlohmann/json.hpp>

#include <set>

#include "gateway_fixture.h"

namespace gatewaytest {
namespace {

class Pembelian : public GatewayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override { start(GetParam()); }
};

TEST_P(Pembelian, EveryBackOfficeDocumentGetsANewReservedNumber) {
  const char* nomor[] = {"PEMBELIAN", "BAYARHUTANG", "BAYARPIUTANG", "MUTASIBARANG",
                         "MUTASIKAS", "PEMASUKAN",   "PENGELUARAN"};
  std::set<std::string> dapat;
  for (const char* jenis : nomor) {
    SCOPED_TRACE(jenis);
    const std::string reply = send(query_envelope(std::string("SELECT KODE ") + jenis + " BARU", "kodebaru"), false);
    const auto j = nlohmann::json::parse(reply, nullptr, false);
    ASSERT_TRUE(j.is_object() && j.contains("kodebaru")) << reply;
    const std::string kode = j["kodebaru"]["data"][0][0];
    EXPECT_EQ(kode.size(), kode.find('-') + 1 + 6 + 3) << kode;  // prefix, "-", ddMMyy, counter
    EXPECT_EQ(vrtest::query_value("select count(*) from request where kode='" + kode + "'"), "1");
    dapat.insert(kode);
  }
  EXPECT_EQ(dapat.size(), std::size(nomor));
}

INSTANTIATE_TEST_SUITE_P(Mode, Pembelian, ::testing::Values("mysql5", "web"));

}  // namespace
}  // namespace gatewaytest
