/*
 * Loads customers a page at a time from a start key, and their count and page keys through a
 * separate result. `halaman` queues the page statement and then the count with the keys;
 * `baca_halaman` fills the records, fingerprints and page totals, while `baca_hitung` and
 * `baca_kunci` each read the second result. The two parts share one condition, so the count and
 * the keys describe the same list as the page. `lookup` and `baca_lookup` do the same for the
 * choice lists, paired by result name.
 */
#include "screens/datamaster/ChangeNotifier/jenis_pelanggan.h"

#include <nlohmann/json.hpp>

#include "global/global.h"
#include "global/sql.h"
#include "global/sql_columns.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"
#include "screens/datamaster/ModalRoute/tambah_pelanggan.h"

using namespace jenis_daftar;
using nlohmann::json;

namespace {

// An empty value means no filter and adds nothing. Otherwise the clause opens with its own `and`,
// so it can only follow an existing condition. The value passes through `sql::teks`, but `kolom`
// goes into the statement as it is and must be a fixed column name.
std::string filter(const char* kolom, const std::string& nilai) {
  return nilai.empty() ? "" : std::string(" and  ") + kolom + " = " + sql::teks(nilai);
}

}  // namespace

const std::map<std::string, JenisDaftar::Cari>& JenisPelanggan::peta_cari() const {
  static const std::map<std::string, Cari> peta = {{"kode", like_on("pelanggan.kode")},
                                                   {"nama", like_on("pelanggan.nama")},
                                                   {"alamat", like_on("pelanggan.alamat")},
                                                   {"telp", like_on("pelanggan.telp")},
                                                   {"email", like_on("email")}};
  return peta;
}

void JenisPelanggan::halaman(const PermintaanHalaman& p, IsiBatch& b) const {
  const auto& n = p.n;
  // The filters and the columns are named differently: the province filter compares `area` and the
  // kecamatan filter compares `rayon`. With no search and no filter, only `kode<>''` remains.
  const std::string kondisi = "pelanggan.kode<>''" + p.cari + filter("area", n.filter_provinsi) +
                              filter("kota", n.filter_kota) + filter("rayon", n.filter_kecamatan) +
                              filter("kdgrouphrg", n.filter_grouphrg);
  // Used twice in the page statement, in the inner query that picks the codes and in the outer one
  // that reads the rows. The inner query sits in a derived table because MySQL does not accept a
  // limit directly inside an `in` subquery. The order is repeated outside because `in` does not
  // keep the order of the codes.
  const std::string syarat = " from pelanggan where " + kondisi;
  // by name, customers of the same name by code: every page has its own rows
  const std::string menurut = "pelanggan.nama,pelanggan.kode", urut = " order by " + menurut;
  b.utama = {"select SQL_CALC_FOUND_ROWS " + get_select_field_pelanggan(p.n.konteks) + " from pelanggan", kondisi, "",
             menurut};
  // The page's codes come from the name index alone (which holds the code too), from the page's
  // start key once the list's keys are known, and only those rows are read whole. The count and
  // the keys are one more pass over that index, sent apart so that the page does not wait for
  // them. Counting inside the page statement made the server read and sort every matching row in
  // full.
  // last, the fingerprint the editor's save compares
  b.tambah("pelanggan", "select " + get_select_field_pelanggan(p.n.konteks) + "," +
                            sidik::ekspresi(rekam_pelanggan(p.n.konteks.skema_alamat2)) + syarat +
                            " and pelanggan.kode in (select kode from (select pelanggan.kode" + syarat +
                            p.sejak("pelanggan.nama", "pelanggan.kode") + urut + p.limit() + ") as halaman)" + urut);
  // Takes the same `kondisi` and the same name and code order as the page; if they differed, a
  // start key could point into another list. `p.rows` sets the page size the keys are made for.
  tambah_hitung_kunci(b, "kunci_pelanggan", "jumlah_pelanggan", "pelanggan.nama", "pelanggan.kode", "pelanggan",
                      kondisi, p.rows);
}

// The customer locations leave out empty ones, and the price groups leave out negative codes. Each
// result name here is read back in `baca_lookup`.
void JenisPelanggan::lookup(IsiBatch& b, const Konteks&) const {
  b.tambah("lokasi", "select nama,lokasi from pelanggan where lokasi <> ''");
  b.tambah("area", "select kode from area order by kode");
  b.tambah("instansi", "select kode from instansi order by kode");
  b.tambah("grouphrgpelanggan", "select kode,nama from grouphrgpelanggan where kode>=0 order by kode");
  b.tambah("data_provinsi", "select " + get_select_field_provinsi() + " from data_provinsi order by nama");
  b.tambah("data_kota", "select " + get_select_field_kota() + " from data_kota order by nama");
  b.tambah("data_kecamatan", "select " + get_select_field_kecamatan() + " from data_kecamatan order by nama");
  b.tambah("sales", "select kode,nama,alamat,telp from sales order by nama");
}

