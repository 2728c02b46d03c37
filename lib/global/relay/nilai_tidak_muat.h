#pragma once
// The failure text of a value that does not fit its column (MySQL refuses it in strict mode: too
// long, out of range, not a value of the column's type), said in the user's words with the field
// and the table it was meant for.
#include <optional>
#include <string>

namespace vr::relay {

// Whether the MySQL error `code` says that a value does not fit its column.
bool nilai_tidak_muat(unsigned code);

struct TempatNilai {
  std::string tabel;  // "" when the statement does not say (a statement that is no INSERT/UPDATE/REPLACE)
  std::string kolom;  // "" when the failure text does not name one
};

// The table an INSERT, REPLACE or UPDATE writes, and the column the failure text names.
TempatNilai tempat_nilai(const std::string& statement, const std::string& error);

// "Isian keterangan (pembelian) terlalu panjang (paling banyak 255 karakter); tidak ada yang
// disimpan", and alike for a value out of range or of the wrong kind. `batas` is the column's
// length when it is known.
std::string pesan_tidak_muat(unsigned code, const TempatNilai& t, std::optional<long long> batas);

}  // namespace vr::relay
