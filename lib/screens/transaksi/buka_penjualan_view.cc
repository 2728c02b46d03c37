#include "screens/transaksi/buka_penjualan_view.h"

#include <gtkmm/widget.h>

#include "global/async.h"

// Until the sale entry form exists, opening it closes at once.
void tambah_edit_penjualan(Gtk::Widget& pembuka, const std::string&, const std::string&,
                           std::shared_ptr<DaftarPenjualan>, std::optional<Room>,
                           std::function<void()> selesai) {
  if (selesai) run_later(std::move(selesai));
  (void)pembuka;
}
