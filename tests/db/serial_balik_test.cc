// Documents that moved serial numbers, deleted after the serial went on, through the relay (mode
// "mysql5") and the web gateway stand-in (mode "web"): a purchase or transfer whose serial has
// been sold or moved since, and a sale whose serial was bought back since, stay, naming the serial
// and where it is now; once the later documents go first, each goes. After every delete, allowed or
// refused, the stock of each place equals the serials in stock there.
#include <functional>
#include <optional>

#include "sale_fixture.h"
#include "screens/transaksi/ChangeNotifier/tambah_mutasi_barang_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_pembelian_change_notifier.h"
#include "support/simpan_dokumen.h"

namespace gatewaytest {
namespace {

// Rice, none in stock, and a radio with serials, one of which (SN-0) is in the shop of outlet C01;
// two outlets.
const char* kFixture =
    "insert into barang (kode,kode_barcode,nama,satuan,hpp,harga_toko,toko,gudang,sn) values "
    "('B1','111','Beras','KG',10000,12000,0,0,'False'),('B2','222','Radio','PCS',200000,250000,1,0,'True');"
    "insert into serialnumber (kd_barang,sn,status,lokasi,lokasi_before,no_faktur,jenistrx,kd_cabang) values "
    "('B2','SN-0','READY STOK','TOKO','[none]','[BARU]','INPUT LANGSUNG','C01');"
    "insert into cabang (kode,nama) values ('C01','Pusat'),('C02','Timur');"
    "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values ('B1C01','B1','C01',0,0),"
    "('B2C01','B2','C01',1,0),('B2C02','B2','C02',0,0);"
    "insert into pelanggan (kode,nama) values ('P1','Budi');";

class SerialBalik : public UjiModePenjualan {
 protected:
  SerialBalik() : UjiModePenjualan(kFixture) {}

 public:  // the cases of a test drive these

  // The two places a radio can be: A where the purchase puts it (the shop, of outlet C01 in mode
  // "web"), B where the transfer takes it (the warehouse; outlet C02's shop in mode "web"). Each
  // as its stock / the radio's serials in stock there.
  std::string tempat() const {
    auto serial = [](const std::string& syarat) {
      return vrtest::query_value("select count(*) from serialnumber where kd_barang='B2' and status='READY STOK' and " +
                                 syarat);
    };
    auto stok = [](const std::string& sql) { return std::to_string(std::stoi(vrtest::query_value(sql))); };
    if (web())
      return "A=" + stok("select toko from stok_di_cabang where kd_barang='B2' and kd_cabang='C01'") + "/" +
             serial("lokasi='TOKO' and kd_cabang='C01'") + " B=" +
             stok("select toko from stok_di_cabang where kd_barang='B2' and kd_cabang='C02'") + "/" +
             serial("lokasi='TOKO' and kd_cabang='C02'");
    return "A=" + stok("select toko from barang where kode='B2'") + "/" + serial("lokasi='TOKO'") +
           " B=" + stok("select gudang from barang where kode='B2'") + "/" + serial("lokasi='GUDANG'");
  }

  // A cash purchase of the radios `sn` and `beras` kg of rice; its number.
  std::string beli(const std::vector<std::string>& sn, int beras = 0) {
    TambahPembelianChangeNotifier m;
    EXPECT_TRUE(vrtest::loop_until([&] { return !m.isLoading(); }, std::chrono::seconds(20)));
    Barang radio;
    radio.kode = "B2", radio.nama = "Radio", radio.satuan = "PCS", radio.hpp = 200000, radio.sn = true;
    for (const std::string& s : sn) radio.sn_terpilih.push_back({s, "TOKO"});
    m.tambah_barang(radio);
    if (beras) {
      Barang b;
      b.kode = "B1", b.nama = "Beras", b.satuan = "KG", b.hpp = 10000;
      m.tambah_barang(b);
      EXPECT_EQ(m.ganti_qty(1, std::to_string(beras)), "");
    }
    EXPECT_EQ(vrtest::simpan_dokumen(m, {web(), web() ? "C01" : "", "kasir", tanggal_sekarang()}, m.sender()), "");
    return m.kode();
  }

