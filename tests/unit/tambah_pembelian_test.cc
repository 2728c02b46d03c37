// The purchase form's state without a network: the load with its default cash account, how picked
// items become lines, and what the save refuses before it builds a batch.
#include <gtest/gtest.h>

#include <algorithm>

#include <glibmm/main.h>

#include "global/global.h"
#include "screens/transaksi/ChangeNotifier/tambah_pembelian_change_notifier.h"
#include "screens/transaksi/serial_pembelian.h"
#include "screens/transaksi/simpan_pembelian.h"
#include "support/service_host.h"

namespace {

// Answers the first load as the gateway would: a number, one courier and three cash accounts in
// name order, two of them the shop's default.
std::unique_ptr<TambahPembelianChangeNotifier> buka() {
  // Whatever text is sent, the answer is this same load reply, so these tests say nothing about
  // the wording of the request. The text and parts of the reply are unused; only the execute flag
  // is passed on.
  auto sender = [](const std::string&, bool execute, ServerReply done) {
    const Reply r = Reply::answered(
        R"({"kodebaru":{"data":[["PB-0001"]]},"pengiriman":{"data":[["JNE"]]},"kas":{"data":[)"
        R"(["K1","Kas A","0","True","False","False","False","True"],)"
        R"(["K2","Kas B","0","False","True","False","False","True"],)"
        R"(["K3","Kas C","0","True","False","False","False","True"]]}})",
        execute);
    // The reply comes from the main loop, after the sender has returned, so the form is seen
    // loading first. The lambda copies done and r because both locals are gone by the time it
    // runs.
    Glib::signal_idle().connect_once([done, r] { done(r); });
  };
  auto m = std::make_unique<TambahPembelianChangeNotifier>(sender, [] {
    // A fixed clock keeps the date checks stable. tm_year counts from 1900 and tm_mon from 0, so
    // 126, 4, 2 is 2026-05-02.
    std::tm t{};
    t.tm_year = 126, t.tm_mon = 4, t.tm_mday = 2;
    return t;
  });
  // Runs the main loop until the idle reply has been handled. EXPECT is used because gtest's
  // ASSERT macros need a void function; after a timeout the caller still gets a form, without its
  // load.
  EXPECT_TRUE(vrtest::loop_until([&] { return !m->isLoading(); }));
  return m;
}

// The base unit costs 1000 and a box holds 12 pieces, which is where the box price of 12000 in the
// tests below comes from.
Barang barang(const std::string& kode, bool ukuran_warna = false, bool sn = false) {
  Barang b;
  b.kode = kode, b.nama = "Barang " + kode, b.satuan = "PCS", b.hpp = 1000;
  b.satuan2 = "BOX", b.isi2 = 12;
  b.stok_by_ukuran_warna = ukuran_warna, b.sn = sn;
  return b;
}

// The size is the same for every caller, so two such items with one code differ by colour alone.
Barang warna(const std::string& kode, const std::string& w) {
  Barang b = barang(kode, true);
  b.ukuran_terpilih = "L", b.warna_terpilih = w;
  return b;
}

Barang serial(const std::string& kode, std::vector<std::string> sn) {
  Barang b = barang(kode, false, true);
  for (const auto& s : sn) b.sn_terpilih.push_back({s, "TOKO"});
  return b;
}

}  // namespace

// K1 and K3 carry the same flags, so expecting K3 pins down that a later match replaces an earlier
// one.
TEST(TambahPembelianState, TheLoadSetsTodayCashAndTheLastShopAccountInNameOrder) {
  auto m = buka();
  EXPECT_EQ(m->kode(), "PB-0001");
  EXPECT_EQ(m->tanggal, "2026-05-02");
  EXPECT_EQ(m->pembayaran, "Cash");
  EXPECT_EQ(m->kode_kas, "K3");  // K2 is only the purchases' default
  EXPECT_EQ(m->list_pengiriman, std::vector<std::string>{"JNE"});
}

