// The purchase list (menu key "pembelian"): the document list of the purchase kind (period and,
// in mode "web", branch; totals with the paid and open amounts; "Data baru" by insert_f_pembelian
// and "Hapus data" by hapus_f_pembelian, no editing). A delete gives everything the purchase moved
// back in one batch ("DELETE PEMBELIAN_BARANG#<code>" per purchase). "Data baru" opens the
// purchase form, after which the list reloads.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "screens/transaksi/daftar_dokumen_view.h"

class TransaksiPembelian : public DaftarDokumen {
 public:
  // How the list opens the purchase form over itself; `selesai` runs once the form has closed.
  using BukaForm = std::function<void(Gtk::Widget& pembuka, const JenisPembelian& j, std::function<void()> selesai)>;

  TransaksiPembelian();
  // With a notifier and a form opener made elsewhere (tests).
  TransaksiPembelian(std::unique_ptr<MasterDataChangeNotifier> notifier, BukaForm buka_form);

 protected:
  // Enter on the grid with nothing typed does nothing: a purchase is never edited.
  void enter_tanpa_ketik() override {}

 private:
  BukaForm buka_form_;
};

// The statements deleting these purchases, in the given order.
std::string perintah_hapus_pembelian(const std::vector<std::string>& kode);
