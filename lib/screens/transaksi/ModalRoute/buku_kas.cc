#include "screens/transaksi/ModalRoute/buku_kas.h"

#include "core/extensions.h"
#include "global/global.h"
#include "global/sql.h"
#include "screens/datamaster/master_list.h"

namespace buku_kas {
namespace {

// The statements around a document's row: release and book for a new one, take back and book
// again for an edit.
std::string batch(const Jenis& j, const Simpan& s, const std::string& kode, std::string tulis) {
  sql::Batch b;
  if (s.baru) {
    if (!s.nomor_lepas.empty()) b.tambah(perintah_lepas(s.nomor_lepas));
  } else {
    batalkan(b, j, s.kode_awal);
  }
  b.tambah(std::move(tulis));
  bukukan(b, j, kode);
  return b.teks();
}

// A new row, or the stored row `kode_awal` rewritten.
std::string tulis(const char* tabel, const Simpan& s, const sql::Kolom& kolom) {
  return s.baru ? sql::insert(tabel, kolom) : sql::update(tabel, kolom, sql::sama("kode", s.kode_awal));
}

void gerak(pergerakan::Perintah& b, const Jenis& j, const std::string& kode, bool balik) {
  for (const auto& [kolom, arah] : j.kas) {
    const pergerakan::KasDokumen d{j.tabel, kolom, j.kolom_jumlah, kode};
    if ((arah == '+') != balik)
      pergerakan::kas_masuk(b, d);
    else
      pergerakan::kas_keluar(b, d);
  }
}

}  // namespace

const Jenis& mutasikas() {
  static const Jenis j{"mutasikas", "rupiah", {{"kredit", '-'}, {"debet", '+'}}, "SELECT KODE MUTASIKAS BARU"};
  return j;
}

const Jenis& pemasukan() {
  static const Jenis j{"pemasukan", "jumlah", {{"kode_kas", '+'}}, "SELECT KODE PEMASUKAN BARU"};
  return j;
}

const Jenis& pengeluaran() {
  static const Jenis j{"pengeluaran", "jumlah", {{"kode_kas", '-'}}, "SELECT KODE PENGELUARAN BARU"};
  return j;
}

void bukukan(pergerakan::Perintah& b, const Jenis& j, const std::string& kode) { gerak(b, j, kode, false); }
void batalkan(pergerakan::Perintah& b, const Jenis& j, const std::string& kode) { gerak(b, j, kode, true); }

std::string periksa(const std::string& nomor, const std::string& tanggal, const std::optional<double>& jumlah) {
  if (nomor.empty()) return "No. Faktur belum diisi";
  if (!tanggal_nyata(tanggal)) return "Tanggal \"" + tanggal + "\" bukan tanggal yang benar (yyyy-MM-dd)";
  if (!jumlah) return "Jumlah bukan angka";
  if (*jumlah < 0) return "Jumlah tidak boleh kurang dari nol";
  if (*jumlah > kJumlahMaks) return "Jumlah terlalu besar";
  return "";
}

std::string batch_mutasikas(const MutasiKas& r, const Simpan& s) {
  sql::Kolom k = {{"kode", r.kode},       {"tanggal", r.tanggal}, {"keterangan", r.keterangan},
                  {"debet", r.debet},     {"kredit", r.kredit},   {"rupiah", r.rupiah},
                  {"lokasi_cabang", r.lokasi_cabang}};
  if (s.baru) k.emplace_back("operator", r.operator_);
  return batch(mutasikas(), s, r.kode, tulis("mutasikas", s, k));
}

std::string batch_pemasukan(const Pemasukan& r, const Simpan& s) {
  sql::Kolom k = {{"kode", r.kode},         {"tanggal", r.tanggal}, {"keterangan", r.keterangan},
                  {"kode_kas", r.kode_kas}, {"jumlah", r.jumlah},   {"lokasi_cabang", r.lokasi_cabang}};
  if (s.baru) k.emplace_back("operator", r.operator_);
  return batch(pemasukan(), s, r.kode, tulis("pemasukan", s, k));
}

std::string batch_pengeluaran(const Pengeluaran& r, const Simpan& s) {
  const sql::Kolom k = {{"kode", r.kode},         {"tanggal", r.tanggal},   {"keterangan", r.keterangan},
                        {"kode_kas", r.kode_kas}, {"kd_biaya", r.kd_biaya}, {"jumlah", r.jumlah},
                        {"lokasi_cabang", r.lokasi_cabang}, {"operator", r.operator_}};
  return batch(pengeluaran(), s, r.kode, tulis("pengeluaran", s, k));
}

std::string batch_hapus(const Jenis& j, const std::vector<std::string>& kode) {
  if (kode.empty()) return "";
  sql::Batch b;
  for (const auto& k : kode) batalkan(b, j, k);
  b.tambah(daftar_master::sql_hapus_master(j.tabel, kode));
  return b.teks();
}

std::string perintah_lepas(const std::string& nomor) { return "delete from request where kode=" + sql::teks(nomor); }

}  // namespace buku_kas
