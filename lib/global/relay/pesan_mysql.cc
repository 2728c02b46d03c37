/*
 * Turns MySQL error codes and texts into Indonesian sentences for the user, and recognises
 * duplicate-key failures by code or by text. The functions keep no state and never touch the
 * connection; callers pass in the code, text and names. The duplicate-key sentence built here is
 * also one that the text check must recognise, so their wording has to change together.
 */
#include "global/relay/pesan_mysql.h"

#include <errmsg.h>
#include <mysqld_error.h>

#include <cctype>

namespace vr::relay {
namespace {

// Shared by pesan_kunci_ganda, which ends its sentence with it, and teks_kunci_ganda, which looks
// for it.
constexpr const char* kTidakDisimpan = "; tidak ada yang disimpan";

// Starts in lower case so that it fits mid-sentence; callers that open a sentence with it wrap it
// in kapital.
std::string server(const std::string& host, unsigned port) {
  return "server database MySQL di " + host + ":" + std::to_string(port);
}

// Changes the first byte only. The cast to unsigned char matters because toupper is undefined for
// negative values other than EOF.
std::string kapital(std::string s) {
  if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

bool lokal(const std::string& host) { return host == "localhost" || host == "127.0.0.1" || host == "::1"; }

// "kode_barang" -> "kode barang"
std::string kata(std::string nama) {
  for (char& c : nama)
    if (c == '_') c = ' ';
  return nama;
}

}  // namespace

std::string pesan_tidak_terhubung(unsigned code, const std::string& host, unsigned port, const std::string& user,
                                  const std::string& database) {
  switch (code) {
    case CR_CONNECTION_ERROR:
    case CR_CONN_HOST_ERROR:
    case CR_SERVER_GONE_ERROR:
    case CR_SERVER_LOST:
      return kapital(server(host, port)) + " tidak dapat dihubungi: pastikan MariaDB/MySQL berjalan" +
             (lokal(host) ? " di komputer ini" : " di komputer itu dan dapat dihubungi dari komputer ini");
    case CR_UNKNOWN_HOST:
      return "Alamat server database '" + host + "' tidak dikenal: periksa alamat server di config.ini";
    case ER_ACCESS_DENIED_ERROR:
    case ER_DBACCESS_DENIED_ERROR:
    case ER_HOST_NOT_PRIVILEGED:
      return kapital(server(host, port)) + " menolak akun '" + user +
             "': periksa username dan password di bagian [database] config.ini";
    case ER_BAD_DB_ERROR:
      return "Database '" + database + "' tidak ada di " + server(host, port);
    case ER_CON_COUNT_ERROR:
      return kapital(server(host, port)) + " menolak koneksi baru karena terlalu banyak koneksi; coba lagi sebentar lagi";
    default:
      return "";
  }
}

std::string pesan_terputus(const std::string& host, unsigned port) {
  return "Koneksi ke " + server(host, port) + " terputus: pastikan MariaDB/MySQL masih berjalan";
}

bool kunci_ganda(unsigned code) { return code == ER_DUP_ENTRY || code == ER_DUP_ENTRY_WITH_KEY_NAME; }

EntriGanda entri_ganda(const std::string& error) {
  static const std::string awal = "Duplicate entry '", tengah = "' for key '";
  EntriGanda out;
  const size_t a = error.find(awal);
  // Searched from the end, so a value that itself contains the separator stays whole.
  const size_t t = error.rfind(tengah);
  // The last test keeps the length below from wrapping around when the separator comes before the
  // value's start.
  if (a == std::string::npos || t == std::string::npos || t < a + awal.size()) return out;
  // For "Duplicate entry 'B2' for key 'PRIMARY'", a is 0, the prefix is 17 long and t is 19, which
  // leaves the 2 characters "B2".
  out.nilai = error.substr(a + awal.size(), t - a - awal.size());
  const size_t k = t + tengah.size();
  const size_t akhir = error.find('\'', k);
  // Without a closing quote the key runs to the end of the text.
  out.kunci = error.substr(k, akhir == std::string::npos ? std::string::npos : akhir - k);
  // MySQL 8 names the key with its table: "barang.PRIMARY"
  if (const size_t titik = out.kunci.rfind('.'); titik != std::string::npos) out.kunci.erase(0, titik + 1);
  return out;
}

std::string pesan_kunci_ganda(const std::string& tabel, const std::vector<std::string>& kolom, const std::string& nilai) {
  std::string apa;
  // Columns kode_barang and ukuran give "kode barang + ukuran".
  for (const std::string& k : kolom) apa += (apa.empty() ? "" : " + ") + kata(k);
  if (apa.empty()) apa = "data";
  return kapital(apa) + " '" + nilai + "' sudah ada" + (tabel.empty() ? "" : " di tabel " + tabel) + kTidakDisimpan;
}

bool teks_kunci_ganda(const std::string& text) {
  if (text.find("Duplicate entry") != std::string::npos) return true;
  const size_t ada = text.find("' sudah ada");
  // Searching from ada on accepts the ending only after the "sudah ada" part, with or without a
  // table name between them.
  return ada != std::string::npos && text.find(kTidakDisimpan, ada) != std::string::npos;
}

}  // namespace vr::relay
