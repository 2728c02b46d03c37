-- A small believable shop on top of db/schema.sql: company setup, two branches, two access levels,
-- two users, customers, suppliers, items, cash accounts, cost types and about eight months of
-- sales, purchases, expenses and other income. Every date is counted back from CURDATE(), so the
-- dashboard always has figures for this month and today.
--
-- The users are created locked (no password matches '!'); scripts/local-shop.sh gives them fresh
-- passwords when it loads this file.

UPDATE setup_perusahaan SET
  nama = 'TOKO SUMBER REJEKI',
  alamat = CONCAT('Jl. Malioboro No. 52', CHAR(13), CHAR(10), 'Yogyakarta 55271'),
  kota = 'Yogyakarta',
  kd_penjualan_toko = 'PJT',
  formatfaktur_digit = '3',
  kd_bayar_hutang = 'BYRH',
  stok_boleh_minus = 'False',
  proteksi_harga_jual = 'Non Aktiv',
  harga_jual_include_pajak_sebesar = 11,
  ppn_otomatis_terisi_senilai = 11,
  footer_penjualan_toko = CONCAT('Terima kasih atas kunjungan Anda', CHAR(13), CHAR(10),
                                 'Barang yang sudah dibeli tidak dapat ditukar');

INSERT INTO cabang (kode, nama, alamat) VALUES
  ('PST', 'PUSAT MALIOBORO', 'Jl. Malioboro No. 52, Yogyakarta'),
  ('KLU', 'CABANG KALIURANG', 'Jl. Kaliurang Km 5,6, Sleman');

-- ADMIN (seeded with every right) lands on the dashboard, not straight on the cashier screen.
UPDATE level SET form_kasir_otomatis = 'False' WHERE kode = 'ADMIN';
-- A cashier: the sales screen and the customer list, nothing else.
INSERT INTO level (kode, nama, f_penjualan_toko, insert_f_penjualan_toko, f_master_pelanggan, insert_f_master_pelanggan)
VALUES ('KASIR', 'KASIR', 'True', 'True', 'True', 'True');

INSERT INTO karyawan (kode, password, nama, level, telp) VALUES
  ('admin', '!', 'Budi Santoso', 'ADMIN', '081227450011'),
  ('kasir', '!', 'Sri Wahyuni', 'KASIR', '085643120987');

UPDATE kas SET nama = 'KAS TOKO', default_toko = 'True', default_pembelian = 'False' WHERE kode = 'KAS';
INSERT INTO kas (kode, nama, saldo, default_toko, default_pembelian) VALUES
  ('BCA', 'BANK BCA 0372981145', 0, 'False', 'True'),
  ('KECIL', 'KAS KECIL', 0, 'False', 'False');

INSERT INTO biaya (kode, nama, keterangan) VALUES
  ('00000001', 'LISTRIK', 'Tagihan PLN bulanan'),
  ('00000002', 'GAJI KARYAWAN', 'Gaji dan uang makan'),
  ('00000003', 'SEWA TEMPAT', 'Sewa ruko'),
  ('00000004', 'TRANSPORTASI', 'Bensin dan parkir'),
  ('00000005', 'ALAT TULIS KANTOR', 'Kertas struk, nota, tinta'),
  ('00000006', 'AIR PDAM', 'Tagihan air');

-- The regions the customers live in: the list's "Kota" column and the editor's region fields
-- show their names (customers keep the codes).
INSERT INTO data_provinsi (kode, nama) VALUES ('34', 'DI Yogyakarta');
INSERT INTO data_kota (kode, nama, kode_pos, kode_provinsi, nama_provinsi) VALUES
  ('3402', 'Kabupaten Bantul', '55711', '34', 'DI Yogyakarta'),
  ('3404', 'Kabupaten Sleman', '55511', '34', 'DI Yogyakarta'),
  ('3471', 'Kota Yogyakarta', '55111', '34', 'DI Yogyakarta');
INSERT INTO data_kecamatan (kode, nama, kode_kabupaten, kode_provinsi) VALUES
  ('340208', 'Sewon', '3402', '34'),
  ('340212', 'Kasihan', '3402', '34'),
  ('340213', 'Piyungan', '3402', '34'),
  ('340214', 'Banguntapan', '3402', '34'),
  ('340402', 'Godean', '3404', '34'),
  ('340407', 'Depok', '3404', '34'),
  ('340408', 'Mlati', '3404', '34'),
  ('340412', 'Ngaglik', '3404', '34'),
  ('347103', 'Wirobrajan', '3471', '34'),
  ('347104', 'Umbulharjo', '3471', '34'),
  ('347106', 'Gondokusuman', '3471', '34'),
  ('347108', 'Gondomanan', '3471', '34'),
  ('347110', 'Mergangsan', '3471', '34'),
  ('347112', 'Gedongtengen', '3471', '34'),
  ('347114', 'Jetis', '3471', '34');

