// The rooms-and-tables floor plan of the restaurant mode: the current branch's rooms and tables as
// tiles where the user placed them, which of them hold an open sale, a tap that opens the sale form
// for a table, and a design mode that adds, edits, deletes and moves the tiles.
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "global/async.h"
#include "screens/dataroom/data_room_change_notifier.h"
#include "screens/transaksi/buka_penjualan_view.h"

// How the plan opens the sale form: tambah_edit_penjualan, or a stand-in in tests.
using BukaPenjualan =
    std::function<void(Gtk::Widget& pembuka, const std::string& no_faktur, const std::string& jenis,
                       std::shared_ptr<DaftarPenjualan> daftar, std::optional<Room> room, std::function<void()> selesai)>;

// The tile area: every tile of the current branch drawn on one canvas. A press and release on a
// tile without moving is a tap; moving with the button held drags the tile (in design mode).
class DenahRoom : public Gtk::DrawingArea {
 public:
  explicit DenahRoom(DataRoomChangeNotifier& notifier);

  sigc::signal<void(const std::string& kode)>& signal_tap() { return tap_; }
  // After each drag step that moved a tile.
  sigc::signal<void()>& signal_geser() { return geser_; }
  // Whether a drag may move tiles now.
  std::function<bool()> boleh_geser;

  // The topmost tile under a point of the canvas.
  Room* room_di(double x, double y);
  // Scrolls the status lines of occupied tables that their tile cannot hold, while there are any.
  void atur_marquee();

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_button_press_event(GdkEventButton* e) override;
  bool on_motion_notify_event(GdkEventMotion* e) override;
  bool on_button_release_event(GdkEventButton* e) override;

 private:
  void gambar_tile(const Cairo::RefPtr<Cairo::Context>& cr, const Room& r, bool light, gint64 now);
  // Whether the tile's status line scrolls: an occupied table whose line is wider than the tile.
  // Leaves the line's text in `status_`, at its full width.
  bool berjalan(const Room& r);

  DataRoomChangeNotifier& n_;
  sigc::signal<void(const std::string&)> tap_;
  sigc::signal<void()> geser_;
  std::string ditekan_;  // code of the tile under a held button
  bool diseret_ = false;
  double x0_ = 0, y0_ = 0, x_ = 0, y_ = 0;
  guint tick_ = 0;
  gint64 awal_ = 0;  // when the marquee started
  Glib::RefPtr<Pango::Layout> status_, nomor_, tipe_;
};

class DataRoom : public Gtk::Box {
 public:
  DataRoom();
  // With the gateway and the sale form given (tests, benchmark).
  DataRoom(EditorSender sender, BukaPenjualan buka);
  ~DataRoom() override;

  DataRoomChangeNotifier& notifier() { return *notifier_; }
  DenahRoom& denah() { return denah_; }

 private:
  void refresh();
  // The edit and delete icons of the selected tile, in the colour of the theme.
  void ikon_tombol_tile();
  void judul_kiri(Gtk::Box& kiri);
  void judul_kanan(Gtk::Box& kanan);
  Gtk::Widget* tombol_outlet();
  void tempatkan_tombol_tile();
  void tap(const std::string& kode);
  // Opens the sale form for `room` (none: a sale without a room); the plan reloads after it.
  void buka_penjualan(const std::string& no_faktur, std::optional<Room> room);
  void buka_editor(const std::string& jenis, bool baru, const Room& room);
  bool boleh(bool hak);

  std::unique_ptr<DataRoomChangeNotifier> notifier_;
  BukaPenjualan buka_;
  EditorSender sender_;
  Gtk::Box judulbar_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Box kiri_{Gtk::ORIENTATION_HORIZONTAL, 0}, tengah_{Gtk::ORIENTATION_HORIZONTAL, 0},
      kanan_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Stack stack_;
  Gtk::Spinner spinner_;
  Gtk::Box kolom_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Overlay overlay_;
  DenahRoom denah_;
  Gtk::Box tombol_tile_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Label petunjuk_;
  Lifetime lifetime_;
};
