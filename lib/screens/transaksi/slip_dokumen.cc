/*
 * Builds the plain text of a receipt-printer slip for a purchase, a debt payment or receipt, a
 * stock transfer and the cash documents. Each public function fills one Slip with its title, head
 * rows, item lines, totals and note, and Slip::teks() lays these out in one fixed order, so the
 * layout is kept in a single place. The functions only read what they are given and change no
 * state. Names of accounts are looked up in the form's own list or handed in by the caller.
 */
#include "screens/transaksi/slip_dokumen.h"

#include <utility>
#include <vector>

#include "global/global.h"
#include "screens/transaksi/cetak_nota.h"
#include "screens/transaksi/ChangeNotifier/tambah_hutang_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_mutasi_barang_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_pembelian_change_notifier.h"

namespace slip_dokumen {

namespace {

// An amount as the receipt shows it, but never blank: a slip's 0 is a figure.
std::string angka(double x) {
  // The formatter may return an empty text, which would leave a total or an open amount without a
  // figure.
  const std::string s = double_to_string_formatted(x);
  return s.empty() ? "0" : s;
}

// An item's name with the size and colour of its line.
std::string nama_barang(const std::string& nama, const std::string& ukuran, const std::string& warna) {
  // Size "XL" and colour "Merah" give "Kaos XL/Merah"; a size alone gives "Kaos XL", and a colour
  // alone keeps the slash, "Kaos /Merah".
  if (ukuran.empty() && warna.empty()) return nama;
  return nama + " " + ukuran + (warna.empty() ? "" : "/" + warna);
}

// "Outlet - SIDE", leaving out what is empty.
std::string tempat(const std::string& outlet, const std::string& sisi) {
  if (outlet.empty()) return sisi;
  return sisi.empty() ? outlet : outlet + " - " + sisi;
}

// Falls back to the code itself when the list has no such account, so the slip still tells which
// account was meant.
std::string nama_kas(const std::vector<Kas>& list, const std::string& kode) {
  for (const Kas& k : list)
    if (k.kode == kode) return k.nama;
  return kode;
}

// One slip in the receipt's layout.
struct Slip {
  // Slips are filled by position, in the order of these members. Title, number and date are all
  // strings, so swapping them would still compile and print under the wrong labels.
  std::string judul, nomor, tanggal;
  std::vector<std::pair<std::string, std::string>> kepala;  // party, accounts...: under the date
  std::vector<std::string> baris;                           // the lines, already laid out
  std::vector<std::pair<std::string, double>> total;
  std::string keterangan;

  // A line of an item: its name, then quantity and unit, price and amount in the receipt's columns.
  void barang(const std::string& nama, double qty, const std::string& satuan, double harga, double subtotal) {
    baris.push_back(nama);
    baris.push_back(kolom_nota(qty, satuan, harga, subtotal));
  }

