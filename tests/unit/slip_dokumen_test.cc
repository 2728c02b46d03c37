// The slips printed after a purchase, a payment, a stock transfer or a cash-book entry: the
// receipt's layout with the document's number, date, party, lines, totals and operator.
#include <gtest/gtest.h>

#include "screens/transaksi/ChangeNotifier/tambah_hutang_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_mutasi_barang_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_pembelian_change_notifier.h"
#include "screens/transaksi/slip_dokumen.h"

namespace {

// The forms' state without a gateway: nothing is ever answered.
void diam(const std::string&, bool, ServerReply) {}

// The first two fields open every slip as its top lines; the third appears in the "Operator" row.
const slip_dokumen::Kop kKop{"TOKO MAJU", "Jl. Pasar 1", "kasir1"};

// Builds a purchase line without a line discount: the code is the name behind "B-", the subtotal
// qty times price, so 2 at 250000 gives 500000.
ItemPembelian baris_beli(const std::string& nama, double qty, const std::string& satuan, double harga) {
  ItemPembelian l;
  l.kode_barang = "B-" + nama, l.nama_barang = nama, l.satuan = satuan, l.qty = qty, l.harga = harga;
  l.subtotal = qty * harga;
  return l;
}

}  // namespace

TEST(SlipDokumen, APurchaseSlipInTheReceiptsLayout) {
  TambahPembelianChangeNotifier m(diam);
  m.nomor.kode = "PB-0007";
  m.tanggal = "2026-05-02";
  m.nama_supplier = "CV Sumber";
  m.pembayaran = "1 Bulan";
  m.kode_kas = "K1";
  // The account's code matches kode_kas, so the slip shows its name, "Kas Toko". The payment form
  // in the next test has no account list, and its slip falls back to the bare code "K2".
  m.list_kas = {Kas{}};
  m.list_kas[0].kode = "K1", m.list_kas[0].nama = "Kas Toko";
  m.keterangan = "titip";
  m.listitempembelian = {baris_beli("Beras", 2, "SAK", 250000), baris_beli("Gula Pasir Kristal Putih", 12, "KG", 14000)};
  m.listitempembelian[1].ukuran = "1KG";
  // A serial is printed on a row of its own, "*** SN-9", below the item's quantity row.
  m.listitempembelian[1].list_serial = {Item_Beli_Serial{"B-Gula", "SN-9", "PEMBELIAN", "TOKO"}};
  m.total.jenis_diskon = "RUPIAH";
  m.total.diskon_rupiah = 8000;
  // Runs after the lines and the discount are set, since it works from both: 500000 + 168000 =
  // 668000, less 8000 leaves 660000. The lambda hands back each line itself, by reference.
  m.total.hitung(m.listitempembelian, [](const ItemPembelian& l) -> const ItemPembelian& { return l; });

  // The whole text is compared, so the padding at the ends of rows and the missing newline after
  // the last one count too.
  EXPECT_EQ(slip_dokumen::pembelian(kKop, m),
            "TOKO MAJU\n"
            "Jl. Pasar 1\n"
            "\n"
            "PEMBELIAN BARANG\n"
            "No. Faktur : PB-0007\n"
            "Tanggal    : 2026-05-02\n"
            "Supplier   : CV Sumber\n"
            "Pembayaran : 1 Bulan\n"
            "Kas        : Kas Toko\n"
            "Operator   : kasir1\n"
            "====================\n"
            "Beras\n"
            "** 2 SAK  250,000   500,000     \n"
            "Gula Pasir Kristal Putih 1KG\n"
            "** 12 KG  14,000    168,000     \n"
            "*** SN-9\n"
            "====================\n"
            "SubTotal :     668,000        \n"
            "Diskon   :     8,000          \n"
            "Total    :     660,000        \n"
            "====================\n"
            "Ket: titip");
}

