// The settings screen's state against the real database: the load in both connection kinds, the
// saves of the tabs, the record editors, the account requests and the shop website posts.
#include <gtest/gtest.h>

#include <set>

#include "gateway_fixture.h"
#include "global/global.h"
#include "global/hak_akses.h"
#include "global/login_values.h"
#include "screens/login/nilai_login.h"
#include "screens/setting/setting_change_notifier.h"
#include "screens/setting/setting_website.h"
#include "screens/setting/tambah_setting.h"
#include "support/bentuk_angka.h"
#include "support/mode_guard.h"
#include "support/setting_env.h"

namespace {

using gatewaytest::GatewayTest;
using settingtest::kToko;

// Turns a callback into a return value. The outer optional says whether the callback ran, the
// inner one whether it brought a message, so an empty result means "answered with nothing to say".
// On a timeout a placeholder message comes back, and callers can still read its fields.
std::optional<PesanSetting> tunggu(const std::function<void(HasilSetting)>& call) {
  std::optional<std::optional<PesanSetting>> got;
  call([&](std::optional<PesanSetting> p) { got = std::move(p); });
  EXPECT_TRUE(vrtest::loop_until([&] { return got.has_value(); }, std::chrono::seconds(20)));
  return got.value_or(PesanSetting{"<none>", "<no answer>"});
}

// The same wait for the record editors, which answer with the stored record or an error text. T
// has to be named by the caller since it appears only in the callback. A timeout gives no record
// and "<no answer>".
template <class T, class Call>
std::pair<std::optional<T>, std::string> simpan(Call call) {
  std::optional<std::pair<std::optional<T>, std::string>> got;
  call([&](std::optional<T> r, const std::string& e) { got.emplace(std::move(r), e); });
  EXPECT_TRUE(vrtest::loop_until([&] { return got.has_value(); }, std::chrono::seconds(20)));
  return got.value_or(std::make_pair(std::optional<T>(), std::string("<no answer>")));
}

// Waits for the end of a load, whether it succeeded or not, so callers check `sudah_dimuat`
// themselves. A failed ASSERT here leaves only this helper; the test goes on.
void tunggu_load(SettingChangeNotifier123& n) {
  ASSERT_TRUE(vrtest::loop_until([&] { return !n.isLoading && n.listprinter.size() >= 1; }, std::chrono::seconds(20)));
}

class SettingTest : public GatewayTest {
 protected:
  vrtest::ModeGuard guard{"mysql5"};
  settingtest::ConfigDir config;
};

// One long pass over the tabs in relay mode. The steps build on each other: the level added here
// is given to Sari, saved, reloaded, and then refused for deletion because she holds it.
TEST_F(SettingTest, Mysql5LoadsTheShopAndSavesCompanyRightsAndBranches) {
  start("mysql5", kToko);
  SettingChangeNotifier123 n;
  // The constructor starts the load, and its answer can only come through the event loop, which
  // has not run yet.
  EXPECT_TRUE(n.isLoading);
  tunggu_load(n);
  ASSERT_TRUE(n.sudah_dimuat);
  EXPECT_EQ(n.nama_toko, "Toko Sri");
  EXPECT_EQ(n.metode_hpp, "Average");
  EXPECT_EQ(n.listlevel.size(), 2u);
  // `akses` and `hak` hold one flag per entry of `hak_akses::semua()`, in that order, and
  // `hak_akses::indeks` turns a column name into the position.
  ASSERT_EQ(n.listlevel[0].akses.size(), hak_akses::semua().size());
  EXPECT_EQ(n.listkaryawan.size(), 2u);
  EXPECT_EQ(n.listcabang.at(0).kode, "C1");
  EXPECT_EQ(n.listpengiriman.at(0).kode, "JNE");
  EXPECT_TRUE(n.listprovinsi.empty());  // the relay runs the region statement as plain SQL
  EXPECT_FALSE(n.provinsi_selected);
  EXPECT_EQ(n.jumlah_halaman_dompet, 0);
  EXPECT_EQ(n.listprinter.front(), "Pilih Printer");

  // General: a quote in the name is stored as typed; the printer choice reaches config.ini
  n.nama_toko = "Toko Sri's \"Jaya\"";
  pilihan_printer = "Kasir-1";
  // Set to true on purpose: the false seen after the save shows that the save sets this global
  // from the form.
  harga_jual_beda_cabang = true;
  auto p = tunggu([&](HasilSetting d) { n.simpan_general(d); });
  EXPECT_EQ(p->judul, "Sukses") << p->teks;
  EXPECT_EQ(vrtest::query_value("select nama from setup_perusahaan"), "Toko Sri's \"Jaya\"");
  EXPECT_FALSE(harga_jual_beda_cabang);
  // The file is polled instead of read once, so the test does not rely on it being written before
  // the save answers.
  ASSERT_TRUE(vrtest::loop_until([&] { return config.text().find("pilihan_printer = Kasir-1\n") != std::string::npos; }))
      << config.text();

  // a new level starts with every right off; ticked rights and the user's level are saved
  auto [level, err] = simpan<Level>([](auto d) { simpan_level("KASIR2", "Kasir Dua", execute_gateway(), d); });
  ASSERT_TRUE(level) << err;
  EXPECT_EQ(level->akses, std::vector<bool>(hak_akses::semua().size(), false));
  n.level_ditambah(*level);
  // The access save compares with this entry, which arrives some time after `level_ditambah`
  // returns, so the test waits for it before saving.
  ASSERT_TRUE(vrtest::loop_until([&] { return n.sidik_level.count("KASIR2") == 1; }, std::chrono::seconds(20)));
  n.pilih_karyawan(1);  // Sari
  ASSERT_EQ(n.karyawan_terpilih()->kode, "sari");
  n.pilih_level("KASIR2");
  const std::set<std::string> centang = {"f_master_barang_qty", "insert_f_master_pelanggan", "f_penjualan_toko",
                                         "f_level", "f_pemasukan", "insert_f_bayar_hutang", "insert_f_bayar_piutang"};
  for (const std::string& k : centang) n.hak[hak_akses::indeks(k)] = true;
  // a right the tab offers no box for stays as stored
  vrtest::exec_sql("update level set f_lap_penjualan_periode='True' where kode='KASIR2'");
  p = tunggu([&](HasilSetting d) { n.simpan_akses(d); });
  EXPECT_EQ(p->teks, "Sukses");
  EXPECT_EQ(vrtest::query_value("select f_lap_penjualan_periode from level where kode='KASIR2'"), "True");
  std::vector<std::string> cols;
  // `hak_diubah` gives positions in `semua()`. Building the select from them keeps the result
  // columns in the order of `cols`, which the loop below relies on.
  for (std::size_t i : SettingChangeNotifier123::hak_diubah()) cols.push_back(hak_akses::semua()[i].kolom);
  std::string select;
  for (const std::string& c : cols) select += (select.empty() ? "" : ",") + c;
  auto row = vrtest::query_sql("select " + select + " from level where kode='KASIR2'").at(0);
  // Unticked columns must read "False", so a tick stored under the wrong column fails here twice:
  // once where it belongs and once where it landed.
  for (std::size_t i = 0; i < row.size(); ++i) EXPECT_EQ(row[i], centang.count(cols[i]) ? "True" : "False") << cols[i];
  // the rights of the income, payables and receivables lists reach their own columns
  EXPECT_EQ(vrtest::query_sql("select f_pemasukan,insert_f_bayar_hutang,insert_f_bayar_piutang,hapus_f_bayar_piutang "
                              "from level where kode='KASIR2'"),
            (vrtest::Rows{{"True", "True", "True", "False"}}));
  EXPECT_EQ(vrtest::query_value("select level from karyawan where kode='sari'"), "KASIR2");
  tunggu_load(n);  // the save reloads: no user selected, the saved level still shown
  EXPECT_EQ(n.karyawan_terpilih(), nullptr);
  EXPECT_EQ(n.level_selected, "KASIR2");
  EXPECT_TRUE(n.hak[hak_akses::indeks("f_level")]);

  // with no user selected the rights alone are saved
  n.hak[hak_akses::indeks("insert_f_master_barang_qty")] = true;
  // `level_selected` is still KASIR2 after the reload, and that is the level these rights go to.
  p = tunggu([&](HasilSetting d) { n.simpan_akses(d); });
  EXPECT_EQ(p->judul, "Sukses");
  EXPECT_EQ(vrtest::query_value("select insert_f_master_barang_qty from level where kode='KASIR2'"), "True");
  tunggu_load(n);

  // a level still held is refused with its users' names; with none chosen nothing happens
  p = tunggu([&](HasilSetting d) { n.hapus_level(d); });
  ASSERT_TRUE(p);
  EXPECT_EQ(p->teks, "Level KASIR2 masih dipakai oleh: Sari");
  EXPECT_EQ(vrtest::query_value("select count(*) from level where kode='KASIR2'"), "1");
  n.level_selected = "";
  // No message at all is the expected answer here, not an error text.
  EXPECT_FALSE(tunggu([&](HasilSetting d) { n.hapus_level(d); }));

  // branches: a shown amount is stored as the plain number
  indonesian_number_format = true;
  // The fourth and fifth fields are the two amounts. With the Indonesian format the dots only
  // group thousands, so "1.500.000" is stored as 1500000.00, and the empty balance as 0.00.
  auto [cabang, e2] = simpan<Cabang>([](auto d) {
    simpan_cabang({"Cabang O'Dua", "C2", "Jl. 2", "1.500.000", "", "01.2"}, execute_gateway(), d);
  });
  ASSERT_TRUE(cabang) << e2;
  EXPECT_EQ(vrtest::query_sql("select nama,max_piutang,saldo_piutang from cabang where kode='C2'").at(0),
            (vrtest::Row{"Cabang O'Dua", "1500000.00", "0.00"}));
}

// Each editor is given one input it must refuse. The counts at the end equal the one branch and
// two levels that kToko starts with, so nothing slipped in beside the messages.
TEST_F(SettingTest, BadEditorInputIsRefusedWithAMessageAndNothingStored) {
  start("mysql5", kToko);
  // A space, a quote and a line break: each breaks the rule of letters and digits only, and gets
  // the same message.
  for (const std::string kode : {"C 3", "C'3", "C3\n"}) {
    auto [r, e] = simpan<Cabang>([&](auto d) { simpan_cabang({"X", kode, "", "", "", ""}, execute_gateway(), d); });
    EXPECT_FALSE(r);
    EXPECT_EQ(e, "Kode Cabang hanya boleh berisi huruf dan angka");
  }
  // 200 characters against a limit of 150: the name is refused, not cut to fit.
  auto [l, e] = simpan<Level>([](auto d) { simpan_level("L2", std::string(200, 'n'), execute_gateway(), d); });
  EXPECT_FALSE(l);
  EXPECT_EQ(e, "Nama Akses terlalu panjang (maksimal 150 karakter)");
  // a duplicate is the database's refusal, said in the user's words
  auto [k, e3] = simpan<Pengiriman>([](auto d) { simpan_pengiriman_baru("JNE", execute_gateway(), d); });
  EXPECT_FALSE(k);
  EXPECT_EQ(e3, "Kode 'JNE' sudah ada di tabel pengiriman; tidak ada yang disimpan");
  EXPECT_EQ(vrtest::query_value("select count(*) from cabang"), "1");
  EXPECT_EQ(vrtest::query_value("select count(*) from level"), "2");
}

// Two workstations with the settings open: the company data and a level's rights saved on A are
// not overwritten by B's save of what it loaded before; B reloaded saves, and so does A again.
TEST_F(SettingTest, CompanyAndRightsChangedOnAnotherWorkstationAreNotOverwritten) {
  start("mysql5", kToko);
  SettingChangeNotifier123 a, b;
  tunggu_load(a);
  // Both forms finish loading before either saves, so they start from the same stored state.
  tunggu_load(b);
  a.nama_toko = "Toko A";
  EXPECT_EQ(tunggu([&](HasilSetting d) { a.simpan_general(d); })->judul, "Sukses");
  b.nama_toko = "Toko B";
  auto p = tunggu([&](HasilSetting d) { b.simpan_general(d); });
  EXPECT_EQ(p->judul, "Error");
  // Only the part that names the cause is compared; the message may say more around it.
  EXPECT_NE(p->teks.find("Setting perusahaan sudah diubah di komputer lain"), std::string::npos) << p->teks;
  EXPECT_EQ(vrtest::query_value("select nama from setup_perusahaan"), "Toko A");
  a.nama_toko = "Toko A lagi";  // A's own second save
  // This passes because A's own save also renews what A compares with; otherwise its second save
  // would be refused like B's.
  EXPECT_EQ(tunggu([&](HasilSetting d) { a.simpan_general(d); })->judul, "Sukses");

  a.pilih_level("KASIR");
  a.hak[hak_akses::indeks("f_master_barang_qty")] = true;
  EXPECT_EQ(tunggu([&](HasilSetting d) { a.simpan_akses(d); })->teks, "Sukses");
  // Choosing the level does not read it again: B still compares with the rights it loaded before
  // A's save.
  b.pilih_level("KASIR");
  b.hak[hak_akses::indeks("insert_f_master_pelanggan")] = true;
  p = tunggu([&](HasilSetting d) { b.simpan_akses(d); });
  EXPECT_NE(p->teks.find("Level KASIR sudah diubah di komputer lain"), std::string::npos) << p->teks;
  const std::string hak = "select f_master_barang_qty,insert_f_master_pelanggan from level where kode='KASIR'";
  // A's tick is there and B's is not, so the refused save changed neither column.
  EXPECT_EQ(vrtest::query_sql(hak), (vrtest::Rows{{"True", "False"}}));

  // The reload must set `isLoading` before it returns, or `tunggu_load` would be satisfied by the
  // state of the earlier load.
  b.generateEmployeeList();
  tunggu_load(b);
  b.nama_toko = "Toko B";
  EXPECT_EQ(tunggu([&](HasilSetting d) { b.simpan_general(d); })->judul, "Sukses");
  b.pilih_level("KASIR");
  b.hak[hak_akses::indeks("insert_f_master_pelanggan")] = true;
  EXPECT_EQ(tunggu([&](HasilSetting d) { b.simpan_akses(d); })->teks, "Sukses");
  // A's right stays True although B ticked only its own: the reload brought A's tick into B's
  // form, and the save wrote both.
  EXPECT_EQ(vrtest::query_sql(hak), (vrtest::Rows{{"True", "True"}}));
  EXPECT_EQ(vrtest::query_value("select nama from setup_perusahaan"), "Toko B");
}

// A level and a user added on this workstation are compared, when the access tab is saved, with
// what they were stored as: changed on another workstation since, the save is refused and stores
// nothing.
TEST_F(SettingTest, ALevelAndAUserAddedHereAreComparedWithWhatTheyWereStoredAs) {
  start("mysql5", kToko);
  SettingChangeNotifier123 n;
  tunggu_load(n);
  // the users' levels and the levels' rights as stored
  const auto tersimpan = [] {
    return vrtest::query_value("select concat((select group_concat(kode,level) from karyawan),"
                               "(select group_concat(kode,hapus_f_master_barang_qty,f_level) from level))");
  };
  struct Kasus {
    const char* level;
    const char* user;
    const char* lain;  // the other workstation's change
    const char* pesan;
  };
  // The first case changes the level elsewhere, the second the user, so each of the two
  // comparisons is seen refusing on its own. Both run on the same form, hence the different codes.
  for (const Kasus& k : {Kasus{"GUDANG", "budi", "update level set f_level='True' where kode='GUDANG'",
                               "Level GUDANG sudah diubah di komputer lain"},
                         Kasus{"KURIR", "ani", "update karyawan set level='KASIR' where kode='ani'",
                               "User ani sudah diubah di komputer lain"}}) {
    SCOPED_TRACE(k.level);
    auto [level, e1] = simpan<Level>([&](auto d) { simpan_level(k.level, k.level, execute_gateway(), d); });
    ASSERT_TRUE(level) << e1;
    n.level_ditambah(*level);
    auto [user, e2] =
        simpan<Karyawan>([&](auto d) { simpan_user({k.user, k.user, "0811", "pw", k.level, "", true}, d); });
    ASSERT_TRUE(user) << e2;
    n.user_ditambah(*user);
    // Both entries must be in before the other workstation's change. Taken after it, they would
    // already contain that change and the save would go through.
    ASSERT_TRUE(vrtest::loop_until([&] { return n.sidik_level.count(k.level) && n.sidik_karyawan.count(k.user); },
                                   std::chrono::seconds(20)));
    vrtest::exec_sql(k.lain);
    // Read after the other workstation's change, so equality later means that this change survived
    // and that the refused save added nothing.
    const std::string sebelum = tersimpan();
    // `pilih_karyawan` takes a position in the list, so the user just added is looked up by code.
    for (std::size_t i = 0; i < n.listkaryawan.size(); ++i)
      if (n.listkaryawan[i].kode == k.user) n.pilih_karyawan(i);
    ASSERT_EQ(n.karyawan_terpilih()->kode, k.user);
    n.pilih_level(k.level);
    // A right that `tersimpan` reads, so a refused save that still wrote would be noticed.
    n.hak[hak_akses::indeks("hapus_f_master_barang_qty")] = true;
    const auto p = tunggu([&](HasilSetting d) { n.simpan_akses(d); });
    EXPECT_EQ(p->judul, "Error");
    EXPECT_NE(p->teks.find(k.pesan), std::string::npos) << p->teks;
    EXPECT_EQ(tersimpan(), sebelum);
  }
}

// The branch editor's two amounts are read as the shop writes numbers (the number-format switch),
// or refused naming the field and the form expected; a refused branch stores nothing.
TEST_F(SettingTest, BranchAmountsAreReadByTheNumberFormatOrRefused) {
  start("mysql5", kToko);
  // 1,048,576 nines: a number that is well formed but far too long must be refused with a message
  // as well.
  const std::string mega(1 << 20, '9');
  struct Kasus {
    std::string teks;
    const char* id;  // stored with the Indonesian format ("1.234.567,89"), or nullptr: refused
    const char* us;  // the same with "1,234,567.89"
  };
  // The same text can mean different amounts. "1.500" is 1500.00 in the Indonesian format, while
  // in the other it would have three decimals and is refused, not rounded. "12,345" is the mirror
  // case. A negative amount is accepted in both, and an empty one counts as zero.
  const Kasus kasus[] = {
      {"1.500.000", "1500000.00", nullptr}, {"1.500", "1500.00", nullptr},     {"12.345", "12345.00", nullptr},
      {"1,5", "1.50", nullptr},             {"1,500,000.25", nullptr, "1500000.25"}, {"12,345", nullptr, "12345.00"},
      {"0.0001", nullptr, nullptr},         {"-5", "-5.00", "-5.00"},         {"", "0.00", "0.00"},
      {"Rp 12.500", nullptr, nullptr},      {"1e9999", nullptr, nullptr},     {"abc", nullptr, nullptr},
      {"1'500", nullptr, nullptr},          {"1;500", nullptr, nullptr},      {"\"1\"", nullptr, nullptr},
      {mega, nullptr, nullptr},
  };
  int n = 0;
  for (bool id : {true, false})
    for (const Kasus& k : kasus) {
      // Cut to 20 characters because one of the texts is a megabyte long.
      SCOPED_TRACE(k.teks.substr(0, 20) + (id ? " id" : " us"));
      indonesian_number_format = id;
      const char* mau = id ? k.id : k.us;
      // The number runs on through both formats, 16 cases each, giving K1 to K32. No case meets a
      // code stored by an earlier one, so a count by code speaks for that case alone.
      const std::string kode = "K" + std::to_string(++n);
      // the amount in both fields; where it is refused, the first field is named
      auto [r, e] = simpan<Cabang>([&](auto d) {
        simpan_cabang({"Cabang", kode, "", k.teks, k.teks, ""}, execute_gateway(), d);
      });
      if (mau) {
        ASSERT_TRUE(r) << e;
        EXPECT_EQ(vrtest::query_sql("select max_piutang,saldo_piutang from cabang where kode='" + kode + "'"),
                  (vrtest::Rows{{mau, mau}}));
      } else {
        EXPECT_FALSE(r);
        // A position of 0 means the message begins with the field's name.
        EXPECT_EQ(e.rfind("Max Piutang ", 0), 0u) << e;
        EXPECT_TRUE(vrtest::menyebut_bentuk(e, id)) << e.substr(0, 300);
        EXPECT_EQ(vrtest::query_value("select count(*) from cabang where kode='" + kode + "'"), "0");
      }
    }
  // the second amount is read as well
  indonesian_number_format = false;
  // The first amount is valid in this format, so the refusal can only come from the second, whose
  // dot is followed by three digits.
  auto [r, e] = simpan<Cabang>([](auto d) { simpan_cabang({"Cabang", "KS", "", "1,000", "1.500", ""}, execute_gateway(), d); });
  EXPECT_FALSE(r);
  EXPECT_EQ(e, "Saldo Piutang salah tulis: paling banyak 2 angka di belakang \".\" (tulis seperti 1,234,567.89)");
  EXPECT_EQ(vrtest::query_value("select count(*) from cabang where kode='KS'"), "0");
}

// A form that never loaded the company data holds no real values, and saving it would replace the
// stored ones. The save must therefore end in an error and leave the name as it was.
TEST_F(SettingTest, GeneralSaveAfterAFailedLoadWritesNothing) {
  start("mysql5", kToko);
  // This sender fails every request, the load included. It answers through `run_later`, so the
  // failure arrives after the constructor has returned.
  SettingChangeNotifier123 n([](const std::string&, bool, ServerReply done) {
    run_later([done] { done(Reply::failed("Connection refused")); });
  });
  tunggu_load(n);
  EXPECT_FALSE(n.sudah_dimuat);
  auto p = tunggu([&](HasilSetting d) { n.simpan_general(d); });
  EXPECT_EQ(p->judul, "Error");
  EXPECT_EQ(vrtest::query_value("select nama from setup_perusahaan"), "Toko Sri");
}

class SettingWebTest : public SettingTest {
 protected:
  // Base members are constructed first, so this guard takes effect after the "mysql5" one of
  // `SettingTest`.
  vrtest::ModeGuard web_guard{"web"};
};

// Covers what differs in web mode: the wallet's pages, the regions, and the user accounts handled
// by the gateway.
TEST_F(SettingWebTest, WebLoadsWalletRegionsAndManagesAccounts) {
  standin_args = {"--invoices", "45", "--protected", "sari"};
  start("web", kToko);
  // The saved region choice has to be in place before the form is constructed, as its load selects
  // the matching district.
  deteksi_ongkir_set_provinsi = deteksi_ongkir_set_kota = deteksi_ongkir_set_kecamatan = "21";
  SettingChangeNotifier123 n;
  tunggu_load(n);
  ASSERT_TRUE(n.sudah_dimuat);
  EXPECT_EQ(n.jumlah_invoice, 45);
  // 45 invoices at 20 a page make three pages: 20, 20 and 5. Pages count from 1, so page 3 below
  // shows the last five and ends with INV00045.
  EXPECT_EQ(n.jumlah_halaman_dompet, 3);
  EXPECT_EQ(n.listinvoice.size(), 20u);
  EXPECT_DOUBLE_EQ(n.total_unpaid, n.total_amount - n.total_paid);
  EXPECT_EQ(n.nama_depan, "Kasir");
  ASSERT_EQ(n.listprovinsi.size(), 2u);
  ASSERT_TRUE(n.kecamatan_selected);
  EXPECT_EQ(n.kecamatan_selected->nama, "Kuta");
  n.buka_data_dompet(3);
  ASSERT_TRUE(vrtest::loop_until([&] { return n.listinvoice.size() == 5; }, std::chrono::seconds(20)))
      << n.listinvoice.size() << " " << (n.listinvoice.empty() ? "" : n.listinvoice[0].no_faktur);
  EXPECT_EQ(n.listinvoice.back().no_faktur, "INV00045");
  EXPECT_EQ(n.halaman_dompet, 3);

  // the protection comes first, then the signed-in user in any case
  Karyawan* sari = nullptr;
  // `sari` points into the list, so it may be used only until the `push_back` further down, which
  // can move the elements.
  for (auto& k : n.listkaryawan)
    if (k.kode == "sari") sari = &k;
  ASSERT_TRUE(sari && sari->protected_);
  EXPECT_EQ(n.tolak_hapus_user(*sari)->teks, "Tidak bisa hapus data");
  Karyawan self;
  self.kode = "KASIR";
  EXPECT_EQ(n.tolak_hapus_user(self)->teks, "Tidak bisa hapus user sendiri");

  // add a user through the gateway's account mode, then delete it
  auto [user, e] = simpan<Karyawan>([](auto d) { simpan_user({"budi", "Budi", "081", "pw", "KASIR", "C1", true}, d); });
  ASSERT_TRUE(user) << e;
  // The password is stored as its MD5; the comparison inside the query gives the final 1.
  EXPECT_EQ(vrtest::query_value("select concat(nama,'/',level,'/',password=md5('pw')) from karyawan where kode='budi'"),
            "Budi/KASIR/1");
  n.listkaryawan.push_back(*user);
  // An empty answer means the user was deleted. The entry must be gone from the table and also
  // from the form's list, which is why it was put there by hand.
  EXPECT_FALSE(tunggu([&](HasilSetting d) { n.hapus_user("budi", d); }));
  EXPECT_EQ(vrtest::query_value("select count(*) from karyawan where kode='budi'"), "0");
  EXPECT_EQ(n.listkaryawan.back().kode != "budi", true);

  // password: the confirmation is compared first, then the old password; a change signs in again
  auto p = tunggu([&](HasilSetting d) { n.simpan_password("salah", "baru1", "baru2", d); });
  EXPECT_EQ(p->teks, "Passoword konfirmasi tidak sama");
  p = tunggu([&](HasilSetting d) { n.simpan_password("salah", "baru1", "baru1", d); });
  EXPECT_EQ(p->teks, "Password lama salah");
  p = tunggu([&](HasilSetting d) { n.simpan_password(kPassword, "baru1", "baru1", d); });
  EXPECT_EQ(p->judul, "Sukses") << p->teks;
  // The program's own copy of the password must follow the change, since the login below and later
  // requests depend on it.
  EXPECT_EQ(password_program, "baru1");
  auto [text, failed] = login(username_program, password_program);
  EXPECT_NE(text.find("\"hasil\":\"OK\""), std::string::npos) << text;
}

// These tests need no database. The website's address and account come from globals, which are
// filled before each test and emptied after it, so that none carries over.
class WebsiteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    website_settings() = {"127.0.0.1", static_cast<int>(settingtest::website_port())};
    urlserver = "127.0.0.1/tokosri";
    usr_pwd = "tokosri";
    pwd_wb = "rahasia";
    alamat_server = "Register Domain Sukses";
  }
  void TearDown() override {
    website_settings() = {};
    urlserver = usr_pwd = pwd_wb = alamat_server = "";
  }
  // Starts a load explicitly and returns its message. It comes on top of the load the constructor
  // starts.
  static std::optional<PesanSetting> muat(SettingWebsiteChangeNotifier& n) {
    std::optional<std::optional<PesanSetting>> got;
    n.generateEmployeeList([&](std::optional<PesanSetting> p) { got = p; });
    EXPECT_TRUE(vrtest::loop_until([&] { return got.has_value(); }, std::chrono::seconds(10)));
    return got.value_or(PesanSetting{});
  }
};

