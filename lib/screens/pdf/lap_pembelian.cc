/*
 * Builds the purchase report document, either as item lines under group headers or as one summary
 * line per group. A static table of keys describes, for each group-by choice, both the SQL pieces
 * for the query and the row fields the document reads. The definition looks up its key once, and
 * its column and group functions then consult that key for each row. The leading columns depend on
 * the mode, while the discount, tax, total and shipping columns are appended for both.
 */
#include "screens/pdf/lap_pembelian.h"

#include <nlohmann/json.hpp>

#include "global/global.h"
#include "models/row.h"

LapPembelian LapPembelian::fromList(const nlohmann::json& row) {
  using R = LapPembelian;
  // As no column names are given, the order of this list has to follow the order of the query's
  // cells. A key's `isi_sel` must therefore fill its cell in place and not add one at the end.
  return cells::baca<R>(row, {&R::kode, &R::kode_barang, &R::nama_barang, &R::satuan, &R::qty, &R::harga,
                              &R::diskon, &R::subtotal, &R::tanggal, &R::operator_, &R::lokasi_cabang,
                              &R::nama_cabang, &R::kode_supplier, &R::nama_supplier, &R::nama_operator,
                              &R::kategori, &R::diskon_faktur, &R::tax, &R::ongkir});
}

namespace {

using R = LapPembelian;
using pdf::Rata;

using laporan::JudulGrup;
using laporan::Rincian;

// The supplier join under every key that does not join the item's.
#define SUPPLIER " left join supplier on supplier.kode = pembelian.supplier"

}  // namespace

// The table lives as long as the program, so references to its entries stay valid. nama_kunci
// lists the names in this same order. The joins are left joins, so a purchase without a supplier,
// branch or operator row still appears.
const std::vector<KunciPembelian>& kunci_pembelian() {
  // "Faktur" takes its name from the supplier, so it sets its own `bebas` text; otherwise the cell
  // would read "Faktur Bebas". "Barang" sorts by name and then code, keeping items of one name in
  // a fixed order. "Supplier" means the item's supplier, not the purchase's, and so has its own
  // join. There, items with a NULL supplier and items with '' form two SQL groups, yet both select
  // as '' in `kode_supplier`; `lipat` names that cell so the two can be folded into one line.
  static const std::vector<KunciPembelian> t = {
      {.nama = "Faktur", .join = SUPPLIER, .per = "pembelian.tanggal,pembelian.kode",
       .urut = "pembelian.tanggal ASC,pembelian.kode ASC", .per_dokumen = true, .kode = &R::kode,
       .nama_grup = &R::nama_supplier, .rincian = Rincian::barang, .judul = JudulGrup::dokumen,
       .bebas = "Supplier Bebas"},
      {.nama = "Barang", .join = SUPPLIER, .urut_rinci = "itempembelian.kode_barang ASC",
       .per = "itempembelian.kode_barang", .urut = "itempembelian.nama_barang,itempembelian.kode_barang",
       .kode = &R::kode_barang, .nama_grup = &R::nama_barang, .rincian = Rincian::pihak},
      // the branch a purchase names (outside mode web it names none)
      {.nama = "Cabang", .sel = selb_cabang, .isi_sel = ",cabang.nama as nama_cabang",
       .join = " left join cabang on cabang.kode=pembelian.lokasi_cabang" SUPPLIER,
       .urut_rinci = "pembelian.lokasi_cabang ASC", .per = "pembelian.lokasi_cabang", .urut = "pembelian.lokasi_cabang",
       .kode = &R::lokasi_cabang, .nama_grup = &R::nama_cabang},
      {.nama = "Supplier", .sel = selb_supplier,
       .isi_sel = ",IF(barang.supplier is null,'',barang.supplier) as kode_supplier,supplier.nama as nama_supplier",
       .join = " left join barang on barang.kode=itempembelian.kode_barang left join supplier on supplier.kode = "
               "barang.supplier",
       .urut_rinci = "barang.supplier ASC", .per = "barang.supplier", .urut = "barang.supplier",
       .lipat = "kode_supplier", .kode = &R::kode_supplier, .nama_grup = &R::nama_supplier},
      {.nama = "Operator", .sel = selb_operator, .isi_sel = ",karyawan.nama as nama_operator",
       .join = SUPPLIER " left join karyawan on pembelian.operator=karyawan.kode", .urut_rinci = "pembelian.operator ASC",
       .per = "pembelian.operator", .urut = "pembelian.operator", .kode = &R::operator_, .nama_grup = &R::nama_operator},
      {.nama = "Kategori", .sel = selb_kategori, .isi_sel = ",barang.kategori as kategori",
       .join = " left join barang on barang.kode=itempembelian.kode_barang" SUPPLIER, .urut_rinci = "barang.kategori ASC",
       .per = "barang.kategori", .urut = "barang.kategori", .kode = &R::kategori, .nama_grup = &R::kategori,
       .judul = JudulGrup::nama}};
  return t;
}

