#pragma once
// The data behind the dashboard: one batch of 20 statements sent when the notifier is created, as
// a few requests at once, decoded into the figures, lists and monthly series the screen shows.
// Loaded once per notifier; a load that fails says why (`pesan_gagal`) and can be sent again
// (`muat`).
#include <nlohmann/json_fwd.hpp>
#include <sigc++/signal.h>

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "global/server.h"
#include "global/async.h"
#include "models/barang_terlaris.h"
#include "models/grafik_penjualan.h"
#include "models/pelanggan_terbaik.h"

// The rights the dashboard's money figures follow: a figure shows only to a user who may open the
// screen that holds the same figure (the sales, purchase, receipt and payment lists, the cash
// accounts, other income, expenses, the items with their cost).
struct HakDashboard {
  bool penjualan = false;    // sales: the sales figures and their series
  bool piutang = false;      // receipts of receivables: open receivables, their lists and (with the
                             // sales) the open sales with what was paid of them
  bool pembelian = false;    // purchases
  bool hutang = false;       // payments of payables: open payables, their lists and (with the
                             // purchases) the open purchases with what was paid of them
  bool kas = false;          // cash accounts: the cash balance
  bool pengeluaran = false;  // expenses: the month's and their series
  bool pemasukan = false;    // other income
  bool barang = false;       // items: the stock's value at cost

  static HakDashboard semua();
};

class DashboardChangeNotifier {
 public:
  // Sends a query envelope and hands the reply back on the main loop.
  using Sender = std::function<void(const std::string& envelope, ServerReply done)>;

  // Sends the batch's requests through the database gateway at once; dates from the local clock,
  // `hak` the signed-in user's rights as the screen opens.
  explicit DashboardChangeNotifier(HakDashboard hak);
  // Same, with the sender, the moment and the rights given (tests, benchmark).
  DashboardChangeNotifier(Sender sender, const std::tm& now, HakDashboard hak = HakDashboard::semua());
  ~DashboardChangeNotifier();
  DashboardChangeNotifier(const DashboardChangeNotifier&) = delete;
  DashboardChangeNotifier& operator=(const DashboardChangeNotifier&) = delete;

  bool isLoading = true;
  // Why the last load failed (the request's failure, or a reply that cannot be read); "" while
  // loading and once loaded. The screen then offers to load again.
  std::string pesan_gagal;
  // Sends the batch again (after a failed load): loading, no failure, notified at once.
  void muat();

  // Pointer-over flags of six sales values; only the screen sets them.
  bool hover_piutang_blm_jt = false;
  bool hover_piutang_sudah_jt = false;
  bool hover_bayar_penjualan_kredit = false;
  bool hover_total_penjualan_kredit = false;
  bool hover_penjualan_bulan_ini = false;
  bool hover_penjualan_hari_ini = false;

  double penjualan_hari_ini = 0;
  double penjualan_bulan_ini = 0;
  double total_penjualan_kredit = 0;
  double bayar_penjualan_kredit = 0;
  double piutang_blm_jt = 0;
  double piutang_sudah_jt = 0;
  double total_stok_barang = 0;
  double saldo_di_barang = 0;
  double total_pelanggan = 0;
  double total_pembelian_hari_ini = 0;
  double total_pembelian_bulan_ini = 0;
  double total_pembelian_kredit = 0;
  double bayar_pembelian_kredit = 0;
  double hutang_blm_jt = 0;
  double hutang_sudah_jt = 0;
  double saldo_kas = 0;
  double pengeluaran_bulan_ini = 0;
  double pemasukan_bulan_ini = 0;
  double laba_bulan_ini = 0;

  std::vector<PelangganTerbaik> list_pelanggan_terbaik;
  std::vector<BarangTerlaris> list_barang_terlaris;
  std::vector<BarangLimit> list_barang_limit;
  std::vector<PelangganTerbaik> list_piutang_pelanggan;
  std::vector<PelangganTerbaik> list_piutang_pelanggan_jt;
  std::vector<PelangganTerbaik> list_piutang_pelanggan_blmjt;
  std::vector<PelangganTerbaik> list_hutang_supplier;
  std::vector<PelangganTerbaik> list_hutang_supplier_jt;
  std::vector<PelangganTerbaik> list_hutang_supplier_blmjt;
  std::vector<GrafikPenjualan> list_grafik_penjualan;
  std::vector<GrafikPenjualan> list_grafik_pengeluaran;
  std::vector<BarangTerlaris> top_5_barang;

  // Whether the user may see the figure or list read from result `nama` ("saldo_kas",
  // "list_piutang_pelanggan", ...; the receivables' and payables' lists by that first name). A
  // figure the user may not see is never kept: it stays 0 (a list empty) after the decoding.
  bool boleh_lihat(const std::string& nama) const;

  // Emitted once, when the reply has been decoded.
  sigc::signal<void()>& signal_changed() { return changed_; }
  void notifyListeners() { changed_.emit(); }

  // The profit-and-loss rows of a period (dates "yyyy-MM-dd"); the sum of `labarugi` over them
  // is the period's profit.
  static std::string sql_labarugi(const std::string& dari, const std::string& sampai);
  // The profit of the period: the sum of sql_labarugi's rows, in one pass per part.
  static std::string sql_laba(const std::string& dari, const std::string& sampai);

  struct Batch {
    std::string perintah;  // statements joined by ";"
    std::string tabel;     // result names joined by ";"
  };
  static Batch build_batch(const std::tm& now);
  // The batch as the requests it is sent in, all at once. The statements that read every sale or
  // sale line go in requests of their own, which the relay runs side by side with the rest.
  static std::vector<Batch> requests(const std::tm& now);
  // The 24 month labels of the series ending with the month of `now`, oldest first.
  static std::vector<std::string> month_labels(const std::tm& now);
  // The query envelope of the whole batch in one request.
  static std::string envelope(const std::tm& now);

  // Reads a reply into the fields. False, with no figure changed and the reason in pesan_gagal,
  // when the reply cannot be read (not JSON, the gateway's error, a result missing, a figure
  // without a row).
  bool decode(const std::string& reply);
  // The same for the replies of requests(), read as one.
  bool decode(const std::vector<std::string>& replies);

 private:
  bool decode_json(const nlohmann::json& reply);
  // Drops what was read of the figures and lists the user may not see.
  void tahan_yang_tidak_boleh();
  void gagal(const std::string& sebab);

  Sender sender_;
  std::tm now_{};
  HakDashboard hak_;
  sigc::signal<void()> changed_;
  std::vector<std::string> replies_;  // of requests(), in their order
  size_t outstanding_ = 0;            // requests still to answer; none once one has failed
  unsigned long long urutan_ = 0;     // the load the replies belong to; an earlier one's are dropped
  Lifetime lifetime_;
};
