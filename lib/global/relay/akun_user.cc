#include "global/relay/akun_user.h"

#include <glib.h>

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "global/global.h"
#include "global/relay/mysql_connection.h"
#include "global/rujukan.h"
#include "global/sidik.h"
#include "global/sql.h"

namespace vr::relay {
namespace {

constexpr const char* kAksesDitolak = "Akses ditolak: username atau password salah";
constexpr const char* kTanpaHak = "Akses ditolak: level user ini tidak punya hak Setting";

std::string teks(const nlohmann::json& body, const char* name) {
  auto it = body.find(name);
  return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}


// Characters as MySQL counts them in a VARCHAR of utf8mb4; invalid UTF-8 counts per byte.
std::size_t karakter(const std::string& s) {
  return g_utf8_validate(s.data(), static_cast<gssize>(s.size()), nullptr)
             ? static_cast<std::size_t>(g_utf8_strlen(s.data(), static_cast<gssize>(s.size())))
             : s.size();
}

// The first value that does not fit its column of `karyawan`, as a message; "" when all fit.
std::string terlalu_panjang(std::initializer_list<std::tuple<const char*, const std::string*, std::size_t>> nilai) {
  for (const auto& [label, v, maks] : nilai)
    if (karakter(*v) > maks)
      return std::string(label) + " terlalu panjang (maksimal " + std::to_string(maks) + " karakter)";
  return "";
}

bool ada_user(Session& s, const std::string& kode) {
  return !s.query("select kode from karyawan where kode=" + sql::teks(kode)).rows.empty();
}

// The rows that keep a user: the documents that record it as their operator (the history of who
// made them), from the table of references.
const std::vector<rujukan::Rujukan>& dokumen_operator() {
  static const std::vector<rujukan::Rujukan> d = [] {
    std::vector<rujukan::Rujukan> out;
    for (const rujukan::Rujukan& r : rujukan::semua())
      if (std::string(r.master) == "karyawan" && r.hapus.nama) out.push_back(r);
    return out;
  }();
  return d;
}

// Deletes user `kode` unless a stored document names it as its operator, decided in the one
// statement (its reads lock, so a document saved meanwhile keeps the user). "OK", or why not.
std::string hapus_user(Session& s, const std::string& kode) {
  const std::string k = sql::teks(kode);
  std::string sql = "delete from karyawan where kode=" + k;
  for (const auto& d : dokumen_operator())
    sql += std::string(" and not exists (select 1 from ") + d.tabel + " where " + d.tabel + "." + d.kolom[0] + "=" + k + ")";
  s.exec(sql);
  if (!ada_user(s, kode)) return "OK";
  std::string rincian;
  long long semua = 0;
  for (const auto& d : dokumen_operator()) {
    const auto rows = s.query(std::string("select count(*) from ") + d.tabel + " where " + d.kolom[0] + "=" + k).rows;
    const long long n = rows.empty() ? 0 : std::atoll(rows[0][0].value_or("0").c_str());
    if (n <= 0) continue;
    semua += n;
    rincian += (rincian.empty() ? "" : ", ") + std::string(d.hapus.nama) + " " + std::to_string(n);
  }
  return "User " + kode + " masih tercatat sebagai operator " + std::to_string(semua) + " transaksi (" + rincian +
         "), data tidak bisa dihapus";
}

// An edit names the user as its editor loaded it ("nama_lama", "level_lama", "telp_lama"). The
// stored user, read locked, must still be that one, or already this very edit (sent again after
// its answer was lost): else another workstation changed it meanwhile and the edit is refused. An
// edit that names none cannot be compared: refused, or taken as it comes where `tanpa_dimuat`
// says so. "" when the edit may go on.
std::string diubah_sejak_dimuat(Session& s, const std::string& kode, const nlohmann::json& body,
                                UbahTanpaDimuat tanpa_dimuat) {
  if (!body.contains("nama_lama"))
    return tanpa_dimuat == UbahTanpaDimuat::diterima ? "" : sidik::pesan_tak_diketahui("User " + kode);
  const auto sama = [](const std::string& nama, const std::string& level, const std::string& telp) {
    return "(" + sql::persis_salah_satu("nama", {nama}) + " and " + sql::persis_salah_satu("level", {level}) +
           " and " + sql::persis_salah_satu("telp", {telp}) + ")";
  };
  const std::string sql = "select 1 from karyawan where kode=" + sql::teks(kode) + " and (" +
                          sama(teks(body, "nama_lama"), teks(body, "level_lama"), teks(body, "telp_lama")) + " or " +
                          sama(teks(body, "user_baru"), teks(body, "level_baru"), teks(body, "telp_baru")) +
                          ") for update";
  return s.query(sql).rows.empty() ? sidik::pesan_diubah("User " + kode) : "";
}

std::string tambah_atau_ubah(Session& s, const std::string& mode, const nlohmann::json& body,
                             UbahTanpaDimuat tanpa_dimuat) {
  const std::string kode = teks(body, "kode_baru"), nama = teks(body, "user_baru"), level = teks(body, "level_baru"),
                    telp = teks(body, "telp_baru"), pass = teks(body, "pass_baru");
  if (kode.empty()) return "Kode user kosong";
  if (kode.find_first_of("\r\n") != std::string::npos) return "Username tidak boleh berisi baris baru";
  if (std::string why = terlalu_panjang({{"Username", &kode, 50}, {"Nama", &nama, 150}, {"Level", &level, 50},
                                         {"No. Handphone", &telp, 50}});
      !why.empty())
    return why;
  // the level given is still there, shared-locked until the request ends: a delete of the level
  // waits for it and then finds the user on it
  {
    rujukan::Periksa cek;
    cek.baris("karyawan", {{"level", level}});
    sql::Batch b;
    cek.sebelum(b);
    for (const auto& p : b.pemeriksaan())
      if (!s.query("select 1 from dual where " + p.kondisi).rows.empty()) return p.pesan;
  }
  if (mode == "add-user") {
    if (ada_user(s, kode)) return "Username " + kode + " sudah dipakai";
    s.exec("insert into karyawan (kode,password,nama,level,telp) values (" + sql::teks(kode) + ",md5(" + sql::teks(pass) + ")," +
           sql::teks(nama) + "," + sql::teks(level) + "," + sql::teks(telp) + ")");
    return "OK";
  }
  if (!ada_user(s, kode)) return "User tidak ditemukan";
  if (std::string why = diubah_sejak_dimuat(s, kode, body, tanpa_dimuat); !why.empty()) return why;
  s.exec("update karyawan set nama=" + sql::teks(nama) + ",level=" + sql::teks(level) + ",telp=" + sql::teks(telp) + " where kode=" + sql::teks(kode));
  if (!pass.empty()) s.exec("update karyawan set password=md5(" + sql::teks(pass) + ") where kode=" + sql::teks(kode));
  return "OK";
}

std::string jalankan(Session& s, const std::string& mode, const nlohmann::json& body, UbahTanpaDimuat tanpa_dimuat) {
  const std::string user = teks(body, "username"), pass = teks(body, "password");
  if (mode == "change-password") {
    if (!user_sah(s, user, pass)) return kAksesDitolak;
    s.exec("update karyawan set password=md5(" + sql::teks(teks(body, "password_baru")) + ") where kode=" + sql::teks(user));
    return "OK";
  }
  if (mode == "change-profile") {
    if (!user_sah(s, user, pass)) return kAksesDitolak;
    std::string nama = teks(body, "nama_depan");
    const std::string belakang = teks(body, "nama_belakang"), telp = teks(body, "telp");
    if (!belakang.empty()) nama += (nama.empty() ? "" : " ") + belakang;
    if (std::string why = terlalu_panjang({{"Nama", &nama, 150}, {"Telp", &telp, 50}}); !why.empty()) return why;
    s.exec("update karyawan set nama=" + sql::teks(nama) + ",telp=" + sql::teks(telp) + " where kode=" + sql::teks(user));
    return "OK";
  }
  if (!user_sah(s, user, pass)) return kAksesDitolak;
  if (!user_sah(s, user, pass, true)) return kTanpaHak;
  if (mode == "delete-user") {
    const std::string kode = teks(body, "user_del");
    if (g_ascii_strcasecmp(kode.c_str(), user.c_str()) == 0) return "Tidak bisa hapus user sendiri";
    if (!ada_user(s, kode)) return "User tidak ditemukan";
    return hapus_user(s, kode);
  }
  return tambah_atau_ubah(s, mode, body, tanpa_dimuat);
}

}  // namespace

bool mode_akun(const std::string& mode) {
  return mode == "add-user" || mode == "edit-user" || mode == "delete-user" || mode == "change-password" ||
         mode == "change-profile";
}

bool user_sah(Session& s, const std::string& user, const std::string& pass, bool hak_setting) {
  std::string sql = "select karyawan.kode from karyawan";
  if (hak_setting) sql += " join level on level.kode=karyawan.level and level.f_level='True'";
  sql += " where karyawan.kode=" + sql::teks(user) + " and karyawan.password=md5(" + sql::teks(pass) + ")";
  return !s.query(sql).rows.empty();
}

std::string jawab_akun(Session& s, const std::string& mode, const nlohmann::json& body, UbahTanpaDimuat tanpa_dimuat) {
  if (!mode_akun(mode)) return "Mode tidak dikenal: " + mode;
  s.begin();
  try {
    const std::string reply = jalankan(s, mode, body, tanpa_dimuat);
    s.exec(reply == "OK" ? "COMMIT" : "ROLLBACK");
    return reply;
  } catch (...) {
    try {
      s.exec("ROLLBACK");
    } catch (...) {
    }
    throw;
  }
}

}  // namespace vr::relay
