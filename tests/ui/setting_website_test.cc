// The shop website screen driven as a user would: the registered layout against the website host
// stand-in (texts loaded into the inputs, "Simpan" posts the 24 fields), and the unregistered one
// switched over by the service host's registration reply.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include "global/config.h"
#include "global/service_channel.h"
#include "screens/login/nilai_login.h"
#include "screens/setting/setting_website_view.h"
#include "setting_fixture.h"
#include "support/service_host.h"
#include "support/setting_env.h"
#include "support/ui_harness_view.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// The fields of a logged request body, in order.
Fields fields_of(const std::string& log_line) {
  Fields out;
  // The body starts after the first space of the log line. A line without a space is taken whole,
  // since npos + 1 wraps round to 0.
  const std::string body = log_line.substr(log_line.find(' ') + 1);
  std::size_t from = 0;
  while (from < body.size()) {
    std::size_t end = body.find('&', from);
    // The last field has no '&' behind it, so it ends where the body ends; `from` then lands one
    // past the size and the loop stops. "a=1&b=2" gives the parts "a=1" and "b=2".
    if (end == std::string::npos) end = body.size();
    const std::string part = body.substr(from, end - from);
    const std::size_t eq = part.find('=');
    auto unescape = [](const std::string& s) {
      // GLib returns a new string that has to be freed, or null for a malformed escape. The marker
      // text then shows up in the failing comparison, where a std::string could not be built from
      // null.
      char* u = g_uri_unescape_string(s.c_str(), nullptr);
      std::string r = u ? u : "<bad escape>";
      g_free(u);
      return r;
    };
    out.emplace_back(unescape(part.substr(0, eq)), unescape(part.substr(eq + 1)));
    from = end + 1;
  }
  return out;
}

// The address, the sign-in and the status are process-wide globals. SetUp points them at the local
// website host, and TearDown empties them before the base class cleans up, so the next test does
// not start with this test's shop.
class SettingWebsiteTest : public settingtest::SettingUiTest {
 protected:
  void SetUp() override {
    website_settings() = {"127.0.0.1", static_cast<int>(settingtest::website_port())};
    usr_pwd = "tokosri";
    pwd_wb = "rahasia";
  }
  void TearDown() override {
    website_settings() = {};
    urlserver = usr_pwd = pwd_wb = alamat_server = "";
    SettingUiTest::TearDown();
  }
  static std::string isi(Gtk::Widget& w, const std::string& editor) {
    return cari<Gtk::TextView>(w, editor).get_buffer()->get_text();
  }
};

