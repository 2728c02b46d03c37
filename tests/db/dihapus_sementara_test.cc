// Documents and masters deleted from another workstation while a form was open, through the relay
// (mode "mysql5") and the web gateway stand-in (mode "web"): the edit of a document deleted
// meanwhile, and a save naming an item, cash account, customer, supplier or cost type deleted
// meanwhile, store nothing and say why in the user's words.
#include <functional>
#include <optional>

#include "editor_barang.h"
#include "global/config.h"
#include "global/rujukan.h"
#include "global/global.h"
#include "sale_fixture.h"
#include "screens/transaksi/ChangeNotifier/tambah_hutang_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_mutasi_barang_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_pembelian_change_notifier.h"
#include "screens/transaksi/ModalRoute/buku_kas.h"
#include "screens/transaksi/simpan_pembelian.h"
#include "screens/databarang/data_barang_ops.h"
#include "screens/datamaster/ModalRoute/tambah_pelanggan.h"
#include "screens/datamaster/ModalRoute/tambah_supplier.h"
#include "screens/dataroom/tambah_room.h"
#include "screens/setting/setting_change_notifier.h"
#include "global/relay/perintah/penjualan.h"
#include "global/relay/perintah_stok.h"
#include "import-data/import_xls_change_notifier.h"
#include "support/simpan_dokumen.h"
#include "support/setting_env.h"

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

// What a writer of the table of references names in a mode, by "table.column" (several columns
// joined by ","): the master's key (a size and colour's row: item, size, colour and, in mode
// "web", its branch). `tanpa`: in that mode the writer names nothing there (`kosong`: it writes
// the column empty) or makes the row it names itself (`dibuat`: a branch command).
struct Disebut {
  enum class Tanpa { tidak, kosong, dibuat };
  const char* penulis;
  const char* kolom;
  std::vector<std::string> kunci;
  Tanpa mysql5 = Tanpa::tidak, web = Tanpa::tidak;
};
using T = Disebut::Tanpa;

