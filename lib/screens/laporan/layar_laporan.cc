/*
 * Turns a report screen's settings into starting choices, decides which filters show and whether
 * the choices can be reported, and writes the choices as SQL condition text. The factory functions
 * fill Filter values, pilihan_awal walks their rows to seed a PilihanLaporan, and the checks and
 * condition builders then read that same value. The builders return fragments that begin with
 * "and", or "" for no restriction, so a query appends them to a condition that already exists.
 */
#include "screens/laporan/layar_laporan.h"

#include <cstdio>

#include "global/config.h"
#include "global/global.h"
#include "global/pilih_outlet.h"
#include "global/sql.h"

// Uses find, so reading a key does not create it. A missing key and a stored "" look alike to
// callers, and kas_berlaku and the condition builders treat both as no restriction.
std::string PilihanLaporan::nilai(const std::string& kunci) const {
  auto it = pilihan.find(kunci);
  return it == pilihan.end() ? "" : it->second;
}

bool PilihanLaporan::dicentang(const std::string& kunci) const {
  auto it = centang.find(kunci);
  return it != centang.end() && it->second;
}

namespace {

Filter filter(JenisFilter jenis, std::string caption, std::vector<std::string> isi = {}) {
  Filter f;
  f.jenis = jenis;
  f.caption = std::move(caption);
  f.isi = std::move(isi);
  return f;
}

}  // namespace

Filter jenis_laporan(std::vector<std::string> isi) { return filter(JenisFilter::jenis_laporan, "Jenis Laporan", std::move(isi)); }
Filter group_by(std::vector<std::string> isi) { return filter(JenisFilter::group_by, "Group by", std::move(isi)); }
Filter detail() { return filter(JenisFilter::detail, "Tampilkan Detail"); }
Filter periode() { return filter(JenisFilter::periode, "Tanggal"); }
Filter pilihan(std::string caption, std::string kunci, std::vector<std::string> isi) {
  Filter f = filter(JenisFilter::pilihan, std::move(caption), std::move(isi));
  f.kunci = std::move(kunci);
  return f;
}
Filter centang(std::string caption, std::string kunci, bool awal) {
  Filter f = filter(JenisFilter::centang, std::move(caption));
  f.kunci = std::move(kunci);
  // The flag travels as text because `awal` also carries the start entry of a fixed choice;
  // pilihan_awal ticks the box on exactly "True".
  f.awal = awal ? "True" : "False";
  return f;
}
Filter kas() { return filter(JenisFilter::kas, "Kas"); }
Filter cabang() { return filter(JenisFilter::cabang, "Cabang"); }
Filter operator_() { return filter(JenisFilter::operator_, "Operator"); }
Filter pihak(std::string caption, std::string tooltip, PembukaPicker buka) {
  Filter f = filter(JenisFilter::pihak, std::move(caption));
  f.tooltip = std::move(tooltip);
  f.buka = std::move(buka);
  return f;
}
Filter barang(PembukaPicker buka) {
  Filter f = filter(JenisFilter::barang, "Filter Barang");
  f.tooltip = "Pilih barang";
  f.buka = std::move(buka);
  return f;
}

Filter jenis_pembayaran() {
  return pilihan("Jenis Pembayaran", "jenis_pembayaran",
                 {"SEMUA", "Cash", "1 Minggu", "2 Minggu", "3 Minggu", "1 Bulan", "2 Bulan", "3 Bulan"});
}
Filter status_lunas() { return pilihan("Status Lunas", "status_lunas", {"SEMUA", "Lunas", "Belum Lunas"}); }
// Picking "1 Bulan" hides the account but leaves kode_kas as chosen, which is why kondisi_kas asks
// kas_berlaku again instead of relying on the filter being hidden.
Filter kas_tunai() {
  Filter f = kas();
  f.tampil = kas_berlaku;
  return f;
}

bool kas_berlaku(const PilihanLaporan& p) {
  const std::string jt = p.nilai("jenis_pembayaran");
  return jt.empty() || jt == "SEMUA" || jt == "Cash";
}

// With entries "Tanggal", "Cabang" and an empty `awal`, group_by starts at "Tanggal"; with `awal`
// "Cabang" it starts there. A start value is taken as given, without a look at the entries.
PilihanLaporan pilihan_awal(const SetelanLaporan& s, const std::tm& now) {
  PilihanLaporan p;
  p.tanggal_awal = begin_day(now);
  p.tanggal_akhir = last_day(now);
  p.kode_cabang = kode_cabang;
  for (const auto& baris : s.baris)
    for (const Filter& f : baris) {
      // front() on an empty list is undefined, so a filter without entries starts at "".
      const std::string pertama = f.isi.empty() ? "" : f.isi.front();
      switch (f.jenis) {
        case JenisFilter::jenis_laporan: p.jenis_laporan = pertama; break;
        case JenisFilter::group_by: p.group_by = f.awal.empty() ? pertama : f.awal; break;
        case JenisFilter::pilihan: p.pilihan[f.kunci] = f.awal.empty() ? pertama : f.awal; break;
        case JenisFilter::centang: p.centang[f.kunci] = f.awal == "True"; break;
        default: break;
      }
    }
  return p;
}

std::string judul_preview(const SetelanLaporan& s, const PilihanLaporan& p) {
  return s.judul_preview.empty() ? p.jenis_laporan : s.judul_preview;
}

std::string teks_kode(const std::vector<std::string>& kode) {
  if (kode.empty()) return "SEMUA";
  std::string out;
  for (const auto& k : kode) out += (out.empty() ? "" : ",") + k;
  return out;
}

