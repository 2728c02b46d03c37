// Deleting chosen suppliers through the real gateway path: exactly the chosen ones go, a supplier
// that still has a payable or deposit balance is refused (by the list, and by the statement itself
// when the list's figures are out of date).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "global/config.h"
#include "global/server.h"
#include "relay_fixture.h"
#include "screens/datamaster/ChangeNotifier/jenis_supplier.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"
#include "screens/datamaster/ModalRoute/tambah_supplier.h"
#include "screens/datamaster/hapus_supplier.h"
#include "support/mode_guard.h"

namespace {

using relaytest::pump_until;

const char* kSeed = R"SQL(
INSERT INTO supplier (kode, nama, saldo_piutang, saldo_deposit) VALUES
  ('', 'Tanpa Kode', 0, 0), ('S1', 'CV Pangan', 0, 0), ('S2', 'UD Makmur', 1200.5, 0),
  ('S3', 'PT Sinar', 0, 0), ('S4', 'Toko Deposit', 0, 75), ('S5', 'Retur', -40, 0), ('S''X', 'Petik', 0, 0);
)SQL";

class SupplierDelete : public relaytest::RelayTest {
 protected:
  vrtest::ModeGuard mode_guard{"mysql5"};
  std::string saved_api = kode_api;
  MasterDataChangeNotifier m{"supplier"};

  void SetUp() override {
    kode_api = relaytest::kApi;
    start(vr::relay::Variant::Mysql5, kSeed);
    std::string hasil = "<pending>";
    m.generateEmployeeList("nama", 1, 100, [&](const std::string& h) { hasil = h; });
    pump_until([&] { return hasil != "<pending>"; });
    ASSERT_EQ(hasil, "OK");
  }
  void TearDown() override {
    kode_api = saved_api;
    RelayTest::TearDown();
  }

  // The grid rows of these codes, in this order.
  std::vector<std::size_t> pick(const std::vector<std::string>& codes) {
    std::vector<std::size_t> rows;
    for (const auto& c : codes)
      for (std::size_t i = 0; i < m.jenis<JenisSupplier>().list_supplier->size(); ++i)
        if ((*m.jenis<JenisSupplier>().list_supplier)[i].kode == c) rows.push_back(i);
    EXPECT_EQ(rows.size(), codes.size());
    return rows;
  }

  std::string execute(const std::string& sql) {
    std::string reply = "<pending>";
    sendtoServer(sql, true, [&](const Reply& r) { reply = r.text; });
    pump_until([&] { return reply != "<pending>"; });
    return reply;
  }

  std::vector<std::string> codes_left() {
    std::vector<std::string> out;
    for (const auto& r : vrtest::query_sql("select kode from supplier order by kode")) out.push_back(r[0]);
    return out;
  }
};

TEST_F(SupplierDelete, DeletesExactlyTheChosenSuppliersWithoutBalance) {
  vrtest::exec_sql("update supplier set saldo_piutang=NULL, saldo_deposit=NULL where kode='S1'");  // shown empty
  const auto rows = pick({"S3", "S1"});
  const auto& grid = m.jenis<JenisSupplier>()._supplierDataSource->rows();
  EXPECT_EQ(hapus_supplier::tolak(grid, rows), "");
  const auto codes = hapus_supplier::kode_terpilih(grid, rows);
  EXPECT_EQ(codes, (std::vector<std::string>{"S3", "S1"}));
  EXPECT_EQ(execute(hapus_supplier::perintah(codes)), "OK");
  EXPECT_EQ(codes_left(), (std::vector<std::string>{"", "S'X", "S2", "S4", "S5"}));

  // a quote in a code stays inside its value; a negative balance does not keep a supplier
  EXPECT_EQ(hapus_supplier::tolak(grid, pick({"S'X", "S5"})), "");
  EXPECT_EQ(execute(hapus_supplier::perintah({"S'X", "S5"})), "OK");
  EXPECT_EQ(codes_left(), (std::vector<std::string>{"", "S2", "S4"}));
  EXPECT_EQ(hapus_supplier::perintah({}), "");
}

TEST_F(SupplierDelete, SupplierWithBalanceIsRefused) {
  const auto& grid = m.jenis<JenisSupplier>()._supplierDataSource->rows();
  struct Case {
    std::vector<std::string> chosen;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"S1", "S2", "S4"}, "Saldo piutang supplier UD Makmur\r\nmasih ada sebesar 1,200.5, data tidak bisa dihapus"},
      {{"S4", "S2"}, "Saldo deposit supplier Toko Deposit\r\nmasih ada sebesar 75, data tidak bisa dihapus"},
  };
  for (const auto& c : cases) EXPECT_EQ(hapus_supplier::tolak(grid, pick(c.chosen)), c.message);

  // a balance booked after the list was loaded: the statement itself keeps the supplier
  vrtest::exec_sql("update supplier set saldo_deposit=10 where kode='S3'");
  EXPECT_EQ(hapus_supplier::tolak(grid, pick({"S1", "S3"})), "");
  EXPECT_EQ(execute(hapus_supplier::perintah({"S1", "S3"})), "OK");
  EXPECT_EQ(codes_left(), (std::vector<std::string>{"", "S'X", "S2", "S3", "S4", "S5"}));
}

}  // namespace

TEST_F(SupplierDelete, AnEditKeepsTheBalancesBookedWhileItWasOpen) {
  Supplier s = (*m.jenis<JenisSupplier>().list_supplier)[pick({"S2"})[0]];
  vrtest::exec_sql("update supplier set saldo_piutang=3000, saldo_deposit=15 where kode='S2'");  // a purchase, a deposit
  s.nama = "UD Makmur Jaya";
  EXPECT_EQ(execute(batch_simpan_supplier(s, false, "S2", "2026-03-15", "kasir").teks()), "OK");
  EXPECT_EQ(vrtest::query_sql("select nama, saldo_piutang, saldo_deposit from supplier where kode='S2'"),
            (vrtest::Rows{{"UD Makmur Jaya", "3000.00", "15.00"}}));
}
