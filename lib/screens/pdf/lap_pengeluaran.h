// The expense report document ("Laporan Pengeluaran"): in detail the expense entries under a header
// per group (day, branch, operator or cost type) with the group's sum after them, in small print
// to fit seven columns; in summary one line per group. The last page's footer carries the total.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "screens/pdf/definisi_laporan.h"
#include "screens/pdf/kunci_laporan.h"
#include "screens/pdf/laporan_data.h"

// One row of the expense report query (cells 7 and 8, the cash account, are not kept).
struct LapPengeluaran {
  std::string kode, tanggal, operator_, nama_operator, keterangan, kd_biaya, nama_biaya;
  double jumlah = 0;
  std::string lokasi_cabang, nama_cabang;

  static LapPengeluaran fromList(const nlohmann::json& row);
};

// The cells of a row that a group-by key fills, in their order among the row's cells (cells 7 and
// 8, the cash account's code and name: the code, and '' for the name, under the other keys).
enum SelPengeluaran { selp_kas };

// The report's group-by keys, in the order the screen offers them (kunci_laporan.h): the column
// that groups and orders the entries, the group's code (also what makes it "<key> Bebas" when
// empty) and name; a summary line names the group as its detail header does.
using KunciPengeluaran = laporan::Kunci<LapPengeluaran>;
const std::vector<KunciPengeluaran>& kunci_pengeluaran();
// The key named `g`; a key the report does not know groups by cost type.
const KunciPengeluaran& kunci_pengeluaran(const std::string& g);

laporan::Definisi<LapPengeluaran> definisi_lap_pengeluaran(const laporan::Permintaan& p);

void generateLapPengeluaran(const laporan::Permintaan& p, PdfSelesai done);
