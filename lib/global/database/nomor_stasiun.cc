/*
 * Ties reserved document numbers to one installation: the id is checked or made first, then goes
 * into the delete statements sent at sign-in, and the callback runs whether or not they succeed.
 */
#include "global/database/nomor_stasiun.h"

#include <glib.h>

#include "core/catat.h"
#include "core/configuration_saving.h"
#include "global/async.h"
#include "global/config.h"
#include "global/server.h"
#include "global/sql.h"

namespace {

// The machine part of an id: the host name, cut to leave room in the column for the random part.
std::string nama_mesin() {
  std::string nama = g_get_host_name();
  // At most 60 bytes of name, the slash and a 36-character UUID make 97, within the 100 of column
  // stasiun.
  if (nama.size() > 60) nama.resize(60);
  return nama + "/";
}

}  // namespace

const std::string& pastikan_id_stasiun() {
  const std::string mesin = nama_mesin();
  // The slash ending the prefix keeps host "kasir1" from accepting an id made on "kasir10"; the
  // size test turns down a prefix with no random part.
  if (id_stasiun.size() > mesin.size() && id_stasiun.compare(0, mesin.size(), mesin) == 0) return id_stasiun;
  char* acak = g_uuid_string_random();
  id_stasiun = mesin + acak;
  g_free(acak);
  simpan_config({{"global", "id_stasiun", id_stasiun}}, [](const std::string& error) {
    if (!error.empty()) catat::gagal("Id workstation tidak dapat disimpan di config.ini", error);
  });
  return id_stasiun;
}

std::string perintah_lepas_stasiun(const std::string& stasiun) {
  const std::string oleh = sql::teks(stasiun);
  return "delete from request where stasiun=" + oleh + ";delete from request_faktur_penjualan where stasiun=" + oleh;
}

void lepas_nomor_tertinggal(std::function<void()> done) {
  if (jenisserver != "mysql4" && jenisserver != "mysql5") return run_later(std::move(done));
  sendtoServer(perintah_lepas_stasiun(pastikan_id_stasiun()), true, [done = std::move(done)](const Reply& reply) {
    if (!reply.ok) catat::gagal("Nomor dokumen yang tertinggal tidak dapat dilepas", reply.text);
    done();
  });
}
