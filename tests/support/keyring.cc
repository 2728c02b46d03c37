#include "keyring.h"

#include <gio/gio.h>
#include <glib.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "test_env.h"

namespace vrtest {
namespace {

// Runs scripts/test-keyring.sh; returns its standard output, or sets `error`.
std::string keyring_script(const std::string& command, const std::string& dir, std::string& error) {
  const std::string script = source_dir() + "/scripts/test-keyring.sh";
  std::vector<char*> argv = {const_cast<char*>(script.c_str()), const_cast<char*>(command.c_str()),
                             const_cast<char*>(dir.c_str()), nullptr};
  gchar* out = nullptr;
  gchar* err = nullptr;
  gint status = 0;
  GError* failure = nullptr;
  std::string result;
  if (!g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, &out, &err, &status,
                    &failure)) {
    error = failure->message;
    g_error_free(failure);
  } else if (!g_spawn_check_wait_status(status, nullptr)) {
    error = std::string("test-keyring.sh ") + command + " failed: " + (err ? err : "");
  } else {
    result = out ? out : "";
  }
  g_free(out);
  g_free(err);
  while (!result.empty() && result.back() == '\n') result.pop_back();
  return result;
}

}  // namespace

void no_keyring() { setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vr-test-bus", 1); }

PrivateKeyring::PrivateKeyring() : dir_(artifacts_dir() + "/keyring-" + std::to_string(::getpid())) {
  const std::string bus = keyring_script("start", dir_, error_);
  if (!error_.empty()) return;
  setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
  // The keyring calls share the process's session-bus connection, which by default ends the
  // process when the bus goes away; this bus is stopped while the test still runs.
  GError* failure = nullptr;
  bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &failure);
  if (!bus_) {
    error_ = failure->message;
    g_error_free(failure);
    return;
  }
  g_dbus_connection_set_exit_on_close(bus_, FALSE);
}

PrivateKeyring::~PrivateKeyring() {
  no_keyring();
  std::string ignored;
  keyring_script("stop", dir_, ignored);
  if (bus_) g_object_unref(bus_);
}

}  // namespace vrtest
