-- Schema of a fresh "toko_1_3" database.
--
-- Load it into an empty database created with utf8mb4 / utf8mb4_general_ci, with the mariadb client
-- or as one multi-statement query. The server runs with sql_mode '' (see scripts/test-db.sh).
--
-- Conventions: key columns are NOT NULL, every other column is nullable with the default its
-- readers rely on ('' for text, 0 for amounts, 'False' for flags, NULL for dates and times).
-- Flags hold the texts 'True' / 'False'. Tables without a natural key get a surrogate `id`
-- that the program never names.
--
-- Seed rows: the applied schema labels, the company row, one administrator level with every
-- right and one cash account. There is deliberately no program user: accounts are created
-- through the gateway, and tests add their own, for example
--   INSERT INTO karyawan (kode, password, nama, level) VALUES ('kasir', MD5('rahasia'), 'Kasir', 'ADMIN')

CREATE TABLE `area` (
  `kode` VARCHAR(100) NOT NULL,
  PRIMARY KEY (`kode`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `barang` (
  `kode` VARCHAR(50) NOT NULL,
  `kode_barcode` VARCHAR(50) DEFAULT '',
  `kode_barcode2` VARCHAR(50) DEFAULT '',
  `kode_barcode3` VARCHAR(50) DEFAULT '',
  `kode_barcode4` VARCHAR(50) DEFAULT '',
  `nama` VARCHAR(150) DEFAULT '',
  `nama2` VARCHAR(150) DEFAULT '',
  `nama3` VARCHAR(150) DEFAULT '',
  `nama4` VARCHAR(150) DEFAULT '',
  `kategori` VARCHAR(50) DEFAULT '',
  `golongan` VARCHAR(50) DEFAULT '',
  `supplier` VARCHAR(50) DEFAULT '',
  `satuan` VARCHAR(50) DEFAULT '',
  `satuan2` VARCHAR(50) DEFAULT '',
  `satuan3` VARCHAR(50) DEFAULT '',
  `satuan4` VARCHAR(50) DEFAULT '',
  `satuanbeli` VARCHAR(50) DEFAULT '',
  `isi2` DECIMAL(15,2) DEFAULT 0,
  `isi3` DECIMAL(15,2) DEFAULT 0,
  `isi4` DECIMAL(15,2) DEFAULT 0,
  `hpp` DECIMAL(15,2) NULL DEFAULT 0.00,
  `harga_toko` DECIMAL(15,2) NULL DEFAULT 0.00,
  `harga_partai` DECIMAL(15,2) NULL DEFAULT 0.00,
  `harga_cabang` DECIMAL(15,2) NULL DEFAULT 0.00,
  `harga_lain` DECIMAL(15,2) NULL DEFAULT 0.00,
  `harga_toko2` DECIMAL(15,2) DEFAULT 0,
  `harga_partai2` DECIMAL(15,2) DEFAULT 0,
  `harga_cabang2` DECIMAL(15,2) DEFAULT 0,
  `harga_lain2` DECIMAL(15,2) DEFAULT 0,
  `harga_toko3` DECIMAL(15,2) DEFAULT 0,
  `harga_partai3` DECIMAL(15,2) DEFAULT 0,
  `harga_cabang3` DECIMAL(15,2) DEFAULT 0,
  `harga_lain3` DECIMAL(15,2) DEFAULT 0,
  `harga_toko4` DECIMAL(15,2) DEFAULT 0,
  `harga_partai4` DECIMAL(15,2) DEFAULT 0,
  `harga_cabang4` DECIMAL(15,2) DEFAULT 0,
  `harga_lain4` DECIMAL(15,2) DEFAULT 0,
  `toko` DECIMAL(15,2) NULL DEFAULT 0.00,
  `gudang` DECIMAL(15,2) DEFAULT 0,
  `toko_rusak` DECIMAL(15,2) DEFAULT 0,
  `gudang_rusak` DECIMAL(15,2) DEFAULT 0,
  `stokmin` DECIMAL(15,2) DEFAULT 0,
  `stokmin_gudang` DECIMAL(15,2) DEFAULT 0,
  `stokmax` DECIMAL(15,2) DEFAULT 0,
  `stokmax_gudang` DECIMAL(15,2) DEFAULT 0,
  `lokasi` VARCHAR(50) DEFAULT '',
  `tgl_terakhir` DATE NULL DEFAULT NULL,
  `expired` DATE NULL DEFAULT NULL,
  `diskon_toko` VARCHAR(50) DEFAULT '',
  `diskon2` DECIMAL(15,2) DEFAULT 0,
  `diskon_partai` DECIMAL(15,2) DEFAULT 0,
  `diskon_cabang` DECIMAL(15,2) DEFAULT 0,
  `ukuran` VARCHAR(50) DEFAULT '',
  `warna` VARCHAR(50) DEFAULT '',
  `merk` VARCHAR(50) DEFAULT '',
  `ket` VARCHAR(255) DEFAULT '',
  `keterangan_foto` VARCHAR(255) DEFAULT '',
  `nol_price` VARCHAR(5) DEFAULT 'False',
  `nol_price_diskon` VARCHAR(5) DEFAULT 'False',
  `sudah_ppn` VARCHAR(5) DEFAULT 'False',
  `stok_by_ukuran_warna` VARCHAR(5) DEFAULT 'False',
  `komisi_spg` VARCHAR(5) DEFAULT 'False',
  `sn` VARCHAR(5) DEFAULT 'False',
  `paket` VARCHAR(5) DEFAULT 'False',
  `tipe_disc_member` VARCHAR(50) DEFAULT '',
  `jum_diskon_member` DECIMAL(15,2) DEFAULT 0,
  `jum_komisi_sales` DECIMAL(15,2) DEFAULT 0,
  `point_m` DECIMAL(15,2) DEFAULT 0,
  `point` DECIMAL(15,2) DEFAULT 0,
  `gambar` VARCHAR(255) DEFAULT '',
  `gambar2` VARCHAR(255) DEFAULT '',
  PRIMARY KEY (`kode`),
  KEY `kode_barcode` (`kode_barcode`),
  KEY `kode_barcode2` (`kode_barcode2`),
  KEY `kode_barcode3` (`kode_barcode3`),
  KEY `kode_barcode4` (`kode_barcode4`),
  KEY `nama` (`nama`),
  KEY `kategori_golongan` (`kategori`, `golongan`),
  KEY `supplier` (`supplier`),
  -- The item list and the item search page items or packages by name: the page's codes and the
  -- count come from these indexes alone (each also holds the code), also with a category or
  -- group filter.
  KEY `paket_nama` (`paket`, `nama`),
  KEY `kategori_paket_nama` (`kategori`, `paket`, `nama`),
  KEY `golongan_paket_nama` (`golongan`, `paket`, `nama`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `barang_diskon` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `kode` VARCHAR(50) NOT NULL DEFAULT '',
  `operator` VARCHAR(20) DEFAULT '',
  `jum1` DECIMAL(15,2) DEFAULT 0,
  `jum2` DECIMAL(15,2) DEFAULT 0,
  `pilihan` VARCHAR(50) DEFAULT '',
  `nilai` DECIMAL(15,2) DEFAULT 0,
  `periode_mulai` DATE NULL DEFAULT NULL,
  `periode_sampai` DATE NULL DEFAULT NULL,
  `kode_barang` VARCHAR(50) DEFAULT '',
  `qty` DECIMAL(15,2) DEFAULT 0,
  `harga` DECIMAL(15,2) DEFAULT 0,
  `diskon` DECIMAL(15,2) DEFAULT 0,
  `nama_barang` VARCHAR(150) DEFAULT '',
  `ada_periode` VARCHAR(20) DEFAULT '',
  `global` VARCHAR(20) DEFAULT '',
  `jenis_global` VARCHAR(50) DEFAULT '',
  `isi` DECIMAL(15,2) DEFAULT 0,
  `satuan` VARCHAR(50) DEFAULT '',
  `no` INT DEFAULT 0,
  PRIMARY KEY (`id`),
  KEY `kode_no` (`kode`, `no`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `biaya` (
  `kode` VARCHAR(50) NOT NULL,
  `nama` VARCHAR(150) DEFAULT '',
  `saldo` DECIMAL(15,2) DEFAULT 0,
  `keterangan` VARCHAR(200) DEFAULT '',
  PRIMARY KEY (`kode`),
  KEY `nama` (`nama`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `cabang` (
  `kode` VARCHAR(50) NOT NULL,
  `nama` VARCHAR(150) DEFAULT '',
  `alamat` VARCHAR(255) DEFAULT '',
  `nonpwp` VARCHAR(50) DEFAULT '',
  `pelanggan_kena_pajak` VARCHAR(5) DEFAULT 'False',
  `max_piutang` DECIMAL(15,2) DEFAULT 0,
  `saldo_piutang` DECIMAL(15,2) DEFAULT 0,
  PRIMARY KEY (`kode`),
  KEY `nama` (`nama`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `data_kecamatan` (
  `kode` VARCHAR(50) NOT NULL,
  `nama` VARCHAR(150) DEFAULT '',
  `kode_kabupaten` VARCHAR(50) DEFAULT '',
  `kode_provinsi` VARCHAR(50) DEFAULT '',
  PRIMARY KEY (`kode`),
  KEY `nama` (`nama`),
  KEY `kode_kabupaten` (`kode_kabupaten`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `data_kota` (
  `kode` VARCHAR(50) NOT NULL,
  `nama` VARCHAR(150) DEFAULT '',
  `kode_pos` VARCHAR(20) DEFAULT '',
  `kode_provinsi` VARCHAR(50) DEFAULT '',
  `nama_provinsi` VARCHAR(150) DEFAULT '',
  PRIMARY KEY (`kode`),
  KEY `nama` (`nama`),
  KEY `kode_provinsi` (`kode_provinsi`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `data_provinsi` (
  `kode` VARCHAR(50) NOT NULL,
  `nama` VARCHAR(150) DEFAULT '',
  PRIMARY KEY (`kode`),
  KEY `nama` (`nama`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The last sales number of each day: one row per day, which a new sale writes by its date.
CREATE TABLE `faktur_terakhir` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `faktur` VARCHAR(50) DEFAULT '',
  `tanggal` DATE NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE KEY `tanggal_hari` (`tanggal`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Last master code per table. The generator deletes the table's row before inserting the new one.
CREATE TABLE `faktur_terakhir_all` (
  `kode` DECIMAL(20,0) NULL DEFAULT NULL,
  `tabel` VARCHAR(50) NOT NULL,
  PRIMARY KEY (`tabel`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- One row per number series (a prefix and day for sales, a prefix for the other documents): a
-- number request locks it while it reserves the number, and keeps there the counter the next
-- number goes on after.
CREATE TABLE `nomor_terakhir` (
  `seri` VARCHAR(64) NOT NULL,
  `tanggal` DATE NULL DEFAULT NULL,
  `nomor` BIGINT UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (`seri`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The counters saved since a number request of their series last took them into its row of
-- nomor_terakhir: each save adds its own row, so saves of one series never wait for each other
-- or for a number request here.
CREATE TABLE `nomor_tersimpan` (
  `seri` VARCHAR(64) NOT NULL,
  `nomor` BIGINT UNSIGNED NOT NULL,
  PRIMARY KEY (`seri`, `nomor`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `golongan` (
  `kategori` VARCHAR(50) NOT NULL DEFAULT '',
  `kode` VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (`kategori`, `kode`),
  KEY `kode` (`kode`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Price groups: customer groups 1, 2, ... and agent groups -1, -2, ... (numeric order and compare).
CREATE TABLE `grouphrgpelanggan` (
  `kode` INT NOT NULL,
  `nama` VARCHAR(150) DEFAULT '',
  PRIMARY KEY (`kode`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `harga_per_cabang` (
  `kode_barang` VARCHAR(50) NOT NULL,
  `kode_cabang` VARCHAR(50) NOT NULL,
  `hpp` DECIMAL(15,2) DEFAULT 0,
  `harga_toko` DECIMAL(15,2) DEFAULT 0,
  `harga_partai` DECIMAL(15,2) DEFAULT 0,
  `harga_cabang` DECIMAL(15,2) DEFAULT 0,
  `harga_toko2` DECIMAL(15,2) DEFAULT 0,
  `harga_partai2` DECIMAL(15,2) DEFAULT 0,
  `harga_cabang2` DECIMAL(15,2) DEFAULT 0,
  `harga_toko3` DECIMAL(15,2) DEFAULT 0,
  `harga_partai3` DECIMAL(15,2) DEFAULT 0,
  `harga_cabang3` DECIMAL(15,2) DEFAULT 0,
  `harga_toko4` DECIMAL(15,2) DEFAULT 0,
  `harga_partai4` DECIMAL(15,2) DEFAULT 0,
  `harga_cabang4` DECIMAL(15,2) DEFAULT 0,
  PRIMARY KEY (`kode_barang`, `kode_cabang`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `hrgpergroup` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `kdgrouphrg` VARCHAR(50) DEFAULT '',
  `kodebarang` VARCHAR(50) DEFAULT '',
  `hrg_toko_1` DECIMAL(15,2) DEFAULT 0,
  `hrg_toko_2` DECIMAL(15,2) DEFAULT 0,
  `hrg_toko_3` DECIMAL(15,2) DEFAULT 0,
  `hrg_partai_1` DECIMAL(15,2) DEFAULT 0,
  `hrg_partai_2` DECIMAL(15,2) DEFAULT 0,
  `hrg_partai_3` DECIMAL(15,2) DEFAULT 0,
  `hrg_toko_4` DECIMAL(15,2) DEFAULT 0,
  `hrg_partai_4` DECIMAL(15,2) DEFAULT 0,
  PRIMARY KEY (`id`),
  KEY `kodebarang` (`kodebarang`),
  KEY `kdgrouphrg` (`kdgrouphrg`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `hutang` (
  `kode` VARCHAR(50) NOT NULL,
  `tanggal` DATE NULL DEFAULT NULL,
  `supplier` VARCHAR(50) DEFAULT '',
  `alamat` VARCHAR(255) DEFAULT '',
  `jumlah` DECIMAL(15,2) DEFAULT 0,
  `kode_kas` VARCHAR(50) DEFAULT '',
  `ket` VARCHAR(255) DEFAULT '',
  `operator` VARCHAR(50) DEFAULT '',
  `pr` VARCHAR(50) DEFAULT '',
  `lokasi_cabang` VARCHAR(50) DEFAULT '',
  PRIMARY KEY (`kode`),
  KEY `tanggal_kode` (`tanggal`, `kode`),
  KEY `supplier` (`supplier`),
  KEY `lokasi_cabang` (`lokasi_cabang`),
  -- a period's count and sum, of one branch or all, from this index alone
  KEY `tanggal_cabang_jumlah` (`tanggal`, `lokasi_cabang`, `jumlah`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Not unique: the customer save inserts a new name without deleting first, and another
-- workstation may have added the same name meanwhile.
CREATE TABLE `instansi` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `kode` VARCHAR(150) NOT NULL,
  PRIMARY KEY (`id`),
  KEY `kode` (`kode`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `item_barang` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `kdbuat` VARCHAR(50) DEFAULT '',
  `tglbuat` DATE NULL DEFAULT NULL,
  `kode` VARCHAR(50) NOT NULL DEFAULT '',
  `kode_barang` VARCHAR(50) DEFAULT '',
  `nama_barang` VARCHAR(150) DEFAULT '',
  `satuan` VARCHAR(50) DEFAULT '',
  `qty` DECIMAL(15,2) DEFAULT 0,
  `harga` DECIMAL(15,2) DEFAULT 0,
  `hpp` DECIMAL(15,2) DEFAULT 0,
  `harga_jual` DECIMAL(15,2) DEFAULT 0,
  PRIMARY KEY (`id`),
  KEY `kode` (`kode`),
  KEY `kode_barang` (`kode_barang`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `item_beli_serial` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `kd_jual` VARCHAR(50) DEFAULT '',
  `kd_barang` VARCHAR(50) DEFAULT '',
  `nomor_seri` VARCHAR(100) DEFAULT '',
  `transaksi` VARCHAR(50) DEFAULT '',
  `lok_simpan_stok` VARCHAR(20) DEFAULT '',
  PRIMARY KEY (`id`),
  KEY `kd_jual` (`kd_jual`),
  KEY `kd_barang` (`kd_barang`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `item_jual_serial` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `kd_jual` VARCHAR(50) DEFAULT '',
  `kd_barang` VARCHAR(50) DEFAULT '',
  `nomor_seri` VARCHAR(100) DEFAULT '',
  `transaksi` VARCHAR(50) DEFAULT '',
  `lok_before` VARCHAR(20) DEFAULT '',
  PRIMARY KEY (`id`),
  KEY `kd_jual` (`kd_jual`),
  KEY `kd_barang_nomor_seri` (`kd_barang`, `nomor_seri`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `item_mutasi_serial` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `kd_jual` VARCHAR(50) DEFAULT '',
  `kd_barang` VARCHAR(50) DEFAULT '',
  `nomor_seri` VARCHAR(100) DEFAULT '',
  `transaksi` VARCHAR(50) DEFAULT '',
  `lok_before` VARCHAR(20) DEFAULT '',
  PRIMARY KEY (`id`),
  KEY `kd_jual` (`kd_jual`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `itemhutang` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `kode` VARCHAR(50) NOT NULL DEFAULT '',
  `kode_hutang` VARCHAR(50) DEFAULT '',
  `tgl_hutang` DATE NULL DEFAULT NULL,
  `jumlah_hutang` DECIMAL(15,2) DEFAULT 0,
  `return` DECIMAL(15,2) DEFAULT 0,
  `jumlah` DECIMAL(15,2) DEFAULT 0,
  PRIMARY KEY (`id`),
  KEY `kode` (`kode`),
  KEY `kode_hutang` (`kode_hutang`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `itemmutasi` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `kode` VARCHAR(50) NOT NULL DEFAULT '',
  `kode_barang` VARCHAR(50) DEFAULT '',
  `nama_barang` VARCHAR(150) DEFAULT '',
  `satuan` VARCHAR(50) DEFAULT '',
  `ukuran` VARCHAR(50) DEFAULT '',
  `warna` VARCHAR(50) DEFAULT '',
  `qty` DECIMAL(15,2) DEFAULT 0,
  `isi` DECIMAL(15,2) DEFAULT 0,
  `stok_by_ukuran_warna` VARCHAR(5) DEFAULT 'False',
  `harga` DECIMAL(15,2) DEFAULT 0,
  PRIMARY KEY (`id`),
  KEY `kode` (`kode`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `itempembelian` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `kode` VARCHAR(50) NOT NULL DEFAULT '',
  `kode_barang` VARCHAR(50) DEFAULT '',
  `nama_barang` VARCHAR(150) DEFAULT '',
  `satuan` VARCHAR(50) DEFAULT '',
  `ukuran` VARCHAR(50) DEFAULT '',
  `warna` VARCHAR(50) DEFAULT '',
  `stok_by_ukuran_warna` VARCHAR(5) DEFAULT 'False',
  `isi` DECIMAL(15,2) DEFAULT 0,
  `qty` DECIMAL(15,2) DEFAULT 0,
  `qty_terima` DECIMAL(15,2) DEFAULT 0,
  `harga_beli` DECIMAL(15,2) DEFAULT 0,
  `subtotal` DECIMAL(15,2) DEFAULT 0,
  `diskon` DECIMAL(15,2) DEFAULT 0,
  PRIMARY KEY (`id`),
  KEY `kode` (`kode`, `qty_terima`, `harga_beli`, `subtotal`),
  KEY `kode_barang` (`kode_barang`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- lokasistok names the stock column a re-saved sale gives back to, so it must never be empty.
CREATE TABLE `itempenjualan` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `kode` VARCHAR(50) NOT NULL DEFAULT '',
  `kode_barang` VARCHAR(50) DEFAULT '',
  `nama_barang` VARCHAR(150) DEFAULT '',
  `satuan` VARCHAR(50) DEFAULT '',
  `ukuran` VARCHAR(50) DEFAULT '',
  `warna` VARCHAR(50) DEFAULT '',
  `stok_by_ukuran_warna` VARCHAR(5) DEFAULT 'False',
  `isi` DECIMAL(15,2) DEFAULT 0,
  `qty` DECIMAL(15,2) DEFAULT 0,
  `qty_terima` DECIMAL(15,2) DEFAULT 0,
  -- the cost of one of the line's units: its `modal` over its quantity, rounded
  `hpp` DECIMAL(15,2) DEFAULT 0,
  -- the line's cost: what the stock it took cost as it left, rounded once; its profit row's `hpp`
  `modal` DECIMAL(15,2) DEFAULT 0,
  `satuanbeli` VARCHAR(50) DEFAULT '',
  `harga` DECIMAL(15,2) DEFAULT 0,
  `diskon` DECIMAL(15,2) DEFAULT 0,
  `diskon_rupiah` DECIMAL(15,2) DEFAULT 0,
  `subtotal` DECIMAL(15,2) DEFAULT 0,
  `detail_deb_cc` DECIMAL(15,2) DEFAULT 0,
  `detail_ongkir` DECIMAL(15,2) DEFAULT 0,
  `detail_disc_global` DECIMAL(15,2) DEFAULT 0,
  `detail_tax` DECIMAL(15,2) DEFAULT 0,
  `barang_paket` VARCHAR(5) DEFAULT 'False',
  `lokasistok` VARCHAR(20) DEFAULT 'toko',
  -- the discount cell the cashier typed: 'PERSEN' or 'RUPIAH' ('' for a line stored before it was kept)
  `tipe_diskon` VARCHAR(10) DEFAULT '',
  PRIMARY KEY (`id`),
  -- The lines of a sale; the sales report and the dashboard's profit of the month read every
  -- column they sum from this index alone.
  KEY `kode` (`kode`, `kode_barang`, `satuan`, `harga`, `qty_terima`, `modal`, `detail_disc_global`, `diskon_rupiah`,
              `detail_tax`, `nama_barang`, `qty`),
  KEY `kode_barang` (`kode_barang`),
  KEY `kode_barang_qty` (`kode_barang`, `qty`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `itempenjualan_paket` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `kode` VARCHAR(50) NOT NULL DEFAULT '',
  `kode_barang` VARCHAR(50) DEFAULT '',
  `nama_barang` VARCHAR(150) DEFAULT '',
  `qty` DECIMAL(15,2) DEFAULT 0,
  `harga_jual` DECIMAL(15,2) DEFAULT 0,
  `lokasi` VARCHAR(20) DEFAULT '',
  PRIMARY KEY (`id`),
  KEY `kode` (`kode`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `itempiutang` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `kode` VARCHAR(50) NOT NULL DEFAULT '',
  `kode_piutang` VARCHAR(50) DEFAULT '',
  `tgl_piutang` DATE NULL DEFAULT NULL,
  `jumlah_piutang` DECIMAL(15,2) DEFAULT 0,
  `return` DECIMAL(15,2) DEFAULT 0,
  `jumlah` DECIMAL(15,2) DEFAULT 0,
  PRIMARY KEY (`id`),
  KEY `kode` (`kode`),
  KEY `kode_piutang` (`kode_piutang`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Program users. password holds the MD5 hex of the password.
CREATE TABLE `karyawan` (
  `kode` VARCHAR(50) NOT NULL,
  `password` VARCHAR(64) DEFAULT '',
  `nama` VARCHAR(150) DEFAULT '',
  `level` VARCHAR(50) DEFAULT '',
  `telp` VARCHAR(50) DEFAULT '',
  PRIMARY KEY (`kode`),
  KEY `level` (`level`),
  KEY `nama` (`nama`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `kas` (
  `kode` VARCHAR(50) NOT NULL,
  `nama` VARCHAR(150) DEFAULT '',
  `saldo` DECIMAL(15,2) DEFAULT 0,
  `default_toko` VARCHAR(5) DEFAULT 'False',
  `default_pembelian` VARCHAR(5) DEFAULT 'False',
  `default_return_pembelian` VARCHAR(5) DEFAULT 'False',
  `default_service` VARCHAR(5) DEFAULT 'False',
  `kasreal` VARCHAR(5) DEFAULT 'False',
  PRIMARY KEY (`kode`),
  KEY `nama` (`nama`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `kategori` (
  `kode` VARCHAR(50) NOT NULL,
  PRIMARY KEY (`kode`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `labarugi` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `tanggal` DATE NULL DEFAULT NULL,
  `kode` VARCHAR(50) DEFAULT '',
  `kode_barang` VARCHAR(50) DEFAULT '',
  `nama_barang` VARCHAR(150) DEFAULT '',
  `penjualan` DECIMAL(15,2) DEFAULT 0,
  `hpp` DECIMAL(15,2) DEFAULT 0,
  `diskon` DECIMAL(15,2) DEFAULT 0,
  `labarugi` DECIMAL(15,2) DEFAULT 0,
  `operator` VARCHAR(50) DEFAULT '',
  `keterangan` VARCHAR(255) DEFAULT '',
  PRIMARY KEY (`id`),
  KEY `kode` (`kode`),
  KEY `tanggal` (`tanggal`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Access levels. Every right defaults to 'False': a new level is inserted with kode and nama only.
CREATE TABLE `level` (
  `kode` VARCHAR(50) NOT NULL,
  `nama` VARCHAR(150) DEFAULT '',
  `f_master_barang_qty` VARCHAR(5) DEFAULT 'False',
  `insert_f_master_barang_qty` VARCHAR(5) DEFAULT 'False',
  `edit_f_master_barang_qty` VARCHAR(5) DEFAULT 'False',
  `hapus_f_master_barang_qty` VARCHAR(5) DEFAULT 'False',
  `f_master_pelanggan` VARCHAR(5) DEFAULT 'False',
  `insert_f_master_pelanggan` VARCHAR(5) DEFAULT 'False',
  `edit_f_master_pelanggan` VARCHAR(5) DEFAULT 'False',
  `hapus_f_master_pelanggan` VARCHAR(5) DEFAULT 'False',
  `f_master_supplier` VARCHAR(5) DEFAULT 'False',
  `insert_f_master_supplier` VARCHAR(5) DEFAULT 'False',
  `edit_f_master_supplier` VARCHAR(5) DEFAULT 'False',
  `hapus_f_master_supplier` VARCHAR(5) DEFAULT 'False',
  `f_master_kas` VARCHAR(5) DEFAULT 'False',
  `insert_f_master_kas` VARCHAR(5) DEFAULT 'False',
  `edit_f_master_kas` VARCHAR(5) DEFAULT 'False',
  `hapus_f_master_kas` VARCHAR(5) DEFAULT 'False',
  `f_pembelian` VARCHAR(5) DEFAULT 'False',
  `insert_f_pembelian` VARCHAR(5) DEFAULT 'False',
  `edit_f_pembelian` VARCHAR(5) DEFAULT 'False',
  `hapus_f_pembelian` VARCHAR(5) DEFAULT 'False',
  `f_penjualan_toko` VARCHAR(5) DEFAULT 'False',
  `insert_f_penjualan_toko` VARCHAR(5) DEFAULT 'False',
  `edit_f_penjualan_toko` VARCHAR(5) DEFAULT 'False',
  `hapus_f_penjualan_toko` VARCHAR(5) DEFAULT 'False',
  `f_level` VARCHAR(5) DEFAULT 'False',
  `form_kasir_otomatis` VARCHAR(5) DEFAULT 'False',
  `f_pengeluaran` VARCHAR(5) DEFAULT 'False',
  `insert_f_pengeluaran` VARCHAR(5) DEFAULT 'False',
  `edit_f_pengeluaran` VARCHAR(5) DEFAULT 'False',
  `hapus_f_pengeluaran` VARCHAR(5) DEFAULT 'False',
  `f_pemasukan` VARCHAR(5) DEFAULT 'False',
  `insert_f_pemasukan` VARCHAR(5) DEFAULT 'False',
  `edit_f_pemasukan` VARCHAR(5) DEFAULT 'False',
  `hapus_f_pemasukan` VARCHAR(5) DEFAULT 'False',
  `f_mutasi_kas` VARCHAR(5) DEFAULT 'False',
  `insert_f_mutasi_kas` VARCHAR(5) DEFAULT 'False',
  `edit_f_mutasi_kas` VARCHAR(5) DEFAULT 'False',
  `hapus_f_mutasi_kas` VARCHAR(5) DEFAULT 'False',
  `f_lap_pembelian_periode` VARCHAR(5) DEFAULT 'False',
  `f_lap_penjualan_periode` VARCHAR(5) DEFAULT 'False',
  `f_bayar_hutang` VARCHAR(5) DEFAULT 'False',
  `insert_f_bayar_hutang` VARCHAR(5) DEFAULT 'False',
  `edit_f_bayar_hutang` VARCHAR(5) DEFAULT 'False',
  `hapus_f_bayar_hutang` VARCHAR(5) DEFAULT 'False',
  `f_bayar_piutang` VARCHAR(5) DEFAULT 'False',
  `insert_f_bayar_piutang` VARCHAR(5) DEFAULT 'False',
  `edit_f_bayar_piutang` VARCHAR(5) DEFAULT 'False',
  `hapus_f_bayar_piutang` VARCHAR(5) DEFAULT 'False',
  `f_master_biaya` VARCHAR(5) DEFAULT 'False',
  `insert_f_master_biaya` VARCHAR(5) DEFAULT 'False',
  `edit_f_master_biaya` VARCHAR(5) DEFAULT 'False',
  `hapus_f_master_biaya` VARCHAR(5) DEFAULT 'False',
  PRIMARY KEY (`kode`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `lokasi` (
  `kode` VARCHAR(50) NOT NULL,
  PRIMARY KEY (`kode`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `mutasibarang` (
  `kode` VARCHAR(50) NOT NULL,
  `tanggal` DATE NULL DEFAULT NULL,
  `dari` VARCHAR(20) DEFAULT '',
  `ke` VARCHAR(20) DEFAULT '',
  `keterangan` VARCHAR(255) DEFAULT '',
  `operator` VARCHAR(50) DEFAULT '',
  `lokasi_cabang_dari` VARCHAR(50) DEFAULT '',
  `lokasi_cabang_ke` VARCHAR(50) DEFAULT '',
  `stok_cabang` VARCHAR(5) NULL DEFAULT NULL,
  PRIMARY KEY (`kode`),
  KEY `tanggal_kode` (`tanggal`, `kode`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `mutasikas` (
  `kode` VARCHAR(50) NOT NULL,
  `tanggal` DATE NULL DEFAULT NULL,
  `debet` VARCHAR(50) DEFAULT '',
  `kredit` VARCHAR(50) DEFAULT '',
  `keterangan` VARCHAR(255) DEFAULT '',
  `rupiah` DECIMAL(15,2) DEFAULT 0,
  `operator` VARCHAR(50) DEFAULT '',
  `lokasi_cabang` VARCHAR(50) DEFAULT '',
  PRIMARY KEY (`kode`),
  KEY `tanggal_kode` (`tanggal`, `kode`),
  KEY `lokasi_cabang` (`lokasi_cabang`),
  -- a period's count and sum, of one branch or all, from this index alone
  KEY `tanggal_cabang_rupiah` (`tanggal`, `lokasi_cabang`, `rupiah`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `pelanggan` (
  `kode` VARCHAR(50) NOT NULL,
  `nama` VARCHAR(150) DEFAULT '',
  `alamat` VARCHAR(255) DEFAULT '',
  `alamat2` VARCHAR(255) DEFAULT '',
  `telp` VARCHAR(50) DEFAULT '',
  `email` VARCHAR(100) DEFAULT '',
  `instansi` VARCHAR(150) DEFAULT '',
  `pekerjaan` VARCHAR(100) DEFAULT '',
  `foto` VARCHAR(255) DEFAULT '',
  `nonpwp` VARCHAR(50) DEFAULT '',
  `nofax` VARCHAR(50) DEFAULT '',
  `nama_toko` VARCHAR(150) DEFAULT '',
  `area` VARCHAR(50) DEFAULT '',
  `kota` VARCHAR(50) DEFAULT '',
  `rayon` VARCHAR(50) DEFAULT '',
  `sales` VARCHAR(50) DEFAULT '',
  `kdgrouphrg` VARCHAR(50) DEFAULT '',
  `max_piutang` DECIMAL(15,2) DEFAULT 0,
  `saldo_piutang` DECIMAL(15,2) DEFAULT 0,
  `saldo_tabungan` DECIMAL(15,2) DEFAULT 0,
  `persen_shu` DECIMAL(15,2) DEFAULT 0,
  `point` DECIMAL(15,2) DEFAULT 0,
  `diskn_penjualan` DECIMAL(15,2) DEFAULT 0,
  `pelanggan_kena_pajak` VARCHAR(5) DEFAULT 'False',
  `tgl_lahir` DATE NULL DEFAULT NULL,
  `join_date` DATE NULL DEFAULT NULL,
  `lokasi` VARCHAR(50) NULL DEFAULT NULL,
  PRIMARY KEY (`kode`),
  -- The customer list pages by name: its codes and its count are read from these indexes alone
  -- (each also holds the code), also with a filter on a region or price group.
  KEY `nama` (`nama`),
  KEY `kdgrouphrg` (`kdgrouphrg`, `nama`),
  KEY `area` (`area`, `nama`),
  KEY `kota` (`kota`, `nama`),
  KEY `rayon` (`rayon`, `nama`),
  KEY `sales` (`sales`),
  KEY `lokasi` (`lokasi`, `nama`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `pemasukan` (
  `kode` VARCHAR(50) NOT NULL,
  `tanggal` DATE NULL DEFAULT NULL,
  `keterangan` VARCHAR(255) DEFAULT '',
  `kode_kas` VARCHAR(50) DEFAULT '',
  `jumlah` DECIMAL(15,2) DEFAULT 0,
  `lokasi_cabang` VARCHAR(50) DEFAULT '',
  `kd_biaya` VARCHAR(50) DEFAULT '',
  `operator` VARCHAR(50) DEFAULT '',
  `kode_pelanggan` VARCHAR(50) DEFAULT '',
  `nama_pelanggan` VARCHAR(150) DEFAULT '',
  `pr` VARCHAR(50) DEFAULT '',
  PRIMARY KEY (`kode`),
  KEY `tanggal_kode` (`tanggal`, `kode`),
  KEY `kode_kas` (`kode_kas`),
  KEY `tanggal_cabang_jumlah` (`tanggal`, `lokasi_cabang`, `jumlah`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `pembelian` (
  `kode` VARCHAR(50) NOT NULL,
  `tanggal` DATE NULL DEFAULT NULL,
  `jt` INT DEFAULT 0,
  `supplier` VARCHAR(50) DEFAULT '',
  `kode_kas` VARCHAR(50) DEFAULT '',
  `keterangan` VARCHAR(255) DEFAULT '',
  `operator` VARCHAR(50) DEFAULT '',
  `diskon` DECIMAL(15,2) DEFAULT 0,
  `tax` DECIMAL(15,2) DEFAULT 0,
  `jumlah` DECIMAL(15,2) DEFAULT 0,
  `hutang` DECIMAL(15,2) DEFAULT 0,
  `biayakirim` DECIMAL(15,2) DEFAULT 0,
  `lunas` VARCHAR(5) DEFAULT 'False',
  `visa` VARCHAR(50) DEFAULT '',
  `nomor_visa` VARCHAR(50) DEFAULT '',
  `nama_visa` VARCHAR(50) DEFAULT '',
  `po` VARCHAR(5) DEFAULT 'False',
  `receive` VARCHAR(5) DEFAULT 'False',
  `jasakirim` VARCHAR(50) DEFAULT '',
  `lokasistok` VARCHAR(20) DEFAULT '',
  `lokasi_cabang` VARCHAR(50) DEFAULT '',
  `jenis` VARCHAR(50) DEFAULT '',
  `stok_cabang` VARCHAR(5) NULL DEFAULT NULL,
  PRIMARY KEY (`kode`),
  -- The purchase report's summary by invoice and the dashboard's purchases read this index alone
  -- (the term tells an opening payable from a purchase).
  KEY `tanggal_kode` (`tanggal`, `kode`, `supplier`, `jumlah`, `tax`, `biayakirim`, `jt`),
  KEY `supplier` (`supplier`),
  KEY `lokasi_cabang` (`lokasi_cabang`),
  KEY `lunas` (`lunas`),
  KEY `lunas_supplier` (`lunas`, `supplier`, `hutang`, `tanggal`, `jt`, `jumlah`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `pengeluaran` (
  `kode` VARCHAR(50) NOT NULL,
  `tanggal` DATE NULL DEFAULT NULL,
  `kd_biaya` VARCHAR(50) DEFAULT '',
  `keterangan` VARCHAR(255) DEFAULT '',
  `kode_kas` VARCHAR(50) DEFAULT '',
  `jumlah` DECIMAL(15,2) DEFAULT 0,
  `operator` VARCHAR(50) DEFAULT '',
  `pr` VARCHAR(50) DEFAULT '',
  `lokasi_cabang` VARCHAR(50) DEFAULT '',
  PRIMARY KEY (`kode`),
  KEY `tanggal_kode` (`tanggal`, `kode`),
  KEY `kd_biaya_tanggal` (`kd_biaya`, `tanggal`),
  KEY `lokasi_cabang` (`lokasi_cabang`),
  KEY `tanggal_cabang_jumlah` (`tanggal`, `lokasi_cabang`, `jumlah`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `pengiriman` (
  `kode` VARCHAR(50) NOT NULL,
  PRIMARY KEY (`kode`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `penjualan` (
  `kode` VARCHAR(50) NOT NULL,
  `tanggal` DATE NULL DEFAULT NULL,
  `jam` TIME NULL DEFAULT NULL,
  `jt` INT DEFAULT 0,
  `pelanggan` VARCHAR(50) DEFAULT '',
  `nama_pelanggan` VARCHAR(150) DEFAULT '',
  `alamat_pelanggan` VARCHAR(255) DEFAULT '',
  `member` VARCHAR(5) DEFAULT 'False',
  `kode_kas` VARCHAR(50) DEFAULT '',
  `keterangan` VARCHAR(255) DEFAULT '',
  `angsuran` INT DEFAULT 0,
  `subtotal` DECIMAL(15,2) DEFAULT 0,
  `diskon` DECIMAL(15,2) DEFAULT 0,
  `diskon_rupiah` DECIMAL(15,2) DEFAULT 0,
  `tax` DECIMAL(15,2) DEFAULT 0,
  `tax_rupiah` DECIMAL(15,2) DEFAULT 0,
  `jumlah` DECIMAL(15,2) DEFAULT 0,
  `bayar` DECIMAL(15,2) DEFAULT 0,
  `kembali` DECIMAL(15,2) DEFAULT 0,
  `piutang` DECIMAL(15,2) DEFAULT 0,
  `lunas` VARCHAR(5) DEFAULT 'False',
  `operator` VARCHAR(50) DEFAULT '',
  `jasakirim` VARCHAR(50) DEFAULT '',
  `biayakirim` DECIMAL(15,2) DEFAULT 0,
  `jenis` VARCHAR(50) DEFAULT '',
  `sales` VARCHAR(50) DEFAULT '',
  `agen` VARCHAR(50) DEFAULT '',
  `card` DECIMAL(15,2) DEFAULT 0,
  `card_rupiah` DECIMAL(15,2) DEFAULT 0,
  `visa` VARCHAR(50) DEFAULT '',
  `nama_visa` VARCHAR(100) DEFAULT '',
  `alamatpengiriman` TEXT NULL DEFAULT NULL,
  `no_resi` VARCHAR(100) DEFAULT '',
  `lokasi_cabang` VARCHAR(50) DEFAULT '',
  `courier` VARCHAR(50) DEFAULT '',
  `subdistrict_id` VARCHAR(50) DEFAULT '',
  `city_id` VARCHAR(50) DEFAULT '',
  `province_id` VARCHAR(50) DEFAULT '',
  `subdistrict_name` VARCHAR(150) DEFAULT '',
  `city_name` VARCHAR(150) DEFAULT '',
  `province_name` VARCHAR(150) DEFAULT '',
  `tanggal_kirim` DATE NULL DEFAULT NULL,
  -- the header discount field the cashier typed: 'PERSEN' or 'RUPIAH' ('' for a sale stored before
  -- it was kept)
  `tipe_diskon` VARCHAR(10) DEFAULT '',
  -- 'True': the save moved the stock of lokasi_cabang (mode "web"); 'False': the items' own stock
  `stok_cabang` VARCHAR(5) NULL DEFAULT NULL,
  PRIMARY KEY (`kode`),
  KEY `tanggal_kode` (`tanggal`, `kode`),
  KEY `pelanggan` (`pelanggan`),
  KEY `lokasi_cabang` (`lokasi_cabang`),
  KEY `lunas` (`lunas`),
  KEY `jenis` (`jenis`),
  KEY `operator` (`operator`),
  -- the sums of sales by day and by customer are read from these alone; the term tells an opening
  -- receivable from a sale
  KEY `tanggal_jumlah` (`tanggal`, `jumlah`, `jt`),
  KEY `pelanggan_jumlah` (`pelanggan`, `jumlah`, `jt`),
  KEY `lunas_pelanggan` (`lunas`, `pelanggan`, `piutang`, `tanggal`, `jt`, `jumlah`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `piutang` (
  `kode` VARCHAR(50) NOT NULL,
  `tanggal` DATE NULL DEFAULT NULL,
  `pelanggan` VARCHAR(50) DEFAULT '',
  `alamat` VARCHAR(255) DEFAULT '',
  `jumlah` DECIMAL(15,2) DEFAULT 0,
  `kode_kas` VARCHAR(50) DEFAULT '',
  `ket` VARCHAR(255) DEFAULT '',
  `operator` VARCHAR(50) DEFAULT '',
  `pr` VARCHAR(50) DEFAULT '',
  `lokasi_cabang` VARCHAR(50) DEFAULT '',
  `member` VARCHAR(5) DEFAULT 'False',
  `cabang` VARCHAR(50) DEFAULT '',
  PRIMARY KEY (`kode`),
  KEY `tanggal_kode` (`tanggal`, `kode`),
  KEY `pelanggan` (`pelanggan`),
  KEY `lokasi_cabang` (`lokasi_cabang`),
  -- a period's count and sum, of one branch or all, from this index alone
  KEY `tanggal_cabang_jumlah` (`tanggal`, `lokasi_cabang`, `jumlah`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Reserved document numbers. The key turns a race between two workstations into an error.
-- `stasiun`: the id of the installation that holds the number (config.ini [global] id_stasiun),
-- NULL when the reservation came from a gateway that names none; that installation's next sign-in
-- gives back what its last run left.
CREATE TABLE `request` (
  `kode` VARCHAR(50) NOT NULL,
  `stasiun` VARCHAR(100) NULL DEFAULT NULL,
  PRIMARY KEY (`kode`),
  KEY `stasiun` (`stasiun`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Reserved sales numbers; `stasiun` as in `request`.
CREATE TABLE `request_faktur_penjualan` (
  `kode` VARCHAR(50) NOT NULL,
  `tanggal` DATE NULL DEFAULT NULL,
  `operator` VARCHAR(50) DEFAULT '',
  `hid` VARCHAR(10) DEFAULT '',
  `stasiun` VARCHAR(100) NULL DEFAULT NULL,
  PRIMARY KEY (`kode`),
  KEY `stasiun` (`stasiun`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `return_penjualan` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `kode` VARCHAR(50) DEFAULT '',
  `tanggal` DATE NULL DEFAULT NULL,
  `kode_barang` VARCHAR(50) DEFAULT '',
  `nama_barang` VARCHAR(150) DEFAULT '',
  `operator` VARCHAR(50) DEFAULT '',
  `qty` DECIMAL(15,2) DEFAULT 0,
  `harga` DECIMAL(15,2) DEFAULT 0,
  `hpp` DECIMAL(15,2) DEFAULT 0,
  PRIMARY KEY (`id`),
  KEY `tanggal` (`tanggal`),
  KEY `kode` (`kode`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `room` (
  `kode` VARCHAR(100) NOT NULL,
  `jenis` VARCHAR(10) DEFAULT '',
  `tipe` VARCHAR(100) DEFAULT '',
  `nomor` VARCHAR(20) DEFAULT '',
  `keterangan` VARCHAR(255) DEFAULT '',
  `kiri` DECIMAL(15,2) DEFAULT 0,
  `atas` DECIMAL(15,2) DEFAULT 0,
  `no_faktur` VARCHAR(50) DEFAULT '',
  `nama_pelanggan` VARCHAR(150) DEFAULT '',
  `lokasi_cabang` VARCHAR(50) DEFAULT '',
  PRIMARY KEY (`kode`),
  KEY `lokasi_cabang` (`lokasi_cabang`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `sales` (
  `kode` VARCHAR(50) NOT NULL,
  `nama` VARCHAR(150) DEFAULT '',
  `alamat` VARCHAR(255) DEFAULT '',
  `telp` VARCHAR(50) DEFAULT '',
  PRIMARY KEY (`kode`),
  KEY `nama` (`nama`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `satuanjual` (
  `nama` VARCHAR(50) NOT NULL,
  PRIMARY KEY (`nama`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- No unique key on the serial: a purchase may insert a serial that is already in stock.
CREATE TABLE `serialnumber` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `kd_barang` VARCHAR(50) DEFAULT '',
  `sn` VARCHAR(100) DEFAULT '',
  `status` VARCHAR(20) DEFAULT '',
  `lokasi` VARCHAR(20) DEFAULT '',
  `lokasi_before` VARCHAR(20) DEFAULT '',
  `no_faktur` VARCHAR(50) DEFAULT '',
  `update_terakhir` DATE NULL DEFAULT NULL,
  `ket` VARCHAR(255) DEFAULT '',
  `sn_plus_kd_brg` VARCHAR(150) DEFAULT '',
  `jenistrx` VARCHAR(50) DEFAULT '',
  `ukuran` VARCHAR(50) NULL DEFAULT NULL,
  `warna` VARCHAR(50) NULL DEFAULT NULL,
  `kd_cabang` VARCHAR(50) DEFAULT '',
  PRIMARY KEY (`id`),
  KEY `kd_barang_status` (`kd_barang`, `status`),
  KEY `sn` (`sn`),
  KEY `no_faktur` (`no_faktur`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The single company row. It is always updated without a WHERE clause; the key on `id` keeps
-- it single.
CREATE TABLE `setup_perusahaan` (
  `id` INT NOT NULL DEFAULT 1,
  `nama` VARCHAR(150) DEFAULT '',
  `alamat` TEXT NULL DEFAULT NULL,
  `kota` VARCHAR(100) DEFAULT '',
  `kd_penjualan_toko` VARCHAR(10) DEFAULT '',
  `formatfaktur_digit` VARCHAR(5) DEFAULT '',
  `kd_bayar_hutang` VARCHAR(10) DEFAULT '',
  `stok_boleh_minus` VARCHAR(5) DEFAULT 'False',
  `proteksi_harga_jual` VARCHAR(20) DEFAULT 'Non Aktiv',
  `semua_barang_kena_pajak` VARCHAR(5) DEFAULT 'False',
  `harga_jual_include_pajak` VARCHAR(5) DEFAULT 'False',
  `ppn_otomatis_terisi` VARCHAR(5) DEFAULT 'False',
  `default_centang_pajak` VARCHAR(5) DEFAULT 'False',
  `semua_pelanggan_kena_pajak` VARCHAR(5) DEFAULT 'False',
  `default_centang_pajak_dipelanggan` VARCHAR(5) DEFAULT 'False',
  `isi_no_faktur_pajak` VARCHAR(5) DEFAULT 'False',
  `fitur_faktur_pajak` VARCHAR(5) DEFAULT 'False',
  `harga_jual_include_pajak_sebesar` DECIMAL(15,2) DEFAULT 0,
  `ppn_otomatis_terisi_senilai` DECIMAL(15,2) DEFAULT 0,
  `nama_pkp` VARCHAR(255) DEFAULT '',
  `alamat_pkp` VARCHAR(255) DEFAULT '',
  `nonpwp` VARCHAR(255) DEFAULT '',
  `footer_penjualan_toko` TEXT NULL DEFAULT NULL,
  `footer_penjualan_partai` TEXT NULL DEFAULT NULL,
  `footer_penjualan_cabang` TEXT NULL DEFAULT NULL,
  `footer_pembelian` TEXT NULL DEFAULT NULL,
  `harga_beli_beda_cabang` VARCHAR(5) DEFAULT 'False',
  `harga_jual_beda_cabang` VARCHAR(5) DEFAULT 'False',
  `metode_hpp` VARCHAR(20) DEFAULT '',
  `urlserver` VARCHAR(255) DEFAULT '',
  `usr_pwd` VARCHAR(100) DEFAULT '',
  `pwd_wb` VARCHAR(100) DEFAULT '',
  `alamat_server` VARCHAR(100) DEFAULT '',
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Stock per branch. `kode` (item code followed by branch code) is not unique on its own.
CREATE TABLE `stok_di_cabang` (
  `kode` VARCHAR(100) DEFAULT '',
  `kd_barang` VARCHAR(50) NOT NULL,
  `kd_cabang` VARCHAR(50) NOT NULL,
  `toko` DECIMAL(15,2) DEFAULT 0,
  `gudang` DECIMAL(15,2) DEFAULT 0,
  PRIMARY KEY (`kd_barang`, `kd_cabang`),
  KEY `kode` (`kode`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `stok_per_ukuran_warna` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `kode_barang` VARCHAR(50) DEFAULT '',
  `ukuran` VARCHAR(50) DEFAULT '',
  `warna` VARCHAR(50) DEFAULT '',
  `toko` DECIMAL(15,2) DEFAULT 0,
  `gudang` DECIMAL(15,2) DEFAULT 0,
  `harga` DECIMAL(15,2) DEFAULT 0,
  `gambar` VARCHAR(255) DEFAULT '',
  `kd_cabang` VARCHAR(50) DEFAULT '',
  PRIMARY KEY (`id`),
  KEY `barang_cabang_ukuran_warna` (`kode_barang`, `kd_cabang`, `ukuran`, `warna`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- saldo_piutang holds what we owe the supplier (shown as "Saldo Hutang").
CREATE TABLE `supplier` (
  `kode` VARCHAR(50) NOT NULL,
  `nama` VARCHAR(150) DEFAULT '',
  `alamat` VARCHAR(255) DEFAULT '',
  `alamat2` VARCHAR(255) DEFAULT '',
  `kota` VARCHAR(100) DEFAULT '',
  `telp` VARCHAR(50) DEFAULT '',
  `fax` VARCHAR(50) DEFAULT '',
  `no_npwp` VARCHAR(50) DEFAULT '',
  `nomor` VARCHAR(50) DEFAULT '',
  `email` VARCHAR(100) DEFAULT '',
  `saldo_piutang` DECIMAL(15,2) DEFAULT 0,
  `saldo_deposit` DECIMAL(15,2) DEFAULT 0,
  `tgl_saldo` DATE NULL DEFAULT NULL,
  `kdgrouphrg` VARCHAR(50) DEFAULT '',
  PRIMARY KEY (`kode`),
  KEY `nama` (`nama`),
  KEY `kdgrouphrg` (`kdgrouphrg`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `tabungan` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `kode` VARCHAR(50) DEFAULT '',
  `tanggal` DATE NULL DEFAULT NULL,
  `jam` TIME NULL DEFAULT NULL,
  `pelanggan` VARCHAR(50) DEFAULT '',
  `jenis` VARCHAR(20) DEFAULT '',
  `keterangan` VARCHAR(255) DEFAULT '',
  `jumlah` DECIMAL(15,2) DEFAULT 0,
  PRIMARY KEY (`id`),
  KEY `kode` (`kode`),
  KEY `pelanggan` (`pelanggan`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Not unique: the room editor inserts a new type without deleting first.
CREATE TABLE `tiperoom` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `kode` VARCHAR(100) NOT NULL DEFAULT '',
  `jenis` VARCHAR(10) DEFAULT '',
  PRIMARY KEY (`id`),
  KEY `kode` (`kode`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `ukuran` (
  `kode` VARCHAR(50) NOT NULL,
  PRIMARY KEY (`kode`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `update_database` (
  `version` VARCHAR(50) NOT NULL,
  PRIMARY KEY (`version`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE `warna` (
  `kode` VARCHAR(50) NOT NULL,
  PRIMARY KEY (`kode`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Seed rows ------------------------------------------------------------------------------------

-- Everything these labels stand for is already in the tables above.
INSERT INTO `update_database` (`version`) VALUES
  ('Zov-Lin-SP5-125'), ('Zov-Lin-SP5-126'), ('Zov-Lin-SP5-127'),
  ('update-18'), ('Zov-Lin-SP5-131'), ('Zov-Lin-SP5-131-MINOR'), ('nx-faktur-terakhir-per-hari'),
  ('nx-tipe-diskon'), ('nx-indeks-daftar-penjualan'), ('nx-stok-cabang-dokumen'),
  ('nx-nomor-terakhir'), ('nx-stasiun-request'), ('nx-indeks-rujukan-master'), ('nx-indeks-jasakirim'),
  ('nx-nomor-tersimpan'), ('nx-indeks-room-faktur'), ('nx-modal-baris'),
  ('nx-indeks-modal-baris'), ('nx-indeks-jt-saldo-awal');

-- The number generators read the sales counter after a 3-character prefix and the payable
-- counter after a 4-character prefix.
INSERT INTO `setup_perusahaan` (`id`, `nama`, `alamat`, `kota`, `kd_penjualan_toko`, `formatfaktur_digit`,
  `kd_bayar_hutang`, `proteksi_harga_jual`)
VALUES (1, 'TOKO BARU', '', '', 'PJT', '3', 'BYRH', 'Non Aktiv');

INSERT INTO `level` (`kode`, `nama`, `f_master_barang_qty`, `insert_f_master_barang_qty`, `edit_f_master_barang_qty`, `hapus_f_master_barang_qty`, `f_master_pelanggan`, `insert_f_master_pelanggan`, `edit_f_master_pelanggan`, `hapus_f_master_pelanggan`, `f_master_supplier`, `insert_f_master_supplier`, `edit_f_master_supplier`, `hapus_f_master_supplier`, `f_master_kas`, `insert_f_master_kas`, `edit_f_master_kas`, `hapus_f_master_kas`, `f_pembelian`, `insert_f_pembelian`, `edit_f_pembelian`, `hapus_f_pembelian`, `f_penjualan_toko`, `insert_f_penjualan_toko`, `edit_f_penjualan_toko`, `hapus_f_penjualan_toko`, `f_level`, `form_kasir_otomatis`, `f_pengeluaran`, `insert_f_pengeluaran`, `edit_f_pengeluaran`, `hapus_f_pengeluaran`, `f_pemasukan`, `insert_f_pemasukan`, `edit_f_pemasukan`, `hapus_f_pemasukan`, `f_mutasi_kas`, `insert_f_mutasi_kas`, `edit_f_mutasi_kas`, `hapus_f_mutasi_kas`, `f_lap_pembelian_periode`, `f_lap_penjualan_periode`, `f_bayar_hutang`, `insert_f_bayar_hutang`, `edit_f_bayar_hutang`, `hapus_f_bayar_hutang`, `f_bayar_piutang`, `insert_f_bayar_piutang`, `edit_f_bayar_piutang`, `hapus_f_bayar_piutang`, `f_master_biaya`, `insert_f_master_biaya`, `edit_f_master_biaya`, `hapus_f_master_biaya`)
VALUES ('ADMIN', 'ADMINISTRATOR', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True', 'True');

INSERT INTO `kas` (`kode`, `nama`, `saldo`, `default_toko`, `default_pembelian`)
VALUES ('KAS', 'KAS TOKO', 0, 'True', 'True');

-- The sales list's count and sums over a period are read from this index alone.
ALTER TABLE `penjualan` ADD KEY `tanggal_jumlah_piutang` (`tanggal`, `jumlah`, `piutang`);

-- A master record is deleted only while no document, stock or price row names it: each naming
-- column is looked up by an index, inside the delete's own statement.
ALTER TABLE `penjualan` ADD INDEX `kode_kas` (`kode_kas`);
ALTER TABLE `pembelian` ADD INDEX `kode_kas` (`kode_kas`), ADD INDEX `operator` (`operator`);
ALTER TABLE `hutang` ADD INDEX `kode_kas` (`kode_kas`), ADD INDEX `operator` (`operator`);
ALTER TABLE `piutang` ADD INDEX `kode_kas` (`kode_kas`), ADD INDEX `operator` (`operator`);
ALTER TABLE `mutasikas` ADD INDEX `kredit` (`kredit`), ADD INDEX `debet` (`debet`), ADD INDEX `operator` (`operator`);
ALTER TABLE `pemasukan` ADD INDEX `lokasi_cabang` (`lokasi_cabang`), ADD INDEX `operator` (`operator`);
ALTER TABLE `pengeluaran` ADD INDEX `kode_kas` (`kode_kas`), ADD INDEX `operator` (`operator`);
ALTER TABLE `mutasibarang` ADD INDEX `lokasi_cabang_dari` (`lokasi_cabang_dari`), ADD INDEX `lokasi_cabang_ke` (`lokasi_cabang_ke`), ADD INDEX `operator` (`operator`);
ALTER TABLE `itemmutasi` ADD INDEX `kode_barang` (`kode_barang`);
ALTER TABLE `itempenjualan_paket` ADD INDEX `kode_barang` (`kode_barang`);
ALTER TABLE `stok_di_cabang` ADD INDEX `kd_cabang` (`kd_cabang`);
ALTER TABLE `item_mutasi_serial` ADD INDEX `kd_barang_nomor_seri` (`kd_barang`, `nomor_seri`);

-- The courier a sale or purchase records, looked up by the courier's delete.
ALTER TABLE `penjualan` ADD INDEX `jasakirim` (`jasakirim`);
ALTER TABLE `pembelian` ADD INDEX `jasakirim` (`jasakirim`);

-- The table a sale stands on, found by the sale's delete: it takes that table's row alone, so
-- sales on other tables are checked out or deleted meanwhile.
ALTER TABLE `room` ADD INDEX `no_faktur` (`no_faktur`);
