/*
 * Runs the loading of a list whose SQL and decoding belong to a JenisDaftar. A load gathers
 * search, filters and dates into a batch, sends it, and on the reply updates rows, totals and page
 * count and tells the listeners. The count may travel as a request of its own, so two replies can
 * arrive in either order. Each load and each count takes a number, and a reply whose number is no
 * longer the newest is dropped. hitung_ulang renews the count alone, leaving the rows in place.
 */
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/catat.h"
#include "global/balasan_query.h"
#include "global/global.h"
#include "global/server.h"
#include "global/sql.h"

using nlohmann::json;

namespace {

std::tm sekarang() {
  std::time_t t = std::time(nullptr);
  std::tm now{};
  localtime_r(&t, &now);
  return now;
}

std::string tanggal(const std::tm& t) { return tanggal_sekarang(t); }

void kirim_query(const std::string& envelope, ServerReply done) { sendtoServer(envelope, false, std::move(done)); }

}  // namespace

// What a load searched and filtered on; a change starts the list again at page 1.
struct MasterDataChangeNotifier::Muatan {
  // muatan() fills these by position, so a new field needs the same place there and an entry in
  // both lists of the comparison.
  std::string keycari_by, keycari, provinsi, kota, kecamatan, grouphrg, area, jenis_transaksi, status_lunas,
      pelanggan_supplier, mulai, akhir, cabang;
  bool operator==(const Muatan& o) const {
    return std::tie(keycari_by, keycari, provinsi, kota, kecamatan, grouphrg, area, jenis_transaksi, status_lunas,
                    pelanggan_supplier, mulai, akhir, cabang) ==
           std::tie(o.keycari_by, o.keycari, o.provinsi, o.kota, o.kecamatan, o.grouphrg, o.area, o.jenis_transaksi,
                    o.status_lunas, o.pelanggan_supplier, o.mulai, o.akhir, o.cabang);
  }
};

namespace {

// An unknown kind stops the construction here, so the other methods can use jenis_ without a null
// test.
std::unique_ptr<JenisDaftar> jenis_dari_tabel(const std::string& jenis) {
  auto j = buat_jenis_daftar(jenis);
  if (!j) throw std::invalid_argument("Jenis daftar tidak dikenal: " + jenis);
  return j;
}

}  // namespace

MasterDataChangeNotifier::MasterDataChangeNotifier(const std::string& jenis, MasterDataOpsi opsi)
    : MasterDataChangeNotifier(jenis, std::move(opsi), nullptr, nullptr) {}

MasterDataChangeNotifier::MasterDataChangeNotifier(const std::string& jenis, MasterDataOpsi opsi, Sender sender,
                                                   Jam jam)
    : MasterDataChangeNotifier(jenis_dari_tabel(jenis), jenis, std::move(opsi), std::move(sender), std::move(jam)) {}

MasterDataChangeNotifier::MasterDataChangeNotifier(std::unique_ptr<JenisDaftar> jenis, const std::string& nama,
                                                   MasterDataOpsi opsi, Sender sender, Jam jam)
    : jenis_data(nama),
      jenis_(std::move(jenis)),
      sender_(sender ? std::move(sender) : Sender(kirim_query)),
      jam_(jam ? std::move(jam) : Jam(sekarang)) {
  // The clock is read once, so a list opened without dates covers a single day, today.
  const std::tm now = jam_();
  tgl_mulai = opsi.tgl_mulai.value_or(now);
  tgl_akhir = opsi.tgl_akhir.value_or(now);
  status_lunas = std::move(opsi.status_lunas);
  pelanggan_supplier = std::move(opsi.pelanggan_supplier);
  data_inputed = std::move(opsi.data_inputed);
  // Must come before the loop, whose emplace keeps a width already present and adds only the
  // missing names.
  columnWidths = init_columnWidths();
  // a kind may bring column names of its own; they start automatic
  for (const auto& k : jenis_->kolom()) columnWidths.emplace(k.name, std::numeric_limits<double>::quiet_NaN());
  if (opsi.reload_data) generateEmployeeList(keycari_by, halaman, per_halaman);
}

MasterDataChangeNotifier::~MasterDataChangeNotifier() = default;

// ---- setters ------------------------------------------------------------------

void MasterDataChangeNotifier::set_isLoading(bool v) {
  _isLoading = v;
  notifyListeners();
}

