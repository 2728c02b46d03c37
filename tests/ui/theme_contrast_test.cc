// Every theme, as the user sees it: the master lists with their toolbars, the record editors, the
// dialogs and the import page opened from them, and the login form, in real windows over the test database (mode "mysql5"). Each list is opened in
// another theme and then switched to the one under test, as "Change Theme" does while a list is
// shown. A toolbar icon, the editor's back arrow or its title whose colour stands out from its
// background by less than 3:1 fails the theme. Each screen is saved as a PNG per theme.
#include <gtest/gtest.h>
#include <gtkmm.h>


#include "db/relay_fixture.h"
#include "global/config.h"
#include "global/fonts.h"
#include "global/globalchangenotifier.h"
#include "global/theme_view.h"
#include "screens/datamaster/data_biaya_view.h"
#include "screens/datamaster/data_kas_view.h"
#include "screens/datamaster/data_pelanggan_view.h"
#include "screens/datamaster/data_supplier_view.h"
#include "import-data/import_xls_view.h"
#include "screens/home/home_screen_view.h"
#include "screens/login/nilai_login.h"
#include "support/penanti_muat.h"
#include "support/kontras_view.h"
#include "support/mode_guard.h"
#include "support/test_env.h"
#include "support/ui_harness_view.h"

namespace {

using vrtest::drawn_contrast;

void snap(Gtk::Window& win, const std::string& name) {
  vrtest::pump(std::chrono::milliseconds(150));
  auto shot = Gdk::Pixbuf::create(win.get_window(), 0, 0, win.get_width(), win.get_height());
  shot->save(vrtest::artifacts_dir() + "/" + name + ".png", "png");
}

// The window shown over `opener` (the editor's floating frame), once it has faded in.
Gtk::Window* window_over(Gtk::Window& opener) {
  Gtk::Window* found = nullptr;
  vrtest::run_until([&] {
    for (auto* w : Gtk::Window::list_toplevels())
      if (w->get_visible() && w->get_transient_for() == &opener) found = w;
    return found != nullptr;
  });
  if (found) vrtest::wait_until_drawn(*found);
  vrtest::pump(std::chrono::milliseconds(200));
  return found;
}

Gtk::Label* title_of(Gtk::Window& editor) {
  for (GtkWidget* l : vrtest::find_all(GTK_WIDGET(editor.gobj()), {.type = GTK_TYPE_LABEL}))
    if (gtk_style_context_has_class(gtk_widget_get_style_context(l), "dialog-title"))
      return Glib::wrap(GTK_LABEL(l));
  return nullptr;
}

void use_theme(const std::string& name) { vrtest::pakai_tema(name); }

const char* theme_before(const std::string& name) {
  return name == "dark" ? "green" : name == "light" ? "dark" : "light";
}

// A list screen in a window of the usual size, its first page loaded.
template <class Screen>
using ListWindow = vrtest::JendelaDaftar<Screen>;

class Themes : public relaytest::RelayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  vrtest::ModeGuard mode_guard{"mysql5"};
  std::string saved_api = kode_api, saved_theme = ::theme;

  void SetUp() override {
    registerBundleFonts(vrtest::source_dir() + "/assets");
    kode_api = relaytest::kApi;
    globaltheme().maximized = false;
    for (bool* hak : {&insert_f_master_pelanggan, &edit_f_master_pelanggan, &hapus_f_master_pelanggan,
                      &insert_f_master_supplier, &edit_f_master_supplier, &hapus_f_master_supplier,
                      &insert_f_master_kas, &edit_f_master_kas, &hapus_f_master_kas, &insert_f_master_biaya,
                      &edit_f_master_biaya, &hapus_f_master_biaya})
      *hak = true;
    start(vr::relay::Variant::Mysql5,
          "INSERT INTO pelanggan (kode, nama, alamat) VALUES ('P1','Sari','Jl. Mawar 1'),('P2','Budi','');"
          "INSERT INTO supplier (kode, nama) VALUES ('S1','CV Pangan');"
          "INSERT INTO biaya (kode, nama, saldo) VALUES ('B1','Listrik',1000);");
  }
  void TearDown() override {
    vrtest::pump(std::chrono::milliseconds(50));
    use_theme(saved_theme);
    kode_api = saved_api;
    RelayTest::TearDown();
  }

