#include "global/sale_commands.h"
#include "core/extensions.h"

#include <string>
#include <vector>

#include "global/global.h"
#include "global/relay/mysql_connection.h"
#include "global/relay/statement_text.h"
#include "models/row.h"

namespace vr::relay {
namespace {

constexpr std::string_view kHapusPenjualan = "DELETE PENJUALAN_BARANG_ANGSUR#";
constexpr std::string_view kUbahStokDiCabang = "UBAH_STOK_DI_CABANG#";

std::string q(const std::string& v) { return "'" + mysql_save(v) + "'"; }

std::string sel(const std::optional<std::string>& cell) { return cell.value_or(""); }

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
  return double_to_string_english(*d);
}

std::vector<std::string> pecah(std::string_view s, std::string_view sep) {
  std::vector<std::string> out;
  for (size_t at = 0;;) {
    size_t next = s.find(sep, at);
    out.emplace_back(s.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
    if (next == std::string_view::npos) return out;
    at = next + sep.size();
  }
}

void ubah_stok_di_cabang(Session& s, const std::string& side, const std::string& qty, const std::string& barang,
                         const std::string& cabang, char tanda) {
  const std::string kolom = kolom_stok(side);
  s.exec("insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values (" + q(barang + cabang) + "," +
         q(barang) + "," + q(cabang) + ",0,0) on duplicate key update kode=kode");
  s.exec("update stok_di_cabang set " + kolom + "=" + kolom + tanda + angka_sql(qty) + " where kd_barang=" + q(barang) +
         " and kd_cabang=" + q(cabang));
}

void hapus_penjualan(Session& s, const std::string& kode, bool stok_cabang) {
  const std::string k = q(kode);
  ResultSet kepala = s.query("select kode_kas,pelanggan,jumlah,piutang,lokasi_cabang,jt from penjualan where kode=" +
                             k + " for update");
  if (kepala.rows.empty()) return;
  const auto& h = kepala.rows[0];
  // Only the web gateway keeps stock per branch; a sale saved there names its branch.
  const std::string cabang = stok_cabang ? sel(h[4]) : "";

  // A package line took nothing of the package item itself: its components' rows below say
  // what it took.
  ResultSet baris = s.query(
      "select kode_barang,qty_terima*isi,lokasistok,stok_by_ukuran_warna,ukuran,warna from itempenjualan where kode=" +
      k + " and barang_paket<>'True'");
  for (const auto& r : baris.rows) {
    const std::string barang = sel(r[0]), n = angka_sql(sel(r[1])), kolom = kolom_stok(sel(r[2]));
    s.exec("update barang set " + kolom + "=" + kolom + "+(" + n + ") where kode=" + q(barang));
    if (strtobool(sel(r[3])))
      s.exec("update stok_per_ukuran_warna set " + kolom + "=" + kolom + "+" + n + " where kode_barang=" + q(barang) +
             (cabang.empty() ? "" : " and kd_cabang=" + q(cabang)) + " and ukuran=" + q(sel(r[4])) +
             " and warna=" + q(sel(r[5])));
    if (!cabang.empty()) ubah_stok_di_cabang(s, kolom, n, barang, cabang, '+');
  }
  ResultSet paket = s.query("select kode_barang,qty,lokasi from itempenjualan_paket where kode=" + k);
  for (const auto& r : paket.rows) {
    const std::string barang = sel(r[0]), n = angka_sql(sel(r[1])), kolom = kolom_stok(sel(r[2]));
    s.exec("update barang set " + kolom + "=" + kolom + "+(" + n + ") where kode=" + q(barang));
    if (!cabang.empty()) ubah_stok_di_cabang(s, kolom, n, barang, cabang, '+');
  }
  s.exec("update serialnumber,item_jual_serial set serialnumber.status='READY STOK',"
         "serialnumber.lokasi=if(item_jual_serial.lok_before='',serialnumber.lokasi,item_jual_serial.lok_before) "
         "where item_jual_serial.kd_jual=" + k +
         " and serialnumber.sn=item_jual_serial.nomor_seri and serialnumber.kd_barang=item_jual_serial.kd_barang");

  // The sale's own kind of payment says where its amount went. A sale on credit (days until due)
  // put its amount on the customer's receivable, of which the open balance is still there (what
  // was received since is booked by its own receipt). A cash sale put into its cash account what
  // was paid: the whole amount, less what still waits for an online payment.
  const double jumlah = cells::desimal(angka_sql(sel(h[2]))).value_or(0);
  const double piutang = cells::desimal(angka_sql(sel(h[3]))).value_or(0);
  const bool kredit = cells::desimal(angka_sql(sel(h[5]).empty() ? "0" : sel(h[5]))).value_or(0) != 0;
  if (kredit) {
    if (piutang != 0)
      s.exec("update pelanggan set saldo_piutang=saldo_piutang-" + double_to_string_english(piutang) +
             " where kode=" + q(sel(h[1])));
  } else if (jumlah - piutang != 0) {
    s.exec("update kas set saldo=saldo-" + double_to_string_english(jumlah - piutang) + " where kode=" + q(sel(h[0])));
  }

  s.exec("update room set no_faktur='',nama_pelanggan='' where no_faktur=" + k);
  s.exec("delete from labarugi where kode=" + k);
  s.exec("delete from itempenjualan_paket where kode=" + k);
  s.exec("delete from item_jual_serial where kd_jual=" + k);
  s.exec("delete from itempenjualan where kode=" + k);
  s.exec("delete from penjualan where kode=" + k);
}

}  // namespace

bool jalankan_perintah_penjualan(Session& s, std::string_view statement, bool stok_cabang) {
  std::string_view head = trim(statement);
  if (upper(head.substr(0, kHapusPenjualan.size())) == kHapusPenjualan) {
    hapus_penjualan(s, std::string(head.substr(kHapusPenjualan.size())), stok_cabang);
    return true;
  }
  if (upper(head.substr(0, kUbahStokDiCabang.size())) == kUbahStokDiCabang) {
    std::vector<std::string> f = pecah(head.substr(kUbahStokDiCabang.size()), "#__#");
    if (f.size() != 5 || (f[4] != "+" && f[4] != "-"))
      throw SqlError(0, "Perintah UBAH_STOK_DI_CABANG tidak lengkap");
    ubah_stok_di_cabang(s, f[0], f[1], f[2], f[3], f[4][0]);
    return true;
  }
  return false;
}

}  // namespace vr::relay
