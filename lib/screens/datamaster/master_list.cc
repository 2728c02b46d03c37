#include "screens/datamaster/master_list.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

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
  return "Saldo " + (kata.empty() ? "" : kata + " ") + pemilik + " " + nama + "\r\nmasih ada sebesar " + saldo +
         ", data tidak bisa dihapus";
}

const AturanHapus& aturan_kas() {
  static const AturanHapus a{"kas",
                             "kas",
                             {{"saldo", "", true}},
                             {{"penjualan", "kode_kas", "penjualan"},
                              {"pembelian", "kode_kas", "pembelian"},
                              {"hutang", "kode_kas", "pembayaran hutang"},
                              {"piutang", "kode_kas", "penerimaan piutang"},
                              {"mutasikas", "kredit", "mutasi kas"},
                              {"mutasikas", "debet", "mutasi kas"},
                              {"pemasukan", "kode_kas", "pemasukan"},
                              {"pengeluaran", "kode_kas", "pengeluaran"}}};
  return a;
}

const AturanHapus& aturan_pelanggan() {
  static const AturanHapus a{"pelanggan",
                             "pelanggan",
                             {{"saldo_piutang", "piutang"}, {"saldo_tabungan", "tabungan"}},
                             {{"penjualan", "pelanggan", "penjualan"},
                              {"piutang", "pelanggan", "penerimaan piutang"},
                              {"tabungan", "pelanggan", "tabungan"}}};
  return a;
}

const AturanHapus& aturan_supplier() {
  static const AturanHapus a{"supplier",
                             "supplier",
                             {{"saldo_piutang", "piutang"}, {"saldo_deposit", "deposit"}},
                             {{"pembelian", "supplier", "pembelian"}, {"hutang", "supplier", "pembayaran hutang"}}};
  return a;
}

namespace {
// "from penjualan where penjualan.kode_kas=kas.kode"
std::string dari_rujukan(const AturanHapus& a, const AturanHapus::Rujukan& r) {
  return std::string(" from ") + r.tabel + " where " + r.tabel + "." + r.kolom + "=" + a.tabel + ".kode";
}
}  // namespace

std::string sql_hapus_master(const AturanHapus& a, const std::vector<std::string>& kode) {
  // an empty (NULL) balance holds nothing, as the list shows it
  std::string syarat;
  for (const auto& s : a.saldo)
    syarat += std::string(" and COALESCE(") + s.kolom + ",0)" + (s.minus_juga ? "=0" : "<=0");
  for (const auto& r : a.rujukan) syarat += " and not exists (select 1" + dari_rujukan(a, r) + ")";
  return sql_hapus_master(a.tabel, kode, syarat);
}

std::string sql_sisa_hapus(const AturanHapus& a, const std::vector<std::string>& kode) {
  std::vector<std::string> kolom;
  for (const auto& s : a.saldo) kolom.push_back(s.kolom);
  for (const auto& r : a.rujukan) kolom.push_back("(select count(*)" + dari_rujukan(a, r) + ")");
  return sql_sisa_hapus(a.tabel, kode, kolom);
}

std::string alasan_sisa(const AturanHapus& a, const SisaHapus& sisa) {
  std::string pemilik = a.pemilik;
  for (std::size_t i = 0; i < a.saldo.size() && i < sisa.saldo.size(); ++i) {
    const double v = sisa.saldo[i];
    if (v > 0 || (a.saldo[i].minus_juga && v != 0))
      return pesan_saldo(a.saldo[i].kata, pemilik, sisa.nama, double_to_string_formatted(v));
  }
  // the documents by kind, in the rule's order, a kind named twice (a transfer's two accounts) once
  std::vector<std::pair<std::string, double>> jenis;
  double semua = 0;
  for (std::size_t i = 0; i < a.rujukan.size() && a.saldo.size() + i < sisa.saldo.size(); ++i) {
    const double n = sisa.saldo[a.saldo.size() + i];
    if (n <= 0) continue;
    semua += n;
    auto it = std::find_if(jenis.begin(), jenis.end(), [&](const auto& j) { return j.first == a.rujukan[i].nama; });
    if (it == jenis.end())
      jenis.emplace_back(a.rujukan[i].nama, n);
    else
      it->second += n;
  }
  pemilik[0] = char(std::toupper(pemilik[0]));
  if (semua <= 0) return pemilik + " " + sisa.nama + " tidak bisa dihapus";
  std::string rincian;
  for (const auto& [nama, n] : jenis) rincian += (rincian.empty() ? "" : ", ") + nama + " " + double_to_string_formatted(n);
  return pemilik + " " + sisa.nama + " masih dipakai " + double_to_string_formatted(semua) + " transaksi (" + rincian +
         "), data tidak bisa dihapus";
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
