#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "screens/dashboard/dashboard_change_notifier.h"

namespace {

std::tm day(int y, int m, int d) {
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = m - 1;
  t.tm_mday = d;
  return t;
}

TEST(DashboardMonths, TwentyFourConsecutiveMonthsEndingThisMonth) {
  struct Case { std::tm now; const char* first; const char* last; } cases[] = {
      {day(2026, 1, 15), "Februari 2024", "Januari 2026"},
      {day(2026, 3, 31), "April 2024", "Maret 2026"},  // the 31st skips no month
      {day(2024, 12, 1), "Januari 2023", "Desember 2024"},
  };
  for (const auto& c : cases) {
    auto l = DashboardChangeNotifier::month_labels(c.now);
    ASSERT_EQ(l.size(), 24u);
    EXPECT_EQ(l.front(), c.first);
    EXPECT_EQ(l.back(), c.last);
    EXPECT_EQ(std::set<std::string>(l.begin(), l.end()).size(), 24u);
  }
  EXPECT_EQ(DashboardChangeNotifier::month_labels(day(2026, 11, 5)).back(), "November 2026");
}

TEST(DashboardBatch, TwentyNamedStatementsWithTheMonthOfNow) {
  auto b = DashboardChangeNotifier::build_batch(day(2026, 3, 9));
  size_t names = std::count(b.tabel.begin(), b.tabel.end(), ';') + 1;
  EXPECT_EQ(names, 20u);
  EXPECT_EQ(std::count(b.perintah.begin(), b.perintah.end(), ';') + 1, 20);
  EXPECT_NE(b.perintah.find("where tanggal='2026-03-09'"), std::string::npos);
  EXPECT_NE(b.perintah.find("between \"2026-03-01\" AND \"2026-03-31\""), std::string::npos);
  // the five best sellers come from the list of every item sold, not from a statement of their own
  EXPECT_EQ(b.tabel.find("top_5_barang"), std::string::npos);
}

// A reply that cannot be read changes no figure and says why.
TEST(DashboardDecode, UnreadableRepliesChangeNothingAndSayWhy) {
  auto tabel = DashboardChangeNotifier::build_batch(day(2026, 3, 9)).tabel;
  nlohmann::json ok = nlohmann::json::object();
  for (size_t a = 0; a <= tabel.size();) {
    size_t e = std::min(tabel.find(';', a), tabel.size());
    ok[tabel.substr(a, e - a)] = {{"draw", 0}, {"recordsTotal", 1}, {"recordsFiltered", 1},
                                  {"data", nlohmann::json::array({nlohmann::json::array({"7", "x", "2", "0"})})}};
    a = e + 1;
  }
  nlohmann::json missing = ok;
  missing.erase("saldo_kas");
  nlohmann::json no_row = ok;
  no_row["penjualan_hari_ini"]["data"] = nlohmann::json::array();
  const std::pair<std::string, std::string> bad[] = {
      {"Table 'toko_1_3.kas' doesn't exist\r\n", "Table 'toko_1_3.kas' doesn't exist"},
      {R"({"error":"koneksi gagal"})", "koneksi gagal"},
      {missing.dump(), "saldo_kas"},
      {no_row.dump(), "penjualan_hari_ini"}};
  for (const auto& [reply, sebab] : bad) {
    DashboardChangeNotifier d([](const std::string&, ServerReply) {}, day(2026, 3, 9));
    EXPECT_FALSE(d.decode(std::vector<std::string>{reply})) << reply.substr(0, 60);
    EXPECT_TRUE(d.isLoading);
    EXPECT_NE(d.pesan_gagal.find(sebab), std::string::npos) << d.pesan_gagal;
    EXPECT_EQ(d.penjualan_hari_ini, 0);
  }
  DashboardChangeNotifier d([](const std::string&, ServerReply) {}, day(2026, 3, 9));
  ASSERT_TRUE(d.decode(ok.dump()));
  EXPECT_FALSE(d.isLoading);
  EXPECT_EQ(d.penjualan_hari_ini, 7);
  EXPECT_EQ(d.pemasukan_bulan_ini, 14);  // the month's sales plus other income
}

// The batch goes out as several requests at once, each statement in exactly one; the screen is
// notified once every reply is in, in whatever order they come. A failed request ends the load
// with its reason (the later replies change nothing), and the load can be sent again.
TEST(DashboardRequests, NotifiedOnceAllRepliesAreInOrOnceWithTheFailure) {
  const auto batch = DashboardChangeNotifier::build_batch(day(2026, 3, 9));
  for (int gagal = -1; gagal < 3; ++gagal) {
    SCOPED_TRACE(gagal);
    std::vector<std::pair<nlohmann::json, ServerReply>> sent;
    DashboardChangeNotifier d([&](const std::string& envelope, ServerReply done) {
      sent.emplace_back(nlohmann::json::parse(envelope), std::move(done));
    }, day(2026, 3, 9));
    ASSERT_EQ(sent.size(), 3u);
    int notified = 0;
    d.signal_changed().connect([&] { ++notified; });
    std::string perintah, tabel;
    for (const auto& [envelope, done] : sent) {
      perintah += (perintah.empty() ? "" : ";") + envelope["perintah"].get<std::string>();
      tabel += (tabel.empty() ? "" : ";") + envelope["tabel"].get<std::string>();
    }
    EXPECT_EQ(std::count(tabel.begin(), tabel.end(), ';'), std::count(batch.tabel.begin(), batch.tabel.end(), ';'));
    EXPECT_EQ(perintah.size(), batch.perintah.size());
    auto jawab = [&](std::size_t dari, int gagal_di) {
      for (size_t i = sent.size(); i-- > dari;) {  // the last request answers first
        const std::string names = sent[i].first["tabel"];
        nlohmann::json reply = nlohmann::json::object();
        for (size_t a = 0; a <= names.size();) {
          size_t e = std::min(names.find(';', a), names.size());
          reply[names.substr(a, e - a)] = {{"data", nlohmann::json::array({nlohmann::json::array({"7", "x", "2", "0"})})}};
          a = e + 1;
        }
        sent[i].second(static_cast<int>(i - dari) == gagal_di ? Reply::failed("Lock wait timeout exceeded")
                                                              : Reply::answered(reply.dump(), false));
      }
    };
    jawab(0, gagal);
    EXPECT_EQ(notified, 1);
    EXPECT_FALSE(d.isLoading);
    EXPECT_EQ(d.pesan_gagal, gagal < 0 ? "" : "Lock wait timeout exceeded");
    if (gagal >= 0) {
      EXPECT_EQ(d.laba_bulan_ini, 0);
      d.muat();  // "Muat Ulang"
      EXPECT_EQ(notified, 2);
      EXPECT_TRUE(d.isLoading);
      EXPECT_EQ(d.pesan_gagal, "");
      ASSERT_EQ(sent.size(), 6u);
      jawab(3, -1);
      EXPECT_EQ(notified, 3);
      EXPECT_FALSE(d.isLoading);
    }
    {
      EXPECT_EQ(d.laba_bulan_ini, 7);
      EXPECT_EQ(d.list_barang_terlaris.size(), 1u);
      EXPECT_EQ(d.list_grafik_penjualan.size(), 1u);
    }
  }
}

// Each money figure follows the right that opens the screen holding the same figure (a figure made
// of others needs each one's right); a figure the user may not see is not even kept. Counts and
// quantities show to everyone.
TEST(DashboardRights, MoneyFiguresFollowTheRightsOfTheirOwnScreens) {
  const auto tabel = DashboardChangeNotifier::build_batch(day(2026, 3, 9)).tabel;
  nlohmann::json reply = nlohmann::json::object();
  for (size_t a = 0; a <= tabel.size();) {
    size_t e = std::min(tabel.find(';', a), tabel.size());
    reply[tabel.substr(a, e - a)] = {{"data", nlohmann::json::array({nlohmann::json::array({"7", "7", "7", "7", "7"})})}};
    a = e + 1;
  }
  using D = DashboardChangeNotifier;
  const std::pair<const char*, std::function<double(const D&)>> ubin[] = {
      {"penjualan_hari_ini", [](const D& d) { return d.penjualan_hari_ini; }},
      {"total_penjualan_kredit", [](const D& d) { return d.total_penjualan_kredit; }},
      {"list_grafik_penjualan", [](const D& d) { return double(d.list_grafik_penjualan.size()); }},
      {"piutang_sudah_jt", [](const D& d) { return d.piutang_sudah_jt; }},
      {"list_piutang_pelanggan", [](const D& d) { return double(d.list_piutang_pelanggan_blmjt.size()); }},
      {"total_pembelian_bulan_ini", [](const D& d) { return d.total_pembelian_bulan_ini; }},
      {"bayar_pembelian_kredit", [](const D& d) { return d.bayar_pembelian_kredit; }},
      {"hutang_sudah_jt", [](const D& d) { return d.hutang_sudah_jt; }},
      {"list_hutang_supplier", [](const D& d) { return double(d.list_hutang_supplier_jt.size()); }},
      {"saldo_kas", [](const D& d) { return d.saldo_kas; }},
      {"pengeluaran_bulan_ini", [](const D& d) { return d.pengeluaran_bulan_ini; }},
      {"list_grafik_pengeluaran", [](const D& d) { return double(d.list_grafik_pengeluaran.size()); }},
      {"pemasukan_bulan_ini", [](const D& d) { return d.pemasukan_bulan_ini; }},
      {"laba_bulan_ini", [](const D& d) { return d.laba_bulan_ini; }},
      {"saldo_di_barang", [](const D& d) { return d.saldo_di_barang; }},
      {"total_pelanggan", [](const D& d) { return d.total_pelanggan; }},
  };
  auto hak = [](std::initializer_list<bool HakDashboard::*> ada) {
    HakDashboard h;
    for (auto a : ada) h.*a = true;
    return h;
  };
  using H = HakDashboard;
  HakDashboard tanpa_kas = HakDashboard::semua();
  tanpa_kas.kas = false;
  std::set<std::string> semua;
  for (const auto& u : ubin) semua.insert(u.first);
  std::set<std::string> semua_kecuali_kas = semua;
  semua_kecuali_kas.erase("saldo_kas");
  const struct {
    const char* nama;
    HakDashboard hak;
    std::set<std::string> tampil;
  } kasus[] = {
      {"every right", HakDashboard::semua(), semua},
      {"no right", {}, {"total_pelanggan"}},
      {"cashier", hak({&H::penjualan}), {"penjualan_hari_ini", "list_grafik_penjualan", "total_pelanggan"}},
      {"sales and receipts", hak({&H::penjualan, &H::piutang}),
       {"penjualan_hari_ini", "total_penjualan_kredit", "list_grafik_penjualan", "piutang_sudah_jt",
        "list_piutang_pelanggan", "total_pelanggan"}},
      {"all but the cash accounts", tanpa_kas, semua_kecuali_kas},
      {"sales and other income", hak({&H::penjualan, &H::pemasukan}),
       {"penjualan_hari_ini", "list_grafik_penjualan", "pemasukan_bulan_ini", "total_pelanggan"}},
      {"receipts", hak({&H::piutang}), {"piutang_sudah_jt", "list_piutang_pelanggan", "total_pelanggan"}},
      {"purchases and payments", hak({&H::pembelian, &H::hutang}),
       {"total_pembelian_bulan_ini", "bayar_pembelian_kredit", "hutang_sudah_jt", "list_hutang_supplier",
        "total_pelanggan"}},
      {"purchases", hak({&H::pembelian}), {"total_pembelian_bulan_ini", "total_pelanggan"}},
      {"expenses", hak({&H::pengeluaran}), {"pengeluaran_bulan_ini", "list_grafik_pengeluaran", "total_pelanggan"}},
      {"items", hak({&H::barang}), {"saldo_di_barang", "total_pelanggan"}},
      {"cash accounts", hak({&H::kas}), {"saldo_kas", "total_pelanggan"}},
  };
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.nama);
    DashboardChangeNotifier d([](const std::string&, ServerReply) {}, day(2026, 3, 9), k.hak);
    ASSERT_TRUE(d.decode(reply.dump()));
    for (const auto& [nama, nilai] : ubin) {
      const bool tampil = k.tampil.count(nama) > 0;
      EXPECT_EQ(d.boleh_lihat(nama), tampil) << nama;
      EXPECT_EQ(nilai(d) != 0, tampil) << nama << " = " << nilai(d);
    }
  }
}

}  // namespace