-- A few customers carry their place on the map ("latitude,longitude").
INSERT INTO pelanggan (kode, nama, alamat, telp, area, kota, rayon, lokasi, join_date) VALUES
  ('00000001', 'PELANGGAN UMUM', '-', '', '34', '3471', '347108', NULL, CURDATE() - INTERVAL 400 DAY),
  ('00000002', 'Agus Prasetyo', 'Jl. Parangtritis No. 14', '081328811201', '34', '3402', '340208', NULL, CURDATE() - INTERVAL 380 DAY),
  ('00000003', 'Dewi Lestari', 'Jl. Kaliurang Km 7', '081391100452', '34', '3404', '340412', NULL, CURDATE() - INTERVAL 370 DAY),
  ('00000004', 'Warung Bu Tini', 'Jl. Godean Km 3', '087839002211', '34', '3404', '340402', '-7.7811,110.3412', CURDATE() - INTERVAL 360 DAY),
  ('00000005', 'Hendra Gunawan', 'Jl. Solo No. 88', '081226770341', '34', '3471', '347106', NULL, CURDATE() - INTERVAL 350 DAY),
  ('00000006', 'Rina Marlina', 'Perum Griya Asri B-12', '085725518874', '34', '3404', '340412', NULL, CURDATE() - INTERVAL 340 DAY),
  ('00000007', 'Toko Berkah Jaya', 'Jl. Magelang Km 9', '0274868112', '34', '3404', '340408', '-7.7230,110.3556', CURDATE() - INTERVAL 330 DAY),
  ('00000008', 'Slamet Riyadi', 'Jl. Wates Km 4', '081804331290', '34', '3402', '340212', NULL, CURDATE() - INTERVAL 320 DAY),
  ('00000009', 'Yuliana Sari', 'Jl. Gejayan No. 21', '089677123450', '34', '3404', '340407', NULL, CURDATE() - INTERVAL 310 DAY),
  ('00000010', 'Kantin SMA 3', 'Jl. Yos Sudarso No. 7', '0274513401', '34', '3471', '347106', '-7.7859,110.3755', CURDATE() - INTERVAL 300 DAY),
  ('00000011', 'Bambang Susilo', 'Jl. Imogiri Timur Km 5', '081392228815', '34', '3402', '340214', NULL, CURDATE() - INTERVAL 290 DAY),
  ('00000012', 'Fitri Handayani', 'Jl. Monjali No. 40', '085228901276', '34', '3404', '340408', NULL, CURDATE() - INTERVAL 280 DAY),
  ('00000013', 'Warung Pak Darmo', 'Jl. Bantul Km 6', '087738456102', '34', '3402', '340208', NULL, CURDATE() - INTERVAL 270 DAY),
  ('00000014', 'Andi Wijaya', 'Jl. Affandi No. 3', '081578820014', '34', '3404', '340407', NULL, CURDATE() - INTERVAL 260 DAY),
  ('00000015', 'Siti Aminah', 'Jl. Tamansiswa No. 101', '082137745590', '34', '3471', '347110', NULL, CURDATE() - INTERVAL 250 DAY),
  ('00000016', 'Koperasi Karyawan Maju', 'Jl. Ring Road Utara', '0274889120', '34', '3404', '340407', '-7.7601,110.3889', CURDATE() - INTERVAL 240 DAY),
  ('00000017', 'Joko Susanto', 'Jl. Veteran No. 19', '081915563201', '34', '3471', '347104', NULL, CURDATE() - INTERVAL 230 DAY),
  ('00000018', 'Lina Kurniawati', 'Jl. Seturan Raya', '085641197730', '34', '3404', '340407', NULL, CURDATE() - INTERVAL 220 DAY),
  ('00000019', 'Catering Mbak Ani', 'Jl. Palagan Km 8', '081227001845', '34', '3404', '340412', NULL, CURDATE() - INTERVAL 210 DAY),
  ('00000020', 'Eko Nugroho', 'Jl. Wonosari Km 10', '087812340076', '34', '3402', '340213', NULL, CURDATE() - INTERVAL 200 DAY),
  ('00000021', 'Ratna Dewi', 'Jl. Jlagran No. 5', '081393301122', '34', '3471', '347112', NULL, CURDATE() - INTERVAL 190 DAY),
  ('00000022', 'Angkringan Lik Man', 'Jl. Wongsodirjan', '085292004411', '34', '3471', '347112', '-7.7893,110.3652', CURDATE() - INTERVAL 180 DAY),
  ('00000023', 'Teguh Santoso', 'Jl. Janti No. 60', '081226118890', '34', '3402', '340214', NULL, CURDATE() - INTERVAL 170 DAY),
  ('00000024', 'Nur Hidayati', 'Jl. Kusumanegara No. 12', '082243390017', '34', '3471', '347104', NULL, CURDATE() - INTERVAL 160 DAY),
  ('00000025', 'Toko Sinar Mas', 'Jl. Adisucipto Km 8', '0274487611', '34', '3404', '340407', NULL, CURDATE() - INTERVAL 150 DAY),
  ('00000026', 'Wahyu Hidayat', 'Jl. Kaliurang Km 12', '081804556723', '34', '3404', '340412', NULL, CURDATE() - INTERVAL 140 DAY),
  ('00000027', 'Indah Permatasari', 'Jl. Pakuningratan', '085799120034', '34', '3471', '347114', NULL, CURDATE() - INTERVAL 130 DAY),
  ('00000028', 'Rumah Makan Padang Salero', 'Jl. Urip Sumoharjo No. 33', '0274566120', '34', '3471', '347106', '-7.7828,110.3891', CURDATE() - INTERVAL 120 DAY),
  ('00000029', 'Dian Puspitasari', 'Jl. Babarsari No. 8', '081328004511', '34', '3404', '340407', NULL, CURDATE() - INTERVAL 110 DAY),
  ('00000030', 'Fajar Ramadhan', 'Jl. Bugisan No. 17', '089630012288', '34', '3471', '347103', NULL, CURDATE() - INTERVAL 100 DAY);

