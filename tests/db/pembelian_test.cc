// Purchases against MariaDB through the relay (mode "mysql5") and the web gateway stand-in (mode
// "web"): the new numbers of the purchase and back-office documents, and a purchase saved from the
// form's state with every figure it moves.
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <set>

#include "gateway_fixture.h"
#include "global/global.h"
#include "screens/transaksi/ChangeNotifier/tambah_pembelian_change_notifier.h"
#include "screens/transaksi/simpan_pembelian.h"
#include "support/simpan_dokumen.h"

namespace gatewaytest {
namespace {

const char* kFixture =
    "insert into barang (kode,nama,satuan,satuan2,isi2,hpp,toko,gudang,sn,stok_by_ukuran_warna) values "
    "('B1','Beras','PCS','BOX',12,1000,5,0,'False','False'),('B2','Radio','PCS','',0,20000,1,0,'True','False'),"
    "('B3','Kaos','PCS','',0,30000,2,0,'False','True');"
    "insert into serialnumber (kd_barang,sn,status,lokasi,lokasi_before,no_faktur) values "
    "('B2','SN-1','READY STOK','TOKO','[none]','AWAL'),('B2','SN-0','TERJUAL','GUDANG','GUDANG','AWAL');"
    "insert into item_jual_serial (kd_jual,kd_barang,nomor_seri,lok_before) values ('PJ-0','B2','SN-0','GUDANG');"
    "insert into stok_per_ukuran_warna (kode_barang,kd_cabang,ukuran,warna,toko) values ('B3','','L','MERAH',2),"
    "('B3','C01','L','MERAH',2);"
    "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values ('B1C01','B1','C01',5,0);"
    "insert into supplier (kode,nama,saldo_piutang) values ('S1','Toko Sumber',1000);"
    "insert into kas (kode,nama,saldo,default_toko) values ('K2','Kas Kecil',500000,'False');"
    "insert into cabang (kode,nama) values ('C01','Pusat'),('C02','Timur');";

// Everything a purchase moves, as one text to compare before and after.
std::string keadaan() {
  std::string out;
  for (const char* sql :
       {"select kode,toko,gudang from barang order by kode", "select kode,saldo from kas order by kode",
        "select kode,saldo_piutang from supplier order by kode",
        "select kd_barang,sn,status,lokasi,no_faktur from serialnumber order by id",
        "select kode_barang,kd_cabang,ukuran,warna,toko from stok_per_ukuran_warna order by id",
        // a branch's row the purchase added stays, with no stock
        "select kd_barang,kd_cabang,toko,gudang from stok_di_cabang where toko<>0 or gudang<>0 order by kd_barang,kd_cabang",
        "select count(*) from pembelian", "select count(*) from itempembelian", "select count(*) from item_beli_serial"})
    for (const auto& row : vrtest::query_sql(sql)) {
      for (const auto& c : row) out += c + "|";
      out += "\n";
    }
  return out;
}

Barang barang(const std::string& kode, double hpp) {
  Barang b;
  b.kode = kode, b.nama = kode, b.satuan = "PCS", b.hpp = hpp;
  if (kode == "B1") b.satuan2 = "BOX", b.isi2 = 12;
  return b;
}

class Pembelian : public GatewayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    start(GetParam(), kFixture);
    web_ = std::string(GetParam()) == "web";
  }

  std::unique_ptr<TambahPembelianChangeNotifier> buka() {
    auto m = std::make_unique<TambahPembelianChangeNotifier>();
    EXPECT_TRUE(vrtest::loop_until([&] { return !m->isLoading(); }, std::chrono::seconds(20)));
    EXPECT_FALSE(m->nomor.ada_error) << m->nomor.pesan_error;
    return m;
  }

  simpan_pembelian::Tempat tempat() const { return {web_, web_ ? "C01" : "", "kasir", "2026-05-02"}; }

