// The receivable receipt list and the payment form in real windows against MariaDB through the
// relay (mode "mysql5"), as a user works them: "Data baru" opens the form with the focus in the
// customer search; typing finds the customer, a tap chooses it; Enter in the entry row opens the
// customer's invoice search, Enter picks the newest invoice, Down and Enter the next; an amount is
// typed (grouping marks appear as it is typed) and bad text refused; "Simpan" and "Sukses" start the
// next receipt; Escape gives its number back and closes; the list shows the receipt, and its delete
// puts every balance back. A payment of an invoice another workstation paid meanwhile is refused
// with what is owed now; one that still fits is stored with what the invoice owed as it was booked,
// which the form shows and the slip prints.
#include <gtest/gtest.h>

#include <gtkmm/comboboxtext.h>

#include "db/gateway_fixture.h"
#include "global/config.h"
#include "global/global.h"
#include "global/globalchangenotifier.h"
#include "global/login_values.h"
#include "global/theme_view.h"
#include "screens/transaksi/cari_pembelian_view.h"
#include "screens/transaksi/cari_penjualan_view.h"
#include "screens/transaksi/tambah_hutang_view.h"
#include "screens/transaksi/transaksi_bayar_hutang_view.h"
#include "support/penanti_muat.h"
#include "support/spooler.h"
#include "support/ui_harness_view.h"

namespace {

using namespace std::chrono_literals;

const char* kFixture =
    "delete from kas;insert into kas (kode,nama,saldo,default_pembelian) values ('K1','Kas Besar',2000000,'True'),"
    "('K0','Bank',0,'False');"
    "insert into pelanggan (kode,nama,telp,alamat,saldo_piutang) values ('P1','Bu Ani','0812-555','Jl. Mawar 2',1000000),"
    "('P2','Pak Budi','0813','Jl. Melati',0);"
    "insert into penjualan (kode,tanggal,jt,pelanggan,jumlah,piutang,lunas) values "
    "('J1','2024-05-01',30,'P1',300000,300000,'False'),('J2','2024-05-02',30,'P1',500000,500000,'False'),"
    "('J3','2024-05-03',30,'P2',70000,70000,'False');";

std::string keadaan() {
  std::string out;
  for (const char* sql : {"select kode,saldo from kas order by kode", "select kode,saldo_piutang from pelanggan order by kode",
                          "select kode,piutang,lunas from penjualan order by kode", "select count(*) from piutang",
                          "select count(*) from itempiutang"})
    for (const auto& row : vrtest::query_sql(sql)) {
      for (const auto& c : row) out += c + "|";
      out += "\n";
    }
  return out;
}

Gtk::Window* tunggu_jendela(const std::string& title) {
  Gtk::Window* w = nullptr;
  vrtest::run_until([&] { return (w = vrtest::find_window(title)) != nullptr; }, 10s);
  if (w) vrtest::wait_until_drawn(*w);
  vrtest::pump(250ms);  // the load and the focus step after it
  return w;
}

// Enter in the entry row opens the invoice search; `turun` Down keys, then Enter picks.
// The partner suggestions under the search field.
Gtk::ListBox& saran(TambahHutang& f) { return *vrtest::find<Gtk::ListBox>(f, {.name = "saran_pihak"}); }

template <class Cari = CariPenjualan>
void pilih_faktur(TambahHutang& f, int turun, const std::string& judul) {
  vrtest::send_key(f.grid().input(), GDK_KEY_Return);
  auto* cari = dynamic_cast<Cari*>(tunggu_jendela(judul));
  ASSERT_NE(cari, nullptr);
  ASSERT_TRUE(vrtest::PenantiMuat<MasterDataChangeNotifier>::dari_awal(cari->notifier()).tunggu());
  vrtest::pump(200ms);
  cari->present();
  ASSERT_TRUE(vrtest::run_until([&] { return cari->grid().view().has_focus(); }));
  for (int i = 0; i < turun; ++i) vrtest::send_key(cari->grid().view(), GDK_KEY_Down);
  vrtest::send_key(cari->grid().view(), GDK_KEY_Return);
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window(judul) == nullptr; }));
}

