/*
 * Fills rooms and room types from query rows by cell position; the selection and moved marks keep
 * their defaults.
 */
#include "models/room.h"

#include <nlohmann/json.hpp>

#include "models/row.h"

Room Room::fromList(const nlohmann::json& row) {
  Room r;
  if (!cells::ada(row)) return r;
  r.kode = cells::text(row, 0);
  // Passing the default back in keeps "room" when the row ends before this cell; a present cell
  // replaces it.
  r.jenis = cells::text(row, 1, r.jenis);
  r.tipe = cells::text(row, 2);
  r.nomor = cells::text(row, 3);
  r.keterangan = cells::text(row, 4);
  r.kiri = cells::number(row, 5);
  r.atas = cells::number(row, 6);
  r.no_faktur = cells::text(row, 7);
  r.nama_pelanggan = cells::text(row, 8);
  r.lokasi_cabang = cells::text(row, 9);
  return r;
}

TipeRoom TipeRoom::fromList(const nlohmann::json& row) {
  TipeRoom r;
  r.kode = cells::text(row, 0);
  r.jenis = cells::text(row, 1);
  return r;
}
