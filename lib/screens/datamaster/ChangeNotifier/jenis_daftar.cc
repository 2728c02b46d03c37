#include "screens/datamaster/ChangeNotifier/jenis_daftar.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "global/config.h"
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
  for (const auto& k : kolom) out.push_back({k.name, k.caption, k.align, k.min, widths.at(k.name)});
  return out;
}

std::vector<KolomGrid> kolom_master(const std::string& jenis_data, const ColumnWidths& widths) {
  const auto jenis = buat_jenis_daftar(jenis_data);
  return jenis ? kolom_grid_dari(jenis->kolom(), widths) : std::vector<KolomGrid>{};
}

std::string PermintaanHalaman::limit() const {
  return " limit " + std::to_string(static_cast<long long>(page - 1) * rows) + "," + std::to_string(rows);
}

namespace jenis_daftar {

std::string kolom_web(const std::string& kolom) { return mode_web() ? kolom : "'' as " + kolom; }

std::string like(const std::string& kolom, const std::string& teks) {
  return " and " + kolom + " like " + sql::teks("%" + teks + "%");
}

JenisDaftar::Cari like_on(std::string kolom) {
  return [kolom = std::move(kolom)](const std::string& t) { return like(kolom, t); };
}

std::string cabang(const std::string& klausa) {
  if (!mode_web() || kode_cabang.empty() || cells::upper(kode_cabang) == "SEMUA") return "";
  return klausa + sql::teks(kode_cabang);
}

const char* const kUrutDokumen = " order by tanggal DESC,kode DESC";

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

std::string dari_pelanggan() { return " from pelanggan where pelanggan.kode<>'' "; }

std::string sql_pelanggan_lookup(bool found_rows) {
  return std::string(found_rows ? "select SQL_CALC_FOUND_ROWS " : "select ") + get_select_field_pelanggan() +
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
