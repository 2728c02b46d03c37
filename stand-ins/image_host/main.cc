// The image host of the item pictures for tests and the local demo shop: a loopback HTTP server
// that takes the upload and delete requests at POST /__up_image.php (multipart form) and serves
// the stored pictures at GET /upload_client/<database>/<name>.
//
//   image_host_standin [--port N] [--dir DIR] [--log FILE] [--silent]
//                      (--user U --password P | --db-port P [--db-host H] [--db-user U])
//
// Port 0 (the default) takes any free port; the first line on standard output is "port N". An
// upload stores the part "uploaded_file<n>" as <kd_barang>_<n>.<extension<n>> in DIR; a delete
// ("mode_hapus" True) removes <kd_barang>_<nomor>.<extension>; both answer "SUKSES". As the real
// host does, both need a program user's "usernya" and "password": the one of --user, or any user of
// the shop's database (`karyawan`, password as MD5; the database password from
// VR_IMAGE_DB_PASSWORD); any other request is answered "Login gagal". --log appends one line per
// request: the form's part names in order (a file part as name=filename), the password never.
// --silent accepts requests and never answers them. A request whose body is larger than an upload
// of two pictures can be (Content-Length above 32 MiB) is answered 413 from its headers, and its
// body is never read.
#include <glib.h>
#include <glib/gstdio.h>
#include <libsoup/soup.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "global/global.h"
#include "global/relay/mysql_connection.h"

namespace {

std::string dir = ".";
std::string log_path, user, password;
bool silent = false;
SoupServer* server_ = nullptr;
std::shared_ptr<vr::relay::MysqlConnection> db;  // the shop's database, when users are checked there

// The program sends at most two pictures of 10 MB each; the form around them is small.
constexpr goffset kMaksBadan = 32 * 1024 * 1024;

bool nama_aman(const std::string& s) {
  return !s.empty() && s.find('/') == std::string::npos && s != "." && s != "..";
}

void catat(const std::string& baris) {
  if (log_path.empty()) return;
  if (FILE* f = std::fopen(log_path.c_str(), "a")) {
    std::fprintf(f, "%s\n", baris.c_str());
    std::fclose(f);
  }
}

void jawab(SoupMessage* msg, guint status, const std::string& body, const char* type = "text/plain") {
  soup_message_set_status(msg, status);
  soup_message_set_response(msg, type, SOUP_MEMORY_COPY, body.data(), body.size());
}

void simpan_atau_hapus(SoupMessage* msg, std::map<std::string, std::string>& field,
                       const std::map<std::string, std::string>& file);

void unggah(SoupMessage* msg) {
  SoupMultipart* mp = soup_multipart_new_from_message(msg->request_headers, msg->request_body);
  if (!mp) return jawab(msg, SOUP_STATUS_BAD_REQUEST, "bukan multipart");
  std::map<std::string, std::string> field;
  std::map<std::string, std::string> file;
  std::string urutan;
  for (int i = 0; i < soup_multipart_get_length(mp); ++i) {
    SoupMessageHeaders* h = nullptr;
    SoupBuffer* body = nullptr;
    soup_multipart_get_part(mp, i, &h, &body);
    char* disp = nullptr;
    GHashTable* params = nullptr;
    if (!soup_message_headers_get_content_disposition(h, &disp, &params)) continue;
    const char* name = static_cast<const char*>(g_hash_table_lookup(params, "name"));
    const char* filename = static_cast<const char*>(g_hash_table_lookup(params, "filename"));
    const std::string n = name ? name : "";
    const std::string isi(body->data, body->length);
    urutan += (urutan.empty() ? "" : " ") + n;
    if (filename) {
      file[n] = isi;
      urutan += std::string("=") + filename;
    } else {
      field[n] = isi;
      if (n != "password") urutan += "=" + isi;
    }
    g_free(disp);
    g_hash_table_destroy(params);
  }
  soup_multipart_free(mp);
  catat(urutan);
  if (!db) {
    if (user.empty() || field["usernya"] != user || field["password"] != password)
      return jawab(msg, SOUP_STATUS_OK, "Login gagal");
    return simpan_atau_hapus(msg, field, file);
  }
  // A user of the shop's database: checked on its worker while the request waits.
  soup_server_pause_message(server_, msg);
  g_object_ref(msg);
  const std::string sql = "select kode from karyawan where kode='" + mysql_save(field["usernya"]) +
                          "' and password=md5('" + mysql_save(field["password"]) + "')";
  db->post(
      [sql](vr::relay::Session& s) {
        s.ensure_open();
        return std::string(s.query(sql).rows.empty() ? "0" : "1");
      },
      [msg, field, file](std::string ada) mutable {
        if (ada == "1") simpan_atau_hapus(msg, field, file);
        else jawab(msg, SOUP_STATUS_OK, "Login gagal");
        soup_server_unpause_message(server_, msg);
        g_object_unref(msg);
      });
}

void simpan_atau_hapus(SoupMessage* msg, std::map<std::string, std::string>& field,
                       const std::map<std::string, std::string>& file) {
  const std::string kode = field["kd_barang"];
  if (field["mode_hapus"] == "True") {
    const std::string nama = kode + "_" + field["nomor"] + "." + field["extension"];
    if (!nama_aman(nama)) return jawab(msg, SOUP_STATUS_OK, "Nama tidak valid");
    g_remove((dir + "/" + nama).c_str());
    return jawab(msg, SOUP_STATUS_OK, "SUKSES");
  }
  for (const char* slot : {"1", "2"}) {
    auto it = file.find(std::string("uploaded_file") + slot);
    if (it == file.end()) continue;
    const std::string nama = kode + "_" + slot + "." + field[std::string("extension") + slot];
    if (!nama_aman(nama)) return jawab(msg, SOUP_STATUS_OK, "Nama tidak valid");
    if (!g_file_set_contents((dir + "/" + nama).c_str(), it->second.data(), gssize(it->second.size()), nullptr))
      return jawab(msg, SOUP_STATUS_INTERNAL_SERVER_ERROR, "Gagal menyimpan");
    return jawab(msg, SOUP_STATUS_OK, "SUKSES");
  }
  jawab(msg, SOUP_STATUS_OK, "Tidak ada file");
}

// Runs once the headers are read, before the body: an upload that says it is too large is refused
// here, and the connection closed, so its body is never buffered.
void sebelum_badan(SoupServer*, SoupMessage* msg, const char*, GHashTable*, SoupClientContext* client, gpointer) {
  const bool panjang_diketahui = soup_message_headers_get_encoding(msg->request_headers) == SOUP_ENCODING_CONTENT_LENGTH;
  if (!panjang_diketahui || soup_message_headers_get_content_length(msg->request_headers) <= kMaksBadan) return;
  // The server would read the body before it answers: the connection is taken from it, answered
  // and closed here.
  soup_message_body_set_accumulate(msg->request_body, FALSE);
  GIOStream* sambungan = soup_client_context_steal_connection(client);
  static const std::string kJawaban =
      "HTTP/1.1 413 Request Entity Too Large\r\nConnection: close\r\nContent-Type: text/plain\r\n"
      "Content-Length: 22\r\n\r\nUnggahan terlalu besar";
  g_output_stream_write_all(g_io_stream_get_output_stream(sambungan), kJawaban.data(), kJawaban.size(), nullptr,
                            nullptr, nullptr);
  g_io_stream_close(sambungan, nullptr, nullptr);
  g_object_unref(sambungan);
}

void tangani(SoupServer* server, SoupMessage* msg, const char* path, GHashTable*, SoupClientContext*, gpointer) {
  if (silent) {
    soup_server_pause_message(server, msg);  // never answered
    return;
  }
  const std::string p = path;
  if (msg->method == SOUP_METHOD_POST && p == "/__up_image.php") return unggah(msg);
  const std::string awal = "/upload_client/";
  if (msg->method == SOUP_METHOD_GET && p.rfind(awal, 0) == 0) {
    const auto slash = p.find('/', awal.size());
    const std::string nama = slash == std::string::npos ? "" : p.substr(slash + 1);
    gchar* isi = nullptr;
    gsize n = 0;
    if (nama_aman(nama) && g_file_get_contents((dir + "/" + nama).c_str(), &isi, &n, nullptr)) {
      soup_message_set_status(msg, SOUP_STATUS_OK);
      soup_message_set_response(msg, "application/octet-stream", SOUP_MEMORY_TAKE, isi, n);
      return;
    }
  }
  jawab(msg, SOUP_STATUS_NOT_FOUND, "not found");
}

}  // namespace

