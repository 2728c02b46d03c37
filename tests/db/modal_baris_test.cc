// What a sale line stores as its cost (`itempenjualan.modal`, per unit in `hpp`) and in its profit
// row: what its stock cost as it left, read inside the save's request from the costs the shop has
// stored, never the cost the form read when the item was scanned. Generated over the kinds of line
// (a plain item, a box of twelve, a size and colour, a serial number, a package, a package holding
// a quarter of a unit at 1,001.01) and the saves of one sale (new, saved again unchanged, with more
// of every line, with less), each after another connection changed the costs the form had read,
// through the relay (mode "mysql5") and the web gateway stand-in (mode "web", where the outlet's
// purchase prices are the costs: the items' own are decoys there, and an outlet row added meanwhile
// counts): the lines, their profit rows, the sales report's cost and the dashboard's profit against
// figures worked out by hand.
#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <regex>

#include "global/fonts.h"
#include "global/global.h"
#include "global/login_values.h"
#include "global/sql.h"
#include "sale_fixture.h"
#include "screens/dashboard/dashboard_change_notifier.h"
#include "screens/laporan/laporan.h"
#include "screens/laporan/laporan_penjualan.h"
#include "screens/transaksi/pengiriman/biaya_pengiriman_change_notifier.h"
#include "support/pdf_check.h"

