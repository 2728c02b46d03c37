#include "global/nomor/nomor_stasiun.h"

#include <glib.h>
#include <glibmm/main.h>

#include <list>
#include <map>

#include "core/catat.h"
#include "core/configuration_saving.h"
#include "global/async.h"
#include "global/config.h"
#include "global/server.h"
#include "global/sql.h"

namespace {

// The numbers the forms of this run hold, with how many hold each.
std::map<std::string, int>& dipegang() {
  static std::map<std::string, int> m;
  return m;
}

// A release still to be sent.
struct Lepas {
  std::string tabel, kode;
  EditorSender kirim;
  bool dikirim = false;  // an attempt is on its way
};

std::list<Lepas>& tertunda() {
  static std::list<Lepas> l;
  return l;
}

void jadwalkan();

// Sends every waiting release once more.
void ulangi() {
  auto& l = tertunda();
  for (auto it = l.begin(); it != l.end();) {
    if (it->dikirim) {
      ++it;
      continue;
    }
    if (dipegang().count(it->kode)) {
      it = l.erase(it);  // given out again: the release did come through
      continue;
    }
    it->dikirim = true;
    std::string perintah = "delete from " + it->tabel + " where kode=" + sql::teks(it->kode);
    // an attempt that came through unanswered may have freed the number for another workstation
    if (!id_stasiun.empty() && (jenisserver == "mysql4" || jenisserver == "mysql5"))
      perintah += " and stasiun=" + sql::teks(id_stasiun);
    // the entry stays in the list while its attempt is on its way
    Lepas* entri = &*it;
    try {
      it->kirim(perintah, true, [entri](const Reply& r) {
        if (r.ok)
          tertunda().remove_if([entri](const Lepas& l) { return &l == entri; });
        else
          entri->dikirim = false;
        jadwalkan();
      });
    } catch (const std::exception& e) {
      catat::gagal("Nomor " + it->kode + " tidak dapat dilepas", e.what());
      it = l.erase(it);
      continue;
    }
    ++it;
  }
}

// The one timer that sends the waiting releases again.
struct Pengulang {
  bool terjadwal = false;
  sigc::connection sambungan;
};

Pengulang& pengulang() {
  static Pengulang p;
  return p;
}

void jadwalkan() {
  auto& p = pengulang();
  if (p.terjadwal || tertunda().empty()) return;
  p.terjadwal = true;
  p.sambungan = Glib::signal_timeout().connect(
      [] {
        pengulang().terjadwal = false;
        ulangi();
        return false;
      },
      lepas_ulang_ms);
}

// The machine part of an id: the host name, cut to leave room in the column for the random part.
std::string nama_mesin() {
  std::string nama = g_get_host_name();
  if (nama.size() > 60) nama.resize(60);
  return nama + "/";
}

}  // namespace

const std::string& pastikan_id_stasiun() {
  const std::string mesin = nama_mesin();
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

void lepas_nomor(const std::string& tabel, const std::string& kode, EditorSender kirim, ServerReply done) {
  if (kode.empty()) return run_later([done] {
    if (done) done(Reply{true, "OK"});
  });
  kirim("delete from " + tabel + " where kode=" + sql::teks(kode) + " ", true,
        [tabel, kode, kirim, done](const Reply& r) {
          if (!r.ok) {
            catat::gagal("Nomor " + kode + " belum dapat dilepas; dicoba lagi nanti", r.text);
            tertunda().push_back({tabel, kode, kirim});
            jadwalkan();
          }
          if (done) done(r);
        });
}

std::size_t lepas_tertunda() { return tertunda().size(); }

void lupakan_lepas_tertunda() {
  // an attempt on its way keeps its entry until its answer, which schedules it again when it failed
  tertunda().remove_if([](const Lepas& l) { return !l.dikirim; });
  auto& p = pengulang();
  p.sambungan.disconnect();
  p.terjadwal = false;
}

void nomor_dipegang(const std::string& kode, bool pegang) {
  if (kode.empty()) return;
  auto& m = dipegang();
  if (pegang) return void(++m[kode]);
  auto it = m.find(kode);
  if (it != m.end() && --it->second <= 0) m.erase(it);
}

void lepas_nomor_tertinggal(std::function<void()> done) {
  if (jenisserver != "mysql4" && jenisserver != "mysql5") return run_later(std::move(done));
  // this sign-in gives back everything the releases still waiting were to give back
  lupakan_lepas_tertunda();
  sendtoServer(perintah_lepas_stasiun(pastikan_id_stasiun()), true, [done = std::move(done)](const Reply& reply) {
    if (!reply.ok) catat::gagal("Nomor dokumen yang tertinggal tidak dapat dilepas", reply.text);
    done();
  });
}
