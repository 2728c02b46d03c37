/*
 * Validates purchase serials, collects those typed for one item and finds which of them are in
 * stock already. Each entry passes through periksa, then is compared by its kunci with the serials
 * held, so only storable, distinct ones reach the list. The stock reading is separate and
 * asynchronous: one query goes out, and its reply becomes either a reason for failure or rows that
 * pesan_di_stok turns into a message.
 */
#include "screens/transaksi/serial_pembelian.h"

#include <algorithm>

#include <glib.h>
#include <nlohmann/json.hpp>

#include "core/extensions.h"
#include "global/balasan_query.h"
#include "global/server.h"
#include "global/sql.h"
#include "models/row.h"

namespace serial_pembelian {

std::string periksa(const std::string& sn) {
  if (sn.find_first_not_of(' ') == std::string::npos) return "Serial number harus diisi";
  // The cast matters where char is signed: the bytes of "é" (C3 A9) would be negative there, so
  // below 0x20, and the serial would be refused.
  if (std::any_of(sn.begin(), sn.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
    return "Serial number tidak boleh berisi baris baru atau tab: masukkan satu serial number sekali input";
  if (!g_utf8_validate(sn.c_str(), static_cast<gssize>(sn.size()), nullptr))
    return "Serial number berisi huruf yang tidak dikenal";
  // Counts characters, not bytes: 100 times "é" is 200 bytes and still fits. g_utf8_strlen expects
  // valid UTF-8, so the validation has to come first.
  if (g_utf8_strlen(sn.c_str(), static_cast<gssize>(sn.size())) > static_cast<glong>(kPanjangMaks))
    return "Serial number terlalu panjang (maksimal " + std::to_string(kPanjangMaks) + " karakter)";
  return "";
}

std::string kunci(const std::string& sn) { return pergerakan::kunci_serial(sn); }

std::string IsianSerial::tambah(const std::string& teks) {
  if (std::string salah = periksa(teks); !salah.empty()) return salah;
  const std::string k = kunci(teks);
  auto sama = [&](const std::string& s) { return kunci(s) == k; };
  // Both lists are compared by key, while the text is stored as typed; a refusal leaves the list
  // unchanged.
  if (std::any_of(daftar.begin(), daftar.end(), sama) || std::any_of(sudah_.begin(), sudah_.end(), sama))
    return "Serial number " + teks + " sudah dimasukkan";
  daftar.push_back(teks);
  return "";
}

void IsianSerial::hapus(std::size_t i) {
  if (i < daftar.size()) daftar.erase(daftar.begin() + static_cast<long>(i));
}

std::string perintah_di_stok(const std::vector<Serial>& daftar, const std::string& kecuali) {
  // the serial's own index narrows the rows; the pair decides
  std::string sn, pasangan;
  // Serial 1 of item A and 2 of item B give the serial list 1,2, which alone would also match
  // serial 2 of item A; the pair list rules that out.
  for (const Serial& s : daftar) {
    sn += (sn.empty() ? "" : ",") + sql::teks(s.sn);
    pasangan += std::string(pasangan.empty() ? "" : ",") + "(" + sql::teks(s.barang) + "," + sql::teks(s.sn) + ")";
  }
  if (daftar.empty()) sn = "''", pasangan = "('','')";
  return "select s.kd_barang,coalesce((select nama from barang where kode=s.kd_barang),''),s.sn from serialnumber s "
         "where s.status='READY STOK' and s.sn in (" + sn + ") and (s.kd_barang,s.sn) in (" + pasangan + ")" +
         (kecuali.empty() ? "" : " and s.no_faktur<>" + sql::teks(kecuali)) + " order by s.id";
}

void baca_di_stok(const pergerakan::KirimQuery& kirim, const std::vector<Serial>& daftar,
                  std::function<void(const std::string& gagal, std::vector<DiStok> ada)> done,
                  const std::string& kecuali) {
  // Nothing to ask: `done` runs at once, before this function returns, and no query is sent.
  if (daftar.empty()) return done("", {});
  kirim(query_envelope(perintah_di_stok(daftar, kecuali), "serial"), [done = std::move(done)](const Reply& reply) {
    BalasanQuery b(reply);
    if (!b.ok()) return done(b.error().empty() ? "Pemeriksaan serial number gagal" : b.error(), {});
    std::vector<DiStok> ada;
    try {
      b.tiap_baris("serial", [&](const nlohmann::json& row) {
        ada.push_back({cells::text(row, 0), cells::text(row, 1), cells::text(row, 2)});
      });
    } catch (const std::exception& e) {
      // One unreadable row fails the whole reading, so a partial list is not passed off as the
      // full answer.
      return done(e.what(), {});
    }
    done("", std::move(ada));
  });
}

std::string pesan_di_stok(const std::vector<DiStok>& ada) {
  if (ada.empty()) return "";
  std::string out = "Serial number dibawah ini sudah ada di stok";
  for (const DiStok& d : ada) out += "\r\n" + (d.nama.empty() ? d.barang : d.nama) + ": " + d.sn;
  return out;
}

}  // namespace serial_pembelian
