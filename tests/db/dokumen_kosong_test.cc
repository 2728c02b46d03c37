// A document with nothing in it is refused, for every kind of the save contract, through the relay
// (mode "mysql5") and the web gateway stand-in (mode "web"): by its save before anything is sent,
// with the message the user sees (the sale's payment form never opens), and inside the request
// when its batch is built without the form's checks. Nothing is stored, the form keeps its reserved
// number, and no stock, balance, profit row or table moves. Every class of lib/ that derives from
// the contract has its cases here. A customer's opening receivable is not written through the sale
// form, whatever the form holds.
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>

#include "global/global.h"
#include "sale_fixture.h"
#include "screens/datamaster/ModalRoute/tambah_pelanggan.h"
#include "screens/transaksi/ChangeNotifier/tambah_hutang_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_mutasi_barang_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_pembelian_change_notifier.h"
#include "screens/transaksi/ModalRoute/buku_kas.h"
#include "support/simpan_dokumen.h"

namespace gatewaytest {
namespace {

namespace lp = layar_penjualan;

// Rice in the shop and at outlets C01 and C02; a table at C01; a second cash account, a cost
// type, a customer and a supplier who owe nothing.
const std::string kFixture =
    kBerasC01 +
    "insert into cabang (kode,nama) values ('C02','Timur');"
    "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values ('B1C02','B1','C02',5,0);"
    "insert into room (kode,jenis,tipe,nomor,lokasi_cabang) values ('C01_TABLE_1','TABLE','','1','C01');"
    "insert into kas (kode,nama,saldo) values ('K2','Laci',500000);"
    "insert into biaya (kode,nama) values ('LIS','Listrik');"
    "insert into pelanggan (kode,nama,saldo_piutang) values ('P1','Budi',0);"
    "insert into supplier (kode,nama,saldo_piutang) values ('S1','Sumber',0);";

// Everything a save of any kind writes or moves, as one text to compare before and after.
std::string semua() {
  return keadaan() +
         potret({"select kode,saldo_piutang from supplier order by kode",
                 "select kode,coalesce(no_faktur,''),coalesce(nama_pelanggan,'') from room order by kode",
                 "select count(*) from pembelian", "select count(*) from itempembelian", "select count(*) from hutang",
                 "select count(*) from itemhutang", "select count(*) from piutang", "select count(*) from itempiutang",
                 "select count(*) from mutasibarang", "select count(*) from itemmutasi", "select count(*) from mutasikas",
                 "select count(*) from pemasukan", "select count(*) from pengeluaran",
                 "select count(*) from faktur_terakhir", "select count(*) from nomor_tersimpan"});
}

// The reserved numbers of every series, as the forms hold them.
std::string reservasi() {
  return potret({"select kode from request order by kode", "select kode from request_faktur_penjualan order by kode"});
}

// A form opened on a document with nothing in it, as a user would leave it before pressing save.
struct Form {
  virtual ~Form() = default;
  virtual dokumen::Dokumen& dokumen() = 0;
  virtual const dokumen::Konteks& konteks() const = 0;
  // The save as the form runs it: "" once stored, else the message shown.
  virtual std::string simpan() { return vrtest::simpan_dokumen(dokumen(), konteks(), gateway_sender()); }
  // What the save sets after its checks, before it builds its batch.
  virtual void siapkan() {}
};

// The sale form: its save takes the payment (a cash sale paid exactly) between its checks and its
// batch; the message comes as "title: text".
struct FormJual : Form {
  FormJual(std::unique_ptr<TambahPenjualanChangeNotifier> m, bool checkout)
      : m(std::move(m)), checkout(checkout), d(*this->m, checkout, {"Budi", "", ""}, {}) {}
  // the header values the save sets once its checks passed (the time, the terms)
  void siapkan() override { siapkan_kepala(*m, {"Budi", "", ""}, "10:00:00"); }
  dokumen::Dokumen& dokumen() override { return d; }
  const dokumen::Konteks& konteks() const override { return m->konteks; }
  std::string simpan() override {
    std::optional<std::string> hasil;
    SimpanPenjualan s({[&](const std::string& judul, const std::string& pesan) { hasil = judul + ": " + pesan; },
                       [&](double, double, double, const std::string&, SimpanPembayaranOnline, auto done) {
                         dibayar = true;
                         done("<status>sukses</status><bayar>0</bayar><kembali>0</kembali><visa>UANG PAS</visa>");
                       },
                       [&](const std::string&) { hasil = "sukses"; }, [] {}});
    s.simpan(*m, checkout, {"Budi", "", ""});
    EXPECT_TRUE(vrtest::loop_until([&] { return hasil.has_value(); }, std::chrono::seconds(20)));
    return hasil.value_or("<no answer>");
  }
  std::unique_ptr<TambahPenjualanChangeNotifier> m;
  bool checkout;
  DokumenPenjualan d;
  bool dibayar = false;
};

template <class M>
struct FormDokumen : Form {
  explicit FormDokumen(std::unique_ptr<M> m) : m(std::move(m)) {}
  dokumen::Dokumen& dokumen() override { return *m; }
  const dokumen::Konteks& konteks() const override { return m->konteks; }
  std::unique_ptr<M> m;
};

// A cash-book dialog: its document is made of the record as the dialog holds it.
struct FormKas : Form {
  explicit FormKas(buku_kas::DokumenKas d) : d(std::move(d)) { k.operator_ = "kasir"; }
  dokumen::Dokumen& dokumen() override { return d; }
  const dokumen::Konteks& konteks() const override { return k; }
  buku_kas::DokumenKas d;
  dokumen::Konteks k = dokumen::Konteks::sekarang();
};

// The number a cash-book dialog reserves for `jenis`.
std::string nomor_kas(const buku_kas::Jenis& jenis) { return vrtest::nomor_dokumen(jenis.nomor_baru, gateway_sender()); }

template <class M, class... A>
std::unique_ptr<M> muat(A&&... a) {
  auto m = std::make_unique<M>(std::forward<A>(a)...);
  EXPECT_TRUE(vrtest::loop_until([&] { return !m->isLoading(); }, std::chrono::seconds(20)));
  return m;
}

// A sale of one kg of rice (on table C01_TABLE_1 when `meja`), stored through the form; its number.
std::string jual(bool meja) {
  auto m = buka_penjualan("[baru]");
  if (meja) m->kode_room = "C01_TABLE_1";
  lp::Layar l;
  pindai(*m, l, "111");
  EXPECT_EQ(simpan_penjualan(*m, {"Budi", "", ""}), "sukses");
  return m->penjualan.kode;
}

// Stored sale `kode` opened in the form (for its table when `meja`), every line deleted.
std::unique_ptr<TambahPenjualanChangeNotifier> tanpa_baris(const std::string& kode, bool meja) {
  auto m = buka_penjualan(kode);
  if (meja) m->kode_room = "C01_TABLE_1";
  lp::Layar l;
  while (!m->listitempenjualan.empty()) lp::hapus_baris(*m, l, 0);
  return m;
}

struct Kasus {
  const char* nama;
  const char* kelas;  // the class of lib/ whose save it drives
  bool web_saja;      // a table holds a sale only where tables are kept (mode "web")
  std::function<std::unique_ptr<Form>()> buka;
  std::string pesan;  // what the form says (a sale: with its title)
};

const std::vector<Kasus>& kasus() {
  static const std::vector<Kasus> k = {
      {"a new sale", "DokumenPenjualan", false,
       [] { return std::make_unique<FormJual>(buka_penjualan("[baru]"), false); },
       "Error: Belum ada barang yang dijual"},
      {"a stored sale edited down to no line", "DokumenPenjualan", false,
       [] { return std::make_unique<FormJual>(tanpa_baris(jual(false), false), false); },
       "Error: Belum ada barang yang dijual"},
      {"a sale parked on a table", "DokumenPenjualan", true,
       [] {
         auto m = buka_penjualan("[baru]");
         m->kode_room = "C01_TABLE_1";
         return std::make_unique<FormJual>(std::move(m), false);
       },
       "Error: Belum ada barang yang dijual"},
      {"a parked sale checked out with no line", "DokumenPenjualan", true,
       [] { return std::make_unique<FormJual>(tanpa_baris(jual(true), true), true); },
       "Error: Belum ada barang yang dijual"},
      {"a purchase", "TambahPembelianChangeNotifier", false,
       [] {
         auto m = muat<TambahPembelianChangeNotifier>();
         m->kode_kas = "KAS";
         return std::make_unique<FormDokumen<TambahPembelianChangeNotifier>>(std::move(m));
       },
       "Belum ada barang yang dibeli"},
      {"a stock transfer", "TambahMutasiBarangChangeNotifier", false,
       [] {
         auto m = muat<TambahMutasiBarangChangeNotifier>();
         Cabang c1, c2;
         c1.kode = "C01", c2.kode = m->konteks.web ? "C02" : "C01";
         m->pilih_cabang_dari(c1), m->pilih_cabang_ke(c2);
         m->pilih_dari("TOKO"), m->pilih_ke("GUDANG");
         return std::make_unique<FormDokumen<TambahMutasiBarangChangeNotifier>>(std::move(m));
       },
       "Belum ada barang yang akan dimutasi: ketik kode atau nama barang di baris bawah tabel lalu tekan Enter "
       "(atau Ctrl+F)"},
      {"a payment of no invoice", "TambahHutangChangeNotifier", false,
       [] {
         auto m = muat<TambahHutangChangeNotifier>("hutang", "[baru]");
         m->pilih_pihak({"S1", "Sumber", "", "", ""});
         return std::make_unique<FormDokumen<TambahHutangChangeNotifier>>(std::move(m));
       },
       "Belum ada faktur yang dibayar"},
      {"a receipt of no invoice", "TambahHutangChangeNotifier", false,
       [] {
         auto m = muat<TambahHutangChangeNotifier>("piutang", "[baru]");
         m->pilih_pihak({"P1", "Budi", "", "", ""});
         return std::make_unique<FormDokumen<TambahHutangChangeNotifier>>(std::move(m));
       },
       "Belum ada faktur yang diterima"},
      {"a cash transfer of no amount", "DokumenKas", false,
       [] {
         MutasiKas t;
         t.kode = nomor_kas(buku_kas::mutasikas()), t.tanggal = "2024-05-02", t.kredit = "KAS", t.debet = "K2";
         return std::make_unique<FormKas>(
             buku_kas::dokumen_kas(t, {true, "", t.kode}, baca_ketikan("Jumlah", "")));
       },
       "Jumlah belum diisi"},
      {"an income of no amount, its number and note typed with quotes and \";\"", "DokumenKas", false,
       [] {
         Pemasukan p;
         nomor_kas(buku_kas::pemasukan());
         p.kode = "PMS-'1\";--", p.tanggal = "2024-05-02", p.kode_kas = "KAS", p.keterangan = "bon 'A\"B' \\; -- #1";
         return std::make_unique<FormKas>(buku_kas::dokumen_kas(p, {true, "", ""}, baca_ketikan("Jumlah", "0")));
       },
       "Jumlah belum diisi"},
      {"an expense of no amount", "DokumenKas", false,
       [] {
         Pengeluaran p;
         p.kode = nomor_kas(buku_kas::pengeluaran()), p.tanggal = "2024-05-02", p.kode_kas = "KAS", p.kd_biaya = "LIS";
         return std::make_unique<FormKas>(buku_kas::dokumen_kas(p, {true, "", p.kode}, baca_ketikan("Jumlah", "")));
       },
       "Jumlah belum diisi"},
  };
  return k;
}

// The form's document sent as its save builds the batch, without the checks before it: the
// database's refusal as the save tells it ("" when it was stored).
std::string kirim_tanpa_periksa(Form& f) {
  f.siapkan();
  const sql::Batch b = dokumen::batch_simpan(f.dokumen(), f.konteks());
  std::optional<Reply> r;
  gateway_sender()(b.teks(), true, [&](const Reply& x) { r = x; });
  EXPECT_TRUE(vrtest::loop_until([&] { return r.has_value(); }, std::chrono::seconds(20)));
  if (!r || r->ok) return "";
  std::optional<std::string> pesan;
  dokumen::jelaskan_tolak(f.dokumen(), b, gateway_sender(), *r, [&](const std::string& p) { pesan = p; });
  EXPECT_TRUE(vrtest::loop_until([&] { return pesan.has_value(); }, std::chrono::seconds(20)));
  return pesan.value_or("<no answer>");
}

class DokumenKosong : public UjiModePenjualan {
 protected:
  DokumenKosong() : UjiModePenjualan(kFixture.c_str()) {}
};

TEST_P(DokumenKosong, EveryKindIsRefusedBeforeTheRequestAndInsideIt) {
  for (const Kasus& k : kasus()) {
    if (k.web_saja && !web()) continue;
    SCOPED_TRACE(k.nama);
    std::unique_ptr<Form> f = k.buka();
    const std::string sebelum = semua(), nomor = reservasi();

    // the form's save: refused with its message, nothing sent
    EXPECT_EQ(f->simpan(), k.pesan);
    if (auto* j = dynamic_cast<FormJual*>(f.get())) {
      EXPECT_FALSE(j->dibayar);
    }
    EXPECT_EQ(semua(), sebelum);
    EXPECT_EQ(reservasi(), nomor);

    // the same document's batch sent as it is built, without the form's checks: the database
    // refuses it whole, told as the form tells it
    EXPECT_EQ(kirim_tanpa_periksa(*f), k.pesan.substr(k.pesan.rfind("Error: ", 0) == 0 ? 7 : 0) +
                                           "\r\nTidak ada yang disimpan");
    EXPECT_EQ(semua(), sebelum);
    EXPECT_EQ(reservasi(), nomor);
  }
}

// The customer editor books a new customer's opening receivable as a sale of no lines due in -1
// days. Opened from the sales list, the sale form refuses to write it, saying what it is, whether
// it is left as it came or given a line; its batch built without the checks is refused too.
TEST_P(DokumenKosong, AnOpeningReceivableIsNotWrittenThroughTheSaleForm) {
  Pelanggan p;
  p.kode = "P2", p.nama = "Ani", p.saldo_piutang = 850000.5;
  ASSERT_EQ(send(batch_simpan_pelanggan(p, {true, "", false, false, tanggal_sekarang(), "10:00:00", "kasir",
                                            web() ? "C01" : ""})
                     .teks(),
                 true),
            "OK");
  const std::string sebelum = semua() + potret({"select * from penjualan"});
  const std::string pesan =
      "Penjualan papP2 adalah saldo piutang awal pelanggan (diisi di Master > Pelanggan), bukan penjualan barang, jadi "
      "tidak dapat diubah di form penjualan. Pembayarannya dicatat di Transaksi > Terima Piutang";
  for (bool dengan_baris : {false, true}) {
    SCOPED_TRACE(dengan_baris);
    FormJual f(buka_penjualan("papP2"), false);
    if (dengan_baris) {
      lp::Layar l;
      pindai(*f.m, l, "111");
      f.m->penjualan.kode_kas = "KAS";
    }
    EXPECT_EQ(f.simpan(), "Error: " + pesan);
    EXPECT_FALSE(f.dibayar);
    EXPECT_EQ(semua() + potret({"select * from penjualan"}), sebelum);
    // its batch built without the checks, once the save set the header (a cash sale now)
    EXPECT_EQ(kirim_tanpa_periksa(f), pesan + "\r\nTidak ada yang disimpan");
    EXPECT_EQ(semua() + potret({"select * from penjualan"}), sebelum);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, DokumenKosong, ::testing::Values("mysql5", "web"));

// Every class of lib/ that is a document of the save contract has its cases above: a new kind
// without them fails here, naming it.
TEST(DokumenKosongSemua, EveryDocumentKindOfTheProgramHasItsCases) {
  std::set<std::string> di_lib, di_sini;
  const std::regex turunan(R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+(?:dokumen::)?Dokumen\b)");
  for (const auto& e : std::filesystem::recursive_directory_iterator(vrtest::source_dir() + "/lib")) {
    if (e.path().extension() != ".h" && e.path().extension() != ".cc") continue;
    std::ifstream f(e.path());
    const std::string isi((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    for (std::sregex_iterator i(isi.begin(), isi.end(), turunan), end; i != end; ++i) di_lib.insert((*i)[1]);
  }
  for (const Kasus& k : kasus()) di_sini.insert(k.kelas);
  EXPECT_EQ(di_lib, di_sini);
  EXPECT_GE(di_lib.size(), 5u);
}

}  // namespace
}  // namespace gatewaytest
