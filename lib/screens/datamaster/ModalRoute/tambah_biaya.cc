/*
 * Builds the statement that stores a cost type, works out its budget percentage and names its
 * fingerprint columns.
 */
#include "screens/datamaster/ModalRoute/tambah_biaya.h"

#include <cmath>

#include "global/global.h"
#include "global/sql.h"

std::string sql_simpan_biaya(const Biaya& b, bool baru, const std::string& kode_lama) {
  if (baru)
    return "insert into biaya (kode,nama,saldo,keterangan)values(" + sql::teks(b.kode) + "," + sql::teks(b.nama) + "," +
           sql::angka(b.saldo) + "," + sql::teks(b.keterangan) + ")";
  return sql::update("biaya", {{"kode", b.kode}, {"nama", b.nama}, {"saldo", b.saldo}, {"keterangan", b.keterangan}},
                     sql::sama("kode", kode_lama));
}

int persen_bulan_ini(const Biaya& b) {
  if (b.saldo == 0) return 0;
  // Cut toward zero, not rounded: 200 spent of 300 gives 66.
  const double p = std::trunc(b.realisasi * 100 / b.saldo);
  // Checked before the cast, since converting a double beyond int's range is undefined.
  if (!std::isfinite(p) || std::fabs(p) > 2e9) return 0;
  return static_cast<int>(p);
}

const sidik::Rekam& rekam_biaya() {
  static const sidik::Rekam r{"biaya", {"kode", "nama", "saldo", "keterangan"}};
  return r;
}
