// A save whose answer was lost, made real in mode "mysql5" (the relay) and mode "web" (the web
// gateway stand-in): the database server's answer to the COMMIT swallowed and its connection cut
// (as when the server dies right after committing), the workstation's connection cut after the
// request went out, the request dropped before it arrived, a lock held past a short client
// time-out. The form says the outcome is unknown; its next save finds out, says the document
// saved when it is stored whole and changes nothing more, or sends it when it is not. Never a
// "Duplicate entry", never a document twice, for every document and for edits.
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

#include "gateway_fixture.h"
#include "global/balasan_query.h"
#include "global/config.h"
#include "global/global.h"
#include "global/login_values.h"
#include "relay_fixture.h"
#include "sale_fixture.h"
#include "screens/transaksi/ChangeNotifier/tambah_hutang_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_mutasi_barang_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_pembelian_change_notifier.h"
#include "screens/transaksi/ModalRoute/buku_kas.h"
#include "screens/dataroom/tambah_room.h"
#include "screens/transaksi/dokumen.h"
#include "support/proksi.h"

namespace gatewaytest {
namespace {

using namespace std::chrono_literals;

const char* kFixture =
    "insert into cabang (kode,nama) values ('C01','Pusat'),('C02','Timur');"
    "insert into barang (kode,kode_barcode,nama,satuan,hpp,harga_toko,toko,gudang,sn,stok_by_ukuran_warna) values "
    "('B1','111','Beras','PCS',1000,1500,100,100,'False','False');"
    "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values ('B1C01','B1','C01',100,100);"
    "insert into supplier (kode,nama,saldo_piutang) values ('S1','Sumber',50000);"
    "insert into pelanggan (kode,nama,saldo_piutang) values ('P1','Ani',50000);"
    "insert into pembelian (kode,tanggal,supplier,jumlah,hutang,lunas,jt) values "
    "('PB','2026-05-01','S1',50000,50000,'False',30);"
    "insert into penjualan (kode,tanggal,pelanggan,jumlah,piutang,lunas,jt,kode_kas) values "
    "('PJ','2026-05-01','P1',50000,50000,'False',30,'KAS');"
    "insert into pemasukan (kode,tanggal,kode_kas,jumlah) values ('PMS-LAMA','2026-05-01','KAS',100);"
    "update kas set saldo=100 where kode='KAS';";

// Every figure and row count the documents move, as one text to compare.
std::string keadaan() {
  std::string out;
  for (const char* sql :
       {"select kode,toko,gudang from barang", "select kd_barang,kd_cabang,toko,gudang from stok_di_cabang order by 1,2",
        "select kode,saldo from kas order by kode", "select saldo_piutang from supplier", "select saldo_piutang from pelanggan",
        "select kode,jumlah,hutang from pembelian order by kode", "select kode,jumlah,piutang from penjualan order by kode",
        "select kode,jumlah from pemasukan order by kode", "select count(*) from itempenjualan",
        "select count(*) from labarugi", "select count(*) from itempembelian", "select count(*) from hutang",
        "select count(*) from itemhutang", "select count(*) from piutang", "select count(*) from itempiutang",
        "select count(*) from mutasibarang", "select count(*) from itemmutasi", "select count(*) from request",
        "select count(*) from request_faktur_penjualan"})
    for (const auto& row : vrtest::query_sql(sql)) {
      for (const auto& c : row) out += c + "|";
      out += "\n";
    }
  return out;
}

// A document filled as its form fills it, ready to save; `pemilik` keeps its form state alive.
struct Isi {
  std::shared_ptr<void> pemilik;
  dokumen::Dokumen* d = nullptr;
  dokumen::Konteks k;
};

template <class T>
void tunggu_muat(T& m) {
  ASSERT_TRUE(vrtest::loop_until([&] { return !m.isLoading(); }, 20s));
}

Barang beras() {
  Barang b;
  b.kode = "B1", b.nama = "Beras", b.satuan = "PCS", b.hpp = 1000, b.harga_toko = 1500, b.toko = 100, b.gudang = 100;
  return b;
}

Isi pembelian() {
  auto m = std::make_shared<TambahPembelianChangeNotifier>();
  tunggu_muat(*m);
  m->tambah_barang(beras());
  m->pembayaran = "Cash";
  m->kode_kas = "KAS";
  m->kalkulasikan();
  return {m, m.get(), m->konteks};
}

Isi bayar(const char* mode) {
  auto m = std::make_shared<TambahHutangChangeNotifier>(mode, "[baru]");
  tunggu_muat(*m);
  if (m->mode_hutang()) {
    m->pilih_pihak({"S1", "Sumber", "", "", ""});
    Pembelian p;
    p.kode = "PB", p.tanggal = "2026-05-01", p.hutang = 50000;
    m->input_ke_itemhutang(p);
  } else {
    m->pilih_pihak({"P1", "Ani", "", "", ""});
    Penjualan p;
    p.kode = "PJ", p.tanggal = "2026-05-01", p.piutang = 50000;
    m->input_ke_itempiutang(p);
  }
  EXPECT_EQ(m->ganti_jumlah(0, "1000"), "");
  m->kode_kas = "KAS";
  return {m, m.get(), m->konteks};
}

Isi mutasi() {
  auto m = std::make_shared<TambahMutasiBarangChangeNotifier>();
  tunggu_muat(*m);
  m->konteks.dual_stok = true;
  Cabang c01, c02;
  c01.kode = "C01", c02.kode = "C02";
  if (m->konteks.web) m->pilih_cabang_dari(c01);
  m->pilih_dari("TOKO");
  if (m->konteks.web) m->pilih_cabang_ke(c02);
  m->pilih_ke("GUDANG");
  m->tambah_barang(beras());
  EXPECT_EQ(m->ganti_qty(0, "3"), "");
  return {m, m.get(), m->konteks};
}

// A new sale of two of B1, or the stored sale `kode` opened for an edit that makes it three; sent by
// `jasakirim` when that is given; on a form opened for table `meja` (mode "web"), `checkout`: its
// "Checkout".
Isi penjualan(const std::string& kode = "[baru]", const std::string& jasakirim = "", const std::string& meja = "",
              bool checkout = false) {
  struct Jual {
    std::unique_ptr<TambahPenjualanChangeNotifier> m;
    std::unique_ptr<DokumenPenjualan> d;
  };
  auto j = std::make_shared<Jual>();
  j->m = buka_penjualan(kode);
  TambahPenjualanChangeNotifier& m = *j->m;
  if (kode == "[baru]") {
    layar_penjualan::Layar l;
    pindai(m, l, "111");
  }
  m.listitempenjualan.at(0).qty = kode == "[baru]" ? 2 : 3;
  m.penjualan.kode_kas = "KAS";
  m.penjualan.jasakirim = jasakirim;
  m.kode_room = meja;
  m.kalkulasikan(0);
  siapkan_kepala(m, {}, "10:00:00");
  const std::string jumlah = double_to_string_english(m.penjualan.jumlah);
  j->d = std::make_unique<DokumenPenjualan>(m, checkout, IsianLayarPenjualan{}, NilaiPembayaran{"UANG PAS", "", jumlah, "0"});
  return {j, j->d.get(), m.konteks};
}

// Income of 700 into KAS under a number of its own; or, for an edit, the stored "PMS-LAMA" (opened
// with its fingerprint, as its list hands it over) renamed to "PMS-BARU" with 300.
Isi pemasukan(bool edit) {
  std::string kode = "PMS-BARU";
  if (!edit) {
    std::optional<Reply> reply;
    sendtoServer(query_envelope("SELECT KODE PEMASUKAN BARU", "kode_baru"), false, [&](const Reply& r) { reply = r; });
    EXPECT_TRUE(vrtest::loop_until([&] { return reply.has_value(); }, 20s));
    kode = BalasanQuery(reply.value_or(Reply{})).sel_pertama("kode_baru");
  }
  auto d = std::make_shared<buku_kas::DokumenKas>(
      buku_kas::pemasukan(),
      buku_kas::Simpan{!edit, edit ? "PMS-LAMA" : "", edit ? "" : kode,
                       edit ? vrtest::query_value(sidik::perintah_baca(buku_kas::rekam(buku_kas::pemasukan()), "PMS-LAMA"))
                            : ""},
      buku_kas::DokumenKas::Isi{kode, "2026-05-02", "catatan", {{"kode_kas", "Kas", "KAS"}}, AngkaKetikan{edit ? 300.0 : 700.0, ""}});
  return {d, d.get(), dokumen::Konteks::sekarang()};
}

// Where a press's connection goes: right after the statement holding `sesudah` ("": the commit).
struct Putus {
  const char* nama;
  const char* sesudah;
};

class SimpanHilang : public GatewayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  bool web() const { return std::string(GetParam()) == "web"; }

