// A purchase entered as a user enters it, in real windows against MariaDB through the relay (mode
// "mysql5") and the web gateway stand-in (mode "web"): "Data baru" on the purchase list, a
// supplier found by two typed letters, an item by Ctrl+F, its unit switched to the box, F8 and
// "Sukses", the next number; Escape gives that number back, the list shows the purchase, and its
// delete puts the stock and the payable back.
#include <gtest/gtest.h>

#include <gtkmm/comboboxtext.h>

#include <functional>
#include <gtkmm/listbox.h>

#include "db/gateway_fixture.h"
#include "global/config.h"
#include "global/global.h"
#include "global/login_values.h"
#include "global/globalchangenotifier.h"
#include "global/nomor/nomor_stasiun.h"
#include "global/theme_view.h"
#include "screens/databarang/cari_barang_view.h"
#include "screens/transaksi/serial_pembelian_view.h"
#include "screens/transaksi/tambah_pembelian_view.h"
#include "screens/transaksi/transaksi_pembelian_view.h"
#include "support/penanti_muat.h"
#include "support/proksi.h"
#include "support/spooler.h"
#include "support/ui_harness_view.h"

namespace {

using namespace std::chrono_literals;

const char* kFixture =
    "insert into barang (kode,kode_barcode,nama,satuan,satuan2,isi2,hpp,toko,gudang) values "
    "('B1','899001','Beras','PCS','BOX',12,1000,5,0);"
    "insert into barang (kode,kode_barcode,nama,satuan,hpp,toko,sn) values ('B2','899002','Radio','PCS',20000,1,'True');"
    "insert into serialnumber (kd_barang,sn,status,lokasi,no_faktur) values ('B2','SN-1','READY STOK','TOKO','AWAL');"
    "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values ('B2C01','B2','C01',1,0);"
    "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values ('B1C01','B1','C01',5,0);"
    "insert into supplier (kode,nama,telp,alamat) values ('S1','Sumber Rejeki','0811','Jl. Pasar 2'),"
    "('S2','Abadi','0822','');"
    "insert into cabang (kode,nama,alamat) values ('C01','Pusat','Jl. Satu');";

class PurchaseEntry : public gatewaytest::GatewayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    applyTheme("dark");
    globaltheme().maximized = false;
    start(GetParam(), kFixture);
    web_ = std::string(GetParam()) == "web";
    kode_cabang = web_ ? "C01" : "";
    insert_f_pembelian = hapus_f_pembelian = true;
    win_.set_default_size(1400, 860);
  }
  void TearDown() override {
    kode_cabang = "";
    GatewayTest::TearDown();
  }

  void png(Gtk::Window& w, const std::string& name) {
    vrtest::pump(200ms);
    vrtest::save_screen_png(w, name + "_" + GetParam());
  }

  // Ctrl+F in the item input, "beras" and Enter in the search, Enter on its one row: the line.
  static void beras_lewat_cari(TambahPembelian& f) {
    vrtest::send_key(f.grid().input(), GDK_KEY_f, GDK_CONTROL_MASK);
    Gtk::Window* c = nullptr;
    ASSERT_TRUE(vrtest::run_until([&] { return (c = vrtest::find_window("Cari Barang")) != nullptr; }));
    auto& cari = *dynamic_cast<CariBarang*>(c);
    ASSERT_TRUE(vrtest::run_until([&] { return cari.search_entry().is_focus(); }, 20s));
    ASSERT_TRUE(vrtest::type_text(cari.search_entry(), "beras"));
    vrtest::send_key(cari.search_entry(), GDK_KEY_Return);
    ASSERT_TRUE(vrtest::run_until([&] { return cari.grid().rows().size() == 1 && cari.grid().selected_index() == 0; }, 20s));
    vrtest::send_key(cari.grid().view(), GDK_KEY_Return);
    ASSERT_TRUE(vrtest::run_until([&] { return f.model().listitempembelian.size() == 1; }, 20s));
  }

  // A new purchase's form opened over the window, once its number has come and the item input
  // has the focus.
  TambahPembelian& buka_baru() {
    win_.show_all();
    vrtest::wait_until_drawn(win_);
    auto* f = new TambahPembelian(win_, std::make_shared<std::vector<Supplier>>(), {});
    buka_halaman_dokumen(f, nullptr);
    EXPECT_TRUE(vrtest::run_until([&] { return !f->model().isLoading() && f->grid().input().has_focus(); }, 20s));
    return *f;
  }

  bool web_ = false;
  Gtk::Window win_;
};

