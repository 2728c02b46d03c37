// The end of a list export: the save dialog "Simpan file ke :" proposing "ImportData.xlsx", the
// file written where the user chose, then opened (a double of the desktop here); a cancelled
// dialog writes and opens nothing; a file that cannot be written is said in the list; a file that no
// application opens is said calmly, with where it was saved, and the list keeps its summary.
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
  bool pesan = false;  // a message says where the file was saved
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
  m.sql_utama = {"select * from pelanggan", "", "", ""};

  const std::vector<Case> cases = {
      {"saved and opened", true, false, false, true, ""},
      {"cancelled", false, false, false, false, ""},
      {"unwritable folder", true, true, false, false, "File tidak bisa disimpan: "},
      {"no application", true, false, true, true, "", true},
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
    const char* dokumen = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
    const std::string awal =
        dokumen && g_file_test(dokumen, G_FILE_TEST_IS_DIR) ? std::string(dokumen) : std::string(g_get_home_dir());
    EXPECT_TRUE(vrtest::run_until([&] { return dialog->get_current_folder() == awal; })) << dialog->get_current_folder();
    // the folder typed with the name, as a user may: the dialog stays in its folder (GTK's path bar
    // asserts when the folder changes while it still looks up its buttons' icons)
    dialog->set_current_name(((c.unwritable ? fs::path("/proc") : dir) / "ImportData.xlsx").string());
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
    Gtk::Window* pesan = nullptr;
    if (c.pesan) {
      ASSERT_TRUE(vrtest::run_until([&] { return (pesan = vrtest::find_window("Export data")) != nullptr; }));
      std::string teks;
      for (GtkWidget* l : vrtest::find_all(GTK_WIDGET(pesan->gobj()), {.type = GTK_TYPE_LABEL}))
        teks += gtk_label_get_text(GTK_LABEL(l));
      EXPECT_NE(teks.find(file.string()), std::string::npos) << teks;
      EXPECT_NE(teks.find("Tidak ada aplikasi"), std::string::npos) << teks;
      vrtest::wait_until_drawn(*pesan);
      vrtest::pump(std::chrono::milliseconds(150));
      vrtest::save_png(*pesan, "export_no_application");
      vrtest::click(*vrtest::find<Gtk::Button>(*pesan, {.label = "OK"}));
    } else {
      EXPECT_EQ(vrtest::find_window("Export data"), nullptr);
    }
    EXPECT_EQ(m.ada_error, !c.error.empty());
    EXPECT_EQ(m.pesan_error.rfind(c.error, 0), 0u) << m.pesan_error;
    EXPECT_EQ(vrtest::find_window("Simpan file ke :"), nullptr);
  }
  export_master::set_buka_file(nullptr);
}

}  // namespace
