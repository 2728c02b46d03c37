// The customer and supplier settings dialogs: the switch alone changes nothing; "Simpan" writes
// the one key to config.ini and the running value and says so; the cross leaves without storing.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "core/configuration_saving.h"
#include "global/config.h"
#include "global/theme_view.h"
#include "screens/datamaster/ModalRoute/setup_pelanggan_view.h"
#include "screens/datamaster/ModalRoute/setup_supplier_view.h"
#include "support/test_env.h"
#include "support/ui_harness_view.h"

namespace {

// Returns the whole file as it stands; a file that cannot be opened gives an empty string.
std::string read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One dialog under test. The two lines must match config.ini to the letter, because the expected
// file is made by replacing one with the other.
struct Case {
  const char* title;
  const char* line_on;  // the key's line in config.ini
  const char* line_off;
  // Points at the running global, which has to change together with the file.
  bool* value;
  std::function<SetupKodeOtomatis*(Gtk::Window&, bool)> make;
  // Lets gtest name the case in its messages instead of dumping the bytes of the struct.
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.title; }
};

class SetupDialog : public ::testing::TestWithParam<Case> {
 protected:
  std::string dir = vrtest::artifacts_dir() + "/setup_dialog";
  std::string original;
  // Taken when the fixture is constructed, before SetUp forces the value to true, so TearDown can
  // put the earlier state back.
  bool saved_value = *GetParam().value;

  void SetUp() override {
    // The folder is emptied first because copy_file fails when its target already exists.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    setenv("VR_CONFIG_DIR", dir.c_str(), 1);
    std::filesystem::copy_file(vrtest::source_dir() + "/assets/config.ini", dir + "/config.ini");
    original = read(dir + "/config.ini");
    // Without this line the find() in the test would return npos and the replace would throw; a
    // failure here skips the test body.
    ASSERT_NE(original.find(GetParam().line_on), std::string::npos);
    *GetParam().value = true;
    theme = "dark";
    applyTheme("dark");
  }
  void TearDown() override {
    *GetParam().value = saved_value;
    // Comes before the variable is unset, so that a pending write is done while the folder of this
    // test is still the configured one.
    tunggu_config_tertulis();
    unsetenv("VR_CONFIG_DIR");
  }
};

TEST_P(SetupDialog, SimpanWritesTheSwitchAndTheCrossLeavesWithoutStoring) {
  const Case& c = GetParam();
  Gtk::Window opener;
  opener.set_default_size(1100, 640);
  opener.show_all();
  ASSERT_TRUE(vrtest::wait_until_drawn(opener));

  std::optional<bool> result;
  auto open = [&] {
    // Emptied for each opening, so has_value() tells whether this very dialog has been closed.
    result.reset();
    SetupKodeOtomatis* d = c.make(opener, *c.value);
    d->open([&](bool r) { result = r; });
    EXPECT_TRUE(vrtest::wait_until_drawn(*d));
    return d;
  };

  // toggled, then closed with the cross: nothing stored
  SetupKodeOtomatis* d = open();
  auto* sw = vrtest::find<Gtk::Switch>(*d);
  ASSERT_NE(sw, nullptr);
  EXPECT_TRUE(sw->get_active());
  ASSERT_TRUE(sw->activate());  // as a click or Space on the switch (it slides over)
  // The dialog's own flag follows the switch only once the main loop has run, so the test waits
  // for it before it goes on.
  EXPECT_TRUE(vrtest::run_until([&] { return !d->flag; }));
  auto* cross = vrtest::find<Gtk::Button>(*d, {.name = "tutup"});
  EXPECT_FALSE(cross->get_can_focus());
  ASSERT_TRUE(vrtest::click(*cross));
  ASSERT_TRUE(vrtest::run_until([&] { return result.has_value(); }));
  // Closing by the cross reports true although nothing was stored; the result does not tell
  // whether a save took place.
  EXPECT_TRUE(*result);
  EXPECT_TRUE(*c.value);
  EXPECT_EQ(read(dir + "/config.ini"), original);

  // reopened with the stored state; switched off and saved: one key changes, the dialog stays
  d = open();
  // The second opening is a new dialog, so the switch has to be looked up again.
  sw = vrtest::find<Gtk::Switch>(*d);
  EXPECT_TRUE(sw->get_active());
  ASSERT_TRUE(sw->activate());
  EXPECT_TRUE(vrtest::run_until([&] { return !d->flag; }));
  vrtest::save_png(*d, std::string("setup_") + c.title);
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*d, {.name = "Simpan"})));
  Gtk::Window* sukses = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (sukses = vrtest::find_window("Sukses")) != nullptr; }));
  EXPECT_NE(vrtest::find<Gtk::Label>(*sukses, {.label = "Simpan data sukses"}), nullptr);
  EXPECT_FALSE(*c.value);
  // The expected file is the original with one line replaced, for example "kode_pelanggan_otomatis
  // = True" by "kode_pelanggan_otomatis = False". Comparing the whole text shows that comments,
  // order and the other keys stay untouched.
  std::string expected = original;
  expected.replace(expected.find(c.line_on), std::string(c.line_on).size(), c.line_off);
  EXPECT_EQ(read(dir + "/config.ini"), expected);
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*sukses, {.label = "OK"})));
  EXPECT_FALSE(result.has_value());  // "Simpan" leaves the dialog open
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*d, {.name = "tutup"})));
  ASSERT_TRUE(vrtest::run_until([&] { return result.has_value(); }));
}

// Runs the test once for each dialog. The title becomes the end of the test name, so it may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Lists, SetupDialog,
    ::testing::Values(
        Case{"Pelanggan", "kode_pelanggan_otomatis = True", "kode_pelanggan_otomatis = False", &kode_pelanggan_otomatis,
             [](Gtk::Window& w, bool f) -> SetupKodeOtomatis* { return new SetupPelanggan(w, f); }},
        Case{"Supplier", "kode_supplier_otomatis = True", "kode_supplier_otomatis = False", &kode_supplier_otomatis,
             [](Gtk::Window& w, bool f) -> SetupKodeOtomatis* { return new SetupSupplier(w, f); }}),
    [](const auto& info) { return std::string(info.param.title); });

}  // namespace