TEST_P(PurchaseEntry, SupplierByTwoLettersItemByCtrlFBoxesF8AndTheListShowsThePurchase) {
  vrtest::Spooler spooler;
  ASSERT_TRUE(spooler.ok());
  TransaksiPembelian list;
  vrtest::PenantiMuat muat(list.notifier());
  win_.add(list);
  win_.show_all();
  ASSERT_TRUE(muat.tunggu());
  ASSERT_TRUE(list.grid().rows().empty());

  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(list, {.name = "Data baru"})));
  Gtk::Window* w = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (w = vrtest::find_window("Pembelian")) != nullptr; }));
  auto& f = *dynamic_cast<TambahPembelian*>(w);
  ASSERT_TRUE(vrtest::run_until([&] { return !f.model().isLoading() && f.grid().input().has_focus(); }, 20s));
  const std::string K = f.model().kode();
  ASSERT_FALSE(K.empty());
  EXPECT_EQ(vrtest::find<Gtk::Entry>(f, {.name = "No. Faktur"})->get_text(), K);

  // two letters list the suppliers holding them in name, phone or code; Down and Enter take one
  auto& supplier = *vrtest::find<Gtk::Entry>(f, {.name = "Cari Supplier"});
  ASSERT_TRUE(vrtest::type_text(supplier, "um"));
  auto& saran = *vrtest::find<Gtk::ListBox>(f, {.name = "saran_supplier"});
  ASSERT_TRUE(vrtest::run_until([&] { return saran.get_children().size() == 1; }));
  vrtest::send_key(supplier, GDK_KEY_Down);
  vrtest::send_key(*saran.get_row_at_index(0), GDK_KEY_Return);
  ASSERT_TRUE(vrtest::run_until([&] { return f.model().kode_supplier == "S1"; }));
  EXPECT_EQ(supplier.get_text(), "Sumber Rejeki");
  EXPECT_FALSE(saran.is_visible());

  auto* bayar = vrtest::find<Gtk::ComboBoxText>(f, {.name = "Pembayaran"});
  ASSERT_TRUE(bayar);
  bayar->set_active(1);  // "1 Minggu"
  EXPECT_EQ(f.model().pembayaran, "1 Minggu");

  // Ctrl+F opens the item search with its own field focused
  ASSERT_TRUE(vrtest::run_until([&] { return f.grid().input().has_focus(); }));
  ASSERT_NO_FATAL_FAILURE(beras_lewat_cari(f));

  auto* satuan = dynamic_cast<Gtk::ComboBoxText*>(f.grid().sel(0, "__SATUAN"));
  ASSERT_TRUE(satuan);
  satuan->set_active(1);  // BOX of 12 at 12,000
  auto& qty = *dynamic_cast<Gtk::Entry*>(f.grid().sel(0, "__QTY"));
  qty.set_text("");
  ASSERT_TRUE(vrtest::type_text(qty, "2"));
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find<Gtk::Entry>(f, {.name = "Total"})->get_text() == "24,000"; }));
  png(f, "pembelian_form");

  // a shipping cost or a line's discount written the other way round ("1.500" and "2,5" where the
  // switch reads "1,500" and "2.5") turns red, and F8 names it and stores nothing
  for (auto [nama, teks] : {std::pair{"Biaya Kirim", "1.500"}, {"__DISKON_PERSEN", "2,5"}}) {
    SCOPED_TRACE(nama);
    const bool cell = nama[0] == '_';
    Gtk::Entry& e = cell ? *dynamic_cast<Gtk::Entry*>(f.grid().sel(0, nama)) : *vrtest::find<Gtk::Entry>(f, {.name = nama});
    ASSERT_TRUE(vrtest::type_text(e, teks));
    EXPECT_TRUE(e.get_style_context()->has_class(cell ? "vr-sel-salah" : "error"));
    if (!cell) png(f, "pembelian_angka_ditolak");
    vrtest::send_key(f.grid().input(), GDK_KEY_F8);
    EXPECT_TRUE(vrtest::contains(vrtest::answer("Error", "OK"), cell ? "Baris 1, Disc %" : nama));
    EXPECT_EQ(vrtest::query_value("select count(*) from pembelian"), "0");
    e.set_text("");
  }
  EXPECT_EQ(vrtest::find<Gtk::Entry>(f, {.name = "Total"})->get_text(), "24,000");

  vrtest::send_key(f.grid().input(), GDK_KEY_F8);
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Sukses", "YES"), "Penyimpanan data sukses, Cetak Nota??"));
  // "YES" printed the purchase's slip on the receipt printer
  ASSERT_TRUE(vrtest::run_until([&] { return spooler.isi().find(K) != std::string::npos; }, 20s));
  const std::string slip = spooler.isi();
  for (const std::string& baris : {"\nPEMBELIAN BARANG\nNo. Faktur : " + K + "\n", std::string("\nSupplier   : Sumber Rejeki\n"),
                                  std::string("\nPembayaran : 1 Minggu\n"), "\nOperator   : " + username_program + "\n",
                                  std::string("\nBeras\n** 2 BOX  12,000    24,000      \n"),
                                  std::string("\nTotal    :     24,000         \n")})
    EXPECT_NE(slip.find(baris), std::string::npos) << baris << "\n" << slip;
  EXPECT_EQ(vrtest::query_sql("select supplier,jt,lunas,hutang,jumlah from pembelian where kode='" + K + "'"),
            (vrtest::Rows{{"S1", "7", "False", "24000.00", "24000.00"}}));
  EXPECT_EQ(vrtest::query_value("select toko from barang where kode='B1'"), "29.00");
  EXPECT_EQ(vrtest::query_value("select saldo_piutang from supplier where kode='S1'"), "24000.00");

  // the form is empty again under the next number; Escape gives that one back and closes
  ASSERT_TRUE(vrtest::run_until([&] { return !f.model().isLoading() && f.model().kode() != K; }, 20s));
  const std::string K2 = f.model().kode();
  EXPECT_TRUE(f.model().listitempembelian.empty());
  EXPECT_EQ(f.model().pembayaran, "Cash");
  EXPECT_EQ(supplier.get_text(), "");
  ASSERT_TRUE(vrtest::run_until([&] { return f.grid().input().has_focus(); }));
  vrtest::send_key(f.grid().input(), GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Pembelian") == nullptr; }, 20s));
  EXPECT_EQ(vrtest::query_value("select count(*) from request where kode='" + K2 + "'"), "0");

  ASSERT_TRUE(vrtest::run_until(
      [&] { return !list.notifier().isLoading() && !list.notifier().menghitung() && list.grid().rows().size() == 1; }, 20s));
  EXPECT_EQ(list.grid().rows()[0].cells[0].value, K);
  png(win_, "pembelian_list");

  // "Hapus data" names the purchase by its number, supplier and date, and takes everything back
  list.grid().set_selected_index(0);
  const std::string tanggal = list.grid().rows()[0].cells[1].value;
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(list, {.name = "Hapus data"})));
  const auto tanya = vrtest::answer("Hapus Data", "YES");
  EXPECT_TRUE(vrtest::contains(tanya, "Hapus Pembelian : " + K + ", Sumber Rejeki, " + tanggal + "??")) << ::testing::PrintToString(tanya);
  ASSERT_TRUE(vrtest::run_until([&] { return list.grid().rows().empty(); }, 20s));
  EXPECT_EQ(vrtest::query_value("select count(*) from pembelian"), "0");
  EXPECT_EQ(vrtest::query_value("select toko from barang where kode='B1'"), "5.00");
  EXPECT_EQ(vrtest::query_value("select saldo_piutang from supplier where kode='S1'"), "0.00");
  if (web_) {
    EXPECT_EQ(vrtest::query_value("select toko from stok_di_cabang where kode='B1C01'"), "5.00");
  }
}

