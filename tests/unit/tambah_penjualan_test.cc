// The sale form's own steps without a window: merging entered items, the stock warning after a
// line goes, typed cell values that are refused, the customer suggestions and the stored courier.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "global/config.h"
#include "global/global.h"
#include "global/login_values.h"
#include "screens/transaksi/simpan_penjualan.h"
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
  auto m = model();
  m->konteks.stok_boleh_minus = false;
  lp::Layar l;
  lp::tambah_barang(*m, l, barang("A", 3), kPenjualanToko);
  lp::tambah_barang(*m, l, barang("B", 1), kPenjualanToko);
  EXPECT_EQ(lp::ganti_qty(*m, l, 0, "5"), "");
  EXPECT_EQ(lp::teks_peringatan_stok(*m, l), "Barang A, Stok yang tersedia = 3");
  lp::hapus_baris(*m, l, 0);
  EXPECT_EQ(lp::teks_peringatan_stok(*m, l), "");  // B (1 of 1) is fine; nothing past the cart is read
  lp::ganti_qty(*m, l, 0, "2");
  lp::hapus_baris(*m, l, 0);
  EXPECT_EQ(lp::teks_peringatan_stok(*m, l), "");
  EXPECT_EQ(l.baris_stok_lebih, -1);
  EXPECT_DOUBLE_EQ(m->penjualan.jumlah, 0);

  // the card names the line touched last only while that line is short; a fine line leaves the
  // count of short ones, read from the cart as it stands
  lp::tambah_barang(*m, l, barang("C", 3), kPenjualanToko);
  lp::tambah_barang(*m, l, barang("D", 3), kPenjualanToko);
  EXPECT_EQ(lp::ganti_qty(*m, l, 0, "4"), "");
  EXPECT_EQ(lp::teks_peringatan_stok(*m, l), "Barang C, Stok yang tersedia = 3");
  EXPECT_EQ(lp::ganti_qty(*m, l, 1, "2"), "");
  EXPECT_EQ(lp::teks_peringatan_stok(*m, l), " ada 1 stok barang stok limit, atau jumlah yg dijual melebihi jumlah stok");
  EXPECT_EQ(lp::ganti_qty(*m, l, 0, "3"), "");
  EXPECT_EQ(lp::teks_peringatan_stok(*m, l), "");
  m->listitempenjualan.clear();

  // where stock may go below zero (as the form found the rule when it opened) nothing is flagged
  m->konteks.stok_boleh_minus = true;
  lp::tambah_barang(*m, l, barang("A", 0), kPenjualanToko);
  EXPECT_EQ(lp::teks_peringatan_stok(*m, l), "");
}

