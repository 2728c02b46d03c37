// The item editor's serial numbers ("Serial Number"): the item's serials, the six filters, the
// required and entered counts, adding a scanned serial with its checks, deleting one, the
// shortfall check of the save, setting a size-and-colour stock from its serial count, and the
// statements the save batch takes from them.
//
// A serial number is unique per item: the same text (case and trailing blanks aside, as the
// database compares serials when a sale or a transfer finds one by `sn`) is refused whatever its
// state. The table itself has no unique key, since a purchase stores serials that exist already.
//
// GTK-free; main-loop only.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "global/global.h"
#include "global/rujukan.h"
#include "global/sql.h"
#include "models/serial_number.h"
#include "models/stok_di_cabang.h"
#include "screens/databarang/barang_ukuran_warna.h"

// What the counts read of the rest of the editor.
struct KonteksSerial {
  bool web = false;                                   // connection mode "web"
  const UkuranWarnaBarang* uw = nullptr;              // sizes and colours (their `aktif` switch too)
  std::string kode;                                   // the item-code field
  std::string toko, gudang;                           // the item's stock fields
  // A stock field as read (0 for a text that does not read: the editor refuses to save it).
  static double stok(const std::string& teks) { return baca_ketikan(teks).nilai.value_or(0); }
  const std::vector<StokDiCabang>* stok_cabang = nullptr;  // the working branch stock (web mode)
  bool ukuran_warna() const { return uw && uw->aktif; }
};

class SerialBarang {
 public:
  static constexpr std::size_t kPanjangMaks = 100;  // the width of serialnumber.sn

  // The item's serials of `semua` in list order; filters back to their defaults, change flag off.
  void muat(const std::vector<SerialNumber>& semua, const std::string& kode_barang, bool aktif);

  std::vector<SerialNumber> list;
  bool aktif = false;   // the item has serial numbers
  bool diubah = false;  // the serials changed: the save rewrites the READY STOK ones
  std::string filter_cabang = "--", filter_lokasi = "SEMUA", filter_ukuran = "SEMUA", filter_warna = "SEMUA",
              filter_status = "SEMUA", filter_transaksi = "SEMUA";

  // Stores a filter choice; an empty choice means every value ("SEMUA", "--" for the branch).
  void set_filter(std::string& filter, const std::string& nilai) const;
  void set_filter_cabang(const std::string& kode) { filter_cabang = kode.empty() ? "--" : kode; }

  // Turning serials off is refused while serials are listed: returns the refusal, "" when done.
  std::string set_aktif(bool nilai);

  double sudah_diisi(const std::string& L, const std::string& U, const std::string& W, const std::string& B,
                     const KonteksSerial& k) const;
  double diperlukan(const std::string& L, const std::string& U, const std::string& W, const std::string& B,
                    const KonteksSerial& k) const;
  // The two counts for the current filters.
  double sudah_diisi(const KonteksSerial& k) const;
  double diperlukan(const KonteksSerial& k) const;
  // With sizes and colours on and no serial missing for the current filters: the new-serial field
  // takes no input.
  bool lengkap(const KonteksSerial& k) const;

  // Positions in `list` of the serials that pass the filters.
  std::vector<std::size_t> tampil(bool web) const;

  // Adds `teks` at the filtered location (and size, colour and branch) after the checks; returns
  // the first refusal, "" when added. `fokus_ulang` is set when the field should take the focus
  // back after the refusal (a duplicate).
  std::string tambah(const std::string& teks, const KonteksSerial& k, const std::string& tanggal,
                     bool* fokus_ulang = nullptr);
  // After a serial was added without sizes and colours: the stock the filtered location should
  // show, when the entered serials now exceed it; -1 otherwise.
  double stok_mengikuti(const KonteksSerial& k) const;
  // Deletes the serial at `posisi` of `list` (READY STOK only).
  void hapus(std::size_t posisi);

  // The save's check: "" when no serial is missing, else the message text.
  std::string kurang(const KonteksSerial& k) const;

  // "atau, Update stok ukuran & warna otomatis": the question for the current filters, "" when the
  // filters name no single size-and-colour row at "TOKO" or "GUDANG".
  std::string pertanyaan_update_stok(const KonteksSerial& k) const;
  // YES to it: the matching row takes the entered count; the rows are marked changed.
  bool update_stok(UkuranWarnaBarang& uw, const KonteksSerial& k) const;

  // The first statement of the save when `diubah` is set, before the item's stock rows are read
  // or written (the order a sale takes a serial and then its stock in): the ready serials this
  // editor dropped or changed are still where it loaded them and named by no document.
  void periksa_di_tempat(std::vector<std::string>& perintah, const std::string& kode) const;
  // The statements of the save when `diubah` is set: the ready serials deleted and added here,
  // the serials added after the check of `pemeriksaan`.
  // `ukuran_warna_kolom`: the database has ukuran / warna on serialnumber.
  void tulis(std::vector<std::string>& perintah, const std::string& kode, bool web, bool ukuran_warna_kolom) const;
  // The checks of the save, which a refused save reads again: a ready serial this editor dropped
  // (or changed) that was sold, moved or deleted since it loaded, or that a stored purchase, sale or
  // stock transfer names (its delete looks for it where it left it), and a serial it adds that
  // came into stock meanwhile (a purchase on another workstation). periksa_di_tempat() writes the
  // first two in one statement, tulis() the last right before its insert.
  std::vector<sql::Batch::Pemeriksaan> pemeriksaan(const std::string& kode) const;
  // The outlets (mode "web") of the serials `tulis` adds, named to the save's check of what it names.
  void sebut_cabang(rujukan::Periksa& cek) const;
  void perbarui_daftar(std::vector<SerialNumber>& list_serialnumber, const std::string& kode) const;

 private:
  // A ready serial as the editor read it (the save neither deletes nor adds it).
  bool seperti_dimuat(const SerialNumber& s) const;
  std::optional<sql::Batch::Pemeriksaan> pemeriksaan_dibuang(const std::string& kode) const;
  // The stored ready serials the save deletes (dropped or changed), by serial.
  std::vector<const SerialNumber*> dibuang_urut() const;
  // Any of them no longer in stock where the editor read it, its rows read locked; and, read again
  // after a refusal, each of them sold, moved or gone.
  std::string kondisi_di_tempat(const std::string& kode) const;
  std::vector<sql::Batch::Pemeriksaan> pemeriksaan_di_tempat(const std::string& kode) const;
  std::optional<sql::Batch::Pemeriksaan> pemeriksaan_ditambah(const std::string& kode) const;
  std::unordered_map<std::string, SerialNumber> asal_;  // the ready serials as loaded, by their compared form
  int cari_baris(const UkuranWarnaBarang& uw, const KonteksSerial& k) const;
  // The stored ready serials the save deletes (those dropped, and those changed, which it writes
  // again), as a list for IN; `hapus` gets the serials dropped from the tab altogether.
  std::string dibuang(std::vector<std::string>* hapus) const;
};
