#include "screens/datamaster/ModalRoute/tambah_biaya.h"

#include <cmath>

#include "global/global.h"

std::string sql_simpan_biaya(const Biaya& b, bool baru, const std::string& kode_lama) {
  const std::string saldo = double_to_string_english(b.saldo);
  if (baru) {
    return "insert into biaya (kode,nama,saldo,keterangan)values('" + mysql_save(b.kode) + "','" +
           mysql_save(b.nama) + "','" + saldo + "','" + mysql_save(b.keterangan) + "')";
  }
  return "update biaya set kode='" + mysql_save(b.kode) + "', nama='" + mysql_save(b.nama) + "',saldo='" +
         saldo + "',keterangan='" + mysql_save(b.keterangan) + "' where kode='" + mysql_save(kode_lama) + "'";
}

int persen_bulan_ini(const Biaya& b) {
  if (b.saldo == 0) return 0;
  const double p = std::trunc(b.realisasi * 100 / b.saldo);
  if (!std::isfinite(p) || std::fabs(p) > 2e9) return 0;
  return static_cast<int>(p);
}
