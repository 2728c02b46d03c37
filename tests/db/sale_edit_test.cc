// Sales whose money and stock must come out right, through the relay (mode "mysql5") and the web
// gateway stand-in (mode "web"): a stored sale saved again unchanged moves nothing, the checks
// before a save (stock in units and packages, customer, cash account, outlet), packages moving
// their components only, the delete command, and a sale stored while an online payment waits.
#include <optional>

#include "global/global.h"
#include "global/login_values.h"
#include "sale_fixture.h"
#include "screens/databarang/cari_barang.h"

namespace gatewaytest {
namespace {

namespace lp = layar_penjualan;

// Rice by the kg, milk by the piece or the box of 12, and a package of 2 kg rice and 1 milk that
// keeps no stock of its own. Two outlets in web mode.
const char* kFixture =
    "insert into barang (kode,kode_barcode,nama,satuan,satuan2,isi2,hpp,harga_toko,harga_toko2,harga_partai,"
    "harga_partai2,harga_cabang,harga_lain,toko,gudang,sudah_ppn,paket) values "
    "('B1','111','Beras','KG','',0,6000,10000,0,9000,0,8000,7000,100,20,'True','False'),"
    "('D1','222','Susu','PCS','DUS',12,1000,1137.5,12000,1100,12000,1050,1000,20,0,'True','False'),"
    "('P1','333','Paket Sarapan','PAKET','',0,0,30000,0,28000,0,27000,26000,0,0,'True','True');"
    "insert into item_barang (kode,kode_barang,nama_barang,satuan,qty) values ('P1','B1','Beras','KG',2),"
    "('P1','D1','Susu','PCS',1);"
    "insert into pelanggan (kode,nama,saldo_piutang) values ('P1','Budi',100);"
    "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values ('B1C01','B1','C01',100,20),"
    "('D1C01','D1','C01',20,0),('B1C02','B1','C02',50,0),('D1C02','D1','C02',5,0);"
    "insert into cabang (kode,nama) values ('C01','Pusat'),('C02','Timur');";

class SaleEdit : public GatewayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  bool web() const { return std::string(GetParam()) == "web"; }
  bool saved_minus = stok_boleh_minus, saved_ongkir = deteksi_ongkir_otomatis;

  void SetUp() override {
    start(GetParam(), kFixture);
    kode_cabang = web() ? "C01" : "";
    stok_boleh_minus = false;  // as the demo shop is set
    proteksi_harga_jual = "Non Aktiv";
    deteksi_ongkir_otomatis = false;
  }
  void TearDown() override {
    kode_cabang = "";
    stok_boleh_minus = saved_minus;
    deteksi_ongkir_otomatis = saved_ongkir;
    GatewayTest::TearDown();
  }

  static std::unique_ptr<TambahPenjualanChangeNotifier> buka(const std::string& kode) { return buka_penjualan(kode); }

  // An item entered by its barcode, as the sale form enters it (priced and stocked by the item
  // search's own query).
  static void scan(TambahPenjualanChangeNotifier& m, lp::Layar& l, const std::string& barcode) {
    std::optional<cari_barang::HasilBarcode> hasil;
    cari_barang::CariBarcode cari(
        {barcode, m.penjualan.lokasi_cabang, m.kdgrouphrg, m.jenis_penjualan(), lp::barang_inputed(m)},
        [&](cari_barang::HasilBarcode h) { hasil = std::move(h); });
    ASSERT_TRUE(vrtest::loop_until([&] { return hasil.has_value(); }, std::chrono::seconds(20)));
    ASSERT_EQ(hasil->error, "");
    ASSERT_TRUE(hasil->barang.has_value()) << barcode;
    lp::tambah_barang(m, l, *hasil->barang, m.jenis_penjualan());
  }

  // What the form saves with: its fields as the rebuild after loading fills them.
  static IsianLayarPenjualan isian(const lp::Layar& l) { return {l.nama_pelanggan, l.biaya_kirim, l.alamat_pengiriman}; }

  static std::string simpan(TambahPenjualanChangeNotifier& m, const IsianLayarPenjualan& isi) {
    return simpan_penjualan(m, isi);
  }

