// The supplier editor: creates a supplier or edits one of the opener's list.
#pragma once

#include <memory>
#include <vector>

#include "global/floating_editor_view.h"
#include "global/form/isian_view.h"
#include "models/supplier.h"
#include "screens/datamaster/ModalRoute/tambah_supplier.h"

class TambahSupplier : public MasterEditor<Supplier> {
 public:
  // `list_data`: the opener's suppliers; a saved new supplier goes to its top, a saved edit back
  // to `index_edit`. `data_edit`: a blank record for a new supplier, else a copy of the list's.
  TambahSupplier(Gtk::Widget& opener, std::shared_ptr<std::vector<Supplier>> list_data, bool data_baru,
                 int index_edit, std::shared_ptr<Supplier> data_edit, EditorSender sender = gateway_sender());

  void simpan() override;
  const sidik::Rekam* rekam_sidik() const override { return &rekam_supplier(); }
  void load_data(std::shared_ptr<Supplier> record);
  void resetdata();

 private:
  TambahSupplierChangeNotifier& tambahSupplierChangeNotifier();
  void sukses();

  IsianTeks kode_{"Kode Supplier"}, nama_{"Nama Supplier"}, alamat_{"Alamat Supplier (Baris 1)"},
      alamat2_{"Alamat Supplier (Baris 2)"}, kota_{"Kota"}, telp_{"Telp"}, fax_{"Fax"}, email_{"Email"},
      npwp_{"No. NPWP"};
  IsianAngka hutang_{"Saldo Hutang"}, deposit_{"Saldo Deposit Giro"};
};
