// The sales list's engine over MariaDB in every connection mode, through the relay ("mysql4",
// "mysql5") and the web gateway stand-in ("web", "p2p"): the month's sales newest first with their
// totals, the kind filter, the open invoices of one customer as the invoice search loads them, and
// deleting two sales in one batch, which leaves stock (the item's and the branches'), cash and
// receivables as they were before those sales.
#include <optional>

#include "gateway_fixture.h"
#include "global/global.h"
#include "global/login_values.h"
#include "screens/datamaster/ChangeNotifier/jenis_penjualan.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_penjualan_change_notifier.h"
#include "screens/transaksi/simpan_penjualan.h"
#include "screens/transaksi/transaksi_penjualan.h"

namespace gatewaytest {
namespace {

namespace tp = transaksi_penjualan;

// Three sales this month (one of another kind), an older open invoice of P1 and one of P2.
const char* kFixture =
    "insert into barang (kode,nama,satuan,hpp,harga_toko,toko,gudang) values ('B1','Beras','KG',6000,10000,100,20);"
    "insert into pelanggan (kode,nama,saldo_piutang) values ('P1','Budi',100),('P2','Sari',0);"
    "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values ('B1C01','B1','C01',100,20);"
    "insert into cabang (kode,nama) values ('C01','Pusat');"
    "insert into penjualan (kode,tanggal,jam,jt,pelanggan,nama_pelanggan,jumlah,piutang,jenis,lokasi_cabang) values "
    "('J1',DATE_FORMAT(CURDATE(),'%Y-%m-01'),'08:00:00',0,'','Umum',1000,0,'PENJUALAN TOKO','C01'),"
    "('J2',CURDATE(),'09:00:00',30,'P1','Budi',5000,2000,'PENJUALAN TOKO','C01'),"
    "('J3',CURDATE(),'10:00:00',0,'','Umum',300,0,'PENJUALAN PARTAI','C01'),"
    "('J0',DATE_SUB(DATE_FORMAT(CURDATE(),'%Y-%m-01'),INTERVAL 40 DAY),'10:00:00',30,'P1','Budi',700,700,"
    "'PENJUALAN LAIN','C01'),"
    "('K1',DATE_SUB(CURDATE(),INTERVAL 400 DAY),'10:00:00',30,'P2','Sari',900,900,'PENJUALAN TOKO','C01');";

std::vector<std::string> kode_dari(const Daftar<Penjualan>& list) {
  std::vector<std::string> out;
  for (const auto& p : *list) out.push_back(p.kode);
  return out;
}

class DaftarPenjualanTest : public GatewayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    start(GetParam(), kFixture);
    // a user of a branch, as the web gateway's sign-in gives it in modes "web" and "p2p"
    kode_cabang = std::string(GetParam()) == "web" || std::string(GetParam()) == "p2p" ? "C01" : "";
    stok_boleh_minus = false;
    proteksi_harga_jual = "Non Aktiv";
  }
  void TearDown() override {
    kode_cabang = "";
    GatewayTest::TearDown();
  }

  static bool muat(MasterDataChangeNotifier& n) {
    return vrtest::loop_until([&] { return !n.isLoading() && !n.menghitung(); }, std::chrono::seconds(20));
  }

  // A sale of `qty` of B1 saved through the sale batch: cash when `pelanggan` is "", else on credit.
  static std::string jual(double qty, const std::string& pelanggan) {
    auto m = std::make_unique<TambahPenjualanChangeNotifier>("[baru]");
    EXPECT_TRUE(vrtest::loop_until([&] { return !m->isLoading; }, std::chrono::seconds(20)));
    Barang b;
    b.kode = "B1", b.nama = "Beras", b.satuan = "KG", b.harga_toko = 10000, b.hpp = 6000;
    m->input_item_penjualan(b, {}, kPenjualanToko);
    m->listitempenjualan[0].qty = qty;
    m->kalkulasikan(0);
    NilaiPembayaran bayar;
    if (pelanggan.empty()) {
      bayar = {"UANG PAS", "", double_to_string_english(m->penjualan.jumlah), "0"};
    } else {
      m->penjualan.pelanggan = pelanggan;
      m->penjualan.cara_bayar = "2 Minggu";
    }
    siapkan_kepala(*m, {"Budi", "", ""}, "11:00:00");
    EXPECT_EQ(send(batch_simpan_penjualan(*m, false, {"Budi", "", ""}, bayar), true), "OK");
    return m->penjualan.kode;
  }
};

