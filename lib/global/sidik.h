// The fingerprint of a stored record, by which a save of an edit finds out that another
// workstation changed the record after the form loaded it.
//
// MariaDB computes it from the stored columns an editor writes (and the child rows it rewrites
// with them), so a form needs nothing but the text it was handed with the record: the list or
// the form's own load reads it beside the record, the save's request compares it, locked, before
// it writes anything, and after a save the form reads it again. Columns other saves move (a
// balance, a payment received) are left out: an edit leaves them as they stand.
//
//   const sidik::Rekam& r = rekam_biaya();
//   "select " + get_select_field_biaya() + "," + sidik::ekspresi(r) + " from biaya ..."   // the list
//   sidik::harus_sama(b, r, kode_lama, sidik_dari_daftar, "Biaya");                    // the save
//   b.tambah(sql::update("biaya", ...));
//
// GTK-free.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "global/sender.h"
#include "global/sql.h"

namespace sidik {

// Rows of another table written again with the record (a sale's lines).
struct Anak {
  std::string tabel;               // "itempenjualan"
  std::string kunci;               // its column naming the record: "kode"
  std::vector<std::string> kolom;  // what is compared, the row's own id among them
};

// What a record's fingerprint is made of.
struct Rekam {
  std::string tabel;               // "pelanggan"
  std::vector<std::string> kolom;  // the stored columns an edit writes
  std::vector<Anak> anak{};
  std::string kunci = "kode";      // the record's key column; "" for a table of one row
  bool kode_di_pesan = true;       // messages name the record by its key
};

// The fingerprint of the row of `r.tabel` that `baris` names in the statement around it (the
// table's name, or its alias): an SQL expression, for a list's select.
std::string ekspresi(const Rekam& r, const std::string& baris);
inline std::string ekspresi(const Rekam& r) { return ekspresi(r, r.tabel); }

// One query statement reading the fingerprint of record `kode` (no row when it is gone).
std::string perintah_baca(const Rekam& r, const std::string& kode);

// The checks an edit's request starts with: record `kode` is still stored (when `cek_ada`: a
// form whose save already checks that passes false) and still has fingerprint `sidik`, both read
// locked, so the edit and a save of another workstation run one after the other. Else the request
// stops and stores nothing, and the refusal, read again, says that the record was deleted, or
// changed after the form opened and that the form is to be opened again. `nama` names the record
// ("Pelanggan"). A `sidik` of "" (none was read with the record, or the read after the form's own
// save failed) stops the request too, saying so: an edit that cannot be compared is not stored.
// A new record has nothing stored to compare: its save does not call this.
//
// `dikirim_lagi`: the form's last save lost its answer, so the stored record may be this very
// edit, committed. The record's fingerprint is then kept as stored, and harus_sama_akhir, after the
// edit's writes, lets the request go on when it was the loaded one or the one the edit has just
// written again (the edit takes the stored one back first, so storing it again changes nothing).
void harus_sama(sql::Batch& b, const Rekam& r, const std::string& kode, const std::string& sidik, const std::string& nama,
                bool cek_ada = true, bool dikirim_lagi = false);
// The end of that check, after everything the edit writes; `kode` is the record's key as written
// (an edit may rename it). Nothing unless `dikirim_lagi`.
void harus_sama_akhir(sql::Batch& b, const Rekam& r, const std::string& kode_awal, const std::string& kode,
                      const std::string& sidik, const std::string& nama, bool dikirim_lagi);

// The refusal of an edit of `label` ("Pelanggan P1") that another workstation changed since the
// form loaded it.
std::string pesan_diubah(const std::string& label);
// The refusal of an edit of `label` whose stored fingerprint the form does not know.
std::string pesan_tak_diketahui(const std::string& label);

// The fingerprint of record `kode` as stored now: `done` gets it, or none when it cannot be read
// (the record is gone or the request failed).
void baca(const EditorSender& kirim, const Rekam& r, const std::string& kode,
          std::function<void(std::optional<std::string> sidik)> done);

// The fingerprints a list read with its records, by code, shared by the list and the editors it
// opens: an editor starts from the one of its record and leaves there the one its save stored.
using PetaSidik = std::map<std::string, std::string>;
// The last cell of a list row, where the list's select puts the fingerprint.
std::string sel_terakhir(const nlohmann::json& row);

// The message of a save that failed with `reply`, for `done`: when one of checks `cek` refused
// it, the first that reads as failing now (else what they check), told in the user's words with
// "Tidak ada yang disimpan"; any other failure as it came.
void jelaskan_gagal(const EditorSender& kirim, const Reply& reply, std::vector<sql::Batch::Pemeriksaan> cek,
                    std::function<void(const std::string& pesan)> done);

// Sends batch `b` in execute mode: `done` gets "" once the database took it (its steps after "OK"
// run first), else the message to show: a refusal of its checks read again and told in the
// user's words, any other failure as it came.
void kirim_batch(const EditorSender& kirim, sql::Batch b, std::function<void(const std::string& pesan)> done);

}  // namespace sidik
