// What the shop's figures count, written once for the dashboard and every report that shows the
// same figure: which rows of `penjualan` are sales, which of `pembelian` purchases, which of
// `pemasukan` and `pengeluaran` other income and expenses.
//
// A customer's opening receivable and a supplier's opening payable are stored as an open credit
// sale ("pap<kode>") and an unpaid purchase ("has<kode>"), so that a receipt or a payment settles
// them as it settles any other (the customer and supplier editors and the spreadsheet import write
// them: `dokumen_awal_pelanggan`, `dokumen_awal_supplier`). They carry the term kJtSaldoAwal, which
// no sale or purchase has, and count among the receivables and payables only: never as a sale or a
// purchase of the day they were booked, nor as that month's income.
//
//   "select sum(jumlah) from penjualan where tanggal='2026-03-09' and " + angka_toko::penjualan()
//
// The month's income is its sales and its other income together. GTK-free.
#pragma once

#include <string>

namespace angka_toko {

// The term (days until due) of an opening receivable or payable document; a sale's or purchase's
// term is 0 (cash) or a number of days.
inline constexpr int kJtSaldoAwal = -1;

// SQL conditions, each true for the rows it names. `t` is the table as the statement names it
// ("penjualan", an alias), or "" where the statement writes its columns without one.
std::string penjualan(const std::string& t = "");    // a sale: no opening receivable
std::string pembelian(const std::string& t = "");    // a purchase: no opening payable
std::string pemasukan(const std::string& t = "");    // other income: an entry with its number and amount
std::string pengeluaran(const std::string& t = "");  // an expense, the same
// An opening receivable (of `penjualan`) or payable (of `pembelian`).
std::string saldo_awal(const std::string& t = "");

}  // namespace angka_toko