long long JenisPelanggan::baca_halaman(const json& r, const MasterDataChangeNotifier& n) {
  list = baca_daftar<Pelanggan>(r, "pelanggan", [&](const json& row) {
    Pelanggan p = Pelanggan::fromList(row, n.data_inputed);
    (*peta_sidik)[p.kode] = sidik::sel_terakhir(row);
    return p;
  });
  // the totals of the page, summed over its rows
  total_piutang_pelanggan = total_tabungan_pelanggan = 0;
  // These sums cover the loaded page only: two customers owing 100 and 50 give 150, however many
  // more match.
  for (const auto& c : *list) {
    total_piutang_pelanggan += c.saldo_piutang;
    total_tabungan_pelanggan += c.saldo_tabungan;
  }
  // Zero does not mean an empty list: this reply carries no count, which `baca_hitung` delivers.
  return 0;
}

// Passes no key vector, so only the count is taken from the result.
long long JenisPelanggan::baca_hitung(const json& r) {
  return baca_hitung_kunci(r, "kunci_pelanggan", "jumlah_pelanggan", 1);
}

// Reads the same result as `baca_hitung`, this time for the keys, and drops the count. `rows`
// should be the page size that `halaman` queued the keys with.
std::vector<KunciHalaman> JenisPelanggan::baca_kunci(const json& r, int rows) {
  std::vector<KunciHalaman> kunci;
  baca_hitung_kunci(r, "kunci_pelanggan", "jumlah_pelanggan", rows, &kunci);
  return kunci;
}

void JenisPelanggan::baca_lookup(const json& r, const Konteks&) {
  list_lokasi = baca<Lokasi>(r, "lokasi");
  // `area` and `instansi` select a single code column, hence `baca_kode` in place of a record
  // reader.
  list_area = baca_kode(r, "area");
  list_instansi = baca_kode(r, "instansi");
  list_grouphrgpelanggan = baca<Grouphrgpelanggan>(r, "grouphrgpelanggan");
  list_provinsi = baca<Provinsi>(r, "data_provinsi");
  list_kota = baca<Kota>(r, "data_kota");
  list_kecamatan = baca<Kecamatan>(r, "data_kecamatan");
  list_sales = baca<Sales>(r, "sales");
}

const std::vector<KolomJenis>& JenisPelanggan::kolom() const {
  constexpr Rata L = Rata::kiri, R = Rata::kanan;
  static const std::vector<KolomJenis> k = {
      {"nama", "Nama\r\nPelanggan", L, 120},     {"kode", "Kode\r\nPelanggan", L, 125},
      {"saldo_piutang", "Saldo\r\nPiutang", R, 120}, {"alamat", "Alamat", L, 120},
      {"email", "Email", L, 100},                {"telp", "No. Telp", L, 110},
      {"max_piutang", "Max\r\nPiutang", R, 120}, {"saldo_tabungan", "Saldo\r\nTabungan", R, 120},
      {"point", "Point", R, 100},                {"area", "Area", L, 90},
      {"kota", "Kota", L, 90},                   {"rayon", "Rayon", L, 90},
      {"instansi", "Instansi", L, 120},          {"pekerjaan", "Pekerjaan", L, 120},
      {"nonpwp", "No. NPWP", L, 200},            {"pelanggan_kena_pajak", "Kena Pajak", L, 200},
      {"nama_sales", "Sales", L, 200},           {"nama_toko", "Nama Toko", L, 200},
  };
  return k;
}

// Cells follow the names and order of `kolom()`. Area, kota and rayon show the names held in the
// record (`nama_area`, `nama_kota`, `nama_rayon`), and the row takes over the record's `selected`
// state.
BarisGrid JenisPelanggan::baris(const Pelanggan& r) const {
  using namespace sel_grid;
  return {{
              teks("nama", r.nama),
              teks("kode", r.kode),
              angka("saldo_piutang", r.saldo_piutang),
              teks("alamat", r.alamat),
              teks("email", r.email),
              teks("telp", r.telp),
              angka_kiri("max_piutang", r.max_piutang),
              angka("saldo_tabungan", r.saldo_tabungan),
              angka_kiri("point", r.point),
              teks("area", r.nama_area),
              teks("kota", r.nama_kota),
              teks("rayon", r.nama_rayon),
              teks("instansi", r.instansi),
              teks("pekerjaan", r.pekerjaan),
              teks("nonpwp", r.nonpwp),
              teks("pelanggan_kena_pajak", r.pelanggan_kena_pajak ? "true" : "false"),
              teks("nama_sales", r.nama_sales),
              teks("nama_toko", r.nama_toko),
          },
          r.selected};
}