namespace gatewaytest {
namespace {

namespace lp = layar_penjualan;

// The items of the sale, their stock and serials. `{E}` is the plain item's code, quoted: in mode
// "mysql5" one with a quote and a ';' (mode "web" refuses such codes before they are saved).
const char* kFixture =
    "insert into cabang (kode,nama) values ('C01','Pusat');"
    "insert into barang (kode,kode_barcode,nama,satuan,satuan2,isi2,hpp,harga_toko,harga_toko2,toko,gudang,sn,"
    "stok_by_ukuran_warna,paket,sudah_ppn) values "
    "({E},'101','Telur','BUTIR','',0,0,3000,0,100,0,'False','False','False','False'),"
    "('D','102','Susu','PCS','DUS',12,0,6000,70000,100,0,'False','False','False','False'),"
    "('K','103','Kaos','PCS','',0,0,35000,0,100,0,'False','True','False','False'),"
    "('H','104','HP','PCS','',0,0,1000000,0,100,0,'True','False','False','False'),"
    "('N','105','Nasi','PORSI','',0,0,10000,0,100,0,'False','False','False','False'),"
    "('X','106','Minyak','LITER','',0,0,1500,0,100,0,'False','False','False','False'),"
    "('PS','201','Paket Sarapan','PAKET','',0,0,35000,0,0,0,'False','False','True','False'),"
    "('PR','202','Paket Minyak','PAKET','',0,0,400,0,0,0,'False','False','True','False');"
    "insert into item_barang (kode,kode_barang,nama_barang,satuan,qty) values "
    "('PS','N','Nasi','PORSI',2),('PS',{E},'Telur','BUTIR',3),('PR','X','Minyak','LITER',0.25);"
    "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) "
    "select concat(kode,'C01'),kode,'C01',toko,0 from barang;"
    "insert into stok_per_ukuran_warna (kode_barang,ukuran,warna,toko,gudang,harga,kd_cabang) values "
    "('K','M','Merah',10,0,0,'C01');"
    "insert into serialnumber (kd_barang,sn,status,lokasi,kd_cabang) values "
    "('H','SN-1','READY STOK','TOKO','C01'),('H','SN-2','READY STOK','TOKO','C01'),"
    "('H','SN-3','READY STOK','TOKO','C01')";

// The saves of the sale, in order; before each, another workstation changes the costs (kModal).
enum Langkah { baru, tanpa_ubah, tambah, kurang, kLangkah };
const char* const kNamaLangkah[] = {"new", "saved again unchanged", "more of every line", "less of every line"};

// The stored cost of one base unit of each item when the lines are scanned, then before each save.
const std::map<std::string, std::array<const char*, kLangkah + 1>> kModal = {
    {"E", {"2200", "2400", "2500", "2600", "2700"}},
    {"D", {"5000", "5200", "5300", "5400", "5500"}},
    {"K", {"20000", "21000", "22000", "23000", "24000"}},
    {"H", {"800000", "850000", "860000", "870000", "880000"}},
    {"N", {"7000", "8000", "8100", "8200", "8300"}},
    {"X", {"1001.01", "1001.01", "1001.01", "1001.01", "1001.01"}}};

// A kind of line: its item, the price of its unit, its quantity after each save, and by hand its
// cost and the cost of one of its units (hpp). A new line costs what its stock costs at its save;
// written again, the quantity it had keeps the cost it stored, what it takes more is costed at
// that save, and what it gives back takes the stored line's average with it.
struct Jenis {
  const char* nama;
  const char* kode;
  double harga;
  std::array<double, kLangkah> qty;
  std::array<const char*, kLangkah> modal, hpp;
};
const Jenis kJenis[] = {
    // 5 x 2,400; 12,000 + 2 x 2,600; 17,200 x 4 / 7 = 9,828.5714
    {"a plain item", "E", 3000, {5, 5, 7, 4},
     {"12000.00", "12000.00", "17200.00", "9828.57"}, {"2400.00", "2400.00", "2457.14", "2457.14"}},
    // a box of 12 at 5,200; + 12 x 5,400; 127,200 x 12 / 24
    {"a box of twelve", "D", 70000, {1, 1, 2, 1},
     {"62400.00", "62400.00", "127200.00", "63600.00"}, {"62400.00", "62400.00", "63600.00", "63600.00"}},
    // 2 x 21,000; + 23,000; 65,000 / 3
    {"a size and colour", "K", 35000, {2, 2, 3, 1},
     {"42000.00", "42000.00", "65000.00", "21666.67"}, {"21000.00", "21000.00", "21666.67", "21666.67"}},
    // SN-1 at 850,000; SN-2 beside it at 870,000 (in mode "web" from the outlet's row, added
    // meanwhile); SN-1 given back: half of 1,720,000
    {"a serial number", "H", 1000000, {1, 1, 2, 1},
     {"850000.00", "850000.00", "1720000.00", "860000.00"}, {"850000.00", "850000.00", "860000.00", "860000.00"}},
    // 2 x 8,000 + 3 x 2,400 (the eggs sold alone cost the same); + 2 x 8,200 + 3 x 2,600; 47,400 / 2
    {"a package", "PS", 35000, {1, 1, 2, 1},
     {"23200.00", "23200.00", "47400.00", "23700.00"}, {"23200.00", "23200.00", "23700.00", "23700.00"}},
    // 3 x 0.25 x 1,001.01 = 750.7575, rounded once (not 3 x 250.25); + 250.2525; 1,001.01 x 2 / 4
    {"a package of a quarter unit", "PR", 400, {3, 3, 4, 2},
     {"750.76", "750.76", "1001.01", "500.51"}, {"250.25", "250.25", "250.25", "250.26"}},
};

std::string dua(double v) {
  char t[32];
  std::snprintf(t, sizeof t, "%.2f", v);
  return t;
}

class ModalBaris : public GatewayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  static void SetUpTestSuite() { registerBundleFonts(vrtest::bundle_dir() + "/assets"); }
  bool web() const { return std::string(GetParam()) == "web"; }
  // The item code of a kind's item in this mode.
  std::string kode(const std::string& k) const { return k == "E" && !web() ? "E';1" : k; }

  void SetUp() override {
    std::string fixture = kFixture;
    for (std::size_t at; (at = fixture.find("{E}")) != std::string::npos;) fixture.replace(at, 3, sql::teks(kode("E")));
    start(GetParam(), fixture);
    setelan.emplace(web());
    // In mode "web" the outlet's purchase prices are the costs: the items' own are decoys (the
    // serial number's, whose outlet has no row of it until the save with more of every line,
    // stays its cost).
    harga_beli_beda_cabang = web();
    if (web()) vrtest::exec_sql("update barang set hpp=1 where kode<>'H'");
    tetapkan_modal(0);
  }
  void TearDown() override {
    harga_beli_beda_cabang = saved_beli;
    proteksi_harga_jual = saved_proteksi;
    setelan.reset();
    GatewayTest::TearDown();
  }

