// A figure typed keystroke by keystroke into a field or cell of a document form: while the text is
// refused, what is computed from it stands at the figure the field held before the typing began,
// never at the reading of part of the text ("1.50" on the way to "1.500", where the switch writes
// "1,500"); a text that is taken again drives it again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "global/global.h"
#include "screens/transaksi/ChangeNotifier/tambah_hutang_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_mutasi_barang_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_pembelian_change_notifier.h"
#include "screens/transaksi/tambah_penjualan.h"

namespace {

namespace lp = layar_penjualan;

// A sender whose requests are never answered: the tests fill the forms themselves.
const EditorSender kDiam = [](const std::string&, bool, ServerReply) {};

// One field or cell of a form: the start of a typing, a text typed, and the figure computed from it.
struct Isian {
  std::function<void()> mulai;
  std::function<std::string(const std::string&)> ketik;
  std::function<double()> hasil;
};

// The texts an entry holds as `teks` is typed one key after another.
std::vector<std::string> ketikan(const std::string& teks) {
  std::vector<std::string> out;
  for (std::size_t n = 1; n <= teks.size(); ++n) out.push_back(teks.substr(0, n));
  return out;
}

// A sale of one taxable line of 147,500 (quantity 1).
Isian penjualan(std::function<std::string(TambahPenjualanChangeNotifier&, lp::Layar&, const std::string&)> ketik,
                bool baris) {
  auto m = std::make_shared<TambahPenjualanChangeNotifier>("[baru]", kDiam);
  auto l = std::make_shared<lp::Layar>();
  m->isLoading = false;
  Barang b;
  b.kode = "A", b.nama = "Beras", b.satuan = "PCS", b.harga_toko = 147500, b.toko = 100, b.sudah_ppn = true;
  lp::tambah_barang(*m, *l, b, kPenjualanToko);
  return {[m, l, baris] { baris ? lp::mulai_ketik(*m, *l, 0) : lp::mulai_ketik_total(*m, *l); },
          [m, l, ketik](const std::string& t) { return ketik(*m, *l, t); }, [m] { return m->penjualan.jumlah; }};
}

// A cell of that sale's line.
Isian sel_penjualan(std::string (*ganti)(TambahPenjualanChangeNotifier&, lp::Layar&, int, const std::string&)) {
  return penjualan(
      [ganti](TambahPenjualanChangeNotifier& m, lp::Layar& l, const std::string& t) { return ganti(m, l, 0, t); },
      true);
}

// A purchase of 24 bottles at 4,000.
Isian pembelian(std::function<std::string(TambahPembelianChangeNotifier&, const std::string&)> ketik, bool baris) {
  auto m = std::make_shared<TambahPembelianChangeNotifier>(kDiam);
  Barang b;
  b.kode = "B", b.nama = "Kecap", b.satuan = "BTL", b.hpp = 4000;
  m->tambah_barang(b);
  EXPECT_EQ(m->ganti_qty(0, "24"), "");
  return {[m, baris] { baris ? m->mulai_ketik(0) : m->mulai_ketik_total(); },
          [m, ketik](const std::string& t) { return ketik(*m, t); }, [m] { return m->total.total; }};
}

// A payment of a purchase invoice that owes 50,000, paid whole.
Isian bayar_hutang() {
  auto m = std::make_shared<TambahHutangChangeNotifier>("hutang", "[baru]", kDiam);
  m->pilih_pihak({"S1", "Sumber", "", "", ""});
  Pembelian p;
  p.kode = "PB-1", p.tanggal = "2024-05-01", p.hutang = 50000;
  m->input_ke_itemhutang(p);
  return {[m] { m->mulai_ketik(0); }, [m](const std::string& t) { return m->ganti_jumlah(0, t); },
          [m] { return m->total; }};
}

// A transfer of one piece out of the shop.
Isian mutasi() {
  auto m = std::make_shared<TambahMutasiBarangChangeNotifier>(kDiam);
  m->pilih_dari("TOKO");
  Barang b;
  b.kode = "C", b.nama = "Gula", b.satuan = "KG", b.toko = 50;
  m->tambah_barang(b);
  return {[m] { m->mulai_ketik(0); }, [m](const std::string& t) { return m->ganti_qty(0, t); },
          [m] { return m->listitemmutasi.at(0).qty; }};
}

TEST(KetikanDitolak, ARefusedTextLeavesEveryFigureAsItWasBeforeTheTyping) {
  using B = TambahPembelianChangeNotifier;
  struct Kasus {
    const char* nama;
    bool id;  // the number-format switch
    std::function<Isian()> buka;
    std::string teks;  // typed key by key
    double sebelum;    // the figure computed before the typing
    double sesudah;    // and once the last key is in
    bool ditolak;      // the last text is refused
  };
  const Kasus kasus[] = {
      {"sale Disc (Rp)", false, [] { return penjualan(lp::ganti_diskon_global_rupiah, false); }, "1.500", 147500,
       147500, true},
      {"sale Disc (Rp), the switch set", true, [] { return penjualan(lp::ganti_diskon_global_rupiah, false); }, "1.500",
       147500, 146000, false},
      {"sale Disc (%)", false, [] { return penjualan(lp::ganti_diskon_global_persen, false); }, "7,5", 147500, 147500,
       true},
      {"sale Tax (%)", false, [] { return penjualan(lp::ganti_tax, false); }, "10,5", 147500, 147500, true},
      {"sale Biaya Kirim", false, [] { return penjualan(lp::ganti_biaya_kirim, false); }, "20.000", 147500, 147500,
       true},
      {"sale line Qty", false, [] { return sel_penjualan(lp::ganti_qty); }, "2.505", 147500, 147500, true},
      {"sale line Harga", false, [] { return sel_penjualan(lp::ganti_harga); }, "4.200", 147500, 147500, true},
      {"sale line Disc %", false, [] { return sel_penjualan(lp::ganti_diskon_persen); }, "7,5", 147500, 147500, true},
      {"purchase line Harga", false,
       [] { return pembelian([](B& m, const std::string& t) { return m.ganti_harga(0, t); }, true); }, "4.200", 96000,
       96000, true},
      {"purchase Disc (%)", false,
       [] { return pembelian([](B& m, const std::string& t) { return m.ganti_diskon_global_persen(t); }, false); },
       "7,5", 96000, 96000, true},
      {"purchase Tax (%)", false,
       [] { return pembelian([](B& m, const std::string& t) { return m.ganti_pajak(t); }, false); }, "10,5", 96000,
       96000, true},
      {"payment line Jumlah", false, bayar_hutang, "20.000", 50000, 50000, true},
      {"transfer line Qty", false, mutasi, "1.500", 1, 1, true},
  };
  for (const Kasus& k : kasus) {
    SCOPED_TRACE(k.nama);
    FormatAngkaTetap format(k.id);
    Isian f = k.buka();
    ASSERT_DOUBLE_EQ(f.hasil(), k.sebelum);
    f.mulai();
    std::string pesan;
    for (const std::string& t : ketikan(k.teks)) pesan = f.ketik(t);
    EXPECT_EQ(!pesan.empty(), k.ditolak) << pesan;
    EXPECT_DOUBLE_EQ(f.hasil(), k.sesudah);
  }
}

// A text taken again after a refused one drives the figure again: the key that broke it deleted.
TEST(KetikanDitolak, TheTextMendedDrivesTheTotalAgain) {
  FormatAngkaTetap us(false);
  Isian f = penjualan(lp::ganti_diskon_global_rupiah, false);
  f.mulai();
  for (const std::string& t : ketikan("1500.")) EXPECT_EQ(f.ketik(t), "") << t;
  EXPECT_DOUBLE_EQ(f.hasil(), 146000);
  EXPECT_NE(f.ketik("1500.555"), "");
  EXPECT_DOUBLE_EQ(f.hasil(), 147500);
  EXPECT_EQ(f.ketik("1500.55"), "");
  EXPECT_DOUBLE_EQ(f.hasil(), 145999.45);
}

}  // namespace
