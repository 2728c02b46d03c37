/*
 * Builds an item from a database row whose cells are read by fixed position, then completes it
 * from lists the caller has already loaded. Stock is taken from the row or from the outlet list,
 * and what the open form already holds is then deducted. Package components and group prices are
 * matched by the item's code, so the code has to be read before any of these steps. The lists are
 * only read, and matching components are copied into the item.
 */
#include "models/barang.h"

#include <nlohmann/json.hpp>

#include "global/config.h"
#include "models/row.h"

namespace {

// Assigns both stock figures outright, so it has to run before the form's quantities are deducted.
void ambil_stok(Barang& r, const nlohmann::json& row, const std::vector<StokDiCabang>& stok_di_cabang,
                const std::string& kode_cabang) {
  if (!mode_web()) {
    r.toko = cells::number(row, 7);
    r.gudang = cells::number(row, 8);
    return;
  }
  r.stok_dari_cabang(stok_di_cabang, kode_cabang);
}

// Moves each entered quantity from the stock to its di_form counterpart, so their sum stays the
// stored stock: with 10 in toko and TOKO lines of 3 and 2, toko becomes 5 and toko_di_form 5.
// Nothing stops the remainder from going below zero.
void kurangi_inputed(Barang& r, const std::vector<BarangInputed>& barang_inputed) {
  for (const auto& b : barang_inputed) {
    if (b.kode != r.kode) continue;
    const std::string lokasi = cells::upper(b.lokasi);
    if (lokasi == "TOKO") r.toko -= b.qty, r.toko_di_form += b.qty;
    else if (lokasi == "GUDANG") r.gudang -= b.qty, r.gudang_di_form += b.qty;
    // Set for a line with any other place too, although such a line changes no stock.
    r.sudah_diinput = true;
  }
}

// The scan does not stop at a match, so the last matching row wins. With no match or another kind
// of sale, the customer prices keep their 0.
void harga_group(Barang& r, const std::vector<Hrgpergroup>& hrgpergroup, const std::string& kdgrouphrg,
                 const std::string& jenis_penjualan) {
  if (kdgrouphrg.empty()) return;
  for (const auto& h : hrgpergroup) {
    if (h.kdgrouphrg != kdgrouphrg || h.kodebarang != r.kode) continue;
    if (jenis_penjualan == "PENJUALAN TOKO") {
      r.harga_pelanggan_satuan_1 = h.hrg_toko_1;
      r.harga_pelanggan_satuan_2 = h.hrg_toko_2;
      r.harga_pelanggan_satuan_3 = h.hrg_toko_3;
      r.harga_pelanggan_satuan_4 = h.hrg_toko_4;
    } else if (jenis_penjualan == "PENJUALAN PARTAI") {
      r.harga_pelanggan_satuan_1 = h.hrg_partai_1;
      r.harga_pelanggan_satuan_2 = h.hrg_partai_2;
      r.harga_pelanggan_satuan_3 = h.hrg_partai_3;
      r.harga_pelanggan_satuan_4 = h.hrg_partai_4;
    }
  }
}

}  // namespace

void Barang::stok_dari_cabang(const std::vector<StokDiCabang>& stok_di_cabang, const std::string& kode_cabang) {
  // Starting from zero makes a repeated call replace the stock instead of adding to it, and leaves
  // 0 for an outlet without a row. The di_form amounts are not touched, so a call after the
  // deduction would bring the full stock back.
  toko = 0;
  gudang = 0;
  for (const auto& s : stok_di_cabang) {
    if (s.kd_barang != kode) continue;
    if (kode_cabang == "SEMUA") {
      // Outlets holding 4 and 6 in toko show 10.
      toko += s.toko;
      gudang += s.gudang;
    } else if (s.kd_cabang == kode_cabang) {
      toko = s.toko;
      gudang = s.gudang;
      return;
    }
  }
}