// Escape on a purchase with a typed line asks first: "No", which Enter answers (a scanner's Enter
// after the next code), keeps the line, the number and the focus; "Yes" gives the number back and
// closes with nothing stored.
TEST_P(PurchaseEntry, EscapeOnATypedPurchaseAsksBeforeClosing) {
  auto* f = new TambahPembelian(win_, std::make_shared<std::vector<Supplier>>(), {});
  win_.show_all();
  buka_halaman_dokumen(f, nullptr);
  ASSERT_TRUE(vrtest::run_until([&] { return !f->model().isLoading() && f->grid().input().has_focus(); }, 20s));
  const std::string K = f->model().kode();
  ASSERT_NO_FATAL_FAILURE(beras_lewat_cari(*f));
  ASSERT_TRUE(vrtest::run_until([&] { return f->grid().input().has_focus(); }));

  vrtest::send_key(f->grid().input(), GDK_KEY_Escape);
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Confirm", ""),
                               "Keluar dari form pembelian? Data yang belum disimpan akan hilang."));
  EXPECT_TRUE(vrtest::run_until([&] { return f->grid().input().has_focus(); }));
  EXPECT_EQ(f->model().listitempembelian.size(), 1u);
  EXPECT_NE(vrtest::find_window("Pembelian"), nullptr);
  EXPECT_EQ(vrtest::query_value("select count(*) from request where kode='" + K + "'"), "1");
  png(*f, "pembelian_escape");

  vrtest::send_key(f->grid().input(), GDK_KEY_Escape);
  vrtest::answer("Confirm", "Yes");
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Pembelian") == nullptr; }, 20s));
  EXPECT_EQ(vrtest::query_value("select count(*) from request where kode='" + K + "'"), "0");
  EXPECT_EQ(vrtest::query_value("select count(*) from pembelian"), "0");
  EXPECT_EQ(vrtest::query_value("select toko from barang where kode='B1'"), "5.00");
}

