// The sale form's automatic shipping panel in a real window, in mode "web" against the web
// gateway stand-in and the courier stand-in behind it: a customer's district brings the rates, a
// tapped rate becomes the shipping cost and lands in `penjualan` with the courier and the region,
// "Ganti" changes the district and looks again, a stored sale shows its courier, and a courier
// that does not answer leaves a message and a cart that still sells.
#include <gtest/gtest.h>

#include "db/gateway_fixture.h"
#include "global/config.h"
#include "global/global.h"
#include "global/login_values.h"
#include "global/theme_view.h"
#include "screens/transaksi/buka_penjualan_view.h"
#include "screens/transaksi/pengiriman/alamat_pengiriman_view.h"
#include "screens/transaksi/tambah_penjualan_view.h"
#include "support/penjualan_view.h"
#include "support/standin_process.h"
#include "support/ui_harness_view.h"

namespace {

using namespace std::chrono_literals;

// The figures below build on these rows: B1 costs 1,000 in the shop, with 100 in stock both in
// `barang` and for branch C01. P1 has a complete region, P2 just the district "lambat". PJ-001 is
// already stored with a JNE cost of 11,000, so its form has a courier to show without asking for
// rates.
const char* kFixture =
    "insert into barang (kode,kode_barcode,nama,satuan,hpp,harga_toko,toko,gudang) values "
    "('B1','899001','Beras','PCS',700,1000,100,0);"
    "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values ('B1C01','B1','C01',100,0);"
    "insert into cabang (kode,nama,alamat) values ('C01','Pusat','Jl. Satu');"
    "insert into data_provinsi (kode,nama) values ('34','DI Yogyakarta');"
    "insert into data_kota (kode,nama,kode_pos,kode_provinsi,nama_provinsi) values "
    "('3402','Bantul','55711','34','DI Yogyakarta'),('3471','Yogyakarta','55111','34','DI Yogyakarta');"
    "insert into data_kecamatan (kode,nama,kode_kabupaten,kode_provinsi) values "
    "('340208','Sewon','3402','34'),('347110','Mergangsan','3471','34'),('347108','Gondomanan','3471','34');"
    "insert into pelanggan (kode,nama,rayon,kota,area) values ('P1','Budi','340208','3402','34'),"
    "('P2','Ani','lambat','','');"
    "insert into penjualan (kode,tanggal,pelanggan,nama_pelanggan,jumlah,courier,jasakirim,biayakirim,subdistrict_id,"
    "subdistrict_name,city_id,city_name,province_id,province_name,lokasi_cabang) values "
    "('PJ-001','2024-03-04','P1','Budi',11000,'jne','Jalur Nugraha Ekakurir (JNE)',11000,'340208','Kabupaten Sewon',"
    "'3402','Bantul','34','DI Yogyakarta','C01');";

class OngkirPenjualan : public gatewaytest::GatewayTest {
 protected:
  void SetUp() override {
    kurir_ = std::make_unique<vrtest::StandinProcess>("courier_standin", std::vector<std::string>{"0"}, "listening");
    ASSERT_NE(kurir_->port(), 0);
    standin_args = {"--courier-url", "http://127.0.0.1:" + std::to_string(kurir_->port())};
    start("web", kFixture);
    kode_cabang = "C01";
    deteksi_ongkir_otomatis = true;
    stok_boleh_minus = false;
    // The form searches its customers in this shared list, not in the table, so the entries repeat
    // the codes and regions of the `pelanggan` rows above. A customer added to one place alone
    // would be found but not stored properly, or stored but never found.
    daftar_ = std::make_shared<DaftarPenjualan>();
    Pelanggan budi, ani;
    budi.kode = "P1", budi.nama = "Budi", budi.rayon = "340208", budi.nama_rayon = "Sewon";
    budi.kota = "3402", budi.nama_kota = "Bantul", budi.area = "34", budi.nama_area = "DI Yogyakarta";
    ani.kode = "P2", ani.nama = "Ani", ani.rayon = "lambat";  // the courier stand-in answers after 3 s
    daftar_->pelanggan = {budi, ani};
    applyTheme("dark");
    win_.set_default_size(1400, 860);
    win_.show_all();
    vrtest::wait_until_drawn(win_);
  }
  void TearDown() override {
    deteksi_ongkir_otomatis = false;
    // Needed even though the test that lowers the limit raises it again itself: a fatal assertion
    // in between would return early and leave one second for the tests that follow.
    request_timeout = 75;
    kode_cabang = "";
    GatewayTest::TearDown();
  }

