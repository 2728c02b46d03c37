// The settings screen driven as a user would in mode "mysql5": the General save and a new level's
// rights given to a user, checked in MariaDB; a PNG of every tab.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "core/configuration_saving.h"
#include "global/config.h"
#include "global/global.h"
#include "global/hak_akses.h"
#include "screens/setting/setting_view.h"
#include "global/login_values.h"
#include "setting_fixture.h"
#include "support/hak_uji.h"
#include "support/setting_env.h"
#include "support/ui_harness_view.h"

namespace {

class SettingScreenTest : public settingtest::SettingUiTest {
 protected:
  settingtest::ConfigDir config;

  // "Ubah User" on Sari (phone 0812): an outlet chosen and saved, then the editor opened again and
  // saved with no change. The phone stays; the outlet shows again, and after a fresh load where the
  // mode stores one (`outlet`: the branch then, "" where nothing stores it).
  void ubah_user_tanpa_perubahan(const std::string& mode, const std::string& outlet) {
    start(mode, std::string(settingtest::kToko) + ";update karyawan set telp='0812' where kode='sari'");
    auto* screen = &buka<Setting>();
    ASSERT_TRUE(vrtest::run_until([&] { return screen->notifier().sudah_dimuat && !screen->notifier().isLoading; },
                                  std::chrono::seconds(20)));
    vrtest::click(cari<Gtk::Button>(win, "tab:User & Akses"));
    auto ubah = [&] {
      vrtest::click(cari<Gtk::Button>(win, "row:Sari (sari)"));
      // "Ubah User" turns on once the page shows the chosen user
      vrtest::run_until([&] { return cari<Gtk::Button>(win, "Ubah User").get_sensitive(); });
      vrtest::click(cari<Gtk::Button>(win, "Ubah User"));
      Gtk::Window& ed = editor("No. Handphone");
      tunggu_gambar(ed);
      return &ed;
    };
    auto tertutup = [&] {
      for (auto* w : Gtk::Window::list_toplevels())
        if (w != &win && w->get_visible() && vrtest::find<Gtk::Entry>(*w, {.name = "No. Handphone"})) return false;
      return true;
    };
    Gtk::Window* ed = ubah();
    EXPECT_EQ(cari<Gtk::Entry>(*ed, "No. Handphone").get_text(), "0812");
    auto* lokasi = vrtest::find<Gtk::ComboBoxText>(*ed, {.name = "Lokasi"});
    if (!outlet.empty()) {
      ASSERT_NE(lokasi, nullptr);
      lokasi->set_active_id(outlet);
    } else {
      EXPECT_TRUE(lokasi == nullptr || !lokasi->is_visible()) << "an outlet nothing stores";
    }
    vrtest::save_png(*ed, "setting_ubah_user_" + mode);
    vrtest::click(cari<Gtk::Button>(*ed, "simpan"));
    ASSERT_TRUE(vrtest::run_until(tertutup, std::chrono::seconds(20)));

    ed = ubah();
    EXPECT_EQ(cari<Gtk::Entry>(*ed, "No. Handphone").get_text(), "0812");
    if (!outlet.empty()) {
      EXPECT_EQ(cari<Gtk::ComboBoxText>(*ed, "Lokasi").get_active_id(), outlet);
    }
    vrtest::click(cari<Gtk::Button>(*ed, "simpan"));
    ASSERT_TRUE(vrtest::run_until(tertutup, std::chrono::seconds(20)));
    EXPECT_EQ(vrtest::query_value("select concat(nama,'/',level,'/',telp) from karyawan where kode='sari'"),
              "Sari/KASIR/0812");

    SettingChangeNotifier123 lagi;
    ASSERT_TRUE(vrtest::run_until([&] { return lagi.sudah_dimuat && !lagi.isLoading; }, std::chrono::seconds(20)));
    const Karyawan* sari = nullptr;
    for (const Karyawan& k : lagi.listkaryawan)
      if (k.kode == "sari") sari = &k;
    ASSERT_NE(sari, nullptr);
    EXPECT_EQ(sari->telp, "0812");
    EXPECT_EQ(sari->kd_cabang, outlet);
  }
};

TEST_F(SettingScreenTest, GeneralSaveAndANewLevelForAUser) {
  start("mysql5", settingtest::kToko);
  std::optional<std::string> tulis;
  simpan_config({{"global", "pilihan_printer", "Printer Lama"}}, [&](const std::string& e) { tulis = e; });
  ASSERT_TRUE(vrtest::run_until([&] { return tulis.has_value(); }));
  pilihan_printer = "Printer Lama";
  auto* screen = &buka<Setting>();
  ASSERT_TRUE(vrtest::run_until([&] { return screen->notifier().sudah_dimuat && !screen->notifier().isLoading; },
                                std::chrono::seconds(20)));
  auto& nama = cari<Gtk::Entry>(win, "Nama Toko");
  EXPECT_EQ(nama.get_text(), "Toko Sri");
  nama.set_text("");
  ASSERT_TRUE(vrtest::type_text(nama, "Toko Sri Jaya"));
  // a printer that is not listed shows no entry; choosing "Pilih Printer" chooses none
  auto& printer = cari<Gtk::ComboBoxText>(win, "Printer untuk cetak struk / nota");
  EXPECT_EQ(printer.get_active_row_number(), -1);
  printer.set_active(0);
  EXPECT_EQ(pilihan_printer, "");
  vrtest::save_png(win, "setting_general");
  ASSERT_TRUE(vrtest::click(cari<Gtk::Button>(win, "Simpan")));
  EXPECT_EQ(jawab("Sukses"), "Sukses|Penyimpanan data sukses|OK|");
  EXPECT_EQ(vrtest::query_value("select nama from setup_perusahaan"), "Toko Sri Jaya");
  EXPECT_TRUE(vrtest::run_until([&] { return config.text().find("pilihan_printer = \n") != std::string::npos; }));

  // a new level through its editor, with every right off
  vrtest::click(cari<Gtk::Button>(win, "tab:User & Akses"));
  vrtest::click(cari<Gtk::Button>(win, "Tambah Akses"));
  Gtk::Window* ed = &editor("Kode Akses");
  vrtest::type_text(cari<Gtk::Entry>(*ed, "Nama Akses"), "Kasir Dua");
  vrtest::type_text(cari<Gtk::Entry>(*ed, "Kode Akses"), "KASIR2");
  vrtest::save_png(*ed, "setting_tambah_akses");
  vrtest::click(cari<Gtk::Button>(*ed, "simpan"));
  ASSERT_TRUE(vrtest::run_until([&] { return screen->notifier().listlevel.size() == 3; }, std::chrono::seconds(10)));

  // choose the user, then the new level, tick rights and save
  vrtest::run_until([&] { return vrtest::find<Gtk::Button>(win, {.name = "row:Sari (sari)"}) != nullptr; });
  vrtest::click(cari<Gtk::Button>(win, "row:Sari (sari)"));
  vrtest::run_until([&] { return false; }, std::chrono::milliseconds(100));
  cari<Gtk::ComboBoxText>(win, "Ganti Akses").set_active(2);
  vrtest::run_until([&] { return screen->notifier().level_selected == "KASIR2"; });
  // the tab is drawn again at idle: until then its boxes are Sari's level's ("Penjualan Barang"
  // ticked), and a click there would untick it for the new level
  ASSERT_TRUE(vrtest::run_until([&] { return !cari<Gtk::CheckButton>(win, "Penjualan Barang").get_active(); }));
  const std::set<std::string> centang{"Master Barang", "Penjualan Barang", "Penjualan Barang:Hapus", "Setting",
                                     "Master Biaya:Hapus", "Pembayaran Hutang:Tambah", "Penerimaan Piutang"};
  for (const std::string& c : centang)
    EXPECT_TRUE(vrtest::click(cari<Gtk::CheckButton>(win, c))) << c;
  vrtest::save_png(win, "setting_user_akses");
  vrtest::click(cari<Gtk::Button>(win, "Simpan"));
  EXPECT_EQ(jawab("Sukses"), "Sukses|Sukses|OK|");
  // the rights ticked, and only those, are stored
  std::string cols;
  for (std::size_t i : SettingChangeNotifier123::hak_diubah())
    cols += std::string(cols.empty() ? "" : ",") + "if(" + hak_akses::semua()[i].kolom + "='True','" +
            hak_akses::semua()[i].kolom + " ','')";
  EXPECT_EQ(vrtest::query_value("select concat(" + cols + ") from level where kode='KASIR2'"),
            "f_master_barang_qty f_penjualan_toko hapus_f_penjualan_toko f_level insert_f_bayar_hutang f_bayar_piutang "
            "hapus_f_master_biaya ");
  EXPECT_EQ(vrtest::query_sql("select hapus_f_master_biaya,insert_f_bayar_hutang,f_bayar_piutang from level "
                              "where kode='KASIR2'"),
            (vrtest::Rows{{"True", "True", "True"}}));
  EXPECT_EQ(vrtest::query_value("select level from karyawan where kode='sari'"), "KASIR2");

  // after the reload that follows the save, the user's stored rights come back ticked
  ASSERT_TRUE(vrtest::run_until([&] { return !screen->notifier().isLoading; }, std::chrono::seconds(10)));
  screen->notifier().level_selected.clear();
  vrtest::click(cari<Gtk::Button>(win, "row:Sari (sari)"));
  vrtest::run_until([&] { return false; }, std::chrono::milliseconds(150));
  std::set<std::string> ticked;
  for (GtkWidget* c : vrtest::find_all(GTK_WIDGET(win.gobj()), {.type = GTK_TYPE_CHECK_BUTTON}))
    if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(c))) ticked.insert(gtk_widget_get_name(c));
  EXPECT_EQ(ticked, centang);

  for (const char* t : {"dark", "light", "green"}) {
    theme = t;
    applyTheme(theme);
    for (int tab = 0; tab < 5; ++tab) {
      vrtest::click(cari<Gtk::Button>(win, "tab:" + Setting::tabs()[static_cast<std::size_t>(tab)]));
      vrtest::run_until([&] { return false; }, std::chrono::milliseconds(150));
      vrtest::save_png(win, "setting_tab_" + std::to_string(tab) + "_" + t);
    }
  }
}

