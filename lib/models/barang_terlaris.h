// Dashboard: a best-selling item, and an item below its stock minimum.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

class BarangTerlaris {
 public:
  std::string kode;
  std::string nama;
  double terjual = 0;
  std::uint32_t warna = 0xFF000000;  // pie-slice colour, 0xAARRGGBB; black until the dashboard assigns one
  bool hover = false;

  // Cells: kode, nama, terjual.
  static BarangTerlaris fromList(const nlohmann::json& row);
};

class BarangLimit {
 public:
  std::string kode;
  std::string nama;
  double stok = 0;
  bool hover = false;

  // Cells: kode, nama, stok.
  static BarangLimit fromList(const nlohmann::json& row);
};
