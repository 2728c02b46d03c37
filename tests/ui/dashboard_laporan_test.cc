// The dashboard against the reports it stands for, in a window, through the relay (mode "mysql5")
// and the web gateway stand-in (mode "web"), on a shop whose documents went through their own
// roads: customers' and suppliers' opening balances imported from a sheet and saved in their
// editors; sales with shipping, line and header discounts and tax, cash and on credit, one of last
// month; a return; purchases with a discount, tax and shipping, cash and on credit; receipts and
// payments, also of the opening balances; other income and expenses. Each figure equals the
// report it stands for (its PDF, or its query's rows where the figure is a part of them), or the
// SQL where the shop has no report of it; where a figure and its report differ by design, the
// difference is named in a table of its own. The opening documents count among the receivables
// and payables only, never as the day's sales, purchases or income.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "db/sale_fixture.h"
#include "global/fonts.h"
#include "global/global.h"
#include "global/theme_view.h"
#include "import-data/import_xls_change_notifier.h"
#include "screens/dashboard/dashboard_view.h"
#include "screens/datamaster/ModalRoute/tambah_pelanggan.h"
#include "screens/datamaster/ModalRoute/tambah_supplier.h"
#include "screens/laporan/laporan.h"
#include "screens/laporan/laporan_hutang.h"
#include "screens/laporan/laporan_pembelian.h"
#include "screens/laporan/laporan_pengeluaran.h"
#include "screens/laporan/laporan_penjualan.h"
#include "screens/transaksi/ChangeNotifier/tambah_hutang_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_pembelian_change_notifier.h"
#include "screens/transaksi/ModalRoute/buku_kas.h"
#include "support/pdf_check.h"
#include "support/simpan_dokumen.h"
#include "support/test_env.h"
#include "support/ui_harness_view.h"
#include "support/xlsx_fixture.h"

namespace gatewaytest {
namespace {

namespace lp = layar_penjualan;
using std::chrono::seconds;

// Sugar at 13,500 a kg, untaxed; soap at 50,000, taxed; in stock at the shop and at outlet C01.
const char* kFixture =
    "insert into barang (kode,nama,satuan,hpp,harga_toko,toko,gudang,sudah_ppn) values "
    "('U1','Gula','KG',10000,13500,100,0,'False'),('T1','Sabun','PCS',30000,50000,100,0,'True');"
    "insert into cabang (kode,nama) values ('C01','Pusat');"
    "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values "
    "('U1C01','U1','C01',100,0),('T1C01','T1','C01',100,0);"
    "insert into pelanggan (kode,nama) values ('C1','Budi');"
    "insert into supplier (kode,nama) values ('S1','Toko Sumber');"
    "insert into biaya (kode,nama) values ('BY1','Listrik');"
    "update kas set saldo=1000000 where kode='KAS';";

// Two customers owing 850,000.50 and two suppliers owed 915,000.25 between them.
const vrtest::Lembar kPelanggan = {
    {"KODE", "NAMA", "SALDO_PIUTANG"}, {"P1", "Toko Ani", "425000.25"}, {"P2", "Toko Beni", "425000.25"}};
const vrtest::Lembar kSupplier = {
    {"KODE", "NAMA", "SALDO_PIUTANG"}, {"S2", "CV Maju", "457500.10"}, {"S3", "UD Bumi", "457500.15"}};

std::tm sekarang() {
  std::time_t t = std::time(nullptr);
  std::tm now{};
  localtime_r(&t, &now);
  return now;
}

// A figure of a report's footer ("GrandTotal : 1,234.50"), as the shop reads it.
double angka_footer(const std::string& teks, const std::string& label) {
  std::smatch m;
  if (!std::regex_search(teks, m, std::regex(std::regex_replace(label, std::regex("[.+/]"), "\\$&") + "(-?[0-9][0-9,]*(\\.[0-9]+)?)")))
    return -1e18;
  return std::stod(std::regex_replace(m[1].str(), std::regex(","), ""));
}

double angka_sql(const std::string& sql) {
  const std::string v = vrtest::query_value(sql);
  return v == "<NULL>" || v.empty() ? 0 : std::stod(v);
}
double angka_sel(const std::string& s) { return s == "<NULL>" || s.empty() ? 0 : std::stod(s); }

class DashboardLaporan : public UjiModePenjualan {
 protected:
  DashboardLaporan() : UjiModePenjualan(kFixture) {}
  static void SetUpTestSuite() { registerBundleFonts(vrtest::bundle_dir() + "/assets"); }
  void SetUp() override {
    UjiModePenjualan::SetUp();
    semua_barang_kena_pajak = false;
  }
  void TearDown() override {
    semua_barang_kena_pajak = saved_pajak_;
    UjiModePenjualan::TearDown();
  }

