// The money documents while the database server dies under them (scripts/test-db.sh start DIR
// PORT, then VR_TEST_DB_PORT=PORT VR_TEST_DB_DIR=DIR benchmarks --benchmark_filter=Restarts).
//
//   BM_DocumentsThroughServerRestarts/<n>/<seconds>: n workstations (20, 40), each with its own
//     MySQL connection and its own forms, saving every kind of money document in turn (sale,
//     purchase, supplier payment, customer receipt, stock transfer, cash transfer, income,
//     expense) and deleting every other one, through the forms' saves, the lists' deletes and the
//     relay's request runner, for `seconds` seconds (VR_BENCH_RESTART_SECONDS overrides it for a
//     short run). Meanwhile the server is killed (SIGKILL) every quarter of the run or so and
//     started again with scripts/test-db.sh. A save or delete that fails while the server is down
//     or coming back is sent again, as the cashier presses "Simpan" again ("retried"). A save
//     whose answer was lost (the server killed while it committed) goes on as the form does: the
//     next press finds out whether it is stored ("answers_lost"; "found_stored" of them were,
//     and nothing was sent again; "sent_again" were not). At the end the workstations leave their
//     forms, and their next sign-in gives back what they still hold. Afterwards, with the server up:
//       lost               a save reported done whose document is not there (or a delete
//                          reported done whose document still is)
//       partial            a stored document missing lines, lines without their document, a
//                          payment whose header differs from its lines, or a sale whose header
//                          differs from its lines (subtotal, discount, tax, amount) or from its
//                          profit rows (one a line, with the line's sales, cost and profit)
//       duplicate_numbers  a number stored twice, or given to two saves reported done
//       balance_mismatch   a balance (stock per item and location, cash per account, the
//                          supplier's and the customer's balance, each invoice's open amount)
//                          that differs from the sum its stored documents imply
//       failed             a save or delete refused while the server was up
//       misjudged          a save sent again after a lost answer that the database refused
//                          because the lost one had been stored after all
//       reservations_left  numbers still reserved once the forms were left, beyond those of
//                          number requests whose answer was lost (which the sign-in gives back),
//                          and any still reserved after the sign-in
//     Any of them above zero fails the case. "unreported" counts the deletes that the server
//     carried out although their reply was lost with it (found done when sent again). Counters
//     per road: sale_per_s, purchase_per_s, payment_per_s, receipt_per_s, transfer_per_s,
//     cash_per_s, income_per_s, expense_per_s (saves reported done per second).
//   BM_MariaDbDocumentsThroughServerRestarts/<n>/<seconds>: its floor (bench/lantai.h), the same
//     documents and deletes in the same turns, their batches built by the same builders, sent
//     straight to the database from n connections while the server is killed at the same moments;
//     a step that fails while it is down is sent again, a save whose answer was lost is looked
//     for first. Afterwards the same checks of whole documents, numbers and balances.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <glib.h>
#include <mysql.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "bench_dokumen.h"
#include "bench_relay.h"
#include "lantai.h"
#include "global/config.h"
#include "global/global.h"
#include "global/nomor/nomor_stasiun.h"
#include "global/relay/perintah/mutasi_barang.h"
#include "global/relay/perintah/pembelian.h"
#include "global/relay/statement_runner.h"
#include "global/sql.h"
#include "screens/transaksi/ChangeNotifier/tambah_hutang_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_mutasi_barang_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_pembelian_change_notifier.h"
#include "screens/transaksi/ModalRoute/buku_kas.h"
#include "screens/transaksi/dokumen.h"
#include "screens/transaksi/simpan_penjualan.h"
#include "screens/transaksi/transaksi_penjualan.h"
#include "vr_source_dir.h"

