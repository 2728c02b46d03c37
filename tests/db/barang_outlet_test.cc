// The items of a document at its outlet, through the web gateway stand-in (mode "web") with
// selling and purchase prices kept per outlet: what a line shows and its save stores is what the
// outlet's rows say as the shop stores them now, read when the item is scanned and, every line at
// once, whenever the outlet changes; an item the outlet keeps no price of takes its own, never 0; a
// reading that failed refuses the save and says so; a price of 0 is stored only where the cashier
// may type one and did (also through the relay, mode "mysql5").
#include <optional>

#include "sale_fixture.h"
#include "global/config.h"
#include "global/login_values.h"
#include "screens/databarang/cari_barang.h"
#include "screens/transaksi/ChangeNotifier/tambah_mutasi_barang_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_pembelian_change_notifier.h"
#include "support/proksi.h"
#include "support/simpan_dokumen.h"

namespace gatewaytest {
namespace {

namespace lp = layar_penjualan;
using namespace std::chrono_literals;

// Gula is 17,500 a kg and 170,000 a sack of ten of its own, 18,000 a kg at PST (whose row leaves
// the sack empty) and 19,000 / 185,000 at KLU; it costs 15,000 of its own, 15,500 at PST (KLU's row
// leaves the cost empty). Air keeps no price at any outlet. The red L shirt is 50,000 at PST and
// has no price of its own at KLU (the item's 45,000). Nasi's price is typed at the till. Kopi's code
// carries a quote and a ";": 6,000 of its own, 7,000 at PST.
const std::string kToko =
    "insert into cabang (kode,nama) values ('PST','Pusat'),('KLU','Kaliurang');"
    "insert into barang (kode,kode_barcode,kode_barcode2,nama,satuan,satuan2,isi2,hpp,harga_toko,harga_toko2,"
    "stok_by_ukuran_warna,nol_price,paket) values "
    "('G','101','101S','Gula','KG','SAK',10,15000,17500,170000,'False','False','False'),"
    "('A','102','','Air','BTL','',0,2000,3000,0,'False','False','False'),"
    "('K','103','','Kaos','PCS','',0,30000,45000,0,'True','False','False'),"
    "('N','104','','Nasi','PORSI','',0,5000,0,0,'False','True','False'),"
    "('Q''1;--','106','','Kopi','PCS','',0,4000,6000,0,'False','False','False');"
    "insert into harga_per_cabang (kode_barang,kode_cabang,harga_toko,harga_toko2,hpp) values "
    "('G','PST',18000,0,15500),('G','KLU',19000,185000,0),('Q''1;--','PST',7000,0,0);"
    "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values ('GPST','G','PST',50,0),"
    "('GKLU','G','KLU',50,0),('APST','A','PST',40,0),('AKLU','A','KLU',5,0),('KPST','K','PST',20,0),"
    "('KKLU','K','KLU',20,0),('NPST','N','PST',100,0),('NKLU','N','KLU',100,0),('QPST','Q''1;--','PST',9,0),"
    "('QKLU','Q''1;--','KLU',9,0);"
    "insert into stok_per_ukuran_warna (kode_barang,kd_cabang,ukuran,warna,toko,harga) values "
    "('K','PST','L','Merah',10,50000),('K','KLU','L','Merah',10,0);";

// A reading's `done`, kept: what it told and whether it failed.
struct Kabar {
  std::optional<std::pair<std::string, bool>> isi;
  std::function<void(const std::string&, bool)> dengar() {
    isi.reset();
    return [this](const std::string& p, bool g) { isi.emplace(p, g); };
  }
  bool tiba() { return vrtest::loop_until([&] { return isi.has_value(); }, 20s); }
};

// The item a barcode names, as the forms' barcode lookup hands it over at outlet `cabang`.
cari_barang::HasilBarcode cari(const std::string& barcode, const std::string& cabang, const std::string& jenis,
                               const std::string& kdgrouphrg = "", std::vector<BarangInputed> inputed = {}) {
  std::optional<cari_barang::HasilBarcode> h;
  cari_barang::CariBarcode c({barcode, cabang, kdgrouphrg, jenis, std::move(inputed)},
                             [&](cari_barang::HasilBarcode x) { h = std::move(x); });
  EXPECT_TRUE(vrtest::loop_until([&] { return h.has_value(); }, 20s));
  EXPECT_TRUE(h && h->barang) << barcode << " " << (h ? h->error : "");
  return h.value_or(cari_barang::HasilBarcode{});
}

class BarangOutlet : public GatewayTest {
 protected:
  void SetUp() override {
    standin_args = proksi_db.argumen_standin();
    start("web", kToko);
    setelan.emplace(true);
    kode_cabang = "";  // no outlet yet: the cashier scans first
    harga_jual_beda_cabang = harga_beli_beda_cabang = true;
  }
  void TearDown() override {
    harga_jual_beda_cabang = harga_beli_beda_cabang = false;
    setelan.reset();
    GatewayTest::TearDown();
  }