  // "" once saved, else the message shown.
  std::string simpan(TambahPembelianChangeNotifier& m) { return vrtest::simpan_dokumen(m, tempat(), m.sender()); }

  bool web_ = false;
};

TEST_P(Pembelian, EveryBackOfficeDocumentGetsANewReservedNumber) {
  const char* nomor[] = {"PEMBELIAN", "BAYARHUTANG", "BAYARPIUTANG", "MUTASIBARANG",
                         "MUTASIKAS", "PEMASUKAN",   "PENGELUARAN"};
  std::set<std::string> dapat;
  for (const char* jenis : nomor) {
    SCOPED_TRACE(jenis);
    const std::string reply = send(query_envelope(std::string("SELECT KODE ") + jenis + " BARU", "kodebaru"), false);
    const auto j = nlohmann::json::parse(reply, nullptr, false);
    ASSERT_TRUE(j.is_object() && j.contains("kodebaru")) << reply;
    const std::string kode = j["kodebaru"]["data"][0][0];
    EXPECT_EQ(kode.size(), kode.find('-') + 1 + 6 + 3) << kode;  // prefix, "-", ddMMyy, counter
    EXPECT_EQ(vrtest::query_value("select count(*) from request where kode='" + kode + "'"), "1");
    dapat.insert(kode);
  }
  EXPECT_EQ(dapat.size(), std::size(nomor));
}

TEST_P(Pembelian, ACreditPurchaseOfTwoBoxesRaisesStockAndWhatWeOweTheSupplier) {
  auto m = buka();
  const std::string K = m->kode();
  EXPECT_EQ(vrtest::query_value("select count(*) from request where kode='" + K + "'"), "1");
  Supplier s;
  s.kode = "S1", s.nama = "Toko Sumber";
  m->pilih_supplier(s);
  m->pembayaran = "1 Minggu";
  m->tambah_barang(barang("B1", 1000));
  m->ganti_satuan(0, 1);
  ASSERT_EQ(m->ganti_qty(0, "2"), "");
  ASSERT_EQ(simpan(*m), "");

  EXPECT_EQ(vrtest::query_sql("select jt,lunas,hutang,jumlah,supplier,operator,kode_kas from pembelian where kode='" + K +
                              "'"),
            (vrtest::Rows{{"7", "False", "24000.00", "24000.00", "S1", "kasir", "KAS"}}));
  EXPECT_EQ(vrtest::query_value("select saldo_piutang from supplier where kode='S1'"), "25000.00");
  EXPECT_EQ(vrtest::query_value("select saldo from kas where kode='KAS'"), "0.00");
  EXPECT_EQ(vrtest::query_value("select toko from barang where kode='B1'"), "29.00");
  EXPECT_EQ(vrtest::query_sql("select satuan,isi,qty,qty_terima,harga_beli,subtotal from itempembelian where kode='" + K +
                              "'"),
            (vrtest::Rows{{"BOX", "12.00", "2.00", "2.00", "12000.00", "24000.00"}}));
  EXPECT_EQ(vrtest::query_value("select count(*) from request where kode='" + K + "'"), "0");
  EXPECT_EQ(vrtest::query_value("select toko from stok_di_cabang where kd_barang='B1' and kd_cabang='C01'"),
            web_ ? "29.00" : "5.00");
  EXPECT_EQ(vrtest::query_value("select lokasi_cabang from pembelian where kode='" + K + "'"), web_ ? "C01" : "");
}