void MasterDataChangeNotifier::set_keycari_by(const std::string& v) {
  keycari_by = v;
  notifyListeners();
}

// ---- loading --------------------------------------------------------------------

void MasterDataChangeNotifier::bukadata(int page) {
  // Listeners show the loading state before the request leaves. A page of -1 reloads the current
  // one.
  _isLoading = true;
  notifyListeners();
  mulai_muat(page);
}

void MasterDataChangeNotifier::pindah_halaman(int page) {
  _isLoading = true;
  notifyListeners();
  // Marks the next load as a plain page move; generateEmployeeList takes the mark and clears it.
  pindah_ = true;
  mulai_muat(page);
}

void MasterDataChangeNotifier::bukadata_transaksi(int page, const std::string& jenis, const std::tm& mulai,
                                                  const std::tm& akhir) {
  // The new type and dates must be in place before mulai_muat compares them with the last load; if
  // they differ, page 1 is loaded whatever page was asked for.
  jenis_transaksi = jenis;
  tgl_mulai = mulai;
  tgl_akhir = akhir;
  _isLoading = true;
  notifyListeners();
  mulai_muat(page);
}

// Dates enter as day text, so a different time on the same day is no change, while another branch
// is.
std::shared_ptr<MasterDataChangeNotifier::Muatan> MasterDataChangeNotifier::muatan(const std::string& cari_by) const {
  // Without a search text the search column changes nothing.
  return std::make_shared<Muatan>(Muatan{keycari.empty() ? "" : cari_by, keycari, filter_provinsi, filter_kota,
                                         filter_kecamatan, filter_grouphrg, filter_area, jenis_transaksi, status_lunas,
                                         pelanggan_supplier, tanggal(tgl_mulai), tanggal(tgl_akhir),
                                         konteks.cabang});
}

void MasterDataChangeNotifier::mulai_muat(int page) {
  if (page != -1) halaman = page;
  // A search typed on page 5 would otherwise ask for page 5 of a shorter result. The first load
  // has nothing to compare with, and kinds with halaman_tetap keep their page.
  if (terakhir_ && !jenis_->halaman_tetap() && !(*terakhir_ == *muatan(keycari_by))) halaman = 1;
  generateEmployeeList(keycari_by, halaman, per_halaman);
}

namespace {

// The reply read as a query reply; one that failed, is no JSON (cut short on the way) or holds the
// gateway's error throws with the text to show.
BalasanQuery baca_balasan(const Reply& reply) {
  BalasanQuery b(reply);
  if (!b.ok()) throw std::runtime_error(b.error());
  return b;
}

// Statements and their result names, each joined by ";".
void gabung(const std::vector<std::pair<std::string, std::string>>& daftar, std::string& tabel,
            std::string& perintah) {
  // Names and statements pair up by position: kas and cabang give "kas;cabang" beside "select
  // ..;select ..". Text already in the strings is kept, so hitung_ulang can join two lists in
  // turn.
  for (const auto& [t, p] : daftar) {
    tabel += (tabel.empty() ? "" : ";") + t;
    perintah += (perintah.empty() ? "" : ";") + p;
  }
}

// The reply's "error" member as text ("" when there is none).
std::string teks_error(const json& reply) {
  auto it = reply.find("error");
  if (it == reply.end()) return "";
  // A null error counts as none; a value that is not text is shown as its JSON.
  return it->is_string() ? it->get<std::string>() : it->is_null() ? "" : it->dump();
}

}  // namespace

