// The demo shop that ./run.sh loads sells in every mode: a cash sale at its main outlet, rung up
// by barcode and saved as the sale form saves it, through the relay (mode "mysql5") and the web
// gateway stand-in (mode "web"), takes its stock where the mode keeps it. Where an outlet holds no
// stock row for an item, the form reads its stock as 0 and says so.
#include <fstream>
#include <sstream>

#include "sale_fixture.h"

namespace gatewaytest {
namespace {

std::string demo() {
  std::ifstream in(vrtest::source_dir() + "/db/demo.sql");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class TokoDemo : public GatewayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    // the demo's cashier takes the fixture's password
    start(GetParam(), "delete from karyawan where kode='kasir';" + demo() +
                          "\nupdate karyawan set password=md5('ra\"ha\\\\sia\\'') where kode='kasir'");
    kode_cabang = web() ? "PST" : "";
  }
  bool web() const { return std::string(GetParam()) == "web"; }
  // the stock of an item where the mode keeps it: the main outlet's in mode "web"
  std::string stok(const std::string& barang) const {
    return vrtest::query_value(web() ? "select toko from stok_di_cabang where kd_barang='" + barang + "' and kd_cabang='PST'"
                                     : "select toko from barang where kode='" + barang + "'");
  }
  SetelanPenjualan setelan{false};  // negative stock forbidden, as the demo shop has it
};

TEST_P(TokoDemo, ACashSaleAtTheMainOutletIsSaved) {
  // two bags of rice and a packet of noodles, by their barcodes
  const std::string beras = stok("00000001"), mie = stok("00000012");
  auto m = buka_penjualan("[baru]");
  const std::string K = m->penjualan.kode;
  layar_penjualan::Layar l;
  pindai(*m, l, "8992761111113");
  pindai(*m, l, "8992761111113");
  pindai(*m, l, "8999999049010");
  ASSERT_EQ(m->listitempenjualan.size(), 2u);
  EXPECT_GT(m->stok_baris()[0].tersedia, 2);
  ASSERT_EQ(simpan_penjualan(*m, {"", "", ""}), "sukses");
  EXPECT_EQ(vrtest::query_value("select concat(lokasi_cabang,'|',lunas,'|',(select count(*) from itempenjualan i "
                                "where i.kode=p.kode)) from penjualan p where kode='" + K + "'"),
            std::string(web() ? "PST" : "") + "|True|2");
  EXPECT_EQ(stok("00000001"), double_to_string_english(std::stod(beras) - 2) + ".00");
  EXPECT_EQ(stok("00000012"), double_to_string_english(std::stod(mie) - 1) + ".00");
}

TEST_P(TokoDemo, AnItemWithoutAStockRowAtTheOutletReadsZero) {
  if (!web()) GTEST_SKIP() << "the MySQL modes keep no stock per outlet";
  vrtest::exec_sql("delete from stok_di_cabang where kd_barang='00000001' and kd_cabang='PST'");
  auto m = buka_penjualan("[baru]");
  const std::string K = m->penjualan.kode;
  layar_penjualan::Layar l;
  pindai(*m, l, "8992761111113");
  ASSERT_EQ(m->listitempenjualan.size(), 1u);
  EXPECT_EQ(m->stok_baris()[0].tersedia, 0);
  layar_penjualan::cek_stok_per_barang(*m, l, 0, "__QTY");
  EXPECT_EQ(layar_penjualan::teks_peringatan_stok(*m, l), "Beras Rojolele 5 kg, Stok yang tersedia = 0");
  // and the save is refused, naming it
  EXPECT_NE(simpan_penjualan(*m, {"", "", ""}).find("Beras Rojolele 5 kg, stok kosong"), std::string::npos);
  EXPECT_EQ(vrtest::query_value("select count(*) from penjualan where kode='" + K + "'"), "0");
}

INSTANTIATE_TEST_SUITE_P(Modes, TokoDemo, ::testing::Values("mysql5", "web"));

}  // namespace
}  // namespace gatewaytest