  // The import of `lembar` into `kind` as its screen runs it: "title: text" of its last dialog.
  std::string impor(const std::string& kind, const vrtest::Lembar& lembar) {
    Import_XlsChangeNotifier n(kind);
    std::string error = "<pending>";
    n.baca_file(vrtest::tulis_xlsx(dir_, lembar, kind + ".xlsx", {2}), [&](const std::string& e) { error = e; });
    EXPECT_TRUE(vrtest::loop_until([&] { return !n.isLoading; }, seconds(20)));
    EXPECT_TRUE(n.fileopened) << error;
    std::string pesan;
    n.importdata([&](const std::string& t, const std::string& x) { pesan = t + ": " + x; });
    EXPECT_TRUE(vrtest::loop_until([&] { return !pesan.empty(); }, seconds(30)));
    return pesan;
  }

  struct Baris {
    const char* kode, * qty, * diskon;  // item, quantity, rupiah off the line ("" for none)
  };
  // A sale as the till saves it: its lines, rupiah off the whole sale, tax rate and shipping as
  // typed ("" for none); on credit to C1 for a term other than "Cash". Its number.
  std::string jual(const std::vector<Baris>& baris, const char* diskon, const char* pajak, const char* ongkir,
                   const char* cara_bayar = "Cash") {
    lp::Layar l;
    auto m = buka_penjualan("[baru]");
    if (std::string(cara_bayar) != "Cash") {
      Pelanggan c;
      c.kode = "C1", c.nama = "Budi";
      lp::input_pelanggan_ke_penjualan(*m, l, c);
      m->penjualan.cara_bayar = cara_bayar;
    }
    for (const Baris& b : baris) {
      lp::tambah_barang(*m, l, barang_tersimpan(b.kode), kPenjualanToko);
      const int i = static_cast<int>(m->listitempenjualan.size()) - 1;
      EXPECT_EQ(lp::ganti_qty(*m, l, i, b.qty), "");
      if (*b.diskon) {
        EXPECT_EQ(lp::ganti_diskon_rupiah(*m, l, i, b.diskon), "");
      }
    }
    if (*diskon) {
      EXPECT_EQ(lp::ganti_diskon_global_rupiah(*m, l, diskon), "");
    }
    if (*pajak) {
      EXPECT_EQ(lp::ganti_tax(*m, l, pajak), "");
    }
    if (*ongkir) {
      EXPECT_EQ(lp::ganti_biaya_kirim(*m, l, ongkir), "");
    }
    EXPECT_EQ(simpan_penjualan(*m, {l.nama_pelanggan, l.biaya_kirim, l.alamat_pengiriman}), "sukses");
    return m->penjualan.kode;
  }

  // A purchase as its form saves it; its number.
  std::string beli(const char* kode, const char* qty, const char* diskon, const char* pajak, const char* ongkir,
                   const char* pembayaran) {
    TambahPembelianChangeNotifier m;
    EXPECT_TRUE(vrtest::loop_until([&] { return !m.isLoading(); }, seconds(20)));
    Supplier s;
    s.kode = "S1", s.nama = "Toko Sumber";
    m.pilih_supplier(s);
    m.pembayaran = pembayaran;
    m.tambah_barang(barang_tersimpan(kode));
    EXPECT_EQ(m.ganti_qty(0, qty), "");
    if (*diskon) {
      EXPECT_EQ(m.ganti_diskon_global_rupiah(diskon), "");
    }
    if (*pajak) {
      EXPECT_EQ(m.ganti_pajak(pajak), "");
    }
    m.biayakirim = ongkir;
    EXPECT_EQ(vrtest::simpan_dokumen(m, {web(), web() ? "C01" : "", "kasir", tanggal_sekarang()}, m.sender()), "");
    return m.kode();
  }

