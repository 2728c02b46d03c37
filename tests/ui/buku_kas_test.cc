// The cash book's three lists and dialogs in real windows, against MariaDB through the relay
// (mode "mysql5"): each dialog opened from its list, filled and saved with F8 as a user would,
// the row in the list and the balances in the database; F8 pressed twice saves once; a date that
// is no date and a document without its account are refused with nothing written; while a save
// runs, Escape and F8 do nothing; leaving gives back only the number the dialog was given.
#include <gtest/gtest.h>

#include <gdkmm/pixbuf.h>
#include <gtkmm.h>

#include "db/relay_fixture.h"
#include "global/config.h"
#include "global/globalchangenotifier.h"
#include "global/login_values.h"
#include "global/theme_view.h"
#include "screens/transaksi/ModalRoute/buku_kas_view.h"
#include "screens/transaksi/backoffice_kas_view.h"
#include "screens/transaksi/transaksi_penjualan.h"
#include "support/penanti_muat.h"
#include "support/mode_guard.h"
#include "support/spooler.h"
#include "support/test_env.h"
#include "support/ui_harness_view.h"

namespace {

const char* kFixture =
    "insert into kas (kode,nama,saldo) values ('K1','Kas Toko',1000000),('D1','Bank',0);"
    "insert into biaya (kode,nama) values ('B1','Listrik'),('B2','Air');"
    "insert into karyawan (kode,nama,level) values ('kasir1','Kasir','ADMIN');"
    "insert into cabang (kode,nama) values ('C01','Pusat');"
    // another workstation's reservation: nobody here may give it back
    "insert into request (kode) values ('MANUAL-1');";

std::string db(const std::string& sql) {
  return relaytest::off_loop([&] { return vrtest::query_value(sql); });
}

std::string saldo() { return db("select group_concat(kode,'=',saldo order by kode) from kas where kode<>'KAS'"); }

void snap(Gtk::Window& win, const std::string& name) {
  vrtest::pump(std::chrono::milliseconds(150));
  Gdk::Pixbuf::create(win.get_window(), 0, 0, win.get_width(), win.get_height())
      ->save(vrtest::artifacts_dir() + "/" + name + ".png", "png");
}

template <class Layar>
struct ListWindow : vrtest::JendelaDaftar<Layar> {
  using vrtest::JendelaDaftar<Layar>::screen;
  ListWindow() : vrtest::JendelaDaftar<Layar>({.lebar = 1300}) {}
  std::vector<std::string> kode() {
    std::vector<std::string> out;
    for (const auto& r : screen.grid().rows()) out.push_back(r.cells[0].value);
    return out;
  }
  void tombol(const std::string& nama) { vrtest::click(*vrtest::find<Gtk::Button>(*this, {.name = nama})); }
};

// The dialog titled `judul`, once it is drawn.
Gtk::Window& dialog(const std::string& judul) {
  Gtk::Window* d = nullptr;
  EXPECT_TRUE(vrtest::run_until([&] { return (d = vrtest::find_window(judul)) != nullptr; }));
  if (d) vrtest::wait_until_drawn(*d);
  return *d;
}

Gtk::Entry& entry(Gtk::Window& w, const std::string& name) {
  auto* e = vrtest::find<Gtk::Entry>(w, {.name = name});
  EXPECT_NE(e, nullptr) << name;
  return *e;
}

void ketik(Gtk::Window& w, const std::string& name, const std::string& text) {
  auto& e = entry(w, name);
  e.set_text("");
  e.grab_focus();
  EXPECT_TRUE(vrtest::type_text(e, text)) << name;
}

void pilih(Gtk::Window& w, const std::string& name, const std::string& kode) {
  auto* c = vrtest::find<Gtk::ComboBoxText>(w, {.name = name});
  ASSERT_NE(c, nullptr) << name;
  c->set_active_id(kode);
}

// Waits until the dialog's number has come.
bool nomor_datang(Gtk::Window& w) {
  return vrtest::run_until([&] { return !entry(w, "No. Faktur").get_text().empty(); }, std::chrono::seconds(10));
}

class CashBookWindow : public relaytest::RelayTest {
 protected:
  vrtest::ModeGuard mode_guard{"mysql5"};
  std::string saved_api = kode_api, saved_user = username_program, saved_cabang = kode_cabang;
  bool saved_otomatis = kode_supplier_otomatis;