TEST_F(SettingWebsiteTest, RegisteredLoadsTheHostsTextsAndSavesTwentyFourFields) {
  // Address and status have to be set before the screen is built, because the status decides which
  // of the two layouts it opens with.
  urlserver = "127.0.0.1/tokosri";
  alamat_server = vr::kRegisterSukses;
  settingtest::Website host;
  ASSERT_TRUE(host.ready());
  auto* screen = &buka<SettingWebsite>();
  // The texts arrive while the main loop runs, so the inputs may not be read before this flag is
  // up.
  ASSERT_TRUE(vrtest::run_until([&] { return screen->notifier().sudah_dimuat; }, std::chrono::seconds(10)));
  tunggu_gambar(win);
  EXPECT_EQ(cari<Gtk::Entry>(win, "Judul Website").get_text(), "Toko Sri");
  EXPECT_EQ(cari<Gtk::Entry>(win, "Instagram").get_text(), "@tokosri");
  EXPECT_EQ(cari<Gtk::Entry>(win, "BCA atas nama").get_text(), "Sri Wahyuni");
  EXPECT_EQ(cari<Gtk::LinkButton>(win, "link").get_label(), "http://127.0.0.1/tokosri");
  vrtest::save_png(win, "setting_website_general");

  // a loaded body is shown with its line breaks; an empty one keeps the instruction text
  ASSERT_TRUE(vrtest::click(cari<Gtk::Button>(win, "halaman:carabelanja")));
  tunggu_gambar(win);
  EXPECT_EQ(isi(win, "_cara_belanja"), "<p>Pilih barang</p>\n<p>Bayar</p>");
  EXPECT_EQ(isi(win, "_konfirmasi"), SettingWebsite::petunjuk("Konfirmasi Order"));
  for (const char* t : {"light", "dark"}) {
    theme = t;
    applyTheme(theme);
    tunggu_gambar(win);
    vrtest::save_png(win, std::string("setting_website_carabelanja_") + t);
  }

  // The entry is looked up while another page is showing and used after the switch to the general
  // page, so the test relies on the pages keeping their widgets.
  auto& instagram = cari<Gtk::Entry>(win, "Instagram");
  vrtest::click(cari<Gtk::Button>(win, "halaman:general"));
  tunggu_gambar(win);
  instagram.set_text("");
  ASSERT_TRUE(vrtest::type_text(instagram, "@sri.baru"));
  vrtest::click(cari<Gtk::Button>(win, "halaman:ketentuanreturn"));
  tunggu_gambar(win);
  auto& retur = cari<Gtk::TextView>(win, "_ketentuan_return");
  retur.get_buffer()->set_text("");
  // Line break, double quotes, tags and semicolons in one text: characters that a form body must
  // escape, so a fault in the encoding would show in the decoded field.
  ASSERT_TRUE(vrtest::type_text(retur, "<p>satu</p>\n<p>\"dua\"</p>\n<?php print(\"x\"); function void() {} ?>"));
  tunggu_gambar(win);
  vrtest::save_png(win, "setting_website_ketentuanreturn");
  // "Simpan" from the empty Blog page still saves every item
  vrtest::click(cari<Gtk::Button>(win, "halaman:blog"));
  ASSERT_TRUE(vrtest::click(cari<Gtk::Button>(win, "Simpan")));
  EXPECT_EQ(jawab("Sukses"), "Sukses|Penyimpanan Data Sukses|OK|");

  // The save is the newest request in the log, and the success message answered above means that
  // the host has already replied to it.
  const Fields f = fields_of(host.requests().back());
  std::vector<std::string> keys;
  for (const auto& [k, v] : f) keys.push_back(k);
  // Comparing whole lists pins the order and rules out extra or doubled names. The map built below
  // could not show either: it sorts its keys and keeps the first of two equal ones.
  EXPECT_EQ(keys, (std::vector<std::string>{
                      "username", "password", "_website", "_email", "_phone", "_line", "_alamat1", "_alamat2",
                      "_rek1", "_nama_rek1", "_rek2", "_nama_rek2", "_rek3", "_nama_rek3", "_twitter", "_facebook",
                      "_judul_cara_belanja", "_cara_belanja", "_bbm", "_konfirmasi", "_judul_konfirmasi",
                      "_ketentuan_return", "_judul_ketentuan_return", "ganti_propinsi"}));
  std::map<std::string, std::string> v(f.begin(), f.end());
  // The field names do not follow the captions: "Instagram" is posted as _bbm and "BCA atas nama"
  // as _nama_rek1.
  EXPECT_EQ(v["_bbm"], "@sri.baru");
  EXPECT_EQ(v["_nama_rek1"], "Sri Wahyuni");
  // Each line break of the editor is posted as a br tag, while quotes and script tags go out as
  // typed.
  EXPECT_EQ(v["_ketentuan_return"], "<p>satu</p><br/><p>\"dua\"</p><br/><?php print(\"x\"); function void() {} ?>");
  EXPECT_EQ(v["_cara_belanja"], "<p>Pilih barang</p><br/><p>Bayar</p>");
  // rfind with position 0 tests only the start of the text. An editor that still shows its
  // instruction posts that instruction, not an empty value.
  EXPECT_EQ(v["_konfirmasi"].rfind("Edit Isi Halaman Konfirmasi Order menggunakan Script HTML<br/><br/><p>", 0), 0u);
  EXPECT_EQ(v["ganti_propinsi"], "TIDAK");
}

