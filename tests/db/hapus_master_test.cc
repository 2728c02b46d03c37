// Deleting a master record as its list or editor deletes it, through the relay (mode "mysql5") and
// the web gateway stand-in (mode "web"): a record that holds a balance or stock, or that a stored
// document, a stock row or another record still names, stays whatever the list showed, and the
// read-back says why; the others go, with the rows that were theirs alone.
#include "gateway_fixture.h"
#include "global/pergerakan.h"
#include "screens/databarang/barang_harga_group.h"
#include "screens/databarang/data_barang_ops.h"
#include "screens/datamaster/master_list.h"

namespace gatewaytest {
namespace {

namespace dm = daftar_master;

const char* kFixture =
    "insert into kas (kode,nama,saldo) values ('K1','Laci',4972500),('K3','Minus',-50),('KD','Bank',0),('K9','Kosong',0);"
    "insert into pelanggan (kode,nama,saldo_piutang,saldo_tabungan) values ('PA','Budi',100,0),('PT','Ani',0,50),"
    "('PN','Retur',-40,0),('PD','Sari',0,0);"
    "insert into supplier (kode,nama,saldo_piutang,saldo_deposit) values ('SA','Makmur',1200.5,0),('SD','Deposit',0,75),"
    "('SN','Retur',-40,0),('SX','Pangan',0,0);"
    "insert into biaya (kode,nama) values ('BY','Listrik');"
    "insert into cabang (kode,nama) values ('C1','Pusat'),('C2','Timur');"
    "insert into room (kode,jenis,nomor,no_faktur,lokasi_cabang) values ('C1_TABLE_7','TABLE','7','PJ-9','C1'),"
    "('C1_TABLE_8','TABLE','8','','C1');"
    "insert into level (kode,nama) values ('KASIR','Kasir'),('GUDANG','Gudang');"
    "insert into karyawan (kode,nama,level) values ('budi','Budi','KASIR'),('sari','Sari','ADMIN');"
    // stock on either side, none, a package and its component
    "insert into barang (kode,nama,toko,gudang,paket) values ('BS','Sabun',5,0,'False'),('BG','Gula',0,-2,'False'),"
    "('BX','Kopi',0,0,'False'),('BP','Paket Hemat',0,0,'True'),('BK','Teh',0,0,'False');"
    "insert into item_barang (kode,kode_barang,nama_barang,qty) values ('BP','BK','Teh',2);"
    "insert into pengiriman (kode) values ('JNE');";

// What a case leaves behind: every row a case's document put in.
const char* const kDokumen[] = {"penjualan", "itempenjualan", "itempenjualan_paket", "pembelian", "itempembelian",
                                "hutang", "piutang", "mutasikas", "pemasukan", "pengeluaran", "tabungan",
                                "mutasibarang", "itemmutasi", "serialnumber", "stok_per_ukuran_warna", "stok_di_cabang"};

class HapusMaster : public GatewayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override { start(GetParam(), kFixture); }
  bool web() const { return std::string(GetParam()) == "web"; }

