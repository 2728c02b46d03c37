// The table of differences between the payables and the receivables report: the documents' table,
// its partner and open-amount columns, the partner table, captions and search. The report screens
// (the payables and receivables report screens) and the documents (lap_hutang.h) both read it.
#pragma once

#include <string>
#include <vector>

// The points in which the payables and the receivables report differ.
struct JenisLaporanHutang {
  std::string judul;                       // title bar and preview title
  std::vector<std::string> jenis_laporan;  // the report kinds
  std::string pihak;                       // the partner group-by key: "Supplier" / "Pelanggan"
  std::string tooltip_pihak;               // the partner search button
  std::string tabel;                       // "pembelian" / "penjualan"
  std::string kolom_pihak;                 // "supplier" / "pelanggan"
  std::string kolom_sisa;                  // "hutang" / "piutang"
  std::string tabel_pihak;                 // "supplier" / "pelanggan"
  std::string as_jumlah, as_sisa;          // the names of the total and open-amount cells ("" none)
  // Captions of the documents: the partner column, the first and third amount column (the
  // document adds the day the open amounts stand at), the footer's first box.
  std::string caption_pihak, caption_jumlah, caption_sisa, label_total;
};

const JenisLaporanHutang& jenis_hutang();
const JenisLaporanHutang& jenis_piutang();
