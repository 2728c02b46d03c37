#pragma once
// The master-data editors in real windows, saving through the real relay into the private
// MariaDB (mode "mysql5"). An opener window stands in for the list screen.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>

#include "db/relay_fixture.h"
#include "global/config.h"
#include "global/floating_editor.h"
#include "global/relay/mysql_connection.h"
#include "global/relay/relay_server.h"
#include "global/sidik.h"
#include "global/theme_view.h"
#include "support/mode_guard.h"
#include "support/test_db.h"
#include "support/ui_harness_view.h"

namespace editortest {

class EditorTest : public ::testing::Test {
 protected:
  vrtest::ModeGuard mode{"mysql5"};
  std::string saved_api = kode_api, saved_user = username_program;
  Gtk::Window opener;
  Gtk::Label isi{"daftar"};
  std::unique_ptr<vr::relay::RelayServer> relay;
  std::shared_ptr<vr::relay::MysqlConnection> conn;
  int terkirim = 0;  // execute batches sent
  std::string batch_terakhir;
  std::optional<bool> hasil;  // the editor's result once it closed

  void start(const std::string& fixture_sql = "") {
    vrtest::fresh_database("insert into karyawan (kode,nama,level) values ('kasir1','Kasir','ADMIN');" + fixture_sql);
    kode_api = relaytest::kApi;
    username_program = "kasir1";
    vr::relay::set_relay_config_source(
        [] { return vr::relay::RelayConfig{jenisserver, kode_api, "", username_program, ""}; });
    conn = relaytest::open_connection(vr::relay::Variant::Mysql5);
    vr::relay::set_current_connection(conn);
    relay = std::make_unique<vr::relay::RelayServer>();
    ASSERT_EQ(relay->start(vr::relay::relay_port()), "");
    applyTheme("dark");
    opener.set_default_size(1000, 700);
    opener.add(isi);
    opener.show_all();
    vrtest::wait_until_drawn(opener);
  }
  void TearDown() override {
    relay.reset();
    vr::relay::set_current_connection(nullptr);
    conn.reset();
    vr::relay::set_relay_config_source(nullptr);
    kode_api = saved_api;
    username_program = saved_user;
  }

  // The gateway, counting the execute batches.
  EditorSender sender() {
    return [this](const std::string& text, bool execute, ServerReply done) {
      if (execute) {
        ++terkirim;
        batch_terakhir = text;
      }
      gateway_sender()(text, execute, std::move(done));
    };
  }
  // The fingerprints a list reads with its records and hands to the editors it opens
  // (MasterEditor::pakai_sidik): those of records `kode` of `r` as stored now.
  static std::shared_ptr<sidik::PetaSidik> peta_sidik(const sidik::Rekam& r, const std::vector<std::string>& kode) {
    auto peta = std::make_shared<sidik::PetaSidik>();
    for (const auto& k : kode) (*peta)[k] = vrtest::query_value(sidik::perintah_baca(r, k));
    return peta;
  }
  std::function<void(bool)> simpan_hasil() {
    return [this](bool r) { hasil = r; };
  }

  static Gtk::Entry& entry(Gtk::Window& w, const std::string& name) {
    auto* e = vrtest::find<Gtk::Entry>(w, {.name = name});
    EXPECT_NE(e, nullptr) << name;
    return *e;
  }
  static void ketik(Gtk::Window& w, const std::string& name, const std::string& text) {
    auto& e = entry(w, name);
    e.set_text("");
    EXPECT_TRUE(vrtest::type_text(e, text)) << name;
  }
  // Waits for the dialog titled `title` and clicks `button` in it; returns its texts.
  static std::string jawab(const std::string& title, const std::string& button) {
    Gtk::Window* d = nullptr;
    vrtest::run_until([&] { return (d = vrtest::find_window(title)) != nullptr; }, std::chrono::seconds(10));
    if (!d) return "<no " + title + " dialog>";
    vrtest::wait_until_drawn(*d);
    std::string texts;
    for (GtkWidget* l : vrtest::find_all(GTK_WIDGET(d->gobj()), {.type = GTK_TYPE_LABEL}))
      texts += std::string(gtk_label_get_text(GTK_LABEL(l))) + "|";
    auto* b = vrtest::find<Gtk::Button>(*d, {.label = button});
    if (!b) return "<no " + button + ">";
    vrtest::click(*b);
    vrtest::run_until([&] { return vrtest::find_window(title) == nullptr; });
    return texts;
  }
};

}  // namespace editortest
