// Every record kind decoded from its result row: each field must come from
// its own cell, and missing, NULL or short rows must give the defaults.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "models/barang.h"
#include "models/biaya.h"
#include "models/cabang.h"
#include "models/data_invoice.h"
#include "models/golongan.h"
#include "models/grafik_penjualan.h"
#include "models/grouphrgpelanggan.h"
#include "models/harga_per_cabang.h"
#include "models/hutang.h"
#include "models/item_barang.h"
#include "models/item_penjualan.h"
#include "models/karyawan.h"
#include "models/kas.h"
#include "models/kas_keluar_masuk.h"
#include "models/mutasi_barang.h"
#include "models/pelanggan.h"
#include "models/pelanggan_terbaik.h"
#include "models/pembelian.h"
#include "models/pengiriman.h"
#include "models/penjualan.h"
#include "models/piutang.h"
#include "models/room.h"
#include "models/sales.h"
#include "models/serial_number.h"
#include "models/stok_di_cabang.h"
#include "models/stok_per_ukuran_warna.h"
#include "models/barang_terlaris.h"
#include "models/supplier.h"
#include "models/wilayah.h"
#include "support/mode_guard.h"

using nlohmann::json;

namespace {

// A text cell i holds "t<i>", a number cell i the number i + 0.25 and a flag
// cell "True"; cells no field reads hold "x". A field read from the wrong
// cell therefore shows another value.
enum class Kind { text, number, flag };
// One expectation: which cell fills a member and how to read that member back. Just the reader
// that matches `kind` is set; the other two are empty std::functions, and calling one would throw.
// The readers take const void* so that fields of unrelated record types fit in one vector.
struct Field {
  int cell;
  Kind kind;
  std::string dflt;  // a text field's default, when it is not ""

