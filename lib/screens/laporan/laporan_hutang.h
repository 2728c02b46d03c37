// The payables and receivables report screens, "Laporan Hutang" and "Laporan Piutang": one design
// over the documents bought or sold on credit, told apart by a table of differences
// (`JenisLaporanHutang`: the document table, its partner and open-amount columns, the partner
// table, captions and search).
// The query gives one row per document (detail) or per group (summary) with its total, what was
// paid and what is still open, in the twelve cells the documents read.
//
// GTK-free: the query is a pure function of the choices and the connection mode.
#pragma once

#include <string>
#include <vector>

#include "screens/laporan/layar_laporan.h"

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

// "Tanggal", "Cabang", "Operator" and the partner key.
std::vector<std::string> group_by_hutang(const JenisLaporanHutang& j);

SetelanLaporan setelan_laporan_hutang(const JenisLaporanHutang& j, PembukaPicker pihak);

// The report's SQL for these choices; `web`: connection mode "web", the only mode in which the
// documents carry their branch (elsewhere no branch condition is made).
std::string query_hutang(const JenisLaporanHutang& j, const PilihanLaporan& p, bool web);
