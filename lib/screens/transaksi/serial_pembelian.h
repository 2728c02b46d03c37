// The serial numbers a purchase brings in, one per unit, typed or scanned: what one serial must be
// to be stored as typed, how two serials of one item are told apart (as the database compares
// them), the list the serial dialog of the purchase form builds, and the reading of which of a
// purchase's serials are in stock already (the form's quick message; the save itself is refused
// by the database, pergerakan::serial_masuk).
//
// GTK-free; main-loop only.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "global/pergerakan.h"

namespace serial_pembelian {

// The width of serialnumber.sn and item_beli_serial.nomor_seri, in characters.
constexpr std::size_t kPanjangMaks = 100;

// "" when `sn` can be stored exactly as typed, else why not: empty or only blanks, a line break or
// a tab (one serial per entry), not UTF-8, longer than the column.
std::string periksa(const std::string& sn);

// How the database compares two serials of one item: case and trailing blanks do not count (it
// also takes accented letters for plain ones: the save's own check, against what is stored,
// catches those).
std::string kunci(const std::string& sn);

// The serials typed for one line: `sudah` are those of the same item on the form already.
class IsianSerial {
 public:
  explicit IsianSerial(std::vector<std::string> sudah = {}) : sudah_(std::move(sudah)) {}

  std::vector<std::string> daftar;  // in the order typed

  // Adds `teks` as typed; "" once added, else why not (periksa, or typed already).
  std::string tambah(const std::string& teks);
  void hapus(std::size_t i);

 private:
  std::vector<std::string> sudah_;
};

// One serial of one item.
struct Serial {
  std::string barang;  // item code
  std::string sn;
};
// A serial found in stock: its item's code and name, and the serial as stored.
struct DiStok {
  std::string barang, nama, sn;
};

// The query (one result "serial": item code, item name, serial) of the serials of `daftar` that
// are in stock now ("READY STOK"), but for those document `kecuali` brought in.
std::string perintah_di_stok(const std::vector<Serial>& daftar, const std::string& kecuali = "");
// Sends it and gives `done` the serials found, or the reason the read failed ("" when it did not).
void baca_di_stok(const pergerakan::KirimQuery& kirim, const std::vector<Serial>& daftar,
                  std::function<void(const std::string& gagal, std::vector<DiStok> ada)> done,
                  const std::string& kecuali = "");
// "" for none, else the message naming each: "Serial number dibawah ini sudah ada di stok" and a
// line "item name: serial" per serial.
std::string pesan_di_stok(const std::vector<DiStok>& ada);

}  // namespace serial_pembelian
