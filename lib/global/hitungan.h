// A figure counted and typed over a stored one that documents move (a cash balance, an item's
// stock): the check by which a save stores it as typed only while the stored figure is still the
// one the form showed.
//
// Documents booked while the form was open move the stored figure; a count typed after them is
// then no longer a correction of what is stored, and writing it (or its difference from what the
// form showed) would undo them or count them twice. The save's request reads the rows locked and
// stops when a figure moved, so the form can show the stored one before the user counts again.
//
//   hitungan::tolak_bila_berubah(b, {"kas", sql::sama("kode", kode)}, {{"saldo", {}, 500000, 590000}},
//                                dikirim_lagi, "Saldo Kas K1 sudah berubah ...");
//   b.tambah(sql::update("kas", {{"saldo", 590000}}, sql::sama("kode", kode)));
//
// GTK-free.
#pragma once

#include <string>
#include <vector>

#include "global/sql.h"

namespace hitungan {

// The rows of one table among which the figures are.
struct Tabel {
  std::string nama;                  // "stok_per_ukuran_warna"
  std::string syarat;                // an SQL condition for those rows: "kode_barang='K1'"
  std::vector<std::string> kunci{};  // the columns naming one of them; none where `syarat` names one row
};

// One figure the user typed over the one the form showed.
struct Angka {
  std::string kolom;               // "toko"
  std::vector<std::string> kunci;  // the row's values of the table's key columns, in their order
  double dimuat = 0;               // as the form showed it
  double diketik = 0;              // as typed
  bool ada = true;                 // the form showed the row stored; false: a row it makes, shown as 0
};

// The SQL condition that holds when a figure's row no longer holds the figure shown (nor, when
// `dikirim_lagi`, the one typed): a row shown as stored is gone or moved; a row the form makes
// is there with another figure than 0. Its reads lock the rows they read. "" for no figure.
//
// `dikirim_lagi`: the form's last save lost its answer and may be stored, so a figure already at
// what was typed passes too; written again as typed, it is stored once.
std::string berubah(const Tabel& t, const std::vector<Angka>& angka, bool dikirim_lagi);

// The check `berubah` as a statement of `b` (nothing for no figure), refusing with `pesan`.
void tolak_bila_berubah(sql::Batch& b, const Tabel& t, const std::vector<Angka>& angka, bool dikirim_lagi,
                        std::string pesan);

}  // namespace hitungan
