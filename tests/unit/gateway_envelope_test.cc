// Envelopes as they leave the program, and the schema script that the login runs.
#include <gtest/gtest.h>

#include "global/config.h"
#include "global/database/update_database.h"
#include "global/login_values.h"
#include "global/server.h"

namespace {

// Sets the globals that the envelope builders read, with quotes and a backslash in the values so
// that escaping is exercised. The destructor empties them instead of putting earlier values back,
// so a test that needs other settings has to make them itself.
struct ConfigGuard {
  ConfigGuard(const std::string& mode) {
    jenisserver = mode;
    kode_api = "k\"1";
    username_program = "kasir";
    password_program = "p\\w\"";
  }
  ~ConfigGuard() { jenisserver = kode_api = username_program = password_program = ""; }
};

TEST(GatewayEnvelope, BuiltByteForByte) {
  ConfigGuard cfg("mysql5");
  // One statement with everything that escaping has to handle: a letter outside ASCII, SQL's own
  // backslashes, double quotes, CR LF and a tab.
  const std::string batch = "insert into kas (nama) values ('Zoë \\'A\\' \"B\"\r\nC\t')";
  // A query envelope carries the API key but no user name or password, although both are set here;
  // the web modes add them later through with_web_credentials.
  EXPECT_EQ(query_envelope("select 1;SELECT KODE PENJUALAN BARU", "temp;kodebaru"),
            R"({"api":"k\"1","perintah":"select 1;SELECT KODE PENJUALAN BARU","tabel":"temp;kodebaru"})");
  // The backslash of SQL's \' is itself doubled, so that the database still receives \' once the
  // JSON is decoded. CR, LF and tab turn into their short escapes, while ë stays as its UTF-8
  // bytes.
  EXPECT_EQ(execute_envelope(batch),
            "{\"mode\":\"execute\",\"api\":\"k\\\"1\",\"username\":\"kasir\",\"password\":\"p\\\\w\\\"\","
            "\"perintah\":\"insert into kas (nama) values ('Zoë \\\\'A\\\\' \\\"B\\\"\\r\\nC\\t')\"}");
  // invalid UTF-8 is replaced rather than failing the request
  EXPECT_EQ(json_text_object({{"a", std::string("x\xff")}}), "{\"a\":\"x\xEF\xBF\xBD\"}");
}

TEST(GatewayEnvelope, WebModesPutCredentialsInFrontOfApi) {
  ConfigGuard cfg("web");
  // Ends in a comma because it is placed between the opening brace and the "api" member.
  const std::string creds = R"("mode":"query","username":"kasir","password":"p\\w\"",)";
  const std::string query = query_envelope("select 1", "a");
  // substr(1) drops the envelope's own brace, which the expected text writes again before the
  // credentials.
  EXPECT_EQ(with_web_credentials(query), "{" + creds + query.substr(1));
  const std::string execute = execute_envelope("delete from kas");
  // An execute envelope already starts with its mode and holds the user name and password after
  // the key, so it must pass unchanged; inserting again would give those members twice.
  EXPECT_EQ(with_web_credentials(execute), execute);
  const std::string no_api = R"({"mode":"query","username":"u","password":"p","perintah":"select 1","tabel":"x"})";
  // With no "api" member there is no place to insert at, and the text comes back as it was.
  EXPECT_EQ(with_web_credentials(no_api), no_api);
  // an "api" inside a value is escaped and therefore never matches
  const std::string inner = query_envelope("select '{\"api\"'", "a");
  // The credentials go in once, at the front, and the value in the statement is left alone.
  EXPECT_EQ(with_web_credentials(inner), "{" + creds + inner.substr(1));
}