TEST_F(WebsiteTest, LoadsRowdataAndSavesTwentyFourFields) {
  settingtest::Website host;
  ASSERT_TRUE(host.ready());
  SettingWebsiteChangeNotifier n;  // registered: loads at once
  ASSERT_TRUE(vrtest::loop_until([&] { return n.sudah_dimuat; }, std::chrono::seconds(10)));
  EXPECT_EQ(n.isi["_website"], "Toko Sri");
  EXPECT_EQ(n.isi["_bbm"], "@tokosri");
  EXPECT_EQ(n.isi["_nama_rek1"], "Sri Wahyuni");
  EXPECT_EQ(n.isi["_cara_belanja"], "<p>Pilih barang</p>\n<p>Bayar</p>");
  // The path begins with the part of `urlserver` after the slash, and the statement is
  // percent-encoded so that its spaces and quotes survive as one form field.
  EXPECT_EQ(host.requests().at(0),
            "/tokosri/xml_view.php sql=select%20%2A%20from%20tokosri_page%20where%20jenis%3C%3E%22BLOG%22"
            "&username=tokosri&password=rahasia");

  // a 1 MB body with a script in it travels as typed and comes back the same
  std::map<std::string, std::string> input = n.isi;
  std::string besar = "<script>alert(1)</script>\n";
  while (besar.size() < (1u << 20)) besar += "<p>Baris panjang isi halaman</p>\n";
  input["_konfirmasi"] = besar;
  // The line break becomes "<br/>" in the posted field, as checked below, and travels as
  // %3Cbr%2F%3E.
  input["_ketentuan_return"] = "satu\ndua";
  std::optional<std::optional<PesanSetting>> got;
  n.simpan(input, [&](std::optional<PesanSetting> p) { got = p; });
  ASSERT_TRUE(vrtest::loop_until([&] { return got.has_value(); }, std::chrono::seconds(10)));
  EXPECT_EQ((*got)->judul, "Sukses");
  const FormFields f = SettingWebsiteChangeNotifier::fields_simpan(input);
  // Number and order of the fields are both fixed: the account comes first and `ganti_propinsi`
  // last.
  ASSERT_EQ(f.size(), 24u);
  EXPECT_EQ(f.front().first, "username");
  EXPECT_EQ(f[18].first, "_bbm");
  EXPECT_EQ(f[21], (std::pair<std::string, std::string>{"_ketentuan_return", "satu<br/>dua"}));
  EXPECT_EQ(f.back(), (std::pair<std::string, std::string>{"ganti_propinsi", "TIDAK"}));
  const std::string last = host.requests().back();
  EXPECT_EQ(last.rfind("/tokosri/save-setup.php username=tokosri&password=rahasia&_website=", 0), 0u);
  EXPECT_NE(last.find("&_ketentuan_return=satu%3Cbr%2F%3Edua&"), std::string::npos);

  // A fresh form has nothing in memory, so the large text it shows must have come back from the
  // host.
  SettingWebsiteChangeNotifier again;
  ASSERT_TRUE(vrtest::loop_until([&] { return again.sudah_dimuat; }, std::chrono::seconds(10)));
  EXPECT_EQ(again.isi["_konfirmasi"], besar);
}

