/*
 * Reads and writes the shop website's texts through form posts to its web host. A load posts a
 * query, parses the ROWDATA reply and copies the known attributes into a map keyed by the field
 * names that a save sends back. A save is refused until one load has succeeded, so a load has to
 * come first. Results are stored before the loading flag drops, because that change is what tells
 * listeners to look. The sub-domain request goes over the service channel instead and shows its
 * progress through the global alamat_server.
 */
#include "screens/setting/setting_website.h"
#include "core/extensions.h"

#include "global/http.h"
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <memory>

#include "global/globalchangenotifier.h"
#include "global/service_channel.h"
#include "screens/login/nilai_login.h"

// Built on the first call and handed out by reference, so a change made through it applies to
// every later website_url call.
WebsiteSettings& website_settings() {
  static WebsiteSettings s{vr::ServiceChannelSettings{}.shop_web_host, 8082};
  return s;
}

std::string website_url(const std::string& urlserver, const std::string& path) {
  const std::string& host = website_settings().host;
  const std::string port = ":" + std::to_string(website_settings().port);
  std::string url;
  std::size_t from = 0;
  // The search resumes behind each match in the source text, so the inserted host and port are not
  // searched again. With host "web" and port 8082, "web/toko" becomes "web:8082/toko". An empty
  // host would match at every position without moving on, hence the check in the condition.
  for (std::size_t at; !host.empty() && (at = urlserver.find(host, from)) != std::string::npos;) {
    url += urlserver.substr(from, at - from) + host + port;
    from = at + host.size();
  }
  url += urlserver.substr(from);
  // A "://" anywhere in the text counts as a scheme, so an address that already carries one keeps
  // it.
  if (url.find("://") == std::string::npos) url = "http://" + url;
  return url + path;
}