// The access levels tab gives every right one box, which edits that right alone. A right added the
// way CONTRIBUTING "Rights" adds one gets its box; ticked with the keyboard it is stored for the
// level. A right whose update block the database has not recorded shows off and takes no tick.
TEST_F(SettingScreenTest, EveryRightHasOneBoxAndANewRightsBoxSavesIt) {
  static bool f_lap_uji = false, f_lap_belum = false;
  const vrtest::HakUji uji("f_lap_uji", &f_lap_uji, "nx-hak-lap-uji", {"Laporan", "Laporan Uji", {"f_lap_uji"}});
  const vrtest::HakUji belum("f_lap_belum", &f_lap_belum, "nx-hak-lap-belum", {"", "Laporan Belum", {"f_lap_belum"}});
  start("mysql5", std::string(settingtest::kToko) + ";alter table level add f_lap_uji varchar(5) default 'False'");
  // as the sign-in leaves it: the first block ran, the second could not
  struct Terpasang {
    std::vector<std::string> lama = versi_terpasang;
    ~Terpasang() { versi_terpasang = lama; }
  } terpasang;
  versi_terpasang = {"nx-hak-lap-uji"};
  theme = "light";
  applyTheme(theme);
  auto* screen = &buka<Setting>();
  auto& n = screen->notifier();
  ASSERT_TRUE(vrtest::run_until([&] { return n.sudah_dimuat && !n.isLoading; }, std::chrono::seconds(20)));
  vrtest::click(cari<Gtk::Button>(win, "tab:User & Akses"));
  cari<Gtk::ComboBoxText>(win, "Ganti Akses").set_active(1);
  ASSERT_TRUE(vrtest::run_until([&] { return n.level_selected == "KASIR"; }));
  // the boxes of the cashiers' level, drawn again at idle, rather than those of no level
  ASSERT_TRUE(vrtest::run_until([&] { return cari<Gtk::CheckButton>(win, "Penjualan Barang").get_active(); }));
  tunggu_gambar(win);

  // each box a user can tick moves one right of its own
  std::vector<int> kotak(hak_akses::semua().size());
  for (GtkWidget* c : vrtest::find_all(GTK_WIDGET(win.gobj()), {.type = GTK_TYPE_CHECK_BUTTON})) {
    const std::string nama = gtk_widget_get_name(c);
    if (!gtk_widget_get_sensitive(c)) {
      EXPECT_EQ(nama, "Laporan Belum");
      continue;
    }
    const std::vector<bool> sebelum = n.hak;
    ASSERT_TRUE(vrtest::click(c)) << nama;
    std::vector<std::size_t> berubah;
    for (std::size_t i = 0; i < n.hak.size(); ++i)
      if (n.hak[i] != sebelum[i]) berubah.push_back(i);
    ASSERT_EQ(berubah.size(), 1u) << nama;
    ++kotak[berubah[0]];
    vrtest::click(c);
  }
  for (std::size_t i = 0; i < kotak.size(); ++i) {
    const hak_akses::Hak& h = hak_akses::semua()[i];
    if (h.nilai && hak_akses::ada(h)) {
      EXPECT_EQ(kotak[i], 1) << h.kolom;
    }
  }

  auto& baru = cari<Gtk::CheckButton>(win, "Laporan Uji");
  baru.grab_focus();
  vrtest::send_key(baru, GDK_KEY_space);
  EXPECT_TRUE(baru.get_active());
  tunggu_gambar(win);
  vrtest::save_png(win, "setting_akses_hak_baru");
  vrtest::click(cari<Gtk::Button>(win, "Simpan"));
  EXPECT_EQ(jawab("Sukses"), "Sukses|Sukses|OK|");
  EXPECT_EQ(vrtest::query_sql("select f_lap_uji,f_penjualan_toko,f_level from level where kode='KASIR'"),
            (vrtest::Rows{{"True", "True", "False"}}));
}

