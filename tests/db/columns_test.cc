// The column lists run on a fresh database in every connection mode and
// switch setting: each yields as many cells as its record reads, can serve as
// a derived table, and its rows decode into the right fields.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "global/sql_columns.h"
#include "models/barang.h"
#include "models/pelanggan.h"
#include "models/penjualan.h"
#include "models/serial_number.h"
#include "relay_fixture.h"
#include "support/mode_guard.h"
#include "support/test_db.h"

using nlohmann::json;

namespace {

// Nearly every table gets one row, so the tests can read row 0 without an order by. Item B1 alone
// has three branch price rows: C1 with full prices, C'2 whose quote is doubled for SQL, and C4
// with zeros in two columns. There is deliberately no row for C3. Changing an amount here changes
// the expected values below.
constexpr const char* kSeed = R"(
INSERT INTO supplier (kode, nama) VALUES ('S1', 'Sumber Jaya');
INSERT INTO barang (kode, kode_barcode, nama, kategori, supplier, hpp, harga_toko, harga_partai, harga_lain, toko, gudang,
  satuan, satuan2, isi2, tgl_terakhir, expired, nol_price, harga_toko4, gambar2, paket)
  VALUES ('B1', '899', 'Kopi', 'MINUMAN', 'S1', 1000, 1500, 1400, 1300, 12.5, 3, 'PCS', 'DUS', 24, '2024-01-05',
  '0000-00-00', 'True', 30000, 'b.jpg', 'False');
INSERT INTO harga_per_cabang (kode_barang, kode_cabang, hpp, harga_toko, harga_partai)
  VALUES ('B1', 'C1', 900, 1600, 1450), ('B1', 'C''2', 800, 1700, 1550), ('B1', 'C4', 0, 1650, 0);
INSERT INTO sales (kode, nama) VALUES ('SL1', 'Budi');
INSERT INTO data_provinsi (kode, nama) VALUES ('11', 'Jawa Timur');
INSERT INTO data_kota (kode, nama, kode_pos, kode_provinsi, nama_provinsi) VALUES ('22', 'Malang', '65111', '11', 'Jawa Timur');
INSERT INTO data_kecamatan (kode, nama, kode_kabupaten, kode_provinsi) VALUES ('33', 'Klojen', '22', '11');
INSERT INTO pelanggan (kode, nama, alamat, alamat2, area, kota, rayon, sales, saldo_piutang, tgl_lahir, lokasi)
  VALUES ('P1', 'Ani', 'Jl. Mawar', 'Blok B', '11', '22', '33', 'SL1', 250000, '1990-02-03', '-7.9,112.6');
INSERT INTO penjualan (kode, tanggal, jt, pelanggan, nama_pelanggan, jumlah, piutang, jenis, sales, lokasi_cabang,
  courier, card_rupiah, agen, alamatpengiriman, subdistrict_id, city_id, province_id, no_resi, subdistrict_name,
  city_name, province_name)
  VALUES ('J1', '2024-03-01', 7, 'P1', 'Ani', 100000, 40000, 'PENJUALAN TOKO', 'SL1', 'C1', 'jne', 5000, 'AG1',
  'Jl. Kirim 5', '501', '255', '11', 'RESI1', 'Klojen', 'Malang', 'Jawa Timur');
INSERT INTO kas (kode, nama) VALUES ('K1', 'Kas Toko');
INSERT INTO biaya (kode, nama, saldo, keterangan) VALUES ('BY1', 'Listrik', 300000, 'PLN');
INSERT INTO cabang (kode, nama) VALUES ('C1', 'Pusat');
INSERT INTO room (kode, jenis) VALUES ('R1', 'TABLE');
INSERT INTO karyawan (kode, nama, level, telp) VALUES ('U1', 'Ani', 'ADMIN', '0811');
INSERT INTO serialnumber (kd_barang, sn, status, lokasi, ukuran, warna, kd_cabang)
  VALUES ('B1', 'SN1', 'READY STOK', 'TOKO', 'L', 'Merah', 'C1');
)";

// A row of the test server as a reply row: SQL NULL arrives as "".
json as_reply_row(const vrtest::Row& row) {
  json r = json::array();
  // Each cell goes in as a JSON string, numbers too, so the fromList decoders parse text here. A
  // stored text that reads exactly <NULL> would also turn empty.
  for (const auto& c : row) r.push_back(c == "<NULL>" ? "" : c);
  return r;
}

// MySQL and MariaDB refuse this modifier inside a derived table, so it is cut out before a
// statement is wrapped in "(...) as vir". The leading space goes with it, which leaves "select a"
// from "select SQL_CALC_FOUND_ROWS a". Text without it comes back unchanged; only the first
// occurrence is removed.
std::string without_found_rows(std::string sql) {
  const std::string calc = " SQL_CALC_FOUND_ROWS";
  if (auto at = sql.find(calc); at != std::string::npos) sql.erase(at, calc.size());
  return sql;
}

