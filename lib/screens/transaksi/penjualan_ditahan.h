// Sales held at the till ("Hold"): the cashier parks the open sale on this workstation to serve
// the next customer and takes it back later. Parked sales live in one file beside config.ini
// (penjualan_ditahan.json, readable by its user only), so they outlast a restart. A parked sale
// reserves no invoice number and moves no stock or cash: only the save of the sale it was taken
// back into does.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "models/pelanggan.h"
#include "models/room.h"
#include "screens/transaksi/tambah_penjualan.h"

namespace penjualan_ditahan {

struct Ditahan {
  std::string id;     // unique on this workstation
  std::string waktu;  // when it was parked, "yyyy-MM-dd HH:mm:ss"
  std::string operator_;
  // the sale's header as the form held it
  std::string jenis, lokasi_cabang, pelanggan, nama_pelanggan, keterangan, cara_bayar, sales, agen;
  std::string diskon = "0", tipe_diskon_global = "PERSEN";
  double diskon_rupiah = 0, jt = 0, ppn_persen = 0;
  std::string teks_tax, teks_diskon_persen, teks_diskon_rupiah;
  std::optional<Room> meja;  // the room or table it was entered for
  nlohmann::json baris = nlohmann::json::array();   // TambahPenjualanChangeNotifier::baris_ditahan
  nlohmann::json serial = nlohmann::json::array();  // ...::serial_ditahan
  double jumlah = 0;                                // the total it showed, for the list
};

// The open sale of the form as a parked one (id and time from the clock).
Ditahan dari_form(const TambahPenjualanChangeNotifier& m, const layar_penjualan::Layar& l,
                  const std::optional<Room>& meja);
// Its header back into the form (the lines come back through ambil_ditahan). `pelanggan`: the
// customers the form knows; a parked customer no longer among them stays out (the sale comes back
// without a customer) and the text returned names it, else "".
std::string ke_form(const Ditahan& d, TambahPenjualanChangeNotifier& m, layar_penjualan::Layar& l,
                    const std::vector<Pelanggan>& pelanggan);

nlohmann::json ke_json(const Ditahan& d);
Ditahan dari_json(const nlohmann::json& j);

// The file of this workstation's parked sales.
std::string path();

// File work runs on one worker, in the order asked; the replies come on the main loop. A missing
// file is no parked sale; an unreadable one is an error, and nothing is written over it.
void baca(std::function<void(std::vector<Ditahan>, std::string error)> done);
void tambah(Ditahan d, std::function<void(std::string error)> done);
// Removing a parked sale that is no longer there is an error: it has been taken back already.
void hapus(std::string id, std::function<void(std::string error)> done);

}  // namespace penjualan_ditahan