class PenerimaanPiutangWindow : public gatewaytest::GatewayTest {
 protected:
  bool saved[3] = {insert_f_bayar_piutang, edit_f_bayar_piutang, hapus_f_bayar_piutang};
  void SetUp() override {
    applyTheme("dark");
    globaltheme().maximized = false;
    start("mysql5", kFixture);
    insert_f_bayar_piutang = hapus_f_bayar_piutang = true;
    edit_f_bayar_piutang = false;
  }
  void TearDown() override {
    vrtest::pump(50ms);
    insert_f_bayar_piutang = saved[0], edit_f_bayar_piutang = saved[1], hapus_f_bayar_piutang = saved[2];
    GatewayTest::TearDown();
  }
};

TEST_F(PenerimaanPiutangWindow, ReceiveTwoInvoicesFromTheListAndTakeTheReceiptBackByItsDelete) {
  const std::string sebelum = keadaan();
  Gtk::Window win;
  win.set_default_size(1300, 760);
  TransaksiPenerimaanPiutang list;
  vrtest::PenantiMuat muat(list.notifier());
  win.add(list);
  win.show_all();
  vrtest::wait_until_drawn(win);
  ASSERT_TRUE(muat.tunggu());
  EXPECT_EQ(vrtest::find<Gtk::Button>(win, {.name = "Edit data"}), nullptr);  // a saved receipt is not edited

  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(win, {.name = "Data baru"})));
  auto* f = dynamic_cast<TambahHutang*>(tunggu_jendela("Penerimaan Piutang"));
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(vrtest::run_until([&] { return !f->notifier().isLoading(); }, 15s));
  const std::string K = f->notifier().kode();
  ASSERT_FALSE(K.empty());
  EXPECT_EQ(vrtest::find<Gtk::ComboBoxText>(*f, {.name = "Kas"})->get_active_id(), "K1");
  // no customer yet: no lines, no buttons; the focus waits in the customer search
  EXPECT_FALSE(f->grid().get_visible());
  EXPECT_EQ(vrtest::find<Gtk::Button>(*f, {.name = "Simpan"}), nullptr);
  ASSERT_TRUE(vrtest::run_until([&] { return f->cari_pihak().entry().has_focus(); }));
  vrtest::send_key(f->grid().input(), GDK_KEY_f, GDK_CONTROL_MASK);  // nothing to search without a customer
  vrtest::pump(200ms);
  EXPECT_EQ(vrtest::find_window("Cari Penjualan"), nullptr);

  ASSERT_TRUE(vrtest::type_text(f->cari_pihak().entry(), "ani"));
  ASSERT_TRUE(vrtest::run_until([&] { return saran(*f).get_children().size() == 1; }));
  vrtest::save_screen_png(*f, "penerimaan_piutang_saran");
  saran(*f).get_row_at_index(0)->activate();
  ASSERT_TRUE(vrtest::run_until([&] { return f->notifier().ada_pihak(); }));
  EXPECT_EQ(f->cari_pihak().nilai(), "Bu Ani");
  EXPECT_EQ(vrtest::find<Gtk::Label>(*f, {.name = "telp"})->get_text(), "Telp. 0812-555");
  ASSERT_TRUE(vrtest::run_until([&] { return f->grid().input().has_focus(); }));

  const std::string judul_cari = "Cari Penjualan";
  pilih_faktur(*f, 0, judul_cari);  // the newest: J2
  ASSERT_TRUE(vrtest::run_until([&] { return f->grid().jumlah_baris() == 1; }));
  pilih_faktur(*f, 0, judul_cari);  // J2 again: still one line
  vrtest::pump(200ms);
  EXPECT_EQ(f->grid().jumlah_baris(), 1);
  pilih_faktur(*f, 1, judul_cari);  // J1
  ASSERT_TRUE(vrtest::run_until([&] { return f->grid().jumlah_baris() == 2; }));
  EXPECT_EQ(f->notifier().item_piutang[0].kode, "J2");
  EXPECT_EQ(f->notifier().item_piutang[1].kode, "J1");
  EXPECT_EQ(f->notifier().total, 800000);

  // J2 in part: grouping marks as it is typed; letters never reach the cell, too much is refused
  auto& jumlah = *dynamic_cast<Gtk::Entry*>(f->grid().sel(0, "__JUMLAH"));
  jumlah.set_text("");
  for (const char* c : {"2", "0", "0", "0", "0", "0"}) ASSERT_TRUE(vrtest::type_text(jumlah, c));
  EXPECT_EQ(jumlah.get_text(), double_to_string_formatted(200000));
  EXPECT_EQ(f->notifier().total, 500000);
  EXPECT_EQ(vrtest::find<Gtk::Label>(*f, {.name = "total"})->get_text(),
            "Total Rp " + double_to_string_formatted(500000));
  ASSERT_TRUE(vrtest::type_text(jumlah, "0"));  // 2.000.000: more than J2 owes
  EXPECT_TRUE(jumlah.get_style_context()->has_class("vr-sel-salah"));
  // while the cell is red the line is J2's amount as this typing began: its whole 500,000
  EXPECT_EQ(f->notifier().total, 800000);
  jumlah.set_text("");
  ASSERT_TRUE(vrtest::type_text(jumlah, "200000"));
  EXPECT_FALSE(jumlah.get_style_context()->has_class("vr-sel-salah"));
  EXPECT_EQ(f->notifier().item_piutang[0].jumlah, 200000);
  vrtest::send_key(jumlah, GDK_KEY_Return);  // back to the entry row
  ASSERT_TRUE(vrtest::run_until([&] { return f->grid().input().has_focus(); }));

  // F1: the note, with a quote and ";"
  vrtest::send_key(f->grid().input(), GDK_KEY_F1);
  auto* catatan = tunggu_jendela("Keterangan");
  ASSERT_NE(catatan, nullptr);
  auto* isian = vrtest::find<Gtk::Entry>(*catatan, {.name = "Keterangan"});
  ASSERT_TRUE(vrtest::type_text(*isian, "giro 'BCA'; lunas"));
  vrtest::send_key(*isian, GDK_KEY_Return);
  ASSERT_TRUE(vrtest::run_until([&] { return f->notifier().keterangan == "giro 'BCA'; lunas"; }));
  vrtest::save_screen_png(*f, "penerimaan_piutang_form");

  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*f, {.name = "Simpan"})));
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Sukses", "NO"), "Penyimpanan data sukses, Cetak Nota??"));
  ASSERT_TRUE(vrtest::run_until([&] { return !f->notifier().isLoading() && f->notifier().kode() != K; }, 15s));
  EXPECT_FALSE(f->notifier().ada_pihak());
  EXPECT_EQ(f->cari_pihak().nilai(), "");
  EXPECT_FALSE(f->grid().get_visible());
  EXPECT_EQ(vrtest::query_sql("select pelanggan,jumlah,kode_kas,ket from piutang where kode='" + K + "'"),
            (vrtest::Rows{{"P1", "500000.00", "K1", "giro 'BCA'; lunas"}}));
  EXPECT_EQ(vrtest::query_sql("select kode,piutang,lunas from penjualan where pelanggan='P1' order by kode"),
            (vrtest::Rows{{"J1", "0.00", "True"}, {"J2", "300000.00", "False"}}));
  EXPECT_EQ(vrtest::query_value("select saldo from kas where kode='K1'"), "2500000.00");
  EXPECT_EQ(vrtest::query_value("select saldo_piutang from pelanggan where kode='P1'"), "500000.00");

  // Escape gives the next number back and closes; the list shows the receipt
  vrtest::send_key(f->cari_pihak().entry(), GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Penerimaan Piutang") == nullptr; }, 15s));
  EXPECT_EQ(vrtest::query_value("select count(*) from request"), "0");
  ASSERT_TRUE(vrtest::run_until([&] { return list.grid().rows().size() == 1; }, 15s));
  const auto row = list.grid().rows()[0].cells;
  EXPECT_EQ(row[0].value, K);
  EXPECT_EQ(row[2].value, "P1");
  vrtest::save_screen_png(win, "penerimaan_piutang_list");

  list.grid().set_selected_index(0);
  list.hapus_data_tahap1();
  const auto tanya = vrtest::answer("Hapus Data", "YES");
  // it names the receipt's number, customer and date
  EXPECT_TRUE(vrtest::contains(tanya, "Hapus Penerimaan Piutang : " + K + ", P1, " + row[1].value + "??"));
  ASSERT_TRUE(vrtest::run_until([&] { return list.grid().rows().empty(); }, 15s));
  EXPECT_EQ(keadaan(), sebelum);
}

}  // namespace