  void SetUp() override {
    // the workstation's database connection (the relay's, or the stand-in's) goes through the proxy
    proksi_db = std::make_unique<vrtest::Proksi>(vrtest::db_port());
    const char* env = std::getenv("VR_MYSQL_PORT");
    port_mysql = env ? env : "";
    if (web())
      standin_args = {"--db-port", std::to_string(proksi_db->port())};
    else
      setenv("VR_MYSQL_PORT", std::to_string(proksi_db->port()).c_str(), 1);
    start(GetParam(), kFixture);
    kode_cabang = web() ? "C01" : "";
    stok_boleh_minus = false;
    proteksi_harga_jual = "Non Aktiv";
    deteksi_ongkir_otomatis = false;
  }
  void TearDown() override {
    kode_cabang = "";
    request_timeout = timeout;
    GatewayTest::TearDown();
    setenv("VR_MYSQL_PORT", port_mysql.c_str(), 1);
  }

  // One press of "Simpan": "" once saved, else the message shown.
  static std::string tekan(dokumen::Penyimpan& p, Isi& isi) {
    std::optional<std::string> pesan;
    p.simpan(*isi.d, isi.k, gateway_sender(), [&](const std::string& s) { pesan = s; });
    EXPECT_TRUE(vrtest::loop_until([&] { return pesan.has_value(); }, 30s));
    return pesan.value_or("<no answer>");
  }

