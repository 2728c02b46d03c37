/*
 * Loads a page of cash and bank accounts, adds up their balances and lays each one out as a grid
 * row. `halaman` appends a fingerprint to the cells of each account, and `baca_halaman` files it
 * in `peta_sidik` under the account's code. The row reader and the statement therefore depend on
 * each other's cell order.
 */
#include "screens/datamaster/ChangeNotifier/jenis_kas.h"

#include <nlohmann/json.hpp>

#include "global/global.h"
#include "global/sql_columns.h"
#include "screens/datamaster/ModalRoute/tambah_kas.h"

using namespace jenis_daftar;
using nlohmann::json;

const std::map<std::string, JenisDaftar::Cari>& JenisKas::peta_cari() const {
  static const std::map<std::string, Cari> peta = {{"kode", like_on("kode")}, {"nama", like_on("nama")}};
  return peta;
}

void JenisKas::halaman(const PermintaanHalaman& p, IsiBatch& b) const {
  b.utama = {"select SQL_CALC_FOUND_ROWS " + get_select_field_kas() + " from kas", "kode<>'' " + p.cari, "", "nama"};
  // the page's rows end with the fingerprint the editor's save compares
  sql::Select halaman = b.utama;
  // The fingerprint has to stay the last cell, since `baca_halaman` picks it up with
  // `sidik::sel_terakhir`. Only this copy carries it; `b.utama` keeps the plain account fields.
  halaman.pilih = "select SQL_CALC_FOUND_ROWS " + get_select_field_kas() + "," + sidik::ekspresi(rekam_kas()) + " from kas";
  b.tambah("kas", halaman.teks() + p.limit());
}

long long JenisKas::baca_halaman(const json& r, const MasterDataChangeNotifier&) {
  list = baca_daftar<Kas>(r, "kas", [&](const json& row) {
    Kas k = Kas::fromList(row);
    (*peta_sidik)[k.kode] = sidik::sel_terakhir(row);
    return k;
  });
  const long long total = count_of(r, "kas");
  // Reset first because the object outlives a page, and the old sum would otherwise be added in:
  // balances 100, 250 and -50 give 300. The returned count, in contrast, covers the matching
  // accounts beyond the page.
  total_saldo_kas = 0;  // the total of the page, summed over its rows
  for (const auto& k : *list) total_saldo_kas += k.saldo;
  return total;
}

const std::vector<KolomJenis>& JenisKas::kolom() const {
  constexpr Rata L = Rata::kiri, R = Rata::kanan;
  static const std::vector<KolomJenis> k = {
      {"nama", "Kas\r\nBank", L, 130},
      {"kode", "Kode\r\nKas", L, 120},
      {"saldo", "Jumlah\r\nSaldo", R, 120},
      {"default_toko", "Default\r\nToko", L, 110},
      {"default_pembelian", "Default\r\nPembelian", L, 150},
      {"default_return_pembelian", "Default\r\nRet Pembelian", L, 160},
      {"default_service", "Default\r\nTrx Service", L, 150},
      {"kasreal", "Kas\r\nReal", L, 120},
  };
  return k;
}

// Cells stand in the order of `kolom()` and carry the same names; a column added there needs its
// cell here.
BarisGrid JenisKas::baris(const Kas& r) const {
  using namespace sel_grid;
  return {{
              bendera(teks("nama", r.nama)),
              bendera(teks("kode", r.kode)),
              angka("saldo", r.saldo),
              bendera(teks("default_toko", booltostr(r.default_toko))),
              bendera(teks("default_pembelian", booltostr(r.default_pembelian))),
              bendera(teks("default_return_pembelian", booltostr(r.default_return_pembelian))),
              bendera(teks("default_service", booltostr(r.default_service))),
              bendera(teks("kasreal", booltostr(r.kasreal))),
          },
          false};
}
