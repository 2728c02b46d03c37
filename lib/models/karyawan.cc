/*
 * Builds users and their branch assignments. Outside mode "web" the phone comes from the user's
 * own row, otherwise from the assignments with the user's code.
 */
#include "models/karyawan.h"

#include <nlohmann/json.hpp>

#include "global/config.h"
#include "models/row.h"

Karyawan_Di_Cabang Karyawan_Di_Cabang::fromList(const nlohmann::json& row) {
  Karyawan_Di_Cabang r;
  r.kode_karyawan = cells::text(row, 0);
  r.kd_cabang = cells::text(row, 1);
  r.telp = cells::text(row, 2);
  r.protected_ = cells::flag(row, 3);
  return r;
}

Karyawan Karyawan::fromList(const nlohmann::json& row, const std::vector<Karyawan_Di_Cabang>& di_cabang) {
  Karyawan r;
  if (!cells::ada(row)) return r;
  r.kode = cells::text(row, 0);
  r.nama = cells::text(row, 1);
  r.level = cells::text(row, 2);
  if (!mode_web()) {
    r.telp = cells::text(row, 3);
    return r;
  }
  // The loop does not stop at a match, since a later assignment may still override or protect;
  // without a match telp and kd_cabang stay empty.
  for (const auto& k : di_cabang) {
    if (k.kode_karyawan != r.kode) continue;
    r.telp = k.telp;
    r.kd_cabang = k.kd_cabang;
    if (k.protected_) r.protected_ = true;
  }
  return r;
}
