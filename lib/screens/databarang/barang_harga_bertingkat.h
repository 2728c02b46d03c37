// The item editor's tiered prices ("Harga Bertingkat"): the item's barang_diskon rows with the
// texts of their input fields, which of them belong to the chosen unit, adding and deleting rows,
// the checks before a save and the statements the save batch takes from them.
//
// A row belongs to the unit whose name equals its `satuan` and whose factor equals its `isi`;
// rows of a unit that no longer fits the item stay in the list, hidden, and the save drops them.
// Typed texts live with their row, so they survive adding or deleting rows and any redraw.
//
// GTK-free; main-loop only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "models/barang_diskon.h"

// One unit of the item as the editor shows it now: its name and the factor typed for it (unit 1
// always 1). An empty name: the unit is not used.
struct SatuanBarang {
  std::string nama;
  double isi = 1;
};
using SatuanItem = std::array<SatuanBarang, 4>;

// A tier row and the texts of its fields.
struct IsianBertingkat {
  Barang_Diskon row;
  std::string operator_, jum1, jum2, pilihan, nilai, mulai, sampai, keterangan;
};

class HargaBertingkat {
 public:
  static const std::vector<std::string>& daftar_operator();  // "Antara", ">=", ">", "<=", "<", "="
  static const std::vector<std::string>& daftar_pilihan();   // "Harga", "Diskon Rupiah", ...

  // The item's rows of `semua` (kode = kode_barang) in list order; clears the change flag.
  void muat(const std::vector<Barang_Diskon>& semua, const std::string& kode_barang);

  std::vector<IsianBertingkat> baris;
  bool diubah = false;

  // Unit index 0..3 of "satuan_1".."satuan_4", -1 for any other text ("_BELUM_DIPILIH_").
  static int nomor_satuan(const std::string& terpilih);
  // Positions in `baris` of the rows of unit `satuan_ke` (0..3) as the units are now.
  std::vector<std::size_t> baris_satuan(int satuan_ke, const SatuanItem& satuan) const;
  // A fresh "Antara" / "Harga" row for unit `satuan_ke`; returns its position.
  std::size_t tambah(int satuan_ke, const SatuanItem& satuan, const std::string& kode_barang);
  // Removes the row at `posisi`; the rows after it move up one place.
  void hapus(std::size_t posisi);
  // Entering the tab: with only unit 1 named and no rows yet, one row for unit 1.
  void masuk_tab(const SatuanItem& satuan, const std::string& kode_barang);

  // Why the rows the save would write cannot be saved ("" when they can): Jum 2 below Jum 1 of an
  // "Antara" row, a date that is no date, "Sampai" before "Mulai".
  std::string periksa(const SatuanItem& satuan) const;

  // The statements of the save for item `kode` when `diubah` is set: the rows that do not fit a
  // unit of the item are dropped from the list first, rows with both Jum zero are not written.
  void tulis(std::vector<std::string>& perintah, const std::string& kode, const SatuanItem& satuan);
  // After tulis(): the item list's shared tier rows of this item become those written.
  void perbarui_daftar(std::vector<Barang_Diskon>& list_barang_diskon, const std::string& kode) const;

 private:
  bool cocok(const IsianBertingkat& b, const SatuanItem& satuan) const;
  bool ditulis(const IsianBertingkat& b) const;
};

// True for "" or a real calendar date "yyyy-MM-dd".
bool tanggal_sah(const std::string& s);
