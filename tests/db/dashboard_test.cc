// The dashboard batch through the real gateway path (sendtoServer -> relay -> MariaDB) on small
// shops whose figures are worked out by hand (an opening receivable and payable among their
// documents), and on the demo shop against plain SQL sums.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "global/config.h"
#include "global/login_values.h"
#include "relay_fixture.h"
#include "screens/dashboard/dashboard_change_notifier.h"
#include "support/mode_guard.h"
#include "support/test_db.h"
#include "support/test_env.h"

namespace {

using relaytest::pump_until;

// Every date is counted from CURDATE(), so the figures hold on any day of the year.
const char* kShop = R"SQL(
INSERT INTO barang (kode, nama, toko, gudang, hpp, stokmin, stokmin_gudang) VALUES
  ('A', 'Kopi', 5, 10, 1000, 10, 0), ('B', 'Gula', 50, 0, 2000, 5, 0), ('C', 'Teh', 0, 0, 500, 1, 0);
INSERT INTO pelanggan (kode, nama) VALUES ('P1', 'Agus'), ('P2', 'Dewi'), ('P3', 'Tanpa Belanja');
INSERT INTO supplier (kode, nama) VALUES ('S1', 'CV Pangan'), ('S2', 'UD Makmur');
INSERT INTO kas (kode, nama, saldo) VALUES ('K2', 'BANK', 2500.5);
UPDATE kas SET saldo = 1000 WHERE kode = 'KAS';
-- paid in full today; credit today with term 0 (due at once); credit today on 30 days; a year ago
INSERT INTO penjualan (kode, tanggal, jt, pelanggan, subtotal, diskon, diskon_rupiah, jumlah, piutang, lunas) VALUES
  ('J1', CURDATE(), 0, 'P1', 100000, 0, 0, 100000, 0, 'True'),
  ('J2', CURDATE(), 0, 'P2', 50000, 10, 5000, 50000, 30000, 'False'),
  ('J3', CURDATE(), 30, 'P1', 80000, 0, 0, 80000, 80000, 'False'),
  ('J4', CURDATE() - INTERVAL 400 DAY, 0, 'P1', 40000, 0, 0, 40000, 0, 'True');
INSERT INTO itempenjualan (kode, kode_barang, nama_barang, satuan, qty, harga, hpp, modal, diskon_rupiah) VALUES
  ('J1', 'A', 'Kopi', 'PCS', 10, 10000, 7000, 70000, 0),
  ('J2', 'B', 'Gula', 'PCS', 5, 10000, 6000, 30000, 0),
  ('J3', 'B', 'Gula', 'PCS', 8, 10000, 6000, 48000, 2000);
-- two units of Kopi come back: the margin of 3000 a unit is lost
INSERT INTO return_penjualan (kode, tanggal, kode_barang, nama_barang, qty, harga, hpp) VALUES
  ('J1', CURDATE(), 'A', 'Kopi', 2, 10000, 7000);
INSERT INTO pengeluaran (kode, tanggal, kd_biaya, keterangan, jumlah) VALUES ('G1', CURDATE(), 'B1', 'Listrik', 15000);
INSERT INTO pemasukan (kode, tanggal, keterangan, jumlah) VALUES ('M1', CURDATE(), 'Sewa rak', 7000);
INSERT INTO pembelian (kode, tanggal, jt, supplier, jumlah, hutang, lunas) VALUES
  ('B1', CURDATE(), 0, 'S1', 60000, 0, 'True'),
  ('B2', CURDATE(), 0, 'S1', 40000, 25000, 'False'),
  ('B3', CURDATE() - INTERVAL 400 DAY, 10, 'S2', 10000, 10000, 'False'),
  ('B4', CURDATE(), 30, 'S2', 5000, 5000, 'False');
-- booked today, as the customer and supplier editors book opening balances: open (and due), but
-- no sale, purchase or income
INSERT INTO penjualan (kode, tanggal, jt, pelanggan, subtotal, jumlah, piutang, lunas, keterangan) VALUES
  ('papP3', CURDATE(), -1, 'P3', 850000.50, 850000.50, 850000.50, 'False', 'PITUANG AWAL PELANGGAN');
INSERT INTO pembelian (kode, tanggal, jt, supplier, jumlah, hutang, lunas, receive) VALUES
  ('hasS2', CURDATE(), -1, 'S2', 915000.25, 915000.25, 'False', 'True');
)SQL";

// The labels of the month series depend on the date, so the test takes them from the clock of this
// machine in local time, with the thread-safe form of localtime.
std::tm local_now() {
  std::time_t t = std::time(nullptr);
  std::tm now{};
  localtime_r(&t, &now);
  return now;
}

