// Shop web host stand-in: answers the website settings' form posts on 127.0.0.1.
//
//   website_standin PORT --user U --password P [--log FILE] [--malformed]
//
// POST /xml_view.php (sql, username, password): the site's rows as <ROWDATA><ROW .../></ROWDATA>;
// with --malformed a broken XML text instead. POST /save-setup.php (the 24 fields): stores them
// and answers "SUKSES". Every request body is appended to the log file as one line
// "<path> <url-encoded body>". Prints "listening <port>" once it serves.
#include <libsoup/soup.h>

#include <glibmm.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Filled by main from the command line before the server listens, and only read after that. A port
// of 0 or an empty user counts as not given and stops the start; an empty log means no logging.
struct Settings {
  unsigned port = 0;
  std::string user, password, log;
  bool malformed = false;
} settings;

// kode -> attribute -> value; starts with a small site.
std::map<std::string, std::map<std::string, std::string>> rows = {
    {"_website", {{"isi1", "Toko Sri"}, {"judul", ""}}},
    {"_bbm", {{"isi1", "@tokosri"}}},
    {"_rek1", {{"isi1", "0123456789"}, {"desc", "Sri Wahyuni"}}},
    {"_cara_belanja", {{"judul", "Cara Belanja"}, {"isi1", "<p>Pilih barang</p><br/>\r<p>Bayar</p>"}}},
    {"_konfirmasi", {{"judul", "Konfirmasi"}, {"isi1", ""}}},
};

// Which row and attribute each saved field lands in.
const std::map<std::string, std::pair<std::string, std::string>> kSimpan = {
    {"_website", {"_website", "isi1"}}, {"_email", {"_email", "isi1"}}, {"_phone", {"_phone", "isi1"}},
    {"_line", {"_line", "isi1"}}, {"_twitter", {"_twitter", "isi1"}}, {"_facebook", {"_facebook", "isi1"}},
    {"_bbm", {"_bbm", "isi1"}}, {"_alamat1", {"_alamat1", "isi1"}}, {"_alamat2", {"_alamat2", "isi1"}},
    {"_rek1", {"_rek1", "isi1"}}, {"_nama_rek1", {"_rek1", "desc"}}, {"_rek2", {"_rek2", "isi1"}},
    {"_nama_rek2", {"_rek2", "desc"}}, {"_rek3", {"_rek3", "isi1"}}, {"_nama_rek3", {"_rek3", "desc"}},
    {"_judul_cara_belanja", {"_cara_belanja", "judul"}}, {"_cara_belanja", {"_cara_belanja", "isi1"}},
    {"_judul_konfirmasi", {"_konfirmasi", "judul"}}, {"_konfirmasi", {"_konfirmasi", "isi1"}},
    {"_judul_ketentuan_return", {"_ketentuan_return", "judul"}},
    {"_ketentuan_return", {"_ketentuan_return", "isi1"}}};

// Splits a form body at each ampersand into name and value pairs, keeping their order and any
// duplicates. For "a=1&b" it gives a with "1" and b with an empty value; empty parts, as in an
// empty body, are dropped.
std::vector<std::pair<std::string, std::string>> decode(const std::string& body) {
  std::vector<std::pair<std::string, std::string>> out;
  auto unescape = [](std::string s) {
    // Plus signs must become spaces before the percent escapes are undone, so that an encoded plus
    // (%2B) stays a plus.
    for (auto& c : s)
      if (c == '+') c = ' ';
    char* u = g_uri_unescape_string(s.c_str(), nullptr);
    // GLib returns null for a malformed escape, so such a name or value turns into empty text.
    std::string r = u ? u : "";
    g_free(u);
    return r;
  };
  std::size_t from = 0;
  // The bound includes the size itself: the last part sets end to the size and from to one past
  // it, which ends the loop.
  while (from <= body.size()) {
    std::size_t end = body.find('&', from);
    if (end == std::string::npos) end = body.size();
    const std::string part = body.substr(from, end - from);
    const std::size_t eq = part.find('=');
    if (!part.empty()) out.emplace_back(unescape(part.substr(0, eq)), eq == std::string::npos ? "" : unescape(part.substr(eq + 1)));
    from = end + 1;
  }
  return out;
}

// The first pair with the key wins. An absent field and an empty one look the same to the caller.
std::string field(const std::vector<std::pair<std::string, std::string>>& f, const std::string& key) {
  for (const auto& [k, v] : f)
    if (k == key) return v;
  return "";
}

