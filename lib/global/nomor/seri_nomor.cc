#include "global/nomor/seri_nomor.h"

#include <algorithm>

#include "global/sql.h"

namespace nomor {
namespace {

const std::vector<DocumentKind> kKinds = {
    {"SELECT KODE PENJUALAN BARU", "penjualan", "kd_penjualan_toko", nullptr, true},
    {"SELECT KODE BAYARHUTANG BARU", "hutang", "kd_bayar_hutang", nullptr, false},
    {"SELECT KODE BAYARPIUTANG BARU", "piutang", nullptr, "BPT", false},
    {"SELECT KODE PEMBELIAN BARU", "pembelian", nullptr, "PBL", false},
    {"SELECT KODE MUTASIBARANG BARU", "mutasibarang", nullptr, "MTB", false},
    {"SELECT KODE MUTASIKAS BARU", "mutasikas", nullptr, "MTK", false},
    {"SELECT KODE PEMASUKAN BARU", "pemasukan", nullptr, "PMS", false},
    {"SELECT KODE PENGELUARAN BARU", "pengeluaran", nullptr, "PGL", false},
};

}  // namespace

const std::vector<DocumentKind>& document_kinds() { return kKinds; }

std::optional<unsigned long long> whole_number(std::string_view s) {
  if (s.empty() || s.size() > 19) return std::nullopt;
  unsigned long long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<unsigned>(c - '0');
  }
  return v;
}

std::optional<unsigned long long> counter_of(std::string_view number) {
  size_t dash = number.rfind('-');
  if (dash == std::string_view::npos || number.size() < dash + 1 + 6 + 1) return std::nullopt;
  return whole_number(number.substr(dash + 1 + 6));
}

std::string nama_seri(const DocumentKind& kind, const std::string& prefix, const std::string& ddMMyy) {
  return prefix + "-" + (kind.sales ? ddMMyy : "");
}

std::string perintah_nomor_tersimpan(const std::string& tabel, const std::string& kode) {
  const auto kind = std::find_if(kKinds.begin(), kKinds.end(), [&](const DocumentKind& k) { return tabel == k.table; });
  if (kind == kKinds.end()) return "";
  const std::optional<unsigned long long> counter = counter_of(kode);
  if (!counter) return "";
  // A sale's series is its prefix and day. Its record is kept here too, not only in the day's
  // last sale, which is written by the day the sale is saved on, not the day of its number.
  // (Sent again after its answer was lost, a save finds its own row only when its document was
  // deleted meanwhile: that row stays as it is.)
  const std::size_t dash = kode.rfind('-');
  const std::string seri = nama_seri(*kind, kode.substr(0, dash), kode.substr(dash + 1, 6));
  return "insert into nomor_tersimpan (seri,nomor) values (" + sql::teks(seri) + "," + std::to_string(*counter) +
         ") on duplicate key update nomor=nomor";
}

}  // namespace nomor