TEST_F(WebsiteTest, MalformedReplyOrUnreachableHostIsReportedAndBlocksTheSave) {
  {
    settingtest::Website host(true);
    ASSERT_TRUE(host.ready());
    SettingWebsiteChangeNotifier n;
    auto p = muat(n);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->teks, "Data website tidak bisa dibaca; tidak ada yang diubah");
    EXPECT_FALSE(n.isLoading);
    // The refusal is given before `simpan` returns, so there is nothing to wait for.
    n.simpan({{"_website", "kosong"}}, [&](std::optional<PesanSetting> r) { p = r; });
    EXPECT_EQ(p->teks, "Data website belum termuat, tidak bisa disimpan");
    EXPECT_EQ(host.requests().size(), 2u);  // the two loads, no save
  }
  // The host went away with the block above, so both the constructor's load and the one in `muat`
  // fail to connect.
  SettingWebsiteChangeNotifier n;  // nobody listens any more
  auto p = muat(n);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->judul, "Error");
  EXPECT_FALSE(n.isLoading);
}

TEST(SubDomain, WithoutTheServiceChannelNothingIsSentAndTheStatusStays) {
  alamat_server = "";
  // A returned text is the reason why nothing was sent. The status must not change, or the screen
  // would show a registration that was never requested.
  auto why = SettingWebsiteChangeNotifier::minta_domain("warung");
  ASSERT_TRUE(why);
  EXPECT_NE(why->find("Tidak terhubung"), std::string::npos);
  EXPECT_EQ(alamat_server, "");
}

}  // namespace
