#include "screens/transaksi/dokumen.h"

#include <algorithm>
#include <exception>

#include "global/balasan_query.h"
#include "global/nomor/seri_nomor.h"
#include "global/pergerakan.h"

namespace dokumen {

void Dokumen::jelaskan_gagal(const Reply&, std::function<void(const std::string& pesan)> done) { done(""); }

void Dokumen::baca_tersimpan(const EditorSender&, std::function<void()> done) { done(); }

Isi Isi::dengan_baris(std::string tabel, std::string kode, std::string tabel_baris, std::size_t baris,
                      std::string pesan) {
  Isi i;
  i.tabel = std::move(tabel), i.kode = std::move(kode), i.tabel_baris = std::move(tabel_baris), i.baris = baris;
  i.pesan = std::move(pesan);
  return i;
}

Isi Isi::dengan_jumlah(std::string tabel, std::string kode, std::string kolom, std::optional<double> jumlah,
                       std::string pesan) {
  Isi i;
  i.tabel = std::move(tabel), i.kode = std::move(kode), i.kolom_jumlah = std::move(kolom), i.nilai = jumlah;
  i.pesan = std::move(pesan);
  return i;
}

std::string pesan_kosong(const Isi& isi) { return isi.kosong() ? isi.pesan : ""; }

std::string periksa(const Dokumen& d, const Konteks& k) {
  // the document's own checks first: they say what the form needs before lines can go in (a
  // transfer's source, say)
  if (std::string e = d.periksa(k); !e.empty()) return e;
  return pesan_kosong(d.isi());
}

namespace {

std::string kondisi_kosong(const Isi& isi) {
  const std::string K = sql::teks(isi.kode);
  return isi.tabel_baris.empty()
             ? "coalesce((select " + isi.kolom_jumlah + " from " + isi.tabel + " where kode=" + K + "),0)=0"
             : "not exists (select 1 from " + isi.tabel_baris + " where kode=" + K + ")";
}

}  // namespace

void tolak_kosong(sql::Batch& b, const Isi& isi) {
  // What it reads is this request's own rows, which its refusal takes away: read again afterwards
  // it would always hold. Told instead by what the document declared: empty, it names this check.
  b.tolak_bila(kondisi_kosong(isi), isi.pesan, true, isi.kosong() ? "true" : "false");
}

namespace {

// tulis() and the check that the stored document holds something: where tulis placed it, or else
// after everything it wrote.
void tulis_berisi(sql::Batch& b, const Dokumen& d, const Konteks& k) {
  d.tulis(b, k);
  const Isi isi = d.isi();
  const std::string kondisi = kondisi_kosong(isi);
  const auto& cek = b.pemeriksaan();
  if (std::none_of(cek.begin(), cek.end(), [&](const sql::Batch::Pemeriksaan& p) { return p.kondisi == kondisi; }))
    tolak_kosong(b, isi);
}

}  // namespace

sql::Batch batch_simpan(const Dokumen& d, const Konteks& k) {
  sql::Batch b;
  const std::optional<Tanda> t = d.tanda();
  if (k.nomor_relay && t && t->baru) {
    // The new number's record and release come before the rows that other saves wait for (the
    // stock, the balances, the day's last number): a save then holds each of those only for the
    // statements after it, not for these as well.
    b.tambah(nomor::perintah_nomor_tersimpan(t->tabel, t->kode));
    b.tambah(d.perintah_lepas());
    tulis_berisi(b, d, k);
    return b;
  }
  tulis_berisi(b, d, k);
  b.tambah(d.perintah_lepas());
  return b;
}

namespace {

std::string pesan_hilang(const Reply& r, const std::optional<Tanda>& t) {
  const std::string sebab = "Jawaban server tidak sampai (" + r.teks_gagal() + ").\n";
  if (!t) return sebab + "Belum diketahui apakah perubahan tersimpan. Tekan Simpan lagi untuk mengirimnya ulang: "
                         "perubahan yang sama tidak tercatat dua kali.";
  return sebab + "Belum diketahui apakah " + t->kode + " tersimpan. Tekan Simpan lagi: program memeriksanya lebih "
                 "dulu dan tidak menyimpannya dua kali.";
}

}  // namespace

bool Penyimpan::simpan(Dokumen& d, const Konteks& k, const EditorSender& kirim, Selesai done) {
  if (!mulai()) return false;
  lanjut(d, k, kirim, std::move(done));
  return true;
}

bool Penyimpan::mulai() {
  if (sibuk_) return false;
  diperiksa_ = false;
  set_sibuk(true);
  return true;
}

void Penyimpan::batal() { set_sibuk(false); }

void Penyimpan::catat_hilang(std::optional<Tanda> tanda) { hilang_ = Hilang{std::move(tanda)}; }

void Penyimpan::cek(const EditorSender& kirim,
                    std::function<void(std::optional<bool> tersimpan, const std::string& pesan)> done) {
  if (!hilang_ || !hilang_->tanda) return done(false, "");
  const Tanda t = *hilang_->tanda;
  // A locking read: a save of the number that is still under way is waited for.
  std::string perintah = "select kode from " + t.tabel + " where kode=" + sql::teks(t.kode) + " lock in share mode";
  std::string tabel = "ada";
  if (!t.tabel_baris.empty()) {
    perintah += ";select count(*) from " + t.tabel_baris + " where kode=" + sql::teks(t.kode);
    tabel += ";baris";
  }
  kirim(query_envelope(perintah, tabel), false, lifetime_.guard([this, t, done = std::move(done)](const Reply& reply) {
          const BalasanQuery b(reply);
          const std::string belum = "Belum dapat diperiksa apakah " + t.kode + " sudah tersimpan (";
          if (!b.ok()) return done(std::nullopt, belum + b.error() + "). Tekan Simpan lagi nanti.");
          try {
            if (b.baris("ada").empty()) return done(false, "");
            const std::string baris = t.tabel_baris.empty() ? "0" : b.sel_pertama("baris");
            if (t.tabel_baris.empty() || baris == std::to_string(t.baris)) {
              hilang_.reset();
              return done(true, "");
            }
            return done(std::nullopt, t.kode + " tersimpan dengan " + baris + " dari " + std::to_string(t.baris) +
                                          " barisnya: periksa dokumen itu di daftarnya.");
          } catch (const std::exception& e) {
            return done(std::nullopt, belum + e.what() + "). Tekan Simpan lagi nanti.");
          }
        }));
}

void Penyimpan::periksa_hilang(const EditorSender& kirim, std::function<void(bool tersimpan)> done, Selesai gagal) {
  cek(kirim, [this, done = std::move(done), gagal = std::move(gagal)](std::optional<bool> tersimpan,
                                                                      const std::string& pesan) {
    if (!tersimpan) {
      set_sibuk(false);
      return gagal(pesan);
    }
    if (*tersimpan) {
      set_sibuk(false);
      return done(true);
    }
    diperiksa_ = true;
    done(false);
  });
}

void Penyimpan::set_sibuk(bool v) {
  sibuk_ = v;
  changed_.emit();
}

void Penyimpan::lanjut(Dokumen& d, const Konteks& k, const EditorSender& kirim, Selesai done) {
  if (hilang_) d.dikirim_lagi = true;  // (a form makes its document for each press)
  std::string pesan = periksa(d, k);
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
  // After a lost answer: the document found stored is not sent again.
  if (hilang_ && !diperiksa_)
    return cek(kirim, [this, &d, kirim, langkah, done](std::optional<bool> ada, const std::string& pesan) {
      if (!ada) {
        set_sibuk(false);
        return done(pesan);
      }
      if (!*ada) {
        diperiksa_ = true;
        return kirim_batch(d, kirim, langkah, done);
      }
      langkah->jalankan_sesudah_ok();
      tersimpan(d, kirim, done);
    });
  kirim_batch(d, kirim, langkah, std::move(done));
}

void Penyimpan::tersimpan(Dokumen& d, const EditorSender& kirim, Selesai done) {
  // the turn lasts until the form shows what was stored: no second press meanwhile
  d.baca_tersimpan(kirim, lifetime_.guard([this, done = std::move(done)] {
    set_sibuk(false);
    done("");
  }));
}

void Penyimpan::kirim_batch(Dokumen& d, const EditorSender& kirim, std::shared_ptr<sql::Batch> langkah, Selesai done) {
  kirim(langkah->teks(), true, lifetime_.guard([this, &d, kirim, langkah, tanda = d.tanda(),
                                                done = std::move(done)](const Reply& reply) {
          if (reply.ok) {
            hilang_.reset();
            langkah->jalankan_sesudah_ok();
            return tersimpan(d, kirim, done);
          }
          if (reply.hilang) {
            hilang_ = Hilang{tanda};
            set_sibuk(false);
            return done(pesan_hilang(reply, hilang_->tanda));
          }
          auto tolak = [this, &d, kirim, langkah, reply, done] {
            hilang_.reset();
            // the reads that tell the refusal answer nothing once this form is gone
            EditorSender baca = [this, kirim](const std::string& q, bool execute, ServerReply selesai) {
              kirim(q, execute, lifetime_.guard(std::move(selesai)));
            };
            jelaskan_tolak(d, *langkah, baca, reply, lifetime_.guard([this, done](const std::string& pesan) {
              set_sibuk(false);
              done(pesan);
            }));
          };
          if (!hilang_ || !hilang_->tanda) return tolak();
          // Refused after a lost answer: that save may have come through meanwhile (a gateway that
          // runs requests side by side), which this one then ran into.
          cek(kirim, [this, &d, kirim, langkah, done, tolak](std::optional<bool> ada, const std::string& pesan) {
            if (!ada) {
              set_sibuk(false);
              return done(pesan);
            }
            if (!*ada) return tolak();
            langkah->jalankan_sesudah_ok();
            tersimpan(d, kirim, done);
          });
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
