/*
 * Deletes the `pemasukan` rows whose kode is the command's argument. The builder and the table
 * entry share one check, `periksa`, so a number the entry would refuse already throws
 * ArgumenTidakSah while the command is being written.
 */
#include "global/relay/perintah/uji.h"

#include "global/format_kode.h"
#include "global/relay/perintah_gateway.h"

namespace vr::relay {
namespace {
std::string periksa(std::string_view argumen) { return alasan_kode_tidak_sah(argumen, "Nomor"); }
std::string jalankan(Session& s, std::string_view argumen, const RequestContext&) {
  s.query("delete from pemasukan where kode=" + sql::teks(std::string(argumen)));
  return "";
}
}  // namespace

std::vector<PerintahGateway> perintah_uji() { return {{"HAPUS_UJI#", false, periksa, jalankan}}; }

std::string perintah_hapus_uji(const std::string& kode) {
  if (std::string salah = periksa(kode); !salah.empty()) throw ArgumenTidakSah(salah);
  return "HAPUS_UJI#" + kode;
}
}  // namespace vr::relay