  // A receipt ("piutang") or payment ("hutang") of `jumlah` from or to `pihak` on document `kode`.
  void bayar(const char* mode, const std::string& pihak, const std::string& kode, const char* jumlah) {
    TambahHutangChangeNotifier m(mode, "[baru]");
    ASSERT_TRUE(vrtest::loop_until([&] { return !m.isLoading(); }, seconds(20)));
    m.pilih_pihak({pihak, "", "", "", ""});
    if (m.mode_hutang()) {
      Pembelian p;
      p.kode = kode, p.tanggal = tanggal_sekarang(), p.hutang = 1e9;
      m.input_ke_itemhutang(p);
    } else {
      Penjualan p;
      p.kode = kode, p.tanggal = tanggal_sekarang(), p.piutang = 1e9;
      m.input_ke_itempiutang(p);
    }
    EXPECT_EQ(m.ganti_jumlah(0, jumlah), "");
    m.kode_kas = "KAS";
    EXPECT_EQ(vrtest::simpan_dokumen(m, m.konteks, m.sender()), "");
  }

  // The shop of this test, every document through its road.
  void isi_toko() {
    // opening balances: two customers and two suppliers from a sheet, one of each in its editor
    ASSERT_EQ(impor("pelanggan", kPelanggan), "Sukses: Import data sukses");
    ASSERT_EQ(impor("supplier", kSupplier), "Sukses: Import data sukses");
    Pelanggan c;
    c.kode = "P3", c.nama = "Toko Citra", c.saldo_piutang = 100000;
    ASSERT_EQ(send(batch_simpan_pelanggan(c, {true, "", false, false, tanggal_sekarang(), "10:00:00", "kasir",
                                              web() ? "C01" : ""}).teks(),
                   true),
              "OK");
    Supplier s;
    s.kode = "S4", s.nama = "PT Dana", s.saldo_piutang = 50000;
    ASSERT_EQ(send(batch_simpan_supplier(s, true, "", tanggal_sekarang(), "kasir", web() ? "C01" : "").teks(), true), "OK");

    // sales: cash with Rp 1,000 off a line, Rp 2,000 off the sale, 11 % tax and 15,000 shipping;
    // on a month's credit; one of last month
    tunai_ = jual({{"U1", "2", "1000"}, {"T1", "1", ""}}, "2000", "11", "15000");
    kredit_ = jual({{"U1", "3", ""}}, "", "", "", "1 Bulan");
    const std::string lalu = jual({{"U1", "1", ""}}, "", "", "5000");
    vrtest::exec_sql("update penjualan set tanggal=DATE_SUB(CURDATE(), INTERVAL 1 MONTH) where kode='" + lalu + "'");
    // a kilo of the cash sale's sugar comes back
    vrtest::exec_sql("insert into return_penjualan (kode,tanggal,kode_barang,nama_barang,qty,harga,hpp) values ('" +
                     tunai_ + "',CURDATE(),'U1','Gula',1,13500,10000)");

    // purchases: cash with Rp 5,000 off, 11 % tax and 2,500 shipping; on a month's credit
    beli("U1", "10", "5000", "11", "2500", "Cash");
    const std::string utang = beli("T1", "2", "", "", "", "1 Bulan");

    // receipts and payments, of a sale on credit and of opening balances
    bayar("piutang", "C1", kredit_, "10000");
    bayar("piutang", "P1", "papP1", "425000.25");
    bayar("piutang", "P3", "papP3", "40000");
    bayar("hutang", "S1", utang, "20000");
    bayar("hutang", "S2", "hasS2", "457500.10");

    // other income and expenses, one of last month
    const dokumen::Konteks k{web(), web() ? "C01" : "", "kasir", tanggal_sekarang()};
    Pemasukan masuk;
    masuk.kode = "PM-1", masuk.tanggal = tanggal_sekarang(), masuk.kode_kas = "KAS", masuk.jumlah = 7000;
    auto dok_masuk = buku_kas::dokumen_kas(masuk, {true, "", ""});
    ASSERT_EQ(vrtest::simpan_dokumen(dok_masuk, k, gateway_sender()), "");
    const std::string bulan_lalu = vrtest::query_value("select DATE_SUB(CURDATE(), INTERVAL 1 MONTH)");
    const std::tuple<const char*, std::string, double> biaya[] = {
        {"PG-1", tanggal_sekarang(), 15000}, {"PG-2", tanggal_sekarang(), 3500}, {"PG-3", bulan_lalu, 4000}};
    for (const auto& [kode, tanggal, jumlah] : biaya) {
      Pengeluaran g;
      g.kode = kode, g.tanggal = tanggal, g.kode_kas = "KAS", g.kd_biaya = "BY1", g.jumlah = jumlah;
      auto dok = buku_kas::dokumen_kas(g, {true, "", ""});
      ASSERT_EQ(vrtest::simpan_dokumen(dok, k, gateway_sender()), "");
    }
  }

