#include "screens/datamaster/ChangeNotifier/jenis_daftar.h"

#include <cstdlib>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "global/global.h"
#include "global/sql.h"
#include "global/sql_columns.h"
#include "models/row.h"
#include "screens/datamaster/ChangeNotifier/jenis_biaya.h"
#include "screens/datamaster/ChangeNotifier/jenis_dokumen.h"
#include "screens/datamaster/ChangeNotifier/jenis_kas.h"
#include "screens/datamaster/ChangeNotifier/jenis_pelanggan.h"
#include "screens/datamaster/ChangeNotifier/jenis_penjualan.h"
#include "screens/datamaster/ChangeNotifier/jenis_supplier.h"

using nlohmann::json;

namespace {

template <class K>
std::unique_ptr<JenisDaftar> buat() {
  return std::make_unique<K>();
}

// The list kinds: the name a screen gives the engine, and the kind's maker.
const std::map<std::string, std::unique_ptr<JenisDaftar> (*)()> kJenis = {
    {"pelanggan", buat<JenisPelanggan>},
    {"supplier", buat<JenisSupplier>},
    {"kas", buat<JenisKas>},
    {"biaya", buat<JenisBiaya>},
    {"penjualan", buat<JenisPenjualan>},
    {"pembelian", buat<JenisPembelian>},
    {"hutang", buat<JenisHutang>},
    {"piutang", buat<JenisPiutang>},
    {"pemasukan", buat<JenisPemasukan>},
    {"pengeluaran", buat<JenisPengeluaran>},
    {"mutasikas", buat<JenisMutasiKas>},
    {"mutasibarang", buat<JenisMutasiBarang>},
};

}  // namespace

std::unique_ptr<JenisDaftar> buat_jenis_daftar(const std::string& jenis) {
  auto it = kJenis.find(jenis);
  return it == kJenis.end() ? nullptr : it->second();
}

std::vector<KolomGrid> kolom_grid_dari(const std::vector<KolomJenis>& kolom, const ColumnWidths& widths) {
  std::vector<KolomGrid> out;
  out.reserve(kolom.size());
  for (const auto& k : kolom) out.push_back({k.name, k.caption, k.align, k.min, widths.at(k.name), k.lebar});
  return out;
}

std::vector<KolomGrid> kolom_master(const std::string& jenis_data, const ColumnWidths& widths) {
  const auto jenis = buat_jenis_daftar(jenis_data);
  return jenis ? kolom_grid_dari(jenis->kolom(), widths) : std::vector<KolomGrid>{};
}

std::string PermintaanHalaman::limit() const {
  return mulai ? " limit " + std::to_string(rows) : limit_offset();
}

std::string PermintaanHalaman::limit_offset() const {
  return " limit " + std::to_string(static_cast<long long>(page - 1) * rows) + "," + std::to_string(rows);
}

std::string PermintaanHalaman::sejak(const std::string& kolom_nama, const std::string& kolom_kode) const {
  if (!mulai) return "";
  // Spelled out rather than as "(nama, kode) >= (...)": MariaDB reads a row comparison by walking
  // the index from its start, and this form as one range of it. NULL names come first.
  const std::string kode = kolom_kode + " >= " + sql::teks(mulai->kode);
  if (!mulai->nama) return " and ((" + kolom_nama + " is null and " + kode + ") or " + kolom_nama + " is not null)";
  const std::string nama = sql::teks(*mulai->nama);
  return " and (" + kolom_nama + " > " + nama + " or (" + kolom_nama + " = " + nama + " and " + kode + "))";
}

