// Stock limits checked by the database inside the request that takes the stock, where negative
// stock is forbidden, through the relay (mode "mysql5") and the web gateway stand-in (mode "web",
// where the branch's stock is the limit): the lines of one item add up (pieces beside a box of 12,
// a package's component beside the loose item); a purchase's or a transfer's delete that would
// take stock below 0 is refused. A refused request stores nothing and says which item and how
// much is there. Two workstations (each with its own connection) taking the last pieces of one
// item at once: only the one the stock carries gets through.
#include <optional>

#include "global/global.h"
#include "relay_fixture.h"
#include "sale_fixture.h"
#include "screens/transaksi/ChangeNotifier/tambah_mutasi_barang_change_notifier.h"

namespace gatewaytest {
namespace {

namespace lp = layar_penjualan;

// Rice by the kg; milk by the piece or the box of 12 (in mode "mysql5" under a code with a quote
// and a ";", which every statement must carry as text); a package of 2 kg rice and 1 milk.
std::string fixture(const std::string& susu) {
  return "insert into barang (kode,kode_barcode,nama,satuan,satuan2,isi2,hpp,harga_toko,harga_toko2,harga_partai,"
         "harga_partai2,harga_cabang,harga_lain,toko,gudang,sudah_ppn,paket) values "
         "('B1','111','Beras','KG','',0,6000,10000,0,9000,0,8000,7000,100,20,'True','False'),"
         "('" + susu + "','222','Susu','PCS','DUS',12,1000,1200,12000,1100,12000,1050,1000,20,0,'True','False'),"
         "('P1','333','Paket Sarapan','PAKET','',0,0,30000,0,28000,0,27000,26000,0,0,'True','True');"
         "insert into item_barang (kode,kode_barang,nama_barang,satuan,qty) values ('P1','B1','Beras','KG',2),"
         "('P1','" + susu + "','Susu','PCS',1);"
         "insert into cabang (kode,nama) values ('C01','Pusat'),('C02','Timur');"
         "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values ('B1C01','B1','C01',100,20),"
         "('D1C01','" + susu + "','C01',20,0);";
}

std::string sql_teks(const std::string& s) {
  std::string out;
  for (char c : s) out += c == '\'' ? std::string("\\'") : std::string(1, c);
  return out;
}

class StokBatas : public GatewayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  bool web() const { return std::string(GetParam()) == "web"; }
  std::string susu() const { return web() ? "D1" : "D'1;--"; }
  void SetUp() override { start(GetParam(), fixture(sql_teks(susu()))); }
  std::optional<SetelanPenjualan> setelan{std::in_place, web()};

  static void scan(TambahPenjualanChangeNotifier& m, lp::Layar& l, const std::string& barcode, int satuan_ke = 1) {
    pindai(m, l, barcode, satuan_ke);
  }

  // " di C01" where the branch's stock is the limit.
  std::string di(const std::string& cabang) const { return web() ? " di " + cabang : ""; }
};

TEST_P(StokBatas, TheLinesOfOneItemAddUpAndARefusedSaleStoresNothing) {
  struct Kasus {
    const char* nama;
    std::function<void(TambahPenjualanChangeNotifier&, lp::Layar&)> isi;
    const char* baris;  // the lines the form names: what each may take beside the others
  } kasus[] = {
      {"15 pieces and a box of 12 against 20",
       [](TambahPenjualanChangeNotifier& m, lp::Layar& l) {
         // the pieces typed after the box came in
         scan(m, l, "222");
         scan(m, l, "222", 2);
         lp::ganti_qty(m, l, 0, "15");
       },
       "Susu, stok tersedia 8, stok yang diisi 15\r\nSusu, stok tersedia 5, stok yang diisi 12\r\n"},
      {"10 packages with a piece each and 11 loose pieces against 20",
       [](TambahPenjualanChangeNotifier& m, lp::Layar& l) {
         scan(m, l, "333");
         scan(m, l, "222");
         lp::ganti_qty(m, l, 1, "11");
         lp::ganti_qty(m, l, 0, "10");
       },
       "Paket Sarapan, stok tersedia 9, stok yang diisi 10\r\nSusu, stok tersedia 10, stok yang diisi 11\r\n"},
  };
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.nama);
    const std::string sebelum = keadaan();
    auto m = buka_penjualan("[baru]");
    lp::Layar l;
    k.isi(*m, l);
    // the form adds up the cart's lines before anything is sent
    EXPECT_EQ(simpan_penjualan(*m, {"", "", ""}),
              std::string("Stok Limit: Stok barang dibawah ini tidak cukup\r\n") + k.baris);
    EXPECT_EQ(keadaan(), sebelum);
  }
  // what the stock carries is sold, to the last piece
  auto m = buka_penjualan("[baru]");
  lp::Layar l;
  scan(*m, l, "222");
  scan(*m, l, "222", 2);
  lp::ganti_qty(*m, l, 0, "8");
  EXPECT_EQ(simpan_penjualan(*m, {"", "", ""}), "sukses");
  EXPECT_EQ(vrtest::query_value(web() ? "select toko from stok_di_cabang where kd_barang='D1' and kd_cabang='C01'"
                                      : "select toko from barang where kode='D\\'1;--'"),
            "0.00");
}

