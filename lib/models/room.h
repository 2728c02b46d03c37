// A room or table of the floor plan, and a room type.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

// Cells in the order of get_select_field_room().
class Room {
 public:
  std::string kode;
  std::string keterangan;
  std::string jenis = "room";  // the plan also uses "TABLE"
  std::string nomor;
  std::string tipe;
  std::string no_faktur;  // open sale on it
  std::string nama_pelanggan;
  std::string lokasi_cabang;
  double kiri = 0;  // position on the plan
  double atas = 0;
  bool selected = false;
  bool diubah = false;  // moved since the layout was last saved

  static Room fromList(const nlohmann::json& row);
};

// Cells: kode, jenis.
class TipeRoom {
 public:
  std::string kode;
  std::string jenis;

  static TipeRoom fromList(const nlohmann::json& row);
};
