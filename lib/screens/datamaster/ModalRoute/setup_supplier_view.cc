/*
 * Supplies the supplier texts, config key and flag to the shared switch dialog, and opens the
 * customer or supplier dialog according to the list's kind.
 */
#include "screens/datamaster/ModalRoute/setup_supplier_view.h"

#include "global/config.h"

SetupSupplier::SetupSupplier(Gtk::Widget& context, bool flag)
    : SetupKodeOtomatis(context,
                        {"Setup Supplier", "Pengaturan saat tambah/edit supplier", "Tambah baru, kode supplier otomatis",
                         "mastersupplier", "kode_supplier_otomatis", &kode_supplier_otomatis},
                        flag) {}

void buka_setup(Gtk::Widget& list, const std::string& jenis) {
  // Stays null for any other `jenis`, and then nothing opens.
  SetupKodeOtomatis* dialog = nullptr;
  if (jenis == "pelanggan") dialog = new SetupPelanggan(list, kode_pelanggan_otomatis);
  if (jenis == "supplier") dialog = new SetupSupplier(list, kode_supplier_otomatis);
  if (dialog) dialog->open([](bool) {});
}
