#include "screens/home/menu.h"

#include <algorithm>

#include "core/configuration_saving.h"
#include "global/config.h"
#include "global/globalchangenotifier.h"
#include "screens/login/nilai_login.h"

namespace {

// The table read without the toolkit: no screen is made here.
template <class>
struct TanpaPembuat {
  static constexpr PembuatLayar buat = nullptr;
};

}  // namespace

const std::vector<Layar>& daftar_layar() { return daftar_layar_dengan<TanpaPembuat>(); }

const std::vector<std::string>& menu_groups() {
  static const std::vector<std::string> groups = [] {
    std::vector<std::string> g;
    for (const Layar& l : daftar_layar())
      if (l.grup && *l.grup && std::find(g.begin(), g.end(), l.grup) == g.end()) g.push_back(l.grup);
    return g;
  }();
  return groups;
}

const Layar* layar_terdaftar(const std::string& key) {
  for (const Layar& l : daftar_layar())
    if (key == l.kunci) return &l;
  return nullptr;
}

HasilBukaMenu buka_menu(const std::string& key) {
  if (!login_selesai) {
    globaltheme().set_main_menu("login");
    return HasilBukaMenu::login;
  }
  const Layar* l = layar_terdaftar(key);
  if (l && l->hak && !*l->hak) return HasilBukaMenu::tidak_ada_akses;
  globaltheme().set_main_menu(key);
  return HasilBukaMenu::dibuka;
}

std::string tema_berikutnya(const std::string& t) {
  if (t == "dark") return "light";
  if (t == "light") return "green";
  return "dark";
}

void ganti_tema() {
  theme = tema_berikutnya(theme);
  globaltheme().notifyListeners();
  // a failed write is not reported: the theme holds for this run
  simpan_config({{"global", "theme", theme}});
}

void logout() {
  schema_price_level4 = schema_customer_address2 = schema_serial_size_colour = false;
  versi_terpasang.clear();
  // the screens are rebuilt at the one announcement below, when nobody is signed in any more; a
  // login screen built while the status still read "sudah_login" would sign in again by itself
  globaltheme().main_menu = "login";
  login_selesai = false;
  // the next user starts without rights until their own are loaded
  hapus_hak_akses();
  // cleared before the announcement, so a login screen left busy comes back as the form
  sedang_login = false;
  globaltheme().set_status_login("belum_login");
  // Nobody stays signed in: the remembered password is forgotten (keyring and file), and the
  // relay's code is dropped, so the relay refuses it until the next sign-in makes a new one.
  password_program.clear();
  kode_api.clear();
  lupakan_password_program();
  std::vector<ConfigSetting> keys{{"global", "status_login", "belum_login"}};
  if (jenisserver == "mysql4" || jenisserver == "mysql5") keys.push_back({"koneksip2p", "kode_api", ""});
  simpan_config(std::move(keys));
}
