// The sale entry form in a real window, driven as a cashier drives it (the keyboard and a
// scanner), against MariaDB through the relay (mode "mysql5") and the web gateway stand-in
// (mode "web"): the reservation, scanning, the unit switch, paying, the receipt in the spooler's
// file queue, the rows written, leaving; the stock warning and refused input; the outlet page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "core/configuration_saving.h"
#include "db/gateway_fixture.h"
#include "global/config.h"
#include "global/global.h"
#include "global/login_values.h"
#include "global/nomor/nomor_stasiun.h"
#include "global/theme_view.h"
#include "screens/transaksi/buka_penjualan_view.h"
#include "screens/transaksi/form_pembayaran_view.h"
#include "screens/transaksi/tambah_penjualan_view.h"
#include "support/penjualan_view.h"
#include "support/proksi.h"
#include "support/ui_harness_view.h"

namespace {

using namespace std::chrono_literals;

const char* kFixture =
    "insert into barang (kode,kode_barcode,nama,satuan,satuan2,isi2,hpp,harga_toko,harga_toko2,toko,gudang) values "
    "('B1','899001','Beras','PCS','BOX',12,700,1000,11000,100,0),('B2','899002','Gula','PCS','',0,500,900,0,3,0);"
    "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values ('B1C01','B1','C01',100,0),"
    "('B2C01','B2','C01',3,0);"
    "insert into pelanggan (kode,nama,telp,alamat) values ('P1','Budi','0811-2233','Jl. Mawar 1'),"
    "('P2','Ani','0812-9999','');"
    "insert into cabang (kode,nama,alamat) values ('C01','Pusat','Jl. Satu'),('C02','Timur','Jl. Dua');";

std::string isi_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

class SaleEntry : public gatewaytest::GatewayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    applyTheme("dark");
    start(GetParam(), kFixture);
    web_ = std::string(GetParam()) == "web";
    kode_cabang = web_ ? "C01" : "";
    kode_cabang_sebelumnya.clear();
    stok_boleh_minus = false;
    proteksi_harga_jual = "Non Aktiv";
    insert_f_master_pelanggan = false;
    daftar_ = std::make_shared<DaftarPenjualan>();
    Pelanggan p1, p2;
    p1.kode = "P1", p1.nama = "Budi", p1.telp = "0811-2233", p1.alamat = "Jl. Mawar 1";
    p2.kode = "P2", p2.nama = "Ani", p2.telp = "0812-9999";
    daftar_->pelanggan = {p1, p2};
    win_.set_default_size(1400, 860);
    win_.show_all();
    vrtest::wait_until_drawn(win_);
  }
  void TearDown() override {
    pilihan_printer.clear();
    if (!cups_.empty()) std::system(("'" + vrtest::source_dir() + "/scripts/test-cups.sh' stop '" + cups_ + "'").c_str());
    kode_cabang = "";
    kode_cabang_sebelumnya.clear();
    GatewayTest::TearDown();
  }

  void start_cups() {
    cups_ = vrtest::artifacts_dir() + "/cups";
    const std::string port = std::to_string(vrtest::db_port() - 4000);
    ASSERT_EQ(std::system(("'" + vrtest::source_dir() + "/scripts/test-cups.sh' start '" + cups_ + "' " + port +
                           " >/dev/null")
                              .c_str()),
              0);
    setenv("CUPS_SERVER", ("127.0.0.1:" + port).c_str(), 1);
    pilihan_printer = "nota";
  }

  // The Hold button's menu, opened by a click.
  static Gtk::Menu* menu_hold(TambahPenjualan& f) {
    auto* hold = vrtest::find<Gtk::Button>(f, {.name = "Hold"});
    EXPECT_TRUE(hold && hold->get_sensitive());
    if (!hold || !vrtest::click_at(*hold, 5, 5)) return nullptr;
    Gtk::Menu* menu = nullptr;
    vrtest::run_until([&] {
      GList* l = gtk_menu_get_for_attach_widget(GTK_WIDGET(hold->gobj()));
      for (GList* i = l; i; i = i->next)
        if (gtk_widget_get_mapped(GTK_WIDGET(i->data))) menu = Glib::wrap(GTK_MENU(i->data));
      return menu != nullptr;
    });
    return menu;
  }
  // Chooses the entry of `menu` whose name starts with `awal`.
  static void pilih(Gtk::Menu* menu, const std::string& awal) {
    ASSERT_NE(menu, nullptr);
    for (auto* w : menu->get_children())
      if (std::string(w->get_name()).rfind(awal, 0) == 0) {
        ASSERT_TRUE(w->get_sensitive()) << awal;
        static_cast<Gtk::MenuItem*>(w)->activate();
        menu->popdown();
        return;
      }
    FAIL() << awal;
  }

  // Escape on the input row, and Yes if the form asks; until it has closed.
  void tutup(TambahPenjualan& f) {
    ASSERT_TRUE(vrtest::run_until([&] { return !f.model().isLoading && f.grid().input().has_focus(); }, 20s));
    vrtest::send_key(f.grid().input(), GDK_KEY_Escape);
    vrtest::run_until([&] { return ditutup_ || vrtest::find_window("Confirm") != nullptr; }, 20s);
    if (!ditutup_) vrtest::answer("Confirm", "Yes");
    ASSERT_TRUE(vrtest::run_until([&] { return ditutup_; }, 20s));
  }

  // Opens the form as its openers do and waits until the input row has the focus.
  TambahPenjualan& buka(const std::string& kode = "[baru]", bool tunggu_input = true,
                        std::optional<Room> room = std::nullopt) {
    ditutup_ = false;
    tambah_edit_penjualan(win_, kode, "SEMUA PENJUALAN", daftar_, std::move(room), [this] { ditutup_ = true; });
    Gtk::Window* w = nullptr;
    EXPECT_TRUE(vrtest::run_until([&] { return (w = vrtest::find_window("Penjualan")) != nullptr; }));
    auto* f = dynamic_cast<TambahPenjualan*>(w);
    vrtest::wait_until_drawn(*f);
    if (tunggu_input) {
      EXPECT_TRUE(vrtest::run_until([&] { return !f->model().isLoading && f->grid().input().has_focus(); }, 20s));
    }
    return *f;
  }

  static void scan(TambahPenjualan& f, const std::string& barcode, size_t baris, double qty) {
    vrtest::scan_penjualan(f, barcode, baris, qty);
  }

  // F8, then the amount paid in the payment form and Enter.
  static void f8_bayar(TambahPenjualan& f, const std::string& jumlah) { vrtest::f8_bayar(f, jumlah); }

  static Gtk::Entry& sel(TambahPenjualan& f, int baris, const char* kolom) {
    return *dynamic_cast<Gtk::Entry*>(f.grid().sel(baris, kolom));
  }

  void png(Gtk::Widget& w, const std::string& name) {
    vrtest::pump(200ms);
    vrtest::save_png(w, name + "_" + GetParam());
  }

  bool web_ = false;
  bool ditutup_ = false;
  std::string cups_;
  std::shared_ptr<DaftarPenjualan> daftar_;
  Gtk::Window win_;
};