// update_data gets the labels a database has already recorded and returns the statements for the
// blocks it lacks, as one script. Each block begins with ";" and ends by recording its own label,
// so blocks can be joined in order after "select 1", and a recorded block is left out the next
// time.
TEST(SchemaScript, BlocksDependOnLabelsAndMode) {
  // This block and b18 are expected in mysql5 with no labels but not in p2p with no labels, so the
  // mode decides about them as well as the label.
  const std::string b127 =
      ";ALTER TABLE `serialnumber` ADD `ukuran` VARCHAR(50)  NULL  DEFAULT NULL  AFTER `jenistrx`"
      ";ALTER TABLE `serialnumber` ADD `warna` VARCHAR(50)  NULL  DEFAULT NULL  AFTER `ukuran`"
      ";ALTER TABLE `barang` CHANGE `hpp` `hpp` DECIMAL(15,2)  NULL  DEFAULT 0.00"
      ";ALTER TABLE `barang` CHANGE `harga_toko` `harga_toko` DECIMAL(15,2)  NULL  DEFAULT 0.00"
      ";ALTER TABLE `barang` CHANGE `harga_partai` `harga_partai` DECIMAL(15,2)  NULL  DEFAULT 0.00"
      ";ALTER TABLE `barang` CHANGE `harga_cabang` `harga_cabang` DECIMAL(15,2)  NULL  DEFAULT 0.00"
      ";ALTER TABLE `barang` CHANGE `harga_lain` `harga_lain` DECIMAL(15,2)  NULL  DEFAULT 0.00"
      ";ALTER TABLE `barang` CHANGE `toko` `toko` DECIMAL(15,2)  NULL  DEFAULT 0.00"
      ";CREATE TABLE `faktur_terakhir_all` (kode DECIMAL(20,0),tabel  VARCHAR(50))"
      ";insert into update_database (version)values('Zov-Lin-SP5-127')";
  const std::string b18 =
      ";ALTER TABLE `biaya` ADD `keterangan` VARCHAR(200) DEFAULT ''"
      ";insert into update_database (version)values('update-18')";
  const std::string b131 =
      ";ALTER TABLE `supplier` ADD INDEX `kdgrouphrg` (`kdgrouphrg`)"
      ";ALTER TABLE `pelanggan` ADD INDEX `kdgrouphrg` (`kdgrouphrg`)"
      ";ALTER TABLE `hrgpergroup` ADD INDEX `kodebarang` (`kodebarang`)"
      ";insert into update_database (version)values('Zov-Lin-SP5-131')";
  // Has a label of its own, apart from b131: the web case below records Zov-Lin-SP5-131 and still
  // expects this block.
  const std::string b131m =
      ";ALTER TABLE `pelanggan` ADD `lokasi` VARCHAR(50)"
      ";insert into update_database (version)values('Zov-Lin-SP5-131-MINOR')";
  // The delete has to come before the unique index, which could not be built over repeated dates.
  // It removes a row when another with the same date has a higher id: of ids 3, 5 and 9 on one
  // day, only 9 stays.
  const std::string bnx =
      ";delete f1 from faktur_terakhir f1 join faktur_terakhir f2 on f2.tanggal=f1.tanggal and f2.id>f1.id"
      ";ALTER TABLE `faktur_terakhir` ADD UNIQUE INDEX `tanggal_hari` (`tanggal`)"
      ";insert into update_database (version)values('nx-faktur-terakhir-per-hari')";
  // The tail shared by the longer scripts, with several labels in it. Its order matters: `modal`
  // is added to itempenjualan, then filled, and only then named in the rebuilt index `kode`. The
  // fill is limited to rows with modal 0 and hpp not 0, so a row of 3 at 1,000.50 gets 3,001.50
  // and rows that already hold a value are left alone.
  const std::string brm =
      ";ALTER TABLE `penjualan` ADD INDEX `kode_kas` (`kode_kas`)"
      ";ALTER TABLE `pembelian` ADD INDEX `kode_kas` (`kode_kas`), ADD INDEX `operator` (`operator`)"
      ";ALTER TABLE `hutang` ADD INDEX `kode_kas` (`kode_kas`), ADD INDEX `operator` (`operator`)"
      ";ALTER TABLE `piutang` ADD INDEX `kode_kas` (`kode_kas`), ADD INDEX `operator` (`operator`)"
      ";ALTER TABLE `mutasikas` ADD INDEX `kredit` (`kredit`), ADD INDEX `debet` (`debet`), ADD INDEX `operator` (`operator`)"
      ";ALTER TABLE `pemasukan` ADD INDEX `lokasi_cabang` (`lokasi_cabang`), ADD INDEX `operator` (`operator`)"
      ";ALTER TABLE `pengeluaran` ADD INDEX `kode_kas` (`kode_kas`), ADD INDEX `operator` (`operator`)"
      ";ALTER TABLE `mutasibarang` ADD INDEX `lokasi_cabang_dari` (`lokasi_cabang_dari`), ADD INDEX `lokasi_cabang_ke` (`lokasi_cabang_ke`), ADD INDEX `operator` (`operator`)"
      ";ALTER TABLE `itemmutasi` ADD INDEX `kode_barang` (`kode_barang`)"
      ";ALTER TABLE `itempenjualan_paket` ADD INDEX `kode_barang` (`kode_barang`)"
      ";ALTER TABLE `stok_di_cabang` ADD INDEX `kd_cabang` (`kd_cabang`)"
      ";ALTER TABLE `item_mutasi_serial` ADD INDEX `kd_barang_nomor_seri` (`kd_barang`, `nomor_seri`)"
      ";insert into update_database (version)values('nx-indeks-rujukan-master')"
      ";ALTER TABLE `penjualan` ADD INDEX `jasakirim` (`jasakirim`)"
      ";ALTER TABLE `pembelian` ADD INDEX `jasakirim` (`jasakirim`)"
      ";insert into update_database (version)values('nx-indeks-jasakirim')"
      ";CREATE TABLE `nomor_tersimpan` (`seri` VARCHAR(64) NOT NULL, `nomor` BIGINT UNSIGNED NOT NULL, "
      "PRIMARY KEY (`seri`, `nomor`)) ENGINE=InnoDB"
      ";insert into update_database (version)values('nx-nomor-tersimpan')"
      ";ALTER TABLE `room` ADD INDEX `no_faktur` (`no_faktur`)"
      ";insert into update_database (version)values('nx-indeks-room-faktur')"
      ";ALTER TABLE `itempenjualan` ADD `modal` DECIMAL(15,2) DEFAULT 0 AFTER `hpp`"
      ";update itempenjualan set modal=round(qty_terima*hpp,2) where modal=0 and hpp<>0"
      ";insert into update_database (version)values('nx-modal-baris')"
      ";ALTER TABLE `itempenjualan` DROP INDEX `kode`, ADD INDEX `kode` (`kode`, `kode_barang`, `satuan`, `harga`, "
      "`qty_terima`, `modal`, `detail_disc_global`, `diskon_rupiah`, `detail_tax`, `nama_barang`, `qty`)"
      ";insert into update_database (version)values('nx-indeks-modal-baris')"
      ";ALTER TABLE `penjualan` DROP INDEX IF EXISTS `tanggal_jumlah`, ADD INDEX `tanggal_jumlah` (`tanggal`, `jumlah`, "
      "`jt`), DROP INDEX IF EXISTS `pelanggan_jumlah`, ADD INDEX `pelanggan_jumlah` (`pelanggan`, `jumlah`, `jt`)"
      ";ALTER TABLE `pembelian` DROP INDEX IF EXISTS `tanggal_kode`, ADD INDEX `tanggal_kode` (`tanggal`, `kode`, "
      "`supplier`, `jumlah`, `tax`, `biayakirim`, `jt`)"
      ";insert into update_database (version)values('nx-indeks-jt-saldo-awal')";
  // From here on each string ends with the one before it, so a single name stands for its own
  // blocks plus all the later ones in the script. A block added at the end of brm therefore
  // reaches every expectation built on it.
  const std::string bst =
      ";ALTER TABLE `request` ADD `stasiun` VARCHAR(100) NULL DEFAULT NULL"
      ";ALTER TABLE `request` ADD INDEX `stasiun` (`stasiun`)"
      ";ALTER TABLE `request_faktur_penjualan` ADD `stasiun` VARCHAR(100) NULL DEFAULT NULL"
      ";ALTER TABLE `request_faktur_penjualan` ADD INDEX `stasiun` (`stasiun`)"
      ";insert into update_database (version)values('nx-stasiun-request')" + brm;
  // Holds two labels, for the stok_cabang columns and for nomor_terakhir, ahead of the station
  // columns and the tail.
  const std::string bstok =
      ";ALTER TABLE `penjualan` ADD `stok_cabang` VARCHAR(5) NULL DEFAULT NULL"
      ";ALTER TABLE `pembelian` ADD `stok_cabang` VARCHAR(5) NULL DEFAULT NULL"
      ";ALTER TABLE `mutasibarang` ADD `stok_cabang` VARCHAR(5) NULL DEFAULT NULL"
      ";insert into update_database (version)values('nx-stok-cabang-dokumen')"
      ";CREATE TABLE `nomor_terakhir` (`seri` VARCHAR(64) NOT NULL, `tanggal` DATE NULL DEFAULT NULL, "
      "`nomor` BIGINT UNSIGNED NOT NULL DEFAULT 0, PRIMARY KEY (`seri`)) ENGINE=InnoDB"
      ";insert into update_database (version)values('nx-nomor-terakhir')" + bst;
  const std::string btd =
      ";ALTER TABLE `penjualan` ADD `tipe_diskon` VARCHAR(10) DEFAULT ''"
      ";ALTER TABLE `itempenjualan` ADD `tipe_diskon` VARCHAR(10) DEFAULT ''"
      ";insert into update_database (version)values('nx-tipe-diskon')"
      ";ALTER TABLE `penjualan` ADD INDEX `tanggal_jumlah_piutang` (`tanggal`, `jumlah`, `piutang`)"
      ";insert into update_database (version)values('nx-indeks-daftar-penjualan')" +
      bstok;
  // The same as btd without the tipe_diskon block, for a database that has recorded nx-tipe-diskon
  // but not the index that follows it.
  const std::string bix =
      ";ALTER TABLE `penjualan` ADD INDEX `tanggal_jumlah_piutang` (`tanggal`, `jumlah`, `piutang`)"
      ";insert into update_database (version)values('nx-indeks-daftar-penjualan')" +
      bstok;
  // Every label that update_data looks for in these cases; with all of them recorded the script is
  // empty, without even "select 1". The labels ending in 125 and 126 have no statements in the
  // scripts here and show only in the flags. A new block needs its label added here too.
  const std::vector<std::string> all = {"Zov-Lin-SP5-125",        "Zov-Lin-SP5-126",
                                        "Zov-Lin-SP5-127",        "update-18",
                                        "Zov-Lin-SP5-131",        "Zov-Lin-SP5-131-MINOR",
                                        "nx-faktur-terakhir-per-hari", "nx-tipe-diskon",
                                        "nx-indeks-daftar-penjualan",  "nx-stok-cabang-dokumen",
                                        "nx-nomor-terakhir",           "nx-stasiun-request",
                                        "nx-indeks-rujukan-master",    "nx-indeks-jasakirim",
                                        "nx-nomor-tersimpan",          "nx-indeks-room-faktur",
                                        "nx-modal-baris",              "nx-indeks-modal-baris",
                                        "nx-indeks-jt-saldo-awal"};
  struct Case {
    std::string mode;
    std::vector<std::string> versions;
    std::string script;
    // Whether the labels ending in 125, 126 and 127 were among those given. They are independent:
    // the web case has 126 without 125 or 127.
    bool flag125, flag126, flag127;
  };
  // The later p2p cases record more and more labels, so their scripts shrink to ever shorter
  // tails: bix, bstok, bst, brm. The p2p case that holds the 127 label shows that its flag follows
  // the label even in a mode that doesn't run the block.
  const Case cases[] = {
      {"mysql5", all, "", true, true, true},
      {"p2p", {}, "select 1" + b131 + b131m + bnx + btd, false, false, false},
      {"mysql5", {}, "select 1" + b127 + b18 + b131 + b131m + bnx + btd, false, false, false},
      {"web", {"Zov-Lin-SP5-126", "update-18", "Zov-Lin-SP5-131"}, "select 1" + b127 + b131m + bnx + btd, false, true, false},
      {"p2p", {"Zov-Lin-SP5-131", "Zov-Lin-SP5-131-MINOR", "Zov-Lin-SP5-127"}, "select 1" + bnx + btd, false, false, true},
      {"p2p", {"Zov-Lin-SP5-131", "Zov-Lin-SP5-131-MINOR", "nx-faktur-terakhir-per-hari", "nx-tipe-diskon"}, "select 1" + bix,
       false, false, false},
      {"p2p", {"Zov-Lin-SP5-131", "Zov-Lin-SP5-131-MINOR", "nx-faktur-terakhir-per-hari", "nx-tipe-diskon",
               "nx-indeks-daftar-penjualan"},
       "select 1" + bstok, false, false, false},
      {"p2p", {"Zov-Lin-SP5-131", "Zov-Lin-SP5-131-MINOR", "nx-faktur-terakhir-per-hari", "nx-tipe-diskon",
               "nx-indeks-daftar-penjualan", "nx-stok-cabang-dokumen", "nx-nomor-terakhir"},
       "select 1" + bst, false, false, false},
      {"p2p", {"Zov-Lin-SP5-131", "Zov-Lin-SP5-131-MINOR", "nx-faktur-terakhir-per-hari", "nx-tipe-diskon",
               "nx-indeks-daftar-penjualan", "nx-stok-cabang-dokumen", "nx-nomor-terakhir", "nx-stasiun-request"},
       "select 1" + brm, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode + " with " + std::to_string(c.versions.size()) + " labels");
    jenisserver = c.mode;
    // The flags are globals that outlive a case, so they start at the opposite of flag125. That
    // way schema_price_level4 passes only if update_data writes it: set in the first case, cleared
    // in the others.
    schema_price_level4 = schema_customer_address2 = schema_serial_size_colour = !c.flag125;
    // Must run before the flag checks, because the same call that builds the script also sets the
    // flags.
    EXPECT_EQ(update_data(c.versions), c.script);
    EXPECT_EQ(schema_price_level4, c.flag125);
    EXPECT_EQ(schema_customer_address2, c.flag126);
    EXPECT_EQ(schema_serial_size_colour, c.flag127);
  }
  // No ConfigGuard is used in this test, so the mode is emptied by hand for the tests that follow.
  jenisserver = "";
}

// Tells a change that the database already has from a real failure, by the server's message. A
// repeated column, index or table means the work is done; a missing table or a lost server does
// not, though the missing table's message has much the same shape as "already exists".
TEST(SchemaScript, AlreadyPresentFailures) {
  struct Case {
    const char* failure;
    bool present;
  } const cases[] = {
      {"Duplicate column name 'ukuran'", true},
      {"Duplicate key name 'kdgrouphrg'", true},
      {"Table 'faktur_terakhir_all' already exists", true},
      {"Table 'toko_1_3.biaya' doesn't exist", false},
      {"Can't connect to server", false},
  };
  for (const auto& c : cases) EXPECT_EQ(sudah_ada(c.failure), c.present) << c.failure;
}

}  // namespace
