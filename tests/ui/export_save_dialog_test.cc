// The end of a list export: the save dialog "Simpan file ke :" proposing "ImportData.xlsx", the
// file written where the user chose, then opened (a double of the desktop here); a cancelled
// dialog writes and opens nothing; a file that cannot be written or opened is said in the list.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "global/config.h"
#include "global/theme_view.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"
#include "screens/datamaster/master_data_export_view.h"
#include "support/test_env.h"
#include "support/ui_harness_view.h"

namespace fs = std::filesystem;

namespace {

struct Case {
  const char* name;
  bool accept;
  bool unwritable;     // the chosen folder takes no files (even for root)
  bool opening_fails;  // the desktop cannot open the file
  bool written;
  std::string error;   // start of the text the list shows
};

TEST(ExportSaveDialog, WritesWhereChosenAndOpensOrSaysWhy) {
  theme = "dark";
  applyTheme("dark");
  Gtk::Window opener;
  opener.set_default_size(1000, 600);
  opener.show_all();
  ASSERT_TRUE(vrtest::wait_until_drawn(opener));

  MasterDataChangeNotifier m(
      "pelanggan", MasterDataOpsi{},
      [](const std::string&, ServerReply done) {
        done(Reply::answered(R"({"pelanggan":{"draw":0,"recordsTotal":0,"recordsFiltered":0,"data":[]}})", false));
      },
      nullptr);
  m.sql_utama = "select * from pelanggan";

  const std::vector<Case> cases = {
      {"saved and opened", true, false, false, true, ""},
      {"cancelled", false, false, false, false, ""},
      {"unwritable folder", true, true, false, false, "File tidak bisa disimpan: "},
      {"no application", true, false, true, true, "File tidak bisa dibuka: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = fs::path(vrtest::artifacts_dir()) / "export_save" / c.name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::string> opened;
    export_master::set_buka_file([&](const std::string& path, std::function<void(const std::string&)> done) {
      opened.push_back(path);
      done(c.opening_fails ? "File tidak bisa dibuka: no application" : "");
    });

    m.ada_error = false;
    m.pesan_error.clear();
    m.exportxls();
    Gtk::Window* w = nullptr;
    ASSERT_TRUE(vrtest::run_until([&] { return (w = vrtest::find_window("Simpan file ke :")) != nullptr; }));
    auto* dialog = dynamic_cast<Gtk::FileChooserDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(m.sedang_export);  // the workbook is built before the dialog asks
    EXPECT_EQ(dialog->get_action(), Gtk::FILE_CHOOSER_ACTION_SAVE);
    EXPECT_EQ(dialog->get_current_name(), "ImportData.xlsx");
    ASSERT_TRUE(dialog->set_current_folder(c.unwritable ? "/proc" : dir.string()));
    vrtest::pump(std::chrono::milliseconds(200));
    if (std::string(c.name) == "saved and opened") vrtest::save_png(*dialog, "export_save_dialog");
    dialog->response(c.accept ? Gtk::RESPONSE_ACCEPT : Gtk::RESPONSE_CANCEL);
    vrtest::run_until([&] { return !opened.empty() || m.ada_error; }, std::chrono::milliseconds(c.accept ? 3000 : 300));

    const fs::path file = dir / "ImportData.xlsx";
    EXPECT_EQ(fs::exists(file), c.written);
    if (c.written) {
      std::ifstream in(file, std::ios::binary);
      std::string magic(2, '\0');
      in.read(magic.data(), 2);
      EXPECT_EQ(magic, "PK");  // an xlsx is a zip archive
      EXPECT_EQ(opened, std::vector<std::string>{file.string()});
    } else {
      EXPECT_TRUE(opened.empty());
    }
    EXPECT_EQ(m.ada_error, !c.error.empty());
    EXPECT_EQ(m.pesan_error.rfind(c.error, 0), 0u) << m.pesan_error;
    EXPECT_EQ(vrtest::find_window("Simpan file ke :"), nullptr);
  }
  export_master::set_buka_file(nullptr);
}

}  // namespace