// Fixture for dashboards loaded through the relay. It signs in an owner but starts no relay: each
// test first calls start() with its own seed and then load(), since a dashboard begins its request
// as soon as it is built.
class DashboardTest : public relaytest::RelayTest {
 protected:
  vrtest::ModeGuard mode_guard{"mysql5"};
  // Read while the fixture is constructed, so it holds the value from before SetUp() overwrites
  // it.
  std::string saved_api = kode_api;
  // the owner is signed in: every money figure is theirs to see
  std::vector<bool*> hak_ = {&f_penjualan_toko, &f_bayar_piutang, &f_pembelian,  &f_bayar_hutang,
                             &f_master_kas,     &f_pengeluaran,   &f_pemasukan, &f_master_barang_qty};
  // Former values of the rights, in the order of hak_; TearDown() pairs the two vectors by index,
  // so both must keep the same order and length.
  std::vector<bool> hak_lama_;
  void SetUp() override {
    kode_api = relaytest::kApi;
    // std::exchange turns the right on and hands back its old value in one step. The rights are
    // globals that outlive the fixture, so without this copy later tests in the same program would
    // run with the owner's rights.
    for (bool* h : hak_) hak_lama_.push_back(std::exchange(*h, true));
  }
  void TearDown() override {
    for (size_t i = 0; i < hak_.size(); ++i) *hak_[i] = hak_lama_[i];
    kode_api = saved_api;
    RelayTest::TearDown();
  }

  // A dashboard as the screen creates it, loaded through the relay.
  std::unique_ptr<DashboardChangeNotifier> load() {
    // No call here asks for data: the constructor sends the batch, and the signal is connected
    // before the event loop is pumped for the reply.
    auto d = std::make_unique<DashboardChangeNotifier>(HakDashboard::semua());
    int notified = 0;
    d->signal_changed().connect([&] { ++notified; });
    pump_until([&] { return notified > 0; });
    // One load must raise the signal exactly once, and the loading flag must already be off by
    // then, because the screen redraws on that signal.
    EXPECT_EQ(notified, 1);
    EXPECT_FALSE(d->isLoading);
    return d;
  }
};

// Reduces a list to pairs of code and one chosen number, keeping the list's order, so that one
// comparison checks members, values and sorting together. The names are left out and need a check
// of their own.
template <class R>
std::vector<std::pair<std::string, double>> rows(const std::vector<R>& list, double R::*field) {
  std::vector<std::pair<std::string, double>> out;
  for (const auto& r : list) out.emplace_back(r.kode, r.*field);
  return out;
}
using Rows = std::vector<std::pair<std::string, double>>;

