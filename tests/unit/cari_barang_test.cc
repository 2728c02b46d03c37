// What the item search hands each kind of caller: which sub-picker a size-and-colour or serial
// item goes through, and which price a size-and-colour choice replaces.
#include <gtest/gtest.h>

#include "screens/databarang/cari_barang.h"

namespace {

using cari_barang::Langkah;

TEST(CariBarangProfiles, SubPickerAndPriceFollowTheCaller) {
  struct Case {
    const char* jenis;
    const char* grup;  // argument 4
    Langkah ukuran_warna, serial;
    double toko, partai, cabang, lain;  // prices after choosing a row priced 99
    bool popup;
  };
  const Case cases[] = {
      {"PENJUALAN TOKO", "1", Langkah::pilih_ukuran_warna, Langkah::pilih_serial, 99, 2, 3, 4, true},
      {"PENJUALAN PARTAI", "", Langkah::pilih_ukuran_warna, Langkah::pilih_serial, 1, 99, 3, 4, true},
      {"PENJUALAN CABANG", "", Langkah::pilih_ukuran_warna, Langkah::pilih_serial, 1, 2, 99, 4, true},
      {"PENJUALAN LAIN", "", Langkah::pilih_ukuran_warna, Langkah::pilih_serial, 1, 2, 3, 99, true},
      {"PEMBELIAN", "", Langkah::pilih_ukuran_warna, Langkah::selesai, 1, 2, 3, 4, true},
      {"MUTASIBARANG", "", Langkah::pilih_ukuran_warna, Langkah::pilih_serial, 1, 2, 3, 4, false},
      // the report screens take the item at once, whatever it keeps
      {"PENJUALAN TOKO", cari_barang::kSnDisableView, Langkah::selesai, Langkah::selesai, 99, 2, 3, 4, true},
      {"SEMUA", cari_barang::kSnDisableView, Langkah::selesai, Langkah::selesai, 1, 2, 3, 4, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.jenis) + " / " + c.grup);
    cari_barang::Argumen a;
    a.jenis = c.jenis;
    a.kdgrouphrg = c.grup;
    Barang b;
    b.kode = "B1";
    b.harga_toko = 1, b.harga_partai = 2, b.harga_cabang = 3, b.harga_lain = 4;
    b.stok_by_ukuran_warna = b.sn = true;
    EXPECT_EQ(cari_barang::langkah_pilih(b, a), c.ukuran_warna);
    b.stok_by_ukuran_warna = false;
    EXPECT_EQ(cari_barang::langkah_pilih(b, a), c.serial);
    b.sn = false;
    EXPECT_EQ(cari_barang::langkah_pilih(b, a), Langkah::selesai);
    EXPECT_EQ(cari_barang::popup_lokasi(c.jenis), c.popup);

    Stok_Per_Ukuran_Warna row;
    row.ukuran = "M";
    row.warna = "Merah";
    row.toko = 5;
    row.harga = 99;
    row.sn_terpilih = {SerialNumber_Lokasi{"SN1", "TOKO"}};
    Barang_Diskon mine, other;
    mine.kode = "B1";
    other.kode = "B2";
    const Barang got = cari_barang::lengkapi(b, "GUDANG", {other, mine}, c.jenis, &row, nullptr);
    EXPECT_EQ(got.lokasi_stok, "GUDANG");
    EXPECT_EQ(got.ukuran_terpilih, "M");
    EXPECT_DOUBLE_EQ(got.toko_ukuran_warna, 5);
    ASSERT_EQ(got.sn_terpilih.size(), 1u);
    ASSERT_EQ(got.barang_diskon.size(), 1u);
    EXPECT_EQ(got.barang_diskon[0].kode, "B1");
    EXPECT_DOUBLE_EQ(got.harga_toko, c.toko);
    EXPECT_DOUBLE_EQ(got.harga_partai, c.partai);
    EXPECT_DOUBLE_EQ(got.harga_cabang, c.cabang);
    EXPECT_DOUBLE_EQ(got.harga_lain, c.lain);
  }
}

TEST(CariBarangProfiles, TheMarkerStartsWithAnEmptySearch) {
  EXPECT_EQ(cari_barang::keycari_awal(cari_barang::kAutoFokusCari), "");
  EXPECT_EQ(cari_barang::keycari_awal("mie"), "mie");
}

}  // namespace
