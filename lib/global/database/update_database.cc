#include "global/database/update_database.h"

#include <algorithm>
#include <memory>

#include "global/config.h"
#include "global/login_values.h"
#include "global/relay/pesan_mysql.h"
#include "global/server.h"

namespace {

const char* const kRecordPrefix = "insert into update_database (version)values('";

std::vector<BlokUpdate>& blocks() {
  // A new block goes at the end, and its label into the rows of update_database seeded at the end
  // of db/schema.sql, whose tables already hold what it adds.
  static std::vector<BlokUpdate> all = {
      {"Zov-Lin-SP5-127",
       false,
       {"ALTER TABLE `serialnumber` ADD `ukuran` VARCHAR(50)  NULL  DEFAULT NULL  AFTER `jenistrx`",
        "ALTER TABLE `serialnumber` ADD `warna` VARCHAR(50)  NULL  DEFAULT NULL  AFTER `ukuran`",
        "ALTER TABLE `barang` CHANGE `hpp` `hpp` DECIMAL(15,2)  NULL  DEFAULT 0.00",
        "ALTER TABLE `barang` CHANGE `harga_toko` `harga_toko` DECIMAL(15,2)  NULL  DEFAULT 0.00",
        "ALTER TABLE `barang` CHANGE `harga_partai` `harga_partai` DECIMAL(15,2)  NULL  DEFAULT 0.00",
        "ALTER TABLE `barang` CHANGE `harga_cabang` `harga_cabang` DECIMAL(15,2)  NULL  DEFAULT 0.00",
        "ALTER TABLE `barang` CHANGE `harga_lain` `harga_lain` DECIMAL(15,2)  NULL  DEFAULT 0.00",
        "ALTER TABLE `barang` CHANGE `toko` `toko` DECIMAL(15,2)  NULL  DEFAULT 0.00",
        "CREATE TABLE `faktur_terakhir_all` (kode DECIMAL(20,0),tabel  VARCHAR(50))"}},
      {"update-18", false, {"ALTER TABLE `biaya` ADD `keterangan` VARCHAR(200) DEFAULT ''"}},
      {"Zov-Lin-SP5-131",
       true,
       {"ALTER TABLE `supplier` ADD INDEX `kdgrouphrg` (`kdgrouphrg`)",
        "ALTER TABLE `pelanggan` ADD INDEX `kdgrouphrg` (`kdgrouphrg`)",
        "ALTER TABLE `hrgpergroup` ADD INDEX `kodebarang` (`kodebarang`)"}},
      {"Zov-Lin-SP5-131-MINOR", true, {"ALTER TABLE `pelanggan` ADD `lokasi` VARCHAR(50)"}},
      // One last-number row per day (older saves added a row per sale and rewrote them all): the
      // newest row of each day stays, and the date becomes the row's key.
      {"nx-faktur-terakhir-per-hari",
       true,
       {"delete f1 from faktur_terakhir f1 join faktur_terakhir f2 on f2.tanggal=f1.tanggal and f2.id>f1.id",
        "ALTER TABLE `faktur_terakhir` ADD UNIQUE INDEX `tanggal_hari` (`tanggal`)"}},
      // The discount cell a cashier typed (percent or rupiah), so a sale reopens as it was typed.
      {"nx-tipe-diskon",
       true,
       {"ALTER TABLE `penjualan` ADD `tipe_diskon` VARCHAR(10) DEFAULT ''",
        "ALTER TABLE `itempenjualan` ADD `tipe_diskon` VARCHAR(10) DEFAULT ''"}},
      // The sales list's count and sums over a period, read from this index alone.
      {"nx-indeks-daftar-penjualan",
       true,
       {"ALTER TABLE `penjualan` ADD INDEX `tanggal_jumlah_piutang` (`tanggal`, `jumlah`, `piutang`)"}},
      // Where a document moved its stock ('True': its branch's, in mode "web"), so that its delete
      // moves the same stock back in whatever mode it runs. Older documents keep NULL.
      {"nx-stok-cabang-dokumen",
       true,
       {"ALTER TABLE `penjualan` ADD `stok_cabang` VARCHAR(5) NULL DEFAULT NULL",
        "ALTER TABLE `pembelian` ADD `stok_cabang` VARCHAR(5) NULL DEFAULT NULL",
        "ALTER TABLE `mutasibarang` ADD `stok_cabang` VARCHAR(5) NULL DEFAULT NULL"}},
      // A row per number series recording the greatest counter saved: number requests of one
      // series take turns on it and start after it.
      {"nx-nomor-terakhir",
       true,
       {"CREATE TABLE `nomor_terakhir` (`seri` VARCHAR(64) NOT NULL, `tanggal` DATE NULL DEFAULT NULL, "
        "`nomor` BIGINT UNSIGNED NOT NULL DEFAULT 0, PRIMARY KEY (`seri`)) ENGINE=InnoDB"}},
      // The workstation holding each reserved number, so that its next sign-in gives back what a
      // run that ended with a form open left reserved.
      {"nx-stasiun-request",
       true,
       {"ALTER TABLE `request` ADD `stasiun` VARCHAR(100) NULL DEFAULT NULL",
        "ALTER TABLE `request` ADD INDEX `stasiun` (`stasiun`)",
        "ALTER TABLE `request_faktur_penjualan` ADD `stasiun` VARCHAR(100) NULL DEFAULT NULL",
        "ALTER TABLE `request_faktur_penjualan` ADD INDEX `stasiun` (`stasiun`)"}},
      // The columns that name a master record, each by an index: a delete asks whether any row
      // still names the record inside its own statement.
      {"nx-indeks-rujukan-master",
       true,
       {"ALTER TABLE `penjualan` ADD INDEX `kode_kas` (`kode_kas`)",
        "ALTER TABLE `pembelian` ADD INDEX `kode_kas` (`kode_kas`), ADD INDEX `operator` (`operator`)",
        "ALTER TABLE `hutang` ADD INDEX `kode_kas` (`kode_kas`), ADD INDEX `operator` (`operator`)",
        "ALTER TABLE `piutang` ADD INDEX `kode_kas` (`kode_kas`), ADD INDEX `operator` (`operator`)",
        "ALTER TABLE `mutasikas` ADD INDEX `kredit` (`kredit`), ADD INDEX `debet` (`debet`), ADD INDEX `operator` (`operator`)",
        "ALTER TABLE `pemasukan` ADD INDEX `lokasi_cabang` (`lokasi_cabang`), ADD INDEX `operator` (`operator`)",
        "ALTER TABLE `pengeluaran` ADD INDEX `kode_kas` (`kode_kas`), ADD INDEX `operator` (`operator`)",
        "ALTER TABLE `mutasibarang` ADD INDEX `lokasi_cabang_dari` (`lokasi_cabang_dari`), ADD INDEX `lokasi_cabang_ke` (`lokasi_cabang_ke`), ADD INDEX `operator` (`operator`)",
        "ALTER TABLE `itemmutasi` ADD INDEX `kode_barang` (`kode_barang`)",
        "ALTER TABLE `itempenjualan_paket` ADD INDEX `kode_barang` (`kode_barang`)",
        "ALTER TABLE `stok_di_cabang` ADD INDEX `kd_cabang` (`kd_cabang`)",
        "ALTER TABLE `item_mutasi_serial` ADD INDEX `kd_barang_nomor_seri` (`kd_barang`, `nomor_seri`)"}},
      // The courier a sale or purchase records, looked up by the courier's delete.
      {"nx-indeks-jasakirim",
       true,
       {"ALTER TABLE `penjualan` ADD INDEX `jasakirim` (`jasakirim`)",
        "ALTER TABLE `pembelian` ADD INDEX `jasakirim` (`jasakirim`)"}},
      // The counters saved per number series, a row per save, so that saves do not wait on the
      // series' row that number requests take turns on.
      {"nx-nomor-tersimpan",
       true,
       {"CREATE TABLE `nomor_tersimpan` (`seri` VARCHAR(64) NOT NULL, `nomor` BIGINT UNSIGNED NOT NULL, "
        "PRIMARY KEY (`seri`, `nomor`)) ENGINE=InnoDB"}},
      // The table a sale stands on, found by the sale's delete: it takes that table's row alone.
      {"nx-indeks-room-faktur", true, {"ALTER TABLE `room` ADD INDEX `no_faktur` (`no_faktur`)"}},
      // A sale line's cost as one figure, the same as its profit row's: the lines stored before it
      // cost their quantity times their unit's cost, as the reports counted them.
      {"nx-modal-baris",
       true,
       {"ALTER TABLE `itempenjualan` ADD `modal` DECIMAL(15,2) DEFAULT 0 AFTER `hpp`",
        "update itempenjualan set modal=round(qty_terima*hpp,2) where modal=0 and hpp<>0"}},
      // The sales report and the dashboard's profit of the month read every column they sum, the
      // lines' cost among them, from the lines' index of their sale.
      {"nx-indeks-modal-baris",
       true,
       {"ALTER TABLE `itempenjualan` DROP INDEX `kode`, ADD INDEX `kode` (`kode`, `kode_barang`, `satuan`, `harga`, "
        "`qty_terima`, `modal`, `detail_disc_global`, `diskon_rupiah`, `detail_tax`, `nama_barang`, `qty`)"}},
      // A document's term beside the indexes the dashboard's and the reports' sums are read from:
      // the opening receivables and payables are told from the sales and purchases there.
      {"nx-indeks-jt-saldo-awal",
       true,
       {"ALTER TABLE `penjualan` DROP INDEX IF EXISTS `tanggal_jumlah`, ADD INDEX `tanggal_jumlah` (`tanggal`, `jumlah`, "
        "`jt`), DROP INDEX IF EXISTS `pelanggan_jumlah`, ADD INDEX `pelanggan_jumlah` (`pelanggan`, `jumlah`, `jt`)",
        "ALTER TABLE `pembelian` DROP INDEX IF EXISTS `tanggal_kode`, ADD INDEX `tanggal_kode` (`tanggal`, `kode`, "
        "`supplier`, `jumlah`, `tax`, `biayakirim`, `jt`)"}},
  };
  return all;
}

bool contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

bool starts_with(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

std::string record_of(const std::string& label) { return kRecordPrefix + label + "')"; }
// The label a block's last statement records.
std::string label_of(const std::string& record) {
  return record.substr(std::string(kRecordPrefix).size(), record.size() - std::string(kRecordPrefix).size() - 2);
}

std::vector<std::string> split(const std::string& script) {
  std::vector<std::string> out;
  size_t from = 0;
  for (;;) {
    size_t at = script.find(';', from);
    out.push_back(script.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return out;
    from = at + 1;
  }
}

// Runs the blocks one after the other; each block's statements one at a time.
struct UpdateRun : std::enable_shared_from_this<UpdateRun> {
  std::vector<std::vector<std::string>> blocks;  // the last statement of each records its label
  size_t block = 0, statement = 0;
  std::string failures;
  std::vector<std::string> recorded;
  UpdateSelesai done;

  void next() {
    if (block == blocks.size())
      return done(failures.empty() ? Reply{true, "OK"} : Reply{false, failures}, recorded);
    const std::string& sql = blocks[block][statement];
    const bool record = statement + 1 == blocks[block].size();
    auto self = shared_from_this();
    sendtoServer(sql, true, [self, record](const Reply& reply) {
      // A block whose change is already in the database counts as applied.
      const bool applied =
          reply.ok || (record ? vr::relay::teks_kunci_ganda(reply.text) : sudah_ada(reply.text));
      if (applied && !record) {
        ++self->statement;
      } else {
        if (!applied) self->failures += (self->failures.empty() ? "" : "\n") + reply.text;
        else self->recorded.push_back(label_of(self->blocks[self->block].back()));
        ++self->block;
        self->statement = 0;
      }
      self->next();
    });
  }
};

}  // namespace

std::string update_data(const std::vector<std::string>& versions) {
  schema_price_level4 = contains(versions, "Zov-Lin-SP5-125");
  schema_customer_address2 = contains(versions, "Zov-Lin-SP5-126");
  schema_serial_size_colour = contains(versions, "Zov-Lin-SP5-127");

  std::string script = "select 1";
  for (const BlokUpdate& b : blocks()) {
    if (contains(versions, b.label) || (!b.every_mode && jenisserver == "p2p")) continue;
    for (const std::string& s : b.statements) script += ";" + s;
    script += ";" + record_of(b.label);
  }
  return script == "select 1" ? "" : script;
}

bool sudah_ada(const std::string& failure) {
  return failure.find("Duplicate column") != std::string::npos ||
         failure.find("Duplicate key name") != std::string::npos ||
         failure.find("already exists") != std::string::npos;
}

const std::vector<BlokUpdate>& blok_update() { return blocks(); }
std::vector<BlokUpdate>& blok_update_uji() { return blocks(); }

BlokUpdate blok_hak(const char* label, const char* kolom) {
  const std::string k = kolom;
  return {label,
          true,
          {"ALTER TABLE `level` ADD `" + k + "` VARCHAR(5) DEFAULT 'False'",
           "UPDATE `level` SET `" + k + "`='True' WHERE kode='ADMIN' AND NOT EXISTS (SELECT 1 FROM update_database "
           "WHERE version='" + label + "')"}};
}

void jalankan_update_data(const std::string& script, UpdateSelesai done) {
  auto run = std::make_shared<UpdateRun>();
  run->done = std::move(done);
  std::vector<std::string> current;
  for (const std::string& s : split(script)) {
    if (s.empty() || s == "select 1") continue;
    current.push_back(s);
    if (starts_with(s, kRecordPrefix)) run->blocks.push_back(std::move(current)), current.clear();
  }
  run->next();
}
