/*
 * Builds the sales report in detail or summary form, each with either tax or cost and profit in
 * its figures. One table entry per group-by key describes both the query texts and the document:
 * its rincian decides what the detail cells show, its judul what the group header says.
 * definisi_lap_penjualan looks the entry up and wires it into the column, group and total
 * callbacks, which hold it by reference and run only after the function has returned. That is why
 * the entries, the fallback included, are static. generateLapPenjualan passes the result to
 * laporan::jalankan.
 */
#include "screens/pdf/lap_penjualan.h"

#include <nlohmann/json.hpp>

#include "global/global.h"
#include "models/row.h"

LapPenjualan LapPenjualan::fromList(const nlohmann::json& row) {
  using R = LapPenjualan;
  // The order of this list is the order of the query's cells, 0 to 23. The cost stands at cell 19,
  // between the category and the sales fields, so a cell added to the query in the middle must be
  // added here at the same place.
  return cells::baca<R>(row, {&R::kode, &R::kode_barang, &R::nama_barang, &R::satuan, &R::qty, &R::harga,
                              &R::diskon, &R::tax, &R::subtotal, &R::tanggal, &R::pelanggan, &R::nama_pelanggan,
                              &R::operator_, &R::lokasi_cabang, &R::nama_cabang, &R::kode_supplier,
                              &R::nama_supplier, &R::nama_operator, &R::kategori, &R::modal, &R::sales,
                              &R::nama_sales, &R::agen, &R::nama_agen});
}

namespace {

using R = LapPenjualan;
using pdf::Rata;
using laporan::JudulGrup;
using laporan::Rincian;

}  // namespace

const std::vector<KunciPenjualan>& kunci_penjualan() {
  // A key that needs a join brings its own select text, which starts with a comma because it
  // continues a select list. It must yield exactly the cells that fromList expects there:
  // "Supplier" gives two, code and name, while "Cabang" gives only the name, its code being a cell
  // of its own. One cell too many or too few would shift the fields behind it.
  static const std::vector<KunciPenjualan> t = {
      {.nama = "Faktur", .per = "penjualan.kode", .urut = "penjualan.tanggal ASC,penjualan.kode ASC", .per_dokumen = true,
       .kode = &R::kode, .nama_grup = &R::nama_pelanggan, .rincian = Rincian::barang, .judul = JudulGrup::dokumen,
       .bebas = "Pelanggan Bebas"},
      {.nama = "Pelanggan", .urut_rinci = "{pelanggan_urut}", .per = "{pelanggan}",
       .urut = "{pelanggan_urut},min(penjualan.tanggal) ASC", .dari_master = true, .kode = &R::pelanggan,
       .nama_grup = &R::nama_pelanggan, .judul = JudulGrup::pihak, .kunci_nama_kode = true},
      {.nama = "Barang", .urut_rinci = "itempenjualan.kode_barang ASC", .per = "itempenjualan.kode_barang",
       .urut = "itempenjualan.nama_barang,itempenjualan.kode_barang", .kode = &R::kode_barang,
       .nama_grup = &R::nama_barang, .rincian = Rincian::pihak},
      {.nama = "Cabang", .sel = sel_cabang, .isi_sel = ",cabang.nama as nama_cabang",
       .join = " left join cabang on cabang.kode={cabang}", .urut_rinci = "{lokasi} ASC", .per = "{cabang}",
       .urut = "{cabang}", .lipat = "lokasi_cabang", .lipat_web = false, .kode = &R::lokasi_cabang, .nama_grup = &R::nama_cabang},
      {.nama = "Supplier", .sel = sel_supplier,
       .isi_sel = ",IF(barang.supplier is null,'',barang.supplier) as kode_supplier,supplier.nama as nama_supplier",
       .join = " left join barang on barang.kode=itempenjualan.kode_barang left join supplier on supplier.kode = "
               "barang.supplier",
       .barang_dulu = true, .urut_rinci = "barang.supplier ASC", .per = "barang.supplier", .urut = "barang.supplier",
       .lipat = "kode_supplier", .kode = &R::kode_supplier, .nama_grup = &R::nama_supplier},
      {.nama = "Operator", .sel = sel_operator, .isi_sel = ",karyawan.nama as nama_operator",
       .join = " left join karyawan on penjualan.operator=karyawan.kode", .urut_rinci = "penjualan.operator ASC",
       .per = "penjualan.operator", .urut = "penjualan.operator", .kode = &R::operator_, .nama_grup = &R::nama_operator},
      {.nama = "Kategori", .sel = sel_kategori, .isi_sel = ",barang.kategori as kategori",
       .join = " left join barang on barang.kode=itempenjualan.kode_barang", .barang_dulu = true,
       .urut_rinci = "barang.kategori ASC", .per = "barang.kategori", .urut = "barang.kategori", .kode = &R::kategori,
       .nama_grup = &R::kategori, .judul = JudulGrup::nama},
      {.nama = "Sales", .sel = sel_sales, .isi_sel = ",penjualan.sales,sales.nama as nama_sales",
       .join = " left join sales on sales.kode=penjualan.sales", .urut_rinci = "penjualan.sales ASC",
       .per = "penjualan.sales", .urut = "penjualan.sales", .kode = &R::sales, .nama_grup = &R::nama_sales},
      {.nama = "Agen", .sel = sel_agen, .isi_sel = ",penjualan.agen,grouphrgpelanggan.nama as nama_agen",
       .join = " left join grouphrgpelanggan on penjualan.agen=grouphrgpelanggan.kode", .urut_rinci = "penjualan.agen ASC",
       .per = "penjualan.agen", .urut = "penjualan.agen", .kode = &R::agen, .nama_grup = &R::nama_agen}};
  return t;
}

