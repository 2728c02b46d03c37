/*
 * Reads a cost type from its row and derives two whole percentages from it, both measured against
 * the same monthly budget.
 */
#include "models/biaya.h"

#include <climits>
#include <cmath>

#include <nlohmann/json.hpp>

#include "models/row.h"

namespace {

// Spending as a percentage of the budget, cut toward zero; 0 without a budget.
int persen(double jumlah, double saldo) {
  if (saldo == 0) return 0;
  const double p = std::trunc(jumlah * 100 / saldo);
  if (std::isnan(p)) return 0;
  // Converting a double outside the int range is undefined, so huge results are clamped first. NaN
  // needs its own test above because it compares false with both limits.
  if (p >= INT_MAX) return INT_MAX;
  if (p <= INT_MIN) return INT_MIN;
  return static_cast<int>(p);
}

}  // namespace

Biaya Biaya::fromList(const nlohmann::json& row) {
  Biaya r;
  r.kode = cells::text(row, 0);
  r.nama = cells::text(row, 1);
  r.saldo = cells::number(row, 2);
  r.realisasi = cells::number(row, 3);
  r.realisasi_bulan_lalu = cells::number(row, 4);
  r.keterangan = cells::text(row, 5);
  r.persen_realisasi = persen(r.realisasi, r.saldo);
  r.persen_realisasi_bulan_lalu = persen(r.realisasi_bulan_lalu, r.saldo);
  return r;
}