  // The first press loses its answer (after `putus` arms the cut), the second finds the document
  // stored and changes nothing.
  void hilang_lalu_tersimpan(Isi isi, const std::function<void()>& putus) {
    const std::string sebelum = keadaan();
    dokumen::Penyimpan p;
    putus();
    const std::string pertama = tekan(p, isi);
    EXPECT_TRUE(p.belum_diketahui()) << pertama;
    EXPECT_NE(pertama.find("Belum diketahui apakah"), std::string::npos) << pertama;
    const std::string tersimpan = keadaan();
    EXPECT_NE(tersimpan, sebelum);  // the database took it
    EXPECT_EQ(tekan(p, isi), "");
    EXPECT_FALSE(p.belum_diketahui());
    EXPECT_EQ(keadaan(), tersimpan);  // and once only
  }

  // One press whose connection goes right after the statement holding `sesudah` ("": after the
  // commit): undone whole (`tersimpan` reads as before) and said so, or its outcome unknown. What
  // the form said.
  std::string tekan_terputus(dokumen::Penyimpan& p, Isi& isi, const char* sesudah,
                             const std::function<std::string()>& tersimpan) {
    const std::string sebelum = tersimpan();
    const int putus = proksi_db->putus();
    if (*sesudah)
      proksi_db->putus_sesudah(sesudah);
    else
      proksi_db->putus_sesudah_commit();
    const std::string pertama = tekan(p, isi);
    EXPECT_EQ(proksi_db->putus(), putus + 1);
    if (*sesudah) {
      EXPECT_EQ(tersimpan(), sebelum);  // undone whole
      // Cut before the statements that go out with the commit: told as not stored; with them,
      // whether the server got to the commit nobody here can tell.
      EXPECT_TRUE(pertama.find("terputus") != std::string::npos || p.belum_diketahui()) << pertama;
    } else {
      EXPECT_TRUE(p.belum_diketahui()) << pertama;
    }
    return pertama;
  }