TEST_P(Pembelian, ACashPurchaseOfSerialsAndASizeTakesTheCashAndStoresEveryTextAsTyped) {
  auto m = buka();
  const std::string K = m->kode();
  m->kode_kas = "K2";
  m->keterangan = "Nota 'A' \\ 5;#__#é";
  Barang radio = barang("B2", 20000);
  radio.sn = true;
  radio.sn_terpilih = {{"SN-5", "TOKO"}, {"SN'2;#__#é\\", "TOKO"}};
  m->tambah_barang(radio);
  Barang kaos = barang("B3", 30000);
  kaos.stok_by_ukuran_warna = true, kaos.ukuran_terpilih = "L", kaos.warna_terpilih = "MERAH";
  m->tambah_barang(kaos);
  ASSERT_EQ(simpan(*m), "");

  EXPECT_EQ(vrtest::query_sql("select lunas,hutang,jumlah,jt,keterangan from pembelian where kode='" + K + "'"),
            (vrtest::Rows{{"True", "0.00", "70000.00", "0", "Nota 'A' \\ 5;#__#é"}}));
  EXPECT_EQ(vrtest::query_value("select saldo from kas where kode='K2'"), "430000.00");
  EXPECT_EQ(vrtest::query_value("select saldo_piutang from supplier where kode='S1'"), "1000.00");
  // the new serials arrive with their item, ready to sell
  EXPECT_EQ(vrtest::query_sql("select sn,status,lokasi,no_faktur from serialnumber where no_faktur='" + K + "' order by id"),
            (vrtest::Rows{{"SN-5", "READY STOK", "TOKO", K}, {"SN'2;#__#é\\", "READY STOK", "TOKO", K}}));
  EXPECT_EQ(vrtest::query_value("select count(*) from item_beli_serial where kd_jual='" + K + "' and kd_barang='B2'"), "2");
  EXPECT_EQ(vrtest::query_value("select toko from barang where kode='B2'"), "3.00");
  // the size's stock of the purchase's branch in mode "web", of the shop otherwise
  EXPECT_EQ(vrtest::query_value("select toko from stok_per_ukuran_warna where kode_barang='B3' and kd_cabang='" +
                                std::string(web_ ? "C01" : "") + "'"),
            "3.00");
  if (web_) {
    EXPECT_EQ(vrtest::query_value("select toko from stok_per_ukuran_warna where kd_cabang=''"), "2.00");
  }
}