// The branch editor reads "Max Piutang" and "Saldo Piutang" as the shop writes numbers, or turns
// the field red and refuses the save by name: nothing is stored, whichever way the switch stands.
TEST_F(SettingScreenTest, BranchAmountsTypedAreReadByTheNumberFormatOrRefused) {
  start("mysql5", settingtest::kToko);
  auto* screen = &buka<Setting>();
  ASSERT_TRUE(vrtest::run_until([&] { return screen->notifier().sudah_dimuat && !screen->notifier().isLoading; },
                                std::chrono::seconds(20)));
  vrtest::click(cari<Gtk::Button>(win, "tab:Cabang / Outlet"));
  struct Kasus {
    bool id;
    const char* ketik;  // into "Max Piutang"; "Saldo Piutang" gets "1.000" (id) / "1,000" (us)
    const char* tampil;  // what the field then holds: letters are dropped as they are typed
    const char* disimpan;  // max_piutang stored, nullptr: refused
  };
  const Kasus kasus[] = {
      {true, "1.500.000", "1.500.000", "1500000.00"}, {false, "1.500.000", "1.500.000", nullptr},
      {true, "1,5", "1,5", "1.50"},                   {false, "1,5", "1,5", nullptr},
      {false, "12.345", "12.345", nullptr},           {false, "1,500,000.5", "1,500,000.5", "1500000.50"},
      {true, "Rp 12.500", "12.500", "12500.00"},      {false, "Rp 12.500", "12.500", nullptr},
  };
  auto tertutup = [&] {
    for (auto* w : Gtk::Window::list_toplevels())
      if (w != &win && w->get_visible() && vrtest::find<Gtk::Entry>(*w, {.name = "Max Piutang"})) return false;
    return true;
  };
  int nomor = 0;
  for (const Kasus& k : kasus) {
    SCOPED_TRACE(std::string(k.ketik) + (k.id ? " id" : " us"));
    indonesian_number_format = k.id;
    const std::string kode = "C" + std::to_string(++nomor + 1);
    vrtest::click(cari<Gtk::Button>(win, "Tambah Cabang"));
    Gtk::Window& ed = editor("Max Piutang");
    vrtest::type_text(cari<Gtk::Entry>(ed, "Nama Cabang"), "Cabang " + kode);
    // Enter walks the fields, as at the counter
    vrtest::send_key(cari<Gtk::Entry>(ed, "Nama Cabang"), GDK_KEY_Return);
    vrtest::type_text(cari<Gtk::Entry>(ed, "Kode Cabang"), kode);
    auto& max = cari<Gtk::Entry>(ed, "Max Piutang");
    vrtest::type_text(max, k.ketik);
    vrtest::type_text(cari<Gtk::Entry>(ed, "Saldo Piutang"), k.id ? "1.000" : "1,000");
    EXPECT_EQ(max.get_text(), k.tampil);
    EXPECT_EQ(max.get_style_context()->has_class("error"), k.disimpan == nullptr);
    if (nomor == 2) vrtest::save_png(ed, "setting_cabang_angka_ditolak");
    vrtest::click(cari<Gtk::Button>(ed, "simpan"));
    if (k.disimpan) {
      ASSERT_TRUE(vrtest::run_until(tertutup, std::chrono::seconds(20)));
      EXPECT_EQ(vrtest::query_sql("select max_piutang,saldo_piutang from cabang where kode='" + kode + "'"),
                (vrtest::Rows{{k.disimpan, "1000.00"}}));
    } else {
      const std::string pesan = jawab("Error");
      EXPECT_EQ(pesan.rfind("Error|Max Piutang salah tulis: ", 0), 0u) << pesan;
      EXPECT_NE(pesan.find("(tulis seperti 1,234,567.89)"), std::string::npos) << pesan;
      EXPECT_TRUE(ed.get_visible());  // the form stays, as typed
      EXPECT_EQ(vrtest::query_value("select count(*) from cabang where kode='" + kode + "'"), "0");
      vrtest::click(cari<Gtk::Button>(ed, "kembali"));
      jawab("Confirm", "Yes");  // leave what was typed
      ASSERT_TRUE(vrtest::run_until(tertutup));
    }
  }
  EXPECT_EQ(vrtest::query_value("select count(*) from cabang"), "5");  // C1 of the shop and the four read
}

