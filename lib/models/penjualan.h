// A sale header; cells in the order of get_select_query_penjualan().
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

class Penjualan {
 public:
  std::string kode;
  std::string tanggal;
  std::string tanggal_jt;  // due date
  std::string jam;
  std::string pelanggan;  // customer code
  std::string cara_bayar = "Cash";
  std::string nama_pelanggan;
  std::string telp_pelanggan;
  std::string kode_kas;
  std::string keterangan;
  std::string diskon;  // percentage, as stored
  std::string operator_;  // the column "operator": user who entered the sale
  std::string jenis;      // "PENJUALAN TOKO", "PENJUALAN PARTAI", "PENJUALAN CABANG", "PENJUALAN LAIN"
  std::string jasakirim;
  std::string lokasi_cabang;  // mode "web" only, like the shipping fields below
  std::string alamatpengiriman;
  std::string courier;
  std::string subdistrict_id;
  std::string city_id;
  std::string province_id;
  std::string subdistrict_name;
  std::string city_name;
  std::string province_name;
  std::string no_resi;
  std::string sales;
  std::string agen;
  double diskon_rupiah = 0;
  double tax = 0;
  double tax_rupiah = 0;
  double jumlah = 0;
  double card_rupiah = 0;
  double bayar = 0;  // paid at the sale: jumlah less what was left on credit
  double jt = 0;     // days until due
  double piutang = 0;
  double biayakirim = 0;

  void set_subdistrict_name(const std::string& v) { subdistrict_name = v; }
  void set_city_name(const std::string& v) { city_name = v; }
  void set_province_name(const std::string& v) { province_name = v; }
  void set_city_id(const std::string& v) { city_id = v; }

  static Penjualan fromList(const nlohmann::json& row);
};
