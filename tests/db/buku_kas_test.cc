// The cash book's saves and deletes on MariaDB through the relay (mode "mysql5") and the web
// gateway stand-in (mode "web"): a document books its stored amount, an edit takes back what the
// stored row holds before it books the new one, a delete takes each chosen document back by its
// own row; the numbers are reserved and given back in every mode.
#include "gateway_fixture.h"
#include "screens/transaksi/ModalRoute/buku_kas.h"
#include "support/simpan_dokumen.h"

namespace gatewaytest {
namespace {

const char* kFixture =
    "insert into kas (kode,nama,saldo) values ('K1','Kas',1000000),('D1','Bank',0),('K2','Laci',500000);"
    "insert into biaya (kode,nama) values ('B1','Listrik');";

// Quotes, backslashes, ";" and comment marks stay text.
const char* kCatatan = "bon 'A\"B' \\n; -- #1 /* x */";

// Document `kode` of `jenis` as its list hands it to the editor: with its stored fingerprint.
std::string dimuat(const buku_kas::Jenis& jenis, const std::string& kode) {
  return vrtest::query_value(sidik::perintah_baca(buku_kas::rekam(jenis), kode));
}

std::string saldo() {
  std::string out;
  for (const auto& r : vrtest::query_sql("select kode,saldo from kas where kode<>'KAS' order by kode")) out += r[0] + "=" + r[1] + " ";
  return out;
}

class BukuKas : public GatewayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override { start(GetParam(), kFixture); }

