// Documents that stand on other documents, through the relay (mode "mysql5") and the web gateway
// stand-in (mode "web"): an edited sale on credit keeps what it received (a receipt, a down
// payment), and an edit below that is refused; a sale with a receipt cannot be deleted; a cash sale
// waiting for its online payment is no open invoice of the receipts form; a document's delete
// gives back the stock its save moved, whichever mode deletes it.
#include <optional>

#include "global/global.h"
#include "sale_fixture.h"
#include "support/simpan_dokumen.h"
#include "screens/datamaster/ChangeNotifier/jenis_penjualan.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_hutang_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_mutasi_barang_change_notifier.h"
#include "screens/transaksi/transaksi_penjualan.h"

namespace gatewaytest {
namespace {

namespace lp = layar_penjualan;

// Rice at 10,000 a kg, 100 in the shop (and at outlet C01); a customer who owes nothing.
const std::string kFixture =
    kBerasC01 +
    "insert into pelanggan (kode,nama,saldo_piutang) values ('P1','Budi',0),('P2','Ani',0);";

class DokumenBersandar : public GatewayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override { mulai(GetParam()); }
  void mulai(const std::string& mode) {
    setelan.emplace(mode == "web");
    start(mode, kFixture);
  }
  std::optional<SetelanPenjualan> setelan;

  static Pelanggan pelanggan(const std::string& kode) {
    Pelanggan p;
    p.kode = kode, p.nama = kode == "P1" ? "Budi" : "Ani";
    return p;
  }

  // A sale of `kg` kg of rice to P1 on a month's credit; its number.
  static std::string jual_kredit(const std::string& kg) {
    auto m = buka_penjualan("[baru]");
    lp::Layar l;
    lp::input_pelanggan_ke_penjualan(*m, l, pelanggan("P1"));
    m->penjualan.cara_bayar = "1 Bulan";
    pindai(*m, l, "111");
    lp::ganti_qty(*m, l, 0, kg);
    EXPECT_EQ(simpan_penjualan(*m, {"Budi", "", ""}), "sukses");
    return m->penjualan.kode;
  }

  // A receipt of `jumlah` from P1 on sale `kode`, as the receipts form stores it; its number.
  static std::string terima(const std::string& kode, const std::string& jumlah) {
    TambahHutangChangeNotifier m("piutang", "[baru]");
    EXPECT_TRUE(vrtest::loop_until([&] { return !m.isLoading(); }, std::chrono::seconds(20)));
    m.pilih_pihak({"P1", "", "", "", ""});
    Penjualan p;
    p.kode = kode, p.tanggal = tanggal_sekarang(), p.piutang = 1e9;
    m.input_ke_itempiutang(p);
    EXPECT_EQ(m.ganti_jumlah(0, jumlah), "");
    EXPECT_EQ(vrtest::simpan_dokumen(m, m.konteks, m.sender()), "");
    return m.kode();
  }

  // Sale `kode` reopened as the form does, changed by `ubah`, and saved: "sukses" or the message.
  static std::string ubah(const std::string& kode,
                          const std::function<void(TambahPenjualanChangeNotifier&, lp::Layar&)>& ubah) {
    auto m = buka_penjualan(kode);
    lp::Layar l;
    BiayaPengirimanChangeNotifier ongkir;
    lp::siapkan(*m, l, ongkir, false, std::nullopt, {});
    ubah(*m, l);
    return simpan_penjualan(*m, {l.nama_pelanggan, l.biaya_kirim, l.alamat_pengiriman});
  }

