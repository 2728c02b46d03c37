// The side menu's entries and what choosing one does, without the widgets: the rights test of
// buka_menu, the theme cycle and the logout.
#pragma once

#include <string>
#include <vector>

struct MenuEntry {
  const char* group;    // "" for the top-level "Dashboard"
  const char* caption;  // tile caption
  const char* key;      // main-menu key
  const bool* right;    // the right tested by buka_menu, nullptr when the entry needs none
  const char* title;    // the screen's title
};

// The entries in menu order.
const std::vector<MenuEntry>& menu_entries();
// The groups in menu order.
const std::vector<std::string>& menu_groups();
// The entry of a key, or nullptr.
const MenuEntry* menu_entry(const std::string& key);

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