  std::unique_ptr<vrtest::Proksi> proksi_db;
  std::string port_mysql;
  int timeout = request_timeout;
};

// Every document, new and edited, whose server went away right after committing it.
TEST_P(SimpanHilang, EveryDocumentCommittedWithoutAnswerIsFoundStoredOnTheNextPress) {
  struct Kasus {
    const char* nama;
    std::function<Isi()> isi;
  };
  const std::vector<Kasus> kasus = {
      {"penjualan", [] { return penjualan(); }},
      {"pembelian", pembelian},
      {"bayar hutang", [] { return bayar("hutang"); }},
      {"terima piutang", [] { return bayar("piutang"); }},
      {"mutasi barang", mutasi},
      {"pemasukan", [] { return pemasukan(false); }},
      {"pemasukan diubah nomornya", [] { return pemasukan(true); }},
  };
  for (const Kasus& k : kasus) {
    SCOPED_TRACE(k.nama);
    const int putus = proksi_db->putus();
    hilang_lalu_tersimpan(k.isi(), [this] { proksi_db->putus_sesudah_commit(); });
    EXPECT_EQ(proksi_db->putus(), putus + 1);
  }
  // a sale edited (its number kept) is sent once more, which stores the same again
  Isi asli = penjualan();
  dokumen::Penyimpan p0;
  ASSERT_EQ(tekan(p0, asli), "");
  const std::string kode = static_cast<DokumenPenjualan*>(asli.d)->tanda().value_or(dokumen::Tanda{}).kode;
  Isi edit = penjualan(kode);
  dokumen::Penyimpan p;
  proksi_db->putus_sesudah_commit();
  const std::string pertama = tekan(p, edit);
  EXPECT_NE(pertama.find("Belum diketahui apakah perubahan tersimpan"), std::string::npos) << pertama;
  const std::string tersimpan = keadaan();
  // the cost changed meanwhile: the edit stored already keeps the cost it stored for its lines
  vrtest::exec_sql("update barang set hpp=1100 where kode='B1'");
  EXPECT_EQ(tekan(p, edit), "");
  EXPECT_EQ(keadaan(), tersimpan);
  EXPECT_EQ(vrtest::query_sql("select qty,modal from itempenjualan where kode='" + kode + "'"),
            (vrtest::Rows{{"3.00", "3000.00"}}));

  // committed without answer, then changed on another workstation: sent again, it stores nothing
  Isi lagi = penjualan(kode);
  dokumen::Penyimpan p2;
  proksi_db->putus_sesudah_commit();
  EXPECT_NE(tekan(p2, lagi).find("Belum diketahui apakah perubahan tersimpan"), std::string::npos);
  vrtest::exec_sql("update penjualan set no_resi='RESI-9' where kode='" + kode + "'");
  const std::string diubah = keadaan();
  const std::string pesan = tekan(p2, lagi);
  EXPECT_NE(pesan.find("Penjualan " + kode + " sudah diubah di komputer lain"), std::string::npos) << pesan;
  EXPECT_EQ(keadaan(), diubah);
  EXPECT_EQ(vrtest::query_value("select no_resi from penjualan where kode='" + kode + "'"), "RESI-9");
}

// The workstation's own connection cut after the request went out; and a request dropped before it
// arrived, which the next press then sends.
TEST_P(SimpanHilang, ConnectionCutBeforeOrAfterTheRequestArrived) {
  vrtest::Proksi depan(web() ? env_port("VR_TEST_GATEWAY_PORT") : vr::relay::relay_port());
  const std::string relay_port = std::to_string(vr::relay::relay_port());
  if (web())
    web_url = "http://127.0.0.1:" + std::to_string(depan.port());
  else
    setenv("VR_RELAY_PORT", std::to_string(depan.port()).c_str(), 1);

  hilang_lalu_tersimpan(pembelian(), [&] { depan.putus_jawaban(); });

  Isi isi = pemasukan(false);
  const std::string sebelum = keadaan();
  dokumen::Penyimpan p;
  depan.putus_permintaan();
  EXPECT_NE(tekan(p, isi).find("Belum diketahui apakah"), std::string::npos);
  EXPECT_EQ(keadaan(), sebelum);  // nothing arrived
  EXPECT_EQ(tekan(p, isi), "");
  EXPECT_EQ(vrtest::query_value("select count(*) from pemasukan"), "2");
  // 100, less the purchase's 1,000, plus the income's 700
  EXPECT_EQ(vrtest::query_value("select saldo from kas where kode='KAS'"), "-200.00");
  EXPECT_EQ(depan.putus(), 2);
  if (!web()) setenv("VR_RELAY_PORT", relay_port.c_str(), 1);
}

// Another workstation holds the cash account's row past the client's time-out: the save, which
// waits for it, goes through once the row is free, and the next press finds it there.
TEST_P(SimpanHilang, LockHeldPastAShortClientTimeOut) {
  auto holder = vr::relay::MysqlConnection::create(
      vr::relay::Variant::Mysql5,
      {"127.0.0.1", static_cast<unsigned>(vrtest::db_port()), vrtest::program_user(), vrtest::program_password(), "toko_1_3"});
  std::string error = "?";
  holder->open([&](const std::string& e) { error = e; });
  ASSERT_TRUE(vrtest::loop_until([&] { return error != "?"; }, 20s));
  ASSERT_EQ(error, "");
  relaytest::hold(holder, "START TRANSACTION");
  relaytest::hold(holder, "select saldo from kas where kode='KAS' for update");

  Isi isi = pemasukan(false);
  request_timeout = 1;
  dokumen::Penyimpan p;
  const std::string pertama = tekan(p, isi);
  EXPECT_NE(pertama.find("Belum diketahui apakah"), std::string::npos) << pertama;
  EXPECT_NE(pertama.find("tidak menjawab dalam 1 detik"), std::string::npos) << pertama;
  relaytest::hold(holder, "COMMIT");
  ASSERT_TRUE(vrtest::loop_until([] { return vrtest::query_value("select count(*) from pemasukan") == "2"; }, 20s));
  request_timeout = timeout;
  EXPECT_EQ(tekan(p, isi), "");
  EXPECT_EQ(vrtest::query_value("select count(*) from pemasukan"), "2");
  EXPECT_EQ(vrtest::query_value("select saldo from kas where kode='KAS'"), "800.00");
}

// A sale naming a courier (in mode "web" also its branch) whose connection to the database goes
// right after one of the statements that read what it names, before its commit: the database
// undoes it, and the form says the save did not come through or, where that statement went out
// with the commit, that the outcome is unknown; or right after its commit: the form says the
// outcome is unknown. Either way the next press stores it once, courier as named.
TEST_P(SimpanHilang, ASaleCutBetweenTheChecksOfWhatItNamesAndItsCommitIsStoredOnce) {
  vrtest::exec_sql("insert into pengiriman (kode) values ('J\\'N;E')");
  const Putus kasus[] = {
      {"after the shared read of the courier and the cashier", "select 1 from pengiriman where"},
      {"after the cash account moved, which checks it is there", "update kas right join"},
      {"after the read of what its lines cost", "into @vr_modal_0"},
      {"after the commit", ""},
  };
  int disimpan = 0;
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.nama);
    Isi isi = penjualan("[baru]", "J'N;E");
    const std::string K = static_cast<DokumenPenjualan*>(isi.d)->tanda().value_or(dokumen::Tanda{}).kode;
    dokumen::Penyimpan p;
    const std::string pertama = tekan_terputus(p, isi, k.sesudah, keadaan);
    if (!*k.sesudah) {
      EXPECT_NE(pertama.find("Belum diketahui apakah " + K + " tersimpan"), std::string::npos) << pertama;
    }
    EXPECT_EQ(tekan(p, isi), "");
    ++disimpan;
    EXPECT_EQ(vrtest::query_sql("select jasakirim,lokasi_cabang,jumlah from penjualan where kode='" + K + "'"),
              (vrtest::Rows{{"J'N;E", web() ? "C01" : "", "3000.00"}}));
    EXPECT_EQ(vrtest::query_value("select concat(count(*),' ',sum(modal)) from itempenjualan where kode='" + K + "'"),
              "1 2000.00");
    EXPECT_EQ(vrtest::query_value("select saldo from kas where kode='KAS'"), std::to_string(100 + 3000 * disimpan) + ".00");
    EXPECT_EQ(vrtest::query_value("select toko from barang"), std::to_string(100 - 2 * disimpan) + ".00");
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, SimpanHilang, ::testing::Values("mysql5", "web"));

