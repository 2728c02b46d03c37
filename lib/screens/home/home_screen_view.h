#pragma once
// The content of the application window: the side menu beside the main pane, which shows the
// screen of GlobalChangeNotifier's main-menu key. It follows every notification of that object by
// itself. The screen in the main pane survives a rebuild (and a re-creation of the home screen)
// as long as the key stays the same.
#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "screens/home/layar.h"

// The menu tile: icon and caption; white when selected, else faded.
class DrawerListTile : public Gtk::EventBox {
 public:
  DrawerListTile(bool selected, bool top_level, const std::string& title, IkonMenu ikon, std::function<void()> onTap);

 private:
  std::function<void()> onTap_;
};

class AboutUs;

class HomeScreen : public Gtk::Overlay {
 public:
  HomeScreen();
  ~HomeScreen() override;

  // Opens the screen of a menu key after the login and rights checks ("Tidak Ada Akses").
  void pilih_menu(const std::string& key);
  // The about page over the window.
  void tampilkan_about();

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void build();
  void build_menu();
  void update_pane();

  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::ScrolledWindow menu_scroll_;
  Gtk::EventBox menu_ground_;
  Gtk::Box menu_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box pane_{Gtk::ORIENTATION_VERTICAL};
  std::map<std::string, bool> open_groups_;
  std::unique_ptr<AboutUs> about_;
};
