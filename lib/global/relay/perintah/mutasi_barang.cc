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
#include "global/relay/perintah/serial_dokumen.h"
#include "global/relay/perintah_gateway.h"
#include "global/relay/statement_text.h"
#include "global/sql.h"

namespace vr::relay {
namespace {

std::string sel(const std::optional<std::string>& cell) { return cell.value_or(""); }

double angka(const std::optional<std::string>& cell) { return cells::desimal(sel(cell)).value_or(0); }
// A stored quantity as a number; anything else refuses the delete, which would give nothing back.
double jumlah(const std::optional<std::string>& cell) {
  std::optional<double> d = cells::desimal(sel(cell));
  if (!d) throw SqlError(0, "Jumlah stok bukan angka: " + sel(cell));
  return *d;
}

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
  // Stock goes back from the target only with the serials the transfer took there: each still in
  // stock there, not sold or moved again since, or the transfer stays, naming where they are.
  serial_di_tempat(s,
                   {.tabel = "item_mutasi_serial",
                    .kode = kode,
                    .status = "READY STOK",
                    .lokasi = ke.lokasi,
                    .cabang = ke.cabang,
                    .lagi = "dipindah lagi oleh mutasi"},
                   "Mutasi " + kode + " tidak dapat dibatalkan: serial number dibawah ini sudah terjual atau berpindah");

  pergerakan::Perintah b;
  std::vector<pergerakan::Stok> diambil;  // what goes back leaves the target
  ResultSet baris = s.query("select kode_barang,qty*isi,stok_by_ukuran_warna,ukuran,warna,harga from itemmutasi where kode=" +
                            k + " order by kode_barang,ukuran,warna,id");
  try {
    for (const auto& r : baris.rows) {
      const pergerakan::Stok st{.barang = sel(r[0]),
                                .qty = jumlah(r[1]),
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

std::string periksa_hapus(std::string_view argumen) { return alasan_kode_tidak_sah(argumen, "Nomor mutasi"); }

}  // namespace

std::vector<PerintahGateway> perintah_mutasi_barang() {
  return {{"HAPUS_MUTASI_BARANG#", false, periksa_hapus,
           [](Session& s, std::string_view argumen, const RequestContext& ctx) {
             hapus_mutasi_barang(s, std::string(argumen), ctx);
             return std::string();
           }}};
}

std::string perintah_hapus_mutasi_barang(const std::string& kode) {
  if (std::string salah = periksa_hapus(kode); !salah.empty()) throw ArgumenTidakSah(salah);
  return "HAPUS_MUTASI_BARANG#" + kode;
}

}  // namespace vr::relay