// The stock each line may take is worked out from the stored stock and every line of the cart as
// it stands (base units, package components included), whatever was in the cart when it was added.
// Item A holds 10 pieces and comes in boxes of 24; P is a package of 2 A; S keeps serials (2 in
// stock); U keeps stock per size and colour (20 in all, 3 of L/Merah).
TEST(TambahPenjualanLayar, EveryLinesStockComesFromTheCartAsItStands) {
  struct Kasus {
    const char* nama;
    std::function<void(TambahPenjualanChangeNotifier&, lp::Layar&)> isi;
    std::vector<double> tersedia;  // per line, in its base units
    std::vector<bool> kurang;
  };
  // what the search gives back: the stock less what the cart holds of it, as it reads the cart now
  const auto cari = [](TambahPenjualanChangeNotifier& m, Barang b) {
    for (const BarangInputed& e : lp::barang_inputed(m))
      if (e.kode == b.kode) b.toko -= e.qty, b.toko_di_form += e.qty;
    return b;
  };
  const auto a = [&](TambahPenjualanChangeNotifier& m, lp::Layar& l, int satuan_ke) {
    Barang b = barang("A", 10);
    b.isi2 = 24;
    lp::tambah_barang(m, l, cari(m, b), kPenjualanToko, satuan_ke);
  };
  const auto paket = [&](TambahPenjualanChangeNotifier& m, lp::Layar& l) {
    Barang p = barang("P", 0);
    p.paket = true;
    Item_Barang isi;
    isi.kode = "P", isi.kode_barang = "A", isi.qty = 2, isi.stok_toko = 10;
    p.item_barang = {isi};
    lp::tambah_barang(m, l, p, kPenjualanToko);
  };
  const auto radio = [&](TambahPenjualanChangeNotifier& m, lp::Layar& l, std::vector<std::string> sn) {
    Barang s = barang("S", 2);
    s.sn = true;
    for (auto& x : sn) s.sn_terpilih.push_back({x, "TOKO"});
    lp::tambah_barang(m, l, cari(m, s), kPenjualanToko);
  };
  const auto ukuran = [&](TambahPenjualanChangeNotifier& m, lp::Layar& l) {
    Barang u = barang("U", 20);
    u.stok_by_ukuran_warna = true;
    u.ukuran_terpilih = "L", u.warna_terpilih = "Merah", u.toko_ukuran_warna = 3;
    lp::tambah_barang(m, l, cari(m, u), kPenjualanToko);
  };
  const Kasus kasus[] = {
      {"a box over the pieces, then a piece",  //
       [&](auto& m, auto& l) { a(m, l, 2), a(m, l, 1); }, {9, -14}, {true, true}},
      {"the box deleted: the piece has the stock",
       [&](auto& m, auto& l) { a(m, l, 2), a(m, l, 1), lp::hapus_baris(m, l, 0); }, {10}, {false}},
      {"the piece deleted: the box is still over",
       [&](auto& m, auto& l) { a(m, l, 2), a(m, l, 1), lp::hapus_baris(m, l, 1); }, {10}, {true}},
      {"ten pieces raised to eleven",  //
       [&](auto& m, auto& l) { a(m, l, 1), lp::ganti_qty(m, l, 0, "11"); }, {10}, {true}},
      {"a package of two beside pieces",  //
       [&](auto& m, auto& l) { paket(m, l), a(m, l, 1), a(m, l, 1); }, {4, 8}, {false, false}},
      {"five packages take the pieces' stock",
       [&](auto& m, auto& l) { paket(m, l), a(m, l, 1), lp::ganti_qty(m, l, 0, "5"); }, {4.5, 0}, {true, true}},
      {"a serial line counts its serials",  //
       [&](auto& m, auto& l) { radio(m, l, {"S1", "S2"}), radio(m, l, {"S3"}); }, {2}, {true}},
      {"two serials of two in stock",  //
       [&](auto& m, auto& l) { radio(m, l, {"S1", "S2"}); }, {2}, {false}},
      {"a size and colour within its item's stock, over its own",
       [&](auto& m, auto& l) { ukuran(m, l), lp::ganti_qty(m, l, 0, "4"); }, {3}, {true}},
  };
  for (const Kasus& k : kasus) {
    SCOPED_TRACE(k.nama);
    auto m = model();
    m->konteks.stok_boleh_minus = false;
    lp::Layar l;
    k.isi(*m, l);
    const auto stok = m->stok_baris();
    ASSERT_EQ(stok.size(), k.tersedia.size());
    for (std::size_t i = 0; i < stok.size(); ++i) {
      EXPECT_DOUBLE_EQ(stok[i].tersedia, k.tersedia[i]) << i;
      EXPECT_EQ(stok[i].kurang, k.kurang[i]) << i;
    }
    // the save's own check reads the same
    const bool kurang = std::find(k.kurang.begin(), k.kurang.end(), true) != k.kurang.end();
    EXPECT_EQ(pesan_stok_kurang(*m).empty(), !kurang) << pesan_stok_kurang(*m);
  }

  // what the item search is told: a package's components by what it takes of each
  auto m = model();
  lp::Layar l;
  paket(*m, l);
  lp::ganti_qty(*m, l, 0, "3");
  const auto inputed = lp::barang_inputed(*m);
  ASSERT_EQ(inputed.size(), 2u);
  EXPECT_EQ(inputed[0].kode + "/" + inputed[1].kode, "P/A");
  EXPECT_DOUBLE_EQ(inputed[0].qty, 0);
  EXPECT_DOUBLE_EQ(inputed[1].qty, 6);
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
                         Kasus{"__DISKON_RUPIAH", "5000", false}, Kasus{"__QTY", "1e9", false},
                         Kasus{"__QTY", "1000001", false}, Kasus{"__QTY", "2.5", true}, Kasus{"__QTY", "4", true},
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

// The totals' fields read what is typed by the number-format switch, or refuse it and keep the
// sale's figure; the tax takes 0 to 100 % only.
TEST(TambahPenjualanLayar, HeaderFieldsReadAsTypedOrRefused) {
  struct Kasus {
    bool id;  // the number-format switch
    const char* isian;
    const char* teks;
    bool diterima;
    double diskon, pajak, ongkir;  // the sale's figures after it
  };
  const Kasus kasus[] = {
      {false, "Disc (%)", "7,5", false, 0, 0, 0},        {true, "Disc (%)", "7,5", true, 7500, 0, 0},
      {false, "Disc (%)", "7.5", true, 7500, 0, 0},      {false, "Disc (Rp)", "1.000", false, 0, 0, 0},
      {true, "Disc (Rp)", "1.000", true, 1000, 0, 0},    {false, "Disc (Rp)", "1,000", true, 1000, 0, 0},
      {false, "Tax (%)", "11,5", false, 0, 0, 0},        {true, "Tax (%)", "11,5", true, 0, 11500, 0},
      {false, "Tax (%)", "-11", false, 0, 0, 0},         {false, "Tax (%)", "150", false, 0, 0, 0},
      {false, "Tax (%)", "100", true, 0, 100000, 0},     {false, "Biaya Kirim", "1.500", false, 0, 0, 0},
      {true, "Biaya Kirim", "1.500", true, 0, 0, 1500},  {false, "Biaya Kirim", "1,500.5", true, 0, 0, 1500.5},
      {true, "Biaya Kirim", "1.000,50", true, 0, 0, 1000.5}, {false, "Biaya Kirim", "1.000,50", false, 0, 0, 0},
  };
  const bool format_sebelum = indonesian_number_format;
  for (const Kasus& k : kasus) {
    indonesian_number_format = k.id;
    auto m = model();
    lp::Layar l;
    Barang b = barang("A");
    b.harga_toko = 100000;
    b.sudah_ppn = true;  // a taxed line, so a tax taken shows in the total
    lp::tambah_barang(*m, l, b, kPenjualanToko);
    const std::string isian = k.isian;
    const std::string pesan = isian == "Disc (%)"    ? lp::ganti_diskon_global_persen(*m, l, k.teks)
                              : isian == "Disc (Rp)" ? lp::ganti_diskon_global_rupiah(*m, l, k.teks)
                              : isian == "Tax (%)"   ? lp::ganti_tax(*m, l, k.teks)
                                                     : lp::ganti_biaya_kirim(*m, l, k.teks);
    const std::string nama = isian + " " + k.teks + (k.id ? " (id)" : " (us)");
    EXPECT_EQ(pesan.empty(), k.diterima) << nama << ": " << pesan;
    EXPECT_DOUBLE_EQ(m->penjualan.diskon_rupiah, k.diskon) << nama;
    EXPECT_DOUBLE_EQ(m->penjualan.tax_rupiah, k.pajak) << nama;
    EXPECT_DOUBLE_EQ(m->penjualan.biayakirim, k.ongkir) << nama;
    EXPECT_DOUBLE_EQ(m->penjualan.jumlah, 100000 - k.diskon + k.pajak + k.ongkir) << nama;
  }
  indonesian_number_format = format_sebelum;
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
  BiayaPengirimanChangeNotifier o;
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
  BiayaPengirimanChangeNotifier o;
  Cabang c;
  c.kode = "C07";
  lp::siapkan(*m, l, o, false, std::nullopt, {c});
  EXPECT_EQ(l.nama_pelanggan, "Budi");
  ASSERT_EQ(o.list_pengiriman.size(), 1u);
  EXPECT_TRUE(o.list_pengiriman[0].costs[0].selected);
  EXPECT_EQ(o.jumlah_tarif(), 0);  // "Reload", not "1 Result"
  EXPECT_EQ(kode_cabang, "C07");
  EXPECT_EQ(m->penjualan.lokasi_cabang, "C07");
  // once per load
  l.nama_pelanggan = "diketik";
  lp::siapkan(*m, l, o, false, std::nullopt, {});
  EXPECT_EQ(l.nama_pelanggan, "diketik");
  kode_cabang = cabang;
}

// The courier answers of a shipping state whose requests go nowhere: each reply is handed in
// by the test.
struct OngkirUji {
  ServerReply jawab;
  BiayaPengirimanChangeNotifier o{[this](const std::string&, ServerReply done) { jawab = std::move(done); }};
};

const char* kTarifGondomanan = R"({"rajaongkir":{"status":{"code":200,"description":"OK"},
  "destination_details":{"subdistrict_id":"347108","province_id":"34","province":"DI Yogyakarta","city_id":"3471",
    "city":"Yogyakarta","type":"Kota","subdistrict_name":"Gondomanan"},
  "results":[{"code":"jne","name":"JNE","costs":[{"description":"OKE","cost":[{"value":8000}]},
    {"description":"REG","cost":[{"value":11000}]}]}]}})";

