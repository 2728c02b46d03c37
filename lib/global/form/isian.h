// What the form fields (global/form/isian_view.h) decide without GTK: how a lookup text matches
// its list, which characters a number field takes, and what the date field's picker offers.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// One entry of a lookup list: the code it stands for and the name it is shown by.
struct EntriLookup {
  std::string kode;
  std::string nama;
};

// The last entry whose name equals `text` ignoring case, if any.
std::optional<EntriLookup> cocokkan_lookup(const std::vector<EntriLookup>& list, const std::string& text);
// True when `nama` contains `text`, ignoring case.
bool mengandung(const std::string& nama, const std::string& text);

// Everything a lookup field knows of its list, handed over in one piece.
struct DaftarLookup {
  // The whole list: matched on leaving the field and searched for the name of a loaded code.
  std::function<std::vector<EntriLookup>()> semua;
  // The options offered for a typed text; when unset, the entries of `semua` whose name
  // contains the text (all of them for an empty text).
  std::function<std::vector<EntriLookup>(const std::string& teks)> opsi;
  // A text in no list is a new value (shown blue) rather than an unknown one (shown red).
  bool baru_boleh = false;
  // The value is the text itself, not a code (a loaded value is shown as it is).
  bool nilai_teks = false;
};

// The options of `daftar` for the typed `teks`.
std::vector<EntriLookup> opsi_lookup(const DaftarLookup& daftar, const std::string& teks);

// The characters a number field takes as they are typed: digits and both marks.
bool karakter_angka(char32_t c);

// The date the picker writes into a date field, "yyyy-MM-dd", kept within the picker's range of
// 1 January 1900 to 1 January 2100 (month 1-12).
std::string tanggal_dipilih(unsigned tahun, unsigned bulan, unsigned hari);
// The date the picker opens at for a field's text (today for a missing date); nullopt when the
// text is no date the picker can show.
struct TanggalPicker {
  int tahun, bulan, hari;  // month 1-12
};
std::optional<TanggalPicker> tanggal_awal_picker(const std::string& teks);