struct Statement {
  std::string name;
  std::string sql;
  // Expected column count, written by hand. Records are read by position, so a column added to a
  // list must be counted here as well.
  size_t cells;
};

// Call this after the mode, branch and switches are set: the item statements take kode_cabang at
// the moment of the call. Only the serial number list has a count that depends on the mode, 13
// cells on the web and 12 elsewhere. The other counts hold in every setting, so a column that is
// switched off must still leave a cell.
std::vector<Statement> statements(bool web) {
  // The from part must bring the joins its columns need, as the customer list does with
  // sql_join_pelanggan().
  auto list = [](const std::string& cols, const std::string& from) { return "select " + cols + " from " + from; };
  return {
      {"barang", select_query_barang(kode_cabang, "BARANG") + "  where barang.kode<>''", 68},
      {"paket", select_query_barang(kode_cabang, "PAKET") + "  where barang.kode<>''", 68},
      {"penjualan", get_select_query_penjualan(Konteks::sekarang()) + " where penjualan.kode<>'' ", 41},
      {"pelanggan", list(get_select_field_pelanggan(Konteks::sekarang()), "pelanggan" + sql_join_pelanggan()), 31},
      {"supplier", list(get_select_field_supplier(), "supplier"), 14},
      {"kas", list(get_select_field_kas(), "kas"), 8},
      {"biaya", list(get_select_field_biaya(), "biaya"), 6},
      {"cabang", list(get_select_field_cabang(), "cabang"), 7},
      {"room", list(get_select_field_room(), "room"), 10},
      {"provinsi", list(get_select_field_provinsi(), "data_provinsi"), 2},
      {"kota", list(get_select_field_kota(), "data_kota"), 5},
      {"kecamatan", list(get_select_field_kecamatan(), "data_kecamatan"), 4},
      {"karyawan", list(get_select_field_karyawan(), "karyawan"), 4},
      {"sn", list(get_select_field_sn(), "serialnumber"), web ? 13u : 12u},
  };
}

// One combination to test; an empty cabang means that no branch is configured.
struct Setting {
  std::string mode;
  std::string cabang;
  bool switches;  // per-branch prices and every schema flag
};

// Every connection mode, with and without a configured branch, switches on and off.
std::vector<Setting> settings() {
  // Four modes, two branches and two switch positions give 16 settings; with 14 statements each,
  // the test below checks 224 combinations.
  std::vector<Setting> v;
  for (const char* mode : {"web", "p2p", "mysql4", "mysql5"})
    for (const char* cabang : {"C1", ""})
      for (bool on : {true, false}) v.push_back({mode, cabang, on});
  return v;
}

// Assigns all five flags whether the switches are on or off, so nothing carries over from the
// setting before. It does not put the old values back.
void apply(const Setting& s) {
  harga_beli_beda_cabang = harga_jual_beda_cabang = s.switches;
  schema_price_level4 = schema_customer_address2 = schema_serial_size_colour = s.switches;
}

class Columns : public ::testing::Test {
 protected:
  // Runs once for the whole suite, not before each test. The tests share these rows and may only
  // read them; one that wrote would change what later tests see.
  static void SetUpTestSuite() { vrtest::fresh_database(kSeed); }
};

}  // namespace

TEST_F(Columns, EveryListYieldsItsRecordsCellCountAndServesAsDerivedTable) {
  for (const auto& s : settings()) {
    // Declared inside the loop, so each setting gets its own guard, which ends before the next one
    // begins.
    vrtest::ModeGuard mode(s.mode, s.cabang);
    apply(s);
    for (const auto& st : statements(s.mode == "web")) {
      SCOPED_TRACE(s.mode + " cabang=" + s.cabang + (s.switches ? " switches on: " : ": ") + st.name);
      vrtest::Rows rows;
      ASSERT_NO_THROW(rows = vrtest::query_sql(st.sql));
      // Without a row there is no width to measure and rows[0] would be out of range, so kSeed
      // needs a row in each listed table.
      ASSERT_FALSE(rows.empty());
      EXPECT_EQ(rows[0].size(), st.cells);
      // Later statements read these through "(...) as vir": no two columns may share a name.
      EXPECT_NO_THROW(vrtest::query_sql("select count(*) from (" + without_found_rows(st.sql) + ") as vir"));
    }
  }
}

