// The master editors' saves when a document moved the record's balance after the editor loaded
// it: what the sale, purchase or payment booked stays booked, whatever the edit saves, and a
// balance counted and typed in the cash-account editor is stored only over the balance the editor
// showed, through the relay (mode "mysql5") and the web gateway stand-in (mode "web"), also with
// two workstations at once and with the database connection cut in the middle of the save.
#include <functional>
#include <optional>

#include "gateway_fixture.h"
#include "global/global.h"
#include "global/pergerakan.h"
#include "global/sidik.h"
#include "relay_fixture.h"
#include "support/proksi.h"
#include "screens/datamaster/ModalRoute/tambah_kas.h"
#include "screens/datamaster/ModalRoute/tambah_pelanggan.h"
#include "screens/datamaster/ModalRoute/tambah_supplier.h"

namespace gatewaytest {
namespace {

const char* kFixture =
    "insert into kas (kode,nama,saldo,default_toko) values ('K1','KAS TOKO',500000,'True');"
    "insert into supplier (kode,nama,saldo_piutang,saldo_deposit) values ('S1','Sumber Jaya',100000,5000);"
    "insert into pelanggan (kode,nama,saldo_piutang,saldo_tabungan,max_piutang) values "
    "('P1','Toko Sinar',200000,30000,1000000);";

// The balances of the fixture's records (and any record a case adds), one line each.
std::string saldo() {
  return potret({"select kode,nama,saldo from kas order by kode",
                 "select kode,nama,saldo_piutang,saldo_deposit from supplier order by kode",
                 "select kode,nama,saldo_piutang,saldo_tabungan,max_piutang from pelanggan order by kode"},
                " ", "| ");
}

class SaldoMaster : public GatewayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override { start(GetParam(), kFixture); }
};

TEST_P(SaldoMaster, ADocumentBookedWhileTheEditorIsOpenStaysBooked) {
  // The records as the lists loaded them, before the documents below were booked.
  Kas kas;
  kas.kode = "K1", kas.nama = "KAS TOKO", kas.saldo = 500000, kas.default_toko = true;
  Supplier sup;
  sup.kode = "S1", sup.nama = "Sumber Jaya", sup.saldo_piutang = 100000, sup.saldo_deposit = 5000;
  Pelanggan pel;
  pel.kode = "P1", pel.nama = "Toko Sinar", pel.saldo_piutang = 200000, pel.saldo_tabungan = 30000,
  pel.max_piutang = 1000000;

  struct Kasus {
    const char* nama;
    std::function<void(pergerakan::Perintah&)> dokumen;  // booked on another workstation meanwhile
    std::function<std::string()> simpan;                // the editor's batch
    const char* sesudah;
  } kasus[] = {
      {"the cash account renamed after a cash sale", [](auto& b) { pergerakan::kas_masuk(b, "K1", 17500); },
       [&] {
         Kas k = kas;
         k.nama = "KAS UTAMA";
         return batch_simpan_kas(k, false, "K1", kas.saldo).teks();
       },
       "K1 KAS UTAMA 517500.00 | S1 Sumber Jaya 100000.00 5000.00 | P1 Toko Sinar 200000.00 30000.00 1000000.00 | "},
      {"a new account opens with the balance typed", [](auto& b) { pergerakan::kas_keluar(b, "K1", 2500); },
       [] {
         Kas k;
         k.kode = "K2", k.nama = "BANK", k.saldo = 250000;
         return batch_simpan_kas(k, true, "", 0).teks();
       },
       "K1 KAS TOKO 497500.00 | K2 BANK 250000.00 | S1 Sumber Jaya 100000.00 5000.00 | "
       "P1 Toko Sinar 200000.00 30000.00 1000000.00 | "},
      {"the supplier renamed after a purchase on credit", [](auto& b) { pergerakan::hutang_naik(b, "S1", 75000); },
       [&] {
         Supplier s = sup;
         s.nama = "Sumber Jaya 'Baru'";
         s.saldo_piutang = s.saldo_deposit = 0;  // whatever the form held, an edit does not write them
         return batch_simpan_supplier(s, false, "S1", "2026-01-02", "kasir").teks();
       },
       "K1 KAS TOKO 500000.00 | S1 Sumber Jaya 'Baru' 175000.00 5000.00 | "
       "P1 Toko Sinar 200000.00 30000.00 1000000.00 | "},
      {"the customer's limit raised after a sale on credit", [](auto& b) { pergerakan::piutang_naik(b, "P1", 40000); },
       [&] {
         Pelanggan p = pel;
         p.max_piutang = 1500000;  // a limit the shop sets, written as typed
         p.saldo_piutang = p.saldo_tabungan = 0;
         OpsiSimpanPelanggan o;
         o.baru = false, o.kode_lama = "P1";
         return batch_simpan_pelanggan(p, o).teks();
       },
       "K1 KAS TOKO 500000.00 | S1 Sumber Jaya 100000.00 5000.00 | P1 Toko Sinar 240000.00 30000.00 1500000.00 | "},
  };
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.nama);
    vrtest::exec_sql("delete from kas where kode<>'K1';update kas set nama='KAS TOKO',saldo=500000 where kode='K1';"
                     "update supplier set nama='Sumber Jaya',saldo_piutang=100000,saldo_deposit=5000;"
                     "update pelanggan set saldo_piutang=200000,max_piutang=1000000");
    pergerakan::Perintah dokumen;
    k.dokumen(dokumen);
    ASSERT_EQ(send(dokumen.teks(), true), "OK");
    ASSERT_EQ(send(k.simpan(), true), "OK");
    EXPECT_EQ(saldo(), k.sesudah);
  }
}

