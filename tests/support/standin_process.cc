#include "support/standin_process.h"

#include <csignal>
#include <cstdio>
#include <filesystem>

#include "support/test_env.h"

namespace vrtest {

StandinProcess::StandinProcess(const std::string& exe, const std::vector<std::string>& args,
                               const std::string& greeting) {
  std::vector<std::string> argv = {
      (std::filesystem::path(bundle_dir()).parent_path() / "stand-ins" / exe).string()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> c_args;
  // These pointers reach into argv's strings, so argv must not change before the spawn.
  for (auto& a : argv) c_args.push_back(a.data());
  c_args.push_back(nullptr);
  gint out = -1;
  if (!g_spawn_async_with_pipes(nullptr, c_args.data(), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr,
                                &pid_, nullptr, &out, nullptr, nullptr))
    return;
  FILE* f = fdopen(out, "r");
  // A greeting of "ready" makes the format "ready %d", so the line "ready 5000" sets port_ to
  // 5000.
  const std::string format = greeting + " %d";
  if (fscanf(f, format.c_str(), &port_) != 1) port_ = 0;
  fclose(f);
}

StandinProcess::~StandinProcess() {
  if (!pid_) return;
  kill(pid_, SIGTERM);
  g_spawn_close_pid(pid_);
}

}  // namespace vrtest
