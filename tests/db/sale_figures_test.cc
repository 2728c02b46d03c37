// A sale's figures as the cashier typed them, stored and read back through the relay (mode
// "mysql5") and the web gateway stand-in (mode "web"), each against figures worked out by hand:
// discounts keep the unit they were typed in when the sale is opened and saved again, the header
// tax lands on the taxable lines only, the profit rows take the header discount's share as the
// sales report does, and a header discount above the sale or a tax outside 0 to 100 % is refused.
#include "global/global.h"
#include "global/login_values.h"
#include "sale_fixture.h"

namespace gatewaytest {
namespace {

namespace lp = layar_penjualan;

// T: taxable, U: untaxed.
const char* kFixture =
    "insert into barang (kode,nama,satuan,hpp,harga_toko,toko,sudah_ppn) values "
    "('U1','Gula','KG',20000,27500,100,'False'),('U2','Kopi','PCS',2600,20000,100,'False'),"
    "('T1','Sabun','PCS',30000,50000,100,'True');"
    "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values ('U1C01','U1','C01',100,0),"
    "('U2C01','U2','C01',100,0),('T1C01','T1','C01',100,0);"
    "insert into cabang (kode,nama) values ('C01','Pusat');";

class SaleFigures : public GatewayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  bool saved_minus = stok_boleh_minus, saved_ongkir = deteksi_ongkir_otomatis, saved_pajak = semua_barang_kena_pajak;

  void SetUp() override {
    start(GetParam(), kFixture);
    kode_cabang = std::string(GetParam()) == "web" ? "C01" : "";
    stok_boleh_minus = false;
    proteksi_harga_jual = "Non Aktiv";
    deteksi_ongkir_otomatis = false;
    semua_barang_kena_pajak = false;
  }
  void TearDown() override {
    kode_cabang = "";
    stok_boleh_minus = saved_minus;
    deteksi_ongkir_otomatis = saved_ongkir;
    semua_barang_kena_pajak = saved_pajak;
    GatewayTest::TearDown();
  }

  // The item as the item search hands it over.
  static Barang barang(const std::string& kode) {
    const auto r = vrtest::query_sql("select nama,harga_toko,hpp,sudah_ppn,toko from barang where kode='" + kode + "'");
    Barang b;
    b.kode = kode, b.nama = r[0][0], b.satuan = "PCS", b.harga_toko = std::stod(r[0][1]), b.hpp = std::stod(r[0][2]);
    b.sudah_ppn = r[0][3] == "True", b.toko = std::stod(r[0][4]);
    return b;
  }

  static void jual(TambahPenjualanChangeNotifier& m, lp::Layar& l, const std::string& kode, const char* qty) {
    lp::tambah_barang(m, l, barang(kode), kPenjualanToko);
    ASSERT_EQ(lp::ganti_qty(m, l, static_cast<int>(m.listitempenjualan.size()) - 1, qty), "");
  }

  static std::string simpan(TambahPenjualanChangeNotifier& m, const lp::Layar& l) {
    return simpan_penjualan(m, {l.nama_pelanggan, l.biaya_kirim, l.alamat_pengiriman});
  }

  // Opens the stored sale `kode` as the sale list does.
  static std::unique_ptr<TambahPenjualanChangeNotifier> buka_lagi(const std::string& kode, lp::Layar& l) {
    auto m = buka_penjualan(kode);
    BiayaPengirimanChangeNotifier ongkir;
    lp::siapkan(*m, l, ongkir, false, std::nullopt, {});
    return m;
  }

