#include "screens/datamaster/master_list.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

#include "global/balasan_query.h"
#include "global/global.h"
#include "global/sql.h"
#include "models/row.h"

namespace daftar_master {

std::optional<std::string> ketik_huruf(uint32_t unicode, bool shift) {
  if (unicode == ' ') return std::string(" ");
  if (unicode >= '0' && unicode <= '9') return std::string(1, char(unicode));
  if ((unicode >= 'a' && unicode <= 'z') || (unicode >= 'A' && unicode <= 'Z')) {
    const char c = char(unicode);
    return std::string(1, shift ? char(std::toupper(c)) : char(std::tolower(c)));
  }
  return std::nullopt;
}

std::string teks_hasil_cari(long long recordsTotal, const std::string& keycari) {
  if (recordsTotal == 0) return "Tidak ada data '" + keycari + "' yang ditemukan";
  std::string teks = "ditemukan " + double_to_string_formatted(double(recordsTotal)) + " data barang";
  if (!keycari.empty()) teks += " dengan kata kunci : " + keycari;
  return teks;
}

std::string teks_belum_terhitung(bool menghitung, const std::string& pesan_hitung) {
  if (menghitung) return "Menghitung jumlah data ...";
  if (!pesan_hitung.empty()) return "Jumlah data tidak dapat dihitung: " + pesan_hitung;
  return "";
}

namespace {
const std::string& sel(const std::vector<BarisGrid>& rows, std::size_t row, std::size_t kolom) {
  static const std::string kosong;
  if (row >= rows.size() || kolom >= rows[row].cells.size()) return kosong;
  return rows[row].cells[kolom].value;
}
}  // namespace

std::string pertanyaan_hapus(const std::string& kata, const std::vector<BarisGrid>& rows,
                             const std::vector<std::size_t>& dipilih, const std::vector<std::size_t>& kolom,
                             bool kapital) {
  if (dipilih.size() == 1) {
    std::string judul = kata;
    if (kapital && !judul.empty()) judul[0] = char(std::toupper(judul[0]));
    std::string nama;
    for (std::size_t k : kolom) {
      const std::string& isi = sel(rows, dipilih[0], k);
      if (!isi.empty()) nama += (nama.empty() ? "" : ", ") + isi;
    }
    return "Hapus " + judul + " : " + nama + "??";
  }
  return "Hapus " + std::to_string(dipilih.size()) + " " + kata + " yang dipilih??";
}

namespace {
// "kode='a' or kode='b'"
std::string salah_satu_kode(const std::vector<std::string>& kode) {
  std::string out;
  for (std::size_t i = 0; i < kode.size(); ++i) out += (i ? " or " : "") + sql::sama("kode", kode[i]);
  return out;
}
}  // namespace

std::string sql_hapus_master(const std::string& tabel, const std::vector<std::string>& kode, const std::string& syarat) {
  if (kode.empty()) return "";
  if (syarat.empty()) return "delete from " + tabel + " where " + salah_satu_kode(kode);
  return "delete from " + tabel + " where (" + salah_satu_kode(kode) + ")" + syarat;
}

std::string sql_sisa_hapus(const std::string& tabel, const std::vector<std::string>& kode,
                           const std::vector<std::string>& saldo) {
  std::string sql = "select kode,nama";
  for (const auto& k : saldo) sql += ",COALESCE(" + k + ",0)";
  return sql + " from " + tabel + " where " + salah_satu_kode(kode);
}

std::vector<SisaHapus> baca_sisa_hapus(const std::string& reply) {
  const BalasanQuery b = BalasanQuery::dari_teks(reply);
  if (!b.ok()) throw std::runtime_error(b.error());
  std::vector<SisaHapus> out;
  for (const auto& row : b.baris("sisa")) {
    SisaHapus s{cells::text(row, 0), cells::text(row, 1), {}};
    for (std::size_t i = 2; i < row.size(); ++i) s.saldo.push_back(cells::number(row, i));
    out.push_back(std::move(s));
  }
  return out;
}

std::string pesan_saldo(const std::string& kata, const std::string& pemilik, const std::string& nama,
                        const std::string& saldo) {
  return "Saldo " + kata + " " + pemilik + " " + nama + "\r\nmasih ada sebesar " + saldo + ", data tidak bisa dihapus";
}

std::string pesan_gagal(const std::string& reply) {
  const BalasanQuery b = BalasanQuery::dari_teks(reply);
  return b.ok() ? "" : b.error();
}

int baris_bersaldo(const std::vector<BarisGrid>& rows, const std::vector<std::size_t>& dipilih,
                   std::size_t kolom) {
  for (std::size_t row : dipilih)
    if (string_formatted_to_double(sel(rows, row, kolom)) > 0) return int(row);
  return -1;
}

}  // namespace daftar_master
