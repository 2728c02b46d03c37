// The month's profit on the dashboard and the sales, profit and purchase reports read the rupiah
// amounts a document stored, never a figure worked out again from a rounded percent: sales and
// purchases saved from the forms' own state, through the relay (mode "mysql5") and the web gateway
// stand-in (mode "web"), against figures worked out by hand.
#include <optional>
#include <regex>

#include "global/fonts.h"
#include "global/global.h"
#include "sale_fixture.h"
#include "screens/dashboard/dashboard_change_notifier.h"
#include "screens/laporan/laporan.h"
#include "screens/laporan/laporan_pembelian.h"
#include "screens/laporan/laporan_penjualan.h"
#include "screens/transaksi/pengiriman/biaya_pengiriman_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_pembelian_change_notifier.h"
#include "screens/transaksi/simpan_pembelian.h"
#include "support/pdf_check.h"
#include "support/simpan_dokumen.h"

namespace gatewaytest {
namespace {

namespace lp = layar_penjualan;

// T is taxed, the others are not.
const char* kFixture =
    "insert into barang (kode,nama,satuan,hpp,harga_toko,toko,sudah_ppn) values "
    "('A','Beras','SAK',100000,147500,100,'False'),('M','Motor','PCS',8000000,10000000,10,'False'),"
    "('T','Sabun','PCS',30000,50000,100,'True');"
    "insert into cabang (kode,nama) values ('C01','Pusat');"
    "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values "
    "('AC01','A','C01',100,0),('MC01','M','C01',10,0),('TC01','T','C01',100,0);"
    "insert into supplier (kode,nama) values ('S1','Toko Sumber');";

struct Baris {
  const char* kode;
  const char* qty;
  const char* diskon_persen;  // the line's discount as typed, "" for none
};

// A sale as the cashier types it: its lines, the header discount in rupiah and the tax rate.
struct Kasus {
  const char* nama;
  std::vector<Baris> baris;
  const char* diskon_rupiah;
  const char* pajak;
  // stored: the header's percent (rounded to two decimals), its discount and total
  const char* diskon, * tersimpan_diskon_rupiah, * jumlah;
  double laba;  // lines less every discount less cost
};

// Rp 1,500 off 147,500 is 1.0169 %, stored as 1.02: counted again from that it would be 1,504.50.
// Rp 1,450 off 10,000,000 is stored as 0.01 % (1,000), and Rp 400 as 0.00 %, as if there were none.
// Two lines with Rp 1,000 off share it 404.04 : 595.96 by their subtotals; the 11 % tax on the
// soap's part, 99,595.96, is 10,955.56 and no profit. A line 7 % off, then Rp 1,000 off the sale
// (0.72 %, which would count 1,004.40).
const Kasus kKasus[] = {
    {"147,500 less Rp 1,500", {{"A", "1", ""}}, "1500", "", "1.02", "1500.00", "146000.00", 46000},
    {"10,000,000 less Rp 1,450", {{"M", "1", ""}}, "1450", "", "0.01", "1450.00", "9998550.00", 1998550},
    {"10,000,000 less Rp 400", {{"M", "1", ""}}, "400", "", "0.00", "400.00", "9999600.00", 1999600},
    {"two lines less Rp 1,000, 11 % tax on the soap",
     {{"T", "2", ""}, {"A", "1", ""}}, "1000", "11", "0.40", "1000.00", "257455.56", 86500},
    {"a line 7 % off, then Rp 1,000 off the sale", {{"T", "3", "7"}}, "1000", "", "0.72", "1000.00", "138500.00",
     48500},
};

std::string rp(double v) { return double_to_string_formatted(v); }
// Whether a line of `teks` holds `s`, its blanks standing for any run of blanks (pdftotext lays
// cells apart).
bool ada(const std::string& teks, const std::string& s) { return std::regex_search(teks, std::regex(vrtest::pola(s))); }

class LabaTersimpan : public GatewayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  static void SetUpTestSuite() { registerBundleFonts(vrtest::bundle_dir() + "/assets"); }

  void SetUp() override {
    web_ = std::string(GetParam()) == "web";
    setelan_.emplace(web_);
    semua_barang_kena_pajak = false;
    start(GetParam(), kFixture);
  }
  void TearDown() override {
    semua_barang_kena_pajak = saved_pajak_;
    setelan_.reset();
    GatewayTest::TearDown();
  }

  static Barang barang(const std::string& kode) { return barang_tersimpan(kode); }

