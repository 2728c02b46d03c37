/*
 * Prints the stock list by category, each item followed by its sizes and colours and its serial
 * numbers. perintah_lap_stok joins several statements into one text, and baca puts their results
 * together in memory by item code. definisi then describes the item table and lets rincian add the
 * smaller blocks under each item. The names in d.tabel stand in the order of the statements, so
 * the two must be changed together.
 */
#include "screens/pdf/lap_stok.h"

#include <map>
#include <vector>

#include "global/config.h"
#include "global/global.h"
#include "models/barang.h"
#include "models/serial_number.h"
#include "models/stok_di_cabang.h"
#include "models/stok_per_ukuran_warna.h"
#include "screens/pdf/definisi_laporan.h"

namespace {

using pdf::Baris;
using pdf::Kolom;
using pdf::Rata;

constexpr pdf::Warna kBiru = pdf::hex(0x2196F3), kJingga = pdf::hex(0xFF9800), kHijau = pdf::hex(0x4CAF50);

// Row texts are paired with these columns by position, so the value lists in rincian and
// _buildSerialNumber must follow the same order.
const std::vector<Kolom> kKolomUkuran = {{">>Ukuran", 50}, {"Warna", 50}, {"Toko", 50}, {"Gudang", 50}, {"Harga", 50}};
const std::vector<Kolom> kKolomSn = {{">>Serial Number", 80}, {"Lokasi", 50}, {"Before", 50}, {"Transaksi", 80},
                                     {"Ukuran", 45},          {"Warna", 45},  {"Keterangan", 160}};

std::string f(double x) { return laporan::angka(x); }

// One item of the report with its own size-and-colour rows and serial numbers.
struct ItemStok {
  Barang b;
  std::vector<Stok_Per_Ukuran_Warna> ukuran;
  std::vector<SerialNumber> sn;