  // Scans `barcode` into the sale as the form does; a size and colour item through its picker,
  // which offers the outlet's sizes and colours.
  static void pindai_jual(TambahPenjualanChangeNotifier& m, lp::Layar& l, const std::string& barcode,
                          const std::string& ukuran = "") {
    cari_barang::HasilBarcode h = cari(barcode, m.penjualan.lokasi_cabang, m.jenis_penjualan(), m.kdgrouphrg,
                                       lp::barang_inputed(m));
    ASSERT_TRUE(h.barang);
    Barang b = *h.barang;
    if (!ukuran.empty()) {
      cari_barang::CariBarang_UkuranWarnaChangeNotifier p(m.jenis_penjualan(), "toko", m.penjualan.lokasi_cabang, b.kode,
                                                          lp::barang_inputed(m));
      ASSERT_TRUE(vrtest::loop_until([&] { return !p.isLoading; }, 20s));
      ASSERT_EQ(p.list.size(), 1u) << p.pesan_error;
      b = cari_barang::lengkapi(b, "toko", b.barang_diskon, m.jenis_penjualan(), &p.list[0], nullptr);
    }
    lp::tambah_barang(m, l, b, m.jenis_penjualan(), h.satuan_ke);
  }

  static void ganti_outlet(TambahPenjualanChangeNotifier& m, const std::string& kode) {
    Kabar k;
    lp::ganti_outlet(m, kode, k.dengar());
    ASSERT_TRUE(k.tiba());
    ASSERT_EQ(k.isi->first, "");
  }