namespace {

// The two lists go by their own rights: the payable rights open nothing in the receivable list.
TEST_F(PenerimaanPiutangWindow, EachListGoesByItsOwnRights) {
  bool simpan[3] = {insert_f_bayar_hutang, edit_f_bayar_hutang, hapus_f_bayar_hutang};
  insert_f_bayar_hutang = edit_f_bayar_hutang = true;
  hapus_f_bayar_hutang = false;
  insert_f_bayar_piutang = false;
  edit_f_bayar_piutang = hapus_f_bayar_piutang = true;
  vrtest::query_sql("insert into hutang (kode,tanggal,supplier,jumlah,kode_kas,ket,operator) values "
                    "('BH-1',curdate(),'S1',125000,'K1','giro','kasir')");
  for (bool hutang : {true, false}) {
    Gtk::Window win;
    win.set_default_size(1300, 500);
    std::unique_ptr<DaftarDokumen> list;
    if (hutang)
      list = std::make_unique<TransaksiBayarHutang>();
    else
      list = std::make_unique<TransaksiPenerimaanPiutang>();
    vrtest::PenantiMuat muat(list->notifier());
    win.add(*list);
    win.show_all();
    vrtest::wait_until_drawn(win);
    ASSERT_TRUE(muat.tunggu());
    EXPECT_EQ(vrtest::find<Gtk::Button>(win, {.name = "Data baru"})->get_sensitive(), hutang);
    EXPECT_EQ(vrtest::find<Gtk::Button>(win, {.name = "Edit data"}), nullptr) << "a saved payment is not edited";
    EXPECT_EQ(vrtest::find<Gtk::Button>(win, {.name = "Hapus data"})->get_sensitive(), !hutang);
    if (hutang) {
      ASSERT_EQ(list->grid().rows().size(), 1u);
      EXPECT_EQ(list->grid().rows()[0].cells[2].value, "S1");
      EXPECT_NE(vrtest::find<Gtk::Label>(win, {.label = "Total transaksi : 125,000"}), nullptr);
      vrtest::save_screen_png(win, "pembayaran_hutang_list");
    }
  }
  insert_f_bayar_hutang = simpan[0], edit_f_bayar_hutang = simpan[1], hapus_f_bayar_hutang = simpan[2];
}

}  // namespace