  static vrtest::Rows q(const std::string& sql) { return vrtest::query_sql(sql); }
};

TEST_P(SaleFigures, DiscountsReopenInTheUnitTheyWereTypedIn) {
  // Rp 1,000 off a line of 27,500 (3.64 %), and Rp 5,000 off a sale of 50,000 (a whole 10 %)
  lp::Layar l;
  auto m = buka_penjualan("[baru]");
  const std::string K = m->penjualan.kode;
  jual(*m, l, "U1", "1");
  ASSERT_EQ(lp::ganti_diskon_rupiah(*m, l, 0, "1000"), "");
  jual(*m, l, "U2", "1");
  ASSERT_EQ(lp::ganti_harga(*m, l, 1, "23500"), "");  // 26,500 + 23,500 = 50,000
  ASSERT_EQ(lp::ganti_diskon_global_rupiah(*m, l, "5000"), "");
  ASSERT_DOUBLE_EQ(m->penjualan.jumlah, 45000);
  ASSERT_EQ(simpan(*m, l), "sukses");
  EXPECT_EQ(q("select tipe_diskon,diskon_rupiah from itempenjualan where kode='" + K + "' order by id"),
            (vrtest::Rows{{"RUPIAH", "1000.00"}, {"PERSEN", "0.00"}}));
  EXPECT_EQ(q("select tipe_diskon,diskon,diskon_rupiah from penjualan where kode='" + K + "'"),
            (vrtest::Rows{{"RUPIAH", "10.00", "5000.00"}}));

  // opened again, the first line touched and the second sold twice: both discounts stay as typed
  lp::Layar l2;
  auto e = buka_lagi(K, l2);
  EXPECT_EQ(e->listitempenjualan[0].jenis_diskon, "RUPIAH");
  EXPECT_EQ(e->tipe_diskon_global, "RUPIAH");
  ASSERT_EQ(lp::ganti_qty(*e, l2, 0, "1"), "");
  ASSERT_EQ(lp::ganti_qty(*e, l2, 1, "2"), "");
  // 26,500 + 47,000 - 5,000
  EXPECT_DOUBLE_EQ(e->penjualan.jumlah, 68500);
  ASSERT_EQ(simpan(*e, l2), "sukses");
  EXPECT_EQ(q("select diskon_rupiah,subtotal from itempenjualan where kode='" + K + "' order by id"),
            (vrtest::Rows{{"1000.00", "26500.00"}, {"0.00", "47000.00"}}));
  EXPECT_EQ(q("select diskon_rupiah,jumlah from penjualan where kode='" + K + "'"),
            (vrtest::Rows{{"5000.00", "68500.00"}}));
  EXPECT_EQ(vrtest::query_value("select saldo from kas where kode='KAS'"), "68500.00");
}

TEST_P(SaleFigures, TheHeaderTaxLandsOnTheTaxableLinesOnly) {
  struct Case {
    const char* nama;
    std::vector<std::pair<const char*, const char*>> baris;  // item, quantity
    bool semua_kena_pajak;
    const char* tax_rupiah;
    const char* jumlah;
    const char* detail_tax;  // per line, in order
  } cases[] = {
      // 27,500 of untaxed goods at 10 %: no tax on any line, none on the sale
      {"untaxed only", {{"U1", "1"}}, false, "0.00", "27500.00", "0.00"},
      // 27,500 untaxed and 50,000 taxable: 10 % of 50,000, on the soap
      {"mixed", {{"U1", "1"}, {"T1", "1"}}, false, "5000.00", "82500.00", "0.00,5000.00"},
      // the company taxes every item: 10 % of 77,500, shared by weight
      {"every item taxed", {{"U1", "1"}, {"T1", "1"}}, true, "7750.00", "85250.00", "2750.00,5000.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nama);
    semua_barang_kena_pajak = c.semua_kena_pajak;
    lp::Layar l;
    auto m = buka_penjualan("[baru]");
    const std::string K = m->penjualan.kode;
    for (const auto& [kode, qty] : c.baris) jual(*m, l, kode, qty);
    lp::ganti_tax(*m, l, "10");
    ASSERT_EQ(simpan(*m, l), "sukses");
    EXPECT_EQ(q("select tax_rupiah,jumlah from penjualan where kode='" + K + "'"),
              (vrtest::Rows{{c.tax_rupiah, c.jumlah}}));
    EXPECT_EQ(vrtest::query_value("select group_concat(detail_tax order by id) from itempenjualan where kode='" + K + "'"),
              c.detail_tax);
  }
}

TEST_P(SaleFigures, TheProfitRowsTakeTheHeaderDiscountAsTheSalesReportDoes) {
  // 2 x 20,000 at a cost of 2,600 each, Rp 4,000 off the sale: 40,000 - 4,000 - 5,200 = 30,800
  lp::Layar l;
  auto m = buka_penjualan("[baru]");
  const std::string K = m->penjualan.kode;
  jual(*m, l, "U2", "2");
  ASSERT_EQ(lp::ganti_diskon_global_rupiah(*m, l, "4000"), "");
  ASSERT_EQ(simpan(*m, l), "sukses");
  EXPECT_EQ(q("select penjualan,hpp,diskon,labarugi from labarugi where kode='" + K + "'"),
            (vrtest::Rows{{"40000.00", "5200.00", "4000.00", "30800.00"}}));
  // the sales report's profit of the same sale
  EXPECT_DOUBLE_EQ(std::stod(vrtest::query_value("select sum(qty_terima*harga-(detail_disc_global+diskon_rupiah)-"
                                                "modal) from itempenjualan where kode='" + K + "'")),
                   30800);
}

TEST_P(SaleFigures, AHeaderDiscountAboveTheSaleIsRefused) {
  lp::Layar l;
  auto m = buka_penjualan("[baru]");
  jual(*m, l, "U2", "1");
  const std::string sebelum = keadaan();
  // 150 % (a typo for 15) and Rp 25,000 on 20,000: neither is taken
  EXPECT_EQ(lp::ganti_diskon_global_persen(*m, l, "150"), "Diskon paling banyak 100%");
  EXPECT_NE(lp::ganti_diskon_global_rupiah(*m, l, "25000"), "");
  EXPECT_DOUBLE_EQ(m->penjualan.jumlah, 20000);
  // however it got there, the save refuses a discount above the lines
  m->tipe_diskon_global = "RUPIAH";
  m->penjualan.diskon_rupiah = 25000;
  m->kalkulasikan(-1);
  EXPECT_EQ(simpan(*m, l).rfind("Error: Diskon (", 0), 0u);
  EXPECT_EQ(keadaan(), sebelum);

  // the tax likewise: 0 to 100 % in the form, and again in the save's own checks; a shipping cost
  // the number format does not read is the save's refusal too
  m->penjualan.diskon_rupiah = 0;
  m->kalkulasikan(-1);
  for (const char* pajak : {"-11", "150"}) EXPECT_NE(lp::ganti_tax(*m, l, pajak), "") << pajak;
  EXPECT_DOUBLE_EQ(m->penjualan.jumlah, 20000);
  for (double pajak : {-11.0, 150.0}) {
    m->ppn_persen = pajak;
    m->kalkulasikan(-1);
    EXPECT_EQ(simpan(*m, l), "Error: Pajak harus 0 sampai 100%") << pajak;
    EXPECT_EQ(keadaan(), sebelum);
  }
  m->ppn_persen = 0;
  m->kalkulasikan(-1);
  EXPECT_EQ(simpan_penjualan(*m, {"", "1.500", ""}).rfind("Error: Biaya Kirim salah tulis", 0), 0u);
  EXPECT_EQ(keadaan(), sebelum);
}

INSTANTIATE_TEST_SUITE_P(Modes, SaleFigures, ::testing::Values("mysql5", "web"));

}  // namespace
}  // namespace gatewaytest