INSERT INTO supplier (kode, nama, alamat, kota, telp) VALUES
  ('00000001', 'PT Indomarco Distribusi', 'Jl. Ring Road Barat No. 9', 'Sleman', '0274622100'),
  ('00000002', 'CV Sumber Pangan', 'Jl. Imogiri Barat Km 4', 'Bantul', '0274371220'),
  ('00000003', 'UD Beras Makmur', 'Desa Sidomulyo, Godean', 'Sleman', '081227339010'),
  ('00000004', 'PT Wings Surya', 'Kawasan Industri Piyungan', 'Bantul', '0274498001'),
  ('00000005', 'CV Kopi Merapi', 'Jl. Kaliurang Km 22', 'Sleman', '081392780022'),
  ('00000006', 'Toko Grosir Ramai', 'Pasar Beringharjo Lt. 2', 'Yogyakarta', '0274515900'),
  ('00000007', 'PT Sinar Sosro', 'Jl. Magelang Km 12', 'Sleman', '0274869555'),
  ('00000008', 'CV Telur Segar', 'Desa Sendangadi, Mlati', 'Sleman', '085600128834');

INSERT INTO barang (kode, kode_barcode, nama, kategori, golongan, supplier, satuan, hpp, harga_toko, harga_partai,
                    toko, gudang, stokmin, stokmin_gudang, stokmax, stokmax_gudang) VALUES
  ('00000001', '8992761111113', 'Beras Rojolele 5 kg', 'SEMBAKO', 'BERAS', '00000003', 'SAK', 62000, 72000, 70000, 34, 60, 10, 20, 80, 200),
  ('00000002', '8992761111120', 'Beras Pandan Wangi 5 kg', 'SEMBAKO', 'BERAS', '00000003', 'SAK', 68000, 79000, 76500, 8, 25, 10, 20, 60, 150),
  ('00000003', '8998866200011', 'Gula Pasir 1 kg', 'SEMBAKO', 'GULA', '00000002', 'PCS', 15500, 17500, 17000, 120, 300, 40, 100, 250, 600),
  ('00000004', '8998866200028', 'Minyak Goreng 2 L', 'SEMBAKO', 'MINYAK', '00000001', 'BTL', 31000, 35500, 34500, 45, 90, 24, 48, 120, 240),
  ('00000005', '8998866200035', 'Tepung Terigu 1 kg', 'SEMBAKO', 'TEPUNG', '00000002', 'PCS', 11000, 13000, 12500, 6, 40, 15, 30, 80, 150),
  ('00000006', '8992696404410', 'Telur Ayam 1 kg', 'SEMBAKO', 'TELUR', '00000008', 'KG', 25500, 29000, 28000, 22, 0, 15, 0, 60, 0),
  ('00000007', '8997009510017', 'Kopi Bubuk Merapi 250 g', 'MINUMAN', 'KOPI', '00000005', 'PCS', 21000, 27500, 26000, 38, 50, 12, 20, 80, 120),
  ('00000008', '8996001600016', 'Teh Celup Sosro isi 25', 'MINUMAN', 'TEH', '00000007', 'BOX', 6200, 7500, 7200, 60, 120, 20, 40, 150, 300),
  ('00000009', '8886008101053', 'Air Mineral 600 ml', 'MINUMAN', 'AIR', '00000001', 'BTL', 2300, 3500, 3000, 150, 480, 48, 96, 300, 960),
  ('00000010', '8886008101060', 'Air Mineral Galon 19 L', 'MINUMAN', 'AIR', '00000001', 'GLN', 15000, 19000, 18000, 12, 20, 5, 10, 30, 60),
  ('00000011', '8998009010019', 'Susu Kental Manis 370 g', 'MINUMAN', 'SUSU', '00000001', 'KLG', 10200, 12000, 11600, 48, 96, 24, 48, 120, 240),
  ('00000012', '8999999049010', 'Mie Instan Goreng', 'MAKANAN', 'MIE', '00000004', 'PCS', 2650, 3200, 3000, 320, 800, 80, 200, 600, 2000),
  ('00000013', '8999999049027', 'Mie Instan Kuah Ayam', 'MAKANAN', 'MIE', '00000004', 'PCS', 2550, 3100, 2900, 70, 400, 80, 200, 600, 2000),
  ('00000014', '8992775001015', 'Kecap Manis 520 ml', 'BUMBU', 'KECAP', '00000001', 'BTL', 19500, 23000, 22000, 30, 48, 12, 24, 60, 120),
  ('00000015', '8992775002012', 'Saos Sambal 340 ml', 'BUMBU', 'SAOS', '00000001', 'BTL', 9800, 12500, 12000, 28, 48, 12, 24, 60, 120),
  ('00000016', '8998866500012', 'Garam Dapur 500 g', 'BUMBU', 'GARAM', '00000002', 'PCS', 3500, 5000, 4500, 44, 100, 20, 40, 100, 200),
  ('00000017', '8999909028234', 'Sabun Mandi Batang', 'TOILETRIS', 'SABUN', '00000004', 'PCS', 3100, 4000, 3800, 90, 200, 30, 60, 200, 400),
  ('00000018', '8999909028241', 'Sabun Cuci Piring 800 ml', 'TOILETRIS', 'SABUN', '00000004', 'PCS', 12500, 15500, 15000, 5, 24, 12, 24, 60, 120),
  ('00000019', '8999909028258', 'Deterjen Bubuk 900 g', 'TOILETRIS', 'DETERJEN', '00000004', 'PCS', 18500, 22500, 21500, 26, 60, 12, 24, 60, 120),
  ('00000020', '8999909028265', 'Pasta Gigi 190 g', 'TOILETRIS', 'PASTA GIGI', '00000001', 'PCS', 11200, 14000, 13500, 33, 72, 12, 24, 72, 144),
  ('00000021', '8999909028272', 'Tisu Wajah 250 lembar', 'TOILETRIS', 'TISU', '00000006', 'PCS', 12800, 16000, 15000, 19, 36, 12, 24, 48, 96),
  ('00000022', '8991002101012', 'Roti Tawar Gandum', 'MAKANAN', 'ROTI', '00000006', 'PCS', 13500, 17000, 16000, 4, 0, 8, 0, 20, 0),
  ('00000023', '8991002101029', 'Biskuit Kelapa 300 g', 'MAKANAN', 'BISKUIT', '00000006', 'PCS', 8700, 11000, 10500, 40, 72, 12, 24, 80, 160),
  ('00000024', '8991002101036', 'Kacang Garing 250 g', 'MAKANAN', 'SNACK', '00000006', 'PCS', 9900, 13000, 12000, 27, 48, 12, 24, 60, 120),
  ('00000025', '8996001600023', 'Teh Botol 450 ml', 'MINUMAN', 'TEH', '00000007', 'BTL', 4200, 5500, 5200, 96, 240, 48, 96, 240, 480);