namespace {

const char* kPembelian =
    "insert into supplier (kode,nama,telp,alamat,saldo_piutang) values ('S1','Sumber Makmur','021-77','Jl. Pasar 1',800000);"
    "insert into pembelian (kode,tanggal,supplier,jumlah,hutang,lunas) values "
    "('PA','2024-05-01','S1',300000,300000,'False'),('PB','2024-05-02','S1',500000,500000,'False');";

// The payment form titled `judul` over `win`, with supplier S1 chosen from its suggestions.
void buka_untuk_s1(Gtk::Window& win, const std::string& judul, TambahHutang*& f) {
  std::vector<Supplier> supplier(1);
  supplier[0].kode = "S1", supplier[0].nama = "Sumber Makmur", supplier[0].telp = "021-77";
  (new TambahHutang(win, "hutang", judul, supplier, {}, {}))->open([](bool) {});
  auto* form = dynamic_cast<TambahHutang*>(tunggu_jendela(judul));
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(vrtest::run_until([&] { return form->cari_pihak().entry().has_focus(); }, 15s));
  ASSERT_TRUE(vrtest::type_text(form->cari_pihak().entry(), "S1"));
  ASSERT_TRUE(vrtest::run_until([&] { return saran(*form).get_children().size() == 1; }));
  saran(*form).get_row_at_index(0)->activate();
  ASSERT_TRUE(vrtest::run_until([&] { return form->grid().input().has_focus(); }));
  f = form;
}

// The two invoices in the database and the form's parent window drawn.
void siapkan(Gtk::Window& win) {
  vrtest::query_sql(kPembelian);
  win.set_default_size(1300, 760);
  win.show_all();
  vrtest::wait_until_drawn(win);
}

// A payment of payables as a user makes it: a supplier, two invoices by the keyboard, one amount
// changed, "Simpan"; the purchases, the cash account and the supplier's payable follow.
TEST_F(PenerimaanPiutangWindow, PayTwoPurchaseInvoicesOfASupplier) {
  Gtk::Window win;
  siapkan(win);
  std::vector<Supplier> supplier(1);
  supplier[0].kode = "S1", supplier[0].nama = "Sumber Makmur", supplier[0].telp = "021-77",
  supplier[0].alamat = "Jl. Pasar 1";
  std::optional<bool> tutup;
  (new TambahHutang(win, "hutang", "Pembayaran Hutang", supplier, {}, {}))->open([&](bool r) { tutup = r; });
  auto* f = dynamic_cast<TambahHutang*>(tunggu_jendela("Pembayaran Hutang"));
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(vrtest::run_until([&] { return !f->notifier().isLoading(); }, 15s));
  ASSERT_TRUE(vrtest::run_until([&] { return f->cari_pihak().entry().has_focus(); }));
  ASSERT_TRUE(vrtest::type_text(f->cari_pihak().entry(), "021"));  // by phone
  ASSERT_TRUE(vrtest::run_until([&] { return saran(*f).get_children().size() == 1; }));
  saran(*f).get_row_at_index(0)->activate();
  ASSERT_TRUE(vrtest::run_until([&] { return f->grid().input().has_focus(); }));
  pilih_faktur<CariPembelian>(*f, 0, "Cari Pembelian");  // PB, the newest
  pilih_faktur<CariPembelian>(*f, 1, "Cari Pembelian");  // PA
  ASSERT_TRUE(vrtest::run_until([&] { return f->grid().jumlah_baris() == 2; }));
  auto& jumlah = *dynamic_cast<Gtk::Entry*>(f->grid().sel(0, "__JUMLAH"));
  jumlah.set_text("");
  for (const char* c : {"1", "5", "0", "0", "0", "0"}) ASSERT_TRUE(vrtest::type_text(jumlah, c));
  EXPECT_EQ(f->notifier().total, 450000);
  vrtest::save_screen_png(*f, "pembayaran_hutang_form");
  vrtest::Spooler spooler;
  ASSERT_TRUE(spooler.ok());
  const std::string K = f->notifier().kode();
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*f, {.name = "Simpan"})));
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Sukses", "YES"), "Penyimpanan data sukses, Cetak Nota??"));
  // "YES" printed the payment's slip: the supplier, the invoices and what was paid on each
  ASSERT_TRUE(vrtest::run_until([&] { return spooler.isi().find(K) != std::string::npos; }, 20s));
  for (const char* baris : {"\nPEMBAYARAN HUTANG\n", "\nSupplier   : Sumber Makmur\n", "\nFaktur PB ",
                            "\nFaktur PA ", "\nTotal    :     450,000"})
    EXPECT_NE(spooler.isi().find(baris), std::string::npos) << baris << "\n" << spooler.isi();
  ASSERT_TRUE(vrtest::run_until([&] { return !f->notifier().isLoading() && !f->notifier().ada_pihak(); }, 15s));
  EXPECT_EQ(vrtest::query_sql("select kode,hutang,lunas from pembelian order by kode"),
            (vrtest::Rows{{"PA", "0.00", "True"}, {"PB", "350000.00", "False"}}));
  EXPECT_EQ(vrtest::query_value("select saldo from kas where kode='K1'"), "1550000.00");
  EXPECT_EQ(vrtest::query_value("select saldo_piutang from supplier where kode='S1'"), "350000.00");
  EXPECT_EQ(vrtest::query_value("select count(*) from itemhutang"), "2");
  vrtest::send_key(f->cari_pihak().entry(), GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return tutup.has_value(); }, 15s));
  EXPECT_TRUE(*tutup);
  EXPECT_EQ(vrtest::query_value("select count(*) from request"), "0");
}

}  // namespace

