// The shipping dialogs in real windows: the delivery address form on the web gateway stand-in's
// regions, the receipt number form writing into MariaDB through the relay, and shipment tracking
// drawing the courier stand-in's timeline.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <optional>

#include "db/gateway_fixture.h"
#include "global/color_constants.h"
#include "global/login_values.h"
#include "global/theme_view.h"
#include "screens/transaksi/pengiriman/alamat_pengiriman_view.h"
#include "screens/transaksi/pengiriman/input_resi_view.h"
#include "screens/transaksi/pengiriman/lacak_pengiriman_view.h"
#include "support/standin_process.h"
#include "support/ui_harness_view.h"

namespace {

using namespace std::chrono_literals;

// Cities point to their province by kode_provinsi and districts to their city by kode_kabupaten.
// Province 34 has two cities and city 3471 two districts, so preselecting 3471 and 347110 means
// picking among several rows. Province 33 holds a single city, 3372, with a single district,
// 337201, so "the first one" has just one possible answer after the province changes.
const char* kWilayah =
    "insert into data_provinsi (kode,nama) values ('34','DI Yogyakarta'),('33','Jawa Tengah');"
    "insert into data_kota (kode,nama,kode_pos,kode_provinsi,nama_provinsi) values "
    "('3471','Yogyakarta','55111','34','DI Yogyakarta'),('3402','Bantul','55711','34','DI Yogyakarta'),"
    "('3372','Surakarta','57111','33','Jawa Tengah');"
    "insert into data_kecamatan (kode,nama,kode_kabupaten,kode_provinsi) values "
    "('347110','Mergangsan','3471','34'),('347108','Gondomanan','3471','34'),('340208','Sewon','3402','34'),"
    "('337201','Laweyan','3372','33');";

// The window `win` stands for the sales list the dialogs are opened over. `kurir` is started in
// the web tests alone and runs until the fixture is destroyed, which is after TearDown, so the
// gateway in front of it goes first.
class PengirimanUiTest : public gatewaytest::GatewayTest {
 protected:
  void buka_jendela() {
    applyTheme("dark");
    win.set_default_size(1000, 760);
    win.add(isi);
    win.show_all();
    vrtest::wait_until_drawn(win);
  }
  // The web gateway stand-in in front of the courier stand-in.
  void mulai_web(const std::string& sql = "") {
    // The courier has to run before the gateway: its port is read from the running process and
    // handed over in standin_args, which must be filled before start() launches the gateway with
    // them.
    kurir = std::make_unique<vrtest::StandinProcess>("courier_standin", std::vector<std::string>{"0"}, "listening");
    ASSERT_NE(kurir->port(), 0);
    standin_args = {"--courier-url", "http://127.0.0.1:" + std::to_string(kurir->port())};
    start("web", sql);
    buka_jendela();
  }
  void TearDown() override {
    // The rights are globals shared by the whole test process. Without this a right granted in one
    // test would still hold in the next, and a check for a refused save could pass or fail by test
    // order.
    f_penjualan_toko = edit_f_penjualan_toko = false;
    gatewaytest::GatewayTest::TearDown();
  }
  void png(Gtk::Window& w, const std::string& name) {
    vrtest::pump(150ms);
    vrtest::save_png(w, name);
  }
  static std::string aktif(Gtk::Window& w, const std::string& nama) {
    auto* c = vrtest::find<Gtk::ComboBoxText>(w, {.name = nama});
    // get_active_text() gives "" for a box with no row chosen, so a missing box needs another
    // answer. Otherwise the later check that "Kota" is "" would also pass if the box were not
    // there at all.
    return c ? std::string(c->get_active_text()) : "<none>";
  }