-- Shelf prices carry a margin of about a fifth over cost.
UPDATE barang SET hpp = ROUND(harga_toko * 0.78, -2);

INSERT INTO faktur_terakhir_all (kode, tabel) VALUES (30, 'pelanggan'), (8, 'supplier'), (25, 'barang');

-- Numbers 0..999 to build the documents from.
CREATE TEMPORARY TABLE demo_n (n INT PRIMARY KEY);
INSERT INTO demo_n (n)
  WITH RECURSIVE s (n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM s WHERE n < 999) SELECT n FROM s;

-- Sales: up to four a day over 250 days, seven in ten of the slots used, numbered per day.
CREATE TEMPORARY TABLE demo_sale AS
  SELECT n, CURDATE() - INTERVAL (n DIV 4) DAY AS tanggal,
         CONCAT('PJT-', DATE_FORMAT(CURDATE() - INTERVAL (n DIV 4) DAY, '%d%m%y'), LPAD(n MOD 4 + 1, 3, '0')) AS kode,
         IF((n * 7) MOD 10 < 4, '00000001', LPAD((n * 11) MOD 29 + 2, 8, '0')) AS pelanggan,
         IF(n MOD 7 = 3, 1, 0) AS kredit,
         IF(n MOD 9 = 5, 5, 0) AS diskon,
         IF(n MOD 2 = 0, 'PST', 'KLU') AS cabang
  FROM demo_n WHERE (n * 37) MOD 10 < 7;

