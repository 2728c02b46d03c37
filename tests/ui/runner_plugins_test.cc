// The desktop plug-ins as the application reaches them: through the plug-in registry.
#include "embedding/plugin_registry.h"
#include "file_selector/file_selector_plugin.h"
#include "printing/printing_plugin.h"
#include "support/test_env.h"
#include "screen_retriever/screen_retriever_plugin.h"
#include "support/ui_harness_view.h"
#include "url_launcher/url_launcher_plugin.h"
#include "window_manager/window_manager_plugin.h"

#include <gtest/gtest.h>

namespace vp = vr::plugins;

TEST(UrlLauncherPlugin, OpensOnlyWebAndMailLinks) {
  // The opener is replaced by one that records the address, so no browser starts and the test can
  // tell a refused link from one that was passed on.
  std::vector<std::string> opened;
  auto launcher = vp::make_url_launcher(nullptr, [&](GtkWindow*, const std::string& url, std::string*) {
    opened.push_back(url);
    return true;
  });
  struct Case {
    const char* url;
    bool allowed;
  };
  // The upper-case address shows that the scheme is compared without regard to case. A bare path
  // and an empty string have no scheme and are refused like a wrong one.
  const Case cases[] = {
      {"https://varno.example/bantuan", true},
      {"http://varno.example", true},
      {"mailto:admin@varno.example?subject=Halo", true},
      {"HTTPS://VARNO.EXAMPLE", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://varno.example/x", false},
      {"/usr/bin/xterm", false},
      {"", false},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so the count below is 1 or 0 for that address alone.
    opened.clear();
    std::string error;
    EXPECT_EQ(launcher->launch(c.url, &error), c.allowed) << c.url;
    EXPECT_EQ(opened.size(), c.allowed ? 1u : 0u) << c.url;
    // A refusal must be visible in three ways: the return value, an opener that was not called,
    // and a reason in `error`. An accepted link leaves `error` empty.
    EXPECT_EQ(error.empty(), c.allowed) << c.url;
  }
}

TEST(UrlLauncherPlugin, DesktopFailureReachesTheCaller) {
  // This opener fails after the link has passed the scheme check, so both its false and its own
  // text must come through unchanged.
  auto launcher = vp::make_url_launcher(nullptr, [](GtkWindow*, const std::string&, std::string* e) {
    *e = "no handler";
    return false;
  });
  std::string error;
  EXPECT_FALSE(launcher->launch("https://varno.example", &error));
  EXPECT_EQ(error, "no handler");
}

// A window laid out like the runner's: the embedding's view inside, plug-ins registered for it.
class WindowManagerPlugin : public testing::Test {
 protected:
  // The plug-ins are given the view, not the window, so the view must already sit in the window
  // when they register; the window manager reaches its window through it.
  void SetUp() override {
    window_.add(view_);
    window_.set_default_size(1280, 720);
    window_.show_all();
    ASSERT_TRUE(vrtest::wait_until_drawn(window_));
    vp::screen_retriever_plugin_register_with_registrar(
        registry_.get_registrar_for_plugin(vp::kScreenRetrieverName));
    vp::window_manager_plugin_register_with_registrar(
        registry_.get_registrar_for_plugin(vp::kWindowManagerName));
    wm_ = registry_.get<vp::WindowManager>(vp::kWindowManagerName);
    ASSERT_TRUE(wm_);
  }

  // The desktop's window manager applies moves and sizes some time after the request, so the
  // values are polled. Position and size are read together and must all match in the same round.
  bool placed_at(int x, int y, int width, int height) {
    return vrtest::run_until([&] {
      int wx = 0, wy = 0, ww = 0, wh = 0;
      window_.get_position(wx, wy);
      window_.get_size(ww, wh);
      return wx == x && wy == y && ww == width && wh == height;
    });
  }

  Gtk::Window window_;
  Gtk::Box view_;
  // Built from view_, so it has to stay declared after it: members are constructed in the order of
  // declaration.
  vr::embedding::PluginRegistry registry_{GTK_WIDGET(view_.gobj())};
  std::shared_ptr<vp::WindowManager> wm_;
};

TEST_F(WindowManagerPlugin, SizeCentreAndTitle) {
  auto screen = registry_.get<vp::ScreenRetriever>(vp::kScreenRetrieverName)->get_primary_display();
  // A screen no wider than the window would leave no room to centre it, and the position below
  // would mean nothing.
  ASSERT_GT(screen.visible.width, 900);

  wm_->set_size({900, 600});
  wm_->set_title("Judul uji");
  // Centring depends on the window's size, so the new size has to be in effect first. On a visible
  // area of 1920 x 1080 at (0, 0), the 900 x 600 window then belongs at (510, 240).
  ASSERT_TRUE(vrtest::run_until([&] { return wm_->get_size().width == 900; }));
  wm_->center();
  EXPECT_TRUE(placed_at(screen.visible.x + (screen.visible.width - 900) / 2,
                        screen.visible.y + (screen.visible.height - 600) / 2, 900, 600));
  EXPECT_EQ(wm_->get_title(), "Judul uji");
  EXPECT_STREQ(window_.get_title().c_str(), "Judul uji");
}

TEST_F(WindowManagerPlugin, ReadyToShowAppliesOptionsThenRunsTheStep) {
  auto screen = registry_.get<vp::ScreenRetriever>(vp::kScreenRetrieverName)->get_primary_display();
  vp::WindowOptions options;
  options.size = vp::Size{1000, 500};
  options.center = true;
  options.title = "Siap";
  bool ready = false;
  vp::Size size_when_ready;
  // The step runs later from the main loop and writes to locals of this test, which is why the
  // test waits for `ready` before it goes on.
  wm_->wait_until_ready_to_show(options, [&] {
    ready = true;
    size_when_ready = wm_->get_size();
  });
  EXPECT_FALSE(ready);  // returns before the window is handled
  ASSERT_TRUE(vrtest::run_until([&] { return ready; }));
  EXPECT_EQ(wm_->get_title(), "Siap");
  EXPECT_TRUE(placed_at(screen.visible.x + (screen.visible.width - 1000) / 2,
                        screen.visible.y + (screen.visible.height - 500) / 2, 1000, 500));
  vrtest::save_png(window_, "window_manager_ready");
}

namespace {

// The selector hands out no pointer to its dialog, so it is looked up among the top-level windows.
// Hidden ones are passed over, which keeps a dialog that is closed but not yet destroyed from
// being taken.
GtkWidget* open_file_dialog() {
  GtkWidget* found = nullptr;
  GList* list = gtk_window_list_toplevels();
  for (GList* l = list; l; l = l->next) {
    if (GTK_IS_FILE_CHOOSER_DIALOG(l->data) && gtk_widget_get_visible(GTK_WIDGET(l->data)))
      found = GTK_WIDGET(l->data);
  }
  // Frees the list alone; the windows in it still belong to GTK.
  g_list_free(list);
  return found;
}

bool filter_takes(GtkFileFilter* filter, const std::string& name) {
  GtkFileFilterInfo info{};
  // A filter looks just at the fields named in `contains`, so both names are announced as well as
  // filled in.
  info.contains = GtkFileFilterFlags(GTK_FILE_FILTER_DISPLAY_NAME | GTK_FILE_FILTER_FILENAME);
  info.display_name = name.c_str();
  info.filename = name.c_str();
  return gtk_file_filter_filter(filter, &info);
}

}  // namespace

TEST(FileSelectorPlugin, OffersTheTypeFilterAndReturnsTheChoice) {
  const std::string dir = vrtest::artifacts_dir() + "/file-selector";
  g_mkdir_with_parents(dir.c_str(), 0755);
  const std::string picture = dir + "/FOTO.PNG";
  // The file must really exist, as the dialog is later told to select it. Its upper-case extension
  // also checks that the type "png" matches regardless of case.
  g_file_set_contents(picture.c_str(), "x", 1, nullptr);
  auto selector = vp::make_file_selector(nullptr);

  // The same selector serves both rounds, so the second one also shows that it can open a dialog
  // again after an accepted choice.
  for (const bool accept : {true, false}) {
    bool done = false;
    std::optional<std::string> chosen;
    selector->open_file({.title = "Pilih gambar",
                         .type_groups = {{"Gambar", {"png", "jpg"}}},
                         .initial_directory = dir},
                        [&](std::optional<std::string> path) {
                          done = true;
                          chosen = path;
                        });
    ASSERT_TRUE(vrtest::run_until([] { return open_file_dialog() != nullptr; }));
    GtkWidget* dialog = open_file_dialog();
    GtkFileFilter* filter = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(dialog));
    ASSERT_TRUE(filter);
    EXPECT_STREQ(gtk_file_filter_get_name(filter), "Gambar");
    EXPECT_TRUE(filter_takes(filter, "FOTO.PNG"));
    EXPECT_TRUE(filter_takes(filter, "toko.jpg"));
    EXPECT_FALSE(filter_takes(filter, "catatan.txt"));
    if (accept) {
      gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(dialog), picture.c_str());
      // The dialog reads its folder in the background and reports the selected file after that.
      // Accepting sooner could return no path.
      ASSERT_TRUE(vrtest::run_until([&] {
        g_autofree gchar* f = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
        return f && picture == f;
      }));
    }
    vrtest::wait_until_drawn(*Glib::wrap(dialog));
    vrtest::save_png(dialog, "file_selector");
    gtk_dialog_response(GTK_DIALOG(dialog), accept ? GTK_RESPONSE_ACCEPT : GTK_RESPONSE_CANCEL);
    ASSERT_TRUE(vrtest::run_until([&] { return done; }));
    // Cancelling must still call back, with nothing in it, so a caller that waits for an answer is
    // always released.
    EXPECT_EQ(chosen, accept ? std::optional<std::string>(picture) : std::nullopt);
  }
}

TEST(PrintingPlugin, UnreadablePdfFailsWithAReason) {
  const std::string not_pdf = vrtest::artifacts_dir() + "/not-a-pdf.pdf";
  g_file_set_contents(not_pdf.c_str(), "bukan pdf", -1, nullptr);
  auto printing = vp::make_printing(nullptr);
  // Two ways to fail: a file that is not there and one that exists but holds plain text.
  for (const std::string& path : {vrtest::artifacts_dir() + "/missing.pdf", not_pdf}) {
    int calls = 0;
    vp::PrintResult result;
    printing->print_pdf(path, "Uji", [&](const vp::PrintResult& r) {
      ++calls;
      result = r;
    });
    // The loop runs on for a fixed time instead of stopping at the first call, so a second report
    // of the same failure would be counted too.
    vrtest::pump(std::chrono::milliseconds(100));
    EXPECT_EQ(calls, 1) << path;
    EXPECT_EQ(result.outcome, vp::PrintResult::Outcome::failed) << path;
    EXPECT_FALSE(result.error.empty()) << path;
  }
}