  // Deletes `kode` as its list does: "" when it went, else why it stayed.
  static std::string hapus(const dm::AturanHapus& a, const std::string& kode) {
    std::optional<dm::HasilHapus> h;
    dm::hapus(a, {kode}, gateway_sender(), [&](dm::HasilHapus r) { h = std::move(r); });
    EXPECT_TRUE(vrtest::loop_until([&] { return h.has_value(); }, std::chrono::seconds(20)));
    if (!h) return "<no reply>";
    EXPECT_EQ(h->gagal, "");
    EXPECT_EQ(h->terhapus.empty(), !h->alasan.empty());
    return h->alasan;
  }
};

TEST_P(HapusMaster, WhatABalanceOrAStoredRowNamesStaysAndSaysWhy) {
  const std::string tetap = ", data tidak bisa dihapus";
  const dm::AturanHapus& barang = dm::aturan_barang(web());
  struct Kasus {
    const dm::AturanHapus* aturan;
    const char* kode;
    std::string dokumen;  // rows naming the record, removed after the case ("" none)
    std::string pesan;    // "" once deleted
  } kasus[] = {
      {&dm::aturan_kas(), "K1", "", "Saldo kas Laci\r\nmasih ada sebesar 4,972,500" + tetap},
      {&dm::aturan_kas(), "K3", "", "Saldo kas Minus\r\nmasih ada sebesar -50" + tetap},
      {&dm::aturan_kas(), "KD", "insert into penjualan (kode,tanggal,kode_kas) values ('D1','2024-05-01','KD'),"
                                "('D2','2024-05-01','KD')",
       "Kas Bank masih dipakai 2 transaksi (penjualan 2)" + tetap},
      {&dm::aturan_kas(), "KD", "insert into pembelian (kode,tanggal,kode_kas) values ('D1','2024-05-01','KD')",
       "Kas Bank masih dipakai 1 transaksi (pembelian 1)" + tetap},
      {&dm::aturan_kas(), "KD", "insert into hutang (kode,tanggal,kode_kas) values ('D1','2024-05-01','KD')",
       "Kas Bank masih dipakai 1 transaksi (pembayaran hutang 1)" + tetap},
      {&dm::aturan_kas(), "KD", "insert into piutang (kode,tanggal,kode_kas) values ('D1','2024-05-01','KD')",
       "Kas Bank masih dipakai 1 transaksi (penerimaan piutang 1)" + tetap},
      {&dm::aturan_kas(), "KD",
       "insert into mutasikas (kode,tanggal,kredit,debet) values ('D1','2024-05-01','KD','K1'),('D2','2024-05-01','K1','KD')",
       "Kas Bank masih dipakai 2 transaksi (mutasi kas 2)" + tetap},
      {&dm::aturan_kas(), "KD",
       "insert into pemasukan (kode,tanggal,kode_kas) values ('D1','2024-05-01','KD');"
       "insert into pengeluaran (kode,tanggal,kode_kas) values ('D1','2024-05-01','KD'),('D2','2024-05-01','KD')",
       "Kas Bank masih dipakai 3 transaksi (pemasukan 1, pengeluaran 2)" + tetap},
      {&dm::aturan_kas(), "K9", "insert into penjualan (kode,tanggal,kode_kas) values ('D1','2024-05-01','KD')", ""},
      {&dm::aturan_pelanggan(), "PA", "", "Saldo piutang pelanggan Budi\r\nmasih ada sebesar 100" + tetap},
      {&dm::aturan_pelanggan(), "PT", "", "Saldo tabungan pelanggan Ani\r\nmasih ada sebesar 50" + tetap},
      {&dm::aturan_pelanggan(), "PD",
       "insert into penjualan (kode,tanggal,pelanggan) values ('D1','2024-05-01','PD');"
       "insert into piutang (kode,tanggal,pelanggan) values ('D1','2024-05-01','PD')",
       "Pelanggan Sari masih dipakai 2 transaksi (penjualan 1, penerimaan piutang 1)" + tetap},
      {&dm::aturan_pelanggan(), "PD", "insert into tabungan (kode,tanggal,pelanggan) values ('TAP-PD','2024-05-01','PD')",
       "Pelanggan Sari masih dipakai 1 transaksi (tabungan 1)" + tetap},
      // a balance below zero keeps neither a customer nor a supplier, as before
      {&dm::aturan_pelanggan(), "PN", "", ""},
      {&dm::aturan_pelanggan(), "PD", "", ""},
      {&dm::aturan_supplier(), "SA", "", "Saldo piutang supplier Makmur\r\nmasih ada sebesar 1,200.5" + tetap},
      {&dm::aturan_supplier(), "SD", "", "Saldo deposit supplier Deposit\r\nmasih ada sebesar 75" + tetap},
      {&dm::aturan_supplier(), "SX",
       "insert into pembelian (kode,tanggal,supplier) values ('D1','2024-05-01','SX');"
       "insert into hutang (kode,tanggal,supplier) values ('D1','2024-05-01','SX')",
       "Supplier Pangan masih dipakai 2 transaksi (pembelian 1, pembayaran hutang 1)" + tetap},
      {&dm::aturan_supplier(), "SN", "", ""},
      {&dm::aturan_supplier(), "SX", "", ""},
      {&dm::aturan_biaya(), "BY", "insert into pengeluaran (kode,tanggal,kd_biaya) values ('D1','2024-05-01','BY')",
       "Biaya Listrik masih dipakai 1 transaksi (pengeluaran 1)" + tetap},
      {&dm::aturan_biaya(), "BY", "", ""},
      // items: stock on either side, in any direction, and every row that names one
      {&barang, "BS", "", "Stok toko barang Sabun\r\nmasih ada sebesar 5" + tetap},
      {&barang, "BG", "", "Stok gudang barang Gula\r\nmasih ada sebesar -2" + tetap},
      {&barang, "BX",
       "insert into itempenjualan (kode,kode_barang) values ('D1','BX'),('D1','BX'),('D2','BX');"
       "insert into itempembelian (kode,kode_barang) values ('D3','BX')",
       "Barang Kopi masih dipakai 3 transaksi (penjualan 2, pembelian 1)" + tetap},
      {&barang, "BX",
       "insert into itemmutasi (kode,kode_barang) values ('D1','BX');"
       "insert into itempenjualan_paket (kode,kode_barang) values ('D2','BX')",
       "Barang Kopi masih dipakai 2 transaksi (penjualan paket 1, mutasi barang 1)" + tetap},
      // a serial sold long ago is the history of its sale: it stays, and the item with it
      {&barang, "BX", "insert into serialnumber (kd_barang,sn,status) values ('BX','SN-1','TERJUAL')",
       "Barang Kopi masih ada serial number" + tetap},
      {&barang, "BX", "insert into stok_per_ukuran_warna (kode_barang,ukuran,warna,toko) values ('BX','M','Merah',3)",
       "Barang Kopi masih ada stok ukuran / warna" + tetap},
      {&barang, "BK", "", "Barang Teh masih dipakai sebagai isi barang paket" + tetap},
      // a branch's stock keeps an item where stock is kept per branch
      {&barang, "BX", "insert into stok_di_cabang (kd_barang,kd_cabang,toko) values ('BX','C1',4)",
       web() ? "Barang Kopi masih ada stok di cabang" + tetap : ""},
      {&dm::aturan_cabang(), "C1", "insert into penjualan (kode,tanggal,lokasi_cabang) values ('D1','2024-05-01','C1')",
       "Cabang Pusat masih dipakai 1 transaksi (penjualan 1)" + tetap},
      {&dm::aturan_cabang(), "C1",
       "insert into mutasibarang (kode,tanggal,lokasi_cabang_dari,lokasi_cabang_ke) values ('D1','2024-05-01','C2','C1');"
       "insert into pemasukan (kode,tanggal,lokasi_cabang) values ('D1','2024-05-01','C1')",
       "Cabang Pusat masih dipakai 2 transaksi (pemasukan 1, mutasi barang 1)" + tetap},
      {&dm::aturan_cabang(), "C1", "insert into stok_di_cabang (kd_barang,kd_cabang,gudang) values ('BS','C1',1)",
       "Cabang Pusat masih ada stok barang" + tetap},
      {&dm::aturan_cabang(), "C2", "insert into stok_di_cabang (kd_barang,kd_cabang) values ('BS','C2')", ""},
      {&dm::aturan_room(), "C1_TABLE_7", "", "Room 7 masih dipakai penjualan yang belum selesai" + tetap},
      {&dm::aturan_room(), "C1_TABLE_8", "", ""},
      {&dm::aturan_level(), "KASIR", "", "Level Kasir masih dipakai user" + tetap},
      {&dm::aturan_level(), "GUDANG", "", ""},
      {&dm::aturan_pengiriman(), "JNE",
       "insert into penjualan (kode,tanggal,jasakirim) values ('D1','2024-05-01','JNE');"
       "insert into pembelian (kode,tanggal,jasakirim) values ('D1','2024-05-01','JNE')",
       "Jasa pengiriman JNE masih dipakai 2 transaksi (penjualan 1, pembelian 1)" + tetap},
      {&dm::aturan_pengiriman(), "JNE", "", ""},
  };
  for (const auto& k : kasus) {
    SCOPED_TRACE(std::string(k.kode) + " " + k.dokumen);
    if (!k.dokumen.empty()) vrtest::exec_sql(k.dokumen);
    const std::string jumlah = "select count(*) from " + std::string(k.aturan->tabel) + " where kode='" + k.kode + "'";
    ASSERT_EQ(vrtest::query_value(jumlah), "1");
    EXPECT_EQ(hapus(*k.aturan, k.kode), k.pesan);
    EXPECT_EQ(vrtest::query_value(jumlah), k.pesan.empty() ? "0" : "1");
    for (const char* t : kDokumen) vrtest::exec_sql(std::string("delete from ") + t);
  }
  EXPECT_EQ(hapus(dm::aturan_kas(), "KD"), "");
  EXPECT_EQ(hapus(barang, "BX"), "");
}

// An item goes with what was its alone (a package's components, its prices and its empty stock
// rows); another item chosen with it that a sale names stays with all of its rows.
TEST_P(HapusMaster, AnItemGoesWithItsOwnRowsOnly) {
  vrtest::exec_sql(
      "insert into hrgpergroup (kdgrouphrg,kodebarang) values ('1','BP'),('1','BK');"
      "insert into barang_diskon (kode,no) values ('BP',1);"
      "insert into stok_di_cabang (kd_barang,kd_cabang) values ('BP','C1'),('BK','C1');"
      "insert into harga_per_cabang (kode_barang,kode_cabang) values ('BP','C1');"
      "insert into stok_per_ukuran_warna (kode_barang,ukuran,warna) values ('BP','M','Merah');"
      "insert into item_barang (kode,kode_barang,nama_barang,qty) values ('BK','BS','Sabun',1);"
      "insert into itempenjualan (kode,kode_barang) values ('D1','BK')");
  // two chosen at once: the one named stays with all its rows, the other goes with all of its
  std::optional<dm::HasilHapus> h;
  dm::hapus(dm::aturan_barang(web()), {"BK", "BP"}, gateway_sender(), [&](dm::HasilHapus r) { h = std::move(r); });
  ASSERT_TRUE(vrtest::loop_until([&] { return h.has_value(); }, std::chrono::seconds(20)));
  EXPECT_EQ(h->terhapus, (std::vector<std::string>{"BP"}));
  EXPECT_EQ(h->alasan, "Barang Teh masih dipakai 1 transaksi (penjualan 1), data tidak bisa dihapus");
  for (const char* t : {"select kode from barang where kode in ('BP','BK')", "select kodebarang from hrgpergroup",
                        "select kode from barang_diskon", "select kd_barang from stok_di_cabang",
                        "select kode_barang from harga_per_cabang", "select kode_barang from stok_per_ukuran_warna",
                        "select kode from item_barang"}) {
    SCOPED_TRACE(t);
    const auto rows = vrtest::query_sql(t);
    for (const auto& r : rows) EXPECT_NE(r.at(0), "BP");
  }
  EXPECT_EQ(vrtest::query_value("select count(*) from item_barang where kode='BK'"), "1");
  EXPECT_EQ(vrtest::query_value("select count(*) from hrgpergroup where kodebarang='BK'"), "1");
}

// A save that would leave stored rows naming nothing is refused whole, and its checks say why: a
// price group dropped in an item's editor that others still name, a package's code changed under
// the documents that name it.
TEST_P(HapusMaster, ASaveLeavesNothingNamingARecordItRemoved) {
  using Kirim = std::pair<std::string, std::vector<sql::Batch::Pemeriksaan>>;
  // the editor of Kopi renames it and drops price group 1 (this item's prices of it go too)
  const auto grup_dihapus = [] {
    Grouphrgpelanggan g1, g2;
    g1.kode = "1", g1.nama = "Grosir", g2.kode = "2", g2.nama = "Member";
    Hrgpergroup h1, h2;
    h1.kdgrouphrg = "1", h2.kdgrouphrg = "2", h1.kodebarang = h2.kodebarang = "BX";
    HargaGroupBarang grup;
    grup.muat({g1, g2}, {h1, h2}, "BX");
    grup.hapus(HargaGroupBarang::kPelanggan, 0);
    std::vector<std::string> p = {"update barang set nama='Kopi Baru' where kode='BX'"};
    grup.tulis(p, "BX", true);
    std::string teks;
    for (const auto& x : p) teks += (teks.empty() ? "" : ";") + x;
    return Kirim{teks, grup.pemeriksaan("BX")};
  };
  // the package editor of Paket Hemat, opened on it as stored, saves it as `kode`
  const auto paket = [](const char* kode) {
    return [kode] {
      Item_Barang teh;
      teh.kode_barang = "BK", teh.nama_barang = "Teh", teh.qty = 2;
      const std::string dimuat = vrtest::query_value(sidik::perintah_baca(paket_barang::rekam_paket(), "BP"));
      const sql::Batch b = paket_barang::perintah_simpan(
          false, "BP", paket_barang::record_paket(kode, "Paket O'Hemat; 2", "0"), {teh}, dimuat);
      return Kirim{b.teks(), b.pemeriksaan()};
    };
  };
  const std::string tetap = ", data tidak bisa dihapus", kode_tetap = ", kode paket tidak bisa diganti";
  // the price group, this item's group prices and name; the packages, their components
  const std::string keadaan =
      "select (select count(*) from grouphrgpelanggan where kode=1),(select count(*) from hrgpergroup where "
      "kodebarang='BX'),(select nama from barang where kode='BX'),(select group_concat(kode,'/',nama) from barang "
      "where paket='True'),(select group_concat(distinct kode) from item_barang where kode_barang='BK')";
  const vrtest::Row semula = {"1", "2", "Kopi", "BP/Paket Hemat", "BP"};
  struct Kasus {
    const char* nama;
    std::function<Kirim()> simpan;
    const char* dokumen;  // what names the record meanwhile
    std::string pesan;    // "" saved
    vrtest::Row sesudah;
  } kasus[] = {
      {"a customer of the group", grup_dihapus, "update pelanggan set kdgrouphrg='1' where kode='PD'",
       "Group harga Grosir masih dipakai pelanggan" + tetap, semula},
      {"a supplier of the group", grup_dihapus, "update supplier set kdgrouphrg='1' where kode='SX'",
       "Group harga Grosir masih dipakai supplier" + tetap, semula},
      {"another item's price of the group", grup_dihapus,
       "insert into hrgpergroup (kdgrouphrg,kodebarang) values ('1','BS')",
       "Group harga Grosir masih dipakai harga barang lain" + tetap, semula},
      {"only this item's own prices", grup_dihapus, "", "", {"0", "1", "Kopi Baru", "BP/Paket Hemat", "BP"}},
      {"a sale of the package", paket("BQ"), "insert into itempenjualan (kode,kode_barang) values ('D1','BP')",
       "Kode paket BP sudah dipakai penjualan" + kode_tetap, semula},
      {"another package holding it", paket("BQ"),
       "insert into item_barang (kode,kode_barang,nama_barang,qty) values ('PX','BP','Paket Hemat',1)",
       "Kode paket BP masih dipakai sebagai isi barang paket" + kode_tetap, semula},
      {"a sale, the code kept", paket("BP"), "insert into itempenjualan (kode,kode_barang) values ('D1','BP')", "",
       {"1", "2", "Kopi", "BP/Paket O'Hemat; 2", "BP"}},
      {"the code changed, nothing names it", paket("BQ"), "", "", {"1", "2", "Kopi", "BQ/Paket O'Hemat; 2", "BQ"}},
  };
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.nama);
    for (const char* t : kDokumen) vrtest::exec_sql(std::string("delete from ") + t);
    vrtest::exec_sql(
        "delete from grouphrgpelanggan;delete from hrgpergroup;delete from item_barang;delete from barang where paket='True';"
        "update pelanggan set kdgrouphrg='';update supplier set kdgrouphrg='';update barang set nama='Kopi' where kode='BX';"
        "insert into grouphrgpelanggan (kode,nama) values (1,'Grosir'),(2,'Member');"
        "insert into hrgpergroup (kdgrouphrg,kodebarang) values ('1','BX'),('2','BX');"
        "insert into barang (kode,nama,paket) values ('BP','Paket Hemat','True');"
        "insert into item_barang (kode,kode_barang,nama_barang,qty) values ('BP','BK','Teh',2)");
    ASSERT_EQ(vrtest::query_sql(keadaan), (vrtest::Rows{semula}));
    if (*k.dokumen) vrtest::exec_sql(k.dokumen);
    const auto [teks, cek] = k.simpan();
    const std::string balas = send(teks, true);
    if (k.pesan.empty()) {
      EXPECT_EQ(balas, "OK");
    } else {
      EXPECT_NE(balas, "OK");
      EXPECT_EQ(alasan_ditolak(cek), k.pesan);
    }
    // the other item's component row a case made stays out of the count
    vrtest::exec_sql("delete from item_barang where kode='PX'");
    EXPECT_EQ(vrtest::query_sql(keadaan), (vrtest::Rows{k.sesudah}));
  }
}

// A user is the operator that documents record: kept while one names it.
TEST_P(HapusMaster, AUserADocumentRecordsAsItsOperatorStays) {
  vrtest::exec_sql("insert into penjualan (kode,tanggal,operator) values ('D1','2024-05-01','budi');"
                   "insert into pembelian (kode,tanggal,operator) values ('D1','2024-05-01','budi'),('D2','2024-05-01','budi')");
  EXPECT_EQ(wait_reply([](auto d) { delete_user("budi", d); }),
            "User budi masih tercatat sebagai operator 3 transaksi (penjualan 1, pembelian 2), data tidak bisa dihapus");
  EXPECT_EQ(vrtest::query_value("select count(*) from karyawan where kode='budi'"), "1");
  EXPECT_EQ(wait_reply([](auto d) { delete_user("sari", d); }), "OK");
  EXPECT_EQ(vrtest::query_value("select count(*) from karyawan where kode='sari'"), "0");
}

INSTANTIATE_TEST_SUITE_P(Modes, HapusMaster, ::testing::Values("mysql5", "web"));

}  // namespace
}  // namespace gatewaytest
