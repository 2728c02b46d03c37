// Courier-rate and tracking answers of the shipping dialogs. Unlike the other
// records these are read from decoded JSON objects by key.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// One service of a courier and its rate.
class CostPengiriman {
 public:
  std::string description;
  double val = 0;  // "value" of the first element of "cost"
  bool selected = false;

  void set_val(double v) { val = v; }
  void set_selected(bool v) { selected = v; }

  // Throws std::runtime_error when "cost" holds no first element with a
  // numeric "value"; the rate dialog reports the whole answer as unreadable.
  static CostPengiriman fromList(const nlohmann::json& obj);
};

// One courier of a rate answer, from an element of its "results" list.
class PengirimanRajaOngkir {
 public:
  std::string kode;
  std::string nama;
  std::vector<CostPengiriman> costs;
  bool dari_penjualan = false;  // the stored sale's courier, put in before any lookup

  static PengirimanRajaOngkir fromList(const nlohmann::json& obj);
};

// Destination of a rate request ("destination_details").
class Destination_details {
 public:
  std::string subdistrict_id;
  std::string province_id;
  std::string province;
  std::string city_id;
  std::string city;
  std::string type;
  std::string subdistrict_name;
};

// Origin of a rate request; the answer's values are not kept.
class Origin_details {};

// One step of a shipment's history, from an element of "manifest".
class Manifest {
 public:
  std::string manifest_description;
  std::string manifest_date;
  std::string manifest_time;
  std::string city_name;
  bool terakhir = false;  // the last step of the list

  static Manifest fromList(const nlohmann::json& obj);
};