  // Opens the list in a window, checks its toolbar and its editor for a new record, saves both.
  template <class Screen>
  void check_list(const std::string& name) {
    SCOPED_TRACE(name);
    const std::string theme = GetParam();
    use_theme(theme_before(theme));
    ListWindow<Screen> win;
    ASSERT_TRUE(win.pertama);
    use_theme(theme);
    vrtest::pump(std::chrono::milliseconds(200));
    snap(win, "theme_" + theme + "_" + name);

    int buttons = 0;
    for (GtkWidget* b : vrtest::find_all(GTK_WIDGET(win.gobj()), {.type = GTK_TYPE_BUTTON})) {
      const char* tip = gtk_widget_get_tooltip_text(b);
      if (!tip) continue;
      ++buttons;
      EXPECT_GE(drawn_contrast(*Glib::wrap(b)), 3.0) << "toolbar icon \"" << tip << "\" in " << theme;
    }
    EXPECT_GE(buttons, 6) << "toolbar buttons found";

    ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.tooltip = "Data baru"})));
    Gtk::Window* editor = window_over(win);
    ASSERT_NE(editor, nullptr);
    snap(*editor, "theme_" + theme + "_" + name + "_editor");
    auto* back = vrtest::find<Gtk::Button>(*editor, {.name = "kembali"});
    auto* title = title_of(*editor);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_GE(drawn_contrast(*back), 3.0) << "editor's back arrow in " << theme;
    EXPECT_GE(drawn_contrast(*title), 3.0) << "editor's title in " << theme;
    vrtest::click(*back);
    vrtest::run_until([&] { return !editor->get_visible(); });
  }

  // Opens the dialog of a toolbar button, saves it and leaves it with Escape.
  void snap_dialog(Gtk::Window& list, const std::string& tooltip, const std::string& name) {
    ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(list, {.tooltip = tooltip}))) << tooltip;
    Gtk::Window* dialog = window_over(list);
    ASSERT_NE(dialog, nullptr) << tooltip;
    snap(*dialog, "theme_" + std::string(GetParam()) + "_" + name);
    for (GtkWidget* l : vrtest::find_all(GTK_WIDGET(dialog->gobj()), {.type = GTK_TYPE_LABEL})) {
      if (*gtk_label_get_text(GTK_LABEL(l))) {
        EXPECT_GE(drawn_contrast(*Glib::wrap(l)), 3.0) << name << ": \"" << gtk_label_get_text(GTK_LABEL(l)) << "\"";
      }
    }
    vrtest::send_key(*dialog, GDK_KEY_Escape);
    vrtest::run_until([&] { return !dialog->get_visible(); });
  }
};

TEST_P(Themes, ListToolbarsAndEditorTitlesStandOutFromTheirBackground) {
  check_list<DataPelanggan>("pelanggan");
  check_list<DataSupplier>("supplier");
  check_list<DataKas>("kas");
  check_list<DataBiaya>("biaya");
}

TEST_P(Themes, DialogsOfTheListsAndTheLoginFormArePictured) {
  use_theme(GetParam());
  ListWindow<DataPelanggan> win;
  ASSERT_TRUE(win.pertama);
  snap_dialog(win, "Cari", "dialog_cari");
  snap_dialog(win, "Filter data", "dialog_filter");
  snap_dialog(win, "Setup ", "dialog_setup");

  auto* import = new Import_Xls(win.screen, "pelanggan");  // deletes itself when it closes
  bool closed = false;
  import->open([&](bool) { closed = true; });
  vrtest::wait_until_drawn(*import);
  snap(*import, "theme_" + std::string(GetParam()) + "_import");
  EXPECT_GE(drawn_contrast(*vrtest::find<Gtk::Button>(*import, {.tooltip = "Kembali"})), 3.0) << "import's back arrow";
  vrtest::click(*vrtest::find<Gtk::Button>(*import, {.tooltip = "Kembali"}));
  vrtest::run_until([&] { return closed; });

  globaltheme().main_menu = "login";
  Gtk::Window login;
  login.set_default_size(1200, 700);
  HomeScreen home;
  login.add(home);
  login.show_all();
  vrtest::wait_until_drawn(login);
  snap(login, "theme_" + std::string(GetParam()) + "_login");
}

INSTANTIATE_TEST_SUITE_P(EachTheme, Themes, ::testing::Values("dark", "light", "green"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
