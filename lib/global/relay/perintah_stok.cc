#include "global/relay/perintah_stok.h"

#include <optional>
#include <string>
#include <vector>

#include "core/extensions.h"
#include "core/teks_angka.h"
#include "global/format_kode.h"
#include "global/global.h"
#include "global/relay/mysql_connection.h"
#include "global/relay/perintah_gateway.h"
#include "global/sql.h"

namespace vr::relay {
namespace {

constexpr std::string_view kPisah = "#__#";

// A stock side as a column name: only the two stock columns, whatever the case.
std::string kolom_stok(const std::string& side) {
  const std::string lower = huruf_kecil(side);
  if (lower != "toko" && lower != "gudang") throw SqlError(0, "Lokasi stok tidak dikenal: " + side);
  return lower;
}

// A quantity as it goes back into SQL; anything but a plain number is refused.
std::string angka_sql(const std::string& text) {
  std::optional<double> d = cells::desimal(text);
  if (!d) throw SqlError(0, "Jumlah stok bukan angka: " + text);
  return sql::angka_polos(*d);
}

// Whether the item master holds item `barang` (an SQL text). A branch's stock row is made only
// for an item that exists: the stock of one deleted, or never made, moves nothing, as its own row
// in `barang` does. A plain read, which takes no lock: a save that names the item checks it
// again with its locks (rujukan::Periksa).
bool barang_ada(Session& s, const std::string& barang) {
  return !s.query("select 1 from barang where kode=" + barang).rows.empty();
}

void ubah_stok_di_cabang(Session& s, const std::string& side, const std::string& qty, const std::string& barang,
                         const std::string& cabang, char tanda) {
  const std::string kolom = kolom_stok(side);
  if (!barang_ada(s, sql::teks(barang))) return;
  s.exec("insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values (" + sql::teks(barang + cabang) + "," +
         sql::teks(barang) + "," + sql::teks(cabang) + ",0,0) on duplicate key update kode=kode");
  s.exec("update stok_di_cabang set " + kolom + "=" + kolom + tanda + angka_sql(qty) + " where kd_barang=" + sql::teks(barang) +
         " and kd_cabang=" + sql::teks(cabang));
}

// Fields of "UBAH_STOK_UKURAN_WARNA#", in order.
enum { kSisi, kQty, kBarang, kCabang, kUkuran, kWarna, kHarga, kTanda, kJumlahIsian };

void ubah_stok_ukuran_warna(Session& s, const std::vector<std::string_view>& f) {
  const std::string kolom = huruf_kecil(std::string(f[kSisi]));
  const std::string qty = sql::angka_polos(*cells::desimal(std::string(f[kQty])));
  const std::string harga = sql::angka_polos(*cells::desimal(std::string(f[kHarga])));
  const std::string barang = sql::teks(std::string(f[kBarang])), ukuran = sql::teks(std::string(f[kUkuran])),
                    warna = sql::teks(std::string(f[kWarna]));
  const std::string syarat = " where kode_barang=" + barang + " and kd_cabang=" + sql::teks(std::string(f[kCabang])) +
                             " and ukuran=" + ukuran + " and warna=" + warna;
  if (!barang_ada(s, barang)) return;
  // A branch without this size and colour gets its row, at the price given or else at the price
  // the size and colour has at another branch (a transfer gives none).
  s.exec("insert into stok_per_ukuran_warna (kode_barang,ukuran,warna,toko,gudang,harga,kd_cabang) select " + barang +
         "," + ukuran + "," + warna + ",0,0,if(" + harga + "<>0," + harga +
         ",coalesce((select harga from stok_per_ukuran_warna where kode_barang=" + barang + " and ukuran=" + ukuran +
         " and warna=" + warna + " and harga<>0 order by id limit 1),0))," + sql::teks(std::string(f[kCabang])) +
         " from dual where not exists (select 1 from stok_per_ukuran_warna" + syarat + ")");
  s.exec("update stok_per_ukuran_warna set " + kolom + "=" + kolom + std::string(f[kTanda]) + "(" + qty + ")" + syarat);
}

std::string periksa_ubah_stok(std::string_view argumen) {
  const std::vector<std::string_view> f = pecah_argumen(argumen, kPisah);
  if (f.size() != 5) return "harus memuat 5 isian dipisah #__#";
  const std::string side = huruf_kecil(std::string(f[0]));
  if (side != "toko" && side != "gudang") return "lokasi stok harus toko atau gudang";
  if (std::string salah = alasan_angka_tidak_sah(f[1], "jumlah stok"); !salah.empty()) return salah;
  if (std::string salah = alasan_kode_tidak_sah(f[2], "Kode barang"); !salah.empty()) return salah;
  if (std::string salah = alasan_kode_boleh_kosong(f[3], "Kode cabang"); !salah.empty()) return salah;
  if (f[4] != "+" && f[4] != "-") return "tanda harus + atau -";
  return "";
}

std::string ubah_stok(Session& s, std::string_view argumen, const RequestContext&) {
  const std::vector<std::string_view> f = pecah_argumen(argumen, kPisah);
  ubah_stok_di_cabang(s, std::string(f[0]), std::string(f[1]), std::string(f[2]), std::string(f[3]), f[4][0]);
  return "";
}

// What is wrong with the fields of "UBAH_STOK_UKURAN_WARNA#" ("" when nothing).
std::string periksa_isian_ukuran_warna(const std::vector<std::string_view>& f) {
  if (f.size() != kJumlahIsian) return "harus memuat 8 isian dipisah #__#";
  const std::string side = huruf_kecil(std::string(f[kSisi]));
  if (side != "toko" && side != "gudang") return "lokasi stok harus toko atau gudang";
  if (std::string salah = alasan_angka_tidak_sah(f[kQty], "jumlah stok"); !salah.empty()) return salah;
  if (std::string salah = alasan_kode_tidak_sah(f[kBarang], "Kode barang"); !salah.empty()) return salah;
  if (std::string salah = alasan_kode_boleh_kosong(f[kCabang], "Kode cabang"); !salah.empty()) return salah;
  if (std::string salah = alasan_kode_boleh_kosong(f[kUkuran], "Ukuran"); !salah.empty()) return salah;
  if (std::string salah = alasan_kode_boleh_kosong(f[kWarna], "Warna"); !salah.empty()) return salah;
  if (std::string salah = alasan_angka_tidak_sah(f[kHarga], "harga"); !salah.empty()) return salah;
  if (f[kTanda] != "+" && f[kTanda] != "-") return "tanda harus + atau -";
  return "";
}

std::string periksa_ubah_stok_ukuran_warna(std::string_view argumen) {
  return periksa_isian_ukuran_warna(pecah_argumen(argumen, kPisah));
}

}  // namespace

std::vector<PerintahGateway> perintah_stok_cabang() {
  return {{"UBAH_STOK_DI_CABANG#", false, periksa_ubah_stok, ubah_stok},
          {"UBAH_STOK_UKURAN_WARNA#", false, periksa_ubah_stok_ukuran_warna,
           [](Session& s, std::string_view argumen, const RequestContext&) {
             ubah_stok_ukuran_warna(s, pecah_argumen(argumen, kPisah));
             return std::string();
           }}};
}

std::string perintah_ubah_stok_di_cabang(const std::string& side, double qty, const std::string& barang,
                                         const std::string& cabang, char tanda) {
  const std::string argumen = side + std::string(kPisah) + teks_angka_argumen(qty) + std::string(kPisah) +
                              barang + std::string(kPisah) + cabang + std::string(kPisah) + tanda;
  if (std::string salah = periksa_ubah_stok(argumen); !salah.empty()) throw ArgumenTidakSah(salah);
  return "UBAH_STOK_DI_CABANG#" + argumen;
}

std::string perintah_ubah_stok_ukuran_warna(const std::string& side, double qty, const std::string& barang,
                                            const std::string& cabang, const std::string& ukuran,
                                            const std::string& warna, double harga, char tanda) {
  // each field checked on its own: a separator inside one names that field
  const std::string jumlah = teks_angka_argumen(qty), h = teks_angka_argumen(harga), t(1, tanda);
  const std::vector<std::string_view> f = {side, jumlah, barang, cabang, ukuran, warna, h, t};
  if (std::string salah = periksa_isian_ukuran_warna(f); !salah.empty()) throw ArgumenTidakSah(salah);
  std::string out = "UBAH_STOK_UKURAN_WARNA#";
  for (size_t i = 0; i < f.size(); ++i) out += (i ? std::string(kPisah) : "") + std::string(f[i]);
  return out;
}

}  // namespace vr::relay