namespace jenis_daftar {

std::string kolom_web(const Konteks& k, const std::string& kolom) { return k.web ? kolom : "'' as " + kolom; }

std::string like(const std::string& kolom, const std::string& teks) {
  return " and " + kolom + " like " + sql::teks("%" + teks + "%");
}

JenisDaftar::Cari like_on(std::string kolom) {
  return [kolom = std::move(kolom)](const std::string& t) { return like(kolom, t); };
}

std::string cabang(const Konteks& k, const std::string& klausa) {
  if (!k.web || k.cabang.empty() || cells::upper(k.cabang) == "SEMUA") return "";
  return klausa + sql::teks(k.cabang);
}

const char* const kUrutDokumen = "tanggal DESC,kode DESC";

std::string tanpa_found_rows(std::string sql) {
  static const std::string calc = " SQL_CALC_FOUND_ROWS";
  for (auto at = sql.find(calc); at != std::string::npos; at = sql.find(calc, at)) sql.erase(at, calc.size());
  return sql;
}

std::string sql_sum(const std::string& ekspresi, const std::string& sumber, const std::string& alias) {
  return "select " + ekspresi + " from (" + tanpa_found_rows(sumber) + ") as " + alias;
}

std::string sql_cabang() { return "select " + get_select_field_cabang() + " from cabang order by kode"; }
std::string sql_kas() { return "select " + get_select_field_kas() + " from kas order by nama"; }
std::string sql_supplier() {
  return "select SQL_CALC_FOUND_ROWS " + get_select_field_supplier() + " from supplier where kode<>'' ";
}

void tambah_hitung_kunci(IsiBatch& b, const char* nama_kunci, const char* nama_jumlah, const std::string& kolom_nama,
                         const std::string& kolom_kode, const std::string& tabel, const std::string& kondisi,
                         int rows) {
  // Every row that passes is numbered in a session variable as the server reads it in the list's
  // order, and a row whose number starts a page is returned. The number is taken inside an IF of
  // the whole condition: the server may test some parts of the WHERE after others (an equality it
  // did not use to find the rows comes last), so that a row which fails would still be numbered.
  // The variable also counts the rows, read by the next statement of the same request (a
  // request's statements run one after another on one connection). A window function
  // (row_number) gives the same keys but makes the server buffer every row: seconds at a million
  // rows, where this reads the index once.
  const std::string n = "@baris_halaman";
  const std::string urut = kolom_nama + "," + kolom_kode;
  // (the number cast: its type is known before the statement sets the variable)
  b.tambah_hitung(nama_kunci, "select " + kolom_nama + "," + kolom_nama + " is null," + kolom_kode + ",cast(" +
                                  n + " as signed) from " + tabel + ",(select " + n + ":=0) as awal_halaman where " +
                                  kondisi + " and if(" + kondisi + ",((" + n + ":=" + n + "+1)-1) % " +
                                  std::to_string(rows < 1 ? 1 : rows) + "=0,0) order by " + urut +
                                  " limit 18446744073709551615");  // ORDER BY without LIMIT may be dropped
  b.tambah_hitung(nama_jumlah, "select cast(" + n + " as signed)");
}

long long baca_hitung_kunci(const json& reply, const char* nama_kunci, const char* nama_jumlah, int rows,
                            std::vector<KunciHalaman>* kunci) {
  auto bilangan = [](const json& row, std::size_t i) -> std::optional<long long> {
    const std::string t = cells::text(row, i);
    char* akhir = nullptr;
    const long long v = std::strtoll(t.c_str(), &akhir, 10);
    if (t.empty() || *akhir) return std::nullopt;
    return v;
  };
  const json& jumlah = rows_of(reply, nama_jumlah);
  const auto total = jumlah.size() == 1 ? bilangan(jumlah[0], 0) : std::nullopt;
  if (!total) throw std::runtime_error(std::string("Data '") + nama_jumlah + "' bukan bilangan bulat");
  if (!kunci) return *total;
  kunci->clear();
  const json& baris = rows_of(reply, nama_kunci);
  const long long per = rows < 1 ? 1 : rows;
  // The number is read as each row is sent: rows numbered in another order than the one they are
  // sent in (the server sorted them after reading them all) all carry the last number.
  bool urut = static_cast<long long>(baris.size()) == (*total + per - 1) / per;
  for (std::size_t i = 0; urut && i < baris.size(); ++i) {
    const json& row = baris[i];
    urut = bilangan(row, 3) == static_cast<long long>(i) * per + 1;
    if (!urut) break;
    KunciHalaman k;
    if (cells::text(row, 1) != "1") k.nama = cells::text(row, 0);
    k.kode = cells::text(row, 2);
    kunci->push_back(std::move(k));
  }
  if (!urut) kunci->clear();
  return *total;
}

std::string dari_pelanggan() { return " from pelanggan where pelanggan.kode<>'' "; }

std::string sql_pelanggan_lookup(const Konteks& k, bool found_rows) {
  return std::string(found_rows ? "select SQL_CALC_FOUND_ROWS " : "select ") + get_select_field_pelanggan(k) +
         dari_pelanggan();
}

namespace {
const json& anggota(const json& reply, const char* nama) {
  auto it = reply.find(nama);
  if (it == reply.end() || !it->is_object()) throw std::runtime_error(std::string("Data '") + nama + "' tidak ada");
  return *it;
}
}  // namespace

const json& rows_of(const json& reply, const char* nama) {
  const json& m = anggota(reply, nama);
  auto it = m.find("data");
  if (it == m.end() || !it->is_array()) throw std::runtime_error(std::string("Data '") + nama + "' tidak ada");
  return *it;
}

long long count_of(const json& reply, const char* nama) {
  const json& m = anggota(reply, nama);
  auto it = m.find("recordsTotal");
  if (it == m.end() || !it->is_number_integer())
    throw std::runtime_error(std::string("recordsTotal '") + nama + "' bukan bilangan bulat");
  return it->get<long long>();
}

double sum_cell(const json& reply, std::size_t i) {
  const json& rows = rows_of(reply, "tabelsum");
  return rows.empty() ? 0 : string_formatted_to_double(cells::cell(rows[0], i));
}

std::vector<std::string> baca_kode(const json& reply, const char* nama) {
  std::vector<std::string> out;
  for (const auto& row : rows_of(reply, nama)) out.push_back(cells::text(row, 0));
  return out;
}

}  // namespace jenis_daftar