namespace {

using Clock = std::chrono::steady_clock;
using vrbench::first_cell;
using vrbench::nanti;
using vrbench::tunggu;

// The document kinds in the order a workstation takes them, and the table of each one's header.
enum Jenis { kJual, kBeli, kBayarHutang, kBayarPiutang, kMutasiBarang, kMutasiKas, kPemasukan, kPengeluaran, kJenis };
constexpr const char* kTabel[kJenis] = {"penjualan", "pembelian", "hutang",    "piutang",
                                        "mutasibarang", "mutasikas", "pemasukan", "pengeluaran"};
constexpr const char* kJalan[kJenis] = {"sale",     "purchase", "payment", "receipt",
                                        "transfer", "cash",     "income",  "expense"};
constexpr double kAwal = 100000000000.0;  // the open invoice of the supplier and of the customer

const buku_kas::Jenis& jenis_kas(int j) {
  return j == kMutasiKas ? buku_kas::mutasikas() : j == kPemasukan ? buku_kas::pemasukan() : buku_kas::pengeluaran();
}


// Kills the private server now and then and starts it again, on a thread of its own (the
// workstations' main loop keeps running meanwhile). Records when the server was down, so that a
// failure then counts as one the cashier meets and answers by saving again.
class Pembunuh {
 public:
  Pembunuh(int seconds, int kali) {
    thread_ = std::thread([this, seconds, kali] {
      const auto mulai = Clock::now();
      for (int i = 1; i <= kali && !berhenti_; ++i) {
        const auto saat = mulai + std::chrono::milliseconds(1000LL * seconds * i / (kali + 1));
        while (Clock::now() < saat && !berhenti_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (berhenti_) break;
        if (!bunuh()) return;
        std::this_thread::sleep_for(std::chrono::seconds(1));  // the server stays down a moment
        if (!hidupkan()) return;
      }
    });
  }
  ~Pembunuh() { selesai(); }

  void selesai() {
    berhenti_ = true;
    if (thread_.joinable()) thread_.join();
  }

  int kills() const { return kills_; }
  std::string error() const {
    std::lock_guard<std::mutex> g(m_);
    return error_;
  }

  // Whether a failure now may come from a server stop: since the last kill until 3 s after the
  // server was up again.
  bool gangguan() const {
    const long long mati = mati_, hidup = hidup_, kini = Clock::now().time_since_epoch().count();
    if (mati == 0) return false;
    return hidup < mati || kini <= hidup + std::chrono::nanoseconds(std::chrono::seconds(3)).count();
  }

  // Starts the server when it is not running (after a failed restart). False when it cannot.
  bool pastikan_hidup() {
    if (hidup_pid()) return true;
    return hidupkan();
  }

 private:
  static pid_t pid_server() {
    FILE* f = std::fopen((vrbench::db_dir() + "/mysqld.pid").c_str(), "r");
    if (!f) return 0;
    long pid = 0;
    if (std::fscanf(f, "%ld", &pid) != 1) pid = 0;
    std::fclose(f);
    return pid_t(pid);
  }
  static bool hidup_pid() {
    const pid_t pid = pid_server();
    return pid > 0 && ::kill(pid, 0) == 0;
  }

  void gagal(const std::string& e) {
    std::lock_guard<std::mutex> g(m_);
    if (error_.empty()) error_ = e;
  }

  bool bunuh() {
    const pid_t pid = pid_server();
    if (pid <= 0) return gagal("no pid of the server in " + vrbench::db_dir()), false;
    mati_ = Clock::now().time_since_epoch().count();
    if (::kill(pid, SIGKILL) != 0) return gagal("cannot kill the server"), false;
    for (int i = 0; i < 500 && ::kill(pid, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ++kills_;
    return true;
  }

  // scripts/test-db.sh start DIR PORT, its output to DIR/restart.log. The server it leaves behind
  // keeps none of this process's files open (a pipe a caller reads to its end stays closable).
  bool hidupkan() {
    const std::string script = std::string(VR_SOURCE_DIR "/scripts/test-db.sh");
    const std::string dir = vrbench::db_dir(), port = std::to_string(vrbench::db_port());
    const std::string log = dir + "/restart.log";
    const pid_t child = fork();
    if (child < 0) return gagal("fork failed"), false;
    if (child == 0) {
      const int nul = open("/dev/null", O_RDONLY);
      const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      dup2(nul, 0);
      dup2(out, 1);
      dup2(out, 2);
      for (int fd = 3; fd < 65536; ++fd) close(fd);
      execl("/bin/bash", "bash", script.c_str(), "start", dir.c_str(), port.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return gagal("the server did not start again: see " + log), false;
    hidup_ = Clock::now().time_since_epoch().count();
    return true;
  }

  std::thread thread_;
  std::atomic<bool> berhenti_{false};
  std::atomic<int> kills_{0};
  std::atomic<long long> mati_{0}, hidup_{0};
  mutable std::mutex m_;
  std::string error_;
};

// The list's delete of document `kode` of kind `jenis`.
std::string perintah_hapus(int jenis, const std::string& kode) {
  switch (jenis) {
    case kJual: return transaksi_penjualan::perintah_hapus({kode});
    case kBeli: return vr::relay::perintah_hapus_pembelian(kode);
    case kBayarHutang: return bayar_hutang::batch_hapus("hutang", {kode});
    case kBayarPiutang: return bayar_hutang::batch_hapus("piutang", {kode});
    case kMutasiBarang: return vr::relay::perintah_hapus_mutasi_barang(kode);
    default: return buku_kas::batch_hapus(jenis_kas(jenis), {kode});
  }
}

struct Dok {
  int jenis;
  std::string kode;
  bool hapus = false;  // deleted once saved
  bool simpan_ok = false, hapus_ok = false;
  bool sempat_gagal = false;  // a save or delete of it failed before
};

// One workstation: its connection, a form of each kind, its documents.
struct Stasiun {
  int id = 0;
  std::string nama;  // the workstation's id, stored with the numbers reserved for it
  std::shared_ptr<vr::relay::MysqlConnection> c;
  EditorSender kirim;
  std::unique_ptr<TambahPembelianChangeNotifier> beli;
  std::unique_ptr<TambahHutangChangeNotifier> hutang, piutang;
  std::unique_ptr<TambahMutasiBarangChangeNotifier> mutasi;
  std::unique_ptr<TambahPenjualanChangeNotifier> jual;
  std::unique_ptr<DokumenPenjualan> dok_jual;
  std::unique_ptr<buku_kas::DokumenKas> kas;
  dokumen::Penyimpan penyimpan;
  int putaran = 0, gagal_beruntun = 0;
  std::vector<Dok> dok;
  // What its sender saw: execute requests sent, whether the last one was refused, and the number
  // requests whose answer was lost.
  int execute = 0, nomor_hilang = 0;
  bool ditolak = false;

  bool memuat() const {
    return (beli && beli->isLoading()) || (hutang && hutang->isLoading()) || (piutang && piutang->isLoading()) ||
           (mutasi && mutasi->isLoading());
  }
};

struct Jalan {
  Clock::time_point until;
  Pembunuh* pembunuh = nullptr;
  int running = 0;
  int saves_ok = 0, deletes_ok = 0, retried = 0, failed = 0, unreported = 0;
  int per_jalan[kJenis] = {};  // saves reported done, per kind
  int hilang = 0, dikenali = 0, dikirim_ulang = 0, salah_kira = 0;
  std::string first_failure;

  void mulai(Stasiun& w);
  void siapkan(Stasiun& w);
  void simpan(Stasiun& w);
  void hapus(Stasiun& w);
  void berikutnya(Stasiun& w);
  void gagal(Stasiun& w, const std::string& pesan, bool simpan, std::function<void()> ulang);
};

// The first cell of `sql` in "toko_1_3" ("" for none); nullopt when the server did not answer.
std::optional<std::string> sel(const std::string& sql) {
  MYSQL* h = mysql_init(nullptr);
  std::optional<std::string> out;
  if (vrbench::admin_connect(h, "toko_1_3", 0) && mysql_query(h, sql.c_str()) == 0)
    if (MYSQL_RES* r = mysql_store_result(h)) {
      MYSQL_ROW row = mysql_fetch_row(r);
      out = row && row[0] ? row[0] : "";
      mysql_free_result(r);
    }
  mysql_close(h);
  return out;
}

// Whether the document's header is stored; nullopt when that cannot be read now.
std::optional<bool> tersimpan(const Dok& d) {
  auto n = sel(std::string("select count(*) from ") + kTabel[d.jenis] + " where kode=" + sql::teks(d.kode));
  if (!n) return std::nullopt;
  return *n != "0";
}

void Jalan::mulai(Stasiun& w) {
  if (Clock::now() >= until) return void(--running);
  Dok d;
  d.jenis = (w.putaran + w.id) % kJenis;
  d.hapus = (w.putaran / kJenis + w.id) % 2 == 1;
  w.dok.push_back(d);
  w.gagal_beruntun = 0;
  siapkan(w);
}

// The document's number and contents, as the cashier fills the form.
void Jalan::siapkan(Stasiun& w) {
  Dok& d = w.dok.back();
  switch (d.jenis) {
    case kJual:
    case kMutasiKas:
    case kPemasukan:
    case kPengeluaran: {
      // the sale's and the cash book's number comes with the form that each opens anew
      const bool jual = d.jenis == kJual;
      const std::string tabel = jual ? "kodebaru" : "kode_baru";
      vr::relay::Request minta{false, jual ? "SELECT KODE PENJUALAN BARU" : jenis_kas(d.jenis).nomor_baru, {tabel}};
      vr::relay::run_request(w.c, minta, {"bench", false, w.nama}, [this, &w, tabel, jual](vr::relay::RequestOutcome out) {
        Dok& d = w.dok.back();
        if (out.hilang) ++w.nomor_hilang;
        try {
          if (out.ok) d.kode = nlohmann::json::parse(out.reply)[tabel]["data"][0][0].get<std::string>();
        } catch (const std::exception&) {
        }
        if (d.kode.empty()) return gagal(w, out.reply, true, [this, &w] { siapkan(w); });
        if (jual) {
          w.jual = vrbench::keranjang(3, d.kode);
          w.jual->is_baru = true;
          w.dok_jual = std::make_unique<DokumenPenjualan>(
              *w.jual, false, IsianLayarPenjualan{},
              NilaiPembayaran{"UANG PAS", "", double_to_string_english(w.jual->penjualan.jumlah), "0"});
        } else {
          w.kas = vrbench::dokumen_kas(jenis_kas(d.jenis), d.kode, w.putaran % 2);
        }
        simpan(w);
      });
      return;
    }
    case kBeli:
      d.kode = w.beli->kode();
      vrbench::isi_pembelian(*w.beli);
      break;
    case kBayarHutang:
    case kBayarPiutang: {
      auto& m = d.jenis == kBayarHutang ? *w.hutang : *w.piutang;
      d.kode = m.kode();
      vrbench::isi_pembayaran(m);
      break;
    }
    case kMutasiBarang:
      d.kode = w.mutasi->kode();
      vrbench::isi_mutasi(*w.mutasi);
      break;
  }
  simpan(w);
}

// One press of the form's "Simpan". After a lost answer the form's save first finds out whether
// that one is stored.
void Jalan::simpan(Stasiun& w) {
  const bool belum_diketahui = w.penyimpan.belum_diketahui();
  const int execute = w.execute;
  auto selesai = [this, &w, belum_diketahui, execute](const std::string& pesan) {
    if (!pesan.empty()) {
      if (!w.penyimpan.belum_diketahui()) return gagal(w, pesan, true, [this, &w] { simpan(w); });
      // the answer was lost (or could not be looked for yet): the cashier presses again
      if (w.execute != execute) ++hilang;
      if (pembunuh->gangguan()) ++retried;
      return nanti(100, [this, &w] { simpan(w); });
    }
    if (belum_diketahui) {
      if (w.execute == execute)
        ++dikenali;
      else if (w.ditolak)
        ++salah_kira;
      else
        ++dikirim_ulang;
    }
    w.dok.back().simpan_ok = true;
    ++saves_ok;
    ++per_jalan[w.dok.back().jenis];
    if (w.dok.back().hapus) return hapus(w);
    berikutnya(w);
  };
  const Dok& d = w.dok.back();
  dokumen::Dokumen* dokumen = nullptr;
  dokumen::Konteks k = dokumen::Konteks::sekarang();
  switch (d.jenis) {
    case kJual: dokumen = w.dok_jual.get(), k = w.jual->konteks; break;
    case kBeli: dokumen = w.beli.get(), k = w.beli->konteks; break;
    case kBayarHutang: dokumen = w.hutang.get(), k = w.hutang->konteks; break;
    case kBayarPiutang: dokumen = w.piutang.get(), k = w.piutang->konteks; break;
    case kMutasiBarang: dokumen = w.mutasi.get(), k = w.mutasi->konteks; break;
    default: dokumen = w.kas.get();
  }
  w.penyimpan.simpan(*dokumen, k, w.kirim, selesai);
}

// The delete of the document's list.
void Jalan::hapus(Stasiun& w) {
  const Dok& d = w.dok.back();
  w.kirim(perintah_hapus(d.jenis, d.kode), true, [this, &w](const Reply& r) {
    if (!r.ok) return gagal(w, r.teks_gagal(), false, [this, &w] { hapus(w); });
    w.dok.back().hapus_ok = true;
    ++deletes_ok;
    berikutnya(w);
  });
}

// The form's next document (and its new number), then the workstation's next turn.
void Jalan::berikutnya(Stasiun& w) {
  const int jenis = w.dok.back().jenis;
  if (jenis == kBeli) w.beli->berikutnya();
  if (jenis == kBayarHutang) w.hutang->berikutnya();
  if (jenis == kBayarPiutang) w.piutang->berikutnya();
  if (jenis == kMutasiBarang) w.mutasi->berikutnya();
  auto* lanjut = new std::function<gboolean()>([this, &w, jenis]() -> gboolean {
    if (w.memuat()) return G_SOURCE_CONTINUE;
    const bool tanpa_nomor = (jenis == kBeli && w.beli->nomor.ada_error) ||
                             (jenis == kBayarHutang && w.hutang->ada_error()) ||
                             (jenis == kBayarPiutang && w.piutang->ada_error()) ||
                             (jenis == kMutasiBarang && w.mutasi->ada_error());
    if (tanpa_nomor) {
      // the next number did not come: the form is opened again, as the cashier would
      if (pembunuh->gangguan())
        ++retried;
      else if (++failed == 1)
        first_failure = "the next number did not come";
      nanti(100, [this, &w] { berikutnya(w); });
      return G_SOURCE_REMOVE;
    }
    ++w.putaran;
    mulai(w);
    return G_SOURCE_REMOVE;
  });
  g_timeout_add_full(
      G_PRIORITY_DEFAULT, 5, [](gpointer p) -> gboolean { return (*static_cast<std::function<gboolean()>*>(p))(); },
      lanjut, [](gpointer p) { delete static_cast<std::function<gboolean()>*>(p); });
}

// A save refused or a delete that did not go through. While the server is stopped or starting,
// the cashier sends it again. Otherwise it is a failure, unless a delete's reply was lost after
// the server had done it (the document is gone): then the cashier sees it done and goes on. (A
// save's lost answer is the form's own to find out: see simpan.)
void Jalan::gagal(Stasiun& w, const std::string& pesan, bool simpan, std::function<void()> ulang) {
  Dok& d = w.dok.back();
  const bool sudah_gagal = d.sempat_gagal;
  d.sempat_gagal = true;
  if (pembunuh->gangguan()) {
    ++retried;
    return nanti(100, std::move(ulang));
  }
  if (!simpan && sudah_gagal && !d.kode.empty()) {
    const std::optional<bool> ada = tersimpan(d);
    if (!ada) {  // the server went down meanwhile
      ++retried;
      return nanti(100, std::move(ulang));
    }
    if (!*ada) {
      ++unreported;
      d.hapus_ok = true;
      ++deletes_ok;
      return berikutnya(w);
    }
  }
  if (++failed == 1) first_failure = std::string(kTabel[d.jenis]) + " " + d.kode + ": " + pesan;
  if (++w.gagal_beruntun < 5) return nanti(100, std::move(ulang));
  berikutnya(w);  // given up: the next document
}

// What is stored after a run, as its documents must leave it: every document whole (its lines,
// a sale's header against its lines and profit rows, a payment's amount against its lines), no
// number stored twice, every balance equal to its documents. What differs is named on standard
// error.
struct Tersimpan {
  int partial = 0, duplicate = 0, mismatch = 0;
};
Tersimpan periksa_tersimpan() {
  Tersimpan out;
  auto angka = [](const std::string& sql) { return std::atof(first_cell(sql).c_str()); };
  auto hitung = [](const std::string& sql) { return std::atoi(first_cell(sql).c_str()); };
  for (const char* t : kTabel) out.duplicate += hitung(std::string("select count(*)-count(distinct kode) from ") + t);

  // ---- whole documents: their lines as saved, no lines without their document ----
  struct Baris {
    const char* dokumen;
    const char* item;
    const char* awal;  // the document that the set-up stored without lines
    int banyak;
  };
  const Baris baris[] = {{"penjualan", "itempenjualan", "PJ", 3}, {"pembelian", "itempembelian", "PB", 3},
                         {"hutang", "itemhutang", "", 1},         {"piutang", "itempiutang", "", 1},
                         {"mutasibarang", "itemmutasi", "", 2}};
  for (const Baris& b : baris) {
    const std::string d = b.dokumen, i = b.item;
    const int kurang = hitung("select count(*) from " + d + " d where kode<>'" + b.awal + "' and (select count(*) from " +
                              i + " i where i.kode=d.kode)<>" + std::to_string(b.banyak));
    const int yatim = hitung("select count(distinct kode) from " + i + " i where not exists (select 1 from " + d +
                             " d where d.kode=i.kode)");
    if (kurang || yatim) std::fprintf(stderr, "partial: %s %d without their lines, %d lines without it\n", b.dokumen, kurang, yatim);
    out.partial += kurang + yatim;
  }
  // a sale's header against its lines and its profit rows
  {
    const std::string baris = "from itempenjualan i where i.kode=p.kode";
    const std::string laba = "from labarugi l where l.kode=p.kode";
    const int beda = hitung(
        "select count(*) from penjualan p where kode<>'PJ' and ("
        "abs(p.subtotal-(select coalesce(sum(subtotal),0) " + baris + "))>=0.005"
        " or abs(p.jumlah-(p.subtotal-p.diskon_rupiah+p.tax_rupiah+p.biayakirim))>=0.005"
        " or abs(p.diskon_rupiah-(select coalesce(sum(detail_disc_global),0) " + baris + "))>=0.005"
        " or abs(p.tax_rupiah-(select coalesce(sum(detail_tax),0) " + baris + "))>=0.005"
        " or (select count(*) " + laba + ")<>(select count(*) " + baris + ")"
        " or abs((select coalesce(sum(penjualan),0) " + laba + ")-(select coalesce(sum(round(qty*harga,2)+detail_deb_cc+detail_tax),0) " + baris + "))>=0.005"
        " or abs((select coalesce(sum(hpp),0) " + laba + ")-(select coalesce(sum(modal),0) " + baris + "))>=0.005"
        " or abs((select coalesce(sum(labarugi),0) " + laba + ")-(select coalesce(sum(round(qty*harga,2)-diskon_rupiah-detail_disc_global-modal),0) " + baris + "))>=0.005)");
    if (beda) std::fprintf(stderr, "partial: %d sales whose header differs from their lines or profit rows\n", beda);
    out.partial += beda;
  }
  for (const char* t : {"hutang", "piutang"}) {
    const std::string d = t;
    const int beda = hitung("select count(*) from " + d + " d where abs(jumlah-(select coalesce(sum(jumlah),0) from item" +
                            d + " i where i.kode=d.kode))>=0.005");
    if (beda) std::fprintf(stderr, "partial: %d %s whose amount differs from its lines\n", beda, t);
    out.partial += beda;
  }

  // ---- every balance equals its documents ----
  const std::string jual = "(select coalesce(sum(jumlah),0) from penjualan where kode<>'PJ')";
  const std::string beli = "(select coalesce(sum(jumlah),0) from pembelian where kode<>'PB')";
  auto kas_dokumen = [&](const std::string& k) {
    const std::string q = "'" + k + "'";
    return "select " + (k == "KAS" ? jual + "-" + beli + "-" : std::string()) +
           "(select coalesce(sum(jumlah),0) from hutang where kode_kas=" + q + ")+"
           "(select coalesce(sum(jumlah),0) from piutang where kode_kas=" + q + ")+"
           "(select coalesce(sum(if(debet=" + q + ",rupiah,0))-sum(if(kredit=" + q + ",rupiah,0)),0) from mutasikas)+"
           "(select coalesce(sum(jumlah),0) from pemasukan where kode_kas=" + q + ")-"
           "(select coalesce(sum(jumlah),0) from pengeluaran where kode_kas=" + q + ")";
  };
  std::vector<std::tuple<std::string, double, double>> saldo = {
      {"cash KAS", angka("select saldo from kas where kode='KAS'"), angka(kas_dokumen("KAS"))},
      {"cash K2", angka("select saldo from kas where kode='K2'"), angka(kas_dokumen("K2"))},
      {"supplier S1", angka("select saldo_piutang from supplier where kode='S1'"),
       kAwal - angka("select coalesce(sum(jumlah),0) from hutang")},
      {"customer P1", angka("select saldo_piutang from pelanggan where kode='P1'"),
       kAwal - angka("select coalesce(sum(jumlah),0) from piutang")},
      {"invoice PB", angka("select hutang from pembelian where kode='PB'"),
       kAwal - angka("select coalesce(sum(jumlah),0) from itemhutang")},
      {"invoice PJ", angka("select piutang from penjualan where kode='PJ'"),
       kAwal - angka("select coalesce(sum(jumlah),0) from itempiutang")},
  };
  for (int i = 1; i <= 3; ++i) {
    const std::string b = "'B" + std::to_string(i) + "'";
    const std::string barang = " where kode_barang=" + b;
    saldo.emplace_back("shop B" + std::to_string(i), angka("select toko from barang where kode=" + b),
                       1000000.0 - angka("select coalesce(sum(qty_terima*isi),0) from itempenjualan" + barang) +
                           angka("select coalesce(sum(qty*isi),0) from itempembelian" + barang) +
                           angka("select coalesce(sum(qty*isi),0) from itemmutasi" + barang));
    saldo.emplace_back("warehouse B" + std::to_string(i), angka("select gudang from barang where kode=" + b),
                       1000000.0 - angka("select coalesce(sum(qty*isi),0) from itemmutasi" + barang));
  }
  for (const auto& [nama, ada, dokumen] : saldo)
    if (std::abs(ada - dokumen) >= 0.005) {
      ++out.mismatch;
      std::fprintf(stderr, "balance: %s is %.2f, its documents %.2f\n", nama.c_str(), ada, dokumen);
    }
  return out;
}

// What is stored, among the run's counters.
void catat_tersimpan(benchmark::State& state, const Tersimpan& t, int kills, int seconds) {
  state.counters["partial"] = t.partial;
  state.counters["duplicate_numbers"] = t.duplicate;
  state.counters["balance_mismatch"] = t.mismatch;
  state.counters["kills"] = kills;
  state.counters["seconds"] = seconds;
}

// The database of the run: three items in both stocks, a second cash account, a supplier and a
// customer with an open invoice each.
void siapkan_data() {
  vrbench::fresh_database(3);
  vrbench::run_direct(
      "USE toko_1_3; UPDATE barang SET gudang=1000000; INSERT INTO kas (kode,nama,saldo) VALUES ('K2','BANK',0);"
      "INSERT INTO supplier (kode,nama,saldo_piutang) VALUES ('S1','Sumber',100000000000);"
      "INSERT INTO pelanggan (kode,nama,saldo_piutang) VALUES ('P1','Pelanggan',100000000000);"
      "INSERT INTO pembelian (kode,tanggal,supplier,jumlah,hutang,lunas,kode_kas) VALUES "
      "('PB',curdate(),'S1',100000000000,100000000000,'False','KAS');"
      "INSERT INTO penjualan (kode,tanggal,pelanggan,jumlah,piutang,lunas,kode_kas,jt) VALUES "
      "('PJ',curdate(),'P1',100000000000,100000000000,'False','KAS',30)");
}

void BM_DocumentsThroughServerRestarts(benchmark::State& state) {
  jenisserver = "mysql5";
  username_program = "bench";
  const bool dual = dual_stok;
  dual_stok = true;  // transfers move stock from the warehouse to the shop
  const int n = int(state.range(0));
  const char* env = std::getenv("VR_BENCH_RESTART_SECONDS");
  const int seconds = env && std::atoi(env) > 0 ? std::atoi(env) : int(state.range(1));
  for (auto _ : state) {
    siapkan_data();
    std::vector<std::unique_ptr<Stasiun>> ws;
    for (int i = 0; i < n; ++i) {
      auto w = std::make_unique<Stasiun>();
      w->id = i;
      w->nama = "bench-" + std::to_string(i);
      w->c = vrbench::connect();
      Stasiun* sw = w.get();
      w->kirim = [dasar = vrbench::sender_on(w->c, w->nama), sw](const std::string& text, bool execute, ServerReply done) {
        if (execute) ++sw->execute;
        const bool nomor = !execute && text.find(" BARU") != std::string::npos;
        dasar(text, execute, [sw, execute, nomor, done](const Reply& r) {
          if (execute) sw->ditolak = !r.ok && !r.hilang;
          if (nomor && r.hilang) ++sw->nomor_hilang;
          done(r);
        });
      };
      w->beli = std::make_unique<TambahPembelianChangeNotifier>(w->kirim);
      w->hutang = std::make_unique<TambahHutangChangeNotifier>("hutang", "[baru]", w->kirim);
      w->piutang = std::make_unique<TambahHutangChangeNotifier>("piutang", "[baru]", w->kirim);
      w->mutasi = std::make_unique<TambahMutasiBarangChangeNotifier>(w->kirim);
      ws.push_back(std::move(w));
    }
    for (auto& w : ws) vrbench::tunggu([&] { return !w->memuat(); });

    Jalan jalan;
    jalan.until = Clock::now() + std::chrono::seconds(seconds);
    jalan.running = n;
    Pembunuh pembunuh(seconds, std::max(1, seconds / 15));
    jalan.pembunuh = &pembunuh;
    for (auto& w : ws) jalan.mulai(*w);
    // the last documents still finish after the time (their retries wait for the server)
    const auto batas = jalan.until + std::chrono::seconds(120);
    while (jalan.running > 0 && Clock::now() < batas)
      if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
    pembunuh.selesai();
    const bool hidup = pembunuh.pastikan_hidup();
    if (!hidup || !pembunuh.error().empty()) {
      dual_stok = dual;
      state.SkipWithError(("the server: " + pembunuh.error()).c_str());
      return;
    }
    if (jalan.running > 0) {
      dual_stok = dual;
      state.SkipWithError("workstations did not finish their last document");
      return;
    }

    // ---- the workstations leave their forms; their next sign-in gives back what they hold ----
    lepas_ulang_ms = 100;
    int keluar = 0;
    for (auto& w : ws)
      for (form_dokumen::NomorDokumen* nomor : {&w->beli->nomor, &w->hutang->nomor(), &w->piutang->nomor(), &w->mutasi->nomor()})
        nomor->lepas([&keluar](const Reply&) { ++keluar; });
    vrbench::tunggu([&] { return keluar == 4 * n; });
    const auto batas_lepas = Clock::now() + std::chrono::seconds(30);
    while (lepas_tertunda() > 0 && Clock::now() < batas_lepas)
      if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
    auto hitung_reservasi = [] {
      return std::atoi(first_cell("select (select count(*) from request)+(select count(*) from request_faktur_penjualan)").c_str());
    };
    int nomor_hilang = 0;
    for (auto& w : ws) nomor_hilang += w->nomor_hilang;
    const int reservasi_keluar = hitung_reservasi();
    int masuk = 0;
    for (auto& w : ws)
      vr::relay::run_request(w->c, {true, perintah_lepas_stasiun(w->nama), {}}, {"bench"},
                             [&masuk](vr::relay::RequestOutcome) { ++masuk; });
    vrbench::tunggu([&] { return masuk == n; });
    const int reservasi_masuk = hitung_reservasi();
    const int reservations_left = std::max(0, reservasi_keluar - nomor_hilang) + reservasi_masuk;
    if (reservations_left)
      std::fprintf(stderr, "reservations: %d left after the forms, %d number answers lost, %d after the sign-in\n",
                   reservasi_keluar, nomor_hilang, reservasi_masuk);

    // ---- what was reported against what is stored ----
    int lost = 0, duplicate = 0;
    std::map<std::pair<int, std::string>, int> dipakai;
    for (auto& w : ws)
      for (const Dok& d : w->dok) {
        if (!d.simpan_ok) continue;
        if (++dipakai[{d.jenis, d.kode}] == 2) ++duplicate;
        if (tersimpan(d) != std::optional<bool>(!d.hapus_ok)) {
          ++lost;
          std::fprintf(stderr, "lost: %s %s (%s)\n", kTabel[d.jenis], d.kode.c_str(),
                       d.hapus_ok ? "deleted, still there" : "saved, not there");
        }
      }
    const Tersimpan t = periksa_tersimpan();
    duplicate += t.duplicate;
    const int partial = t.partial, mismatch = t.mismatch;

    std::fprintf(stderr,
                 "workstations %d seconds %d kills %d: saves %d deletes %d retried %d answers_lost %d found_stored %d "
                 "sent_again %d misjudged %d unreported %d failed %d lost %d partial %d duplicate %d mismatch %d "
                 "reservations_left %d %s\n",
                 n, seconds, pembunuh.kills(), jalan.saves_ok, jalan.deletes_ok, jalan.retried, jalan.hilang,
                 jalan.dikenali, jalan.dikirim_ulang, jalan.salah_kira, jalan.unreported, jalan.failed, lost, partial,
                 duplicate, mismatch, reservations_left, jalan.first_failure.c_str());
    state.counters["saves_ok"] = jalan.saves_ok;
    for (int j = 0; j < kJenis; ++j) state.counters[std::string(kJalan[j]) + "_per_s"] = double(jalan.per_jalan[j]) / seconds;
    state.counters["deletes_ok"] = jalan.deletes_ok;
    state.counters["retried"] = jalan.retried;
    state.counters["unreported"] = jalan.unreported;
    state.counters["answers_lost"] = jalan.hilang;
    state.counters["found_stored"] = jalan.dikenali;
    state.counters["sent_again"] = jalan.dikirim_ulang;
    state.counters["misjudged"] = jalan.salah_kira;
    state.counters["reservations_left"] = reservations_left;
    state.counters["failed"] = jalan.failed;
    state.counters["lost"] = lost;
    catat_tersimpan(state, {partial, duplicate, mismatch}, pembunuh.kills(), seconds);
    if (lost) state.SkipWithError("a document reported saved is missing, or one reported deleted is there");
    else if (partial) state.SkipWithError("a stored document is not whole");
    else if (duplicate) state.SkipWithError("a number was used twice");
    else if (mismatch) state.SkipWithError("a balance differs from its documents");
    else if (jalan.salah_kira) state.SkipWithError("a save sent again after a lost answer was stored already");
    else if (reservations_left) state.SkipWithError("numbers stayed reserved");
    else if (jalan.failed) state.SkipWithError(("a save failed with the server up: " + jalan.first_failure).c_str());
    else if (pembunuh.kills() == 0) state.SkipWithError("the server was never killed");
  }
  dual_stok = dual;
}
// 20 and 40 workstations for a minute, once each.
void kasus_restart(benchmark::internal::Benchmark* b) {
  b->Args({20, 60})->Args({40, 60})->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
}
BENCHMARK(BM_DocumentsThroughServerRestarts)->Apply(kasus_restart);

// The restart benchmark's document of workstation `kasir` in its turn `putaran`: the same kind, the
// same contents and the same delete as the road's, its batch built by the workstation's forms `f`.
vrbench::lantai::Dokumen dokumen_restart(vrbench::FormLantai& f, int kasir, int putaran) {
  const int jenis = (putaran + kasir) % kJenis;
  vrbench::lantai::Dokumen d{kJalan[jenis], kTabel[jenis], nullptr};
  switch (jenis) {
    case kJual:
      d.simpan = [](const std::string& nomor) { return vrbench::batch_penjualan(*vrbench::keranjang(3, nomor)); };
      break;
    case kBeli: d.simpan = [&f](const std::string& nomor) { return f.pembelian(nomor); }; break;
    case kBayarHutang:
    case kBayarPiutang:
      d.simpan = [&f, h = jenis == kBayarHutang](const std::string& nomor) { return f.pembayaran(h, nomor); };
      break;
    case kMutasiBarang: d.simpan = [&f](const std::string& nomor) { return f.mutasi_barang(nomor); }; break;
    default:
      d.simpan = [jenis, balik = putaran % 2 == 1](const std::string& nomor) {
        return dokumen::batch_simpan(*vrbench::dokumen_kas(jenis_kas(jenis), nomor, balik), dokumen::Konteks::sekarang());
      };
  }
  if ((putaran / kJenis + kasir) % 2 == 1) d.hapus = [jenis](const std::string& nomor) { return perintah_hapus(jenis, nomor); };
  return d;
}

void BM_MariaDbDocumentsThroughServerRestarts(benchmark::State& state) {
  jenisserver = "mysql5";
  username_program = "bench";
  const bool dual = dual_stok;
  dual_stok = true;
  const int n = int(state.range(0));
  const char* env = std::getenv("VR_BENCH_RESTART_SECONDS");
  const int seconds = env && std::atoi(env) > 0 ? std::atoi(env) : int(state.range(1));
  for (auto _ : state) {
    siapkan_data();
    // each workstation's forms, loaded as the road's before the time starts
    std::vector<std::unique_ptr<vrbench::FormLantai>> form;
    for (int i = 0; i < n; ++i) {
      using F = vrbench::FormLantai;
      form.push_back(std::make_unique<F>(std::initializer_list<F::Jenis>{F::beli, F::hutang, F::piutang, F::mutasi}));
    }
    for (auto& f : form) tunggu([&] { return !f->memuat(); }), f->lantai();
    Pembunuh pembunuh(seconds, std::max(1, seconds / 15));
    vrbench::lantai::Jalan j;
    j.kasir = n;
    j.detik = seconds;
    j.stasiun = "bench-";
    j.dokumen = [&form](int kasir, int putaran) { return dokumen_restart(*form[kasir], kasir, putaran); };
    j.gangguan = [&pembunuh] { return pembunuh.gangguan(); };
    const vrbench::lantai::Hasil h = vrbench::lantai::jalankan(j);
    pembunuh.selesai();
    if (!pembunuh.pastikan_hidup() || !pembunuh.error().empty()) {
      dual_stok = dual;
      state.SkipWithError(("the server: " + pembunuh.error()).c_str());
      return;
    }
    const Tersimpan t = periksa_tersimpan();
    int hapus = 0;
    for (const auto& [jalan, k] : h.dihapus) hapus += k;
    std::fprintf(stderr,
                 "workstations %d seconds %d kills %d: saves %d deletes %d retried %d answers_lost %d failed %d "
                 "partial %d duplicate %d mismatch %d %s\n",
                 n, seconds, pembunuh.kills(), h.simpan(), hapus, h.diulang, h.hilang, h.gagal, t.partial, t.duplicate,
                 t.mismatch, h.gagal_pertama.c_str());
    state.counters["saves_ok"] = h.simpan();
    for (int k = 0; k < kJenis; ++k)
      state.counters[std::string(kJalan[k]) + "_per_s"] =
          double(h.disimpan.count(kJalan[k]) ? h.disimpan.at(kJalan[k]) : 0) / seconds;
    state.counters["deletes_ok"] = hapus;
    state.counters["retried"] = h.diulang;
    state.counters["answers_lost"] = h.hilang;
    state.counters["failed"] = h.gagal;
    catat_tersimpan(state, t, pembunuh.kills(), seconds);
    if (t.partial) state.SkipWithError("a stored document is not whole");
    else if (t.duplicate) state.SkipWithError("a number was used twice");
    else if (t.mismatch) state.SkipWithError("a balance differs from its documents");
    else if (h.gagal) state.SkipWithError(("a save failed with the server up: " + h.gagal_pertama).c_str());
    else if (pembunuh.kills() == 0) state.SkipWithError("the server was never killed");
  }
  dual_stok = dual;
}
BENCHMARK(BM_MariaDbDocumentsThroughServerRestarts)->Apply(kasus_restart);

}  // namespace
