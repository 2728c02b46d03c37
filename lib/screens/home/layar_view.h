// The screens of the main pane: one factory per menu key, in one table. A new screen is one line
// in that table (layar_view.cc); the home screen itself knows none of them.
#pragma once

#include <memory>
#include <string>

namespace Gtk {
class Widget;
}

// A new screen for the menu key, or nullptr for a key whose screen is not built yet.
std::unique_ptr<Gtk::Widget> buat_layar(const std::string& key);
