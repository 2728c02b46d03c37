#include "global/relay/perintah/pembelian.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/teks_angka.h"
#include "global/format_kode.h"
#include "global/global.h"
#include "global/pergerakan.h"
#include "global/relay/mysql_connection.h"
#include "global/relay/perintah/serial_dokumen.h"
#include "global/relay/perintah_gateway.h"
#include "global/sql.h"

namespace vr::relay {
namespace {

std::string sel(const std::optional<std::string>& cell) { return cell.value_or(""); }

// The side a purchase brings its stock and serials to.
constexpr const char* kLokasi = "TOKO";

// A stored figure as a number; anything else refuses the delete.
double angka(const std::optional<std::string>& cell) {
  std::optional<double> d = cells::desimal(sel(cell));
  if (!d) throw SqlError(0, "Jumlah bukan angka: " + sel(cell));
  return *d;
}

}  // namespace

void hapus_pembelian(Session& s, const std::string& kode, const RequestContext& ctx) {
  const std::string k = sql::teks(kode);
  ResultSet kepala = s.query("select kode_kas,supplier,jumlah,hutang,lunas,lokasi_cabang,stok_cabang from pembelian where kode=" +
                             k + " for update");
  if (kepala.rows.empty()) return;
  // Read as the payments stand now (a locking read): a payment another workstation stored while
  // this request waited is seen, where the request's snapshot (taken by an earlier purchase of
  // the same request) would miss it.
  if (!s.query("select 1 from itemhutang where kode_hutang=" + k + " limit 1 for update").rows.empty())
    throw SqlError(0, "Pembelian " + kode + " sudah ada pembayaran hutangnya: hapus dulu pembayarannya");
  const auto& h = kepala.rows[0];
  // The stock goes back where the save put it: a purchase saved with branch stock ('True', mode
  // "web") names its branch; one stored without the record, as the deleting mode keeps stock.
  const std::optional<std::string> cabang =
      stok_cabang_tercatat(h[6], ctx) && !sel(h[5]).empty() ? std::optional(sel(h[5])) : std::nullopt;
  // Its stock leaves the shop side it came to only with the serials it brought: each still there
  // (and at its branch), unsold and not moved since, or the purchase stays, naming where they are.
  serial_di_tempat(s,
                   {.tabel = "item_beli_serial",
                    .kode = kode,
                    .status = "READY STOK",
                    .lokasi = kLokasi,
                    .cabang = cabang,
                    .dibawa_dokumen = true,
                    .lagi = "keluar lalu masuk lagi lewat"},
                   "Pembelian " + kode + " tidak dapat dihapus: serial number dibawah ini sudah terjual atau berpindah");

  // The save gave every line's quantity in base units to the shop side: the same movements, taken,
  // in item-code order.
  pergerakan::Perintah b;
  std::vector<pergerakan::Stok> diambil;
  ResultSet baris = s.query("select kode_barang,qty_terima*isi,stok_by_ukuran_warna,ukuran,warna from itempembelian "
                            "where kode=" + k + " order by kode_barang,ukuran,warna");
  try {
    for (const auto& r : baris.rows) {
      diambil.push_back({.barang = sel(r[0]),
                         .lokasi = kLokasi,
                         .qty = angka(r[1]),
                         .per_ukuran_warna = strtobool(sel(r[2])),
                         .ukuran = sel(r[3]),
                         .warna = sel(r[4]),
                         .cabang = cabang});
      pergerakan::ambil_stok(b, diambil.back());
    }
    if (strtobool(sel(h[4])))
      pergerakan::kas_masuk(b, sel(h[0]), angka(h[2]));
    else
      pergerakan::hutang_turun(b, sel(h[1]), angka(h[3]));
  } catch (const ArgumenTidakSah& e) {  // a stored code the branch command cannot carry
    throw SqlError(0, "Pembelian " + kode + " tidak dapat dihapus: " + e.what());
  }
  jalankan_pergerakan(s, b, ctx);
  stok_cukup(s, diambil, "Pembelian " + kode + " tidak dapat dihapus");
  // The serials this purchase brought in leave the stock again: one a sale recorded before it (sold,
  // then bought back) is sold again, as that sale left it; the others go. A serial it found in
  // stock (stored before serials in stock were refused) stays.
  const std::string gabung = "serialnumber join item_beli_serial on item_beli_serial.kd_jual=" + k +
                             " and item_beli_serial.kd_barang=serialnumber.kd_barang and "
                             "item_beli_serial.nomor_seri=serialnumber.sn",
                    syarat = " where serialnumber.no_faktur=" + k + " and serialnumber.jenistrx='PEMBELIAN' and "
                             "serialnumber.status='READY STOK' and ",
                    dijual_dulu = "exists (select 1 from item_jual_serial where item_jual_serial.kd_barang="
                                  "serialnumber.kd_barang and item_jual_serial.nomor_seri=serialnumber.sn)";
  // A serial sold again names the purchase that brought it in before this one, where one did: a
  // row left naming this purchase would, once that sale goes, keep the earlier purchase from
  // taking its serial back.
  s.exec("update " + gabung + " set serialnumber.status='TERJUAL',serialnumber.lokasi=serialnumber.lokasi_before,"
         "serialnumber.no_faktur=coalesce((select x.kd_jual from item_beli_serial x where x.kd_barang="
         "serialnumber.kd_barang and x.nomor_seri=serialnumber.sn and x.kd_jual<>" + k + " order by x.id desc limit 1),"
         "serialnumber.no_faktur)" + syarat + dijual_dulu);
  s.exec("delete serialnumber from " + gabung + syarat + "not " + dijual_dulu);

  s.exec("delete from item_beli_serial where kd_jual=" + k);
  s.exec("delete from itempembelian where kode=" + k);
  s.exec("delete from pembelian where kode=" + k);
}

// ---- the entry --------------------------------------------------------------------------------------

namespace {

std::string periksa_hapus(std::string_view argumen) { return alasan_kode_tidak_sah(argumen, "Nomor faktur"); }

std::string hapus(Session& s, std::string_view argumen, const RequestContext& ctx) {
  hapus_pembelian(s, std::string(argumen), ctx);
  return "";
}

}  // namespace

std::vector<PerintahGateway> perintah_pembelian() {
  return {{"DELETE PEMBELIAN_BARANG#", false, periksa_hapus, hapus}};
}

std::string perintah_hapus_pembelian(const std::string& kode) {
  if (std::string salah = periksa_hapus(kode); !salah.empty()) throw ArgumenTidakSah(salah);
  return "DELETE PEMBELIAN_BARANG#" + kode;
}

}  // namespace vr::relay