// Every tab fits a 1200 x 700 window, a chosen user and the wallet's wide grid included: what is
// wider scrolls inside the page, and the window keeps its size.
TEST_F(SettingScreenTest, EveryTabFitsTheWindow) {
  start("mysql5", settingtest::kToko);
  win.set_default_size(1200, 700);
  auto* screen = Gtk::make_managed<Setting>();
  win.add(*screen);
  win.show_all();
  tunggu_gambar(win);
  ASSERT_TRUE(vrtest::run_until([&] { return screen->notifier().sudah_dimuat && !screen->notifier().isLoading; },
                                std::chrono::seconds(20)));
  vrtest::click(cari<Gtk::Button>(win, "tab:User & Akses"));
  vrtest::click(cari<Gtk::Button>(win, "row:Sari (sari)"));
  for (const auto& tab : Setting::tabs()) {
    SCOPED_TRACE(tab);
    vrtest::click(cari<Gtk::Button>(win, "tab:" + tab));
    tunggu_gambar(win);
    int w = 0, h = 0;
    win.get_size(w, h);
    EXPECT_LE(w, 1200);
    EXPECT_LE(h, 700);
    int min_w = 0, nat_w = 0;
    win.get_preferred_width(min_w, nat_w);
    EXPECT_LE(min_w, 1200);
  }
}