  void SetUp() override {
    applyTheme("dark");
    globaltheme().maximized = false;
    kode_api = relaytest::kApi;
    username_program = "kasir1";
    kode_cabang = "C01";
    for (bool* hak : {&insert_f_mutasi_kas, &edit_f_mutasi_kas, &hapus_f_mutasi_kas, &insert_f_pemasukan,
                      &edit_f_pemasukan, &hapus_f_pemasukan, &insert_f_pengeluaran, &edit_f_pengeluaran,
                      &hapus_f_pengeluaran})
      *hak = true;
    start(vr::relay::Variant::Mysql5, kFixture);
  }
  void TearDown() override {
    vrtest::pump(std::chrono::milliseconds(50));
    kode_api = saved_api;
    username_program = saved_user;
    kode_cabang = saved_cabang;
    kode_supplier_otomatis = saved_otomatis;
    RelayTest::TearDown();
  }
};

TEST_F(CashBookWindow, ATransferIsSavedOnceEditedAndDeletedFromItsList) {
  ListWindow<BackofficeMutasiKas> win;
  EXPECT_TRUE(win.kode().empty());
  win.tombol("Data baru");
  auto& d = dialog("Tambah Mutasi Kas");
  ASSERT_TRUE(nomor_datang(d));
  const std::string nomor = entry(d, "No. Faktur").get_text();
  EXPECT_EQ(entry(d, "Tanggal").get_text(), tanggal_sekarang());
  EXPECT_TRUE(entry(d, "Keterangan").has_focus());
  ketik(d, "Keterangan", "setor 'bank'; \\");
  pilih(d, "Kredit dari Kas", "K1");
  pilih(d, "Debet ke", "D1");
  ketik(d, "Jumlah", "100000");
  snap(d, "tambah_mutasi_kas");
  // F8 twice before the reply: one save; "YES" prints its slip, then the next question comes
  vrtest::Spooler spooler;
  ASSERT_TRUE(spooler.ok());
  vrtest::send_key(entry(d, "Jumlah"), GDK_KEY_F8);
  vrtest::send_key(entry(d, "Jumlah"), GDK_KEY_F8);
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Sukses", "YES"), "Penyimpanan data sukses, Cetak Nota??"));
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Sukses", "NO"), "Penyimpanan data sukses, Tambah data lagi??"));
  ASSERT_TRUE(vrtest::run_until([&] { return spooler.isi().find(nomor) != std::string::npos; }, std::chrono::seconds(20)));
  for (const std::string& baris : {"\nMUTASI KAS\nNo. Faktur : " + nomor + "\n", std::string("\nDari Kas   : Kas Toko\n"),
                                  std::string("\nKe Kas     : Bank\n"), std::string("\nOperator   : kasir1\n"),
                                  std::string("\nJumlah   :     100,000        \n")})
    EXPECT_NE(spooler.isi().find(baris), std::string::npos) << baris << "\n" << spooler.isi();
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Tambah Mutasi Kas") == nullptr; }));
  EXPECT_EQ(vrtest::find_window("Error"), nullptr);
  ASSERT_TRUE(win.loaded());
  EXPECT_EQ(win.kode(), std::vector<std::string>{nomor});
  EXPECT_EQ(saldo(), "D1=100000.00,K1=900000.00");
  EXPECT_EQ(db("select concat(keterangan,'|',debet,'|',kredit,'|',operator,'|',lokasi_cabang) from mutasikas"),
            "setor 'bank'; \\|D1|K1|kasir1|C01");
  EXPECT_EQ(db("select group_concat(kode) from request"), "MANUAL-1");
  snap(win, "backoffice_mutasi_kas");

  // a second transfer; after sorting, "Edit data" opens the row it is on, found by its number
  relaytest::off_loop([] {
    vrtest::exec_sql("insert into mutasikas (kode,tanggal,debet,kredit,rupiah) values ('A-1',CURDATE(),'K1','D1',5)");
    return 0;
  });
  win.screen.reload();
  ASSERT_TRUE(win.loaded());
  ASSERT_EQ(win.kode().size(), 2u);
  win.screen.grid().sort_by(0, false);  // descending: the stored order turned round
  vrtest::pump(std::chrono::milliseconds(100));
  const int baris = win.kode()[0] == nomor ? 0 : 1;
  win.screen.grid().set_selected_index(baris);
  win.tombol("Edit data");
  auto& e = dialog("Tambah Mutasi Kas");
  EXPECT_EQ(entry(e, "No. Faktur").get_text(), nomor);
  EXPECT_EQ(entry(e, "Jumlah").get_text(), "100,000");
  ketik(e, "Jumlah", "50000");
  vrtest::send_key(entry(e, "Jumlah"), GDK_KEY_F8);
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Sukses", "OK"), "Edit data sukses"));
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Tambah Mutasi Kas") == nullptr; }));
  ASSERT_TRUE(win.loaded());
  EXPECT_EQ(saldo(), "D1=50000.00,K1=950000.00");  // A-1 was stored without moving anything

  // the delete asks by number, accounts and date, and takes the stored transfer back
  const auto rows = win.kode();
  win.screen.grid().set_selected_index(int(std::find(rows.begin(), rows.end(), nomor) - rows.begin()));
  const auto& sel = win.screen.grid().rows()[win.screen.grid().selected_index()].cells;
  const std::string tanya = "Hapus Mutasi Kas : " + nomor + ", " + sel[2].value + ", " + sel[3].value + ", " +
                            tanggal_sekarang() + "??";
  win.tombol("Hapus data");
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Hapus Data", "YES"), tanya));
  ASSERT_TRUE(vrtest::run_until([&] { return win.kode() == std::vector<std::string>{"A-1"}; }, std::chrono::seconds(15)));
  EXPECT_EQ(saldo(), "D1=0.00,K1=1000000.00");
}

TEST_F(CashBookWindow, AnExpenseWithATypedNumberIsRefusedWithAWrongDateAndAnotherOneFollows) {
  kode_supplier_otomatis = false;  // the user types the expense numbers
  ListWindow<BackofficePengeluaran> win;
  win.tombol("Data baru");
  auto& d = dialog("Tambah Pengeluaran");
  vrtest::pump(std::chrono::milliseconds(100));
  EXPECT_EQ(entry(d, "No. Faktur").get_text(), "");
  ketik(d, "No. Faktur", "PG-9");
  ketik(d, "Tanggal", "2024-02-30");
  ketik(d, "Keterangan", "token");
  vrtest::send_key(entry(d, "Keterangan"), GDK_KEY_Return);  // Enter goes on to the account
  auto* kas = vrtest::find<Gtk::ComboBoxText>(d, {.name = "Kas / Bank"});
  auto* fokus = d.get_focus();
  EXPECT_TRUE(fokus && (fokus == kas || fokus->is_ancestor(*kas)));
  pilih(d, "Kas / Bank", "K1");
  pilih(d, "Jenis Biaya", "B1");
  ketik(d, "Jumlah", "250000");
  vrtest::send_key(entry(d, "Jumlah"), GDK_KEY_F8);
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Error", "OK"), "Tanggal \"2024-02-30\" bukan tanggal yang benar (yyyy-MM-dd)"));
  EXPECT_EQ(db("select count(*) from pengeluaran"), "0");
  EXPECT_EQ(saldo(), "D1=0.00,K1=1000000.00");

  ketik(d, "Tanggal", "2024-02-29");
  // "250.000" is no amount where numbers are written "250,000": the field turns red, the save names
  // it and stores nothing (it used to pay 250)
  ketik(d, "Jumlah", "250.000");
  EXPECT_TRUE(entry(d, "Jumlah").get_style_context()->has_class("error"));
  vrtest::send_key(entry(d, "Jumlah"), GDK_KEY_F8);
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Error", "OK"), "Jumlah salah tulis"));
  EXPECT_EQ(db("select count(*) from pengeluaran"), "0");
  ketik(d, "Jumlah", "250000");
  EXPECT_FALSE(entry(d, "Jumlah").get_style_context()->has_class("error"));
  snap(d, "tambah_pengeluaran");
  vrtest::send_key(entry(d, "Jumlah"), GDK_KEY_F8);
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Sukses", "NO"), "Cetak Nota??"));
  vrtest::answer("Sukses", "YES");
  // another expense: an empty form, the focus in "Keterangan"
  EXPECT_EQ(entry(d, "No. Faktur").get_text(), "");
  EXPECT_EQ(entry(d, "Jumlah").get_text(), "");
  EXPECT_EQ(vrtest::find<Gtk::ComboBoxText>(d, {.name = "Kas / Bank"})->get_active_id(), "");
  EXPECT_TRUE(entry(d, "Keterangan").has_focus());
  ketik(d, "No. Faktur", "MANUAL-1");
  vrtest::send_key(entry(d, "Keterangan"), GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Tambah Pengeluaran") == nullptr; }));
  EXPECT_EQ(db("select count(*) from request where kode='MANUAL-1'"), "1");  // a typed number is nobody's here

  EXPECT_EQ(saldo(), "D1=0.00,K1=750000.00");
  EXPECT_EQ(db("select concat(kode,'|',tanggal,'|',kd_biaya,'|',operator,'|',jumlah) from pengeluaran"),
            "PG-9|2024-02-29|B1|kasir1|250000.00");
  // the period is this month: every date shows it; then the cost-type menu narrows the list
  win.screen.pilih_periode(transaksi_penjualan::tanpa_batas(), transaksi_penjualan::tanpa_batas());
  ASSERT_TRUE(win.loaded());
  EXPECT_EQ(win.kode(), std::vector<std::string>{"PG-9"});
  EXPECT_NE(vrtest::find<Gtk::Label>(win, {.label = "Total transaksi : 250,000"}), nullptr);
  win.screen.pilih_biaya("B2");
  ASSERT_TRUE(win.loaded());
  EXPECT_TRUE(win.kode().empty());
  win.screen.pilih_biaya("");
  ASSERT_TRUE(win.loaded());
  EXPECT_EQ(win.kode(), std::vector<std::string>{"PG-9"});
  snap(win, "backoffice_pengeluaran");
}