  // Saves the case's sale as the sale form does; its number.
  static std::string jual(const Kasus& c) {
    lp::Layar l;
    auto m = buka_penjualan("[baru]");
    const std::string K = m->penjualan.kode;
    for (const Baris& b : c.baris) {
      lp::tambah_barang(*m, l, barang(b.kode), kPenjualanToko);
      const int i = static_cast<int>(m->listitempenjualan.size()) - 1;
      EXPECT_EQ(lp::ganti_qty(*m, l, i, b.qty), "");
      if (*b.diskon_persen) {
        EXPECT_EQ(lp::ganti_diskon_persen(*m, l, i, b.diskon_persen), "");
      }
    }
    EXPECT_EQ(lp::ganti_diskon_global_rupiah(*m, l, c.diskon_rupiah), "");
    if (*c.pajak) {
      EXPECT_EQ(lp::ganti_tax(*m, l, c.pajak), "");
    }
    EXPECT_EQ(simpan_penjualan(*m, {l.nama_pelanggan, l.biaya_kirim, l.alamat_pengiriman}), "sukses");
    return K;
  }

  static HasilPdf buat(const laporan::Permintaan& p) {
    std::optional<HasilPdf> hasil;
    buat_laporan(p, [&](const HasilPdf& h) { hasil = h; });
    EXPECT_TRUE(vrtest::loop_until([&] { return hasil.has_value(); }, std::chrono::seconds(30)));
    if (hasil && !hasil->ok) ADD_FAILURE() << hasil->error;
    return hasil.value_or(HasilPdf{});
  }
  // The document's text; its first page is kept as a picture too.
  static std::string teks_pdf(const HasilPdf& h, const std::string& nama) {
    if (!h.ok) return "";
    const std::string path = vrtest::save_pdf(h.bytes, nama);
    vrtest::pdf_png(path, 1, nama);
    return vrtest::pdf_text(path);
  }

  // A report's choices over every date (and, in mode "web", every branch).
  static PilihanLaporan semua(const SetelanLaporan& s) {
    std::tm now{};
    now.tm_year = 126, now.tm_mon = 0, now.tm_mday = 10;
    PilihanLaporan p = pilihan_awal(s, now);
    p.tanggal_awal = p.tanggal_akhir = laporan::kSemuaTanggal;
    p.kode_cabang = "SEMUA";
    return p;
  }