  // Each part starts with its own line break, so the text ends without one. Labels are brought to
  // 11 columns before the colon, the width of "No. Faktur " and "Operator   " typed out here.
  std::string teks(const Kop& k) const {
    std::string t = k.nama_toko + "\n" + k.alamat_toko + "\n";
    t += "\n" + judul;
    t += "\nNo. Faktur : " + nomor;
    t += "\nTanggal    : " + tanggal;
    for (const auto& [label, nilai] : kepala) t += "\n" + panjang(11, label) + ": " + nilai;
    t += "\nOperator   : " + k.operator_;
    t += std::string("\n") + kGarisNota;
    for (const std::string& b : baris) t += "\n" + b;
    // The rule below the lines is left out when there are none; otherwise a cash slip would print
    // two rules in a row above its total.
    if (!baris.empty()) t += std::string("\n") + kGarisNota;
    for (const auto& [label, nilai] : total) t += "\n" + panjang(15, panjang(9, label) + ": ") + panjang(15, angka(nilai));
    t += std::string("\n") + kGarisNota;
    if (!keterangan.empty()) t += "\nKet: " + keterangan;
    return t;
  }
};

}  // namespace

Kop kop(const Konteks& k) { return {k.nama_toko, k.alamat_toko, k.operator_}; }

std::string pembelian(const Kop& k, const TambahPembelianChangeNotifier& m) {
  Slip s{"PEMBELIAN BARANG", m.kode(), m.tanggal, {}, {}, {}, m.keterangan};
  s.kepala = {{"Supplier", m.nama_supplier.empty() ? "-" : m.nama_supplier}, {"Pembayaran", m.pembayaran}};
  // A purchase without a cash account gets no "Kas" row at all.
  if (!m.kode_kas.empty()) s.kepala.push_back({"Kas", nama_kas(m.list_kas, m.kode_kas)});
  for (const ItemPembelian& l : m.listitempembelian) {
    s.barang(nama_barang(l.nama_barang, l.ukuran, l.warna), l.qty, l.satuan, l.harga, l.subtotal);
    for (const Item_Beli_Serial& sn : l.list_serial) s.baris.push_back("*** " + sn.nomor_seri);
  }
  s.total = {{"SubTotal", m.total.subtotal}, {"Diskon", m.total.diskon_rupiah}};
  // The tax row appears only when there is tax, while the discount row is printed even at 0.
  if (m.total.pajak_rupiah != 0) s.total.push_back({"Pajak", m.total.pajak_rupiah});
  s.total.push_back({"Total", m.total.total});
  return s.teks(k);
}

std::string pembayaran(const Kop& k, const TambahHutangChangeNotifier& m, const std::string& nama_pihak) {
  const bool hutang = m.mode_hutang();
  Slip s{hutang ? "PEMBAYARAN HUTANG" : "PENERIMAAN PIUTANG", m.kode(), m.tanggal, {}, {}, {}, m.keterangan};
  s.kepala = {{hutang ? "Supplier" : "Pelanggan", nama_pihak}, {"Kas", nama_kas(m.list_kas, m.kode_kas)}};
  // Generic because payables and receivables are kept in lists of different types; both have the
  // number, date, open amount and paid amount read here.
  auto faktur = [&](const auto& lines) {
    for (const auto& l : lines) {
      s.baris.push_back("Faktur " + l.kode + " " + l.tanggal);
      // what the invoice owed as the payment was stored; none when that could not be read back
      s.baris.push_back(m.sisa_terbaca() ? "** Sisa " + panjang(11, angka(l.sisa)) + " Bayar " + angka(l.jumlah)
                                         : "** Bayar " + angka(l.jumlah));
    }
  };
  if (hutang)
    faktur(m.item_hutang);
  else
    faktur(m.item_piutang);
  s.total = {{"Total", m.total}};
  return s.teks(k);
}

std::string mutasi_barang(const Kop& k, const TambahMutasiBarangChangeNotifier& m) {
  Slip s{"MUTASI BARANG", m.kode(), m.tanggal, {}, {}, {}, m.keterangan};
  s.kepala = {{"Dari", tempat(m.cabang_dari.nama, m.dari)}, {"Ke", tempat(m.cabang_ke.nama, m.ke)}};
  double qty = 0;
  for (const ItemMutasi& l : m.listitemmutasi) {
    s.baris.push_back(nama_barang(l.nama_barang, l.ukuran, l.warna));
    s.baris.push_back("** " + double_to_string_formatted(l.qty) + " " + l.satuan);
    for (const Item_Mutasi_Serial& sn : l.serial) s.baris.push_back("*** " + sn.nomor_seri);
    // The total counts contents, not the units shown on the lines: 2 units of 12 and 3 of 1 add up
    // to 27. A content of 0 or less counts as 1, so such a line is not lost from the sum.
    qty += l.qty * (l.isi > 0 ? l.isi : 1);
  }
  s.total = {{"Total Qty", qty}};
  return s.teks(k);
}

std::string mutasi_kas(const Kop& k, const MutasiKas& r, const std::string& kas_kredit, const std::string& kas_debet) {
  // The credited account is the one the money leaves, the debited one receives it. With no item
  // lines, the amount stands alone as the total.
  Slip s{"MUTASI KAS", r.kode, r.tanggal, {{"Dari Kas", kas_kredit}, {"Ke Kas", kas_debet}}, {}, {{"Jumlah", r.rupiah}},
         r.keterangan};
  return s.teks(k);
}

std::string pemasukan(const Kop& k, const Pemasukan& r, const std::string& kas) {
  Slip s{"PEMASUKAN", r.kode, r.tanggal, {{"Kas", kas}}, {}, {{"Jumlah", r.jumlah}}, r.keterangan};
  return s.teks(k);
}

std::string pengeluaran(const Kop& k, const Pengeluaran& r, const std::string& kas, const std::string& biaya) {
  Slip s{"PENGELUARAN", r.kode, r.tanggal, {{"Kas", kas}, {"Jenis Biaya", biaya}}, {}, {{"Jumlah", r.jumlah}},
         r.keterangan};
  return s.teks(k);
}

}  // namespace slip_dokumen