TEST(TambahPenjualanLayar, ARateReplyGivesTheSaleItsRegionOnceAndATappedRateItsCourierAndCost) {
  deteksi_ongkir_otomatis = true;
  auto m = model();
  lp::Layar l;
  OngkirUji u;
  m->penjualan.pelanggan = "P1";
  m->penjualan.subdistrict_id = "347108";
  m->penjualan.subdistrict_name = "Gondomanan";
  u.o.buka_data("347108");
  u.jawab(Reply{true, kTarifGondomanan});
  lp::siapkan(*m, l, u.o, true, std::nullopt, {});
  EXPECT_FALSE(u.o.isi_data_ke_penjualan);
  EXPECT_EQ(m->penjualan.subdistrict_name, "Kota Gondomanan");
  EXPECT_EQ(m->penjualan.city_id + " " + m->penjualan.city_name, "3471 Yogyakarta");
  EXPECT_EQ(lp::teks_alamat_otomatis(m->penjualan, u.o), "Kota Gondomanan, Yogyakarta, DI Yogyakarta");

  lp::pilih_tarif(*m, l, u.o, 0, 1);
  EXPECT_EQ(m->penjualan.courier + " " + m->penjualan.jasakirim, "jne JNE");
  EXPECT_DOUBLE_EQ(m->penjualan.jumlah, 11000);
  EXPECT_EQ(l.biaya_kirim, "11,000");
  EXPECT_TRUE(l.kembali_ke_input);
  EXPECT_FALSE(u.o.list_pengiriman[0].costs[0].selected);
  EXPECT_TRUE(u.o.list_pengiriman[0].costs[1].selected);

  // a refused lookup leaves the sale's region alone; the chosen cost stays until cleared
  m->penjualan.subdistrict_name = "Gondomanan (diketik)";
  u.o.buka_data("999999");
  u.jawab(Reply{true, R"({"rajaongkir":{"status":{"code":400,"description":"Invalid destination"}}})"});
  lp::siapkan(*m, l, u.o, true, std::nullopt, {});
  EXPECT_EQ(u.o.error, "Invalid destination");
  EXPECT_EQ(m->penjualan.subdistrict_name, "Gondomanan (diketik)");
  lp::hapus_ongkir(*m, l, u.o);
  EXPECT_FALSE(u.o.list_pengiriman[0].costs[1].selected);
  EXPECT_DOUBLE_EQ(m->penjualan.jumlah, 0);
  deteksi_ongkir_otomatis = false;
}