// Each pick either raises a line or opens one. Two box picks and one piece give a line of 2 at
// 12000 and a line of 1 at 1000, total 25000; serials S1, S2 then S2, S3 give one line of 3.
TEST(TambahPembelianState, PickedItemsMergeIntoTheirLineOrStartANewOne) {
  const struct {
    const char* nama;
    std::vector<Barang> pilih;
    int ganti_ke_box;  // the line whose unit becomes BOX after the first pick; -1 none
    std::vector<double> qty;
    std::vector<size_t> serial;
    std::vector<int> satuan_ke = {};  // the unit of each pick (a box's barcode: 2); none: the base unit
    std::vector<std::string> satuan = {};
  } cases[] = {
      {"same plain item three times", {barang("B1"), barang("B1"), barang("B1")}, -1, {3}, {0}},
      {"a line in another unit is left alone", {barang("B1"), barang("B1")}, 0, {1, 1}, {0, 0}},
      {"two colours, then the first again", {warna("B2", "MERAH"), warna("B2", "BIRU"), warna("B2", "MERAH")}, -1,
       {2, 1}, {0, 0}},
      {"serials add up and one picked again counts once",
       {serial("B3", {"S1", "S2"}), serial("B3", {"S2", "S3"})}, -1, {3}, {3}},
      {"a box's barcode twice, then the piece's", {barang("B1"), barang("B1"), barang("B1")}, -1, {2, 1}, {0, 0},
       {2, 2, 1}, {"BOX", "PCS"}},
      {"a fourth unit the item lacks comes as the piece", {barang("B1")}, -1, {1}, {0}, {4}, {"PCS"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nama);
    // A new form per case, so no lines carry over from the case before.
    auto m = buka();
    for (size_t i = 0; i < c.pilih.size(); ++i) {
      // Units count from 1 here, so 2 is the box, while ganti_satuan below counts from 0 and takes
      // 1 for the same box.
      m->tambah_barang(c.pilih[i], c.satuan_ke.empty() ? 1 : c.satuan_ke[i]);
      // The switch comes between the first and second pick, so the second pick meets a line that
      // is no longer in the base unit and must open its own.
      if (i == 0 && c.ganti_ke_box >= 0) m->ganti_satuan(c.ganti_ke_box, 1);
    }
    // ASSERT, because the loop below indexes the cart by the expected count and would read past a
    // shorter one.
    ASSERT_EQ(m->listitempembelian.size(), c.qty.size());
    double total = 0;
    for (size_t i = 0; i < c.qty.size(); ++i) {
      const ItemPembelian& l = m->listitempembelian[i];
      EXPECT_DOUBLE_EQ(l.qty, c.qty[i]);
      EXPECT_EQ(l.list_serial.size(), c.serial[i]);
      EXPECT_DOUBLE_EQ(l.subtotal, l.qty * l.harga);
      if (!c.satuan.empty()) {
        EXPECT_EQ(l.satuan, c.satuan[i]);
        EXPECT_DOUBLE_EQ(l.harga, l.satuan == "BOX" ? 12000 : 1000);
      }
      total += l.subtotal;
    }
    // The form's total must equal the sum of its lines, since these cases set no discount or
    // shipping cost.
    EXPECT_DOUBLE_EQ(m->total.total, total);
  }
}

TEST(TambahPembelianState, AUnitOfTwelveAtTwelveThousandMakesTwoBoxes24000AndResetEmptiesTheTotals) {
  auto m = buka();
  m->tambah_barang(barang("B1"));
  m->ganti_satuan(0, 1);
  // An empty string means the typed value was taken; otherwise the text is the refusal.
  ASSERT_EQ(m->ganti_qty(0, "2"), "");
  // This reference points into the cart, so it must not be used after reset_form empties the list.
  const ItemPembelian& l = m->listitempembelian[0];
  EXPECT_EQ(l.satuan, "BOX");
  EXPECT_DOUBLE_EQ(l.isi, 12);
  EXPECT_DOUBLE_EQ(l.harga, 12000);
  EXPECT_DOUBLE_EQ(m->total.total, 24000);
  // The rupiah amount also sets the percentage: 2400 of 24000 is 10 %, leaving 21600.
  ASSERT_EQ(m->ganti_diskon_global_rupiah("2400"), "");
  EXPECT_DOUBLE_EQ(m->total.diskon_persen, 10);
  EXPECT_DOUBLE_EQ(m->total.total, 21600);
  m->reset_form();
  EXPECT_TRUE(m->listitempembelian.empty());
  EXPECT_DOUBLE_EQ(m->total.total, 0);
  EXPECT_DOUBLE_EQ(m->total.diskon_rupiah, 0);
}

// One serial per entry: what the serial dialog takes, and what it refuses before anything is sent.
TEST(TambahPembelianState, TheSerialDialogTakesEachNewSerialOnceAndExactlyAsTyped) {
  serial_pembelian::IsianSerial isian({"SN-1"});  // on another line of the item already
  const struct {
    std::string teks;
    const char* pesan;  // "" taken
  } cases[] = {
      {"SN'2;#__#\\é", ""},
      {"sn-1", "Serial number sn-1 sudah dimasukkan"},
      {"sn'2;#__#\\É ", "Serial number sn'2;#__#\\É  sudah dimasukkan"},
      {"", "Serial number harus diisi"},
      {"   ", "Serial number harus diisi"},
      {"SN-3\tSN-4", "Serial number tidak boleh berisi baris baru atau tab"},
      {std::string(100, 'x'), ""},
      {std::string(101, 'x'), "Serial number terlalu panjang (maksimal 100 karakter)"},
      {std::string("SN-\xff"), "Serial number berisi huruf yang tidak dikenal"},
  };
  // The cases share one dialog state and depend on their order: the third is refused because the
  // first was taken, although its case and trailing space differ.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.teks.substr(0, 20));
    const std::string pesan = isian.tambah(c.teks);
    // rfind at position 0 is a prefix test. An empty prefix matches any text, so the next check is
    // what catches an unexpected refusal.
    EXPECT_EQ(pesan.rfind(c.pesan, 0), 0u) << pesan;
    EXPECT_EQ(pesan.empty(), std::string(c.pesan).empty());
  }
  // The list holds just what was newly entered, in typed form. SN-1, given at the start, blocks
  // duplicates but is not listed.
  EXPECT_EQ(isian.daftar, (std::vector<std::string>{"SN'2;#__#\\é", std::string(100, 'x')}));
}