Barang Barang::fromList(const nlohmann::json& row, const std::vector<StokDiCabang>& stok_di_cabang,
                        const std::string& kode_cabang, const std::vector<BarangInputed>* barang_inputed,
                        const std::vector<Hrgpergroup>& hrgpergroup, const std::string& kdgrouphrg,
                        const std::string& jenis_penjualan, const std::vector<Item_Barang>& item_barang) {
  Barang r;
  if (!cells::ada(row)) return r;
  using cells::date, cells::flag, cells::number, cells::text;
  r.kode = text(row, 0);
  r.kode_barcode = text(row, 1);
  r.nama = text(row, 2);
  r.kategori = text(row, 3);
  r.golongan = text(row, 4);
  r.hpp = number(row, 5);
  r.harga_toko = number(row, 6);
  // Needs the code read above, and has to come before the deduction on the next line, which it
  // would otherwise overwrite.
  ambil_stok(r, row, stok_di_cabang, kode_cabang);
  if (barang_inputed) kurangi_inputed(r, *barang_inputed);
  r.satuan = text(row, 9);
  r.isi2 = number(row, 10);
  // cell 11, satuanbeli, is not kept
  r.lokasi = text(row, 12);
  r.nama_supplier = text(row, 13);
  r.tgl_terakhir = date(row, 14);
  r.expired = date(row, 15);
  r.diskon_toko = text(row, 16);
  r.ukuran = text(row, 17);
  r.warna = text(row, 18);
  r.nol_price = flag(row, 19);
  r.nol_price_diskon = flag(row, 20);
  r.sudah_ppn = flag(row, 21);
  // The price levels lie apart in the row: level 1 is in cells 6 and 22 to 24, level 2 in 25 to
  // 28, level 3 in 34 to 37 and level 4 in 38 to 41.
  r.harga_partai = number(row, 22);
  r.harga_cabang = number(row, 23);
  r.harga_lain = number(row, 24);
  r.harga_toko2 = number(row, 25);
  r.harga_partai2 = number(row, 26);
  r.harga_cabang2 = number(row, 27);
  r.harga_lain2 = number(row, 28);
  r.satuan2 = text(row, 29);
  r.satuan3 = text(row, 30);
  r.satuan4 = text(row, 31);
  r.isi3 = number(row, 32);
  r.isi4 = number(row, 33);
  r.harga_toko3 = number(row, 34);
  r.harga_partai3 = number(row, 35);
  r.harga_cabang3 = number(row, 36);
  r.harga_lain3 = number(row, 37);
  r.harga_toko4 = number(row, 38);
  r.harga_partai4 = number(row, 39);
  r.harga_cabang4 = number(row, 40);
  r.harga_lain4 = number(row, 41);
  r.nama2 = text(row, 42);
  r.nama3 = text(row, 43);
  r.nama4 = text(row, 44);
  r.kode_barcode2 = text(row, 45);
  r.kode_barcode3 = text(row, 46);
  r.kode_barcode4 = text(row, 47);
  r.merk = text(row, 48);
  r.stokmin = number(row, 49);
  r.stokmax = number(row, 50);
  r.stokmin_gudang = number(row, 51);
  r.stokmax_gudang = number(row, 52);
  r.point_m = number(row, 53);
  r.point = number(row, 54);
  r.toko_rusak = number(row, 55);
  r.gudang_rusak = number(row, 56);
  r.ket = text(row, 57);
  r.keterangan_foto = text(row, 58);
  r.komisi_spg = flag(row, 59);
  r.sn = flag(row, 60);
  r.stok_by_ukuran_warna = flag(row, 61);
  r.tipe_disc_member = text(row, 62);
  r.jum_diskon_member = number(row, 63);
  r.jum_komisi_sales = number(row, 64);
  r.paket = flag(row, 65);
  // An item that is no package keeps an empty list, even if component rows carry its code.
  if (r.paket) {
    for (const auto& i : item_barang)
      if (i.kode == r.kode) r.item_barang.push_back(i);
  }
  r.gambar = text(row, 66);
  r.gambar2 = text(row, 67);
  harga_group(r, hrgpergroup, kdgrouphrg, jenis_penjualan);
  return r;
}
