#include "screens/datamaster/ModalRoute/setup_supplier_view.h"

#include "global/config.h"

SetupSupplier::SetupSupplier(Gtk::Widget& context, bool flag)
    : SetupKodeOtomatis(context,
                        {"Setup Supplier", "Pengaturan saat tambah/edit supplier", "Tambah baru, kode supplier otomatis",
                         "mastersupplier", "kode_supplier_otomatis", &kode_supplier_otomatis},
                        flag) {}
