#include "global/rujukan.h"

#include <algorithm>
#include <stdexcept>

#include "core/extensions.h"
#include "global/sql.h"

namespace rujukan {

const std::vector<Master>& master() {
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

const Master& master(const std::string& tabel) {
  for (const Master& m : master())
    if (tabel == m.tabel) return m;
  throw std::out_of_range("tabel master tidak dikenal: " + tabel);
}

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

// In each master's part, the rows that keep it in the order its delete message counts them.
const std::vector<Rujukan>& semua() {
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
      {.tabel = "tabungan", .kolom = {"pelanggan"}, .master = "pelanggan", .hapus = {.nama = "tabungan"}},
      {.tabel = "pemasukan", .kolom = {"kode_pelanggan"}, .master = "pelanggan"},

      // suppliers (the supplier editor's opening purchase names the supplier it writes first)
      {.tabel = "pembelian", .kolom = {"supplier"}, .master = "supplier", .hapus = {.nama = "pembelian"}, .penulis = {"pembelian"}},
      {.tabel = "hutang", .kolom = {"supplier"}, .master = "supplier", .hapus = {.nama = "pembayaran hutang"}, .penulis = {"hutang"}},

      // cost types
      {.tabel = "pengeluaran", .kolom = {"kd_biaya"}, .master = "biaya", .hapus = {.nama = "pengeluaran"}, .penulis = {"pengeluaran"}},
      {.tabel = "pemasukan", .kolom = {"kd_biaya"}, .master = "biaya"},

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
       .hapus = {.nama = "ada serial number", .dokumen = false}, .beserta = "itempembelian.kode_barang"},
      {.tabel = "stok_per_ukuran_warna", .kolom = {"kode_barang"}, .master = "barang",
       .hapus = {.nama = "ada stok ukuran / warna",
                 .syarat = "(COALESCE(stok_per_ukuran_warna.toko,0)<>0 or COALESCE(stok_per_ukuran_warna.gudang,0)<>0)",
                 .dokumen = false,
                 .ikut = true}},
      {.tabel = "item_barang", .kolom = {"kode_barang"}, .master = "barang",
       .hapus = {.nama = "dipakai sebagai isi barang paket", .syarat = "item_barang.kode<>barang.kode", .dokumen = false},
       .penulis = {"paket"}},
      {.tabel = "stok_di_cabang", .kolom = {"kd_barang"}, .master = "barang",
       .hapus = {.nama = "ada stok di cabang",
                 .syarat = "(COALESCE(stok_di_cabang.toko,0)<>0 or COALESCE(stok_di_cabang.gudang,0)<>0)",
                 .dokumen = false,
                 .hanya_web = true,
                 .ikut = true}},
      {.tabel = "hrgpergroup", .kolom = {"kodebarang"}, .master = "barang", .hapus = {.ikut = true}},
      {.tabel = "barang_diskon", .kolom = {"kode"}, .master = "barang", .hapus = {.ikut = true}},
      {.tabel = "harga_per_cabang", .kolom = {"kode_barang"}, .master = "barang", .hapus = {.ikut = true}},
      {.tabel = "item_barang", .kolom = {"kode"}, .master = "barang", .hapus = {.ikut = true}},
      {.tabel = "labarugi", .kolom = {"kode_barang"}, .master = "barang", .beserta = "itempenjualan.kode_barang"},
      {.tabel = "item_jual_serial", .kolom = {"kd_barang"}, .master = "barang", .beserta = "itempenjualan.kode_barang"},
      {.tabel = "item_beli_serial", .kolom = {"kd_barang"}, .master = "barang", .beserta = "itempembelian.kode_barang"},
      {.tabel = "item_mutasi_serial", .kolom = {"kd_barang"}, .master = "barang", .beserta = "itemmutasi.kode_barang"},
      {.tabel = "return_penjualan", .kolom = {"kode_barang"}, .master = "barang"},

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
      {.tabel = "serialnumber", .kolom = {"kd_cabang"}, .master = "cabang", .beserta = "pembelian.lokasi_cabang"},
      {.tabel = "stok_per_ukuran_warna", .kolom = {"kd_cabang"}, .master = "cabang", .beserta = "stok_di_cabang.kd_cabang"},
      {.tabel = "room", .kolom = {"lokasi_cabang"}, .master = "cabang", .penulis = {"room"}},
      {.tabel = "piutang", .kolom = {"cabang"}, .master = "cabang"},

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
      {.tabel = "supplier", .kolom = {"kdgrouphrg"}, .master = "grouphrgpelanggan", .hapus = {.nama = "supplier", .dokumen = false}},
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

const std::vector<Bebas>& bebas() {
  static const std::vector<Bebas> b = {
      {"barang", "kode_barcode", "a barcode typed or scanned"},
      {"barang", "kode_barcode2", "a barcode typed or scanned"},
      {"barang", "kode_barcode3", "a barcode typed or scanned"},
      {"barang", "kode_barcode4", "a barcode typed or scanned"},
      {"barang", "supplier", "the item's usual supplier, shown beside it: a supplier named there that is not in the "
                             "master list is made by the item editor, and a supplier's delete leaves it"},
      {"pelanggan", "sales", "the customer's salesperson, typed (the editor takes a new name)"},
      {"penjualan", "sales", "the customer's salesperson as the sale copied it"},
      {"penjualan", "courier", "the courier-rate service's code of the shipping panel"},
      {"data_kota", "kode_pos", "a post code"},
      {"data_kota", "kode_provinsi", "the region lists, loaded whole and never written"},
      {"data_kecamatan", "kode_provinsi", "the region lists, loaded whole and never written"},
      {"data_kecamatan", "kode_kabupaten", "the region lists, loaded whole and never written"},
      {"setup_perusahaan", "kd_penjualan_toko", "a document number prefix"},
      {"setup_perusahaan", "kd_bayar_hutang", "a document number prefix"},
      {"itemhutang", "kode_hutang", "the purchase a payment settles: checked by faktur_cukup"},
      {"itempiutang", "kode_piutang", "the sale a receipt settles: checked by faktur_cukup"},
      {"item_jual_serial", "kd_jual", "the sale the line belongs to"},
      {"item_beli_serial", "kd_jual", "the purchase the line belongs to"},
      {"item_mutasi_serial", "kd_jual", "the transfer the line belongs to"},
      {"barang_diskon", "operator", "who typed the tiered price, kept as history"},
      {"barang_diskon", "kode_barang", "the free item of a tiered price, typed"},
      {"return_penjualan", "operator", "who took the return, kept as history"},
      {"request_faktur_penjualan", "operator", "who reserved the number; the reservation goes with the save"},
      {"item_barang", "kdbuat", "read with a package's components and dropped; nothing writes it"},
  };
  return b;
}

std::string pesan_hilang(const Master& m, const std::vector<std::string>& kunci_asli) {
  // a key longer than any master's names none: cut short, the message stays readable
  std::vector<std::string> k;
  for (const std::string& s : kunci_asli) k.push_back(teks_pendek(s, 100));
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
  for (std::size_t i = 0; i < m.kunci.size() && i < k.size(); ++i)
    out += (out.empty() ? "" : " and ") + sql::sama(m.kunci[i], k[i]);
  return out;
}


}  // namespace

void Periksa::sebut(const Master& m, std::vector<std::string> kunci) {
  for (const std::string& k : kunci)
    if (k.empty()) return;  // names nothing
  disebut_[m.tabel].insert(std::move(kunci));
}

Periksa& Periksa::baris(const std::string& tabel, std::initializer_list<std::pair<const char*, std::string>> kolom) {
  sql::Kolom k;
  for (const auto& [nama, nilai] : kolom) k.emplace_back(nama, nilai);
  return baris(tabel, k);
}

Periksa& Periksa::baris(const std::string& tabel, const sql::Kolom& kolom) {
  const auto nilai = [&kolom](const char* nama) -> const std::string* {
    for (const auto& [k, v] : kolom)
      if (k == nama) return v.teks_asli();
    return nullptr;
  };
  for (const Rujukan& r : semua()) {
    if (tabel != r.tabel) continue;
    const Master& m = master(r.master);
    if (m.baca == Baca::stok) continue;  // the stock the save moves (stok)
    if (*r.bila) {
      const std::string* b = nilai(r.bila);
      if (!b || *b != "True") continue;
    }
    std::vector<std::string> kunci;
    for (const char* k : r.kolom) {
      const std::string* v = nilai(k);
      if (!v) break;
      kunci.push_back(*v);
    }
    if (kunci.size() == r.kolom.size()) sebut(m, std::move(kunci));
  }
  return *this;
}

Periksa& Periksa::stok(const std::vector<pergerakan::Stok>& dipindah) {
  const Master& m = master("stok_per_ukuran_warna");
  for (const pergerakan::Stok& s : dipindah) {
    if (!s.per_ukuran_warna) continue;
    // the branch command makes the row it moves (an item bought at a branch first, a transfer's
    // both ends); a plain update moves only the row that is there
    if (s.cabang && !s.total_barang) continue;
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

void Periksa::tulis(sql::Batch& b, bool sesudah) const {
  std::vector<sql::Batch::Pemeriksaan> cek;
  std::string kondisi;
  const auto atau = [&kondisi](const std::string& s) { kondisi += (kondisi.empty() ? "" : " or ") + s; };
  for (const auto& [tabel, semua_kunci] : disebut_) {
    const Master& m = master(tabel);
    const bool dipindah = gerak_ && m.baca == Baca::sesudah;
    if (dipindah != sesudah) continue;
    const std::string kunci_sql = dipindah ? " for update" : " lock in share mode";
    std::vector<std::string> satu;
    const std::size_t awal = cek.size();
    for (const auto& k : semua_kunci) {
      // a row a movement of the save moved was checked by that movement's statement
      if (sesudah && b.sudah_dipindah(tabel, k)) continue;
      b.lepas_baris(tabel, k);
      // each read again on its own after a refusal, to name the one that is gone
      cek.push_back({"not exists (select 1 from " + tabel + " where " + syarat_kunci(m, k) + kunci_sql + ")",
                     pesan_hilang(m, k)});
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
      const auto& [kunci, pesan] = baris;
      if (b.sudah_dipindah("stok_per_ukuran_warna", kunci)) continue;
      b.lepas_baris("stok_per_ukuran_warna", kunci);
      // the rows the movements before this updated: held by them already
      cek.push_back({"not exists (select 1 from stok_per_ukuran_warna where " + syarat + " for update)", pesan});
      atau(cek.back().kondisi);
    }
  b.tolak_bila_salah_satu(std::move(cek), kondisi);
}

void Periksa::sebelum(sql::Batch& b) const {
  tulis(b, false);
  if (!gerak_) return;
  // The rows the save's movements will move: each movement checks its own (global/pergerakan.h).
  for (const auto& [tabel, semua_kunci] : disebut_) {
    const Master& m = master(tabel);
    if (m.baca != Baca::sesudah) continue;
    for (const auto& k : semua_kunci)
      b.sebut_baris(tabel, k, {"not exists (select 1 from " + tabel + " where " + syarat_kunci(m, k) + " for update)",
                               pesan_hilang(m, k)});
  }
  for (const auto& [syarat, baris] : baris_stok_)
    b.sebut_baris("stok_per_ukuran_warna", baris.first,
                  {"not exists (select 1 from stok_per_ukuran_warna where " + syarat + " for update)", baris.second});
}

void Periksa::sesudah(sql::Batch& b) const { tulis(b, true); }

}  // namespace rujukan
