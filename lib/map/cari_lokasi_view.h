// The map location picker `CariLokasi`: a street map with the known customer locations as named
// pins, a tap to choose a point, "Pilih" to return it, "Exit" or Escape to leave without one; a
// scale bar at the top left and zoom buttons at the bottom right.
//
//   auto* cari = new CariLokasi(*this, lokasi_entry.get_text(), list_lokasi);
//   cari->open([this](std::optional<LatLng> p) { if (p) lokasi_entry.set_text(...); });
//
// `lokasi` is the opener's own list: taps change it, and the changes outlive the picker.
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "global/async.h"
#include "global/shared_controls_view.h"
#include "models/lokasi.h"

typedef struct _OsmGpsMap OsmGpsMap;

class CariLokasi : public ModalDialogRoute {
 public:
  CariLokasi(Gtk::Widget& context, std::string koordinat, std::vector<Lokasi>& lokasi);
  ~CariLokasi() override;

  void open(std::function<void(std::optional<LatLng>)> onResult);

  // Marks the locations at the coordinate text and moves the map to them.
  void getlok(const std::string& koordinat);
  // A tap on the map at `posisi`.
  void _handleTap(LatLng posisi);
  // "Pilih": closes with the first chosen position; does nothing without one.
  void pilih();

  OsmGpsMap* map() const { return map_; }
  Gtk::Widget& map_widget() { return *map_widget_; }
  // Where the pin of a location stands on screen (its icon), relative to the map widget.
  std::optional<std::pair<int, int>> letak_pin(const Lokasi& l) const;

 protected:
  bool on_key_release_event(GdkEventKey* e) override;

 private:
  static gboolean on_tekan(GtkWidget*, GdkEventButton* e, gpointer self);
  static gboolean on_lepas(GtkWidget*, GdkEventButton* e, gpointer self);
  static void on_berubah(OsmGpsMap*, gpointer self);
  void pasang_pin();
  void pindah(LatLng p, int zoom);
  void zoom_tombol(int arah);
  bool gambar_skala(const Cairo::RefPtr<Cairo::Context>& cr);

  std::string koordinat_;
  std::vector<Lokasi>& lokasi_;
  std::function<void(std::optional<LatLng>)> onResult_;
  std::optional<LatLng> hasil_;
  OsmGpsMap* map_ = nullptr;
  Gtk::Widget* map_widget_ = nullptr;
  Gtk::Box panel_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box atas_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Button exit_, pilih_;
  Gtk::Label petunjuk_;
  Gtk::Overlay overlay_;
  Gtk::DrawingArea skala_;
  Gtk::Box zoom_box_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Button zoom_in_, zoom_out_;
  double tekan_x_ = -1, tekan_y_ = -1;
  gulong changed_id_ = 0, press_id_ = 0, release_id_ = 0;
  std::shared_ptr<bool> hidup_ = std::make_shared<bool>(true);
  Lifetime lifetime_;
};
