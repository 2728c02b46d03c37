#include "global/angka_toko.h"

namespace angka_toko {

namespace {

std::string kolom(const std::string& t, const char* nama) { return t.empty() ? nama : t + "." + nama; }

// A document of `t` that is no opening balance (a term left NULL by an older database is none).
std::string bukan_saldo_awal(const std::string& t) {
  return "coalesce(" + kolom(t, "jt") + ",0)>=0";
}

// An entry of the cash book: it has its number and moved an amount.
std::string entri_kas(const std::string& t) { return kolom(t, "kode") + "<>'' and " + kolom(t, "jumlah") + ">0"; }

}  // namespace

std::string penjualan(const std::string& t) { return bukan_saldo_awal(t); }
std::string pembelian(const std::string& t) { return bukan_saldo_awal(t); }
std::string pemasukan(const std::string& t) { return entri_kas(t); }
std::string pengeluaran(const std::string& t) { return entri_kas(t); }
std::string saldo_awal(const std::string& t) { return kolom(t, "jt") + "<0"; }

}  // namespace angka_toko