TEST_F(DashboardTest, FiguresListsAndSeriesOfASmallShop) {
  start(relaytest::Variant::Mysql5, kShop);
  auto d = load();
  // Sales are 100000 + 50000 + 80000 = 230000, without the opening receivable. Credit sales add up
  // the full amounts of the unpaid documents, 50000 + 80000 + 850000.50, of which 960000.50 is
  // still open, so 20000 has been paid. Purchases follow the same pattern: 970000.25 on credit
  // less 955000.25 open gives 15000. The stock figure 3 counts items, not units, while the stock
  // value is 15 * 1000 + 50 * 2000 = 115000.
  struct { const char* name; double got, want; } figures[] = {
      {"penjualan_hari_ini", d->penjualan_hari_ini, 230000},  // the paid sale counts too
      {"penjualan_bulan_ini", d->penjualan_bulan_ini, 230000},
      {"total_penjualan_kredit", d->total_penjualan_kredit, 980000.50},  // the opening receivable is open
      {"bayar_penjualan_kredit", d->bayar_penjualan_kredit, 20000},
      {"piutang_sudah_jt", d->piutang_sudah_jt, 880000.50},  // term 0: due from its own date
      {"piutang_blm_jt", d->piutang_blm_jt, 80000},
      {"total_stok_barang", d->total_stok_barang, 3},
      {"saldo_di_barang", d->saldo_di_barang, 115000},
      {"total_pelanggan", d->total_pelanggan, 3},
      {"total_pembelian_hari_ini", d->total_pembelian_hari_ini, 105000},
      {"total_pembelian_bulan_ini", d->total_pembelian_bulan_ini, 105000},
      {"total_pembelian_kredit", d->total_pembelian_kredit, 970000.25},
      {"bayar_pembelian_kredit", d->bayar_pembelian_kredit, 15000},
      {"hutang_sudah_jt", d->hutang_sudah_jt, 950000.25},
      {"hutang_blm_jt", d->hutang_blm_jt, 5000},
      {"saldo_kas", d->saldo_kas, 3500.5},
      {"pengeluaran_bulan_ini", d->pengeluaran_bulan_ini, 15000},
      {"pemasukan_bulan_ini", d->pemasukan_bulan_ini, 237000},  // sales of the month + other income
      // 30000 + 20000 + 30000 (sales lines) - 5000 (10 % off J2) - 15000 + 7000 - 6000 (return)
      {"laba_bulan_ini", d->laba_bulan_ini, 61000},
  };
  // A wrong figure does not stop the loop, so one run names every figure that is off.
  for (const auto& f : figures) EXPECT_DOUBLE_EQ(f.got, f.want) << f.name;

  // The value is the number of sales, not their amount: P1 has J1, J3 and the year-old J4. The
  // opening receivable of P3 is no sale, so P3 is absent.
  EXPECT_EQ(rows(d->list_pelanggan_terbaik, &PelangganTerbaik::nilai), (Rows{{"P1", 3}, {"P2", 1}}));  // P3 bought nothing
  // B sold 5 + 8 = 13. A stays at 10 although two units came back: returns do not lower this
  // count.
  EXPECT_EQ(rows(d->list_barang_terlaris, &BarangTerlaris::terjual), (Rows{{"B", 13}, {"A", 10}}));
  // The number shown is shop plus warehouse stock. A is listed with 5 + 10 = 15 because its shop
  // stock of 5 is below the minimum of 10, even though the total is above it.
  EXPECT_EQ(rows(d->list_barang_limit, &BarangLimit::stok), (Rows{{"C", 0}, {"A", 15}}));
  EXPECT_EQ(rows(d->list_piutang_pelanggan, &PelangganTerbaik::nilai),
            (Rows{{"P3", 850000.50}, {"P1", 80000}, {"P2", 30000}}));
  // The term of -1 makes the opening receivable overdue on the day it is booked, and term 0 makes
  // J2 due today; J3 with 30 days is left for the list of those not yet due.
  EXPECT_EQ(rows(d->list_piutang_pelanggan_jt, &PelangganTerbaik::nilai), (Rows{{"P3", 850000.50}, {"P2", 30000}}));
  EXPECT_EQ(rows(d->list_piutang_pelanggan_blmjt, &PelangganTerbaik::nilai), (Rows{{"P1", 80000}}));
  // S2 owes 10000 + 5000 + 915000.25. Only B4, with its 30 days, is not due yet, so the next two
  // lists split this into 925000.25 and 5000.
  EXPECT_EQ(rows(d->list_hutang_supplier, &PelangganTerbaik::nilai), (Rows{{"S2", 930000.25}, {"S1", 25000}}));
  EXPECT_EQ(rows(d->list_hutang_supplier_jt, &PelangganTerbaik::nilai), (Rows{{"S2", 925000.25}, {"S1", 25000}}));
  EXPECT_EQ(rows(d->list_hutang_supplier_blmjt, &PelangganTerbaik::nilai), (Rows{{"S2", 5000}}));
  EXPECT_EQ(d->list_pelanggan_terbaik[0].nama, "Agus");

  ASSERT_EQ(d->top_5_barang.size(), 2u);  // fewer than five sold: colours still start at purple
  EXPECT_EQ(d->top_5_barang[0].warna, 0xFF9C27B0u);
  EXPECT_EQ(d->top_5_barang[1].warna, 0xFFFF5722u);

  auto labels = DashboardChangeNotifier::month_labels(local_now());
  // The sizes are asserted because the loop indexes up to 23 and back() needs a non-empty list.
  ASSERT_EQ(d->list_grafik_penjualan.size(), 24u);
  ASSERT_EQ(d->list_grafik_pengeluaran.size(), 24u);
  // Summing all points shows that no sale is lost or counted twice between months: 230000 of this
  // month plus 40000 of J4, and again no opening receivable.
  double all_sales = 0;
  for (size_t i = 0; i < 24; ++i) {
    EXPECT_EQ(d->list_grafik_penjualan[i].bulan, labels[i]);
    all_sales += d->list_grafik_penjualan[i].jumlah;
  }
  // The series runs from the oldest month to the current one, so the last point must equal the
  // month's sales figure.
  EXPECT_DOUBLE_EQ(d->list_grafik_penjualan.back().jumlah, 230000);
  EXPECT_DOUBLE_EQ(all_sales, 270000);  // the sale of 400 days ago lies inside the 24 months
  EXPECT_DOUBLE_EQ(d->list_grafik_pengeluaran.back().jumlah, 15000);
}

