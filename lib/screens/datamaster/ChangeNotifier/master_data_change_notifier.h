// The paging engine behind every paged list: search, filters and paging of one list kind, the
// batch that loads the current page, the grid columns, and the kind itself (jenis_daftar.h),
// which holds what the page decoded: records, totals, lookup lists and (for the four master
// lists) the grid source.
//
// The kinds are those of the kind table in jenis_daftar.cc: "pelanggan", "supplier", "kas",
// "biaya", "penjualan", "pembelian", "hutang", "piutang", "pemasukan", "pengeluaran",
// "mutasikas", "mutasibarang"; the item list and search (DataBarangChangeNotifier) bring a kind of
// their own, made with their arguments.
//
// Screens write keycari, halaman, per_halaman and the filters directly and then
// call bukadata (or bukadata_transaksi); each load ends with a notification.
// Each load carries a sequence number: a reply that arrives after a newer load
// was started is dropped unread. A load whose search or filter differs from the
// previous load's starts again at page 1.
//
// Main-loop only; no locking. Dropping the notifier while a load is under way
// is safe: the late reply is ignored.
#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>
#include <sigc++/signal.h>

#include "global/server.h"
#include "global/async.h"
#include "global/sql.h"
#include "screens/datamaster/ChangeNotifier/jenis_daftar.h"
#include "screens/datamaster/ChangeNotifier/master_data_grid.h"

// The optional arguments of the constructor; what is not given keeps the
// field's initial value.
struct MasterDataOpsi {
  std::vector<std::string> data_inputed{};  // codes the caller has just saved or chosen (marked rows)
  std::string pelanggan_supplier{};        // customer ("penjualan") or supplier ("pembelian") code
  bool reload_data = false;                // load the first page at once
  std::string status_lunas{};              // non-empty: only documents with an open balance
  std::optional<std::tm> tgl_mulai{};
  std::optional<std::tm> tgl_akhir{};
};

// One batch: statements and result names, each joined by ";".
struct BatchList {
  std::string perintah;
  std::string tabel;
  bool dengan_lookup = false;  // the kind's lookup lists are part of it
  // The count and sums of a kind that counts apart ("" for the others): a request of its own.
  std::string perintah_hitung;
  std::string tabel_hitung;
};

class MasterDataChangeNotifier {
 public:
  // Sends a query envelope and hands the reply text back on the main loop.
  using Sender = std::function<void(const std::string& envelope, ServerReply done)>;
  // The moment that "this month" and "last month" of the cost types count from.
  using Jam = std::function<std::tm()>;
  // Completion of a load: "OK" or the error text.
  using Selesai = std::function<void(const std::string& hasil)>;

  explicit MasterDataChangeNotifier(const std::string& jenis, MasterDataOpsi opsi = {});
  // Same, with the sender and the clock given (tests, benchmark); an empty one
  // stands for the gateway (sendtoServer in query mode) or the local clock.
  MasterDataChangeNotifier(const std::string& jenis, MasterDataOpsi opsi, Sender sender, Jam jam);
  // A kind that is not in the kind table (one made with arguments of its own, like the item list's),
  // under the name `nama`.
  MasterDataChangeNotifier(std::unique_ptr<JenisDaftar> jenis, const std::string& nama, MasterDataOpsi opsi,
                           Sender sender, Jam jam);
  ~MasterDataChangeNotifier();
  MasterDataChangeNotifier(const MasterDataChangeNotifier&) = delete;
  MasterDataChangeNotifier& operator=(const MasterDataChangeNotifier&) = delete;

