/*
 * Shows the two sale rules as switches and stores them on request. The panel works on its own
 * copies, taken from the running program when it opens; simpandata sends them to the server, and
 * only a successful reply carries them into the program's globals.
 */
#include "screens/transaksi/setup_penjualan_view.h"

#include <gtkmm.h>

#include "global/gaya_view.h"
#include "global/global.h"
#include "global/keluarkanpesan_view.h"
#include "global/login_values.h"
#include "global/server.h"
#include "global/theme_view.h"
#include "screens/datamaster/ModalRoute/setup_pelanggan_view.h"
#include "screens/transaksi/transaksi_penjualan.h"

// dibawah_modal is a permission derived from proteksi_harga_jual; simpandata converts it back
// through setup_penjualan::proteksi before setting that global.
SetupPenjualan::SetupPenjualan(Gtk::Widget& context)
    : ModalDialogRoute(context),
      stok_minus(stok_boleh_minus),
      dibawah_modal(setup_penjualan::boleh_dibawah_modal(proteksi_harga_jual)) {
  auto& kartu = bingkai_setup(*this, "Setup Penjualan",
                              "<span foreground=\"" + aksi_hijau().hexRgb() + "\" size=\"16pt\" weight=\"bold\"><u>" +
                                  teks_markup("Pengaturan saat transaksi penjualan") + "</u></span>",
                              [this] { simpandata(); }, [this] { close(true); });
  // The handler copies the pointer `flag`, which leads to a member of the panel, so it stays valid
  // after the loop's tuples are gone.
  for (auto [caption, sw, flag] : {std::tuple{"Boleh jual barang saat stok tidak cukup", &stok_minus_, &stok_minus},
                                   std::tuple{"Boleh jual harga dibawah modal", &dibawah_modal_, &dibawah_modal}})
    baris_switch(kartu, caption, *sw, caption, *flag, [flag](bool on) { *flag = on; });
}

SetupPenjualan::~SetupPenjualan() = default;

void SetupPenjualan::simpandata() {
  if (!f_level) {
    keluarkanpesan(*this, "Error", "Setup penjualan hanya untuk pengguna dengan hak akses Setting");
    return;
  }
  // Fixed at the moment of sending: a switch flipped while the reply is awaited changes neither
  // what is stored nor what the globals receive.
  const bool minus = stok_minus, modal = dibawah_modal;
  auto tampilkan = lifetime_.guard([this](const Reply& reply) {
    if (reply.ok)
      keluarkanpesan(*this, "Sukses", "Simpan data sukses");
    else
      keluarkanpesan(*this, "Error", reply.teks_gagal());
  });
  // This callback does not capture the panel itself; only tampilkan, which needs it as the parent
  // of the message, is tied to its lifetime.
  sendtoServer(setup_penjualan::perintah_simpan(minus, modal), true, [minus, modal, tampilkan](const Reply& reply) mutable {
    // the running program follows the stored rules, also after the panel has gone; a refused
    // save leaves both as they were
    if (reply.ok) {
      stok_boleh_minus = minus;
      proteksi_harga_jual = setup_penjualan::proteksi(modal);
    }
    tampilkan(reply);
  });
}
