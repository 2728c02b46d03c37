/*
 * Builds the SQL that sets each cost type's monthly budget beside its spending in the current and
 * previous month, then turns the reply into list rows, totals and grid cells. The request carries
 * a page query and a totals query over the same search. The reader picks its values by cell
 * position, so the select lists and the reading code have to change together.
 */
#include "screens/datamaster/ChangeNotifier/jenis_biaya.h"

#include <nlohmann/json.hpp>

#include "global/angka_toko.h"
#include "global/global.h"
#include "screens/datamaster/ModalRoute/tambah_biaya.h"

using namespace jenis_daftar;
using nlohmann::json;

namespace {

// The first day of the month before `now`; December of the year before in January.
std::tm bulan_sebelumnya(std::tm now) {
  // The day goes to 1 because a day such as 31 March has no counterpart in the month before.
  // Months count from 0: January 2025 (tm_mon 0, tm_year 125) becomes 11 and 124.
  now.tm_mday = 1;
  if (now.tm_mon == 0) {
    now.tm_mon = 11;
    now.tm_year -= 1;
  } else {
    now.tm_mon -= 1;
  }
  return now;
}

}  // namespace

const std::map<std::string, JenisDaftar::Cari>& JenisBiaya::peta_cari() const {
  // The columns carry their table name because the search text lands inside the join with
  // pengeluaran.
  static const std::map<std::string, Cari> peta = {{"kode", like_on("biaya.kode")}, {"nama", like_on("biaya.nama")}};
  return peta;
}

void JenisBiaya::halaman(const PermintaanHalaman& p, IsiBatch& b) const {
  const std::tm lalu = bulan_sebelumnya(p.now);
  // the month's expenses as the dashboard and the expense report count them (angka_toko.h)
  auto gabung = [&](const std::tm& bulan) {
    // Month and year stand in the join condition, not in the where, so a cost type without
    // expenses that month keeps its row.
    return " from biaya left join pengeluaran on extract(month from tanggal)='" + bulan_sekarang(bulan) +
           "' and extract(year from tanggal)='" + tahun_sekarang(bulan) +
           "' and pengeluaran.kd_biaya = biaya.kode and " + angka_toko::pengeluaran("pengeluaran") +
           " where biaya.kode<>''" + p.cari + " group by kode";
  };
  // the note is read in every mode: the editor writes it back with every save
  // with the fingerprint the editor's save compares, last on the page's rows
  const std::string kolom_sidik = ",max(" + sidik::ekspresi(rekam_biaya()) + ") as sidik";
  const std::string a = "select biaya.kode,biaya.nama,COALESCE(biaya.saldo) as saldo,sum(pengeluaran.jumlah) as "
                        "realisasi,0 as realisasi_bulan_lalu,biaya.keterangan" +
                        kolom_sidik + gabung(p.now);
  const std::string c = "select biaya.kode,biaya.nama,COALESCE(biaya.saldo) as saldo, 0 as "
                        "realisasi,sum(pengeluaran.jumlah) as realisasi_bulan_lalu,biaya.keterangan" +
                        kolom_sidik + gabung(lalu);
  // Each cost type comes once from each half. With budget 500, spending 300 now and 200 last
  // month, the rows (500,300,0) and (500,0,200) add up to 300 and 200, while saldo stays unsummed,
  // or the budget would double. The constant 0 also turns the NULL sum of a month without expenses
  // into 0.
  const std::string dari = " from  (" + a + " UNION ALL " + c + ") as vir";
  const std::string kolom = "kode,nama,saldo, sum(realisasi) as realisasi, sum(realisasi_bulan_lalu) as "
                            "realisasi_bulan_lalu,keterangan";
  b.utama = {"select SQL_CALC_FOUND_ROWS " + kolom + dari, "", "vir.kode", "vir.nama"};
  sql::Select halaman = b.utama;
  // Only this copy gets the fingerprint; the totals query keeps the plain select.
  halaman.pilih = "select SQL_CALC_FOUND_ROWS " + kolom + ",max(sidik)" + dari;
  b.tambah("biaya", halaman.teks() + p.limit());
  // No limit here, so the totals span every page.
  b.tambah("tabelsum", sql_sum("sum(saldo),sum(realisasi),sum(realisasi_bulan_lalu)", b.utama.teks(), "vir_penjualan"));
}

long long JenisBiaya::baca_halaman(const json& r, const MasterDataChangeNotifier&) {
  list = baca_daftar<Biaya>(r, "biaya", [&](const json& row) {
    Biaya b = Biaya::fromList(row);
    (*peta_sidik)[b.kode] = sidik::sel_terakhir(row);
    return b;
  });
  const long long total = count_of(r, "biaya");
  // Indexes 0 to 2 follow the order of the sums in the "tabelsum" query; without a row each total
  // is 0.
  total_anggaran_biaya = sum_cell(r, 0);
  total_realisasi_bulan_ini = sum_cell(r, 1);
  total_realisasi_bulan_lalu = sum_cell(r, 2);
  return total;
}

const std::vector<KolomJenis>& JenisBiaya::kolom() const {
  constexpr Rata L = Rata::kiri, R = Rata::kanan;
  static const std::vector<KolomJenis> k = {
      {"nama", "Nama Biaya", L, 200},
      {"kode", "Kode Biaya", L, 150},
      {"saldo", "Anggaran\r\nPerbulan", R, 120},
      {"saldo_bulan_lalu", "Realisasi\r\nBulan Lalu", R, 150},
      {"saldo_bulan_ini", "Realisasi\r\nBulan Ini", R, 150},
      {"keterangan", "Keterangan", L, 800},
  };
  return k;
}

BarisGrid JenisBiaya::baris(const Biaya& r) const {
  using namespace sel_grid;
  // Cells stand in the order of kolom() and use the same names.
  return {{
              bendera(teks("nama", r.nama)),
              bendera(teks("kode", r.kode)),
              angka("saldo", r.saldo),
              cincin("saldo_bulan_lalu", r.realisasi_bulan_lalu, r.persen_realisasi_bulan_lalu),
              cincin("saldo_bulan_ini", r.realisasi, r.persen_realisasi),
              bendera(teks("keterangan", r.keterangan)),
          },
          false};
}
