/*
 * Exercises the shell's theme cycle, menu access, screen registry, About slogan and links. The
 * menu test works through globals: buka_menu depends on login_selesai and the access flags, and on
 * success puts the key into globaltheme().main_menu. Those globals outlive a test, so the menu
 * test sets them before each check and clears the login and rights at its end.
 */
#include <gtest/gtest.h>

#include "global/config.h"
#include "global/globalchangenotifier.h"
#include "screens/home/about_us.h"
#include "screens/home/menu.h"
#include "screens/login/nilai_login.h"

TEST(ShellMenu, ThemeCycle) {
  // An unknown or empty name leads to dark, which puts it back into the cycle.
  struct Case { const char* from; const char* to; } cases[] = {
      {"dark", "light"}, {"light", "green"}, {"green", "dark"}, {"blue", "dark"}, {"", "dark"}};
  for (const auto& c : cases) EXPECT_EQ(tema_berikutnya(c.from), c.to) << c.from;
}

TEST(ShellMenu, BukaMenuNeedsACompletedLoginAndTheEntrysRight) {
  login_selesai = false;
  globaltheme().main_menu = "dashboard";
  EXPECT_EQ(buka_menu("data_barang"), HasilBukaMenu::login);
  EXPECT_EQ(globaltheme().main_menu, "login");

  login_selesai = true;
  hapus_hak_akses();
  globaltheme().main_menu = "dashboard";
  // With no rights, data_room, lap_hutang and mutasibarang still open; a refused key must leave
  // the dashboard in place.
  struct Case { const char* key; HasilBukaMenu want; } cases[] = {
      {"data_barang", HasilBukaMenu::tidak_ada_akses}, {"website", HasilBukaMenu::tidak_ada_akses},
      {"data_room", HasilBukaMenu::dibuka},            {"lap_hutang", HasilBukaMenu::dibuka},
      {"mutasikas", HasilBukaMenu::tidak_ada_akses},   {"mutasibarang", HasilBukaMenu::dibuka},
  };
  for (const auto& c : cases) {
    globaltheme().main_menu = "dashboard";
    EXPECT_EQ(buka_menu(c.key), c.want) << c.key;
    EXPECT_EQ(globaltheme().main_menu, c.want == HasilBukaMenu::dibuka ? c.key : "dashboard") << c.key;
  }
  // The two keys refused above now open, so it was the missing rights that stopped them.
  f_level = f_mutasi_kas = true;
  EXPECT_EQ(buka_menu("website"), HasilBukaMenu::dibuka);
  EXPECT_EQ(buka_menu("mutasikas"), HasilBukaMenu::dibuka);
  hapus_hak_akses();
  login_selesai = false;
}

TEST(ShellMenu, EveryScreenIsRegisteredOnceAndTheMenuKeepsTheGroupsOrder) {
  std::set<std::string> keys;
  for (const Layar& l : daftar_layar()) EXPECT_TRUE(keys.insert(l.kunci).second) << l.kunci;
  EXPECT_EQ(menu_groups(), (std::vector<std::string>{"Master", "Transaksi", "Backoffice", "Laporan", "Setting"}));
  EXPECT_EQ(std::string(layar_terdaftar("penerimaan_piutang")->caption), "Terima Piutang");
  EXPECT_EQ(layar_terdaftar("nothing"), nullptr);
}

TEST(AboutSlogan, OneSloganASecondGrowingAndTurningGreen) {
  theme = "dark";
  struct Case { double v; const char* teks; } cases[] = {
      {0.0, "Stabil"}, {0.19, "Stabil"}, {0.2, "Powerfull"}, {0.5, "Pelayanan ramah"},
      {0.7, "Sistem akurat"}, {0.99, "Tenaga Ahli"}, {1.0, "Stabil"}};
  // Five slogans share 0 to 1 in equal steps: 0.19 is still the first, 0.2 starts the second, and
  // 1.0 wraps round to the first.
  for (const auto& c : cases) EXPECT_EQ(slogan_pada(c.v).teks, c.teks) << c.v;
  auto start = slogan_pada(0), end = slogan_pada(1);
  EXPECT_EQ(start.warna, Argb(0xFFFFFFFF));
  EXPECT_EQ(end.warna, greenColor());
  EXPECT_DOUBLE_EQ(start.scale, 1);
  EXPECT_DOUBLE_EQ(end.scale, 2);
  EXPECT_DOUBLE_EQ(slogan_pada(0.5).opacity, 0.95);
}

TEST(AboutLinks, MessagingAndWebLinks) {
  EXPECT_NE(link_whatsapp().find("/send/?phone="), std::string::npos);
  const std::string tail = "&text&type=phone_number&app_absent=0";
  EXPECT_EQ(link_whatsapp().substr(link_whatsapp().size() - tail.size()), tail);
  EXPECT_EQ(link_web().rfind("http://", 0), 0u);
}
