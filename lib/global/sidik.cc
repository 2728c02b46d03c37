#include "global/sidik.h"

#include <memory>
#include <utility>

#include "global/balasan_query.h"
#include "global/pergerakan.h"
#include "models/row.h"

namespace sidik {
namespace {

// The columns of one row as one text: each quoted (NULL as the word, so that NULL and '' differ),
// joined by a character no stored text holds.
std::string baris_teks(const std::vector<std::string>& kolom, const std::string& baris) {
  std::string out = "concat_ws(0x1f";
  for (const auto& k : kolom) out += ",quote(" + baris + "." + k + ")";
  return out + ")";
}

// The child rows of the record in any order and any number: their count and the sum of 60 bits
// of each row's own digest (exact: an unsigned sum is a decimal). A sum, not an exclusive or: two
// equal rows do not cancel, so no row id is needed, and rows written again the same (new ids)
// give the same fingerprint.
std::string anak_teks(const Anak& a, std::size_t i, const std::string& induk, const std::string& kunci) {
  const std::string alias = "sidik_anak" + std::to_string(i);
  return "(select concat(count(*),':',coalesce(sum(cast(conv(left(md5(" + baris_teks(a.kolom, alias) +
         "),15),16,10) as unsigned)),0)) from " + a.tabel + " " + alias + " where " + alias + "." + a.kunci + "=" +
         induk + "." + kunci + ")";
}

// The session variable an edit sent again keeps the stored fingerprint of its record in until its
// writes are done (a session variable of the request, as the sale edit's in global/pergerakan.cc),
// one per table: a request checks one record of each.
std::string awal(const Rekam& r) { return "@vr_sidik_" + r.tabel; }

}  // namespace

std::string ekspresi(const Rekam& r, const std::string& baris) {
  std::string out = "md5(concat_ws(0x1e," + baris_teks(r.kolom, baris);
  for (std::size_t i = 0; i < r.anak.size(); ++i) out += "," + anak_teks(r.anak[i], i, baris, r.kunci);
  return out + "))";
}

namespace {
// The record's row: by its key, or the table's one row.
std::string baris_ini(const Rekam& r, const std::string& kode) {
  return r.kunci.empty() ? "1" : r.kunci + "=" + sql::teks(kode);
}
}  // namespace

std::string perintah_baca(const Rekam& r, const std::string& kode) {
  return "select " + ekspresi(r) + " from " + r.tabel + " where " + baris_ini(r, kode);
}

std::string pesan_diubah(const std::string& label) {
  return label +
         " sudah diubah di komputer lain setelah form ini membukanya. Tutup form ini dan buka lagi untuk melihat "
         "isinya yang terbaru";
}

namespace {
std::string label(const Rekam& r, const std::string& kode, const std::string& nama) {
  return r.kode_di_pesan ? nama + " " + kode : nama;
}
std::string pesan_diubah(const Rekam& r, const std::string& kode, const std::string& nama) {
  return sidik::pesan_diubah(label(r, kode, nama));
}
// The record is no longer stored with fingerprint `sidik` (read locked).
std::string berubah(const Rekam& r, const std::string& kode, const std::string& sidik) {
  return "not exists (select 1 from " + r.tabel + " where " + baris_ini(r, kode) + " and " + ekspresi(r) + "=" +
         sql::teks(sidik) + " for update)";
}
}  // namespace

std::string pesan_tak_diketahui(const std::string& label) {
  return label +
         " tidak dapat diperiksa: form ini tidak tahu isinya yang tersimpan sekarang, jadi perubahan dari komputer "
         "lain tidak terlihat. Tutup form ini dan buka lagi untuk melihat isinya yang terbaru";
}

void harus_sama(sql::Batch& b, const Rekam& r, const std::string& kode, const std::string& sidik, const std::string& nama,
                bool cek_ada, bool dikirim_lagi) {
  // A fingerprint the form never got, or lost when it could not read it again: what is stored
  // cannot be compared with what the form shows, so the edit stores nothing.
  if (sidik.empty()) {
    b.tolak_bila("1", pesan_tak_diketahui(label(r, kode, nama)));
    return;
  }
  const std::string K = baris_ini(r, kode);
  // Read as stored now and locked: a save of another workstation that took the row first has
  // committed by the time this one reads it.
  if (cek_ada)
    b.tolak_bila("not exists (select 1 from " + r.tabel + " where " + K + " for update)",
                 label(r, kode, nama) + " sudah dihapus di komputer lain");
  if (!dikirim_lagi) {
    b.tolak_bila(berubah(r, kode, sidik), pesan_diubah(r, kode, nama));
    return;
  }
  // Sent again after a lost answer: the stored record may be this form's own edit, committed.
  // What is stored now is kept and compared once the edit is written (harus_sama_akhir).
  b.tambah("select max(" + ekspresi(r) + ") into " + awal(r) + " from " + r.tabel + " where " + K +
           " for update");
}

void harus_sama_akhir(sql::Batch& b, const Rekam& r, const std::string& kode_awal, const std::string& kode,
                      const std::string& sidik, const std::string& nama, bool dikirim_lagi) {
  if (sidik.empty() || !dikirim_lagi) return;
  // Stored as the form loaded it, or as this edit writes it (its lost save came through): the
  // edit goes on; anything else came from another workstation. The row was locked when it was
  // read, so what it holds now is this request's own writing. Read again after a refusal, the
  // plain check tells it.
  const std::string A = awal(r);
  b.tolak_bila(A + "<>" + sql::teks(sidik) + " and not (" + A + "<=>(select " + ekspresi(r) + " from " + r.tabel +
                   " where " + baris_ini(r, kode) + "))",
               pesan_diubah(r, kode_awal, nama), true, berubah(r, kode_awal, sidik));
}

void baca(const EditorSender& kirim, const Rekam& r, const std::string& kode,
          std::function<void(std::optional<std::string> sidik)> done) {
  kirim(query_envelope(perintah_baca(r, kode), "sidik"), false, [done = std::move(done)](const Reply& reply) {
    const BalasanQuery b(reply);
    try {
      if (b.ok() && !b.baris("sidik").empty()) return done(b.sel_pertama("sidik"));
    } catch (const std::exception&) {
      // no fingerprint in the reply: none, below
    }
    done(std::nullopt);
  });
}

std::string sel_terakhir(const nlohmann::json& row) {
  return row.is_array() && !row.empty() ? cells::text(row, row.size() - 1) : "";
}

void jelaskan_gagal(const EditorSender& kirim, const Reply& reply, std::vector<sql::Batch::Pemeriksaan> cek,
                    std::function<void(const std::string& pesan)> done) {
  if (cek.empty() || !pergerakan::ditolak_pemeriksaan(reply)) return done(reply.message());
  auto semua = std::make_shared<std::vector<sql::Batch::Pemeriksaan>>(std::move(cek));
  pergerakan::baca_pemeriksaan(
      [kirim](const std::string& q, std::function<void(const Reply&)> selesai) { kirim(q, false, std::move(selesai)); },
      *semua, [semua, done = std::move(done)](const std::string& pesan) {
        done(pesan.empty() ? pergerakan::pesan_pemeriksaan(*semua) : pesan + "\r\nTidak ada yang disimpan");
      });
}

void kirim_batch(const EditorSender& kirim, sql::Batch batch, std::function<void(const std::string& pesan)> done) {
  auto b = std::make_shared<sql::Batch>(std::move(batch));
  kirim(b->teks(), true, [kirim, b, done = std::move(done)](const Reply& reply) {
    if (reply.ok) {
      b->jalankan_sesudah_ok();
      return done("");
    }
    jelaskan_gagal(kirim, reply, b->pemeriksaan(), done);
  });
}

}  // namespace sidik
