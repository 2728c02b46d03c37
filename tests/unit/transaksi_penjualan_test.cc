// The sales list's rules without a window: the sales rows and their paid mark, the delete batch,
// the sale kinds it offers, the period and the sale setup statement.
#include <gtest/gtest.h>

#include "global/config.h"
#include "global/global.h"
#include "screens/datamaster/ChangeNotifier/jenis_penjualan.h"
#include "screens/transaksi/transaksi_penjualan.h"

namespace tp = transaksi_penjualan;

namespace {

// The identity fields are fixed, so a row differs only by the amount, the open balance and the
// shipping cost, passed in that order.
Penjualan sale(double jumlah, double piutang, double biayakirim) {
  Penjualan p;
  p.kode = "PJ-1";
  p.tanggal = "2024-05-02";
  p.jam = "10:11:12";
  p.nama_pelanggan = "Budi";
  p.operator_ = "kasir";
  p.jumlah = jumlah;
  p.piutang = piutang;
  p.biayakirim = biayakirim;
  return p;
}

}  // namespace

TEST(SalesRows, CellsFollowTheColumnsAndThePaidMarkFollowsTheOpenBalance) {
  // The number format is a process-wide switch, so it is set here before the comma-grouped texts
  // below are expected; it stays false afterwards.
  indonesian_number_format = false;
  const auto lunas = baris_grid(sale(250000, 0, 0));
  // A shorter row ends the test here, before the loop and the checks index cells up to 14.
  ASSERT_EQ(lunas.cells.size(), 15u);
  for (std::size_t i = 0; i < 15; ++i) EXPECT_EQ(lunas.cells[i].columnName, JenisPenjualan().kolom()[i].name) << i;
  EXPECT_EQ(lunas.cells[0].value, "PJ-1");
  EXPECT_EQ(lunas.cells[5].value, "250,000");
  EXPECT_EQ(lunas.cells[6].value, "250,000") << "all of it paid";
  EXPECT_EQ(lunas.cells[7].value, "Lunas ");
  EXPECT_EQ(lunas.cells[7].warna_tanda, WarnaTanda::hijau);
  EXPECT_EQ(lunas.cells[14].value, "") << "no shipping cost shows empty";

  // With 250000 sold and 150000 still open, 250000 - 150000 = 100000 is paid. Cell 7 then shows
  // the open balance in place of the paid word.
  const auto hutang = baris_grid(sale(250000, 150000, 12000));
  EXPECT_EQ(hutang.cells[6].value, "100,000") << "paid is the amount less the open balance";
  EXPECT_EQ(hutang.cells[7].value, "150,000");
  EXPECT_EQ(hutang.cells[7].warna_tanda, WarnaTanda::oranye);
  EXPECT_FALSE(hutang.cells[7].tanda.empty());
  EXPECT_EQ(hutang.cells[14].value, "12,000");
}

// One refused code makes the whole call throw, even when a good code stands before it.
TEST(SalesList, DeletingSeveralSalesIsOneBatchOfOneCommandEach) {
  EXPECT_EQ(tp::perintah_hapus({"A"}), "DELETE PENJUALAN_BARANG_ANGSUR#A");
  // Semicolons stand only between commands, with none at the end, and each code follows its own #.
  EXPECT_EQ(tp::perintah_hapus({"A", "B"}), "DELETE PENJUALAN_BARANG_ANGSUR#A;DELETE PENJUALAN_BARANG_ANGSUR#B");
  // A stored number that the command cannot carry is refused with a message, never sent.
  for (const char* kode : {"P;SELECT 1", "PJT-E1;update kas set saldo=0", "P'X", "P#1", "", "P\nQ"})
    EXPECT_THROW(tp::perintah_hapus({"A", kode}), std::exception) << kode;
}

TEST(SalesList, KindsFollowTheEnabledOptionalKinds) {
  const struct {
    bool partai, cabang, lain;
    std::vector<std::string> baru;
    bool banyak;
  } cases[] = {
      {false, false, false, {"PENJUALAN TOKO"}, false},
      {true, false, true, {"PENJUALAN TOKO", "PENJUALAN PARTAI", "PENJUALAN LAIN"}, true},
      {false, true, false, {"PENJUALAN TOKO", "PENJUALAN CABANG"}, true},
  };
  for (const auto& c : cases) {
    Konteks k;
    // Each case starts from a new Konteks and sets all three flags, so nothing carries over from
    // the case before.
    k.jual_partai = c.partai, k.jual_cabang = c.cabang, k.jual_lain = c.lain;
    EXPECT_EQ(tp::jenis_baru(k), c.baru);
    auto filter = c.baru;
    // The filter offers the same kinds in the same order, with the entry for all sales in front.
    filter.insert(filter.begin(), "SEMUA PENJUALAN");
    EXPECT_EQ(tp::jenis_filter(k), filter);
    EXPECT_EQ(tp::banyak_jenis(k), c.banyak);
  }
  // The entry for all sales is a filter choice and no kind of its own, so the form falls back to
  // the store kind; a real kind passes unchanged.
  EXPECT_EQ(tp::jenis_form("SEMUA PENJUALAN"), "PENJUALAN TOKO");
  EXPECT_EQ(tp::jenis_form("PENJUALAN LAIN"), "PENJUALAN LAIN");
}

TEST(SalesList, PeriodTextAndAnEndBeforeItsStartIsRefused) {
  const auto mulai = *tp::baca_tanggal("2024-05-01"), akhir = *tp::baca_tanggal("2024-05-31");
  EXPECT_EQ(tp::teks_periode(mulai, akhir), "01 May 2024 - 31 May 2024");
  EXPECT_EQ(tp::teks_periode(tp::tanpa_batas(), tp::tanpa_batas()), "Semua");
  EXPECT_EQ(tp::periksa_periode(mulai, akhir), "");
  // An open start has nothing for the end to come before, so it is accepted.
  EXPECT_EQ(tp::periksa_periode(tp::tanpa_batas(), akhir), "");
  EXPECT_NE(tp::periksa_periode(akhir, mulai).find("sebelum"), std::string::npos);
  // Refused in turn: no text, month 13, a character after a complete date, and day-first order.
  for (const char* salah : {"", "2024-13-01", "2024-05-01x", "01-05-2024"}) EXPECT_FALSE(tp::baca_tanggal(salah)) << salah;
}

TEST(SaleSetup, TheTwoRulesAreStoredAsTheirFixedWords) {
  // The second flag is stored inverted: true, selling below cost allowed, writes the protection as
  // 'Non Aktiv'.
  EXPECT_EQ(setup_penjualan::perintah_simpan(true, true),
            "update setup_perusahaan set stok_boleh_minus='True',proteksi_harga_jual='Non Aktiv'");
  EXPECT_EQ(setup_penjualan::perintah_simpan(false, false),
            "update setup_perusahaan set stok_boleh_minus='False',proteksi_harga_jual='Aktiv'");
  EXPECT_FALSE(setup_penjualan::boleh_dibawah_modal("Aktiv"));
  // Only the exact word "Aktiv" forbids it; an empty or differently cased value counts as allowed.
  for (const char* lain : {"Non Aktiv", "", "aktiv"}) EXPECT_TRUE(setup_penjualan::boleh_dibawah_modal(lain)) << lain;
}
