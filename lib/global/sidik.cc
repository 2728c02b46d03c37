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

// The child rows of the record in any order and any number: their count and the exclusive or
// of 64 bits of each row's own digest (the row's id among its columns, so that no two cancel).
std::string anak_teks(const Anak& a, std::size_t i, const std::string& induk, const std::string& kunci) {
  const std::string alias = "sidik_anak" + std::to_string(i);
  return "(select concat(count(*),':',coalesce(bit_xor(conv(left(md5(" + baris_teks(a.kolom, alias) +
         "),16),16,10)),0)) from " + a.tabel + " " + alias + " where " + alias + "." + a.kunci + "=" + induk + "." +
         kunci + ")";
}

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

void harus_sama(sql::Batch& b, const Rekam& r, const std::string& kode, const std::string& sidik, const std::string& nama,
                bool cek_ada) {
  if (sidik.empty()) return;
  const std::string label = r.kode_di_pesan ? nama + " " + kode : nama;
  const std::string K = baris_ini(r, kode);
  // Read as stored now and locked: a save of another workstation that took the row first has
  // committed by the time this one reads it.
  if (cek_ada)
    b.tolak_bila("not exists (select 1 from " + r.tabel + " where " + K + " for update)",
                 label + " sudah dihapus di komputer lain");
  b.tolak_bila("not exists (select 1 from " + r.tabel + " where " + K + " and " + ekspresi(r) + "=" + sql::teks(sidik) +
                   " for update)",
               label + " sudah diubah di komputer lain setelah form ini membukanya. Tutup form ini dan buka lagi "
                       "untuk melihat isinya yang terbaru");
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

void baca_semua(const EditorSender& kirim, const Rekam& r, const std::vector<std::string>& kode,
                std::function<void(std::map<std::string, std::string> sidik)> done) {
  if (kode.empty()) return done({});
  const std::string q = "select " + r.kunci + "," + ekspresi(r) + " from " + r.tabel + " where " + r.kunci + " in " +
                        sql::daftar(kode);
  kirim(query_envelope(q, "sidik"), false, [done = std::move(done)](const Reply& reply) {
    std::map<std::string, std::string> out;
    const BalasanQuery b(reply);
    try {
      if (b.ok())
        b.tiap_baris("sidik", [&](const nlohmann::json& row) { out[cells::text(row, 0)] = cells::text(row, 1); });
    } catch (const std::exception&) {
      out.clear();
    }
    done(std::move(out));
  });
}

std::string sel_terakhir(const nlohmann::json& row) {
  return row.is_array() && !row.empty() ? cells::text(row, row.size() - 1) : "";
}

void kirim_batch(const EditorSender& kirim, sql::Batch batch, std::function<void(const std::string& pesan)> done) {
  auto b = std::make_shared<sql::Batch>(std::move(batch));
  kirim(b->teks(), true, [kirim, b, done = std::move(done)](const Reply& reply) {
    if (reply.ok) {
      b->jalankan_sesudah_ok();
      return done("");
    }
    if (!pergerakan::ditolak_pemeriksaan(reply)) return done(reply.text);
    pergerakan::baca_pemeriksaan(
        [kirim](const std::string& q, std::function<void(const Reply&)> selesai) { kirim(q, false, std::move(selesai)); },
        b->pemeriksaan(), [b, done](const std::string& pesan) {
          done(pesan.empty() ? pergerakan::pesan_pemeriksaan(b->pemeriksaan()) : pesan + "\r\nTidak ada yang disimpan");
        });
  });
}

}  // namespace sidik