  // The number the gateway reserves for `jenis`.
  std::string nomor(const buku_kas::Jenis& jenis) { return vrtest::nomor_dokumen(jenis.nomor_baru, gateway_sender()); }
};

TEST_P(BukuKas, ATransferBooksBothAccountsAndItsEditMovesTheNewAmountOnly) {
  MutasiKas t;
  t.kode = nomor(buku_kas::mutasikas());
  ASSERT_EQ(t.kode.rfind("MTK-", 0), 0u) << t.kode;
  ASSERT_EQ(vrtest::query_value("select count(*) from request"), "1");
  t.tanggal = "2024-05-02";
  t.keterangan = kCatatan;
  t.kredit = "K1";
  t.debet = "D1";
  t.rupiah = 100000;
  t.operator_ = "kasir";
  ASSERT_EQ(send(buku_kas::batch_mutasikas(t, {true, "", t.kode}), true), "OK");
  EXPECT_EQ(saldo(), "D1=100000.00 K1=900000.00 K2=500000.00 ");
  EXPECT_EQ(vrtest::query_sql("select kode,tanggal,keterangan,debet,kredit,rupiah,operator from mutasikas"),
            (vrtest::Rows{{t.kode, "2024-05-02", kCatatan, "D1", "K1", "100000.00", "kasir"}}));
  EXPECT_EQ(vrtest::query_value("select count(*) from request"), "0");  // the number went with the save

  MutasiKas e = t;
  e.rupiah = 50000;
  e.keterangan = "separuh";
  ASSERT_EQ(send(buku_kas::batch_mutasikas(e, {false, t.kode, "", dimuat(buku_kas::mutasikas(), t.kode)}), true), "OK");
  EXPECT_EQ(saldo(), "D1=50000.00 K1=950000.00 K2=500000.00 ");
  // the same edit once more: it takes back what the first one stored
  ASSERT_EQ(send(buku_kas::batch_mutasikas(e, {false, t.kode, "", dimuat(buku_kas::mutasikas(), t.kode)}), true), "OK");
  EXPECT_EQ(saldo(), "D1=50000.00 K1=950000.00 K2=500000.00 ");
  EXPECT_EQ(vrtest::query_sql("select keterangan,rupiah,operator from mutasikas"),
            (vrtest::Rows{{"separuh", "50000.00", "kasir"}}));
}

template <class T>
std::string simpan(T r, const std::string& kode, const std::string& kas, double jumlah, const buku_kas::Simpan& s,
                   std::string (*batch)(const T&, const buku_kas::Simpan&)) {
  r.kode = kode;
  r.tanggal = "2024-05-02";
  r.kode_kas = kas;
  r.jumlah = jumlah;
  return batch(r, s);
}

TEST_P(BukuKas, AnEditThatChangesTheAccountGivesTheStoredAmountBackToTheOldOne) {
  using Batch = std::function<std::string(const std::string& kode, const std::string& kas, double jumlah,
                                          const buku_kas::Simpan&)>;
  struct Case {
    const char* tabel;
    const buku_kas::Jenis& jenis;
    Batch batch;
    const char* setelah_baru;
    const char* setelah_edit;
  } cases[] = {
      {"pengeluaran", buku_kas::pengeluaran(),
       [](const std::string& kode, const std::string& kas, double jumlah, const buku_kas::Simpan& s) {
         return simpan(Pengeluaran{}, kode, kas, jumlah, s, buku_kas::batch_pengeluaran);
       },
       "D1=0.00 K1=999699.50 K2=500000.00 ", "D1=0.00 K1=1000000.00 K2=499800.00 "},
      {"pemasukan", buku_kas::pemasukan(),
       [](const std::string& kode, const std::string& kas, double jumlah, const buku_kas::Simpan& s) {
         return simpan(Pemasukan{}, kode, kas, jumlah, s, buku_kas::batch_pemasukan);
       },
       "D1=0.00 K1=1000300.50 K2=500000.00 ", "D1=0.00 K1=1000000.00 K2=500200.00 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tabel);
    ASSERT_EQ(send(c.batch("X-1", "K1", 300.5, {true, "", ""}), true), "OK");
    EXPECT_EQ(saldo(), c.setelah_baru);
    // another account, amount and number: K1 gets its 300.50 back, K2 moves by 200
    ASSERT_EQ(send(c.batch("X-2", "K2", 200, {false, "X-1", "", dimuat(c.jenis, "X-1")}), true), "OK");
    EXPECT_EQ(saldo(), c.setelah_edit);
    EXPECT_EQ(vrtest::query_value(std::string("select concat(kode,'|',kode_kas,'|',jumlah) from ") + c.tabel),
              "X-2|K2|200.00");
    vrtest::exec_sql("update kas set saldo=1000000 where kode='K1';update kas set saldo=500000 where kode='K2'");
  }
}

TEST_P(BukuKas, DeletingTransfersTakesEachStoredRowBackExactly) {
  vrtest::exec_sql(
      "insert into mutasikas (kode,tanggal,debet,kredit,rupiah) values "
      "('T1','2024-05-01','D1','K1',100000),('T2','2024-05-01','D1','K1',2500.55),('T3','2024-05-01','D1','K2',7);"
      "update kas set saldo=saldo-102500.55 where kode='K1';update kas set saldo=saldo+102507.55 where kode='D1';"
      "update kas set saldo=saldo-7 where kode='K2';");
  ASSERT_EQ(send(buku_kas::batch_hapus(buku_kas::mutasikas(), {"T2", "T1"}), true), "OK");
  // both transfers of the same two accounts came back, each with its own stored amount
  EXPECT_EQ(saldo(), "D1=7.00 K1=1000000.00 K2=499993.00 ");
  EXPECT_EQ(vrtest::query_value("select group_concat(kode) from mutasikas"), "T3");
}

// Refused before anything is sent: a transfer or an expense without its account (it would move the
// amount on one side only, or on none). An edit of a document deleted meanwhile fails whole: the
// delete took the stored amount back, and the edit must not book it again.
TEST_P(BukuKas, ADocumentWithoutItsAccountOrDeletedMeanwhileStoresNothing) {
  dokumen::Konteks k;
  k.operator_ = "kasir";
  const auto gateway = gateway_sender();
  MutasiKas t;
  t.kode = "T-1", t.tanggal = "2024-05-02", t.debet = "D1", t.rupiah = 1000;
  Pengeluaran p;
  p.kode = "X-1", p.tanggal = "2024-05-02", p.kd_biaya = "B1", p.jumlah = 300.5;
  Pemasukan m;
  m.kode = "M-1", m.tanggal = "2024-05-02", m.jumlah = 10;
  // with their accounts, but an amount left empty, or a note longer than its column
  MutasiKas t0 = t;
  t0.kredit = "K1", t0.rupiah = 0;
  Pemasukan m_panjang = m;
  m_panjang.kode_kas = "K1", m_panjang.keterangan = std::string(256, 'n');
  struct Case {
    buku_kas::DokumenKas dok;
    std::string pesan;
  } cases[] = {
      {buku_kas::dokumen_kas(t, {true, "", ""}), "Kredit dari Kas belum dipilih"},
      {buku_kas::dokumen_kas(p, {true, "", ""}), "Kas / Bank belum dipilih"},
      {buku_kas::dokumen_kas(m, {true, "", ""}), "Kode Kas belum dipilih"},
      {buku_kas::dokumen_kas(t0, {true, "", ""}), "Jumlah belum diisi"},
      {buku_kas::dokumen_kas(m_panjang, {true, "", ""}),
       "Isian keterangan (pemasukan) terlalu panjang (paling banyak 255 karakter); tidak ada yang disimpan"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(vrtest::simpan_dokumen(c.dok, k, gateway), c.pesan);
  }
  EXPECT_EQ(saldo(), "D1=0.00 K1=1000000.00 K2=500000.00 ");
  EXPECT_EQ(vrtest::query_value("select (select count(*) from mutasikas)+(select count(*) from pengeluaran)+"
                                "(select count(*) from pemasukan)"),
            "0");

  // stored, then deleted from another workstation while this one edits it
  p.kode_kas = "K1";
  auto simpan = [&](const buku_kas::Simpan& s) {
    auto dok = buku_kas::dokumen_kas(p, s);
    return vrtest::simpan_dokumen(dok, k, gateway);
  };
  ASSERT_EQ(simpan({true, "", ""}), "");
  EXPECT_EQ(saldo(), "D1=0.00 K1=999699.50 K2=500000.00 ");
  ASSERT_EQ(send(buku_kas::batch_hapus(buku_kas::pengeluaran(), {"X-1"}), true), "OK");
  p.jumlah = 200;
  EXPECT_EQ(simpan({false, "X-1", ""}), "Pengeluaran X-1 sudah dihapus dari tempat lain\r\nTidak ada yang disimpan");
  EXPECT_EQ(saldo(), "D1=0.00 K1=1000000.00 K2=500000.00 ");
  EXPECT_EQ(vrtest::query_value("select count(*) from pengeluaran"), "0");
}

INSTANTIATE_TEST_SUITE_P(Modes, BukuKas, ::testing::Values("mysql5", "web"));

class NomorBukuKas : public BukuKas {};

TEST_P(NomorBukuKas, EachKindGetsAReservedNumberThatCanBeGivenBack) {
  for (const buku_kas::Jenis* j : {&buku_kas::mutasikas(), &buku_kas::pemasukan(), &buku_kas::pengeluaran()}) {
    const std::string kode = nomor(*j);
    EXPECT_EQ(vrtest::query_value("select count(*) from request where kode='" + kode + "'"), "1") << j->tabel;
    EXPECT_EQ(send(buku_kas::perintah_lepas(kode), true), "OK");
  }
  EXPECT_EQ(vrtest::query_value("select count(*) from request"), "0");
}

INSTANTIATE_TEST_SUITE_P(AllModes, NomorBukuKas, ::testing::Values("web", "p2p", "mysql4", "mysql5"));

}  // namespace
}  // namespace gatewaytest
