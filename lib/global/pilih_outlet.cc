/*
 * Changes the running outlet before saving it, so a failed save reported through `done` leaves the
 * new outlet in use.
 */
#include "global/pilih_outlet.h"

#include "core/configuration_saving.h"
#include "global/config.h"

void pilih_outlet(const std::string& kode, std::function<void(const std::string& error)> done) {
  // Refused before either copy changes: a line break would split the ini entry.
  if (kode.find_first_of("\r\n") != std::string::npos) {
    if (done) done("Kode cabang tidak boleh memuat baris baru");
    return;
  }
  kode_cabang = kode;
  if (kode == "SEMUA") {
    if (done) done("");
    return;
  }
  simpan_config({{"global", "kode_cabang", kode}}, std::move(done));
}

bool outlet_belum_dipilih(bool web, const std::string& kode) {
  // Spaces alone count as unchosen; "SEMUA" counts as chosen.
  return web && kode.find_first_not_of(' ') == std::string::npos;
}
