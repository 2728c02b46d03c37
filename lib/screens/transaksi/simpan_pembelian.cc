#include "screens/transaksi/simpan_pembelian.h"

#include <algorithm>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include "global/global.h"
#include "global/rujukan.h"
#include "global/sql.h"
#include "models/row.h"
#include "screens/transaksi/serial_pembelian.h"

namespace simpan_pembelian {
namespace {

// "Biaya Kirim" as typed: "" reads as 0.
AngkaKetikan biaya_kirim(const std::string& teks) { return form_dokumen::baca_angka("Biaya Kirim", teks); }

// The serials of the lines: one per unit of a serial item, each storable as typed, none twice for
// one item.
std::string periksa_serial(const TambahPembelianChangeNotifier& m) {
  std::set<std::pair<std::string, std::string>> ada;
  for (const ItemPembelian& l : m.listitempembelian) {
    if (l.sn && (l.isi != 1 || l.qty != static_cast<double>(l.list_serial.size())))
      return "Jumlah " + l.nama_barang + " harus sama dengan jumlah serial numbernya (satu serial number per " +
             l.satuan + ")";
    for (const Item_Beli_Serial& s : l.list_serial) {
      if (std::string salah = serial_pembelian::periksa(s.nomor_seri); !salah.empty())
        return salah + ": " + l.nama_barang;
      if (!ada.insert({s.kd_barang, serial_pembelian::kunci(s.nomor_seri)}).second)
        return "Serial number " + s.nomor_seri + " untuk " + l.nama_barang + " dimasukkan dua kali";
    }
  }
  return "";
}

}  // namespace

std::string periksa(const TambahPembelianChangeNotifier& m, const Tempat& t) {
  if (m.nomor.isLoading) return "Nomor faktur sedang dimuat: tunggu sebentar lalu simpan lagi";
  if (m.kode().empty()) return "Nomor faktur belum ada: tunggu sampai nomor baru tampil, atau buka ulang form pembelian";
  if (std::string kosong = dokumen::pesan_kosong(m.isi()); !kosong.empty()) return kosong;
  const bool cash = m.pembayaran == "Cash";
  if (!cash && m.kode_supplier.empty()) return "Pembelian tidak tunai harus memilih supplier";
  if (cash && m.kode_kas.empty()) return "Pilih kas untuk pembelian tunai";
  if (t.web && (t.cabang.empty() || cells::upper(t.cabang) == "SEMUA")) return "Pilih lokasi outlet / cabang pembelian";
  // the lines' costs are not the outlet's: its reading runs, or failed
  if (std::string e = m.outlet().belum_terbaca(); !e.empty()) return e;
  if (m.tanggal.empty()) return "Tanggal pembelian belum diisi";
  for (const ItemPembelian& l : m.listitempembelian)
    if (l.qty <= 0) return "Jumlah " + l.nama_barang + " harus lebih dari 0";
  if (std::string salah = periksa_serial(m); !salah.empty()) return salah;
  if (const AngkaKetikan b = biaya_kirim(m.biayakirim); !b.nilai) return b.salah;
  if (std::string salah = form_dokumen::periksa_persen("Pajak", m.total.pajak_persen); !salah.empty()) return salah;
  if (m.total.total < 0) return "Diskon melebihi jumlah pembelian";
  return "";
}

void tulis(sql::Batch& b, const TambahPembelianChangeNotifier& m, const Tempat& t) {
  namespace pg = pergerakan;
  const std::string& kode = m.kode();
  const double jumlah = m.total.total;
  const bool cash = m.pembayaran == "Cash";
  const std::optional<std::string> cabang = t.web ? std::optional<std::string>(t.cabang) : std::nullopt;
  // every master the purchase names is still there: its branch, courier and user shared-locked
  // before anything is written, the items and the cash account by the statements that move them,
  // the supplier (and a size and colour row) locked after the cash account
  rujukan::Periksa cek;
  cek.baris("pembelian", {{"lokasi_cabang", t.web ? t.cabang : ""},
                          {"supplier", m.kode_supplier},
                          {"operator", t.operator_},
                          {"kode_kas", m.kode_kas},
                          {"jasakirim", m.jasakirim}});
  for (const ItemPembelian& l : m.listitempembelian) cek.baris("itempembelian", {{"kode_barang", l.kode_barang}});
  cek.sebelum(b);

  b.tambah(std::string("insert into pembelian (") + (t.web ? "lokasi_cabang," : "") +
           "kode,supplier,operator,keterangan,lunas,hutang,kode_kas,jt,tanggal,tax,diskon,jumlah,jasakirim,"
           "biayakirim,stok_cabang) values(" +
           (t.web ? sql::teks(t.cabang) + "," : "") + sql::teks(kode) + "," + sql::teks(m.kode_supplier) + "," +
           sql::teks(t.operator_) + "," + sql::teks(m.keterangan) + "," + sql::bendera(cash) + "," +
           sql::angka(cash ? 0 : jumlah) + "," + sql::teks(m.kode_kas) + "," + sql::teks(jt_pembelian(m.pembayaran)) +
           "," + sql::teks(m.tanggal) + "," + sql::angka(m.total.pajak_persen) + "," +
           sql::angka(m.total.diskon_persen) + "," + sql::angka(jumlah) + "," + sql::teks(m.jasakirim) + ", " +
           sql::angka(biaya_kirim(m.biayakirim).nilai.value_or(0)) + "," + sql::bendera(t.web) + ")");
  std::vector<pg::Stok> stok;
  for (const ItemPembelian& l : m.listitempembelian) {
    b.tambah(
        "insert into itempembelian(kode,kode_barang,nama_barang,satuan,ukuran,warna,stok_by_ukuran_warna,isi,qty,"
        "qty_terima,harga_beli,diskon,subtotal)values(" +
        sql::teks(kode) + "," + sql::teks(l.kode_barang) + "," + sql::teks(l.nama_barang) + "," +
        sql::teks(l.satuan) + "," + sql::teks(l.ukuran) + "," + sql::teks(l.warna) + "," +
        sql::bendera(l.stok_by_ukuran_warna) + "," + sql::angka(l.isi) + "," + sql::angka(l.qty) + "," +
        sql::angka(l.qty) + "," + sql::angka(l.harga) + "," + sql::angka(l.diskon_persen) + "," +
        sql::angka(l.subtotal) + ")");
    for (const Item_Beli_Serial& s : l.list_serial) {
      b.tambah("insert into item_beli_serial (kd_jual,kd_barang,nomor_seri,transaksi,lok_simpan_stok)values(" +
               sql::teks(kode) + "," + sql::teks(s.kd_barang) + "," + sql::teks(s.nomor_seri) + "," +
               sql::teks(s.transaksi) + "," + sql::teks(s.lok_simpan_stok) + ")");
      pg::serial_masuk(b, {s.kd_barang, s.nomor_seri, s.lok_simpan_stok, t.web ? t.cabang : "", kode, "PEMBELIAN",
                           l.ukuran, l.warna, t.hari_ini});
    }
    stok.push_back({.barang = l.kode_barang,
                    .lokasi = "TOKO",
                    .qty = l.qty_dasar(),
                    .per_ukuran_warna = l.stok_by_ukuran_warna,
                    .ukuran = l.ukuran,
                    .warna = l.warna,
                    .cabang = cabang});
  }
  dokumen::tolak_kosong(b, m.isi());
  // The stock rows after the lines in item-code order, then the balance: the order every save
  // takes its locks in, so saves running at once never wait for each other in a circle.
  std::stable_sort(stok.begin(), stok.end(), [](const pg::Stok& a, const pg::Stok& z) {
    return std::tie(a.barang, a.ukuran, a.warna) < std::tie(z.barang, z.ukuran, z.warna);
  });
  for (const pg::Stok& s : stok) pg::beri_stok(b, s);
  // the cash account before the supplier: the check reads, locked, what the movements before it
  // did not move, the supplier before its balance
  if (cash) pg::kas_keluar(b, m.kode_kas, jumlah);
  cek.stok(stok);
  cek.sesudah(b);
  if (!cash) pg::hutang_naik(b, m.kode_supplier, jumlah);
}

pergerakan::Perintah perintah(const TambahPembelianChangeNotifier& m, const Tempat& t) {
  return dokumen::batch_simpan(m, t);
}

}  // namespace simpan_pembelian
