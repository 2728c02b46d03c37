// The item search `CariBarang` and its two pickers, as plain state: what each caller passes, the
// query model the search drives, how a picked item is completed, and the size-and-colour and
// serial-number pickers' queries and lists. The windows (cari_barang_view) only draw this.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sigc++/signal.h>

#include "global/async.h"
#include "global/konteks.h"
#include "models/barang_inputed.h"
#include "models/barang.h"
#include "models/stok_per_ukuran_warna.h"
#include "screens/databarang/data_barang_change_notifier.h"
#include "screens/databarang/data_barang_ops.h"

namespace cari_barang {

// Opening with this search text starts with an empty search and the focus in the search field.
inline constexpr const char* kAutoFokusCari = "--auto--fokus--cari";
// The report screens' price group: no sub-picker ever opens.
inline constexpr const char* kSnDisableView = "__SN_DISABLE_VIEW__";

// The seven arguments of the item search, in the callers' order.
struct Argumen {
  std::string keycari;                     // 1: search text, or kAutoFokusCari
  std::string kode_cabang;                 // 2
  std::string lokasi_stok = "toko";        // 3: "toko", "TOKO" or "GUDANG"
  std::string kdgrouphrg;                  // 4: "", a price group, or kSnDisableView
  std::string jenis;                       // 5: sale kind, "PEMBELIAN", "MUTASIBARANG" or "SEMUA"
  std::vector<BarangInputed> barang_inputed;  // 6
  std::vector<SnInputed> sn_inputed;          // 7
};

// The search text the model starts with (the marker means none).
std::string keycari_awal(const std::string& keycari);
// The search's own query model for these arguments, loading at once.
std::unique_ptr<DataBarangChangeNotifier> buat_model(const Argumen& a, DataBarangChangeNotifier::Sender sender = nullptr);

// Whether the location popup shows for a mode.
bool popup_lokasi(const std::string& jenis);
// The categories of `semua` that occur as the category of an item of the page, in list order.
std::vector<std::string> kategori_tampil(const std::vector<std::string>& semua, const std::vector<Barang>& page);

// What picking an item does next. A purchase picks no serials: the ones it buys are new, and the
// purchase form asks for them.
enum class Langkah { selesai, pilih_ukuran_warna, pilih_serial };
Langkah langkah_pilih(const Barang& b, const Argumen& a);

// A size and colour's own price `harga` (its row's at the outlet) as the price of the sale kind
// `jenis` for the item's base unit. A size and colour without a price of its own (0) sells at the
// item's price of that kind, never at 0.
void harga_varian(Barang& b, const std::string& jenis, double harga);

// The item as the search hands it back: its stock side, its tier rows and, after a size and colour
// choice, that choice (with the row's price for the four sale kinds, harga_varian) and its
// serials; after a serial choice, the serials.
Barang lengkapi(Barang b, const std::string& lokasi, const std::vector<Barang_Diskon>& diskon, const std::string& jenis,
                const Stok_Per_Ukuran_Warna* ukuran_warna, const std::vector<SerialNumber_Lokasi>* serial);

// ---- barcode lookup ----------------------------------------------------------------------------

// What the barcode lookup found: exactly one item (priced and stocked as the item search prices
// and stocks it, with its tier rows), or the number of items that matched.
struct HasilBarcode {
  std::string error;          // "" when the lookup itself worked
  std::optional<Barang> barang;
  int satuan_ke = 1;  // the unit (1 to 4) whose barcode it is
  int jumlah = 0;
};

struct ArgumenBarcode {
  std::string barcode;
  std::string kode_cabang;
  std::string kdgrouphrg;
  std::string jenis;  // sale kind, or "PEMBELIAN"
  std::vector<BarangInputed> inputed;
};

// Looks the text up among the items and then among the package items, through the item search's
// own query model, so a line added by barcode carries the same price-group prices, branch stock
// and branch prices as one picked in the search. The text is a barcode of any of an item's four
// units, or an item's own code as a cashier types it. `done` runs later on the main loop, not at
// all once the returned handle is dropped.
class CariBarcode {
 public:
  CariBarcode(ArgumenBarcode a, std::function<void(HasilBarcode)> done, DataBarangChangeNotifier::Sender sender = nullptr);

 private:
  void muat(const std::string& jenisbarang);
  ArgumenBarcode a_;
  std::function<void(HasilBarcode)> done_;
  DataBarangChangeNotifier::Sender sender_;
  std::unique_ptr<DataBarangChangeNotifier> model_;
  Lifetime lifetime_;
};

// ---- the size and colour picker ----------------------------------------------------------

class CariBarang_UkuranWarnaChangeNotifier {
 public:
  CariBarang_UkuranWarnaChangeNotifier(const std::string& jenis, const std::string& lokasi, const std::string& kode_cabang,
                                       const std::string& kode_barang, std::vector<BarangInputed> inputed,
                                       EditorSender kirim = nullptr);
  std::string jenis, lokasi, kode_cabang, kode_barang;
  std::vector<BarangInputed> barang_inputed;
  Konteks konteks = Konteks::sekarang();  // the settings as the picker opened
  std::string keycari;
  bool isLoading = true;
  bool ada_error = false;
  std::string pesan_error;
  std::vector<Stok_Per_Ukuran_Warna> list;
  ColumnWidths columnWidths;

  std::string sql() const;
  // "OK" or the error text; the list of the reply, reduced by the entered items and, in the sale
  // and transfer modes, without the rows that have no stock left at the location.
  std::string proses(const std::string& reply);
  void generateEmployeeList();
  sigc::signal<void()>& signal_changed() { return changed_; }

 private:
  EditorSender kirim_;
  unsigned long long urutan_ = 0;
  Lifetime lifetime_;
  sigc::signal<void()> changed_;
};

// ---- the serial-number picker ---------------------------------------------------------------

class CariBarang_SerialNumberChangeNotifier {
 public:
  CariBarang_SerialNumberChangeNotifier(const std::string& kode_barang, const std::string& ukuran,
                                        const std::string& warna, const std::string& lokasi,
                                        const std::string& kode_cabang, std::vector<SnInputed> inputed,
                                        EditorSender kirim = nullptr);
  std::string kode_barang, ukuran, warna, lokasi, kode_cabang;
  std::vector<SnInputed> sn_inputed;
  Konteks konteks = Konteks::sekarang();  // the settings as the picker opened
  std::string keycari;
  bool isLoading = true;
  bool ada_error = false;
  std::string pesan_error;
  std::vector<SerialNumber> list;  // READY STOK serials not already entered
  ColumnWidths columnWidths;

  std::string sql() const;
  std::string proses(const std::string& reply);
  void generateEmployeeList();
  sigc::signal<void()>& signal_changed() { return changed_; }

 private:
  EditorSender kirim_;
  unsigned long long urutan_ = 0;
  Lifetime lifetime_;
  sigc::signal<void()> changed_;
};

// The serials of the ticked rows, in ticking order; none (no choice) when nothing is ticked.
std::optional<std::vector<SerialNumber_Lokasi>> pilih_sn(const std::vector<SerialNumber>& list,
                                                         const std::vector<std::size_t>& dicentang);

// The package editor's "Tambah Barang Baru" lookup: every item with its tier rows, in the normal
// query envelope.
std::string envelope_tambah_paket(const Konteks& k, const std::string& kode_cabang);
// The items of a reply to it; throws std::runtime_error with the text to show.
std::vector<Barang> baca_tambah_paket(const std::string& reply);

}  // namespace cari_barang
