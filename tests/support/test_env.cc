/*
 * Looks up each test setting when it is asked for, mostly from an environment variable with a
 * built-in default, while the database accounts come from the system user, a fixed name and a file
 * beside the socket.
 */
#include "test_env.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include "vr_source_dir.h"

namespace vrtest {
namespace {
std::string env_or(const char* name, const std::string& fallback) {
  // An empty variable counts as unset: VR_TEST_DB_PORT set to "" still gives 23306.
  const char* v = std::getenv(name);
  return (v && *v) ? std::string(v) : fallback;
}
}  // namespace

std::string source_dir() { return env_or("VR_SOURCE_DIR", VR_SOURCE_DIR); }
std::string bundle_dir() { return env_or("VR_BUNDLE_DIR", source_dir() + "/build/bundle"); }
std::string artifacts_dir() {
  std::string dir = env_or("VR_TEST_ARTIFACTS", "/tmp/vr-test-artifacts");
  std::filesystem::create_directories(dir);
  return dir;
}
int db_port() { return std::atoi(env_or("VR_TEST_DB_PORT", "23306").c_str()); }
std::string db_socket() { return env_or("VR_TEST_DB_SOCKET", ""); }

std::string admin_user() {
  const passwd* pw = getpwuid(geteuid());
  return pw ? pw->pw_name : "root";
}

std::string program_user() { return "varnoretail"; }

std::string program_password() {
  std::ifstream in(std::filesystem::path(db_socket()).parent_path() / "program.cnf");
  // The prefix is nine characters, so `password=abc` gives `abc`; a file that cannot be opened
  // gives "".
  for (std::string line; std::getline(in, line);)
    if (line.rfind("password=", 0) == 0) return line.substr(9);
  return "";
}

}  // namespace vrtest
