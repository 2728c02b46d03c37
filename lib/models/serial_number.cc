/*
 * Builds a serial record from a row, then marks it selected if the open form already holds it. The
 * branch cell is read only in web mode.
 */
#include "models/serial_number.h"

#include <nlohmann/json.hpp>

#include "global/config.h"
#include "models/row.h"

SerialNumber SerialNumber::fromList(const nlohmann::json& row, const std::vector<SnInputed>& sn_inputed) {
  SerialNumber r;
  if (!cells::ada(row)) return r;
  r.kd_barang = cells::text(row, 0);
  r.sn = cells::text(row, 1);
  r.status = cells::text(row, 2);
  r.lokasi = cells::text(row, 3);
  r.lokasi_before = cells::text(row, 4);
  r.no_faktur = cells::text(row, 5);
  r.update_terakhir = cells::date(row, 6);
  r.ket = cells::text(row, 7);
  // cell 8, sn_plus_kd_brg, only keeps the later cells in place
  r.jenistrx = cells::text(row, 9);
  r.ukuran = cells::text(row, 10);
  r.warna = cells::text(row, 11);
  if (mode_web()) r.kd_cabang = cells::text(row, 12);

  const std::string lokasi = cells::upper(r.lokasi);
  for (const auto& s : sn_inputed) {
    // Item code and serial must match exactly, while the location ignores case, so "Toko" matches
    // "TOKO". One match is enough to stop.
    if (s.kode_barang == r.kd_barang && s.sn == r.sn && cells::upper(s.lokasi) == lokasi) {
      r.selected = true;
      break;
    }
  }
  return r;
}
