// A document list on the shared list screen in a real window, against MariaDB through the relay:
// an expense list made of one settings value shows this month's expenses newest first with their
// total, "Semua" shows every date, and a delete asks by the date, sends the list's own batch (the
// expense and its cash given back) and drops the row.
#include <gtest/gtest.h>

#include <gdkmm/pixbuf.h>

#include "db/relay_fixture.h"
#include "global/globalchangenotifier.h"
#include "global/pergerakan.h"
#include "global/theme_view.h"
#include "screens/transaksi/daftar_dokumen_view.h"
#include "screens/transaksi/transaksi_penjualan.h"
#include "support/penanti_muat.h"
#include "support/mode_guard.h"
#include "support/test_env.h"
#include "support/ui_harness_view.h"

namespace {

const char* kFixture =
    "insert into kas (kode,nama,saldo) values ('K1','Kas',1000);"
    "insert into pengeluaran (kode,tanggal,kd_biaya,keterangan,kode_kas,jumlah) values "
    "('PG1',CURDATE() - INTERVAL (DAYOFMONTH(CURDATE()) - 1) DAY,'B1','listrik','K1',100),"
    "('PG2',CURDATE() - INTERVAL (DAYOFMONTH(CURDATE()) - 1) DAY,'B1','air','K1',200),"
    "('PG0',CURDATE() - INTERVAL (DAYOFMONTH(CURDATE()) + 5) DAY,'B1','lama','K1',400);";

SetelanDokumen setelan() {
  static Glib::RefPtr<Gtk::EntryBuffer> cari = Gtk::EntryBuffer::create();
  SetelanDokumen d;
  d.daftar = setelan_master("pengeluaran", false, nullptr, nullptr, nullptr, cari);
  d.daftar.judul = "Pengeluaran";
  d.daftar.kata = "Pengeluaran";
  d.daftar.tombol_print.clear();
  d.daftar.sel_kode = 0;
  d.daftar.sel_tanya = {1};  // the question names the date
  d.label_semua = "pengeluaran";
  d.perintah_hapus = [](const std::vector<std::string>& kode) {
    pergerakan::Perintah b;
    for (const auto& k : kode) {
      b.tambah("update kas,pengeluaran set saldo=saldo+pengeluaran.jumlah where kas.kode=pengeluaran.kode_kas and "
               "pengeluaran.kode='" + mysql_save(k) + "'");
      b.tambah("delete from pengeluaran where kode='" + mysql_save(k) + "'");
    }
    return b.teks();
  };
  d.teks_total = [](const JenisDokumenData& j) { return "Total transaksi : " + double_to_string_formatted(j.total_jumlah); };
  d.buka_form = [](Gtk::Widget&, MasterDataChangeNotifier&, const std::string&, const std::string&,
                   std::function<void()> selesai) { selesai(); };
  return d;
}

struct DaftarPengeluaran : DaftarDokumen {
  DaftarPengeluaran() : DaftarDokumen(setelan(), notifier_dokumen("pengeluaran")) { mulai(); }
};

class DocumentListWindow : public relaytest::RelayTest {
 protected:
  vrtest::ModeGuard mode_guard{"mysql5"};
  std::string saved_api = kode_api;
  void SetUp() override {
    applyTheme("dark");
    globaltheme().maximized = false;
    kode_api = relaytest::kApi;
    start(vr::relay::Variant::Mysql5, kFixture);
  }
  void TearDown() override {
    vrtest::pump(std::chrono::milliseconds(50));
    kode_api = saved_api;
    RelayTest::TearDown();
  }
};

std::vector<std::string> kode(DaftarDokumen& d) {
  std::vector<std::string> out;
  for (const auto& r : d.grid().rows()) out.push_back(r.cells[0].value);
  return out;
}

TEST_F(DocumentListWindow, ThisMonthWithItsTotalEveryDateAndADeleteThatGivesTheCashBack) {
  Gtk::Window win;
  win.set_default_size(1200, 640);
  DaftarPengeluaran list;
  vrtest::PenantiMuat muat(list.notifier());
  win.add(list);
  win.show_all();
  auto loaded = [&] { return muat.tunggu(); };
  ASSERT_TRUE(loaded());
  EXPECT_EQ(kode(list), (std::vector<std::string>{"PG2", "PG1"}));
  EXPECT_TRUE(vrtest::find<Gtk::Label>(win, {.label = "Total transaksi : 300"}));

  list.pilih_periode(transaksi_penjualan::tanpa_batas(), transaksi_penjualan::tanpa_batas());
  ASSERT_TRUE(loaded());
  EXPECT_EQ(kode(list), (std::vector<std::string>{"PG2", "PG1", "PG0"}));
  EXPECT_TRUE(vrtest::find<Gtk::Label>(win, {.label = "Semua", .name = "periode"}));
  vrtest::pump(std::chrono::milliseconds(150));
  // from the screen: the grid's header is a window of its own
  Gdk::Pixbuf::create(win.get_window(), 0, 0, win.get_width(), win.get_height())
      ->save(vrtest::artifacts_dir() + "/daftar_dokumen.png", "png");

  list.grid().set_selected_index(1);
  const std::string tanggal = list.grid().rows().at(1).cells.at(1).value;
  list.hapus_data_tahap1();
  const auto tanya = vrtest::answer("Hapus Data", "YES");
  EXPECT_TRUE(vrtest::contains(tanya, "Hapus Pengeluaran : " + tanggal + "??"));
  ASSERT_TRUE(vrtest::run_until([&] { return kode(list).size() == 2; }, std::chrono::seconds(15)));
  EXPECT_EQ(kode(list), (std::vector<std::string>{"PG2", "PG0"}));
  EXPECT_EQ(relaytest::off_loop([] { return vrtest::query_value("select saldo from kas where kode='K1'"); }), "1100.00");
  EXPECT_EQ(relaytest::off_loop([] { return vrtest::query_value("select count(*) from pengeluaran"); }), "2");
}

// A list made of the master setting alone, as a new document list may be, names its documents by
// their number (the cell of the column "kode"), never by the cell a master list keeps its code
// in: "Edit data" opens the chosen number, and the delete asks for it and deletes it.
TEST_F(DocumentListWindow, AListOfTheMasterSettingNamesItsDocumentsByTheirNumber) {
  static Glib::RefPtr<Gtk::EntryBuffer> cari = Gtk::EntryBuffer::create();
  std::string dibuka;
  SetelanDokumen d;
  d.daftar = setelan_master("pengeluaran", false, nullptr, nullptr, nullptr, cari);
  d.daftar.tombol_print.clear();
  d.label_semua = "pengeluaran";
  d.perintah_hapus = setelan().perintah_hapus;
  d.buka_form = [&dibuka](Gtk::Widget&, MasterDataChangeNotifier&, const std::string& kode, const std::string&,
                          std::function<void()> selesai) {
    dibuka = kode;
    selesai();
  };
  struct Daftar : DaftarDokumen {
    explicit Daftar(SetelanDokumen s) : DaftarDokumen(std::move(s), notifier_dokumen("pengeluaran")) { mulai(); }
  };
  Gtk::Window win;
  win.set_default_size(1200, 640);
  Daftar list(d);
  vrtest::PenantiMuat muat(list.notifier());
  win.add(list);
  win.show_all();
  ASSERT_TRUE(muat.tunggu());
  ASSERT_EQ(kode(list), (std::vector<std::string>{"PG2", "PG1"}));

  list.grid().set_selected_index(1);
  list.edit_data();
  EXPECT_EQ(dibuka, "PG1");
  ASSERT_TRUE(muat.tunggu());  // the list reloads after the form

  list.grid().set_selected_index(1);
  list.hapus_data_tahap1();
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Hapus Data", "YES"), "Hapus Pengeluaran : PG1??"));
  ASSERT_TRUE(vrtest::run_until([&] { return kode(list).size() == 1; }, std::chrono::seconds(15)));
  EXPECT_EQ(relaytest::off_loop([] { return vrtest::query_value("select group_concat(kode order by kode) from pengeluaran"); }),
            "PG0,PG2");
  EXPECT_EQ(relaytest::off_loop([] { return vrtest::query_value("select saldo from kas where kode='K1'"); }), "1100.00");
}

}  // namespace
