// The region tables: provinces, cities and districts.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

// Cells of get_select_field_provinsi(): kode, nama.
class Provinsi {
 public:
  std::string kode;
  std::string nama;

  static Provinsi fromList(const nlohmann::json& row);
};

// Cells of get_select_field_kota(): kode, nama, kode_pos, kode_provinsi, nama_provinsi.
class Kota {
 public:
  std::string kode;
  std::string nama;
  std::string kode_provinsi;

  static Kota fromList(const nlohmann::json& row);
};

// Cells of get_select_field_kecamatan(), in field order.
class Kecamatan {
 public:
  std::string kode;
  std::string nama;
  std::string kode_kabupaten;  // the city
  std::string kode_provinsi;

  static Kecamatan fromList(const nlohmann::json& row);
};