  // Stock is shop plus warehouse; the line, the category sums and the report totals all use this
  // figure.
  double stok() const { return b.toko + b.gudang; }
};

// A line of a size-and-colour or serial-number block: small padding, one colour.
Baris baris_kecil(const std::vector<Kolom>& kolom, const std::vector<std::string>& teks, double indent,
                  pdf::Warna warna, double garis) {
  Baris b{pdf::sel_baris(kolom, teks)};
  for (auto& s : b.sel) {
    s.kiri = 0;
    s.atas = s.bawah = 2;
    s.warna = warna;
  }
  b.indent = indent;
  b.garis = garis;
  return b;
}

// Lets a caption line go through baris_kecil like a data line, so both get the same widths and
// padding.
std::vector<std::string> captions(const std::vector<Kolom>& kolom) {
  std::vector<std::string> out;
  for (const auto& k : kolom) out.push_back(k.caption);
  return out;
}

// Reads the results in the report's order; a step that fails ends the reading, keeping what
// came before it. Sizes and serials go to their items.
std::vector<ItemStok> baca(const BalasanQuery& reply) {
  std::vector<StokDiCabang> cabang;
  std::vector<ItemStok> items;
  // Holds positions, not pointers, because items may move in memory while the vector grows. A code
  // maps to a list, so an item that appears twice gets its details both times.
  std::map<std::string, std::vector<std::size_t>> per_kode;
  try {
    // The branch stock comes from the last statement but is read first, because building each item
    // below needs it. Outside web mode it stays empty.
    if (mode_web()) cabang = reply.baca<StokDiCabang>("stok_di_cabang", StokDiCabang::fromList);
    reply.tiap_baris("barang", [&](const nlohmann::json& row) {
      items.push_back({Barang::fromList(row, cabang, "SEMUA", nullptr, {}, "", "", {}), {}, {}});
      per_kode[items.back().b.kode].push_back(items.size() - 1);
    });
    auto untuk = [&](const std::string& kode, auto tambah) {
      // Rows whose code matches no listed item are dropped.
      if (auto it = per_kode.find(kode); it != per_kode.end())
        for (std::size_t i : it->second) tambah(items[i]);
    };
    reply.tiap_baris("serialnumber", [&](const nlohmann::json& row) {
      SerialNumber s = SerialNumber::fromList(row, {});
      untuk(s.kd_barang, [&](ItemStok& i) { i.sn.push_back(s); });
    });
    reply.tiap_baris("stok_per_ukuran_warna", [&](const nlohmann::json& row) {
      Stok_Per_Ukuran_Warna u = Stok_Per_Ukuran_Warna::fromList(row, {});
      untuk(u.kode_barang, [&](ItemStok& i) { i.ukuran.push_back(u); });
    });
  } catch (const std::exception& e) {
    // What is printed depends on where the reading stopped. A bad serial row leaves all items with
    // the serials read so far but no sizes; a failure in the branch stock leaves an empty list.
    laporan::tulis_error(e.what());
  }
  return items;
}

// The serials of an item under one of its sizes and colours (all of them for an empty size).
void _buildSerialNumber(std::vector<Baris>& out, const ItemStok& item, const std::string& ukuran, const std::string& warna) {
  // b.sn is the item's own mark, item.sn the serials that were read. A marked item without serials
  // still gets the caption line.
  if (!item.b.sn) return;
  const double indent = ukuran.empty() ? 20 : 30;
  out.push_back(baris_kecil(kKolomSn, captions(kKolomSn), indent, kJingga, 0.5));
  // A missing size or colour switches the filter off: for size "L" without a colour, all serials
  // of the item are listed.
  const bool semua = ukuran.empty() || warna.empty();
  for (const SerialNumber& s : item.sn) {
    // Serials kept by this filter have both a size and a colour, so "{Unknow}" can appear only in
    // the unfiltered list.
    if (!semua && (s.ukuran != ukuran || s.warna != warna)) continue;
    out.push_back(baris_kecil(kKolomSn,
                              {s.sn, s.lokasi, s.lokasi_before, s.jenistrx, s.ukuran.empty() ? "{Unknow}" : s.ukuran,
                               s.warna.empty() ? "{Unknow}" : s.warna, s.ket},
                              indent, kHijau, 0));
  }
  // The caption was pushed above, so there is always a last line to carry the gap, even when no
  // serial matched.
  out.back().spasi_bawah = 10;
}

void rincian(const ItemStok& item, std::vector<Baris>& out) {
  if (!item.b.stok_by_ukuran_warna) return _buildSerialNumber(out, item, "", "");
  out.push_back(baris_kecil(kKolomUkuran, captions(kKolomUkuran), 20, kBiru, 0.5));
  for (const auto& u : item.ukuran) {
    out.push_back(
        baris_kecil(kKolomUkuran, {u.ukuran, u.warna, f(u.toko), f(u.gudang), f(u.harga)}, 20, pdf::kWarnaGaris, 0));
    // Must follow its size line directly, since the deeper indent is what ties the serials to that
    // size.
    _buildSerialNumber(out, item, u.ukuran, u.warna);
  }
}

laporan::Definisi<ItemStok> definisi(const sql::Select& query) {
  using K = laporan::KolomLaporan<ItemStok>;
  laporan::Definisi<ItemStok> d;
  d.judul = "Laporan stok & saldo barang";
  d.perintah = perintah_lap_stok(query);
  d.tabel = "barang;serialnumber;stok_per_ukuran_warna;stok_di_cabang";
  // The reader takes the whole reply, because an item is complete only after the later results
  // have been matched to it.
  d.baca = laporan::baca_utuh<ItemStok>(baca);
  // "Stok" holds a figure and its unit ("1,125 PCS") on one line: it takes its room from the name.
  d.kolom = {K{"Kode", 80, Rata::kiri, [](const ItemStok& i) { return i.b.kode; }},
             K{"Nama Barang", 195, Rata::kiri, [](const ItemStok& i) { return i.b.nama; }},
             K{"Stok", 70, Rata::kiri, [](const ItemStok& i) { return f(i.stok()) + " " + i.b.satuan; }},
             laporan::kolom_angka<ItemStok>("Modal", 60, [](const ItemStok& i) { return i.b.hpp; }),
             laporan::kolom_angka<ItemStok>("Jual", 60, [](const ItemStok& i) { return i.b.harga_toko; }),
             laporan::kolom_angka<ItemStok>("Saldo", 65, [](const ItemStok& i) { return i.stok() * i.b.hpp; }, true)};
  // Index 2 is "Stok" in the list above and must move with it. The cell text includes the unit and
  // cannot be added up, so the sum takes the plain number from here.
  d.kolom[2].nilai = [](const ItemStok& i) { return i.stok(); };  // summed per category, written with its unit
  d.kolom[2].dijumlah = true;
  d.ukuran_caption = 10;
  d.garis = 0.5;
  d.kanan_akhir = 7;
  laporan::GrupLaporan<ItemStok> g;
  g.kunci = [](const ItemStok& i) { return i.b.kategori; };
  g.kepala = [](const ItemStok& i) {
    return laporan::Kepala{i.b.kategori.empty() ? "{Unknow Category}" : i.b.kategori, ""};
  };
  // A category's stock and stock value; a sum of unit prices means nothing, so "Modal" and "Jual"
  // stay empty there.
  g.label = [](const std::string& key, const ItemStok&) {
    return key.empty() ? "Total {Unknow Category}" : "Total " + key;
  };
  d.grup = std::move(g);
  d.rincian = rincian;
  d.ulang_baris = true;  // a very long block goes on under its item's line
  // The stock value is worked out per item before adding: 3 in the shop and 2 in the warehouse at
  // a cost of 1,000 give 5,000.
  d.total = {{"Total stok : ", pdf::hex(0xF9A825), [](const ItemStok& i) { return i.stok(); }},
             {"Total saldo : ", pdf::hex(0xEF6C00), [](const ItemStok& i) { return i.stok() * i.b.hpp; }}};
  return d;
}

}  // namespace

