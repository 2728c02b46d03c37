// A customer price group; groups with a negative code are the agents' groups.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

class Grouphrgpelanggan {
 public:
  std::string kode;
  std::string nama;
  std::string jenis;  // "AGEN" or "PELANGGAN"
  int posisi1 = 0;    // positions of the group's price fields in the item editor
  int posisi2 = 0;

  // Cells: kode, nama.
  static Grouphrgpelanggan fromList(const nlohmann::json& row);
};