TEST_F(SettingWebsiteTest, TheRegistrationReplySwitchesToTheRegisteredLayout) {
  start("mysql5", "update setup_perusahaan set nama='Toko Sri', alamat_server=''");
  // Empties what SetUp filled in, so the sign-in checked at the end can only come from the
  // registration reply.
  usr_pwd = pwd_wb = "";
  settingtest::Website site;
  ASSERT_TRUE(site.ready());
  auto* screen = &buka<SettingWebsite>();

  // only letters and digits are kept, and the address follows the typing
  auto& nama = cari<Gtk::Entry>(win, "Nama website");
  ASSERT_TRUE(vrtest::type_text(nama, "toko-sri 1"));
  EXPECT_EQ(nama.get_text(), "tokosri1");
  tunggu_gambar(win);
  EXPECT_NE(vrtest::find<Gtk::Label>(win, {.label = "Nama website : http://toko.zovlin.co.id/tokosri1"}), nullptr);

  // no service channel: nothing is sent, the user is told, the status stays
  ASSERT_TRUE(vrtest::click(cari<Gtk::Button>(win, "Proses")));
  // This click has to come before the channel is installed further down; it is the case where the
  // request cannot leave.
  EXPECT_NE(jawab("Error").find("Tidak terhubung ke server layanan"), std::string::npos);
  EXPECT_EQ(alamat_server, "");
  vrtest::save_png(win, "setting_website_daftar");

  // The text before '=' is the start of the request to wait for, the rest is the reply. Its parts
  // end up in the shop's row: the address in urlserver, "tokosri" in usr_pwd and "rahasia" in
  // pwd_wb. The doubled backslashes send the escape as written-out characters, not as a line end.
  vrtest::ServiceHost service({"REGISTER_DOMAIN_GRATIS#=REGISTER_DOMAIN_GRATIS_REPLAY#SUKSES#s#127.0.0.1/tokosri"
                               "#d#admin#e#tokosri#u#rahasia#pass#\\r\\n"});
  vr::ServiceChannelSettings settings;
  settings.host = "127.0.0.1";
  settings.port = service.port();
  vr::ServiceChannel& channel = vr::install_service_channel(settings);
  channel.connectToServer();
  ASSERT_TRUE(vrtest::run_until([&] { return channel.connected(); }, std::chrono::seconds(10)));

  nama.set_text("");
  ASSERT_TRUE(vrtest::type_text(nama, "tokosri"));
  ASSERT_TRUE(vrtest::click(cari<Gtk::Button>(win, "Proses")));
  // The interim status is set by the click itself and stands until the reply is handled.
  EXPECT_EQ(alamat_server, "LOADING");
  // The same open screen changes its layout and then loads the texts, so the website host has to
  // be up before the reply comes.
  ASSERT_TRUE(vrtest::run_until([&] { return screen->notifier().sudah_dimuat; }, std::chrono::seconds(15)));
  tunggu_gambar(win);
  // Exactly one request is expected although "Proses" was clicked twice: the first click, without
  // a channel, must not have been queued for later.
  EXPECT_EQ(service.count("recv 1 REGISTER_DOMAIN_GRATIS#toko.zovlin.co.id/tokosri#d#admin@zovlin.co.id#e#" + db_name +
                          "#p#"),
            1)
      << ::testing::PrintToString(service.events());
  EXPECT_EQ(vrtest::query_sql("select urlserver,usr_pwd,pwd_wb,alamat_server from setup_perusahaan").at(0),
            (vrtest::Row{"127.0.0.1/tokosri", "tokosri", "rahasia", "Register Domain Sukses"}));
  EXPECT_EQ(cari<Gtk::LinkButton>(win, "link").get_label(), "http://127.0.0.1/tokosri");
  // Drawable means visible and mapped, so the general page is really showing and not just built.
  EXPECT_TRUE(cari<Gtk::Entry>(win, "Instagram").get_is_drawable());
  EXPECT_EQ(cari<Gtk::Entry>(win, "Instagram").get_text(), "@tokosri");
  vrtest::save_png(win, "setting_website_terdaftar");
}

}  // namespace
