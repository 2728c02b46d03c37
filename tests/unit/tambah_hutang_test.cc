// The payment form's state with a sender that answers as the gateway would: the number and the
// cash accounts it loads (the preselected account), lines added once per invoice, the total
// following every edit and removal, the next document after a save.
#include <gtest/gtest.h>

#include <glibmm/main.h>

#include "global/global.h"
#include "screens/transaksi/ChangeNotifier/tambah_hutang_change_notifier.h"
#include "support/service_host.h"
#include "support/simpan_dokumen.h"

namespace {

// Accounts in name order; two pay purchases: the later one is preselected.
const char* kKas = R"("kas":{"data":[["K3","Bank","0","False","True","False","False","True"],)"
                   R"(["K1","Kas","0","True","False","False","False","True"],)"
                   R"(["K2","Laci","0","False","True","False","False","True"]],"recordsTotal":3})";

struct Uji {
  std::vector<std::string> kirim;  // every request, in order
  int nomor = 1;
  std::unique_ptr<TambahHutangChangeNotifier> m;

  explicit Uji(const std::string& mode) {
    m = std::make_unique<TambahHutangChangeNotifier>(mode, "[baru]",
                                                     [this](const std::string& text, bool execute, ServerReply done) {
      kirim.push_back(text);
      const std::string kode = "BPT-" + std::to_string(nomor++);
      const bool dengan_kas = text.find("from kas") != std::string::npos;
      Reply r = Reply::answered(execute ? "OK"
                                        : R"({"kodebaru":{"data":[[")" + kode + R"("]],"recordsTotal":1})" +
                                              (dengan_kas ? std::string(",") + kKas : "") + "}",
                                execute);
      Glib::signal_idle().connect_once([done, r] { done(r); });
    });
    EXPECT_TRUE(vrtest::loop_until([&] { return !m->isLoading(); }));
  }
};

Penjualan jual(const std::string& kode, double piutang) {
  Penjualan p;
  p.kode = kode, p.tanggal = "2024-05-01", p.piutang = piutang;
  return p;
}

TEST(TambahHutangState, LoadsNumberAndAccountsAndPreselectsTheLastPurchaseAccount) {
  for (const char* mode : {"hutang", "Piutang"}) {
    Uji u(mode);
    ASSERT_FALSE(u.m->ada_error()) << u.m->pesan_error();
    EXPECT_NE(u.kirim.at(0).find(std::string("SELECT KODE ") +
                                 (std::string(mode) == "hutang" ? "BAYARHUTANG" : "BAYARPIUTANG") + " BARU"),
              std::string::npos);
    EXPECT_EQ(u.m->kode(), "BPT-1");
    ASSERT_EQ(u.m->list_kas.size(), 3u);
    EXPECT_EQ(u.m->kode_kas_default, "K2");
    EXPECT_EQ(u.m->kode_kas, "K2");
    EXPECT_EQ(u.m->tanggal, tanggal_sekarang());
  }
}

TEST(TambahHutangState, LinesOncePerInvoiceWithTheTotalFollowing) {
  Uji u("piutang");
  TambahHutangChangeNotifier& m = *u.m;
  m.pilih_pihak({"P1", "Bu Ani", "0812", "Jl. Mawar", ""});
  // the wrong kind of invoice for the mode adds nothing
  Pembelian beli;
  beli.kode = "X";
  EXPECT_FALSE(m.input_ke_itemhutang(beli));
  EXPECT_TRUE(m.input_ke_itempiutang(jual("J1", 100000)));
  EXPECT_TRUE(m.input_ke_itempiutang(jual("J2", 250000)));
  EXPECT_FALSE(m.input_ke_itempiutang(jual("J1", 100000)));
  EXPECT_EQ(m.jumlah_line(), 2u);
  EXPECT_EQ(m.jumlah_baris, 2);
  EXPECT_EQ(m.total, 350000);
  EXPECT_EQ(m.item_piutang[1].jumlah, 250000);  // the whole open amount to start with
  EXPECT_TRUE(m.item_hutang.empty());

  EXPECT_EQ(m.ganti_jumlah(1, "50000"), "");
  EXPECT_EQ(m.total, 150000);
  EXPECT_EQ(m.ganti_jumlah(1, "abc"), "Jumlah bukan angka (tulis seperti 1,234,567.89)");
  EXPECT_EQ(m.ganti_jumlah(1, "150.000"), "Jumlah salah tulis: paling banyak 2 angka di belakang \".\" (tulis seperti 1,234,567.89)");
  EXPECT_EQ(m.total, 150000);
  m.hapus_baris(0);
  EXPECT_EQ(m.indeks_faktur("J2"), 0);
  EXPECT_EQ(m.total, 50000);
  m.hapus_baris(0);
  EXPECT_EQ(m.total, 0);

  // clearing the partner takes the lines with it
  m.input_ke_itempiutang(jual("J3", 10));
  m.hapus_pihak();
  EXPECT_FALSE(m.ada_pihak());
  EXPECT_EQ(m.jumlah_line(), 0u);
  EXPECT_EQ(m.total, 0);
}

TEST(TambahHutangState, TheSaveBatchReleasesTheNumberLastAndTheNextDocumentStartsEmpty) {
  Uji u("piutang");
  TambahHutangChangeNotifier& m = *u.m;
  m.pilih_pihak({"P1", "Bu Ani", "0812", "Jl. Mawar", ""});
  m.keterangan = "tunai";
  m.input_ke_itempiutang(jual("J1", 100000));
  m.input_ke_itempiutang(jual("J2", 250000));
  const pergerakan::Perintah b = m.batch();
  // header; per invoice its row and two updates; the check that it holds its invoices; the check
  // of the invoices; the cash, then the customer's balance, each moved by a statement that stops
  // the request when its row is gone; the number's release last (the lock order of every save)
  ASSERT_EQ(b.size(), 1u + 2 * 3 + 1 + 1 + 2 + 1);
  EXPECT_NE(b[7].find("not exists (select 1 from itempiutang where kode='BPT-1')"), std::string::npos) << b[7];
  EXPECT_NE(b[0].find("insert into piutang (kode,tanggal,pelanggan,"), std::string::npos);
  EXPECT_EQ(b[b.size() - 3].rfind("update kas right join (select 1) ada on kode='K2' set", 0), 0u) << b[b.size() - 3];
  EXPECT_NE(b[b.size() - 3].find("where kas.kode is null) is null"), std::string::npos) << b[b.size() - 3];
  EXPECT_EQ(b[b.size() - 2].rfind("update pelanggan right join (select 1) ada on kode='P1' set", 0), 0u)
      << b[b.size() - 2];
  EXPECT_NE(b[b.size() - 2].find("where pelanggan.kode is null) is null"), std::string::npos) << b[b.size() - 2];
  EXPECT_EQ(b[b.size() - 1], "delete from request where kode='BPT-1'");

  ASSERT_EQ(vrtest::simpan_dokumen(m, m.konteks, m.sender()), "");
  m.berikutnya();
  ASSERT_TRUE(vrtest::loop_until([&] { return !m.isLoading(); }));
  EXPECT_EQ(m.kode(), "BPT-4");  // each request counts: the save and the read of its stored lines between
  EXPECT_EQ(m.kode_kas, "K2");
  EXPECT_EQ(m.keterangan, "tunai");
  EXPECT_FALSE(m.ada_pihak());
  EXPECT_EQ(m.jumlah_line(), 0u);
  EXPECT_EQ(m.total, 0);
}

}  // namespace
