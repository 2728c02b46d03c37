// The sale form's own steps without a window: merging entered items, the stock warning after a
// line goes, typed cell values that are refused, the customer suggestions and the stored courier.
#include <gtest/gtest.h>

#include "global/config.h"
#include "global/login_values.h"
#include "screens/transaksi/tambah_penjualan.h"

namespace lp = layar_penjualan;

namespace {

// A cart model that never hears from a database.
std::unique_ptr<TambahPenjualanChangeNotifier> model() {
  auto m = std::make_unique<TambahPenjualanChangeNotifier>("[baru]", [](const std::string&, bool, ServerReply) {});
  m->isLoading = false;
  m->penjualan.kode = "PJT-010126001";
  return m;
}

Barang barang(const std::string& kode, double stok = 10) {
  Barang b;
  b.kode = kode;
  b.nama = "Barang " + kode;
  b.satuan = "PCS";
  b.satuan2 = "BOX";
  b.isi2 = 12;
  b.harga_toko = 1000;
  b.harga_toko2 = 11000;
  b.toko = stok;
  return b;
}

TEST(TambahPenjualanLayar, EnteredItemsMergeOnlyIntoTheirOwnLine) {
  auto m = model();
  lp::Layar l;
  Barang a = barang("A");
  Barang gudang = a;
  gudang.lokasi_stok = "GUDANG";
  Barang merah = barang("U"), biru = barang("U");
  merah.stok_by_ukuran_warna = biru.stok_by_ukuran_warna = true;
  merah.ukuran_terpilih = biru.ukuran_terpilih = "L";
  merah.warna_terpilih = "MERAH";
  biru.warna_terpilih = "BIRU";
  Barang radio = barang("R");
  radio.sn = true;
  radio.sn_terpilih = {{"SN1", "TOKO"}};
  Barang radio2 = radio;
  radio2.sn_terpilih = {{"SN2", "TOKO"}};

  for (const Barang* b : {&a, &a, &gudang, &merah, &biru, &merah, &radio, &radio2})
    lp::tambah_barang(*m, l, *b, kPenjualanToko);
  // a line switched to another unit is not raised: a new base-unit line comes
  lp::ganti_satuan(*m, 0, 1);
  lp::tambah_barang(*m, l, a, kPenjualanToko);

  std::vector<std::tuple<std::string, std::string, std::string, double, double>> got;
  for (const auto& x : m->listitempenjualan) got.emplace_back(x.kode_barang, x.lokasi, x.warna, x.qty, x.harga);
  EXPECT_EQ(got, (std::vector<std::tuple<std::string, std::string, std::string, double, double>>{
                     {"A", "toko", "", 2, 11000},
                     {"A", "GUDANG", "", 1, 1000},
                     {"U", "toko", "MERAH", 2, 1000},
                     {"U", "toko", "BIRU", 1, 1000},
                     {"R", "toko", "", 2, 1000},
                     {"A", "toko", "", 1, 1000}}));
  ASSERT_EQ(m->listitempenjualan[4].serial.size(), 2u);
  EXPECT_EQ(m->listitempenjualan[4].serial[1].nomor_seri, "SN2");
  // what the item search gets back: base units and every serial
  EXPECT_DOUBLE_EQ(lp::barang_inputed(*m)[0].qty, 24);
  EXPECT_EQ(lp::sn_inputed(*m).size(), 2u);
  EXPECT_DOUBLE_EQ(m->penjualan.jumlah, 22000 + 1000 + 2000 + 1000 + 2000 + 1000);
}

TEST(TambahPenjualanLayar, RemovingALineNeverLeavesTheWarningOnAnotherOrMissingLine) {
  const bool simpan = stok_boleh_minus;
  stok_boleh_minus = false;
  auto m = model();
  lp::Layar l;
  lp::tambah_barang(*m, l, barang("A", 3), kPenjualanToko);
  lp::tambah_barang(*m, l, barang("B", 1), kPenjualanToko);
  EXPECT_EQ(lp::ganti_qty(*m, l, 0, "5"), "");
  lp::tandai_stok(*m);
  EXPECT_EQ(lp::teks_peringatan_stok(*m, l), "Barang A, Stok yang tersedia = 3");
  lp::hapus_baris(*m, l, 0);
  lp::tandai_stok(*m);
  EXPECT_EQ(lp::teks_peringatan_stok(*m, l), "");  // B (1 of 1) is fine; nothing past the cart is read
  lp::ganti_qty(*m, l, 0, "2");
  lp::hapus_baris(*m, l, 0);
  lp::tandai_stok(*m);
  EXPECT_EQ(lp::teks_peringatan_stok(*m, l), "");
  EXPECT_EQ(l.baris_stok_lebih, -1);
  EXPECT_DOUBLE_EQ(m->penjualan.jumlah, 0);

  stok_boleh_minus = true;
  lp::tambah_barang(*m, l, barang("A", 0), kPenjualanToko);
  lp::tandai_stok(*m);
  EXPECT_EQ(lp::teks_peringatan_stok(*m, l), "");
  stok_boleh_minus = simpan;
}

TEST(TambahPenjualanLayar, RefusedCellTextsLeaveTheLineAsItWas) {
  auto m = model();
  lp::Layar l;
  lp::tambah_barang(*m, l, barang("A"), kPenjualanToko);
  struct Kasus {
    const char* kolom;
    const char* teks;
    bool diterima;
  };
  for (const Kasus& k : {Kasus{"__QTY", "0", false}, Kasus{"__QTY", "", false}, Kasus{"__QTY", "abc", false},
                         Kasus{"__QTY", "-3", false}, Kasus{"__QTY", "2000000", false},
                         Kasus{"__HARGA", "9999999999999", false}, Kasus{"__DISKON_PERSEN", "150", false},
                         Kasus{"__DISKON_RUPIAH", "5000", false}, Kasus{"__QTY", "4", true},
                         Kasus{"__HARGA", "1500", true}, Kasus{"__DISKON_PERSEN", "10", true}}) {
    const std::string kol = k.kolom;
    const std::string pesan = kol == "__QTY"     ? lp::ganti_qty(*m, l, 0, k.teks)
                              : kol == "__HARGA" ? lp::ganti_harga(*m, l, 0, k.teks)
                              : kol == "__DISKON_PERSEN" ? lp::ganti_diskon_persen(*m, l, 0, k.teks)
                                                         : lp::ganti_diskon_rupiah(*m, l, 0, k.teks);
    EXPECT_EQ(pesan.empty(), k.diterima) << k.kolom << " " << k.teks << ": " << pesan;
  }
  const ItemPenjualan& x = m->listitempenjualan[0];
  EXPECT_DOUBLE_EQ(x.qty, 4);
  EXPECT_DOUBLE_EQ(x.harga, 1500);
  EXPECT_DOUBLE_EQ(x.subtotal, 5400);
}

TEST(TambahPenjualanLayar, CustomerFoundByPhoneAndClearedWithItsShippingCost) {
  std::vector<Pelanggan> list(3);
  list[0].kode = "P1", list[0].nama = "Budi", list[0].telp = "0811-222";
  list[1].kode = "P2", list[1].nama = "Ani", list[1].telp = "0812-333";
  list[2].kode = "X22", list[2].nama = "Sari", list[2].telp = "";
  EXPECT_EQ(lp::saran_pelanggan(list, "222"), (std::vector<size_t>{0}));
  EXPECT_EQ(lp::saran_pelanggan(list, "x2"), (std::vector<size_t>{2}));
  EXPECT_EQ(lp::saran_pelanggan(list, "an"), (std::vector<size_t>{1}));

  auto m = model();
  lp::Layar l;
  lp::Ongkir o;
  list[0].kdgrouphrg = "G1";
  list[0].rayon = "77";
  lp::input_pelanggan_ke_penjualan(*m, l, list[0]);
  m->penjualan.alamatpengiriman = "Jl. Mawar";
  lp::ganti_biaya_kirim(*m, l, "15000");
  EXPECT_DOUBLE_EQ(m->penjualan.jumlah, 15000);
  lp::clear_pelanggan(*m, l, o);
  EXPECT_EQ(m->penjualan.pelanggan, "");
  EXPECT_EQ(m->kdgrouphrg, "");
  EXPECT_EQ(l.biaya_kirim, "0");
  EXPECT_DOUBLE_EQ(m->penjualan.jumlah, 0);
  EXPECT_EQ(m->penjualan.alamatpengiriman, "Jl. Mawar");
  EXPECT_EQ(m->penjualan.subdistrict_id, "77");
}

TEST(TambahPenjualanLayar, StoredSaleShowsItsCourierOnceAndOneBranchIsTakenAsIs) {
  const std::string cabang = kode_cabang;
  auto m = model();
  m->is_baru = false;
  m->belum_isi_data_setelah_load_database = true;
  m->penjualan.courier = "jne";
  m->penjualan.subdistrict_id = "151";
  m->penjualan.biayakirim = 18000;
  m->penjualan.nama_pelanggan = "Budi";
  lp::Layar l;
  lp::Ongkir o;
  Cabang c;
  c.kode = "C07";
  lp::siapkan(*m, l, o, false, std::nullopt, {c});
  EXPECT_EQ(l.nama_pelanggan, "Budi");
  ASSERT_EQ(o.kurir.size(), 1u);
  EXPECT_TRUE(o.kurir[0].tarif[0].dipilih);
  EXPECT_EQ(o.jumlah_tarif(), 0);  // "Reload", not "1 Result"
  EXPECT_EQ(kode_cabang, "C07");
  EXPECT_EQ(m->penjualan.lokasi_cabang, "C07");
  // once per load
  l.nama_pelanggan = "diketik";
  lp::siapkan(*m, l, o, false, std::nullopt, {});
  EXPECT_EQ(l.nama_pelanggan, "diketik");
  kode_cabang = cabang;
}

}  // namespace
