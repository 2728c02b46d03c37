// The payables and receivables report documents ("Laporan Hutang", "Laporan Piutang"): in detail
// one line per document (number and operator, date and due date, partner, branch, total, paid and
// open amount) under a header per group with the group's sums after them; in summary one line per
// group. The last page's footer carries the three totals.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "screens/pdf/definisi_laporan.h"
#include "screens/pdf/jenis_laporan_hutang.h"
#include "screens/pdf/kunci_laporan.h"
#include "screens/pdf/laporan_data.h"

// One row of the payables or receivables query; the partner is the supplier or the customer.
struct LapHutang {
  std::string kode;
  std::string tanggal, tanggal_jt;  // "dd/mm/yyyy"
  std::string operator_, pihak, nama_pihak, lokasi_cabang, nama_cabang, nama_operator;
  double jumlah = 0, bayar = 0, sisa = 0;

  static LapHutang fromList(const nlohmann::json& row);
};
using LapPiutang = LapHutang;

// The report's group-by keys for kind `j`, in the order the screen offers them (kunci_laporan.h):
// the day, the branch, the operator and the partner (`j.pihak`). The query's texts hold "{t}",
// the documents' table with its dot, and "{pihak}", their partner column. In detail each day's
// documents stand under the day, with the day's sums after them.
using KunciHutang = laporan::Kunci<LapHutang>;
std::vector<KunciHutang> kunci_hutang(const JenisLaporanHutang& j);
// The key named `g`; a key the report does not know orders by partner, with no group lines.
KunciHutang kunci_hutang(const JenisLaporanHutang& j, const std::string& g);

laporan::Definisi<LapHutang> definisi_lap_hutang(const JenisLaporanHutang& j, const laporan::Permintaan& p);

void generateLapHutang(const laporan::Permintaan& p, PdfSelesai done);
void generateLapPiutang(const laporan::Permintaan& p, PdfSelesai done);
