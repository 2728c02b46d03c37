#include "global/relay/perintah/mutasi_barang.h"
#include "core/extensions.h"
#include "core/teks_angka.h"

#include <optional>
#include <string>
#include <vector>

#include "global/format_kode.h"
#include "global/global.h"
#include "global/pergerakan.h"
#include "global/relay/mysql_connection.h"
#include "global/relay/perintah_gateway.h"
#include "global/relay/statement_text.h"
#include "global/sql.h"

namespace vr::relay {
namespace {

constexpr std::string_view kPisah = "#__#";

std::string sel(const std::optional<std::string>& cell) { return cell.value_or(""); }

double angka(const std::optional<std::string>& cell) { return cells::desimal(sel(cell)).value_or(0); }

// The transfer back by its stored rows: what its save moved from source to target goes from
// target to source, with the branches only where stock is kept per branch, as the save did.
void hapus_mutasi_barang(Session& s, const std::string& kode, const RequestContext& ctx) {
  const std::string k = sql::teks(kode);
  ResultSet kepala = s.query("select dari,ke,lokasi_cabang_dari,lokasi_cabang_ke,stok_cabang from mutasibarang where kode=" +
                             k + " for update");
  if (kepala.rows.empty()) return;
  const auto& h = kepala.rows[0];
  // The branches' stock moved only where the save moved it (mode "web"), whatever mode deletes it.
  const bool per_cabang = stok_cabang_tercatat(h[4], ctx);
  const auto cabang = [&](const std::optional<std::string>& c) {
    return per_cabang ? std::optional(sel(c)) : std::nullopt;
  };
  const pergerakan::Ujung dari{sel(h[0]), cabang(h[2])}, ke{sel(h[1]), cabang(h[3])};

  pergerakan::Perintah b;
  std::vector<pergerakan::Stok> diambil;  // what goes back leaves the target
  ResultSet baris = s.query("select kode_barang,qty*isi,stok_by_ukuran_warna,ukuran,warna,harga from itemmutasi where kode=" +
                            k + " order by kode_barang,ukuran,warna,id");
  try {
    for (const auto& r : baris.rows) {
      const pergerakan::Stok st{.barang = sel(r[0]),
                                .qty = angka(r[1]),
                                .per_ukuran_warna = strtobool(sel(r[2])),
                                .ukuran = sel(r[3]),
                                .warna = sel(r[4]),
                                .harga = angka(r[5])};
      pergerakan::pindah_stok(b, st, ke, dari);
      if (ke.cabang || pergerakan::kolom_stok(ke.lokasi) != pergerakan::kolom_stok(dari.lokasi)) {
        diambil.push_back(st);
        diambil.back().lokasi = ke.lokasi, diambil.back().cabang = ke.cabang, diambil.back().total_barang = !ke.cabang;
      }
    }
  } catch (const std::exception& e) {  // a stored side or code no movement can carry
    throw SqlError(0, "Mutasi " + kode + " tidak dapat dibatalkan: " + e.what());
  }
  jalankan_pergerakan(s, b, ctx);
  stok_cukup(s, diambil, "Mutasi " + kode + " tidak dapat dibatalkan");
  // every moved serial back to the side it was on, and to the source branch where it moved with one
  s.exec("update serialnumber,item_mutasi_serial set serialnumber.lokasi=item_mutasi_serial.lok_before" +
         (dari.cabang ? ",serialnumber.kd_cabang=" + sql::teks(*dari.cabang) : "") + " where item_mutasi_serial.kd_jual=" + k +
         " and item_mutasi_serial.lok_before<>'' and serialnumber.sn=item_mutasi_serial.nomor_seri"
         " and serialnumber.kd_barang=item_mutasi_serial.kd_barang");
  s.exec("delete from item_mutasi_serial where kd_jual=" + k);
  s.exec("delete from itemmutasi where kode=" + k);
  s.exec("delete from mutasibarang where kode=" + k);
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
  // A branch without this size and colour gets its row, at the price given or else at the price
  // the size and colour has at another branch (a transfer gives none).
  s.exec("insert into stok_per_ukuran_warna (kode_barang,ukuran,warna,toko,gudang,harga,kd_cabang) select " + barang +
         "," + ukuran + "," + warna + ",0,0,if(" + harga + "<>0," + harga +
         ",coalesce((select harga from stok_per_ukuran_warna where kode_barang=" + barang + " and ukuran=" + ukuran +
         " and warna=" + warna + " and harga<>0 order by id limit 1),0))," + sql::teks(std::string(f[kCabang])) +
         " from dual where not exists (select 1 from stok_per_ukuran_warna" + syarat + ")");
  s.exec("update stok_per_ukuran_warna set " + kolom + "=" + kolom + std::string(f[kTanda]) + "(" + qty + ")" + syarat);
}

std::string periksa_hapus(std::string_view argumen) { return alasan_kode_tidak_sah(argumen, "Nomor mutasi"); }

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

std::vector<PerintahGateway> perintah_mutasi_barang() {
  return {{"HAPUS_MUTASI_BARANG#", false, periksa_hapus,
           [](Session& s, std::string_view argumen, const RequestContext& ctx) {
             hapus_mutasi_barang(s, std::string(argumen), ctx);
             return std::string();
           }},
          {"UBAH_STOK_UKURAN_WARNA#", false, periksa_ubah_stok_ukuran_warna,
           [](Session& s, std::string_view argumen, const RequestContext&) {
             ubah_stok_ukuran_warna(s, pecah_argumen(argumen, kPisah));
             return std::string();
           }}};
}

std::string perintah_hapus_mutasi_barang(const std::string& kode) {
  if (std::string salah = periksa_hapus(kode); !salah.empty()) throw ArgumenTidakSah(salah);
  return "HAPUS_MUTASI_BARANG#" + kode;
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
