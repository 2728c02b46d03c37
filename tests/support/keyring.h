#pragma once
// The keyring as the program meets it in the tests. A test never reaches the user's own session
// keyring: it either has no keyring at all, or a private one of its own.
#include <string>

typedef struct _GDBusConnection GDBusConnection;

namespace vrtest {

// From now on this process finds no keyring: its session bus does not exist.
void no_keyring();

// A private secret service (scripts/test-keyring.sh: gnome-keyring on a D-Bus session of its own)
// that this process's keyring calls reach from construction on; stopped again with the object.
class PrivateKeyring {
 public:
  PrivateKeyring();
  ~PrivateKeyring();
  PrivateKeyring(const PrivateKeyring&) = delete;
  PrivateKeyring& operator=(const PrivateKeyring&) = delete;

  // "" when the keyring runs, else why it does not.
  const std::string& error() const { return error_; }

 private:
  std::string dir_;
  std::string error_;
  GDBusConnection* bus_ = nullptr;  // held, so the keyring calls share its settings
};

}  // namespace vrtest
