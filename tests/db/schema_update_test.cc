// The schema script at sign-in, run block by block through the gateway.
#include <set>
#include <tuple>

#include "gateway_fixture.h"
#include "global/database/update_database.h"

namespace gatewaytest {
namespace {

// A database from before the labels: none recorded, none of the columns, indexes or tables
// the script adds.
const char* kOldDatabase =
    "delete from update_database;"
    "alter table serialnumber drop column ukuran, drop column warna;"
    "alter table barang modify hpp DECIMAL(15,2) NOT NULL DEFAULT 0;"
    "drop table faktur_terakhir_all;"
    "alter table biaya drop column keterangan;"
    "alter table supplier drop index kdgrouphrg;"
    "alter table pelanggan drop index kdgrouphrg, drop column lokasi;"
    "alter table hrgpergroup drop index kodebarang;"
    "alter table penjualan drop column tipe_diskon;"
    "alter table itempenjualan drop column tipe_diskon;"
    "alter table penjualan drop index tanggal_jumlah_piutang;"
    // a row per sale, the rows of a day all rewritten by each new sale
    "alter table faktur_terakhir drop index tanggal_hari, add index tanggal (tanggal);"
    "alter table penjualan drop column stok_cabang;alter table pembelian drop column stok_cabang;"
    "alter table mutasibarang drop column stok_cabang;drop table nomor_terakhir;drop table nomor_tersimpan;"
    "alter table request drop column stasiun;alter table request_faktur_penjualan drop column stasiun;"
    "alter table itemmutasi drop index kode_barang;alter table stok_di_cabang drop index kd_cabang;"
    "alter table penjualan drop index jasakirim;alter table pembelian drop index jasakirim;"
    "alter table room drop index no_faktur;"
    // the lines' cost as their quantity times their unit's, and the lines' index without it
    "alter table itempenjualan drop index kode, drop column modal, add index kode (kode);"
    "insert into penjualan (kode, tanggal) values ('PJ-LAMA', '2026-01-02');"
    "insert into itempenjualan (kode, kode_barang, isi, qty, qty_terima, hpp) values ('PJ-LAMA', 'B1', 12, 3, 3, "
    "1000.25), ('PJ-LAMA', 'B2', 1, 1, 1, 0);"
    // the sums' indexes without the term; one of them missing altogether
    "alter table penjualan drop index tanggal_jumlah, add index tanggal_jumlah (tanggal, jumlah), drop index pelanggan_jumlah;"
    "alter table pembelian drop index tanggal_kode, add index tanggal_kode (tanggal, kode, supplier, jumlah, tax, biayakirim);"
    "insert into faktur_terakhir (faktur, tanggal) values ('PJT-010126001', '2026-01-01'), "
    "('PJT-010126002', '2026-01-01'), ('PJT-020126007', '2026-01-02'), ('PJT-020126007', '2026-01-02')";

// Runs the schema script against a real test database and looks at what it left behind. A test
// first calls `start` with a mode and the SQL that ages the database, then `run_script` with the
// labels it claims are already applied, and then compares `tercatat` and the tables themselves
// with `every_label`.
class SchemaUpdate : public GatewayTest {
 protected:
  // The reply of the blocks due after `versions`; `tercatat` gets the labels recorded.
  std::string run_script(const std::vector<std::string>& versions) {
    const std::string script = update_data(versions);
    // Nothing due gives "" rather than "OK", so a test that expects "OK" also proves that there
    // was a script to run.
    if (script.empty()) return "";
    return wait_reply([&](auto done) {
      jalankan_update_data(script, [this, done](const Reply& r, const std::vector<std::string>& t) {
        // Filled before `done` hands over the reply, so the labels are in place when `run_script`
        // returns. Each run replaces the set of the one before.
        tercatat = std::set<std::string>(t.begin(), t.end());
        done(r);
      });
    });
  }
  // Read from the table itself, independently of `tercatat`, which holds what the runner reported.
  // As a set it tells which labels are there, not how many rows each has.
  static std::set<std::string> labels() {
    std::set<std::string> out;
    for (const auto& row : vrtest::query_sql("select version from update_database")) out.insert(row.at(0));
    return out;
  }
  // The count as text, "1" or "0". A missing table also gives "0" instead of a query error.
  static std::string has_column(const std::string& table, const std::string& column) {
    return vrtest::query_value("select count(*) from information_schema.columns where table_schema='toko_1_3' and table_name='" +
                               table + "' and column_name='" + column + "'");
  }
  static std::string has_index(const std::string& table, const std::string& index) {
    // The statistics view has a row for each column of an index, so without `distinct` an index
    // over three columns would count as 3.
    return vrtest::query_value("select count(distinct index_name) from information_schema.statistics where "
                               "table_schema='toko_1_3' and table_name='" + table + "' and index_name='" + index + "'");
  }
  // the label of every block
  const std::set<std::string> every_label = [] {
    std::set<std::string> out;
    // Taken from the block list itself, so a newly added block is expected by these tests without
    // a change here.
    for (const BlokUpdate& b : blok_update()) out.insert(b.label);
    return out;
  }();
  // Stays as it was when `run_script` finds nothing due, since the callback does not run then.
  std::set<std::string> tercatat;
};

TEST_F(SchemaUpdate, OldDatabaseGetsEveryBlock) {
  start("web", kOldDatabase);
  EXPECT_EQ(run_script({}), "OK");
  EXPECT_EQ(labels(), every_label);
  EXPECT_EQ(tercatat, every_label);
  // The first entry spells out `std::pair` because the type of the whole list is deduced from it;
  // keep that on whichever entry comes first.
  for (auto [table, column] : {std::pair{"serialnumber", "ukuran"}, {"serialnumber", "warna"}, {"biaya", "keterangan"},
                              {"pelanggan", "lokasi"}, {"faktur_terakhir_all", "tabel"}, {"nomor_terakhir", "nomor"}, {"nomor_tersimpan", "nomor"}, {"penjualan", "tipe_diskon"},
                              {"itempenjualan", "tipe_diskon"}, {"penjualan", "stok_cabang"}, {"pembelian", "stok_cabang"},
                              {"mutasibarang", "stok_cabang"}, {"request", "stasiun"}, {"request_faktur_penjualan", "stasiun"},
                              {"itempenjualan", "modal"}})
    EXPECT_EQ(has_column(table, column), "1") << table << "." << column;
  // Presence by name is enough for these. Indexes that keep their name but change their columns
  // need the check of the next loop.
  for (auto [table, index] : {std::pair{"supplier", "kdgrouphrg"}, {"pelanggan", "kdgrouphrg"}, {"hrgpergroup", "kodebarang"},
                              {"faktur_terakhir", "tanggal_hari"}, {"penjualan", "tanggal_jumlah_piutang"},
                              {"request", "stasiun"}, {"request_faktur_penjualan", "stasiun"},
                              {"itemmutasi", "kode_barang"}, {"stok_di_cabang", "kd_cabang"},
                              {"penjualan", "jasakirim"}, {"pembelian", "jasakirim"}, {"room", "no_faktur"}})
    EXPECT_EQ(has_index(table, index), "1") << table << " " << index;
  // An old `tanggal_jumlah` over (tanggal, jumlah) would already satisfy `has_index`, so the
  // columns are compared in index order. `pelanggan_jumlah` was dropped outright and has to be
  // created.
  for (auto [table, index, kolom] : {std::tuple{"penjualan", "tanggal_jumlah", "tanggal,jumlah,jt"},
                                     {"penjualan", "pelanggan_jumlah", "pelanggan,jumlah,jt"},
                                     {"pembelian", "tanggal_kode", "tanggal,kode,supplier,jumlah,tax,biayakirim,jt"}})
    EXPECT_EQ(vrtest::query_value(std::string("select group_concat(column_name order by seq_in_index) from "
                                              "information_schema.statistics where table_schema='toko_1_3' and "
                                              "table_name='") + table + "' and index_name='" + index + "'"),
              kolom)
        << table << " " << index;
  // a line stored before costs its quantity times its unit's cost, as the reports counted it
  EXPECT_EQ(vrtest::query_sql("select kode_barang, modal from itempenjualan order by kode_barang"),
            (vrtest::Rows{{"B1", "3000.75"}, {"B2", "0.00"}}));
  // The old index of this name covered `kode` alone, so its name proves nothing here either.
  EXPECT_EQ(vrtest::query_value("select group_concat(column_name order by seq_in_index) from information_schema.statistics "
                                "where table_schema='toko_1_3' and table_name='itempenjualan' and index_name='kode'"),
            "kode,kode_barang,satuan,harga,qty_terima,modal,detail_disc_global,diskon_rupiah,detail_tax,nama_barang,qty");
  // Four rows shrink to one per day: of 001 and 002 on the first day the higher number stays, and
  // the 007 stored twice on the second day stays once.
  EXPECT_EQ(vrtest::query_sql("select faktur, tanggal from faktur_terakhir order by tanggal"),
            (vrtest::Rows{{"PJT-010126002", "2026-01-01"}, {"PJT-020126007", "2026-01-02"}}));
  // The old database has this column as NOT NULL, so "YES" can come only from the script.
  EXPECT_EQ(vrtest::query_value("select is_nullable from information_schema.columns where table_schema='toko_1_3' "
                                "and table_name='barang' and column_name='hpp'"),
            "YES");
  // the next sign-in finds nothing to do
  EXPECT_EQ(update_data(std::vector<std::string>(every_label.begin(), every_label.end())), "");
}

TEST_F(SchemaUpdate, ChangesAlreadyPresentCountAsApplied) {
  // every change is there, only the labels are missing
  start("mysql5", "delete from update_database");
  // With no labels passed every block is due, so each must accept finding its column, index or
  // table already there.
  EXPECT_EQ(run_script({}), "OK");
  EXPECT_EQ(labels(), every_label);
}

TEST_F(SchemaUpdate, FullyUpdatedDatabaseRunsNothing) {
  start("mysql4");
  const std::set<std::string> fresh = labels();  // db/schema.sql records every block
  // Passes what the database recorded, not `every_label`: a block added to the list but not to the
  // schema file's records leaves a script here and fails the test.
  EXPECT_EQ(update_data(std::vector<std::string>(fresh.begin(), fresh.end())), "");
}

// The extra SQL begins with a semicolon because `kOldDatabase` ends without one.
TEST_F(SchemaUpdate, FailingBlockIsNotRecorded) {
  // half of the serial block is there; the cost-type table is missing altogether
  start("web", std::string(kOldDatabase) + ";alter table serialnumber add ukuran VARCHAR(50) NULL after jenistrx;"
                                           "drop table biaya");
  const std::string reply = run_script({});
  EXPECT_NE(reply, "OK");
  EXPECT_NE(reply.find("biaya"), std::string::npos) << reply;
  // One failing block must not hold back the others: all labels but this one are expected, both in
  // the table and in the runner's report.
  std::set<std::string> but_biaya = every_label;
  but_biaya.erase("update-18");
  EXPECT_EQ(labels(), but_biaya);
  EXPECT_EQ(tercatat, but_biaya);
  // `ukuran` was already there, so the serial block had to skip that half and still add `warna`.
  EXPECT_EQ(has_column("serialnumber", "warna"), "1");
  // once the table is back, the next sign-in applies the block that failed
  vrtest::exec_sql("create table biaya (kode varchar(50) not null primary key, nama varchar(150) default '')");
  // Only three labels are passed, fewer than the table holds, so blocks applied in the first run
  // are due again and must go through a second time.
  EXPECT_EQ(run_script({"Zov-Lin-SP5-127", "Zov-Lin-SP5-131", "Zov-Lin-SP5-131-MINOR"}), "OK");
  EXPECT_EQ(labels(), every_label);
  // The table was recreated without this column, so it comes from the retried block.
  EXPECT_EQ(has_column("biaya", "keterangan"), "1");
}

}  // namespace
}  // namespace gatewaytest