  std::function<std::string(const void*)> text;
  std::function<double(const void*)> number;
  std::function<bool(const void*)> flag;
};

// These macros cast to a type called R, which each block in all_kinds() must declare with `using
// R` before it uses them. The pointer given to a reader has to point at that same type, because
// nothing checks the cast.
#define TX(i, f) Field{i, Kind::text, "", [](const void* p) { return static_cast<const R*>(p)->f; }, nullptr, nullptr}
// Converting to double lets one reader type serve any numeric member. The .25 in the cell also
// catches lost fractions: a member that kept only whole numbers would show 5 where 5.25 is
// expected.
#define NU(i, f) Field{i, Kind::number, "", nullptr, [](const void* p) { return double(static_cast<const R*>(p)->f); }, nullptr}
// For text members whose default is not empty, such as "room" for Room's jenis and "toko" for the
// lokasi of ItemPenjualan.
#define TXD(i, f, d) Field{i, Kind::text, d, [](const void* p) { return static_cast<const R*>(p)->f; }, nullptr, nullptr}
#define FL(i, f) Field{i, Kind::flag, "", nullptr, nullptr, [](const void* p) { return static_cast<const R*>(p)->f; }}

// Hides the record type behind `decode`, so the tests can loop over unrelated models in one
// vector. `cells` is the full row width, which may be larger than the number of fields listed.
struct RecordKind {
  std::string name;
  int cells;
  std::vector<Field> fields;
  // Decodes the row and hands the record to the check.
  std::function<void(const json&, const std::function<void(const void*)>&)> decode;
};

// Wraps a typed decoder as a RecordKind. R can't be deduced from a lambda or a function pointer
// passed as std::function, so callers write kind<R>(...).
template <class R>
RecordKind kind(const std::string& name, int cells, std::vector<Field> fields, std::function<R(const json&)> f) {
  // The decoder is captured by copy because the lambda outlives this call inside the returned
  // RecordKind.
  return {name, cells, std::move(fields), [f](const json& row, const std::function<void(const void*)>& check) {
            // The record lives only until the check returns, which is why it is handed to a
            // callback and not returned as a pointer.
            const R r = f(row);
            check(&r);
          }};
}

json full_row(const RecordKind& k) {
  json row = json::array();
  // The filler goes in first, so a cell that no field claims keeps "x" and shows up if a decoder
  // reads it by mistake. A field's cell must be below k.cells: indexing past the end would
  // silently lengthen the JSON array.
  for (int i = 0; i < k.cells; ++i) row.push_back("x");
  for (const auto& f : k.fields) {
    switch (f.kind) {
      case Kind::text: row[f.cell] = "t" + std::to_string(f.cell); break;
      // Numbers are sent as text, "5.25" for cell 5, so the decoder's parsing of strings is tested
      // too.
      case Kind::number: row[f.cell] = std::to_string(f.cell) + ".25"; break;
      case Kind::flag: row[f.cell] = "True"; break;
    }
  }
  return row;
}

// Fields whose cell is below `present` hold their cell's value, the others
// their default; NULL or empty cells (`blank`) read as empty text.
void expect_fields(const RecordKind& k, const void* r, int present, bool blank = false) {
  for (const auto& f : k.fields) {
    SCOPED_TRACE(k.name + " cell " + std::to_string(f.cell));
    // With a row cut to two cells `present` is 2: cells 0 and 1 must hold their values and cell 2
    // onwards their defaults.
    const bool has = f.cell < present;
    switch (f.kind) {
      // The three outcomes differ only for a field with its own default: Room's jenis is "t1" from
      // a full row, "room" when the cell is missing and "" when the cell is there but empty or
      // NULL.
      case Kind::text: EXPECT_EQ(f.text(r), has ? "t" + std::to_string(f.cell) : blank ? "" : f.dflt); break;
      // Numbers and flags don't depend on `blank`: a missing cell and an empty one both give 0 or
      // false.
      case Kind::number: EXPECT_DOUBLE_EQ(f.number(r), has ? f.cell + 0.25 : 0); break;
      case Kind::flag: EXPECT_EQ(f.flag(r), has); break;
    }
  }
}

// Empty second argument for the decoders of Pelanggan and Supplier.
const std::vector<std::string> no_codes;

// The table both loop tests run on. Each block has its own scope so that R can be declared anew
// for the macros. A cell that a block leaves out is not checked directly, but its "x" would
// surface in any listed field that read it. A change to a decoder's cell order has to be matched
// here.
std::vector<RecordKind> all_kinds() {
  std::vector<RecordKind> v;
  {
    using R = Barang;
    // Cell 11 is claimed by no field. The units are spread out: isi2 sits in cell 10, but isi3 and
    // isi4 in cells 32 and 33. A lambda is needed because fromList takes seven more arguments
    // after the row.
    v.push_back(kind<R>("Barang", 68,
        {TX(0, kode), TX(1, kode_barcode), TX(2, nama), TX(3, kategori), TX(4, golongan), NU(5, hpp),
         NU(6, harga_toko), NU(7, toko), NU(8, gudang), TX(9, satuan), NU(10, isi2), TX(12, lokasi),
         TX(13, nama_supplier), TX(14, tgl_terakhir), TX(15, expired), TX(16, diskon_toko), TX(17, ukuran),
         TX(18, warna), FL(19, nol_price), FL(20, nol_price_diskon), FL(21, sudah_ppn), NU(22, harga_partai),
         NU(23, harga_cabang), NU(24, harga_lain), NU(25, harga_toko2), NU(26, harga_partai2),
         NU(27, harga_cabang2), NU(28, harga_lain2), TX(29, satuan2), TX(30, satuan3), TX(31, satuan4),
         NU(32, isi3), NU(33, isi4), NU(34, harga_toko3), NU(35, harga_partai3), NU(36, harga_cabang3),
         NU(37, harga_lain3), NU(38, harga_toko4), NU(39, harga_partai4), NU(40, harga_cabang4),
         NU(41, harga_lain4), TX(42, nama2), TX(43, nama3), TX(44, nama4), TX(45, kode_barcode2),
         TX(46, kode_barcode3), TX(47, kode_barcode4), TX(48, merk), NU(49, stokmin), NU(50, stokmax),
         NU(51, stokmin_gudang), NU(52, stokmax_gudang), NU(53, point_m), NU(54, point), NU(55, toko_rusak),
         NU(56, gudang_rusak), TX(57, ket), TX(58, keterangan_foto), FL(59, komisi_spg), FL(60, sn),
         FL(61, stok_by_ukuran_warna), TX(62, tipe_disc_member), NU(63, jum_diskon_member),
         NU(64, jum_komisi_sales), FL(65, paket), TX(66, gambar), TX(67, gambar2)},
        [](const json& row) { return Barang::fromList(row, {}, "SEMUA", nullptr, {}, "", "", {}); }));
  }
  {
    using R = Item_Barang;
    // The first listed field is in cell 2, so the row cut to two cells must leave every listed
    // field at its default.
    v.push_back(kind<R>("Item_Barang", 10,
        {TX(2, kode), TX(3, kode_barang), TX(4, nama_barang), TX(5, satuan), NU(6, qty), NU(7, harga), NU(8, hpp)},
        &Item_Barang::fromList));
  }
  {
    using R = Barang_Diskon;
    v.push_back(kind<R>("Barang_Diskon", 19,
        {TX(0, kode), TX(1, operator_), NU(2, jum1), NU(3, jum2), TX(4, pilihan), NU(5, nilai),
         TX(6, periode_mulai), TX(7, periode_sampai), TX(8, kode_barang), NU(9, qty), NU(10, harga),
         TX(11, nama_barang), TX(12, ada_periode), NU(13, diskon), TX(14, global), TX(15, jenis_global),
         NU(16, isi), TX(17, satuan)},
        &Barang_Diskon::fromList));
  }
  {
    using R = Hrgpergroup;  // without the fourth price level
    // The item code comes last, in cell 7, after the six prices.
    v.push_back(kind<R>("Hrgpergroup", 8,
        {TX(0, kdgrouphrg), NU(1, hrg_toko_1), NU(2, hrg_toko_2), NU(3, hrg_toko_3), NU(4, hrg_partai_1),
         NU(5, hrg_partai_2), NU(6, hrg_partai_3), TX(7, kodebarang)},
        &Hrgpergroup::fromList));
  }
  {
    using R = HargaPerCabang;
    v.push_back(kind<R>("HargaPerCabang", 15,
        {TX(0, kode_barang), TX(1, kode_cabang), NU(2, harga_toko), NU(3, harga_partai), NU(4, harga_cabang),
         NU(5, harga_toko2), NU(6, harga_partai2), NU(7, harga_cabang2), NU(8, harga_toko3), NU(9, harga_partai3),
         NU(10, harga_cabang3), NU(11, harga_toko4), NU(12, harga_partai4), NU(13, harga_cabang4), NU(14, hpp)},
        &HargaPerCabang::fromList));
  }
  {
    using R = StokDiCabang;
    v.push_back(kind<R>("StokDiCabang", 5,
        {TX(0, kode), TX(1, kd_barang), TX(2, kd_cabang), NU(3, toko), NU(4, gudang)}, &StokDiCabang::fromList));
  }
  {
    using R = Stok_Per_Ukuran_Warna;  // mode "mysql5": cell 7 not read
    // Cell 7 still holds "x", so gambar would show it if it were read one cell too far.
    v.push_back(kind<R>("Stok_Per_Ukuran_Warna", 8,
        {TX(0, kode_barang), TX(1, ukuran), TX(2, warna), NU(3, toko), NU(4, gudang), NU(5, harga), TX(6, gambar)},
        [](const json& row) { return Stok_Per_Ukuran_Warna::fromList(row, {}); }));
  }
  {
    using R = SerialNumber;  // mode "mysql5": 12 cells
    // Cell 8 is left as "x" between ket and jenistrx.
    v.push_back(kind<R>("SerialNumber", 12,
        {TX(0, kd_barang), TX(1, sn), TX(2, status), TX(3, lokasi), TX(4, lokasi_before), TX(5, no_faktur),
         TX(6, update_terakhir), TX(7, ket), TX(9, jenistrx), TX(10, ukuran), TX(11, warna)},
        [](const json& row) { return SerialNumber::fromList(row, {}); }));
  }
  {
    using R = Golongan;
    v.push_back(kind<R>("Golongan", 2, {TX(0, kategori), TX(1, kode)}, &Golongan::fromList));
  }
  {
    using R = BarangTerlaris;
    v.push_back(kind<R>("BarangTerlaris", 3, {TX(0, kode), TX(1, nama), NU(2, terjual)}, &BarangTerlaris::fromList));
  }
  {
    using R = BarangLimit;
    v.push_back(kind<R>("BarangLimit", 3, {TX(0, kode), TX(1, nama), NU(2, stok)}, &BarangLimit::fromList));
  }
  {
    using R = Pelanggan;
    // Codes and their names lie far apart: area is cell 5 and nama_area cell 27, sales is cell 16
    // and nama_sales cell 26. Cells 15 and 21 are claimed by no field.
    v.push_back(kind<R>("Pelanggan", 31,
        {TX(0, kode), TX(1, nama), TX(2, alamat), NU(3, max_piutang), NU(4, saldo_piutang), TX(5, area),
         TX(6, instansi), TX(7, pekerjaan), TX(8, email), TX(9, tgl_lahir), TX(10, telp), TX(11, foto),
         TX(12, kota), TX(13, rayon), NU(14, diskn_penjualan), TX(16, sales), TX(17, nonpwp), TX(18, kdgrouphrg),
         NU(19, saldo_tabungan), FL(20, pelanggan_kena_pajak), NU(22, point), TX(23, join_date),
         TX(24, nama_toko), TX(25, alamat2), TX(26, nama_sales), TX(27, nama_area), TX(28, nama_kota),
         TX(29, nama_rayon), TX(30, lokasi)},
        [](const json& row) { return Pelanggan::fromList(row, no_codes); }));
  }
  {
    using R = Supplier;
    // Cells 6 and 7 are skipped, so telp follows the balance from cell 8.
    v.push_back(kind<R>("Supplier", 14,
        {TX(0, kode), TX(1, nama), TX(2, alamat), TX(3, alamat2), TX(4, kota), NU(5, saldo_piutang), TX(8, telp),
         TX(9, fax), TX(10, email), TX(11, no_npwp), NU(12, saldo_deposit), TX(13, kdgrouphrg)},
        [](const json& row) { return Supplier::fromList(row, no_codes); }));
  }
  {
    using R = Grouphrgpelanggan;
    v.push_back(kind<R>("Grouphrgpelanggan", 2, {TX(0, kode), TX(1, nama)}, &Grouphrgpelanggan::fromList));
  }
  {
    using R = Sales;
    v.push_back(kind<R>("Sales", 4, {TX(0, kode), TX(1, nama)}, &Sales::fromList));
  }
  {
    using R = Cabang;
    v.push_back(kind<R>("Cabang", 7, {TX(0, kode), TX(1, nama), TX(2, alamat), TX(3, nonpwp)}, &Cabang::fromList));
  }
  {
    using R = Karyawan;  // outside mode "web"
    v.push_back(kind<R>("Karyawan", 4, {TX(0, kode), TX(1, nama), TX(2, level), TX(3, telp)},
                        [](const json& row) { return Karyawan::fromList(row, {}); }));
  }
  {
    using R = Karyawan_Di_Cabang;
    v.push_back(kind<R>("Karyawan_Di_Cabang", 4,
        {TX(0, kode_karyawan), TX(1, kd_cabang), TX(2, telp), FL(3, protected_)}, &Karyawan_Di_Cabang::fromList));
  }
  {
    using R = Kas;
    v.push_back(kind<R>("Kas", 8,
        {TX(0, kode), TX(1, nama), NU(2, saldo), FL(3, default_toko), FL(4, default_pembelian),
         FL(5, default_return_pembelian), FL(6, default_service), FL(7, kasreal)},
        &Kas::fromList));
  }
  {
    using R = Biaya;
    // realisasi comes before realisasi_bulan_lalu; swapping the two would show 4.25 where 3.25 is
    // expected.
    v.push_back(kind<R>("Biaya", 6,
        {TX(0, kode), TX(1, nama), NU(2, saldo), NU(3, realisasi), NU(4, realisasi_bulan_lalu), TX(5, keterangan)},
        &Biaya::fromList));
  }
  {
    using R = Room;
    // The "room" default shows only when cell 1 is missing. The row cut to two cells still has it,
    // so there jenis must be "t1".
    v.push_back(kind<R>("Room", 10,
        {TX(0, kode), TXD(1, jenis, "room"), TX(2, tipe), TX(3, nomor), TX(4, keterangan), NU(5, kiri), NU(6, atas), TX(7, no_faktur),
         TX(8, nama_pelanggan), TX(9, lokasi_cabang)},
        &Room::fromList));
  }
  {
    using R = TipeRoom;
    v.push_back(kind<R>("TipeRoom", 2, {TX(0, kode), TX(1, jenis)}, &TipeRoom::fromList));
  }
  {
    using R = Provinsi;
    v.push_back(kind<R>("Provinsi", 2, {TX(0, kode), TX(1, nama)}, &Provinsi::fromList));
  }
  {
    using R = Kota;
    // The province code is in cell 3 here as in Kecamatan, but cell 2 is unclaimed, while
    // Kecamatan keeps kode_kabupaten there.
    v.push_back(kind<R>("Kota", 5, {TX(0, kode), TX(1, nama), TX(3, kode_provinsi)}, &Kota::fromList));
  }
  {
    using R = Kecamatan;
    v.push_back(kind<R>("Kecamatan", 4, {TX(0, kode), TX(1, nama), TX(2, kode_kabupaten), TX(3, kode_provinsi)},
                        &Kecamatan::fromList));
  }
  {
    using R = Pengiriman;
    // A one-cell row, the case that needs the size check before the row is shortened in the
    // defaults test.
    v.push_back(kind<R>("Pengiriman", 1, {TX(0, kode)}, &Pengiriman::fromList));
  }
  {
    using R = DataInvoice;
    v.push_back(kind<R>("DataInvoice", 8,
        {TX(0, no_faktur), TX(1, tanggal_jam), TX(2, mode_trx), TX(3, item_trx), NU(4, amount), NU(5, paid_amount),
         NU(6, biaya_trx), TX(7, status)},
        &DataInvoice::fromList));
  }
  {
    using R = PelangganTerbaik;
    v.push_back(kind<R>("PelangganTerbaik", 3, {TX(0, kode), TX(1, nama), NU(2, nilai)}, &PelangganTerbaik::fromList));
  }
  {
    using R = Penjualan;
    // Cells 6, 8, 11, 12, 18, 19, 24 and 39 are claimed by no field, so positions can't be worked
    // out by counting members.
    v.push_back(kind<R>("Penjualan", 41,
        {TX(0, kode), TX(1, tanggal), TX(2, tanggal_jt), TX(3, jam), TX(4, pelanggan), TX(5, nama_pelanggan),
         TX(7, telp_pelanggan), TX(9, kode_kas), TX(10, keterangan), TX(13, diskon), NU(14, diskon_rupiah),
         NU(15, tax), NU(16, tax_rupiah), NU(17, jumlah), TX(20, operator_), NU(21, piutang), TX(22, jasakirim),
         NU(23, biayakirim), TX(25, jenis), NU(26, jt), TX(27, lokasi_cabang), TX(28, alamatpengiriman),
         TX(29, courier), TX(30, subdistrict_id), TX(31, city_id), TX(32, province_id), TX(33, no_resi),
         TX(34, sales), TX(35, subdistrict_name), TX(36, city_name), TX(37, province_name), TX(38, agen),
         NU(40, card_rupiah)},
        &Penjualan::fromList));
  }
  {
    using R = ItemPenjualan;
    // Cell 5 is listed twice on purpose: it fills both harga_normal and harga, and both must read
    // 5.25.
    v.push_back(kind<R>("ItemPenjualan", 15,
        {TX(0, kode), TX(1, kode_barang), TX(2, nama_barang), TX(3, satuan), NU(4, qty), NU(5, harga_normal),
         NU(5, harga), NU(6, diskon_persen), NU(7, diskon_rp), NU(8, subtotal), NU(9, qty_terima), NU(10, isi),
         NU(11, hpp), TX(12, ukuran), TX(13, warna), TXD(14, lokasi, "toko")},
        &ItemPenjualan::fromList));
  }
  {
    using R = Pembelian;
    // Only 12 of the 24 cells are claimed; the amounts jumlah, hutang and bayar are in cells 8, 15
    // and 23.
    v.push_back(kind<R>("Pembelian", 24,
        {TX(0, kode), TX(1, tanggal), TX(2, tanggal_jt), TX(4, kode_kas), TX(5, keterangan), NU(8, jumlah),
         TX(9, operator_), NU(15, hutang), TX(18, jasakirim), NU(19, biayakirim), TX(22, nama_supplier),
         NU(23, bayar)},
        &Pembelian::fromList));
  }
  {
    using R = Hutang;
    // Cell 3, between the supplier and the amount, is unclaimed; Piutang has the same gap after
    // its customer.
    v.push_back(kind<R>("Hutang", 9,
        {TX(0, kode), TX(1, tanggal), TX(2, supplier), NU(4, jumlah), TX(5, kode_kas), TX(6, ket), TX(7, operator_),
         TX(8, lokasi_cabang)},
        &Hutang::fromList));
  }
  {
    using R = Piutang;
    v.push_back(kind<R>("Piutang", 11,
        {TX(0, kode), TX(1, tanggal), TX(2, pelanggan), NU(4, jumlah), TX(5, kode_kas), TX(6, ket),
         TX(7, operator_), TX(8, lokasi_cabang)},
        &Piutang::fromList));
  }
  {
    using R = Pemasukan;
    // Cells 7 and 8 hold the customer. In Pengeluaran, otherwise laid out alike, cell 7 is
    // unclaimed and cell 8 is the branch, so the two layouts can't be swapped.
    v.push_back(kind<R>("Pemasukan", 10,
        {TX(0, kode), TX(1, tanggal), TX(2, kd_biaya), TX(3, keterangan), TX(4, kode_kas), NU(5, jumlah),
         TX(6, operator_), TX(7, kode_pelanggan), TX(8, nama_pelanggan)},
        &Pemasukan::fromList));
  }
  {
    using R = Pengeluaran;
    v.push_back(kind<R>("Pengeluaran", 9,
        {TX(0, kode), TX(1, tanggal), TX(2, kd_biaya), TX(3, keterangan), TX(4, kode_kas), NU(5, jumlah),
         TX(6, operator_), TX(8, lokasi_cabang)},
        &Pengeluaran::fromList));
  }
  {
    using R = MutasiKas;
    v.push_back(kind<R>("MutasiKas", 8,
        {TX(0, kode), TX(1, tanggal), TX(2, debet), TX(3, kredit), TX(4, keterangan), NU(5, rupiah),
         TX(6, operator_), TX(7, lokasi_cabang)},
        &MutasiKas::fromList));
  }
  {
    using R = MutasiBarang;
    // Each side is a pair with the branch first: cells 2 and 3 for the origin, 4 and 5 for the
    // destination.
    v.push_back(kind<R>("MutasiBarang", 8,
        {TX(0, kode), TX(1, tanggal), TX(2, lokasi_cabang_dari), TX(3, dari), TX(4, lokasi_cabang_ke), TX(5, ke),
         TX(6, keterangan), TX(7, operator_)},
        &MutasiBarang::fromList));
  }
  {
    using R = GrafikPenjualan;
    v.push_back(kind<R>("GrafikPenjualan", 2, {TX(0, bulan), NU(1, jumlah)}, &GrafikPenjualan::fromList));
  }
  return v;
}

}  // namespace