TEST_P(StokBatas, ADeleteThatWouldTakeStockBelowZeroIsRefusedWhereNegativeStockIsForbidden) {
  const std::string D = sql_teks(susu()), cabang = web() ? "True" : "False";
  // A cash purchase of 15 pieces of milk, and a transfer of 5 kg of rice from the shop to the
  // warehouse (in mode "web" from outlet C01 to C02), since sold down to 5 pieces and 2 kg.
  vrtest::exec_sql(
      "insert into pembelian (kode,tanggal,supplier,kode_kas,jumlah,hutang,lunas,lokasi_cabang,stok_cabang) values "
      "('PB','2024-05-02','','KAS',15000,0,'True','C01','" + cabang + "');"
      "insert into itempembelian (kode,kode_barang,nama_barang,satuan,isi,qty,qty_terima,harga_beli,subtotal) values "
      "('PB','" + D + "','Susu','PCS',1,15,15,1000,15000);"
      "update barang set toko=5 where kode='" + D + "';update stok_di_cabang set toko=5 where kd_barang='" + D + "';"
      "update kas set saldo=100000 where kode='KAS';"
      "insert into mutasibarang (kode,tanggal,dari,ke,lokasi_cabang_dari,lokasi_cabang_ke,stok_cabang) values "
      "('MB','2024-05-02','TOKO','" + std::string(web() ? "TOKO" : "GUDANG") + "','C01','C02','" + cabang + "');"
      "insert into itemmutasi (kode,kode_barang,nama_barang,satuan,qty,isi) values ('MB','B1','Beras','KG',5,1);"
      "update barang set gudang=2 where kode='B1';"
      "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values ('B1C02','B1','C02',2,0)");
  struct Kasus {
    std::string perintah, pesan;
  } kasus[] = {
      {"DELETE PEMBELIAN_BARANG#PB", "Pembelian PB tidak dapat dihapus: Stok barang dibawah ini tidak cukup\r\nSusu" +
                                         di("C01") + ", stok tersedia 5, yang diambil kembali 15\r\n"},
      {"HAPUS_MUTASI_BARANG#MB", "Mutasi MB tidak dapat dibatalkan: Stok barang dibawah ini tidak cukup\r\nBeras" +
                                     di("C02") + ", stok tersedia 2, yang diambil kembali 5\r\n"},
  };
  const std::string sebelum = keadaan();
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.perintah);
    const std::string balasan = send(k.perintah, true);
    EXPECT_NE(balasan.find(k.pesan), std::string::npos) << balasan;
    EXPECT_EQ(keadaan(), sebelum);
    EXPECT_EQ(vrtest::query_value("select count(*) from pembelian") + vrtest::query_value("select count(*) from mutasibarang"),
              "11");
  }
  // where the shop allows negative stock, both go
  vrtest::exec_sql("update setup_perusahaan set stok_boleh_minus='True'");
  EXPECT_EQ(send(kasus[0].perintah + ";" + kasus[1].perintah, true), "OK");
  EXPECT_EQ(vrtest::query_value(web() ? "select group_concat(toko order by kd_barang,kd_cabang) from stok_di_cabang"
                                      : "select group_concat(toko,'/',gudang order by kode) from barang"),
            web() ? "105.00,-3.00,-10.00" : "105.00/-3.00,-10.00/0.00,0.00/0.00");
}

INSTANTIATE_TEST_SUITE_P(Modes, StokBatas, ::testing::Values("mysql5", "web"));

// ---- two workstations ----------------------------------------------------------------------------

using relaytest::sender_lewat;

class StokBersamaan : public StokBatas {
 protected:
  void SetUp() override {
    StokBatas::SetUp();
    vrtest::exec_sql("update barang set toko=10 where kode='B1'");
    a = relaytest::open_connection(vr::relay::Variant::Mysql5);
    b = relaytest::open_connection(vr::relay::Variant::Mysql5);
    holder = relaytest::open_connection(vr::relay::Variant::Mysql5);
  }

