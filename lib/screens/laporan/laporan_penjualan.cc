#include "screens/laporan/laporan_penjualan.h"

#include "global/config.h"
#include "global/global.h"

const std::vector<std::string>& group_by_penjualan() {
  static const std::vector<std::string> g = {"Faktur",   "Pelanggan", "Barang",   "Cabang", "Supplier",
                                             "Operator", "Kategori",  "Sales", "Agen"};
  return g;
}

SetelanLaporan setelan_laporan_penjualan(PembukaPicker pelanggan, PembukaPicker barang_) {
  SetelanLaporan s;
  s.judul = "Laporan Penjualan";
  std::vector<std::string> jenis = {"SEMUA", "PENJUALAN TOKO"};
  if (aktifkan_penjualan_partai) jenis.push_back("PENJUALAN PARTAI");
  if (aktifkan_penjualan_cabang) jenis.push_back("PENJUALAN CABANG");
  if (aktifkan_penjualan_lain) jenis.push_back("PENJUALAN LAIN");
  // Names typed at the till differ from sale to sale; grouping by customer takes the registered ones.
  Filter master = centang("Nama Pelanggan Wajib ambil dari master pelanggan", "pelanggan_dari_master", true);
  master.markup =
      "Nama Pelanggan <u>Wajib ambil</u> dari master pelanggan \n"
      "<u>Inputan manual nama_pelanggan saat penjualan tidak berlaku</u>";
  master.tampil = [](const PilihanLaporan& p) { return p.group_by == "Pelanggan" && p.pihak.empty(); };
  s.baris = {{jenis_laporan({"Laporan Penjualan", "Laporan Penjualan + Laba"}), group_by(group_by_penjualan()), detail()},
             {periode()},
             {pilihan("Jenis Penjualan", "jenis_penjualan", std::move(jenis)), jenis_pembayaran()},
             {kas_tunai()},
             {status_lunas(), pilihan("Status Pengiriman", "status_pengiriman", {"SEMUA", "Sudah Dikirim", "Belum Dikirim"})},
             {pihak("Filter Pelanggan", "Pilih pelanggan", std::move(pelanggan)), master},
             {barang(std::move(barang_))},
             {cabang(), operator_()}};
  s.query = [](const PilihanLaporan& p) { return query_penjualan(p, mode_web()); };
  return s;
}

namespace {

// The summary of these keys is read from an outer query over the grouped rows (see below).
const char* const kKolomLuar =
    "kode,kode_barang,nama_barang,satuan,sum(qty),max(harga),sum(diskon),sum(tax),sum(subtotal),tanggal,pelanggan,"
    "nama_pelanggan,operator,lokasi_cabang,nama_cabang,kode_supplier,nama_supplier,'' as nama_operator,'' as kategori, "
    "sum(modal) as modal, sales, nama_sales,agen,nama_agen";

}  // namespace

