/*
 * Runs an HTTP server on the loopback address and passes requests for one path to the callback
 * given at construction, which writes the reply, with `balas` as the shortcut for a plain 200.
 * Requests are served from the GLib main loop, so a test has to run that loop while it waits.
 */
#include "support/gateway_double.h"

#include <gtest/gtest.h>

namespace vrtest {

GatewayDouble::GatewayDouble(Jawab jawab) : jawab_(std::move(jawab)) {
  server_ = soup_server_new(nullptr, nullptr);
  soup_server_add_handler(server_, "/api-vexal.php", handle, this, nullptr);
  GError* error = nullptr;
  // Port 0 lets the system pick a free one, which is read back below to build `url_`.
  if (!soup_server_listen_local(server_, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) {
    ADD_FAILURE() << "gateway double: " << error->message;
    g_error_free(error);
    return;
  }
  GSList* uris = soup_server_get_uris(server_);
  url_ = "http://127.0.0.1:" + std::to_string(soup_uri_get_port(static_cast<SoupURI*>(uris->data)));
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(soup_uri_free));
}

GatewayDouble::~GatewayDouble() {
  soup_server_disconnect(server_);
  g_object_unref(server_);
}

void GatewayDouble::balas(SoupMessage* msg, const std::string& body) {
  // SOUP_MEMORY_COPY lets `body` go out of scope before the reply is sent.
  soup_message_set_status(msg, 200);
  soup_message_set_response(msg, "text/plain", SOUP_MEMORY_COPY, body.data(), body.size());
}

void GatewayDouble::handle(SoupServer* server, SoupMessage* msg, const char*, GHashTable* query, SoupClientContext*,
                           gpointer self) {
  // `query` is null when the URL has no query string; then, as when the key is absent, the
  // callback gets "".
  const char* koneksi = query ? static_cast<const char*>(g_hash_table_lookup(query, "koneksi")) : nullptr;
  static_cast<GatewayDouble*>(self)->jawab_(server, msg, std::string(msg->request_body->data, msg->request_body->length),
                                            koneksi ? koneksi : "");
}

}  // namespace vrtest
