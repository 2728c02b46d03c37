// A web gateway double: a server on a free loopback port (on the thread-default main context) that
// hands every request to "/api-vexal.php" to the test, which answers it, holds it or records it.
#pragma once

#include <libsoup/soup.h>

#include <functional>
#include <string>

namespace vrtest {

class GatewayDouble {
 public:
  // `body` is the request's body, `koneksi` its "koneksi" query value ("" when none).
  using Jawab = std::function<void(SoupServer* server, SoupMessage* msg, const std::string& body,
                                   const std::string& koneksi)>;

  explicit GatewayDouble(Jawab jawab);
  ~GatewayDouble();
  GatewayDouble(const GatewayDouble&) = delete;
  GatewayDouble& operator=(const GatewayDouble&) = delete;

  // "http://127.0.0.1:<port>", what `web_url` holds.
  const std::string& url() const { return url_; }

  // Answers `msg` with status 200 and `body`.
  static void balas(SoupMessage* msg, const std::string& body);

 private:
  static void handle(SoupServer* server, SoupMessage* msg, const char*, GHashTable* query, SoupClientContext*,
                     gpointer self);
  Jawab jawab_;
  SoupServer* server_ = nullptr;
  std::string url_;
};

}  // namespace vrtest
