#include "global/relay/perintah/penjualan.h"
#include "core/extensions.h"
#include "core/teks_angka.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "global/global.h"
#include "global/pergerakan.h"
#include "global/relay/kode_baru.h"
#include "global/relay/mysql_connection.h"
#include "global/relay/perintah/serial_dokumen.h"
#include "global/relay/perintah_gateway.h"
#include "global/relay/statement_text.h"
#include "global/sql.h"

namespace vr::relay {
namespace {

std::string sel(const std::optional<std::string>& cell) { return cell.value_or(""); }

// A stored figure as a number; anything else refuses the delete.
double angka(const std::optional<std::string>& cell) {
  std::optional<double> d = cells::desimal(sel(cell));
  if (!d) throw SqlError(0, "Jumlah stok bukan angka: " + sel(cell));
  return *d;
}

void hapus_penjualan(Session& s, const std::string& kode, const RequestContext& ctx, bool ubah) {
  const std::string k = sql::teks(kode);
  ResultSet kepala = s.query("select kode_kas,pelanggan,jumlah,piutang,lokasi_cabang,jt,stok_cabang from penjualan where kode=" +
                             k + " for update");
  if (kepala.rows.empty()) return;
  // A receipt pays this sale: deleting it would leave the receipt pointing at nothing. Read as the
  // receipts stand now (a locking read), not as the request's snapshot saw them. An edit keeps the
  // sale and what it received (pergerakan::tetap_diterima).
  if (!ubah && !s.query("select 1 from itempiutang where kode_piutang=" + k + " limit 1 for update").rows.empty())
    throw SqlError(0, "Penjualan " + kode + " sudah ada penerimaan piutangnya: hapus dulu penerimaannya");
  // Its stock comes back only with the serials it sold: each still sold by this sale, not bought
  // back into stock or sold again since.
  serial_di_tempat(s,
                   {.tabel = "item_jual_serial", .kode = kode, .status = "TERJUAL", .lagi = "dijual lagi oleh"},
                   "Penjualan " + kode + (ubah ? " tidak dapat diubah" : " tidak dapat dihapus") +
                       ": serial number dibawah ini sudah masuk stok lagi");
  const auto& h = kepala.rows[0];
  // The sale gives back the stock it took where it took it: a sale saved with branch stock names
  // its branch.
  const std::optional<std::string> cabang =
      stok_cabang_tercatat(h[6], ctx) && !sel(h[4]).empty() ? std::optional(sel(h[4])) : std::nullopt;

  pergerakan::Perintah b;
  // A package line took nothing of the package item itself: its components' rows below say
  // what it took. Lines and components together in item-code order, the order every save and
  // delete takes stock rows in.
  ResultSet baris = s.query(
      "select kode_barang,qty_terima*isi,lokasistok,stok_by_ukuran_warna,ukuran,warna from itempenjualan where kode=" +
      k + " and barang_paket<>'True' union all select kode_barang,qty,lokasi,'False','','' from itempenjualan_paket "
      "where kode=" + k + " order by 1,5,6");
  // The sale's own kind of payment says where its amount went. A sale on credit (days until due)
  // put its amount on the customer's receivable, of which the open balance is still there (what
  // was received since is booked by its own receipt). A cash sale put into its cash account what
  // was paid: the whole amount, less what still waits for an online payment.
  const double jumlah = angka(h[2]), piutang = angka(h[3]);
  const bool kredit = (sel(h[5]).empty() ? 0 : angka(h[5])) != 0;
  try {
    for (const auto& r : baris.rows)
      pergerakan::beri_stok(b, {.barang = sel(r[0]),
                                .lokasi = sel(r[2]),
                                .qty = angka(r[1]),
                                .per_ukuran_warna = strtobool(sel(r[3])),
                                .ukuran = sel(r[4]),
                                .warna = sel(r[5]),
                                .cabang = cabang});
    if (kredit) {
      if (piutang != 0) pergerakan::piutang_turun(b, sel(h[1]), piutang);
    } else if (jumlah - piutang != 0) {
      pergerakan::kas_keluar(b, sel(h[0]), jumlah - piutang);
    }
  } catch (const std::invalid_argument& e) {  // a stored side that is no stock column
    throw SqlError(0, e.what());
  } catch (const ArgumenTidakSah& e) {  // a stored code the branch command cannot carry
    throw SqlError(0, "Penjualan " + kode + " tidak dapat dihapus: " + e.what());
  }
  jalankan_pergerakan(s, b, ctx);
  s.exec("update serialnumber,item_jual_serial set serialnumber.status='READY STOK',"
         "serialnumber.lokasi=if(item_jual_serial.lok_before='',serialnumber.lokasi,item_jual_serial.lok_before) "
         "where item_jual_serial.kd_jual=" + k +
         " and serialnumber.sn=item_jual_serial.nomor_seri and serialnumber.kd_barang=item_jual_serial.kd_barang");

  // A deleted sale frees the table it stands on, where it still does, whatever number the table
  // editor gave that table since. An edit keeps its table: the sale written again still stands on
  // it (a checkout frees it). The table is found as the lines above were read, and freed by its
  // key: a search of the sale's number would also lock the gap beside it, where another table
  // freed or taken meanwhile would wait for this delete. What was read is what stands: the table
  // editor renumbers a table only holding its sale's row, which this delete took first.
  if (!ubah)
    for (const auto& r : s.query("select kode from room where no_faktur=" + k).rows)
      s.exec("update room set no_faktur='',nama_pelanggan='' where kode=" + sql::teks(sel(r[0])) + " and no_faktur=" + k);
  s.exec("delete from labarugi where kode=" + k);
  s.exec("delete from itempenjualan_paket where kode=" + k);
  s.exec("delete from item_jual_serial where kd_jual=" + k);
  s.exec("delete from itempenjualan where kode=" + k);
  s.exec("delete from penjualan where kode=" + k);
}

}  // namespace

// ---- the entries -----------------------------------------------------------------------------------

namespace {

constexpr std::string_view kUbah = "#__#UBAH";

// The invoice of "<invoice>" or "<invoice>#__#UBAH", and whether it is the edit's form.
std::pair<std::string_view, bool> faktur_dan_ubah(std::string_view argumen) {
  const bool ubah = argumen.size() > kUbah.size() && argumen.substr(argumen.size() - kUbah.size()) == kUbah;
  return {ubah ? argumen.substr(0, argumen.size() - kUbah.size()) : argumen, ubah};
}

std::string periksa_hapus(std::string_view argumen) {
  return alasan_kode_tidak_sah(faktur_dan_ubah(argumen).first, "Nomor faktur");
}

std::string hapus(Session& s, std::string_view argumen, const RequestContext& ctx) {
  const auto [faktur, ubah] = faktur_dan_ubah(argumen);
  hapus_penjualan(s, std::string(faktur), ctx, ubah);
  return "";
}

std::string tanpa_argumen(std::string_view argumen) {
  return argumen.empty() ? "" : "tidak menerima isian";
}

std::string nomor_baru(Session& s, std::string_view, const RequestContext& ctx) {
  return kode_baru_transaksi_penjualan(s, ctx.operator_name, Today::local(), ctx.stasiun);
}

}  // namespace

std::vector<PerintahGateway> perintah_penjualan() {
  return {{"DELETE PENJUALAN_BARANG_ANGSUR#", false, periksa_hapus, hapus},
          {"SELECT KODE PENJUALAN BARU", true, tanpa_argumen, nomor_baru}};
}

std::string perintah_hapus_penjualan(const std::string& kode) {
  if (std::string salah = alasan_kode_tidak_sah(kode, "Nomor faktur"); !salah.empty()) throw ArgumenTidakSah(salah);
  return "DELETE PENJUALAN_BARANG_ANGSUR#" + kode;
}

std::string perintah_ubah_penjualan(const std::string& kode) { return perintah_hapus_penjualan(kode) + std::string(kUbah); }

}  // namespace vr::relay
