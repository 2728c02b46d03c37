#pragma once
// The failures of MySQL whose cause the program knows, said in the user's words: a server that
// cannot be reached or drops the connection, an account or a database it refuses, a key that holds
// a value already. MySQL's own text goes only to the diagnostics trace.
#include <string>
#include <vector>

namespace vr::relay {

// Why the connection to the server at `host`:`port` could not be opened, for the codes whose cause
// is known (no answer, an unknown host, the account or the database refused, no room for another
// connection); "" for any other code.
std::string pesan_tidak_terhubung(unsigned code, const std::string& host, unsigned port, const std::string& user,
                                  const std::string& database);

// The connection to the server at `host`:`port` was lost while a statement ran (stopped, restarted,
// killed, idle time-out).
std::string pesan_terputus(const std::string& host, unsigned port);

// Whether the MySQL error `code` says that a unique key holds the value already.
bool kunci_ganda(unsigned code);

// The value and the key's name in MySQL's "Duplicate entry 'v' for key 'k'" ("db.k" read as "k");
// "" for what the text does not say.
struct EntriGanda {
  std::string nilai;
  std::string kunci;
};
EntriGanda entri_ganda(const std::string& error);

// "Kode 'B2' sudah ada di tabel barang; tidak ada yang disimpan": the key's columns (none when not
// known), the table ("" when not known) and the value.
std::string pesan_kunci_ganda(const std::string& tabel, const std::vector<std::string>& kolom, const std::string& nilai);

// Whether a failure text says that a key holds the value already: in the program's words or in
// MySQL's own (a web gateway that passes the server's text on).
bool teks_kunci_ganda(const std::string& text);

}  // namespace vr::relay