  // A third workstation holds the rice's row, so that both saves are under way when it lets go;
  // `simpan` starts a save on a workstation and gives its outcome later.
  void berebut(const std::function<void(std::shared_ptr<vr::relay::MysqlConnection>, std::optional<std::string>&)>& simpan,
               const std::string& pesan_kalah) {
    relaytest::hold(holder, "START TRANSACTION");
    relaytest::hold(holder, "update barang set toko=toko where kode='B1'");
    std::optional<std::string> ra, rb;
    simpan(a, ra);
    simpan(b, rb);
    ASSERT_TRUE(relaytest::lock_waits(2));
    relaytest::hold(holder, "COMMIT");
    ASSERT_TRUE(vrtest::loop_until([&] { return ra && rb; }, std::chrono::seconds(20)));
    EXPECT_NE(*ra == "sukses", *rb == "sukses") << *ra << " / " << *rb;
    EXPECT_EQ(*ra == "sukses" ? *rb : *ra, pesan_kalah);
    EXPECT_EQ(vrtest::query_value("select toko from barang where kode='B1'"), "2.00");
  }

  std::shared_ptr<vr::relay::MysqlConnection> a, b, holder;
};

TEST_P(StokBersamaan, OfTwoSalesTakingEightOfTenOnlyOneIsStored) {
  std::vector<std::unique_ptr<TambahPenjualanChangeNotifier>> form;
  std::vector<std::unique_ptr<SimpanPenjualan>> simpan;
  std::vector<lp::Layar> layar(2);
  berebut(
      [&](std::shared_ptr<vr::relay::MysqlConnection> conn, std::optional<std::string>& hasil) {
        form.push_back(buka_penjualan("[baru]"));
        TambahPenjualanChangeNotifier& m = *form.back();
        lp::Layar& l = layar[form.size() - 1];
        scan(m, l, "111");
        lp::ganti_qty(m, l, 0, "8");
        simpan.push_back(std::make_unique<SimpanPenjualan>(AksiSimpanPenjualan{
            [&hasil](const std::string& judul, const std::string& pesan) { hasil = judul + ": " + pesan; },
            [](double total, double, double, const std::string&, SimpanPembayaranOnline, auto done) {
              done("<status>sukses</status><bayar>" + double_to_string_english(total) +
                   "</bayar><kembali>0</kembali><visa>UANG PAS</visa>");
            },
            [&hasil](const std::string&) { hasil = "sukses"; },
            [] {},
            sender_lewat(conn),
        }));
        simpan.back()->simpan(m, false, {"", "", ""});
      },
      "Stok Limit: Stok barang dibawah ini tidak cukup\r\nBeras, stok tersedia 2, stok yang diisi 8\r\n"
      "Tidak ada yang disimpan");
  EXPECT_EQ(vrtest::query_value("select count(*) from penjualan"), "1");
  EXPECT_EQ(vrtest::query_value("select saldo from kas where kode='KAS'"), "80000.00");
}

TEST_P(StokBersamaan, OfTwoTransfersTakingEightOfTenOnlyOneIsStored) {
  const bool dual = dual_stok;
  dual_stok = true;
  std::vector<std::unique_ptr<TambahMutasiBarangChangeNotifier>> form;
  std::vector<std::unique_ptr<dokumen::Penyimpan>> penyimpan;
  berebut(
      [&](std::shared_ptr<vr::relay::MysqlConnection> conn, std::optional<std::string>& hasil) {
        form.push_back(std::make_unique<TambahMutasiBarangChangeNotifier>(sender_lewat(conn)));
        TambahMutasiBarangChangeNotifier& m = *form.back();
        ASSERT_TRUE(vrtest::loop_until([&] { return !m.isLoading(); }, std::chrono::seconds(20)));
        m.pilih_dari("TOKO");
        m.pilih_ke("GUDANG");
        Barang beras;
        beras.kode = "B1", beras.nama = "Beras", beras.satuan = "KG", beras.toko = 10;
        m.tambah_barang(beras);
        ASSERT_EQ(m.ganti_qty(0, "8"), "");
        penyimpan.push_back(std::make_unique<dokumen::Penyimpan>());
        ASSERT_TRUE(penyimpan.back()->simpan(m, m.konteks, m.sender(), [&hasil](const std::string& pesan) {
          hasil = pesan.empty() ? "sukses" : pesan;
        }));
      },
      "Stok barang dibawah ini tidak cukup\r\nBeras, stok tersedia 2, stok yang diisi 8\r\nTidak ada yang disimpan. "
      "Kurangi jumlahnya atau hapus barisnya, lalu simpan lagi");
  dual_stok = dual;
  EXPECT_EQ(vrtest::query_value("select gudang from barang where kode='B1'"), "28.00");
  EXPECT_EQ(vrtest::query_value("select count(*) from mutasibarang"), "1");
}

INSTANTIATE_TEST_SUITE_P(Relay, StokBersamaan, ::testing::Values("mysql5"));

}  // namespace
}  // namespace gatewaytest