TEST_F(Columns, ItemPricesFollowTheBranchOnlyWhereTheyShould) {
  struct Case { const char* mode; const char* cabang; const char* kind; bool switches; double hpp, toko, partai, lain; };
  // A branch price replaces the item's own price column by column, and only when it is not 0. For
  // C4 the stored row is 0, 1650, 0, so hpp stays 1000, the shop price becomes 1650 and the
  // wholesale price stays 1400. The last price is 1300 throughout, since the branch rows give no
  // value for it.
  const Case cases[] = {
      {"web", "C1", "BARANG", true, 900, 1600, 1450, 1300},
      {"web", "C'2", "BARANG", true, 800, 1700, 1550, 1300},  // quote in the branch code
      {"web", "C1", "PAKET", true, 900, 1500, 1400, 1300},    // sale prices stay with the item
      {"web", "C1", "BARANG", false, 1000, 1500, 1400, 1300},
      {"web", "", "BARANG", true, 1000, 1500, 1400, 1300},    // no branch configured: nothing joined
      {"web", "C3", "BARANG", true, 1000, 1500, 1400, 1300},  // the branch keeps no price: the item's own
      {"web", "C4", "BARANG", true, 1000, 1650, 1400, 1300},  // what its row leaves 0 is the item's own
      {"mysql5", "C1", "BARANG", true, 1000, 1500, 1400, 1300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.cabang + " " + c.kind + (c.switches ? " on" : " off"));
    vrtest::ModeGuard mode(c.mode, c.cabang);
    harga_beli_beda_cabang = harga_jual_beda_cabang = c.switches;
    const auto rows = vrtest::query_sql(select_query_barang(c.cabang, c.kind));
    // B1 has three branch rows, so a join that did not narrow to one branch would return the item
    // several times.
    ASSERT_EQ(rows.size(), 1u);
    const Barang b = Barang::fromList(as_reply_row(rows[0]), {}, "SEMUA", nullptr, {}, "", "", {});
    EXPECT_DOUBLE_EQ(b.hpp, c.hpp);
    EXPECT_DOUBLE_EQ(b.harga_toko, c.toko);
    EXPECT_DOUBLE_EQ(b.harga_partai, c.partai);
    EXPECT_DOUBLE_EQ(b.harga_lain, c.lain);
  }
}

TEST_F(Columns, RowsDecodeIntoTheirRecords) {
  vrtest::ModeGuard mode("mysql5");
  Barang b = Barang::fromList(as_reply_row(vrtest::query_sql(select_query_barang("", "BARANG"))[0]), {}, "SEMUA",
                              nullptr, {}, "", "", {});
  EXPECT_EQ(b.kode, "B1");
  EXPECT_EQ(b.nama_supplier, "Sumber Jaya");
  EXPECT_DOUBLE_EQ(b.toko, 12.5);
  EXPECT_EQ(b.satuan2, "DUS");
  EXPECT_DOUBLE_EQ(b.isi2, 24);
  EXPECT_EQ(b.tgl_terakhir, "2024-01-05");
  EXPECT_EQ(b.expired, "");
  EXPECT_TRUE(b.nol_price);
  EXPECT_DOUBLE_EQ(b.harga_toko4, 30000);
  EXPECT_EQ(b.gambar2, "b.jpg");

  // Builds and runs the statement anew at each call, so the second call sees the flag that is
  // changed in between.
  auto customer = [] {
    return Pelanggan::fromList(as_reply_row(vrtest::query_sql("select " + get_select_field_pelanggan(Konteks::sekarang()) +
                                                              " from pelanggan" + sql_join_pelanggan())[0]),
                               {"P1"});
  };
  EXPECT_EQ(customer().alamat2, "");  // the database may lack the column until its schema label is recorded
  // With the flag on, the list reads the stored second address line, and alamat_lengkap joins both
  // lines with a line break.
  schema_customer_address2 = true;
  const auto pelanggan = customer();
  EXPECT_EQ(pelanggan.alamat_lengkap, "Jl. Mawar\nBlok B");
  EXPECT_EQ(pelanggan.nama_sales, "Budi");
  EXPECT_EQ(pelanggan.nama_area, "Jawa Timur");
  EXPECT_EQ(pelanggan.nama_kota, "Malang");
  EXPECT_EQ(pelanggan.nama_rayon, "Klojen");
  EXPECT_EQ(pelanggan.tgl_lahir, "1990-02-03");
  EXPECT_DOUBLE_EQ(pelanggan.saldo_piutang, 250000);
  // True because P1 is in the list of codes handed to fromList.
  EXPECT_TRUE(pelanggan.selected);

  const auto jual = Penjualan::fromList(as_reply_row(vrtest::query_sql(get_select_query_penjualan(Konteks::sekarang()))[0]));
  // The due date is the sale date plus jt days: 2024-03-01 and 7 give 2024-03-08.
  EXPECT_EQ(jual.tanggal_jt, "2024-03-08");
  // The paid part is the total less what is still owed: 100000 - 40000 = 60000.
  EXPECT_DOUBLE_EQ(jual.bayar, 60000);
  EXPECT_EQ(jual.sales, "SL1");
  EXPECT_DOUBLE_EQ(jual.card_rupiah, 5000);
  EXPECT_EQ(jual.lokasi_cabang, "");  // outside "web" the branch and shipping columns stay empty
  EXPECT_EQ(jual.courier, "");
}