INSERT INTO itempenjualan (kode, kode_barang, nama_barang, satuan, isi, qty, hpp, modal, harga, diskon_rupiah, subtotal,
                           lokasistok)
  SELECT s.kode, b.kode, b.nama, b.satuan, 1, 2 + (s.n + m.n) MOD 6, b.hpp, (2 + (s.n + m.n) MOD 6) * b.hpp, b.harga_toko,
         IF((s.n + m.n) MOD 11 = 0, 1000, 0),
         (2 + (s.n + m.n) MOD 6) * b.harga_toko - IF((s.n + m.n) MOD 11 = 0, 1000, 0), 'toko'
  FROM demo_sale s
  JOIN demo_n m ON m.n < 1 + s.n MOD 4
  JOIN barang b ON b.kode = LPAD((s.n * 13 + m.n * 7) MOD 25 + 1, 8, '0');

INSERT INTO penjualan (kode, tanggal, jam, jt, pelanggan, nama_pelanggan, alamat_pelanggan, kode_kas, subtotal, diskon,
                       diskon_rupiah, jumlah, bayar, kembali, piutang, lunas, operator, lokasi_cabang, jenis)
  SELECT s.kode, s.tanggal, SEC_TO_TIME(28800 + (s.n MOD 4) * 9000 + (s.n * 97) MOD 3600),
         IF(s.kredit = 1, IF(s.n MOD 2 = 0, 14, 30), 0), p.kode, p.nama, p.alamat, 'KAS', t.subtotal, s.diskon,
         ROUND(t.subtotal * s.diskon / 100), t.subtotal - ROUND(t.subtotal * s.diskon / 100),
         IF(s.kredit = 1, FLOOR((t.subtotal - ROUND(t.subtotal * s.diskon / 100)) * 0.3 / 1000) * 1000,
            CEIL((t.subtotal - ROUND(t.subtotal * s.diskon / 100)) / 5000) * 5000),
         IF(s.kredit = 1, 0, CEIL((t.subtotal - ROUND(t.subtotal * s.diskon / 100)) / 5000) * 5000
                             - (t.subtotal - ROUND(t.subtotal * s.diskon / 100))),
         IF(s.kredit = 1, (t.subtotal - ROUND(t.subtotal * s.diskon / 100))
                          - FLOOR((t.subtotal - ROUND(t.subtotal * s.diskon / 100)) * 0.3 / 1000) * 1000, 0),
         IF(s.kredit = 1, 'False', 'True'), IF(s.n MOD 3 = 0, 'kasir', 'admin'), s.cabang, 'TOKO'
  FROM demo_sale s
  JOIN pelanggan p ON p.kode = s.pelanggan
  JOIN (SELECT kode, SUM(subtotal) AS subtotal FROM itempenjualan GROUP BY kode) t ON t.kode = s.kode;

-- Each line carries its share of the sale's discount, as the sale form writes it: the sales report
-- sums them (the last line of a sale takes what rounding leaves).
UPDATE itempenjualan i JOIN penjualan p ON p.kode = i.kode
  SET i.detail_disc_global = ROUND(i.subtotal * p.diskon / 100) WHERE p.diskon > 0;
UPDATE itempenjualan i
  JOIN (SELECT l.kode, MAX(l.id) AS id, p.diskon_rupiah - SUM(l.detail_disc_global) AS sisa
        FROM itempenjualan l JOIN penjualan p ON p.kode = l.kode WHERE p.diskon > 0
        GROUP BY l.kode, p.diskon_rupiah) s ON s.id = i.id
  SET i.detail_disc_global = i.detail_disc_global + s.sisa;

-- Credit sales older than two months have been settled since.
UPDATE penjualan SET piutang = 0, lunas = 'True' WHERE lunas = 'False' AND tanggal < CURDATE() - INTERVAL 60 DAY;
UPDATE pelanggan p
  JOIN (SELECT pelanggan, SUM(piutang) AS piutang FROM penjualan WHERE lunas = 'False' GROUP BY pelanggan) o
    ON o.pelanggan = p.kode
  SET p.saldo_piutang = o.piutang;

-- A few returned goods.
INSERT INTO return_penjualan (kode, tanggal, kode_barang, nama_barang, operator, qty, harga, hpp)
  SELECT i.kode, s.tanggal, i.kode_barang, i.nama_barang, 'admin', 1, i.harga, i.hpp
  FROM itempenjualan i JOIN demo_sale s ON s.kode = i.kode
  WHERE s.n MOD 97 = 4 GROUP BY i.kode;

-- Purchases: about two a week, every third on 30 days' credit.
CREATE TEMPORARY TABLE demo_buy AS
  SELECT n, CURDATE() - INTERVAL (n * 4 + 1) DAY AS tanggal,
         CONCAT('PB-', DATE_FORMAT(CURDATE() - INTERVAL (n * 4 + 1) DAY, '%d%m%y'), '001') AS kode,
         LPAD(n MOD 8 + 1, 8, '0') AS supplier, IF(n MOD 3 = 1, 1, 0) AS kredit
  FROM demo_n WHERE n < 62;

