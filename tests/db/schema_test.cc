// db/schema.sql: loads both ways, carries every optional column set, keeps the defaults the
// program's inserts and balance updates depend on, and runs the widest statements the screens
// send (every optional column and per-branch join switched on) without ambiguous names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "global/database/update_database.h"
#include "global/hak_akses.h"
#include "support/test_db.h"
#include "support/test_env.h"

namespace {

// Loads the schema a second time, through the mariadb client into a database of its own, and
// compares the number of tables with what the test helper loaded into toko_1_3.
TEST(Schema, LoadsWithTheCommandLineClient) {
  // The comparison at the end needs toko_1_3 to hold a complete schema.
  vrtest::fresh_database();
  // The client accepts --no-defaults only as its first option. It keeps option files of the
  // machine from changing how the schema loads.
  const std::string client = "mariadb --no-defaults -u" + vrtest::admin_user() + " --socket=" + vrtest::db_socket();
  // The first client run names no database, since it is the one that creates it, and && lets the
  // load start only if that worked. The leading DROP clears what an interrupted run left behind.
  const std::string cmd =
      client + " -e 'DROP DATABASE IF EXISTS schema_client_check; CREATE DATABASE schema_client_check "
               "CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci' && " +
      client + " schema_client_check < '" + vrtest::source_dir() + "/db/schema.sql'";
  // Without --force the client stops at the first SQL error and exits with a non-zero status, so 0
  // means that every statement of the schema was accepted.
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  // Counted against the other database and not against a fixed number, so a new table needs no
  // change here.
  EXPECT_EQ(vrtest::query_value("select count(*) from information_schema.tables where table_schema='schema_client_check'"),
            vrtest::query_value("select count(*) from information_schema.tables where table_schema='toko_1_3'"));
  // Skipped when the load fails, as the ASSERT above leaves the test; the next run's DROP IF
  // EXISTS takes care of that.
  vrtest::exec_sql("DROP DATABASE schema_client_check");
}

// Checks what a new shop starts with: the tables, the recorded update labels, one row of settings,
// the rights of the levels and the default cash account, but no employee to log in as.
TEST(Schema, FreshDatabaseHasTablesSeedAndNoUser) {
  vrtest::fresh_database();
  // Only InnoDB tables with this collation are counted, so a table created with another engine or
  // collation lowers the number just as a missing one does. Adding a table to the schema means
  // raising it.
  EXPECT_EQ(vrtest::query_value("select count(*) from information_schema.tables where table_schema='toko_1_3' "
                                "and engine='InnoDB' and table_collation='utf8mb4_general_ci'"),
            "59");
  // what every update block adds is there, and so are the columns of the two flags no block adds
  std::set<std::string> versi{"Zov-Lin-SP5-125", "Zov-Lin-SP5-126"}, tercatat;
  // The labels come from the program's own list, so a new update block fails this test until the
  // schema records its label too.
  for (const BlokUpdate& b : blok_update()) versi.insert(b.label);
  for (const auto& row : vrtest::query_sql("select version from update_database")) tercatat.insert(row.at(0));
  // Equal sets catch both directions: a label the schema forgot, and one it records although
  // nothing in the program stands for it.
  EXPECT_EQ(tercatat, versi);
  // Comparing with a single row also checks that the settings table holds exactly one. For the two
  // number prefixes only the length is compared.
  EXPECT_EQ(vrtest::query_sql("select length(kd_penjualan_toko), length(kd_bayar_hutang), formatfaktur_digit, "
                              "proteksi_harga_jual, stok_boleh_minus, harga_jual_beda_cabang from setup_perusahaan"),
            (vrtest::Rows{{"3", "4", "3", "Non Aktiv", "False", "False"}}));
  // a column of level for every right of the program's table and none else, each granted to the
  // administrator level
  std::set<std::string> kolom, hak;
  // Apart from kode and nama, every column of level is taken to be a right, so a column added
  // there for another purpose would have to be excluded here.
  for (const auto& row : vrtest::query_sql("select column_name from information_schema.columns where "
                                           "table_schema='toko_1_3' and table_name='level' and column_name not in "
                                           "('kode','nama')"))
    kolom.insert(row.at(0));
  for (const hak_akses::Hak& h : hak_akses::semua()) hak.insert(h.kolom);
  // A right has to be added in both places, the program's table and the schema, or the sets
  // differ.
  EXPECT_EQ(kolom, hak);
  // The inner query fetches the names of all rights as one comma-separated list, which is pasted
  // into the outer one as 'False' in (right1,right2,...). That condition holds for a level with at
  // least one right denied, so a count of 0 means that no seeded level lacks a right.
  EXPECT_EQ(vrtest::query_value("select count(*) from level where 'False' in (" +
                                vrtest::query_value("select group_concat(column_name) from information_schema.columns "
                                                    "where table_schema='toko_1_3' and table_name='level' "
                                                    "and column_name not in ('kode','nama')") +
                                ")"),
            "0");
  // One and the same account must be the default for shop sales and for purchases; two accounts
  // with one flag each would give 0.
  EXPECT_EQ(vrtest::query_value("select count(*) from kas where default_toko='True' and default_pembelian='True'"), "1");
  EXPECT_EQ(vrtest::query_value("select count(*) from karyawan"), "0");
}

// Inserts that leave columns out, followed by the arithmetic and filters that read them.
TEST(Schema, DefaultsCarryPartialInserts) {
  // Each insert names only a few columns, and the updates then calculate with columns it left out.
  // Such a column must default to 0: with null, null - 2 stays null and the change in stock would
  // be lost without an error.
  vrtest::fresh_database(
      "insert into barang (kode,nama,harga_toko) values ('B1','Sabun','1000');"
      "update barang set toko=toko-(2), gudang=gudang-(1) where kode='B1';"
      "insert into supplier (kode,nama) values ('S1','Pemasok');"
      "update supplier set saldo_piutang=saldo_piutang+500 where kode='S1';"
      "insert into level (kode,nama) values ('KASIR','Kasir');"
      "insert into penjualan (kode,tanggal) values ('PJT-010126001','2026-01-01');"
      "insert into itempenjualan (kode,kode_barang) values ('PJT-010126001','B1');"
      "insert into faktur_terakhir (faktur,tanggal) values ('a','2026-01-01') on duplicate key update faktur='x';"
      "insert into faktur_terakhir (faktur,tanggal) values ('b','2026-01-01') on duplicate key update faktur='b';"
      "insert into barang (kode,tgl_terakhir,expired) values ('B2',null,'abc')");
  // Starting from 0, taking 2 and 1 away gives -2.00 and -1.00, so the columns must also accept
  // negative stock. paket has to be 'False' and not null, because the item list filters on that
  // very text.
  EXPECT_EQ(vrtest::query_sql("select paket,toko,gudang from barang where kode='B1'"),
            (vrtest::Rows{{"False", "-2.00", "-1.00"}}));
  // Both items count, B2 as well, although neither insert mentions paket.
  EXPECT_EQ(vrtest::query_value("select count(*) from barang where paket='False'"), "2");
  EXPECT_EQ(vrtest::query_value("select saldo_piutang from supplier"), "500.00");
  // The level was stored as KASIR and is found as kasir, since the collation ignores case. The two
  // rights read here start out denied, unlike those of the seeded level.
  EXPECT_EQ(vrtest::query_sql("select f_master_kas, hapus_f_master_biaya from level where kode='kasir'"),
            (vrtest::Rows{{"False", "False"}}));
  // The helper shows a null as <NULL>. A sale saved without a time keeps it null, while lunas and
  // piutang get values that filters and sums can use.
  EXPECT_EQ(vrtest::query_sql("select jam, lunas, piutang from penjualan"), (vrtest::Rows{{"<NULL>", "False", "0.00"}}));
  EXPECT_EQ(vrtest::query_value("select lokasistok from itempenjualan"), "toko");
  // The first insert finds no row for the day, so it stores 'a' and its update part with 'x' is
  // not used. The second meets the day's key and changes that row to 'b', which leaves one row.
  EXPECT_EQ(vrtest::query_sql("select faktur, tanggal from faktur_terakhir"), (vrtest::Rows{{"b", "2026-01-01"}}));
  // The null is kept, and the unreadable 'abc' turns into the zero date where strict SQL mode
  // would refuse the insert. The statement therefore relies on a session without strict mode.
  EXPECT_EQ(vrtest::query_sql("select tgl_terakhir, expired from barang where kode='B2'"),
            (vrtest::Rows{{"<NULL>", "0000-00-00"}}));
}

// Where two workstations could write the same thing at once, a key has to make the second insert
// fail. Where repeated values are normal, no key may stand in the way. Both sides are checked, so
// a key added to the wrong table is noticed as well.
TEST(Schema, KeysTurnRacesIntoErrors) {
  vrtest::fresh_database("insert into request (kode) values ('BYRH-010126001')");
  // The number is already reserved by the row above, so a second workstation asking for it gets an
  // error and not a duplicate.
  EXPECT_THROW(vrtest::exec_sql("insert into request (kode)values('BYRH-010126001')"), std::runtime_error);
  // The seeded row of settings has to remain the only one, even if the new row has another name.
  EXPECT_THROW(vrtest::exec_sql("insert into setup_perusahaan (nama) values ('kedua')"), std::runtime_error);
  // The two rows differ in faktur and share only the day, so it is the key on tanggal that refuses
  // them.
  EXPECT_THROW(vrtest::exec_sql("insert into faktur_terakhir (faktur,tanggal) values ('a','2026-01-01'),('b','2026-01-01')"),
               std::runtime_error);  // one last number per day
  // plain inserts that must keep working when the value is already there
  EXPECT_NO_THROW(vrtest::exec_sql("insert into instansi (kode) values ('SD 1'),('SD 1');"
                                   "insert into tiperoom (kode,jenis) values ('VIP','ROOM'),('VIP','ROOM');"
                                   "insert into serialnumber (kd_barang,sn) values ('B1','X'),('B1','X')"));
  // price groups order and compare as numbers
  vrtest::exec_sql("insert into grouphrgpelanggan (kode,nama) values ('10','g10'),('2','g2'),('-1','agen')");
  // As text, '10' would sort before '2'; as numbers 2 comes first. The group -1 falls out through
  // kode>=0.
  EXPECT_EQ(vrtest::query_sql("select kode from grouphrgpelanggan where kode>=0 order by kode"),
            (vrtest::Rows{{"2"}, {"10"}}));
}

// The widest forms of the statements the screens build: web mode, per-branch prices and costs,
// and all schema labels applied. Each must run as written.
TEST(Schema, WidestStatementsRun) {
  // Gives the tables that drive the statements a row each. Columns left out matter too: the sale's
  // branch and operator, its delivery date and the customer's price group stay at their defaults,
  // and the filters below look for exactly those, such as lokasi_cabang='' and kdgrouphrg=''. A
  // changed default therefore shows up as a wrong number of rows.
  vrtest::fresh_database(
      "insert into barang (kode,nama,supplier,kategori) values ('B1','Sabun','S1','K1');"
      "insert into supplier (kode,nama,kdgrouphrg) values ('S1','Pemasok','1');"
      "insert into pelanggan (kode,nama,area,kota,rayon,sales,alamat2,lokasi) values ('P1','Budi','31','3171','317101','SL','Jl. 2','-6.2,106.8');"
      "insert into penjualan (kode,tanggal,pelanggan,jumlah,piutang,jt) values ('PJT-010126001','2026-01-01','P1',1000,1000,7);"
      "insert into itempenjualan (kode,kode_barang,nama_barang,qty,harga,hpp,isi) values ('PJT-010126001','B1','Sabun',2,500,300,1);"
      "insert into pembelian (kode,tanggal,supplier,jumlah,hutang) values ('PB1','2026-01-01','S1',900,900);"
      "insert into pengeluaran (kode,tanggal,kd_biaya,jumlah) values ('BK1','2026-01-05','LISTRIK',50);"
      "insert into biaya (kode,nama,keterangan) values ('LISTRIK','Listrik','PLN')");
  // Price columns carry the prefix harga_per_cabang because barang has columns of the same names.
  // Others, such as toko, gudang, kategori and lokasi, stand without a prefix, so the statement
  // breaks as ambiguous once a second joined table gains a column of that name. B1 has no prices
  // for branch C1; the left join keeps it in the list all the same, with nulls.
  const std::string item =
      "select SQL_CALC_FOUND_ROWS barang.kode,barang.kode_barcode,barang.nama,kategori,golongan,COALESCE(harga_per_cabang.hpp) as hpp,"
      "COALESCE(harga_per_cabang.harga_toko) as harga_toko,COALESCE(toko) as toko,COALESCE(gudang) as gudang,barang.satuan,"
      "COALESCE(isi2) as isi2,barang.satuanbeli,lokasi,supplier.nama as nama_supplier,DATE_FORMAT(tgl_terakhir,'%Y-%m-%d') as "
      "tgl_terakhir,DATE_FORMAT(barang.expired,'%Y-%m-%d') as expired,diskon_toko,barang.ukuran,barang.warna,nol_price,"
      "nol_price_diskon,sudah_ppn,COALESCE(harga_per_cabang.harga_partai) as harga_partai,COALESCE(harga_per_cabang.harga_cabang) "
      "as harga_cabang,COALESCE(harga_lain) as harga_lain,COALESCE(harga_per_cabang.harga_toko2) as harga_toko2,"
      "COALESCE(harga_per_cabang.harga_partai2) as harga_partai2,COALESCE(harga_per_cabang.harga_cabang2) as harga_cabang2,"
      "COALESCE(harga_lain2) as harga_lain2,satuan2,satuan3,satuan4,COALESCE(isi3) as isi3,COALESCE(isi4) as isi4,"
      "COALESCE(harga_per_cabang.harga_toko3) as harga_toko3,COALESCE(harga_per_cabang.harga_partai3) as harga_partai3,"
      "COALESCE(harga_per_cabang.harga_cabang3) as harga_cabang3,COALESCE(harga_lain3) as harga_lain3,"
      "COALESCE(harga_per_cabang.harga_toko4) as harga_toko4,COALESCE(harga_per_cabang.harga_partai4) as harga_partai4,"
      "COALESCE(harga_per_cabang.harga_cabang4) as harga_cabang4,COALESCE(harga_lain4) as harga_lain4,nama2,nama3,nama4,"
      "kode_barcode2,kode_barcode3,kode_barcode4,merk,COALESCE(stokmin) as stokmin,COALESCE(stokmax) as stokmax,"
      "COALESCE(stokmin_gudang) as stokmin_gudang,COALESCE(stokmax_gudang) as stokmax_gudang,COALESCE(barang.point_m) as "
      "point_m,COALESCE(barang.point) as point,COALESCE(toko_rusak) as toko_rusak,COALESCE(gudang_rusak) as gudang_rusak,ket,"
      "keterangan_foto,barang.komisi_spg,sn,barang.stok_by_ukuran_warna,tipe_disc_member,COALESCE(jum_diskon_member),"
      "COALESCE(jum_komisi_sales),barang.paket,gambar,gambar2 from barang left join supplier on supplier.kode=barang.supplier"
      " left join harga_per_cabang on harga_per_cabang.kode_barang=barang.kode and harga_per_cabang.kode_cabang='C1'"
      " where barang.kode<>'' and barang.paket ='False' order by barang.nama limit 0,50";
  // Used by two statements, the customer list and the customer of a stored sale. The second also
  // reads from penjualan, so names without a prefix here, such as area or email, must not exist in
  // that table either.
  const std::string customer_cols =
      "pelanggan.kode,pelanggan.nama,pelanggan.alamat,COALESCE(max_piutang),COALESCE(saldo_piutang) as saldo_piutang,area,"
      "instansi,pekerjaan,email,DATE_FORMAT(tgl_lahir,'%Y-%m-%d'),pelanggan.telp,foto,pelanggan.kota,rayon,diskn_penjualan,"
      "COALESCE(persen_shu),pelanggan.sales,nonpwp,kdgrouphrg,COALESCE(saldo_tabungan) as saldo_tabungan,"
      "pelanggan_kena_pajak,nofax,COALESCE(point),DATE_FORMAT(join_date,'%Y-%m-%d'),pelanggan.nama_toko,alamat2,"
      "sales.nama as nama_sales, data_provinsi.nama as nama_area, data_kota.nama as nama_kota, data_kecamatan.nama as "
      "nama_rayon,pelanggan.lokasi";
  // Has to follow pelanggan directly. In "from penjualan,pelanggan left join ..." the join binds
  // tighter than the comma, so its conditions can see pelanggan but not penjualan.
  const std::string customer_joins =
      " left join sales on sales.kode = pelanggan.sales left join data_provinsi on data_provinsi.kode = pelanggan.area"
      " left join data_kota on data_kota.kode=pelanggan.kota left join data_kecamatan on data_kecamatan.kode=pelanggan.rayon";
  // The sales report with every filter on; `tables` and `grouped` hold the joins and columns of
  // the groupings that go together.
  auto sales_report = [](const std::string& tables, const std::string& grouped, const std::string& order) {
    // `tables` must name both penjualan and itempenjualan, which the where clause ties together,
    // and the one its joins refer to must come last before the first join. `grouped` must supply
    // nama_cabang, kode_supplier, nama_supplier, nama_operator and kategori, with '' for those a
    // grouping does not use. The filters are chosen to match the fixture's sale: customer P1, item
    // B1, a term of 7 and an open 1,000, so one group comes back.
    return "select itempenjualan.kode,itempenjualan.kode_barang,itempenjualan.nama_barang,itempenjualan.satuan,"
           "sum(itempenjualan.qty_terima) as qty,sum(itempenjualan.harga) as harga,sum((itempenjualan.detail_disc_global+"
           "itempenjualan.diskon_rupiah)) as diskon,sum(detail_tax) as tax,sum(((itempenjualan.qty_terima*itempenjualan.harga)-"
           "(itempenjualan.detail_disc_global+itempenjualan.diskon_rupiah)+detail_tax)) as subtotal,DATE_FORMAT("
           "penjualan.tanggal,'%d/%m/%Y') as tanggal,penjualan.pelanggan,penjualan.nama_pelanggan,penjualan.operator,"
           "penjualan.lokasi_cabang," + grouped + ",sum((itempenjualan.qty * itempenjualan.isi)*itempenjualan.hpp) as modal,"
           "penjualan.sales,'' as nama_sales,penjualan.agen,'' as nama_agen from " + tables +
           " where penjualan.kode = itempenjualan.kode and penjualan.tanggal >= '2026-01-01' and penjualan.tanggal <= "
           "'2026-01-31' and (penjualan.pelanggan='P1' ) and (itempenjualan.kode_barang='B1' ) and penjualan.jt='7' and "
           "penjualan.piutang>0 and ((tanggal_kirim='1899-12-30') or (tanggal_kirim is null))  and penjualan.lokasi_cabang='' "
           "and operator='' group by penjualan.kode,itempenjualan.kode_barang,itempenjualan.satuan,itempenjualan.harga "
           "order by " + order + ",tanggal ASC,penjualan.kode,itempenjualan.nama_barang";
  };
  // `what` names the statement in a failure message; `rows` is the number of rows the fixture must
  // produce.
  struct Case {
    const char* what;
    std::string sql;
    size_t rows;
  };
  // A statement that expects 0 rows is still a test, because the server resolves every table and
  // column name before it looks for rows, and a missing or ambiguous one raises an error. With 1
  // row, the joins and filters are checked as well. The overdue receivables compare with NOW():
  // the sale is found once its date plus the 7 days of its term has passed on the server's clock.
  // The two sales reports list penjualan and itempenjualan in opposite order, as their joins hang
  // on different ones.
  const Case cases[] = {
      {"item list", item, 1},
      {"sales list",
       "select SQL_CALC_FOUND_ROWS penjualan.kode,DATE_FORMAT(tanggal,'%Y-%m-%d'),DATE_FORMAT(DATE_ADD(tanggal,INTERVAL jt DAY),"
       "'%Y-%m-%d'),DATE_FORMAT(jam,'%H:%i:%s'),pelanggan,nama_pelanggan,alamat_pelanggan,pelanggan.telp,member,kode_kas,"
       "keterangan,COALESCE(angsuran) as angsuran,COALESCE(subtotal) as subtotal,diskon,COALESCE(diskon_rupiah) as "
       "diskon_rupiah,tax,COALESCE(tax_rupiah) as tax_rupiah,COALESCE(jumlah) as jumlah,COALESCE(bayar) as bayar,"
       "COALESCE(kembali) as kembali,operator,COALESCE(piutang) as piutang,jasakirim,COALESCE(biayakirim) as biayakirim,"
       "'' as nama_toko,jenis,jt,penjualan.lokasi_cabang,alamatpengiriman,courier,subdistrict_id,city_id,province_id,no_resi,"
       "penjualan.sales,penjualan.subdistrict_name,penjualan.city_name,penjualan.province_name,agen,card,card_rupiah"
       " from penjualan left join pelanggan on pelanggan.kode=penjualan.pelanggan where penjualan.kode<>'' "
       "and penjualan.lokasi_cabang = '' order by tanggal desc, penjualan.kode desc limit 0,50",
       1},
      {"customer list", "select SQL_CALC_FOUND_ROWS " + customer_cols + " from pelanggan" + customer_joins +
                            " where pelanggan.kode<>'' and kdgrouphrg = '' order by pelanggan.nama limit 0,50", 1},
      {"customer of a stored sale", "select " + customer_cols + " from penjualan,pelanggan" + customer_joins +
                                        " where penjualan.pelanggan = pelanggan.kode and penjualan.kode='PJT-010126001'", 1},
      {"price groups with the fourth level",
       "select kdgrouphrg,COALESCE(hrg_toko_1) as hrg_toko_1,COALESCE(hrg_toko_2) as hrg_toko_2,COALESCE(hrg_toko_3) as "
       "hrg_toko_3,COALESCE(hrg_toko_4) as hrg_toko_4,COALESCE(hrg_partai_1) as hrg_partai_1,COALESCE(hrg_partai_2) as "
       "hrg_partai_2,COALESCE(hrg_partai_3) as hrg_partai_3,COALESCE(hrg_partai_4) as hrg_partai_4,kodebarang from hrgpergroup "
       "where kodebarang='B1'", 0},
      {"serials with size and colour",
       "select serialnumber.kd_barang,serialnumber.sn,serialnumber.status,serialnumber.lokasi,serialnumber.lokasi_before,"
       "serialnumber.no_faktur,serialnumber.update_terakhir,serialnumber.ket,serialnumber.sn_plus_kd_brg,serialnumber.jenistrx,"
       "serialnumber.ukuran,serialnumber.warna,serialnumber.kd_cabang from serialnumber where kd_barang='B1' and status='READY STOK'",
       0},
      {"supplier list", "select kode,nama,alamat,alamat2,kota,COALESCE(saldo_piutang) as saldo_piutang,DATE_FORMAT(tgl_saldo,"
                        "'%Y-%m-%d'),nomor,telp,fax,email,no_npwp,COALESCE(saldo_deposit) as saldo_deposit,kdgrouphrg from "
                        "supplier order by nama", 1},
      {"cost types", "select biaya.kode,biaya.nama,COALESCE(biaya.saldo) as saldo,0 as saldo_bulan_ini,0 as "
                     "realisasi_bulan_lalu,biaya.keterangan from biaya", 1},
      {"cost type spending", "select biaya.kode,biaya.nama,COALESCE(biaya.saldo) as saldo,sum(pengeluaran.jumlah) as realisasi "
                             "from biaya left join pengeluaran on pengeluaran.kd_biaya = biaya.kode and "
                             "extract(month from tanggal)='01' group by kode", 1},
      {"customer map", "select nama,lokasi from pelanggan where lokasi is not null or lokasi != ''", 1},
      {"master code", "select COALESCE(kode) as kode from faktur_terakhir_all where tabel='barang'", 0},
      {"purchase list",
       "select SQL_CALC_FOUND_ROWS pembelian.kode,DATE_FORMAT(tanggal,'%Y-%m-%d'),DATE_FORMAT(DATE_ADD(tanggal,INTERVAL jt DAY),"
       "'%Y-%m-%d'),supplier,kode_kas,keterangan,COALESCE(diskon) as diskon,COALESCE(tax) as tax,COALESCE(jumlah) as jumlah,"
       "operator,COALESCE(jt) as jt,lunas,visa,nomor_visa,nama_visa,hutang,po,receive,jasakirim,COALESCE(biayakirim) as "
       "biayakirim,lokasistok,supplier.nama from pembelian left join supplier on supplier.kode=pembelian.supplier "
       "where pembelian.kode<>'' and hutang > 0 order by tanggal", 1},
      {"stored sale lines", "select kode,kode_barang,nama_barang,satuan,qty,harga,diskon,diskon_rupiah,subtotal,qty_terima,isi,"
                            "hpp,ukuran,warna,lokasistok from itempenjualan where kode='PJT-010126001'", 1},
      {"best sellers", "select kode,nama,sum(penjualan) as penjualan from (select barang.kode,nama,itempenjualan.qty as penjualan "
                       "from barang left join itempenjualan on itempenjualan.kode_barang=barang.kode) as vir where penjualan is "
                       "not null group by vir.kode order by penjualan DESC LIMIT 0,5", 1},
      {"overdue receivables", "select kode,nama,sum(penjualan) as penjualan from (select pelanggan.kode,nama,penjualan.piutang as "
                              "penjualan from pelanggan left join penjualan on penjualan.pelanggan=pelanggan.kode and piutang>0 "
                              "and lunas='False' and DATE_ADD(tanggal, INTERVAL +jt day) <= NOW()) as vir where penjualan is not "
                              "null group by vir.kode order by penjualan DESC", 1},
      {"open payables", "select kode,nama,sum(pembelian) as pembelian from (select supplier.kode,nama,pembelian.hutang as pembelian "
                        "from supplier left join pembelian on pembelian.supplier=supplier.kode and hutang>0 and lunas='False') "
                        "as vir where pembelian is not null group by vir.kode order by pembelian DESC", 1},
      {"low stock", "select * from (select kode,nama,toko+gudang as stok from barang where (toko < stokmin)or(gudang<stokmin_gudang) ) "
                    "as vir order by stok ASC", 0},
      {"sales report by supplier and category", sales_report("penjualan,itempenjualan left join barang on "
       "barang.kode=itempenjualan.kode_barang left join supplier on supplier.kode = barang.supplier", "'' as nama_cabang,"
       "IF(barang.supplier is null,'',barang.supplier) as kode_supplier,supplier.nama as nama_supplier,'' as nama_operator,"
       "barang.kategori as kategori", "barang.kategori ASC"), 1},
      {"sales report by the other groupings", sales_report("itempenjualan,penjualan left join pelanggan on "
       "pelanggan.kode=penjualan.pelanggan left join cabang on cabang.kode=penjualan.lokasi_cabang left join karyawan on "
       "penjualan.operator=karyawan.kode left join sales on sales.kode=penjualan.sales left join grouphrgpelanggan on "
       "penjualan.agen=grouphrgpelanggan.kode", "cabang.nama as nama_cabang,'' as kode_supplier,'' as nama_supplier,"
       "karyawan.nama as nama_operator,'' as kategori", "penjualan.operator ASC"), 1},
  };
  for (const Case& c : cases) {
    // All statements share the lines below, so without the trace a failure would not tell which
    // one it was.
    SCOPED_TRACE(c.what);
    // Declared outside the macro, as the result is needed after the block in which ASSERT_NO_THROW
    // runs the query.
    vrtest::Rows rows;
    // A statement that fails ends the test here, and the cases after it are not run.
    ASSERT_NO_THROW(rows = vrtest::query_sql(c.sql));
    // A wrong number of rows is only noted, and the loop goes on to the next statement.
    EXPECT_EQ(rows.size(), c.rows);
  }
}

}  // namespace
