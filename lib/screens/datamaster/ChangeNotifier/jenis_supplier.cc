/*
 * Searches and pages the supplier table, decodes the rows into list and keeps a fingerprint of
 * each record by its code for the editor. Unlike the document lists, its totals are added up here
 * from the decoded rows, so they cover the current page only. The city suggestions come through
 * the separate lookup pair, and kolom and baris describe the same grid from its headings and its
 * cells.
 */
#include "screens/datamaster/ChangeNotifier/jenis_supplier.h"

#include <nlohmann/json.hpp>

#include "global/global.h"
#include "global/sql.h"
#include "global/sql_columns.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"
#include "screens/datamaster/ModalRoute/tambah_supplier.h"

using namespace jenis_daftar;
using nlohmann::json;

const std::map<std::string, JenisDaftar::Cari>& JenisSupplier::peta_cari() const {
  static const std::map<std::string, Cari> peta = {{"kode", like_on("kode")},
                                                   {"nama", like_on("nama")},
                                                   {"alamat", like_on("alamat")},
                                                   {"telp", like_on("telp")},
                                                   {"email", like_on("email")},
                                                   // the supplier search's one field: code or name
                                                   {"kode_nama", [](const std::string& t) {
                                                      // The wildcards are added before sql::teks makes the
                                                      // literal, which both comparisons then share. The
                                                      // brackets hold the "or" together against the
                                                      // conditions around it.
                                                      const std::string s = sql::teks("%" + t + "%");
                                                      return " and (kode like " + s + " or nama like " + s + ")";
                                                    }}};
  return peta;
}

void JenisSupplier::halaman(const PermintaanHalaman& p, IsiBatch& b) const {
  // An empty area adds no condition, so suppliers without a city stay in the list.
  const std::string area = p.n.filter_area.empty() ? "" : " and kota like " + sql::mirip(p.n.filter_area);
  // The statement is kept in parts, with the condition second and the ordering by nama last, which
  // lets the page below replace just its select part.
  b.utama = {"select SQL_CALC_FOUND_ROWS " + get_select_field_supplier() + " from supplier", "kode<>'' " + p.cari + area,
             "", "nama"};
  // the page's rows end with the fingerprint the editor's save compares
  sql::Select halaman = b.utama;
  // This goes into a copy, so b.utama stays free of the extra column. The fingerprint must remain
  // last because baca_halaman takes it with sel_terakhir.
  halaman.pilih = "select SQL_CALC_FOUND_ROWS " + get_select_field_supplier() + "," + sidik::ekspresi(rekam_supplier()) +
                  " from supplier";
  b.tambah("supplier", halaman.teks() + p.limit());
}

long long JenisSupplier::baca_halaman(const json& r, const MasterDataChangeNotifier& n) {
  // Reading a page adds or overwrites fingerprints by supplier code and does not clear those of
  // earlier pages.
  list = baca_daftar<Supplier>(r, "supplier", [&](const json& row) {
    Supplier s = Supplier::fromList(row, n.data_inputed);
    (*peta_sidik)[s.kode] = sidik::sel_terakhir(row);
    return s;
  });
  const long long total = count_of(r, "supplier");
  // the totals of the page, summed over its rows
  total_hutang_supplier = total_deposit_supplier = 0;
  // Both totals start again from zero: rows with saldo_piutang 50000 and 20000 give 70000,
  // whatever the previous page held.
  for (const auto& x : *list) {
    total_hutang_supplier += x.saldo_piutang;
    total_deposit_supplier += x.saldo_deposit;
  }
  return total;
}

void JenisSupplier::lookup(IsiBatch& b, const Konteks&) const {
  // Each city is offered once, and blank ones are left out.
  b.tambah("area", "select distinct kota from supplier where kota<>'' order by kota");
}

void JenisSupplier::baca_lookup(const json& r, const Konteks&) { list_area = baca_kode(r, "area"); }

const std::vector<KolomJenis>& JenisSupplier::kolom() const {
  constexpr Rata L = Rata::kiri, R = Rata::kanan;
  static const std::vector<KolomJenis> k = {
      {"nama", "Nama\r\nSupplier", L, 130},       {"kode", "Kode\r\nSupplier", L, 120},
      {"saldo_piutang", "Saldo\r\nHutang", R, 120}, {"alamat", "Alamat\r\nSupplier", L, 120},
      {"kota", "Kota", L, 130},                   {"telp", "No. Telp", L, 110},
      {"email", "Email", L, 110},                 {"saldo_deposit", "Saldo\r\nDeposit", R, 120},
      {"no_npwp", "No NPWP", L, 150},
  };
  return k;
}

BarisGrid JenisSupplier::baris(const Supplier& r) const {
  using namespace sel_grid;
  // The cell names are those of kolom, in the same order; a new column needs an entry in both. The
  // selection mark travels beside the cells, not as one of them.
  return {{
              teks("nama", r.nama),
              teks("kode", r.kode),
              angka("saldo_piutang", r.saldo_piutang),
              teks("alamat", r.alamat),
              teks("kota", r.kota),
              teks("telp", r.telp),
              teks("email", r.email),
              angka("saldo_deposit", r.saldo_deposit),
              teks("no_npwp", r.no_npwp),
          },
          r.selected};
}
