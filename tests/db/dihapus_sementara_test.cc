// Documents and masters deleted from another workstation while a form was open, through the relay
// (mode "mysql5") and the web gateway stand-in (mode "web"): the edit of a document deleted
// meanwhile, and a save naming an item, cash account, customer, supplier or cost type deleted
// meanwhile, store nothing and say why in the user's words.
#include <functional>
#include <optional>

#include "global/config.h"
#include "global/global.h"
#include "sale_fixture.h"
#include "screens/transaksi/ChangeNotifier/tambah_hutang_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_mutasi_barang_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_pembelian_change_notifier.h"
#include "screens/transaksi/ModalRoute/buku_kas.h"
#include "screens/transaksi/simpan_pembelian.h"
#include "global/relay/perintah/penjualan.h"
#include "global/relay/perintah_stok.h"
#include "support/simpan_dokumen.h"

namespace gatewaytest {
namespace {

namespace lp = layar_penjualan;

// Rice at 10,000 a kg, 100 in the shop (and at outlet C01); two cash accounts, two customers and
// two suppliers owing nothing; a purchase of 50,000 owed to S2 and a sale of 40,000 on P2's
// balance, for the payments.
const std::string kFixture =
    kBerasC01 +
    "insert into kas (kode,nama,saldo) values ('K2','Laci',500000);"
    "insert into cabang (kode,nama) values ('C02','Timur');"
    "insert into biaya (kode,nama) values ('BY','Listrik');"
    "insert into pelanggan (kode,nama,saldo_piutang) values ('P1','Budi',0),('P2','Ani',40000);"
    "insert into supplier (kode,nama,saldo_piutang) values ('S1','Sumber',0),('S2','Makmur',50000);"
    "insert into pembelian (kode,tanggal,supplier,jumlah,hutang,lunas,jt) values "
    "('PB1','2024-05-01','S2',50000,50000,'False','30');"
    "insert into penjualan (kode,tanggal,jt,pelanggan,jumlah,piutang,lunas) values "
    "('PJ1','2024-05-01',30,'P2',40000,40000,'False');";

// Every figure a save moves and every document count, as one text to compare before and after.
std::string uang() {
  return keadaan() +
         potret({"select kode,saldo_piutang from supplier order by kode", "select kode,hutang from pembelian order by kode",
                 "select kode,piutang from penjualan order by kode",
                 "select (select count(*) from pembelian)+(select count(*) from hutang)+(select count(*) from "
                 "piutang)+(select count(*) from mutasikas)+(select count(*) from pemasukan)+(select count(*) "
                 "from pengeluaran)"});
}

class DihapusSementara : public GatewayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    setelan.emplace(std::string(GetParam()) == "web");
    start(GetParam(), kFixture);
  }
  std::optional<SetelanPenjualan> setelan;

  static Pelanggan pelanggan(const std::string& kode) {
    Pelanggan p;
    p.kode = kode, p.nama = kode;
    return p;
  }

  // A new sale of `kg` kg of rice: on P1's balance for a month when `pelanggan` is given, else in
  // cash into `kas`; its form, ready to save.
  static std::unique_ptr<TambahPenjualanChangeNotifier> jual(const std::string& kg, const std::string& pelanggan_,
                                                             const std::string& kas) {
    auto m = buka_penjualan("[baru]");
    lp::Layar l;
    if (!pelanggan_.empty()) {
      lp::input_pelanggan_ke_penjualan(*m, l, pelanggan(pelanggan_));
      m->penjualan.cara_bayar = "1 Bulan";
    }
    m->penjualan.kode_kas = kas;
    pindai(*m, l, "111");
    lp::ganti_qty(*m, l, 0, kg);
    return m;
  }

  static std::string simpan(TambahPenjualanChangeNotifier& m) { return simpan_penjualan(m, {m.penjualan.pelanggan, "", ""}); }