// The settings opened while the web gateway is stopped: every tab made of what the load reads says
// why it could not load, with no figure (neither the shop's name nor the wallet's totals of 0) and
// nothing to save; "Ganti Password" stays. Once the gateway is back, "Muat Ulang" loads them.
TEST_F(SettingScreenTest, ALoadThatFailedShowsWhyAndNoFigureUntilItIsLoadedAgain) {
  vrtest::ModeGuard web{"web"};
  start("web", settingtest::kToko);
  standin.reset();
  auto* screen = &buka<Setting>();
  ASSERT_TRUE(vrtest::run_until([&] { return !screen->notifier().isLoading; }, std::chrono::seconds(20)));
  auto teks = [](Gtk::Widget& w) {
    std::string out;
    for (GtkWidget* l : vrtest::find_all(w.gobj(), {.type = GTK_TYPE_LABEL}))
      out += gtk_label_get_text(GTK_LABEL(l)) + std::string("\n");
    return out;
  };
  for (const char* tab : {"General", "Akun", "Cabang / Outlet"}) {
    SCOPED_TRACE(tab);
    vrtest::click(cari<Gtk::Button>(win, std::string("tab:") + tab));
    tunggu_gambar(win);
    auto& gagal = cari<Gtk::Box>(win, "gagal");
    EXPECT_NE(teks(gagal).find("Setting tidak bisa dimuat: "), std::string::npos) << teks(gagal);
    EXPECT_EQ(vrtest::find<Gtk::Entry>(win, {.name = "Nama Toko"}), nullptr);
    EXPECT_EQ(teks(win).find("Total Amount"), std::string::npos);
    EXPECT_FALSE(cari<Gtk::Button>(win, "Simpan").get_sensitive());
    if (std::string(tab) == "Akun") vrtest::save_png(win, "setting_gagal_dimuat");
  }
  vrtest::click(cari<Gtk::Button>(win, "tab:Akun"));
  tunggu_gambar(win);
  vrtest::click(cari<Gtk::Button>(win, "Ganti Password"));
  tunggu_gambar(win);
  EXPECT_EQ(vrtest::find<Gtk::Box>(win, {.name = "gagal"}), nullptr);
  EXPECT_TRUE(cari<Gtk::Button>(win, "Simpan").get_sensitive());

  standin = std::make_unique<gatewaytest::Standin>(standin_args);
  ASSERT_TRUE(standin->ready());
  vrtest::click(cari<Gtk::Button>(win, "tab:General"));
  tunggu_gambar(win);
  vrtest::click(cari<Gtk::Button>(win, "Muat Ulang"));
  ASSERT_TRUE(vrtest::run_until([&] { return screen->notifier().sudah_dimuat && !screen->notifier().isLoading; },
                                std::chrono::seconds(20)));
  tunggu_gambar(win);
  EXPECT_EQ(cari<Gtk::Entry>(win, "Nama Toko").get_text(), "Toko Sri");
  EXPECT_TRUE(cari<Gtk::Button>(win, "Simpan").get_sensitive());
}