  // The costs of step `langkah` (0: as scanned), set by another connection than the workstation's.
  void tetapkan_modal(int langkah) const {
    for (const auto& [k, modal] : kModal) {
      const std::string v = modal[static_cast<std::size_t>(langkah)], B = sql::teks(kode(k));
      if (!web() || (k == "H" && langkah <= tambah))
        vrtest::exec_sql("update barang set hpp=" + v + " where kode=" + B);
      else
        vrtest::exec_sql("insert into harga_per_cabang (kode_barang,kode_cabang,hpp) values (" + B + ",'C01'," + v +
                         ") on duplicate key update hpp=" + v);
    }
  }

  // The item of `barcode` as the item search hands it over.
  static Barang cari(TambahPenjualanChangeNotifier& m, const std::string& barcode) {
    std::optional<cari_barang::HasilBarcode> hasil;
    cari_barang::CariBarcode c({barcode, m.penjualan.lokasi_cabang, m.kdgrouphrg, m.jenis_penjualan(), lp::barang_inputed(m)},
                               [&](cari_barang::HasilBarcode h) { hasil = std::move(h); });
    EXPECT_TRUE(vrtest::loop_until([&] { return hasil.has_value(); }, std::chrono::seconds(20)));
    if (!hasil || !hasil->barang) {
      ADD_FAILURE() << barcode << " not found";
      return {};
    }
    return *hasil->barang;
  }
  // The serial number's item with serial `sn` picked, as its picker hands it over.
  static Barang hp(TambahPenjualanChangeNotifier& m, const std::string& sn) {
    Barang b = cari(m, "104");
    b.sn_terpilih = {{sn, "TOKO"}};
    return b;
  }
  int baris(const TambahPenjualanChangeNotifier& m, const std::string& k) const {
    for (size_t i = 0; i < m.listitempenjualan.size(); ++i)
      if (m.listitempenjualan[i].kode_barang == kode(k)) return static_cast<int>(i);
    ADD_FAILURE() << k << " has no line";
    return -1;
  }

  // The line of kind `j` as the cashier makes it for save `langkah`.
  void isi(TambahPenjualanChangeNotifier& m, lp::Layar& l, const Jenis& j, int langkah) const {
    const std::string k = j.kode, qty = double_to_string_english(j.qty[static_cast<std::size_t>(langkah)]);
    if (k == "H") {
      // SN-1; SN-2 picked beside it; SN-1 given back: the line picked again with SN-2 alone
      if (langkah == baru) lp::tambah_barang(m, l, hp(m, "SN-1"), m.jenis_penjualan());
      if (langkah == tambah) lp::tambah_barang(m, l, hp(m, "SN-2"), m.jenis_penjualan());
      if (langkah == kurang) {
        lp::hapus_baris(m, l, baris(m, "H"));
        lp::tambah_barang(m, l, hp(m, "SN-2"), m.jenis_penjualan());
      }
      return;
    }
    if (langkah == baru) {
      Barang b = cari(m, k == "E" ? "101" : k == "D" ? "102" : k == "K" ? "103" : k == "PS" ? "201" : "202");
      if (k == "K") b.ukuran_terpilih = "M", b.warna_terpilih = "Merah", b.toko_ukuran_warna = 10;
      lp::tambah_barang(m, l, b, m.jenis_penjualan(), k == "D" ? 2 : 1);  // the milk by the box
    }
    ASSERT_EQ(lp::ganti_qty(m, l, baris(m, k), qty), "") << j.nama;
  }