const KunciPembelian& kunci_pembelian(const std::string& g) {
  // Static because cari_kunci may return a reference to it, which is passed on to the caller. It
  // names no code or name field, so in detail kode_rinci falls back to the item's code and name,
  // while the summary shows "--" and "<g> Bebas".
  static const KunciPembelian lain = {.join = SUPPLIER, .per = "pembelian.tanggal,pembelian.kode",
                                      .urut = "pembelian.tanggal ASC,pembelian.kode ASC"};
  return laporan::cari_kunci(kunci_pembelian(), g, lain);
}

#undef SUPPLIER

namespace {

using laporan::kode_grup;
using laporan::nama_grup;

// The supplier of a purchase: its name, or "Supplier Bebas" for a purchase without one.
std::string supplier(const R& r) { return r.nama_supplier.empty() ? "Supplier Bebas" : r.nama_supplier; }

laporan::Kepala kepala(const std::string& g, const KunciPembelian& k, const R& r) {
  // Only "Faktur" takes this branch. Its right end reads "Supplier : Makmur" for a purchase with a
  // supplier and "Supplier : Supplier Bebas" when both code and name are empty.
  if (k.judul == JudulGrup::dokumen)
    return laporan::kepala_dokumen(k.nama, r.kode, r.tanggal, r.operator_, "Supplier", r.kode_supplier, r.nama_supplier);
  // Passes the chosen `g` and not `k.nama`, which is empty for the fallback key.
  return laporan::kepala_kode_nama(g, k, r);
}

}  // namespace