// The item input takes what a scanner or a clerk gives it: the piece's barcode, the box's barcode
// (the line comes in boxes at the box's price), the item's code; anything else opens the search
// with the typed text.
TEST_P(PurchaseEntry, BarcodesOfThePieceAndTheBoxAndTheItemCodeAddLinesWithoutTheSearch) {
  vrtest::exec_sql("update barang set kode_barcode2='899012' where kode='B1'");
  win_.show_all();
  vrtest::wait_until_drawn(win_);
  auto* f = new TambahPembelian(win_, std::make_shared<std::vector<Supplier>>(), {});
  buka_halaman_dokumen(f, nullptr);
  ASSERT_TRUE(vrtest::run_until([&] { return !f->model().isLoading() && f->grid().input().has_focus(); }, 20s));
  // `teks` entered: `baris` lines, line `di` holding `qty`
  auto masuk = [&](const std::string& teks, std::size_t baris, std::size_t di, double qty) {
    ASSERT_TRUE(vrtest::run_until([&] { return f->grid().input().has_focus(); }, 20s));
    ASSERT_TRUE(vrtest::type_text(f->grid().input(), teks));
    vrtest::send_key(f->grid().input(), GDK_KEY_Return);
    ASSERT_TRUE(vrtest::run_until(
        [&] {
          const auto& l = f->model().listitempembelian;
          return l.size() == baris && l[di].qty == qty;
        },
        20s))
        << teks;
    EXPECT_EQ(vrtest::find_window("Cari Barang"), nullptr) << teks;
  };
  masuk("899001", 1, 0, 1);
  masuk("899012", 2, 1, 1);
  masuk("899012", 2, 1, 2);  // the box line, raised
  masuk("B1", 2, 0, 2);      // the piece's line, raised by the item's code
  const auto& l = f->model().listitempembelian;
  EXPECT_EQ(l[0].satuan, "PCS");
  EXPECT_DOUBLE_EQ(l[0].qty, 2);
  EXPECT_EQ(l[1].satuan, "BOX");
  EXPECT_DOUBLE_EQ(l[1].harga, 12000);
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find<Gtk::Entry>(*f, {.name = "Total"})->get_text() == "26,000"; }));
  png(*f, "pembelian_barcode");

  // a text that is no barcode and no code: the search, with that text
  ASSERT_TRUE(vrtest::run_until([&] { return f->grid().input().has_focus(); }, 20s));
  ASSERT_TRUE(vrtest::type_text(f->grid().input(), "bera"));
  vrtest::send_key(f->grid().input(), GDK_KEY_Return);
  Gtk::Window* c = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (c = vrtest::find_window("Cari Barang")) != nullptr; }, 20s));
  auto& cari = *dynamic_cast<CariBarang*>(c);
  ASSERT_TRUE(vrtest::run_until([&] { return cari.grid().rows().size() == 1; }, 20s));
  EXPECT_EQ(cari.search_entry().get_text(), "bera");
  vrtest::send_key(*c, GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Cari Barang") == nullptr; }));
  f->keluar_form();
  vrtest::answer("Confirm", "Yes");  // the typed lines are dropped
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Pembelian") == nullptr; }, 20s));
}