TEST(ModelsCells, EveryFieldComesFromItsOwnCell) {
  // The mode is set before any row is decoded because some decoders depend on it; the row widths
  // in all_kinds() are written for this one.
  vrtest::ModeGuard mode("mysql5");
  // Passing k.cells as `present` makes each listed field expect its own cell's value.
  for (const auto& k : all_kinds())
    k.decode(full_row(k), [&](const void* r) { expect_fields(k, r, k.cells); });
}

TEST(ModelsCells, MissingNullAndShortRowsGiveDefaults) {
  vrtest::ModeGuard mode("mysql4");
  for (const auto& k : all_kinds()) {
    json blanks = json::array();
    // Empty strings of full width, so the cells exist but hold nothing; the numeric fields must
    // turn "" into 0.
    for (int i = 0; i < k.cells; ++i) blanks.push_back("");
    json nulls = json::array();
    for (int i = 0; i < k.cells; ++i) nulls.push_back(nullptr);
    json shortrow = full_row(k);
    // Keeps the first two cells. Rows of one or two cells stay whole, since begin() + 2 would pass
    // the end of a one-cell array.
    if (shortrow.size() > 2) shortrow.erase(shortrow.begin() + 2, shortrow.end());

    // A JSON null in place of the row must act like the empty array below it: no cell is present,
    // so the declared defaults apply.
    k.decode(json(), [&](const void* r) { expect_fields(k, r, 0); });
    k.decode(json::array(), [&](const void* r) { expect_fields(k, r, 0); });
    // `present` is 0 because no cell holds a value, and `blank` is true because the cells exist:
    // text must be "" even where the field has its own default.
    k.decode(blanks, [&](const void* r) { expect_fields(k, r, 0, true); });
    k.decode(nulls, [&](const void* r) { expect_fields(k, r, 0, true); });
    k.decode(shortrow, [&](const void* r) { expect_fields(k, r, 2); });
  }
}