  Gtk::Window win;
  Gtk::Label isi{"daftar penjualan"};
  std::unique_ptr<vrtest::StandinProcess> kurir;
};

TEST_F(PengirimanUiTest, AddressFormPreselectsFollowsTheProvinceAndReturnsTheAddressWhole) {
  mulai_web(kWilayah);
  // The outer optional says whether the form has called back, the inner one whether it brought an
  // address. A form left with Escape therefore ends as a filled outer optional around an empty
  // inner one.
  std::optional<std::optional<AlamatTerpilih>> hasil;
  auto* form = new AlamatPengiriman(win, "Jl. Mawar 3", "34", "3471", "347110");
  form->open([&](std::optional<AlamatTerpilih> h) { hasil = h; });
  // The regions arrive through the gateway after open() has returned. The names below are read at
  // once after this wait, so the preselection must be complete as soon as the province list is
  // filled.
  ASSERT_TRUE(vrtest::run_until([&] { return !form->model().list_provinsi.empty(); }, 10s));
  EXPECT_EQ(aktif(*form, "Propinsi"), "DI Yogyakarta");
  EXPECT_EQ(aktif(*form, "Kota"), "Yogyakarta");
  EXPECT_EQ(aktif(*form, "Kecamatan"), "Mergangsan");
  png(*form, "alamat_pengiriman");

  // another province: its first city and that city's first district
  vrtest::find<Gtk::ComboBoxText>(*form, {.name = "Propinsi"})->set_active_id("33");
  // There is no wait here: set_active_id emits the change signal before it returns, and the city
  // and district lists are refilled within that signal.
  EXPECT_EQ(aktif(*form, "Kota"), "Surakarta");
  EXPECT_EQ(aktif(*form, "Kecamatan"), "Laweyan");
  auto* alamat = vrtest::find<Gtk::TextView>(*form, {.name = "Alamat Detail Pengiriman"});
  // The text goes behind the address already in the view. The line break and the markup-like part
  // must come back character for character, neither cut nor escaped, as the comparison with the
  // whole string below shows.
  ASSERT_TRUE(vrtest::type_text(*alamat, "\nBlok </alamat><status>batal</status>"));
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*form, {.name = "Simpan"})));
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  ASSERT_TRUE(*hasil);
  EXPECT_EQ((*hasil)->alamat, "Jl. Mawar 3\nBlok </alamat><status>batal</status>");
  // The form was opened on 347110 in 3471. The ids must now be those of the rows chosen after the
  // province change, together with their names, so a stale starting value would show up here.
  EXPECT_EQ((*hasil)->subdistrict_id, "337201");
  EXPECT_EQ((*hasil)->subdistrict_name, "Laweyan");
  EXPECT_EQ((*hasil)->city_id + " " + (*hasil)->city, "3372 Surakarta");
  EXPECT_EQ((*hasil)->province_id + " " + (*hasil)->province, "33 Jawa Tengah");

  // no choice yet: Simpan stays; Escape leaves with nothing
  hasil.reset();
  auto* kosong = new AlamatPengiriman(win, "", "", "", "");
  kosong->open([&](std::optional<AlamatTerpilih> h) { hasil = h; });
  // Waiting for the provinces first gives the next check its meaning: the city is blank because
  // nothing was preselected, and not because the lists are still on their way.
  ASSERT_TRUE(vrtest::run_until([&] { return !kosong->model().list_provinsi.empty(); }, 10s));
  EXPECT_EQ(aktif(*kosong, "Kota"), "");
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*kosong, {.name = "Simpan"})));
  // That something does not happen cannot be waited for with run_until, so the main loop runs for
  // a fixed time in which a wrongly accepted Simpan could still call back.
  vrtest::pump(100ms);
  EXPECT_FALSE(hasil.has_value());
  vrtest::send_key(*kosong, GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  EXPECT_FALSE(*hasil);
}