  const std::string jenis_data;                // list kind; never changes
  // The settings the list's statements follow (connection mode, branch, optional columns), taken
  // when the list opens; a screen whose outlet menu changes the branch writes `konteks.cabang`.
  Konteks konteks = Konteks::sekarang();
  std::string jenis_transaksi;                 // sale or purchase type ("" / "SEMUA ..." = all)
  std::string status_lunas;
  std::string pelanggan_supplier;
  std::tm tgl_mulai{};                         // date 1899-01-01 = no lower bound
  std::tm tgl_akhir{};                         // date 1899-01-01 = no upper bound
  ColumnWidths columnWidths;                   // current column widths by column name
  bool ada_error = false;
  std::string pesan_error;
  std::string keycari_by = "nama";             // search column
  std::string filter_area;                     // suppliers: a part of supplier.kota
  std::string filter_provinsi;                 // customers: pelanggan.area
  std::string filter_kota;                     // customers: pelanggan.kota
  std::string filter_kecamatan;                // customers: pelanggan.rayon
  std::string filter_grouphrg;                 // customers: pelanggan.kdgrouphrg
  std::string keycari;                         // search text; "" = no search
  int halaman = 1;                             // current page, from 1
  int per_halaman = 100;                       // rows per page
  int jumlah_halaman = 0;
  long long recordsTotal = 0;                  // matching rows over all pages (see total_siap)
  // Counts rows an editor has added to (or taken from) the records without a reload.
  void hitung_tambahan(long long baris);
  std::string pesan_hitung;                    // why the last load's count failed; "" when it came
  sql::Select sql_utama;             // list query of the last load with its order, without LIMIT
  std::string sql_utama_plus_limit;  // the same with its LIMIT
  std::vector<KolomGrid> kolom_grid;
  std::vector<std::string> data_inputed;
  bool _isLoading = true;            // a load is under way, or none has finished yet
  bool sedang_export = false;

  // The kind and what its loads decoded. `K` is the kind's class (JenisPelanggan for
  // "pelanggan", ...); asking for another class than the notifier's kind throws std::bad_cast.
  template <class K>
  K& jenis() {
    return dynamic_cast<K&>(*jenis_);
  }
  template <class K>
  const K& jenis() const {
    return dynamic_cast<const K&>(*jenis_);
  }

  // ---- loading -------------------------------------------------------------

  // Reload at `page`, or at the current page when it is -1. Sets the loading
  // flag and notifies, then starts the load without waiting.
  void bukadata(int page);
  // The pager's move to `page` of the same list. A kind that pages by key keeps the start keys of
  // the pages (and the count) that the last count brought while only the page changes: the page is
  // then read from its key, and its count is not asked again. Any other load (bukadata, a new
  // search or filter, a refresh after a save or a delete) drops them; until they come again a page
  // is reached by its offset.
  void pindah_halaman(int page);
  // Document lists: also stores the type and the date range.
  void bukadata_transaksi(int page, const std::string& jenis, const std::tm& mulai, const std::tm& akhir);
  // The loader: builds the batch, sends it and decodes the reply; a kind that counts apart has its
  // count sent right behind the page, and the page shows as soon as it comes (a kind of two steps:
  // once the second request is in). The count is put in place once the page is in too; `done`,
  // when given, receives "OK" or the page's error text then (a failed count leaves the page and
  // says why in pesan_hitung); it is not called for a reply that a newer load has overtaken.
  void generateEmployeeList(const std::string& cari_by, int page, int rows_per_page, Selesai done = nullptr);