std::optional<std::vector<std::map<std::string, std::string>>> baca_rowdata(const std::string& xml) {
  // The document owns all nodes used below and is freed on every return path, so the rows must
  // hold copies of the strings, not pointers into it. XML_PARSE_NONET keeps the parser from
  // fetching anything over the network.
  std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc(
      xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "reply.xml", nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
      xmlFreeDoc);
  if (!doc) return std::nullopt;
  // ROWDATA may be the root or stand anywhere below it
  xmlNode* rowdata = nullptr;
  // Each entry is the head of a sibling list still to be walked. The explicit stack replaces
  // recursion, and a ROWDATA among the siblings is found before one nested below them. A null root
  // simply ends the search.
  std::vector<xmlNode*> todo{xmlDocGetRootElement(doc.get())};
  while (!todo.empty() && !rowdata) {
    xmlNode* n = todo.back();
    todo.pop_back();
    for (; n; n = n->next) {
      if (n->type != XML_ELEMENT_NODE) continue;
      if (std::strcmp(reinterpret_cast<const char*>(n->name), "ROWDATA") == 0) {
        rowdata = n;
        break;
      }
      if (n->children) todo.push_back(n->children);
    }
  }
  if (!rowdata) return std::nullopt;
  std::vector<std::map<std::string, std::string>> rows;
  // Only direct ROW children count. A ROWDATA without any gives an empty list, which callers can
  // tell apart from the nullopt of an unreadable reply.
  for (xmlNode* r = rowdata->children; r; r = r->next) {
    if (r->type != XML_ELEMENT_NODE || std::strcmp(reinterpret_cast<const char*>(r->name), "ROW") != 0) continue;
    std::map<std::string, std::string> row;
    for (xmlAttr* a = r->properties; a; a = a->next) {
      // libxml2 returns an allocated copy that has to be released with xmlFree, or null when the
      // attribute has no value; null is stored as an empty text.
      xmlChar* v = xmlNodeListGetString(doc.get(), a->children, 1);
      row[reinterpret_cast<const char*>(a->name)] = v ? reinterpret_cast<const char*>(v) : "";
      xmlFree(v);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

namespace {

std::string ganti_semua(std::string s, const std::string& dari, const std::string& ke) {
  // Stepping over the inserted text keeps the loop finite even if `ke` contains `dari`. `dari`
  // must not be empty.
  for (std::size_t at = 0; (at = s.find(dari, at)) != std::string::npos; at += ke.size()) s.replace(at, dari.size(), ke);
  return s;
}

}  // namespace

std::string br_ke_baris(const std::string& s) { return ganti_semua(ganti_semua(s, "<br/>", "\n"), "\r", ""); }

// CR LF is reduced to LF first; otherwise its CR would stay in front of the tag. "a\r\nb" becomes
// "a<br/>b".
std::string baris_ke_br(const std::string& s) { return ganti_semua(ganti_semua(s, "\r\n", "\n"), "\n", "<br/>"); }

void post_form(const std::string& url, const FormFields& fields, ServerReply done) {
  http::Permintaan p;
  p.url = url;
  p.jenis = http::Jenis::website;
  p.form.assign(fields.begin(), fields.end());
  http::kirim(std::move(p), [done = std::move(done)](const http::Hasil& h) {
    // Tested before the general failure so that an oversized reply is reported with its own text.
    // Other failures show the HTTP status if the host answered, else the transport's text.
    if (h.terlalu_besar) return done(Reply::failed(h.teks));
    if (!h.ok())
      return done(Reply::failed("Website tidak bisa dihubungi (" + (h.dijawab ? std::to_string(h.status) : h.teks) + ")"));
    done(Reply{true, h.teks});
  });
}

// ---- the screen's state -------------------------------------------------------------------------

const std::vector<SettingWebsiteChangeNotifier::Item>& SettingWebsiteChangeNotifier::items() {
  // One row can feed two fields: "_rek1" gives its isi1 to "_rek1" and its desc to "_nama_rek1".
  static const std::vector<Item> list = {
      {"_website", "isi1", "_website"},
      {"_email", "isi1", "_email"},
      {"_phone", "isi1", "_phone"},
      {"_line", "isi1", "_line"},
      {"_twitter", "isi1", "_twitter"},
      {"_facebook", "isi1", "_facebook"},
      {"_bbm", "isi1", "_bbm"},
      {"_alamat1", "isi1", "_alamat1"},
      {"_alamat2", "isi1", "_alamat2"},
      {"_rek1", "isi1", "_rek1"},
      {"_rek1", "desc", "_nama_rek1"},
      {"_rek2", "isi1", "_rek2"},
      {"_rek2", "desc", "_nama_rek2"},
      {"_rek3", "isi1", "_rek3"},
      {"_rek3", "desc", "_nama_rek3"},
      {"_cara_belanja", "judul", "_judul_cara_belanja"},
      {"_cara_belanja", "isi1", "_cara_belanja"},
      {"_konfirmasi", "judul", "_judul_konfirmasi"},
      {"_konfirmasi", "isi1", "_konfirmasi"},
      {"_ketentuan_return", "judul", "_judul_ketentuan_return"},
      {"_ketentuan_return", "isi1", "_ketentuan_return"},
  };
  return list;
}

bool SettingWebsiteChangeNotifier::isi_halaman(const std::string& field) {
  return field == "_cara_belanja" || field == "_konfirmasi" || field == "_ketentuan_return";
}

SettingWebsiteChangeNotifier::SettingWebsiteChangeNotifier() {
  // Nobody can be connected to the signal yet, so whoever creates the notifier must read its state
  // once after connecting.
  if (alamat_server == vr::kRegisterSukses) generateEmployeeList();
}

void SettingWebsiteChangeNotifier::set_page_selected(const std::string& v) {
  page_selected = v;
  notifyListeners();
}

void SettingWebsiteChangeNotifier::set_isLoading(bool v) {
  isLoading = v;
  notifyListeners();
}

std::string SettingWebsiteChangeNotifier::sql_muat(const std::string& user) {
  return "select * from " + user + "_page where jenis<>\"BLOG\"";
}

bool SettingWebsiteChangeNotifier::terapkan(const std::string& xml) {
  auto rows = baca_rowdata(xml);
  if (!rows) return false;
  for (const auto& row : *rows) {
    auto kode = row.find("kode");
    if (kode == row.end()) continue;
    // No break after a match, since several items may share a kode. A matching row that lacks the
    // attribute clears the field, while a field whose row is absent keeps its earlier text.
    for (const auto& item : items()) {
      if (kode->second != item.kode) continue;
      auto v = row.find(item.atribut);
      const std::string text = v == row.end() ? "" : v->second;
      isi[item.field] = isi_halaman(item.field) ? br_ke_baris(text) : text;
    }
  }
  return true;
}

void SettingWebsiteChangeNotifier::generateEmployeeList(HasilSetting done) {
  set_isLoading(true);
  post_form(website_url(urlserver, "/xml_view.php"),
            {{"sql", sql_muat(usr_pwd)}, {"username", usr_pwd}, {"password", pwd_wb}},
            lifetime_.guard([this, done](const Reply& reply) {
              std::optional<PesanSetting> pesan;
              if (!reply.ok) pesan = PesanSetting{"Error", reply.message()};
              else if (!terapkan(reply.text))
                pesan = PesanSetting{"Error", "Data website tidak bisa dibaca; tidak ada yang diubah"};
              else sudah_dimuat = true;
              // These two are set before the flag drops, because set_isLoading notifies and
              // listeners may read them right then.
              data_baru = sudah_dimuat;
              pesan_muat = pesan;
              set_isLoading(false);
              if (done) done(pesan);
            }));
}

FormFields SettingWebsiteChangeNotifier::fields_simpan(const std::map<std::string, std::string>& input) {
  static const char* const urutan[] = {
      "_website", "_email", "_phone", "_line", "_alamat1", "_alamat2", "_rek1",
      "_nama_rek1", "_rek2", "_nama_rek2", "_rek3", "_nama_rek3", "_twitter", "_facebook",
      "_judul_cara_belanja", "_cara_belanja", "_bbm", "_konfirmasi", "_judul_konfirmasi", "_ketentuan_return",
      "_judul_ketentuan_return"};
  FormFields f{{"username", usr_pwd}, {"password", pwd_wb}};
  // 21 texts, which with the two credentials and ganti_propinsi make 24 fields. A key missing from
  // the input is still sent, with an empty text.
  for (const char* key : urutan) {
    auto it = input.find(key);
    const std::string v = it == input.end() ? "" : it->second;
    f.emplace_back(key, isi_halaman(key) ? baris_ke_br(v) : v);
  }
  f.emplace_back("ganti_propinsi", "TIDAK");
  return f;
}

void SettingWebsiteChangeNotifier::simpan(const std::map<std::string, std::string>& input, HasilSetting done) {
  if (!sudah_dimuat) return done(PesanSetting{"Error", "Data website belum termuat, tidak bisa disimpan"});
  set_isLoading(true);
  post_form(website_url(urlserver, "/save-setup.php"), fields_simpan(input),
            lifetime_.guard([this, done](const Reply& reply) {
              set_isLoading(false);
              // An HTTP success is not enough: the body must come out of huruf_kecil as exactly
              // "sukses". Any other body is shown as the error.
              if (reply.ok && huruf_kecil(reply.text) == "sukses") return done(PesanSetting{"Sukses", "Penyimpanan Data Sukses"});
              done(PesanSetting{"Error", reply.ok ? reply.text : reply.message()});
            }));
}

std::optional<std::string> SettingWebsiteChangeNotifier::minta_domain(const std::string& nama) {
  vr::ServiceChannel* channel = vr::service_channel();
  if (!channel || !channel->connected())
    return std::string("Tidak terhubung ke server layanan; coba lagi setelah koneksi tersambung");
  // Announced before sending, so the waiting state is already in place when an answer arrives. A
  // failed send takes it back; a nullopt result means only that the request went out.
  alamat_server = "LOADING";
  globaltheme().notifyListeners();
  if (!channel->kirim_register_domain(nama, db_name)) {
    alamat_server = "";
    globaltheme().notifyListeners();
    return std::string("Tidak terhubung ke server layanan; coba lagi setelah koneksi tersambung");
  }
  return std::nullopt;
}
