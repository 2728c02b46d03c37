// The dashboard in a window when its load fails: it says why instead of turning its spinner for
// ever, and "Muat Ulang" sends the load again, which then shows the figures.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <nlohmann/json.hpp>

#include "global/fonts.h"
#include "global/theme_view.h"
#include "screens/dashboard/dashboard_view.h"
#include "support/jawaban_query.h"
#include "support/test_env.h"
#include "support/ui_harness_view.h"

namespace {

// Answers every statement of a request with one row of small numbers.
std::string jawaban(const std::string& envelope) {
  return vrtest::jawaban_query(envelope, [](const std::string& name) {
    // the month's profit with the fraction a discount share leaves
    return name == "laba_bulan_ini" ? nlohmann::json::array({"1234.4"}) : nlohmann::json::array({"7", "x", "2", "0"});
  });
}

TEST(DashboardGagal, SaysWhyAndLoadsAgainOnMuatUlang) {
  registerBundleFonts(vrtest::source_dir() + "/assets");
  applyTheme("light");
  int kiriman = 0;
  bool gagal = true;
  std::tm now{};
  now.tm_year = 126, now.tm_mon = 2, now.tm_mday = 9;
  auto notifier = std::make_unique<DashboardChangeNotifier>(
      [&](const std::string& envelope, ServerReply done) {
        ++kiriman;
        // the replies come later, as the gateway's do
        Glib::signal_idle().connect_once([envelope, done, &gagal] {
          done(gagal ? Reply::failed("Tidak bisa terhubung ke server 127.0.0.1:8002") : Reply::answered(jawaban(envelope), false));
        });
      },
      now);
  Gtk::Window win;
  win.set_default_size(1200, 700);
  Dashboard dashboard(std::move(notifier));
  win.add(dashboard);
  win.show_all();
  vrtest::wait_until_drawn(win);

  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find<Gtk::Widget>(win, {.name = "gagal"}) != nullptr; }));
  EXPECT_EQ(vrtest::find<Gtk::Widget>(win, {.name = "loading"}), nullptr) << "no spinner beside the message";
  EXPECT_NE(vrtest::find<Gtk::Label>(win, {.label = "Dashboard tidak bisa dimuat: Tidak bisa terhubung ke server "
                                                    "127.0.0.1:8002"}),
            nullptr);
  vrtest::save_png(win, "dashboard_gagal");
  const int pertama = kiriman;

  gagal = false;
  auto* ulang = vrtest::find<Gtk::Button>(win, {.name = "Muat Ulang"});
  ASSERT_NE(ulang, nullptr);
  ASSERT_TRUE(vrtest::click(*ulang));
  EXPECT_EQ(kiriman, 2 * pertama) << "the whole batch goes again";
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find<Gtk::Widget>(win, {.name = "loaded"}) != nullptr; }));
  EXPECT_EQ(vrtest::find<Gtk::Widget>(win, {.name = "gagal"}), nullptr);
  // the month's profit in whole rupiah, saying what it is net of
  auto* laba = vrtest::find<Gtk::Label>(win, {.name = "Laba Bulan Ini"});
  ASSERT_NE(laba, nullptr);
  EXPECT_EQ(std::string(laba->get_text()), "1,234");
  EXPECT_NE(vrtest::find<Gtk::Label>(win, {.label = "bersih: setelah biaya, ditambah pemasukan lain"}), nullptr);
  vrtest::pump(std::chrono::milliseconds(200));
  vrtest::save_png(win, "dashboard_muat_ulang");
}

}  // namespace