// ---- the cash-account editor's typed balance ------------------------------------------------------

// K1 as the cash list showed it to the editor: 500,000.
Kas kas_dimuat() {
  Kas k;
  k.kode = "K1", k.nama = "KAS TOKO", k.saldo = 500000, k.default_toko = true;
  return k;
}

// The cash editor's save of K1 counted at `saldo` (named `nama`), as the editor sends it, through
// `kirim`: "" once stored, else the message the editor shows.
std::string simpan_kas(const EditorSender& kirim, double saldo, bool lagi = false, const std::string& nama = "KAS TOKO") {
  Kas k = kas_dimuat();
  k.nama = nama;
  k.saldo = saldo;
  std::optional<std::string> pesan;
  sidik::kirim_batch(kirim, batch_simpan_kas(k, false, "K1", kas_dimuat().saldo, lagi),
                     [&](const std::string& p) { pesan = p; });
  EXPECT_TRUE(vrtest::loop_until([&] { return pesan.has_value(); }, std::chrono::seconds(20)));
  return pesan.value_or("<no answer>");
}

std::string pesan_saldo_berubah() {
  return "Saldo Kas K1 sudah berubah sejak form ini menampilkannya (" + double_to_string_formatted_nol(500000) +
         "): ada transaksi yang masuk ke kas ini\r\nTidak ada yang disimpan";
}

std::optional<double> saldo_tersimpan() {
  std::optional<std::optional<double>> s;
  baca_saldo_kas(gateway_sender(), "K1", [&](std::optional<double> x) { s = x; });
  EXPECT_TRUE(vrtest::loop_until([&] { return s.has_value(); }, std::chrono::seconds(20)));
  return s.value_or(std::nullopt);
}

// The editor showed 500,000; the cashier counts the drawer and types what is there.
TEST_P(SaldoMaster, ACountedBalanceIsStoredOnlyOverTheBalanceTheEditorShowed) {
  const std::string berubah = pesan_saldo_berubah();
  struct Kasus {
    const char* nama;
    const char* meanwhile;  // booked on another workstation after the editor showed the balance
    double diketik;
    bool lagi;              // sent again after the answer to the same save was lost
    std::string nama_kas;   // as typed in "Nama Kas"
    std::string pesan;      // "" stored; "*" refused by the database itself
    const char* sesudah;
  } kasus[] = {
      {"nothing booked meanwhile", "", 590000, false, "KAS TOKO", "", "K1 KAS TOKO 590000.00"},
      {"a cash sale of 100,000 booked meanwhile", "update kas set saldo=saldo+(100000) where kode='K1'", 590000, false,
       "KAS TOKO", berubah, "K1 KAS TOKO 600000.00"},
      {"a cash purchase of 0.5 booked meanwhile", "update kas set saldo=saldo-(0.5) where kode='K1'", 500000.5, false,
       "KAS TOKO", berubah, "K1 KAS TOKO 499999.50"},
      {"sent again, the lost save stored", "update kas set saldo=590000 where kode='K1'", 590000, true, "KAS TOKO", "",
       "K1 KAS TOKO 590000.00"},
      {"sent again, the lost save not stored", "", 590000, true, "KAS TOKO", "", "K1 KAS TOKO 590000.00"},
      {"sent again, a sale booked meanwhile", "update kas set saldo=saldo+(100000) where kode='K1'", 590000, true,
       "KAS TOKO", berubah, "K1 KAS TOKO 600000.00"},
      {"left alone and renamed after the sale", "update kas set saldo=saldo+(100000) where kode='K1'", 500000, false,
       "KAS 'UTAMA'; -- \\", "", "K1 KAS 'UTAMA'; -- \\ 600000.00"},
      {"a name of 1 MB with the count", "", 590000, false, std::string(1 << 20, 'x'), "*", "K1 KAS TOKO 500000.00"},
  };
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.nama);
    vrtest::exec_sql("update kas set nama='KAS TOKO',saldo=500000 where kode='K1'");
    if (*k.meanwhile) vrtest::exec_sql(k.meanwhile);
    const std::string sebelum = saldo();
    const std::string pesan = simpan_kas(gateway_sender(), k.diketik, k.lagi, k.nama_kas);
    if (k.pesan == "*") {
      EXPECT_NE(pesan, "");
    } else {
      EXPECT_EQ(pesan, k.pesan);
    }
    EXPECT_EQ(vrtest::query_value("select concat_ws(' ',kode,nama,saldo) from kas where kode='K1'"), k.sesudah);
    if (!pesan.empty()) {
      EXPECT_EQ(saldo(), sebelum);  // nothing of a refused save is stored
    }
  }
  // what the editor then shows, and the list after a save: the balance as stored
  EXPECT_EQ(saldo_tersimpan(), 500000);
  vrtest::exec_sql("update kas set saldo=600000 where kode='K1'");
  EXPECT_EQ(saldo_tersimpan(), 600000);
}