// A price typed key by key the switch does not write ("4.200" where it writes "4,200") reads 4.2
// on the way; once the last key is refused the line and the total are back at the price before the
// typing, F8 names the cell, and the price typed right is what lands in the database.
TEST_P(PurchaseEntry, ARefusedPriceLeavesTheLineAndTheTotalAtThePriceBefore) {
  FormatAngkaTetap us(false);  // as the login leaves the switch in modes mysql5 and web
  TambahPembelian* f = nullptr;
  ASSERT_NO_FATAL_FAILURE(f = &buka_baru());
  const std::string K = f->model().kode();
  ASSERT_TRUE(vrtest::type_text(f->grid().input(), "899001"));
  vrtest::send_key(f->grid().input(), GDK_KEY_Return);
  ASSERT_TRUE(vrtest::run_until([&] { return f->model().listitempembelian.size() == 1; }, 20s));
  auto& qty = *dynamic_cast<Gtk::Entry*>(f->grid().sel(0, "__QTY"));
  qty.set_text("");
  ASSERT_TRUE(vrtest::type_text(qty, "24"));
  auto& total = *vrtest::find<Gtk::Entry>(*f, {.name = "Total"});
  ASSERT_TRUE(vrtest::run_until([&] { return total.get_text() == "24,000"; }));

  auto& harga = *dynamic_cast<Gtk::Entry*>(f->grid().sel(0, "__HARGA"));
  auto& subtotal = *dynamic_cast<Gtk::Label*>(f->grid().sel(0, "__SUBTOTAL"));
  harga.grab_focus();  // the cashier's click: what is typed from here is a new price
  harga.set_text("");
  for (char c : std::string("4.20")) ASSERT_TRUE(vrtest::type_text(harga, std::string(1, c)));
  EXPECT_EQ(total.get_text(), "100.8");
  ASSERT_TRUE(vrtest::type_text(harga, "0"));
  EXPECT_TRUE(harga.get_style_context()->has_class("vr-sel-salah"));
  EXPECT_EQ(subtotal.get_text(), "24,000");
  EXPECT_EQ(total.get_text(), "24,000");
  png(*f, "pembelian_harga_ditolak");
  vrtest::send_key(f->grid().input(), GDK_KEY_F8);
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Error", "OK"), "Baris 1, Harga"));
  EXPECT_EQ(vrtest::query_value("select count(*) from pembelian"), "0");

  harga.set_text("");
  for (char c : std::string("4200")) ASSERT_TRUE(vrtest::type_text(harga, std::string(1, c)));
  EXPECT_EQ(total.get_text(), "100,800");
  vrtest::send_key(f->grid().input(), GDK_KEY_F8);
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Sukses", "NO"), "Penyimpanan data sukses"));
  EXPECT_EQ(vrtest::query_sql("select jumlah from pembelian where kode='" + K + "'"), (vrtest::Rows{{"100800.00"}}));
  EXPECT_EQ(vrtest::query_sql("select qty,harga_beli,subtotal from itempembelian where kode='" + K + "'"),
            (vrtest::Rows{{"24.00", "4200.00", "100800.00"}}));
  EXPECT_EQ(vrtest::query_value("select toko from barang where kode='B1'"), "29.00");
  f->keluar_form();
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Pembelian") == nullptr; }, 20s));
}

// A serial item scanned into the item input asks for its new serials, one per piece: a serial
// typed twice is refused there and then, "OK" names the one in stock already and stays open; with
// that one deleted the line comes with two pieces, and F8 stores both serials in stock under the
// purchase.
TEST_P(PurchaseEntry, ASerialItemTakesItsNewSerialsTypedOnePerPiece) {
  TambahPembelian* f = nullptr;
  ASSERT_NO_FATAL_FAILURE(f = &buka_baru());
  const std::string K = f->model().kode();
  ASSERT_TRUE(vrtest::type_text(f->grid().input(), "899002"));
  vrtest::send_key(f->grid().input(), GDK_KEY_Return);
  Gtk::Window* w = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (w = vrtest::find_window("Serial Number Pembelian")) != nullptr; }, 20s));
  auto& d = *dynamic_cast<DialogSerialPembelian*>(w);
  ASSERT_TRUE(vrtest::run_until([&] { return d.isian().is_focus(); }));
  for (const char* sn : {"SN-1", "SN'2;", "sn'2; "}) {
    d.isian().set_text("");
    ASSERT_TRUE(vrtest::type_text(d.isian(), sn));
    vrtest::send_key(d.isian(), GDK_KEY_Return);
  }
  EXPECT_EQ(d.pesan(), "Serial number sn'2;  sudah dimasukkan");
  d.isian().set_text("");
  ASSERT_TRUE(vrtest::type_text(d.isian(), "SN-3"));
  vrtest::send_key(d.isian(), GDK_KEY_Return);
  EXPECT_EQ(d.daftar(), (std::vector<std::string>{"SN-1", "SN'2;", "SN-3"}));

  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(d, {.name = "OK"})));
  ASSERT_TRUE(vrtest::run_until([&] { return !d.memeriksa() && !d.pesan().empty(); }, 20s));
  EXPECT_EQ(d.pesan(), "Serial number dibawah ini sudah ada di stok\r\nRadio: SN-1");
  png(d, "pembelian_serial");
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(d, {.name = "Hapus serial"})));  // the first: SN-1
  ASSERT_TRUE(vrtest::run_until([&] { return d.daftar().size() == 2; }));
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(d, {.name = "OK"})));
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Serial Number Pembelian") == nullptr; }, 20s));
  ASSERT_EQ(f->model().listitempembelian.size(), 1u);
  EXPECT_DOUBLE_EQ(f->model().listitempembelian[0].qty, 2);
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find<Gtk::Entry>(*f, {.name = "Total"})->get_text() == "40,000"; }));
  png(*f, "pembelian_serial_baris");

  vrtest::send_key(f->grid().input(), GDK_KEY_F8);
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Sukses", "NO"), "Penyimpanan data sukses, Cetak Nota??"));
  EXPECT_EQ(vrtest::query_sql("select sn,status,lokasi,no_faktur from serialnumber where kd_barang='B2' order by id"),
            (vrtest::Rows{{"SN-1", "READY STOK", "TOKO", "AWAL"}, {"SN'2;", "READY STOK", "TOKO", K}, {"SN-3", "READY STOK", "TOKO", K}}));
  EXPECT_EQ(vrtest::query_value("select group_concat(nomor_seri order by id) from item_beli_serial where kd_jual='" + K + "'"),
            "SN'2;,SN-3");
  EXPECT_EQ(vrtest::query_value("select toko from barang where kode='B2'"), "3.00");
  ASSERT_TRUE(vrtest::run_until([&] { return !f->model().isLoading() && f->model().kode() != K; }, 20s));
  f->keluar_form();
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Pembelian") == nullptr; }, 20s));
}