TEST(TambahPembelianState, TheSaveRefusesWhatWouldBeWrongInTheBooks) {
  const simpan_pembelian::Tempat mysql{false, "", "kasir", "2026-05-02"};
  const struct {
    const char* nama;
    std::function<void(TambahPembelianChangeNotifier&)> ubah;
    const char* pesan;
  } cases[] = {
      {"no number", [](auto& m) { m.nomor.kode.clear(); }, "Nomor faktur belum ada"},
      {"no lines", [](auto& m) { m.reset_form(); }, "Belum ada barang yang dibeli"},
      {"credit without supplier", [](auto& m) { m.pembayaran = "1 Bulan"; }, "Pembelian tidak tunai harus memilih supplier"},
      {"cash without account", [](auto& m) { m.kode_kas.clear(); }, "Pilih kas untuk pembelian tunai"},
      {"a line of 0", [](auto& m) { m.listitempembelian[0].qty = 0; }, "Jumlah Barang B1 harus lebih dari 0"},
      {"shipping cost with letters", [](auto& m) { m.biayakirim = "12a"; }, "Biaya Kirim bukan angka (tulis seperti 1,234,567.89)"},
      {"shipping cost grouped the other way", [](auto& m) { m.biayakirim = "1.500"; },
       "Biaya Kirim salah tulis: paling banyak 2 angka di belakang \".\" (tulis seperti 1,234,567.89)"},
      // a serial line: one serial per piece, each stored exactly as typed, none twice for the item
      {"a serial typed twice on two lines of one item",
       [](auto& m) {
         // The line is copied by hand because tambah_barang would merge a second pick into the
         // first line. The check must still see "SN-1" and "sn-1 " as one serial.
         m.tambah_barang(serial("B3", {"SN-1"}));
         m.listitempembelian.push_back(m.listitempembelian.back());
         m.listitempembelian.back().list_serial[0].nomor_seri = "sn-1 ";
       },
       "Serial number sn-1  untuk Barang B3 dimasukkan dua kali"},
      {"a serial of 1 MB",
       [](auto& m) {
         // The serial is written straight into the line, past the dialog, so the save has to apply
         // the length limit itself.
         m.tambah_barang(serial("B3", {"SN-1"}));
         m.listitempembelian.back().list_serial[0].nomor_seri = std::string(1 << 20, 'x');
       },
       "Serial number terlalu panjang (maksimal 100 karakter): Barang B3"},
      {"more pieces than serials",
       [](auto& m) {
         m.tambah_barang(serial("B3", {"SN-1"}));
         m.listitempembelian.back().qty = 2;
       },
       "Jumlah Barang B3 harus sama dengan jumlah serial numbernya"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nama);
    auto m = buka();
    m->tambah_barang(barang("B1"));
    // The untouched form passes first, so the refusal that follows can come only from the change
    // the case makes.
    EXPECT_EQ(simpan_pembelian::periksa(*m, mysql), "");
    c.ubah(*m);
    EXPECT_EQ(simpan_pembelian::periksa(*m, mysql).rfind(c.pesan, 0), 0u) << simpan_pembelian::periksa(*m, mysql);
  }
  auto m = buka();
  m->tambah_barang(barang("B1"));
  // The same valid form is refused once the first field is true and the location is "SEMUA", which
  // does not name one branch.
  EXPECT_EQ(simpan_pembelian::periksa(*m, {true, "SEMUA", "kasir", "2026-05-02"}), "Pilih lokasi outlet / cabang pembelian");
}

