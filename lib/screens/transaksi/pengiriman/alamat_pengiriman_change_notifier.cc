/*
 * Loads provinces, cities and districts with one query and holds one choice at each level. The
 * constructor sends the query; proses_json fills the lists from the reply and looks up the codes
 * given at construction, then the change signal fires. From there the setters take over: each
 * stores its choice, picks first entries for the levels below and emits. The city and district
 * lists cover the whole answer, so the filters narrow them by the parents' codes.
 */
#include "screens/transaksi/pengiriman/alamat_pengiriman_change_notifier.h"

#include <nlohmann/json.hpp>

#include "global/balasan_query.h"
#include "global/global.h"
#include "global/server.h"

namespace {

template <class T>
std::vector<T> baris_dari(const nlohmann::json& reply, const char* member) {
  std::vector<T> out;
  // at() throws when the member or its "data" is missing; proses_json catches that and returns its
  // error text.
  for (const auto& row : reply.at(member).at("data")) out.push_back(T::fromList(row));
  return out;
}

// The first of `v`, nothing for an empty list.
template <class T>
std::optional<T> pertama(const std::vector<T>& v) {
  if (v.empty()) return std::nullopt;
  return v.front();
}

}  // namespace

AlamatPengirimanChangeNotifier::AlamatPengirimanChangeNotifier(std::string p, std::string c, std::string d,
                                                               EditorSender sender)
    : province_id(std::move(p)), city_id(std::move(c)), subdistrict_id(std::move(d)), sender_(std::move(sender)) {
  generateEmployeeList();
}

void AlamatPengirimanChangeNotifier::generateEmployeeList() {
  const std::string envelope = query_envelope("select 1;select 'provinsi_kota_kecamatan_from_server'",
                                              "temp;select_provinsi_kota_kecamatan_from_server");
  sender_(envelope, false, lifetime_.guard([this](const Reply& reply) {
    // a reply that is no query reply reads as one without the lists
    if (reply.ok) proses_json(BalasanQuery(reply).utuh());
    berubah_.emit();
  }));
}

std::string AlamatPengirimanChangeNotifier::proses_json(const nlohmann::json& reply) {
  // The old state goes first, so each early return below leaves empty lists and no choice.
  list_provinsi.clear();
  list_kota.clear();
  list_kecamatan.clear();
  provinsi_selected.reset();
  kota_selected.reset();
  kecamatan_selected.reset();
  if (!reply.is_object()) return "Jawaban server tidak terbaca";
  if (auto e = reply.find("error"); e != reply.end() && !blank_jika_null(*e).empty()) return blank_jika_null(*e);
  try {
    // All three are read into locals before one is stored: a malformed kecamatan list must not
    // leave provinsi and kota filled on their own.
    auto provinsi = baris_dari<Provinsi>(reply, "provinsi");
    auto kota = baris_dari<Kota>(reply, "kota");
    auto kecamatan = baris_dari<Kecamatan>(reply, "kecamatan");
    list_provinsi = std::move(provinsi);
    list_kota = std::move(kota);
    list_kecamatan = std::move(kecamatan);
  } catch (const std::exception&) {
    return "Daftar wilayah tidak tersedia pada koneksi ini";
  }
  for (const auto& p : list_provinsi)
    if (p.kode == province_id) {
      provinsi_selected = p;
      break;
    }
  // A city must match the given province as well, and a district both parents. For province "5"
  // and city "39", a city "39" listed under province "6" is passed over and kota_selected stays
  // empty.
  for (const auto& k : list_kota)
    if (k.kode == city_id && k.kode_provinsi == province_id) {
      kota_selected = k;
      break;
    }
  for (const auto& k : list_kecamatan)
    if (k.kode == subdistrict_id && k.kode_provinsi == province_id && k.kode_kabupaten == city_id) {
      kecamatan_selected = k;
      break;
    }
  return "OK";
}

std::vector<Kota> AlamatPengirimanChangeNotifier::kota_dari_provinsi() const {
  std::vector<Kota> out;
  if (provinsi_selected)
    for (const auto& k : list_kota)
      if (k.kode_provinsi == provinsi_selected->kode) out.push_back(k);
  return out;
}

std::vector<Kecamatan> AlamatPengirimanChangeNotifier::kecamatan_dari_kota() const {
  std::vector<Kecamatan> out;
  if (provinsi_selected && kota_selected)
    for (const auto& k : list_kecamatan)
      if (k.kode_provinsi == provinsi_selected->kode && k.kode_kabupaten == kota_selected->kode) out.push_back(k);
  return out;
}

void AlamatPengirimanChangeNotifier::pilih_kota_pertama() {
  // A province without cities gives nullopt here; kecamatan_dari_kota is then empty too, so no
  // district of the former province stays chosen.
  kota_selected = pertama(kota_dari_provinsi());
  pilih_kecamatan_pertama();
}

void AlamatPengirimanChangeNotifier::pilih_kecamatan_pertama() { kecamatan_selected = pertama(kecamatan_dari_kota()); }

void AlamatPengirimanChangeNotifier::set_provinsi_selected(const Provinsi& p) {
  provinsi_selected = p;
  // Must follow the assignment, since the filter reads provinsi_selected. Listeners get one
  // signal, after all three levels are set.
  pilih_kota_pertama();
  berubah_.emit();
}

void AlamatPengirimanChangeNotifier::set_kota_selected(const Kota& k) {
  // `k` has to belong to the chosen province: the district filter compares both codes and would
  // otherwise find nothing.
  kota_selected = k;
  pilih_kecamatan_pertama();
  berubah_.emit();
}

void AlamatPengirimanChangeNotifier::set_kecamatan_selected(const Kecamatan& k) {
  kecamatan_selected = k;
  berubah_.emit();
}

std::optional<AlamatTerpilih> AlamatPengirimanChangeNotifier::hasil(const std::string& alamat) const {
  if (!provinsi_selected || !kota_selected || !kecamatan_selected) return std::nullopt;
  return AlamatTerpilih{alamat,
                        provinsi_selected->nama,
                        kota_selected->nama,
                        kecamatan_selected->nama,
                        kecamatan_selected->kode,
                        kota_selected->kode,
                        provinsi_selected->kode};
}