// Returns once the requests are sent. `done` gets "OK" or the error text when the load ends, but
// is not called for a load that a newer one overtook.
void MasterDataChangeNotifier::generateEmployeeList(const std::string& cari_by, int page, int rows_per_page,
                                                    Selesai done) {
  auto baru = muatan(cari_by);
  // Only a page move of the same search and filters keeps the keys; they stand for its count too.
  const bool pakai_kunci = std::exchange(pindah_, false) && kunci_ && *kunci_->muatan == *baru &&
                           kunci_->per_halaman == rows_per_page;
  // This has to precede buat_batch, which takes the page's starting key from kunci_.
  if (!pakai_kunci) kunci_.reset();
  terakhir_ = baru;
  const unsigned long long urutan = ++urutan_;
  BatchList batch = buat_batch(cari_by, page, rows_per_page);
  // Noted before the count statement may be dropped below: when the keys are reused no count is
  // sent, yet proses_json must still leave the known recordsTotal alone.
  const bool hitung_apart = !batch.perintah_hitung.empty();
  if (pakai_kunci) batch.perintah_hitung.clear();
  const bool apart = !batch.perintah_hitung.empty();
  catat::jejak(batch.perintah + "\n" + batch.tabel);
  if (apart) catat::jejak(batch.perintah_hitung + "\n" + batch.tabel_hitung);
  std::fflush(stdout);
  menghitung_ = apart;
  pesan_hitung.clear();
  // Every count, a load's or a recount's, takes the next number; only the newest one's is used.
  const unsigned long long hitung = apart ? ++urutan_hitung_ : 0;

  // Whichever of the page and its count comes second ends the load for `done`; the count is put in
  // place only then, so that it never stands beside another load's page. A failed page ends the
  // load at once, and its count then changes nothing.
  struct Muat {
    bool halaman = false, hitung = false, selesai = false;
    std::string hasil;
    std::optional<BalasanQuery> balasan_hitung;  // the count's reply, once it came
    std::string gagal_hitung;                    // or why it did not
  };
  auto muat = std::make_shared<Muat>();
  // With no count request there is nothing to wait for, and the page alone ends the load.
  muat->hitung = !apart;
  auto tutup = [this, muat, done, hitung, rows_per_page, dimuat = terakhir_] {
    if (muat->selesai || !muat->halaman || !muat->hitung) return;
    muat->selesai = true;
    // a recount started since brings the count that is used
    if (hitung != 0 && muat->hasil == "OK") {
      // If this load's count is number 4 and a recount has made it 5, this one is skipped and
      // menghitung_ stays set for the recount.
      if (hitung == urutan_hitung_) {
        menghitung_ = false;
        try {
          if (!muat->gagal_hitung.empty()) throw std::runtime_error(muat->gagal_hitung);
          const json& j = muat->balasan_hitung->utuh();
          proses_hitung(j);
          // Reached only when the count was read without error. The keys are stored with the
          // search and page size they were made for, which the next page move checks.
          if (jenis_->berkunci()) kunci_ = KunciDaftar{dimuat, rows_per_page, jenis_->baca_kunci(j, rows_per_page)};
        } catch (const std::exception& e) {
          // A failed count leaves the rows standing, and `done` still receives "OK" for the page.
          pesan_hitung = e.what();
        }
      }
      notifyListeners();
    }
    if (done) done(muat->hasil);
  };
  auto akhir_halaman = [this, muat, tutup](const std::string& hasil) {
    if (hasil != "OK") {
      menghitung_ = false;  // the error stands in the list; its count is of no use
      // Also makes the count's own reply, should it come later, return at once.
      muat->hitung = true;
    }
    muat->halaman = true;
    muat->hasil = hasil;
    // Shows the rows first; tutup may then add a count that was already waiting.
    selesai_muat(hasil);
    tutup();
  };
  auto baca_halaman = [this, urutan, page, rows_per_page, hitung_apart, muat, akhir_halaman,
                       dengan_lookup = batch.dengan_lookup](const Reply& reply) {
    if (urutan != urutan_ || muat->selesai) return;  // overtaken by a newer load
    catat::jejak(reply.text);
    std::fflush(stdout);
    std::string hasil;
    try {
      // A reported error comes back as text and a thrown one is caught below, so both end in
      // akhir_halaman.
      hasil = proses_json(baca_balasan(reply).utuh(), dengan_lookup, hitung_apart);
      if (hasil == "OK") jenis_->sumber_baru();
      // until the count comes the pager offers this page, and the next one after a full page
      if (hasil == "OK" && menghitung_)
        jumlah_halaman = page + (jenis_->jumlah_baris() >= static_cast<std::size_t>(rows_per_page) ? 1 : 0);
    } catch (const std::exception& e) {
      hasil = e.what();
    }
    akhir_halaman(hasil);
  };

  if (!jenis_->dua_langkah()) {
    sender_(query_envelope(batch.perintah, batch.tabel), lifetime_.guard(baca_halaman));
  } else {
    // A two-step kind builds its real page request from the first reply. Only the second reply
    // goes to baca_halaman, so a failure in between has to end the load itself.
    sender_(query_envelope(batch.perintah, batch.tabel),
            lifetime_.guard([this, urutan, muat, akhir_halaman, baca_halaman,
                             dengan_lookup = batch.dengan_lookup](const Reply& reply) {
              // Checked before the second request, so an overtaken load does not send it.
              if (urutan != urutan_ || muat->selesai) return;
              catat::jejak(reply.text);
              IsiBatch kedua;
              try {
                jenis_->langkah_kedua(baca_balasan(reply).utuh(), dengan_lookup, kedua);
              } catch (const std::exception& e) {
                return akhir_halaman(e.what());
              }
              std::string tabel, perintah;
              gabung(kedua.perintah, tabel, perintah);
              catat::jejak(perintah + "\n" + tabel);
              std::fflush(stdout);
              sender_(query_envelope(perintah, tabel), lifetime_.guard(baca_halaman));
            }));
  }
  if (!apart) return;
  // Sent without waiting for the page, or for the second step of a two-step kind.
  sender_(query_envelope(batch.perintah_hitung, batch.tabel_hitung),
          lifetime_.guard([this, urutan, muat, tutup](const Reply& reply) {
            if (urutan != urutan_ || muat->hitung) return;  // overtaken, or the page failed
            catat::jejak(reply.text);
            std::fflush(stdout);
            try {
              // The reply is only kept here; tutup decodes it once the page is there as well.
              muat->balasan_hitung.emplace(baca_balasan(reply));
            } catch (const std::exception& e) {
              muat->gagal_hitung = e.what();
            }
            muat->hitung = true;
            tutup();
          }));
}

