#pragma once
// The settings screen: five tabs over one notifier, and one "Simpan" that saves the tab on show.
// Every notification of the notifier redraws the tab page (on the next idle turn, so that a
// control never disappears inside its own handler).
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <memory>
#include <vector>

#include "global/async.h"
#include "screens/setting/setting_change_notifier.h"

// The public site of the courier-rate service that the "Jasa Pengiriman" tab links to.
inline std::string rajaongkir_url = "https://rajaongkir.com";

class Setting : public Gtk::Box {
 public:
  static const std::vector<std::string>& tabs();
  // `tab`: the tab shown first (the home screen's "Change Password" opens the account tab).
  explicit Setting(int tab = 0);
  ~Setting() override;

  SettingChangeNotifier123& notifier() { return *notifier_; }
  void pilih_tab(int index);
  void simpan();

 private:
  void jadwalkan();
  void gambar();
  Gtk::Widget* tab_general();
  Gtk::Widget* tab_user();
  Gtk::Widget* tab_akun();
  Gtk::Widget* tab_cabang();
  Gtk::Widget* tab_pengiriman();
  void tampilkan(const std::optional<PesanSetting>& pesan);
  void lepas_isian();

  int tab_ = 0;
  std::unique_ptr<SettingChangeNotifier123> notifier_;
  Gtk::Box header_{Gtk::ORIENTATION_HORIZONTAL, 4};
  std::vector<Gtk::Button*> tab_buttons_;
  Gtk::Button simpan_;
  Gtk::Box simpan_isi_{Gtk::ORIENTATION_HORIZONTAL, 6};
  Gtk::Spinner simpan_spinner_;
  Gtk::Label simpan_ikon_;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 0};
  // Texts that outlive redraws.
  Gtk::Entry password_lama_, password_baru_, konfirmasi_, nama_depan_, nama_belakang_, email_, telp_, jasa_;
  bool dijadwalkan_ = false;
  sigc::connection changed_;
  Lifetime lifetime_;
};