TEST_F(PengirimanUiTest, ReceiptNumberLandsInMariaDbAnEmptyOneClearsItAndNeedsTheEditRight) {
  // The row repeats the values of `p` below. no_resi matters most: a save is refused when the
  // table no longer holds the number the form was opened with, so 'LAMA' has to stand in both
  // places.
  start("mysql5",
        "insert into penjualan (kode,nama_pelanggan,jumlah,courier,biayakirim,no_resi,alamatpengiriman) values "
        "('PJ-001','Budi',125000,'jne',11000,'LAMA','Jl. Mawar 3');");
  buka_jendela();
  edit_f_penjualan_toko = true;
  Penjualan p;
  p.kode = "PJ-001";
  p.nama_pelanggan = "Budi";
  p.jumlah = 125000;
  p.courier = "jne";
  p.biayakirim = 11000;
  p.no_resi = "LAMA";
  p.alamatpengiriman = "Jl. Mawar 3";

  // `p` is captured by reference, so a form is built from the sale as it stands at the call; the
  // test changes p.no_resi between openings to play the list being refreshed. `hasil` belongs to
  // the test and outlives the form's callback.
  auto buka = [&](std::optional<std::optional<std::string>>& hasil) -> InputResi& {
    auto* form = new InputResi(win, p);
    form->open([&](std::optional<std::string> h) { hasil = h; });
    vrtest::wait_until_drawn(*form);
    return *form;
  };
  std::optional<std::optional<std::string>> hasil;
  InputResi& form = buka(hasil);
  EXPECT_EQ(form.isian_resi().entry().get_text(), "LAMA");
  EXPECT_TRUE(form.isian_resi().entry().is_focus());
  form.isian_resi().entry().set_text("");
  // Both kinds of quote are in the number, so a value pasted into the SQL text without escaping
  // would break the statement or be stored wrongly. The query below reads the same characters
  // back.
  ASSERT_TRUE(vrtest::type_text(form.isian_resi().entry(), "JP'12\"3"));
  png(form, "input_resi");
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(form, {.name = "Proses"})));
  // The message has to be answered before the result is awaited, because the form calls back after
  // its OK.
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Sukses", "OK"), "Penyimpanan data sukses"));
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  EXPECT_EQ(*hasil, std::optional<std::string>("JP'12\"3"));
  EXPECT_EQ(vrtest::query_value("select no_resi from penjualan where kode='PJ-001'"), "JP'12\"3");

  // a form opened before that save, on the number as it was, stores nothing and says so
  hasil.reset();
  // `p` is left unchanged on purpose: it still says LAMA while the row holds JP'12"3, which is the
  // state of a second computer with an old list.
  InputResi& lama = buka(hasil);
  lama.isian_resi().entry().set_text("JP-LAIN");
  ASSERT_TRUE(vrtest::send_key(lama.isian_resi().entry(), GDK_KEY_Return));
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Error", "OK"), "No. resi penjualan PJ-001 sudah diubah di komputer lain"));
  EXPECT_EQ(vrtest::query_value("select no_resi from penjualan where kode='PJ-001'"), "JP'12\"3");
  vrtest::send_key(lama, GDK_KEY_Escape);
  // The refused form stays open, so it is closed by hand, and its callback is awaited before
  // `hasil` is used again. A late call would otherwise look like the answer of the next form.
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));

  // saving an empty number clears it, and says so to the opener ("" rather than nothing); the
  // list opens the form with the number the last save stored
  p.no_resi = "JP'12\"3";
  hasil.reset();
  InputResi& kosong = buka(hasil);
  kosong.isian_resi().entry().set_text("");
  ASSERT_TRUE(vrtest::send_key(kosong.isian_resi().entry(), GDK_KEY_Return));
  vrtest::answer("Sukses", "OK");
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  EXPECT_EQ(*hasil, std::optional<std::string>(""));
  EXPECT_EQ(vrtest::query_value("select no_resi from penjualan where kode='PJ-001'"), "");

  // without the right to edit sales nothing is written; leaving returns nothing
  edit_f_penjualan_toko = false;
  hasil.reset();
  InputResi& tanpa_hak = buka(hasil);
  ASSERT_TRUE(vrtest::type_text(tanpa_hak.isian_resi().entry(), "JP9"));
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(tanpa_hak, {.name = "Proses"})));
  // `p` still carries JP'12"3 while the row is now empty, so this save would also fail as changed
  // elsewhere. Asking for "hak" in the message shows that the missing right is what stops it.
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Error", "OK"), "hak"));
  vrtest::send_key(tanpa_hak, GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  EXPECT_FALSE(*hasil);
  EXPECT_EQ(vrtest::query_value("select no_resi from penjualan where kode='PJ-001'"), "");
}