  // The report the preview shows for `p`, as text.
  std::string laporan_teks(const laporan::Permintaan& p, const std::string& nama) {
    std::optional<HasilPdf> hasil;
    buat_laporan(p, [&](const HasilPdf& h) { hasil = h; });
    EXPECT_TRUE(vrtest::loop_until([&] { return hasil.has_value(); }, seconds(60)));
    if (!hasil || !hasil->ok) {
      ADD_FAILURE() << nama << ": " << (hasil ? hasil->error : "<no answer>");
      return "";
    }
    return vrtest::pdf_text(vrtest::save_pdf(hasil->bytes, nama + "-" + GetParam()));
  }

  // A report's choices for the days `awal` to `akhir` ("" for every day), every outlet.
  PilihanLaporan pilihan(const SetelanLaporan& s, const std::string& awal, const std::string& akhir) {
    PilihanLaporan p = pilihan_awal(s, sekarang());
    p.tanggal_awal = awal.empty() ? laporan::kSemuaTanggal : awal;
    p.tanggal_akhir = akhir.empty() ? laporan::kSemuaTanggal : akhir;
    p.kode_cabang = "SEMUA";
    return p;
  }

  std::string tunai_, kredit_;
  std::string dir_ = vrtest::temp_dir();
  bool saved_pajak_ = semua_barang_kena_pajak;
};

TEST_P(DashboardLaporan, EveryFigureIsTheReportItStandsFor) {
  isi_toko();
  if (HasFatalFailure()) return;

  applyTheme("dark");
  Gtk::Window win;
  win.set_default_size(1400, 1000);
  Dashboard dashboard(std::make_unique<DashboardChangeNotifier>(HakDashboard::semua()));
  win.add(dashboard);
  win.show_all();
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find<Gtk::Widget>(win, {.name = "loaded"}) != nullptr; },
                                seconds(60)))
      << dashboard.notifier().pesan_gagal;
  const DashboardChangeNotifier& d = dashboard.notifier();

  const std::tm now = sekarang();
  const std::string hari = tanggal_sekarang(now), awal = begin_day(now), akhir = last_day(now);
  const std::string lalu_awal = vrtest::query_value("select DATE_FORMAT(DATE_SUB(CURDATE(), INTERVAL 1 MONTH),'%Y-%m-01')");
  const std::string lalu_akhir = vrtest::query_value("select LAST_DAY(DATE_SUB(CURDATE(), INTERVAL 1 MONTH))");
  const bool web_ = web();

  // The reports, as the shop prints them.
  auto penjualan = [&](const std::string& a, const std::string& b, const std::string& judul = "Laporan Penjualan") {
    const PilihanLaporan p = pilihan(setelan_laporan_penjualan({}, {}), a, b);
    return laporan_teks({judul, query_penjualan(p, web_), "Faktur", false},
                        std::string(judul == "Laporan Penjualan" ? "dashboard-penjualan-" : "dashboard-laba-") + a);
  };
  auto pembelian = [&](const std::string& a, const std::string& b) {
    const PilihanLaporan p = pilihan(setelan_laporan_pembelian({}, {}), a, b);
    return laporan_teks({"Laporan Pembelian", query_pembelian(p, web_), "Faktur", false}, "dashboard-pembelian-" + a);
  };
  auto pengeluaran = [&](const std::string& a, const std::string& b) {
    const PilihanLaporan p = pilihan(setelan_laporan_pengeluaran(), a, b);
    return laporan_teks({"Laporan Pengeluaran", query_pengeluaran(p), "Kategori", false}, "dashboard-pengeluaran-" + a);
  };
  const std::string sisa_per = "Total Sisa per " + laporan::tanggal_hari_ini() + " : ";
  auto hutang = [&](const JenisLaporanHutang& j, bool detail) {
    PilihanLaporan p = pilihan(setelan_laporan_hutang(j, {}), "", "");
    p.detail = detail;
    return p;
  };
  const std::string jual_hari = penjualan(hari, hari), jual_bulan = penjualan(awal, akhir);
  const std::string jual_lalu = penjualan(lalu_awal, lalu_akhir);
  const std::string laba = penjualan(awal, akhir, "Laporan Penjualan + Laba");
  const std::string beli_hari = pembelian(hari, hari), beli_bulan = pembelian(awal, akhir);
  const std::string biaya_bulan = pengeluaran(awal, akhir), biaya_lalu = pengeluaran(lalu_awal, lalu_akhir);
  const std::string piutang = laporan_teks({"Laporan Piutang", query_hutang(jenis_piutang(), hutang(jenis_piutang(), false), web_),
                                            "Pelanggan", false},
                                           "dashboard-piutang");
  const std::string utang = laporan_teks({"Laporan Hutang", query_hutang(jenis_hutang(), hutang(jenis_hutang(), false), web_),
                                          "Supplier", false},
                                         "dashboard-hutang");

  // Where a figure and its report differ by design, by what (plain SQL over the stored documents).
  const std::string bulan = " between '" + awal + "' and '" + akhir + "'";
  const std::map<std::string, std::pair<const char*, double>> selisih = {
      {"penjualan_hari_ini",
       {"the sales report leaves out the sales' shipping", angka_sql("select sum(biayakirim) from penjualan where tanggal='" + hari + "'")}},
      {"penjualan_bulan_ini",
       {"the sales report leaves out the sales' shipping", angka_sql("select sum(biayakirim) from penjualan where tanggal" + bulan)}},
      {"penjualan_bulan_lalu",
       {"the sales report leaves out the sales' shipping",
        angka_sql("select sum(biayakirim) from penjualan where tanggal between '" + lalu_awal + "' and '" + lalu_akhir + "'")}},
      {"pemasukan_bulan_ini",
       {"the month's income is its sales with their shipping and its other income, which has no report",
        angka_sql("select sum(biayakirim) from penjualan where tanggal" + bulan) +
            angka_sql("select sum(jumlah) from pemasukan where tanggal" + bulan)}},
      {"laba_bulan_ini",
       {"the profit report counts the sales only: less the month's expenses, plus its other income, less the "
        "margin of its returns",
        -angka_footer(biaya_bulan, "Total Jumlah : ") + angka_sql("select sum(jumlah) from pemasukan where tanggal" + bulan) -
            angka_sql("select sum(qty*(harga-hpp)) from return_penjualan where tanggal" + bulan)}},
  };
  auto beda = [&](const std::string& nama) {
    const auto it = selisih.find(nama);
    return it == selisih.end() ? 0.0 : it->second.second;
  };

  struct Banding {
    const char* nama;
    double dashboard;
    const char* laporan;  // the report and its figure, or the SQL
    double nilai;
  };
  const Banding banding[] = {
      {"penjualan_hari_ini", d.penjualan_hari_ini, "Laporan Penjualan today, GrandTotal", angka_footer(jual_hari, "GrandTotal : ")},
      {"penjualan_bulan_ini", d.penjualan_bulan_ini, "Laporan Penjualan this month, GrandTotal",
       angka_footer(jual_bulan, "GrandTotal : ")},
      {"penjualan_bulan_lalu", d.list_grafik_penjualan.at(22).jumlah, "Laporan Penjualan last month, GrandTotal",
       angka_footer(jual_lalu, "GrandTotal : ")},
      {"pemasukan_bulan_ini", d.pemasukan_bulan_ini, "Laporan Penjualan this month, GrandTotal",
       angka_footer(jual_bulan, "GrandTotal : ")},
      {"laba_bulan_ini", d.laba_bulan_ini, "Laporan Penjualan + Laba this month, Labarugi", angka_footer(laba, "Labarugi : ")},
      {"total_pembelian_hari_ini", d.total_pembelian_hari_ini, "Laporan Pembelian today, GrandTotal",
       angka_footer(beli_hari, "GrandTotal : ")},
      {"total_pembelian_bulan_ini", d.total_pembelian_bulan_ini, "Laporan Pembelian this month, GrandTotal",
       angka_footer(beli_bulan, "GrandTotal : ")},
      {"pengeluaran_bulan_ini", d.pengeluaran_bulan_ini, "Laporan Pengeluaran this month, Total Jumlah",
       angka_footer(biaya_bulan, "Total Jumlah : ")},
      {"pengeluaran_bulan_ini (series)", d.list_grafik_pengeluaran.at(23).jumlah, "Laporan Pengeluaran this month",
       angka_footer(biaya_bulan, "Total Jumlah : ")},
      {"pengeluaran_bulan_lalu (series)", d.list_grafik_pengeluaran.at(22).jumlah, "Laporan Pengeluaran last month",
       angka_footer(biaya_lalu, "Total Jumlah : ")},
      {"penjualan_bulan_ini (series)", d.list_grafik_penjualan.at(23).jumlah, "the month's sales figure", d.penjualan_bulan_ini},
      {"piutang", d.piutang_sudah_jt + d.piutang_blm_jt, "Laporan Piutang, every day, Total Sisa", angka_footer(piutang, sisa_per)},
      {"hutang", d.hutang_sudah_jt + d.hutang_blm_jt, "Laporan Hutang, every day, Total Sisa", angka_footer(utang, sisa_per)},
      {"saldo_kas", d.saldo_kas, "select sum(saldo) from kas", angka_sql("select sum(saldo) from kas")},
      {"saldo_di_barang", d.saldo_di_barang, "select sum((toko+gudang)*hpp) from barang",
       angka_sql("select sum((toko+gudang)*hpp) from barang")},
      {"total_stok_barang", d.total_stok_barang, "select count(*) from barang", angka_sql("select count(*) from barang")},
      {"total_pelanggan", d.total_pelanggan, "select count(*) from pelanggan", angka_sql("select count(*) from pelanggan")},
  };
  for (const Banding& b : banding) {
    SCOPED_TRACE(std::string(b.nama) + " against " + b.laporan);
    EXPECT_NEAR(b.dashboard, b.nilai + beda(b.nama), 0.005);
  }

  // The opening documents are open receivables and payables, and no sale, purchase or income: the
  // figures by hand. Today: the cash sale (26,000 + 50,000 less 2,000, 11 % tax on the soap's
  // 48,684.21, 15,000 shipping) and the sale on credit (40,500); last month's sale is not the month's.
  const double jual_tunai = angka_sql("select jumlah from penjualan where kode='" + tunai_ + "'");
  EXPECT_NEAR(jual_tunai, 94355.26, 0.005);
  EXPECT_NEAR(d.penjualan_hari_ini, jual_tunai + 40500, 0.005);
  EXPECT_NEAR(d.penjualan_bulan_ini, d.penjualan_hari_ini, 0.005);
  EXPECT_NEAR(d.pemasukan_bulan_ini, d.penjualan_bulan_ini + 7000, 0.005);
  // 100,000 - 5,000 + 11 % and 60,000; the shipping is recorded beside the purchase, not in it
  EXPECT_NEAR(d.total_pembelian_hari_ini, 105450 + 60000, 0.005);
  // open: 850,000.50 + 100,000 opening receivables, less 425,000.25 and 40,000 received; 30,500 of
  // the sale on credit
  EXPECT_NEAR(d.piutang_sudah_jt + d.piutang_blm_jt, 850000.50 + 100000 - 425000.25 - 40000 + 30500, 0.005);
  EXPECT_NEAR(d.piutang_sudah_jt, 850000.50 + 100000 - 425000.25 - 40000, 0.005) << "an opening balance is due";
  EXPECT_NEAR(d.hutang_sudah_jt + d.hutang_blm_jt, 915000.25 + 50000 - 457500.10 + 40000, 0.005);

  // The open documents, from the receivables' and payables' reports' own rows: what is open, what
  // was paid of it, what of it is due.
  for (const JenisLaporanHutang* j : {&jenis_piutang(), &jenis_hutang()}) {
    SCOPED_TRACE(j->judul);
    const bool jual_kredit = j == &jenis_piutang();
    double semua = 0, bayar = 0, jt = 0;
    for (const auto& r : vrtest::query_sql(query_hutang(*j, hutang(*j, true), web_).teks())) {
      if (angka_sel(r[11]) <= 0) continue;
      semua += angka_sel(r[9]), bayar += angka_sel(r[10]);
      const std::string jatuh = r[2].substr(6, 4) + "-" + r[2].substr(3, 2) + "-" + r[2].substr(0, 2);  // dd/mm/yyyy
      if (jatuh <= hari) jt += angka_sel(r[11]);
    }
    EXPECT_NEAR(jual_kredit ? d.total_penjualan_kredit : d.total_pembelian_kredit, semua, 0.005);
    EXPECT_NEAR(jual_kredit ? d.bayar_penjualan_kredit : d.bayar_pembelian_kredit, bayar, 0.005);
    EXPECT_NEAR(jual_kredit ? d.piutang_sudah_jt : d.hutang_sudah_jt, jt, 0.005);
  }

  // The lists: each party's open amount as the summaries by party show it, the customers' sales
  // counted on the summary by invoice, the items' quantities on the summary by item.
  auto baris_laporan = [&](const sql::Select& q) { return vrtest::query_sql(q.teks()); };
  using Peta = std::map<std::string, double>;
  auto peta = [](const auto& list, auto nilai) {
    Peta out;
    for (const auto& r : list) out[r.kode] = r.*nilai;
    return out;
  };
  for (const JenisLaporanHutang* j : {&jenis_piutang(), &jenis_hutang()}) {
    PilihanLaporan p = hutang(*j, false);
    Peta laporan_pihak;
    for (const auto& r : baris_laporan(query_hutang(*j, p, web_)))
      if (angka_sel(r[11]) > 0) laporan_pihak[r[5]] = angka_sel(r[11]);
    const auto& list = j == &jenis_piutang() ? d.list_piutang_pelanggan : d.list_hutang_supplier;
    EXPECT_EQ(peta(list, &PelangganTerbaik::nilai), laporan_pihak) << j->judul;
  }
  {
    PilihanLaporan p = pilihan(setelan_laporan_penjualan({}, {}), "", "");
    Peta faktur;
    for (const auto& r : baris_laporan(query_penjualan(p, web_)))
      if (angka_sql("select count(*) from pelanggan where kode='" + r[10] + "'") > 0) faktur[r[10]] += 1;
    EXPECT_EQ(peta(d.list_pelanggan_terbaik, &PelangganTerbaik::nilai), faktur);
    EXPECT_EQ(faktur, (Peta{{"C1", 1}})) << "an opening receivable is no sale";
    p.group_by = "Barang";
    Peta terjual;
    for (const auto& r : baris_laporan(query_penjualan(p, web_))) terjual[r[1]] = angka_sel(r[4]);
    EXPECT_EQ(peta(d.list_barang_terlaris, &BarangTerlaris::terjual), terjual);
  }

  // The differences kept, named: a figure whose report says otherwise on purpose.
  for (const auto& [nama, s] : selisih) RecordProperty(nama, s.first);

  // the figures as the window shows them
  for (const auto& [caption, nilai] : {std::pair{"Pemasukan Bulan Ini", d.pemasukan_bulan_ini},
                                       std::pair{"Pengeluaran Bulan Ini", d.pengeluaran_bulan_ini}}) {
    auto* l = vrtest::find<Gtk::Label>(win, {.name = caption});
    ASSERT_NE(l, nullptr) << caption;
    EXPECT_EQ(std::string(l->get_text()), double_to_string_formatted_with_nol(nilai)) << caption;
  }
  vrtest::pump(std::chrono::milliseconds(300));
  vrtest::save_png(win, std::string("dashboard_laporan_") + GetParam());
}

INSTANTIATE_TEST_SUITE_P(Modes, DashboardLaporan, ::testing::Values("mysql5", "web"));

}  // namespace
}  // namespace gatewaytest