  // Opens a new sale by default or the stored one with the given code. The form is found by its
  // window title, as the call that opens it hands nothing back here.
  TambahPenjualan& buka(const std::string& kode = "[baru]") {
    tambah_edit_penjualan(win_, kode, "SEMUA PENJUALAN", daftar_, std::nullopt, [] {});
    Gtk::Window* w = nullptr;
    EXPECT_TRUE(vrtest::run_until([&] { return (w = vrtest::find_window("Penjualan")) != nullptr; }));
    auto* f = dynamic_cast<TambahPenjualan*>(w);
    vrtest::wait_until_drawn(*f);
    // Scanning types into the grid's input, so loading must be over and the focus there before a
    // test goes on; keys sent earlier could be lost.
    EXPECT_TRUE(vrtest::run_until([&] { return !f->model().isLoading && f->grid().input().has_focus(); }, 20s));
    return *f;
  }

  // `qty` is the quantity the line should have after the scan, not an amount to add. The last test
  // scans with 1 and then with 2 and sells two pieces for 2,000.
  static void scan(TambahPenjualan& f, size_t baris, double qty) { vrtest::scan_penjualan(f, "899001", baris, qty); }

  static void pilih_pelanggan(TambahPenjualan& f, const std::string& nama, const std::string& kode) {
    auto* pel = vrtest::find<Gtk::Entry>(f, {.name = "Cari Pelanggan"});
    ASSERT_TRUE(vrtest::type_text(*pel, nama));
    vrtest::send_key(*pel, GDK_KEY_Return);
    // The model's customer code is the sign that the entry was accepted; the text in the search
    // field alone would not prove it.
    ASSERT_TRUE(vrtest::run_until([&] { return f.model().penjualan.pelanggan == kode; }));
  }

  static bool lookup_selesai(TambahPenjualan& f) {
    // isLoading is also false before a lookup has begun, so `started` is needed as well. After a
    // first lookup both conditions can already hold, and a test that triggers a second one must
    // first wait for a sign of the new one.
    return vrtest::run_until([&] { return f.ongkir().started && !f.ongkir().isLoading; }, 20s);
  }

  static std::vector<GtkWidget*> tarif(TambahPenjualan& f) { return vrtest::find_all(GTK_WIDGET(f.gobj()), {.name = "tarif"}); }

  static std::string teks(TambahPenjualan& f, const std::string& nama) {
    // A widget that is missing, or is neither entry nor label, gives a text naming it, so a failed
    // comparison says what was not on screen. The casts take a null pointer and yield null.
    auto* w = vrtest::find<Gtk::Widget>(f, {.name = nama});
    if (auto* e = dynamic_cast<Gtk::Entry*>(w)) return e->get_text();
    if (auto* l = dynamic_cast<Gtk::Label*>(w)) return l->get_text();
    return "<" + nama + " not shown>";
  }

  // F8, pay `jumlah`, no receipt.
  static void f8_bayar(TambahPenjualan& f, const std::string& jumlah) {
    // A fatal assertion returns just from the function it stands in. This passes a failure in the
    // shared helper on, and callers wrap this function in the same macro for the same reason.
    ASSERT_NO_FATAL_FAILURE(vrtest::f8_bayar(f, jumlah));
    ASSERT_TRUE(vrtest::contains(vrtest::answer("Sukses", "NO"), "Penyimpanan data sukses"));
  }

