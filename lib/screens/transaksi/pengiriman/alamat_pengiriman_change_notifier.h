// The state of the delivery address form: the courier-rate service's provinces, cities and
// districts (which the web gateway answers for a marker query) and the chosen three. GTK-free;
// the form rebuilds on signal_berubah().
#pragma once

#include <sigc++/signal.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "global/async.h"
#include "global/sender.h"
#include "models/wilayah.h"

// What the form returns on "Simpan": the detail address exactly as typed, and the chosen region's
// names and codes. A struct, so that no text the user types can end or forge a field.
struct AlamatTerpilih {
  std::string alamat;
  std::string province, city, subdistrict_name;
  std::string subdistrict_id, city_id, province_id;
};

class AlamatPengirimanChangeNotifier {
 public:
  // Starts loading the region lists at once; the given codes are chosen once they are in.
  AlamatPengirimanChangeNotifier(std::string province_id, std::string city_id, std::string subdistrict_id,
                                 EditorSender sender = gateway_sender());

  std::string province_id, city_id, subdistrict_id;  // the preselection given
  std::vector<Provinsi> list_provinsi;
  std::vector<Kota> list_kota;            // of every province
  std::vector<Kecamatan> list_kecamatan;  // of every city
  std::optional<Provinsi> provinsi_selected;
  std::optional<Kota> kota_selected;
  std::optional<Kecamatan> kecamatan_selected;

  // Loads the three lists (one query with the marker statement); notifies when it has ended,
  // loaded or not. A failed load leaves the lists empty and shows nothing.
  void generateEmployeeList();
  // Fills the lists and the preselection from a decoded reply; "OK", or the reply's error text
  // (a reply without the three lists, as the relay of the MySQL modes gives, counts as failed).
  std::string proses_json(const nlohmann::json& reply);

  // A province brings its first city and that city's first district; a city its first district.
  void set_provinsi_selected(const Provinsi& p);
  void set_kota_selected(const Kota& k);
  void set_kecamatan_selected(const Kecamatan& k);

  // The cities of the chosen province and the districts of the chosen city, in list order.
  std::vector<Kota> kota_dari_provinsi() const;
  std::vector<Kecamatan> kecamatan_dari_kota() const;

  // The result for the detail address `alamat`; nullopt while a choice is missing.
  std::optional<AlamatTerpilih> hasil(const std::string& alamat) const;

  sigc::signal<void()>& signal_berubah() { return berubah_; }

 private:
  void pilih_kota_pertama();
  void pilih_kecamatan_pertama();

  EditorSender sender_;
  sigc::signal<void()> berubah_;
  Lifetime lifetime_;
};
