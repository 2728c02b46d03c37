// The report screens' filter lists through the real gateway path (sendtoServer -> relay ->
// MariaDB): branches, employees and cash accounts by name, each led by "SEMUA"; a reply that
// breaks off keeps the lists read before it and notifies nobody.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "relay_fixture.h"
#include "screens/laporan/laporan_penjualan_change_notifier.h"
#include "support/test_db.h"

namespace {

// Branches and employees go in against name order (Utara before Barat, Zaenal before Ani), so
// lists handed back in insertion order would fail the comparison.
const char* kSeed = R"SQL(
INSERT INTO cabang (kode, nama) VALUES ('C2', 'Utara'), ('C1', 'Barat');
INSERT INTO karyawan (kode, nama, level) VALUES ('kasir', 'Zaenal', '2'), ('admin', 'Ani', '1');
INSERT INTO kas (kode, nama) VALUES ('K9', 'Bank A');
)SQL";

// Flattens entries to "kode/nama", so one vector comparison checks content, order and count
// together.
template <class T>
std::vector<std::string> kode(const std::vector<T>& list) {
  std::vector<std::string> out;
  for (const auto& r : list) out.push_back(r.kode + "/" + r.nama);
  return out;
}

class LaporanFilter : public relaytest::ProgramRelayTest {
 protected:
  void SetUp() override { mulai(kSeed); }
};

TEST_F(LaporanFilter, ThreeListsByNameEachLedBySemua) {
  LaporanPenjualanChangeNotifier n;
  int kabar = 0;
  n.signal_changed().connect([&] { ++kabar; });
  relaytest::pump_until([&] { return kabar > 0; });
  ASSERT_EQ(kabar, 1);
  EXPECT_EQ(kode(n.list_cabang), (std::vector<std::string>{"SEMUA/SEMUA", "C1/Barat", "C2/Utara"}));
  EXPECT_EQ(kode(n.list_karyawan), (std::vector<std::string>{"SEMUA/SEMUA", "admin/Ani", "kasir/Zaenal"}));
  std::vector<std::string> kas = {"SEMUA/SEMUA"};
  // The expected accounts are read from the table itself, so the check holds whatever rows stand
  // beside K9.
  for (const auto& row : vrtest::query_sql("select kode, nama from kas order by nama")) kas.push_back(row[0] + "/" + row[1]);
  EXPECT_EQ(kode(n.list_kas), kas);
}

TEST_F(LaporanFilter, AReplyThatBreaksOffKeepsWhatCameBeforeAndNotifiesNobody) {
  // the branches arrive, the employees' result is missing
  const std::string reply = R"({"cabang":{"data":[["C1","Barat","","","False","0","0"]]},"kas":{"data":[]}})";
  for (const Reply& r : {Reply::answered(reply, false), Reply::answered(R"({"error":"Table 'kas' doesn't exist"})", false),
                         Reply::failed("Relay tidak menjawab")}) {
    SCOPED_TRACE(r.text);
    bool dijawab = false;
    LaporanPenjualanChangeNotifier n([&](const std::string&, ServerReply done) {
      // Answering later lets the constructor return and the counter connect first. `r` and `done`
      // are copied because the handler's parameter is gone by then; `dijawab` is set only after
      // `done` returns, so the wait below ends with the reply fully handled.
      run_later([&, r, done] {
        done(r);
        dijawab = true;
      });
    });
    int kabar = 0;
    n.signal_changed().connect([&] { ++kabar; });
    relaytest::pump_until([&] { return dijawab; });
    EXPECT_EQ(kabar, 0);
    EXPECT_TRUE(n.list_karyawan.empty());
    // The first reply does carry "kas", but it is read after the missing employees, so not even
    // "SEMUA" gets in.
    EXPECT_TRUE(n.list_kas.empty());
    // Only the first reply counts as ok; an error body, though answered, leaves the branches empty
    // like no answer.
    const std::vector<std::string> cabang = r.ok ? std::vector<std::string>{"SEMUA/SEMUA", "C1/Barat"} : std::vector<std::string>{};
    EXPECT_EQ(kode(n.list_cabang), cabang);
  }
}

}  // namespace