TEST(TambahPenjualanLayar, TheAddressFormsResultAsksForRatesOnlyForAnotherDistrict) {
  auto m = model();
  OngkirUji u;
  m->penjualan.subdistrict_id = "347108";
  AlamatTerpilih a{"Jl. Mawar 3\nBlok </alamat>", "DI Yogyakarta", "Yogyakarta", "Gondomanan", "347108", "3471", "34"};
  EXPECT_FALSE(lp::ganti_alamat(*m, u.o, a));
  EXPECT_EQ(m->penjualan.alamatpengiriman, "Jl. Mawar 3\nBlok </alamat>");
  a.subdistrict_id = "340208", a.subdistrict_name = "Sewon", a.city_id = "3402", a.city = "Bantul";
  EXPECT_TRUE(lp::ganti_alamat(*m, u.o, a));
  const Penjualan& p = m->penjualan;
  EXPECT_EQ(p.subdistrict_id + p.city_id + p.province_id, "340208340234");
  EXPECT_EQ(p.subdistrict_name + "/" + p.city_name + "/" + p.province_name, "Sewon/Bantul/DI Yogyakarta");
  EXPECT_EQ(u.o.destination.subdistrict_name + "/" + u.o.destination.city, "Sewon/Bantul");
}

// Lines scanned before an outlet was chosen carry the stock read there (none, in mode "web"):
// choosing the outlet reads every line's items, stock and serials there in one request and the
// cart follows, an older reading is dropped when a newer one was asked, the save waits for the
// reading, a failed reading shows no figure and refuses the save saying why, and a serial the
// outlet does not hold leaves its line.
TEST(TambahPenjualanLayar, ChoosingTheOutletReadsEveryLinesStockThereAndTheCartFollows) {
  struct Permintaan {
    std::string teks;
    ServerReply done;
  };
  std::vector<Permintaan> terkirim;
  auto m = std::make_unique<TambahPenjualanChangeNotifier>(
      "[baru]", [&](const std::string& t, bool, ServerReply d) { terkirim.push_back({t, std::move(d)}); });
  m->isLoading = false;
  m->konteks.web = true;
  m->konteks.stok_boleh_minus = false;
  m->penjualan.lokasi_cabang = "";
  terkirim.clear();  // the number's request
  lp::Layar l;
  Barang gula = barang("G", 0), air = barang("A", 0), radio = barang("R", 0);
  gula.nama = "Gula Pasir 1 kg", air.nama = "Air Mineral 600 ml";
  radio.sn = true;
  radio.sn_terpilih = {{"SN1", "TOKO"}, {"SN2", "TOKO"}};
  lp::tambah_barang(*m, l, gula, kPenjualanToko);
  lp::tambah_barang(*m, l, gula, kPenjualanToko);
  lp::tambah_barang(*m, l, air, kPenjualanToko);
  ASSERT_EQ(m->listitempenjualan.size(), 2u);
  EXPECT_EQ(pesan_stok_kurang(*m),
            "Stok barang dibawah ini tidak cukup\r\nGula Pasir 1 kg, stok kosong 0, stok yang diisi 2\r\n"
            "Air Mineral 600 ml, stok kosong 0, stok yang diisi 1\r\n");

  std::vector<std::pair<std::string, bool>> kabar;
  auto dengar = [&](const std::string& p, bool gagal) { kabar.emplace_back(p, gagal); };
  // "A" sorts before "G": the rows come in item-code order
  // the items themselves are gone from this reply (no rows): their lines keep their prices
  const auto balas = [&](std::size_t i, const std::string& stok_a, const std::string& stok_g, const std::string& serial) {
    terkirim.at(i).done(Reply::answered(R"({"barang":{"data":[]},"paket":{"data":[]},"stok":{"data":[["0","Air Mineral 600 ml",")" + stok_a +
                                            R"("],["1","Gula Pasir 1 kg",")" + stok_g + R"("]]},"serial":{"data":[)" +
                                            serial + "]}}",
                                        false));
  };

  // one request for every line; an older reading answered after a newer one was asked is dropped
  lp::ganti_outlet(*m, "KLU", dengar);
  lp::ganti_outlet(*m, "PST", dengar);
  ASSERT_EQ(terkirim.size(), 2u);
  EXPECT_NE(terkirim[1].teks.find("kd_cabang='PST'"), std::string::npos) << terkirim[1].teks;
  EXPECT_NE(terkirim[1].teks.find("where barang.kode in ('A','G')"), std::string::npos) << terkirim[1].teks;
  EXPECT_EQ(pesan_stok_kurang(*m), "Stok outlet PST belum terbaca: sedang dibaca, tunggu sebentar lalu simpan lagi");
  EXPECT_FALSE(m->stok_baris()[0].terbaca);
  EXPECT_FALSE(m->stok_baris()[0].kurang);
  balas(0, "5", "5", "");
  EXPECT_TRUE(kabar.empty());
  EXPECT_TRUE(m->outlet().sedang());
  balas(1, "100", "80", "");
  EXPECT_EQ(kabar, (std::vector<std::pair<std::string, bool>>{{"", false}}));
  EXPECT_EQ(m->stok_baris()[0].tersedia, 80);
  EXPECT_EQ(m->stok_baris()[1].tersedia, 100);
  EXPECT_EQ(pesan_stok_kurang(*m), "");

  // a reading that fails: the outlet before is no measure, no line shows a figure, and the save
  // is refused saying why rather than naming a stock nobody read
  lp::ganti_outlet(*m, "KLU", dengar);
  terkirim.at(2).done(Reply::failed("koneksi putus"));
  ASSERT_EQ(kabar.size(), 2u);
  EXPECT_TRUE(kabar[1].second);
  EXPECT_NE(kabar[1].first.find("Stok di outlet KLU tidak terbaca: koneksi putus"), std::string::npos) << kabar[1].first;
  EXPECT_FALSE(m->stok_baris()[0].terbaca);
  EXPECT_FALSE(m->stok_baris()[0].kurang);
  EXPECT_EQ(pesan_stok_kurang(*m), "Stok outlet KLU belum terbaca: koneksi putus\r\nSimpan lagi untuk membacanya ulang");
  EXPECT_EQ(lp::teks_peringatan_stok(*m, l), pesan_stok_kurang(*m));

  // a serial line: the serial the outlet does not hold leaves it, and its amount follows
  lp::tambah_barang(*m, l, radio, kPenjualanToko);
  ASSERT_EQ(m->listitempenjualan[2].qty, 2);
  lp::ganti_outlet(*m, "PST", dengar);
  ASSERT_EQ(terkirim.size(), 4u);
  EXPECT_NE(terkirim[3].teks.find("sn='SN1'"), std::string::npos) << terkirim[3].teks;
  terkirim[3].done(Reply::answered(R"({"barang":{"data":[]},"paket":{"data":[]},)"
                                   R"("stok":{"data":[["0","Air","100"],["1","Gula","80"],["2","Radio","1"]]},)"
                                   R"("serial":{"data":[["R","SN2","TOKO"]]}})",
                                   false));
  ASSERT_EQ(kabar.size(), 3u);
  EXPECT_EQ(kabar[2], std::make_pair(std::string("Serial number SN1 (Barang R) tidak ada di stok outlet PST: dilepas "
                                                 "dari penjualan ini"),
                                     false));
  ASSERT_EQ(m->listitempenjualan.size(), 3u);
  EXPECT_EQ(m->listitempenjualan[2].qty, 1);
  EXPECT_EQ(m->listitempenjualan[2].subtotal, 1000);
  EXPECT_EQ(m->penjualan.jumlah, 4000);  // 2 + 1 + 1 at 1,000
  EXPECT_EQ(pesan_stok_kurang(*m), "");
}

}  // namespace