  // The stored sale's date as the dashboard's clock, and the sales report's choices over it.
  static std::tm hari(const std::string& K) {
    const std::string t = vrtest::query_value("select tanggal from penjualan where kode='" + K + "'");
    std::tm now{};
    now.tm_year = std::stoi(t.substr(0, 4)) - 1900, now.tm_mon = std::stoi(t.substr(5, 2)) - 1;
    now.tm_mday = std::stoi(t.substr(8, 2));
    return now;
  }
  static PilihanLaporan semua(const std::tm& now, bool detail) {
    PilihanLaporan p = pilihan_awal(setelan_laporan_penjualan({}, {}), now);
    p.tanggal_awal = p.tanggal_akhir = laporan::kSemuaTanggal;
    p.kode_cabang = "SEMUA";
    p.detail = detail;
    return p;
  }

  std::optional<SetelanPenjualan> setelan;
  bool saved_beli = harga_beli_beda_cabang;
  std::string saved_proteksi = proteksi_harga_jual;
};

TEST_P(ModalBaris, EveryLineKindCostsWhatLeavesStockNewAndWrittenAgain) {
  std::string K;
  for (int langkah = baru; langkah < kLangkah; ++langkah) {
    SCOPED_TRACE(kNamaLangkah[langkah]);
    const auto n = static_cast<std::size_t>(langkah);
    auto m = buka_penjualan(langkah == baru ? "[baru]" : K);
    lp::Layar l;
    if (langkah == baru) {
      K = m->penjualan.kode;
    } else {
      BiayaPengirimanChangeNotifier ongkir;
      lp::siapkan(*m, l, ongkir, false, std::nullopt, {});
    }
    for (const Jenis& j : kJenis) isi(*m, l, j, langkah);
    tetapkan_modal(langkah + 1);  // after the form read them
    ASSERT_EQ(simpan_penjualan(*m, {l.nama_pelanggan, l.biaya_kirim, l.alamat_pengiriman}), "sukses");

    // the lines and their profit rows
    vrtest::Rows garis, laba, lapor;
    double untung = 0, modal = 0;
    for (const Jenis& j : kJenis) {
      const double q = j.qty[n], C = std::stod(j.modal[n]);
      garis.push_back({kode(j.kode), dua(q), j.hpp[n], j.modal[n]});
      laba.push_back({kode(j.kode), dua(q * j.harga), j.modal[n], dua(q * j.harga - C)});
      lapor.push_back({kode(j.kode), j.modal[n]});
      untung += q * j.harga - C, modal += C;
    }
    std::sort(garis.begin(), garis.end()), std::sort(laba.begin(), laba.end()), std::sort(lapor.begin(), lapor.end());
    EXPECT_EQ(vrtest::query_sql("select kode_barang,qty,hpp,modal from itempenjualan where kode='" + K +
                                "' order by kode_barang"),
              garis);
    EXPECT_EQ(vrtest::query_sql("select kode_barang,penjualan,hpp,labarugi from labarugi where kode='" + K +
                                "' order by kode_barang"),
              laba);

    // the sales report's cost of each line, and the dashboard's profit of the month
    const std::tm now = hari(K);
    EXPECT_EQ(vrtest::query_sql("select kode_barang,modal from (" + query_penjualan(semua(now, true), web()).teks() +
                                ") r order by kode_barang"),
              lapor);
    DashboardChangeNotifier d([](const std::string& e, ServerReply done) { sendtoServer(e, false, std::move(done)); },
                              now, HakDashboard::semua());
    ASSERT_TRUE(vrtest::loop_until([&] { return !d.isLoading; }, std::chrono::seconds(30)));
    ASSERT_EQ(d.pesan_gagal, "");
    EXPECT_NEAR(d.laba_bulan_ini, untung, 0.001);

    // and, after the last save, the profit report's document
    if (langkah + 1 < kLangkah) continue;
    std::optional<HasilPdf> pdf;
    buat_laporan({"Laporan Penjualan + Laba", query_penjualan(semua(now, false), web()), "Faktur", false},
                 [&](const HasilPdf& h) { pdf = h; });
    ASSERT_TRUE(vrtest::loop_until([&] { return pdf.has_value(); }, std::chrono::seconds(30)));
    ASSERT_TRUE(pdf->ok) << pdf->error;
    const std::string nama = std::string("modal-baris-") + GetParam();
    const std::string path = vrtest::save_pdf(pdf->bytes, nama);
    vrtest::pdf_png(path, 1, nama);
    const std::string teks = vrtest::pdf_text(path);
    EXPECT_TRUE(std::regex_search(teks, std::regex("Total Modal : +" + double_to_string_formatted(modal) +
                                                   " +Labarugi : +" + double_to_string_formatted(untung))))
        << teks;
  }
}

// Where a sale below cost is refused, a price is held against the cost stored when the sale is
// saved, not the one the form read: a cost raised by another workstation after the scan refuses
// the sale whole, also an edit whose added quantity would leave below cost, while an edit that
// keeps its quantity keeps its stored cost and is stored.
TEST_P(ModalBaris, ASaleBelowTheCostStoredMeanwhileIsRefusedWhole) {
  proteksi_harga_jual = "Aktiv";
  // eggs at 3,000 that cost 2,200 when scanned and 3,100 at the save
  auto m = buka_penjualan("[baru]");
  lp::Layar l;
  isi(*m, l, kJenis[0], baru);
  const std::string K = m->penjualan.kode;
  const std::string sebelum = keadaan();
  vrtest::exec_sql(web() ? "update harga_per_cabang set hpp=3100 where kode_barang='E'"
                         : "update barang set hpp=3100 where kode=" + sql::teks(kode("E")));
  std::string pesan = simpan_penjualan(*m, {l.nama_pelanggan, l.biaya_kirim, l.alamat_pengiriman});
  EXPECT_NE(pesan.find("Harga jual Telur (3,000) dibawah harga modal yang tersimpan sekarang"), std::string::npos) << pesan;
  EXPECT_NE(pesan.find("Tidak ada yang disimpan"), std::string::npos) << pesan;
  EXPECT_EQ(keadaan(), sebelum);

  // stored at 2,400 a piece; at 5,000, saving it again unchanged keeps 12,000 (below 15,000), two
  // more would cost 22,000 for 21,000
  vrtest::exec_sql(web() ? "update harga_per_cabang set hpp=2400 where kode_barang='E'"
                         : "update barang set hpp=2400 where kode=" + sql::teks(kode("E")));
  ASSERT_EQ(simpan_penjualan(*m, {l.nama_pelanggan, l.biaya_kirim, l.alamat_pengiriman}), "sukses");
  vrtest::exec_sql(web() ? "update harga_per_cabang set hpp=5000 where kode_barang='E'"
                         : "update barang set hpp=5000 where kode=" + sql::teks(kode("E")));
  const auto tersimpan = [&] {
    return keadaan() + vrtest::query_value("select concat(modal,'/',(select group_concat(hpp) from labarugi where kode='" +
                                           K + "')) from itempenjualan where kode='" + K + "'");
  };
  for (const char* qty : {"7", "5"}) {
    SCOPED_TRACE(qty);
    auto e = buka_penjualan(K);
    lp::Layar le;
    BiayaPengirimanChangeNotifier ongkir;
    lp::siapkan(*e, le, ongkir, false, std::nullopt, {});
    ASSERT_EQ(lp::ganti_qty(*e, le, 0, qty), "");
    const std::string disimpan = tersimpan();
    pesan = simpan_penjualan(*e, {le.nama_pelanggan, le.biaya_kirim, le.alamat_pengiriman});
    if (std::string(qty) == "5") {
      EXPECT_EQ(pesan, "sukses");
      EXPECT_EQ(tersimpan(), disimpan);
    } else {
      EXPECT_NE(pesan.find("Harga jual Telur (3,000) dibawah harga modal yang tersimpan sekarang"), std::string::npos)
          << pesan;
      EXPECT_EQ(tersimpan(), disimpan);
    }
  }
  EXPECT_EQ(vrtest::query_sql("select qty,modal from itempenjualan where kode='" + K + "'"),
            (vrtest::Rows{{"5.00", "12000.00"}}));
}

INSTANTIATE_TEST_SUITE_P(Modes, ModalBaris, ::testing::Values("mysql5", "web"));

}  // namespace
}  // namespace gatewaytest