  // The stored sale's header figures, and the sums of its lines' shares.
  static std::string kepala(const std::string& kode) {
    std::string out;
    const auto rows = vrtest::query_sql(
        "select lunas,jt,piutang,subtotal,diskon,diskon_rupiah,tax,tax_rupiah,jumlah,lokasi_cabang,alamatpengiriman,"
        "no_resi,(select concat(sum(detail_disc_global),'/',sum(detail_tax)) from itempenjualan i where "
        "i.kode=penjualan.kode) from penjualan where kode='" + kode + "'");
    for (const auto& row : rows)
      for (const auto& c : row) out += c + "|";
    return out;
  }
};

TEST_P(SaleEdit, AStoredSaleSavedAgainUnchangedMovesNothing) {
  struct Kasus {
    const char* nama;
    const char* jenis;
    std::vector<std::string> barcode;
    std::function<void(TambahPenjualanChangeNotifier&, lp::Layar&)> isi;
    const char* jumlah;  // the total, by hand
    const char* bagian;  // the lines' discount and tax shares added up
  } kasus[] = {
      {"tax and a discount typed in rupiah", kPenjualanToko, {"111", "111", "222"},
       [](TambahPenjualanChangeNotifier& m, lp::Layar& l) {
         lp::ganti_qty(m, l, 0, "25");                  // 250,000 + 1,137.50
         lp::ganti_diskon_global_rupiah(m, l, "5000");  // 246,137.50
         lp::ganti_tax(m, l, "10");                     // + 24,613.75
       },
       "270751.25", "5000.00/24613.75"},
      {"half a cent of tax", kPenjualanToko, {"222"},
       [](TambahPenjualanChangeNotifier& m, lp::Layar& l) { lp::ganti_tax(m, l, "11"); },  // 1,137.50 + 125.125
       "1262.63", "0.00/125.13"},
      {"a discount in percent on a sale on credit", kPenjualanToko, {"111", "222"},
       [](TambahPenjualanChangeNotifier& m, lp::Layar& l) {
         Pelanggan p;
         p.kode = "P1", p.nama = "Budi";
         lp::input_pelanggan_ke_penjualan(m, l, p);
         m.penjualan.cara_bayar = "1 Bulan";
         lp::ganti_diskon_global_persen(m, l, "12.5");  // 11,137.50 - 1,392.19
       },
       "9745.31", "1392.19/0.00"},
      {"three equal lines share a discount of 100", kPenjualanToko, {"111", "222", "333"},
       [](TambahPenjualanChangeNotifier& m, lp::Layar& l) {
         lp::ganti_harga(m, l, 0, "10000"), lp::ganti_harga(m, l, 1, "10000"), lp::ganti_harga(m, l, 2, "10000");
         lp::ganti_diskon_global_rupiah(m, l, "100");
       },
       "29900.00", "100.00/0.00"},
      {"a package and a box of 12 in the bulk kind, with a delivery address", kPenjualanPartai, {"333", "222"},
       [](TambahPenjualanChangeNotifier& m, lp::Layar& l) {
         lp::ganti_satuan(m, 1, 1);  // DUS
         l.alamat_pengiriman = "Jl. Mawar 1";
       },
       "40000.00", "0.00/0.00"},
  };
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.nama);
    vrtest::exec_sql("delete from penjualan;delete from itempenjualan;delete from itempenjualan_paket;"
                     "delete from labarugi;update barang set toko=if(kode='B1',100,if(kode='D1',20,0));"
                     "update stok_di_cabang set toko=if(kd_barang='B1',100,20) where kd_cabang='C01'");
    auto m = buka("[baru]");
    m->penjualan.jenis = k.jenis;
    lp::Layar l;
    for (const auto& b : k.barcode) scan(*m, l, b);
    k.isi(*m, l);
    const std::string K = m->penjualan.kode;
    ASSERT_EQ(simpan(*m, isian(l)), "sukses");
    vrtest::exec_sql("update penjualan set no_resi='RESI-9' where kode='" + K + "'");
    const std::string disimpan = kepala(K), sebelum = keadaan();
    EXPECT_NE(disimpan.find("|" + std::string(k.jumlah) + "|"), std::string::npos) << disimpan;
    EXPECT_NE(disimpan.find("|" + std::string(k.bagian) + "|"), std::string::npos) << disimpan;

    // Reopened as the form does, while this workstation works at another outlet, and saved as it
    // stands.
    if (web()) kode_cabang = "C02";
    auto e = buka(K);
    lp::Layar le;
    BiayaPengirimanChangeNotifier ongkir;
    lp::siapkan(*e, le, ongkir, false, std::nullopt, {});
    EXPECT_EQ(simpan(*e, isian(le)), "sukses");
    EXPECT_EQ(kepala(K), disimpan);
    EXPECT_EQ(keadaan(), sebelum);
    kode_cabang = web() ? "C01" : "";
  }
  // the package took its components only: 2 kg rice and a box and a piece of milk
  EXPECT_EQ(vrtest::query_sql("select kode,toko from barang order by kode"),
            (vrtest::Rows{{"B1", "98.00"}, {"D1", "7.00"}, {"P1", "0.00"}}));
}

