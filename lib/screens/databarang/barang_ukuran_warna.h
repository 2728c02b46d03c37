// The item editor's stock per size and colour ("Ukuran & Warna"): the item's
// stok_per_ukuran_warna rows, the entry row and its six checks, editing and deleting rows, the
// stock sums the item's (or a branch's) stock follows, new sizes and colours, and the statements
// the save batch takes from them.
//
// GTK-free; main-loop only.
#pragma once

#include <string>
#include <vector>

#include "global/rujukan.h"
#include "global/sql.h"
#include "models/serial_number.h"
#include "models/stok_per_ukuran_warna.h"

class UkuranWarnaBarang {
 public:
  // The item's rows of `semua` in list order, with the lookup lists; clears the new sizes and
  // colours, the entry row and the change flag.
  void muat(const std::vector<Stok_Per_Ukuran_Warna>& semua, const std::string& kode_barang,
            const std::vector<std::string>& ukuran, const std::vector<std::string>& warna, bool aktif);

  std::vector<Stok_Per_Ukuran_Warna> baris;
  // The rows as read from the database: a row's stock typed over its figure here is written as
  // typed while the row still holds this figure; the rows that were not changed are left alone.
  std::vector<Stok_Per_Ukuran_Warna> asal;
  bool aktif = false;   // stok_by_ukuran_warna
  bool diubah = false;  // the rows changed: the save rewrites them
  // The editor's last save lost its answer: a row already at the figure typed passes the check.
  bool dikirim_lagi = false;
  std::vector<std::string> list_ukuran, list_warna;
  std::vector<std::string> list_ukuran_baru, list_warna_baru;

  // The entry row.
  std::string ukuran_input, warna_input, kd_cabang_input;
  std::string toko_input, gudang_input, harga_input;

  // Turning the feature off is refused while rows exist: returns the refusal, "" when done.
  std::string set_aktif(bool nilai);
  // The entry row as a new row, after the six checks (the first failure's text is returned and
  // nothing is added). On success the three number inputs are emptied.
  std::string tambah(const std::string& kode_barang, bool web);
  // Row edits from typed text (0 for unreadable text).
  void set_toko(std::size_t i, const std::string& teks);
  void set_gudang(std::size_t i, const std::string& teks);
  void set_harga(std::size_t i, const std::string& teks);
  // Deletes row i with its serials that are still in stock (same size, colour and branch); when
  // serials went, `serial_diubah` is set so that the save really deletes them.
  void hapus(std::size_t i, std::vector<SerialNumber>& serial, bool& serial_diubah);
  // A size or colour typed as new: replaces an entry equal to it ignoring case (in the list and
  // among the new ones), is chosen in the entry row and is written to its lookup table by the
  // save. Empty text changes nothing.
  void ukuran_baru(const std::string& teks);
  void warna_baru(const std::string& teks);

  // Sum of toko ("TOKO"), gudang ("GUDANG") or both (anything else) over all rows, or over the
  // rows of one branch.
  double total(const std::string& lokasi) const;
  double total_cabang(const std::string& lokasi, const std::string& kd_cabang) const;
  // READY STOK serials of row i at "TOKO" or "GUDANG".
  static double serial_baris(const Stok_Per_Ukuran_Warna& r, const std::string& lokasi,
                             const std::vector<SerialNumber>& serial, bool web);

  // The item's rows as the database holds them now, as both the rows shown and their origin.
  void muat_stok(const std::vector<Stok_Per_Ukuran_Warna>& rows);
  // After a refused save: `rows` as stored now become the origin. A row whose stock moved since it
  // was shown (or that was made meanwhile) shows its stock as stored, in place of what was typed;
  // a row that did not move keeps what was typed, a row gone is dropped, a row this editor makes
  // or removed stays so. Returns the rows that moved, named with their stock as stored.
  std::vector<std::string> muat_tersimpan(const std::vector<Stok_Per_Ukuran_Warna>& rows, bool web);

  // The statements of the save (rows when `diubah` is set; new sizes and colours always), after
  // the checks of `pemeriksaan`: a new row is made (unless a row of its size and colour was made
  // meanwhile) with the stock typed, a removed one is deleted (with `aktif`, the item's and its
  // branch's stock first put right by what documents moved on it since it was read), a changed
  // one gets the stock typed over its shown figures (its price and picture as they stand); an
  // unchanged row and a figure left as shown are not written.
  void tulis(std::vector<std::string>& perintah, const std::string& kode, bool web) const;
  // Whether `tulis` moves stock (of the rows of branch `kd_cabang` only, when given): a row's
  // stock changed, a new row with stock, or a row removed that the item's stock follows.
  bool ubah_stok(bool web, const std::string* kd_cabang = nullptr) const;
  // The checks tulis() writes before the rows, which a refused save reads again to say which
  // stopped it: that every row whose stock was typed over still holds the figures shown (a row
  // the editor makes: none or 0; `dikirim_lagi`: or the figures typed), read locked; and (outside
  // mode "web", where the branch command makes the row again) what keeps a size and colour this
  // editor dropped from being deleted: a stored sale, purchase or stock transfer naming the item
  // in it, whose delete gives its stock back to that row.
  std::vector<sql::Batch::Pemeriksaan> pemeriksaan(const std::string& kode, bool web) const;
  // The outlets (mode "web") of the rows `tulis` makes, named to the save's check of what it names.
  void sebut_cabang(rujukan::Periksa& cek, bool web) const;
  void perbarui_daftar(std::vector<Stok_Per_Ukuran_Warna>& list_stok_per_ukuran_warna, const std::string& kode) const;
};