std::string rowdata() {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DATAPACKET><ROWDATA>";
  for (const auto& [kode, attrs] : rows) {
    char* k = g_markup_escape_text(kode.c_str(), -1);
    xml += std::string("<ROW kode=\"") + k + "\" jenis=\"HALAMAN\"";
    g_free(k);
    // Attribute names go out unescaped, which holds because they come only from the literals in
    // rows and kSimpan; the values come from clients and are escaped.
    for (const auto& [name, value] : attrs) {
      char* v = g_markup_escape_text(value.c_str(), -1);
      std::string attr;  // line ends as character references, so the reader keeps them
      // This runs after the markup escaping; the other way round, the ampersand of each character
      // reference would itself be escaped.
      for (const char* c = v; *c; ++c) attr += *c == '\r' ? "&#13;" : *c == '\n' ? "&#10;" : std::string(1, *c);
      xml += " " + name + "=\"" + attr + "\"";
      g_free(v);
    }
    xml += "/>";
  }
  return xml + "</ROWDATA></DATAPACKET>";
}

void answer(SoupMessage* msg, const std::string& text, const char* type = "text/plain; charset=utf-8") {
  soup_message_set_status(msg, SOUP_STATUS_OK);
  soup_message_set_response(msg, type, SOUP_MEMORY_COPY, text.data(), text.size());
}

void handle(SoupServer*, SoupMessage* msg, const char* path, GHashTable*, SoupClientContext*, gpointer) {
  // Comparing pointers works because libsoup interns method names.
  if (msg->method != SOUP_METHOD_POST) return soup_message_set_status(msg, SOUP_STATUS_METHOD_NOT_ALLOWED);
  const std::string body(msg->request_body->data, static_cast<std::size_t>(msg->request_body->length));
  // Logged before the login check, so refused posts show up too. The temporary stream closes at
  // the end of the statement, which puts the line in the file before the answer is made.
  if (!settings.log.empty()) std::ofstream(settings.log, std::ios::app) << path << " " << body << "\n";
  const auto f = decode(body);
  // A failed login is still a 200 answer; the client can tell it only by the text.
  if (field(f, "username") != settings.user || field(f, "password") != settings.password)
    return answer(msg, "Login gagal");
  const std::string p = path;
  // Only the end of the path counts, so a site in a subfolder such as /toko/save-setup.php matches
  // as well. The size test comes first because the subtraction is unsigned.
  auto ends = [&p](const std::string& tail) { return p.size() >= tail.size() && p.compare(p.size() - tail.size(), tail.size(), tail) == 0; };
  if (ends("/xml_view.php")) {
    // The statement is compared as exact text, never run. With --user sri it must be: select *
    // from sri_page where jenis<>"BLOG".
    if (field(f, "sql") != "select * from " + settings.user + "_page where jenis<>\"BLOG\"")
      return answer(msg, "Query tidak dikenal");
    return answer(msg, settings.malformed ? "<DATAPACKET><ROWDATA><ROW kode=\"_website\" isi1=" : rowdata(),
                  "text/xml; charset=utf-8");
  }
  if (ends("/save-setup.php")) {
    // Fields that kSimpan does not know, such as username, are passed over. A post of _nama_rek1
    // sets desc of row _rek1, a row not there yet is created, and a repeated field keeps its last
    // value. The change lives in memory and shows in the next rowdata.
    for (const auto& [k, v] : f) {
      auto it = kSimpan.find(k);
      if (it != kSimpan.end()) rows[it->second.first][it->second.second] = v;
    }
    return answer(msg, "SUKSES");
  }
  soup_message_set_status(msg, SOUP_STATUS_NOT_FOUND);
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the following argument and moves i past it, so a value is not read as an option or
    // port; an option at the very end gets an empty value.
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--user") settings.user = value();
    else if (a == "--password") settings.password = value();
    else if (a == "--log") settings.log = value();
    else if (a == "--malformed") settings.malformed = true;
    else if (!a.empty() && a[0] != '-') settings.port = static_cast<unsigned>(std::atoi(a.c_str()));
  }
  if (!settings.port || settings.user.empty()) {
    std::cerr << "usage: website_standin PORT --user U --password P [--log FILE] [--malformed]\n";
    return 2;
  }
  auto loop = Glib::MainLoop::create();
  SoupServer* server = soup_server_new(SOUP_SERVER_SERVER_HEADER, "website-standin", nullptr);
  // A null path registers the handler for every path, leaving handle to answer 404 itself.
  soup_server_add_handler(server, nullptr, handle, nullptr, nullptr);
  GError* err = nullptr;
  GInetAddress* local = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
  GSocketAddress* address = g_inet_socket_address_new(local, static_cast<guint16>(settings.port));
  const bool ok = soup_server_listen(server, address, static_cast<SoupServerListenOptions>(0), &err);
  // The listen call keeps no claim on these references, so they are released here on success and
  // failure alike.
  g_object_unref(address);
  g_object_unref(local);
  if (!ok) {
    std::cerr << "listen: " << err->message << std::endl;
    g_error_free(err);
    return 1;
  }
  // Printed only once the socket listens, and flushed by endl, so a parent process waiting for the
  // line can connect straight away.
  std::cout << "listening " << settings.port << std::endl;
  loop->run();
  return 0;
}