TEST_P(SaleEntry, CashierScansSwitchesToBoxPaysPrintsAndLeaves) {
  start_cups();
  auto& f = buka();
  const std::string K = f.model().penjualan.kode;
  EXPECT_TRUE(std::regex_match(K, std::regex("PJT-[0-9]{6}001"))) << K;
  EXPECT_EQ(vrtest::find<Gtk::Entry>(f, {.name = "No. Faktur"})->get_text(), K);
  EXPECT_EQ(vrtest::query_value("select count(*) from request_faktur_penjualan where kode='" + K + "'"), "1");
  png(f, "penjualan_kosong");

  scan(f, "899001", 1, 1);
  scan(f, "899001", 1, 2);  // the same line, raised
  auto* satuan = dynamic_cast<Gtk::ComboBoxText*>(f.grid().sel(0, "__SATUAN"));
  ASSERT_TRUE(satuan);
  satuan->set_active(1);  // BOX (12)
  EXPECT_EQ(sel(f, 0, "__HARGA").get_text(), "11,000");
  EXPECT_EQ(vrtest::find<Gtk::Entry>(f, {.name = "Total"})->get_text(), "22,000");
  png(f, "penjualan_baris");

  // an Escape, and the Enter of the next scan answers the question with "No": the line stays
  vrtest::send_key(f.grid().input(), GDK_KEY_Escape);
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Confirm", ""), "Keluar dari form penjualan"));
  vrtest::pump(100ms);
  EXPECT_FALSE(ditutup_);
  EXPECT_EQ(f.model().listitempenjualan.size(), 1u);

  ASSERT_NO_FATAL_FAILURE(f8_bayar(f, "25000"));
  const auto teks = vrtest::answer("Sukses", "YES");
  ASSERT_TRUE(vrtest::contains(teks, "Penyimpanan data sukses, Cetak Nota??"));

  // the receipt reached the queue, the sale its tables
  EXPECT_TRUE(vrtest::run_until([&] { return isi_file(cups_ + "/out/nota.bin").find(K) != std::string::npos; }, 20s));
  EXPECT_EQ(vrtest::query_sql("select jumlah,bayar,kembali,lunas from penjualan where kode='" + K + "'"),
            (vrtest::Rows{{"22000.00", "25000.00", "3000.00", "True"}}));
  EXPECT_EQ(vrtest::query_sql("select satuan,isi,qty,harga,hpp,subtotal from itempenjualan where kode='" + K + "'"),
            (vrtest::Rows{{"BOX", "12.00", "2.00", "11000.00", "8400.00", "22000.00"}}));
  EXPECT_EQ(vrtest::query_value("select toko from barang where kode='B1'"), "76.00");
  if (web_) {
    EXPECT_EQ(vrtest::query_value("select toko from stok_di_cabang where kode='B1C01'"), "76.00");
  }

  // blank with the next number; Esc and "Yes" give that number back and close
  ASSERT_TRUE(vrtest::run_until([&] { return !f.model().isLoading && f.model().penjualan.kode != K; }, 20s));
  EXPECT_TRUE(f.model().listitempenjualan.empty());
  const std::string K2 = f.model().penjualan.kode;
  EXPECT_EQ(vrtest::query_value("select count(*) from request_faktur_penjualan where kode='" + K2 + "'"), "1");
  ASSERT_TRUE(vrtest::run_until([&] { return f.grid().input().has_focus(); }));
  vrtest::send_key(f.grid().input(), GDK_KEY_Escape);
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Confirm", "Yes"), "Keluar dari form penjualan"));
  ASSERT_TRUE(vrtest::run_until([&] { return ditutup_; }, 20s));
  EXPECT_EQ(vrtest::query_value("select count(*) from request_faktur_penjualan"), "0");
}

TEST_P(SaleEntry, StockWarningRefusedInputCustomerAndABarcodeThatFindsNothing) {
  auto& f = buka();
  scan(f, "899002", 1, 1);
  Gtk::Entry& qty = sel(f, 0, "__QTY");
  qty.set_text("");
  ASSERT_TRUE(vrtest::type_text(qty, "5"));
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find<Gtk::Label>(f, {.name = "stok_kurang"}) != nullptr; }));
  auto* kartu = vrtest::find<Gtk::Box>(f, {.name = "peringatan_stok"});
  ASSERT_TRUE(kartu);
  EXPECT_TRUE(vrtest::find<Gtk::Label>(*kartu, {.label = "Gula, Stok yang tersedia = 3"}));
  png(f, "penjualan_stok");

  // letters never reach the cell; a huge number is refused and the line keeps 5
  ASSERT_TRUE(vrtest::type_text(qty, "abc"));
  EXPECT_EQ(qty.get_text(), "5");
  qty.set_text("");
  ASSERT_TRUE(vrtest::type_text(qty, "99999999"));
  EXPECT_DOUBLE_EQ(f.model().listitempenjualan[0].qty, 5);
  EXPECT_NE(qty.get_tooltip_text().find("terlalu besar"), std::string::npos);

  // while the cell holds the refused text the save names it instead of booking the 5 kept
  vrtest::send_key(f.grid().input(), GDK_KEY_F8);
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Error", "OK"), "Baris 1, Qty: "));
  EXPECT_EQ(vrtest::query_value("select count(*) from penjualan"), "0");

  // the 5 typed again: the save refuses the excess and writes nothing
  qty.set_text("");
  ASSERT_TRUE(vrtest::type_text(qty, "5"));
  EXPECT_EQ(qty.get_tooltip_text(), "");
  vrtest::send_key(f.grid().input(), GDK_KEY_F8);
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Stok Limit", "OK"), "Stok barang dibawah ini tidak cukup"));
  EXPECT_EQ(vrtest::query_value("select count(*) from penjualan"), "0");

  // removing the line takes the warning and the totals with it
  ASSERT_TRUE(vrtest::click(*f.grid().sel(0, "hapus")));
  ASSERT_TRUE(vrtest::run_until([&] { return f.model().listitempenjualan.empty(); }));
  vrtest::pump(50ms);
  EXPECT_FALSE(kartu->get_visible());
  EXPECT_EQ(vrtest::find<Gtk::Entry>(f, {.name = "Total"})->get_text(), "");

  // a barcode that matches nothing opens the item search; leaving it keeps the cart
  ASSERT_TRUE(vrtest::run_until([&] { return f.grid().input().has_focus(); }));
  ASSERT_TRUE(vrtest::type_text(f.grid().input(), "000000"));
  vrtest::send_key(f.grid().input(), GDK_KEY_Return);
  Gtk::Window* cari = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (cari = vrtest::find_window("Cari Barang")) != nullptr; }, 20s));
  vrtest::wait_until_drawn(*cari);
  vrtest::send_key(*cari, GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return f.grid().input().has_focus(); }));
  EXPECT_TRUE(f.model().listitempenjualan.empty());

  // a customer found by part of the phone number; Backspace takes it out again; F2 needs the right
  auto* pel = vrtest::find<Gtk::Entry>(f, {.name = "Cari Pelanggan"});
  ASSERT_TRUE(vrtest::type_text(*pel, "2233"));
  ASSERT_TRUE(vrtest::find<Gtk::Label>(f, {.label = "Budi"}));
  vrtest::send_key(*pel, GDK_KEY_Return);
  ASSERT_TRUE(vrtest::run_until([&] { return f.model().penjualan.pelanggan == "P1"; }));
  EXPECT_TRUE(vrtest::find<Gtk::Button>(f, {.tooltip = "Clear"}));
  EXPECT_TRUE(vrtest::find<Gtk::Widget>(f, {.name = "Biaya Kirim"}));
  vrtest::send_key(*pel, GDK_KEY_BackSpace);
  EXPECT_EQ(f.model().penjualan.pelanggan, "");
  EXPECT_TRUE(vrtest::find<Gtk::Button>(f, {.tooltip = "Pelanggan Baru"}));
  vrtest::send_key(f.grid().input(), GDK_KEY_F2);
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Info", "OK"), "hak"));
}

// The unit's own barcode adds the line in that unit; "Disc (%)" follows each keystroke in
// "Disc (Rp)"; printing without a chosen printer says so; the next sale starts without the last
// one's discount; an item's code adds the item as its barcode does.
TEST_P(SaleEntry, UnitBarcodeDiscountFollowsTheTextAndTheNextSaleStartsWithoutIt) {
  vrtest::exec_sql("update barang set kode_barcode2='899001-BOX' where kode='B1'");
  auto& f = buka();
  scan(f, "899001-BOX", 1, 1);
  scan(f, "899001-BOX", 1, 2);  // the same box line, raised
  EXPECT_EQ(f.model().listitempenjualan[0].satuan, "BOX");
  EXPECT_EQ(sel(f, 0, "__HARGA").get_text(), "11,000");
  scan(f, "899001", 2, 1);  // the base unit is a line of its own
  EXPECT_EQ(f.model().listitempenjualan[1].satuan, "PCS");
  auto& total = *vrtest::find<Gtk::Entry>(f, {.name = "Total"});
  EXPECT_EQ(total.get_text(), "23,000");

  auto& rp = *vrtest::find<Gtk::Entry>(f, {.name = "Disc (Rp)"});
  auto& persen = *vrtest::find<Gtk::Entry>(f, {.name = "Disc (%)"});
  ASSERT_TRUE(vrtest::type_text(rp, "1"));
  for (auto [key, shown] : {std::pair{"0", "0.04"}, {"0", "0.43"}, {"0", "4.35"}}) {
    ASSERT_TRUE(vrtest::type_text(rp, key));
    EXPECT_EQ(persen.get_text(), shown) << rp.get_text();
  }
  EXPECT_EQ(total.get_text(), "22,000");
  png(f, "penjualan_diskon");

  ASSERT_NO_FATAL_FAILURE(f8_bayar(f, "22000"));
  vrtest::answer("Sukses", "YES");  // no printer chosen
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Error", "OK"), "Printer nota belum dipilih"));
  ASSERT_TRUE(vrtest::run_until([&] { return f.model().listitempenjualan.empty() && !f.model().isLoading; }, 20s));
  EXPECT_EQ(rp.get_text(), "");
  EXPECT_EQ(persen.get_text(), "");
  ASSERT_TRUE(vrtest::run_until([&] { return f.grid().input().has_focus(); }));
  scan(f, "899002", 1, 1);
  EXPECT_EQ(total.get_text(), "900");
  // an item's exact code, typed as a cashier types it, adds the item without the search
  scan(f, "b1", 2, 1);
  EXPECT_EQ(f.model().listitempenjualan[1].kode_barang, "B1");
  EXPECT_EQ(vrtest::find_window("Cari Barang"), nullptr);
  EXPECT_EQ(total.get_text(), "1,900");
}