// Mode web: a user added and deleted through the window goes through the gateway's account
// modes, their members in the gateway's order and never a value in the log.
TEST_F(SettingScreenTest, WebAddsAndDeletesAUserThroughTheGateway) {
  vrtest::ModeGuard web{"web"};
  const std::string log = vrtest::artifacts_dir() + "/accounts-" + std::to_string(::getpid()) + ".log";
  std::filesystem::remove(log);
  standin_args = {"--account-log", log};
  start("web", settingtest::kToko);
  auto* screen = &buka<Setting>();
  ASSERT_TRUE(vrtest::run_until([&] { return screen->notifier().sudah_dimuat && !screen->notifier().isLoading; },
                                std::chrono::seconds(20)));
  vrtest::click(cari<Gtk::Button>(win, "tab:User & Akses"));
  vrtest::click(cari<Gtk::Button>(win, "Tambah User"));
  Gtk::Window& ed = editor("Username atau Email");
  tunggu_gambar(ed);
  for (auto [input, text] : {std::pair<const char*, const char*>{"Username atau Email", "budi"},
                             {"Nama Terang", "Budi"}, {"No. Handphone", "081"}, {"Password", "pw"}})
    ASSERT_TRUE(vrtest::type_text(cari<Gtk::Entry>(ed, input), text)) << input;
  cari<Gtk::ComboBoxText>(ed, "Lokasi").set_active_id("C1");
  cari<Gtk::ComboBoxText>(ed, "Level Akses (Jabatan)").set_active_id("KASIR");
  tunggu_gambar(ed);
  vrtest::save_png(ed, "setting_tambah_user");
  vrtest::click(cari<Gtk::Button>(ed, "simpan"));
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find<Gtk::Button>(win, {.name = "row:Budi (budi)"}) != nullptr; },
                                std::chrono::seconds(20)));
  EXPECT_EQ(vrtest::query_value("select concat(nama,'/',level,'/',password=md5('pw')) from karyawan where kode='budi'"),
            "Budi/KASIR/1");

  vrtest::click(cari<Gtk::Button>(win, "row:Budi (budi)"));
  vrtest::click(cari<Gtk::Button>(win, "Hapus User"));
  EXPECT_EQ(jawab("Hapus Data", "YES"), "Hapus Data|Hapus Data Karyawan|YES|NO|");
  EXPECT_TRUE(vrtest::run_until([] { return vrtest::query_value("select count(*) from karyawan where kode='budi'") == "0"; },
                                std::chrono::seconds(20)));
  EXPECT_TRUE(vrtest::run_until([&] { return vrtest::find<Gtk::Button>(win, {.name = "row:Budi (budi)"}) == nullptr; }));
  std::ifstream in(log);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "add-user mode,username,password,user_baru,kode_baru,pass_baru,level_baru,kd_cabang_baru,telp_baru",
                       "delete-user mode,username,password,user_del"}));
}