  static dokumen::Konteks konteks() {
    dokumen::Konteks k;
    k.operator_ = "kasir";
    return k;
  }
  // A cash-book document as its dialog saves it: new, or an edit of the stored `kode_awal`.
  template <class T>
  static std::string simpan_kas(const T& r, const std::string& kode_awal = "") {
    auto dok = buku_kas::dokumen_kas(r, {kode_awal.empty(), kode_awal, ""});
    return vrtest::simpan_dokumen(dok, konteks(), gateway_sender());
  }
  static Pengeluaran pengeluaran(const std::string& kas, double jumlah) {
    Pengeluaran p;
    p.kode = "X-1", p.tanggal = "2024-05-02", p.kode_kas = kas, p.jumlah = jumlah;
    return p;
  }
  static Pemasukan pemasukan(const std::string& kas, double jumlah) {
    Pemasukan p;
    p.kode = "M-1", p.tanggal = "2024-05-02", p.kode_kas = kas, p.jumlah = jumlah;
    return p;
  }
  static MutasiKas mutasi(const std::string& dari, const std::string& ke, double rupiah) {
    MutasiKas t;
    t.kode = "T-1", t.tanggal = "2024-05-02", t.kredit = dari, t.debet = ke, t.rupiah = rupiah;
    return t;
  }
};

// Stored, opened for an edit, deleted from another workstation, then saved: the delete took back
// what the document booked, and the edit must not book it again.
TEST_P(DihapusSementara, AnEditOfADocumentDeletedMeanwhileStoresNothingAndSaysSo) {
  const std::string tanpa = "Tidak ada yang disimpan";
  // each opens the stored document for an edit and gives the save of the changed edit
  using Buka = std::function<std::function<std::string()>()>;
  auto jual_lalu_ubah = [](const std::string& pelanggan_, const std::string& kas) {
    return [=](std::string& kode) -> Buka {
      auto m = jual("7", pelanggan_, kas);
      EXPECT_EQ(simpan(*m), "sukses");
      kode = m->penjualan.kode;
      return [kode] {
        std::shared_ptr<TambahPenjualanChangeNotifier> e = buka_penjualan(kode);
        auto l = std::make_shared<lp::Layar>();
        auto ongkir = std::make_shared<BiayaPengirimanChangeNotifier>();
        lp::siapkan(*e, *l, *ongkir, false, std::nullopt, {});
        return [e, l, ongkir] {
          lp::ganti_qty(*e, *l, 0, "8");
          return simpan(*e);
        };
      };
    };
  };
  auto kas_lalu_ubah = [](auto rekam) {
    return [rekam](std::string& kode) -> Buka {
      EXPECT_EQ(simpan_kas(rekam), "");
      kode = rekam.kode;
      return [rekam] {
        return [rekam] {
          auto r = rekam;
          r.keterangan = "diubah";
          return simpan_kas(r, r.kode);
        };
      };
    };
  };
  struct Kasus {
    const char* nama;
    std::function<Buka(std::string& kode)> simpan;
    std::function<std::string(const std::string& kode)> hapus;  // the list's delete
    std::string dokumen;                                         // "Penjualan", as the message names it
  } kasus[] = {
      {"a cash sale", jual_lalu_ubah("", "K2"),
       [](const std::string& k) { return vr::relay::perintah_hapus_penjualan(k); }, "Error: Penjualan"},
      {"a sale on credit", jual_lalu_ubah("P1", "K2"),
       [](const std::string& k) { return vr::relay::perintah_hapus_penjualan(k); }, "Error: Penjualan"},
      {"an expense", kas_lalu_ubah(pengeluaran("K2", 300.5)),
       [](const std::string& k) { return buku_kas::batch_hapus(buku_kas::pengeluaran(), {k}); }, "Pengeluaran"},
      {"other income", kas_lalu_ubah(pemasukan("K2", 300.5)),
       [](const std::string& k) { return buku_kas::batch_hapus(buku_kas::pemasukan(), {k}); }, "Pemasukan"},
      {"a cash transfer", kas_lalu_ubah(mutasi("KAS", "K2", 300.5)),
       [](const std::string& k) { return buku_kas::batch_hapus(buku_kas::mutasikas(), {k}); }, "Mutasi kas"},
  };
  // by hand: the rice and the accounts as the fixture has them, nothing of the documents left
  const std::string awal = uang();
  ASSERT_NE(awal.find("B1|100.00|20.00|\n"), std::string::npos) << awal;
  ASSERT_NE(awal.find("K2|500000.00|\n"), std::string::npos) << awal;
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.nama);
    std::string kode;
    auto buka = k.simpan(kode)();
    ASSERT_NE(uang(), awal);
    ASSERT_EQ(send(k.hapus(kode), true), "OK");
    ASSERT_EQ(uang(), awal);
    EXPECT_EQ(buka(), k.dokumen + " " + kode + " sudah dihapus dari tempat lain\r\n" + tanpa);
    EXPECT_EQ(uang(), awal);
  }
}