TEST_F(Columns, WebModeSalesAndSerialsCarryTheirBranch) {
  vrtest::ModeGuard mode("web", "C1");
  const auto jual = Penjualan::fromList(as_reply_row(vrtest::query_sql(get_select_query_penjualan(Konteks::sekarang()))[0]));
  EXPECT_EQ(jual.lokasi_cabang, "C1");
  EXPECT_EQ(jual.courier, "jne");
  // Must be set before the serial list is built on the next line, because the size and colour
  // columns depend on it.
  schema_serial_size_colour = true;
  const auto sn = SerialNumber::fromList(
      as_reply_row(vrtest::query_sql("select " + get_select_field_sn() + " from serialnumber")[0]), {});
  EXPECT_EQ(sn.ukuran, "L");
  EXPECT_EQ(sn.warna, "Merah");
  EXPECT_EQ(sn.kd_cabang, "C1");
}

// The branch and courier columns exist only in the web gateway's database; elsewhere their
// placeholders keep the later cells in place, and the delivery address, receipt number,
// salesperson, agent and card amount stay real (every mode's sale writes them).
TEST_F(Columns, SalesShippingCellsOnlyOnTheWeb) {
  // Zero-based cell positions with the seeded values. They follow the column order of the sales
  // list, so inserting a column before one of them shifts these numbers.
  const std::vector<std::pair<size_t, std::string>> shipping = {
      {27, "C1"},  {28, "Jl. Kirim 5"}, {29, "jne"},    {30, "501"},    {31, "255"},
      {32, "11"},  {33, "RESI1"},       {35, "Klojen"}, {36, "Malang"}, {37, "Jawa Timur"}};
  for (const char* m : {"web", "p2p", "mysql4", "mysql5"}) {
    SCOPED_TRACE(m);
    vrtest::ModeGuard mode(m, "C1");
    const auto rows = vrtest::query_sql(get_select_query_penjualan(Konteks::sekarang()) + " where penjualan.kode<>'' ");
    ASSERT_EQ(rows.size(), 1u);
    // Stops here if the width is wrong, before cells up to 37 are indexed below.
    ASSERT_EQ(rows[0].size(), 41u);
    // Compared as a std::string, since == on two char pointers would compare addresses.
    const bool web = std::string(m) == "web";
    // The whole || chain is the condition of the ?:. In "p2p", cell 29 must be empty instead of
    // "jne", while cell 28 still holds "Jl. Kirim 5".
    for (const auto& [cell, value] : shipping)
      EXPECT_EQ(rows[0][cell], web || cell == 28 || cell == 33 ? value : "") << "cell " << cell;
    const auto jual = Penjualan::fromList(as_reply_row(rows[0]));
    EXPECT_EQ(jual.sales, "SL1");
    EXPECT_EQ(jual.agen, "AG1");
    EXPECT_DOUBLE_EQ(jual.card_rupiah, 5000);
  }
}

namespace relaytest {

// Does not use the database that Columns prepares; its test loads kSeed itself through start().
class ColumnsThroughRelay : public RelayTest {};

// The item statement through the relay's mysql4 cells ("12.50" arrives as "12.5").
TEST_F(ColumnsThroughRelay, ItemRowFromTheRelayReply) {
  start(Variant::Mysql4, kSeed);
  vrtest::ModeGuard mode("mysql4");
  // The label "barang" given to q() is the key under which the reply carries the rows.
  const json reply = json::parse(ask(q(select_query_barang("", "BARANG") + "  where barang.kode<>''", "barang")));
  // Checked before row 0 is read, because indexing a const JSON array past its end is undefined.
  ASSERT_EQ(reply["barang"]["data"].size(), 1u);
  const json& row = reply["barang"]["data"][0];
  ASSERT_EQ(row.size(), 68u);
  // The relay's row is already JSON, so it goes to fromList without as_reply_row, which shows that
  // the decoder accepts the relay's own cell format.
  const Barang b = Barang::fromList(row, {}, "SEMUA", nullptr, {}, "", "", {});
  EXPECT_EQ(b.kode, "B1");
  EXPECT_DOUBLE_EQ(b.toko, 12.5);
  EXPECT_DOUBLE_EQ(b.harga_toko, 1500);
  EXPECT_DOUBLE_EQ(b.isi2, 24);
  EXPECT_EQ(b.tgl_terakhir, "2024-01-05");
  EXPECT_TRUE(b.nol_price);
}

}  // namespace relaytest