TEST_P(SaleEdit, SaveRefusesWhatItCannotBookAndSellsWhatIsInStock) {
  struct Kasus {
    const char* nama;
    std::vector<std::string> barcode;
    std::function<void(TambahPenjualanChangeNotifier&, lp::Layar&)> isi;
    const char* hasil;  // "sukses" or the start of the message
    bool web_saja = false;
  } kasus[] = {
      {"two boxes of 12 against 20 pieces", {"222"},
       [](TambahPenjualanChangeNotifier& m, lp::Layar& l) { lp::ganti_satuan(m, 0, 1), lp::ganti_qty(m, l, 0, "2"); },
       "Stok Limit: Stok barang dibawah ini tidak cukup\r\nSusu, stok tersedia 20, stok yang diisi 24"},
      {"21 packages need 21 pieces of milk", {"333"},
       [](TambahPenjualanChangeNotifier& m, lp::Layar& l) { lp::ganti_qty(m, l, 0, "21"); },
       "Stok Limit: Stok barang dibawah ini tidak cukup\r\nPaket Sarapan, stok tersedia 20"},
      {"a sale on credit without a customer", {"111"},
       [](TambahPenjualanChangeNotifier& m, lp::Layar&) { m.penjualan.cara_bayar = "2 Minggu"; },
       "Error: Penjualan kredit (2 Minggu) harus memilih pelanggan"},
      {"a cash sale without a cash account", {"111"},
       [](TambahPenjualanChangeNotifier& m, lp::Layar&) { m.penjualan.kode_kas.clear(); },
       "Error: Pilih dulu kas yang menerima pembayaran"},
      {"a new sale of all outlets", {"111"},
       [](TambahPenjualanChangeNotifier& m, lp::Layar&) { m.penjualan.lokasi_cabang = "SEMUA"; },
       "Error: Pilih dulu outlet (cabang) penjualan ini", true},
      {"20 pieces and 10 packages with their components in stock", {"222", "333"},
       [](TambahPenjualanChangeNotifier& m, lp::Layar& l) { lp::ganti_qty(m, l, 0, "10"), lp::ganti_qty(m, l, 1, "10"); },
       "sukses"},
  };
  for (const auto& k : kasus) {
    if (k.web_saja && !web()) continue;
    SCOPED_TRACE(k.nama);
    const std::string sebelum = keadaan();
    auto m = buka("[baru]");
    lp::Layar l;
    for (const auto& b : k.barcode) scan(*m, l, b);
    k.isi(*m, l);
    const std::string hasil = simpan(*m, isian(l));
    EXPECT_EQ(hasil.substr(0, std::string(k.hasil).size()), k.hasil) << hasil;
    if (std::string(k.hasil) != "sukses") {
      EXPECT_EQ(keadaan(), sebelum);
    }
  }
  EXPECT_EQ(vrtest::query_sql("select kode,toko from barang order by kode"),
            (vrtest::Rows{{"B1", "80.00"}, {"D1", "0.00"}, {"P1", "0.00"}}));
}

TEST_P(SaleEdit, APackageMovesItsComponentsInEveryKindAndComesBackOnDelete) {
  for (const char* jenis : {kPenjualanToko, kPenjualanPartai, kPenjualanCabang, kPenjualanLain}) {
    SCOPED_TRACE(jenis);
    const std::string sebelum = keadaan();
    auto m = buka("[baru]");
    m->penjualan.jenis = jenis;
    lp::Layar l;
    scan(*m, l, "333");
    lp::ganti_qty(*m, l, 0, "3");
    ASSERT_EQ(simpan(*m, isian(l)), "sukses");
    EXPECT_EQ(vrtest::query_sql("select kode,toko from barang order by kode"),
              (vrtest::Rows{{"B1", "94.00"}, {"D1", "17.00"}, {"P1", "0.00"}}));
    if (web()) {
      EXPECT_EQ(vrtest::query_sql("select kd_barang,toko from stok_di_cabang where kd_cabang='C01' order by kd_barang"),
                (vrtest::Rows{{"B1", "94.00"}, {"D1", "17.00"}}));
    }
    EXPECT_EQ(send("DELETE PENJUALAN_BARANG_ANGSUR#" + m->penjualan.kode, true), "OK");
    EXPECT_EQ(keadaan(), sebelum);
  }
}