TEST_P(DaftarPenjualanTest, ThisMonthNewestFirstWithTotalsAndTheKindFilter) {
  const std::tm now = [] {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
  }();
  MasterDataChangeNotifier n("penjualan", {.reload_data = true,
                                           .tgl_mulai = tp::baca_tanggal(begin_day(now)),
                                           .tgl_akhir = tp::baca_tanggal(last_day(now))});
  ASSERT_TRUE(muat(n));
  ASSERT_FALSE(n.ada_error) << n.pesan_error;
  const auto& j = n.jenis<JenisPenjualan>();
  EXPECT_EQ(kode_dari(j.list_penjualan), (std::vector<std::string>{"J3", "J2", "J1"}));
  EXPECT_EQ(n.recordsTotal, 3);
  EXPECT_EQ(tp::teks_total(j), "Total transaksi : 6,300, lunas : 4,300, belum lunas : 2,000");
  EXPECT_EQ(j.sumber->rows().size(), 3u);
  EXPECT_EQ(j.sumber->rows()[1].cells[7].value, "2,000");
  EXPECT_FALSE(j.list_pelanggan->empty()) << "the sale form's customers come with the first load";

  n.bukadata_transaksi(-1, "PENJUALAN PARTAI", n.tgl_mulai, n.tgl_akhir);
  ASSERT_TRUE(muat(n));
  EXPECT_EQ(kode_dari(j.list_penjualan), (std::vector<std::string>{"J3"}));
  EXPECT_EQ(tp::teks_total(j), "Total transaksi : 300, lunas : 300, belum lunas : 0");
}

TEST_P(DaftarPenjualanTest, OpenInvoicesOfOneCustomerOfAnyDateNewestFirst) {
  MasterDataChangeNotifier n("penjualan", {.pelanggan_supplier = "P1",
                                           .reload_data = true,
                                           .status_lunas = "False",
                                           .tgl_mulai = tp::tanpa_batas(),
                                           .tgl_akhir = tp::tanpa_batas()});
  ASSERT_TRUE(muat(n));
  ASSERT_FALSE(n.ada_error) << n.pesan_error;
  EXPECT_EQ(kode_dari(n.jenis<JenisPenjualan>().list_penjualan), (std::vector<std::string>{"J2", "J0"}));
  // the invoice search looks for invoice numbers
  n.keycari_by = "kode";
  n.keycari = "0";
  n.bukadata(-1);
  ASSERT_TRUE(muat(n));
  EXPECT_EQ(kode_dari(n.jenis<JenisPenjualan>().list_penjualan), (std::vector<std::string>{"J0"}));
}

TEST_P(DaftarPenjualanTest, DeletingTwoSalesInOneBatchGivesBackStockCashAndReceivables) {
  const std::string sebelum = keadaan();
  const std::string tunai = jual(3, ""), kredit = jual(2, "P1");
  ASSERT_NE(keadaan(), sebelum);
  ASSERT_EQ(vrtest::query_value("select toko from barang where kode='B1'"), "95.00");

  MasterDataChangeNotifier n("penjualan", {.reload_data = true,
                                           .tgl_mulai = tp::tanpa_batas(),
                                           .tgl_akhir = tp::tanpa_batas()});
  ASSERT_TRUE(muat(n));
  auto* a = tp::cari_kode(*n.jenis<JenisPenjualan>().list, tunai);
  auto* b = tp::cari_kode(*n.jenis<JenisPenjualan>().list, kredit);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(send(tp::perintah_hapus({a->kode, b->kode}), true), "OK");
  EXPECT_EQ(keadaan(), sebelum);
  EXPECT_EQ(vrtest::query_value("select count(*) from penjualan where kode in ('" + tunai + "','" + kredit + "')"), "0");
  EXPECT_EQ(vrtest::query_value("select count(*) from penjualan"), "5") << "the other sales stay";
}

INSTANTIATE_TEST_SUITE_P(AllModes, DaftarPenjualanTest, ::testing::Values("web", "p2p", "mysql4", "mysql5"));

}  // namespace
}  // namespace gatewaytest