namespace {

// Another workstation pays part of an invoice while it is a line of this form: "Simpan" is refused
// with nothing stored, the "Error" dialog says what is owed now, and the line shows it.
TEST_F(PenerimaanPiutangWindow, AnInvoicePaidElsewhereMeanwhileIsRefusedAndShowsWhatIsOwedNow) {
  Gtk::Window win;
  siapkan(win);
  TambahHutang* f = nullptr;
  buka_untuk_s1(win, "Pembayaran Hutang", f);
  ASSERT_NE(f, nullptr);
  pilih_faktur<CariPembelian>(*f, 1, "Cari Pembelian");  // PA, 300,000 owed
  ASSERT_TRUE(vrtest::run_until([&] { return f->grid().jumlah_baris() == 1; }));

  vrtest::query_sql("update pembelian set hutang=hutang-200000 where kode='PA'");  // the other workstation
  auto figures = [] {
    return vrtest::query_value("select concat((select group_concat(saldo) from kas),'|',(select saldo_piutang from "
                               "supplier),'|',(select group_concat(kode,hutang,lunas) from pembelian),'|',(select "
                               "count(*) from hutang),'|',(select count(*) from itemhutang))");
  };
  const std::string sebelum = figures();
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*f, {.name = "Simpan"})));
  Gtk::Window* error = tunggu_jendela("Error");
  ASSERT_NE(error, nullptr);
  vrtest::save_screen_png(*error, "pembayaran_hutang_sudah_dibayar");
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Error", "OK"),
                               "Sisa hutang faktur PA tinggal " + double_to_string_formatted(100000) +
                                   " (sudah dibayar dari tempat lain), kurang dari jumlah " +
                                   double_to_string_formatted(300000) +
                                   "\nTidak ada yang disimpan: perbaiki barisnya lalu simpan lagi"));
  EXPECT_EQ(figures(), sebelum);
  EXPECT_EQ(vrtest::query_value("select count(*) from hutang"), "0");
  auto* sisa = dynamic_cast<Gtk::Label*>(f->grid().sel(0, "__SISA"));
  ASSERT_NE(sisa, nullptr);
  EXPECT_EQ(sisa->get_text(), double_to_string_formatted(100000));
  vrtest::save_screen_png(*f, "pembayaran_hutang_sisa_baru");
}