// "Ubah User" on Sari while another computer renames her: the save stores nothing and says so, and
// the list reads her again, so the editor opened next starts from what is stored.
TEST_F(SettingScreenTest, AUserChangedOnAnotherComputerIsNotWrittenOver) {
  start("mysql5", std::string(settingtest::kToko) + ";update karyawan set telp='0812' where kode='sari'");
  auto* screen = &buka<Setting>();
  ASSERT_TRUE(vrtest::run_until([&] { return screen->notifier().sudah_dimuat && !screen->notifier().isLoading; },
                                std::chrono::seconds(20)));
  vrtest::click(cari<Gtk::Button>(win, "tab:User & Akses"));
  vrtest::click(cari<Gtk::Button>(win, "row:Sari (sari)"));
  vrtest::run_until([&] { return cari<Gtk::Button>(win, "Ubah User").get_sensitive(); });
  vrtest::click(cari<Gtk::Button>(win, "Ubah User"));
  Gtk::Window& ed = editor("No. Handphone");
  vrtest::exec_sql("update karyawan set nama='Sari Dua' where kode='sari'");  // the other computer
  auto& telp = cari<Gtk::Entry>(ed, "No. Handphone");
  telp.set_text("");
  ASSERT_TRUE(vrtest::type_text(telp, "0899"));
  vrtest::click(cari<Gtk::Button>(ed, "simpan"));
  Gtk::Window* d = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (d = vrtest::find_window("Error")) != nullptr; }, std::chrono::seconds(10)));
  vrtest::wait_until_drawn(*d);
  vrtest::save_png(*d, "setting_user_diubah_di_komputer_lain");
  EXPECT_NE(jawab("Error").find("User sari sudah diubah di komputer lain"), std::string::npos);
  EXPECT_EQ(vrtest::query_value("select concat(nama,'/',level,'/',telp) from karyawan where kode='sari'"),
            "Sari Dua/KASIR/0812");
  EXPECT_TRUE(vrtest::run_until([&] {
    for (const Karyawan& k : screen->notifier().listkaryawan)
      if (k.kode == "sari") return k.nama == "Sari Dua";
    return false;
  }));
}

TEST_F(SettingScreenTest, EditingAUserWithoutAChangeKeepsThePhone) { ubah_user_tanpa_perubahan("mysql5", ""); }

TEST_F(SettingScreenTest, WebEditingAUserKeepsThePhoneAndStoresTheOutlet) {
  vrtest::ModeGuard web{"web"};
  ubah_user_tanpa_perubahan("web", "C1");
}

}  // namespace