TEST_F(DashboardTest, EmptyShopGivesZerosAndTwentyFourEmptyMonths) {
  // The schema already brings a cash account, so its balance has to be cleared for the cash figure
  // to be zero.
  start(relaytest::Variant::Mysql5, "UPDATE kas SET saldo = 0");
  auto d = load();
  // An SQL sum over no rows is NULL; the dashboard has to show it as 0.
  for (double v : {d->penjualan_hari_ini, d->piutang_sudah_jt, d->total_stok_barang, d->saldo_di_barang,
                   d->hutang_blm_jt, d->saldo_kas, d->pemasukan_bulan_ini, d->laba_bulan_ini})
    EXPECT_EQ(v, 0);
  EXPECT_TRUE(d->list_pelanggan_terbaik.empty());
  EXPECT_TRUE(d->list_barang_limit.empty());
  EXPECT_TRUE(d->top_5_barang.empty());
  // Months without any document still get a point, so the chart keeps its 24 places.
  ASSERT_EQ(d->list_grafik_penjualan.size(), 24u);
  for (const auto& g : d->list_grafik_penjualan) EXPECT_EQ(g.jumlah, 0);
}

TEST_F(DashboardTest, DemoShopCardsEqualPlainSqlSums) {
  std::ifstream in(vrtest::source_dir() + "/db/demo.sql");
  std::stringstream demo;
  demo << in.rdbuf();
  start(relaytest::Variant::Mysql5, demo.str());
  auto d = load();
  // query_value() gives "<NULL>" for an empty sum; with the leading "0", stod reads "0<NULL>" as 0
  // and "01234.50" as 1234.5. This works only for sums that are not negative, since "0-5" would
  // also read as 0.
  auto sum = [](const std::string& sql) { return std::stod("0" + vrtest::query_value(sql)); };
  // Starts with a blank so that it can follow "where" directly; the profit query drops that blank
  // with substr(1) to put the table alias "p." in front of the column.
  const std::string month = " tanggal between DATE_FORMAT(CURDATE(),'%Y-%m-01') and LAST_DAY(CURDATE())";
  // These plain sums do not leave out opening balances as the dashboard does, so the demo data
  // must not book any in the current month. The tolerance is half of the last decimal place of the
  // amounts.
  EXPECT_NEAR(d->penjualan_hari_ini, sum("select sum(jumlah) from penjualan where tanggal=CURDATE()"), 0.005);
  EXPECT_NEAR(d->penjualan_bulan_ini, sum("select sum(jumlah) from penjualan where" + month), 0.005);
  // Due and not yet due must together cover every open document, wherever the line between them
  // falls.
  EXPECT_NEAR(d->piutang_sudah_jt + d->piutang_blm_jt, sum("select sum(piutang) from penjualan where lunas='False'"),
              0.005);
  EXPECT_NEAR(d->hutang_sudah_jt + d->hutang_blm_jt, sum("select sum(hutang) from pembelian where lunas='False'"),
              0.005);
  EXPECT_NEAR(d->saldo_kas, sum("select sum(saldo) from kas"), 0.005);
  EXPECT_NEAR(d->total_pembelian_bulan_ini, sum("select sum(jumlah) from pembelian where" + month), 0.005);
  EXPECT_NEAR(d->pengeluaran_bulan_ini, sum("select sum(jumlah) from pengeluaran where" + month), 0.005);
  // the month's profit from the rows themselves: lines, global discounts, expenses, income, returns
  double laba =
      sum("select sum(i.qty*i.harga - i.diskon_rupiah - i.modal) from penjualan p join itempenjualan i "
          "on i.kode=p.kode where p." + month.substr(1)) -
      sum("select sum(diskon_rupiah) from penjualan where" + month) -
      sum("select sum(jumlah) from pengeluaran where" + month) + sum("select sum(jumlah) from pemasukan where" + month) -
      sum("select sum(qty*(harga-hpp)) from return_penjualan where kode<>'' and" + month);
  // The tolerance is wider here because the expected value is put together from several separately
  // rounded sums.
  EXPECT_NEAR(d->laba_bulan_ini, laba, 0.01);
  // Guards the comparisons above against passing as 0 equals 0, for instance when the demo file
  // could not be read.
  EXPECT_GT(d->penjualan_bulan_ini, 0) << "the demo shop has sales this month";
  EXPECT_EQ(d->top_5_barang.size(), 5u);
  double series = 0;
  for (const auto& g : d->list_grafik_penjualan) series += g.jumlah;
  // The first day of the month 23 months back, plus the current month, makes 24 points: in
  // December 2026 the series starts on 2025-01-01.
  EXPECT_NEAR(series, sum("select sum(jumlah) from penjualan where tanggal >= DATE_FORMAT(CURDATE() - INTERVAL 23 "
                          "MONTH,'%Y-%m-01')"), 0.01);
}