INSTANTIATE_TEST_SUITE_P(Modes, SaldoMaster, ::testing::Values("mysql5", "web"));

// Two workstations, each on its own database connection, both showing K1 at 500,000: the cashier
// of each types a count and saves at the same moment, while a third holds the account's row. The
// one that gets the row first stores its count; the other is refused and stores nothing.
TEST(SaldoKasBersamaan, OfTwoCountsSavedAtOnceOnlyTheFirstIsStored) {
  vrtest::fresh_database(kFixture);
  auto a = relaytest::open_connection(vr::relay::Variant::Mysql5);
  auto b = relaytest::open_connection(vr::relay::Variant::Mysql5);
  auto holder = relaytest::open_connection(vr::relay::Variant::Mysql5);
  relaytest::hold(holder, "START TRANSACTION");
  relaytest::hold(holder, "update kas set saldo=saldo where kode='K1'");
  std::optional<std::string> ra, rb;
  auto mulai = [](std::shared_ptr<vr::relay::MysqlConnection> conn, double saldo, std::optional<std::string>& hasil) {
    Kas k = kas_dimuat();
    k.saldo = saldo;
    sidik::kirim_batch(relaytest::sender_lewat(conn), batch_simpan_kas(k, false, "K1", 500000),
                       [&hasil](const std::string& p) { hasil = p; });
  };
  mulai(a, 590000, ra);
  mulai(b, 610000, rb);
  ASSERT_TRUE(relaytest::lock_waits(2));
  relaytest::hold(holder, "COMMIT");
  ASSERT_TRUE(vrtest::loop_until([&] { return ra && rb; }, std::chrono::seconds(20)));
  ASSERT_NE(ra->empty(), rb->empty()) << *ra << " / " << *rb;
  EXPECT_EQ(ra->empty() ? *rb : *ra, pesan_saldo_berubah());
  EXPECT_EQ(vrtest::query_value("select saldo from kas where kode='K1'"), ra->empty() ? "590000.00" : "610000.00");
}

// The workstation's database connection cut while the save runs (rolled back), and right after it
// committed (stored, answer lost): the save sent again stores the count once.
class SaldoKasPutus : public GatewayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    standin_args = proksi_db.argumen_standin();
    start(GetParam(), kFixture);
  }
  vrtest::ProksiDatabase proksi_db{std::string(GetParam()) == "web"};
};

TEST_P(SaldoKasPutus, ACountWhoseSaveWasCutIsStoredOnceWhenSentAgain) {
  struct Kasus {
    const char* nama;
    void (vrtest::Proksi::*putus)();
    bool tersimpan_tanpa_jawaban;  // the count is stored and its answer lost
  } kasus[] = {
      {"cut before the commit", &vrtest::Proksi::putus_jawaban, false},
      {"cut after the commit", &vrtest::Proksi::putus_sesudah_commit, true},
  };
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.nama);
    vrtest::exec_sql("update kas set saldo=500000 where kode='K1'");
    const std::string sebelum = saldo();
    const int putus = proksi_db->putus();
    ((*proksi_db).*k.putus)();
    bool hilang = false;
    EditorSender kirim = [&hilang](const std::string& t, bool execute, ServerReply done) {
      gateway_sender()(t, execute, [&hilang, execute, done](const Reply& r) {
        if (execute) hilang = r.hilang;
        done(r);
      });
    };
    const std::string pertama = simpan_kas(kirim, 590000);
    EXPECT_EQ(proksi_db->putus(), putus + 1);
    const std::string tersimpan = vrtest::query_value("select saldo from kas where kode='K1'");
    // taken on a new connection, stored; refused, nothing of it; lost, either
    if (k.tersimpan_tanpa_jawaban) {
      EXPECT_TRUE(hilang);
      EXPECT_EQ(tersimpan, "590000.00");
    } else if (pertama.empty()) {
      EXPECT_EQ(tersimpan, "590000.00");
    } else if (!hilang) {
      EXPECT_EQ(saldo(), sebelum);
    } else {
      EXPECT_TRUE(tersimpan == "500000.00" || tersimpan == "590000.00") << tersimpan;
    }
    // the editor's next press, as the form sends it after that answer
    if (!pertama.empty()) {
      EXPECT_EQ(simpan_kas(gateway_sender(), 590000, hilang), "");
    }
    EXPECT_EQ(vrtest::query_value("select saldo from kas where kode='K1'"), "590000.00");
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, SaldoKasPutus, ::testing::Values("mysql5", "web"));

}  // namespace
}  // namespace gatewaytest