INSTANTIATE_TEST_SUITE_P(Mode, PurchaseEntry, ::testing::Values("mysql5", "web"));

// Mode "web" with costs kept per outlet: another outlet chosen from the toolbar's menu keeps the
// lines without a question, each at that outlet's cost, a price typed by hand as typed; F8 stores
// them at that outlet.
class PurchaseEntryOutlet : public PurchaseEntry {
 protected:
  void TearDown() override {
    harga_beli_beda_cabang = false;
    PurchaseEntry::TearDown();
  }

  // A purchase at C01 of Beras at its cost and Gula at a price typed (920), C02 keeping costs of
  // its own.
  TambahPembelian* buka_dua_baris() {
    harga_beli_beda_cabang = true;
    vrtest::exec_sql("insert into cabang (kode,nama,alamat) values ('C02','Timur','Jl. Dua');"
                     "insert into barang (kode,kode_barcode,nama,satuan,hpp) values ('B3','899003','Gula','KG',900);"
                     "insert into harga_per_cabang (kode_barang,kode_cabang,hpp) values ('B1','C02',1100),('B3','C02',950)");
    win_.show_all();
    vrtest::wait_until_drawn(win_);
    Cabang c1, c2;
    c1.kode = "C01", c1.nama = "Pusat", c2.kode = "C02", c2.nama = "Timur";
    auto* f = new TambahPembelian(win_, std::make_shared<std::vector<Supplier>>(), {c1, c2});
    buka_halaman_dokumen(f, nullptr);
    EXPECT_TRUE(vrtest::run_until([&] { return !f->model().isLoading() && f->grid().input().has_focus(); }, 20s));
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_TRUE(vrtest::type_text(f->grid().input(), i == 0 ? "899001" : "899003"));
      vrtest::send_key(f->grid().input(), GDK_KEY_Return);
      EXPECT_TRUE(vrtest::run_until([&] { return f->model().listitempembelian.size() == i + 1; }, 20s));
    }
    auto& harga_gula = *dynamic_cast<Gtk::Entry*>(f->grid().sel(1, "__HARGA"));
    harga_gula.grab_focus();
    harga_gula.set_text("");
    EXPECT_TRUE(vrtest::type_text(harga_gula, "920"));
    return f;
  }
  static std::string harga(TambahPembelian& f) {
    return dynamic_cast<Gtk::Entry*>(f.grid().sel(0, "__HARGA"))->get_text() + " " +
           dynamic_cast<Gtk::Entry*>(f.grid().sel(1, "__HARGA"))->get_text();
  }
  // Outlet `kode` from the toolbar's menu.
  static void pilih_outlet(TambahPembelian& f, const std::string& kode) {
    ASSERT_TRUE(vrtest::pilih_menu(*vrtest::find<Gtk::Button>(f, {.name = "Ganti Lokasi Outlet"}), kode));
  }
};

TEST_P(PurchaseEntryOutlet, AnotherOutletKeepsTheLinesAtItsCostAndAPriceTyped) {
  TambahPembelian* f = buka_dua_baris();
  EXPECT_EQ(harga(*f), "1,000 920");

  ASSERT_NO_FATAL_FAILURE(pilih_outlet(*f, "C02"));
  ASSERT_TRUE(vrtest::run_until([&] { return !f->model().outlet().sedang() && harga(*f) == "1,100 920"; }, 20s));
  vrtest::pump(100ms);
  EXPECT_EQ(vrtest::find_window("Warning"), nullptr);
  EXPECT_EQ(f->model().listitempembelian.size(), 2u);
  EXPECT_EQ(kode_cabang, "C02");
  png(*f, "pembelian_outlet_ganti");

  vrtest::send_key(f->grid().input(), GDK_KEY_F8);
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Sukses", "NO"), "Penyimpanan data sukses"));
  EXPECT_EQ(vrtest::query_sql("select kode_barang,harga_beli from itempembelian order by id"),
            (vrtest::Rows{{"B1", "1100.00"}, {"B3", "920.00"}}));
  EXPECT_EQ(vrtest::query_value("select concat(lokasi_cabang,'|',jumlah) from pembelian"), "C02|2020.00");
  f->keluar_form();
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Pembelian") == nullptr; }, 20s));
}