// A figure typed the way the number-format switch does not write it turns its field or cell red,
// and F8 names it and stores nothing: "7,5" is no 75 % discount, "11,5" no 115 % tax, "1.000" no
// Rp 1. The tax takes 0 to 100 % only. With the switch set (a shop whose server writes "1.000,21")
// the same texts are read as the shop meant them, and stored so.
TEST_P(SaleEntry, FiguresAreReadAsTheShopWritesThemOrRefused) {
  struct Switch {
    bool saved = indonesian_number_format;
    ~Switch() { indonesian_number_format = saved; }
  } pulih;
  indonesian_number_format = false;  // as the login leaves it in modes mysql5 and web
  // the item lets the cashier change its line discount
  vrtest::exec_sql("update barang set sudah_ppn='True',nol_price_diskon='True' where kode='B1'");
  auto& f = buka();
  const std::string K = f.model().penjualan.kode;
  scan(f, "899001", 1, 1);
  Gtk::Entry& qty = sel(f, 0, "__QTY");
  qty.set_text("");
  ASSERT_TRUE(vrtest::type_text(qty, "100"));  // 100 x 1,000
  auto& total = *vrtest::find<Gtk::Entry>(f, {.name = "Total"});
  ASSERT_EQ(total.get_text(), "100,000");
  auto merah = [](Gtk::Entry& e) {
    auto c = e.get_style_context();
    return c->has_class("error") || c->has_class("vr-sel-salah");
  };
  struct Kasus {
    const char* isian;  // a header field, or a cell of the line
    const char* teks;
  };
  for (const Kasus& k : {Kasus{"Disc (%)", "7,5"}, Kasus{"Tax (%)", "11,5"}, Kasus{"Tax (%)", "-11"},
                         Kasus{"Tax (%)", "150"}, Kasus{"Disc (Rp)", "1.000"}, Kasus{"__DISKON_PERSEN", "2,5"},
                         Kasus{"__QTY", "1,5"}}) {
    SCOPED_TRACE(std::string(k.isian) + " " + k.teks);
    const bool cell = k.isian[0] == '_';
    Gtk::Entry& e = cell ? sel(f, 0, k.isian) : *vrtest::find<Gtk::Entry>(f, {.name = k.isian});
    const std::string sebelum = e.get_text();
    e.set_text("");
    ASSERT_TRUE(vrtest::type_text(e, k.teks));
    EXPECT_TRUE(merah(e));
    EXPECT_EQ(total.get_text(), "100,000");
    if (std::string(k.teks) == "7,5") png(f, "penjualan_angka_ditolak");
    vrtest::send_key(f.grid().input(), GDK_KEY_F8);
    EXPECT_TRUE(vrtest::contains(vrtest::answer("Error", "OK"), cell ? "Baris 1, " : k.isian));
    EXPECT_EQ(vrtest::query_value("select count(*) from penjualan"), "0");
    e.set_text(sebelum);
    EXPECT_FALSE(merah(e));
  }

  // the shop writes "1.000,21": the same discount and tax are taken, and stored as typed
  indonesian_number_format = true;
  for (auto [isian, teks] : {std::pair{"Disc (%)", "7,5"}, {"Tax (%)", "11,5"}}) {
    auto& e = *vrtest::find<Gtk::Entry>(f, {.name = isian});
    e.set_text("");
    ASSERT_TRUE(vrtest::type_text(e, teks));
    EXPECT_FALSE(merah(e)) << isian;
  }
  // 100,000 - 7.5 % = 92,500, + 11.5 % tax = 103,137.50
  EXPECT_DOUBLE_EQ(f.model().penjualan.jumlah, 103137.5);
  ASSERT_NO_FATAL_FAILURE(f8_bayar(f, "103.137,5"));
  vrtest::answer("Sukses", "NO");
  ASSERT_TRUE(vrtest::run_until([&] { return f.model().listitempenjualan.empty() && !f.model().isLoading; }, 20s));
  EXPECT_EQ(vrtest::query_sql("select diskon,diskon_rupiah,tax,tax_rupiah,jumlah,bayar from penjualan where kode='" + K +
                              "'"),
            (vrtest::Rows{{"7.50", "7500.00", "11.50", "10637.50", "103137.50", "103137.50"}}));
}

// The stock a line may take is that of the cart as it stands: a box of 24 over 10 pieces warns, a
// piece typed after it too; once the box line is deleted the piece has its stock back, the warning
// goes and F8 stores the sale.
TEST_P(SaleEntry, StockIsThatOfTheCartAsItStandsAfterALineGoes) {
  vrtest::exec_sql(
      "insert into barang (kode,kode_barcode,kode_barcode2,nama,satuan,satuan2,isi2,hpp,harga_toko,harga_toko2,toko,"
      "gudang) values ('B3','899003','899003-BOX','Susu','PCS','BOX',24,700,1000,22000,10,0);"
      "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values ('B3C01','B3','C01',10,0)");
  auto& f = buka();
  const std::string K = f.model().penjualan.kode;
  scan(f, "899003-BOX", 1, 1);
  auto* kartu = vrtest::find<Gtk::Box>(f, {.name = "peringatan_stok"});
  ASSERT_TRUE(kartu);
  EXPECT_TRUE(kartu->get_visible());
  // the item's own code: a piece, on a line of its own
  scan(f, "B3", 2, 1);
  EXPECT_EQ(vrtest::find_all(GTK_WIDGET(f.gobj()), {.name = "stok_kurang"}).size(), 2u);
  ASSERT_TRUE(vrtest::type_text(sel(f, 1, "__QTY"), ""));  // the piece's quantity cell touched
  ASSERT_TRUE(
      vrtest::run_until([&] { return vrtest::find<Gtk::Label>(*kartu, {.label = "Susu, Stok yang tersedia = -14"}); }));
  png(f, "penjualan_stok_keranjang");

  ASSERT_TRUE(vrtest::click(*f.grid().sel(0, "hapus")));
  ASSERT_TRUE(vrtest::run_until([&] { return f.model().listitempenjualan.size() == 1; }));
  vrtest::pump(50ms);
  EXPECT_FALSE(kartu->get_visible());
  EXPECT_TRUE(vrtest::find_all(GTK_WIDGET(f.gobj()), {.name = "stok_kurang"}).empty());
  png(f, "penjualan_stok_kembali");

  ASSERT_NO_FATAL_FAILURE(f8_bayar(f, "1000"));
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Sukses", "NO"), "Penyimpanan data sukses"));
  EXPECT_EQ(vrtest::query_sql("select kode_barang,satuan,qty from itempenjualan where kode='" + K + "'"),
            (vrtest::Rows{{"B3", "PCS", "1.00"}}));
  EXPECT_EQ(vrtest::query_value("select toko from barang where kode='B3'"), "9.00");
  if (web_) {
    EXPECT_EQ(vrtest::query_value("select toko from stok_di_cabang where kode='B3C01'"), "9.00");
  }
}

