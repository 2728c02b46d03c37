// What the item screens send and decode besides the page load: the spreadsheet export, the
// package editor's components and save, and the item settings.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sigc++/signal.h>

#include "global/async.h"
#include "global/sender.h"
#include "global/server.h"
#include "global/sidik.h"
#include "global/sql.h"
#include "models/barang.h"
#include "screens/datamaster/ChangeNotifier/master_data_export.h"

class DataBarangChangeNotifier;

namespace export_barang {

// The 60 cells of one item under the export's captions, each the column the import fills from it
// (NAMA_SAT_2..4 the units' names; DISKON, DISKON_PARTAI and DISKON_CABANG empty, as nothing
// reads those columns), so that an exported file imports back to the same rows. `kode_supplier`
// is the item's supplier code, which the item rows of the list do not carry.
export_master::Baris baris(const Barang& b, const std::string& kode_supplier);

// The export request for the list's unpaged statement: the items, their branch stock (web mode;
// "select 0" elsewhere) and their supplier codes.
std::string envelope(const std::string& sql_utama);

// The rows of a reply to envelope(), one per item in reply order. Throws std::runtime_error with
// the text to show when the reply is no usable answer.
std::vector<export_master::Baris> baca_reply(const std::string& reply, const std::string& jenispenjualan);

// The list's export: asks, decodes, builds the workbook and hands it to export_master::simpan().
// A failure lands in the notifier's pesan_error / ada_error.
void jalankan(DataBarangChangeNotifier& n);

}  // namespace export_barang

namespace paket_barang {

// The components of a package, "item_barang" rows in the order they were stored.
std::string komponen_envelope(const std::string& kode);
std::vector<Item_Barang> baca_komponen(const std::string& reply);

// A picked item as a new component: quantity 1, its shop price, no cost.
Item_Barang komponen_dari(const Barang& b);

// The package record a save puts into the list.
Barang record_paket(const std::string& kode, const std::string& nama, const std::string& harga_teks);

// The save batch: the package row (insert, or update keyed by the loaded code), then its
// components rewritten under the entered code, and, when the code changed, none left under the
// loaded one. A code that stored documents (or stock, serial or another package's rows) name is
// not changed: the batch is refused whole, and its checks say why.
// An edit starts with the package as the editor loaded it (`sidik`, rekam_paket): changed on
// another workstation since, the batch is refused and stores nothing. `dikirim_lagi`: the
// editor's last save lost its answer (sidik::harus_sama).
sql::Batch perintah_simpan(bool baru, const std::string& kode_lama, const Barang& paket,
                           const std::vector<Item_Barang>& komponen, const std::string& sidik = "",
                           bool dikirim_lagi = false);

// What a package's fingerprint is made of: what its editor writes, the row and its components.
const sidik::Rekam& rekam_paket();

class TambahBarangPaketChangeNotifier;
// "" when the package may be saved, else why not: a save already on its way, components not
// (yet) loaded, no code, a price typed that does not read, a component whose quantity is no
// number above 0.
std::string periksa_simpan(const TambahBarangPaketChangeNotifier& n, const std::string& kode, const std::string& harga_teks);

// The component state of the package editor.
class TambahBarangPaketChangeNotifier {
 public:
  TambahBarangPaketChangeNotifier(const std::string& kode_lama, EditorSender kirim);
  std::vector<Item_Barang> komponen;
  bool isloading = false;
  std::string pesan_error;      // the last failed load
  bool komponen_dimuat = false; // the components are those stored (a save would rewrite them)
  bool sedang_simpan = false;   // a save is on its way
  // The stored package's fingerprint, read with its components, and again after a save.
  std::string sidik;
  bool jawaban_hilang = false;  // the last save went out and its answer was lost
  // Reads the fingerprint of package `kode` as stored now (after a save).
  void baca_sidik(const std::string& kode);
  double left_ = 0, top_ = 0, geser_x = 0, geser_y = 0;
  void set_isloading(bool v);  // notifies
  void set_left(double v);     // notifies
  void buka_data(const std::string& kode);
  sigc::signal<void()>& signal_changed() { return changed_; }
  void notifyListeners() { changed_.emit(); }

 private:
  EditorSender kirim_;
  Lifetime lifetime_;
  sigc::signal<void()> changed_;
};

}  // namespace paket_barang

namespace setup_barang {

// The caption of the switch that keeps shop and warehouse stock apart (dual_stok), as the settings
// dialog shows it and as the forms that need it name it.
inline constexpr const char* kDualStok = "Master barang dual stok (toko + gudang)";

struct Pilihan {
  bool kode_barang_otomatis = false;
  bool aktifkan_penjualan_partai = false;
  bool aktifkan_penjualan_cabang = false;
  bool aktifkan_penjualan_lain = false;
  bool dual_stok = false;
};

// The configuration values as they stand now.
Pilihan sekarang();
// Writes the five switches into [masterbarang] of config.ini and into the running values.
// `done` gets "" or the reason the file was not written.
void simpan(const Pilihan& p, std::function<void(const std::string& error)> done = {});

}  // namespace setup_barang
