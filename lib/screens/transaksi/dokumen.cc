#include "screens/transaksi/dokumen.h"

#include <exception>

#include "global/pergerakan.h"

namespace dokumen {

void Dokumen::jelaskan_gagal(const Reply&, std::function<void(const std::string& pesan)> done) { done(""); }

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
  kirim(langkah->teks(), true, lifetime_.guard([this, &d, langkah, kirim, done = std::move(done)](const Reply& reply) {
          if (reply.ok) {
            langkah->jalankan_sesudah_ok();
            set_sibuk(false);
            return done("");
          }
          // the reads that tell the refusal answer nothing once this form is gone
          EditorSender baca = [this, kirim](const std::string& q, bool execute, ServerReply selesai) {
            kirim(q, execute, lifetime_.guard(std::move(selesai)));
          };
          jelaskan_tolak(d, *langkah, baca, reply, lifetime_.guard([this, done](const std::string& pesan) {
            set_sibuk(false);
            done(pesan);
          }));
        }));
}

void harus_ada(sql::Batch& b, const std::string& tabel, const std::string& kode, const std::string& nama) {
  pergerakan::harus_ada(b, tabel, kode, nama + " " + kode + " sudah dihapus dari tempat lain");
}

void jelaskan_tolak(Dokumen& d, const sql::Batch& b, const EditorSender& kirim, const Reply& r,
                    std::function<void(const std::string& pesan)> done) {
  const bool pemeriksaan = pergerakan::ditolak_pemeriksaan(r);
  auto baca_dokumen = [&d, r, pemeriksaan, semua = b.pemeriksaan(), done] {
    d.jelaskan_gagal(r, [r, pemeriksaan, semua, done](const std::string& pesan) {
      if (!pesan.empty()) return done(pesan);
      done(pemeriksaan ? pergerakan::pesan_pemeriksaan(semua) : r.teks_gagal());
    });
  };
  if (!pemeriksaan) return baca_dokumen();
  pergerakan::baca_pemeriksaan(
      [kirim](const std::string& q, std::function<void(const Reply&)> selesai) { kirim(q, false, std::move(selesai)); },
      b.pemeriksaan(), [baca_dokumen, done](const std::string& pesan) {
        if (pesan.empty()) return baca_dokumen();
        done(pesan + "\r\nTidak ada yang disimpan");
      });
}

}  // namespace dokumen