// While a figure is refused, what is computed from it stands at the figure before the typing: the
// cashier reads no total of part of what was typed. The red field's hint names the form the
// shop's switch writes; a tax with no taxable line says why it is 0; the discount in rupiah
// follows the lines under a percent; the payment's change stands empty while the amount is refused.
TEST_P(SaleEntry, ARefusedFigureNeverDrivesATotalAndTheTaxSaysWhyItIsZero) {
  FormatAngkaTetap us(false);  // as the login leaves the switch in modes mysql5 and web
  auto& f = buka();
  const std::string K = f.model().penjualan.kode;
  scan(f, "899001", 1, 1);
  auto& total = *vrtest::find<Gtk::Entry>(f, {.name = "Total"});
  auto& besar = *vrtest::find<Gtk::Label>(f, {.name = "total_besar"});
  ASSERT_EQ(total.get_text(), "1,000");
  auto ketik = [](Gtk::Entry& e, const std::string& teks) {
    for (char c : teks) ASSERT_TRUE(vrtest::type_text(e, std::string(1, c)));
  };

  // "1.500" key by key: "1.50" reads 1.5, the last key is refused, the total is back at 1,000
  auto& rp = *vrtest::find<Gtk::Entry>(f, {.name = "Disc (Rp)"});
  auto& persen = *vrtest::find<Gtk::Entry>(f, {.name = "Disc (%)"});
  ketik(rp, "1.50");
  EXPECT_EQ(total.get_text(), "998.5");
  ketik(rp, "0");
  EXPECT_TRUE(rp.get_style_context()->has_class("error"));
  EXPECT_TRUE(vrtest::contains({rp.get_tooltip_text()}, "(tulis seperti 1,234,567.89)")) << rp.get_tooltip_text();
  EXPECT_EQ(total.get_text(), "1,000");
  EXPECT_EQ(besar.get_text(), "1,000");
  EXPECT_EQ(persen.get_text(), "");
  png(f, "penjualan_diskon_ditolak");
  rp.set_text("");
  EXPECT_FALSE(rp.get_style_context()->has_class("error"));

  // with the switch set the hint is the shop's own form
  {
    FormatAngkaTetap id(true);
    ketik(persen, "7.");
    EXPECT_TRUE(vrtest::contains({persen.get_tooltip_text()}, "(tulis seperti 1.234.567,89)"))
        << persen.get_tooltip_text();
    EXPECT_EQ(total.get_text(), "1.000");
    persen.set_text("");
  }

  // 7.5 % of one line, then of the line deleted and scanned again twice: the rupiah field shows
  // the discount the total takes
  ketik(persen, "7.5");
  EXPECT_EQ(rp.get_text(), "75");
  ASSERT_TRUE(vrtest::click(*f.grid().sel(0, "hapus")));
  ASSERT_TRUE(vrtest::run_until([&] { return f.model().listitempenjualan.empty(); }));
  scan(f, "899001", 1, 1);
  scan(f, "899001", 1, 2);
  EXPECT_EQ(rp.get_text(), "150");
  EXPECT_EQ(total.get_text(), "1,850");

  // no line is taxable: the tax is 0, and the field says why
  auto& tax = *vrtest::find<Gtk::Entry>(f, {.name = "Tax (%)"});
  ketik(tax, "11");
  const std::string sebab = "Pajak 0: tidak ada \"Barang kena pajak\"";
  auto* catatan = vrtest::find<Gtk::Label>(f, {.label = sebab});
  ASSERT_TRUE(catatan);
  EXPECT_TRUE(catatan->get_visible());
  EXPECT_EQ(vrtest::find<Gtk::Entry>(f, {.name = "Tax (Rp)"})->get_text(), "");
  png(f, "penjualan_pajak_nol");

  // the payment: "20.000" key by key is refused, the change stands empty and Enter takes nothing
  vrtest::send_key(f.grid().input(), GDK_KEY_F8);
  Gtk::Window* w = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (w = vrtest::find_window("Pembayaran")) != nullptr; }));
  auto* bayar = dynamic_cast<FormPembayaran*>(w);
  vrtest::wait_until_drawn(*bayar);
  auto& jumlah = bayar->isian_bayar().entry();
  auto& kembali = *vrtest::find<Gtk::Label>(*bayar, {.name = "uang_kembali"});
  ketik(jumlah, "20.00");
  EXPECT_EQ(kembali.get_text(), "-1,830");
  ketik(jumlah, "0");
  EXPECT_EQ(kembali.get_text(), "");
  vrtest::pump(100ms);
  vrtest::save_png(*bayar, "pembayaran_ditolak_" + std::string(GetParam()));
  vrtest::send_key(jumlah, GDK_KEY_Return);
  vrtest::pump(100ms);
  EXPECT_NE(vrtest::find_window("Pembayaran"), nullptr);
  jumlah.set_text("");
  ketik(jumlah, "2000");
  EXPECT_EQ(kembali.get_text(), "150");
  vrtest::send_key(jumlah, GDK_KEY_Return);
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Sukses", "NO"), "Penyimpanan data sukses"));
  EXPECT_EQ(vrtest::query_sql("select diskon,diskon_rupiah,tax,tax_rupiah,jumlah,bayar,kembali from penjualan "
                              "where kode='" + K + "'"),
            (vrtest::Rows{{"7.50", "150.00", "11.00", "0.00", "1850.00", "2000.00", "150.00"}}));
}

TEST_P(SaleEntry, DatabaseGoneDuringTheSaveKeepsTheCartAndWritesNothing) {
  auto& f = buka();
  scan(f, "899001", 1, 1);
  // the server goes away: the relay in mode mysql5, the gateway in mode web
  relay.reset();
  standin.reset();
  ASSERT_NO_FATAL_FAILURE(f8_bayar(f, "1000"));
  EXPECT_FALSE(vrtest::answer("Error", "OK").empty());
  EXPECT_EQ(f.model().listitempenjualan.size(), 1u);
  EXPECT_FALSE(f.model().isLoading);
  EXPECT_EQ(vrtest::query_value("select count(*) from penjualan"), "0");
  EXPECT_EQ(vrtest::query_value("select count(*) from itempenjualan"), "0");
  // leaving cannot give the number back now: the form goes all the same, without a word, and the
  // release is sent again later
  vrtest::send_key(f.grid().input(), GDK_KEY_Escape);
  vrtest::answer("Confirm", "Yes");
  ASSERT_TRUE(vrtest::run_until([&] { return ditutup_; }, 20s));
  EXPECT_EQ(vrtest::find_window("Error"), nullptr);
  EXPECT_EQ(lepas_tertunda(), 1u);
}

// F8 on a sale with nothing in it says so and never opens the payment form; a customer's opening
// receivable opened from the sales list is refused saying what it is. Nothing is stored and the
// new sale keeps its number.
TEST_P(SaleEntry, AnEmptySaleAndAnOpeningReceivableAreRefusedBeforeThePayment) {
  vrtest::exec_sql("insert into penjualan (kode,tanggal,pelanggan,nama_pelanggan,keterangan,subtotal,jumlah,jt,"
                   "lunas,jenis,piutang) values ('papP1',curdate(),'P1','Budi','PITUANG AWAL PELANGGAN',850000.5,"
                   "850000.5,-1,'False','PENJUALAN TOKO',850000.5);update pelanggan set saldo_piutang=850000.5 "
                   "where kode='P1'");
  const std::string sebelum = gatewaytest::keadaan() + vrtest::query_value("select count(*) from faktur_terakhir");
  auto& f = buka();
  const std::string K = f.model().penjualan.kode;
  vrtest::send_key(f.grid().input(), GDK_KEY_F8);
  Gtk::Window* d = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (d = vrtest::find_window("Error")) != nullptr; }, 20s));
  png(*d, "penjualan_kosong");
  EXPECT_EQ(vrtest::find_window("Pembayaran"), nullptr);
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Error", "OK"), "Belum ada barang yang dijual"));
  vrtest::pump(200ms);
  EXPECT_EQ(vrtest::find_window("Pembayaran"), nullptr);
  EXPECT_EQ(vrtest::query_value("select count(*) from request_faktur_penjualan where kode='" + K + "'"), "1");
  tutup(f);

  auto& awal = buka("papP1");
  vrtest::send_key(awal.grid().input(), GDK_KEY_F8);
  ASSERT_TRUE(vrtest::run_until([&] { return (d = vrtest::find_window("Error")) != nullptr; }, 20s));
  png(*d, "penjualan_piutang_awal");
  EXPECT_EQ(vrtest::find_window("Pembayaran"), nullptr);
  EXPECT_TRUE(vrtest::contains(
      vrtest::answer("Error", "OK"),
      "Penjualan papP1 adalah saldo piutang awal pelanggan (diisi di Master > Pelanggan), bukan penjualan barang, jadi "
      "tidak dapat diubah di form penjualan. Pembayarannya dicatat di Transaksi > Terima Piutang"));
  EXPECT_EQ(gatewaytest::keadaan() + vrtest::query_value("select count(*) from faktur_terakhir"), sebelum);
  EXPECT_EQ(vrtest::query_value("select concat(jumlah,' ',piutang,' ',jt,' ',lunas) from penjualan where kode='papP1'"),
            "850000.50 850000.50 -1 False");
  tutup(awal);
}

