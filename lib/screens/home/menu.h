// The side menu's entries and what choosing one does, without the widgets: the rights test of
// buka_menu, the theme cycle and the logout. The entries are the registered screens (layar.h).
#pragma once

#include <string>
#include <vector>

#include "screens/home/layar.h"

// Every registered screen in the table's order, which is the side menu's; read without the
// toolkit, so without makers (layar_view.h builds the screens).
const std::vector<Layar>& daftar_layar();
// The groups of the side menu, in the order of their first screen.
const std::vector<std::string>& menu_groups();
// The registered screen of a key, or nullptr.
const Layar* layar_terdaftar(const std::string& key);

enum class HasilBukaMenu {
  login,            // no completed login: the main pane shows the login screen
  tidak_ada_akses,  // the right is missing; main_menu unchanged ("Error" / "Tidak Ada Akses")
  dibuka,           // main_menu set to the key
};
// Opens the screen of `key` after the checks; sets main_menu (which notifies) unless refused.
HasilBukaMenu buka_menu(const std::string& key);

// "dark" -> "light" -> "green" -> "dark"; anything else -> "dark".
std::string tema_berikutnya(const std::string& theme);
// Moves the theme on, announces it and writes it to config.ini.
void ganti_tema();

// Signs out: schema flags, main_menu "login", login flags, rights, status_login "belum_login",
// and status_login "belum_login" in config.ini.
void logout();