  vrtest::ProksiDatabase proksi_db{true};
  std::optional<SetelanPenjualan> setelan;
};

// Every line kind scanned before the outlet is chosen shows the item's own prices; each outlet
// chosen then prices every line as that outlet stores it (its own price, else the item's; a unit the
// outlet leaves empty at the item's; a size and colour at its own price there, else the item's),
// exactly as the same item scanned afresh at that outlet; a price typed at the till stays. The save
// stores the prices shown.
TEST_F(BarangOutlet, EveryLineIsPricedAsItsOutletStoresItAndAsAScanThereWouldPriceIt) {
  struct Kasus {
    const char* nama;
    const char* barcode;
    const char* ukuran;
    double tanpa, pst, klu;      // the price shown with no outlet, at PST, at KLU
    double hpp_pst, hpp_klu;     // its cost per base unit there
  };
  const Kasus kasus[] = {
      {"own unit, the outlets' prices", "101", "", 17500, 18000, 19000, 15500, 15000},
      {"the sack, empty at PST", "101S", "", 170000, 170000, 185000, 15500, 15000},
      {"no price at any outlet", "102", "", 3000, 3000, 3000, 2000, 2000},
      {"a code with a quote and a semicolon", "106", "", 6000, 7000, 6000, 4000, 4000},
      {"size and colour, its own price at PST only", "103", "L", 0, 50000, 45000, 30000, 30000},
  };
  auto m = buka_penjualan("[baru]");
  lp::Layar l;
  ASSERT_EQ(m->penjualan.lokasi_cabang, "");
  for (const Kasus& k : kasus) {
    if (*k.ukuran == 0) {
      ASSERT_NO_FATAL_FAILURE(pindai_jual(*m, l, k.barcode));
    }
  }
  // Nasi's price is typed: it is what the shop wrote, whatever the outlet
  ASSERT_NO_FATAL_FAILURE(pindai_jual(*m, l, "104"));
  const std::size_t nasi = m->listitempenjualan.size() - 1;
  ASSERT_EQ(lp::ganti_harga(*m, l, static_cast<int>(nasi), "12000"), "");
  for (std::size_t i = 0; i + 1 < m->listitempenjualan.size(); ++i)
    EXPECT_EQ(m->listitempenjualan[i].harga, kasus[i].tanpa) << kasus[i].nama;

  ASSERT_NO_FATAL_FAILURE(ganti_outlet(*m, "PST"));
  // a size and colour is picked among the outlet's own
  ASSERT_NO_FATAL_FAILURE(pindai_jual(*m, l, "103", "L"));
  auto baris = [&](const Kasus& k) -> const ItemPenjualan& {
    const std::size_t i = static_cast<std::size_t>(&k - kasus);
    return m->listitempenjualan.at(i < 4 ? i : m->listitempenjualan.size() - 1);
  };
  const auto periksa = [&](const char* outlet, double Kasus::*harga, double Kasus::*hpp) {
    SCOPED_TRACE(outlet);
    ASSERT_EQ(m->listitempenjualan.size(), 6u);
    for (const Kasus& k : kasus) {
      SCOPED_TRACE(k.nama);
      const ItemPenjualan& b = baris(k);
      EXPECT_EQ(b.harga, k.*harga);
      EXPECT_EQ(b.hpp, k.*hpp);
      // the same item scanned afresh on a form at that outlet is priced alike, units and all
      auto baru = buka_penjualan("[baru]");
      baru->penjualan.lokasi_cabang = baru->konteks.cabang = outlet;
      lp::Layar lb;
      ASSERT_NO_FATAL_FAILURE(pindai_jual(*baru, lb, k.barcode, k.ukuran));
      const ItemPenjualan& a = baru->listitempenjualan.at(0);
      EXPECT_EQ(a.harga, b.harga);
      EXPECT_EQ(a.hpp, b.hpp);
      ASSERT_EQ(a.daftar_satuan.size(), b.daftar_satuan.size());
      for (std::size_t u = 0; u < a.daftar_satuan.size(); ++u) EXPECT_EQ(a.daftar_satuan[u].harga, b.daftar_satuan[u].harga);
    }
    EXPECT_EQ(m->listitempenjualan[nasi].harga, 12000);
  };
  ASSERT_NO_FATAL_FAILURE(periksa("PST", &Kasus::pst, &Kasus::hpp_pst));
  ASSERT_NO_FATAL_FAILURE(ganti_outlet(*m, "KLU"));
  ASSERT_NO_FATAL_FAILURE(periksa("KLU", &Kasus::klu, &Kasus::hpp_klu));

  // such a code is read at its outlet as any other, but a sale does not store it (its save names
  // it): the line goes
  EXPECT_NE(simpan_penjualan(*m, {"", "", ""}).find("Kopi: kode barang tidak boleh memuat"), std::string::npos);
  lp::hapus_baris(*m, l, 3);
  // stored as shown: 19,000 + 185,000 + 3,000 + 12,000 + 45,000
  EXPECT_DOUBLE_EQ(m->penjualan.jumlah, 264000);
  ASSERT_EQ(simpan_penjualan(*m, {"", "", ""}), "sukses");
  EXPECT_EQ(vrtest::query_sql("select kode_barang,satuan,harga,subtotal from itempenjualan order by id"),
            (vrtest::Rows{{"G", "KG", "19000.00", "19000.00"},
                          {"G", "SAK", "185000.00", "185000.00"},
                          {"A", "BTL", "3000.00", "3000.00"},
                          {"N", "PORSI", "12000.00", "12000.00"},
                          {"K", "PCS", "45000.00", "45000.00"}}));
  EXPECT_EQ(vrtest::query_sql("select lokasi_cabang,jumlah from penjualan"), (vrtest::Rows{{"KLU", "264000.00"}}));
}

// Another workstation adds an outlet's price while a cart is open: the line keeps the price shown
// and the save stores it; the next scan there, and the next reading of the outlet, take the new one.
TEST_F(BarangOutlet, AnOutletPriceAddedMeanwhileIsTakenAtTheNextScanOrReadingThere) {
  kode_cabang = "PST";
  auto m = buka_penjualan("[baru]");
  lp::Layar l;
  ASSERT_NO_FATAL_FAILURE(pindai_jual(*m, l, "102"));
  EXPECT_EQ(m->listitempenjualan[0].harga, 3000);
  vrtest::exec_sql("insert into harga_per_cabang (kode_barang,kode_cabang,harga_toko) values ('A','PST',3500)");
  ASSERT_EQ(simpan_penjualan(*m, {"", "", ""}), "sukses");
  EXPECT_EQ(vrtest::query_value("select concat(harga,'|',subtotal) from itempenjualan"), "3000.00|3000.00");

  auto n = buka_penjualan("[baru]");
  ASSERT_NO_FATAL_FAILURE(pindai_jual(*n, l, "102"));
  EXPECT_EQ(n->listitempenjualan[0].harga, 3500);
  ASSERT_NO_FATAL_FAILURE(ganti_outlet(*n, "KLU"));
  EXPECT_EQ(n->listitempenjualan[0].harga, 3000);
  vrtest::exec_sql("insert into harga_per_cabang (kode_barang,kode_cabang,harga_toko) values ('A','KLU',3300)");
  ASSERT_NO_FATAL_FAILURE(ganti_outlet(*n, "KLU"));  // the same outlet again reads it again
  EXPECT_EQ(n->listitempenjualan[0].harga, 3300);
  ASSERT_EQ(simpan_penjualan(*n, {"", "", ""}), "sukses");
  EXPECT_EQ(vrtest::query_value("select group_concat(harga order by id) from itempenjualan"), "3000.00,3300.00");
}

// A purchase keeps its lines when its outlet changes: each takes the outlet's cost (its own, else
// the item's), in every unit; a price typed by hand stays. It stores the prices shown.
TEST_F(BarangOutlet, APurchaseAtAnotherOutletTakesItsCostAndKeepsAPriceTyped) {
  auto m = std::make_unique<TambahPembelianChangeNotifier>();
  ASSERT_TRUE(vrtest::loop_until([&] { return !m->isLoading(); }, 20s));
  const auto pilih = [&](const std::string& barcode) {
    cari_barang::HasilBarcode h = cari(barcode, m->konteks.cabang, "PEMBELIAN", "", m->barang_inputed());
    ASSERT_TRUE(h.barang);
    m->tambah_barang(*h.barang, h.satuan_ke);
  };
  const auto ganti = [&](const std::string& kode) {
    Kabar k;
    m->ganti_outlet(kode, k.dengar());
    ASSERT_TRUE(k.tiba());
    ASSERT_EQ(k.isi->first, "");
  };
  const auto harga = [&] {
    std::string out;
    for (const ItemPembelian& l : m->listitempembelian) out += l.satuan + " " + double_to_string_english(l.harga) + ";";
    return out;
  };
  ASSERT_NO_FATAL_FAILURE(pilih("101"));
  ASSERT_NO_FATAL_FAILURE(pilih("101S"));
  ASSERT_NO_FATAL_FAILURE(pilih("102"));
  ASSERT_EQ(m->ganti_harga(2, "2100"), "");
  EXPECT_EQ(harga(), "KG 15000;SAK 150000;BTL 2100;");
  ASSERT_NO_FATAL_FAILURE(ganti("PST"));
  EXPECT_EQ(harga(), "KG 15500;SAK 155000;BTL 2100;");
  ASSERT_NO_FATAL_FAILURE(ganti("KLU"));  // its row leaves the cost empty: the item's
  EXPECT_EQ(harga(), "KG 15000;SAK 150000;BTL 2100;");
  ASSERT_NO_FATAL_FAILURE(ganti("PST"));
  ASSERT_EQ(vrtest::simpan_dokumen(*m, m->konteks, m->sender()), "");
  EXPECT_EQ(vrtest::query_sql("select satuan,harga_beli,subtotal from itempembelian order by id"),
            (vrtest::Rows{{"KG", "15500.00", "15500.00"}, {"SAK", "155000.00", "155000.00"},
                          {"BTL", "2100.00", "2100.00"}}));
  EXPECT_EQ(vrtest::query_value("select concat(lokasi_cabang,'|',jumlah) from pembelian"), "PST|172600.00");
}

// The reading of the outlet fails for real (the gateway's database connection is cut): the form
// says so, shows no figure, and every save is refused naming the outlet and writing nothing,
// rather than judging the lines by a stock nobody read; read again, the same save stores. Each
// form that reads its outlet: the sale and the stock transfer (stock), the purchase (costs).
TEST_F(BarangOutlet, AReadingThatFailedRefusesTheSaveAndSaysSoInEveryForm) {
  struct Form {
    const char* nama;
    std::function<void()> buka;                                     // a line of two Gula, no outlet read yet
    std::function<void(std::function<void(const std::string&, bool)>)> baca;  // the outlet PST chosen
    std::function<std::string()> simpan;                            // "" or "sukses" once saved, else why not
    std::function<bool()> terbaca;                                  // the line's figure is the outlet's
    const char* belum;                                              // how the refusal begins
  };
  std::unique_ptr<TambahPenjualanChangeNotifier> jual;
  std::unique_ptr<TambahPembelianChangeNotifier> beli;
  std::unique_ptr<TambahMutasiBarangChangeNotifier> mutasi;
  lp::Layar l;
  Cabang pst, klu;
  pst.kode = "PST", klu.kode = "KLU";
  const Form forms[] = {
      {"sale",
       [&] {
         jual = buka_penjualan("[baru]");
         pindai_jual(*jual, l, "101");
         pindai_jual(*jual, l, "101");
       },
       [&](auto done) { lp::ganti_outlet(*jual, "PST", std::move(done)); },
       [&] { return simpan_penjualan(*jual, {"", "", ""}); }, [&] { return jual->stok_baris()[0].terbaca; },
       "Outlet Tidak Terbaca: Stok outlet PST belum terbaca: "},
      {"purchase",
       [&] {
         beli = std::make_unique<TambahPembelianChangeNotifier>();
         ASSERT_TRUE(vrtest::loop_until([&] { return !beli->isLoading(); }, 20s));
         beli->tambah_barang(*cari("101", "", "PEMBELIAN").barang);
       },
       [&](auto done) { beli->ganti_outlet("PST", std::move(done)); },
       [&] { return vrtest::simpan_dokumen(*beli, beli->konteks, beli->sender()); },
       [&] { return beli->outlet().belum_terbaca().empty(); },
       "Harga beli outlet PST belum terbaca: "},
      {"stock transfer",
       [&] {
         mutasi = std::make_unique<TambahMutasiBarangChangeNotifier>();
         ASSERT_TRUE(vrtest::loop_until([&] { return !mutasi->isLoading(); }, 20s));
         mutasi->pilih_cabang_dari(klu);
         mutasi->pilih_cabang_ke(klu);
         Barang g = *cari("101", "KLU", "MUTASIBARANG").barang;
         mutasi->tambah_barang(g, 2);
       },
       [&](auto done) {
         if (mutasi->cabang_dari.kode == "PST") return mutasi->baca_stok_dari(std::move(done));
         mutasi->pilih_cabang_dari(pst, std::move(done));
       },
       [&] { return vrtest::simpan_dokumen(*mutasi, mutasi->konteks, mutasi->sender()); },
       [&] { return mutasi->stok_baris()[0].terbaca; }, "Stok outlet PST belum terbaca: "},
  };
  for (const Form& f : forms) {
    SCOPED_TRACE(f.nama);
    ASSERT_NO_FATAL_FAILURE(f.buka());
    const std::string sebelum = keadaan() + potret({"select count(*) from pembelian", "select count(*) from mutasibarang",
                                                    "select kode,toko from stok_di_cabang order by kode"});
    const int putus = proksi_db->putus();
    proksi_db->putus_permintaan();
    Kabar k;
    f.baca(k.dengar());
    ASSERT_TRUE(k.tiba());
    EXPECT_EQ(proksi_db->putus(), putus + 1);
    EXPECT_TRUE(k.isi->second);
    EXPECT_NE(k.isi->first.find("di outlet PST tidak terbaca: "), std::string::npos) << k.isi->first;
    EXPECT_FALSE(f.terbaca());
    // refused, also a second time: no figure stands in for the one nobody read
    for (int i = 0; i < 2; ++i) EXPECT_EQ(f.simpan().rfind(f.belum, 0), 0u) << f.simpan();
    EXPECT_EQ(keadaan() + potret({"select count(*) from pembelian", "select count(*) from mutasibarang",
                                  "select kode,toko from stok_di_cabang order by kode"}),
              sebelum);
    // read again (the forms do it on the next save): the outlet's 50 carries the two
    f.baca(k.dengar());
    ASSERT_TRUE(k.tiba());
    EXPECT_EQ(k.isi->first, "");
    EXPECT_TRUE(f.terbaca());
    const std::string hasil = f.simpan();
    EXPECT_TRUE(hasil.empty() || hasil == "sukses") << hasil;
  }
  EXPECT_EQ(vrtest::query_value("select concat(lokasi_cabang,'|',jumlah) from penjualan"), "PST|36000.00");
  EXPECT_EQ(vrtest::query_value("select concat(lokasi_cabang,'|',jumlah) from pembelian"), "PST|15500.00");
  // 50, less the two sold, plus the one bought, less the two moved to KLU
  EXPECT_EQ(vrtest::query_value("select toko from stok_di_cabang where kode='GPST'"), "47.00");
}

// A price of 0 is stored only where the cashier may type the price ("Kasir boleh edit harga") and
// typed it: a line left at 0 is refused naming it, and a switch turned off by another workstation
// after the price was typed refuses the sale inside its request, writing nothing.
class HargaNol : public UjiModePenjualan {
 protected:
  HargaNol() : UjiModePenjualan(kFixture) {}
  static constexpr const char* kFixture =
      "insert into cabang (kode,nama) values ('C01','Pusat');"
      "insert into barang (kode,kode_barcode,nama,satuan,hpp,harga_toko,toko,nol_price,paket) values "
      "('N','104','Nasi','PORSI',5000,0,100,'True','False'),('Z','105','Hadiah','PCS',0,0,100,'False','False');"
      "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values ('NC01','N','C01',100,0),"
      "('ZC01','Z','C01',100,0);";
};

TEST_P(HargaNol, APriceOfZeroIsStoredOnlyWhereTheCashierMayTypeItAndDid) {
  const std::string sebelum = keadaan();
  auto m = buka_penjualan("[baru]");
  lp::Layar l;
  ASSERT_NO_FATAL_FAILURE(pindai(*m, l, "104"));
  ASSERT_NO_FATAL_FAILURE(pindai(*m, l, "105"));
  EXPECT_EQ(simpan_penjualan(*m, {"", "", ""}),
            "Error: Harga jual barang dibawah ini masih 0\r\nNasi: ketik harganya di kolom Harga\r\n"
            "Hadiah: isi harga jualnya di Master Barang (kasir tidak boleh edit harganya)\r\n");
  lp::hapus_baris(*m, l, 1);
  ASSERT_EQ(lp::ganti_harga(*m, l, 0, "0"), "");
  // another workstation takes the switch off after the price was typed
  vrtest::exec_sql("update barang set nol_price='False' where kode='N'");
  EXPECT_EQ(simpan_penjualan(*m, {"", "", ""}),
            "Error: Nasi: harga jual 0, padahal kasir tidak boleh edit harganya (isi harga jualnya di Master Barang)"
            "\r\nTidak ada yang disimpan");
  EXPECT_EQ(keadaan(), sebelum);
  vrtest::exec_sql("update barang set nol_price='True' where kode='N'");
  ASSERT_EQ(simpan_penjualan(*m, {"", "", ""}), "sukses");
  EXPECT_EQ(vrtest::query_sql("select kode_barang,harga,subtotal from itempenjualan"),
            (vrtest::Rows{{"N", "0.00", "0.00"}}));
}

INSTANTIATE_TEST_SUITE_P(Modes, HargaNol, ::testing::Values("mysql5", "web"));

}  // namespace
}  // namespace gatewaytest
