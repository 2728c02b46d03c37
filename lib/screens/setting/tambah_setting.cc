/*
 * Checks what the settings editors send, stores it and answers through a callback. Each save first
 * runs its refusal check, which on failure calls done at once with no record and a text, so
 * nothing is sent. Branches, levels and couriers then become an insert run by the caller's
 * EditorExecute, while users go through tambah_user. The record handed back on success is built
 * from the input, not read from the server.
 */
#include "screens/setting/tambah_setting.h"

#include <glib.h>

#include "global/global.h"
#include "global/hak_akses.h"
#include "global/shared_controls.h"
#include "global/sql.h"
#include "screens/setting/setting_change_notifier.h"

namespace {


// Counts characters, not bytes: "é" takes two bytes but counts as 1. g_utf8_strlen needs valid
// UTF-8, so text that fails the check is measured in bytes instead.
std::size_t karakter(const std::string& s) {
  return g_utf8_validate(s.data(), static_cast<gssize>(s.size()), nullptr)
             ? static_cast<std::size_t>(g_utf8_strlen(s.data(), static_cast<gssize>(s.size())))
             : s.size();
}

// Returns the text of the first rule broken, or nothing when the input passes. The limits are
// inclusive: a code of 50 characters passes, 51 is refused. Empty texts pass.
std::optional<std::string> tolak_kode_nama(const std::string& label_kode, const std::string& kode,
                                           const std::string& label_nama, const std::string& nama) {
  if (kode.find_first_of("\r\n") != std::string::npos) return label_kode + " tidak boleh berisi baris baru";
  if (karakter(kode) > kPanjangKodeMaks)
    return label_kode + " terlalu panjang (maksimal " + std::to_string(kPanjangKodeMaks) + " karakter)";
  if (karakter(nama) > kPanjangNamaMaks)
    return label_nama + " terlalu panjang (maksimal " + std::to_string(kPanjangNamaMaks) + " karakter)";
  return std::nullopt;
}

template <class T>
void kirim_insert(const EditorExecute& execute, const std::string& sql, T record, HasilEditor<T> done) {
  // The reply may come after the caller has returned, so the lambda owns its record and callback
  // instead of referring to them.
  execute(sql, [record = std::move(record), done = std::move(done)](const Reply& reply) {
    if (!reply.ok) return done(std::nullopt, reply.message());
    done(record, "");
  });
}

}  // namespace

EditorExecute execute_gateway() {
  return [](const std::string& sql, ServerReply done) { sendtoServer(sql, true, std::move(done)); };
}

void simpan_user(const InputUser& in, HasilEditor<Karyawan> done) {
  if (auto why = tolak_kode_nama("Username", in.kode, "Nama Terang", in.nama)) return done(std::nullopt, *why);
  // An edit sends an empty password even if the input holds one. The reply handler keeps its own
  // copy of the input to build the record from.
  tambah_user(in.kode, in.nama, in.baru ? in.password : "", in.kode_level, in.kode_cabang, in.telp, in.baru,
              [in, done = std::move(done)](const Reply& reply) {
                if (!reply.ok) return done(std::nullopt, reply.message());
                Karyawan k;
                k.kode = in.kode;
                k.nama = in.nama;
                k.level = in.kode_level;
                k.telp = in.telp;
                k.kd_cabang = in.kode_cabang;
                done(k, "");
              },
              in.dimuat);
}

// Both amounts are read first, then checked in order, so with two bad ones salah holds the text
// for Max Piutang. It is left untouched when both are read.
std::optional<JumlahCabang> baca_jumlah_cabang(const InputCabang& in, std::string& salah) {
  const AngkaKetikan max = baca_ketikan("Max Piutang", in.max_piutang);
  const AngkaKetikan saldo = baca_ketikan("Saldo Piutang", in.saldo_piutang);
  for (const AngkaKetikan* a : {&max, &saldo})
    if (!a->nilai) {
      salah = a->salah;
      return std::nullopt;
    }
  return JumlahCabang{*max.nilai, *saldo.nilai};
}

std::optional<std::string> tolak_cabang(const InputCabang& in) {
  // A code the formatter would change holds something it does not accept, so comparing before and
  // after finds it.
  if (AlphaNumericTextFormatter::formatEditUpdate(in.kode) != in.kode)
    return std::string("Kode Cabang hanya boleh berisi huruf dan angka");
  if (auto why = tolak_kode_nama("Kode Cabang", in.kode, "Nama Cabang", in.nama)) return why;
  std::string salah;
  if (!baca_jumlah_cabang(in, salah)) return salah;
  return std::nullopt;
}

std::string sql_tambah_cabang(const InputCabang& in, const JumlahCabang& jumlah) {
  return sql::insert("cabang", {{"kode", in.kode},
                                {"nama", in.nama},
                                {"alamat", in.alamat},
                                {"max_piutang", jumlah.max_piutang},
                                {"saldo_piutang", jumlah.saldo_piutang},
                                {"nonpwp", in.npwp},
                                {"pelanggan_kena_pajak", true}});
}

void simpan_cabang(const InputCabang& in, const EditorExecute& execute, HasilEditor<Cabang> done) {
  if (auto why = tolak_cabang(in)) return done(std::nullopt, *why);
  std::string salah;
  // The dereference below depends on tolak_cabang having read these same amounts; without that
  // check a refused amount would leave jumlah empty.
  const std::optional<JumlahCabang> jumlah = baca_jumlah_cabang(in, salah);
  Cabang c;
  c.kode = in.kode;
  c.nama = in.nama;
  c.alamat = in.alamat;
  c.nonpwp = in.npwp;
  kirim_insert(execute, sql_tambah_cabang(in, *jumlah), c, std::move(done));
}

std::optional<std::string> tolak_level(const std::string& kode, const std::string& nama) {
  return tolak_kode_nama("Kode Akses", kode, "Nama Akses", nama);
}

std::string sql_tambah_level(const std::string& kode, const std::string& nama) {
  return sql::insert("level", {{"kode", kode}, {"nama", nama}});
}

void simpan_level(const std::string& kode, const std::string& nama, const EditorExecute& execute,
                  HasilEditor<Level> done) {
  if (auto why = tolak_level(kode, nama)) return done(std::nullopt, *why);
  Level l;
  l.kode = kode;
  l.nama = nama;
  l.akses.assign(hak_akses::semua().size(), false);  // every rights column defaults to 'False'
  kirim_insert(execute, sql_tambah_level(kode, nama), l, std::move(done));
}

std::optional<std::string> tolak_pengiriman(const std::string& kode) {
  // The empty name has length 0 and passes its limit, so just the code rules apply.
  return tolak_kode_nama("Kode Pengiriman", kode, "", "");
}

void simpan_pengiriman_baru(const std::string& kode, const EditorExecute& execute, HasilEditor<Pengiriman> done) {
  if (auto why = tolak_pengiriman(kode)) return done(std::nullopt, *why);
  Pengiriman p;
  p.kode = kode;
  kirim_insert(execute, sql::insert("pengiriman", {{"kode", kode}}), p, std::move(done));
}