  // Members are destroyed in reverse order, so the window goes first and the courier process last.
  std::unique_ptr<vrtest::StandinProcess> kurir_;
  std::shared_ptr<DaftarPenjualan> daftar_;
  Gtk::Window win_;
};

TEST_F(OngkirPenjualan, CustomersDistrictBringsRatesGantiLooksAgainAndTheTappedRateIsSaved) {
  auto& f = buka();
  scan(f, 1, 1);
  ASSERT_NO_FATAL_FAILURE(pilih_pelanggan(f, "Budi", "P1"));
  ASSERT_TRUE(lookup_selesai(f));
  EXPECT_EQ(f.ongkir().error, "");
  EXPECT_EQ(tarif(f).size(), 6u);  // pos, tiki and jne, two services each
  EXPECT_TRUE(vrtest::find<Gtk::Label>(f, {.label = "6 Result"}));
  // The customer's record says plain "Sewon". The word "Kabupaten" in front comes with the lookup,
  // so the line shows the reply and not the customer's own data.
  EXPECT_EQ(teks(f, "alamat_otomatis"), "Kabupaten Sewon, Bantul, DI Yogyakarta");

  // another district through the delivery address form: its rates are looked up
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(f, {.name = "Ganti"})));
  Gtk::Window* w = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (w = vrtest::find_window("Alamat Pengiriman")) != nullptr; }));
  auto* alamat = dynamic_cast<AlamatPengiriman*>(w);
  // A visible window is not enough: until the regions have arrived the boxes have no such rows,
  // and set_active_id with an unknown id changes nothing.
  ASSERT_TRUE(vrtest::run_until([&] { return alamat->model().kecamatan_selected.has_value(); }, 10s));
  EXPECT_EQ(alamat->model().kecamatan_selected->kode, "340208");  // the reply's district, chosen
  // The city goes first, because choosing it refills the districts; 347110 belongs to 3471 and is
  // not among the districts of 3402.
  vrtest::find<Gtk::ComboBoxText>(*alamat, {.name = "Kota"})->set_active_id("3471");
  vrtest::find<Gtk::ComboBoxText>(*alamat, {.name = "Kecamatan"})->set_active_id("347110");
  ASSERT_TRUE(vrtest::type_text(*vrtest::find<Gtk::TextView>(*alamat, {.name = "Alamat Detail Pengiriman"}),
                                "Jl. Tamansiswa 5"));
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*alamat, {.name = "Simpan"})));
  // The first lookup has left started set and isLoading clear, so lookup_selesai could return at
  // once with the old rates. The new district in `destination` shows that the second lookup has
  // taken over.
  ASSERT_TRUE(vrtest::run_until([&] { return f.ongkir().destination.subdistrict_id == "347110"; }, 20s));
  ASSERT_TRUE(lookup_selesai(f));
  vrtest::pump(100ms);
  EXPECT_EQ(teks(f, "alamat_otomatis"), "Jl. Tamansiswa 5\nKota Mergangsan, Yogyakarta, DI Yogyakarta");

  // JNE "Ongkos Kirim Ekonomis": 8,000 plus 2,000 from outside the city
  auto rates = tarif(f);
  ASSERT_EQ(rates.size(), 6u);
  // The rates stand in the order pos, tiki, jne with two services each: 0 and 1, 2 and 3, 4 and 5.
  // Index 4 is thus the first JNE service.
  ASSERT_TRUE(vrtest::click(rates[4]));
  ASSERT_TRUE(vrtest::run_until([&] { return f.model().penjualan.biayakirim == 10000; }));
  vrtest::pump(100ms);
  EXPECT_EQ(teks(f, "Ongkos Kirim"), "10,000");
  // One piece at 1,000 plus 10,000 for shipping.
  EXPECT_EQ(teks(f, "Total"), "11,000");
  EXPECT_TRUE(vrtest::find<Gtk::Label>(
      f, {.label = "Ongkos kirim dihitung dari 1000 gr, ganti jika melebihi agar ongkos valid"}));
  ASSERT_TRUE(vrtest::run_until([&] { return f.grid().input().has_focus(); }));  // back to the scanner
  vrtest::pump(200ms);
  vrtest::save_png(f, "penjualan_ongkir_tarif");

  const std::string K = f.model().penjualan.kode;
  ASSERT_NO_FATAL_FAILURE(f8_bayar(f, "20000"));
  // `jumlah` must hold the total with shipping, 11,000, and not the 20,000 handed over. The region
  // is the one chosen in the address form, although the customer's own record still names Sewon.
  EXPECT_EQ(vrtest::query_sql("select courier,jasakirim,biayakirim,jumlah,subdistrict_id,subdistrict_name,city_id,"
                              "city_name,province_name,alamatpengiriman from penjualan where kode='" + K + "'"),
            (vrtest::Rows{{"jne", "Jalur Nugraha Ekakurir (JNE)", "10000.00", "11000.00", "347110", "Kota Mergangsan",
                           "3471", "Yogyakarta", "DI Yogyakarta", "Jl. Tamansiswa 5"}}));
}