// The branch rule comes first and a filter's own condition cannot override it. Calling an unset
// `tampil` would throw, hence the test before the call.
bool filter_tampil(const Filter& f, const PilihanLaporan& p) {
  if (f.jenis == JenisFilter::cabang && !mode_web()) return false;
  return !f.tampil || f.tampil(p);
}

// Without the exemption for the all-dates value, a start of "2024-05-01" with an open end
// ("1899-01-01") would be refused as reversed.
std::string salah_pilihan(const PilihanLaporan& p) {
  // "yyyy-MM-dd" texts compare as their days; the all-dates value lifts a bound
  if (p.tanggal_awal != laporan::kSemuaTanggal && p.tanggal_akhir != laporan::kSemuaTanggal &&
      p.tanggal_akhir < p.tanggal_awal)
    return "Tanggal Akhir (" + p.tanggal_akhir + ") lebih awal dari Tanggal Awal (" + p.tanggal_awal + ")";
  return "";
}

// Reports one problem at a time, dates first. The outlet is checked only where its filter is
// shown, so a hidden branch filter cannot block the report.
std::string salah_pilihan(const SetelanLaporan& s, const PilihanLaporan& p) {
  if (std::string e = salah_pilihan(p); !e.empty()) return e;
  for (const auto& baris : s.baris)
    for (const Filter& f : baris)
      if (f.jenis == JenisFilter::cabang && filter_tampil(f, p) && outlet_belum_dipilih(mode_web(), p.kode_cabang))
        return std::string(kOutletBelumDipilih) + ": pilih " + f.caption + " (atau SEMUA), lalu Proses lagi";
  return "";
}

namespace laporan {

// The bounds are independent and both inclusive: one open end still leaves the other in force, and
// two open ends give "".
std::string kondisi_periode(const std::string& kolom, const PilihanLaporan& p) {
  std::string out;
  if (p.tanggal_awal != kSemuaTanggal) out += " and " + kolom + " >= " + sql::teks(p.tanggal_awal);
  if (p.tanggal_akhir != kSemuaTanggal) out += " and " + kolom + " <= " + sql::teks(p.tanggal_akhir) + " ";
  return out;
}

// Only "SEMUA" lifts the restriction; an empty code still yields a comparison.
std::string kondisi_kode(const std::string& kolom, const std::string& kode) {
  if (kode == "SEMUA") return "";
  return " and " + sql::sama(kolom, kode);
}

// The parentheses matter because "and" binds tighter than "or": without them, rows of the second
// code would escape the other conditions of the query. The text has no leading blank, so whatever
// precedes it must end with one.
std::string kondisi_daftar(const std::string& kolom, const std::vector<std::string>& kode) {
  if (kode.empty()) return "";
  std::string out = "and (";
  for (std::size_t i = 0; i < kode.size(); ++i)
    out += (i ? " or " : "") + sql::sama(kolom, kode[i]) + " ";
  return out + ")";
}

std::string jt_to_string(const std::string& label) {
  static const std::map<std::string, std::string> hari = {{"Cash", "0"},     {"1 Minggu", "7"}, {"2 Minggu", "14"},
                                                          {"3 Minggu", "21"}, {"1 Bulan", "30"}, {"2 Bulan", "60"},
                                                          {"3 Bulan", "90"}};
  auto it = hari.find(label);
  return it == hari.end() ? "" : it->second;
}

// The term is compared as its number of days: "2 Minggu" becomes a comparison with '14'.
std::string kondisi_jt(const std::string& kolom, const PilihanLaporan& p) {
  const std::string jt = p.nilai("jenis_pembayaran");
  if (jt.empty() || jt == "SEMUA") return "";
  return " and " + kolom + "=" + sql::teks(jt_to_string(jt));
}

// A negative remainder counts as settled: -500 meets "<=0". Any label other than "Lunas", "SEMUA"
// or "" selects the open documents.
std::string kondisi_lunas(const std::string& sisa, const PilihanLaporan& p) {
  const std::string lunas = p.nilai("status_lunas");
  if (lunas.empty() || lunas == "SEMUA") return "";
  return lunas == "Lunas" ? " and " + sisa + "<=0" : " and " + sisa + ">0";
}

// With account "SEMUA" the `tunai` condition is left out too, so credit documents stay in the
// report. With term "1 Minggu" an account chosen earlier is ignored.
std::string kondisi_kas(const std::string& kolom, const std::string& tunai, const PilihanLaporan& p) {
  if (!kas_berlaku(p) || p.kode_kas == "SEMUA") return "";
  return kondisi_kode(kolom, p.kode_kas) + " and " + tunai;
}

std::optional<vr::Day> hari(const std::string& teks) {
  int y = 0;
  unsigned m = 0, d = 0;
  char sisa = 0;
  // The extra %c catches trailing text: "2024-05-01x" converts four items and "2024-05" only two,
  // so both are refused.
  if (std::sscanf(teks.c_str(), "%4d-%2u-%2u%c", &y, &m, &d, &sisa) != 3) return std::nullopt;
  const std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
  // Refuses days the calendar lacks: "2024-02-30" would otherwise convert to 1 March.
  if (!ymd.ok()) return std::nullopt;
  return vr::Day{ymd};
}

// Zero padding keeps the result fit for the text comparison in salah_pilihan: "2024-02-01" sorts
// before "2024-10-01", as "2024-2-1" would not.
std::string teks_hari(vr::Day d) {
  const std::chrono::year_month_day ymd{d};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()));
  return buf;
}

}  // namespace laporan
