// The dashboard in a window for users with and without each right: every figure the user may not
// see is neither shown nor the sum or the difference of two figures that are (the open
// receivables are not "Belum Lunas" less its payments), and the figures of the rights the user
// has are shown.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "global/fonts.h"
#include "global/global.h"
#include "global/theme_view.h"
#include "screens/dashboard/dashboard_view.h"
#include "support/jawaban_query.h"
#include "support/test_env.h"
#include "support/ui_harness_view.h"

namespace {

using H = HakDashboard;
using Hak = std::vector<bool HakDashboard::*>;

// What the database answers: figures no two of which add up to, or differ by, a third by chance.
// The open sales come to 704,213, of which 251,087 was paid: 453,126 still open (301,559 not yet
// due, 151,567 due); the open purchases to 818,237, of which 372,811 was paid: 445,426 open.
const std::map<std::string, nlohmann::json> kJawaban = {
    {"penjualan_hari_ini", {"11317"}},
    {"penjualan_bulan_ini", {"132911"}},
    {"penjualan_kredit", {"704213", "251087", "301559", "151567"}},
    {"total_stok_barang", {"17"}},
    {"saldo_di_barang", {"1913777"}},
    {"total_pelanggan", {"23"}},
    {"total_pembelian_hari_ini", {"29443"}},
    {"total_pembelian_bulan_ini", {"313291"}},
    {"pembelian_kredit", {"818237", "372811", "262049", "183377"}},
    {"list_pelanggan_terbaik", {"P1", "Budi", "3"}},
    {"list_barang_terlaris", {"B1", "Beras", "5"}},
    {"list_barang_limit", {"B1", "Beras", "2"}},
    {"list_piutang_pelanggan", {"P1", "Budi", "453126", "151567", "301559"}},
    {"list_hutang_supplier", {"S1", "Sumber", "445426", "183377", "262049"}},
    {"list_grafik_penjualan", {"Maret 2026", "132911"}},
    {"list_grafik_pengeluaran", {"Maret 2026", "59167"}},
    {"saldo_kas", {"5321973"}},
    {"pengeluaran_bulan_ini", {"59167"}},
    {"pemasukan_bulan_ini", {"61231"}},
    {"laba_bulan_ini", {"67891"}},
};

// Each money figure and the rights a user needs to see it (or to work it out); all but the other
// income alone stand on a tile of their own.
const struct {
  double nilai;
  Hak hak;
  bool ubin = true;
} kAngka[] = {
    {11317, {&H::penjualan}},
    {132911, {&H::penjualan}},
    {453126, {&H::piutang}},  // the open receivables
    {301559, {&H::piutang}},
    {151567, {&H::piutang}},
    // the open sales, and what was paid of them: beside each other they give the open receivables
    {704213, {&H::penjualan, &H::piutang}},
    {251087, {&H::penjualan, &H::piutang}},
    {29443, {&H::pembelian}},
    {313291, {&H::pembelian}},
    {445426, {&H::hutang}},  // the open payables
    {262049, {&H::hutang}},
    {183377, {&H::hutang}},
    {818237, {&H::pembelian, &H::hutang}},
    {372811, {&H::pembelian, &H::hutang}},
    {1913777, {&H::barang}},
    {5321973, {&H::kas}},
    {59167, {&H::pengeluaran}},
    {61231, {&H::pemasukan}, false},           // other income alone
    {132911 + 61231, {&H::penjualan, &H::pemasukan}},  // the month's income
    {67891, {&H::penjualan, &H::pengeluaran, &H::pemasukan}},
};

// The numbers the window shows.
std::vector<double> angka_tampil(Gtk::Widget& root) {
  std::vector<double> out;
  for (GtkWidget* w : vrtest::find_all(root.gobj(), {.type = GTK_TYPE_LABEL})) {
    const std::string t = gtk_label_get_text(GTK_LABEL(w));
    if (!t.empty() && t.find_first_not_of("0123456789.,-") == std::string::npos) out.push_back(string_formatted_to_double(t));
  }
  return out;
}

TEST(DashboardHak, NoHiddenFigureIsShownOrWorkedOutFromTwoThatAre) {
  registerBundleFonts(vrtest::source_dir() + "/assets");
  applyTheme("dark");
  const Hak semua = {&H::penjualan, &H::piutang, &H::pembelian, &H::hutang, &H::kas, &H::pengeluaran, &H::pemasukan,
                     &H::barang};
  // every right alone, every right but one, all and none
  std::vector<std::pair<std::string, HakDashboard>> pengguna = {{"all", HakDashboard::semua()}, {"none", {}}};
  for (std::size_t i = 0; i < semua.size(); ++i) {
    HakDashboard satu, kecuali = HakDashboard::semua();
    satu.*semua[i] = true;
    kecuali.*semua[i] = false;
    pengguna.emplace_back("only right " + std::to_string(i), satu);
    pengguna.emplace_back("all but right " + std::to_string(i), kecuali);
  }
  std::tm now{};
  now.tm_year = 126, now.tm_mon = 2, now.tm_mday = 9;
  for (const auto& [nama, hak] : pengguna) {
    SCOPED_TRACE(nama);
    auto notifier = std::make_unique<DashboardChangeNotifier>(
        [](const std::string& envelope, ServerReply done) {
          Glib::signal_idle().connect_once([envelope, done] {
            done(Reply::answered(vrtest::jawaban_query(envelope, [](const std::string& n) { return kJawaban.at(n); }),
                                 false));
          });
        },
        now, hak);
    Gtk::Window win;
    win.set_default_size(1200, 700);
    Dashboard dashboard(std::move(notifier));
    win.add(dashboard);
    win.show_all();
    ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find<Gtk::Widget>(win, {.name = "loaded"}) != nullptr; }));
    const std::vector<double> tampil = angka_tampil(win);
    std::set<long long> bisa;  // every figure shown, and the sum and difference of every two
    auto sen = [](double x) { return std::llround(x * 100); };
    for (double a : tampil) {
      bisa.insert(sen(a));
      for (double b : tampil) bisa.insert(sen(a + b)), bisa.insert(sen(a - b));
    }
    for (const auto& a : kAngka) {
      bool boleh = true;
      for (auto h : a.hak) boleh = boleh && hak.*h;
      if (boleh && a.ubin) {
        EXPECT_NE(std::find(tampil.begin(), tampil.end(), a.nilai), tampil.end()) << a.nilai << " not shown";
      } else if (!boleh) {
        EXPECT_EQ(bisa.count(sen(a.nilai)), 0u) << a.nilai << " shown or worked out";
      }
    }
    if (nama == "all but right 1") vrtest::save_png(win, "dashboard_tanpa_piutang");
  }
}

}  // namespace