// The web gateway stopped when C02 is chosen: the reading fails under a title that says so, Beras
// shows no cost (C01's is not C02's) nor an amount or total made of it, while the price typed for
// Gula stays. Once the gateway is back, F8 reads C02 and goes on to store C02's cost.
TEST_P(PurchaseEntryOutlet, AnOutletThatCouldNotBeReadShowsNoCostButOneTypedAndF8ReadsItAndGoesOn) {
  TambahPembelian* f = buka_dua_baris();
  EXPECT_EQ(harga(*f), "1,000 920");
  standin.reset();
  ASSERT_NO_FATAL_FAILURE(pilih_outlet(*f, "C02"));
  EXPECT_TRUE(vrtest::contains(vrtest::answer(form_dokumen::kJudulTidakTerbaca, "OK"), "Harga beli di outlet C02 tidak terbaca: "));
  EXPECT_EQ(harga(*f), " 920");
  EXPECT_EQ(dynamic_cast<Gtk::Label*>(f->grid().sel(0, "__SUBTOTAL"))->get_text(), "");
  EXPECT_EQ(vrtest::find<Gtk::Entry>(*f, {.name = "Total"})->get_text(), "");
  png(*f, "pembelian_outlet_tidak_terbaca");

  standin = std::make_unique<gatewaytest::Standin>(standin_args);
  ASSERT_TRUE(standin->ready());
  vrtest::send_key(f->grid().input(), GDK_KEY_F8);
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Sukses", "NO"), "Penyimpanan data sukses"));
  EXPECT_EQ(vrtest::query_sql("select kode_barang,harga_beli from itempembelian order by id"),
            (vrtest::Rows{{"B1", "1100.00"}, {"B3", "920.00"}}));
  EXPECT_EQ(vrtest::query_value("select concat(lokasi_cabang,'|',jumlah) from pembelian"), "C02|2020.00");
  f->keluar_form();
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Pembelian") == nullptr; }, 20s));
}

INSTANTIATE_TEST_SUITE_P(Web, PurchaseEntryOutlet, ::testing::Values("web"));

// Every figure the purchase form shows follows its lines whatever holds the focus: with "Disc (%)"
// and "Tax (%)" typed and "Disc (Rp)" only holding the focus, a line deleted, a unit changed, a
// line added and a quantity typed each leave the discount, the tax and the total as the lines make
// them.
class PurchaseEntryAngka : public PurchaseEntry {};

