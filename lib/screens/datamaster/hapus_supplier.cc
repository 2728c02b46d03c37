/*
 * Judges a deletion by the balances the grid shows and builds the statement for it. Cells are
 * found by column name, so the checks do not depend on the order of the grid's columns.
 */
#include "screens/datamaster/hapus_supplier.h"

#include "global/global.h"
#include "global/sql.h"
#include "screens/datamaster/master_list.h"

namespace hapus_supplier {

namespace {

// Returns a reference into `rows`, or to a static empty string when the row or column is absent,
// so the result must not outlive `rows`.
const std::string& sel(const std::vector<BarisGrid>& rows, std::size_t row, const std::string& kolom) {
  static const std::string kosong;
  if (row >= rows.size()) return kosong;
  for (const auto& c : rows[row].cells)
    if (c.columnName == kolom) return c.value;
  return kosong;
}

}  // namespace

std::string tolak(const std::vector<BarisGrid>& rows, const std::vector<std::size_t>& dipilih) {
  struct Saldo {
    const char* kolom;
    const char* kata;
  };
  for (std::size_t row : dipilih) {
    // The payable is tested before the deposit, so a supplier with both is refused for the
    // payable.
    for (const Saldo s : {Saldo{"saldo_piutang", "piutang"}, Saldo{"saldo_deposit", "deposit"}}) {
      const std::string& shown = sel(rows, row, s.kolom);
      if (string_formatted_to_double(shown) > 0) return daftar_master::pesan_saldo(s.kata, "supplier", sel(rows, row, "nama"), shown);
    }
  }
  return "";
}

std::vector<std::string> kode_terpilih(const std::vector<BarisGrid>& rows, const std::vector<std::size_t>& dipilih) {
  std::vector<std::string> kode;
  for (std::size_t row : dipilih) kode.push_back(sel(rows, row, "kode"));
  return kode;
}

std::string perintah(const std::vector<std::string>& kode) {
  // The supplier rule repeats the balance check inside the statement, on stored values.
  return daftar_master::sql_hapus_master(daftar_master::aturan_supplier(), kode);
}

}  // namespace hapus_supplier