TEST_F(CashBookWindow, IncomeNeedsAnAccountAndLeavingGivesBackOnlyItsOwnNumber) {
  ListWindow<BackofficePemasukan> win;
  win.tombol("Data baru");
  auto& d = dialog("Tambah Pemasukan");
  ASSERT_TRUE(nomor_datang(d));
  const std::string nomor = entry(d, "No. Faktur").get_text();
  ketik(d, "Keterangan", "sewa");
  ketik(d, "Jumlah", "75000");
  vrtest::send_key(entry(d, "Jumlah"), GDK_KEY_F8);
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Error", "OK"), "Kode Kas belum dipilih"));
  EXPECT_EQ(db("select count(*) from pemasukan"), "0");

  pilih(d, "Kode Kas", "D1");
  snap(d, "tambah_pemasukan");
  vrtest::send_key(entry(d, "Jumlah"), GDK_KEY_F8);
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Sukses", "NO"), "Cetak Nota??"));
  vrtest::answer("Sukses", "YES");
  // the next income gets a number of its own; leaving gives back that one, not the one typed over it
  ASSERT_TRUE(vrtest::run_until([&] {
    const std::string n = entry(d, "No. Faktur").get_text();
    return !n.empty() && n != nomor;
  }, std::chrono::seconds(10)));
  EXPECT_EQ(db("select count(*) from request"), "2");
  ketik(d, "No. Faktur", "MANUAL-1");
  vrtest::send_key(entry(d, "No. Faktur"), GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Tambah Pemasukan") == nullptr; }));
  EXPECT_EQ(db("select group_concat(kode) from request"), "MANUAL-1");

  ASSERT_TRUE(win.loaded());
  EXPECT_EQ(win.kode(), std::vector<std::string>{nomor});
  EXPECT_EQ(saldo(), "D1=75000.00,K1=1000000.00");
  EXPECT_EQ(db("select concat(kode_kas,'|',operator,'|',jumlah) from pemasukan"), "D1|kasir1|75000.00");
  snap(win, "backoffice_pemasukan");
}

// A typed amount is not lost to a stray Escape: the dialog asks, and "Yes" leaves with nothing
// stored and the dialog's number given back.
TEST_F(CashBookWindow, EscapeOnATypedAmountAsksBeforeLeaving) {
  ListWindow<BackofficePemasukan> win;
  win.tombol("Data baru");
  auto& d = dialog("Tambah Pemasukan");
  ASSERT_TRUE(nomor_datang(d));
  const std::string nomor = entry(d, "No. Faktur").get_text();
  entry(d, "Jumlah").set_text("");
  vrtest::send_key(entry(d, "Jumlah"), GDK_KEY_7);
  ASSERT_EQ(entry(d, "Jumlah").get_text(), "7");
  vrtest::send_key(entry(d, "Jumlah"), GDK_KEY_Escape);
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Confirm", "No"), "Data yang belum disimpan akan hilang"));
  vrtest::pump(std::chrono::milliseconds(100));
  EXPECT_NE(vrtest::find_window("Tambah Pemasukan"), nullptr);
  EXPECT_EQ(entry(d, "Jumlah").get_text(), "7");
  vrtest::send_key(entry(d, "Jumlah"), GDK_KEY_Escape);
  vrtest::answer("Confirm", "Yes");
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Tambah Pemasukan") == nullptr; }));
  EXPECT_EQ(db("select count(*) from pemasukan"), "0");
  EXPECT_EQ(db("select count(*) from request where kode='" + nomor + "'"), "0");
}

// A transfer without its paying account is refused; while its save waits for the reply, a second
// F8 sends nothing and Escape does not leave (nor give the number back).
TEST_F(CashBookWindow, ATransferNeedsBothAccountsAndWhileItSavesEscapeAndF8DoNothing) {
  Gtk::Window win;
  win.set_default_size(1300, 700);
  win.show_all();
  vrtest::wait_until_drawn(win);
  int execute = 0;
  std::vector<std::function<void()>> tertahan;
  EditorSender kirim = [&](const std::string& text, bool ex, ServerReply done) {
    if (!ex) return gateway_sender()(text, ex, std::move(done));
    ++execute;
    tertahan.push_back([text, done = std::move(done)] { gateway_sender()(text, true, done); });
  };
  auto list = std::make_shared<std::vector<MutasiKas>>();
  auto kas = std::make_shared<std::vector<Kas>>(2);
  (*kas)[0].kode = "K1", (*kas)[0].nama = "Kas Toko", (*kas)[1].kode = "D1", (*kas)[1].nama = "Bank";
  std::optional<bool> tutup;
  (new TambahMutasiKas(win, list, kas, true, -1, std::make_shared<MutasiKas>(), kirim))->open([&](bool r) { tutup = r; });
  auto& d = dialog("Tambah Mutasi Kas");
  ASSERT_TRUE(nomor_datang(d));
  const std::string nomor = entry(d, "No. Faktur").get_text();
  pilih(d, "Debet ke", "D1");
  ketik(d, "Jumlah", "125000");
  vrtest::send_key(entry(d, "Jumlah"), GDK_KEY_F8);
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Error", "OK"), "Kredit dari Kas belum dipilih"));
  EXPECT_EQ(execute, 0);

  pilih(d, "Kredit dari Kas", "K1");
  vrtest::send_key(entry(d, "Jumlah"), GDK_KEY_F8);
  ASSERT_EQ(execute, 1);
  vrtest::send_key(entry(d, "Jumlah"), GDK_KEY_F8);
  vrtest::send_key(entry(d, "Jumlah"), GDK_KEY_Escape);
  vrtest::pump(std::chrono::milliseconds(300));
  EXPECT_EQ(execute, 1);
  EXPECT_FALSE(tutup.has_value());
  EXPECT_NE(vrtest::find_window("Tambah Mutasi Kas"), nullptr);
  EXPECT_EQ(db("select count(*) from request where kode='" + nomor + "'"), "1");
  snap(d, "tambah_mutasi_kas_menyimpan");

  for (auto& f : tertahan) f();
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Sukses", "NO"), "Penyimpanan data sukses, Cetak Nota??"));
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Sukses", "NO"), "Penyimpanan data sukses, Tambah data lagi??"));
  ASSERT_TRUE(vrtest::run_until([&] { return tutup.has_value(); }));
  EXPECT_FALSE(*tutup);
  EXPECT_EQ(saldo(), "D1=125000.00,K1=875000.00");
  EXPECT_EQ(db("select group_concat(kode) from request"), "MANUAL-1");
}

}  // namespace
