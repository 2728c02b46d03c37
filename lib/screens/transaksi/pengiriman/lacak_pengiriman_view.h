// The shipment tracking dialog of a sale: its courier and receipt number go to the courier-rate
// service; the dialog shows the shipment's summary and its steps as a timeline joined by a dotted
// line, the latest step green; or, when nothing was found, an animation under the reason. Its
// result is always "<status>batal</status>", which openers ignore.
//
//   (new LacakPengiriman(*this, penjualan))->open([](std::string) {});
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>

#include <chrono>
#include <memory>
#include <string>

#include "global/modal_view.h"
#include "models/penjualan.h"
#include "screens/transaksi/pengiriman/lacak_pengiriman.h"

namespace rlottie {
class Animation;
}

// A vertical dotted line `tinggi` high and 1 wide: dashes 5 long with gaps of 5, from the top.
class DottedVerticalLine : public Gtk::DrawingArea {
 public:
  explicit DottedVerticalLine(int tinggi);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
};

// A Lottie animation of the assets, looping while it is shown; empty when the file is missing.
class AnimasiLottie : public Gtk::DrawingArea {
 public:
  AnimasiLottie(const std::string& nama_file, int sisi);
  ~AnimasiLottie() override;
  bool ada() const { return anim_ != nullptr; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  std::unique_ptr<rlottie::Animation> anim_;
  Cairo::RefPtr<Cairo::ImageSurface> frame_;
  std::chrono::steady_clock::time_point mulai_ = std::chrono::steady_clock::now();
  sigc::connection ticker_;
};

class LacakPengiriman : public Modal<std::string> {
 public:
  LacakPengiriman(Gtk::Widget& opener, const Penjualan& penjualan, KirimKurir kirim = kirim_ke_gateway_kurir);

  LacakPengirimanChangeNotifier& model() { return model_; }

 protected:
  bool on_key_release_event(GdkEventKey* event) override;

 private:
  void refresh();
  Gtk::Widget& halaman_gagal();
  Gtk::Widget& halaman_hasil();

  LacakPengirimanChangeNotifier model_;
  Gtk::Box isi_{Gtk::ORIENTATION_VERTICAL, 10};
  Gtk::Box* status_ = nullptr;  // right end of the title bar
  Gtk::Box halaman_{Gtk::ORIENTATION_VERTICAL, 0};
};
