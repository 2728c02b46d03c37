// Loopback stand-in for the maker's service host: accepts channel connections, logs every line
// it receives and answers from a small script given on the command line.
//
//   service_host_standin [--port N] [--log FILE] [--on [K:]PREFIX=REPLY]...
//
// --port    port to listen on (default $VR_TEST_SERVICE_PORT; 0 picks a free one)
// --log     event log, one line per event, flushed at once (default stdout):
//             listening <port> | accept <k> | recv <k> <line> | recv-bare <k> <line> |
//             close <k> (peer closed) | drop <k> (closed by a script)
//           "recv" is a line ended by CR LF, "recv-bare" one ended by a lone LF.
// --on      when connection K (1-based; any when left out) receives a line starting with PREFIX,
//           send REPLY. PREFIX "@accept" fires on accepting. In REPLY, \r and \n stand for CR and
//           LF (nothing is added), and the reply "!close" closes the connection.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct Rule {
  int connection = 0;  // 0: every connection
  std::string prefix;
  std::string reply;
};

struct Peer {
  int number = 0;
  std::string buffer;
};

FILE* g_log = stdout;

void log_event(const std::string& text) {
  std::fprintf(g_log, "%s\n", text.c_str());
  std::fflush(g_log);
}

std::string unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char n = text[++i];
      out += n == 'r' ? '\r' : n == 'n' ? '\n' : n;
    } else {
      out += text[i];
    }
  }
  return out;
}

Rule parse_rule(const std::string& arg) {
  Rule rule;
  std::string spec = arg;
  const auto colon = spec.find(':');
  const auto eq = spec.find('=');
  if (colon != std::string::npos && colon < eq && colon > 0 &&
      spec.find_first_not_of("0123456789") == colon) {
    rule.connection = std::atoi(spec.substr(0, colon).c_str());
    spec = spec.substr(colon + 1);
  }
  const auto sep = spec.find('=');
  rule.prefix = spec.substr(0, sep);
  rule.reply = sep == std::string::npos ? "" : unescape(spec.substr(sep + 1));
  return rule;
}

// Sends the reply of the first rule matching `line`; false when the connection was closed.
bool answer(int fd, const Peer& peer, const std::vector<Rule>& rules, const std::string& line) {
  for (const auto& rule : rules) {
    if (rule.connection != 0 && rule.connection != peer.number) continue;
    const bool hit = rule.prefix == "@accept" ? line == "@accept"
                                              : line != "@accept" && line.rfind(rule.prefix, 0) == 0;
    if (!hit) continue;
    if (rule.reply == "!close") {
      log_event("drop " + std::to_string(peer.number));
      close(fd);
      return false;
    }
    if (!rule.reply.empty() && send(fd, rule.reply.data(), rule.reply.size(), MSG_NOSIGNAL) < 0)
      return false;
    return true;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int port = -1;
  std::string log_path;
  std::vector<Rule> rules;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--port" && i + 1 < argc) {
      port = std::atoi(argv[++i]);
    } else if (arg == "--log" && i + 1 < argc) {
      log_path = argv[++i];
    } else if (arg == "--on" && i + 1 < argc) {
      rules.push_back(parse_rule(argv[++i]));
    } else {
      std::fprintf(stderr, "unknown argument: %s\n", arg.c_str());
      return 2;
    }
  }
  if (port < 0) {
    const char* env = std::getenv("VR_TEST_SERVICE_PORT");
    port = env ? std::atoi(env) : 0;
  }
  if (!log_path.empty()) {
    g_log = std::fopen(log_path.c_str(), "a");
    if (!g_log) {
      std::perror("log");
      return 1;
    }
  }
  signal(SIGPIPE, SIG_IGN);

  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  const int yes = 1;
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  if (bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0 || listen(listener, 8) < 0) {
    std::perror("listen");
    return 1;
  }
  socklen_t len = sizeof addr;
  getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  log_event("listening " + std::to_string(ntohs(addr.sin_port)));

  std::map<int, Peer> peers;
  int accepted = 0;
  for (;;) {
    std::vector<pollfd> fds{{listener, POLLIN, 0}};
    for (const auto& [fd, peer] : peers) fds.push_back({fd, POLLIN, 0});
    if (poll(fds.data(), fds.size(), -1) < 0) continue;
    if (fds[0].revents & POLLIN) {
      const int fd = accept(listener, nullptr, nullptr);
      if (fd >= 0) {
        Peer& peer = peers[fd];
        peer.number = ++accepted;
        log_event("accept " + std::to_string(peer.number));
        if (!answer(fd, peer, rules, "@accept")) peers.erase(fd);
      }
    }
    for (std::size_t i = 1; i < fds.size(); ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const int fd = fds[i].fd;
      auto it = peers.find(fd);
      if (it == peers.end()) continue;
      char chunk[4096];
      const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) {
        log_event("close " + std::to_string(it->second.number));
        close(fd);
        peers.erase(it);
        continue;
      }
      Peer& peer = it->second;
      peer.buffer.append(chunk, static_cast<std::size_t>(n));
      bool open = true;
      for (auto nl = peer.buffer.find('\n'); open && nl != std::string::npos;
           nl = peer.buffer.find('\n')) {
        std::string line = peer.buffer.substr(0, nl);
        peer.buffer.erase(0, nl + 1);
        const bool crlf = !line.empty() && line.back() == '\r';
        if (crlf) line.pop_back();
        log_event((crlf ? "recv " : "recv-bare ") + std::to_string(peer.number) + " " + line);
        open = answer(fd, peer, rules, line);
      }
      if (!open) peers.erase(fd);
    }
  }
}
