// The master editors' saves when a document moved the record's balance after the editor loaded
// it: what the sale, purchase or payment booked stays booked, whatever the edit saves, through the
// relay (mode "mysql5") and the web gateway stand-in (mode "web").
#include <functional>

#include "gateway_fixture.h"
#include "global/pergerakan.h"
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
         return batch_simpan_kas(k, false, "K1", kas.saldo);
       },
       "K1 KAS UTAMA 517500.00 | S1 Sumber Jaya 100000.00 5000.00 | P1 Toko Sinar 200000.00 30000.00 1000000.00 | "},
      {"the cash balance corrected by 100,000 after a cash sale", [](auto& b) { pergerakan::kas_masuk(b, "K1", 17500); },
       [&] {
         Kas k = kas;
         k.saldo = 600000;
         return batch_simpan_kas(k, false, "K1", kas.saldo);
       },
       "K1 KAS TOKO 617500.00 | S1 Sumber Jaya 100000.00 5000.00 | P1 Toko Sinar 200000.00 30000.00 1000000.00 | "},
      {"a new account opens with the balance typed", [](auto& b) { pergerakan::kas_keluar(b, "K1", 2500); },
       [] {
         Kas k;
         k.kode = "K2", k.nama = "BANK", k.saldo = 250000;
         return batch_simpan_kas(k, true, "", 0);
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

INSTANTIATE_TEST_SUITE_P(Modes, SaldoMaster, ::testing::Values("mysql5", "web"));

}  // namespace
}  // namespace gatewaytest