  // A transfer of radio `sn` from A to B (`balik`: from B to A); its number.
  std::string pindah(const std::string& sn, bool balik = false) {
    TambahMutasiBarangChangeNotifier m;
    EXPECT_TRUE(vrtest::loop_until([&] { return !m.isLoading(); }, std::chrono::seconds(20)));
    Cabang a, b;
    a.kode = "C01", b.kode = "C02";
    if (balik) std::swap(a, b);
    const std::string dari = web() || !balik ? "TOKO" : "GUDANG", ke = web() || balik ? "TOKO" : "GUDANG";
    if (web()) m.pilih_cabang_dari(a), m.pilih_cabang_ke(b);
    m.pilih_dari(dari);
    m.pilih_ke(ke);
    Barang radio;
    radio.kode = "B2", radio.nama = "Radio", radio.satuan = "PCS", radio.sn = true, radio.toko = radio.gudang = 1;
    radio.sn_terpilih = {{sn, dari}};
    m.tambah_barang(radio);
    EXPECT_EQ(vrtest::simpan_dokumen(m, m.konteks, m.sender()), "");
    return m.kode();
  }

  // A cash sale of radio `sn` from A; its number.
  static std::string jual(const std::string& sn) {
    auto m = buka_penjualan("[baru]");
    Barang radio;
    radio.kode = "B2", radio.nama = "Radio", radio.satuan = "PCS", radio.harga_toko = 250000, radio.hpp = 200000;
    radio.sn = true, radio.toko = 1, radio.sn_terpilih = {{sn, "TOKO"}};
    m->input_item_penjualan(radio, {}, kPenjualanToko);
    m->kalkulasikan(0);
    EXPECT_EQ(simpan_penjualan(*m, {"Budi", "", ""}), "sukses");
    return m->penjualan.kode;
  }
};

// Each case: what happens after the purchase, then the deletes in order, each with its refusal
// ("" taken) and the places after it, hand-counted.
TEST_P(SerialBalik, ADeleteMovesStockOnlyWithItsSerialsAndNamesWhereTheyAreNow) {
  struct Hapus {
    std::function<std::string(const std::vector<std::string>&)> perintah;  // from the documents' numbers
    std::function<std::string(const std::vector<std::string>&)> ditolak;   // the message's line, "" taken
    const char* tempat;
  };
  auto pembelian = [](int i) { return [i](const auto& k) { return "DELETE PEMBELIAN_BARANG#" + k[i]; }; };
  auto mutasi = [](int i) { return [i](const auto& k) { return "HAPUS_MUTASI_BARANG#" + k[i]; }; };
  auto penjualan = [](int i) { return [i](const auto& k) { return "DELETE PENJUALAN_BARANG_ANGSUR#" + k[i]; }; };
  auto boleh = [](const auto&) { return std::string(); };
  const std::string B = web() ? "TOKO cabang C02" : "GUDANG";
  struct Kasus {
    const char* nama;
    // the documents after the purchase k[0], numbers appended in order
    std::function<void(SerialBalik&, std::vector<std::string>&)> lalu;
    std::vector<Hapus> hapus;
  } kasus[] = {
      {"still there", [](SerialBalik&, auto&) {}, {{pembelian(0), boleh, "A=1/1 B=0/0"}}},
      {"moved by a transfer",
       [](SerialBalik& t, auto& k) { k.push_back(t.pindah("SN-1")); },
       {{pembelian(0), [&](const auto& k) { return "Radio: SN-1, sekarang di " + B + " (mutasi " + k[1] + ")"; },
         "A=1/1 B=1/1"},
        {mutasi(1), boleh, "A=2/2 B=0/0"},
        {pembelian(0), boleh, "A=1/1 B=0/0"}}},
      {"sold",
       [](SerialBalik& t, auto& k) { k.push_back(t.jual("SN-1")); },
       {{pembelian(0), [](const auto& k) { return "Radio: SN-1, sudah terjual (" + k[1] + ")"; }, "A=1/1 B=0/0"},
        {penjualan(1), boleh, "A=2/2 B=0/0"},
        {pembelian(0), boleh, "A=1/1 B=0/0"}}},
      {"moved there and back, then sold",
       [](SerialBalik& t, auto& k) {
         k.push_back(t.pindah("SN-1"));
         k.push_back(t.pindah("SN-1", true));
         k.push_back(t.jual("SN-1"));
       },
       {{mutasi(2), [](const auto& k) { return "Radio: SN-1, sudah terjual (" + k[3] + ")"; }, "A=1/1 B=0/0"},
        {mutasi(1), [](const auto& k) { return "Radio: SN-1, sudah dipindah lagi oleh mutasi " + k[2]; },
         "A=1/1 B=0/0"},
        {penjualan(3), boleh, "A=2/2 B=0/0"},
        {mutasi(2), boleh, "A=1/1 B=1/1"},
        {mutasi(1), boleh, "A=2/2 B=0/0"},
        {pembelian(0), boleh, "A=1/1 B=0/0"}}},
      {"sold and bought back",
       [](SerialBalik& t, auto& k) {
         k.push_back(t.jual("SN-1"));
         k.push_back(t.beli({"SN-1"}));
       },
       {{pembelian(0), [](const auto& k) { return "Radio: SN-1, sudah keluar lalu masuk lagi lewat " + k[2]; },
         "A=2/2 B=0/0"},
        {penjualan(1), [](const auto& k) { return "Radio: SN-1, sudah masuk stok lagi (" + k[2] + "), sekarang di TOKO"; },
         "A=2/2 B=0/0"},
        {pembelian(2), boleh, "A=1/1 B=0/0"},
        {penjualan(1), boleh, "A=2/2 B=0/0"},
        {pembelian(0), boleh, "A=1/1 B=0/0"}}},
  };
  for (const Kasus& c : kasus) {
    SCOPED_TRACE(c.nama);
    std::vector<std::string> k{beli({"SN-1"})};
    ASSERT_EQ(tempat(), "A=2/2 B=0/0");
    c.lalu(*this, k);
    for (const Hapus& h : c.hapus) {
      const std::string perintah = h.perintah(k), ditolak = h.ditolak(k);
      SCOPED_TRACE(perintah);
      const std::string sebelum = keadaan();
      const std::string reply = send(perintah, true);
      if (ditolak.empty()) {
        EXPECT_EQ(reply, "OK");
      } else {
        EXPECT_NE(reply.find("\r\n" + ditolak), std::string::npos) << reply;
        EXPECT_EQ(keadaan(), sebelum);
      }
      EXPECT_EQ(tempat(), h.tempat);
    }
  }
}

// A purchase of two radios and rice, one radio sold since: the whole delete is refused naming that
// radio alone, the rice stays; once the sale goes, the purchase takes every line back.
TEST_P(SerialBalik, APurchaseWithASoldSerialAmongItsLinesStaysWhole) {
  const std::string P = beli({"SN-1", "SN-2"}, 5);
  const std::string S = jual("SN-2");
  const std::string beras = web() ? "select toko from stok_di_cabang where kd_barang='B1' and kd_cabang='C01'"
                                  : "select toko from barang where kode='B1'";
  const std::string sebelum = keadaan();
  const std::string reply = send("DELETE PEMBELIAN_BARANG#" + P, true);
  EXPECT_EQ(reply.rfind("Pembelian " + P + " tidak dapat dihapus: serial number dibawah ini sudah terjual atau "
                        "berpindah\r\nRadio: SN-2, sudah terjual (" + S + ")", 0),
            0u)
      << reply;
  EXPECT_EQ(reply.find("SN-1"), std::string::npos) << reply;
  EXPECT_EQ(keadaan(), sebelum);
  EXPECT_EQ(vrtest::query_value(beras), "5.00");
  EXPECT_EQ(tempat(), "A=2/2 B=0/0");

  EXPECT_EQ(send("DELETE PENJUALAN_BARANG_ANGSUR#" + S + ";DELETE PEMBELIAN_BARANG#" + P, true), "OK");
  EXPECT_EQ(vrtest::query_value(beras), "0.00");
  EXPECT_EQ(tempat(), "A=1/1 B=0/0");
  EXPECT_EQ(vrtest::query_value("select count(*) from serialnumber"), "1");
}

INSTANTIATE_TEST_SUITE_P(Modes, SerialBalik, ::testing::Values("mysql5", "web"));

}  // namespace
}  // namespace gatewaytest