// A sale opened for editing while another workstation changed it: the save, paid, is refused in
// the "Error" dialog, which says to open it again; nothing of this form is stored.
TEST_P(SaleEntry, AnEditOfASaleChangedElsewhereMeanwhileIsRefused) {
  auto& baru = buka();
  const std::string K = baru.model().penjualan.kode;
  scan(baru, "899001", 1, 1);
  ASSERT_NO_FATAL_FAILURE(f8_bayar(baru, "1000"));
  vrtest::answer("Sukses", "NO");
  ASSERT_TRUE(vrtest::run_until([&] { return !baru.model().isLoading && baru.model().penjualan.kode != K; }, 20s));
  tutup(baru);

  auto& f = buka(K);
  EXPECT_FALSE(f.model().sidik.empty());
  // the other workstation's edit: two of them now
  vrtest::exec_sql("update itempenjualan set qty=2,qty_terima=2,subtotal=2000 where kode='" + K +
                   "';update penjualan set subtotal=2000,jumlah=2000 where kode='" + K + "'");
  Gtk::Entry& qty = sel(f, 0, "__QTY");
  qty.set_text("");
  ASSERT_TRUE(vrtest::type_text(qty, "3"));
  ASSERT_NO_FATAL_FAILURE(f8_bayar(f, "3000"));
  Gtk::Window* d = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (d = vrtest::find_window("Error")) != nullptr; }, 20s));
  png(*d, "penjualan_diubah_di_tempat_lain");
  const auto teks = vrtest::answer("Error", "OK");
  EXPECT_TRUE(vrtest::contains(teks, "Penjualan " + K + " sudah diubah di komputer lain"));
  EXPECT_TRUE(vrtest::contains(teks, "Tutup form ini dan buka lagi"));
  EXPECT_EQ(vrtest::query_value("select qty from itempenjualan where kode='" + K + "'"), "2.00");
  EXPECT_EQ(vrtest::query_value("select toko from barang where kode='B1'"), "99.00");
  EXPECT_EQ(f.model().listitempenjualan.size(), 1u);
  tutup(f);
}

// "Hold" parks the open sale (lines, customer, discount) on this workstation and starts the next
// one under the same number; the parked sale survives closing the form, comes back whole and is
// saved then; nothing of it is stored or booked before. A parked sale whose item and customer were
// deleted meanwhile comes back without them, says so, and is parked no more.
TEST_P(SaleEntry, HoldParksTheSaleServesAnotherAndTakesItBackAfterAClose) {
  const std::string dir = vrtest::artifacts_dir() + "/penjualan_hold_" + GetParam();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  setenv("VR_CONFIG_DIR", dir.c_str(), 1);
  const std::string file = dir + "/penjualan_ditahan.json";

  double total_ditahan = 0;
  {
    auto& f = buka();
    const std::string K = f.model().penjualan.kode;
    scan(f, "899001", 1, 1);
    scan(f, "899001", 1, 2);
    scan(f, "899002", 2, 1);
    auto* pel = vrtest::find<Gtk::Entry>(f, {.name = "Cari Pelanggan"});
    ASSERT_TRUE(vrtest::type_text(*pel, "2233"));
    vrtest::send_key(*pel, GDK_KEY_Return);
    ASSERT_TRUE(vrtest::run_until([&] { return f.model().penjualan.pelanggan == "P1"; }));
    ASSERT_TRUE(vrtest::type_text(*vrtest::find<Gtk::Entry>(f, {.name = "Disc (Rp)"}), "100"));
    total_ditahan = f.model().penjualan.jumlah;
    ASSERT_EQ(total_ditahan, 2800);

    pilih(menu_hold(f), "Tahan penjualan ini");
    ASSERT_TRUE(vrtest::run_until([&] { return f.model().listitempenjualan.empty(); }, 20s));
    EXPECT_EQ(f.model().penjualan.pelanggan, "");
    EXPECT_EQ(vrtest::find<Gtk::Entry>(f, {.name = "Disc (Rp)"})->get_text(), "");
    EXPECT_EQ(f.model().penjualan.kode, K) << "the next sale takes the number the parked one had not used";
    EXPECT_NE(isi_file(file).find("Beras"), std::string::npos);
    EXPECT_EQ(vrtest::query_value("select count(*) from penjualan"), "0");
    EXPECT_EQ(vrtest::query_value("select toko from barang where kode='B1'"), "100.00");

    // the next customer, served and saved meanwhile
    ASSERT_TRUE(vrtest::run_until([&] { return f.grid().input().has_focus(); }));
    scan(f, "899002", 1, 1);
    ASSERT_NO_FATAL_FAILURE(f8_bayar(f, "900"));
    vrtest::answer("Sukses", "NO");
    ASSERT_TRUE(vrtest::run_until([&] { return !f.model().isLoading && f.model().penjualan.kode != K; }, 20s));
    vrtest::send_key(f.grid().input(), GDK_KEY_Escape);
    vrtest::answer("Confirm", "Yes");
    ASSERT_TRUE(vrtest::run_until([&] { return ditutup_; }, 20s));
  }

  // a form opened afresh lists the parked sale and takes it back whole
  auto& f = buka();
  const std::string K = f.model().penjualan.kode;
  auto* menu = menu_hold(f);
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->get_children().front()->get_sensitive()) << "an empty sale has nothing to park";
  png(f, "penjualan_hold_menu");
  pilih(menu, "ambil ");
  ASSERT_TRUE(vrtest::run_until([&] { return f.model().listitempenjualan.size() == 2; }, 20s));
  EXPECT_EQ(f.model().penjualan.pelanggan, "P1");
  EXPECT_EQ(vrtest::find<Gtk::Entry>(f, {.name = "Cari Pelanggan"})->get_text(), "Budi");
  EXPECT_EQ(f.model().listitempenjualan[0].qty, 2);
  EXPECT_EQ(vrtest::find<Gtk::Entry>(f, {.name = "Disc (Rp)"})->get_text(), "100");
  EXPECT_EQ(f.model().penjualan.jumlah, total_ditahan);
  EXPECT_EQ(isi_file(file).find("Beras"), std::string::npos) << "taken back: no longer parked";
  png(f, "penjualan_hold_kembali");
  ASSERT_NO_FATAL_FAILURE(f8_bayar(f, "2800"));
  vrtest::answer("Sukses", "NO");
  ASSERT_TRUE(vrtest::run_until([&] { return f.model().listitempenjualan.empty() && !f.model().isLoading; }, 20s));
  EXPECT_EQ(vrtest::query_sql("select pelanggan,jumlah from penjualan where kode='" + K + "'"),
            (vrtest::Rows{{"P1", "2800.00"}}));
  EXPECT_EQ(vrtest::query_value("select toko from barang where kode='B1'"), "98.00");

  // parked, then one of its items and its customer deleted: it comes back without them, the
  // message names both, it is parked no more, and what came back is saved
  ASSERT_TRUE(vrtest::run_until([&] { return f.grid().input().has_focus(); }));
  scan(f, "899001", 1, 1);
  scan(f, "899002", 2, 1);
  auto* pel = vrtest::find<Gtk::Entry>(f, {.name = "Cari Pelanggan"});
  ASSERT_TRUE(vrtest::type_text(*pel, "9999"));
  vrtest::send_key(*pel, GDK_KEY_Return);
  ASSERT_TRUE(vrtest::run_until([&] { return f.model().penjualan.pelanggan == "P2"; }));
  pilih(menu_hold(f), "Tahan penjualan ini");
  ASSERT_TRUE(vrtest::run_until([&] { return f.model().listitempenjualan.empty(); }, 20s));
  vrtest::exec_sql("delete from stok_di_cabang where kd_barang='B2';delete from barang where kode='B2';"
                   "delete from pelanggan where kode='P2'");
  daftar_->pelanggan.pop_back();  // the customers as the list loads them now
  pilih(menu_hold(f), "ambil ");
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Info") != nullptr; }, 20s));
  png(*vrtest::find_window("Info"), "penjualan_hold_terhapus");
  const auto info = vrtest::answer("Info", "OK");
  EXPECT_TRUE(vrtest::contains(
      info, "Barang Gula (B2) sudah dihapus dari data barang; penjualan yang ditahan diambil tanpa barang itu\n"
            "Pelanggan Ani (P2) sudah dihapus; penjualan yang ditahan diambil tanpa pelanggan"))
      << ::testing::PrintToString(info);
  ASSERT_EQ(f.model().listitempenjualan.size(), 1u);
  EXPECT_EQ(f.model().listitempenjualan[0].kode_barang, "B1");
  EXPECT_EQ(f.model().penjualan.pelanggan, "");
  EXPECT_EQ(f.model().penjualan.jumlah, 1000);
  EXPECT_TRUE(vrtest::run_until([&] { return isi_file(file).find("Beras") == std::string::npos; }));
  png(f, "penjualan_hold_tanpa_terhapus");
  const std::string K2 = f.model().penjualan.kode;
  ASSERT_NO_FATAL_FAILURE(f8_bayar(f, "1000"));
  vrtest::answer("Sukses", "NO");
  ASSERT_TRUE(vrtest::run_until([&] { return f.model().listitempenjualan.empty() && !f.model().isLoading; }, 20s));
  EXPECT_EQ(vrtest::query_sql("select pelanggan,jumlah from penjualan where kode='" + K2 + "'"),
            (vrtest::Rows{{"", "1000.00"}}));
  unsetenv("VR_CONFIG_DIR");
}