// Three lines of 3 x 1,001 less 7.5 %: each line 3,003 less 225.23 (225.225, half a cent up) is
// 2,777.77; the header is their sum, 8,333.31, and so are the supplier's balance or the cash moved.
TEST_P(Pembelian, TheHeaderIsTheSumOfItsStoredLinesToTheCent) {
  vrtest::exec_sql("insert into barang (kode,nama,satuan,hpp) values ('R1','Rokok','PCS',1001),('R2','Roti','PCS',1001),"
                   "('R3','Rambutan','PCS',1001)");
  struct Case {
    const char* pembayaran;
    const char* kas, * supplier, * hutang;
  } cases[] = {{"1 Minggu", "500000.00", "9333.31", "8333.31"}, {"Cash", "491666.69", "9333.31", "0.00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pembayaran);
    auto m = buka();
    const std::string K = m->kode();
    Supplier s;
    s.kode = "S1", s.nama = "Toko Sumber";
    m->pilih_supplier(s);
    m->pembayaran = c.pembayaran;
    m->kode_kas = "K2";
    for (const char* kode : {"R1", "R2", "R3"}) m->tambah_barang(barang(kode, 1001));
    for (std::size_t i = 0; i < 3; ++i) {
      ASSERT_EQ(m->ganti_qty(static_cast<int>(i), "3"), "");
      m->listitempembelian[i].diskon_persen = 7.5;
      form_dokumen::hitung_baris(m->listitempembelian[i]);
    }
    m->kalkulasikan();
    EXPECT_DOUBLE_EQ(m->total.total, 8333.31);
    ASSERT_EQ(simpan(*m), "");
    EXPECT_EQ(vrtest::query_value("select group_concat(subtotal) from itempembelian where kode='" + K + "'"),
              "2777.77,2777.77,2777.77");
    EXPECT_EQ(vrtest::query_sql("select jumlah,hutang,(select sum(subtotal) from itempembelian i where i.kode=p.kode) "
                                "from pembelian p where kode='" + K + "'"),
              (vrtest::Rows{{"8333.31", c.hutang, "8333.31"}}));
    EXPECT_EQ(vrtest::query_value("select saldo from kas where kode='K2'"), c.kas);
    EXPECT_EQ(vrtest::query_value("select saldo_piutang from supplier where kode='S1'"), c.supplier);
  }
}

TEST_P(Pembelian, ABatchFailingOnItsLastStatementChangesNothing) {
  auto m = buka();
  m->tambah_barang(barang("B1", 1000));
  const std::string sebelum = keadaan();
  std::string batch;
  for (const std::string& st : simpan_pembelian::perintah(*m, tempat())) batch += st + ";";
  batch += "insert into tabel_tidak_ada (a) values (1)";
  std::optional<Reply> reply;
  m->sender()(batch, true, [&](const Reply& r) { reply = r; });
  ASSERT_TRUE(vrtest::loop_until([&] { return reply.has_value(); }, std::chrono::seconds(20)));
  EXPECT_FALSE(reply->ok) << reply->text;
  EXPECT_EQ(keadaan(), sebelum);
  EXPECT_EQ(vrtest::query_value("select count(*) from request where kode='" + m->kode() + "'"), "1");
}

// A value the purchase's columns cannot hold is refused whole, with the field named: never stored
// cut or clamped while stock and cash move by the clamped figure.
TEST_P(Pembelian, AValueThatDoesNotFitItsColumnIsRefusedAndNothingMoves) {
  struct Case {
    const char* nama;
    std::function<void(TambahPembelianChangeNotifier&)> isi;
    std::string pesan;
  } cases[] = {
      {"note of 256 characters", [](auto& m) { m.keterangan = std::string(255, 'x') + "\xC3\xA9"; },
       "Isian keterangan (pembelian) terlalu panjang (paling banyak 255 karakter); tidak ada yang disimpan"},
      // no courier of the master list is that long: the save names a courier that is not there
      {"courier of 51 characters", [](auto& m) { m.jasakirim = std::string(51, 'k'); },
       "Jasa pengiriman " + std::string(51, 'k') + " sudah dihapus dari Master Jasa pengiriman\r\nTidak ada yang disimpan"},
      {"20-digit shipping cost", [](auto& m) { m.biayakirim = "99999999999999999999"; },
       "Biaya Kirim terlalu besar (paling banyak 9,999,999,999,999.99)"},
      // every line under the line limit, their sum over what the total can hold
      {"11 lines of almost the line limit",
       [](auto& m) {
         for (int i = 1; i < 11; ++i) m.input_ke_itempenjualan(barang("B1", 1000));
         for (int i = 0; i < 11; ++i) {
           ASSERT_EQ(m.ganti_qty(i, "1000000"), "");
           ASSERT_EQ(m.ganti_harga(i, "999999"), "");
         }
       },
       "Isian jumlah (pembelian) di luar batas angka yang dapat disimpan; tidak ada yang disimpan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nama);
    auto m = buka();
    m->kode_kas = "K2";
    m->tambah_barang(barang("B1", 1000));
    c.isi(*m);
    const std::string sebelum = keadaan();
    EXPECT_EQ(simpan(*m), c.pesan);  // the same text in every mode, with no line end
    EXPECT_EQ(keadaan(), sebelum);
    // the form keeps its number for the next try; gone without its Escape (closed by the desktop,
    // or with the window below it), it gives the number back
    const std::string K = m->kode(), ada = "select count(*) from request where kode='" + K + "'";
    EXPECT_EQ(vrtest::query_value(ada), "1");
    m.reset();
    EXPECT_TRUE(vrtest::loop_until([&] { return vrtest::query_value(ada) == "0"; }, std::chrono::seconds(20))) << K;
  }
}

TEST_P(Pembelian, DeletingPurchasesPutsStockSerialsCashAndPayableBackExactly) {
  const std::string sebelum = keadaan();
  std::vector<std::string> kode;
  {
    auto m = buka();
    Supplier s;
    s.kode = "S1";
    m->pilih_supplier(s);
    m->pembayaran = "2 Bulan";
    m->tambah_barang(barang("B1", 1000));
    m->ganti_satuan(0, 1);
    ASSERT_EQ(simpan(*m), "");
    kode.push_back(m->kode());
  }
  {
    auto m = buka();
    Barang radio = barang("B2", 20000);
    radio.sn = true;
    radio.sn_terpilih = {{"SN-0", "TOKO"}, {"SN-9", "TOKO"}};  // SN-0 sold before, bought back
    m->tambah_barang(radio);
    Barang kaos = barang("B3", 30000);
    kaos.stok_by_ukuran_warna = true, kaos.ukuran_terpilih = "L", kaos.warna_terpilih = "MERAH";
    m->tambah_barang(kaos);
    ASSERT_EQ(simpan(*m), "");
    kode.push_back(m->kode());
  }
  ASSERT_NE(keadaan(), sebelum);

  std::optional<Reply> reply;
  auto kirim = [&](const std::string& batch) {
    reply.reset();
    sendtoServer(batch, true, [&](const Reply& r) { reply = r; });
    EXPECT_TRUE(vrtest::loop_until([&] { return reply.has_value(); }, std::chrono::seconds(20)));
  };
  // a purchase with a payment on it stays, and so does everything of the batch
  vrtest::exec_sql("insert into itemhutang (kode,kode_hutang,jumlah) values ('BH-1','" + kode[0] + "',1000)");
  const std::string dibayar = keadaan();
  kirim("DELETE PEMBELIAN_BARANG#" + kode[1] + ";DELETE PEMBELIAN_BARANG#" + kode[0]);
  EXPECT_FALSE(reply->ok);
  EXPECT_NE(reply->message().find("sudah ada pembayaran hutangnya"), std::string::npos) << reply->text;
  EXPECT_EQ(keadaan(), dibayar);

  vrtest::exec_sql("delete from itemhutang");
  // a serial it brought in sold meanwhile keeps it too, named
  vrtest::exec_sql("update serialnumber set status='TERJUAL' where sn='SN-9'");
  const std::string terjual = keadaan();
  kirim("DELETE PEMBELIAN_BARANG#" + kode[1] + ";DELETE PEMBELIAN_BARANG#" + kode[0]);
  EXPECT_FALSE(reply->ok);
  EXPECT_NE(reply->message().find("serial number dibawah ini sudah terjual atau berpindah\r\nRadio: SN-9, sudah terjual"),
            std::string::npos)
      << reply->text;
  EXPECT_EQ(keadaan(), terjual);

  // back in stock: the delete takes SN-9 out and SN-0 back to the sale that sold it first
  vrtest::exec_sql("update serialnumber set status='READY STOK' where sn='SN-9'");
  kirim("DELETE PEMBELIAN_BARANG#" + kode[1] + ";DELETE PEMBELIAN_BARANG#" + kode[0]);
  EXPECT_TRUE(reply->ok) << reply->text;
  EXPECT_EQ(vrtest::query_value("select concat(status,'/',lokasi) from serialnumber where sn='SN-0'"), "TERJUAL/GUDANG");
  // the row names the purchase that brought it in last
  EXPECT_EQ(vrtest::query_value("select no_faktur from serialnumber where sn='SN-0'"), kode[1]);
  vrtest::exec_sql("update serialnumber set no_faktur='AWAL' where sn='SN-0'");
  EXPECT_EQ(keadaan(), sebelum);
}

// The serials a purchase brings in are new ones: a serial of the item in stock already refuses the
// whole save inside its request (the form never asked), naming it, and nothing is stored; one sold
// before comes back on its row; quotes, ";" and the gateway's separator are stored exactly, and a
// serial longer than the column is refused before anything is sent.
TEST_P(Pembelian, ASerialInStockRefusesThePurchaseNamingItAndANewOneComesIn) {
  const std::string mega(1 << 20, 'x');
  const struct {
    const char* nama;
    std::vector<std::string> sn;
    std::string pesan;  // "" stored; else the start of the message
  } cases[] = {
      {"in stock", {"SN-7", "SN-1"}, "Serial number dibawah ini sudah ada di stok\r\nRadio: SN-1\r\nTidak ada yang disimpan"},
      {"in stock, written in another case with a blank", {"sn-1 "}, "Serial number dibawah ini sudah ada di stok\r\nRadio: SN-1"},
      {"1 MB", {mega}, "Serial number terlalu panjang (maksimal 100 karakter): B2"},
      {"sold before, and quotes", {"SN-0", "SN';--#__#é\\"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nama);
    const std::string sebelum = keadaan();
    auto m = buka();
    Barang radio = barang("B2", 20000);
    radio.sn = true;
    for (const std::string& s : c.sn) radio.sn_terpilih.push_back({s, "TOKO"});
    m->tambah_barang(radio);
    const std::string pesan = simpan(*m);
    EXPECT_EQ(pesan.rfind(c.pesan, 0), 0u) << pesan;
    if (!c.pesan.empty()) {
      EXPECT_EQ(keadaan(), sebelum);
      continue;
    }
    const std::string K = m->kode();
    EXPECT_EQ(pesan, "");
    EXPECT_EQ(vrtest::query_sql("select sn,status,lokasi,no_faktur,jenistrx,kd_cabang from serialnumber where kd_barang='B2' "
                                "order by id"),
              (vrtest::Rows{{"SN-1", "READY STOK", "TOKO", "AWAL", "", ""},
                            {"SN-0", "READY STOK", "TOKO", K, "PEMBELIAN", web_ ? "C01" : ""},
                            {"SN';--#__#é\\", "READY STOK", "TOKO", K, "PEMBELIAN", web_ ? "C01" : ""}}));
    EXPECT_EQ(vrtest::query_value("select toko from barang where kode='B2'"), "3.00");
  }
}

// In mode "web" a size and colour comes to a branch that holds no row of it yet: the row is made
// with the price it has elsewhere; outside it every row of the size and colour grows.
TEST_P(Pembelian, ASizeBoughtAtABranchWithoutItsRowGetsTheRow) {
  vrtest::exec_sql("update stok_per_ukuran_warna set harga=45000");
  auto m = buka();
  Barang kaos = barang("B3", 30000);
  kaos.stok_by_ukuran_warna = true, kaos.ukuran_terpilih = "L", kaos.warna_terpilih = "MERAH";
  m->tambah_barang(kaos);
  ASSERT_EQ(m->ganti_qty(0, "4"), "");
  simpan_pembelian::Tempat t = tempat();
  if (web_) t.cabang = "C02";
  ASSERT_EQ(vrtest::simpan_dokumen(*m, t, m->sender()), "");
  EXPECT_EQ(vrtest::query_sql("select kd_cabang,ukuran,warna,toko,harga from stok_per_ukuran_warna order by id"),
            web_ ? (vrtest::Rows{{"", "L", "MERAH", "2.00", "45000.00"},
                                 {"C01", "L", "MERAH", "2.00", "45000.00"},
                                 {"C02", "L", "MERAH", "4.00", "45000.00"}})
                 : (vrtest::Rows{{"", "L", "MERAH", "6.00", "45000.00"}, {"C01", "L", "MERAH", "6.00", "45000.00"}}));
  EXPECT_EQ(vrtest::query_value("select toko from barang where kode='B3'"), "6.00");
  if (web_) {
    EXPECT_EQ(vrtest::query_value("select toko from stok_di_cabang where kd_barang='B3' and kd_cabang='C02'"), "4.00");
  }
}

INSTANTIATE_TEST_SUITE_P(Mode, Pembelian, ::testing::Values("mysql5", "web"));

}  // namespace
}  // namespace gatewaytest
