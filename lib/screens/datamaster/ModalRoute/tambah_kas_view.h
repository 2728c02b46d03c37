// The cash-account editor: creates an account or edits one of the opener's list.
#pragma once

#include <gtkmm/checkbutton.h>

#include <memory>
#include <vector>

#include "global/floating_editor_view.h"
#include "global/form/isian_view.h"
#include "models/kas.h"
#include "screens/datamaster/ModalRoute/tambah_kas.h"
#include "screens/datamaster/ModalRoute/tambah_supplier.h"

class TambahKas : public MasterEditor<Kas> {
 public:
  // As the supplier editor: `list_data` is the opener's accounts, `data_edit` a blank record for
  // a new account, else a copy of the list's.
  TambahKas(Gtk::Widget& opener, std::shared_ptr<std::vector<Kas>> list_data, bool data_baru, int index_edit,
            std::shared_ptr<Kas> data_edit, EditorSender sender = gateway_sender());

  void simpan() override;
  const sidik::Rekam* rekam_sidik() const override { return &rekam_kas(); }
  void load_data(std::shared_ptr<Kas> record);
  void resetdata();

 private:
  void sukses();
  void baca_sidik_lain(const Kas& k);

  // The balance stored after a save, or after a refusal, is being read back.
  bool membaca_saldo_ = false;
  IsianTeks kode_{"Kode Kas"}, nama_{"Nama Kas"};
  IsianAngka saldo_{"Jumlah Saldo"};
  Gtk::CheckButton default_toko_{"Default Penjualan"}, default_pembelian_{"Default Pembelian"},
      default_return_pembelian_{"Default Return Pembelian"}, default_service_{"Default Transaksi Service"},
      kasreal_{"Kas Real"};
};
