#include "global/relay/perintah/serial_dokumen.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/teks_angka.h"
#include "global/pergerakan.h"
#include "global/relay/mysql_connection.h"
#include "global/sql.h"

namespace vr::relay {
namespace {

std::string sel(const std::optional<std::string>& cell) { return cell.value_or(""); }

// A row of the serial as it stands now.
struct Sekarang {
  std::string status, lokasi, cabang, no_faktur;
};

struct Serial {
  std::string barang, sn;
  std::vector<Sekarang> baris;  // none, one, or several where an older database holds it twice
  std::string lagi_oleh;        // the later document of the same table naming it ("" none)
};

// The last document of `tabel` naming the serial ("" none).
std::string terakhir(Session& s, const char* tabel, const Serial& r) {
  ResultSet q = s.query(std::string("select kd_jual from ") + tabel + " where kd_barang=" + sql::teks(r.barang) +
                        " and nomor_seri=" + sql::teks(r.sn) + " order by id desc limit 1");
  return q.rows.empty() ? "" : sel(q.rows[0][0]);
}

// Why the serial is not where `d` left it ("" when it is).
std::string kenapa(Session& s, const SerialDitinggal& d, const Serial& r) {
  if (!r.lagi_oleh.empty()) return "sudah " + d.lagi + " " + r.lagi_oleh;
  if (r.baris.empty()) return "tidak ada lagi di data serial number";
  // a purchase answers only for the rows that name it
  std::vector<Sekarang> miliknya;
  for (const Sekarang& b : r.baris)
    if (!d.dibawa_dokumen || b.no_faktur == d.kode) miliknya.push_back(b);
  if (miliknya.empty()) return "";
  for (const Sekarang& b : miliknya) {
    const bool ada_status = cells::upper(b.status) == d.status;
    const bool ada_tempat = d.lokasi.empty() || (pergerakan::kolom_stok(b.lokasi) == pergerakan::kolom_stok(d.lokasi) &&
                                                  (!d.cabang || b.cabang == *d.cabang));
    if (ada_status && ada_tempat) return "";
  }
  const Sekarang& b = miliknya.front();
  const std::string tempat = cells::upper(b.lokasi) + (d.cabang ? " cabang " + b.cabang : "");
  const std::string status = cells::upper(b.status);
  if (status == "TERJUAL") {
    const std::string jual = terakhir(s, "item_jual_serial", r);
    return "sudah terjual" + (jual.empty() ? "" : " (" + jual + ")");
  }
  if (status != "READY STOK") return "berstatus " + b.status;
  if (d.status == "TERJUAL") return "sudah masuk stok lagi (" + b.no_faktur + "), sekarang di " + tempat;
  const std::string mutasi = terakhir(s, "item_mutasi_serial", r);
  return "sekarang di " + tempat + (mutasi.empty() ? "" : " (mutasi " + mutasi + ")");
}

}  // namespace

void serial_di_tempat(Session& s, const SerialDitinggal& d, const std::string& awal) {
  const std::string K = sql::teks(d.kode), T = d.tabel;
  // Locked in the order the document stored them: the serial rows every save and reversal takes
  // before its stock rows.
  ResultSet rows = s.query("select d.id,d.kd_barang,d.nomor_seri,sn.id,sn.status,sn.lokasi,sn.kd_cabang,sn.no_faktur from " + T +
                           " d left join serialnumber sn on sn.kd_barang=d.kd_barang and sn.sn=d.nomor_seri where "
                           "d.kd_jual=" + K + " order by d.id,sn.id for update");
  if (rows.rows.empty()) return;
  std::map<std::string, Serial> per_id;
  std::vector<std::string> urut;
  for (const auto& r : rows.rows) {
    auto [it, baru] = per_id.try_emplace(sel(r[0]), Serial{sel(r[1]), sel(r[2]), {}, ""});
    if (baru) urut.push_back(sel(r[0]));
    if (r[3]) it->second.baris.push_back({sel(r[4]), sel(r[5]), sel(r[6]), sel(r[7])});
  }
  // A later row of the same table: the serial left and came back, or moved or sold again.
  ResultSet lagi = s.query("select d.id,(select x.kd_jual from " + T + " x where x.kd_barang=d.kd_barang and "
                           "x.nomor_seri=d.nomor_seri and x.id>d.id order by x.id desc limit 1) from " + T +
                           " d where d.kd_jual=" + K);
  for (const auto& r : lagi.rows)
    if (auto it = per_id.find(sel(r[0])); it != per_id.end()) it->second.lagi_oleh = sel(r[1]);

  std::string daftar;
  for (const std::string& id : urut) {
    const Serial& r = per_id.at(id);
    const std::string sebab = kenapa(s, d, r);
    if (sebab.empty()) continue;
    ResultSet nama = s.query("select nama from barang where kode=" + sql::teks(r.barang));
    const std::string n = nama.rows.empty() ? "" : sel(nama.rows[0][0]);
    daftar += "\r\n" + (n.empty() ? r.barang : n) + ": " + r.sn + ", " + sebab;
  }
  if (!daftar.empty()) throw SqlError(0, awal + daftar);
}

}  // namespace vr::relay
