// The shared state of the entry forms with lines: cell edits and their limits, the totals chain,
// and the document number's requests with a sender that answers as the gateway would.
#include <gtest/gtest.h>

#include <glibmm/main.h>
#include <nlohmann/json.hpp>

#include "global/global.h"
#include "screens/transaksi/form_dokumen.h"
#include "support/service_host.h"

namespace fd = form_dokumen;

namespace {

// Starting line for the tests below: 2 PCS at 1,000, with unit list index 0 = PCS of 1 and index 1
// = DUS of 12. hitung_baris runs last, once quantity and price are set, so the line already
// carries its subtotal of 2,000.
fd::BarisDokumen baris() {
  fd::BarisDokumen b;
  b.satuan = "PCS", b.qty = 2, b.harga = 1000;
  b.daftar_satuan = {SatuanPlusHargaJual::fromList("PCS", 1, 1000), SatuanPlusHargaJual::fromList("DUS", 12, 11000)};
  fd::hitung_baris(b);
  return b;
}

}  // namespace

TEST(FormDokumenBaris, CellsTakeTheirTextWithinLimitsOrLeaveTheLineAsItWas) {
  const struct {
    std::string (*ganti)(fd::BarisDokumen&, const std::string&);
    const char* teks;
    const char* pesan;  // "" = taken
    // A refused edit must leave 2000, the starting 2 x 1,000; no accepted row expects that figure,
    // so the two outcomes can't be confused.
    double subtotal;
  } cases[] = {
      {fd::ganti_qty, "3", "", 3000},
      {fd::ganti_qty, "2.5", "", 2500},
      {fd::ganti_qty, "0", "Jumlah barang harus lebih dari 0", 2000},
      {fd::ganti_qty, "1e3", "Jumlah barang bukan angka (tulis seperti 1,234,567.89)", 2000},
      {fd::ganti_qty, "1,5", "Jumlah barang salah tulis: \",\" hanya memisahkan kelompok tiga angka (tulis seperti 1,234,567.89)", 2000},
      {fd::ganti_qty, "1000001", "Jumlah barang terlalu besar (paling banyak 1,000,000)", 2000},
      {fd::ganti_harga, "", "", 0},
      {fd::ganti_harga, "-5", "Harga tidak boleh kurang dari 0", 2000},
      {fd::ganti_harga, "1.500", "Harga salah tulis: paling banyak 2 angka di belakang \".\" (tulis seperti 1,234,567.89)", 2000},
      {fd::ganti_harga, "1,500", "", 3000},
      {fd::ganti_harga, "600000000000", "Subtotal terlalu besar (paling banyak 1,000,000,000,000)", 2000},
      {fd::ganti_diskon_persen, "10", "", 1800},
      {fd::ganti_diskon_persen, "101", "Diskon paling banyak 100%", 2000},
      {fd::ganti_diskon_persen, "2,5", "Diskon salah tulis: \",\" hanya memisahkan kelompok tiga angka (tulis seperti 1,234,567.89)", 2000},
      {fd::ganti_diskon_persen, "2.5", "", 1950},
      {fd::ganti_diskon_rupiah, "500", "", 1500},
      {fd::ganti_diskon_rupiah, "2001", "Diskon melebihi jumlah harga", 2000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.teks);
    // A fresh line for each row, so that an accepted edit doesn't change what the next row starts
    // from.
    fd::BarisDokumen b = baris();
    EXPECT_EQ(c.ganti(b, c.teks), c.pesan);
    // Checked after refusals too, since a half-applied edit would show here. The price
    // 600,000,000,000 is turned down through its result: times 2 it gives 1,200,000,000,000, over
    // the subtotal limit. A 2.5% discount takes 50 off 2,000 and leaves 1,950.
    EXPECT_DOUBLE_EQ(b.subtotal, c.subtotal);
  }
}

TEST(FormDokumenBaris, TheDiscountTypedLastFollowsQuantityAndUnit) {
  fd::BarisDokumen b = baris();
  ASSERT_EQ(fd::ganti_diskon_rupiah(b, "500"), "");
  // 500 of 2,000 is 25%.
  EXPECT_DOUBLE_EQ(b.diskon_persen, 25);
  ASSERT_EQ(fd::ganti_qty(b, "4"), "");
  EXPECT_DOUBLE_EQ(b.diskon_rp, 500);  // a rupiah discount stays, its percentage follows
  // The gross is now 4 x 1,000, and 500 of 4,000 is 12.5%.
  EXPECT_DOUBLE_EQ(b.diskon_persen, 12.5);
  ASSERT_EQ(fd::ganti_diskon_persen(b, "10"), "");
  ASSERT_TRUE(fd::ganti_satuan(b, 1));  // 4 DUS of 12 at 11,000, the quantity unconverted
  EXPECT_EQ(b.satuan, "DUS");
  EXPECT_DOUBLE_EQ(b.qty_dasar(), 48);
  // The percentage was typed last, so it is what survives the change of unit: 10% of 44,000 is
  // 4,400. Had the old 500 stayed in charge, the subtotal would be 43,500.
  EXPECT_DOUBLE_EQ(b.subtotal, 44000 - 4400);
  EXPECT_EQ(fd::satuan_terpilih(b), 1);
  EXPECT_FALSE(fd::ganti_satuan(b, 2));
  // The unit's name still matches DUS but its content no longer does, so no list entry counts as
  // chosen: name and content have to agree.
  b.isi = 6;
  EXPECT_EQ(fd::satuan_terpilih(b), -1);
}