// Sales whose amounts tell which of them a sum took in. The dates are DATE, so the time of the
// sale at 23:59 falls away; the server also keeps dates with day 00 and month 00 as given.
const char* kMonthEdges = R"SQL(
INSERT INTO penjualan (kode, tanggal, jumlah) VALUES
  ('E1', '2026-11-30 23:59:00', 1), ('E2', '2026-12-00', 10), ('E3', '2026-12-01 00:00:00', 100),
  ('E4', '2026-12-31 23:59:00', 1000), ('E5', '2027-00-05', 10000), ('E6', '2027-01-01', 100000),
  ('E7', '2024-12-31', 1000000), ('E8', '2025-01-01', 10000000), ('E9', '2024-02-29', 2000000),
  ('E10', '2024-03-01', 20000000);
)SQL";

// Cuts at every ";" without regard to quotes, so no name or statement may contain one. A trailing
// ";" adds no empty part.
std::vector<std::string> split(const std::string& joined) {
  std::vector<std::string> out;
  std::stringstream in(joined);
  for (std::string part; std::getline(in, part, ';');) out.push_back(part);
  return out;
}

// The statement of the batch for moment `now` that fills `name`.
std::string statement_of(const std::tm& now, const std::string& name) {
  // The batch holds table names and statements as two lists joined by ";" in the same order, so
  // the position of a name is the position of its statement. An unknown name gives the index past
  // the end, and at() throws instead of returning another statement.
  auto batch = DashboardChangeNotifier::build_batch(now);
  auto names = split(batch.tabel);
  auto at = std::find(names.begin(), names.end(), name) - names.begin();
  return split(batch.perintah).at(at);
}

// Runs the generated statements directly on the database, without relay or dashboard, because only
// build_batch() accepts a chosen date.
TEST(DashboardMonths, MonthFiguresAndSeriesTakeExactlyTheCalendarMonth) {
  vrtest::fresh_database(kMonthEdges);
  // Each sale has its own decimal place, so a sum shows which sales it took: 1110 is E2 + E3 + E4,
  // and a stray E1 would make it 1111. The cases cross a year's end both ways; for January 2026
  // the oldest month is February 2024, which must take E9 on the 29th but not E10 on 1 March.
  struct {
    int year, month, day;
    const char* bulan_ini;  // sales of the month of `now`
    const char* before;     // the point of the month before
    const char* first;      // the oldest point, 23 months back
  } cases[] = {
      {2026, 12, 14, "1110.00", "1.00", "10000000.00"},  // day 00 counts, month 00 of 2027 does not
      {2027, 1, 31, "100000.00", "1110.00", "<NULL>"},
      {2026, 11, 30, "1.00", "<NULL>", "1000000.00"},
      {2026, 1, 29, "<NULL>", "<NULL>", "2000000.00"},   // February of a leap year, to its 29th
  };
  for (const auto& c : cases) {
    std::tm now{};
    // tm counts years from 1900 and months from 0.
    now.tm_year = c.year - 1900;
    now.tm_mon = c.month - 1;
    now.tm_mday = c.day;
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
    EXPECT_EQ(vrtest::query_value(statement_of(now, "penjualan_bulan_ini")), c.bulan_ini);
    // Column 1 holds the amount. A month without sales still returns its row, with NULL, so the 24
    // rows can be addressed by position.
    auto series = vrtest::query_sql(statement_of(now, "list_grafik_penjualan"));
    ASSERT_EQ(series.size(), 24u);
    // The card and the last point come from different statements, whose month limits have to
    // agree.
    EXPECT_EQ(series[23][1], c.bulan_ini);
    EXPECT_EQ(series[22][1], c.before);
    EXPECT_EQ(series[0][1], c.first);
  }
}

TEST_F(DashboardTest, ReplyForAClosedDashboardIsIgnored) {
  start(relaytest::Variant::Mysql5, kShop);
  // Declared outside the inner block because the handler refers to it and it is read after that
  // dashboard is gone.
  bool notified = false;
  {
    // The event loop is not pumped inside this block. If it were, the reply could reach a
    // dashboard that is still alive and the test would no longer cover the closed one.
    DashboardChangeNotifier d(HakDashboard::semua());
    d.signal_changed().connect([&] { notified = true; });
  }  // closed before the reply arrives
  auto d2 = load();  // a later dashboard still loads; the earlier reply has arrived meanwhile
  EXPECT_FALSE(notified);
}

}  // namespace