INSTANTIATE_TEST_SUITE_P(Modes, SaleEntry, ::testing::Values("mysql5", "web"));

// Every figure the sale form shows follows its lines whatever holds the focus: with "Disc (%)" and
// "Tax (%)" typed and "Disc (Rp)" only holding the focus (as Tab leaves it), a line deleted, a unit
// changed, a line added, a quantity typed, and the sale parked and taken back each leave every
// figure as the lines make it; a line's cell holding the focus shows the line that moved into its
// row; F8 stores what is shown.
class SaleEntryAngka : public SaleEntry {};

TEST_P(SaleEntryAngka, EveryFigureFollowsTheLinesWhateverHoldsTheFocus) {
  const std::string dir = vrtest::artifacts_dir() + "/penjualan_angka";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  setenv("VR_CONFIG_DIR", dir.c_str(), 1);
  vrtest::exec_sql("update barang set sudah_ppn='True'");
  auto& f = buka();
  const std::string K = f.model().penjualan.kode;
  scan(f, "899001", 1, 1);
  scan(f, "899001", 1, 2);
  scan(f, "899002", 2, 1);
  auto& persen = *vrtest::find<Gtk::Entry>(f, {.name = "Disc (%)"});
  auto& rp = *vrtest::find<Gtk::Entry>(f, {.name = "Disc (Rp)"});
  ASSERT_TRUE(vrtest::type_text(persen, "7.5"));
  ASSERT_TRUE(vrtest::type_text(*vrtest::find<Gtk::Entry>(f, {.name = "Tax (%)"}), "10"));
  // what the screen shows: the discount and tax in rupiah, the total in its field and in large
  const auto angka = [&] {
    return std::vector<std::string>{rp.get_text(), vrtest::find<Gtk::Entry>(f, {.name = "Tax (Rp)"})->get_text(),
                                    vrtest::find<Gtk::Entry>(f, {.name = "Total"})->get_text(),
                                    vrtest::find<Gtk::Label>(f, {.name = "total_besar"})->get_text()};
  };
  ASSERT_EQ(angka(), (std::vector<std::string>{"217.5", "268.25", "2,950.75", "2,950.75"}));
  const auto qty_baris = [&](int i) {
    ItemPenjualan& l = f.model().listitempenjualan.at(std::size_t(i));
    return l.nama_barang + " " + sel(f, i, "__QTY").get_text();
  };

  struct Langkah {
    const char* aksi;
    bool fokus_rp;  // "Disc (Rp)" holds the focus while the lines change
    std::function<void()> jalan;
    std::vector<std::string> angka;  // Disc (Rp), Tax (Rp), Total, the large total
  };
  const Langkah langkah[] = {
      {"delete Gula", true,
       [&] {
         ASSERT_TRUE(vrtest::click(*f.grid().sel(1, "hapus")));
         ASSERT_TRUE(vrtest::run_until([&] { return f.model().listitempenjualan.size() == 1; }));
       },
       {"150", "185", "2,035", "2,035"}},
      {"Beras in boxes", true,
       [&] { dynamic_cast<Gtk::ComboBox*>(f.grid().sel(0, "__SATUAN"))->set_active(1); },
       {"1,650", "2,035", "22,385", "22,385"}},
      {"add Gula", false, [&] { scan(f, "899002", 2, 1); }, {"1,717.5", "2,118.25", "23,300.75", "23,300.75"}},
      {"3 Gula typed", false,
       [&] {
         Gtk::Entry& q = sel(f, 1, "__QTY");
         q.grab_focus();
         q.set_text("");
         ASSERT_TRUE(vrtest::type_text(q, "3"));
       },
       {"1,852.5", "2,284.75", "25,132.25", "25,132.25"}},
      {"parked and taken back", true,
       [&] {
         pilih(menu_hold(f), "Tahan penjualan ini");
         ASSERT_TRUE(vrtest::run_until([&] { return f.model().listitempenjualan.empty(); }, 20s));
         ASSERT_TRUE(vrtest::type_text(persen, "7.5"));  // the next sale starts without the discount
         ASSERT_TRUE(vrtest::type_text(*vrtest::find<Gtk::Entry>(f, {.name = "Tax (%)"}), "10"));
         rp.grab_focus();
         pilih(menu_hold(f), "ambil ");
         ASSERT_TRUE(vrtest::run_until([&] { return f.model().listitempenjualan.size() == 2; }, 20s));
       },
       {"1,852.5", "2,284.75", "25,132.25", "25,132.25"}},
  };
  for (const Langkah& l : langkah) {
    SCOPED_TRACE(l.aksi);
    if (l.fokus_rp) {
      rp.grab_focus();
      ASSERT_TRUE(vrtest::run_until([&] { return rp.has_focus(); }));
    }
    ASSERT_NO_FATAL_FAILURE(l.jalan());
    vrtest::pump(50ms);
    EXPECT_EQ(angka(), l.angka);
  }
  png(f, "penjualan_angka_ikut_baris");

  // a line's quantity cell holds the focus when the line above it goes: the row shows the line now in it
  scan(f, "899001", 3, 1);
  ASSERT_EQ(qty_baris(1) + "|" + qty_baris(2), "Gula 3|Beras 1");
  sel(f, 1, "__QTY").grab_focus();
  ASSERT_TRUE(vrtest::click(*f.grid().sel(0, "hapus")));
  ASSERT_TRUE(vrtest::run_until([&] { return f.model().listitempenjualan.size() == 2; }));
  vrtest::pump(50ms);
  EXPECT_EQ(qty_baris(0) + "|" + qty_baris(1), "Gula 3|Beras 1");
  EXPECT_EQ(angka(), (std::vector<std::string>{"277.5", "342.25", "3,764.75", "3,764.75"}));

  ASSERT_NO_FATAL_FAILURE(f8_bayar(f, "3764.75"));
  vrtest::answer("Sukses", "NO");
  ASSERT_TRUE(vrtest::run_until([&] { return f.model().listitempenjualan.empty() && !f.model().isLoading; }, 20s));
  EXPECT_EQ(vrtest::query_sql("select diskon_rupiah,tax_rupiah,jumlah from penjualan where kode='" + K + "'"),
            (vrtest::Rows{{"277.50", "342.25", "3764.75"}}));
  unsetenv("VR_CONFIG_DIR");
}

INSTANTIATE_TEST_SUITE_P(Mysql5, SaleEntryAngka, ::testing::Values("mysql5"));


// Rooms and tables are kept in mode web.
class SaleEntryRoom : public SaleEntry {};

// A sale parked from a table comes back to it while it is free. Deleted meanwhile, or another
// sale stored on it, the sale comes back without it and says so; its save leaves the table alone.
TEST_P(SaleEntryRoom, AParkedSaleComesBackWithoutATableDeletedOrTakenMeanwhile) {
  const std::string dir = vrtest::artifacts_dir() + "/penjualan_hold_meja";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  setenv("VR_CONFIG_DIR", dir.c_str(), 1);
  struct Kasus {
    const char* nama;
    const char* sementara;  // what happens to the table while the sale is parked
    const char* pesan;      // "" : none, it comes back with its table
    const char* sesudah;    // the table's no_faktur after the save ("K": the sale's number; "-": gone)
  };
  const Kasus kasus[] = {
      {"bebas", "", "", "K"},
      {"dihapus", "delete from room where kode='T5'", "TABLE 5 sudah dihapus; penjualan yang ditahan diambil tanpa meja itu",
       "-"},
      {"dipakai", "update room set no_faktur='PJ-LAIN',nama_pelanggan='Tamu' where kode='T5'",
       "TABLE 5 sedang dipakai penjualan PJ-LAIN; penjualan yang ditahan diambil tanpa meja itu", "PJ-LAIN"},
  };
  for (const Kasus& c : kasus) {
    SCOPED_TRACE(c.nama);
    vrtest::exec_sql("delete from room; insert into room (kode,jenis,tipe,nomor,lokasi_cabang) "
                     "values ('T5','TABLE','Teras','5','C01')");
    Room meja;
    meja.kode = "T5", meja.jenis = "TABLE", meja.tipe = "Teras", meja.nomor = "5", meja.lokasi_cabang = "C01";
    {
      auto& f = buka("[baru]", true, meja);
      scan(f, "899001", 1, 1);
      pilih(menu_hold(f), "Tahan penjualan ini");
      ASSERT_TRUE(vrtest::run_until([&] { return f.model().listitempenjualan.empty(); }, 20s));
      tutup(f);
    }
    if (*c.sementara) vrtest::exec_sql(c.sementara);
    auto& f = buka();
    pilih(menu_hold(f), "ambil ");
    ASSERT_TRUE(vrtest::run_until([&] { return f.model().listitempenjualan.size() == 1; }, 20s));
    if (*c.pesan) {
      ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Info") != nullptr; }, 20s));
      if (std::string(c.nama) == "dipakai") png(*vrtest::find_window("Info"), "penjualan_hold_meja_dipakai");
      EXPECT_TRUE(vrtest::contains(vrtest::answer("Info", "OK"), c.pesan));
    }
    EXPECT_EQ(f.model().kode_room, *c.pesan ? "" : "T5");
    const std::string K = f.model().penjualan.kode;
    ASSERT_NO_FATAL_FAILURE(f8_bayar(f, "1000"));
    vrtest::answer("Sukses", "NO");
    ASSERT_TRUE(vrtest::run_until([&] { return vrtest::query_value("select count(*) from penjualan where kode='" + K + "'") == "1"; }, 20s));
    const std::string sesudah = c.sesudah == std::string("K") ? K : c.sesudah;
    EXPECT_EQ(vrtest::query_value("select coalesce(max(no_faktur),'-') from room where kode='T5'"), sesudah);
    if (*c.pesan) {
      tutup(f);
    } else {  // a table's sale goes back to the plan once saved
      ASSERT_TRUE(vrtest::run_until([&] { return ditutup_; }, 20s));
    }
  }
  unsetenv("VR_CONFIG_DIR");
}

