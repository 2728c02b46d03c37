#include "screens/laporan/laporan_pembelian.h"

#include "global/config.h"

const std::vector<std::string>& group_by_pembelian() {
  static const std::vector<std::string> g = {"Faktur", "Barang", "Cabang", "Supplier", "Operator", "Kategori"};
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

// The summary of these keys is read from an outer query over the grouped rows (see below).
const char* const kKolomLuar =
    "kode,kode_barang,nama_barang,satuan,sum(qty),max(harga),sum(diskon),sum(subtotal),tanggal,operator,"
    "lokasi_cabang,nama_cabang,kode_supplier,nama_supplier,'' as nama_operator,'' as kategori";

}  // namespace

std::string query_pembelian(const PilihanLaporan& p, bool web) {
  const std::string& g = p.group_by;
  const std::string cabang = web ? "pembelian.lokasi_cabang" : "pembelian.supplier";

  // The summary by invoice has a line per purchase and shows only its code, supplier and sums: it
  // leaves the line and operator texts empty, so MariaDB reads the purchases and their lines from
  // the (tanggal, kode, supplier) and (kode, qty_terima, harga_beli, subtotal) indexes alone.
  const bool per_faktur = !p.detail && g == "Faktur";
  // A detail row merges the lines of one item, unit and price: its price is that price. The
  // discount is what the lines' subtotals fall short of quantity times price.
  std::string s = "select itempembelian.kode,";
  s += per_faktur ? "'' as kode_barang,'' as nama_barang,'' as satuan,"
                  : "itempembelian.kode_barang,itempembelian.nama_barang,itempembelian.satuan,";
  s += "sum(itempembelian.qty_terima) as qty,max(itempembelian.harga_beli) as harga,"
       "sum(((itempembelian.qty_terima * itempembelian.harga_beli) - itempembelian.subtotal)) as diskon,"
       "sum(itempembelian.subtotal) as subtotal,DATE_FORMAT(pembelian.tanggal,'%d/%m/%Y') as tanggal,";
  s += per_faktur ? "'' as operator," : "pembelian.operator,";
  s += !web ? "pembelian.supplier as lokasi_cabang" : per_faktur ? "'' as lokasi_cabang" : "pembelian.lokasi_cabang";
  s += g == "Cabang" ? ",cabang.nama as nama_cabang" : ",'' as nama_cabang";
  // The supplier's name: of the item's supplier when grouping by supplier, else of the purchase's.
  s += g == "Supplier" ? ",IF(barang.supplier is null,'',barang.supplier) as kode_supplier,supplier.nama as nama_supplier"
                       : ",pembelian.supplier as kode_supplier,IFNULL(supplier.nama,'') as nama_supplier";
  s += g == "Operator" ? ",karyawan.nama as nama_operator" : ",'' as nama_operator";
  s += g == "Kategori" ? ",barang.kategori as kategori" : ",'' as kategori";

  s += " from itempembelian join pembelian on pembelian.kode = itempembelian.kode";
  if (g == "Cabang") s += " left join cabang on cabang.kode=" + cabang;
  if (g == "Supplier" || g == "Kategori") s += " left join barang on barang.kode=itempembelian.kode_barang";
  s += g == "Supplier" ? " left join supplier on supplier.kode = barang.supplier"
                       : " left join supplier on supplier.kode = pembelian.supplier";
  if (g == "Operator") s += " left join karyawan on pembelian.operator=karyawan.kode";

  s += " where pembelian.kode = itempembelian.kode";
  s += laporan::kondisi_periode("pembelian.tanggal", p);
  if (!p.pihak.empty()) s += " " + laporan::kondisi_daftar("pembelian.supplier", p.pihak);
  if (!p.barang.empty()) s += " " + laporan::kondisi_daftar("itempembelian.kode_barang", p.barang);
  s += laporan::kondisi_jt("pembelian.jt", p);
  s += laporan::kondisi_lunas("pembelian.hutang", p);
  if (web) s += laporan::kondisi_kode("pembelian.lokasi_cabang", p.kode_cabang);
  s += laporan::kondisi_kode("pembelian.operator", p.kode_operator);
  s += laporan::kondisi_kas("pembelian.kode_kas", p);

  // Rows come by the purchase's date, never by its "dd/mm/yyyy" text; each group's rows together.
  if (p.detail) {
    s += " group by pembelian.kode,itempembelian.kode_barang,itempembelian.satuan,itempembelian.harga_beli order by ";
    const std::string lanjut = " ASC,pembelian.tanggal ASC,pembelian.kode,itempembelian.nama_barang";
    if (g == "Barang") s += "itempembelian.kode_barang ASC,pembelian.tanggal ASC,pembelian.kode";
    else if (g == "Cabang") s += cabang + lanjut;
    else if (g == "Supplier") s += "barang.supplier" + lanjut;
    else if (g == "Operator") s += "pembelian.operator" + lanjut;
    else if (g == "Kategori") s += "barang.kategori" + lanjut;
    else s += "pembelian.tanggal ASC,pembelian.kode ASC";
    // Rows alike in every key above keep the order their lines were entered in.
    s += ",min(itempembelian.id)";
    return s;
  }
  auto per = [&](const std::string& kolom, const std::string& urut) { s += " group by " + kolom + " order by " + urut; };
  if (g == "Barang") per("itempembelian.kode_barang", "itempembelian.nama_barang");
  else if (g == "Cabang") per(cabang, cabang);
  else if (g == "Supplier") per("barang.supplier", "barang.supplier");
  else if (g == "Operator") per("pembelian.operator", "pembelian.operator");
  else if (g == "Kategori") per("barang.kategori", "barang.kategori");
  // By date and code (one group per purchase all the same): the groups stream in index order,
  // with no temporary table or sort of a year's purchases.
  else per("pembelian.tanggal,pembelian.kode", "pembelian.tanggal ASC,pembelian.kode ASC");

  // Suppliers: items without one (NULL) and with '' make one row, not two alike. Branches outside
  // mode web: one row per supplier code standing for the branch.
  if (g == "Supplier")
    s = std::string("select ") + kKolomLuar + " from (" + s + ") as virt group by kode_supplier order by kode_supplier";
  else if (g == "Cabang" && !web)
    s = std::string("select ") + kKolomLuar + " from (" + s + ") as virt group by lokasi_cabang order by lokasi_cabang";
  return s;
}
