// The state behind every paged view of the item master: the item list, the item search and the
// editors' dialog positions. It holds the search text, the filters and the paging, builds the
// requests that load a page of items with every lookup and child list the item screens need, and
// decodes the replies into records, the page count and the page's stock totals.
//
// The page's codes come first, in a request of their own, with the count of every match sent
// beside them; the page's rows and every child list follow in a request read by those codes, so
// every child list and the stock totals cover the current page only. The page shows before its
// count; a count that fails leaves the page and says why (pesan_hitung).
//
// The lookup lists (categories, groups, suppliers, units, sizes, colours, rack locations, price
// groups, branches) do not change from page to page. In the item list (mode "masterbarang") they
// come with the first page and then only with the request after muat_ulang_lookup ("Reload All",
// an editor closed); the item search's loads each bring the categories and branches it shows.
//
// Main-loop only; no locking. Each load carries a sequence number: a reply that arrives after a
// newer load was started is dropped unread. Dropping the notifier while a load is under way is
// safe: the late reply is ignored.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>
#include <sigc++/signal.h>

#include "global/async.h"
#include "global/server.h"
#include "global/sql.h"
#include "models/barang.h"
#include "models/cabang.h"
#include "models/golongan.h"
#include "models/grouphrgpelanggan.h"
#include "models/harga_per_cabang.h"
#include "models/stok_per_ukuran_warna.h"
#include "models/supplier.h"
#include "screens/datamaster/ChangeNotifier/master_data_grid.h"

// The rows of an item grid in one price mode. Row n belongs to item n of the shared list.
class BarangDataSource {
 public:
  BarangDataSource(Daftar<Barang> items, const std::string& mode);
  BarangDataSource(const BarangDataSource&) = delete;
  BarangDataSource& operator=(const BarangDataSource&) = delete;

  // Rebuilds every row from `items` (the list the source was made with, after an in-place
  // change); the owner then calls notifyListeners().
  void update_datagridrow(const std::vector<Barang>& items);

  const std::string mode;
  // "harga_partai", "harga_cabang", "harga_lain" for those sale kinds, else "harga_toko".
  const std::string kolom_harga;
  const std::vector<BarisGrid>& rows() const { return rows_; }
  const Daftar<Barang>& records() const { return items_; }

  sigc::signal<void()>& signal_changed() { return changed_; }
  void notifyListeners() { changed_.emit(); }

 private:
  Daftar<Barang> items_;
  std::vector<BarisGrid> rows_;
  sigc::signal<void()> changed_;
};

// The 18 cells of one item row in a price mode.
BarisGrid baris_barang(const Barang& b, const std::string& mode);

// The constructor's arguments after the seventh.
struct DataBarangOpsi {
  std::string jenispenjualan;  // sale kind for group prices (the item search only)
  bool reload_data = false;    // start the first load at once
};

// One batch: statements and result names, each joined by ";".
struct BatchBarang {
  std::string perintah;
  std::string tabel;
  bool dengan_lookup = false;  // the lookup lists are part of it
};

class DataBarangChangeNotifier {
 public:
  using Sender = std::function<void(const std::string& envelope, ServerReply done)>;
  using Selesai = std::function<void(const std::string& hasil)>;

  DataBarangChangeNotifier(const std::string& kdgrouphrg, const std::string& keycari,
                           std::vector<BarangInputed> list_barang_inputed, const std::string& kode_cabang,
                           const std::string& lokasi_stok, const std::string& jenis_data, const std::string& jenis_form,
                           DataBarangOpsi opsi = {}, Sender sender = nullptr);
  ~DataBarangChangeNotifier();
  DataBarangChangeNotifier(const DataBarangChangeNotifier&) = delete;
  DataBarangChangeNotifier& operator=(const DataBarangChangeNotifier&) = delete;

  // Draggable dialog position (0 = the default margin) and the pointer offset of a drag.
  double left_ = 0, top_ = 0, geser_x = 0, geser_y = 0;
  double left(double bawaan) const { return left_ != 0 ? left_ : bawaan; }
  double top(double bawaan) const { return top_ != 0 ? top_ : bawaan; }
  void set_left(double v);  // notifies

