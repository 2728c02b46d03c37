#include "global/pergerakan.h"

#include <stdexcept>

#include "core/extensions.h"
#include "global/global.h"
#include "global/relay/perintah/mutasi_barang.h"
#include "global/relay/perintah/penjualan.h"
#include "global/sql.h"
#include "models/row.h"

namespace pergerakan {
namespace {

using sql::teks;

std::string kolom(const std::string& lokasi) {
  std::string k = kolom_stok(lokasi);
  if (k.empty()) throw std::invalid_argument("Lokasi stok tidak dikenal: " + lokasi);
  return k;
}

void ubah_stok(Perintah& b, const Stok& s, char tanda) {
  const std::string L = kolom(s.lokasi), N = sql::angka_polos(s.qty), t(1, tanda);
  // built by the commands' own builders: a code the command cannot carry is refused here
  if (s.cabang) b.tambah(vr::relay::perintah_ubah_stok_di_cabang(L, s.qty, s.barang, *s.cabang, tanda));
  if (!s.total_barang) {
    if (s.cabang && s.per_ukuran_warna)
      b.tambah(
          vr::relay::perintah_ubah_stok_ukuran_warna(L, s.qty, s.barang, *s.cabang, s.ukuran, s.warna, s.harga, tanda));
    return;
  }
  b.tambah("update barang set " + L + "=" + L + t + "(" + N + ") where kode=" + teks(s.barang));
  if (s.per_ukuran_warna)
    b.tambah("update stok_per_ukuran_warna set " + L + "=" + L + t + "(" + N + ") where kode_barang=" + teks(s.barang) +
             (s.cabang ? " and kd_cabang=" + teks(*s.cabang) : "") + " and ukuran=" + teks(s.ukuran) +
             " and warna=" + teks(s.warna));
}

void saldo(Perintah& b, const char* tabel, const char* kolom, const std::string& kode, double jumlah, char tanda) {
  b.tambah(std::string("update ") + tabel + " set " + kolom + "=" + kolom + tanda + "(" + sql::angka_polos(jumlah) +
           ") where kode=" + teks(kode));
}

void kas_dokumen(Perintah& b, const KasDokumen& d, char tanda) {
  const std::string t = d.tabel;
  b.tambah("update kas," + t + " set kas.saldo=kas.saldo" + std::string(1, tanda) + t + "." + d.kolom_jumlah +
           " where kas.kode=" + t + "." + d.kolom_kas + " and " + t + ".kode=" + teks(d.kode));
}

void saldo_dokumen(Perintah& b, const char* tabel, const SaldoDokumen& d, char tanda) {
  const std::string t = d.tabel, p = tabel;
  b.tambah("update " + p + "," + t + " set " + p + ".saldo_piutang=" + p + ".saldo_piutang" + std::string(1, tanda) +
           t + ".jumlah where " + p + ".kode=" + t + "." + d.kolom_pihak + " and " + t + ".kode=" + teks(d.kode));
}

}  // namespace

std::string kolom_stok(const std::string& lokasi) {
  const std::string l = huruf_kecil(lokasi);
  return l == "toko" || l == "gudang" ? l : "";
}

void ambil_stok(Perintah& b, const Stok& s) { ubah_stok(b, s, '-'); }
void beri_stok(Perintah& b, const Stok& s) { ubah_stok(b, s, '+'); }

void pindah_stok(Perintah& b, Stok s, const Ujung& dari, const Ujung& ke) {
  const bool cabang = dari.cabang.has_value();
  if (!cabang && kolom(dari.lokasi) == kolom(ke.lokasi)) return;
  s.total_barang = !cabang;
  s.lokasi = dari.lokasi, s.cabang = dari.cabang;
  ambil_stok(b, s);
  s.lokasi = ke.lokasi, s.cabang = ke.cabang;
  beri_stok(b, s);
}

void serial_keluar(Perintah& b, const std::string& barang, const std::string& sn, const std::string& status) {
  b.tambah("update serialnumber set status=" + teks(status) + ",lokasi_before=lokasi where sn=" + teks(sn) +
           " and kd_barang=" + teks(barang));
}

void serial_masuk(Perintah& b, const Serial& s) {
  // serials keep their side in capitals, as the serial picker shows it
  const std::string L = cells::upper(kolom(s.lokasi)),
                    syarat = " where kd_barang=" + teks(s.barang) + " and sn=" + teks(s.sn);
  b.tambah("update serialnumber set status='READY STOK',lokasi_before=lokasi,lokasi=" + teks(L) +
           ",kd_cabang=" + teks(s.cabang) + syarat);
  b.tambah(
      "insert into serialnumber (kd_barang,sn,sn_plus_kd_brg,status,lokasi_before,lokasi,no_faktur,update_terakhir,"
      "jenistrx,ukuran,warna,kd_cabang) select " +
      teks(s.barang) + "," + teks(s.sn) + "," + teks(s.sn + s.barang) + ",'READY STOK','[none]'," + teks(L) + "," +
      teks(s.no_faktur) + "," + safe_date(s.tanggal) + "," + teks(s.jenistrx) + "," + teks(s.ukuran) + "," +
      teks(s.warna) + "," + teks(s.cabang) + " from dual where not exists (select 1 from serialnumber" + syarat + ")");
}

void serial_pindah(Perintah& b, const std::string& barang, const std::string& sn, const std::string& ke,
                   const std::optional<std::string>& cabang_ke) {
  // the side before first: assignments run left to right
  b.tambah("update serialnumber set lokasi_before=lokasi,lokasi=" + teks(ke) +
           (cabang_ke ? ",kd_cabang=" + teks(*cabang_ke) : "") + " where kd_barang=" + teks(barang) +
           " and sn=" + teks(sn));
}

void kas_masuk(Perintah& b, const std::string& kode_kas, double jumlah) { saldo(b, "kas", "saldo", kode_kas, jumlah, '+'); }
void kas_keluar(Perintah& b, const std::string& kode_kas, double jumlah) {
  saldo(b, "kas", "saldo", kode_kas, jumlah, '-');
}

void kas_masuk(Perintah& b, const KasDokumen& d) { kas_dokumen(b, d, '+'); }
void kas_keluar(Perintah& b, const KasDokumen& d) { kas_dokumen(b, d, '-'); }

void piutang_naik(Perintah& b, const std::string& pelanggan, double jumlah) {
  saldo(b, "pelanggan", "saldo_piutang", pelanggan, jumlah, '+');
}
void piutang_turun(Perintah& b, const std::string& pelanggan, double jumlah) {
  saldo(b, "pelanggan", "saldo_piutang", pelanggan, jumlah, '-');
}

void hutang_naik(Perintah& b, const std::string& supplier, double jumlah) {
  saldo(b, "supplier", "saldo_piutang", supplier, jumlah, '+');
}
void hutang_turun(Perintah& b, const std::string& supplier, double jumlah) {
  saldo(b, "supplier", "saldo_piutang", supplier, jumlah, '-');
}

void piutang_naik(Perintah& b, const SaldoDokumen& d) { saldo_dokumen(b, "pelanggan", d, '+'); }
void hutang_naik(Perintah& b, const SaldoDokumen& d) { saldo_dokumen(b, "supplier", d, '+'); }

void faktur_bayar(Perintah& b, const Faktur& f, const std::string& kode, double jumlah) {
  const std::string S = f.kolom_sisa;
  b.tambah("update " + f.tabel + " set " + S + "=" + S + "-(" + sql::angka_polos(jumlah) +
           ") where kode=" + teks(kode));
  b.tambah("update " + f.tabel + " set lunas='True' where kode=" + teks(kode) + " and " + S + "<=0");
}

void faktur_cukup(Perintah& b, const Faktur& f, const ItemBayar& i) {
  // The invoices are read as they stand now: a locking read sees what a payment of another
  // workstation committed while this one waited for the row (or a delete), where a plain read
  // could see the request's older snapshot. A scalar subquery that finds two rows is an error in
  // every MySQL, whatever its sql_mode: the request stops there and is rolled back whole.
  b.tambah("select (select 1 from (select 1 union all select 2) dua where exists (select 1 from " + i.tabel_item +
           " i where i.kode=" + teks(i.kode) + " and not exists (select 1 from " + f.tabel + " f where f.kode=i." +
           i.kolom_faktur + " and f." + f.kolom_sisa + ">=0 for update)))");
}

void faktur_kembali(Perintah& b, const Faktur& f, const ItemBayar& i) {
  // summed per invoice: a join would give an invoice named twice only one of its amounts back
  const std::string S = "f." + f.kolom_sisa, dari = " from " + i.tabel_item + " where kode=" + teks(i.kode);
  b.tambah("update " + f.tabel + " f join (select " + i.kolom_faktur + " as faktur,sum(jumlah) as jumlah" + dari +
           " group by " + i.kolom_faktur + ") i on f.kode=i.faktur set " + S + "=" + S + "+i.jumlah");
  b.tambah("update " + f.tabel + " f join (select distinct " + i.kolom_faktur + " as faktur" + dari +
           ") i on f.kode=i.faktur set f.lunas='False' where " + S + ">0");
}

}  // namespace pergerakan