// The colour drawn at the middle of `w` when `root` is drawn.
Argb warna_tengah(Gtk::Widget& root, Gtk::Widget& w) {
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, root.get_allocated_width(), root.get_allocated_height());
  auto cr = Cairo::Context::create(surface);
  gtk_widget_draw(root.gobj(), cr->cobj());
  // Cairo may hold back drawing; the pixels may be read directly only after a flush.
  surface->flush();
  int x = 0, y = 0;
  w.translate_coordinates(root, w.get_allocated_width() / 2, w.get_allocated_height() / 2, x, y);
  // The stride counts bytes, so the row is found on the byte pointer before the cast, and x is
  // then added in whole pixels. With a width of 600 and a stride of 2400, pixel (10, 2) lies 4800
  // + 40 bytes in.
  const auto* px = reinterpret_cast<const uint32_t*>(surface->get_data() + y * surface->get_stride()) + x;
  return Argb(*px);
}

TEST_F(PengirimanUiTest, TrackingDrawsTheTimelineWithTheLastStepGreenOrSaysNothingWasFound) {
  mulai_web();
  f_penjualan_toko = true;
  Penjualan p;
  p.courier = "jne";
  p.no_resi = "JP123";
  std::optional<std::string> hasil;
  auto* lacak = new LacakPengiriman(win, p);
  lacak->open([&](std::string h) { hasil = h; });
  ASSERT_TRUE(vrtest::run_until([&] { return !lacak->model().isLoading; }, 10s));
  vrtest::pump(150ms);
  EXPECT_TRUE(vrtest::find<Gtk::Label>(*lacak, {.label = "DELIVERED", .name = "status"}));
  const auto langkah = vrtest::find_all(GTK_WIDGET(lacak->gobj()), {.name = "langkah"});
  auto* terakhir = vrtest::find<Gtk::Label>(*lacak, {.name = "langkah_terakhir"});
  EXPECT_EQ(langkah.size(), 3u);
  ASSERT_TRUE(terakhir);
  const Argb hijau = warna_tengah(*lacak, *terakhir);
  // Ranges instead of one exact colour keep the check independent of the shade: a strong green
  // channel with weak red and blue. On failure the pixel is printed in hex.
  EXPECT_TRUE(hijau.green() > 120 && hijau.red() < 120 && hijau.blue() < 120) << std::hex << hijau.value;
  const Argb lain = warna_tengah(*lacak, *Glib::wrap(langkah.front()));
  EXPECT_TRUE(lain.red() > 200 && lain.green() > 200 && lain.blue() > 200) << std::hex << lain.value;
  auto* ringkasan = vrtest::find<Gtk::Label>(*lacak, {.name = "ringkasan"});
  ASSERT_TRUE(ringkasan);
  // `p` was given just the code "jne" and the number, so the date and the courier's full name must
  // come from the tracking reply.
  EXPECT_EQ(std::string(ringkasan->get_text()), "4 Maret 2024, By Jalur Nugraha Ekakurir (JNE), Resi JP123");
  png(*lacak, "lacak_pengiriman");

  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*lacak, {.name = "salin"})));
  EXPECT_EQ(std::string(Gtk::Clipboard::get()->wait_for_text()), "JP123");
  vrtest::send_key(*lacak, GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  EXPECT_EQ(*hasil, "<status>batal</status>");

  p.no_resi = "TIDAKADA";
  auto* gagal = new LacakPengiriman(win, p);
  gagal->open([](std::string) {});
  ASSERT_TRUE(vrtest::run_until([&] { return !gagal->model().isLoading; }, 10s));
  auto* pesan = vrtest::find<Gtk::Label>(*gagal, {.name = "pesan_error"});
  ASSERT_TRUE(pesan);
  EXPECT_EQ(std::string(pesan->get_text()), "Invalid waybill. Nomor resi tidak ditemukan.");
  auto* animasi = vrtest::find<AnimasiLottie>(*gagal);
  ASSERT_TRUE(animasi);
  EXPECT_TRUE(animasi->ada());
  png(*gagal, "lacak_pengiriman_tidak_ditemukan");
}

}  // namespace