void MasterDataChangeNotifier::hitung_ulang() {
  IsiBatch isi;
  jenis_->hitung_ulang(isi);
  // A kind without a separate count has nothing to renew, and lookups that are due wait for the
  // next load.
  if (isi.hitung.empty()) return;
  // The load number is only read, so a page still on its way stays valid; the count number below
  // moves on and retires older counts.
  const unsigned long long urutan = urutan_;
  const unsigned long long hitung = ++urutan_hitung_;
  const bool dengan_lookup = lookup_perlu_;  // due after an editor closed
  if (dengan_lookup) jenis_->lookup(isi, konteks);
  std::string tabel, perintah;
  gabung(isi.hitung, tabel, perintah);
  gabung(isi.perintah, tabel, perintah);
  catat::jejak(perintah + "\n" + tabel);
  menghitung_ = true;
  pesan_hitung.clear();
  notifyListeners();
  sender_(query_envelope(perintah, tabel), lifetime_.guard([this, urutan, hitung, dengan_lookup](const Reply& reply) {
    if (urutan != urutan_ || hitung != urutan_hitung_) return;  // a newer load or count brings its own
    catat::jejak(reply.text);
    menghitung_ = false;
    try {
      const BalasanQuery b = baca_balasan(reply);
      proses_hitung(b.utuh());
      if (dengan_lookup) {
        jenis_->baca_lookup(b.utuh(), konteks);
        // Cleared only after both the count and the lookups were read; after a failure they remain
        // due.
        lookup_perlu_ = false;
      }
    } catch (const std::exception& e) {
      pesan_hitung = e.what();  // the rows stay; the total area says why there is no count
    }
    notifyListeners();
  }));
}

void MasterDataChangeNotifier::selesai_muat(const std::string& hasil) {
  // Counts failed loads as well as good ones.
  ++muat_selesai_;
  if (hasil == "OK") {
    ada_error = false;
    _isLoading = false;
    notifyListeners();
    return;
  }
  ada_error = true;
  pesan_error = hasil;
  // Empties the grid so that the rows of the former page do not stand beside the error.
  jenis_->sumber_kosong();
  set_isLoading(false);
  notifyListeners();
}

// ---- the batch ----------------------------------------------------------------------

