// The screens of the main pane, made from their registration (layar.h); the home screen itself
// knows none of them.
#pragma once

#include <memory>
#include <string>

namespace Gtk {
class Widget;
}

// A new screen for the menu key, or nullptr for a key that no screen is registered under.
std::unique_ptr<Gtk::Widget> buat_layar(const std::string& key);
