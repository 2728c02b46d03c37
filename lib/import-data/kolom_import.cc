/*
 * Turns the caption chosen for a sheet column into a database column, and a cell's text into the
 * value that column stores. A kind ("barang", "pelanggan" or "supplier") selects a caption table.
 * `replace_field` looks a lower-cased caption up in it, `tipe_kolom` gives the resulting column
 * its type, and `nilai_sel` checks and converts cells by that type. The tables are function-local
 * statics, built on first use and handed out as const references, so callers may keep pointers
 * into them. A kind is matched exactly, case included.
 */
#include "import-data/kolom_import.h"

#include <glib.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "global/global.h"

namespace kolom_import {

const std::vector<Kolom>& barang() {
  // The order matters beyond the grid: `caption_export_barang` copies this table from the top
  // through "KODE_BARCODE_SAT_4", so moving, adding or removing an entry above that point also
  // changes the columns of the export.
  static const std::vector<Kolom> k = {
      {"KODE_BARANG", "kode"},
      {"NAMA_BARANG", "nama"},
      {"KATEGORI", "kategori"},
      {"GOLONGAN", "golongan"},
      {"SUPPLIER", "supplier"},
      {"TANGGAL_BELI", "tgl_terakhir"},
      {"ISI_SATUAN_2", "isi2"},
      {"ISI_SATUAN_3", "isi3"},
      {"ISI_SATUAN_4", "isi4"},
      {"SATUAN_1", "satuan"},
      {"SATUAN_2", "satuan2"},
      {"SATUAN_3", "satuan3"},
      {"SATUAN_4", "satuan4"},
      {"STOK_TOKO", "toko"},
      {"STOK_GUDANG", "gudang"},
      {"HARGA_BELI", "hpp"},
      {"HARGA_JUAL_TOKO_SAT_1", "harga_toko"},
      {"HARGA_JUAL_TOKO_SAT_2", "harga_toko2"},
      {"HARGA_JUAL_TOKO_SAT_3", "harga_toko3"},
      {"HARGA_JUAL_TOKO_SAT_4", "harga_toko4"},
      {"HARGA_JUAL_PARTAI_SAT_1", "harga_partai"},
      {"HARGA_JUAL_PARTAI_SAT_2", "harga_partai2"},
      {"HARGA_JUAL_PARTAI_SAT_3", "harga_partai3"},
      {"HARGA_JUAL_PARTAI_SAT_4", "harga_partai4"},
      {"HARGA_JUAL_CABANG_SAT_1", "harga_cabang"},
      {"HARGA_JUAL_CABANG_SAT_2", "harga_cabang2"},
      {"HARGA_JUAL_CABANG_SAT_3", "harga_cabang3"},
      {"HARGA_JUAL_CABANG_SAT_4", "harga_cabang4"},
      {"HARGA_JUAL_LAIN_SAT_1", "harga_lain"},
      {"HARGA_JUAL_LAIN_SAT_2", "harga_lain2"},
      {"HARGA_JUAL_LAIN_SAT_3", "harga_lain3"},
      {"HARGA_JUAL_LAIN_SAT_4", "harga_lain4"},
      {"NAMA_SAT_2", "nama2"},
      {"NAMA_SAT_3", "nama3"},
      {"NAMA_SAT_4", "nama4"},
      {"KODE_BARCODE_SAT_1", "kode_barcode"},
      {"KODE_BARCODE_SAT_2", "kode_barcode2"},
      {"KODE_BARCODE_SAT_3", "kode_barcode3"},
      {"KODE_BARCODE_SAT_4", "kode_barcode4"},
      {"LOKASI", "lokasi"},
      {"UKURAN", "ukuran"},
      {"WARNA", "warna"},
      {"MERK", "merk"},
      {"LOKASI_RAK", "lokasi"},
      {"STOK_MIN", "stokmin"},
      {"STOK_MAX", "stokmax"},
      {"STOK_MIN_GUDANG", "stokmin_gudang"},
      {"STOK_MAX_GUDANG", "stokmax_gudang"},
      {"OPEN_PRICE", "nol_price"},
      {"OPEN_DISKON", "nol_price_diskon"},
      {"BARANG_KENA_PAJAK", "sudah_ppn"},
      {"STOK_BY_WARNA", "stok_by_ukuran_warna"},
      {"DISKON", "diskon2"},
      {"DISKON_TOKO", "diskon_toko"},
      {"DISKON_PARTAI", "diskon_partai"},
      {"DISKON_CABANG", "diskon_cabang"},
      {"POINT_MEMBER", "point_m"},
      {"POINT_KARYAWAN", "point"},
      {"TIPE_DISKON_MEMBER", "tipe_disc_member"},
      {"JUMLAH_DISKON_MEMBER", "jum_diskon_member"},
      {"KOMISI_SALES", "jum_komisi_sales"},
  };
  return k;
}

const std::vector<std::string>& caption_export_barang() {
  static const std::vector<std::string> c = [] {
    std::vector<std::string> out;
    // the import's order up to the barcodes, then the export's own order of the rest
    for (const auto& k : barang()) {
      out.push_back(k.caption);
      // The test comes after the push, so the barcode caption itself is kept: 39 captions are
      // copied here and 21 follow below, 60 in total. The stop is found by text. If that caption
      // were renamed in `barang()`, the loop would copy the whole table and the captions below
      // would appear twice.
      if (out.back() == "KODE_BARCODE_SAT_4") break;
    }
    // Typed out by hand, so a caption added to `barang()` after the barcodes reaches the export
    // only when it is added here too. The spelling must match `barang()`, or `replace_field` won't
    // find the caption when the exported file is imported again.
    for (const char* s : {"UKURAN", "WARNA", "MERK", "LOKASI_RAK", "STOK_MIN", "STOK_MAX", "STOK_MIN_GUDANG",
                          "STOK_MAX_GUDANG", "OPEN_PRICE", "OPEN_DISKON", "BARANG_KENA_PAJAK", "STOK_BY_WARNA",
                          "DISKON", "POINT_MEMBER", "POINT_KARYAWAN", "TIPE_DISKON_MEMBER", "JUMLAH_DISKON_MEMBER",
                          "KOMISI_SALES", "DISKON_TOKO", "DISKON_PARTAI", "DISKON_CABANG"})
      out.push_back(s);
    return out;
  }();
  return c;
}

const std::vector<Kolom>& pelanggan() {
  static const std::vector<Kolom> k = {
      {"KODE", "kode"},
      {"NAMA", "nama"},
      {"ALAMAT", "alamat"},
      {"ALAMAT2", "alamat2"},
      {"TELP", "telp"},
      {"EMAIL", "email"},
      {"KDGROUPHRG", "kdgrouphrg"},
      {"TGL_LAHIR", "tgl_lahir"},
      {"PROVINSI", "area"},
      {"KOTA", "kota"},
      {"KECAMATAN", "rayon"},
      {"JOIN_DATE", "join_date"},
      {"SALES", "sales"},
      {"NAMA_TOKO", "nama_toko"},
      {"PEKERJAAN", "pekerjaan"},
      {"INSTANSI", "instansi"},
      {"NONPWP", "nonpwp"},
      {"MAX_PIUTANG", "max_piutang"},
      {"SALDO_PIUTANG", "saldo_piutang"},
      {"SALDO_TABUNGAN", "saldo_tabungan"},
      {"DISKN_PENJUALAN", "diskn_penjualan"},
      {"POINT", "point"},
      {"PELANGGAN_KENA_PAJAK", "pelanggan_kena_pajak"},
      {"FOTO", "foto"},
  };
  return k;
}

const std::vector<Kolom>& supplier() {
  static const std::vector<Kolom> k = {
      {"KODE", "kode"},       {"NAMA", "nama"},       {"ALAMAT", "alamat"},   {"ALAMAT2", "alamat2"},
      {"KOTA", "kota"},       {"TELP", "telp"},       {"FAX", "fax"},         {"EMAIL", "email"},
      {"NO_NPWP", "no_npwp"}, {"SALDO_PIUTANG", "saldo_piutang"}, {"SALDO_DEPOSIT", "saldo_deposit"},
  };
  return k;
}

namespace {

// Returns a pointer so that an unknown kind can be told apart as nullptr. The tables it points to
// are static, so the pointer stays valid.
const std::vector<Kolom>* kolom_jenis(const std::string& kind) {
  if (kind == "barang") return &barang();
  if (kind == "pelanggan") return &pelanggan();
  if (kind == "supplier") return &supplier();
  return nullptr;
}

std::vector<std::string> entri(const std::vector<Kolom>& k) {
  // The "not imported" entry takes index 0, so the caption at index i of the table is at i + 1 in
  // the grid's list.
  std::vector<std::string> out{kPilihKolom};
  for (const auto& x : k) out.push_back(x.caption);
  return out;
}

}  // namespace

const std::vector<std::string>& get_itemfield(const std::string& kind) {
  // The first call builds the lists of all three kinds at once. `kosong` is static as well, so
  // that an unknown kind can also be answered with a reference that stays valid.
  static const std::vector<std::string> b = entri(barang()), p = entri(pelanggan()), s = entri(supplier()), kosong;
  if (kind == "barang") return b;
  if (kind == "pelanggan") return p;
  if (kind == "supplier") return s;
  return kosong;
}

// Scans the kind's table and compares each caption, lower-cased, with the argument as it stands.
// The caller must therefore lower-case it first: for "pelanggan", "provinsi" gives "area", but
// "PROVINSI" comes back as "PROVINSI".
std::string replace_field(const std::string& kind, const std::string& caption_kecil) {
  if (const auto* k = kolom_jenis(kind)) {
    for (const auto& x : *k) {
      // The ASCII variant doesn't depend on the locale. It returns a new string, so the comparison
      // is made before `g_free` and its result kept in `sama`.
      gchar* kecil = g_ascii_strdown(x.caption, -1);
      const bool sama = caption_kecil == kecil;
      g_free(kecil);
      if (sama) return x.kolom;
    }
  }
  return caption_kecil;
}

// Picks the type by column name, not by caption, and the first matching test wins. The number
// lists are separate per kind because the same name can differ between them: "point" is a number
// for items and customers but isn't in the supplier list. A column that no test recognises is text
// of at most 50 characters.
TipeKolom tipe_kolom(const std::string& kind, const std::string& kolom) {
  static const char* const angka_barang[] = {
      "isi2",          "isi3",          "isi4",          "toko",          "gudang",          "hpp",
      "harga_toko",    "harga_toko2",   "harga_toko3",   "harga_toko4",   "harga_partai",    "harga_partai2",
      "harga_partai3", "harga_partai4", "harga_cabang",  "harga_cabang2", "harga_cabang3",   "harga_cabang4",
      "harga_lain",    "harga_lain2",   "harga_lain3",   "harga_lain4",   "stokmin",         "stokmax",
      "stokmin_gudang", "stokmax_gudang", "diskon2",     "diskon_partai", "diskon_cabang",   "point_m",
      "point",         "jum_diskon_member", "jum_komisi_sales"};
  static const char* const angka_pelanggan[] = {"max_piutang", "saldo_piutang", "saldo_tabungan", "diskn_penjualan",
                                                "point"};
  static const char* const angka_supplier[] = {"saldo_piutang", "saldo_deposit"};
  static const char* const flag[] = {"nol_price", "nol_price_diskon", "sudah_ppn", "stok_by_ukuran_warna",
                                     "pelanggan_kena_pajak"};
  static const char* const tanggal[] = {"tgl_terakhir", "tgl_lahir", "join_date"};
  // Widths in characters, shared by the kinds: "nama" allows 150 for an item, a customer and a
  // supplier alike. `nilai_sel` refuses longer text instead of cutting it.
  static const std::pair<const char*, int> panjang[] = {
      {"nama", 150},     {"nama2", 150},     {"nama3", 150},    {"nama4", 150},   {"alamat", 255},
      {"alamat2", 255},  {"email", 100},     {"nama_toko", 150}, {"pekerjaan", 100}, {"instansi", 150},
      {"foto", 255}};
  // A generic lambda, since each list is an array of a different size. `kolom` is a std::string,
  // so `==` compares the characters and not the pointers.
  auto di = [&](const auto& daftar) {
    for (const char* k : daftar)
      if (kolom == k) return true;
    return false;
  };
  if (kind == "barang" ? di(angka_barang) : kind == "supplier" ? di(angka_supplier) : di(angka_pelanggan))
    return {JenisIsi::angka, 0};
  // Only a supplier's "kota" is this wide. A customer's "kota" matches no test and gets the
  // default of 50 at the end.
  if (kind == "supplier" && kolom == "kota") return {JenisIsi::teks, 100};
  if (kind == "pelanggan" && kolom == "kdgrouphrg") return {JenisIsi::grup_harga, 0};
  // The 5 is not consulted by `nilai_sel`, which checks a flag by its two accepted words.
  if (di(flag)) return {JenisIsi::flag, 5};
  if (di(tanggal)) return {JenisIsi::tanggal, 0};
  for (const auto& [k, n] : panjang)
    if (kolom == k) return {JenisIsi::teks, n};
  return {JenisIsi::teks, 50};
}

// The result is a database column, not a caption: for items "kode" is filled by "KODE_BARANG", for
// customers and suppliers by "KODE".
std::string kolom_kunci(const std::string& kind) { return kolom_jenis(kind) ? "kode" : ""; }

namespace {

// Removes spaces, tabs and line ends at both ends and keeps those inside. Blank text returns
// early, so the second search is sure to find a character.
std::string tanpa_spasi_tepi(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// A number cell holds the sheet's own plain number ("1500", "0.125", "1e-05"): read as it is,
// whatever the number format. Refused when its column cannot keep it as it is: more than two
// decimals (stock "0.0001" would be stored as 0) or beyond DECIMAL(15,2).
std::optional<double> baca_sel_angka(const std::string& teks, std::string& sebab) {
  const std::string t = tanpa_spasi_tepi(teks);
  double d = 0;
  // `from_chars` ignores the locale and skips no leading space, hence the trimming before it. It
  // stops at the first character that doesn't fit, so `akhir` has to be compared with the end:
  // "12abc" parses as 12 but is refused.
  const auto [akhir, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
  // `isfinite` is needed because `from_chars` also accepts "inf" and "nan" as numbers.
  if (t.empty() || ec != std::errc() || akhir != t.data() + t.size() || !std::isfinite(d)) {
    sebab = "bukan angka";
    return std::nullopt;
  }
  if (std::fabs(d) > kAngkaMaks) {
    sebab = "terlalu besar (paling banyak " + double_to_string_english(kAngkaMaks) + ")";
    return std::nullopt;
  }
  // the reader writes at most 15 significant digits, so a sum's binary noise is gone already
  // ("0.30000000000000004" comes as "0.3"); it writes an exponent only for a tiny fraction
  const std::size_t e = t.find_first_of("eE"), titik = t.find('.');
  // Without an exponent the decimals are counted in the text, trailing zeros left out: in "12.50"
  // the last other digit is at 3 and the point at 2, giving 1; "0.125" gives 4 - 1 = 3; "3.000"
  // gives 0, as the point itself is the last character that isn't a zero. With an exponent the
  // value is tested instead: "1e-05" times 100 is 0.001, too far from a whole number, so 3 stands
  // for "too many".
  const std::size_t desimal = e != std::string::npos ? (std::fabs(d * 100 - std::round(d * 100)) < 1e-6 ? 0 : 3)
                              : titik == std::string::npos ? 0
                                                           : t.find_last_not_of('0') - titik;
  if (desimal > 2) {
    sebab = "punya lebih dari 2 angka di belakang koma; kolom ini menyimpan 2";
    return std::nullopt;
  }
  return d;
}

// A text cell is read as a typed number is (baca_ketikan: the number format the program is set to,
// at most two decimals), with a currency sign allowed before it: "Rp 12.500", "Rp. 12.500".
AngkaKetikan baca_teks_angka(const std::string& teks) {
  const std::string t = tanpa_spasi_tepi(teks);
  // The size test keeps `t[2]` inside the text and sends a bare "Rp" to the last line.
  if (t.size() > 2 && (t[0] == 'R' || t[0] == 'r') && (t[1] == 'p' || t[1] == 'P')) {
    // For "Rp. 12.500" three characters are cut and the space trimmed, leaving "12.500". "Rp."
    // leaves nothing, so the whole text is passed on below.
    const std::string sisa = tanpa_spasi_tepi(t.substr(t[2] == '.' ? 3 : 2));
    if (!sisa.empty()) return baca_ketikan(sisa);
  }
  return baca_ketikan(t);  // "Rp" alone is refused as no number
}

}  // namespace

// Converts one cell by its column's type. `sebab` is written only when nullopt is returned and is
// otherwise left as it was, so read it only after a refusal. `sel_angka` matters for number
// columns alone; the other types read the text the same way for either sort of cell.
std::optional<std::string> nilai_sel(TipeKolom t, const std::string& teks, std::string& sebab, bool sel_angka) {
  switch (t.jenis) {
    case JenisIsi::angka: {
      // The two sorts of cell must not share a parser: in a number cell the point is the decimal
      // point, while in a text cell its meaning depends on the number format the program is set
      // to.
      if (sel_angka) {
        const std::optional<double> d = baca_sel_angka(teks, sebab);
        return d ? std::optional<std::string>(double_to_string_english(*d)) : std::nullopt;
      }
      const AngkaKetikan a = baca_teks_angka(teks);
      if (!a.nilai) {
        sebab = a.salah;
        return std::nullopt;
      }
      return double_to_string_english(*a.nilai);
    }
    case JenisIsi::tanggal: {
      int y = 0, m = 0, d = 0, n = 0;
      const std::string tgl = tanpa_spasi_tepi(teks);
      // `%n` stores how many characters were read and isn't counted in the 3. "2024-1-5" stops at
      // 8 and is refused. Text after the tenth character must begin with a space, so "2024-03-05
      // 14:30:00" passes and is cut to "2024-03-05". The ranges are tested before the casts to
      // GLib's narrower types, and GLib then refuses days such as 2023-02-30.
      if (std::sscanf(tgl.c_str(), "%4d-%2d-%2d%n", &y, &m, &d, &n) == 3 && n == 10 &&
          (tgl.size() == 10 || tgl[10] == ' ') && y >= 1000 && m >= 1 && m <= 12 && d >= 1 &&
          g_date_valid_dmy(static_cast<GDateDay>(d), static_cast<GDateMonth>(m), static_cast<GDateYear>(y)))
        return tgl.substr(0, 10);
      sebab = "bukan tanggal (yyyy-MM-dd)";
      return std::nullopt;
    }
    case JenisIsi::flag: {
      const std::string k = tanpa_spasi_tepi(teks);
      // Boolean cells arrive from the sheet reader as "true" or "false" and get their stored
      // spelling here. Other ways of writing a flag, such as "1" or "0", are refused.
      if (g_ascii_strcasecmp(k.c_str(), "true") == 0) return std::string("True");
      if (g_ascii_strcasecmp(k.c_str(), "false") == 0) return std::string("False");
      sebab = "bukan True atau False";
      return std::nullopt;
    }
    case JenisIsi::grup_harga: {
      // the groups are kept by number; a text such as "1a" or "1.5" would name none of them
      const std::string k = tanpa_spasi_tepi(teks);
      // Wider than int, so that a number just past int's range still parses and is then caught by
      // the limits below.
      long long n = 0;
      const auto [akhir, ec] = std::from_chars(k.data(), k.data() + k.size(), n);
      if (k.empty() || ec != std::errc() || akhir != k.data() + k.size() || n < std::numeric_limits<int>::min() ||
          n > std::numeric_limits<int>::max()) {
        sebab = "bukan kode group harga (angka bulat seperti 1 atau -1)";
        return std::nullopt;
      }
      // Writing the parsed number back drops leading zeros: "01" becomes "1".
      return std::to_string(n);
    }
    case JenisIsi::teks:
      break;
  }
  // Counts characters, not bytes: 50 letters "é" take 100 bytes and still fit a limit of 50.
  // Unlike the other types, text is returned untrimmed, and spaces at its ends count towards the
  // length.
  if (g_utf8_strlen(teks.c_str(), static_cast<gssize>(teks.size())) > t.panjang) {
    sebab = "lebih dari " + std::to_string(t.panjang) + " huruf";
    return std::nullopt;
  }
  return teks;
}

}  // namespace kolom_import