int main(int argc, char** argv) {
  unsigned port = 0;
  vr::relay::ConnectionSettings db_settings;
  db_settings.host = "127.0.0.1";
  bool pakai_db = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool ada = i + 1 < argc;
    if (a == "--silent") silent = true;
    else if (a == "--port" && ada) port = unsigned(std::atoi(argv[++i]));
    else if (a == "--dir" && ada) dir = argv[++i];
    else if (a == "--log" && ada) log_path = argv[++i];
    else if (a == "--user" && ada) user = argv[++i];
    else if (a == "--password" && ada) password = argv[++i];
    else if (a == "--db-port" && ada) db_settings.port = unsigned(std::atoi(argv[++i])), pakai_db = true;
    else if (a == "--db-host" && ada) db_settings.host = argv[++i];
    else if (a == "--db-user" && ada) db_settings.user = argv[++i];
  }
  if (pakai_db) {
    const char* pw = std::getenv("VR_IMAGE_DB_PASSWORD");
    db_settings.password = pw ? pw : "";
    db = vr::relay::MysqlConnection::create(vr::relay::Variant::Mysql5, db_settings);
  }
  g_mkdir_with_parents(dir.c_str(), 0700);
  SoupServer* server = soup_server_new(SOUP_SERVER_SERVER_HEADER, "image-host-standin", nullptr);
  server_ = server;
  soup_server_add_handler(server, nullptr, tangani, nullptr, nullptr);
  soup_server_add_early_handler(server, nullptr, sebelum_badan, nullptr, nullptr);
  GError* error = nullptr;
  if (!soup_server_listen_local(server, port, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) {
    std::fprintf(stderr, "image_host_standin: %s\n", error->message);
    return 1;
  }
  GSList* uris = soup_server_get_uris(server);
  std::printf("port %u\n", soup_uri_get_port(static_cast<SoupURI*>(uris->data)));
  std::fflush(stdout);
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(soup_uri_free));
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_main_loop_run(loop);
  return 0;
}