// Where a sale marks its table (mode "web").
class SimpanHilangMeja : public SimpanHilang {};

// The checkout of sale A, whose table 1 the table editor renumbered 10 after the form took the
// table's code: the connection goes right after the statement that finds A's table, or after the
// one that frees it, before the commit: undone whole, the table still holding A; or after the
// commit: the outcome unknown. The next press frees table 10 and stores the sale once.
TEST_P(SimpanHilangMeja, ACheckoutCutBeforeOrAfterItsCommitFreesTheRenumberedTableOnce) {
  const Putus kasus[] = {
      {"after the table is found by the sale", "into @vr_meja_penjualan from room"},
      {"after the table is freed", "where kode=@vr_meja_penjualan and"},
      {"after the commit", ""},
  };
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.nama);
    vrtest::exec_sql("delete from room;insert into room (kode,jenis,tipe,nomor,lokasi_cabang) values "
                     "('C01_TABLE_1','TABLE','','1','C01')");
    // A parked on table 1
    std::string A;
    {
      Isi isi = penjualan("[baru]", "", "C01_TABLE_1");
      A = static_cast<DokumenPenjualan*>(isi.d)->tanda().value_or(dokumen::Tanda{}).kode;
      dokumen::Penyimpan p;
      ASSERT_EQ(tekan(p, isi), "");
    }
    Isi isi = penjualan(A, "", "C01_TABLE_1", true);
    Room r;
    r.kode = "C01_TABLE_1", r.jenis = "TABLE", r.nomor = "1", r.lokasi_cabang = "C01";
    const SimpanRoom ganti = siapkan_simpan_room(r, {"TABLE", "", false, "10", ""}, false, r.kode, "C01");
    std::optional<std::string> diganti;
    sidik::kirim_batch(gateway_sender(),
                       batch_simpan_room(ganti, false, r.kode,
                                         vrtest::query_value(sidik::perintah_baca(rekam_room(), r.kode)), false),
                       [&](const std::string& pesan) { diganti = pesan; });
    ASSERT_TRUE(vrtest::loop_until([&] { return diganti.has_value(); }, 20s));
    ASSERT_EQ(*diganti, "");
    ASSERT_EQ(vrtest::query_sql("select kode,no_faktur from room"), (vrtest::Rows{{"C01_TABLE_10", A}}));
    dokumen::Penyimpan p;
    tekan_terputus(p, isi, k.sesudah, [] { return keadaan() + potret({"select kode,no_faktur from room"}); });
    EXPECT_EQ(tekan(p, isi), "");
    EXPECT_EQ(vrtest::query_sql("select kode,no_faktur from room"), (vrtest::Rows{{"C01_TABLE_10", ""}}));
    EXPECT_EQ(vrtest::query_value("select count(*) from penjualan where kode='" + A + "'"), "1");
    EXPECT_EQ(vrtest::query_value("select count(*) from itempenjualan where kode='" + A + "'"), "1");
  }
}

INSTANTIATE_TEST_SUITE_P(Web, SimpanHilangMeja, ::testing::Values("web"));

}  // namespace
}  // namespace gatewaytest
