#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "support/folder_sementara.h"
#include "support/loopback.h"
#include "support/standin_process.h"

namespace {

// Sends `head` (and as much of a body as it names, never) and returns what the host answers within
// `wait`, up to its first blank line.
std::string kirim_kepala(int port, const std::string& head, std::chrono::milliseconds wait) {
  int fd = vrtest::connect_loopback(static_cast<unsigned>(port), wait);
  if (fd < 0) return "connect failed";
  ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
  std::string got;
  char buf[4096];
  while (got.find("\r\n\r\n") == std::string::npos) {
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return got.substr(0, got.find("\r\n"));
}

// An upload is answered from its headers when it says it is larger than two pictures can be: the
// host never waits for (nor holds) such a body. One that fits is read and judged as always.
TEST(ImageHost, AnUploadTooLargeIsRefusedFromItsHeaders) {
  vrtest::StandinProcess host("image_host_standin",
                              {"--dir", vrtest::folder_sementara() + "/image-host", "--user", "u", "--password", "p"},
                              "port");
  ASSERT_GT(host.port(), 0);
  const std::string awal = "POST /__up_image.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                           "Content-Type: multipart/form-data; boundary=b\r\n";
  const std::string form = "--b\r\nContent-Disposition: form-data; name=\"usernya\"\r\n\r\nx\r\n--b--\r\n";
  struct Case {
    std::string length;
    std::string body;
    std::string status;
  } cases[] = {
      {"1610612736", "", "HTTP/1.1 413 Request Entity Too Large"},  // 1.5 GiB
      {"33554433", "", "HTTP/1.1 413 Request Entity Too Large"},    // one byte past 32 MiB
      {std::to_string(form.size()), form, "HTTP/1.1 200 OK"},       // read, then "Login gagal"
  };
  for (const Case& c : cases) {
    const auto mulai = std::chrono::steady_clock::now();
    EXPECT_EQ(kirim_kepala(host.port(), awal + "Content-Length: " + c.length + "\r\n\r\n" + c.body,
                           std::chrono::milliseconds(3000)),
              c.status)
        << c.length;
    EXPECT_LT(std::chrono::steady_clock::now() - mulai, std::chrono::seconds(2)) << c.length;
  }
}

}  // namespace
