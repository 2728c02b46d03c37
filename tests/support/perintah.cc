/*
 * Runs a child program synchronously through GLib and packs its wait status and captured output
 * into one HasilPerintah. The argument and environment arrays borrow the callers' strings, which
 * outlive the blocking call.
 */
#include "perintah.h"

#include <glib.h>
#include <sys/wait.h>

namespace vrtest {

// The status is in waitpid's form, so on Linux an exit code of 3 is stored as 768 and has to be
// decoded first. A program ended by a signal matches no code.
bool HasilPerintah::keluar(int kode) const { return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == kode; }

HasilPerintah jalankan(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  std::vector<const char*> envp;
  for (const auto& e : env) envp.push_back(e.c_str());
  envp.push_back(nullptr);
  gchar* out = nullptr;
  gchar* err = nullptr;
  GError* error = nullptr;
  HasilPerintah hasil;
  if (!g_spawn_sync(nullptr, const_cast<gchar**>(argv.data()), env.empty() ? nullptr : const_cast<gchar**>(envp.data()),
                    GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_STDIN_FROM_DEV_NULL), nullptr, nullptr, &out, &err,
                    &hasil.status, &error)) {
    hasil.status = -1;
    hasil.err = error->message;
    g_error_free(error);
    return hasil;
  }
  hasil.out = out ? out : "";
  hasil.err = err ? err : "";
  g_free(out);
  g_free(err);
  return hasil;
}

}  // namespace vrtest
