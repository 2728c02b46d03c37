#include "screens/laporan/laporan.h"

#include <array>
#include <utility>

#include "global/async.h"
#include "screens/pdf/lap_data_master.h"
#include "screens/pdf/lap_stok.h"

void buat_laporan(const std::string& title, const std::string& sql, const std::string& group_by, bool detail,
                  PdfSelesai done) {
  using Generator = void (*)(const std::string&, PdfSelesai);
  static const std::array<std::pair<const char*, Generator>, 5> kDenganSql = {{
      {"Laporan Stok Barang", generateLapStok},
      {"Data Pelanggan", generateLapDataPelanggan},
      {"Data Supplier", generateLapDataSupplier},
      {"Data Kas", generateLapDataKas},
      {"Data Biaya", generateLapDataBiaya},
  }};
  for (const auto& [judul, generator] : kDenganSql)
    if (title == judul) return generator(sql, std::move(done));
  // The transaction reports' documents come with their report screens.
  for (const char* judul : {"Laporan Penjualan", "Laporan Penjualan + Laba", "Laporan Pembelian", "Laporan Pengeluaran",
                            "Laporan Hutang", "Laporan Piutang"})
    if (title == judul) {
      run_later([done = std::move(done), title] { done(laporan::gagal("Dokumen \"" + title + "\" belum tersedia")); });
      return;
    }
  generateLapStok(sql, std::move(done));
}
