// The spreadsheet export of the customer and supplier lists (MasterDataChangeNotifier::exportxls):
// every record the list's search and filters match, one caption row and one row per record.
// The customer captions are the field names the customer import reads, so an exported file can be
// edited and imported again.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace export_master {

// One cell: a number (a numeric cell) or a text.
struct Sel {
  std::string teks;
  double angka = 0;
  bool numerik = false;
};
using Baris = std::vector<Sel>;

// The caption row of a kind ("pelanggan" or "supplier").
const std::vector<std::string>& caption(const std::string& jenis);

// The result name the export asks for and reads back for a kind.
std::string tabel(const std::string& jenis);

// The rows of a query reply for a kind, one per record in reply order. Throws std::runtime_error
// with the text to show when the reply is no usable answer (a transport failure, an "error"
// member, a missing result).
std::vector<Baris> baca_reply(const std::string& jenis, const std::string& reply);

// The xlsx file of the captions and rows, as bytes. Throws std::runtime_error when it cannot be
// built.
std::string buat_xlsx(const std::vector<std::string>& caption, const std::vector<Baris>& rows);

// Where a finished export goes: asks the user for the file, writes the bytes there and opens the
// file. `done` receives "" when it was written and opened (or the user cancelled), else the text
// saying what failed.
using Simpan = std::function<void(const std::string& bytes, std::function<void(const std::string& gagal)> done)>;
// Installed by the desktop part of the program (a save dialog); tests put their own in.
void set_simpan(Simpan simpan);
const Simpan& simpan();

}  // namespace export_master