  // The sale's open amount, paid mark and down payment; the customers' balances; the cash.
  static std::string uang(const std::string& kode) {
    return vrtest::query_value("select concat(piutang,' ',lunas,' ',bayar) from penjualan where kode='" + kode + "'") +
           " | " + vrtest::query_value("select group_concat(saldo_piutang order by kode) from pelanggan") + " | " +
           vrtest::query_value("select saldo from kas where kode='KAS'");
  }
};

TEST_P(DokumenBersandar, AnEditedSaleOnCreditKeepsWhatItReceived) {
  const std::string K = jual_kredit("7");  // 70,000
  terima(K, "30000");
  ASSERT_EQ(uang(K), "40000.00 False 0.00 | 40000.00,0.00 | 30000.00");
  const std::string awal = "Error: Penjualan " + K + " sudah menerima pembayaran " + double_to_string_formatted(30000) +
                           " (uang muka dan penerimaan piutang): ";
  struct Kasus {
    const char* nama;
    std::function<void(TambahPenjualanChangeNotifier&, lp::Layar&)> isi;
    std::string hasil, sesudah;  // "sukses" or the message; the figures after
  } kasus[] = {
      {"saved again unchanged", [](TambahPenjualanChangeNotifier&, lp::Layar&) {}, "sukses",
       "40000.00 False 0.00 | 40000.00,0.00 | 30000.00"},
      {"a total below what was received",
       [](TambahPenjualanChangeNotifier& m, lp::Layar& l) { lp::ganti_qty(m, l, 0, "2"); },
       awal + "total baru " + double_to_string_formatted(20000) + " tidak boleh kurang dari itu\r\nTidak ada yang disimpan",
       "40000.00 False 0.00 | 40000.00,0.00 | 30000.00"},
      {"made a cash sale",
       [](TambahPenjualanChangeNotifier& m, lp::Layar&) { m.penjualan.cara_bayar = "Cash"; },
       awal + "tidak dapat diubah menjadi penjualan tunai\r\nTidak ada yang disimpan",
       "40000.00 False 0.00 | 40000.00,0.00 | 30000.00"},
      {"moved to another customer",
       [](TambahPenjualanChangeNotifier& m, lp::Layar& l) { lp::input_pelanggan_ke_penjualan(m, l, pelanggan("P2")); },
       awal + "pelanggannya tidak dapat diganti\r\nTidak ada yang disimpan",
       "40000.00 False 0.00 | 40000.00,0.00 | 30000.00"},
      {"a greater total", [](TambahPenjualanChangeNotifier& m, lp::Layar& l) { lp::ganti_qty(m, l, 0, "8"); }, "sukses",
       "50000.00 False 0.00 | 50000.00,0.00 | 30000.00"},
      {"a total of exactly what was received",
       [](TambahPenjualanChangeNotifier& m, lp::Layar& l) { lp::ganti_qty(m, l, 0, "3"); }, "sukses",
       "0.00 True 0.00 | 0.00,0.00 | 30000.00"},
  };
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.nama);
    const std::string stok = keadaan();
    EXPECT_EQ(ubah(K, k.isi), k.hasil);
    EXPECT_EQ(uang(K), k.sesudah);
    if (k.hasil != "sukses") {
      EXPECT_EQ(keadaan(), stok);
    }
  }

  // A down payment, as the demo's sales on credit carry it, stays paid too.
  const std::string D = jual_kredit("7");
  vrtest::exec_sql("update penjualan set bayar=21000,piutang=49000 where kode='" + D +
                   "';update pelanggan set saldo_piutang=saldo_piutang-21000 where kode='P1'");
  EXPECT_EQ(ubah(D, [](TambahPenjualanChangeNotifier&, lp::Layar&) {}), "sukses");
  EXPECT_EQ(uang(D), "49000.00 False 21000.00 | 49000.00,0.00 | 30000.00");
}

TEST_P(DokumenBersandar, ASaleWithAReceiptIsNotDeletedUntilTheReceiptIs) {
  const std::string K = jual_kredit("7");
  const std::string R = terima(K, "30000");
  const std::string sebelum = keadaan();
  EXPECT_NE(send("DELETE PENJUALAN_BARANG_ANGSUR#" + K, true)
                .find("Penjualan " + K + " sudah ada penerimaan piutangnya: hapus dulu penerimaannya"),
            std::string::npos);
  EXPECT_EQ(keadaan(), sebelum);
  // the receipt goes first, then the sale: nothing is owed and the stock is back
  EXPECT_EQ(send(bayar_hutang::batch_hapus("piutang", {R}) + ";DELETE PENJUALAN_BARANG_ANGSUR#" + K, true), "OK");
  EXPECT_EQ(vrtest::query_value("select concat(count(*),' ',(select saldo_piutang from pelanggan where kode='P1'),' ',"
                                "(select toko from barang where kode='B1')) from penjualan"),
            "0 0.00 100.00");
}