namespace {

// Saves running at once lock their rows in one order: stock rows in item-code order, then the
// balance, the number's release last. Lines picked in another order change nothing of that.
TEST(TambahPembelianState, TheBatchTakesStockInItemCodeOrderThenTheBalanceThenReleasesTheNumber) {
  for (const char* pembayaran : {"Cash", "1 Bulan"}) {
    SCOPED_TRACE(pembayaran);
    auto m = buka();
    // Picked out of code order on purpose, so a batch that followed the cart would put B3 first
    // and fail.
    for (const char* kode : {"B3", "B1", "B2"}) m->tambah_barang(barang(kode));
    m->pembayaran = pembayaran;
    // Set for both payments; a credit purchase needs it, as its balance step updates the supplier
    // instead of the cash account.
    m->kode_supplier = "S1";
    const std::string t = dokumen::batch_simpan(*m, m->konteks).teks();
    std::vector<size_t> at;
    for (const std::string& s : {std::string("update barang right join (select 1) ada on kode='B1' set toko=toko+(1)"),
                                 std::string("update barang right join (select 1) ada on kode='B2' set toko=toko+(1)"),
                                 std::string("update barang right join (select 1) ada on kode='B3' set toko=toko+(1)"),
                                 std::string(pembayaran[0] == 'C' ? "update kas right join (select 1) ada on kode=" : "update supplier set"),
                                 std::string("delete from request where kode='PB-0001'")})
      at.push_back(t.find(s));
    // find gives npos, the largest value, for a missing statement. Sorted positions whose last is
    // not npos therefore prove that all five are present as well as in order.
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()) && at.back() != std::string::npos) << t;
  }
}

}  // namespace