TEST(FormDokumenTotal, PercentOrRupiahThenTaxThenShipping) {
  fd::TotalDokumen t;
  t.diskon_persen = 10, t.pajak_persen = 11, t.ongkir = 500;
  // The order of the chain shows in the figures: 10% of 50,000 is 5,000, the 11% tax is taken on
  // the remaining 45,000, and shipping is added untaxed.
  t.hitung(50000);
  EXPECT_DOUBLE_EQ(t.diskon_rupiah, 5000);
  EXPECT_DOUBLE_EQ(t.pajak_rupiah, 4950);
  EXPECT_DOUBLE_EQ(t.total, 45000 + 4950 + 500);
  // From here the rupiah amount is the input and the percentage is derived: 2,500 of 50,000 is 5%.
  t.jenis_diskon = "RUPIAH", t.diskon_rupiah = 2500;
  t.hitung(50000);
  EXPECT_DOUBLE_EQ(t.diskon_persen, 5);
  t.hitung(0);  // no lines: no percentage to divide by
  EXPECT_DOUBLE_EQ(t.diskon_persen, 0);
  // The fixed discount still applies to an empty document, and the tax follows it below zero: 11%
  // of -2,500 is -275, so the total is -2,275.
  EXPECT_DOUBLE_EQ(t.total, -2500 - 275 + 500);
  const std::vector<fd::BarisDokumen> lines{baris(), baris()};
  // Back to percentages with every rate at zero, so the total is the plain sum of the two lines, 2
  // x 2,000.
  t.jenis_diskon = "PERSEN", t.diskon_persen = 0, t.pajak_persen = 0, t.ongkir = 0;
  t.hitung(lines, [](const fd::BarisDokumen& b) -> const fd::BarisDokumen& { return b; });
  EXPECT_DOUBLE_EQ(t.total, 4000);
}

TEST(FormDokumenNomor, ReservesReleasesAndReloadsTheNumber) {
  std::vector<std::pair<std::string, bool>> sent;
  std::vector<std::string> replies = {
      R"({"kodebaru":{"data":[["BH-0101"]],"recordsTotal":1},"kas":{"data":[["K1"]],"recordsTotal":1}})",
      "OK",
      R"({"kodebaru":{"data":[],"recordsTotal":0}})",
      R"({"error":"Nomor habis"})",
  };
  auto sender = [&](const std::string& text, bool execute, ServerReply done) {
    sent.emplace_back(text, execute);
    // The request just recorded picks its reply, so the push above must come first; at() throws if
    // a request goes out beyond the scripted ones.
    Reply r = Reply::answered(replies.at(sent.size() - 1), execute);
    // Answering from the idle handler instead of at once leaves a moment in which isLoading can be
    // seen as true.
    Glib::signal_idle().connect_once([done, r] { done(r); });
  };
  fd::NomorDokumen n({"SELECT KODE BAYARHUTANG BARU", "request", {{"kas", "select kode from kas"}}}, sender);
  std::string hasil, kas;
  n.muat([&](const nlohmann::json& j) { kas = j.at("kas").at("data").at(0).at(0); },
         [&](const std::string& h) { hasil = h; });
  EXPECT_TRUE(n.isLoading);
  // A non-empty result marks the end of a request, which is why it is cleared before each later
  // one.
  ASSERT_TRUE(vrtest::loop_until([&] { return !hasil.empty(); }));
  EXPECT_EQ(hasil, "OK");
  EXPECT_EQ(n.kode, "BH-0101");
  EXPECT_EQ(kas, "K1");
  EXPECT_NE(sent[0].first.find(R"("perintah":"SELECT KODE BAYARHUTANG BARU;select kode from kas","tabel":"kodebaru;kas")"),
            std::string::npos)
      << sent[0].first;

  // The quote in the number shows that it is escaped in the delete statement.
  n.kode = "BH'01";
  std::optional<Reply> lepas;
  n.lepas([&](const Reply& r) { lepas = r; });
  ASSERT_TRUE(vrtest::loop_until([&] { return lepas.has_value(); }));
  EXPECT_TRUE(lepas->ok);
  EXPECT_EQ(sent[1], std::make_pair(std::string("delete from request where kode='BH\\'01' "), true));

  hasil.clear();
  n.reload_kode_baru([&](const std::string& h) { hasil = h; });
  ASSERT_TRUE(vrtest::loop_until([&] { return !hasil.empty(); }));
  EXPECT_EQ(hasil, "OK");
  EXPECT_EQ(n.kode, "BH'01");  // a reply without a number keeps the number

  hasil.clear();
  n.reload_kode_baru([&](const std::string& h) { hasil = h; });
  ASSERT_TRUE(vrtest::loop_until([&] { return !hasil.empty(); }));
  EXPECT_EQ(hasil, "Nomor habis");
  // A failure is told twice, to the callback and in the form's own state, and it must also end the
  // loading state.
  EXPECT_TRUE(n.ada_error);
  EXPECT_EQ(n.pesan_error, "Nomor habis");
  EXPECT_FALSE(n.isLoading);
}
