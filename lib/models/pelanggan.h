// A customer; cells in the order of get_select_field_pelanggan().
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class Pelanggan {
 public:
  std::string kode;
  std::string nama;
  std::string alamat;
  std::string alamat2;  // "" when the database has no second address line
  std::string email;
  std::string tgl_lahir;  // "yyyy-MM-dd"
  std::string foto;
  std::string telp;
  std::string area;   // province code
  std::string kota;   // city code
  std::string rayon;  // district code
  std::string instansi;
  std::string pekerjaan;
  std::string nonpwp;
  std::string nama_toko;
  std::string sales;
  std::string nama_sales;
  std::string kdgrouphrg;
  std::string join_date;  // "yyyy-MM-dd"
  std::string nama_area;
  std::string nama_kota;
  std::string nama_rayon;
  std::string lokasi;          // "latitude,longitude" as stored
  std::string alamat_lengkap;  // alamat, and alamat2 on a line of its own
  bool pelanggan_kena_pajak = false;
  bool selected = false;  // the code is among the caller's codes
  double max_piutang = 0;
  double saldo_piutang = 0;
  double saldo_tabungan = 0;
  double point = 0;
  double diskn_penjualan = 0;

  // `kode_terpilih`: codes the caller has just saved or chosen; they mark the record.
  static Pelanggan fromList(const nlohmann::json& row, const std::vector<std::string>& kode_terpilih);
};
