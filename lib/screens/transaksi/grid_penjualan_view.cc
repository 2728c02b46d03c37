#include "screens/transaksi/grid_penjualan_view.h"

#include "global/global.h"
#include "models/row.h"

namespace {

using J = KolomBaris::Jenis;

std::vector<KolomBaris> kolom_penjualan() {
  return {{"Kode Barang", "__KODE", 8, J::label},
          {"Nama Barang", "__NAMA", 20, J::nama},
          {"Qty", "__QTY", 6, J::angka, true},
          {"Sat", "__SATUAN", 6, J::satuan},
          {"Harga", "__HARGA", 6, J::angka, true},
          {"Disc %", "__DISKON_PERSEN", 4, J::angka, true},
          {"Disc Rp", "__DISKON_RUPIAH", 6, J::angka, true, true},
          {"Subtotal", "__SUBTOTAL", 8, J::label, true}};
}

int satuan_terpilih(const ItemPenjualan& l) {
  for (size_t k = 0; k < l.daftar_satuan.size(); ++k)
    if (l.daftar_satuan[k].satuan == l.satuan && l.daftar_satuan[k].isi == l.isi) return static_cast<int>(k);
  return -1;
}

// `terbaca`: the line's prices and stock were read at the sale's outlet. A line that was not (its
// outlet is read again, or that reading failed) shows no price, no amount made from one and no
// stock mark: what it holds is another outlet's.
TampilBaris tampil(const ItemPenjualan& l, bool kurang, bool terbaca, bool ppn_semua) {
  TampilBaris t;
  const auto f = [terbaca](double x) { return terbaca ? double_to_string_formatted(x) : std::string(); };
  t.teks = {l.kode_barang,
            l.ukuran_warna ? l.nama_barang + "|" + l.ukuran + "|" + l.warna : l.nama_barang,
            double_to_string_formatted(l.qty),
            "",
            f(l.harga),
            double_to_string_formatted(l.diskon_persen),
            // a discount typed in rupiah is the cashier's; one in percent is made from the price
            l.jenis_diskon == "RUPIAH" ? double_to_string_formatted(l.diskon_rp) : f(l.diskon_rp),
            f(l.subtotal)};
  // the item lets the cashier change its price and discounts ("Kasir boleh edit harga / diskon")
  t.bisa = {false, false, !l.sn, !l.sn, l.nol_price, l.nol_price_diskon, l.nol_price_diskon, false};
  for (const auto& s : l.daftar_satuan) t.satuan.push_back(s.satuan);
  t.satuan_aktif = satuan_terpilih(l);
  t.ppn = l.sudah_ppn || ppn_semua;
  const std::string lokasi = cells::upper(l.lokasi);
  t.tanda = !terbaca              ? TampilBaris::Tanda::tidak
            : kurang              ? TampilBaris::Tanda::stok_kurang
            : lokasi == "GUDANG" ? TampilBaris::Tanda::gudang
            : lokasi == "TOKO"   ? TampilBaris::Tanda::toko
                                 : TampilBaris::Tanda::tidak;
  return t;
}

}  // namespace

GridPenjualan::GridPenjualan(Aksi aksi) : GridDokumen(kolom_penjualan(), std::move(aksi)) {}

void GridPenjualan::tampilkan(const std::vector<ItemPenjualan>& lines, const std::vector<form_dokumen::StokBaris>& stok,
                              bool loading, bool ppn_semua) {
  std::vector<TampilBaris> rows;
  rows.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    rows.push_back(tampil(lines[i], i < stok.size() && stok[i].kurang, i >= stok.size() || stok[i].terbaca, ppn_semua));
  GridDokumen::tampilkan(rows, loading);
}
