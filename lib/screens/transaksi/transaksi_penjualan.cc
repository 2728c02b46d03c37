/*
 * Holds the sales list's decisions as plain functions over values, so they run without a window.
 * The kind functions derive the menu and filter entries from the flags in Konteks, and the period
 * functions share one marker date, 1899-01-01, for a side without a limit. The rest builds
 * statements and texts or finds and copies data for the sale form. Nothing here keeps state
 * between calls.
 */
#include "screens/transaksi/transaksi_penjualan.h"

#include <algorithm>
#include <cstdio>

#include "global/global.h"
#include "global/relay/perintah/penjualan.h"
#include "global/sql.h"
#include "screens/datamaster/ChangeNotifier/jenis_penjualan.h"

namespace transaksi_penjualan {

// The order here is the order of the menu. With only jual_cabang set the result is "PENJUALAN
// TOKO", "PENJUALAN CABANG".
std::vector<std::string> jenis_baru(const Konteks& k) {
  std::vector<std::string> out{kToko};
  if (k.jual_partai) out.emplace_back("PENJUALAN PARTAI");
  if (k.jual_cabang) out.emplace_back("PENJUALAN CABANG");
  if (k.jual_lain) out.emplace_back("PENJUALAN LAIN");
  return out;
}

std::vector<std::string> jenis_filter(const Konteks& k) {
  auto out = jenis_baru(k);
  out.insert(out.begin(), kSemua);
  return out;
}

// Tests the same flags as jenis_baru; an optional kind added there has to be added here too.
bool banyak_jenis(const Konteks& k) { return k.jual_partai || k.jual_cabang || k.jual_lain; }

// tm_year counts from 1900, so -1 is 1899. The overload below recognises exactly this date by its
// text, so the two must change together.
std::tm tanpa_batas() {
  std::tm t{};
  t.tm_year = -1;  // 1899
  t.tm_mon = 0;
  t.tm_mday = 1;
  return t;
}

bool tanpa_batas(const std::tm& t) { return tanggal_sekarang(t) == "1899-01-01"; }

// The extra %c catches trailing characters: a result of 3 means the text ended after the day.
// "2024-05-17" gives tm_year 124, tm_mon 4 and tm_mday 17, while "2024-13-01" fails the month
// check.
std::optional<std::tm> baca_tanggal(const std::string& s) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  if (s.size() != 10 || std::sscanf(s.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) return std::nullopt;
  if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = m - 1;
  t.tm_mday = d;
  return t;
}

namespace {

// Month names come from the table, not from the locale. The clamp keeps the index inside it for a
// month out of range. 5 March 2024 reads "05 Mar 2024".
std::string tampil(const std::tm& t) {
  static const char* const kBulan[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d %s %04d", t.tm_mday, kBulan[std::clamp(t.tm_mon, 0, 11)], t.tm_year + 1900);
  return buf;
}

}  // namespace

// "Semua" needs both sides open. With one open side, that side is written out as "01 Jan 1899".
std::string teks_periode(const std::tm& mulai, const std::tm& akhir) {
  if (tanpa_batas(mulai) && tanpa_batas(akhir)) return "Semua";
  return tampil(mulai) + " - " + tampil(akhir);
}

// An open side accepts whatever the other one is. Equal dates pass, which gives a period of one
// day.
std::string periksa_periode(const std::tm& mulai, const std::tm& akhir) {
  if (tanpa_batas(mulai) || tanpa_batas(akhir)) return "";
  // "yyyy-MM-dd" compares as the dates do
  if (tanggal_sekarang(akhir) < tanggal_sekarang(mulai))
    return "Periode tidak valid: tanggal akhir (" + tampil(akhir) + ") sebelum tanggal awal (" + tampil(mulai) + ")";
  return "";
}

// An exception from the command builder is not caught here, so one refused number means no batch
// at all, not a shorter one.
std::string perintah_hapus(const std::vector<std::string>& kode) {
  std::string out;
  for (const auto& k : kode) out += (out.empty() ? "" : ";") + vr::relay::perintah_hapus_penjualan(k);
  return out;
}

std::string teks_total(const JenisPenjualan& j) { return teks_total_dokumen(j); }

// The pointer leads into `list` itself, so changes through it reach the list, and it is valid only
// until the vector is changed or reloaded.
Penjualan* cari_kode(std::vector<Penjualan>& list, const std::string& kode) {
  auto it = std::find_if(list.begin(), list.end(), [&](const Penjualan& p) { return p.kode == kode; });
  return it == list.end() ? nullptr : &*it;
}

// The lists are gathered in a new object that the caller shares. list_pelanggan is dereferenced,
// so it has to be set before this is called.
std::shared_ptr<DaftarPenjualan> daftar_penjualan(const JenisPenjualan& j) {
  auto d = std::make_shared<DaftarPenjualan>();
  d->group = j.list_grouphrgpelanggan;
  d->provinsi = j.list_provinsi;
  d->kota = j.list_kota;
  d->kecamatan = j.list_kecamatan;
  d->pelanggan = *j.list_pelanggan;
  d->cabang = j.list_cabang;
  d->room = j.list_room;
  return d;
}

std::string jenis_form(const std::string& jenis) { return jenis == kSemua || jenis.empty() ? kToko : jenis; }

}  // namespace transaksi_penjualan

namespace setup_penjualan {

// The sense is reversed: permission to sell below cost (true) means the protection is off, "Non
// Aktiv".
std::string proteksi(bool boleh) { return boleh ? "Non Aktiv" : "Aktiv"; }

// Undoes proteksi() for both of its texts; an empty or unknown text counts as allowed.
bool boleh_dibawah_modal(const std::string& p) { return p != "Aktiv"; }

std::string perintah_simpan(bool stok_boleh_minus, bool boleh) {
  return "update setup_perusahaan set " +
         sql::set({{"stok_boleh_minus", stok_boleh_minus}, {"proteksi_harga_jual", proteksi(boleh)}});
}

}  // namespace setup_penjualan
