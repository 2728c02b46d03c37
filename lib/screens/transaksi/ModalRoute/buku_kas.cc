#include "screens/transaksi/ModalRoute/buku_kas.h"

#include "core/extensions.h"
#include "global/global.h"
#include "screens/datamaster/master_list.h"

namespace buku_kas {
namespace {

std::string gabung(const pergerakan::Perintah& b) {
  std::string out;
  for (const auto& s : b) out += (out.empty() ? "" : ";") + s;
  return out;
}

std::string angka_sql(double x) { return double_to_string_english(x); }

// The statements around a document's row: release and book for a new one, take back and book
// again for an edit.
std::string batch(const Jenis& j, const Simpan& s, const std::string& kode, const std::string& tulis) {
  pergerakan::Perintah b;
  if (s.baru) {
    if (!s.nomor_lepas.empty()) b.push_back(perintah_lepas(s.nomor_lepas));
  } else {
    batalkan(b, j, s.kode_awal);
  }
  b.push_back(tulis);
  bukukan(b, j, kode);
  return gabung(b);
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
  const std::string tulis =
      s.baru ? "insert into mutasikas (operator,kode,tanggal,keterangan,debet,kredit,rupiah,lokasi_cabang)values(" +
                   sql_teks(r.operator_) + "," + sql_teks(r.kode) + "," + sql_teks(r.tanggal) + "," +
                   sql_teks(r.keterangan) + "," + sql_teks(r.debet) + "," + sql_teks(r.kredit) + "," +
                   sql_angka(r.rupiah) + "," + sql_teks(r.lokasi_cabang) + ")"
             : "update mutasikas set kode=" + sql_teks(r.kode) + ",tanggal=" + sql_teks(r.tanggal) +
                   ",keterangan=" + sql_teks(r.keterangan) + ",debet=" + sql_teks(r.debet) +
                   ",kredit=" + sql_teks(r.kredit) + ",rupiah=" + angka_sql(r.rupiah) +
                   ",lokasi_cabang=" + sql_teks(r.lokasi_cabang) + " where kode=" + sql_teks(s.kode_awal);
  return batch(mutasikas(), s, r.kode, tulis);
}

std::string batch_pemasukan(const Pemasukan& r, const Simpan& s) {
  const std::string tulis =
      s.baru ? "insert into pemasukan (kode,tanggal,keterangan,kode_kas,jumlah,lokasi_cabang,operator)values(" +
                   sql_teks(r.kode) + "," + sql_teks(r.tanggal) + "," + sql_teks(r.keterangan) + "," +
                   sql_teks(r.kode_kas) + "," + sql_angka(r.jumlah) + "," + sql_teks(r.lokasi_cabang) + "," +
                   sql_teks(r.operator_) + ")"
             : "update pemasukan set kode=" + sql_teks(r.kode) + ",tanggal=" + sql_teks(r.tanggal) +
                   ",keterangan=" + sql_teks(r.keterangan) + ",kode_kas=" + sql_teks(r.kode_kas) +
                   ",jumlah=" + angka_sql(r.jumlah) + ",lokasi_cabang=" + sql_teks(r.lokasi_cabang) +
                   " where kode=" + sql_teks(s.kode_awal);
  return batch(pemasukan(), s, r.kode, tulis);
}

std::string batch_pengeluaran(const Pengeluaran& r, const Simpan& s) {
  const std::string tulis =
      s.baru ? "insert into pengeluaran (kode,tanggal,keterangan,kode_kas,kd_biaya,jumlah,lokasi_cabang,operator)"
               "values(" +
                   sql_teks(r.kode) + "," + sql_teks(r.tanggal) + "," + sql_teks(r.keterangan) + "," +
                   sql_teks(r.kode_kas) + "," + sql_teks(r.kd_biaya) + "," + sql_angka(r.jumlah) + "," +
                   sql_teks(r.lokasi_cabang) + "," + sql_teks(r.operator_) + ")"
             : "update pengeluaran set kode=" + sql_teks(r.kode) + ",tanggal=" + sql_teks(r.tanggal) +
                   ",keterangan=" + sql_teks(r.keterangan) + ",kode_kas=" + sql_teks(r.kode_kas) +
                   ",kd_biaya=" + sql_teks(r.kd_biaya) + ",jumlah=" + angka_sql(r.jumlah) +
                   ",lokasi_cabang=" + sql_teks(r.lokasi_cabang) + ",operator=" + sql_teks(r.operator_) +
                   " where kode=" + sql_teks(s.kode_awal);
  return batch(pengeluaran(), s, r.kode, tulis);
}

std::string batch_hapus(const Jenis& j, const std::vector<std::string>& kode) {
  if (kode.empty()) return "";
  pergerakan::Perintah b;
  for (const auto& k : kode) batalkan(b, j, k);
  b.push_back(daftar_master::sql_hapus_master(j.tabel, kode));
  return gabung(b);
}

std::string perintah_lepas(const std::string& nomor) { return "delete from request where kode=" + sql_teks(nomor); }

}  // namespace buku_kas