INSTANTIATE_TEST_SUITE_P(Web, SaleEntryRoom, ::testing::Values("web"));

class SaleEntryOutlet : public SaleEntry {
 protected:
  void TearDown() override {
    harga_jual_beda_cabang = harga_beli_beda_cabang = false;
    SaleEntry::TearDown();
  }

  // Outlet `kode` chosen from the toolbar's menu; until its reading has ended. It takes the outlet
  // at once, lines and all, without a question.
  static void pilih_outlet(TambahPenjualan& f, const std::string& kode) {
    const std::size_t baris = f.model().listitempenjualan.size();
    ASSERT_TRUE(vrtest::pilih_menu(*vrtest::find<Gtk::Button>(f, {.name = "Ganti Lokasi Outlet"}), kode));
    ASSERT_TRUE(vrtest::run_until([&] { return !f.model().outlet().sedang(); }, 20s));
    vrtest::pump(100ms);
    EXPECT_EQ(vrtest::find_window("Warning"), nullptr);
    EXPECT_EQ(f.model().penjualan.lokasi_cabang, kode);
    EXPECT_EQ(f.model().listitempenjualan.size(), baris);
  }
  static std::size_t tanda_kurang(TambahPenjualan& f) {
    return vrtest::find_all(GTK_WIDGET(f.gobj()), {.name = "stok_kurang"}).size();
  }
  void dua_outlet() {
    Cabang a, b;
    a.kode = "C01", a.nama = "Pusat", a.alamat = "Jl. Satu";
    b.kode = "C02", b.nama = "Timur", b.alamat = "Jl. Dua";
    daftar_->cabang = {a, b};
    kode_cabang = "";
  }
};

TEST_P(SaleEntryOutlet, AllOutletsAskFirstAndDontAskAgainWritesTheBranch) {
  const std::string dir = vrtest::artifacts_dir() + "/penjualan_outlet";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  setenv("VR_CONFIG_DIR", dir.c_str(), 1);
  set_config_assets_dir(vrtest::source_dir() + "/assets");
  std::filesystem::copy_file(vrtest::source_dir() + "/assets/config.ini", dir + "/config.ini");
  Cabang a, b;
  a.kode = "C01", a.nama = "Pusat", a.alamat = "Jl. Satu";
  b.kode = "C02", b.nama = "Timur", b.alamat = "Jl. Dua";
  daftar_->cabang = {a, b};
  kode_cabang = "SEMUA";

  // for this sale only: the branch goes back to "SEMUA" once the form has closed
  {
    auto& f = buka("[baru]", false);
    ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find<Gtk::Label>(f, {.label = "Pilih Lokasi Outlet"}) != nullptr; }));
    png(f, "penjualan_outlet");
    auto* row = vrtest::find<Gtk::ListBoxRow>(f, {.name = "C01"});
    ASSERT_TRUE(row);
    row->activate();
    ASSERT_TRUE(vrtest::run_until([&] { return f.grid().input().has_focus(); }, 20s));
    EXPECT_EQ(kode_cabang, "C01");
    EXPECT_EQ(f.model().penjualan.lokasi_cabang, "C01");
    EXPECT_TRUE(vrtest::find<Gtk::Label>(f, {.name = "outlet"}));
    vrtest::send_key(f.grid().input(), GDK_KEY_Escape);
    vrtest::answer("Confirm", "Yes");
    ASSERT_TRUE(vrtest::run_until([&] { return ditutup_; }, 20s));
    EXPECT_EQ(kode_cabang, "SEMUA");
    EXPECT_EQ(isi_file(dir + "/config.ini").find("C01"), std::string::npos);
  }
  // "Jangan tanyakan lagi": the branch stays and becomes the configured one
  {
    auto& f = buka("[baru]", false);
    ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find<Gtk::ListBoxRow>(f, {.name = "C02"}) != nullptr; }));
    vrtest::find<Gtk::Switch>(f, {.name = "Jangan tanyakan lagi"})->set_active(true);
    vrtest::find<Gtk::ListBoxRow>(f, {.name = "C02"})->activate();
    ASSERT_TRUE(vrtest::run_until([&] { return f.grid().input().has_focus(); }, 20s));
    EXPECT_TRUE(vrtest::run_until(
        [&] { return isi_file(dir + "/config.ini").find("kode_cabang = C02") != std::string::npos; }))
        << isi_file(dir + "/config.ini");
    vrtest::send_key(f.grid().input(), GDK_KEY_Escape);
    vrtest::answer("Confirm", "Yes");
    ASSERT_TRUE(vrtest::run_until([&] { return ditutup_; }, 20s));
    EXPECT_EQ(kode_cabang, "C02");
  }
  tunggu_config_tertulis();
  unsetenv("VR_CONFIG_DIR");
}

// A workstation whose user has no outlet yet, where each outlet keeps its own prices: the cashier
// scans first (the items' own prices, no stock), F8 asks for the outlet, it is chosen from the
// toolbar's menu and the lines follow it: the outlet's price where it keeps one, the item's where it
// keeps none, its stock (the marks go). Another outlet from the menu keeps the lines and reads
// them there again, without a question; F8 then stores the prices shown and takes the outlet's stock.
TEST_P(SaleEntryOutlet, ScannedBeforeTheOutletIsChosenTheLinesFollowItsPricesAndStock) {
  dua_outlet();
  harga_jual_beda_cabang = harga_beli_beda_cabang = true;
  // Beras is 1,100 at C01 and 1,200 at C02; Gula keeps no price of its own at either
  vrtest::exec_sql(
      "insert into harga_per_cabang (kode_barang,kode_cabang,harga_toko,hpp) values ('B1','C01',1100,750),"
      "('B1','C02',1200,0);"
      "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values ('B1C02','B1','C02',1,0)");
  auto& f = buka();
  const std::string K = f.model().penjualan.kode;
  scan(f, "899001", 1, 1);
  scan(f, "899001", 1, 2);
  scan(f, "899002", 2, 1);
  auto harga = [&] { return sel(f, 0, "__HARGA").get_text() + " " + sel(f, 1, "__HARGA").get_text(); };
  EXPECT_EQ(tanda_kurang(f), 2u);  // read where no outlet keeps stock
  EXPECT_EQ(harga(), "1,000 900");
  EXPECT_EQ(vrtest::find<Gtk::Label>(f, {.name = "outlet"})->get_text(), "Outlet belum dipilih");
  vrtest::send_key(f.grid().input(), GDK_KEY_F8);
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Error", "OK"), "Pilih dulu outlet (cabang) penjualan ini"));
  png(f, "penjualan_tanpa_outlet");

  // the toolbar's outlet menu: "Pusat || C01"
  ASSERT_NO_FATAL_FAILURE(pilih_outlet(f, "C01"));
  ASSERT_TRUE(vrtest::run_until([&] { return tanda_kurang(f) == 0; }));
  EXPECT_EQ(harga(), "1,100 900");
  EXPECT_EQ(f.model().stok_baris()[0].tersedia, 100);
  EXPECT_EQ(f.model().stok_baris()[1].tersedia, 3);
  EXPECT_FALSE(vrtest::find<Gtk::Box>(f, {.name = "peringatan_stok", .visible_only = false})->get_visible());
  png(f, "penjualan_outlet_dipilih");

  ASSERT_NO_FATAL_FAILURE(pilih_outlet(f, "C02"));
  ASSERT_TRUE(vrtest::run_until([&] { return tanda_kurang(f) == 2; }));
  EXPECT_EQ(harga(), "1,200 900");
  EXPECT_EQ(vrtest::find<Gtk::Entry>(f, {.name = "Total"})->get_text(), "3,300");
  png(f, "penjualan_outlet_ganti");

  ASSERT_NO_FATAL_FAILURE(pilih_outlet(f, "C01"));
  ASSERT_TRUE(vrtest::run_until([&] { return tanda_kurang(f) == 0; }));
  EXPECT_EQ(harga(), "1,100 900");
  ASSERT_TRUE(vrtest::run_until([&] { return f.grid().input().has_focus(); }));
  ASSERT_NO_FATAL_FAILURE(f8_bayar(f, "3100"));
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Sukses", "NO"), "Penyimpanan data sukses"));
  EXPECT_EQ(vrtest::query_value("select concat(lokasi_cabang,'|',jumlah) from penjualan where kode='" + K + "'"),
            "C01|3100.00");
  EXPECT_EQ(vrtest::query_sql("select kode_barang,qty,harga from itempenjualan where kode='" + K + "' order by id"),
            (vrtest::Rows{{"B1", "2.00", "1100.00"}, {"B2", "1.00", "900.00"}}));
  EXPECT_EQ(vrtest::query_sql("select kode,toko from stok_di_cabang order by kode"),
            (vrtest::Rows{{"B1C01", "98.00"}, {"B1C02", "1.00"}, {"B2C01", "2.00"}}));
}

