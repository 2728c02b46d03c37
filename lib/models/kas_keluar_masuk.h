// Back-office cash documents: other income, expenses and cash transfers.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

// Cells: kode, tanggal, kd_biaya, keterangan, kode_kas, jumlah, operator,
// kode_pelanggan, nama_pelanggan, pr (not kept). No branch is selected.
class Pemasukan {
 public:
  std::string kode;
  std::string tanggal;
  std::string kd_biaya;
  std::string keterangan;
  std::string kode_kas;
  std::string operator_;  // the column "operator"
  std::string lokasi_cabang;
  std::string kode_pelanggan;
  std::string nama_pelanggan;
  double jumlah = 0;

  static Pemasukan fromList(const nlohmann::json& row);
};

// Cells: kode, tanggal, kd_biaya, keterangan, kode_kas, jumlah, operator,
// pr (not kept), lokasi_cabang.
class Pengeluaran {
 public:
  std::string kode;
  std::string tanggal;
  std::string kd_biaya;  // cost type
  std::string keterangan;
  std::string kode_kas;
  std::string operator_;
  std::string lokasi_cabang;
  double jumlah = 0;

  static Pengeluaran fromList(const nlohmann::json& row);
};

// Cells: kode, tanggal, debet, kredit, keterangan, rupiah, operator, lokasi_cabang.
class MutasiKas {
 public:
  std::string kode;
  std::string tanggal;
  std::string debet;   // account debited
  std::string kredit;  // account credited
  std::string keterangan;
  std::string operator_;
  std::string lokasi_cabang;
  double rupiah = 0;

  static MutasiKas fromList(const nlohmann::json& row);
};
