// The one way into the sale entry form, used by the sales list and the rooms-and-tables plan.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/cabang.h"
#include "models/grouphrgpelanggan.h"
#include "models/pelanggan.h"
#include "models/room.h"
#include "models/wilayah.h"

namespace Gtk {
class Widget;
}

// The lookup lists the opener hands to the form. Shared: the customer editor opened from the form
// puts a new customer at the head of `pelanggan`, and the opener sees it afterwards.
struct DaftarPenjualan {
  std::vector<Grouphrgpelanggan> group;
  std::vector<Provinsi> provinsi;
  std::vector<Kota> kota;
  std::vector<Kecamatan> kecamatan;
  std::vector<Pelanggan> pelanggan;
  std::vector<Cabang> cabang;
  std::vector<Room> room;
};

// Opens the sale entry form as a full page over the window of `pembuka`: the stored sale
// `no_faktur`, or a new one for "[baru]", of kind `jenis` ("SEMUA PENJUALAN" arrives as
// "PENJUALAN TOKO"), bound to `room` when given. `selesai` runs once the form has closed, and
// not at all when `pembuka` is gone by then.
void tambah_edit_penjualan(Gtk::Widget& pembuka, const std::string& no_faktur,
                           const std::string& jenis, std::shared_ptr<DaftarPenjualan> daftar,
                           std::optional<Room> room, std::function<void()> selesai);