INSERT INTO itempembelian (kode, kode_barang, nama_barang, satuan, isi, qty, qty_terima, harga_beli, subtotal)
  SELECT d.kode, b.kode, b.nama, b.satuan, 1, 12 * (1 + (d.n + m.n) MOD 5), 12 * (1 + (d.n + m.n) MOD 5), b.hpp,
         12 * (1 + (d.n + m.n) MOD 5) * b.hpp
  FROM demo_buy d
  JOIN demo_n m ON m.n < 2 + d.n MOD 3
  JOIN barang b ON b.kode = LPAD((d.n * 5 + m.n * 9) MOD 25 + 1, 8, '0');

INSERT INTO pembelian (kode, tanggal, jt, supplier, kode_kas, keterangan, operator, jumlah, hutang, lunas, receive,
                       lokasistok, lokasi_cabang)
  SELECT d.kode, d.tanggal, IF(d.kredit = 1, 30, 0), d.supplier, 'BCA', 'Belanja stok', 'admin', t.jumlah,
         IF(d.kredit = 1 AND d.tanggal >= CURDATE() - INTERVAL 75 DAY, t.jumlah - IF(d.n MOD 2 = 0, ROUND(t.jumlah / 2), 0), 0),
         IF(d.kredit = 1 AND d.tanggal >= CURDATE() - INTERVAL 75 DAY, 'False', 'True'), 'True', 'GUDANG', 'PST'
  FROM demo_buy d
  JOIN (SELECT kode, SUM(subtotal) AS jumlah FROM itempembelian GROUP BY kode) t ON t.kode = d.kode;

UPDATE supplier s
  JOIN (SELECT supplier, SUM(hutang) AS hutang FROM pembelian WHERE lunas = 'False' GROUP BY supplier) o
    ON o.supplier = s.kode
  SET s.saldo_piutang = o.hutang;

-- Expenses: rent on the 1st, power and water on the 20th, wages on the 25th, small costs every few days.
INSERT INTO pengeluaran (kode, tanggal, kd_biaya, keterangan, kode_kas, jumlah, operator, lokasi_cabang)
  SELECT CONCAT('PG-', DATE_FORMAT(t, '%d%m%y'), LPAD(k, 3, '0')), t, b.kode, b.nama, IF(k <= 2, 'BCA', 'KECIL'), amt,
         'admin', 'PST'
  FROM (
    SELECT DATE_FORMAT(CURDATE() - INTERVAL m.n MONTH, '%Y-%m-01') + INTERVAL 0 DAY AS t, 1 AS k, '00000003' AS kd, 1250000 AS amt
      FROM demo_n m WHERE m.n < 9
    UNION ALL
    SELECT DATE_FORMAT(CURDATE() - INTERVAL m.n MONTH, '%Y-%m-01') + INTERVAL 24 DAY, 2, '00000002', 3600000
      FROM demo_n m WHERE m.n < 9
    UNION ALL
    SELECT DATE_FORMAT(CURDATE() - INTERVAL m.n MONTH, '%Y-%m-01') + INTERVAL 19 DAY, 3, '00000001', 450000 + (m.n MOD 3) * 35000
      FROM demo_n m WHERE m.n < 9
    UNION ALL
    SELECT DATE_FORMAT(CURDATE() - INTERVAL m.n MONTH, '%Y-%m-01') + INTERVAL 19 DAY, 4, '00000006', 85000 + (m.n MOD 2) * 10000
      FROM demo_n m WHERE m.n < 9
    UNION ALL
    SELECT CURDATE() - INTERVAL (d.n * 4) DAY, 5, IF(d.n MOD 3 = 0, '00000005', '00000004'), 25000 + (d.n MOD 5) * 7500
      FROM demo_n d WHERE d.n < 62
  ) x JOIN biaya b ON b.kode = x.kd
  WHERE t <= CURDATE();

-- Other income: display rent from a supplier and the odd delivery fee.
INSERT INTO pemasukan (kode, tanggal, keterangan, kode_kas, jumlah, lokasi_cabang, kd_biaya, operator)
  SELECT CONCAT('PM-', DATE_FORMAT(t, '%d%m%y'), k), t, ket, 'KAS', amt, 'PST', '', 'admin'
  FROM (
    SELECT DATE_FORMAT(CURDATE() - INTERVAL m.n MONTH, '%Y-%m-01') + INTERVAL 0 DAY AS t, '001' AS k, 'Sewa rak display' AS ket, 750000 AS amt
      FROM demo_n m WHERE m.n < 8
    UNION ALL
    SELECT CURDATE() - INTERVAL (d.n * 10 + 3) DAY, '002', 'Ongkos antar pesanan', 25000 + (d.n MOD 3) * 10000
      FROM demo_n d WHERE d.n < 24
  ) x;

-- Cash balances follow the books.
UPDATE kas SET saldo = 2500000
  + (SELECT COALESCE(SUM(bayar - kembali), 0) FROM penjualan)
  + (SELECT COALESCE(SUM(jumlah), 0) FROM pemasukan)
  - (SELECT COALESCE(SUM(jumlah), 0) FROM pengeluaran WHERE kode_kas = 'KAS')
  WHERE kode = 'KAS';