// Another workstation pays 200,000 of the 500,000 an invoice owed while it is a line of this form,
// and the 250,000 typed here still fits: stored, and while "Sukses" asks, the line shows the
// 300,000 the invoice owed as this payment was booked, which its row keeps and its slip prints.
TEST_F(PenerimaanPiutangWindow, APaymentBookedAfterAnotherShowsAndPrintsWhatTheInvoiceOwedThen) {
  Gtk::Window win;
  siapkan(win);
  TambahHutang* f = nullptr;
  buka_untuk_s1(win, "Pembayaran Hutang", f);
  ASSERT_NE(f, nullptr);
  pilih_faktur<CariPembelian>(*f, 0, "Cari Pembelian");  // PB, 500,000 owed
  ASSERT_TRUE(vrtest::run_until([&] { return f->grid().jumlah_baris() == 1; }));
  auto& jumlah = *dynamic_cast<Gtk::Entry*>(f->grid().sel(0, "__JUMLAH"));
  jumlah.set_text("");
  for (const char* c : {"2", "5", "0", "0", "0", "0"}) ASSERT_TRUE(vrtest::type_text(jumlah, c));
  auto* sisa = dynamic_cast<Gtk::Label*>(f->grid().sel(0, "__SISA"));
  ASSERT_NE(sisa, nullptr);
  EXPECT_EQ(sisa->get_text(), "500,000");

  vrtest::query_sql("update pembelian set hutang=hutang-200000 where kode='PB'");  // the other workstation
  vrtest::Spooler spooler;
  ASSERT_TRUE(spooler.ok());
  const std::string K = f->notifier().kode();
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*f, {.name = "Simpan"})));
  ASSERT_NE(tunggu_jendela("Sukses"), nullptr);
  EXPECT_EQ(sisa->get_text(), "300,000");
  vrtest::save_screen_png(*f, "pembayaran_hutang_sisa_tersimpan");
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Sukses", "YES"), "Penyimpanan data sukses, Cetak Nota??"));
  ASSERT_TRUE(vrtest::run_until([&] { return spooler.isi().find(K) != std::string::npos; }, 20s));
  EXPECT_NE(spooler.isi().find("\n** Sisa 300,000     Bayar 250,000\n"), std::string::npos) << spooler.isi();
  EXPECT_EQ(vrtest::query_sql("select kode_hutang,tgl_hutang,jumlah_hutang,jumlah from itemhutang where kode='" + K + "'"),
            (vrtest::Rows{{"PB", "2024-05-02", "300000.00", "250000.00"}}));
  EXPECT_EQ(vrtest::query_value("select hutang from pembelian where kode='PB'"), "50000.00");
}

}  // namespace

