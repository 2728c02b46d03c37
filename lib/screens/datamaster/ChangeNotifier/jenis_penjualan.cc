/*
 * Adds to the shared document list what the sale screens need: their lookup lists and a current
 * sale. The base class reads the page, after which the first row becomes the selection; lookup and
 * baca_lookup exchange their results by name.
 */
#include "screens/datamaster/ChangeNotifier/jenis_penjualan.h"

#include <nlohmann/json.hpp>

#include "global/sql_columns.h"

using namespace jenis_daftar;
using nlohmann::json;

void JenisPenjualan::lookup(IsiBatch& b, const Konteks& k) const {
  b.tambah("grouphrgpelanggan", "select kode,nama from grouphrgpelanggan order by kode");
  b.tambah("data_provinsi", "select kode,nama from data_provinsi order by nama");
  b.tambah("data_kota", "select kode,nama,kode_pos,kode_provinsi,nama_provinsi from data_kota order by nama");
  b.tambah("data_kecamatan", "select kode,nama,kode_kabupaten,kode_provinsi from data_kecamatan order by nama");
  b.tambah("cabang", sql_cabang());
  b.tambah("pelanggan", sql_pelanggan_lookup(k, true));
  // baca_lookup tests the same flag, so "room" is read only where it was asked for.
  if (k.web) b.tambah("room", "select " + get_select_field_room() + " from room");
}

long long JenisPenjualan::baca_halaman(const json& r, const MasterDataChangeNotifier& n) {
  // The base call fills list, so it has to come before the selection.
  const long long total = JenisDokumenOf::baca_halaman(r, n);
  // An empty page clears the selection, so no sale of the former page stays selected. The optional
  // holds its own copy of the row.
  penjualan_selected = list->empty() ? std::nullopt : std::optional<Penjualan>(list->front());
  return total;
}

void JenisPenjualan::baca_lookup(const json& r, const Konteks& k) {
  static const std::vector<std::string> tanpa_pilihan;
  list_grouphrgpelanggan = baca<Grouphrgpelanggan>(r, "grouphrgpelanggan");
  list_provinsi = baca<Provinsi>(r, "data_provinsi");
  list_kota = baca<Kota>(r, "data_kota");
  list_kecamatan = baca<Kecamatan>(r, "data_kecamatan");
  list_cabang = baca<Cabang>(r, "cabang");
  list_pelanggan =
      baca_daftar<Pelanggan>(r, "pelanggan", [](const json& row) { return Pelanggan::fromList(row, tanpa_pilihan); });
  if (k.web) list_room = baca<Room>(r, "room");
}
