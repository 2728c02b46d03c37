// Stand-in for the maker's online-account sign-up: POST /__register.php with the form fields
// username, password, telp and seller_by. Answers "OK" for a new account and a text for the user
// otherwise. Every request is appended as one line (fields without the password) to the file
// named by the second argument, so tests can see what arrived.
//
//   register_standin PORT [LOG]     (PORT 0: any free port; the first line names it)
#include <glib.h>
#include <libsoup/soup.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

namespace {

std::set<std::string> accounts = {"sudahada"};
std::string log_path;

std::string field(GHashTable* form, const char* name) {
  const char* v = form ? static_cast<const char*>(g_hash_table_lookup(form, name)) : nullptr;
  return v ? v : "";
}

void handle(SoupServer*, SoupMessage* msg, const char* path, GHashTable*, SoupClientContext*, gpointer) {
  if (msg->method != SOUP_METHOD_POST) {
    soup_message_set_status(msg, SOUP_STATUS_METHOD_NOT_ALLOWED);
    return;
  }
  GHashTable* form = soup_form_decode(msg->request_body->data ? msg->request_body->data : "");
  std::string user = field(form, "username"), pass = field(form, "password"), telp = field(form, "telp"),
              seller = field(form, "seller_by");
  if (form) g_hash_table_destroy(form);
  if (!log_path.empty()) std::ofstream(log_path, std::ios::app) << user << "|" << telp << "|" << seller << "\n";
  std::string reply;
  if (user.empty() || pass.empty() || telp.empty()) reply = "Data pendaftaran belum lengkap";
  else if (accounts.count(user)) reply = "Username sudah terdaftar";
  else {
    accounts.insert(user);
    reply = "OK";
  }
  soup_message_set_status(msg, SOUP_STATUS_OK);
  soup_message_set_response(msg, "text/plain", SOUP_MEMORY_COPY, reply.data(), reply.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PORT [LOG]\n", argv[0]);
    return 2;
  }
  if (argc > 2) log_path = argv[2];
  SoupServer* server = soup_server_new(nullptr, nullptr);
  soup_server_add_handler(server, "/__register.php", handle, nullptr, nullptr);
  GError* error = nullptr;
  if (!soup_server_listen_local(server, static_cast<guint>(std::atoi(argv[1])), SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) {
    std::fprintf(stderr, "cannot listen: %s\n", error->message);
    return 1;
  }
  GSList* uris = soup_server_get_uris(server);
  guint port = uris ? soup_uri_get_port(static_cast<SoupURI*>(uris->data)) : 0;
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(soup_uri_free));
  std::printf("register stand-in on 127.0.0.1:%u\n", port);
  std::fflush(stdout);
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_main_loop_run(loop);
  return 0;
}