// Every (writer, column) of the table: what the harness below fills its form with.
const std::vector<Disebut> kDisebut = {
    {"penjualan", "penjualan.kode_kas", {"K2"}},
    {"penjualan", "penjualan.pelanggan", {"P1"}},
    {"penjualan", "penjualan.lokasi_cabang", {"C01"}, T::kosong},
    {"penjualan", "penjualan.jasakirim", {"J'N;E"}},
    {"penjualan", "penjualan.operator", {"budi"}},
    {"penjualan", "itempenjualan.kode_barang", {"B1"}},
    {"penjualan", "itempenjualan_paket.kode_barang", {"BK"}},
    {"penjualan", "itempenjualan.kode_barang,ukuran,warna", {"B2", "M", "Merah"}},
    {"pembelian", "pembelian.kode_kas", {"K2"}},
    {"pembelian", "pembelian.supplier", {"S1"}},
    {"pembelian", "pembelian.lokasi_cabang", {"C01"}, T::kosong},
    {"pembelian", "pembelian.jasakirim", {"J'N;E"}},
    {"pembelian", "pembelian.operator", {"budi"}},
    {"pembelian", "itempembelian.kode_barang", {"B1"}},
    {"pembelian", "itempembelian.kode_barang,ukuran,warna", {"B2", "M", "Merah"}, T::tidak, T::dibuat},
    {"hutang", "hutang.kode_kas", {"K2"}},
    {"hutang", "hutang.supplier", {"S1"}},
    {"hutang", "hutang.lokasi_cabang", {"C01"}, T::kosong},
    {"hutang", "hutang.operator", {"budi"}},
    {"piutang", "piutang.kode_kas", {"K2"}},
    {"piutang", "piutang.pelanggan", {"P1"}},
    {"piutang", "piutang.lokasi_cabang", {"C01"}, T::kosong},
    {"piutang", "piutang.operator", {"budi"}},
    {"mutasibarang", "mutasibarang.operator", {"budi"}},
    {"mutasibarang", "mutasibarang.lokasi_cabang_dari", {"C01"}, T::kosong},
    {"mutasibarang", "mutasibarang.lokasi_cabang_ke", {"C02"}, T::kosong},
    {"mutasibarang", "itemmutasi.kode_barang", {"B1"}},
    {"mutasibarang", "itemmutasi.kode_barang,ukuran,warna", {"B2", "M", "Merah"}, T::tidak, T::dibuat},
    {"mutasikas", "mutasikas.kredit", {"KAS"}},
    {"mutasikas", "mutasikas.debet", {"K2"}},
    {"mutasikas", "mutasikas.lokasi_cabang", {"C01"}, T::kosong},
    {"mutasikas", "mutasikas.operator", {"budi"}},
    {"pemasukan", "pemasukan.kode_kas", {"K2"}},
    {"pemasukan", "pemasukan.lokasi_cabang", {"C01"}, T::kosong},
    {"pemasukan", "pemasukan.operator", {"budi"}},
    {"pengeluaran", "pengeluaran.kode_kas", {"K2"}},
    {"pengeluaran", "pengeluaran.kd_biaya", {"BY"}},
    {"pengeluaran", "pengeluaran.lokasi_cabang", {"C01"}, T::kosong},
    {"pengeluaran", "pengeluaran.operator", {"budi"}},
    {"pelanggan", "pelanggan.kdgrouphrg", {"1"}},
    {"pelanggan", "penjualan.operator", {"budi"}},
    {"supplier", "pembelian.operator", {"budi"}},
    {"paket", "item_barang.kode_barang", {"BK"}},
    {"barang", "hrgpergroup.kdgrouphrg", {"1"}},
    {"barang", "stok_di_cabang.kd_cabang", {"C02"}, T::kosong},
    {"barang", "harga_per_cabang.kode_cabang", {"C02"}, T::kosong},
    {"barang", "serialnumber.kd_cabang", {"C01"}, T::kosong},
    {"barang", "stok_per_ukuran_warna.kd_cabang", {"C03"}, T::kosong},
    {"user", "karyawan.level", {"KASIR"}},
    {"level", "karyawan.level", {"KASIR"}},
    {"room", "room.lokasi_cabang", {"C01"}},
    {"import_pelanggan", "pelanggan.kdgrouphrg", {"1"}},
    {"import_pelanggan", "penjualan.operator", {"budi"}},
    {"import_pelanggan", "penjualan.lokasi_cabang", {"C01"}, T::kosong},
    {"import_supplier", "pembelian.operator", {"budi"}},
    {"import_supplier", "pembelian.lokasi_cabang", {"C01"}, T::kosong},
    {"import_barang", "stok_di_cabang.kd_cabang", {"C01"}, T::kosong},
};

// Every row a writer of the table may write, every figure it moves, to compare before and after.
std::string tersimpan() {
  return uang() +
         potret({"select kode_barang,ukuran,warna,kd_cabang,toko,gudang from stok_per_ukuran_warna order by id",
                 "select kd_barang,kd_cabang,toko,gudang from stok_di_cabang order by kd_barang,kd_cabang",
                 "select kode_barang,kode_cabang,harga_toko from harga_per_cabang order by kode_barang,kode_cabang",
                 "select kode,kode_barang,qty from item_barang order by kode,kode_barang",
                 "select kdgrouphrg,kodebarang,hrg_toko_1 from hrgpergroup order by kdgrouphrg,kodebarang",
                 "select kode,level from karyawan order by kode", "select kode,kdgrouphrg from pelanggan order by kode",
                 "select kode,lokasi_cabang from room order by kode", "select kode,nama from barang order by kode",
                 "select (select count(*) from itempenjualan)+(select count(*) from itempenjualan_paket)+(select "
                 "count(*) from itempembelian)+(select count(*) from itemmutasi)+(select count(*) from mutasibarang)+"
                 "(select count(*) from labarugi)+(select count(*) from penjualan)+(select count(*) from itemhutang)+"
                 "(select count(*) from itempiutang)"});
}

// The form of every writer of the table, filled while every master it names is there (its
// lines: rice, a shirt in M / Merah, a package of tea), and its save: "" or "sukses" stored, else
// the message shown.
using Simpan = std::function<std::string()>;

// The rice, the shirt in size M / colour Merah and the package of two teas, as the item search
// gives them.
Barang beras() {
  Barang b;
  b.kode = "B1", b.nama = "Beras", b.satuan = "KG", b.hpp = 6000, b.harga_toko = 10000, b.toko = 100;
  return b;
}
Barang kaos() {
  Barang b;
  b.kode = "B2", b.nama = "Kaos", b.satuan = "PCS", b.hpp = 20000, b.harga_toko = 35000, b.toko = 5;
  b.stok_by_ukuran_warna = true, b.ukuran_terpilih = "M", b.warna_terpilih = "Merah", b.toko_ukuran_warna = 5;
  return b;
}