const KunciPenjualan& kunci_penjualan(const std::string& g) {
  // Static because the caller gets a reference to it and the report's callbacks keep that
  // reference. It has no name, code or group name: rows get no header, and the second detail
  // column stays blank.
  static const KunciPenjualan lain = {.per = "penjualan.kode", .urut = "penjualan.tanggal ASC,penjualan.kode ASC",
                                      .rincian = Rincian::kosong, .judul = JudulGrup::tidak};
  return laporan::cari_kunci(kunci_penjualan(), g, lain);
}

namespace {

using laporan::kode_grup;
using laporan::nama_grup;

// The group of a row in the detail layouts; the item's code for a key without a code of its own.
std::string kunci(const KunciPenjualan& k, const R& r) {
  // Walk-in customers have no code, so the name is part of the key: "A - " and "B - " are two
  // groups, where the empty code alone would merge them. The name stands first, and the total line
  // repeats this text.
  if (k.kunci_nama_kode) return nama_grup(k, r) + " - " + kode_grup(k, r);
  return laporan::kode_rinci(k, r);
}

std::optional<laporan::Kepala> kepala(const KunciPenjualan& k, const R& r) {
  // An invoice header carries the number, date, operator and customer; a customer header only the
  // code and name. The two remaining headed kinds share one call, which gets the entry itself and
  // so can tell them apart.
  switch (k.judul) {
    case JudulGrup::dokumen:
      return laporan::kepala_dokumen(k.nama, r.kode, r.tanggal, r.operator_, "Pelanggan", r.pelanggan, r.nama_pelanggan);
    case JudulGrup::pihak:
      // a walk-in customer by the name typed at the till
      if (r.pelanggan.empty()) return laporan::Kepala{r.nama_pelanggan.empty() ? "Pelanggan Bebas" : r.nama_pelanggan, ""};
      return laporan::Kepala{laporan::kode_dan_nama(k.nama, r.pelanggan, r.nama_pelanggan), ""};
    case JudulGrup::kode_nama:
    case JudulGrup::nama: return laporan::kepala_kode_nama(k.nama, k, r);
    case JudulGrup::tidak: break;
  }
  // No value means the group has no header line; its sums are still labelled through grup.label.
  return std::nullopt;
}

}  // namespace