TEST_F(OngkirPenjualan, StoredSaleShowsItsCourierAndCostUntilReload) {
  auto& f = buka("PJ-001");
  auto rates = tarif(f);
  // A stored sale brings a single entry made from its own courier and cost; six here would mean
  // that opening it had already asked for rates.
  ASSERT_EQ(rates.size(), 1u);
  EXPECT_EQ(vrtest::find<Gtk::Label>(*Glib::wrap(rates[0]))->get_text(), "JNE - JNE\nRp. 11,000");
  EXPECT_EQ(teks(f, "Ongkos Kirim"), "11,000");
  auto* reload = vrtest::find<Gtk::Button>(f, {.name = "Reload"});  // the stored entry is no result
  ASSERT_TRUE(reload);
  vrtest::save_png(f, "penjualan_ongkir_tersimpan");

  ASSERT_TRUE(vrtest::click(*reload));
  ASSERT_TRUE(lookup_selesai(f));
  vrtest::pump(100ms);
  EXPECT_EQ(tarif(f).size(), 6u);
  // Looking again drops the stored choice: the old entry is replaced, so there are six and not
  // seven, and the cost is 0 with its field hidden until a rate is tapped.
  EXPECT_DOUBLE_EQ(f.model().penjualan.biayakirim, 0);
  EXPECT_FALSE(vrtest::find<Gtk::Entry>(f, {.name = "Ongkos Kirim"}));
}

TEST_F(OngkirPenjualan, ACourierThatDoesNotAnswerLeavesAMessageAndTheCartSells) {
  auto& f = buka();
  // Only the courier lookup gets the one-second limit: it takes the limit as it starts, and the
  // form's own requests after it keep the usual one (a busy database may take over a second).
  request_timeout = 1;
  ASSERT_NO_FATAL_FAILURE(pilih_pelanggan(f, "Ani", "P2"));
  // Waits until the lookup has begun, and so has taken the one-second limit, before the limit is
  // raised. Raising it sooner would let the three-second reply arrive in time and no error would
  // appear.
  ASSERT_TRUE(vrtest::run_until([&] { return f.ongkir().isLoading || f.ongkir().started; }));
  request_timeout = 75;
  ASSERT_NO_FATAL_FAILURE(scan(f, 1, 1));  // while the lookup waits
  ASSERT_TRUE(lookup_selesai(f));
  vrtest::pump(100ms);
  // The message says 1 second although request_timeout is 75 again, which shows that the lookup
  // kept the limit it started with.
  EXPECT_EQ(teks(f, "error_ongkir"), "Server pengiriman tidak menjawab dalam 1 detik");
  EXPECT_TRUE(tarif(f).empty());
  EXPECT_TRUE(vrtest::find<Gtk::Button>(f, {.name = "Reload"}));
  vrtest::save_png(f, "penjualan_ongkir_gagal");

  ASSERT_TRUE(vrtest::run_until([&] { return f.grid().input().has_focus(); }));
  // The same barcode raises the existing line to two pieces: 2 x 1,000 makes 2,000, exactly what
  // is paid below, with no shipping added.
  ASSERT_NO_FATAL_FAILURE(scan(f, 1, 2));
  const std::string K = f.model().penjualan.kode;
  ASSERT_NO_FATAL_FAILURE(f8_bayar(f, "2000"));
  EXPECT_EQ(vrtest::query_sql("select pelanggan,jumlah,biayakirim,courier from penjualan where kode='" + K + "'"),
            (vrtest::Rows{{"P2", "2000.00", "0.00", ""}}));
}

}  // namespace
