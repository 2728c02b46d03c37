/*
 * Holds the map of which table columns name a row of a master table, and builds from it the SQL
 * conditions that refuse a save when such a row is gone. A caller feeds Periksa the rows it writes
 * through baris() and its stock movements through stok(); they gather the named keys in disebut_
 * and baris_stok_. sebelum() then adds its checks to the batch ahead of the movements and
 * sesudah() adds the rest behind them, both through tulis(). The lists bebas(), data() and
 * penulis() take no part in these checks.
 */
#include "global/rujukan.h"

#include <algorithm>
#include <stdexcept>

#include "core/extensions.h"
#include "global/pergerakan_stok.h"
#include "global/sql.h"

namespace rujukan {

// The masters a row can name, with their key columns, the name shown in messages and the way a
// check reads them. Baca::bersama rows are read with a share lock before the save's movements;
// Baca::sesudah rows, when the save has movements, are read for update after them; baris() leaves
// Baca::stok rows to stok(). The key order matters: stok() builds its key as item, size, colour,
// and pesan_hilang() picks the parts by index, so another order in kunci would compare a size with
// the item column.
const std::vector<Master>& master() {
  // Built once at the first call and constant from then on, so the references that master(tabel)
  // hands out stay valid while the program runs.
  static const std::vector<Master> m = {
      {.tabel = "kas", .kunci = {"kode"}, .nama = "Kas", .baca = Baca::sesudah},
      {.tabel = "pelanggan", .kunci = {"kode"}, .nama = "Pelanggan", .baca = Baca::sesudah},
      {.tabel = "supplier", .kunci = {"kode"}, .nama = "Supplier", .baca = Baca::sesudah},
      {.tabel = "barang", .kunci = {"kode"}, .nama = "Barang", .baca = Baca::sesudah},
      {.tabel = "biaya", .kunci = {"kode"}, .nama = "Biaya", .baca = Baca::bersama},
      {.tabel = "cabang", .kunci = {"kode"}, .nama = "Cabang", .baca = Baca::bersama},
      {.tabel = "pengiriman", .kunci = {"kode"}, .nama = "Jasa pengiriman", .baca = Baca::bersama},
      {.tabel = "karyawan", .kunci = {"kode"}, .nama = "User", .baca = Baca::bersama},
      {.tabel = "level", .kunci = {"kode"}, .nama = "Level", .baca = Baca::bersama},
      {.tabel = "grouphrgpelanggan", .kunci = {"kode"}, .nama = "Group harga", .baca = Baca::bersama},
      {.tabel = "stok_per_ukuran_warna", .kunci = {"kode_barang", "ukuran", "warna"}, .nama = "Ukuran", .baca = Baca::stok},
  };
  return m;
}

// Finds a master by its table name with a scan of the short list. An unknown name throws instead
// of giving a default, so a semua() row whose .master is misspelt fails at the first baris() call
// that reaches it and does not silently leave a reference unchecked.
const Master& master(const std::string& tabel) {
  for (const Master& m : master())
    if (tabel == m.tabel) return m;
  throw std::out_of_range("tabel master tidak dikenal: " + tabel);
}

// The saves that write references, by a short name and a description. The .penulis lists in
// semua() use these short names, so a rename here has to be made there as well.
const std::vector<Penulis>& penulis() {
  static const std::vector<Penulis> p = {
      {"penjualan", "the sale, new or edited (simpan_penjualan.cc)"},
      {"pembelian", "the purchase (simpan_pembelian.cc)"},
      {"hutang", "the payment of payables (tambah_hutang_change_notifier.cc)"},
      {"piutang", "the receipt of receivables (tambah_hutang_change_notifier.cc)"},
      {"mutasibarang", "the stock transfer (tambah_mutasi_barang_change_notifier.cc)"},
      {"mutasikas", "the cash transfer, new or edited (buku_kas.cc)"},
      {"pemasukan", "other income, new or edited (buku_kas.cc)"},
      {"pengeluaran", "the expense, new or edited (buku_kas.cc)"},
      {"pelanggan", "the customer editor, its opening receivable too (tambah_pelanggan.cc)"},
      {"supplier", "the supplier editor's opening payable (tambah_supplier.cc)"},
      {"paket", "the package editor (data_barang_ops.cc)"},
      {"barang", "the item editor (tambah_barang.cc)"},
      {"user", "the gateway's add-user and edit-user (relay/akun_user.cc)"},
      {"level", "the access level editor giving users its level (setting_change_notifier.cc)"},
      {"room", "the room and table editor (tambah_room.cc)"},
      {"import_pelanggan", "the spreadsheet import of customers, their opening receivables too (import_xls_change_notifier.cc)"},
      {"import_supplier", "the spreadsheet import of suppliers, their opening payables too (import_xls_change_notifier.cc)"},
      {"import_barang", "the spreadsheet import of items, their stock at the workstation's outlet too (import_xls_change_notifier.cc)"},
  };
  return p;
}

namespace {
// Why a master's own rows need no writer of their own: their editor writes them beside the master.
constexpr const char* kDenganMasternya =
    "the master's own rows, written only with the master itself, by its editor or its import (an edit of a "
    "master deleted meanwhile is refused whole by its fingerprint)";
// The same for an item's stock rows, which documents at an outlet also make.
constexpr const char* kStokBarang =
    "the item's own stock rows, written with the item itself by its editor or its import; a document's branch "
    "stock command makes one only for an item the item master holds (and the document checks its items)";
}  // namespace

// In each master's part, the rows that keep it in the order its delete message counts them.
const std::vector<Rujukan>& semua() {
  // Each row says that the columns .kolom of .tabel together hold a key of .master, in the order
  // of that master's .kunci. baris() goes by .tabel, .kolom, .master and .bila alone: a new row
  // takes effect for callers that pass its columns, even where .tanpa_penulis explains why it has
  // no writer. .beserta points to another row of this list by table and column, such as
  // penjualan.operator for labarugi.operator. A table with two references to one master has two
  // rows, as mutasikas has for kredit and debet. The designated fields must follow their order of
  // declaration.
  static const std::vector<Rujukan> r = {
      // cash accounts
      {.tabel = "penjualan", .kolom = {"kode_kas"}, .master = "kas", .hapus = {.nama = "penjualan"}, .penulis = {"penjualan"}},
      {.tabel = "pembelian", .kolom = {"kode_kas"}, .master = "kas", .hapus = {.nama = "pembelian"}, .penulis = {"pembelian"}},
      {.tabel = "hutang", .kolom = {"kode_kas"}, .master = "kas", .hapus = {.nama = "pembayaran hutang"}, .penulis = {"hutang"}},
      {.tabel = "piutang", .kolom = {"kode_kas"}, .master = "kas", .hapus = {.nama = "penerimaan piutang"}, .penulis = {"piutang"}},
      {.tabel = "mutasikas", .kolom = {"kredit"}, .master = "kas", .hapus = {.nama = "mutasi kas"}, .penulis = {"mutasikas"}},
      {.tabel = "mutasikas", .kolom = {"debet"}, .master = "kas", .hapus = {.nama = "mutasi kas"}, .penulis = {"mutasikas"}},
      {.tabel = "pemasukan", .kolom = {"kode_kas"}, .master = "kas", .hapus = {.nama = "pemasukan"}, .penulis = {"pemasukan"}},
      {.tabel = "pengeluaran", .kolom = {"kode_kas"}, .master = "kas", .hapus = {.nama = "pengeluaran"}, .penulis = {"pengeluaran"}},

      // customers (the customer editor's opening sale and savings name the customer it writes first)
      {.tabel = "penjualan", .kolom = {"pelanggan"}, .master = "pelanggan", .hapus = {.nama = "penjualan"}, .penulis = {"penjualan"}},
      {.tabel = "piutang", .kolom = {"pelanggan"}, .master = "pelanggan", .hapus = {.nama = "penerimaan piutang"}, .penulis = {"piutang"}},
      {.tabel = "tabungan", .kolom = {"pelanggan"}, .master = "pelanggan", .hapus = {.nama = "tabungan"},
       .tanpa_penulis = kDenganMasternya},
      {.tabel = "pemasukan", .kolom = {"kode_pelanggan"}, .master = "pelanggan",
       .tanpa_penulis = "nothing writes it: other income names no customer"},

      // suppliers (the supplier editor's opening purchase names the supplier it writes first)
      {.tabel = "pembelian", .kolom = {"supplier"}, .master = "supplier", .hapus = {.nama = "pembelian"}, .penulis = {"pembelian"}},
      {.tabel = "hutang", .kolom = {"supplier"}, .master = "supplier", .hapus = {.nama = "pembayaran hutang"}, .penulis = {"hutang"}},

      // cost types
      {.tabel = "pengeluaran", .kolom = {"kd_biaya"}, .master = "biaya", .hapus = {.nama = "pengeluaran"}, .penulis = {"pengeluaran"}},
      {.tabel = "pemasukan", .kolom = {"kd_biaya"}, .master = "biaya",
       .tanpa_penulis = "nothing writes it: other income names no cost type"},

      // items: a document's lines, counted as the documents they belong to; the serials stay with
      // the item whatever their state (one sold is the history of a sale)
      {.tabel = "itempenjualan", .kolom = {"kode_barang"}, .master = "barang",
       .hapus = {.nama = "penjualan", .per = "itempenjualan.kode"}, .penulis = {"penjualan"}},
      {.tabel = "itempenjualan_paket", .kolom = {"kode_barang"}, .master = "barang",
       .hapus = {.nama = "penjualan paket", .per = "itempenjualan_paket.kode"}, .penulis = {"penjualan"}},
      {.tabel = "itempembelian", .kolom = {"kode_barang"}, .master = "barang",
       .hapus = {.nama = "pembelian", .per = "itempembelian.kode"}, .penulis = {"pembelian"}},
      {.tabel = "itemmutasi", .kolom = {"kode_barang"}, .master = "barang",
       .hapus = {.nama = "mutasi barang", .per = "itemmutasi.kode"}, .penulis = {"mutasibarang"}},
      {.tabel = "serialnumber", .kolom = {"kd_barang"}, .master = "barang",
       .hapus = {.nama = "ada serial number", .dokumen = false}, .beserta = "itempembelian.kode_barang",
       .tanpa_penulis = "the item editor writes an item's serials with the item itself; a purchase writes those it "
                        "brings in beside its lines"},
      {.tabel = "stok_per_ukuran_warna", .kolom = {"kode_barang"}, .master = "barang",
       .hapus = {.nama = "ada stok ukuran / warna",
                 .syarat = "(COALESCE(stok_per_ukuran_warna.toko,0)<>0 or COALESCE(stok_per_ukuran_warna.gudang,0)<>0)",
                 .dokumen = false,
                 .ikut = true},
       .tanpa_penulis = kStokBarang},
      {.tabel = "item_barang", .kolom = {"kode_barang"}, .master = "barang",
       .hapus = {.nama = "dipakai sebagai isi barang paket", .syarat = "item_barang.kode<>barang.kode", .dokumen = false},
       .penulis = {"paket"}},
      {.tabel = "stok_di_cabang", .kolom = {"kd_barang"}, .master = "barang",
       .hapus = {.nama = "ada stok di cabang",
                 .syarat = "(COALESCE(stok_di_cabang.toko,0)<>0 or COALESCE(stok_di_cabang.gudang,0)<>0)",
                 .dokumen = false,
                 .hanya_web = true,
                 .ikut = true},
       .tanpa_penulis = kStokBarang},
      {.tabel = "hrgpergroup", .kolom = {"kodebarang"}, .master = "barang", .hapus = {.ikut = true},
       .tanpa_penulis = kDenganMasternya},
      {.tabel = "barang_diskon", .kolom = {"kode"}, .master = "barang", .hapus = {.ikut = true},
       .tanpa_penulis = kDenganMasternya},
      {.tabel = "harga_per_cabang", .kolom = {"kode_barang"}, .master = "barang", .hapus = {.ikut = true},
       .tanpa_penulis = kDenganMasternya},
      {.tabel = "item_barang", .kolom = {"kode"}, .master = "barang", .hapus = {.ikut = true},
       .tanpa_penulis = kDenganMasternya},
      {.tabel = "labarugi", .kolom = {"kode_barang"}, .master = "barang", .beserta = "itempenjualan.kode_barang"},
      {.tabel = "item_jual_serial", .kolom = {"kd_barang"}, .master = "barang", .beserta = "itempenjualan.kode_barang"},
      {.tabel = "item_beli_serial", .kolom = {"kd_barang"}, .master = "barang", .beserta = "itempembelian.kode_barang"},
      {.tabel = "item_mutasi_serial", .kolom = {"kd_barang"}, .master = "barang", .beserta = "itemmutasi.kode_barang"},
      {.tabel = "return_penjualan", .kolom = {"kode_barang"}, .master = "barang",
       .tanpa_penulis = "nothing writes it: the program records no sale returns"},

      // branches: every document records the branch it was made at (empty outside mode "web")
      {.tabel = "penjualan", .kolom = {"lokasi_cabang"}, .master = "cabang", .hapus = {.nama = "penjualan"},
       .penulis = {"penjualan", "import_pelanggan"}},
      {.tabel = "pembelian", .kolom = {"lokasi_cabang"}, .master = "cabang", .hapus = {.nama = "pembelian"},
       .penulis = {"pembelian", "import_supplier"}},
      {.tabel = "hutang", .kolom = {"lokasi_cabang"}, .master = "cabang", .hapus = {.nama = "pembayaran hutang"}, .penulis = {"hutang"}},
      {.tabel = "piutang", .kolom = {"lokasi_cabang"}, .master = "cabang", .hapus = {.nama = "penerimaan piutang"}, .penulis = {"piutang"}},
      {.tabel = "mutasikas", .kolom = {"lokasi_cabang"}, .master = "cabang", .hapus = {.nama = "mutasi kas"}, .penulis = {"mutasikas"}},
      {.tabel = "pemasukan", .kolom = {"lokasi_cabang"}, .master = "cabang", .hapus = {.nama = "pemasukan"}, .penulis = {"pemasukan"}},
      {.tabel = "pengeluaran", .kolom = {"lokasi_cabang"}, .master = "cabang", .hapus = {.nama = "pengeluaran"}, .penulis = {"pengeluaran"}},
      {.tabel = "mutasibarang", .kolom = {"lokasi_cabang_dari"}, .master = "cabang", .hapus = {.nama = "mutasi barang"},
       .penulis = {"mutasibarang"}},
      {.tabel = "mutasibarang", .kolom = {"lokasi_cabang_ke"}, .master = "cabang", .hapus = {.nama = "mutasi barang"},
       .penulis = {"mutasibarang"}},
      {.tabel = "stok_di_cabang", .kolom = {"kd_cabang"}, .master = "cabang",
       .hapus = {.nama = "ada stok barang",
                 .syarat = "(COALESCE(stok_di_cabang.toko,0)<>0 or COALESCE(stok_di_cabang.gudang,0)<>0)",
                 .dokumen = false},
       .penulis = {"barang", "import_barang"}},
      {.tabel = "harga_per_cabang", .kolom = {"kode_cabang"}, .master = "cabang", .penulis = {"barang"}},
      // (the item editor writes the serials and the size and colour rows it adds at their outlet)
      {.tabel = "serialnumber", .kolom = {"kd_cabang"}, .master = "cabang", .penulis = {"barang"},
       .beserta = "pembelian.lokasi_cabang"},
      {.tabel = "stok_per_ukuran_warna", .kolom = {"kd_cabang"}, .master = "cabang", .penulis = {"barang"},
       .beserta = "stok_di_cabang.kd_cabang"},
      {.tabel = "room", .kolom = {"lokasi_cabang"}, .master = "cabang", .penulis = {"room"}},
      {.tabel = "piutang", .kolom = {"cabang"}, .master = "cabang",
       .tanpa_penulis = "nothing writes it: a receipt records its branch in lokasi_cabang"},

      // couriers: the sales and purchases record the one that carried them (a sale whose courier
      // came from the courier-rate service holds that courier's name, its code in `courier`)
      {.tabel = "penjualan", .kolom = {"jasakirim"}, .master = "pengiriman", .hapus = {.nama = "penjualan"}, .penulis = {"penjualan"}},
      {.tabel = "pembelian", .kolom = {"jasakirim"}, .master = "pengiriman", .hapus = {.nama = "pembelian"}, .penulis = {"pembelian"}},

      // users: the documents record who made them
      {.tabel = "penjualan", .kolom = {"operator"}, .master = "karyawan", .hapus = {.nama = "penjualan"},
       .penulis = {"penjualan", "pelanggan", "import_pelanggan"}},
      {.tabel = "pembelian", .kolom = {"operator"}, .master = "karyawan", .hapus = {.nama = "pembelian"},
       .penulis = {"pembelian", "supplier", "import_supplier"}},
      {.tabel = "hutang", .kolom = {"operator"}, .master = "karyawan", .hapus = {.nama = "pembayaran hutang"}, .penulis = {"hutang"}},
      {.tabel = "piutang", .kolom = {"operator"}, .master = "karyawan", .hapus = {.nama = "penerimaan piutang"}, .penulis = {"piutang"}},
      {.tabel = "mutasikas", .kolom = {"operator"}, .master = "karyawan", .hapus = {.nama = "mutasi kas"}, .penulis = {"mutasikas"}},
      {.tabel = "pemasukan", .kolom = {"operator"}, .master = "karyawan", .hapus = {.nama = "pemasukan"}, .penulis = {"pemasukan"}},
      {.tabel = "pengeluaran", .kolom = {"operator"}, .master = "karyawan", .hapus = {.nama = "pengeluaran"}, .penulis = {"pengeluaran"}},
      {.tabel = "mutasibarang", .kolom = {"operator"}, .master = "karyawan", .hapus = {.nama = "mutasi barang"},
       .penulis = {"mutasibarang"}},
      {.tabel = "labarugi", .kolom = {"operator"}, .master = "karyawan", .beserta = "penjualan.operator"},

      // access levels
      {.tabel = "karyawan", .kolom = {"level"}, .master = "level", .hapus = {.nama = "dipakai user", .dokumen = false},
       .penulis = {"user", "level"}},

      // price groups (dropped in an item's editor, `HargaGroupBarang`)
      {.tabel = "pelanggan", .kolom = {"kdgrouphrg"}, .master = "grouphrgpelanggan", .hapus = {.nama = "pelanggan", .dokumen = false},
       .penulis = {"pelanggan", "import_pelanggan"}},
      {.tabel = "supplier", .kolom = {"kdgrouphrg"}, .master = "grouphrgpelanggan", .hapus = {.nama = "supplier", .dokumen = false},
       .tanpa_penulis = "nothing writes it: the supplier editor and import leave it as it is"},
      {.tabel = "hrgpergroup", .kolom = {"kdgrouphrg"}, .master = "grouphrgpelanggan",
       .hapus = {.nama = "harga barang lain", .dokumen = false}, .penulis = {"barang"}},

      // an item's sizes and colours (dropped in its editor, `UkuranWarnaBarang`): a line kept per
      // size and colour takes from or gives to the row of its size and colour
      {.tabel = "itempenjualan", .kolom = {"kode_barang", "ukuran", "warna"}, .master = "stok_per_ukuran_warna",
       .hapus = {.nama = "transaksi"}, .penulis = {"penjualan"}, .bila = "stok_by_ukuran_warna"},
      {.tabel = "itempembelian", .kolom = {"kode_barang", "ukuran", "warna"}, .master = "stok_per_ukuran_warna",
       .hapus = {.nama = "transaksi"}, .penulis = {"pembelian"}, .bila = "stok_by_ukuran_warna"},
      {.tabel = "itemmutasi", .kolom = {"kode_barang", "ukuran", "warna"}, .master = "stok_per_ukuran_warna",
       .hapus = {.nama = "transaksi"}, .penulis = {"mutasibarang"}, .bila = "stok_by_ukuran_warna"},
  };
  return r;
}

namespace {
// The lookup lists the editors add to as they are typed into; nothing deletes their entries.
constexpr const char* kSatuan =
    "a unit's name, picked or typed (the item editor adds one typed new to the unit list, satuanjual); a line "
    "keeps the unit it was made in";
constexpr const char* kUkuranWarna =
    "a size or colour, picked or typed (the item editor adds one typed new to its list, ukuran or warna)";
// The line's document needs no check because both come in the same request. The item on that line
// is another matter: itempenjualan.kode_barang and its like are in semua().
constexpr const char* kBarisDokumen =
    "the document the line belongs to: written with it in one request, taken with it by its delete";
// Only the number is free here; the kd_barang beside it is in semua(), tied by .beserta to the
// item column of the document's line.
constexpr const char* kSerialBaris =
    "the serial number the line moved (with kd_barang): the document's delete reads it where it stands now";
// A picked code cannot lose its row while the lists stay read-only. If regions ever become
// editable, the columns with this text belong in semua() instead.
constexpr const char* kWilayah =
    "a code of the region lists (data_provinsi, data_kota, data_kecamatan), picked from them: the lists are "
    "loaded whole and never written or deleted";
}  // namespace

// Columns that look like references but are left unchecked, each with the reason. baris() does not
// look at this list, so moving an entry to semua() is what turns its check on; no table and column
// pair stands in both. Names alone can mislead: in barang_diskon it is kode that holds the item
// the price belongs to, a reference in semua(), while kode_barang is the free item, typed and
// listed here.
const std::vector<Bebas>& bebas() {
  static const std::vector<Bebas> b = {
      {"barang", "kode_barcode", "a barcode typed or scanned"},
      {"barang", "kode_barcode2", "a barcode typed or scanned"},
      {"barang", "kode_barcode3", "a barcode typed or scanned"},
      {"barang", "kode_barcode4", "a barcode typed or scanned"},
      {"barang", "supplier",
       "the item's usual supplier, shown beside it: the code of one picked from the list, or of one typed new, "
       "which the item editor makes; one picked and deleted meanwhile is not made again, the item import writes "
       "it as the sheet has it, and a supplier's delete leaves it: the item then names a supplier no longer listed"},
      {"barang", "kategori",
       "a category, picked or typed (the item editor adds one typed new to the category list)"},
      {"barang", "golongan",
       "a group of the item's category, picked or typed (the item editor adds one typed new to the group list)"},
      {"golongan", "kategori", "the category the group was added under by the item editor"},
      {"barang", "lokasi", "a shelf location, picked or typed (the item editor adds one typed new to its list)"},
      {"barang", "satuan", kSatuan},
      {"barang", "satuan2", kSatuan},
      {"barang", "satuan3", kSatuan},
      {"barang", "satuan4", kSatuan},
      {"barang", "satuanbeli", kSatuan},
      {"barang", "ukuran", kUkuranWarna},
      {"barang", "warna", kUkuranWarna},
      {"stok_per_ukuran_warna", "ukuran",
       "a size of the item's size and colour rows (their key, with the item: see master()), typed or picked on its "
       "tab, which adds one typed new to the size list"},
      {"stok_per_ukuran_warna", "warna",
       "a colour of the item's size and colour rows (their key, with the item: see master()), typed or picked on "
       "its tab, which adds one typed new to the colour list"},
      {"serialnumber", "ukuran", "the size a serial was entered or bought in, as history"},
      {"serialnumber", "warna", "the colour a serial was entered or bought in, as history"},
      {"serialnumber", "no_faktur", "the document that last moved the serial, as history"},
      {"itempenjualan", "satuan", kSatuan},
      {"itempembelian", "satuan", kSatuan},
      {"itemmutasi", "satuan", kSatuan},
      {"item_barang", "satuan", kSatuan},
      {"barang_diskon", "satuan", kSatuan},
      {"pelanggan", "sales",
       "the customer's salesperson: the code of one picked from the salesperson list, or the name typed, which "
       "the customer editor and the customer import keep as they are (no salesperson is made of it); nothing "
       "deletes a salesperson"},
      {"penjualan", "sales", "the customer's salesperson as the sale copied it"},
      {"penjualan", "agen", "the agent's price group a stored sale recorded: the sale form keeps it as stored and sets none"},
      {"penjualan", "courier", "the courier-rate service's code of the shipping panel"},
      {"penjualan", "subdistrict_id", "the courier-rate service's region code of the shipping address"},
      {"penjualan", "city_id", "the courier-rate service's region code of the shipping address"},
      {"penjualan", "province_id", "the courier-rate service's region code of the shipping address"},
      {"pelanggan", "area",
       "the customer's province, a code of data_provinsi picked in the editor's \"Provinsi\" field: the region "
       "lists are loaded whole and never written or deleted (nor is the `area` list the customer list loads)"},
      {"pelanggan", "kota", kWilayah},
      {"pelanggan", "rayon", kWilayah},
      {"pelanggan", "instansi",
       "the customer's agency, picked or typed (the customer editor adds one typed new to the agency list)"},
      {"data_kota", "kode_pos", "a post code"},
      {"data_kota", "kode_provinsi", "the region lists, loaded whole and never written"},
      {"data_kecamatan", "kode_provinsi", "the region lists, loaded whole and never written"},
      {"data_kecamatan", "kode_kabupaten", "the region lists, loaded whole and never written"},
      {"room", "tipe", "a room type, picked or typed (the room editor adds one typed new to the type list)"},
      {"room", "no_faktur",
       "the open sale the table holds: its park writes it and its checkout or delete clears it, each holding the "
       "sale's row, which the room editor holds too to renumber the table"},
      {"setup_perusahaan", "kd_penjualan_toko", "a document number prefix"},
      {"setup_perusahaan", "kd_bayar_hutang", "a document number prefix"},
      {"faktur_terakhir", "faktur", "the day's last sale number, read to number the next one: the sale may be gone"},
      {"itempenjualan", "kode", kBarisDokumen},
      {"itempenjualan_paket", "kode", kBarisDokumen},
      {"labarugi", "kode", kBarisDokumen},
      {"itempembelian", "kode", kBarisDokumen},
      {"itemmutasi", "kode", kBarisDokumen},
      {"itemhutang", "kode", kBarisDokumen},
      {"itempiutang", "kode", kBarisDokumen},
      {"itemhutang", "kode_hutang", "the purchase a payment settles: checked by faktur_cukup"},
      {"itempiutang", "kode_piutang", "the sale a receipt settles: checked by faktur_cukup"},
      {"item_jual_serial", "kd_jual", "the sale the line belongs to"},
      {"item_beli_serial", "kd_jual", "the purchase the line belongs to"},
      {"item_mutasi_serial", "kd_jual", "the transfer the line belongs to"},
      {"item_jual_serial", "nomor_seri", kSerialBaris},
      {"item_beli_serial", "nomor_seri", kSerialBaris},
      {"item_mutasi_serial", "nomor_seri", kSerialBaris},
      {"barang_diskon", "operator", "who typed the tiered price, kept as history"},
      {"barang_diskon", "kode_barang", "the free item of a tiered price, typed"},
      {"return_penjualan", "kode", "the number a sale return was recorded under: the program records no returns"},
      {"return_penjualan", "operator", "who took the return, kept as history"},
      {"request_faktur_penjualan", "operator", "who reserved the number; the reservation goes with the save"},
      {"item_barang", "kdbuat", "read with a package's components and dropped; nothing writes it"},
  };
  return b;
}

// Plain data columns by table, their names separated by one space. Adjacent string literals are
// joined as they stand, so a literal that continues on the next line has to keep its trailing
// space: without it, no_resi and subdistrict_name of penjualan would become one name. The table
// matters as much as the column: supplier.kota is plain data here, while pelanggan.kota is a
// region code in bebas().
const std::vector<Data>& data() {
  static const std::vector<Data> d = {
      {"barang", "nama nama2 nama3 nama4 diskon_toko merk ket keterangan_foto tipe_disc_member gambar gambar2"},
      {"barang_diskon", "pilihan nama_barang ada_periode global jenis_global no"},
      {"biaya", "nama keterangan"},
      {"cabang", "nama alamat nonpwp"},
      {"data_kecamatan", "nama"},
      {"data_kota", "nama nama_provinsi"},
      {"data_provinsi", "nama"},
      {"faktur_terakhir_all", "kode"},  // the table's last code counted
      {"golongan", "kode"},             // the group's own code under its category
      {"grouphrgpelanggan", "nama"},
      {"hutang", "alamat ket pr"},
      {"instansi", "kode"},  // the agency's name (its key is an id)
      {"itemmutasi", "nama_barang"},
      {"itempembelian", "nama_barang"},
      // satuanbeli: the kind of unit the cost is of ('KECIL'); lokasistok: the side the stock left
      {"itempenjualan", "nama_barang satuanbeli lokasistok tipe_diskon"},
      {"itempenjualan_paket", "nama_barang lokasi"},
      {"item_barang", "nama_barang"},
      // transaksi: the kind of move; lok_*: the side the serial was kept on
      {"item_beli_serial", "transaksi lok_simpan_stok"},
      {"item_jual_serial", "transaksi lok_before"},
      {"item_mutasi_serial", "transaksi lok_before"},
      {"karyawan", "password nama telp"},
      {"kas", "nama"},
      {"labarugi", "nama_barang keterangan"},
      {"level", "nama"},
      {"mutasibarang", "dari ke keterangan stok_cabang"},  // dari, ke: the sides
      {"mutasikas", "keterangan"},
      {"nomor_terakhir", "nomor"},
      {"nomor_tersimpan", "seri nomor"},  // a number series and a number it saved
      {"pelanggan", "nama alamat alamat2 telp email pekerjaan foto nonpwp nofax nama_toko lokasi"},  // lokasi: on the map
      {"pemasukan", "keterangan nama_pelanggan pr"},
      {"pembelian", "jt keterangan visa nomor_visa nama_visa lokasistok jenis stok_cabang"},
      {"pengeluaran", "keterangan pr"},
      {"penjualan",
       "jt nama_pelanggan alamat_pelanggan keterangan angsuran jenis visa nama_visa alamatpengiriman no_resi "
       "subdistrict_name city_name province_name tipe_diskon stok_cabang member"},
      {"piutang", "alamat ket pr member"},
      {"request", "stasiun"},  // the workstation holding the reservation
      {"request_faktur_penjualan", "hid stasiun"},
      {"return_penjualan", "nama_barang"},
      {"room", "jenis nomor keterangan nama_pelanggan"},
      {"sales", "nama alamat telp"},
      // sn: the serial's own number; lokasi, lokasi_before: its side
      {"serialnumber", "sn status lokasi lokasi_before ket sn_plus_kd_brg jenistrx"},
      {"setup_perusahaan",
       "nama alamat kota formatfaktur_digit proteksi_harga_jual nama_pkp alamat_pkp nonpwp footer_penjualan_toko "
       "footer_penjualan_partai footer_penjualan_cabang footer_pembelian metode_hpp urlserver usr_pwd pwd_wb "
       "alamat_server"},
      {"stok_di_cabang", "kode"},  // the row's own code: its item and outlet written together
      {"stok_per_ukuran_warna", "gambar"},
      {"supplier", "nama alamat alamat2 kota telp fax no_npwp nomor email"},
      {"tabungan", "kode jenis keterangan"},  // kode: the savings' own number
      {"tiperoom", "kode jenis"},             // kode: the type's name (its key is an id)
  };
  return d;
}

// Builds the message for a refused save from the master's name and the key: kas with K1 gives "Kas
// K1 sudah dihapus dari Master Kas". A size and colour row has its own wording, in which a fourth
// key part is the branch: B1, M, Merah, C1 gives "Ukuran M warna Merah barang B1 di C1 sudah
// dihapus dari Master Barang". The shortened key is for reading only; the SQL conditions use the
// full one.
std::string pesan_hilang(const Master& m, const std::vector<std::string>& kunci_asli) {
  // a key longer than any master's names none: cut short, the message stays readable
  std::vector<std::string> k;
  for (const std::string& s : kunci_asli) k.push_back(teks_pendek(s, 100));
  // The size test guards the reads of k[1] and k[2]; a shorter key falls through to the general
  // wording. With no fourth part, or an empty one, the "di" and the branch are left out.
  if (std::string(m.tabel) == "stok_per_ukuran_warna" && k.size() >= 3)
    return "Ukuran " + k[1] + " warna " + k[2] + " barang " + k[0] + (k.size() > 3 && !k[3].empty() ? " di " + k[3] : "") +
           " sudah dihapus dari Master Barang";
  std::string kunci;
  for (const std::string& s : k) kunci += (kunci.empty() ? "" : "/") + s;
  return std::string(m.nama) + " " + kunci + " sudah dihapus dari Master " + m.nama;
}

namespace {

// "kode='K1'", "kode_barang='B1' and ukuran='M' and warna='Merah'"
std::string syarat_kunci(const Master& m, const std::vector<std::string>& k) {
  std::string out;
  // The shorter of the two lengths ends the loop, so a branch appended as a fourth part would not
  // enter this text; stok() adds the kd_cabang condition itself. In the same way a key too short
  // would give a wider condition that more rows satisfy, which is why baris() passes on complete
  // keys only.
  for (std::size_t i = 0; i < m.kunci.size() && i < k.size(); ++i)
    out += (out.empty() ? "" : " and ") + sql::sama(m.kunci[i], k[i]);
  return out;
}


}  // namespace

// Records one key of a master to be checked. A reference with an empty part points at nothing, as
// in a sale with an empty pelanggan, and checking it would refuse the save over a row that is not
// meant to exist. Keys are kept per master table, which lets tulis() read several rows of one
// master together.
void Periksa::sebut(const Master& m, std::vector<std::string> kunci) {
  for (const std::string& k : kunci)
    if (k.empty()) return;  // names nothing
  disebut_[m.tabel].insert(std::move(kunci));
}

// Takes the columns as a braced list of names and texts, builds the sql::Kolom and hands it to the
// overload below. Both return *this, so calls for several rows can be chained.
Periksa& Periksa::baris(const std::string& tabel, std::initializer_list<std::pair<const char*, std::string>> kolom) {
  sql::Kolom k;
  for (const auto& [nama, nilai] : kolom) k.emplace_back(nama, nilai);
  return baris(tabel, k);
}

// Notes the masters named by one row that is about to be written. Each semua() entry for the table
// is tried, and its key is taken from the row's own values. For a mutasikas row with kredit K1,
// debet K2 and operator U1 it notes kas K1, kas K2 and karyawan U1; lokasi_cabang, if not among
// the columns, is passed over. Nothing is read from the database here: tulis() makes the SQL
// later.
Periksa& Periksa::baris(const std::string& tabel, const sql::Kolom& kolom) {
  // Null covers two cases, a column the row does not have and a value for which teks_asli() gives
  // null; either way there is no key to check.
  const auto nilai = [&kolom](const char* nama) -> const std::string* {
    for (const auto& [k, v] : kolom)
      if (k == nama) return v.teks_asli();
    return nullptr;
  };
  for (const Rujukan& r : semua()) {
    if (tabel != r.tabel) continue;
    const Master& m = master(r.master);
    // An itempenjualan line with a size still has its item checked, through the one-column entry
    // for barang. Just the entry with the three-part key is left out, because which row to check
    // also depends on the branch and the kind of movement, which stok() gets and this method does
    // not.
    if (m.baca == Baca::stok) continue;  // the stock the save moves (stok)
    if (*r.bila) {
      const std::string* b = nilai(r.bila);
      if (!b || *b != "True") continue;
    }
    std::vector<std::string> kunci;
    // A missing column ends the loop with kunci shorter than r.kolom, and the size test after it
    // then drops the reference. An update that leaves a column alone thus does not have that
    // column's stored value checked.
    for (const char* k : r.kolom) {
      const std::string* v = nilai(k);
      if (!v) break;
      kunci.push_back(*v);
    }
    if (kunci.size() == r.kolom.size()) sebut(m, std::move(kunci));
  }
  return *this;
}

// Notes the size and colour rows the save expects to find. The condition text is the key of
// baris_stok_, so two movements of B1, M, Merah at branch C1 ask for the same row with the same
// message. Without a branch the condition stops at the colour, and any row of that item, size and
// colour satisfies it.
Periksa& Periksa::stok(const std::vector<pergerakan::Stok>& dipindah) {
  const Master& m = master("stok_per_ukuran_warna");
  for (const pergerakan::Stok& s : dipindah) {
    if (!s.per_ukuran_warna) continue;
    // the branch command makes the row it moves (an item bought at a branch first, a transfer's
    // both ends); a plain update moves only the row that is there
    if (s.cabang && !s.total_barang) continue;
    // The order must follow the master's kunci: item, size, colour. The branch goes both into the
    // condition and into k as a fourth part, where pesan_hilang() turns it into "di C1" and the
    // batch receives it as part of the row's key.
    std::vector<std::string> k = {s.barang, s.ukuran, s.warna};
    std::string syarat = syarat_kunci(m, k);
    if (s.cabang) {
      syarat += " and " + sql::sama("kd_cabang", *s.cabang);
      k.push_back(*s.cabang);
    }
    baris_stok_.emplace(syarat, std::make_pair(k, pesan_hilang(m, k)));
  }
  return *this;
}

// Adds one of the two rounds of checks to the batch, chosen by sesudah. For a save with movements
// (gerak_) that names kas K1 and karyawan U1, the first round tests "not exists (select 1 from
// karyawan where kode='U1' lock in share mode)" and the second tests kas K1 with "for update",
// unless a movement has checked it. Without movements both masters fall in the first round with
// share locks, and the second has only the rows noted by stok(). A condition that holds means a
// missing row, hence a refusal.
void Periksa::tulis(sql::Batch& b, bool sesudah) const {
  // cek keeps one entry a row with its own message, while kondisi is a single or-joined text that
  // stands for all of them. The two must cover the same rows, or a refusal would have no entry
  // that explains it.
  std::vector<sql::Batch::Pemeriksaan> cek;
  std::string kondisi;
  const auto atau = [&kondisi](const std::string& s) { kondisi += (kondisi.empty() ? "" : " or ") + s; };
  for (const auto& [tabel, semua_kunci] : disebut_) {
    const Master& m = master(tabel);
    // A master the movements update is held back from the first round. Reading it there with a
    // share lock would let two saves hold the same cash account row at once and then each wait for
    // the other when updating it. The Baca::bersama masters are only read, so share locks let
    // other saves read them at the same time.
    const bool dipindah = gerak_ && m.baca == Baca::sesudah;
    if (dipindah != sesudah) continue;
    const std::string kunci_sql = dipindah ? " for update" : " lock in share mode";
    std::vector<std::string> satu;
    // Marks where this master's entries start in cek, since those of the masters before it are
    // already in kondisi.
    const std::size_t awal = cek.size();
    for (const auto& k : semua_kunci) {
      // a row a movement of the save moved was checked by that movement's statement
      if (sesudah && b.sudah_dipindah(tabel, k)) continue;
      b.lepas_baris(tabel, k);
      // each read again on its own after a refusal, to name the one that is gone
      cek.push_back({"not exists (select 1 from " + tabel + " where " + syarat_kunci(m, k) + kunci_sql + ")",
                     pesan_hilang(m, k)});
      // Just the first key part is kept, which is the whole key of a one-column master; the test
      // on m.kunci.size() below keeps other masters away from the count. With K1 and K2 named, the
      // kas rows holding either code are counted and a result below 2 refuses the save. This works
      // only while the keys are distinct: K1 twice would count one row against two. If the second
      // round has skipped each key, satu is empty and nothing is added.
      satu.push_back(k[0]);
    }
    // several rows of a master keyed by one column, counted at once: one read instead of one a row
    if (m.kunci.size() == 1 && satu.size() > 1)
      atau("(select count(*) from " + tabel + " where " + m.kunci[0] + " in " + sql::daftar(satu) + kunci_sql + ")<" +
           std::to_string(satu.size()));
    else
      for (std::size_t i = awal; i < cek.size(); ++i) atau(cek[i].kondisi);
  }
  if (sesudah)
    for (const auto& [syarat, baris] : baris_stok_) {
      // kunci has the branch as its fourth part when there is one, just as sebelum() gave it to
      // sebut_baris(). The two must stay alike for sudah_dipindah() to recognise a row that a
      // movement has handled.
      const auto& [kunci, pesan] = baris;
      if (b.sudah_dipindah("stok_per_ukuran_warna", kunci)) continue;
      b.lepas_baris("stok_per_ukuran_warna", kunci);
      // the rows the movements before this updated: held by them already
      cek.push_back({"not exists (select 1 from stok_per_ukuran_warna where " + syarat + " for update)", pesan});
      atau(cek.back().kondisi);
    }
  b.tolak_bila_salah_satu(std::move(cek), kondisi);
}

// Has to be called before the save's movements go into the batch, with sesudah() on the same batch
// after them. It adds the first round and then registers the rows left for later, each with its
// condition and message, so that a movement can check the row it is about to change. A save
// without movements is done after the first round, which has then covered all the masters in
// disebut_.
void Periksa::sebelum(sql::Batch& b) const {
  tulis(b, false);
  if (!gerak_) return;
  // The rows the save's movements will move: each movement checks its own (global/pergerakan.h).
  for (const auto& [tabel, semua_kunci] : disebut_) {
    const Master& m = master(tabel);
    if (m.baca != Baca::sesudah) continue;
    // The condition and message are worded as in tulis(), so a missing row is reported alike
    // whether a movement or the second round finds it.
    for (const auto& k : semua_kunci)
      b.sebut_baris(tabel, k, {"not exists (select 1 from " + tabel + " where " + syarat_kunci(m, k) + " for update)",
                               pesan_hilang(m, k)});
  }
  // The stored pair holds the row's key and the message made in stok(). For a branch row the
  // condition includes kd_cabang, so the same size and colour at another branch does not satisfy
  // it.
  for (const auto& [syarat, baris] : baris_stok_)
    b.sebut_baris("stok_per_ukuran_warna", baris.first,
                  {"not exists (select 1 from stok_per_ukuran_warna where " + syarat + " for update)", baris.second});
}

// The second round covers what no movement has answered for: a kas K1 that the save names but no
// movement has moved is read here for update. Called ahead of the movements, it would find none of
// the rows moved yet and would check them all itself.
void Periksa::sesudah(sql::Batch& b) const { tulis(b, true); }

}  // namespace rujukan
