// The stock value report in mode "web", through the web gateway stand-in: an item's stock is that
// of all its branches together, and the serial and size rows carry their branch column.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "gateway_fixture.h"
#include "global/fonts.h"
#include "global/global.h"
#include "global/sql_columns.h"
#include "screens/pdf/lap_stok.h"
#include "support/pdf_check.h"
#include "support/test_env.h"

namespace {

// B1 has 1 and 1 in its own row but 5+2 in branch C1 and 3+0 in C2, so a report that read barang
// alone would show 2 where the branch sum shows 10. B2's 4 and 4 stand in barang with no branch
// row.
const char* kSeed = R"SQL(
INSERT INTO barang (kode, nama, kategori, hpp, harga_toko, toko, gudang, satuan, sn, stok_by_ukuran_warna, paket) VALUES
  ('B1', 'Kaos', 'PAKAIAN', 1000, 1500, 1, 1, 'PCS', 'True', 'True', 'False'),
  ('B2', 'Beras', 'SEMBAKO', 12000, 13000, 4, 4, 'KG', 'False', 'False', 'False');
INSERT INTO stok_di_cabang (kode, kd_barang, kd_cabang, toko, gudang) VALUES
  ('B1C1', 'B1', 'C1', 5, 2), ('B1C2', 'B1', 'C2', 3, 0);
INSERT INTO stok_per_ukuran_warna (kode_barang, ukuran, warna, toko, gudang, harga, kd_cabang) VALUES
  ('B1', 'M', 'Merah', 2, 1, 1500, 'C1');
INSERT INTO serialnumber (kd_barang, sn, lokasi, jenistrx, ukuran, warna, kd_cabang) VALUES
  ('B1', 'SNW-01', 'TOKO', 'PEMBELIAN', 'M', 'Merah', 'C1');
)SQL";

class LaporanWeb : public gatewaytest::GatewayTest {};

TEST_F(LaporanWeb, StockReportSumsEveryBranch) {
  registerBundleFonts(vrtest::bundle_dir() + "/assets");
  start("web", kSeed);
  const bool format = indonesian_number_format;
  // The expected totals group thousands with a comma, so the flag is off while the report is
  // built. It is a global, hence the old value is put back after the wait.
  indonesian_number_format = false;
  std::optional<HasilPdf> h;
  generateLapStok({select_query_barang("", "BARANG"), "barang.kode<>'' and barang.paket ='False'", "", "barang.nama"},
                  [&](const HasilPdf& r) { h = r; });
  // The report arrives through the callback, so the loop has to run until h is filled before
  // anything reads it.
  ASSERT_TRUE(vrtest::loop_until([&] { return h.has_value(); }, std::chrono::seconds(20)));
  indonesian_number_format = format;
  ASSERT_TRUE(h->ok) << h->error;
  const std::string text = vrtest::pdf_text(vrtest::save_pdf(h->bytes, "stock-web"));
  EXPECT_NE(text.find("Total stok : 10 "), std::string::npos) << text;  // 5 + 2 + 3; B2 has no branch stock
  // 10 pieces of B1 at its hpp of 1000; valued at harga_toko it would be 15,000.
  EXPECT_NE(text.find("Total saldo : 10,000"), std::string::npos) << text;
  EXPECT_EQ(vrtest::count_of(text, "SNW-01"), 1);
  EXPECT_EQ(vrtest::count_of(text, ">>Ukuran"), 1);
}

}  // namespace
