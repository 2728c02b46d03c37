// The state of one open sale form: header, cart lines, the lookup lists the form needs and the
// running totals. The sale screen edits it, the save and the receipt read it.
//
// Loading goes through the gateway (one query envelope per load) and always completes later on
// the main loop; nothing runs once the notifier is gone. Amounts stay unrounded doubles.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>
#include <sigc++/signal.h>

#include "global/async.h"
#include "global/sender.h"
#include "global/sidik.h"
#include "models/barang.h"
#include "models/item_penjualan.h"
#include "models/kas.h"
#include "models/pelanggan.h"
#include "models/penjualan.h"
#include "models/stok_di_cabang.h"
#include "models/stok_per_ukuran_warna.h"
#include "screens/transaksi/baca_outlet.h"
#include "screens/transaksi/dokumen.h"
#include "screens/transaksi/form_dokumen.h"

inline constexpr const char* kKodeBaru = "[baru]";

// The four sale kinds; the kind prices the lines and is stored with the sale.
inline constexpr const char* kPenjualanToko = "PENJUALAN TOKO";
inline constexpr const char* kPenjualanPartai = "PENJUALAN PARTAI";
inline constexpr const char* kPenjualanCabang = "PENJUALAN CABANG";
inline constexpr const char* kPenjualanLain = "PENJUALAN LAIN";

// What a stored sale's fingerprint is made of (global/sidik.h): the header's columns an edit
// writes from the form, its lines and its serials. What payments move (the open amount, what was
// paid and the paid mark) is left out: an edit keeps what was received meanwhile.
const sidik::Rekam& rekam_penjualan();

class TambahPenjualanChangeNotifier {
 public:
  // `kode`: an invoice number, or "[baru]" for a new sale. Starts loading at once.
  explicit TambahPenjualanChangeNotifier(const std::string& kode, EditorSender sender = gateway_sender());
  TambahPenjualanChangeNotifier(const TambahPenjualanChangeNotifier&) = delete;
  TambahPenjualanChangeNotifier& operator=(const TambahPenjualanChangeNotifier&) = delete;

  // A new sale's number: reserved with the first load, given back when the form is left unsaved,
  // the next one fetched after a save. `penjualan.kode` holds it too, as the sale is saved with it.
  form_dokumen::NomorDokumen nomor;
  // Where and by whom, as the form opened; the sale's own branch is `penjualan.lokasi_cabang`.
  dokumen::Konteks konteks = dokumen::Konteks::sekarang();
  Penjualan penjualan;
  int baris_ditambah = 0;
  double subtotal = 0;
  double total_setelah_diskon = 0;
  double total_qty = 0;
  double jumlah_jenis_barang = 0;
  double ppn_persen = 0;
  bool isLoading = false;
  bool is_error = false;
  bool is_baru = false;
  bool ppn_dari_setup = false;
  std::string pesan_error;
  std::string kas_default;
  std::string tipe_diskon_global = "PERSEN";  // "PERSEN" or "RUPIAH"
  std::string alamat_pelanggan;
  std::string alamat2_pelanggan;
  std::string kdgrouphrg;
  bool belum_isi_data_setelah_load_database = false;
  std::vector<std::string> list_pengiriman;
  std::vector<Kas> list_kas;
  std::vector<Barang> list_barang;
  std::vector<StokDiCabang> list_stok_di_cabang;
  std::vector<ItemPenjualan> listitempenjualan;
  // The lines of the stored sale as it was opened (none for a new or parked one): an edit locks
  // their stock rows with the new lines' before it gives their stock back.
  std::vector<ItemPenjualan> baris_tersimpan;
  std::string cabang_tersimpan;  // and the branch their stock was taken from
  // The stock of the rows the lines take from, as last read (the item search, the barcode lookup,
  // the load); what each line may take is worked out from it and the whole cart (stok_baris).
  form_dokumen::StokTersimpan stok_tersimpan;
  // The stored sale's fingerprint as the form loaded it, or as its own last save left it ("" for a
  // new sale): an edit stores nothing once another workstation changed the sale meanwhile.
  std::string sidik;
  Pelanggan pelanggan;
  std::string kode_room;

  // Loads a stored invoice; `done` gets "OK" or the failure text.
  void bukadatabase(const std::string& kode, std::function<void(const std::string&)> done);
  // Decodes a reply of bukadatabase for `kode`: "OK" or the failure text.
  std::string proses_json(const nlohmann::json& reply, const std::string& kode);
  // After a saved new sale: the next reserved number, today, cash into the default account.
  // `done` (optional) runs when the number has come.
  void reload_kode_baru(std::function<void(const std::string&)> done = nullptr);

