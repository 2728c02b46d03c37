// The state behind every paged view of the item master: the item list, the item search and the
// editors' dialog positions. It is the shared list engine (MasterDataChangeNotifier: search text,
// page, rows per page, loading, sequence numbers, count, lookup timing) with the item kind, made here
// with the notifier's own arguments: the item filters, the kind of item, the branch, the sale kind.
// It builds the requests that load a page of items with every lookup and child list the item
// screens need, and decodes the replies into records, the page count and the page's stock totals.
//
// A page comes in two steps: the page's codes first, with the count of every match sent beside
// them; the page's rows and every child list follow in a request read by those codes, so every
// child list and the stock totals cover the current page only. The page shows before its count; a
// count that fails leaves the page and says why (pesan_hitung).
//
// The lookup lists (categories, groups, suppliers, units, sizes, colours, rack locations, price
// groups, branches) do not change from page to page. In the item list (mode "masterbarang") they
// come with the first page and then only with the request after muat_ulang_lookup ("Reload All",
// an editor closed); the item search's loads each bring the categories and branches it shows.
// The item screens set page 1 themselves for a new search; a load keeps the page it is asked for.
//
// Main-loop only; no locking.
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
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"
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

class DataBarangChangeNotifier : public MasterDataChangeNotifier {
 public:
  DataBarangChangeNotifier(const std::string& kdgrouphrg, const std::string& keycari,
                           std::vector<BarangInputed> list_barang_inputed, const std::string& kode_cabang,
                           const std::string& lokasi_stok, const std::string& jenis_data, const std::string& jenis_form,
                           DataBarangOpsi opsi = {}, Sender sender = nullptr);
  ~DataBarangChangeNotifier();

  // Draggable dialog position (0 = the default margin) and the pointer offset of a drag.
  double left_ = 0, top_ = 0, geser_x = 0, geser_y = 0;
  double left(double bawaan) const { return left_ != 0 ? left_ : bawaan; }
  double top(double bawaan) const { return top_ != 0 ? top_ : bawaan; }
  void set_left(double v);  // notifies

  std::string jenisbarang = "BARANG";  // "BARANG" or "PAKET"
  const std::string jenis_form;  // "masterbarang" or the caller's sale kind / purpose
  std::string kode_cabang;       // "SEMUA" = every branch
  std::string lokasi_stok;
  std::string kdgrouphrg;
  std::vector<BarangInputed> list_barang_inputed;
  std::string jenispenjualan;
  // keycari_by: "kode", "kode_barcode", "nama" or "supplier" ("barcode_atau_kode" for a till's scan)
  std::string filter_kategori, filter_golongan, filter_supplier;
  double jumlah_stok = 0, jumlah_saldo = 0;
  bool maximized_formtambah = false;
  bool kategori_dimuat = false;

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

  // The engine's loader with the item filters given: they are stored as the notifier's filters,
  // which later loads (bukadata) read.
  using MasterDataChangeNotifier::generateEmployeeList;
  void generateEmployeeList(const std::string& cari_by, const std::string& kategori, const std::string& golongan,
                            const std::string& supplier, int page, int rows_per_page, Selesai done = nullptr);
  // The first request of a load: this one statement (result "kode_halaman"), the codes of the page
  // in list order, which sets sql_utama and the count statement sql_jumlah (result
  // "jumlah_barang"), sent beside it.
  std::string sql_kode_halaman(const std::string& cari_by, const std::string& kategori, const std::string& golongan,
                               const std::string& supplier, int page, int rows_per_page);
  const std::string& sql_jumlah() const { return sql_jumlah_; }
  // The second, once the codes are in: the batch of the page of these codes (sets
  // sql_utama_plus_limit), with the lookup lists when `dengan_lookup`.
  BatchBarang buat_batch(const std::vector<std::string>& kode_halaman, bool dengan_lookup = true);
  // Decodes the page's reply into the fields (the lookup lists too when the batch had them): "OK"
  // or the reply's error text. Throws std::runtime_error on a reply of the wrong shape, and then
  // leaves every list as it was.
  std::string proses_json(const nlohmann::json& reply, bool dengan_lookup = true);
  // After an editor has changed the page's items in place, or a delete took some away: the count
  // of every match and the page's stock sums come again (the engine's recount).
  void hitung_ulang_total() { hitung_ulang(); }
  // Asks the database for the next automatic item code; `done` gets it, or "" with the reason
  // in `gagal` when the reply held none.
  void kode_baru(std::function<void(const std::string& kode, const std::string& gagal)> done);

  // ---- grid --------------------------------------------------------------------

  // The 18 columns of "barang" (widths from columnWidths; a column the mode does not show stands
  // as "_blank"); any other entity has none.
  std::vector<KolomGrid>& mastercolom(const std::string& entitas);
  // After a width was stored in columnWidths: rebuild the columns and notify.
  void kirimnotif_resize();
  // The grid source of this notifier's mode.
  const std::shared_ptr<BarangDataSource>& barangDataSource() const;

  // ---- setters that notify ----------------------------------------------------
  void set_jenisbarang(const std::string& v);
  void set_maximized_formtambah(bool v);
  void refresh_layar() { notifyListeners(); }

 private:
  class Jenis;  // the item kind the engine loads through
  friend class Jenis;

  // The codes statement of a page for the search clause `cari` (" and ..." or "").
  std::string sql_kode(const std::string& cari, const std::string& kategori, const std::string& golongan,
                       const std::string& supplier, int page, int rows_per_page);
  // The statements of the page of these codes, in their order, each with its result name.
  std::vector<std::pair<std::string, std::string>> perintah_halaman(const std::vector<std::string>& kode_halaman,
                                                                    bool dengan_lookup);
  // The lookup statements of the mode, and their reading into the lists (all or nothing).
  void tambah_lookup(std::vector<std::pair<std::string, std::string>>& st) const;
  void baca_lookup(const nlohmann::json& reply);
  std::shared_ptr<BarangDataSource>& sumber();
  // The select of the items whose codes are in `halaman` (a set to follow " in "), in the list's
  // order.
  std::string sql_baris_kode(const std::string& halaman) const;

  std::string sql_jumlah_;
  std::shared_ptr<BarangDataSource> datasource_masterbarang, datasource_toko, datasource_partai, datasource_cabang,
      datasource_lain;
};

// The page statement without its row count marker (" SQL_CALC_FOUND_ROWS" removed everywhere).
std::string tanpa_found_rows(std::string sql);
// The tier rows and the branch stock of the items a statement `P` (without the row count marker)
// selects, read through it as the derived table "virbarang", which leads the join.
std::string sql_barang_diskon(const std::string& P);
std::string sql_stok_di_cabang(const std::string& P);
// The stored cost of the package component in the row of `item_barang` at hand (its item's
// `hpp`; the package definition keeps none), as a column of a select of item_barang.
std::string sql_hpp_komponen();
// The shop and warehouse stock of the package component in the row of `item_barang` at hand, as
// two more columns of a select of item_barang: in web mode that of the branch `cabang_sql` (an
// SQL expression; "" sums every branch), else the item's own.
std::string sql_stok_komponen(const std::string& cabang_sql);
// Whether `jenis_form` is one of the four sale kinds (whose lines take package components).
bool jenis_penjualan(const std::string& jenis_form);
