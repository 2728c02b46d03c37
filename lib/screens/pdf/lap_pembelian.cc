#include "screens/pdf/lap_pembelian.h"

#include <nlohmann/json.hpp>

#include "global/global.h"
#include "models/row.h"

LapPembelian LapPembelian::fromList(const nlohmann::json& row) {
  using R = LapPembelian;
  return cells::baca<R>(row, {&R::kode, &R::kode_barang, &R::nama_barang, &R::satuan, &R::qty, &R::harga,
                              &R::diskon, &R::subtotal, &R::tanggal, &R::operator_, &R::lokasi_cabang,
                              &R::nama_cabang, &R::kode_supplier, &R::nama_supplier, &R::nama_operator,
                              &R::kategori, &R::diskon_faktur, &R::tax, &R::ongkir});
}

namespace {

using R = LapPembelian;
using pdf::Rata;

// Where each group-by key finds a row's group code and name.
constexpr laporan::KolomGrup<R> kGrup[] = {
    {"Faktur", &R::kode, &R::nama_supplier},        {"Barang", &R::kode_barang, &R::nama_barang},
    {"Cabang", &R::lokasi_cabang, &R::nama_cabang}, {"Supplier", &R::kode_supplier, &R::nama_supplier},
    {"Operator", &R::operator_, &R::nama_operator}, {"Kategori", &R::kategori, &R::kategori}};

const laporan::KolomGrup<R>* kolom_grup(const std::string& g) { return laporan::cari_grup(kGrup, g); }
std::string kode_grup(const std::string& g, const R& r) { return laporan::kode_grup(kGrup, g, r); }
std::string nama_grup(const std::string& g, const R& r) { return laporan::nama_grup(kGrup, g, r); }

// The supplier of a purchase: its name, or "Supplier Bebas" for a purchase without one.
std::string supplier(const R& r) { return r.nama_supplier.empty() ? "Supplier Bebas" : r.nama_supplier; }

std::optional<laporan::Kepala> kepala(const std::string& g, const R& r) {
  if (g == "Faktur") {
    const std::string kiri = r.kode.empty() ? "{Unknow " + g + "}"
                                            : "Faktur : " + r.kode + " / Tanggal : " + r.tanggal + " / Operator : " + r.operator_;
    std::string kanan;
    if (!r.kode_supplier.empty()) kanan = r.nama_supplier + "   ";
    else kanan = r.nama_supplier.empty() ? "Supplier Bebas   " : r.nama_supplier;
    return laporan::Kepala{kiri, "Supplier : " + kanan};
  }
  if (!kolom_grup(g)) return laporan::Kepala{r.kode_barang.empty() ? g + " Bebas" : r.kode_barang + " - " + r.nama_barang, ""};
  const std::string kode = kode_grup(g, r);
  if (kode.empty()) return laporan::Kepala{g + " Bebas", ""};
  if (g == "Kategori") return laporan::Kepala{kode, ""};
  return laporan::Kepala{kode + " - " + nama_grup(g, r), ""};
}

}  // namespace

laporan::Definisi<LapPembelian> definisi_lap_pembelian(const laporan::Permintaan& p) {
  using K = laporan::KolomLaporan<R>;
  using laporan::kolom_angka;
  const std::string g = p.group_by;
  const bool detail = p.detail;

  laporan::Definisi<R> d;
  d.judul = p.title;
  d.perintah = p.sql;
  d.tabel = "lappenjualan";
  d.baca = laporan::baca_baris<R>("lappenjualan", R::fromList);

  if (detail) {
    const std::string caption1 = g == "Faktur" ? "Kode Barang" : "No.Faktur\r\nTanggal";
    const std::string caption2 = g == "Faktur"   ? "Nama Barang"
                                 : g == "Barang" ? "Operator\r\nNama Supplier / Kode Supplier"
                                                 : "Kode Brg / Operator\r\nNama Barang";
    d.kolom = {K{caption1, 81, Rata::kiri,
                 [g](const R& r) { return g == "Faktur" ? r.kode_barang : r.kode + "\n" + r.tanggal; }},
               K{caption2, 141, Rata::kiri,
                 [g](const R& r) {
                   if (g == "Faktur") return r.nama_barang;
                   if (g == "Barang")
                     return r.operator_ + "\n" + supplier(r) + (r.kode_supplier.empty() ? "" : " / " + r.kode_supplier);
                   return r.kode_barang + " / " + r.operator_ + "\n" + r.nama_barang;
                 }},
               kolom_angka<R>("Qty", 30, [](const R& r) { return r.qty; }),
               K{"", 5, Rata::kiri, [](const R&) { return std::string(); }},
               K{"Sat.", 22, Rata::kiri, [](const R& r) { return r.satuan; }},
               kolom_angka<R>("Harga", 50, [](const R& r) { return r.harga; })};

    laporan::GrupLaporan<R> grup;
    grup.kunci = [g](const R& r) { return kolom_grup(g) ? kode_grup(g, r) : r.kode_barang; };
    grup.kepala = [g](const R& r) { return kepala(g, r); };
    grup.label = [g](const std::string& key, const R&) { return laporan::judul_total(g, key); };
    d.grup = std::move(grup);
  } else {
    d.kolom = {K{"Kode " + g, 81, Rata::kiri,
                 [g](const R& r) {
                   const std::string k = kode_grup(g, r);
                   return k.empty() ? std::string("--") : k;
                 }},
               K{"Nama " + g, 188, Rata::kiri,
                 [g](const R& r) {
                   if (g == "Faktur") return supplier(r);
                   const std::string n = nama_grup(g, r);
                   return n.empty() ? g + " Bebas" : n;
                 }},
               // the amount before any discount
               kolom_angka<R>("Subtotal", 60, [](const R& r) { return r.bruto(); })};
  }
  d.kolom.push_back(kolom_angka<R>("Disc.", 45, [](const R& r) { return r.semua_diskon(); }, true));
  d.kolom.push_back(kolom_angka<R>("Tax", 45, [](const R& r) { return r.tax; }, true));
  d.kolom.push_back(kolom_angka<R>("Ongkir", 45, [](const R& r) { return r.ongkir; }, true));
  d.kolom.push_back(kolom_angka<R>(detail ? "Subtotal" : "Grandtotal", 60, [](const R& r) { return r.total(); }, true));

  constexpr pdf::Warna kKuning = pdf::hex(0xF9A825), kJingga = pdf::hex(0xEF6C00);
  d.total = {{"Total Diskon : ", kKuning, [](const R& r) { return r.semua_diskon(); }},
             {"Total Tax : ", kJingga, [](const R& r) { return r.tax; }},
             {"Total Ongkir : ", kJingga, [](const R& r) { return r.ongkir; }},
             {"GrandTotal : ", kJingga, [](const R& r) { return r.total(); }}};
  return d;
}

void generateLapPembelian(const laporan::Permintaan& p, PdfSelesai done) {
  laporan::jalankan(definisi_lap_pembelian(p), std::move(done), p.halaman_pertama, p.kemajuan);
}