  // Recalculates line `index` (when >= 0) and then every total, and notifies.
  void kalkulasikan(int index);
  // The same without notifying, for a caller that sets more before the screen shows it.
  void hitung(int index);
  double harga_per_qty(double qty, const ItemPenjualan& item) const;
  // The stock of item `b` as the search or the lookup read it, for a line on side `lokasi` (of the
  // size and colour `ukuran`/`warna` for an item kept so), the package's components' for a package.
  void catat_stok(const Barang& b, const std::string& lokasi, const std::string& ukuran = "",
                  const std::string& warna = "");
  // What each line may take and whether it takes more, as the cart stands: the stored stock less
  // what every other line takes, in base units (what a stored sale being edited took counts as
  // there: its save gives it back first). Nothing is short where stock may go below zero. While the
  // sale's outlet is read again, or after that reading failed, no line has a figure (`terbaca`
  // false) and none is short: what was read is another outlet's.
  std::vector<form_dokumen::StokBaris> stok_baris() const;
  // The rows line `l` takes from, and how much of each one base unit takes.
  form_dokumen::KebutuhanStok kebutuhan_stok(const ItemPenjualan& l) const;
  // The sale's outlet (`penjualan.lokasi_cabang`) was chosen or changed: everything the outlet
  // says about the lines' items is read there again in one request (baca_outlet.h) and every line
  // follows it: its units' prices for the sale's kind (the outlet's own, else the item's; a size
  // and colour's own price there; the customer's price group), its cost, the stock it may take,
  // and a serial the outlet does not hold leaves its line. A price the cashier typed stays: it is
  // what the shop wrote. `done` gets "" or what the cashier must be told: the serials taken off,
  // or (`gagal`) why nothing could be read (the save is then refused until a reading succeeds).
  // Nothing is read in the modes without outlets, or for an empty cart.
  void baca_outlet(std::function<void(const std::string& pesan, bool gagal)> done);
  // The state of that reading: under way, failed, and the save's refusal while the lines' figures
  // are not the outlet's (BacaOutlet::belum_terbaca).
  const form_dokumen::BacaOutlet& outlet() const { return outlet_; }
  // The lines went (a reset): a reading still under way, or one that failed, is nothing to wait for.
  void lupakan_outlet() { outlet_.lupakan(); }
  // Appends a line for an item chosen in the item search, priced by `jenis` (a sale kind).
  void input_item_penjualan(const Barang& barang, const std::vector<Barang_Diskon>& harga_bertingkat,
                            const std::string& jenis);
  static std::string jt_to_caption_bayar(double jt);

  // The sale kind the lines are priced by and the sale is stored with.
  std::string jenis_penjualan() const;

  void set_isLoading(bool v);
  void notify() { changed_.emit(); }
  void set_belum_isi_data_setelah_load_database(bool v) { belum_isi_data_setelah_load_database = v; }
  const std::vector<ItemPenjualan>& get_listitempenjualan() const { return listitempenjualan; }

  sigc::signal<void()>& signal_changed() { return changed_; }

  // The statements and result names of the load of the stored invoice `kode`.
  static std::pair<std::string, std::string> perintah_load(const std::string& kode, const dokumen::Konteks& konteks);

  // The lines of a parked sale ("Hold"): rows of the stored line's cells (then the price before
  // tiers, how the discount was typed and whether the price was typed), and the serials' rows.
  nlohmann::json baris_ditahan() const;
  nlohmann::json serial_ditahan() const;
  // Takes such lines back into this sale with their items as they are now (stock, units,
  // components). A line whose item was deleted meanwhile stays out, with its serials. `done` gets
  // "OK" or the failure of the lookup (nothing taken back then), and the items left out as
  // "name (code), ..." ("" when none); the lines then stand in the sale, recalculated.
  // `kode_meja`: the room or table the sale was parked from ("" for none). Where rooms are kept
  // (mode web) `meja` says why the sale cannot have it back: "sudah dihapus", or "sedang dipakai
  // penjualan <number>" once another sale was stored on it meanwhile; "" when it can.
  void ambil_ditahan(const nlohmann::json& baris, const nlohmann::json& serial, const std::string& kode_meja,
                     std::function<void(const std::string& hasil, const std::string& tertinggal,
                                        const std::string& meja)>
                         done);

 private:
  // A new number (with the lookup lists when `baca_daftar`) into the sale; `done` gets "OK" or the
  // failure text once the form's loading state has ended.
  void muat_nomor(bool baca_daftar, std::function<void(const std::string&)> done);
  void isi_daftar(const nlohmann::json& reply);
  void isi_list_satuan(ItemPenjualan& item) const;
  // The lines of `reply` ("itempenjualan", "item_jual_serial", "stok_per_ukuran_warna") with the
  // items of `list_barang`; a stored sale's own lines (`tersimpan`) may take back what they hold.
  void isi_baris(const nlohmann::json& reply, bool tersimpan);
  // The stored stock of the rows line `item` of item `b` takes from, into stok_tersimpan.
  void catat_stok_muat(const Barang& b, const ItemPenjualan& item, const std::vector<Stok_Per_Ukuran_Warna>& uw);
  // Every line priced again from its item as the outlet's reading found it (baca_outlet).
  void ikuti_harga_outlet(const form_dokumen::BacaOutlet::Hasil& h);

  EditorSender sender_;
  form_dokumen::BacaOutlet outlet_;
  sigc::signal<void()> changed_;
  Lifetime lifetime_;
};

// The units a sale line of item `b` may take, with their prices for sale kind `jenis`: the base
// unit, then units 2 to 4 where named and holding more than one piece; the customer's price-group
// price (`ada_group`) where it has one above 0. A line scanned and a line priced again at another
// outlet are priced by it alike. A kind that is no sale kind prices every unit at 0.
std::vector<SatuanPlusHargaJual> satuan_jual(const Barang& b, const std::string& jenis, bool ada_group);

// The line's quantity in base units, the unit stock is kept in.
inline double qty_dasar(const ItemPenjualan& l) { return l.qty * (l.isi > 0 ? l.isi : 1); }

// The documents' one rounding rule (form_dokumen.h).
using form_dokumen::bulat_sen;

// The discount unit of a stored sale or line: the one stored ("PERSEN" or "RUPIAH"), or for a sale
// stored before the unit was kept, "PERSEN" when the percent of `dasar` gives the stored amount.
std::string tipe_diskon_tersimpan(const std::string& tersimpan, double persen, double dasar, double rupiah);

// The line carries tax: its item is taxable, or the company taxes every item.
bool kena_pajak(const ItemPenjualan& l, const dokumen::Konteks& k);

// A number the form keeps as text: "12.5" as the totals write it, or as typed and shown.
double angka_teks(const std::string& s);

// The biggest quantity a line takes (form_dokumen::periksa_qty).
inline constexpr double kQtyMaks = form_dokumen::kQtyMaks;
