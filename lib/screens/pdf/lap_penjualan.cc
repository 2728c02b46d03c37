#include "screens/pdf/lap_penjualan.h"

#include <nlohmann/json.hpp>

#include "global/global.h"
#include "models/row.h"

LapPenjualan LapPenjualan::fromList(const nlohmann::json& row) {
  using R = LapPenjualan;
  return cells::baca<R>(row, {&R::kode, &R::kode_barang, &R::nama_barang, &R::satuan, &R::qty, &R::harga,
                              &R::diskon, &R::tax, &R::subtotal, &R::tanggal, &R::pelanggan, &R::nama_pelanggan,
                              &R::operator_, &R::lokasi_cabang, &R::nama_cabang, &R::kode_supplier,
                              &R::nama_supplier, &R::nama_operator, &R::kategori, &R::modal, &R::sales,
                              &R::nama_sales, &R::agen, &R::nama_agen});
}

namespace {

using R = LapPenjualan;
using pdf::Rata;

// Where each group-by key finds a row's group code and name.
constexpr laporan::KolomGrup<R> kGrup[] = {
    {"Faktur", &R::kode, &R::nama_pelanggan},        {"Pelanggan", &R::pelanggan, &R::nama_pelanggan},
    {"Barang", &R::kode_barang, &R::nama_barang},    {"Cabang", &R::lokasi_cabang, &R::nama_cabang},
    {"Supplier", &R::kode_supplier, &R::nama_supplier}, {"Operator", &R::operator_, &R::nama_operator},
    {"Kategori", &R::kategori, &R::kategori},        {"Sales", &R::sales, &R::nama_sales},
    {"Agen", &R::agen, &R::nama_agen}};

std::string kode_grup(const std::string& g, const R& r) { return laporan::kode_grup(kGrup, g, r); }
std::string nama_grup(const std::string& g, const R& r) { return laporan::nama_grup(kGrup, g, r); }

// The keys whose detail lines show item and operator in the second column.
bool per_barang(const std::string& g) {
  return g == "Pelanggan" || g == "Cabang" || g == "Supplier" || g == "Operator" || g == "Kategori" || g == "Sales" ||
         g == "Agen";
}

// The group of a row in the detail layouts; the items' own key for "Barang" and any other key.
std::string kunci(const std::string& g, const R& r) {
  if (g == "Pelanggan") return r.nama_pelanggan + " - " + r.pelanggan;
  if (g == "Faktur" || per_barang(g)) return kode_grup(g, r);
  return r.kode_barang;
}

std::optional<laporan::Kepala> kepala(const std::string& g, const R& r) {
  if (g == "Faktur") {
    const std::string kiri = r.kode.empty() ? "{Unknow " + g + "}"
                                            : "Faktur : " + r.kode + " / Tanggal : " + r.tanggal + " / Operator : " + r.operator_;
    std::string pelanggan;
    if (!r.pelanggan.empty()) pelanggan = r.nama_pelanggan + "   ";
    else pelanggan = r.nama_pelanggan.empty() ? "Pelanggan Bebas   " : r.nama_pelanggan;
    return laporan::Kepala{kiri, "Pelanggan : " + pelanggan};
  }
  if (g == "Pelanggan") {
    if (r.nama_pelanggan.empty() && r.pelanggan.empty()) return laporan::Kepala{"Pelanggan Bebas", ""};
    return laporan::Kepala{r.nama_pelanggan.empty() ? r.pelanggan : r.nama_pelanggan, ""};
  }
  if (g == "Barang" || per_barang(g)) {
    const std::string kode = kode_grup(g, r);
    if (kode.empty()) return laporan::Kepala{g + " Bebas", ""};
    if (g == "Kategori" || g == "Agen") return laporan::Kepala{nama_grup(g, r), ""};
    return laporan::Kepala{kode + " - " + nama_grup(g, r), ""};
  }
  return std::nullopt;
}

}  // namespace

laporan::Definisi<LapPenjualan> definisi_lap_penjualan(const laporan::Permintaan& p) {
  using K = laporan::KolomLaporan<R>;
  const std::string g = p.group_by;
  const bool laba = p.title == "Laporan Penjualan + Laba";
  const bool detail = p.detail;

  laporan::Definisi<R> d;
  d.judul = p.title;
  d.perintah = p.sql;
  d.tabel = "lappenjualan";
  d.baca = laporan::baca_baris<R>("lappenjualan", R::fromList);

  std::string caption1, caption2;
  if (!detail) {
    caption1 = "Kode " + g;
    caption2 = "Nama " + g;
  } else {
    caption1 = g == "Faktur" ? "Kode Barang" : "No.Faktur\r\nTanggal";
    if (g == "Faktur") caption2 = "Nama Barang";
    else if (g == "Barang") caption2 = "Operator\r\nNama Pelanggan / Kode Pelanggan";
    else if (per_barang(g)) caption2 = "Kode Brg / Operator\r\nNama Barang";
  }

  // the group's columns of a summary row, found once rather than for each of a year's rows
  const laporan::KolomGrup<R>* kolom_grup = laporan::cari_grup(kGrup, g);
  d.kolom.push_back(K{caption1, 81, Rata::kiri, [g, detail, kolom_grup](const R& r) {
                        if (!detail) {
                          if (!kolom_grup || (r.*(kolom_grup->kode)).empty()) return std::string("--");
                          return r.*(kolom_grup->kode);
                        }
                        return g == "Faktur" ? r.kode_barang : r.kode + "\n" + r.tanggal;
                      }});
  d.kolom.push_back(K{caption2, detail ? 186.0 : 233.0, Rata::kiri, [g, detail, kolom_grup](const R& r) {
                        if (!detail) {
                          if (!kolom_grup || (r.*(kolom_grup->nama)).empty())
                            return g == "Faktur" ? std::string("Pelanggan Bebas") : g + " Bebas";
                          return r.*(kolom_grup->nama);
                        }
                        if (g == "Faktur") return r.nama_barang;
                        if (g == "Barang")
                          return r.operator_ + "\n" + (r.nama_pelanggan.empty() ? "Pelanggan Bebas" : r.nama_pelanggan) +
                                 (r.pelanggan.empty() ? "" : " / " + r.pelanggan);
                        if (per_barang(g)) return r.kode_barang + " / " + r.operator_ + "\n" + r.nama_barang;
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
  d.kolom.push_back(kolom_angka<R>(caption6, detail ? 50.0 : 60.0,
                                   [laba, detail](const R& r) { return laba || !detail ? r.penjualan() : r.harga; }, laba));
  d.kolom.push_back(kolom_angka<R>("Disc.", 45, [](const R& r) { return r.diskon; }, true));
  d.kolom.push_back(kolom_angka<R>(laba ? "Modal" : "Tax", 45, [laba](const R& r) { return laba ? r.modal : r.tax; }, true));
  d.kolom.push_back(kolom_angka<R>(laba ? "Laba Rugi" : detail ? "Subtotal" : "Grandtotal", 60,
                                   [laba](const R& r) { return laba ? r.laba() : r.subtotal; }, true));

  if (detail) {
    laporan::GrupLaporan<R> grup;
    grup.kunci = [g](const R& r) { return kunci(g, r); };
    grup.kepala = [g](const R& r) { return kepala(g, r); };
    grup.label = [g](const std::string& key, const R&) { return laporan::judul_total(g, key); };
    d.grup = std::move(grup);
  }

  constexpr pdf::Warna kKuning = pdf::hex(0xF9A825), kJingga = pdf::hex(0xEF6C00);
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