// The form was filled while the master existed; another workstation deleted it before the save.
TEST_P(DihapusSementara, ASaveNamingAMasterDeletedMeanwhileIsRefusedWhole) {
  auto beli = [this](const std::string& supplier, const std::string& cara, const std::string& kas) {
    auto m = std::make_shared<TambahPembelianChangeNotifier>();
    EXPECT_TRUE(vrtest::loop_until([&] { return !m->isLoading(); }, std::chrono::seconds(20)));
    Supplier s;
    s.kode = supplier, s.nama = supplier;
    m->pilih_supplier(s);
    m->pembayaran = cara;
    m->kode_kas = kas;
    Barang b;
    b.kode = "B1", b.nama = "Beras", b.satuan = "KG", b.hpp = 6000;
    m->tambah_barang(b);
    EXPECT_EQ(m->ganti_qty(0, "2"), "");
    const bool web = std::string(GetParam()) == "web";
    return [m, web] {
      return vrtest::simpan_dokumen(*m, simpan_pembelian::Tempat{web, web ? "C01" : "", "kasir", "2024-05-02"}, m->sender());
    };
  };
  auto bayar = [](const std::string& mode, const std::string& pihak, const std::string& kas) {
    auto m = std::make_shared<TambahHutangChangeNotifier>(mode, "[baru]");
    EXPECT_TRUE(vrtest::loop_until([&] { return !m->isLoading(); }, std::chrono::seconds(20)));
    m->pilih_pihak({pihak, "", "", "", ""});
    m->kode_kas = kas;
    if (mode == "hutang") {
      Pembelian p;
      p.kode = "PB1", p.tanggal = "2024-05-01", p.hutang = 50000;
      m->input_ke_itemhutang(p);
    } else {
      Penjualan p;
      p.kode = "PJ1", p.tanggal = "2024-05-01", p.piutang = 40000;
      m->input_ke_itempiutang(p);
    }
    EXPECT_EQ(m->ganti_jumlah(0, "10000"), "");
    return [m] { return vrtest::simpan_dokumen(*m, m->konteks, m->sender()); };
  };
  auto sale = [](const std::string& pelanggan_, const std::string& kas) {
    std::shared_ptr<TambahPenjualanChangeNotifier> m = jual("7", pelanggan_, kas);
    return [m] { return simpan(*m); };
  };
  auto kas_ = [](auto rekam) { return [rekam] { return simpan_kas(rekam); }; };
  auto mutasi_barang = [this] {
    // between the shop and the warehouse where stock is not kept per outlet
    const bool dual = dual_stok;
    dual_stok = true;
    auto m = std::make_shared<TambahMutasiBarangChangeNotifier>();
    dual_stok = dual;
    EXPECT_TRUE(vrtest::loop_until([&] { return !m->isLoading(); }, std::chrono::seconds(20)));
    const bool web = std::string(GetParam()) == "web";
    Cabang dari, ke;
    dari.kode = "C01", ke.kode = "C02";
    if (web) m->pilih_cabang_dari(dari);
    m->pilih_dari("TOKO");
    if (web) m->pilih_cabang_ke(ke);
    m->pilih_ke(web ? "TOKO" : "GUDANG");
    Barang b;
    b.kode = "B1", b.nama = "Beras", b.satuan = "KG", b.toko = 100;
    m->tambah_barang(b);
    EXPECT_EQ(m->ganti_qty(0, "5"), "");
    return [m] { return vrtest::simpan_dokumen(*m, m->konteks, m->sender()); };
  };
  Pengeluaran listrik = pengeluaran("K2", 300.5);
  listrik.kd_biaya = "BY";
  // what another workstation deleted, and the row as the fixture has it, put back after the case
  struct Master {
    const char* hapus;
    const char* pulih;
  };
  const Master K2{"delete from kas where kode='K2'", "insert into kas (kode,nama,saldo) values ('K2','Laci',500000)"},
      P1{"delete from pelanggan where kode='P1'", "insert into pelanggan (kode,nama,saldo_piutang) values ('P1','Budi',0)"},
      P2{"delete from pelanggan where kode='P2'",
         "insert into pelanggan (kode,nama,saldo_piutang) values ('P2','Ani',40000)"},
      S1{"delete from supplier where kode='S1'", "insert into supplier (kode,nama,saldo_piutang) values ('S1','Sumber',0)"},
      S2{"delete from supplier where kode='S2'",
         "insert into supplier (kode,nama,saldo_piutang) values ('S2','Makmur',50000)"},
      // the item with its stock gone by hand, as no workstation deletes an item with stock
      B1{"delete from barang where kode='B1'",
         "insert into barang (kode,kode_barcode,nama,satuan,hpp,harga_toko,harga_partai,harga_cabang,harga_lain,toko,"
         "gudang,sudah_ppn,paket) values ('B1','111','Beras','KG',6000,10000,9000,8000,7000,100,20,'True','False')"},
      BY{"delete from biaya where kode='BY'", "insert into biaya (kode,nama) values ('BY','Listrik')"};
  struct Kasus {
    const char* nama;
    std::function<std::function<std::string()>()> isi;  // the form filled; its save
    Master dihapus;
    std::string pesan;
  } kasus[] = {
      {"a sale on a deleted customer's balance", [&] { return sale("P1", "K2"); }, P1,
       "Error: Pelanggan P1 sudah dihapus dari Master Pelanggan"},
      {"a cash sale into a deleted account", [&] { return sale("", "K2"); }, K2, "Error: Kas K2 sudah dihapus dari Master Kas"},
      {"a purchase on a deleted supplier's balance", [&] { return beli("S1", "1 Minggu", "K2"); }, S1,
       "Supplier S1 sudah dihapus dari Master Supplier"},
      {"a cash purchase from a deleted account", [&] { return beli("S1", "Cash", "K2"); }, K2,
       "Kas K2 sudah dihapus dari Master Kas"},
      {"a payment to a deleted supplier", [&] { return bayar("hutang", "S2", "K2"); }, S2,
       "Supplier S2 sudah dihapus dari Master Supplier"},
      {"a payment from a deleted account", [&] { return bayar("hutang", "S2", "K2"); }, K2,
       "Kas K2 sudah dihapus dari Master Kas"},
      {"a receipt from a deleted customer", [&] { return bayar("piutang", "P2", "K2"); }, P2,
       "Pelanggan P2 sudah dihapus dari Master Pelanggan"},
      {"an expense from a deleted account", [&] { return kas_(pengeluaran("K2", 300.5)); }, K2,
       "Kas K2 sudah dihapus dari Master Kas"},
      {"other income into a deleted account", [&] { return kas_(pemasukan("K2", 300.5)); }, K2,
       "Kas K2 sudah dihapus dari Master Kas"},
      {"a transfer into a deleted account", [&] { return kas_(mutasi("KAS", "K2", 300.5)); }, K2,
       "Kas K2 sudah dihapus dari Master Kas"},
      {"a sale of a deleted item", [&] { return sale("", "K2"); }, B1, "Error: Barang B1 sudah dihapus dari Master Barang"},
      {"a purchase of a deleted item", [&] { return beli("S1", "Cash", "K2"); }, B1,
       "Barang B1 sudah dihapus dari Master Barang"},
      {"a stock transfer of a deleted item", mutasi_barang, B1, "Barang B1 sudah dihapus dari Master Barang"},
      {"an expense of a deleted cost type", [&] { return kas_(listrik); }, BY, "Biaya BY sudah dihapus dari Master Biaya"},
  };
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.nama);
    auto save = k.isi();
    vrtest::exec_sql(k.dihapus.hapus);
    const std::string sebelum = uang();
    EXPECT_EQ(save(), k.pesan + "\r\nTidak ada yang disimpan");
    EXPECT_EQ(uang(), sebelum);
    vrtest::exec_sql(k.dihapus.pulih);
  }
}

// A branch stock command for an item the item master does not hold moves nothing and makes no row,
// as the item's own stock row, which is not there, takes nothing either.
TEST_P(DihapusSementara, BranchStockOfAnItemThatIsNotThereMakesNoRow) {
  const std::string sebelum = keadaan();
  EXPECT_EQ(send(vr::relay::perintah_ubah_stok_di_cabang("toko", 5, "ZZ", "C01", '+') + ";" +
                     vr::relay::perintah_ubah_stok_ukuran_warna("toko", 5, "ZZ", "C01", "M", "Merah", 0, '+'),
                 true),
            "OK");
  EXPECT_EQ(keadaan(), sebelum);
  EXPECT_EQ(vrtest::query_value("select count(*) from stok_per_ukuran_warna"), "0");
}

INSTANTIATE_TEST_SUITE_P(Modes, DihapusSementara, ::testing::Values("mysql5", "web"));

}  // namespace
}  // namespace gatewaytest