namespace {

// 200,000 typed against 189,000 owed: the cell keeps "200,000"-as-typed in red while the line is back
// at the amount it had before the typing (189,000), never at a reading of part of the text (20,000). "Simpan" names the cell and books nothing, rather than book an
// amount the cell does not show; once a right amount is typed, the save goes through.
TEST_F(PenerimaanPiutangWindow, AnAmountTheCellRefusedIsNeverBookedAsTheLastOneItTook) {
  Gtk::Window win;
  vrtest::query_sql("insert into supplier (kode,nama,saldo_piutang) values ('S1','Sumber Makmur',189000);"
                    "insert into pembelian (kode,tanggal,supplier,jumlah,hutang,lunas) values "
                    "('PA','2024-05-01','S1',189000,189000,'False')");
  win.set_default_size(1300, 760);
  win.show_all();
  vrtest::wait_until_drawn(win);
  TambahHutang* f = nullptr;
  buka_untuk_s1(win, "Bayar Hutang", f);
  ASSERT_NE(f, nullptr);
  pilih_faktur<CariPembelian>(*f, 0, "Cari Pembelian");
  ASSERT_TRUE(vrtest::run_until([&] { return f->grid().jumlah_baris() == 1; }));

  auto& jumlah = *dynamic_cast<Gtk::Entry*>(f->grid().sel(0, "__JUMLAH"));
  jumlah.set_text("");
  for (const char* c : {"2", "0", "0", "0", "0", "0"}) ASSERT_TRUE(vrtest::type_text(jumlah, c));
  EXPECT_TRUE(jumlah.get_style_context()->has_class("vr-sel-salah"));
  EXPECT_EQ(f->notifier().item_hutang[0].jumlah, 189000);  // as the typing began
  vrtest::save_screen_png(*f, "bayar_hutang_sel_ditolak");

  const auto sebelum = keadaan();
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*f, {.name = "Simpan"})));
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Error", "OK"),
                               "Baris 1, Jumlah: Jumlah melebihi sisa hutang faktur PA (" +
                                   double_to_string_formatted(189000) + ")"));
  EXPECT_EQ(keadaan(), sebelum);
  EXPECT_EQ(vrtest::query_value("select count(*) from hutang"), "0");
  // F8 is the same "Simpan"
  vrtest::send_key(f->grid().input(), GDK_KEY_F8);
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Error", "OK"), "Baris 1, Jumlah"));
  EXPECT_EQ(vrtest::query_value("select count(*) from hutang"), "0");

  jumlah.set_text("");
  ASSERT_TRUE(vrtest::type_text(jumlah, "189000"));
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*f, {.name = "Simpan"})));
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Sukses", "NO"), "Penyimpanan data sukses, Cetak Nota??"));
  EXPECT_EQ(vrtest::query_sql("select hutang,lunas from pembelian where kode='PA'"), (vrtest::Rows{{"0.00", "True"}}));
  EXPECT_EQ(vrtest::query_value("select jumlah from hutang"), "189000.00");
}

}  // namespace