  bool web_ = false;
  bool saved_pajak_ = semua_barang_kena_pajak;
  std::optional<SetelanPenjualan> setelan_;
};

TEST_P(LabaTersimpan, TheDashboardAndTheProfitReportCountTheStoredDiscounts) {
  std::vector<std::string> faktur;
  double laba = 0;
  for (const Kasus& c : kKasus) {
    SCOPED_TRACE(c.nama);
    faktur.push_back(jual(c));
    laba += c.laba;
    EXPECT_EQ(vrtest::query_sql("select diskon,diskon_rupiah,jumlah from penjualan where kode='" + faktur.back() + "'"),
              (vrtest::Rows{{c.diskon, c.tersimpan_diskon_rupiah, c.jumlah}}));
  }

  // the dashboard of the sales' month
  const std::string tanggal = vrtest::query_value("select max(tanggal) from penjualan");
  std::tm bulan{};
  bulan.tm_year = std::stoi(tanggal.substr(0, 4)) - 1900, bulan.tm_mon = std::stoi(tanggal.substr(5, 2)) - 1;
  bulan.tm_mday = std::stoi(tanggal.substr(8, 2));
  DashboardChangeNotifier d([](const std::string& e, ServerReply done) { sendtoServer(e, false, std::move(done)); },
                            bulan, HakDashboard::semua());
  ASSERT_TRUE(vrtest::loop_until([&] { return !d.isLoading; }, std::chrono::seconds(30)));
  ASSERT_EQ(d.pesan_gagal, "");
  EXPECT_NEAR(d.laba_bulan_ini, laba, 0.001);
  // and the month's profit rows add up to the same
  EXPECT_NEAR(std::stod(vrtest::query_value("select sum(labarugi) from (" +
                                            DashboardChangeNotifier::sql_labarugi(begin_day(bulan), last_day(bulan)) +
                                            ") as vir")),
              laba, 0.001);

  // the profit report: a line per sale with its profit, and the same total as the dashboard
  PilihanLaporan p = semua(setelan_laporan_penjualan({}, {}));
  const std::string nama = std::string("laba-tersimpan-") + GetParam();
  const std::string untung = teks_pdf(buat({"Laporan Penjualan + Laba", query_penjualan(p, web_), "Faktur", false}), nama);
  for (std::size_t i = 0; i < faktur.size(); ++i)
    EXPECT_TRUE(std::regex_search(untung, std::regex(faktur[i] + "[^\n]*\\s" + rp(kKasus[i].laba) + "\\s*(\n|$)")))
        << kKasus[i].nama << "\n" << untung;
  EXPECT_TRUE(ada(untung, "Labarugi : " + rp(laba))) << untung;

  // the sales report: the stored discounts, the stored tax, and the sales' stored totals
  p.detail = true;
  const std::string jual = teks_pdf(buat({"Laporan Penjualan", query_penjualan(p, web_), "Faktur", true}),
                                    std::string("penjualan-tersimpan-") + GetParam());
  // the two lines' stored shares of Rp 1,000 and of the tax, each on its line
  EXPECT_TRUE(ada(jual, "Sabun 2 PCS 50,000 404.04 10,955.56 110,551.52")) << jual;
  EXPECT_TRUE(ada(jual, "Beras 1 SAK 147,500 595.96 0 146,904.04")) << jual;
  EXPECT_TRUE(ada(jual, "Total Diskon : " + rp(15850))) << jual;  // 5,350 off the sales, 10,500 off the line
  EXPECT_TRUE(ada(jual, "Total Tax : " + rp(10955.56))) << jual;
  EXPECT_TRUE(ada(jual, "GrandTotal : " + rp(std::stod(vrtest::query_value("select sum(jumlah) from penjualan"))))) << jual;
}

// A package line costs what its components cost as they leave stock, at their stored cost when the
// sale is saved (not the package item's own cost, 0 for a package made in the package editor, nor
// the cost the form read when the package was scanned): "Paket Sarapan Hemat" at 35,000 of two
// portions of rice at 8,000 and three eggs at 2,200 costs 22,600 and earns 12,400. A sale written
// again keeps that cost for the package it had and costs the one it adds at the cost stored then.
TEST_P(LabaTersimpan, APackageLineCostsItsComponentsAsTheyLeaveStock) {
  vrtest::exec_sql(
      "insert into barang (kode,kode_barcode,nama,satuan,hpp,harga_toko,toko,sudah_ppn,paket) values "
      "('N','','Nasi','PORSI',7000,10000,50,'False','False'),('E','','Telur','BUTIR',2200,3000,50,'False','False'),"
      "('PS','777','Paket Sarapan Hemat','PAKET',0,35000,0,'False','True');"
      "insert into item_barang (kode,kode_barang,nama_barang,satuan,qty) values "
      "('PS','N','Nasi','PCS',2),('PS','E','Telur','PCS',3);"
      "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values "
      "('NC01','N','C01',50,0),('EC01','E','C01',50,0),('PSC01','PS','C01',0,0)");
  auto m = buka_penjualan("[baru]");
  lp::Layar l;
  pindai(*m, l, "777");
  const std::string K = m->penjualan.kode;
  vrtest::exec_sql("update barang set hpp=8000 where kode='N'");  // after the package was scanned
  ASSERT_EQ(simpan_penjualan(*m, {l.nama_pelanggan, l.biaya_kirim, l.alamat_pengiriman}), "sukses");

  const std::string tanggal = vrtest::query_value("select tanggal from penjualan where kode='" + K + "'");
  std::tm bulan{};
  bulan.tm_year = std::stoi(tanggal.substr(0, 4)) - 1900, bulan.tm_mon = std::stoi(tanggal.substr(5, 2)) - 1;
  bulan.tm_mday = std::stoi(tanggal.substr(8, 2));
  const auto stok = [] {
    return vrtest::query_value("select group_concat(kode,'=',toko order by kode) from barang where kode in ('N','E')") +
           " " + vrtest::query_value("select group_concat(kd_barang,'=',toko order by kd_barang) from stok_di_cabang "
                                     "where kd_barang in ('N','E')");
  };
  const auto tersimpan = [&] {
    return vrtest::query_sql("select i.qty,i.hpp,l.hpp,l.labarugi from itempenjualan i join labarugi l on "
                             "l.kode=i.kode and l.kode_barang=i.kode_barang where i.kode='" + K + "'");
  };
  // the month's profit on the dashboard, and the invoice's line and the totals of the profit report
  const auto laba = [&](double modal, double untung, const std::string& nama) {
    DashboardChangeNotifier d([](const std::string& e, ServerReply done) { sendtoServer(e, false, std::move(done)); },
                              bulan, HakDashboard::semua());
    ASSERT_TRUE(vrtest::loop_until([&] { return !d.isLoading; }, std::chrono::seconds(30)));
    ASSERT_EQ(d.pesan_gagal, "");
    EXPECT_NEAR(d.laba_bulan_ini, untung, 0.001);
    const PilihanLaporan p = semua(setelan_laporan_penjualan({}, {}));
    const std::string t = teks_pdf(buat({"Laporan Penjualan + Laba", query_penjualan(p, web_), "Faktur", false}),
                                   nama + "-" + GetParam());
    EXPECT_TRUE(std::regex_search(t, std::regex(K + "[^\\n]*\\s" + rp(untung) + "\\s*(\\n|$)"))) << t;
    EXPECT_TRUE(ada(t, "Total Modal : " + rp(modal) + " Labarugi : " + rp(untung))) << t;
  };

  EXPECT_EQ(tersimpan(), (vrtest::Rows{{"1.00", "22600.00", "22600.00", "12400.00"}}));
  EXPECT_EQ(stok(), web_ ? "E=47.00,N=48.00 E=47.00,N=48.00" : "E=47.00,N=48.00 E=50.00,N=50.00");
  laba(22600, 12400, "laba-paket");

  // written again with two packages, once an egg costs 2,300: 22,600 + 16,000 + 6,900 = 45,500
  vrtest::exec_sql("update barang set hpp=2300 where kode='E'");
  lp::Layar le;
  auto e = buka_penjualan(K);
  BiayaPengirimanChangeNotifier ongkir;
  lp::siapkan(*e, le, ongkir, false, std::nullopt, {});
  ASSERT_EQ(lp::ganti_qty(*e, le, 0, "2"), "");
  ASSERT_EQ(simpan_penjualan(*e, {le.nama_pelanggan, le.biaya_kirim, le.alamat_pengiriman}), "sukses");
  EXPECT_EQ(tersimpan(), (vrtest::Rows{{"2.00", "22750.00", "45500.00", "24500.00"}}));
  EXPECT_EQ(stok(), web_ ? "E=44.00,N=46.00 E=44.00,N=46.00" : "E=44.00,N=46.00 E=50.00,N=50.00");
  laba(45500, 24500, "laba-paket-diubah");
}

// A purchase stores its discount only as a percent beside its total: the report takes the discount
// from the stored total, so Rp 1,500 off 147,500 (1.02 %) is 1,500, and its 11 % tax 16,060.
TEST_P(LabaTersimpan, ThePurchaseReportTakesTheDiscountFromTheStoredTotal) {
  struct Beli {
    const char* kode, * diskon_rupiah, * pajak, * diskon, * jumlah;
  } beli[] = {{"A", "1500", "11", "1.02", "162060.00"}, {"M", "1450", "0", "0.01", "9998550.00"}};
  for (const Beli& b : beli) {
    SCOPED_TRACE(b.kode);
    TambahPembelianChangeNotifier m;
    ASSERT_TRUE(vrtest::loop_until([&] { return !m.isLoading(); }, std::chrono::seconds(20)));
    const std::string K = m.kode();
    Supplier s;
    s.kode = "S1", s.nama = "Toko Sumber";
    m.pilih_supplier(s);
    m.pembayaran = "1 Minggu";
    Barang x = barang(b.kode);
    x.hpp = x.harga_toko;  // bought at the shelf price, for round figures
    m.tambah_barang(x);
    ASSERT_EQ(m.ganti_qty(0, "1"), "");
    ASSERT_EQ(m.ganti_diskon_global_rupiah(b.diskon_rupiah), "");
    ASSERT_EQ(m.ganti_pajak(b.pajak), "");
    ASSERT_EQ(vrtest::simpan_dokumen(m, {web_, web_ ? "C01" : "", "kasir", "2026-05-02"}, m.sender()), "");
    EXPECT_EQ(vrtest::query_sql("select diskon,jumlah from pembelian where kode='" + K + "'"),
              (vrtest::Rows{{b.diskon, b.jumlah}}));
  }
  PilihanLaporan p = semua(setelan_laporan_pembelian({}, {}));
  const std::string t = teks_pdf(buat({"Laporan Pembelian", query_pembelian(p, web_), "Faktur", false}),
                                 std::string("pembelian-tersimpan-") + GetParam());
  for (const std::string& s : {"Total Diskon : " + rp(2950), "Total Tax : " + rp(16060), "GrandTotal : " + rp(10160610)})
    EXPECT_TRUE(ada(t, s)) << s << "\n" << t;
}

INSTANTIATE_TEST_SUITE_P(Modes, LabaTersimpan, ::testing::Values("mysql5", "web"));

}  // namespace
}  // namespace gatewaytest
