// Payment service stand-in on 127.0.0.1: takes payment requests and pushes payment-status
// messages over a websocket.
//
//   payment_ws_standin PORT [--log FILE]    (PORT 0: a free port)
//
// POST /pembayaran (JSON {"invoice","total","mode","channel"}): answers a payment with a new
// request id "REQ-<n>" (virtual account, outlet code and QR text filled in). GET /status: the
// websocket; every message posted to POST /kirim (the body as it stands) goes to every open
// websocket as one text message. Every request body is appended to the log file as one line
// "<path> <body>". Prints "listening <port>" once it serves.
//
// For the failures of a real service: POST /atur with "tolak" refuses every payment request
// (HTTP 502), "diam" never answers one, "normal" answers again. POST /kirim_rusak writes a frame
// with a reserved opcode on every websocket; POST /kirim_besar sends a text message of as many
// bytes as its body says.
#include <libsoup/soup.h>

#include <glibmm.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

std::string log_file;
int next_id = 0;
std::string perilaku = "normal";  // "normal", "tolak" or "diam"
std::vector<SoupWebsocketConnection*> sockets;

void log_line(const std::string& path, const std::string& body) {
  if (log_file.empty()) return;
  std::ofstream(log_file, std::ios::app) << path << " " << body << "\n";
}

void answer(SoupMessage* msg, unsigned status, const std::string& type, const std::string& text) {
  soup_message_set_status(msg, status);
  soup_message_set_response(msg, type.c_str(), SOUP_MEMORY_COPY, text.data(), text.size());
}

SoupServer* server_ = nullptr;

void handle(SoupServer*, SoupMessage* msg, const char* path, GHashTable*, SoupClientContext*, gpointer) {
  const std::string p = path;
  if (msg->method != SOUP_METHOD_POST) return answer(msg, SOUP_STATUS_METHOD_NOT_ALLOWED, "text/plain", "POST only");
  const std::string body(msg->request_body->data, msg->request_body->length);
  log_line(p, body);
  if (p == "/kirim") {
    for (auto* ws : sockets)
      if (soup_websocket_connection_get_state(ws) == SOUP_WEBSOCKET_STATE_OPEN)
        soup_websocket_connection_send_text(ws, body.c_str());
    return answer(msg, SOUP_STATUS_OK, "text/plain", std::to_string(sockets.size()));
  }
  if (p == "/atur") {
    perilaku = body;
    return answer(msg, SOUP_STATUS_OK, "text/plain", perilaku);
  }
  if (p == "/kirim_rusak") {
    // FIN, opcode 3 (reserved): no client may take it
    static const char frame[] = {char(0x83), 0x01, 'x'};
    for (auto* ws : sockets) {
      GOutputStream* out = g_io_stream_get_output_stream(soup_websocket_connection_get_io_stream(ws));
      g_output_stream_write_all(out, frame, sizeof frame, nullptr, nullptr, nullptr);
      g_output_stream_flush(out, nullptr, nullptr);
    }
    return answer(msg, SOUP_STATUS_OK, "text/plain", std::to_string(sockets.size()));
  }
  if (p == "/kirim_besar") {
    const std::string besar(static_cast<std::size_t>(std::atol(body.c_str())), 'x');
    for (auto* ws : sockets)
      if (soup_websocket_connection_get_state(ws) == SOUP_WEBSOCKET_STATE_OPEN)
        soup_websocket_connection_send_text(ws, besar.c_str());
    return answer(msg, SOUP_STATUS_OK, "text/plain", std::to_string(sockets.size()));
  }
  if (p != "/pembayaran") return answer(msg, SOUP_STATUS_NOT_FOUND, "text/plain", "not found");
  if (perilaku == "tolak") return answer(msg, SOUP_STATUS_BAD_GATEWAY, "text/plain", "layanan pembayaran menolak");
  if (perilaku == "diam") {
    soup_server_pause_message(server_, msg);  // never answered
    return;
  }
  auto j = nlohmann::json::parse(body, nullptr, false);
  if (!j.is_object() || !j.contains("invoice") || !j.contains("total"))
    return answer(msg, SOUP_STATUS_BAD_REQUEST, "text/plain", "invoice dan total wajib");
  const std::string total = j["total"].is_string() ? j["total"].get<std::string>() : "0";
  nlohmann::json out = {{"id", "REQ-" + std::to_string(++next_id)},
                        {"atas_nama", "TOKO CONTOH"},
                        {"no_va", "8808" + std::to_string(1000000 + next_id)},
                        {"nama_gerai", "ALFAMART"},
                        {"kode_pembayaran", "ALF" + std::to_string(500000 + next_id)},
                        {"qr_text", "QRIS|" + j["invoice"].get<std::string>() + "|" + total},
                        {"jumlah", total}};
  answer(msg, SOUP_STATUS_OK, "application/json", out.dump());
}

void closed(SoupWebsocketConnection* ws, gpointer) {
  sockets.erase(std::remove(sockets.begin(), sockets.end(), ws), sockets.end());
  g_object_unref(ws);
}

void opened(SoupServer*, SoupWebsocketConnection* ws, const char*, SoupClientContext*, gpointer) {
  g_object_ref(ws);
  sockets.push_back(ws);
  log_line("/status", "open");
  g_signal_connect(ws, "closed", G_CALLBACK(closed), nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  unsigned port = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--log" && i + 1 < argc) log_file = argv[++i];
    else if (!a.empty() && a[0] != '-') port = static_cast<unsigned>(std::atoi(a.c_str()));
  }
  if (argc < 2) {
    std::cerr << "usage: payment_ws_standin PORT [--log FILE]\n";
    return 2;
  }
  auto loop = Glib::MainLoop::create();
  SoupServer* server = soup_server_new(SOUP_SERVER_SERVER_HEADER, "payment-ws-standin", nullptr);
  server_ = server;
  soup_server_add_websocket_handler(server, "/status", nullptr, nullptr, opened, nullptr, nullptr);
  soup_server_add_handler(server, nullptr, handle, nullptr, nullptr);
  GError* err = nullptr;
  GInetAddress* local = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
  GSocketAddress* address = g_inet_socket_address_new(local, static_cast<guint16>(port));
  const bool ok = soup_server_listen(server, address, static_cast<SoupServerListenOptions>(0), &err);
  g_object_unref(address);
  g_object_unref(local);
  if (!ok) {
    std::cerr << "listen: " << err->message << std::endl;
    g_error_free(err);
    return 1;
  }
  // Port 0 takes a free port: the one printed.
  GSList* uris = soup_server_get_uris(server);
  if (uris) port = soup_uri_get_port(static_cast<SoupURI*>(uris->data));
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(soup_uri_free));
  std::cout << "listening " << port << std::endl;
  loop->run();
  return 0;
}
