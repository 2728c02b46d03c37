// The supplier search `CariSupplier`: suppliers by code or name, one chosen or several with
// multiple selection, in a full-window picker over the supplier list kind (the party search of
// cari_pihak_view.h). The report screens pass the codes chosen so far, which are highlighted.
// Enter or "Pilih" returns the selected suppliers in the order they were chosen (empty when none
// is selected); "Exit" or Escape returns nothing.
//
//   auto* cari = new CariSupplier(*this, kode_dipilih);
//   cari->open(lifetime_.guard([this](std::optional<std::vector<Supplier>> s) { ... }));
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "models/supplier.h"
#include "screens/transaksi/cari_pihak_view.h"

class CariSupplier : public CariPihak<JenisSupplier> {
 public:
  CariSupplier(Gtk::Widget& context, std::vector<std::string> kode_dipilih);
  // With a list engine made elsewhere (tests).
  CariSupplier(Gtk::Widget& context, std::unique_ptr<MasterDataChangeNotifier> notifier);

 protected:
  void menu_dipilih(const std::string& kunci) override;
  void isi_menu() override;

 private:
  bool menu_ada_ = false;
};
