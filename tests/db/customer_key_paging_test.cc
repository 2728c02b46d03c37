// The customer list's pager reading a page from its start key, in the modes that reach MariaDB
// through the relay and through the web gateway stand-in: every page of a list full of names that
// sort alike (the same name in other cases or with a trailing blank, NULL and empty names, quotes
// and a backslash, an accented letter) holds exactly the rows the same page by offset holds, also
// under a search and a filter.
#include <string>
#include <vector>

#include "gateway_fixture.h"
#include "screens/datamaster/ChangeNotifier/jenis_pelanggan.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"

namespace gatewaytest {
namespace {

// Codes are inserted out of their order so that a name's ties are not in the table's order.
const char* kPelanggan =
    "insert into pelanggan (kode,nama,kdgrouphrg) values "
    "('', 'Ani', '1'),"  // no code: never listed
    "('C07','Ani','1'),('C02','ani','1'),('C11','ANI','0'),('C05','Ani ','1'),('C01','Ani','1'),"
    "('C09',NULL,'1'),('C03',NULL,'0'),('C12','','1'),('C04','','1'),"
    "('C08','O''Neil','1'),('C06','O''Neil','1'),('C10','O\\\\Neil','1'),('C13','\"Budi\"','1'),"
    "('C15','Zoë','1'),('C14','Zoe','1'),('C16','zoe','0'),('C17','Anita','1'),('C18','Banu','1'),"
    "('C20','Ani','1'),('C19','Ani','0');";

std::vector<std::string> kode_halaman(const MasterDataChangeNotifier& m) {
  std::vector<std::string> out;
  for (const auto& p : *m.jenis<JenisPelanggan>().list_pelanggan) out.push_back(p.kode);
  return out;
}

class CustomerKeyPaging : public GatewayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override { start(GetParam(), kPelanggan); }
};

TEST_P(CustomerKeyPaging, EveryPageFromItsKeyHoldsTheRowsOfTheSamePageByOffset) {
  const struct {
    const char* name;
    std::string keycari, grouphrg, where;
  } cases[] = {
      {"whole list", "", "", ""},
      {"names containing 'an'", "an", "", " and nama like '%an%'"},
      {"price group 1", "", "1", " and kdgrouphrg = '1'"},
  };
  const int per = 3;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> dikirim;
    MasterDataChangeNotifier m("pelanggan", {}, [&](const std::string& e, ServerReply done) {
      dikirim.push_back(nlohmann::json::parse(e).at("perintah").get<std::string>());
      sendtoServer(e, false, std::move(done));
    }, nullptr);
    m.keycari = c.keycari;
    m.filter_grouphrg = c.grouphrg;
    m.per_halaman = per;
    auto selesai = [&] {
      return vrtest::loop_until([&] { return !m.isLoading() && !m.menghitung(); }, std::chrono::seconds(20));
    };
    m.bukadata(1);
    ASSERT_TRUE(selesai());
    ASSERT_FALSE(m.ada_error) << m.pesan_error;
    ASSERT_TRUE(m.pesan_hitung.empty()) << m.pesan_hitung;

    const std::string semua = "select kode from pelanggan where kode<>''" + c.where + " order by nama, kode";
    const auto jumlah = vrtest::query_sql(semua).size();
    ASSERT_GT(jumlah, static_cast<std::size_t>(per));
    EXPECT_EQ(m.recordsTotal, static_cast<long long>(jumlah));
    // backwards from the last page, so that no page is the next one of the page before
    for (int page = m.jumlah_halaman; page >= 1; --page) {
      SCOPED_TRACE("page " + std::to_string(page));
      dikirim.clear();
      m.pindah_halaman(page);
      ASSERT_TRUE(selesai());
      ASSERT_FALSE(m.ada_error) << m.pesan_error;
      ASSERT_EQ(dikirim.size(), 1u) << "the page alone, its count kept";
      EXPECT_NE(dikirim[0].find("limit " + std::to_string(per) + ")"), std::string::npos) << "from its key: "
                                                                                           << dikirim[0];
      std::vector<std::string> offset;
      for (const auto& r : vrtest::query_sql(semua + " limit " + std::to_string((page - 1) * per) + "," +
                                             std::to_string(per)))
        offset.push_back(r[0]);
      EXPECT_EQ(kode_halaman(m), offset);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, CustomerKeyPaging, ::testing::Values("mysql5", "mysql4", "web"));

}  // namespace
}  // namespace gatewaytest