TEST_P(DokumenBersandar, ACashSaleWaitingForItsOnlinePaymentIsNoOpenInvoice) {
  const std::string K = jual_kredit("2");
  // stored by the online payment's first step: unpaid, nothing in cash, not on the balance
  vrtest::exec_sql("insert into penjualan (kode,tanggal,jt,pelanggan,kode_kas,jumlah,piutang,lunas,lokasi_cabang) "
                   "values ('ONL-1',curdate(),0,'P1','KAS',10000,10000,'False','C01')");
  // the invoice search offers the sale on credit only
  MasterDataChangeNotifier cari("penjualan", {.pelanggan_supplier = "P1",
                                               .status_lunas = "False",
                                               .tgl_mulai = transaksi_penjualan::tanpa_batas(),
                                               .tgl_akhir = transaksi_penjualan::tanpa_batas()});
  std::string hasil;
  cari.generateEmployeeList(cari.keycari_by, 1, 100, [&](const std::string& h) { hasil = h; });
  ASSERT_TRUE(vrtest::loop_until([&] { return !hasil.empty(); }, std::chrono::seconds(20)));
  ASSERT_EQ(hasil, "OK");
  std::vector<std::string> kode;
  for (const auto& b : cari.jenis<JenisDokumenOf<Penjualan>>().sumber->rows()) kode.push_back(b.cells.at(0).value);
  EXPECT_EQ(kode, std::vector<std::string>{K});

  // and a receipt that names it all the same is refused whole
  const std::string sebelum = keadaan();
  TambahHutangChangeNotifier m("piutang", "[baru]");
  ASSERT_TRUE(vrtest::loop_until([&] { return !m.isLoading(); }, std::chrono::seconds(20)));
  m.pilih_pihak({"P1", "", "", "", ""});
  Penjualan p;
  p.kode = "ONL-1", p.tanggal = tanggal_sekarang(), p.piutang = 10000;
  m.input_ke_itempiutang(p);
  EXPECT_EQ(vrtest::simpan_dokumen(m, m.konteks, m.sender()),
            "Faktur ONL-1 adalah penjualan tunai yang menunggu pembayaran online, bukan piutang pelanggan\n"
            "Tidak ada yang disimpan: perbaiki barisnya lalu simpan lagi");
  EXPECT_EQ(keadaan(), sebelum);
  EXPECT_EQ(vrtest::query_value("select concat(count(*),' ',(select piutang from penjualan where kode='ONL-1')) from piutang"),
            "0 10000.00");
}

INSTANTIATE_TEST_SUITE_P(Modes, DokumenBersandar, ::testing::Values("mysql5", "web"));

// ---- a document deleted in another mode than it was saved in ----------------------------------

class DokumenLintasMode : public DokumenBersandar {
 protected:
  void SetUp() override {}  // each test starts in the mode it saves in
  // From now on the workstation works in `mode`, at outlet C01 in mode "web".
  void ganti_mode(const std::string& mode) {
    layani(mode);
    kode_cabang = mode == "web" ? "C01" : "";
  }
  static std::string stok() {
    return vrtest::query_value("select concat(toko,'/',gudang) from barang where kode='B1'") + " | " +
           vrtest::query_value("select group_concat(kd_cabang,':',toko,'/',gudang order by kd_cabang) from stok_di_cabang");
  }
};

TEST_F(DokumenLintasMode, ATransferSavedInMysql5AndDeletedInWebMovesTheItemsStockBack) {
  mulai("mysql5");
  const bool dual = dual_stok;
  dual_stok = true;
  const std::string awal = stok();
  TambahMutasiBarangChangeNotifier m;
  ASSERT_TRUE(vrtest::loop_until([&] { return !m.isLoading(); }, std::chrono::seconds(20)));
  m.pilih_dari("GUDANG");
  m.pilih_ke("TOKO");
  Barang beras;
  beras.kode = "B1", beras.nama = "Beras", beras.satuan = "KG", beras.gudang = 20;
  m.tambah_barang(beras);
  ASSERT_EQ(m.ganti_qty(0, "5"), "");
  ASSERT_EQ(vrtest::simpan_dokumen(m, m.konteks, m.sender()), "");
  ASSERT_EQ(stok(), "105.00/15.00 | C01:100.00/20.00");
  dual_stok = dual;

  ganti_mode("web");
  EXPECT_EQ(send("HAPUS_MUTASI_BARANG#" + m.kode(), true), "OK");
  EXPECT_EQ(stok(), awal);
}

TEST_F(DokumenLintasMode, ASaleSavedInWebAndDeletedInMysql5GivesTheOutletItsStockBack) {
  mulai("web");
  const std::string awal = stok();
  const std::string K = jual_kredit("7");
  ASSERT_EQ(stok(), "93.00/20.00 | C01:93.00/20.00");

  ganti_mode("mysql5");
  EXPECT_EQ(send("DELETE PENJUALAN_BARANG_ANGSUR#" + K, true), "OK");
  EXPECT_EQ(stok(), awal);
  EXPECT_EQ(vrtest::query_value("select saldo_piutang from pelanggan where kode='P1'"), "0.00");
}

}  // namespace
}  // namespace gatewaytest