// A master row deleted by the administrator (no rule asked) and put back as it was.
struct Dihapus {
  explicit Dihapus(const std::string& tabel, const std::string& syarat) : tabel_(tabel) {
    vrtest::exec_sql("drop table if exists cadangan_master;create table cadangan_master as select * from " + tabel +
                     " where " + syarat + ";delete from " + tabel + " where " + syarat);
  }
  ~Dihapus() { vrtest::exec_sql("insert into " + tabel_ + " select * from cadangan_master;drop table cadangan_master"); }
  std::string tabel_;
};

// The form was filled while the master existed; another workstation deleted it before the save.
// Generated from the table of references: every (writer, column, master) in both modes.
TEST_P(DihapusSementara, EveryMasterASaveNamesDeletedMeanwhileRefusesItWhole) {
  const bool web = std::string(GetParam()) == "web";
  stok_boleh_minus = true;  // a size taken below its stock is stored: only the size's row can refuse it
  vrtest::exec_sql(
      // a courier whose code holds a quote and a statement's end
      "insert into pengiriman (kode) values ('J''N;E');"
      "insert into cabang (kode,nama) values ('C03','Barat');"
      "insert into level (kode,nama) values ('KASIR','Kasir');"
      "insert into karyawan (kode,nama,level) values ('budi','Budi','ADMIN');"
      "insert into grouphrgpelanggan (kode,nama) values (1,'Grosir');"
      "insert into harga_per_cabang (kode_barang,kode_cabang,harga_toko) values ('B1','C02',9500);"
      "insert into barang (kode,nama,satuan,hpp,harga_toko,toko,stok_by_ukuran_warna,paket) values "
      "('B2','Kaos','PCS',20000,35000,5,'True','False'),('BK','Teh','PCS',1000,2000,50,'False','False'),"
      "('PK','Paket Teh','PAKET',0,5000,0,'False','True');"
      "insert into item_barang (kode,kode_barang,nama_barang,satuan,qty) values ('PK','BK','Teh','PCS',2);"
      "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values ('B2C01','B2','C01',5,0),"
      "('BKC01','BK','C01',50,0);"
      "insert into stok_per_ukuran_warna (kode_barang,ukuran,warna,toko,gudang,kd_cabang) values ('B2','M','Merah',5,0," +
      std::string(web ? "'C01'" : "''") + ")");
  auto dengan_user = [](dokumen::Konteks k) {
    k.operator_ = "budi";
    return k;
  };
  auto cabang_kas = [web] {
    dokumen::Konteks k = konteks();
    k.operator_ = "budi";
    k.cabang = web ? "C01" : "";
    return k;
  };
  // A sheet of one row of `kind` read by the import while every master it names is there, at the
  // workstation of outlet C01 (mode "web") signed in as budi; its import.
  auto impor = [web](const std::string& kind, std::vector<std::string> kepala, std::vector<std::string> baris) {
    auto n = std::make_shared<Import_XlsChangeNotifier>(kind);
    n->konteks.web = web, n->konteks.cabang = web ? "C01" : "", n->konteks.operator_ = "budi";
    n->konteks.hari_ini = "2024-05-02";
    const std::vector<double> lebar(kepala.size(), 300);
    n->terima({{"rowcount", 1},
               {"colcount", int(kepala.size())},
               {"data", std::vector<std::vector<std::string>>{std::move(baris)}},
               {"caption_header", std::move(kepala)},
               {"panjang_header", lebar},
               {"result", std::string("complete")}},
              nullptr);
    return Simpan([n] {
      auto hasil = std::make_shared<std::optional<std::string>>();
      n->fetchData([hasil](bool ok, const std::string& t) { *hasil = ok ? "" : t; });
      EXPECT_TRUE(vrtest::loop_until([&] { return hasil->has_value(); }, std::chrono::seconds(20)));
      return hasil->value_or("<no answer>");
    });
  };
  int nomor_impor = 0;  // each import's own codes: one that stores leaves its record
  const std::map<std::string, std::function<Simpan()>> harness = {
      {"penjualan",
       [&] {
         std::shared_ptr<TambahPenjualanChangeNotifier> m = jual("2", "P1", "K2");
         lp::Layar l;
         Barang paket;
         paket.kode = "PK", paket.nama = "Paket Teh", paket.satuan = "PAKET", paket.harga_toko = 5000, paket.paket = true;
         paket.item_barang = {Item_Barang{"PK", "BK", "Teh", "PCS", 2, 2000, 1000}};
         lp::tambah_barang(*m, l, kaos(), m->jenis_penjualan());
         lp::tambah_barang(*m, l, paket, m->jenis_penjualan());
         m->penjualan.jasakirim = "J'N;E";
         m->konteks = dengan_user(m->konteks);
         return [m] {
           const std::string h = simpan(*m);
           return h == "sukses" ? "" : h;
         };
       }},
      {"pembelian",
       [&] {
         auto m = std::make_shared<TambahPembelianChangeNotifier>();
         EXPECT_TRUE(vrtest::loop_until([&] { return !m->isLoading(); }, std::chrono::seconds(20)));
         Supplier s;
         s.kode = "S1", s.nama = "Sumber";
         m->pilih_supplier(s);
         m->pembayaran = "1 Minggu";
         m->kode_kas = "K2";
         m->jasakirim = "J'N;E";
         m->tambah_barang(beras());
         m->tambah_barang(kaos());
         EXPECT_EQ(m->ganti_qty(0, "2"), "");
         return [m, web] {
           return vrtest::simpan_dokumen(*m, simpan_pembelian::Tempat{web, web ? "C01" : "", "budi", "2024-05-02"},
                                         m->sender());
         };
       }},
      {"hutang",
       [&] {
         auto m = std::make_shared<TambahHutangChangeNotifier>("hutang", "[baru]");
         EXPECT_TRUE(vrtest::loop_until([&] { return !m->isLoading(); }, std::chrono::seconds(20)));
         m->pilih_pihak({"S1", "", "", "", ""});
         m->kode_kas = "K2";
         Pembelian p;
         p.kode = "PB1", p.tanggal = "2024-05-01", p.hutang = 50000;
         m->input_ke_itemhutang(p);
         EXPECT_EQ(m->ganti_jumlah(0, "10000"), "");
         m->konteks = dengan_user(m->konteks);
         return [m] { return vrtest::simpan_dokumen(*m, m->konteks, m->sender()); };
       }},
      {"piutang",
       [&] {
         auto m = std::make_shared<TambahHutangChangeNotifier>("piutang", "[baru]");
         EXPECT_TRUE(vrtest::loop_until([&] { return !m->isLoading(); }, std::chrono::seconds(20)));
         m->pilih_pihak({"P1", "", "", "", ""});
         m->kode_kas = "K2";
         Penjualan p;
         p.kode = "PJ1", p.tanggal = "2024-05-01", p.piutang = 40000;
         m->input_ke_itempiutang(p);
         EXPECT_EQ(m->ganti_jumlah(0, "10000"), "");
         m->konteks = dengan_user(m->konteks);
         return [m] { return vrtest::simpan_dokumen(*m, m->konteks, m->sender()); };
       }},
      {"mutasibarang",
       [&] {
         // between the shop and the warehouse where stock is not kept per outlet
         const bool dual = dual_stok;
         dual_stok = true;
         auto m = std::make_shared<TambahMutasiBarangChangeNotifier>();
         dual_stok = dual;
         EXPECT_TRUE(vrtest::loop_until([&] { return !m->isLoading(); }, std::chrono::seconds(20)));
         Cabang dari, ke;
         dari.kode = "C01", ke.kode = "C02";
         if (web) m->pilih_cabang_dari(dari);
         m->pilih_dari("TOKO");
         if (web) m->pilih_cabang_ke(ke);
         m->pilih_ke(web ? "TOKO" : "GUDANG");
         m->tambah_barang(beras());
         m->tambah_barang(kaos());
         EXPECT_EQ(m->ganti_qty(0, "5"), "");
         m->konteks = dengan_user(m->konteks);
         return [m] { return vrtest::simpan_dokumen(*m, m->konteks, m->sender()); };
       }},
      {"mutasikas",
       [&] {
         return [cabang_kas] {
           auto d = buku_kas::dokumen_kas(mutasi("KAS", "K2", 300.5), {true, "", ""});
           return vrtest::simpan_dokumen(d, cabang_kas(), gateway_sender());
         };
       }},
      {"pemasukan",
       [&] {
         return [cabang_kas] {
           auto d = buku_kas::dokumen_kas(pemasukan("K2", 300.5), {true, "", ""});
           return vrtest::simpan_dokumen(d, cabang_kas(), gateway_sender());
         };
       }},
      {"pengeluaran",
       [&] {
         return [cabang_kas] {
           Pengeluaran p = pengeluaran("K2", 300.5);
           p.kd_biaya = "BY";
           auto d = buku_kas::dokumen_kas(p, {true, "", ""});
           return vrtest::simpan_dokumen(d, cabang_kas(), gateway_sender());
         };
       }},
      {"pelanggan",
       [&] {
         return [] {
           Pelanggan p = pelanggan("P9");
           p.kdgrouphrg = "1", p.saldo_piutang = 1000;  // an opening receivable, booked by its user
           OpsiSimpanPelanggan o;
           o.operator_ = "budi";
           const sql::Batch b = batch_simpan_pelanggan(p, o);
           return kirim(b.teks(), b.pemeriksaan());
         };
       }},
      {"supplier",
       [&] {
         return [] {
           Supplier s;
           s.kode = "S9", s.nama = "Baru", s.saldo_piutang = 1000;  // an opening payable, booked by its user
           const sql::Batch b = batch_simpan_supplier(s, true, "", "2024-05-02", "budi");
           return kirim(b.teks(), b.pemeriksaan());
         };
       }},
      {"paket",
       [&] {
         return [] {
           Item_Barang teh;
           teh.kode_barang = "BK", teh.nama_barang = "Teh", teh.qty = 2;
           const sql::Batch b =
               paket_barang::perintah_simpan(true, "", paket_barang::record_paket("PX", "Paket X", "5000"), {teh});
           return kirim(b.teks(), b.pemeriksaan());
         };
       }},
      {"barang",
       [&] {
         std::shared_ptr<TambahBarangChangeNotifier> e = buka_barang("B1");
         EXPECT_TRUE(e);
         if (!e) return Simpan([] { return std::string("<no editor>"); });
         e->tabs.grup.set_harga(HargaGroupBarang::kPelanggan, 0, 0, "9000");
         if (web) {
           e->set_nilai_cabang("toko", "C02", 7);
           // a serial taken in at outlet C01 and a size and colour row at C03, which nothing else names
           e->tabs.sn.set_filter_cabang("C01");
           e->tabs.sn.filter_lokasi = "TOKO";
           KonteksSerial k;
           k.web = true, k.uw = &e->tabs.uw, k.kode = "B1";
           EXPECT_EQ(e->tabs.sn.tambah("SN-B1", k, "2024-05-02"), "");
           e->tabs.uw.ukuran_input = "M", e->tabs.uw.warna_input = "Merah", e->tabs.uw.kd_cabang_input = "C03";
           e->tabs.uw.toko_input = "1", e->tabs.uw.harga_input = "10000";
           EXPECT_EQ(e->tabs.uw.tambah("B1", true), "");
         }
         return Simpan([e] {
           // the checks the editor reads again after a refusal, as its view gathers them
           const BatchSimpan b = e->simpandata();
           auto cek = b.pemeriksaan;
           for (auto& p : e->tabs.uw.pemeriksaan("B1", mode_web())) cek.push_back(std::move(p));
           for (auto& p : e->tabs.sn.pemeriksaan("B1")) cek.push_back(std::move(p));
           for (auto& p : e->tabs.grup.pemeriksaan("B1")) cek.push_back(std::move(p));
           return kirim(b.teks(), cek);
         });
       }},
      {"user",
       [&] {
         return [] {
           return wait_reply([](auto d) { tambah_user("dina", "Dina", "rahasia", "KASIR", "", "", true, d); });
         };
       }},
      {"level",
       [&] {
         auto config = std::make_shared<settingtest::ConfigDir>();
         auto n = std::make_shared<SettingChangeNotifier123>();
         EXPECT_TRUE(vrtest::loop_until([&] { return !n->isLoading && n->sudah_dimuat; }, std::chrono::seconds(20)));
         for (std::size_t i = 0; i < n->listkaryawan.size(); ++i)
           if (n->listkaryawan[i].kode == "budi") n->pilih_karyawan(i);
         n->pilih_level("KASIR");
         return [n, config] {
           std::optional<std::optional<PesanSetting>> p;
           n->simpan_akses([&](std::optional<PesanSetting> x) { p = x; });
           EXPECT_TRUE(vrtest::loop_until([&] { return p.has_value(); }, std::chrono::seconds(20)));
           if (!p || !*p) return std::string("<no answer>");
           return (*p)->judul == "Sukses" ? std::string() : (*p)->teks;
         };
       }},
      {"import_pelanggan",
       [&] {
         // a price group, and an opening receivable booked by its user
         return impor("pelanggan", {"KODE", "NAMA", "KDGROUPHRG", "SALDO_PIUTANG"},
                      {"PI" + std::to_string(++nomor_impor), "Baru", "1", "1000"});
       }},
      {"import_supplier",
       [&] {
         return impor("supplier", {"KODE", "NAMA", "SALDO_PIUTANG"}, {"SI" + std::to_string(++nomor_impor), "Baru", "1000"});
       }},
      {"import_barang",
       [&] {
         return impor("barang", {"KODE_BARANG", "NAMA_BARANG", "STOK_TOKO"}, {"BI" + std::to_string(++nomor_impor), "Gula", "5"});
       }},
      {"room",
       [&] {
         return [] {
           const sql::Batch b = siapkan_simpan_room(Room{}, {"TABLE", "VIP", false, "9", ""}, true, "", "C01").batch;
           return kirim(b.teks(), b.pemeriksaan());
         };
       }},
  };
  int kasus = 0;
  for (const rujukan::Rujukan& r : rujukan::semua())
    for (const char* w : r.penulis) {
      std::string kolom;
      for (const char* k : r.kolom) kolom += (kolom.empty() ? "" : ",") + std::string(k);
      kolom = std::string(r.tabel) + "." + kolom;
      SCOPED_TRACE(std::string(w) + " writes " + kolom);
      kode_cabang = web ? "C01" : "";  // as the test's settings have it (the item editor's opener puts it back to "")
      const auto d = std::find_if(kDisebut.begin(), kDisebut.end(),
                                  [&](const Disebut& x) { return x.penulis == std::string(w) && x.kolom == kolom; });
      const auto h = harness.find(w);
      if (d == kDisebut.end() || h == harness.end()) {
        ADD_FAILURE() << "no case for writer " << w << " of " << kolom << " in this test";
        continue;
      }
      ++kasus;
      const rujukan::Master& m = rujukan::master(r.master);
      std::vector<std::string> kunci = d->kunci;
      if (web && std::string(r.master) == "stok_per_ukuran_warna") kunci.push_back("C01");
      std::string syarat;
      for (std::size_t i = 0; i < kunci.size(); ++i)
        syarat += (syarat.empty() ? "" : " and ") + std::string(i < m.kunci.size() ? m.kunci[i] : "kd_cabang") + "=" +
                  sql::teks(kunci[i]);
      const T tanpa = web ? d->web : d->mysql5;
      Simpan simpan_ = h->second();
      if (tanpa == T::kosong) {
        // the column is written empty: nothing it names can be gone
        const std::string isi = "select count(*) from " + std::string(r.tabel) + " where " + r.kolom[0] + "<>''";
        const std::string sebelum = vrtest::query_value(isi);
        EXPECT_EQ(simpan_(), "");
        EXPECT_EQ(vrtest::query_value(isi), sebelum);
        continue;
      }
      std::string pesan;
      {
        Dihapus hapus(r.master, syarat);
        const std::string sebelum = tersimpan();
        pesan = simpan_();
        if (tanpa == T::dibuat) {
          // the branch command makes the row it names
          EXPECT_EQ(pesan, "");
          EXPECT_EQ(vrtest::query_value("select count(*) from " + std::string(r.master) + " where " + syarat), "1");
          vrtest::exec_sql("delete from " + std::string(r.master) + " where " + syarat);
          continue;
        }
        EXPECT_EQ(tersimpan(), sebelum);
      }
      // named as the master lists and the saves name it
      const std::string nama = rujukan::pesan_hilang(m, kunci);
      EXPECT_NE(pesan.find(nama.substr(0, nama.find(" sudah dihapus") + 14)), std::string::npos) << pesan;
    }
  EXPECT_EQ(kasus, int(kDisebut.size()));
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
