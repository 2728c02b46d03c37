// The customer search `CariPelanggan`: customers by name, narrowed to one price group, one chosen
// or several with multiple selection, in a full-window picker over the customer list kind (the
// party search of cari_pihak_view.h). The caller's chosen codes are highlighted. Enter or "Pilih"
// returns the selected customers in the order they were chosen (empty when none is selected);
// "Exit" or Escape returns nothing.
//
//   auto* cari = new CariPelanggan(*this, kode_dipilih);
//   cari->open(lifetime_.guard([this](std::optional<std::vector<Pelanggan>> p) { ... }));
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "models/pelanggan.h"
#include "screens/transaksi/cari_pihak_view.h"

class CariPelanggan : public CariPihak<JenisPelanggan> {
 public:
  CariPelanggan(Gtk::Widget& context, std::vector<std::string> kode_dipilih);
  // With a list engine made elsewhere (tests).
  CariPelanggan(Gtk::Widget& context, std::unique_ptr<MasterDataChangeNotifier> notifier);

  void pilih_group(const std::string& kode);  // "" = every customer

 protected:
  void menu_dipilih(const std::string& kunci) override;
  void isi_menu() override;

 private:
  std::size_t group_tampil_ = std::size_t(-1);  // the menu as last drawn: groups and highlight
  std::string filter_tampil_;
};
