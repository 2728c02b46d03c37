#pragma once
// The shop website screen ("website" menu key). Before the shop has its sub-domain it asks for
// one; afterwards it edits the site's contact data, bank accounts and three HTML pages, which live
// on the shop web host. Both layouts and all inputs are built once and kept, so typed texts survive
// every redraw; a notification only switches what is shown.
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/linkbutton.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "global/async.h"
#include "screens/setting/setting_website.h"

typedef struct _GtkSourceBuffer GtkSourceBuffer;

// An HTML page body editor: PHP colouring with a few extra marks (quoted texts, tags, calls, the
// words void and print), line numbers, a monospaced font and no wrapping.
class CodeEditor : public Gtk::Box {
 public:
  explicit CodeEditor(const std::string& name);
  std::string text() const;
  void set_text(const std::string& text);
  Gtk::Widget& view() { return *view_; }

 private:
  void tandai_nanti(int from, int to);
  void tandai();

  GtkSourceBuffer* buffer_ = nullptr;
  Gtk::Widget* view_ = nullptr;
  int kotor_dari_ = -1, kotor_sampai_ = -1;  // character range still to mark
  Lifetime lifetime_;
};

class SettingWebsite : public Gtk::Box {
 public:
  // The page switch: caption and page key.
  static const std::vector<std::pair<std::string, std::string>>& halaman();
  // The instruction text a page body starts with ("Cara Belanja", "Konfirmasi Order", "Return Barang").
  static std::string petunjuk(const std::string& halaman);

  SettingWebsite();
  ~SettingWebsite() override;

  SettingWebsiteChangeNotifier& notifier() { return *notifier_; }
  // Saves every item (the "Simpan" button).
  void simpan();
  // Sends the sub-domain request (the "Proses" button).
  void proses();

 private:
  void jadwalkan();
  void segarkan();
  Gtk::Widget* bangun_daftar();
  Gtk::Widget* bangun_siap();
  Gtk::Widget* bangun_general();
  Gtk::Widget* bangun_halaman(const std::string& judul_field, const std::string& caption, CodeEditor& editor);
  Gtk::Entry& isian(const std::string& field, const std::string& caption, Gtk::Box& ke);

  std::unique_ptr<SettingWebsiteChangeNotifier> notifier_;
  bool dimuat_ = false;  // the site's texts were asked for once
  Gtk::Stack layar_, halaman_;
  Gtk::Spinner loading_;
  // unregistered layout
  Gtk::Entry nama_domain_;
  Gtk::Label nama_website_, status_daftar_;
  Gtk::Button proses_;
  Gtk::Label proses_ikon_;
  Gtk::Spinner proses_spinner_;
  // registered layout
  Gtk::Label status_siap_;
  Gtk::LinkButton link_;
  Gtk::Button simpan_;
  std::vector<Gtk::Button*> pil_;
  std::map<std::string, Gtk::Entry*> isian_;      // saved field -> input
  std::map<std::string, CodeEditor*> editor_;     // saved field -> page body
  bool dijadwalkan_ = false;
  sigc::connection changed_, global_;
  Lifetime lifetime_;
};
