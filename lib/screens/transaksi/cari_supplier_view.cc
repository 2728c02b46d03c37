/*
 * Fits the party picker to suppliers, whose menu is a single fixed entry without a filter behind
 * it.
 */
#include "screens/transaksi/cari_supplier_view.h"

namespace {

constexpr const char* kSemua = "Semua Supplier";

}  // namespace

CariSupplier::CariSupplier(Gtk::Widget& context, std::vector<std::string> kode_dipilih)
    : CariSupplier(context, std::make_unique<MasterDataChangeNotifier>(
                                "supplier", MasterDataOpsi{.data_inputed = std::move(kode_dipilih),
                                                           .reload_data = true})) {}

CariSupplier::CariSupplier(Gtk::Widget& context, std::unique_ptr<MasterDataChangeNotifier> engine)
    : CariPihak(context, std::move(engine),
                {"Cari Supplier", "Cari kode atau nama supplier (CTRL + f)", "supplier", "kode_nama"}) {
  // The base constructor cannot call this virtual method of the derived class, so it is called
  // here.
  isi_menu();
}

void CariSupplier::isi_menu() {
  // one entry, always the current one: suppliers have no groups
  if (menu_ada_) return;
  // The base calls isi_menu() again after each load, and this flag keeps the menu from being
  // rebuilt.
  menu_ada_ = true;
  frame().set_menu({{kSemua, kSemua}}, kSemua);
}

// There is no filter to change, so the entry just reloads with the current search.
void CariSupplier::menu_dipilih(const std::string&) { muat_ulang(); }
