// The spreadsheet captions of items, customers and suppliers: the field names the import
// recognises in a sheet's first row, and the database columns they fill. The exports write the
// same captions, so that an exported file can be edited and imported again.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kolom_import {

// A caption and the column of its table it fills.
struct Kolom {
  const char* caption;
  const char* kolom;
};

// The entry of the mapping grid for a column that is not imported.
inline constexpr const char* kPilihKolom = "--Pilih Kolom--";

// The 61 item captions, in the order the import offers them, with their `barang` columns.
// "LOKASI" and "LOKASI_RAK" both fill `lokasi`.
const std::vector<Kolom>& barang();

// The 60 captions of the item export, in the order of its columns: the import's captions without
// "LOKASI", with the rack location, discounts and points in the export's own order.
const std::vector<std::string>& caption_export_barang();

// The 24 customer captions, in order, with their `pelanggan` columns ("PROVINSI" fills `area`,
// "KECAMATAN" fills `rayon`, every other caption the column of its lower-cased name).
const std::vector<Kolom>& pelanggan();

// The 11 supplier captions, the columns of the supplier export, each filling the `supplier`
// column of its lower-cased name ("SALDO_PIUTANG" is the payable balance).
const std::vector<Kolom>& supplier();

// The grid's entries for a kind: "--Pilih Kolom--" followed by the kind's captions (62 for
// "barang", 25 for "pelanggan", 12 for "supplier"); empty for any other kind.
const std::vector<std::string>& get_itemfield(const std::string& kind);

// The column a lower-cased caption fills for a kind; any other text comes back unchanged.
std::string replace_field(const std::string& kind, const std::string& caption_kecil);

// What a column stores: text of at most `panjang` characters, a number, a date, a flag, or the
// code of a price group (a whole number: "1", "-2").
enum class JenisIsi { teks, angka, tanggal, flag, grup_harga };
struct TipeKolom {
  JenisIsi jenis = JenisIsi::teks;
  int panjang = 50;
};
TipeKolom tipe_kolom(const std::string& kind, const std::string& kolom);
// The column every imported row must have ("kode"), "" for a kind without captions.
std::string kolom_kunci(const std::string& kind);

// A non-empty cell as the value its column stores: a number in plain form ("1500", "12.5"), a date
// "yyyy-MM-dd" (a time of day is dropped), "True" or "False" (any case), a price group's code as
// the group list writes it ("01" is "1", so that it names the group wherever it is compared as
// text), or text as it is. nullopt,
// with the reason in `sebab`, when it is none. A number cell of the sheet (`sel_angka`) holds a
// plain number and is read as it is, whatever the number format; a text cell is read as a typed
// number is (baca_ketikan: "15.000", "1,5" with the Indonesian format, "15,000", "1.5" without),
// with "Rp" allowed before it ("Rp 12.500"). Either way a number with more than two decimals, or
// beyond what the column keeps, is refused rather than rounded.
std::optional<std::string> nilai_sel(TipeKolom t, const std::string& teks, std::string& sebab,
                                     bool sel_angka = false);

}  // namespace kolom_import
