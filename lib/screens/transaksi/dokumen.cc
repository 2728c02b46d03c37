#include "screens/transaksi/dokumen.h"

#include <exception>

namespace dokumen {

void Dokumen::jelaskan_gagal(const Reply& r, std::function<void(const std::string& pesan)> done) {
  done(r.teks_gagal());
}

sql::Batch batch_simpan(const Dokumen& d, const Konteks& k) {
  sql::Batch b;
  d.tulis(b, k);
  b.tambah(d.perintah_lepas());
  return b;
}

bool Penyimpan::simpan(Dokumen& d, const Konteks& k, const EditorSender& kirim, Selesai done) {
  if (!mulai()) return false;
  lanjut(d, k, kirim, std::move(done));
  return true;
}

bool Penyimpan::mulai() {
  if (sibuk_) return false;
  set_sibuk(true);
  return true;
}

void Penyimpan::batal() { set_sibuk(false); }

void Penyimpan::set_sibuk(bool v) {
  sibuk_ = v;
  changed_.emit();
}

void Penyimpan::lanjut(Dokumen& d, const Konteks& k, const EditorSender& kirim, Selesai done) {
  std::string pesan = d.periksa(k);
  sql::Batch b;
  if (pesan.empty()) {
    try {
      b = batch_simpan(d, k);
    } catch (const std::exception& e) {
      pesan = e.what();
    }
  }
  if (!pesan.empty()) {
    set_sibuk(false);
    return done(pesan);
  }
  auto langkah = std::make_shared<sql::Batch>(std::move(b));
  kirim(langkah->teks(), true, lifetime_.guard([this, &d, langkah, done = std::move(done)](const Reply& reply) {
          if (reply.ok) {
            langkah->jalankan_sesudah_ok();
            set_sibuk(false);
            return done("");
          }
          d.jelaskan_gagal(reply, lifetime_.guard([this, done](const std::string& pesan) {
            set_sibuk(false);
            done(pesan);
          }));
        }));
}

std::string harus_ada(const std::string& tabel, const std::string& kode) {
  // A scalar subquery that finds two rows is an error in every MySQL, whatever its sql_mode: the
  // request stops there and is rolled back whole. The locking read waits for a delete under way.
  return "select (select 1 from (select 1 union all select 2) dua where not exists (select 1 from " + tabel +
         " where kode=" + sql::teks(kode) + " for update))";
}

}  // namespace dokumen
