#pragma once
// The gateway commands and number requests: statements of a request that the relay (MySQL modes)
// and the web gateway stand-in carry out themselves instead of handing them to MySQL
// ("DELETE PENJUALAN_BARANG_ANGSUR#<invoice>", "SELECT KODE PENJUALAN BARU", ...).
//
// One table of entries (perintah_gateway.cc), one file per document under perintah/ holding that
// document's entries, the code that carries them out and the builders the screens use to write
// them. A command runs from its opening to the next ";" of the batch: quotes, "#" and "--" inside
// it mean nothing to the statement splitter, and its arguments are read by the command's own
// rules. Every command of a request is checked (`periksa`) before anything of the request runs,
// so a malformed one refuses the whole request.
//
// Adding a command: CONTRIBUTING.md, "Adding a gateway command".
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/wajib.h"
#include "global/format_kode.h"
#include "global/relay/statement_runner.h"
#include "global/sql.h"

namespace pergerakan {
struct Stok;
}

namespace vr::relay {

struct PerintahGateway {
  // The opening, in capitals, compared with the statement upper-cased after its leading blanks.
  const char* awalan;
  // A number request: answered with one row of one cell (the value `jalankan` returns).
  bool satu_sel;
  // Why the arguments (the text after the opening, blanks at its end cut) are malformed; "" when
  // they are fine. Runs before anything of the request runs.
  Wajib<std::string(std::string_view argumen), "periksa"> periksa;
  // Carries the command out inside the request's transaction; a number request returns its
  // number. Throws SqlError. Empty: a command only the web gateway carries out, refused here.
  std::function<std::string(Session& s, std::string_view argumen, const RequestContext& ctx)> jalankan;
  // The arguments are only found after the opening written in capitals: written otherwise, the
  // command is still recognised but has no arguments.
  bool awalan_persis = false;
};

// The entry whose opening starts `statement`, or nullptr.
const PerintahGateway* cari_perintah(std::string_view statement);

// The arguments of `statement`, a statement that starts with `p`'s opening (blanks around them cut).
std::string_view argumen_perintah(std::string_view statement, const PerintahGateway& p);

// Why `statement`, a command, cannot run ("" when it can): malformed arguments, or a command that
// is not carried out on this connection.
std::string periksa_perintah(std::string_view statement, const PerintahGateway& p);

// Runs statements built by the stock and money movements (global/pergerakan.h) inside the request's
// transaction: their gateway commands through their entries, checked first, the rest as they are.
// Throws SqlError.
void jalankan_pergerakan(Session& s, const sql::Batch& statements, const RequestContext& ctx);

// Whether a stored document moved the stock of its branch, by its flag `stok_cabang`: 'True' the
// branch's stock (its save ran in mode "web"), 'False' the item's own; a document stored without
// the flag (before it was kept, or written by hand) as the connection taking it back keeps stock.
// Its reversal moves the same stock, whatever mode reverses it.
bool stok_cabang_tercatat(const std::optional<std::string>& flag, const RequestContext& ctx);

// Where the company's setup forbids negative stock (`setup_perusahaan.stok_boleh_minus`), run after
// the movements that took `diambil`: throws SqlError (`awal` and the items, with what there was
// and what the document took back) when a stock row they took from now holds less than 0. The
// commands that take stock back (a purchase's or a transfer's delete) end with it.
void stok_cukup(Session& s, const std::vector<pergerakan::Stok>& diambil, const std::string& awal);

// ---- argument formats, shared by the builders and the checks -----------------------------------

// `s` split at every `sep`.
std::vector<std::string_view> pecah_argumen(std::string_view s, std::string_view sep);

// What is wrong with `teks` as a figure of a command ("" when nothing): no number, not finite
// ("nan", "inf"), or 10^13 and more, beyond what a stock or price column holds. `nama` opens the
// message ("jumlah stok", "harga").
std::string alasan_angka_tidak_sah(std::string_view teks, std::string_view nama);

// A figure as a command carries it: "nan" for one that is not finite, which the checks refuse.
std::string teks_angka_argumen(double x);

// A command argument that is not well formed: what() is the message for the user.
struct ArgumenTidakSah : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// ---- the documents' entries (one function per file under perintah/) ---------------------------

std::vector<PerintahGateway> perintah_penjualan();      // perintah/penjualan.cc
std::vector<PerintahGateway> perintah_pembelian();      // perintah/pembelian.cc
std::vector<PerintahGateway> perintah_nomor_dokumen();  // perintah/nomor_dokumen.cc
std::vector<PerintahGateway> perintah_mutasi_barang();  // perintah/mutasi_barang.cc
std::vector<PerintahGateway> perintah_stok_cabang();    // perintah_stok.cc

}  // namespace vr::relay