// Fields that no cell fills keep their defaults whatever the row holds: a sale line read back is
// a percentage discount, an income row carries no branch, an item's entry-line side is the shop.
TEST(ModelsCells, FieldsWithoutACellKeepTheirDefaults) {
  vrtest::ModeGuard mode("mysql5");
  // Puts one word in each cell, so a field that took its value from any of them would read
  // "RUPIAH" and not its default. Number cells get it too, so the decoders must also get through
  // text that is no number.
  auto row_of = [](int cells) {
    json row = json::array();
    for (int i = 0; i < cells; ++i) row.push_back("RUPIAH");
    return row;
  };
  EXPECT_EQ(ItemPenjualan::fromList(row_of(15)).jenis_diskon, "PERSEN");
  // The row has its full 41 cells, which shows that a complete sale row does not supply cara_bayar
  // either.
  EXPECT_EQ(Penjualan::fromList(row_of(41)).cara_bayar, "Cash");
  EXPECT_EQ(Pemasukan::fromList(row_of(10)).lokasi_cabang, "");
  const Barang b = Barang::fromList(row_of(68), {}, "SEMUA", nullptr, {}, "", "", {});
  EXPECT_EQ(b.lokasi_stok, "toko");
  // The row does carry a supplier name, in cell 13, but no code for it, so the code stays empty
  // after decoding.
  EXPECT_EQ(b.kode_supplier, "");
  EXPECT_EQ(b.ukuran_terpilih, "");
}