laporan::Definisi<LapPenjualan> definisi_lap_penjualan(const laporan::Permintaan& p) {
  using K = laporan::KolomLaporan<R>;
  const std::string g = p.group_by;
  // a table entry, alive as long as the program: the cells hold it by reference
  const KunciPenjualan& k = kunci_penjualan(g);
  // The exact title switches profit mode on; with a different title the report shows tax instead
  // of cost and profit.
  const bool laba = p.title == "Laporan Penjualan + Laba";
  const bool detail = p.detail;

  laporan::Definisi<R> d;
  d.judul = p.title;
  d.perintah = p.query.teks();
  d.tabel = "lappenjualan";
  d.baca = laporan::baca_baris<R>("lappenjualan", R::fromList);

  std::string caption1, caption2;
  if (!detail) {
    caption1 = "Kode " + g;
    caption2 = "Nama " + g;
  } else {
    // When a row lists an item under its invoice, the invoice number is already in the group
    // header, so the item code takes the first column. Otherwise the invoice number and date share
    // it on two lines, as its caption does.
    caption1 = k.rincian == Rincian::barang ? "Kode Barang" : "No.Faktur\r\nTanggal";
    if (k.rincian == Rincian::barang) caption2 = "Nama Barang";
    else if (k.rincian == Rincian::pihak) caption2 = "Operator\r\nNama Pelanggan / Kode Pelanggan";
    else if (k.rincian == Rincian::barang_operator) caption2 = "Kode Brg / Operator\r\nNama Barang";
  }

  d.kolom.push_back(K{caption1, 81, Rata::kiri, [&k, detail](const R& r) {
                        if (!detail) {
                          // A summary line without a code, such as the sales to walk-in customers,
                          // shows "--" so the cell is not blank.
                          const std::string kode = kode_grup(k, r);
                          return kode.empty() ? std::string("--") : kode;
                        }
                        return k.rincian == Rincian::barang ? r.kode_barang : r.kode + "\n" + r.tanggal;
                      }});
  // The summary makes this column 47 wider, which is what the three detail-only columns (30 + 5 +
  // 22) leave after the price column grows by 10. Both layouts thus come to 524.
  d.kolom.push_back(K{caption2, detail ? 186.0 : 233.0, Rata::kiri, [&k, g, detail](const R& r) {
                        if (!detail) {
                          const std::string nama = nama_grup(k, r);
                          if (!nama.empty()) return nama;
                          // An entry's own text wins over the built one: an invoice without a
                          // customer name reads "Pelanggan Bebas", not "Faktur Bebas", while a
                          // branch without a name reads "Cabang Bebas".
                          return k.bebas ? std::string(k.bebas) : g + " Bebas";
                        }
                        switch (k.rincian) {
                          case Rincian::barang: return r.nama_barang;
                          case Rincian::pihak:
                            // The slash appears only with a customer code, so a walk-in customer's
                            // line ends after the name.
                            return r.operator_ + "\n" + (r.nama_pelanggan.empty() ? "Pelanggan Bebas" : r.nama_pelanggan) +
                                   (r.pelanggan.empty() ? "" : " / " + r.pelanggan);
                          case Rincian::barang_operator: return r.kode_barang + " / " + r.operator_ + "\n" + r.nama_barang;
                          case Rincian::kosong: break;
                        }
                        return std::string();
                      }});
  using laporan::kolom_angka;
  if (detail) {
    d.kolom.push_back(kolom_angka<R>("Qty", 30, [](const R& r) { return r.qty; }));
    d.kolom.push_back(K{"", 5, Rata::kiri, [](const R&) { return std::string(); }});
    d.kolom.push_back(K{"Sat.", 22, Rata::kiri, [](const R& r) { return r.satuan; }});
  }
  // In profit mode the group's first sum stands under "Penjualan": the sum of that column.
  const std::string caption6 = laba ? "Penjualan" : detail ? "Harga" : "Subtotal";
  // The unit price is left out of the group sums, since adding prices of different items gives no
  // usable figure; the sales amount of profit mode is summed. Outside profit mode the summary
  // shows the amount before discount and tax: with subtotal 105, discount 10 and tax 5 it is 105 +
  // 10 - 5 = 110.
  d.kolom.push_back(kolom_angka<R>(caption6, detail ? 50.0 : 60.0,
                                   [laba, detail](const R& r) { return laba || !detail ? r.penjualan() : r.harga; }, laba));
  d.kolom.push_back(kolom_angka<R>("Disc.", 45, [](const R& r) { return r.diskon; }, true));
  d.kolom.push_back(kolom_angka<R>(laba ? "Modal" : "Tax", 45, [laba](const R& r) { return laba ? r.modal : r.tax; }, true));
  // Tax plays no part in the profit. For the row above with a cost of 70 it is 110 - 10 - 70 = 30,
  // while the other mode shows the stored 105.
  d.kolom.push_back(kolom_angka<R>(laba ? "Laba Rugi" : detail ? "Subtotal" : "Grandtotal", 60,
                                   [laba](const R& r) { return laba ? r.laba() : r.subtotal; }, true));

  // Only the detail layout groups its rows; in summary each row already is a group.
  if (detail) {
    laporan::GrupLaporan<R> grup;
    grup.kunci = [&k](const R& r) { return kunci(k, r); };
    grup.kepala = [&k](const R& r) { return kepala(k, r); };
    grup.label = [g](const std::string& key, const R&) { return laporan::judul_total(g, key); };
    d.grup = std::move(grup);
  }

  constexpr pdf::Warna kKuning = pdf::hex(0xF9A825), kJingga = pdf::hex(0xEF6C00);
  // The profit totals read as a sum from top to bottom: sales less discount less cost gives the
  // last figure. In the other set the discount is already taken off the grand total and the tax is
  // already in it.
  if (laba)
    d.total = {{"Total Penjualan : ", kKuning, [](const R& r) { return r.penjualan(); }},
               {"Total Diskon : ", kKuning, [](const R& r) { return r.diskon; }},
               {"Total Modal : ", kJingga, [](const R& r) { return r.modal; }},
               {"Labarugi : ", kJingga, [](const R& r) { return r.laba(); }}};
  else
    d.total = {{"Total Diskon : ", kKuning, [](const R& r) { return r.diskon; }},
               {"Total Tax : ", kJingga, [](const R& r) { return r.tax; }},
               {"GrandTotal : ", kJingga, [](const R& r) { return r.subtotal; }}};
  return d;
}

void generateLapPenjualan(const laporan::Permintaan& p, PdfSelesai done) {
  laporan::jalankan(definisi_lap_penjualan(p), std::move(done), p.halaman_pertama, p.kemajuan);
}