BatchList MasterDataChangeNotifier::buat_batch(const std::string& cari_by, int page, int rows_per_page) {
  PermintaanHalaman p{*this, {}, {}};
  if (!keycari.empty()) {
    const auto& peta = jenis_->peta_cari();
    // A search column the kind does not know adds no condition, so the text then filters nothing.
    if (auto it = peta.find(cari_by); it != peta.end()) p.cari = it->second(keycari);
  }
  // 1899-01-01 means no limit on that side, tested for each end separately. Otherwise both days
  // are included: a start of 2024-01-01 with an open end gives only the ">=" condition.
  if (const auto d = tanggal(tgl_mulai); d != "1899-01-01") p.tanggal_batas += " and tanggal >= " + sql::teks(d);
  if (const auto d = tanggal(tgl_akhir); d != "1899-01-01") p.tanggal_batas += " and tanggal <= " + sql::teks(d);
  p.page = page;
  p.rows = rows_per_page;
  p.now = jam_();
  // Page 3 starts from the key at index 2. A page past the last key, or keys made for another page
  // size, leaves p.mulai unset.
  if (kunci_ && jenis_->berkunci() && kunci_->per_halaman == rows_per_page && page >= 1 &&
      static_cast<std::size_t>(page) <= kunci_->kunci.size())
    p.mulai = kunci_->kunci[static_cast<std::size_t>(page) - 1];

  IsiBatch isi;
  jenis_->halaman(p, isi);
  sql_utama = isi.utama;
  sql_utama_plus_limit = isi.utama.teks() + p.limit_offset();

  BatchList b;
  if (jenis_->dua_langkah()) {
    b.dengan_lookup = lookup_perlu();  // they come with the second request
  } else {
    // Comparing the number of statements before and after tells whether the kind added lookups: 2
    // growing to 5 means the reply will carry them.
    const std::size_t halaman_saja = isi.perintah.size();
    if (lookup_perlu()) jenis_->lookup(isi, konteks);
    b.dengan_lookup = isi.perintah.size() > halaman_saja;
  }
  gabung(isi.perintah, b.tabel, b.perintah);
  gabung(isi.hitung, b.tabel_hitung, b.perintah_hitung);
  return b;
}

// ---- decoding -------------------------------------------------------------------------

std::string MasterDataChangeNotifier::proses_json(const json& reply, bool dengan_lookup, bool hitung_apart) {
  if (std::string error = teks_error(reply); !error.empty()) return error;
  const long long total = jenis_->baca_halaman(reply, *this);
  if (per_halaman < 1) throw std::runtime_error("Jumlah baris per halaman harus paling sedikit 1");
  // When the count is asked for apart, the total returned with the page is not used; proses_hitung
  // sets it.
  if (!hitung_apart) {
    recordsTotal = total;
    set_jumlah_halaman();
  }
  if (dengan_lookup) {
    if (!jenis_->dua_langkah()) jenis_->baca_lookup(reply, konteks);  // else baca_halaman read them
    lookup_perlu_ = false;
  }
  return "OK";
}

void MasterDataChangeNotifier::proses_hitung(const json& reply) {
  // Throws where proses_json returns the text, because the callers here show it as pesan_hitung.
  if (std::string error = teks_error(reply); !error.empty()) throw std::runtime_error(error);
  recordsTotal = jenis_->baca_hitung(reply);
  set_jumlah_halaman();
}

void MasterDataChangeNotifier::hitung_tambahan(long long baris) {
  if (baris == 0) return;
  // Adjusts the total without a query; baris may be negative and the result stops at 0. With 50
  // rows a page, 101 rows less 1 drops from 3 pages to 2.
  recordsTotal = std::max(0LL, recordsTotal + baris);
  set_jumlah_halaman();
}

void MasterDataChangeNotifier::set_jumlah_halaman() {
  // A page size below 1 is taken as 1 to avoid dividing by zero.
  const int per = per_halaman < 1 ? 1 : per_halaman;
  // Rounds up: 101 rows at 50 a page give 2 full pages and 1 more, while no rows give 0 pages.
  jumlah_halaman = static_cast<int>(recordsTotal / per + (recordsTotal % per ? 1 : 0));
}

// ---- grid columns -----------------------------------------------------------------------

std::vector<KolomGrid>& MasterDataChangeNotifier::mastercolom() {
  // Rebuilt with the current widths on every call; the returned reference is to the member, so the
  // next call changes what it shows.
  kolom_grid = kolom_grid_dari(jenis_->kolom(), columnWidths);
  return kolom_grid;
}

void MasterDataChangeNotifier::kirimnotif_resize() {
  kolom_sementara_.clear();
  for (const auto& k : kolom_grid) {
    KolomGrid baru = k;
    // at() throws for a name without a width; the constructor gave one to each column of the kind.
    // The copy is finished before kolom_grid is cleared, so a throw leaves the columns as they
    // were.
    baru.width = columnWidths.at(k.columnName);
    kolom_sementara_.push_back(std::move(baru));
  }
  kolom_grid.clear();
  kolom_grid.insert(kolom_grid.end(), kolom_sementara_.begin(), kolom_sementara_.end());
  notifyListeners();
}
