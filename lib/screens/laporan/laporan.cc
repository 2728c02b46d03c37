/*
 * Picks the PDF generator for a report title and passes it the request and the completion
 * callback. Both overloads end in one lookup in a table built on first use, and the callback is
 * moved into the one generator that runs.
 */
#include "screens/laporan/laporan.h"

#include <functional>
#include <map>
#include <utility>

#include "screens/pdf/lap_data_master.h"
#include "screens/pdf/lap_hutang.h"
#include "screens/pdf/lap_pembelian.h"
#include "screens/pdf/lap_pengeluaran.h"
#include "screens/pdf/lap_penjualan.h"
#include "screens/pdf/lap_stok.h"

namespace {

using laporan::Permintaan;
using Generator = std::function<void(const Permintaan&, PdfSelesai)>;

// The stock report and the listings read the query alone.
Generator dengan_query(void (*generator)(const sql::Select&, PdfSelesai)) {
  // The request's title, grouping and detail flag are dropped here, so they have no effect on
  // these reports.
  return [generator](const Permintaan& p, PdfSelesai done) { generator(p.query, std::move(done)); };
}

const std::map<std::string, Generator>& tabel() {
  // The two sales titles share a generator, which receives the whole request and so its title too.
  static const std::map<std::string, Generator> t = {
      {"Laporan Stok Barang", dengan_query(generateLapStok)},
      {"Data Pelanggan", dengan_query(generateLapDataPelanggan)},
      {"Data Supplier", dengan_query(generateLapDataSupplier)},
      {"Data Kas", dengan_query(generateLapDataKas)},
      {"Data Biaya", dengan_query(generateLapDataBiaya)},
      {"Laporan Penjualan", generateLapPenjualan},
      {"Laporan Penjualan + Laba", generateLapPenjualan},
      {"Laporan Pembelian", generateLapPembelian},
      {"Laporan Pengeluaran", generateLapPengeluaran},
      {"Laporan Hutang", generateLapHutang},
      {"Laporan Piutang", generateLapPiutang},
  };
  return t;
}

}  // namespace

void buat_laporan(const Permintaan& p, PdfSelesai done) {
  const auto it = tabel().find(p.title);
  // "laporan hutang" in lower case misses the table and ends here.
  if (it == tabel().end()) return generateLapStok(p.query, std::move(done));
  it->second(p, std::move(done));
}

void buat_laporan(const std::string& title, const sql::Select& query, const std::string& group_by, bool detail,
                  PdfSelesai done) {
  // The braces fill the request by position, so their order must follow its fields.
  buat_laporan(Permintaan{title, query, group_by, detail}, std::move(done));
}
