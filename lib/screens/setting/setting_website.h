#pragma once
// The shop website settings without GTK: where the shop web host is, the form posts that read and
// write the site's texts, the ROWDATA reply, and the free sub-domain request over the service
// channel.
#include <sigc++/signal.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "global/async.h"
#include "global/server.h"
#include "screens/setting/setting_change_notifier.h"

// The shop web host: its name (as it stands in a shop's address) and the port its forms take.
struct WebsiteSettings {
  std::string host;  // the service channel's shop web host unless set
  int port = 8082;
};
WebsiteSettings& website_settings();

using FormFields = std::vector<std::pair<std::string, std::string>>;

// The shop's address with the host's port after every occurrence of the host's name, the plain
// HTTP scheme in front when it has none, and `path` appended.
std::string website_url(const std::string& urlserver, const std::string& path);

// The rows of a ROWDATA reply, each as its attributes; nothing when the text is no XML or has no
// ROWDATA element.
std::optional<std::vector<std::map<std::string, std::string>>> baca_rowdata(const std::string& xml);

// Page bodies travel with "<br/>" for line breaks.
std::string br_ke_baris(const std::string& s);  // "<br/>" -> LF, CR dropped
std::string baris_ke_br(const std::string& s);  // LF (and CR LF) -> "<br/>"

// A form post; the reply is ok for an HTTP success, with the body as its text.
void post_form(const std::string& url, const FormFields& fields, ServerReply done);

class SettingWebsiteChangeNotifier {
 public:
  // One website item: the row it is read from, the attribute, and the field it is saved under.
  struct Item {
    const char* kode;
    const char* atribut;
    const char* field;
  };
  static const std::vector<Item>& items();
  static bool isi_halaman(const std::string& field);  // the three page bodies

  // Loads at once when the sub-domain is registered.
  SettingWebsiteChangeNotifier();

  std::map<std::string, std::string> isi;  // text per saved field name
  std::string page_selected = "general";
  bool isLoading = false;
  bool data_baru = false;     // loaded texts not yet copied into the inputs
  bool sudah_dimuat = false;  // the texts arrived; only then may a save overwrite the site
  std::optional<PesanSetting> pesan_muat;  // why the last load failed, until the screen showed it

  void set_page_selected(const std::string& v);
  void set_isLoading(bool v);
  sigc::signal<void()>& signal_changed() { return changed_; }
  void notifyListeners() { changed_.emit(); }

  static std::string sql_muat(const std::string& usr_pwd);
  void generateEmployeeList(HasilSetting done = {});
  // Applies a ROWDATA reply; false when it cannot be read.
  bool terapkan(const std::string& xml);
  // The 24 fields of a save, from the inputs' texts (bodies with their line breaks).
  static FormFields fields_simpan(const std::map<std::string, std::string>& input);
  void simpan(const std::map<std::string, std::string>& input, HasilSetting done);

  // Sends the free sub-domain request for `nama`. Returns the message to show when it could not
  // be sent (the channel is down); the typed name stays with the screen until the host agrees.
  static std::optional<std::string> minta_domain(const std::string& nama);

 private:
  sigc::signal<void()> changed_;
  Lifetime lifetime_;
};