std::string perintah_lap_stok(const sql::Select& query) {
  const bool web = mode_web();
  // The items by category; their sizes, serials and branch stock read the list's rows as a table.
  sql::Select barang = query;
  // Sorting by category first brings the items of a group together. The order is set on a copy, so
  // the subselects below keep the caller's own.
  barang.urut = "kategori,nama,kode";
  const std::string s = query.tanpa_found_rows().teks();
  std::string p = barang.teks();
  p += ";select serialnumber.kd_barang,serialnumber.sn,serialnumber.status,serialnumber.lokasi,"
       "serialnumber.lokasi_before,serialnumber.no_faktur,serialnumber.update_terakhir,serialnumber.ket,"
       "serialnumber.sn_plus_kd_brg,serialnumber.jenistrx,serialnumber.ukuran,serialnumber.warna";
  // The branch column goes last, so the cells before it keep their places in both modes.
  if (web) p += ",serialnumber.kd_cabang";
  p += " from (" + s + ") as virbarang,serialnumber where serialnumber.kd_barang=virbarang.kode order by serialnumber.sn";
  p += ";select stok_per_ukuran_warna.kode_barang,stok_per_ukuran_warna.ukuran,stok_per_ukuran_warna.warna,"
       "COALESCE(stok_per_ukuran_warna.toko),COALESCE(stok_per_ukuran_warna.gudang),"
       "COALESCE(stok_per_ukuran_warna.harga),stok_per_ukuran_warna.gambar";
  if (web) p += ",stok_per_ukuran_warna.kd_cabang";
  p += " from (" + s +
       ") as virbarang,stok_per_ukuran_warna where stok_per_ukuran_warna.kode_barang=virbarang.kode order by "
       "stok_per_ukuran_warna.kode_barang";
  if (web)
    p += ";select stok_di_cabang.kode,stok_di_cabang.kd_barang,stok_di_cabang.kd_cabang,COALESCE(stok_di_cabang.toko),"
         "COALESCE(stok_di_cabang.gudang) from (" + s + ") as virbarang,stok_di_cabang where stok_di_cabang.kd_barang=virbarang.kode";
  else
    p += ";select 0";
  return p;
}

void generateLapStok(const sql::Select& query, PdfSelesai done) { laporan::jalankan(definisi(query), std::move(done)); }