UPDATE kas SET saldo = 150000000
  - (SELECT COALESCE(SUM(jumlah - hutang), 0) FROM pembelian)
  - (SELECT COALESCE(SUM(jumlah), 0) FROM pengeluaran WHERE kode_kas = 'BCA')
  WHERE kode = 'BCA';
UPDATE kas SET saldo = 12000000 - (SELECT COALESCE(SUM(jumlah), 0) FROM pengeluaran WHERE kode_kas = 'KECIL')
  WHERE kode = 'KECIL';

DROP TEMPORARY TABLE demo_buy;
DROP TEMPORARY TABLE demo_sale;
DROP TEMPORARY TABLE demo_n;

-- Items kept by size and colour, items with serial numbers, and two packages.
INSERT INTO ukuran (kode) VALUES ('S'), ('M'), ('L'), ('XL');
INSERT INTO warna (kode) VALUES ('Merah'), ('Hitam'), ('Putih');
INSERT INTO barang (kode, kode_barcode, nama, kategori, golongan, supplier, satuan, hpp, harga_toko, harga_partai,
                    toko, gudang, sn, stok_by_ukuran_warna, paket) VALUES
  ('00000026', '8990000260001', 'Kaos Polos Katun', 'PAKAIAN', 'KAOS', '00000006', 'PCS', 32000, 45000, 42000, 14, 10, 'False', 'True', 'False'),
  ('00000027', '8990000270001', 'Kemeja Batik Pria', 'PAKAIAN', 'KEMEJA', '00000006', 'PCS', 90000, 135000, 125000, 4, 0, 'True', 'True', 'False'),
  ('00000028', '8990000280001', 'Ponsel Android 4G', 'ELEKTRONIK', 'PONSEL', '00000006', 'UNIT', 1150000, 1450000, 1400000, 3, 1, 'True', 'False', 'False'),
  ('00000029', '', 'Paket Sarapan Hemat', '', '', '', 'PAKET', 0, 35000, 0, 0, 0, 'False', 'False', 'True'),
  ('00000030', '', 'Paket Sembako Keluarga', '', '', '', 'PAKET', 0, 150000, 0, 0, 0, 'False', 'False', 'True');
-- Every category and group the items use, so that the item editor and the filters offer them.
INSERT IGNORE INTO kategori (kode) SELECT DISTINCT kategori FROM barang WHERE kategori <> '';
INSERT IGNORE INTO golongan (kategori, kode) SELECT DISTINCT kategori, golongan FROM barang WHERE golongan <> '';
INSERT INTO stok_per_ukuran_warna (kode_barang, ukuran, warna, toko, gudang, harga) VALUES
  ('00000026', 'M', 'Merah', 5, 4, 45000), ('00000026', 'L', 'Merah', 3, 2, 47000),
  ('00000026', 'XL', 'Hitam', 6, 4, 49000), ('00000026', 'S', 'Putih', 0, 0, 45000),
  ('00000027', 'M', 'Hitam', 2, 0, 135000), ('00000027', 'L', 'Hitam', 2, 0, 140000);
INSERT INTO serialnumber (kd_barang, sn, status, lokasi, lokasi_before, no_faktur, update_terakhir, ket, jenistrx,
                          ukuran, warna) VALUES
  ('00000027', 'KB-M-0001', 'READY STOK', 'TOKO', '[none]', '[BARU]', CURDATE(), 'Input langsung dari master barang', 'INPUT LANGSUNG', 'M', 'Hitam'),
  ('00000027', 'KB-M-0002', 'READY STOK', 'TOKO', '[none]', '[BARU]', CURDATE(), 'Input langsung dari master barang', 'INPUT LANGSUNG', 'M', 'Hitam'),
  ('00000027', 'KB-L-0001', 'READY STOK', 'TOKO', '[none]', '[BARU]', CURDATE(), 'Input langsung dari master barang', 'INPUT LANGSUNG', 'L', 'Hitam'),
  ('00000027', 'KB-L-0002', 'READY STOK', 'TOKO', '[none]', '[BARU]', CURDATE(), 'Input langsung dari master barang', 'INPUT LANGSUNG', 'L', 'Hitam'),
  ('00000028', '356938035643809', 'READY STOK', 'TOKO', '[none]', '[BARU]', CURDATE(), 'Input langsung dari master barang', 'INPUT LANGSUNG', '', ''),
  ('00000028', '356938035643817', 'READY STOK', 'TOKO', '[none]', '[BARU]', CURDATE(), 'Input langsung dari master barang', 'INPUT LANGSUNG', '', ''),
  ('00000028', '356938035643825', 'READY STOK', 'TOKO', '[none]', '[BARU]', CURDATE(), 'Input langsung dari master barang', 'INPUT LANGSUNG', '', ''),
  ('00000028', '356938035643833', 'READY STOK', 'GUDANG', '[none]', '[BARU]', CURDATE(), 'Input langsung dari master barang', 'INPUT LANGSUNG', '', ''),
  ('00000028', '356938035643841', 'TERJUAL', 'TOKO', 'TOKO', 'J-DEMO', CURDATE(), 'Terjual', 'PENJUALAN', '', '');
