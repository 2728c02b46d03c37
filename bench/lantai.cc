/*
 * Saves documents straight to the database from several tills at once and counts the results.
 * `jalankan` gives each till a connection and starts it. From then on a till is a chain of
 * callbacks: number, save, optional delete, next document, each step started by the outcome of the
 * one before. All tills write to one `Hasil` and count down one `berjalan`, whose zero ends the
 * run. `Pengirim` stands apart: it wraps a form's sender and can answer number requests itself.
 */
#include "lantai.h"

#include <glib.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

#include "bench_dokumen.h"
#include "global/nomor/seri_nomor.h"
#include "global/relay/mysql_connection.h"
#include "global/relay/statement_runner.h"
#include "global/server.h"

namespace vrbench::lantai {
namespace {

using Clock = std::chrono::steady_clock;
using vr::relay::RequestOutcome;
using vr::relay::Session;

// The number request of the documents stored in `tabel`.
std::string nomor_baru(const std::string& tabel) {
  for (const nomor::DocumentKind& k : nomor::document_kinds())
    if (tabel == k.table) return k.request;
  throw std::invalid_argument("no number request for " + tabel);
}

// The raw pointers lead to locals of `jalankan`, and the callbacks hold `this`, so a till must
// neither move nor die before its chain has ended.
struct Kasir {
  int id = 0;
  const Jalan* jalan = nullptr;
  Hasil* hasil = nullptr;
  int* berjalan = nullptr;
  Clock::time_point sampai;
  std::shared_ptr<vr::relay::MysqlConnection> c;
  vr::relay::RequestContext ctx;
  // `beruntun` counts failures in a row across a document's steps; a new document or a stored save
  // sets it back to 0.
  int putaran = 0, beruntun = 0;
  Dokumen d;
  std::string nomor;

  // `kerja` on the till's connection, its outcome on the main context.
  void kirim(std::function<RequestOutcome(Session&)> kerja, std::function<void(RequestOutcome)> selesai) {
    auto out = std::make_shared<RequestOutcome>();
    c->post(
        [out, kerja = std::move(kerja)](Session& s) {
          // An exception becomes a failed outcome, so the chain still gets its callback and
          // `berjalan` can reach 0.
          try {
            *out = kerja(s);
          } catch (const std::exception& e) {
            *out = {false, e.what()};
          }
          return std::string();
        },
        [out, selesai = std::move(selesai)](std::string) { selesai(std::move(*out)); });
  }

  void mulai() {
    // Time is checked only between documents: one already begun runs on past the deadline, its
    // retries and delete included.
    if (Clock::now() >= sampai) return void(--*berjalan);
    d = jalan->dokumen(id, putaran);
    beruntun = 0;
    minta_nomor();
  }

  void minta_nomor() {
    const vr::relay::Request minta{false, nomor_baru(d.tabel), {"kodebaru"}};
    kirim([this, minta](Session& s) { return vr::relay::proses_perintah(s, minta, ctx); },
          [this](RequestOutcome out) {
            // Cleared first, so that a failed or unreadable reply leaves it empty instead of
            // reusing the last document's number.
            nomor.clear();
            try {
              if (out.ok) nomor = nlohmann::json::parse(out.reply)["kodebaru"]["data"][0][0].get<std::string>();
            } catch (const std::exception&) {
            }
            if (nomor.empty()) return gagal(out.reply, [this] { minta_nomor(); });
            simpan();
          });
  }

  void simpan() {
    const std::vector<std::string> perintah = d.simpan(nomor).perintah();
    kirim([this, perintah](Session& s) { return vr::relay::jalankan_transaksi(s, perintah, ctx); },
          [this](RequestOutcome out) {
            if (out.ok) return tersimpan();
            // Without an answer the save may or may not be stored, so `cari` looks before anything
            // is sent again.
            if (out.hilang) return cari();
            gagal(out.reply, [this] { simpan(); });
          });
  }

  // A save whose answer was lost: stored, or sent again.
  void cari() {
    ++hasil->hilang;
    const std::string q = "select count(*) from " + d.tabel + " where kode=" + sql::teks(nomor);
    kirim(
        [q](Session& s) {
          s.ensure_open();
          const auto r = s.query(q);
          return RequestOutcome{true, r.rows.at(0).at(0).value_or("0")};
        },
        [this](RequestOutcome out) {
          if (!out.ok) return gagal(out.reply, [this] { cari(); });
          if (out.reply != "0") return tersimpan();
          simpan();
        });
  }

  void tersimpan() {
    ++hasil->disimpan[d.jalan];
    // The delete gets its own count of failures.
    beruntun = 0;
    if (d.hapus) return hapus();
    berikutnya();
  }

  void hapus() {
    const std::vector<std::string> perintah = vr::relay::split_statements(d.hapus(nomor));
    kirim([this, perintah](Session& s) { return vr::relay::jalankan_transaksi(s, perintah, ctx); },
          [this](RequestOutcome out) {
            if (!out.ok) return gagal(out.reply, [this] { hapus(); });
            ++hasil->dihapus[d.jalan];
            berikutnya();
          });
  }

  void berikutnya() {
    ++putaran;
    mulai();
  }

  // While `gangguan` holds, retries have no limit and count only in `diulang`. Otherwise failures
  // 1 to 4 in a row repeat the same step, and the fifth moves on.
  void gagal(const std::string& pesan, std::function<void()> ulang) {
    if (jalan->gangguan && jalan->gangguan()) {
      ++hasil->diulang;
      return nanti(100, std::move(ulang));
    }
    if (++hasil->gagal == 1) hasil->gagal_pertama = d.tabel + " " + nomor + ": " + pesan;
    if (++beruntun < 5) return nanti(100, std::move(ulang));
    berikutnya();  // given up: the next document
  }
};

}  // namespace

int Hasil::simpan() const {
  int n = 0;
  for (const auto& [jalan, k] : disimpan) n += k;
  return n;
}

Hasil jalankan(const Jalan& j) {
  Hasil hasil;
  int berjalan = j.kasir;
  std::vector<std::unique_ptr<Kasir>> kasir;
  for (int i = 0; i < j.kasir; ++i) {
    auto k = std::make_unique<Kasir>();
    k->id = i;
    k->jalan = &j;
    k->hasil = &hasil;
    k->berjalan = &berjalan;
    k->c = connect();
    // Station "K" gives till 2 the id "K2".
    k->ctx = {"bench", false, j.stasiun.empty() ? "" : j.stasiun + std::to_string(i)};
    kasir.push_back(std::move(k));
  }
  // Taken after all connections are made, so connecting uses up none of `detik`.
  const auto sampai = Clock::now() + std::chrono::seconds(j.detik);
  for (auto& k : kasir) k->sampai = sampai;
  for (auto& k : kasir) k->mulai();
  tunggu([&] { return berjalan == 0; });
  return hasil;
}

Pengirim::Pengirim(EditorSender dasar) {
  // The lambda shares `k_`, so copies of the sender see later calls of `lantai()` and `nomor()`.
  sender_ = [k = k_, dasar = std::move(dasar)](const std::string& teks, bool execute, ServerReply done) {
    if (!k->lantai) return dasar(teks, execute, std::move(done));
    if (execute) return;
    nlohmann::json balasan;
    // The same shape `minta_nomor` reads: one row with one column.
    balasan["kodebaru"]["data"] = nlohmann::json::array({nlohmann::json::array({k->nomor})});
    done(Reply::answered(balasan.dump(), false));
  };
}

void Pengirim::lantai() { k_->lantai = true; }
void Pengirim::nomor(const std::string& n) { k_->nomor = n; }

}  // namespace vrbench::lantai
