#include "screens/laporan/laporan_pembelian.h"

#include <iterator>

#include "global/angka_toko.h"
#include "global/config.h"
#include "screens/pdf/lap_pembelian.h"

const std::vector<std::string>& group_by_pembelian() {
  static const std::vector<std::string> g = laporan::nama_kunci(kunci_pembelian());
  return g;
}

SetelanLaporan setelan_laporan_pembelian(PembukaPicker supplier, PembukaPicker barang_) {
  SetelanLaporan s;
  s.judul = "Laporan Pembelian";
  s.baris = {{jenis_laporan({"Laporan Pembelian"}), group_by(group_by_pembelian()), detail()},
             {periode()},
             {jenis_pembayaran(), kas_tunai()},
             {status_lunas()},
             {pihak("Filter Supplier", "Pilih supplier", std::move(supplier))},
             {barang(std::move(barang_))},
             {cabang(), operator_()}};
  s.query = [](const PilihanLaporan& p) { return query_pembelian(p, mode_web()); };
  return s;
}

namespace {

// The summary of these keys is read from an outer query over the grouped rows (see below): one
// entry per cell of the row, in its order.
const char* const kKolomLuar[] = {
    "kode",          "kode_barang",   "nama_barang",         "satuan",         "sum(qty)",
    "max(harga)",    "sum(diskon)",   "sum(subtotal)",       "tanggal",        "operator",
    "lokasi_cabang", "nama_cabang",   "kode_supplier",       "nama_supplier",  "'' as nama_operator",
    "'' as kategori", "sum(diskon_faktur)", "sum(tax)",      "sum(ongkir)"};

// A purchase stores its lines' subtotals, its total (`jumlah`, what its cash account or the
// supplier's payable moved), its tax rate and its shipping, which the purchase records beside its
// total and does not add to it. Its discount may have been typed as an amount, so the rate stored
// beside it is rounded. What the purchase came to after its discount is therefore read back from
// what it stores exactly: the total without the tax at its rate (to the cent, as the purchase
// rounded it). Its discount is what its lines came to above that, its tax what the total holds
// above it. The two are then the purchase's own amounts, so its lines, less the discount, with
// tax, come to its stored total, and the shipping stands beside it.
// (A column an older database left NULL reads as 0.)
const char* const kJumlah = "IFNULL(pembelian.jumlah,0)";
const char* const kOngkir = "IFNULL(pembelian.biayakirim,0)";
const char* const kSetelahDiskon =
    "IFNULL(ROUND(IFNULL(pembelian.jumlah,0)/NULLIF(1+IFNULL(pembelian.tax,0)/100,0),2),IFNULL(pembelian.jumlah,0))";

// The cells a key fills, as they stand under the other keys (SelPembelian's order).
const char* const kSelLain[] = {",'' as nama_cabang",
                                ",pembelian.supplier as kode_supplier,IFNULL(supplier.nama,'') as nama_supplier",
                                ",'' as nama_operator", ",'' as kategori"};

}  // namespace

std::size_t jumlah_sel_pembelian() { return std::size(kKolomLuar); }

