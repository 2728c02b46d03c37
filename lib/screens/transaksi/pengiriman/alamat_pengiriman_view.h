// The delivery address form: a free-text detail address and a province, city and district from
// the courier-rate service's regions. "Simpan" returns them once all three are chosen; the back
// arrow and Escape return nothing (nullopt), after a question when the user changed the address.
// Nothing is written to the database here.
//
//   auto* form = new AlamatPengiriman(*this, p.alamatpengiriman, tujuan.province_id, tujuan.city_id,
//                                     tujuan.subdistrict_id);
//   form->open(lifetime_.guard([this](std::optional<AlamatTerpilih> hasil) { ... }));
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/textview.h>

#include <optional>
#include <string>

#include "global/form/isian_view.h"
#include "global/modal_view.h"
#include "screens/transaksi/pengiriman/alamat_pengiriman_change_notifier.h"

class AlamatPengiriman : public Modal<std::optional<AlamatTerpilih>> {
 public:
  AlamatPengiriman(Gtk::Widget& opener, const std::string& alamat, const std::string& province_id,
                   const std::string& city_id, const std::string& subdistrict_id, EditorSender sender = gateway_sender());

  AlamatPengirimanChangeNotifier& model() { return model_; }
  // Closes with the address and the chosen region; does nothing while a choice is missing.
  void simpan();

 protected:
  bool on_key_release_event(GdkEventKey* event) override;

 private:
  void refresh();
  void batal();

  AlamatPengirimanChangeNotifier model_;
  std::string alamat_awal_;
  Gtk::Box isi_{Gtk::ORIENTATION_VERTICAL, 10};
  Gtk::TextView alamat_;
  IsianPilihan provinsi_{"Propinsi"}, kota_{"Kota"}, kecamatan_{"Kecamatan"};
  bool mengisi_ = false;  // refilling the drop-downs: their changes are not the user's
  bool wilayah_dipilih_ = false;  // the user chose a region
};
