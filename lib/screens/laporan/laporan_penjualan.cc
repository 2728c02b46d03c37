#include "screens/laporan/laporan_penjualan.h"

#include <iterator>

#include "global/angka_toko.h"
#include "global/config.h"
#include "global/global.h"
#include "screens/pdf/lap_penjualan.h"

const std::vector<std::string>& group_by_penjualan() {
  static const std::vector<std::string> g = laporan::nama_kunci(kunci_penjualan());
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
  master.tampil = [](const PilihanLaporan& p) { return kunci_penjualan(p.group_by).dari_master && p.pihak.empty(); };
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

// The summary of these keys is read from an outer query over the grouped rows (see below): one
// entry per cell of the row, in its order.
const char* const kKolomLuar[] = {
    "kode",          "kode_barang",    "nama_barang",      "satuan",         "sum(qty)",
    "max(harga)",    "sum(diskon)",    "sum(tax)",         "sum(subtotal)",  "tanggal",
    "pelanggan",     "nama_pelanggan", "operator",         "lokasi_cabang",  "nama_cabang",
    "kode_supplier", "nama_supplier",  "'' as nama_operator", "'' as kategori", "sum(modal) as modal",
    "sales",         "nama_sales",     "agen",             "nama_agen"};

// The cells a key fills, as they stand under the other keys (SelPenjualan's order).
const char* const kSelKosong[] = {",'' as nama_cabang",
                                  ",'' as kode_supplier,'' as nama_supplier",
                                  ",'' as nama_operator",
                                  ",'' as kategori",
                                  ",sum(itempenjualan.modal) as modal",
                                  ",'' as sales,'' as nama_sales",
                                  ",'' as agen,'' as nama_agen"};

}  // namespace

std::size_t jumlah_sel_penjualan() { return std::size(kKolomLuar); }

sql::Select query_penjualan(const PilihanLaporan& p, bool web) {
  const KunciPenjualan& k = kunci_penjualan(p.group_by);
  // Grouping by customer with none chosen: code and name from the customer master.
  const bool master = k.dari_master && p.dicentang("pelanggan_dari_master") && p.pihak.empty();
  // The branch of a sale: where it was sold (web), else the receiving branch of a branch sale.
  const std::string cabang = web ? "penjualan.lokasi_cabang" : "penjualan.pelanggan";
  const std::string lokasi = web ? "penjualan.lokasi_cabang" : "IF(penjualan.jenis='PENJUALAN CABANG',penjualan.pelanggan,'')";
  const std::string pelanggan_urut = master ? "pelanggan.nama,pelanggan.kode" : "penjualan.pelanggan, penjualan.nama_pelanggan";
  auto isi = [&](const char* teks) {
    return laporan::isi_teks(teks, {{"{cabang}", cabang},
                                    {"{lokasi}", lokasi},
                                    {"{pelanggan}", master ? "pelanggan.kode" : "penjualan.pelanggan"},
                                    {"{pelanggan_urut}", pelanggan_urut}});
  };

  // A detail row merges the lines of one item, unit and price: its price is that price. Cost is
  // what the lines stored as their cost, the figure of their profit rows.
  // The summary by invoice shows only the sale's code, its customer and its sums: it leaves the
  // line and operator texts empty, which a year's worth of sales would carry for nothing.
  const bool per_faktur = !p.detail && k.per_dokumen;
  sql::Select q;
  std::string& s = q.pilih;
  s = "select itempenjualan.kode,";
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
  s += laporan::sel_kunci(k, kSelKosong);

  // A join's condition names the table that stands right before it.
  s += k.barang_dulu ? " from penjualan,itempenjualan" : " from itempenjualan,penjualan";
  if (master) s += " left join pelanggan on pelanggan.kode=penjualan.pelanggan";
  s += isi(k.join);

  std::string& w = q.syarat;
  w = "penjualan.kode = itempenjualan.kode";
  // the sales the dashboard counts too: no opening receivable
  w += " and " + angka_toko::penjualan("penjualan");
  w += laporan::kondisi_periode("penjualan.tanggal", p);
  if (!p.pihak.empty()) w += " " + laporan::kondisi_daftar("penjualan.pelanggan", p.pihak);
  if (!p.barang.empty()) w += " " + laporan::kondisi_daftar("itempenjualan.kode_barang", p.barang);
  w += laporan::kondisi_kode("penjualan.jenis", p.nilai("jenis_penjualan"));
  w += laporan::kondisi_jt("penjualan.jt", p);
  w += laporan::kondisi_lunas("penjualan.piutang", p);
  const std::string kirim = p.nilai("status_pengiriman");
  if (kirim == "Sudah Dikirim")
    w += " and ((tanggal_kirim<>'1899-12-30') and (tanggal_kirim is not null)) ";
  else if (!kirim.empty() && kirim != "SEMUA")
    w += " and ((tanggal_kirim='1899-12-30') or (tanggal_kirim is null)) ";
  if (web) w += laporan::kondisi_kode("penjualan.lokasi_cabang", p.kode_cabang);
  w += laporan::kondisi_kode("penjualan.operator", p.kode_operator);
  // A cash sale brought its money into the account once it was paid (an online payment may still
  // be awaited).
  w += laporan::kondisi_kas("penjualan.kode_kas", "penjualan.jt=0 and penjualan.lunas='True'", p);

  // Rows come by the sale's date, never by its "dd/mm/yyyy" text; each group's rows together.
  if (p.detail) {
    q.grup = "penjualan.kode,itempenjualan.kode_barang,itempenjualan.satuan,itempenjualan.harga";
    q.urut = *k.urut_rinci ? isi(k.urut_rinci) + ",penjualan.tanggal ASC,penjualan.kode" : "penjualan.tanggal ASC,penjualan.kode ASC";
    // A sale's lines in the order they were entered, the same on every run.
    q.urut += ",min(itempenjualan.id)";
    return q;
  }
  q.grup = isi(k.per);
  q.urut = isi(k.urut);

  // Suppliers: items without one (NULL) and with '' make one row, not two alike. Branches outside
  // mode web: the branch sales per receiving branch, every other sale under ''.
  if (*k.lipat && (k.lipat_web || !web))
    return {"select " + laporan::gabung_kolom(kKolomLuar) + " from (" + q.teks() + ") as virt", "", k.lipat, k.lipat};
  return q;
}