sql::Select query_pembelian(const PilihanLaporan& p, bool web) {
  const KunciPembelian& k = kunci_pembelian(p.group_by);

  // The summary by invoice has a line per purchase and shows only its code, supplier and sums: it
  // leaves the line and operator texts empty, so MariaDB reads the purchases and their lines from
  // the (tanggal, kode, supplier, jumlah, tax, biayakirim, jt) and (kode, qty_terima, harga_beli,
  // subtotal) indexes alone. Without an item filter its group is the whole purchase.
  const bool per_faktur = !p.detail && k.per_dokumen;
  const bool utuh = per_faktur && p.barang.empty();
  // A detail row merges the lines of one item, unit and price: its price is that price. The
  // discount is what the lines' subtotals fall short of quantity times price.
  sql::Select q;
  std::string& s = q.pilih;
  s = "select itempembelian.kode,";
  s += per_faktur ? "'' as kode_barang,'' as nama_barang,'' as satuan,"
                  : "itempembelian.kode_barang,itempembelian.nama_barang,itempembelian.satuan,";
  s += "sum(itempembelian.qty_terima) as qty,max(itempembelian.harga_beli) as harga,"
       "sum(((itempembelian.qty_terima * itempembelian.harga_beli) - itempembelian.subtotal)) as diskon,"
       "sum(itempembelian.subtotal) as subtotal,DATE_FORMAT(pembelian.tanggal,'%d/%m/%Y') as tanggal,";
  s += per_faktur ? "'' as operator," : "pembelian.operator,";
  s += per_faktur ? "'' as lokasi_cabang" : "pembelian.lokasi_cabang";
  // The key's cells; the supplier is the item's when grouping by supplier, else the purchase's.
  s += laporan::sel_kunci(k, kSelLain);
  // The purchase's discount, tax and shipping: whole on the line of a whole purchase, else shared
  // among its lines by their subtotals (evenly where they come to nothing), each line's share
  // multiplied out before it is divided, so that the shares of a purchase add up to its amounts.
  const std::string setelah = kSetelahDiskon, jumlah = kJumlah, ongkir = kOngkir;
  const std::string tax = jumlah + "-" + setelah;
  if (utuh) {
    s += ",sum(itempembelian.subtotal)-max(" + setelah + ") as diskon_faktur,max(" + tax + ") as tax,max(" + ongkir +
         ") as ongkir";
  } else {
    auto bagian = [](const std::string& x) {
      return "sum(IF(semua.s=0,(" + x + ")/semua.n,itempembelian.subtotal*(" + x + ")/semua.s))";
    };
    s += "," + bagian("semua.s-" + setelah) + " as diskon_faktur," + bagian(tax) + " as tax," + bagian(ongkir) + " as ongkir";
  }

  s += " from itempembelian join pembelian on pembelian.kode = itempembelian.kode";
  // Every line of the purchase, filtered or not, for the shares (read per purchase from the lines'
  // code index).
  if (!utuh)
    s += " join (select kode,sum(subtotal) as s,count(*) as n from itempembelian group by kode) as semua"
         " on semua.kode = pembelian.kode";
  s += k.join;

  std::string& w = q.syarat;
  w = "pembelian.kode = itempembelian.kode";
  // the purchases the dashboard counts too: no opening payable
  w += " and " + angka_toko::pembelian("pembelian");
  w += laporan::kondisi_periode("pembelian.tanggal", p);
  if (!p.pihak.empty()) w += " " + laporan::kondisi_daftar("pembelian.supplier", p.pihak);
  if (!p.barang.empty()) w += " " + laporan::kondisi_daftar("itempembelian.kode_barang", p.barang);
  w += laporan::kondisi_jt("pembelian.jt", p);
  w += laporan::kondisi_lunas("pembelian.hutang", p);
  if (web) w += laporan::kondisi_kode("pembelian.lokasi_cabang", p.kode_cabang);
  w += laporan::kondisi_kode("pembelian.operator", p.kode_operator);
  // A cash purchase paid from the account when it was made.
  w += laporan::kondisi_kas("pembelian.kode_kas", "pembelian.jt=0", p);

  // Rows come by the purchase's date, never by its "dd/mm/yyyy" text; each group's rows together.
  if (p.detail) {
    q.grup = "pembelian.kode,itempembelian.kode_barang,itempembelian.satuan,itempembelian.harga_beli";
    q.urut = *k.urut_rinci ? std::string(k.urut_rinci) + ",pembelian.tanggal ASC,pembelian.kode" : "pembelian.tanggal ASC,pembelian.kode ASC";
    // A purchase's lines in the order they were entered, the same on every run.
    q.urut += ",min(itempembelian.id)";
    return q;
  }
  // By invoice, by date and code (one group per purchase all the same): the groups stream in index
  // order, with no temporary table or sort of a year's purchases.
  q.grup = k.per;
  q.urut = k.urut;

  // Suppliers: items without one (NULL) and with '' make one row, not two alike.
  if (*k.lipat && (k.lipat_web || !web))
    return {"select " + laporan::gabung_kolom(kKolomLuar) + " from (" + q.teks() + ") as virt", "", k.lipat, k.lipat};
  return q;
}