TEST_P(PurchaseEntryAngka, EveryFigureFollowsTheLinesWhateverHoldsTheFocus) {
  vrtest::exec_sql("insert into barang (kode,kode_barcode,nama,satuan,hpp,toko) values ('B3','899003','Gula','PCS',500,0)");
  auto& f = buka_baru();
  // until the cart holds `baris` lines, the last of quantity `qty`
  const auto scan = [&](const std::string& barcode, std::size_t baris, double qty) {
    f.grid().input().grab_focus();
    ASSERT_TRUE(vrtest::type_text(f.grid().input(), barcode));
    vrtest::send_key(f.grid().input(), GDK_KEY_Return);
    const auto& l = f.model().listitempembelian;
    ASSERT_TRUE(vrtest::run_until([&] { return l.size() == baris && l.back().qty == qty; }, 20s));
  };
  scan("899001", 1, 1);
  scan("899001", 1, 2);
  scan("899003", 2, 1);
  auto& rp = *vrtest::find<Gtk::Entry>(f, {.name = "Disc (Rp)"});
  ASSERT_TRUE(vrtest::type_text(*vrtest::find<Gtk::Entry>(f, {.name = "Disc (%)"}), "10"));
  ASSERT_TRUE(vrtest::type_text(*vrtest::find<Gtk::Entry>(f, {.name = "Tax (%)"}), "10"));
  const auto angka = [&] {
    return std::vector<std::string>{rp.get_text(), vrtest::find<Gtk::Entry>(f, {.name = "Tax (Rp)"})->get_text(),
                                    vrtest::find<Gtk::Entry>(f, {.name = "Total"})->get_text()};
  };
  ASSERT_EQ(angka(), (std::vector<std::string>{"250", "225", "2,475"}));
  struct Langkah {
    const char* aksi;
    bool fokus_rp;  // "Disc (Rp)" holds the focus while the lines change
    std::function<void()> jalan;
    std::vector<std::string> angka;  // Disc (Rp), Tax (Rp), Total
  };
  const Langkah langkah[] = {
      {"delete Gula", true,
       [&] {
         ASSERT_TRUE(vrtest::click(*f.grid().sel(1, "hapus")));
         ASSERT_TRUE(vrtest::run_until([&] { return f.model().listitempembelian.size() == 1; }));
       },
       {"200", "180", "1,980"}},
      {"Beras in boxes", true, [&] { dynamic_cast<Gtk::ComboBox*>(f.grid().sel(0, "__SATUAN"))->set_active(1); },
       {"2,400", "2,160", "23,760"}},
      {"add Gula", false, [&] { scan("899003", 2, 1); }, {"2,450", "2,205", "24,255"}},
      {"3 Gula typed", false,
       [&] {
         auto& q = *dynamic_cast<Gtk::Entry*>(f.grid().sel(1, "__QTY"));
         q.grab_focus();
         q.set_text("");
         ASSERT_TRUE(vrtest::type_text(q, "3"));
       },
       {"2,550", "2,295", "25,245"}},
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
  png(f, "pembelian_angka_ikut_baris");
}

INSTANTIATE_TEST_SUITE_P(Mysql5, PurchaseEntryAngka, ::testing::Values("mysql5"));


// The database stops under an open, empty purchase form (the relay's or the gateway's connection
// to it runs through a proxy that stops taking connections): Escape still leaves, with no message.
// Its number stays reserved until the server is back, when the release is sent again, and the
// next form gets it.
class PurchaseLeaveStopped : public PurchaseEntry {
 protected:
  void SetUp() override {
    applyTheme("dark");
    proksi_ = std::make_unique<vrtest::Proksi>(vrtest::db_port());
    const char* env = std::getenv("VR_MYSQL_PORT");
    port_mysql_ = env ? env : "";
    if (std::string(GetParam()) == "web")
      standin_args = {"--db-port", std::to_string(proksi_->port())};
    else
      setenv("VR_MYSQL_PORT", std::to_string(proksi_->port()).c_str(), 1);
    start(GetParam(), kFixture);
    web_ = std::string(GetParam()) == "web";
    kode_cabang = web_ ? "C01" : "";
    lepas_ulang_ms = 200;
    win_.set_default_size(1200, 700);
  }
  void TearDown() override {
    PurchaseEntry::TearDown();
    setenv("VR_MYSQL_PORT", port_mysql_.c_str(), 1);
    lepas_ulang_ms = ulang_ms_;
  }
  std::unique_ptr<vrtest::Proksi> proksi_;
  std::string port_mysql_;
  const unsigned ulang_ms_ = lepas_ulang_ms;
};

TEST_P(PurchaseLeaveStopped, EscapeLeavesAnEmptyFormWithTheDatabaseStopped) {
  win_.show_all();
  vrtest::wait_until_drawn(win_);
  auto buka = [&] {
    auto* f = new TambahPembelian(win_, std::make_shared<std::vector<Supplier>>(), {});
    buka_halaman_dokumen(f, nullptr);
    return f;
  };
  TambahPembelian* f = buka();
  ASSERT_TRUE(vrtest::run_until([&] { return !f->model().isLoading() && f->grid().input().has_focus(); }, 20s));
  const std::string K = f->model().kode();
  ASSERT_FALSE(K.empty());

  proksi_->hentikan();
  vrtest::send_key(f->grid().input(), GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Pembelian") == nullptr; }, 20s));
  vrtest::pump(300ms);
  EXPECT_EQ(vrtest::find_window("Error"), nullptr);
  EXPECT_EQ(vrtest::query_value("select count(*) from request where kode='" + K + "'"), "1");
  EXPECT_EQ(lepas_tertunda(), 1u);
  png(win_, "pembelian_keluar_tanpa_database");

  proksi_->jalankan();
  ASSERT_TRUE(vrtest::run_until([&] { return lepas_tertunda() == 0; }, 20s));
  EXPECT_EQ(vrtest::query_value("select count(*) from request"), "0");
  f = buka();
  ASSERT_TRUE(vrtest::run_until([&] { return !f->model().isLoading() && !f->model().kode().empty(); }, 20s));
  EXPECT_EQ(f->model().kode(), K);
  vrtest::send_key(f->grid().input(), GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Pembelian") == nullptr; }, 20s));
}

INSTANTIATE_TEST_SUITE_P(Mode, PurchaseLeaveStopped, ::testing::Values("mysql5", "web"));

}  // namespace