TEST_P(SaleEdit, DeleteTakesBackWhatTheSaleBookedOnly) {
  struct Kasus {
    const char* nama;
    std::string cara_bayar;
    std::string sesudah;  // what happened to the stored sale meanwhile
    bool mysql_saja = false;
  } kasus[] = {
      // the receipt of the receivable put the money into cash: it stays there
      {"a sale on credit received in full", "1 Bulan",
       "update penjualan set piutang=0;update pelanggan set saldo_piutang=saldo_piutang-10000 where kode='P1';"
       "update kas set saldo=saldo+10000 where kode='KAS'"},
      {"a cash sale that names a branch", "Cash", "update penjualan set lokasi_cabang='C01'", true},
  };
  for (const auto& k : kasus) {
    if (k.mysql_saja && web()) continue;
    SCOPED_TRACE(k.nama);
    auto stok = [] {
      auto rows = vrtest::query_sql("select kode,toko,gudang,(select count(*) from penjualan) from barang order by kode");
      for (auto& r : vrtest::query_sql("select kd_barang,kd_cabang,toko,gudang from stok_di_cabang order by 1,2"))
        rows.push_back(r);
      return rows;
    };
    const auto awal = stok();
    auto m = buka("[baru]");
    Pelanggan p;
    p.kode = "P1", p.nama = "Budi";
    lp::Layar l;
    lp::input_pelanggan_ke_penjualan(*m, l, p);
    m->penjualan.cara_bayar = k.cara_bayar;
    scan(*m, l, "111");
    ASSERT_EQ(simpan(*m, isian(l)), "sukses");
    vrtest::exec_sql(k.sesudah);
    auto uang = [] {
      return vrtest::query_value("select concat((select saldo from kas where kode='KAS'),' ',"
                                 "(select saldo_piutang from pelanggan where kode='P1'))");
    };
    EXPECT_EQ(send("DELETE PENJUALAN_BARANG_ANGSUR#" + m->penjualan.kode, true), "OK");
    // the stock is back; the received credit sale leaves the money its receipt booked, the cash
    // sale takes its amount back out of cash
    EXPECT_EQ(uang(), "10000.00 100.00");
    EXPECT_EQ(stok(), awal);
  }
}

TEST_P(SaleEdit, AnOnlinePaymentBooksCashOnceWhenPaidAndCashAfterAFailedAttemptSavesOnce) {
  for (const bool lunas_online : {false, true}) {
    SCOPED_TRACE(lunas_online ? "paid online" : "paid in cash after the online attempt");
    const std::string awal = keadaan();
    auto m = buka("[baru]");
    lp::Layar l;
    scan(*m, l, "111");
    const std::string K = m->penjualan.kode;
    int dibuka = 0;
    std::optional<std::string> hasil;
    SimpanPenjualan s({
        [&](const std::string& judul, const std::string& pesan) { hasil = judul + ": " + pesan; },
        [&](double total, double, double, const std::string&, SimpanPembayaranOnline online, auto done) {
          if (++dibuka > 1) {  // the second time the cashier takes cash
            done("<status>sukses</status><bayar>" + double_to_string_english(total) +
                 "</bayar><kembali>0</kembali><visa>UANG PAS</visa>");
            return;
          }
          // The online attempt stores the sale; it waits as a receivable, with nothing in cash.
          std::optional<Reply> r;
          online.simpan_belum_lunas([&](const Reply& x) { r = x; });
          ASSERT_TRUE(vrtest::loop_until([&] { return r.has_value(); }, std::chrono::seconds(20)));
          ASSERT_TRUE(r->ok) << r->text;
          EXPECT_EQ(vrtest::query_value("select concat(lunas,' ',piutang) from penjualan"), "False 10000.00");
          EXPECT_EQ(vrtest::query_value("select saldo from kas where kode='KAS'"), "0.00");
          if (lunas_online) {
            // this sale's paid status, reported twice
            for (int i = 0; i < 2; ++i) {
              std::optional<Reply> t;
              online.tandai_lunas([&](const Reply& x) { t = x; });
              ASSERT_TRUE(vrtest::loop_until([&] { return t.has_value(); }, std::chrono::seconds(20)));
              EXPECT_TRUE(t->ok) << t->text;
            }
            done("<status>sukses</status><visa>TR.OTOMATIS</visa>");
          } else {
            done("<status>batal</status>");  // the request failed; the form is closed
          }
        },
        [&](const std::string&) { hasil = "sukses"; },
        [&] { hasil = "kembali"; },
    });
    s.simpan(*m, false, isian(l));
    ASSERT_TRUE(vrtest::loop_until([&] { return hasil.has_value(); }, std::chrono::seconds(20)));
    if (!lunas_online) {
      EXPECT_EQ(*hasil, "kembali");
      EXPECT_FALSE(m->is_baru);  // the stored sale is edited from now on
      hasil.reset();
      s.simpan(*m, false, isian(l));
      ASSERT_TRUE(vrtest::loop_until([&] { return hasil.has_value(); }, std::chrono::seconds(20)));
    }
    EXPECT_EQ(*hasil, "sukses");
    EXPECT_EQ(vrtest::query_value("select concat(count(*),' ',min(lunas),' ',min(piutang)) from penjualan"),
              "1 True 0.00");
    EXPECT_EQ(vrtest::query_value("select saldo from kas where kode='KAS'"), "10000.00");
    EXPECT_EQ(send("DELETE PENJUALAN_BARANG_ANGSUR#" + K, true), "OK");
    EXPECT_EQ(keadaan(), awal);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, SaleEdit, ::testing::Values("mysql5", "web"));

}  // namespace
}  // namespace gatewaytest
