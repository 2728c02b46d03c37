#include "test_env.h"

#include <cstdlib>
#include <filesystem>

namespace vrtest {
namespace {
std::string env_or(const char* name, const std::string& fallback) {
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

}  // namespace vrtest