INSTANTIATE_TEST_SUITE_P(Web, SaleEntryOutlet, ::testing::Values("web"));

// The gateway's database connection cut while the outlet chosen is read: the cashier is told under
// a title that says so, the lines show no price and no stock mark (none was read there) and the
// card says the outlet's stock is not read; F8 reads it again and, as it now works, goes on to the
// payment and stores the sale.
class SaleEntryOutletPutus : public SaleEntryOutlet {
 protected:
  void SetUp() override {
    standin_args = proksi_db.argumen_standin();
    SaleEntryOutlet::SetUp();
  }
  vrtest::ProksiDatabase proksi_db{true};
};

TEST_P(SaleEntryOutletPutus, AReadingOfTheOutletThatFailedIsToldAndTheNextF8ReadsItAndGoesOn) {
  dua_outlet();
  auto& f = buka();
  const std::string K = f.model().penjualan.kode;
  scan(f, "899001", 1, 1);
  EXPECT_EQ(tanda_kurang(f), 1u);  // read where no outlet keeps stock
  proksi_db->putus_permintaan();
  ASSERT_NO_FATAL_FAILURE(pilih_outlet(f, "C01"));
  EXPECT_TRUE(vrtest::contains(vrtest::answer(form_dokumen::kJudulTidakTerbaca, "OK"), "Stok di outlet C01 tidak terbaca: "));
  auto* kartu = vrtest::find<Gtk::Box>(f, {.name = "peringatan_stok", .visible_only = false});
  ASSERT_TRUE(vrtest::run_until([&] { return kartu->get_visible() && tanda_kurang(f) == 0; }));
  EXPECT_FALSE(f.model().stok_baris()[0].terbaca);
  EXPECT_EQ(sel(f, 0, "__HARGA").get_text(), "");
  png(f, "penjualan_outlet_tidak_terbaca");

  ASSERT_TRUE(vrtest::run_until([&] { return f.grid().input().has_focus(); }));
  ASSERT_NO_FATAL_FAILURE(f8_bayar(f, "1000"));
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Sukses", "NO"), "Penyimpanan data sukses"));
  EXPECT_FALSE(kartu->get_visible());
  EXPECT_EQ(vrtest::query_value("select concat(lokasi_cabang,'|',jumlah) from penjualan where kode='" + K + "'"),
            "C01|1000.00");
  EXPECT_EQ(vrtest::query_value("select toko from stok_di_cabang where kode='B1C01'"), "99.00");
}

// The web gateway stopped while the cashier moves a cart read at C01 to C02, where Beras costs more:
// the reading fails under a title that says so, and the lines show neither C01's prices nor its
// stock marks under C02, nor a total made of them; F8 reads again, fails again and stores nothing.
// Once the gateway is back, one F8 reads C02, goes on to the payment and stores C02's prices.
TEST_P(SaleEntryOutlet, AnOutletThatCouldNotBeReadShowsNoFigureAndTheNextF8ReadsItAndGoesOn) {
  dua_outlet();
  harga_jual_beda_cabang = harga_beli_beda_cabang = true;
  vrtest::exec_sql(
      "insert into harga_per_cabang (kode_barang,kode_cabang,harga_toko,hpp) values ('B1','C01',1100,750),"
      "('B1','C02',1200,0);"
      "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values ('B1C02','B1','C02',5,0),"
      "('B2C02','B2','C02',5,0)");
  auto& f = buka();
  const std::string K = f.model().penjualan.kode;
  ASSERT_NO_FATAL_FAILURE(pilih_outlet(f, "C01"));
  scan(f, "899001", 1, 1);
  scan(f, "899002", 2, 1);
  auto harga = [&] { return sel(f, 0, "__HARGA").get_text() + "|" + sel(f, 1, "__HARGA").get_text(); };
  auto total = [&] { return vrtest::find<Gtk::Entry>(f, {.name = "Total"})->get_text(); };
  auto tanda = [&] { return vrtest::find_all(GTK_WIDGET(f.gobj()), {.name = "tanda_toko"}).size(); };
  ASSERT_TRUE(vrtest::run_until([&] { return f.grid().input().has_focus(); }));
  EXPECT_EQ(harga(), "1,100|900");
  EXPECT_EQ(total(), "2,000");
  EXPECT_EQ(tanda(), 2u);

  standin.reset();  // the gateway stops
  ASSERT_NO_FATAL_FAILURE(pilih_outlet(f, "C02"));
  EXPECT_TRUE(vrtest::contains(vrtest::answer(form_dokumen::kJudulTidakTerbaca, "OK"), "Stok di outlet C02 tidak terbaca: "));
  EXPECT_EQ(harga(), "|");
  for (int i = 0; i < 2; ++i) EXPECT_EQ(dynamic_cast<Gtk::Label*>(f.grid().sel(i, "__SUBTOTAL"))->get_text(), "");
  EXPECT_EQ(total(), "");
  EXPECT_EQ(tanda(), 0u);
  EXPECT_EQ(tanda_kurang(f), 0u);
  EXPECT_EQ(vrtest::find<Gtk::Label>(f, {.name = "outlet"})->get_text(), "C02");
  png(f, "penjualan_outlet_gateway_mati");

  // F8 with the gateway still stopped: read again, refused saying so, nothing stored
  ASSERT_TRUE(vrtest::run_until([&] { return f.grid().input().has_focus(); }));
  vrtest::send_key(f.grid().input(), GDK_KEY_F8);
  Gtk::Window* d = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (d = vrtest::find_window(form_dokumen::kJudulTidakTerbaca)) != nullptr; }, 20s));
  png(*d, "penjualan_outlet_f8_gagal");
  EXPECT_TRUE(vrtest::contains(vrtest::answer(form_dokumen::kJudulTidakTerbaca, "OK"), "Stok di outlet C02 tidak terbaca: "));
  EXPECT_EQ(vrtest::find_window("Pembayaran"), nullptr);
  EXPECT_EQ(vrtest::query_value("select count(*) from penjualan"), "0");

  // the gateway is back: one F8 reads C02 and goes on to the payment
  standin = std::make_unique<gatewaytest::Standin>(standin_args);
  ASSERT_TRUE(standin->ready());
  ASSERT_TRUE(vrtest::run_until([&] { return f.grid().input().has_focus(); }));
  ASSERT_NO_FATAL_FAILURE(f8_bayar(f, "2100"));
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Sukses", "NO"), "Penyimpanan data sukses"));
  EXPECT_EQ(vrtest::query_value("select concat(lokasi_cabang,'|',jumlah) from penjualan where kode='" + K + "'"),
            "C02|2100.00");
  EXPECT_EQ(vrtest::query_sql("select kode_barang,harga from itempenjualan where kode='" + K + "' order by id"),
            (vrtest::Rows{{"B1", "1200.00"}, {"B2", "900.00"}}));
  EXPECT_EQ(vrtest::query_sql("select kode,toko from stok_di_cabang where kd_cabang='C02' order by kode"),
            (vrtest::Rows{{"B1C02", "4.00"}, {"B2C02", "4.00"}}));
}

INSTANTIATE_TEST_SUITE_P(Web, SaleEntryOutletPutus, ::testing::Values("web"));

}  // namespace
