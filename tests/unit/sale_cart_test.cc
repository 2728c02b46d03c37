// The sale cart: pricing, totals, the per-line shares and batch of the save, and the receipt.
#include <gtest/gtest.h>

#include <regex>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "global/config.h"
#include "global/login_values.h"
#include "global/pergerakan.h"
#include "screens/transaksi/ChangeNotifier/tambah_penjualan_change_notifier.h"
#include "screens/transaksi/cetak_nota.h"
#include "screens/transaksi/simpan_penjualan.h"
#include "support/mode_guard.h"
#include "support/test_env.h"

namespace {

// A cart whose loads never answer: the tests fill it themselves.
struct Keranjang {
  TambahPenjualanChangeNotifier m{"[baru]", [](const std::string&, bool, ServerReply) {}};
};

Barang barang(const std::string& kode = "B1") {
  Barang b;
  b.kode = kode;
  b.nama = "Barang " + kode;
  b.satuan = "PCS";
  b.satuan2 = "DUS";
  b.isi2 = 12;
  b.satuan3 = "SET";
  b.isi3 = 1;  // a unit of content 1 is no unit to switch to
  b.harga_toko = 10000, b.harga_toko2 = 110000;
  b.harga_partai = 9500, b.harga_partai2 = 105000;
  b.harga_cabang = 9000, b.harga_cabang2 = 100000;
  b.harga_lain = 8500, b.harga_lain2 = 95000;
  b.hpp = 7000;
  b.toko = 50;
  b.gudang = 5;
  return b;
}

Barang_Diskon tier(double jum1, double jum2, double nilai, double isi = 1, const std::string& satuan = "PCS") {
  Barang_Diskon d;
  d.operator_ = "Antara";
  d.jum1 = jum1, d.jum2 = jum2, d.nilai = nilai, d.isi = isi, d.satuan = satuan;
  return d;
}

TEST(SaleCart, PricesByKindGroupAndTier) {
  struct Case {
    const char* name;
    std::string jenis;
    std::string group;       // customer's price group
    double group_price1;     // the item's price for that group
    double qty;
    std::vector<Barang_Diskon> tiers;
    double harga, harga_dus;
  };
  const std::vector<Case> cases = {
      {"shop", kPenjualanToko, "", 0, 1, {}, 10000, 110000},
      {"bulk", kPenjualanPartai, "", 0, 1, {}, 9500, 105000},
      {"branch", kPenjualanCabang, "", 0, 1, {}, 9000, 100000},
      {"other", kPenjualanLain, "", 0, 1, {}, 8500, 95000},
      {"unknown kind", "RETUR", "", 0, 1, {}, 0, -1},
      {"group price", kPenjualanToko, "2", 8000, 1, {}, 8000, 110000},
      {"group without price", kPenjualanToko, "2", 0, 1, {}, 10000, 110000},
      {"group not for branch kind", kPenjualanCabang, "2", 8000, 1, {}, 9000, 100000},
      {"tier lower bound", kPenjualanToko, "", 0, 10, {tier(10, 20, 9000)}, 9000, 110000},
      {"tier upper bound", kPenjualanToko, "", 0, 20, {tier(10, 20, 9000)}, 9000, 110000},
      {"below tier", kPenjualanToko, "", 0, 9.99, {tier(10, 20, 9000)}, 10000, 110000},
      {"above tier", kPenjualanToko, "", 0, 20.5, {tier(10, 20, 9000)}, 10000, 110000},
      {"tier of other unit content", kPenjualanToko, "", 0, 12, {tier(10, 20, 9000, 12)}, 10000, 110000},
      {"first matching tier", kPenjualanToko, "", 0, 15, {tier(1, 5, 9900), tier(10, 20, 9000), tier(15, 30, 8800)}, 9000, 110000},
      {"group ignores tiers", kPenjualanToko, "2", 8000, 15, {tier(10, 20, 7000)}, 8000, 110000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Keranjang k;
    k.m.kdgrouphrg = c.group;
    Barang b = barang();
    b.harga_pelanggan_satuan_1 = c.group_price1;
    k.m.input_item_penjualan(b, c.tiers, c.jenis);
    ItemPenjualan& l = k.m.listitempenjualan.at(0);
    l.qty = c.qty;
    k.m.kalkulasikan(0);
    EXPECT_DOUBLE_EQ(l.harga, c.harga);
    EXPECT_DOUBLE_EQ(l.subtotal, c.qty * c.harga);
    // units: the base unit, then DUS (12); SET has content 1 and is left out
    ASSERT_EQ(l.daftar_satuan.size(), 2u);
    EXPECT_EQ(l.daftar_satuan[1].satuan, "DUS");
    EXPECT_DOUBLE_EQ(l.daftar_satuan[1].isi, 12);
    if (c.harga_dus >= 0) {
      EXPECT_DOUBLE_EQ(l.daftar_satuan[1].harga, c.harga_dus);
    }
  }
}

TEST(SaleCart, LineTakesStockSideSerialsAndSizeColour) {
  Keranjang k;
  k.m.penjualan.kode = "PJ-1";
  Barang b = barang();
  b.lokasi_stok = "gudang";
  b.sn = true;
  b.sn_terpilih = {{"SN-1", "GUDANG"}, {"SN-2", "GUDANG"}};
  k.m.input_item_penjualan(b, {}, kPenjualanToko);
  const ItemPenjualan& l = k.m.listitempenjualan.at(0);
  EXPECT_EQ(l.lokasi, "gudang");
  EXPECT_DOUBLE_EQ(k.m.stok_baris().at(0).tersedia, 5);
  EXPECT_DOUBLE_EQ(l.qty, 2);
  ASSERT_EQ(l.serial.size(), 2u);
  EXPECT_EQ(l.serial[1].kd_jual, "PJ-1");
  EXPECT_EQ(l.serial[1].transaksi, kPenjualanToko);
  EXPECT_EQ(l.serial[1].lok_before, "GUDANG");

  Barang v = barang("B2");
  v.stok_by_ukuran_warna = true;
  v.ukuran_terpilih = "XL";
  v.warna_terpilih = "Merah";
  v.toko_ukuran_warna = 3;
  k.m.input_item_penjualan(v, {}, kPenjualanToko);
  const ItemPenjualan& w = k.m.listitempenjualan.at(1);
  EXPECT_TRUE(w.ukuran_warna);
  EXPECT_EQ(w.ukuran + "/" + w.warna, "XL/Merah");
  EXPECT_DOUBLE_EQ(k.m.stok_baris().at(1).tersedia, 3);  // of the size and colour, below the item's 50
}

TEST(SaleCart, TotalsDiscountTaxAndShipping) {
  Keranjang k;
  k.m.input_item_penjualan(barang(), {}, kPenjualanToko);
  ItemPenjualan& l = k.m.listitempenjualan[0];
  l.qty = 25;
  k.m.kalkulasikan(0);
  ASSERT_DOUBLE_EQ(k.m.subtotal, 250000);

  k.m.penjualan.diskon = "10";
  k.m.kalkulasikan(-1);
  EXPECT_DOUBLE_EQ(k.m.penjualan.diskon_rupiah, 25000);

  k.m.tipe_diskon_global = "RUPIAH";
  k.m.penjualan.diskon_rupiah = 30000;
  k.m.kalkulasikan(-1);
  EXPECT_EQ(k.m.penjualan.diskon, "12");
  // the percent the totals wrote is read back the same with the shop's number format
  indonesian_number_format = true;
  k.m.tipe_diskon_global = "PERSEN";
  k.m.penjualan.diskon = "12.5";
  k.m.kalkulasikan(-1);
  indonesian_number_format = false;
  EXPECT_DOUBLE_EQ(k.m.penjualan.diskon_rupiah, 31250);

  k.m.penjualan.diskon = "0";
  k.m.ppn_persen = 11;
  k.m.penjualan.biayakirim = 15000;
  l.sudah_ppn = true;  // taxable goods
  l.qty = 10;
  k.m.kalkulasikan(0);
  EXPECT_DOUBLE_EQ(k.m.total_setelah_diskon, 100000);
  EXPECT_DOUBLE_EQ(k.m.penjualan.jumlah, 126000);
  EXPECT_DOUBLE_EQ(k.m.total_qty, 10);
  EXPECT_DOUBLE_EQ(k.m.jumlah_jenis_barang, 1);
}

TEST(SaleCart, DiscountsOnNothingAndTypedPrices) {
  Keranjang k;
  k.m.input_item_penjualan(barang(), {tier(10, 20, 9000)}, kPenjualanToko);
  ItemPenjualan& l = k.m.listitempenjualan[0];
  // a rupiah discount on a line or a header worth nothing gives 0 %, never NaN
  l.harga_normal = 0;
  l.jenis_diskon = "RUPIAH";
  l.diskon_rp = 500;
  k.m.kalkulasikan(0);
  EXPECT_EQ(l.diskon_persen, 0);
  l.diskon_rp = 0;
  k.m.tipe_diskon_global = "RUPIAH";
  k.m.penjualan.diskon_rupiah = 1000;
  k.m.kalkulasikan(0);
  EXPECT_EQ(k.m.penjualan.diskon, "0");
  EXPECT_FALSE(std::isnan(k.m.penjualan.jumlah));

  // a typed price stays when the quantity moves into a tier, and prices discount and subtotal
  l.harga_normal = 10000;
  l.jenis_diskon = "PERSEN";
  l.diskon_persen = 10;
  l.harga = 9500;
  l.harga_diketik = true;
  l.qty = 12;
  k.m.kalkulasikan(0);
  EXPECT_DOUBLE_EQ(l.harga, 9500);
  EXPECT_DOUBLE_EQ(l.diskon_rp, 11400);
  EXPECT_DOUBLE_EQ(l.subtotal, 12 * 9500 - 11400);
  // without a typed price the tier prices the whole line
  l.harga_diketik = false;
  k.m.kalkulasikan(0);
  EXPECT_DOUBLE_EQ(l.subtotal, 12 * 9000 * 0.9);
}

TEST(SaleCart, CaptionsOfPaymentTerms) {
  for (auto [jt, caption] : std::vector<std::pair<double, std::string>>{
           {0, "Cash"}, {7, "1 Minggu"}, {14, "2 Minggu"}, {21, "3 Minggu"}, {30, "1 Bulan"}, {60, "2 Bulan"},
           {90, "3 Bulan"}, {8, ""}, {7.5, ""}}) {
    EXPECT_EQ(TambahPenjualanChangeNotifier::jt_to_caption_bayar(jt), caption) << jt;
    if (!caption.empty()) {
      EXPECT_EQ(jt_dari_cara_bayar(caption), jt == 0 ? "0" : std::to_string(int(jt)));
    }
  }
}

// Lines of the given subtotals; taxable where the flag says so.
void isi(Keranjang& k, const std::vector<std::pair<double, bool>>& lines) {
  for (auto [s, ppn] : lines) {
    ItemPenjualan l;
    l.subtotal = s;
    l.sudah_ppn = ppn;
    k.m.listitempenjualan.push_back(l);
  }
  k.m.kalkulasikan(-1);
}

TEST(SaleSave, SharesLeaveTheRemainderOnTheLastWeightedLine) {
  {  // a single line takes everything
    Keranjang k;
    k.m.penjualan.card_rupiah = 700;
    k.m.penjualan.diskon = "10";
    k.m.ppn_persen = 11;
    k.m.penjualan.biayakirim = 5000;
    isi(k, {{1000, true}});
    auto b = hitung_bagian(k.m);
    EXPECT_DOUBLE_EQ(b[0].cc, 700);
    EXPECT_DOUBLE_EQ(b[0].diskon, 100);
    EXPECT_DOUBLE_EQ(b[0].tax, k.m.penjualan.tax_rupiah);
    EXPECT_DOUBLE_EQ(b[0].ongkir, 5000);
  }
  {  // 100, 100, 0 with a discount of 30: the last line has no weight and takes nothing
    Keranjang k;
    k.m.tipe_diskon_global = "RUPIAH";
    k.m.penjualan.diskon_rupiah = 30;
    isi(k, {{100, false}, {100, false}, {0, false}});
    auto b = hitung_bagian(k.m);
    EXPECT_DOUBLE_EQ(b[0].diskon, 15);
    EXPECT_DOUBLE_EQ(b[1].diskon, 15);
    EXPECT_DOUBLE_EQ(b[2].diskon, 0);
  }
  {  // nothing to weigh by: 5 % each, the last takes the rest
    Keranjang k;
    k.m.penjualan.card_rupiah = 1000;
    isi(k, {{0, false}, {0, false}, {0, false}});
    auto b = hitung_bagian(k.m);
    EXPECT_DOUBLE_EQ(b[0].cc, 50);
    EXPECT_DOUBLE_EQ(b[1].cc, 50);
    EXPECT_DOUBLE_EQ(b[2].cc, 900);
  }
  {  // tax on the taxable lines only, 10 % of their 700, shared by their subtotals; the last
    // taxable line takes the remainder, so the shares add up to the header's tax
    Keranjang k;
    k.m.ppn_persen = 10;
    isi(k, {{300, true}, {300, false}, {400, true}, {1, false}});
    EXPECT_DOUBLE_EQ(k.m.penjualan.tax_rupiah, 70);
    EXPECT_DOUBLE_EQ(k.m.penjualan.jumlah, 1071);
    auto b = hitung_bagian(k.m);
    EXPECT_DOUBLE_EQ(b[0].tax, 30);
    EXPECT_DOUBLE_EQ(b[1].tax, 0);
    EXPECT_DOUBLE_EQ(b[2].tax, 40);
    EXPECT_DOUBLE_EQ(b[3].tax, 0);
  }
  {  // a header tax on untaxed goods only is no tax: nothing a line could carry
    Keranjang k;
    k.m.ppn_persen = 10;
    isi(k, {{300, false}, {400, false}});
    EXPECT_DOUBLE_EQ(k.m.penjualan.tax_rupiah, 0);
    EXPECT_DOUBLE_EQ(k.m.penjualan.jumlah, 700);
  }
}

// The statements of `batch` in order.
std::vector<std::string> statements(const std::string& batch) {
  std::vector<std::string> out;
  std::stringstream ss(batch);
  for (std::string s; std::getline(ss, s, ';');) out.push_back(s);
  return out;
}

bool has(const std::vector<std::string>& v, const std::string& s) {
  for (const auto& x : v)
    if (x == s) return true;
  return false;
}

TEST(SaleSave, BatchInUnitsPackagesSerialsAndModes) {
  for (const char* mode : {"mysql5", "web"}) {
    SCOPED_TRACE(mode);
    vrtest::ModeGuard guard(mode, "C01");
    const bool web = std::string(mode) == "web";
    Keranjang k;
    k.m.is_baru = false;
    k.m.sidik = "F";  // the stored sale's fingerprint, as the form's load read it
    k.m.penjualan.kode = "PJ-1";
    k.m.penjualan.lokasi_cabang = "C01";  // as a stored sale of web mode holds it
    k.m.penjualan.jenis = kPenjualanPartai;
    Barang b = barang();
    b.sn = true;
    b.sn_terpilih = {{"SN-1", "TOKO"}, {"SN-2", "TOKO"}};
    k.m.input_item_penjualan(b, {}, kPenjualanPartai);
    ItemPenjualan& l = k.m.listitempenjualan[0];
    l.satuan = "DUS", l.isi = 12, l.harga_normal = 105000;
    k.m.kalkulasikan(0);
    Barang p = barang("PK");
    p.paket = true;
    p.item_barang = {Item_Barang{"PK", "K1", "Komponen", "PCS", 3, 100, 50}};
    p.lokasi_stok = "gudang";
    k.m.input_item_penjualan(p, {}, kPenjualanPartai);
    k.m.listitempenjualan[1].qty = 2;
    k.m.kalkulasikan(1);
    auto s = statements(batch_simpan_penjualan(k.m, false, {}, {}));

    // the masters no save moves first (the branch of mode "web", shared-locked); then an edit
    // refuses a sale deleted, an opening receivable, or a sale changed meanwhile and reads what the
    // stored sale received (its row locked), locks the stock rows (see below), then takes the sale
    // back to write it again
    const std::size_t e = web ? 1 : 0;
    if (web) {
      EXPECT_NE(s.at(0).find("from cabang where kode='C01' lock in share mode"), std::string::npos) << s.at(0);
    }
    EXPECT_NE(s.at(e).find("not exists (select 1 from penjualan where kode='PJ-1' for update)"), std::string::npos)
        << s.at(e);
    // a customer's opening receivable (due in -1 days) is not written as a sale of goods
    EXPECT_NE(s.at(e + 1).find("exists (select 1 from penjualan where kode='PJ-1' and jt<0)"), std::string::npos)
        << s.at(e + 1);
    EXPECT_NE(s.at(e + 2).find("='F' for update)"), std::string::npos) << s.at(e + 2);
    EXPECT_EQ(s.at(e + 3).rfind("select coalesce(max(if(jt<>0,jumlah-piutang,0)),0)", 0), 0u) << s.at(e + 3);
    const std::size_t u =
        std::find(s.begin(), s.end(), "DELETE PENJUALAN_BARANG_ANGSUR#PJ-1#__#UBAH") - s.begin();
    ASSERT_LT(u + 1, s.size());
    EXPECT_EQ(s.back(), "delete from request_faktur_penjualan where kode='PJ-1'");
    EXPECT_NE(s.at(u + 1).find("'PENJUALAN PARTAI'"), std::string::npos) << s.at(u + 1);
    // 2 DUS of 12 take 24 base units; what they cost is read inside the request, before the stored
    // sale is taken back (its lines' costs are kept), never the 7,000 the form read. An item the
    // sale names is moved by a statement that stops the request when the item is gone.
    const std::string hilang = " where (select 1 from (select 1 union all select 2) dua where barang.kode is null) is null";
    EXPECT_TRUE(has(s, "update barang right join (select 1) ada on kode='B1' set toko=toko-(24)" + hilang));
    const std::size_t c = std::find_if(s.begin(), s.end(), [](const std::string& st) {
      return st.find(" into @vr_modal_0,@vr_modal_1 from (") != std::string::npos;
    }) - s.begin();
    EXPECT_LT(c, u);
    const std::string& baris = *std::find_if(s.begin(), s.end(), [](const std::string& st) {
      return st.rfind("insert into itempenjualan(", 0) == 0;
    });
    EXPECT_NE(baris.find("'12','2','2',coalesce(round(@vr_modal_0/nullif(2,0),2),0),@vr_modal_0,'KECIL','105000'"),
              std::string::npos)
        << baris;
    EXPECT_EQ(baris.find("7000"), std::string::npos) << baris;
    EXPECT_TRUE(has(s, "update serialnumber set status='TERJUAL',lokasi_before=lokasi where sn='SN-2' and kd_barang='B1'"));
    // two packages of three components each
    EXPECT_TRUE(has(s, "update barang right join (select 1) ada on kode='K1' set gudang=gudang-(6)" + hilang));
    EXPECT_EQ(has(s, "UBAH_STOK_DI_CABANG#toko#__#24#__#B1#__#C01#__#-"), web);
    EXPECT_EQ(has(s, "UBAH_STOK_DI_CABANG#gudang#__#6#__#K1#__#C01#__#-"), web);
    EXPECT_EQ(s.at(u + 1).find("lokasi_cabang") != std::string::npos, web);
    // an edit keeps its number and leaves the day's last number alone
    for (const auto& st : s) EXPECT_EQ(st.find("faktur_terakhir"), std::string::npos);
  }
}

// Two saves of the same items in another order would lock the stock rows in a circle: every save
// writes them in item code order. A new sale records its number and gives its reservation back
// first, before the rows other saves wait for, and writes the day's last number last.
TEST(SaleSave, StockRowsInItemCodeOrderAndTheNumberFirst) {
  vrtest::ModeGuard guard("mysql5", "");
  Keranjang k;
  k.m.penjualan.kode = "PJ-010126002";
  k.m.penjualan.cara_bayar = "Cash";
  k.m.penjualan.kode_kas = "KAS";
  k.m.input_item_penjualan(barang("B3"), {}, kPenjualanToko);
  Barang p = barang("PK");
  p.paket = true;
  p.item_barang = {Item_Barang{"PK", "B2", "Komponen", "PCS", 1, 100, 50}};
  k.m.input_item_penjualan(p, {}, kPenjualanToko);
  k.m.input_item_penjualan(barang("B1"), {}, kPenjualanToko);
  std::vector<std::string> stok;
  const auto s = statements(batch_simpan_penjualan(k.m, false, {}, {}));
  for (const auto& st : s)
    if (st.rfind("update barang right join (select 1) ada on kode=", 0) == 0) stok.push_back(st.substr(st.find("kode="), 9));
  EXPECT_EQ(stok, (std::vector<std::string>{"kode='B1'", "kode='B2'", "kode='B3'"}));
  // after the stock rows the balance, then the day's last number
  const auto first = [&](const char* head) {
    return std::find_if(s.begin(), s.end(), [&](const std::string& st) { return st.rfind(head, 0) == 0; }) - s.begin();
  };
  const auto last_stock = std::find_if(s.rbegin(), s.rend(), [](const std::string& st) {
                            return st.rfind("update barang right join", 0) == 0;
                          }).base() - s.begin() - 1;
  const auto kas = first("update kas right join (select 1) ada on kode='KAS'");
  EXPECT_LT(last_stock, kas);
  // the account moved by the statement that stops the request when it is gone; then, locked, what
  // no movement moved (the package's own item); then the number
  EXPECT_NE(s.at(kas).find("where kas.kode is null) is null"), std::string::npos) << s.at(kas);
  EXPECT_EQ(s.at(kas + 1),
            "select (select 1 from (select 1 union all select 2) dua where not exists (select 1 from barang where "
            "kode='PK' for update))");
  EXPECT_EQ(kas + 2, first("insert into faktur_terakhir"));
  EXPECT_EQ(s.back().rfind("insert into faktur_terakhir", 0), 0u);
  EXPECT_EQ(s.at(0), "insert into nomor_tersimpan (seri,nomor) values ('PJ-010126',2) on duplicate key update nomor=nomor");
  EXPECT_EQ(s.at(1), "delete from request_faktur_penjualan where kode='PJ-010126002'");
}

// An edit gives the stored lines' stock back and moves the balances before the new lines take
// theirs: the stock rows of both are locked first, in item-code order, the branch row first.
TEST(SaleSave, AnEditLocksTheStockOfItsStoredAndNewLinesInCodeOrderFirst) {
  struct Case {
    const char* mode;
    std::vector<std::string> locks;
  };
  for (const Case& c : {Case{"mysql5", {"barang B1", "barang B2", "barang B3"}},
                        Case{"web", {"stok_di_cabang B1", "barang B1", "stok_di_cabang B2", "barang B2",
                                     "stok_di_cabang B3", "barang B3"}}}) {
    SCOPED_TRACE(c.mode);
    vrtest::ModeGuard guard(c.mode, "C1");
    Keranjang k;
    k.m.is_baru = false;
    k.m.penjualan.kode = "PJ-3";
    k.m.penjualan.cara_bayar = "Cash";
    k.m.penjualan.kode_kas = "KAS";
    k.m.penjualan.lokasi_cabang = k.m.cabang_tersimpan = "C1";
    k.m.input_item_penjualan(barang("B3"), {}, kPenjualanToko);  // as it was stored
    k.m.input_item_penjualan(barang("B1"), {}, kPenjualanToko);
    k.m.baris_tersimpan = k.m.listitempenjualan;
    k.m.listitempenjualan.clear();
    k.m.input_item_penjualan(barang("B2"), {}, kPenjualanToko);  // as it is saved now
    const auto s = statements(batch_simpan_penjualan(k.m, false, {}, {}));
    std::vector<std::string> locks;
    std::size_t last_lock = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      static const std::regex lock("select 1 from (\\w+) where k\\w+='(B\\d)'.* for update");
      std::smatch m;
      if (std::regex_match(s[i], m, lock)) locks.push_back(m.str(1) + " " + m.str(2)), last_lock = i;
    }
    EXPECT_EQ(locks, c.locks);
    const auto ubah = std::find_if(s.begin(), s.end(), [](const std::string& st) {
      return st.rfind("DELETE PENJUALAN_BARANG_ANGSUR#PJ-3", 0) == 0;
    });
    ASSERT_NE(ubah, s.end());
    EXPECT_LT(last_lock, std::size_t(ubah - s.begin()));
  }
}

TEST(SaleSave, ChecksNameEveryOffendingLine) {
  Keranjang k;
  Barang habis = barang("A");
  habis.toko = 0;
  k.m.input_item_penjualan(habis, {}, kPenjualanToko);
  k.m.input_item_penjualan(barang("B"), {}, kPenjualanToko);
  k.m.listitempenjualan[0].qty = 3;
  EXPECT_EQ(pesan_stok_kurang(k.m), "Stok barang dibawah ini tidak cukup\r\nBarang A, stok kosong 0, stok yang diisi 3\r\n");

  k.m.konteks.proteksi_harga = true;  // as the form found the setting when it opened
  // a DUS of 12 at 80,000 is below 12 x 7,000 = 84,000; the base unit at 7,500 is not
  ItemPenjualan& dus = k.m.listitempenjualan[1];
  dus.satuan = "DUS", dus.isi = 12, dus.harga = 80000;
  k.m.listitempenjualan[0].harga = 7500;
  EXPECT_EQ(pesan_harga_dibawah_modal(k.m),
            "Harga jual yang diisi dibawah modal\r\nBarang B, harga jual (80,000) yang diisi dibawah harga modal "
            "(84,000)\r\n");
  // a package costs its components (3 x 2,000 + 1 x 4,000), not its own cost, which the package
  // editor leaves at 0: 9,500 is below that, 10,000 is not
  Barang paket = barang("PK");
  paket.paket = true, paket.hpp = 0;
  paket.item_barang = {Item_Barang{"PK", "K1", "Komponen", "PCS", 3, 0, 2000},
                       Item_Barang{"PK", "K2", "Kotak", "PCS", 1, 0, 4000}};
  k.m.input_item_penjualan(paket, {}, kPenjualanToko);
  for (const auto& [harga, pesan] : std::vector<std::pair<double, std::string>>{
           {9500, "Barang PK, harga jual (9,500) yang diisi dibawah harga modal (10,000)\r\n"}, {10000, ""}}) {
    k.m.listitempenjualan[2].harga = harga;
    EXPECT_EQ(pesan_harga_dibawah_modal(k.m), "Harga jual yang diisi dibawah modal\r\nBarang B, harga jual (80,000) "
                                              "yang diisi dibawah harga modal (84,000)\r\n" + pesan);
  }
  k.m.listitempenjualan.pop_back();

  k.m.listitempenjualan[0].lokasi = "toko=0 where 1;#";
  k.m.listitempenjualan[1].qty = 0;
  const std::string e = pesan_baris_salah(k.m);
  EXPECT_NE(e.find("Barang A: lokasi stok"), std::string::npos) << e;
  EXPECT_NE(e.find("Barang B: Jumlah barang harus lebih dari 0"), std::string::npos) << e;
}

// A save refused by the database reads the stock again and names, for every item short, the figure
// it compares: none there, below none, or too little.
TEST(SaleSave, TheStockReadAgainNamesEveryFigureItCompares) {
  const std::vector<pergerakan::BarisStok> baris = {
      {"stok_di_cabang", "", "toko", "G", false, "", "", "PST", 2},
      {"barang", "", "toko", "A", false, "", "", "", 1},
      {"barang", "", "gudang", "B", false, "", "", "", 4},
      {"barang", "", "toko", "C", false, "", "", "", 1},
  };
  EXPECT_EQ(pergerakan::pesan_stok_kurang(baris, {{"Gula", 0}, {"Air", -2}, {"Beras", 3}, {"Cuka", 1}}),
            "Stok barang dibawah ini tidak cukup\r\n"
            "Gula di PST, stok kosong 0, stok yang diisi 2\r\n"
            "Air, stok kosong -2, stok yang diisi 1\r\n"
            "Beras, stok tersedia 3, stok yang diisi 4\r\n");
}

TEST(SaleReceipt, TwoLinesMatchTheGoldenBytes) {
  nama = "Toko Maju";
  alamat = "Jl. Merdeka 1";
  username_program = "kasir";
  footer_penjualan_toko = "Terima kasih\r\nDatang lagi";
  Keranjang k;
  k.m.penjualan.kode = "PJ-010124001";
  k.m.penjualan.tanggal = "2024-01-01";
  Barang kopi = barang("K");
  kopi.nama = "Kopi Bubuk";
  kopi.harga_toko = 2500;
  k.m.input_item_penjualan(kopi, {}, kPenjualanToko);
  k.m.listitempenjualan[0].qty = 1000;
  k.m.kalkulasikan(0);
  Barang teh = barang("T");
  teh.nama = "T\u00e9h Hijau \u00e9\u20ac";
  teh.satuan = "BKS";
  teh.harga_toko = 12500;
  teh.sn = true;
  teh.sn_terpilih = {{"SN-1", "TOKO"}, {"SN-2", "TOKO"}};
  k.m.input_item_penjualan(teh, {}, kPenjualanToko);
  k.m.kalkulasikan(1);

  std::ifstream f(vrtest::source_dir() + "/tests/fixtures/nota/dua_baris.bin", std::ios::binary);
  const std::string golden((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(ke_latin1(teks_nota(k.m)), golden);
  nama = alamat = username_program = footer_penjualan_toko = "";
}

}  // namespace