// Every other kind names its own party and accounts, lists its lines and adds them up.
TEST(SlipDokumen, EachKindShowsItsPartyLinesAndTotal) {
  TambahHutangChangeNotifier bayar("hutang", "[baru]", diam);
  bayar.nomor().kode = "BH-1";
  bayar.tanggal = "2026-05-03";
  bayar.kode_kas = "K2";
  // The slip takes "Sisa" from the third value and "Bayar" from the last: 700,000 and 500,000. The
  // lines are put in directly, so the total is set by hand to 500000 + 90000.
  bayar.item_hutang = {ItemHutang{"PB-0001", "2026-04-01", 700000, 0, 500000},
                       ItemHutang{"PB-0002", "2026-04-09", 90000, 0, 90000}};
  bayar.total = 590000;
  TambahHutangChangeNotifier terima("piutang", "[baru]", diam);
  terima.nomor().kode = "BP-1";
  terima.item_piutang = {ItemPiutang{"J-9", "2026-04-30", 15000, 0, 15000}};
  terima.total = 15000;

  TambahMutasiBarangChangeNotifier mutasi(diam);
  mutasi.nomor().kode = "MB-4";
  mutasi.dari = "GUDANG", mutasi.ke = "TOKO";
  // Only the destination has an outlet name, so it prints as "Outlet Barat - TOKO" while the
  // source stays plain "GUDANG".
  mutasi.cabang_ke.nama = "Outlet Barat";
  ItemMutasi l;
  l.nama_barang = "Beras", l.satuan = "SAK", l.qty = 3;
  // The same line twice must stay two rows, with the quantities added: 3 + 3 = 6.
  mutasi.listitemmutasi = {l, l};

  MutasiKas mk;
  mk.kode = "MK-1", mk.rupiah = 125000;
  Pemasukan masuk;
  // An amount of zero is still printed, as "0".
  masuk.kode = "PM-1", masuk.jumlah = 0, masuk.keterangan = "sewa";
  Pengeluaran keluar;
  keluar.kode = "PG-1", keluar.jumlah = 42500;

  const struct {
    std::string slip;
    std::vector<std::string> baris;  // lines the slip holds, in this order
  } cases[] = {
      {slip_dokumen::pembayaran(kKop, bayar, "CV Sumber"),
       {"PEMBAYARAN HUTANG", "No. Faktur : BH-1", "Supplier   : CV Sumber", "Kas        : K2", "Operator   : kasir1",
        "Faktur PB-0001 2026-04-01", "** Sisa 700,000     Bayar 500,000", "Faktur PB-0002 2026-04-09",
        "Total    :     590,000"}},
      {slip_dokumen::pembayaran(kKop, terima, "Budi"),
       {"PENERIMAAN PIUTANG", "No. Faktur : BP-1", "Pelanggan  : Budi", "Faktur J-9 2026-04-30", "Total    :     15,000"}},
      {slip_dokumen::mutasi_barang(kKop, mutasi),
       {"MUTASI BARANG", "No. Faktur : MB-4", "Dari       : GUDANG", "Ke         : Outlet Barat - TOKO", "Beras",
        "** 3 SAK", "Beras", "** 3 SAK", "Total Qty:     6"}},
      {slip_dokumen::mutasi_kas(kKop, mk, "Kas Toko", "Bank"),
       {"MUTASI KAS", "No. Faktur : MK-1", "Dari Kas   : Kas Toko", "Ke Kas     : Bank", "Jumlah   :     125,000"}},
      {slip_dokumen::pemasukan(kKop, masuk, "Kas Toko"),
       {"PEMASUKAN", "Kas        : Kas Toko", "Jumlah   :     0", "Ket: sewa"}},
      {slip_dokumen::pengeluaran(kKop, keluar, "Kas Toko", "Listrik"),
       {"PENGELUARAN", "Kas        : Kas Toko", "Jenis Biaya: Listrik", "Operator   : kasir1", "Jumlah   :     42,500"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slip);
    EXPECT_EQ(c.slip.rfind("TOKO MAJU\nJl. Pasar 1\n", 0), 0u);
    std::size_t dari = 0;
    for (const std::string& b : c.baris) {
      // The newline in front ties the text to the start of a row; the row may go on after it.
      const std::size_t at = c.slip.find("\n" + b, dari);
      // Stops here on a miss, because npos + 1 would wrap to 0 and restart the search from the
      // top.
      ASSERT_NE(at, std::string::npos) << b;
      // Moves past the newline just matched, so the second "Beras" needs a second row.
      dari = at + 1;
    }
  }
}
