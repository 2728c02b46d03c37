// The supplier search and the purchase-invoice search in real windows over the test database
// through the relay (mode "mysql5"): suppliers found by code, the caller's choice marked, several
// returned in the order they were ticked; one supplier's open purchases newest first, narrowed to
// purchase orders and to a typed purchase number, Enter returning the purchase the payment form
// takes.
#include <gtest/gtest.h>

#include <optional>

#include "db/gateway_fixture.h"
#include "global/fonts.h"
#include "global/theme_view.h"
#include "screens/transaksi/cari_pembelian_view.h"
#include "screens/transaksi/cari_supplier_view.h"
#include "support/penanti_muat.h"
#include "support/test_env.h"
#include "support/ui_harness_view.h"

namespace {

using namespace std::chrono_literals;

const char* kFixture =
    "insert into supplier (kode,nama,telp,saldo_piutang) values ('S01','Pangan Jaya','0811',1700),"
    "('S02','Sumber Air','0812',0),('S03','Toko Beras S01','0813',0),('X9','Niaga','0814',0);"
    "insert into pembelian (kode,tanggal,supplier,jumlah,hutang,jt,lunas,po) values "
    "('PB-1',DATE_SUB(CURDATE(),INTERVAL 400 DAY),'S01',500,500,30,'False','False'),"
    "('PB-2',DATE_SUB(CURDATE(),INTERVAL 3 DAY),'S01',900,700,30,'False','False'),"
    "('PB-3',CURDATE(),'S01',300,0,30,'True','False'),"
    "('PB-4',CURDATE(),'S02',800,800,30,'False','False'),"
    "('PB-5',DATE_SUB(CURDATE(),INTERVAL 1 DAY),'S01',250,250,7,'False','True')";

class CariSupplierPembelian : public gatewaytest::GatewayTest {
 protected:
  void SetUp() override {
    registerBundleFonts(vrtest::source_dir() + "/assets");
    applyTheme("dark");
    start("mysql5", kFixture);
    win_.set_default_size(1200, 700);
    win_.show_all();
    vrtest::wait_until_drawn(win_);
  }
  // Waits for the picker's load and its focus on the first row.
  static testing::AssertionResult dimuat(vrtest::PenantiMuat<MasterDataChangeNotifier>& muat) {
    auto ok = muat.tunggu();
    vrtest::pump(200ms);
    return ok;
  }
  static std::vector<std::string> sel(DataGrid& g, std::size_t i) {
    std::vector<std::string> out;
    for (const auto& r : g.rows()) out.push_back(r.cells[i].value);
    return out;
  }
  Gtk::Window win_;
};

TEST_F(CariSupplierPembelian, SupplierSearchFindsByCodeMarksTheCallersChoiceAndReturnsInTickOrder) {
  std::optional<std::optional<std::vector<Supplier>>> hasil;
  auto* cari = new CariSupplier(win_, {"S02"});
  vrtest::PenantiMuat muat(cari->notifier());
  cari->open([&](std::optional<std::vector<Supplier>> s) { hasil = s; });
  ASSERT_TRUE(dimuat(muat));
  EXPECT_EQ(sel(cari->grid(), 0), (std::vector<std::string>{"Niaga", "Pangan Jaya", "Sumber Air", "Toko Beras S01"}));
  for (const auto& r : cari->grid().rows()) EXPECT_EQ(r.selected, r.cells[1].value == "S02") << r.cells[1].value;

  // the field finds a code as its hint says, and a name
  ASSERT_TRUE(vrtest::type_text(cari->search_entry(), "s01"));
  vrtest::send_key(cari->search_entry(), GDK_KEY_Return);
  ASSERT_TRUE(dimuat(muat));
  EXPECT_EQ(sel(cari->grid(), 1), (std::vector<std::string>{"S01", "S03"}));
  vrtest::save_screen_png(*cari, "cari_supplier");

  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*cari, {.name = "Multiple Selection"})));
  auto& view = cari->grid().view();
  for (const char* p : {"1", "0"}) view.row_activated(Gtk::TreeModel::Path(p), *view.get_column(1));
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*cari, {.name = "Pilih"})));
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  ASSERT_TRUE(hasil->has_value());
  std::vector<std::string> kode;
  for (const auto& s : **hasil) kode.push_back(s.kode);
  EXPECT_EQ(kode, (std::vector<std::string>{"S03", "S01"})) << "in the order they were ticked";
}

TEST_F(CariSupplierPembelian, PurchaseSearchListsOneSuppliersOpenPurchasesAndEnterReturnsOne) {
  std::optional<std::optional<Pembelian>> hasil;
  auto* cari = new CariPembelian(win_, "S01");
  vrtest::PenantiMuat muat(cari->notifier());
  cari->open([&](std::optional<Pembelian> p) { hasil = p; });
  ASSERT_TRUE(dimuat(muat));
  EXPECT_EQ(sel(cari->grid(), 0), (std::vector<std::string>{"PB-5", "PB-2", "PB-1"}))
      << "open payables of S01 only, any date, newest first";
  vrtest::save_screen_png(*cari, "cari_pembelian");

  cari->pilih_jenis("PEMBELIAN PO");
  ASSERT_TRUE(dimuat(muat));
  EXPECT_EQ(sel(cari->grid(), 0), (std::vector<std::string>{"PB-5"}));
  cari->pilih_jenis("PEMBELIAN LANGSUNG");
  ASSERT_TRUE(dimuat(muat));
  EXPECT_EQ(sel(cari->grid(), 0), (std::vector<std::string>{"PB-2", "PB-1"}));

  // the field looks for purchase numbers, as its hint says
  ASSERT_TRUE(vrtest::type_text(cari->search_entry(), "pb-1"));
  vrtest::send_key(cari->search_entry(), GDK_KEY_Return);
  ASSERT_TRUE(dimuat(muat));
  ASSERT_EQ(sel(cari->grid(), 0), (std::vector<std::string>{"PB-1"}));
  vrtest::send_key(cari->grid().view(), GDK_KEY_Return);
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  ASSERT_TRUE(hasil->has_value());
  EXPECT_EQ((*hasil)->kode, "PB-1");
  EXPECT_DOUBLE_EQ((*hasil)->hutang, 500);
  EXPECT_EQ((*hasil)->tanggal.size(), 10u) << (*hasil)->tanggal;
}

}  // namespace