laporan::Definisi<LapPembelian> definisi_lap_pembelian(const laporan::Permintaan& p) {
  using K = laporan::KolomLaporan<R>;
  using laporan::kolom_angka;
  const std::string g = p.group_by;
  // a table entry, alive as long as the program: the cells hold it by reference
  const KunciPembelian& k = kunci_pembelian(g);
  const bool detail = p.detail;

  laporan::Definisi<R> d;
  d.judul = p.title;
  d.perintah = p.query.teks();
  d.tabel = "lappenjualan";
  d.baca = laporan::baca_baris<R>("lappenjualan", R::fromList);

  if (detail) {
    // Under "Faktur" the group header already shows the document, so the rows show the item
    // instead. Under the other keys each row has to name its own document and date.
    const bool barang = k.rincian == Rincian::barang;
    const std::string caption1 = barang ? "Kode Barang" : "No.Faktur\r\nTanggal";
    const std::string caption2 = barang                        ? "Nama Barang"
                                 : k.rincian == Rincian::pihak ? "Operator\r\nNama Supplier / Kode Supplier"
                                                               : "Kode Brg / Operator\r\nNama Barang";
    d.kolom = {K{caption1, 81, Rata::kiri,
                 [barang](const R& r) { return barang ? r.kode_barang : r.kode + "\n" + r.tanggal; }},
               K{caption2, 141, Rata::kiri,
                 [&k](const R& r) {
                   if (k.rincian == Rincian::barang) return r.nama_barang;
                   // For operator OP1 and supplier S01 named Makmur this gives "OP1" above "Makmur
                   // / S01". With neither code nor name, the second line is "Supplier Bebas" and
                   // the slash is dropped.
                   if (k.rincian == Rincian::pihak)
                     return r.operator_ + "\n" + supplier(r) + (r.kode_supplier.empty() ? "" : " / " + r.kode_supplier);
                   return r.kode_barang + " / " + r.operator_ + "\n" + r.nama_barang;
                 }},
               kolom_angka<R>("Qty", 30, [](const R& r) { return r.qty; }),
               K{"", 5, Rata::kiri, [](const R&) { return std::string(); }},
               K{"Sat.", 22, Rata::kiri, [](const R& r) { return r.satuan; }},
               kolom_angka<R>("Harga", 50, [](const R& r) { return r.harga; })};

    laporan::GrupLaporan<R> grup;
    // Uses kode_rinci rather than kode_grup, so that rows under an unknown key are grouped by item
    // instead of all sharing an empty key.
    grup.kunci = [&k](const R& r) { return laporan::kode_rinci(k, r); };
    grup.kepala = [&k, g](const R& r) { return kepala(g, k, r); };
    grup.label = [g](const std::string& key, const R&) { return laporan::judul_total(g, key); };
    d.grup = std::move(grup);
  } else {
    // These columns take 81 + 188 + 60 = 329, matching the detail branch's 81 + 141 + 30 + 5 + 22
    // + 50. The shared amount columns add 195 to either, for 524 in all.
    d.kolom = {K{"Kode " + g, 81, Rata::kiri,
                 [&k](const R& r) {
                   const std::string kode = kode_grup(k, r);
                   return kode.empty() ? std::string("--") : kode;
                 }},
               K{"Nama " + g, 188, Rata::kiri,
                 [&k, g](const R& r) {
                   const std::string n = nama_grup(k, r);
                   // Tests the name, not the code, because under "Faktur" the code is the
                   // document's own: invoice F01 without a supplier shows "F01" beside "Supplier
                   // Bebas".
                   if (!n.empty()) return n;
                   return k.bebas ? std::string(k.bebas) : g + " Bebas";
                 }},
               // the amount before any discount
               kolom_angka<R>("Subtotal", 60, [](const R& r) { return r.bruto(); })};
  }
  d.kolom.push_back(kolom_angka<R>("Disc.", 45, [](const R& r) { return r.semua_diskon(); }, true));
  d.kolom.push_back(kolom_angka<R>("Tax", 45, [](const R& r) { return r.tax; }, true));
  // In the summary "Subtotal" already captions the amount before discount, so the final amount is
  // called "Grandtotal" there.
  d.kolom.push_back(kolom_angka<R>(detail ? "Subtotal" : "Grandtotal", 60, [](const R& r) { return r.total(); }, true));
  // the shipping a purchase records, which its total (what its cash or payable moved) does not hold
  d.kolom.push_back(kolom_angka<R>("Ongkir", 45, [](const R& r) { return r.ongkir; }, true));

  constexpr pdf::Warna kKuning = pdf::hex(0xF9A825), kJingga = pdf::hex(0xEF6C00);
  // Each box reads the same value as its column above, so a change to how a column gets its amount
  // belongs here too. Shipping has its own box because the grand total leaves it out.
  d.total = {{"Total Diskon : ", kKuning, [](const R& r) { return r.semua_diskon(); }},
             {"Total Tax : ", kJingga, [](const R& r) { return r.tax; }},
             {"GrandTotal : ", kJingga, [](const R& r) { return r.total(); }},
             {"Total Ongkir : ", kJingga, [](const R& r) { return r.ongkir; }}};
  return d;
}

void generateLapPembelian(const laporan::Permintaan& p, PdfSelesai done) {
  laporan::jalankan(definisi_lap_pembelian(p), std::move(done), p.halaman_pertama, p.kemajuan);
}