  std::string jenisbarang = "BARANG";  // "BARANG" or "PAKET"
  const std::string jenis_data;
  const std::string jenis_form;  // "masterbarang" or the caller's sale kind / purpose
  std::string kode_cabang;       // "SEMUA" = every branch
  std::string lokasi_stok;
  std::string kdgrouphrg;
  std::vector<BarangInputed> list_barang_inputed;
  std::string jenispenjualan;
  std::string keycari_by = "nama";  // "kode", "kode_barcode", "nama" or "supplier"
  std::string keycari;
  std::string filter_kategori, filter_golongan, filter_supplier;
  int halaman = 1;
  int per_halaman = 100;
  int jumlah_halaman = 0;
  long long recordsTotal = 0;
  // True once recordsTotal and jumlah_halaman belong to the rows shown: the count arrives after the
  // page, and until then the totals are those of the previous load; a count that failed leaves them
  // so (pesan_hitung says why).
  bool total_siap() const { return !_isLoading && !ada_error && !menghitung_ && pesan_hitung.empty(); }
  double jumlah_stok = 0, jumlah_saldo = 0;
  sql::Select sql_utama;  // the whole list with its order, without LIMIT (the stock report and the export)
  std::string sql_utama_plus_limit;
  bool _isLoading = true;
  bool menghitung_ = false;  // the count of the current load is still on its way
  std::string pesan_hitung;  // why the last count failed; "" when it came
  bool ada_error = false;
  std::string pesan_error;
  bool maximized_formtambah = false;
  bool sedang_export = false;
  bool kategori_dimuat = false;
  ColumnWidths columnWidths;
  std::vector<KolomGrid> kolom_grid;

  Daftar<Barang> list_barang = daftar_baru<Barang>();
  std::vector<Item_Barang> list_item_barang;
  std::vector<Golongan> list_golongan;
  std::vector<Supplier> list_supplier;
  std::vector<std::string> list_kategori, list_satuan, list_ukuran, list_warna, list_merk, list_lokasi;
  std::vector<std::string> list_kategori_tampil;
  std::vector<Grouphrgpelanggan> list_grouphrgpelanggan;
  std::vector<Hrgpergroup> list_hrgpergroup;
  std::vector<Barang_Diskon> list_barang_diskon;
  std::vector<SerialNumber> list_serialnumber;
  std::vector<Stok_Per_Ukuran_Warna> list_stok_per_ukuran_warna;
  std::vector<Cabang> list_cabang;
  std::vector<StokDiCabang> list_stok_di_cabang;
  std::vector<HargaPerCabang> list_harga_per_cabang;

  // ---- loading ---------------------------------------------------------------

  // Reload at `page`, or at the current page when it is -1. Sets isLoading and notifies, then
  // starts the load without waiting.
  void bukadata(int page);
  // The loader; the search text is always keycari. `done` gets the page's error text when the page
  // fails, else "OK" once the page and its count are both in (a count that failed leaves the page
  // and says why in pesan_hitung); it is not called for a load a newer one has overtaken.
  void generateEmployeeList(const std::string& cari_by, const std::string& kategori, const std::string& golongan,
                            const std::string& supplier, int page, int rows_per_page, Selesai done = nullptr);
  // A load is three requests. The first two go out together: this one statement (result
  // "kode_halaman"), the codes of the page in list order, which sets sql_utama and the count
  // statement; and the count (result "jumlah_barang"), which sets recordsTotal and jumlah_halaman
  // and completes the load once the page is in too.
  std::string sql_kode_halaman(const std::string& cari_by, const std::string& kategori, const std::string& golongan,
                               const std::string& supplier, int page, int rows_per_page);
  const std::string& sql_jumlah() const { return sql_jumlah_; }
  // The third, once the codes are in: the batch of the page of these codes (sets
  // sql_utama_plus_limit), with the lookup lists when `dengan_lookup`. Once its reply is in place
  // the page shows (isLoading false, listeners notified).
  BatchBarang buat_batch(const std::vector<std::string>& kode_halaman, bool dengan_lookup = true);
  // Whether the next request brings the lookup lists.
  bool lookup_perlu() const { return lookup_perlu_ || !lookup_sekali_; }
  // The lookup lists come again with the next request of the item list (a load or a recount).
  void muat_ulang_lookup() { lookup_perlu_ = true; }
  // Decodes the page's reply into the fields (the lookup lists too when the batch had them): "OK"
  // or the reply's error text. Throws std::runtime_error on a reply of the wrong shape.
  std::string proses_json(const nlohmann::json& reply, bool dengan_lookup = true);
  // After an editor has changed the page's items in place, or a delete took some away: the count
  // of every match and the page's stock sums come again (the rows stay as they are), with the
  // lookup lists when they are due, then listeners are notified. A count that fails says why in
  // pesan_hitung.
  void hitung_ulang_total();
  // Asks the database for the next automatic item code; `done` gets it, or "" with the reason
  // in `gagal` when the reply held none.
  void kode_baru(std::function<void(const std::string& kode, const std::string& gagal)> done);