std::string query_penjualan(const PilihanLaporan& p, bool web) {
  const std::string& g = p.group_by;
  // Grouping by customer with none chosen: code and name from the customer master.
  const bool master = g == "Pelanggan" && p.dicentang("pelanggan_dari_master") && p.pihak.empty();
  // The branch of a sale: where it was sold (web), else the receiving branch of a branch sale.
  const std::string cabang = web ? "penjualan.lokasi_cabang" : "penjualan.pelanggan";
  const std::string lokasi = web ? "penjualan.lokasi_cabang" : "IF(penjualan.jenis='PENJUALAN CABANG',penjualan.pelanggan,'')";

  // A detail row merges the lines of one item, unit and price: its price is that price. Cost is
  // the stored cost of the chosen unit (the sale writes hpp per unit sold) times the quantity.
  // The summary by invoice shows only the sale's code, its customer and its sums: it leaves the
  // line and operator texts empty, which a year's worth of sales would carry for nothing.
  const bool per_faktur = !p.detail && g == "Faktur";
  std::string s = "select itempenjualan.kode,";
  s += per_faktur ? "'' as kode_barang,'' as nama_barang,'' as satuan,"
                  : "itempenjualan.kode_barang,itempenjualan.nama_barang,itempenjualan.satuan,";
  s +=
      "sum(itempenjualan.qty_terima) as qty,max(itempenjualan.harga) as harga,"
      "sum((itempenjualan.detail_disc_global+itempenjualan.diskon_rupiah)) as diskon,sum(detail_tax) as tax,"
      "sum(((itempenjualan.qty_terima*itempenjualan.harga)-(itempenjualan.detail_disc_global+itempenjualan.diskon_rupiah)"
      "+detail_tax)) as subtotal,DATE_FORMAT(penjualan.tanggal,'%d/%m/%Y') as tanggal,";
  s += master ? "pelanggan.kode,pelanggan.nama" : "penjualan.pelanggan,penjualan.nama_pelanggan";
  s += per_faktur ? ",'' as operator," : ",penjualan.operator,";
  s += per_faktur ? "'' as lokasi_cabang" : web ? "penjualan.lokasi_cabang" : lokasi + " as lokasi_cabang";
  s += g == "Cabang" ? ",cabang.nama as nama_cabang" : ",'' as nama_cabang";
  s += g == "Supplier" ? ",IF(barang.supplier is null,'',barang.supplier) as kode_supplier,supplier.nama as nama_supplier"
                       : ",'' as kode_supplier,'' as nama_supplier";
  s += g == "Operator" ? ",karyawan.nama as nama_operator" : ",'' as nama_operator";
  s += g == "Kategori" ? ",barang.kategori as kategori" : ",'' as kategori";
  s += ",sum(itempenjualan.qty_terima*itempenjualan.hpp) as modal";
  s += g == "Sales" ? ",penjualan.sales,sales.nama as nama_sales" : ",'' as sales,'' as nama_sales";
  s += g == "Agen" ? ",penjualan.agen,grouphrgpelanggan.nama as nama_agen" : ",'' as agen,'' as nama_agen";

  // A join's condition names the table that stands right before it.
  s += g == "Supplier" || g == "Kategori" ? " from penjualan,itempenjualan" : " from itempenjualan,penjualan";
  if (master) s += " left join pelanggan on pelanggan.kode=penjualan.pelanggan";
  if (g == "Cabang") s += " left join cabang on cabang.kode=" + cabang;
  if (g == "Supplier")
    s += " left join barang on barang.kode=itempenjualan.kode_barang left join supplier on supplier.kode = barang.supplier";
  if (g == "Operator") s += " left join karyawan on penjualan.operator=karyawan.kode";
  if (g == "Kategori") s += " left join barang on barang.kode=itempenjualan.kode_barang";
  if (g == "Sales") s += " left join sales on sales.kode=penjualan.sales";
  if (g == "Agen") s += " left join grouphrgpelanggan on penjualan.agen=grouphrgpelanggan.kode";

  s += " where penjualan.kode = itempenjualan.kode";
  s += laporan::kondisi_periode("penjualan.tanggal", p);
  if (!p.pihak.empty()) s += " " + laporan::kondisi_daftar("penjualan.pelanggan", p.pihak);
  if (!p.barang.empty()) s += " " + laporan::kondisi_daftar("itempenjualan.kode_barang", p.barang);
  s += laporan::kondisi_kode("penjualan.jenis", p.nilai("jenis_penjualan"));
  s += laporan::kondisi_jt("penjualan.jt", p);
  s += laporan::kondisi_lunas("penjualan.piutang", p);
  const std::string kirim = p.nilai("status_pengiriman");
  if (kirim == "Sudah Dikirim")
    s += " and ((tanggal_kirim<>'1899-12-30') and (tanggal_kirim is not null)) ";
  else if (!kirim.empty() && kirim != "SEMUA")
    s += " and ((tanggal_kirim='1899-12-30') or (tanggal_kirim is null)) ";
  if (web) s += laporan::kondisi_kode("penjualan.lokasi_cabang", p.kode_cabang);
  s += laporan::kondisi_kode("penjualan.operator", p.kode_operator);
  // A cash sale brought its money into the account once it was paid (an online payment may still
  // be awaited).
  s += laporan::kondisi_kas("penjualan.kode_kas", "penjualan.jt=0 and penjualan.lunas='True'", p);

  // Rows come by the sale's date, never by its "dd/mm/yyyy" text; each group's rows together.
  const std::string pelanggan_urut = master ? "pelanggan.nama,pelanggan.kode" : "penjualan.pelanggan, penjualan.nama_pelanggan";
  if (p.detail) {
    s += " group by penjualan.kode,itempenjualan.kode_barang,itempenjualan.satuan,itempenjualan.harga order by ";
    const std::string lanjut = " ASC,penjualan.tanggal ASC,penjualan.kode";
    if (g == "Faktur") s += "penjualan.tanggal ASC,penjualan.kode ASC";
    else if (g == "Pelanggan") s += pelanggan_urut + ",penjualan.tanggal ASC,penjualan.kode";
    else if (g == "Barang") s += "itempenjualan.kode_barang ASC,penjualan.tanggal ASC,penjualan.kode";
    else if (g == "Cabang") s += lokasi + lanjut;
    else if (g == "Supplier") s += "barang.supplier" + lanjut;
    else if (g == "Operator") s += "penjualan.operator" + lanjut;
    else if (g == "Kategori") s += "barang.kategori" + lanjut;
    else if (g == "Sales") s += "penjualan.sales" + lanjut;
    else if (g == "Agen") s += "penjualan.agen" + lanjut;
    else s += "penjualan.tanggal ASC,penjualan.kode ASC";
    // A sale's lines in the order they were entered, the same on every run.
    s += ",min(itempenjualan.id)";
    return s;
  }
  auto per = [&](const std::string& kolom, const std::string& urut) { s += " group by " + kolom + " order by " + urut; };
  if (g == "Faktur") per("penjualan.kode", "penjualan.tanggal ASC,penjualan.kode ASC");
  else if (g == "Pelanggan") per(master ? "pelanggan.kode" : "penjualan.pelanggan", pelanggan_urut + ",min(penjualan.tanggal) ASC");
  else if (g == "Barang") per("itempenjualan.kode_barang", "itempenjualan.nama_barang,itempenjualan.kode_barang");
  else if (g == "Cabang") per(cabang, cabang);
  else if (g == "Supplier") per("barang.supplier", "barang.supplier");
  else if (g == "Operator") per("penjualan.operator", "penjualan.operator");
  else if (g == "Kategori") per("barang.kategori", "barang.kategori");
  else if (g == "Sales") per("penjualan.sales", "penjualan.sales");
  else if (g == "Agen") per("penjualan.agen", "penjualan.agen");
  else per("penjualan.kode", "penjualan.tanggal ASC,penjualan.kode ASC");

  // Suppliers: items without one (NULL) and with '' make one row, not two alike. Branches outside
  // mode web: the branch sales per receiving branch, every other sale under ''.
  if (g == "Supplier")
    s = std::string("select ") + kKolomLuar + " from (" + s + ") as virt group by kode_supplier order by kode_supplier";
  else if (g == "Cabang" && !web)
    s = std::string("select ") + kKolomLuar + " from (" + s + ") as virt group by lokasi_cabang order by lokasi_cabang";
  return s;
}