INSERT INTO item_barang (kode, kode_barang, nama_barang, satuan, qty) VALUES
  ('00000029', '00000012', 'Mie Instan Goreng', 'PCS', 2), ('00000029', '00000025', 'Teh Botol 450 ml', 'PCS', 1),
  ('00000029', '00000022', 'Roti Tawar Gandum', 'PCS', 1),
  ('00000030', '00000001', 'Beras Rojolele 5 kg', 'PCS', 1), ('00000030', '00000003', 'Gula Pasir 1 kg', 'PCS', 2),
  ('00000030', '00000004', 'Minyak Goreng 2 L', 'PCS', 1);
UPDATE faktur_terakhir_all SET kode = 30 WHERE tabel = 'barang';

-- Stock per outlet, which connection mode "web" sells from (the MySQL modes keep the item's own
-- figures): each item's shop and warehouse stock split between the two outlets, two thirds in the
-- main one; the items kept by size and colour or by serial number wholly in the main outlet, where
-- their sizes and serials are (the MySQL modes do not read the outlet of those rows).
INSERT INTO stok_di_cabang (kode, kd_barang, kd_cabang, toko, gudang)
  SELECT CONCAT(b.kode, c.kode), b.kode, c.kode,
         IF(c.kode = 'PST', b.toko - k.toko, k.toko), IF(c.kode = 'PST', b.gudang - k.gudang, k.gudang)
  FROM barang b
  JOIN (SELECT kode, IF(sn = 'True' OR stok_by_ukuran_warna = 'True', 0, FLOOR(toko / 3)) AS toko,
               IF(sn = 'True' OR stok_by_ukuran_warna = 'True', 0, FLOOR(gudang / 3)) AS gudang
        FROM barang) k ON k.kode = b.kode
  CROSS JOIN cabang c
  WHERE b.paket <> 'True';
UPDATE stok_per_ukuran_warna SET kd_cabang = 'PST';
UPDATE serialnumber SET kd_cabang = 'PST';

-- The sales list filters by the sale kinds' full names, and deleting a sale gives back the
-- quantities its lines took.
UPDATE penjualan SET jenis = 'PENJUALAN TOKO' WHERE jenis = 'TOKO';
UPDATE itempenjualan SET qty_terima = qty WHERE qty_terima = 0;

-- The restaurant corner of the shop: two rooms and six tables in the main branch, three tables in
-- Kaliurang, laid out on the floor plan; table 3 holds the main branch's newest sale.
INSERT INTO tiperoom (kode, jenis) VALUES
  ('VIP', 'ROOM'), ('Keluarga', 'ROOM'), ('Indoor', 'TABLE'), ('Teras', 'TABLE');
INSERT INTO room (kode, jenis, tipe, nomor, keterangan, kiri, atas, no_faktur, nama_pelanggan, lokasi_cabang) VALUES
  ('PST_ROOM_1', 'ROOM', 'VIP', '1', 'Kapasitas 10 orang', 20, 20, '', '', 'PST'),
  ('PST_ROOM_2', 'ROOM', 'Keluarga', '2', 'Kapasitas 6 orang', 240, 20, '', '', 'PST'),
  ('PST_TABLE_1', 'TABLE', 'Indoor', '1', '', 20, 160, '', '', 'PST'),
  ('PST_TABLE_2', 'TABLE', 'Indoor', '2', '', 150, 160, '', '', 'PST'),
  ('PST_TABLE_3', 'TABLE', 'Indoor', '3', '', 280, 160, '', '', 'PST'),
  ('PST_TABLE_4', 'TABLE', 'Indoor', '4', '', 410, 160, '', '', 'PST'),
  ('PST_TABLE_5', 'TABLE', 'Teras', '5', 'Dekat taman', 20, 300, '', '', 'PST'),
  ('PST_TABLE_6', 'TABLE', 'Teras', '6', 'Dekat taman', 150, 300, '', '', 'PST'),
  ('KLU_TABLE_1', 'TABLE', 'Indoor', '1', '', 20, 20, '', '', 'KLU'),
  ('KLU_TABLE_2', 'TABLE', 'Indoor', '2', '', 150, 20, '', '', 'KLU'),
  ('KLU_TABLE_3', 'TABLE', 'Teras', '3', '', 280, 20, '', '', 'KLU');
UPDATE room r
  JOIN (SELECT kode, nama_pelanggan FROM penjualan WHERE lokasi_cabang = 'PST' ORDER BY tanggal DESC, kode DESC LIMIT 1) p
  SET r.no_faktur = p.kode, r.nama_pelanggan = p.nama_pelanggan
  WHERE r.kode = 'PST_TABLE_3';