  // ---- grid --------------------------------------------------------------------

  // The 18 columns of "barang" (widths from columnWidths); any other entity has none.
  std::vector<KolomGrid>& mastercolom(const std::string& entitas);
  // After a width was stored in columnWidths: rebuild the columns and notify.
  void kirimnotif_resize();
  // The grid source of this notifier's mode.
  const std::shared_ptr<BarangDataSource>& barangDataSource() const;

  // ---- setters that notify ----------------------------------------------------
  bool isLoading() const { return _isLoading; }
  // How many loads have ended (their page shown, or failed) since the notifier was made; a load that
  // a newer one overtook does not count. Whoever waits for the load of an action, which may start
  // later, waits for this to move.
  unsigned long long muat_selesai() const { return muat_selesai_; }
  bool menghitung() const { return menghitung_; }
  void set_isLoading(bool v);
  void set_jenisbarang(const std::string& v);
  void set_maximized_formtambah(bool v);
  void refresh_layar() { notifyListeners(); }

  sigc::signal<void()>& signal_changed() { return changed_; }
  void notifyListeners() { changed_.emit(); }

  const Sender& sender() const { return sender_; }
  // Expires with the notifier: replies that arrive later are dropped.
  const Lifetime& lifetime() const { return lifetime_; }

 private:
  void selesai_muat(const std::string& hasil);
  void set_jumlah_halaman();
  // The lookup statements of the mode, and their reading into the lists (all or nothing).
  void tambah_lookup(std::vector<std::pair<std::string, std::string>>& st) const;
  void baca_lookup(const nlohmann::json& reply);
  std::shared_ptr<BarangDataSource>& sumber();
  // The select of the items whose codes are in `halaman` (a set to follow " in "), in the list's
  // order.
  std::string sql_baris_kode(const std::string& halaman) const;

  Sender sender_;
  std::string sql_jumlah_;
  std::shared_ptr<BarangDataSource> datasource_masterbarang, datasource_toko, datasource_partai, datasource_cabang,
      datasource_lain;
  unsigned long long urutan_ = 0;
  // Every count (a load's or a recount's) takes the next number; only the newest one's reply counts.
  unsigned long long urutan_hitung_ = 0;
  unsigned long long muat_selesai_ = 0;  // see muat_selesai()
  const bool lookup_sekali_;  // the item list: lookup lists only when due, not with every page
  bool lookup_perlu_ = true;
  Lifetime lifetime_;
  sigc::signal<void()> changed_;
};

// The page statement without its row count marker (" SQL_CALC_FOUND_ROWS" removed everywhere).
std::string tanpa_found_rows(std::string sql);
// The tier rows and the branch stock of the items a statement `P` (without the row count marker)
// selects, read through it as the derived table "virbarang", which leads the join.
std::string sql_barang_diskon(const std::string& P);
std::string sql_stok_di_cabang(const std::string& P);
// The shop and warehouse stock of the package component in the row of `item_barang` at hand, as
// two more columns of a select of item_barang: in web mode that of the branch `cabang_sql` (an
// SQL expression; "" sums every branch), else the item's own.
std::string sql_stok_komponen(const std::string& cabang_sql);
// Whether `jenis_form` is one of the four sale kinds (whose lines take package components).
bool jenis_penjualan(const std::string& jenis_form);