  // The batch of the kind for a page (sets sql_utama and sql_utama_plus_limit),
  // with the kind's lookup lists while they are due.
  BatchList buat_batch(const std::string& cari_by, int page, int rows_per_page);
  // Decodes a reply into the kind (its lookup lists too when the batch had
  // them); "OK" or the error text. Throws on a reply of the wrong shape (the
  // loader turns that into a failed load). `hitung_apart`: the count comes in a
  // reply of its own, read by proses_hitung.
  std::string proses_json(const nlohmann::json& reply, bool dengan_lookup = true, bool hitung_apart = false);
  // Decodes the reply of the count request; throws with the reason it holds no count.
  void proses_hitung(const nlohmann::json& reply);
  // The lookup lists (regions, sales staff, locations, branches ...) load with
  // the first page and then only again with the load after this call ("Reload
  // All", a save that may have changed them), not with every page or search.
  void muat_ulang_lookup() { lookup_perlu_ = true; }
  // Whether the next load brings the lookup lists.
  bool lookup_perlu() const { return lookup_perlu_ || jenis_->lookup_selalu(); }
  // After an editor has changed the rows shown in place, or a delete took some away: the kind's
  // count and sums of the rows shown come again (the rows stay as they are), with the lookup lists
  // when they are due, then listeners are notified. A count that fails says why in pesan_hitung. A
  // kind without recount statements (JenisDaftar::hitung_ulang) is left as it is.
  void hitung_ulang();
  // Writes every record the last load's query matches (customers or suppliers, not only the
  // page) into a spreadsheet the user saves, then opens it (master_data_export.cc).
  void exportxls();

  // ---- setters ---------------------------------------------------------------

  bool isLoading() const { return _isLoading; }
  // The page is shown and its count and sums are still on their way. Until they come the pager
  // offers the next page of a full one, and recordsTotal and the totals are not this load's.
  bool menghitung() const { return menghitung_; }
  // The count and the sums of the current page are there to be shown.
  bool total_siap() const { return !_isLoading && !ada_error && !menghitung_ && pesan_hitung.empty(); }
  // How many loads have ended (their page shown, or failed) since the notifier was made; a load that
  // a newer one overtook does not count. Whoever waits for the load of an action, which may start
  // later, waits for this to move.
  unsigned long long muat_selesai() const { return muat_selesai_; }
  void set_isLoading(bool v);                     // notifies
  void set_keycari_by(const std::string& v);      // notifies

  // ---- grid columns ----------------------------------------------------------

  // The kind's key: the columns whose cells name a row's record (JenisDaftar::kolom_kunci).
  std::vector<std::string> kolom_kunci() const { return jenis_->kolom_kunci(); }

  // Fills kolom_grid with the kind's columns (widths from columnWidths) and
  // returns it; the same list object every time.
  std::vector<KolomGrid>& mastercolom();
  // After the screen has stored a new width in columnWidths: rebuild the
  // columns with the stored widths and notify.
  void kirimnotif_resize();

  sigc::signal<void()>& signal_changed() { return changed_; }
  void notifyListeners() { changed_.emit(); }

  const Sender& sender() const { return sender_; }
  // Expires with the notifier: replies that arrive later are dropped.
  const Lifetime& lifetime() const { return lifetime_; }

 private:
  struct Muatan;  // search and filters of a load
  std::shared_ptr<Muatan> muatan(const std::string& cari_by) const;
  void mulai_muat(int page);
  void selesai_muat(const std::string& hasil);
  void set_jumlah_halaman();

  std::unique_ptr<JenisDaftar> jenis_;
  Sender sender_;
  Jam jam_;
  std::vector<KolomGrid> kolom_sementara_;  // scratch list of kirimnotif_resize
  unsigned long long urutan_ = 0;           // sequence number of the newest load
  unsigned long long urutan_hitung_ = 0;    // of the newest count, a load's or a recount's
  bool lookup_perlu_ = true;                // the next load reads the lookup lists
  bool menghitung_ = false;                 // the current load's count is on its way
  unsigned long long muat_selesai_ = 0;     // see muat_selesai()
  std::shared_ptr<Muatan> terakhir_;        // search and filters of the previous load
  // The start key of every page of the list as its last count found them, for that count's search
  // and filters and rows per page.
  struct KunciDaftar {
    std::shared_ptr<Muatan> muatan;
    int per_halaman = 0;
    std::vector<KunciHalaman> kunci;
  };
  std::optional<KunciDaftar> kunci_;
  bool pindah_ = false;                     // the next load is a page move (pindah_halaman)
  sigc::signal<void()> changed_;
  Lifetime lifetime_;  // last member: ends the loads' callbacks first
};
