#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"

#include <cstdio>
#include <ctime>
#include <map>
#include <stdexcept>
#include <tuple>
#include <utility>

#include <nlohmann/json.hpp>

#include "global/config.h"
#include "global/global.h"
#include "global/server.h"
#include "global/sql_columns.h"
#include "models/row.h"

using nlohmann::json;

namespace {

std::tm sekarang() {
  std::time_t t = std::time(nullptr);
  std::tm now{};
  localtime_r(&t, &now);
  return now;
}

std::string tanggal(const std::tm& t) { return tanggal_sekarang(t); }

// The first day of the month before `now`; December of the year before in January.
std::tm bulan_sebelumnya(std::tm now) {
  now.tm_mday = 1;
  if (now.tm_mon == 0) {
    now.tm_mon = 11;
    now.tm_year -= 1;
  } else {
    now.tm_mon -= 1;
  }
  return now;
}

void kirim_query(const std::string& envelope, ServerReply done) {
  sendtoServer(envelope, false, std::move(done));
}

bool mode_web() { return jenisserver == "web"; }

// Text of the mode-dependent column: the column itself in mode web, else an
// empty placeholder of the same name.
std::string kolom_web(const std::string& kolom) { return mode_web() ? kolom : "'' as " + kolom; }

std::string tanpa_found_rows(std::string sql) {
  static const std::string calc = " SQL_CALC_FOUND_ROWS";
  for (auto at = sql.find(calc); at != std::string::npos; at = sql.find(calc, at)) sql.erase(at, calc.size());
  return sql;
}

std::string like(const std::string& kolom, const std::string& teks) {
  return " and " + kolom + " like '%" + mysql_save(teks) + "%'";
}

// The search clause of a kind: search column -> clause for the text.
using PetaCari = std::map<std::string, std::function<std::string(const std::string&)>>;

std::function<std::string(const std::string&)> like_on(std::string kolom) {
  return [kolom = std::move(kolom)](const std::string& t) { return like(kolom, t); };
}

const PetaCari& peta_cari(const std::string& jenis) {
  static const std::map<std::string, PetaCari> peta = {
      {"pelanggan",
       {{"kode", like_on("pelanggan.kode")},
        {"nama", like_on("pelanggan.nama")},
        {"alamat", like_on("pelanggan.alamat")},
        {"telp", like_on("pelanggan.telp")},
        {"email", like_on("email")}}},
      {"supplier",
       {{"kode", like_on("kode")},
        {"nama", like_on("nama")},
        {"alamat", like_on("alamat")},
        {"telp", like_on("telp")},
        {"email", like_on("email")}}},
      {"kas", {{"kode", like_on("kode")}, {"nama", like_on("nama")}}},
      {"biaya", {{"kode", like_on("biaya.kode")}, {"nama", like_on("biaya.nama")}}},
      {"penjualan",
       {{"nama", like_on("nama_pelanggan")},
        {"nama_pelanggan", like_on("nama_pelanggan")},
        {"tanggal", like_on("tanggal")},
        {"alamat_pelanggan", like_on("alamat_pelanggan")},
        {"keterangan", like_on("keterangan")}}},
      {"pembelian",
       {{"nama",
         [](const std::string& t) {
           const std::string s = mysql_save(t);
           return " and ((supplier.nama like '%" + s + "%')or(supplier.kode like '%" + s +
                  "%')or(pembelian.keterangan like '%" + s + "%'))";
         }},
        {"tanggal", like_on("tanggal")},
        {"keterangan", like_on("keterangan")},
        {"nama_supplier", like_on("supplier.nama")},
        {"alamat_supplier", like_on("supplier.alamat")}}},
      {"hutang", {{"kode", like_on("ket")}, {"supplier", like_on("supplier")}}},
      {"piutang", {{"kode", like_on("ket")}, {"supplier", like_on("pelanggan")}}},
      {"pemasukan",
       {{"kode", like_on("kode")}, {"kode_pelanggan", like_on("kode_pelanggan")},
        {"nama_pelanggan", like_on("nama_pelanggan")}}},
      {"pengeluaran",
       {{"kode", like_on("kode")},
        {"kd_biaya", [](const std::string& t) { return " and kd_biaya = '" + mysql_save(t) + "'"; }}}},
      {"mutasikas", {{"kode", like_on("kode")}}},
      {"mutasibarang", {{"kode", like_on("kode")}}},
  };
  static const PetaCari kosong;
  auto it = peta.find(jenis);
  return it == peta.end() ? kosong : it->second;
}

// ---- shared lookup statements ----------------------------------------------

std::string sql_cabang() { return "select " + get_select_field_cabang() + " from cabang order by kode"; }
std::string sql_kas() { return "select " + get_select_field_kas() + " from kas order by nama"; }
std::string sql_supplier() {
  return "select SQL_CALC_FOUND_ROWS " + get_select_field_supplier() + " from supplier where kode<>'' ";
}
// The customer joins; the receipt and income lists write the salesperson's join without blanks.
std::string dari_pelanggan(bool sales_rapat = false) {
  std::string join = sql_join_pelanggan();
  static const std::string renggang = "sales.kode = pelanggan.sales";
  if (const auto at = join.find(renggang); sales_rapat && at != std::string::npos)
    join.replace(at, renggang.size(), "sales.kode=pelanggan.sales");
  return " from pelanggan" + join + " where pelanggan.kode<>'' ";
}
std::string sql_pelanggan_lookup(bool found_rows, bool sales_rapat = false) {
  return std::string(found_rows ? "select SQL_CALC_FOUND_ROWS " : "select ") + get_select_field_pelanggan() +
         dari_pelanggan(sales_rapat);
}
std::string sql_sum(const std::string& ekspresi, const std::string& sumber, const std::string& alias) {
  return "select " + ekspresi + " from (" + tanpa_found_rows(sumber) + ") as " + alias;
}

// ---- reading a reply ---------------------------------------------------------

const json& anggota(const json& reply, const char* nama) {
  auto it = reply.find(nama);
  if (it == reply.end() || !it->is_object()) throw std::runtime_error(std::string("Data '") + nama + "' tidak ada");
  return *it;
}

const json& rows_of(const json& reply, const char* nama) {
  const json& m = anggota(reply, nama);
  auto it = m.find("data");
  if (it == m.end() || !it->is_array()) throw std::runtime_error(std::string("Data '") + nama + "' tidak ada");
  return *it;
}

long long count_of(const json& reply, const char* nama) {
  const json& m = anggota(reply, nama);
  auto it = m.find("recordsTotal");
  if (it == m.end() || !it->is_number_integer())
    throw std::runtime_error(std::string("recordsTotal '") + nama + "' bukan bilangan bulat");
  return it->get<long long>();
}

// Cell i of the first totals row as a number, in the server's number format
// (the one the login's probe found); NULL, a missing row and a non-number read
// as 0.
double sum_cell(const json& reply, std::size_t i) {
  const json& rows = rows_of(reply, "tabelsum");
  return rows.empty() ? 0 : string_formatted_to_double(cells::cell(rows[0], i));
}

template <class T, class F>
Daftar<T> baca_daftar(const json& reply, const char* nama, F from) {
  auto out = daftar_baru<T>();
  const json& rows = rows_of(reply, nama);
  out->reserve(rows.size());
  for (const auto& row : rows) out->push_back(from(row));
  return out;
}

template <class T>
std::vector<T> baca(const json& reply, const char* nama) {
  return std::move(*baca_daftar<T>(reply, nama, [](const json& r) { return T::fromList(r); }));
}

std::vector<std::string> baca_kode(const json& reply, const char* nama) {
  std::vector<std::string> out;
  for (const auto& row : rows_of(reply, nama)) out.push_back(cells::text(row, 0));
  return out;
}

}  // namespace

// What a load searched and filtered on; a change starts the list again at page 1.
struct MasterDataChangeNotifier::Muatan {
  std::string keycari_by, keycari, provinsi, kota, kecamatan, grouphrg, jenis_transaksi, status_lunas,
      pelanggan_supplier, mulai, akhir;
  bool operator==(const Muatan& o) const {
    return std::tie(keycari_by, keycari, provinsi, kota, kecamatan, grouphrg, jenis_transaksi, status_lunas,
                    pelanggan_supplier, mulai, akhir) ==
           std::tie(o.keycari_by, o.keycari, o.provinsi, o.kota, o.kecamatan, o.grouphrg, o.jenis_transaksi,
                    o.status_lunas, o.pelanggan_supplier, o.mulai, o.akhir);
  }
};

MasterDataChangeNotifier::MasterDataChangeNotifier(const std::string& jenis, MasterDataOpsi opsi)
    : MasterDataChangeNotifier(jenis, std::move(opsi), nullptr, nullptr) {}

MasterDataChangeNotifier::MasterDataChangeNotifier(const std::string& jenis, MasterDataOpsi opsi, Sender sender,
                                                   Jam jam)
    : jenis_data(jenis), sender_(sender ? std::move(sender) : Sender(kirim_query)), jam_(jam ? std::move(jam) : Jam(sekarang)) {
  const std::tm now = jam_();
  tgl_mulai = opsi.tgl_mulai.value_or(now);
  tgl_akhir = opsi.tgl_akhir.value_or(now);
  status_lunas = std::move(opsi.status_lunas);
  pelanggan_supplier = std::move(opsi.pelanggan_supplier);
  data_inputed = std::move(opsi.data_inputed);
  columnWidths = init_columnWidths();
  _pelangganDataSource = std::make_shared<PelangganDataSource>(daftar_baru<Pelanggan>());
  _supplierDataSource = std::make_shared<SupplierDataSource>(daftar_baru<Supplier>());
  _kasDataSource = std::make_shared<KasDataSource>(daftar_baru<Kas>());
  _biayaDataSource = std::make_shared<BiayaDataSource>(daftar_baru<Biaya>());
  if (opsi.reload_data) generateEmployeeList(keycari_by, halaman, per_halaman);
}

MasterDataChangeNotifier::~MasterDataChangeNotifier() = default;

// ---- setters ------------------------------------------------------------------

void MasterDataChangeNotifier::set_isLoading(bool v) {
  _isLoading = v;
  notifyListeners();
}

void MasterDataChangeNotifier::set_keycari_by(const std::string& v) {
  keycari_by = v;
  notifyListeners();
}

void MasterDataChangeNotifier::set_penjualan_selected(std::optional<Penjualan> v) {
  penjualan_selected = std::move(v);
  notifyListeners();
}

// ---- loading --------------------------------------------------------------------

void MasterDataChangeNotifier::bukadata(int page) {
  _isLoading = true;
  notifyListeners();
  mulai_muat(page);
}

void MasterDataChangeNotifier::bukadata_transaksi(int page, const std::string& jenis, const std::tm& mulai,
                                                  const std::tm& akhir) {
  jenis_transaksi = jenis;
  tgl_mulai = mulai;
  tgl_akhir = akhir;
  _isLoading = true;
  notifyListeners();
  mulai_muat(page);
}

std::shared_ptr<MasterDataChangeNotifier::Muatan> MasterDataChangeNotifier::muatan(const std::string& cari_by) const {
  // Without a search text the search column changes nothing.
  return std::make_shared<Muatan>(Muatan{keycari.empty() ? "" : cari_by, keycari, filter_provinsi, filter_kota,
                                         filter_kecamatan, filter_grouphrg, jenis_transaksi, status_lunas,
                                         pelanggan_supplier, tanggal(tgl_mulai), tanggal(tgl_akhir)});
}

void MasterDataChangeNotifier::mulai_muat(int page) {
  if (page != -1) halaman = page;
  if (terakhir_ && !(*terakhir_ == *muatan(keycari_by))) halaman = 1;
  generateEmployeeList(keycari_by, halaman, per_halaman);
}

void MasterDataChangeNotifier::generateEmployeeList(const std::string& cari_by, int page, int rows_per_page,
                                                    Selesai done) {
  terakhir_ = muatan(cari_by);
  const unsigned long long urutan = ++urutan_;
  const BatchList batch = buat_batch(cari_by, page, rows_per_page);
  std::printf("%s\n%s\n", batch.perintah.c_str(), batch.tabel.c_str());
  std::fflush(stdout);

  std::weak_ptr<bool> alive = alive_;
  sender_(query_envelope(batch.perintah, batch.tabel),
          [this, alive, urutan, done = std::move(done)](const Reply& reply) {
            if (alive.expired() || urutan != urutan_) return;  // dropped, or overtaken by a newer load
            std::printf("%s\n", reply.text.c_str());
            std::fflush(stdout);
            std::string hasil;
            try {
              if (!reply.ok) throw std::runtime_error(reply.text.empty() ? "Jawaban server kosong" : reply.message());
              json j;
              try {
                j = json::parse(reply.text);
              } catch (const json::parse_error&) {
                throw std::runtime_error(reply.text);  // cut short on the way
              }
              hasil = proses_json(j);
              if (hasil == "OK") sumber_baru();
            } catch (const std::exception& e) {
              hasil = e.what();
            }
            selesai_muat(hasil);
            if (done) done(hasil);
          });
}

void MasterDataChangeNotifier::selesai_muat(const std::string& hasil) {
  if (hasil == "OK") {
    ada_error = false;
    _isLoading = false;
    notifyListeners();
    return;
  }
  ada_error = true;
  pesan_error = hasil;
  datasource_kosong(jenis_data);
  set_isLoading(false);
  notifyListeners();
}

void MasterDataChangeNotifier::sumber_baru() {
  if (jenis_data == "pelanggan") _pelangganDataSource = std::make_shared<PelangganDataSource>(list_pelanggan);
  if (jenis_data == "supplier") _supplierDataSource = std::make_shared<SupplierDataSource>(list_supplier);
  if (jenis_data == "kas") _kasDataSource = std::make_shared<KasDataSource>(list_kas);
  if (jenis_data == "biaya") _biayaDataSource = std::make_shared<BiayaDataSource>(list_biaya);
}

void MasterDataChangeNotifier::datasource_kosong(const std::string& jenis) {
  if (jenis == "pelanggan") _pelangganDataSource = std::make_shared<PelangganDataSource>(daftar_baru<Pelanggan>());
  if (jenis == "supplier") _supplierDataSource = std::make_shared<SupplierDataSource>(daftar_baru<Supplier>());
  if (jenis == "kas") _kasDataSource = std::make_shared<KasDataSource>(daftar_baru<Kas>());
  if (jenis == "biaya") _biayaDataSource = std::make_shared<BiayaDataSource>(daftar_baru<Biaya>());
}

// ---- the batch ----------------------------------------------------------------------

BatchList MasterDataChangeNotifier::buat_batch(const std::string& cari_by, int page, int rows_per_page) {
  const PetaCari& peta = peta_cari(jenis_data);
  std::string cari;
  if (!keycari.empty())
    if (auto it = peta.find(cari_by); it != peta.end()) cari = it->second(keycari);

  std::string tanggal_batas;
  if (const auto d = tanggal(tgl_mulai); d != "1899-01-01") tanggal_batas += " and tanggal >= '" + d + "'";
  if (const auto d = tanggal(tgl_akhir); d != "1899-01-01") tanggal_batas += " and tanggal <= '" + d + "'";

  auto cabang = [](const std::string& klausa = " and lokasi_cabang = '") -> std::string {
    if (!mode_web() || kode_cabang.empty() || cells::upper(kode_cabang) == "SEMUA") return "";
    return klausa + mysql_save(kode_cabang) + "'";
  };
  const std::string urut_dokumen = " order by tanggal DESC,kode DESC";
  auto set_utama = [&](const std::string& sql) {
    sql_utama = sql;
    sql_utama_plus_limit = sql + " limit " + std::to_string(static_cast<long long>(page - 1) * rows_per_page) +
                           "," + std::to_string(rows_per_page);
  };
  auto filter = [](const char* kolom, const std::string& nilai) -> std::string {
    return nilai.empty() ? "" : std::string(" and  ") + kolom + " = '" + mysql_save(nilai) + "'";
  };

  std::vector<std::pair<std::string, std::string>> st;  // result name, statement
  const std::string& k = jenis_data;
  if (k == "pelanggan") {
    set_utama("select SQL_CALC_FOUND_ROWS " + get_select_field_pelanggan() + dari_pelanggan() + cari +
              filter("area", filter_provinsi) + filter("kota", filter_kota) + filter("rayon", filter_kecamatan) +
              filter("kdgrouphrg", filter_grouphrg) + " order by pelanggan.nama");
    st = {{"pelanggan", sql_utama_plus_limit},
          {"lokasi", "select nama,lokasi from pelanggan where lokasi is not null or lokasi != ''"},
          {"area", "select kode from area order by kode"},
          {"instansi", "select kode from instansi order by kode"},
          {"tabelsum", sql_sum("sum(saldo_piutang),sum(saldo_tabungan)", sql_utama_plus_limit, "vir_pelanggan")},
          {"grouphrgpelanggan", "select kode,nama from grouphrgpelanggan where kode>=0 order by kode"},
          {"data_provinsi", "select " + get_select_field_provinsi() + " from data_provinsi order by nama"},
          {"data_kota", "select " + get_select_field_kota() + " from data_kota order by nama"},
          {"data_kecamatan", "select " + get_select_field_kecamatan() + " from data_kecamatan order by nama"},
          {"sales", "select kode,nama,alamat,telp from sales order by nama"}};
  } else if (k == "supplier") {
    set_utama("select SQL_CALC_FOUND_ROWS " + get_select_field_supplier() + " from supplier where kode<>'' " + cari +
              " order by nama");
    st = {{"supplier", sql_utama_plus_limit},
          {"tabelsum", sql_sum("sum(saldo_piutang),sum(saldo_deposit)", sql_utama_plus_limit, "vir_supplier")}};
  } else if (k == "kas") {
    set_utama("select SQL_CALC_FOUND_ROWS " + get_select_field_kas() + " from kas where kode<>'' " + cari +
              " order by nama");
    st = {{"kas", sql_utama_plus_limit}, {"tabelsum", sql_sum("sum(saldo)", sql_utama_plus_limit, "vir_kas")}};
  } else if (k == "biaya") {
    const std::tm now = jam_();
    const std::tm lalu = bulan_sebelumnya(now);
    auto gabung = [&](const std::tm& bulan) {
      return " from biaya left join pengeluaran on extract(month from tanggal)='" + bulan_sekarang(bulan) +
             "' and extract(year from tanggal)='" + tahun_sekarang(bulan) +
             "' and pengeluaran.kd_biaya = biaya.kode where biaya.kode<>''" + cari + " group by kode";
    };
    const std::string a = "select biaya.kode,biaya.nama,COALESCE(biaya.saldo) as saldo,sum(pengeluaran.jumlah) as "
                          "realisasi" +
                          std::string(mode_web() ? ",0 as realisasi_bulan_lalu,biaya.keterangan"
                                                 : ",0 as realisasi_bulan_lalu,'' as keterangan") +
                          gabung(now);
    const std::string b = "select biaya.kode,biaya.nama,COALESCE(biaya.saldo) as saldo, 0 as "
                          "realisasi,sum(pengeluaran.jumlah) as realisasi_bulan_lalu" +
                          std::string(mode_web() ? ",biaya.keterangan" : ",'' as keterangan") + gabung(lalu);
    set_utama("select SQL_CALC_FOUND_ROWS kode,nama,saldo, sum(realisasi) as realisasi, sum(realisasi_bulan_lalu) as "
              "realisasi_bulan_lalu,keterangan from  (" +
              a + " UNION ALL " + b + ") as vir group by vir.kode order by vir.nama");
    st = {{"biaya", sql_utama_plus_limit},
          {"tabelsum",
           sql_sum("sum(saldo),sum(realisasi),sum(realisasi_bulan_lalu)", sql_utama, "vir_penjualan")}};
  } else if (k == "penjualan") {
    std::string q = get_select_query_penjualan() + " where penjualan.kode<>'' " + cari;
    if (!jenis_transaksi.empty() && jenis_transaksi != "SEMUA PENJUALAN")
      q += " and jenis ='" + mysql_save(jenis_transaksi) + "'";
    if (!status_lunas.empty()) q += " and piutang > 0 ";
    if (!pelanggan_supplier.empty()) q += " and pelanggan='" + mysql_save(pelanggan_supplier) + "'";
    q += tanggal_batas + cabang(" and penjualan.lokasi_cabang = '");
    set_utama(q + urut_dokumen);
    st = {{"penjualan", sql_utama_plus_limit},
          {"tabelsum", sql_sum("sum(jumlah),sum(jumlah-piutang),sum(piutang)", q, "vir_penjualan")},
          {"grouphrgpelanggan", "select kode,nama from grouphrgpelanggan order by kode"},
          {"data_provinsi", "select kode,nama from data_provinsi order by nama"},
          {"data_kota", "select kode,nama,kode_pos,kode_provinsi,nama_provinsi from data_kota order by nama"},
          {"data_kecamatan", "select kode,nama,kode_kabupaten,kode_provinsi from data_kecamatan order by nama"},
          {"cabang", sql_cabang()},
          {"pelanggan", sql_pelanggan_lookup(true)}};
    if (mode_web()) st.push_back({"room", "select " + get_select_field_room() + " from room"});
  } else if (k == "pembelian") {
    std::string q =
        "select SQL_CALC_FOUND_ROWS pembelian.kode,DATE_FORMAT(tanggal,'%Y-%m-%d'),DATE_FORMAT(DATE_ADD(tanggal,"
        "INTERVAL jt DAY),'%Y-%m-%d'),supplier,kode_kas,keterangan,COALESCE(diskon) as diskon,COALESCE(tax) as "
        "tax,COALESCE(jumlah) as jumlah,operator,COALESCE(jt) as jt,lunas,visa,nomor_visa,nama_visa,hutang,po,"
        "receive,jasakirim,COALESCE(biayakirim) as biayakirim,lokasistok," +
        kolom_web("lokasi_cabang") +
        ",supplier.nama as nama_supplier,jumlah-hutang as bayar from pembelian left join supplier on "
        "supplier.kode=pembelian.supplier where pembelian.kode<>'' " +
        cari;
    if (!status_lunas.empty()) q += " and hutang > 0";
    if (!pelanggan_supplier.empty()) q += " and supplier='" + mysql_save(pelanggan_supplier) + "'";
    if (!jenis_transaksi.empty() && jenis_transaksi != "SEMUA PEMBELIAN")
      q += " and jenis ='" + mysql_save(jenis_transaksi) + "'";
    set_utama(q + tanggal_batas + cabang() + urut_dokumen);
    st = {{"pembelian", sql_utama_plus_limit},
          {"tabelsum", sql_sum("sum(jumlah),sum(jumlah-hutang),sum(hutang)", sql_utama, "vir_penjualan")},
          {"supplier", sql_supplier()},
          {"cabang", sql_cabang()}};
  } else if (k == "hutang" || k == "piutang") {
    const bool h = k == "hutang";
    set_utama(std::string("select SQL_CALC_FOUND_ROWS kode,DATE_FORMAT(tanggal,'%Y-%m-%d'),") +
              (h ? "supplier" : "pelanggan") + ",alamat,jumlah,kode_kas,ket,operator," + kolom_web("lokasi_cabang") +
              (h ? " from hutang where kode<>''" : ",member,cabang from piutang where kode<>''") + cari +
              tanggal_batas + cabang() + urut_dokumen);
    st = {{k, sql_utama_plus_limit}, {"tabelsum", sql_sum("sum(jumlah)", sql_utama, "vir_penjualan")}};
    if (h)
      st.push_back({"supplier", sql_supplier()});
    else
      st.push_back({"pelanggan", sql_pelanggan_lookup(false, true)});
    st.push_back({"cabang", sql_cabang()});
  } else if (k == "pemasukan") {
    set_utama("select SQL_CALC_FOUND_ROWS kode,DATE_FORMAT(tanggal,'%Y-%m-%d'),kd_biaya,keterangan,kode_kas,jumlah,"
              "operator,kode_pelanggan,nama_pelanggan,pr from pemasukan where kode<>''" +
              cari + tanggal_batas + cabang() + urut_dokumen);
    st = {{"pemasukan", sql_utama_plus_limit},
          {"tabelsum", sql_sum("sum(jumlah)", sql_utama, "vir_penjualan")},
          {"pelanggan", sql_pelanggan_lookup(false, true)},
          {"cabang", sql_cabang()},
          {"kas", sql_kas()}};
  } else if (k == "pengeluaran") {
    set_utama("select SQL_CALC_FOUND_ROWS kode,DATE_FORMAT(tanggal,'%Y-%m-%d'),kd_biaya,keterangan,kode_kas,jumlah,"
              "operator,pr," +
              kolom_web("lokasi_cabang") + " from pengeluaran where kode<>''" + cari + tanggal_batas + cabang() +
              urut_dokumen);
    st = {{"pengeluaran", sql_utama_plus_limit},
          {"tabelsum", sql_sum("sum(jumlah)", sql_utama, "vir_penjualan")},
          {"cabang", sql_cabang()},
          {"kas", sql_kas()},
          {"biaya", "select " + get_select_field_biaya() + " from biaya order by kode"}};
  } else if (k == "mutasikas") {
    set_utama("select SQL_CALC_FOUND_ROWS kode,DATE_FORMAT(tanggal,'%Y-%m-%d'),debet,kredit,keterangan,rupiah,"
              "operator," +
              kolom_web("lokasi_cabang") + " from mutasikas where kode<>''" + cari + tanggal_batas + cabang() +
              urut_dokumen);
    st = {{"mutasikas", sql_utama_plus_limit},
          {"tabelsum", sql_sum("sum(rupiah)", sql_utama, "vir_penjualan")},
          {"cabang", sql_cabang()},
          {"kas", sql_kas()}};
  } else if (k == "mutasibarang") {
    set_utama("select SQL_CALC_FOUND_ROWS kode,DATE_FORMAT(tanggal,'%Y-%m-%d')," + kolom_web("lokasi_cabang_dari") +
              ",dari," + kolom_web("lokasi_cabang_ke") + ",ke,keterangan,operator from mutasibarang where kode<>''" +
              cari + tanggal_batas + urut_dokumen);
    st = {{"mutasibarang", sql_utama_plus_limit}, {"cabang", sql_cabang()}};
  }

  BatchList b;
  for (size_t i = 0; i < st.size(); ++i) {
    if (i) {
      b.tabel += ";";
      b.perintah += ";";
    }
    b.tabel += st[i].first;
    b.perintah += st[i].second;
  }
  return b;
}

// ---- decoding -------------------------------------------------------------------------

std::string MasterDataChangeNotifier::proses_json(const json& reply) {
  if (auto it = reply.find("error"); it != reply.end()) {
    std::string error = it->is_string() ? it->get<std::string>() : it->is_null() ? "" : it->dump();
    if (!error.empty()) return error;
  }
  auto halaman_dari = [this](const char* nama, const json& r) {
    recordsTotal = count_of(r, nama);
    if (per_halaman < 1) throw std::runtime_error("Jumlah baris per halaman harus paling sedikit 1");
    jumlah_halaman = static_cast<int>(recordsTotal / per_halaman + (recordsTotal % per_halaman ? 1 : 0));
  };
  auto pelanggan_dari = [&](const json& r, const char* nama, const std::vector<std::string>& terpilih) {
    return baca_daftar<Pelanggan>(r, nama, [&](const json& row) { return Pelanggan::fromList(row, terpilih); });
  };
  auto supplier_dari = [&](const json& r, const char* nama, const std::vector<std::string>& terpilih) {
    return baca_daftar<Supplier>(r, nama, [&](const json& row) { return Supplier::fromList(row, terpilih); });
  };
  auto wilayah = [&](const json& r) {
    list_grouphrgpelanggan = baca<Grouphrgpelanggan>(r, "grouphrgpelanggan");
    list_provinsi = baca<Provinsi>(r, "data_provinsi");
    list_kota = baca<Kota>(r, "data_kota");
    list_kecamatan = baca<Kecamatan>(r, "data_kecamatan");
  };
  auto dokumen = [&](auto& list, const char* nama) {
    using T = typename std::decay_t<decltype(*list)>::value_type;
    list = baca_daftar<T>(reply, nama, [](const json& row) { return T::fromList(row); });
    halaman_dari(nama, reply);
  };
  static const std::vector<std::string> tanpa_pilihan;

  const std::string& k = jenis_data;
  const json& r = reply;
  if (k == "pelanggan") {
    list_pelanggan = pelanggan_dari(r, "pelanggan", data_inputed);
    halaman_dari("pelanggan", r);
    list_lokasi = baca<Lokasi>(r, "lokasi");
    list_area = baca_kode(r, "area");
    list_instansi = baca_kode(r, "instansi");
    total_piutang_pelanggan = sum_cell(r, 0);
    total_tabungan_pelanggan = sum_cell(r, 1);
    wilayah(r);
    list_sales = baca<Sales>(r, "sales");
  } else if (k == "supplier") {
    list_supplier = supplier_dari(r, "supplier", data_inputed);
    halaman_dari("supplier", r);
    total_hutang_supplier = sum_cell(r, 0);
    total_deposit_supplier = sum_cell(r, 1);
  } else if (k == "kas") {
    list_kas = baca_daftar<Kas>(r, "kas", [](const json& row) { return Kas::fromList(row); });
    halaman_dari("kas", r);
    total_saldo_kas = sum_cell(r, 0);
  } else if (k == "biaya") {
    list_biaya = baca_daftar<Biaya>(r, "biaya", [](const json& row) { return Biaya::fromList(row); });
    halaman_dari("biaya", r);
    total_anggaran_biaya = sum_cell(r, 0);
    total_realisasi_bulan_ini = sum_cell(r, 1);
    total_realisasi_bulan_lalu = sum_cell(r, 2);
  } else if (k == "penjualan") {
    dokumen(list_penjualan, "penjualan");
    total_jumlah = sum_cell(r, 0);
    total_bayar = sum_cell(r, 1);
    total_sisa = sum_cell(r, 2);
    wilayah(r);
    list_cabang = baca<Cabang>(r, "cabang");
    list_pelanggan = pelanggan_dari(r, "pelanggan", tanpa_pilihan);
    if (mode_web()) list_room = baca<Room>(r, "room");
    penjualan_selected = list_penjualan->empty() ? std::nullopt : std::optional<Penjualan>(list_penjualan->front());
  } else if (k == "pembelian") {
    dokumen(list_pembelian, "pembelian");
    total_jumlah = sum_cell(r, 0);
    total_bayar = sum_cell(r, 1);
    total_sisa = sum_cell(r, 2);
    list_supplier = supplier_dari(r, "supplier", tanpa_pilihan);
    list_cabang = baca<Cabang>(r, "cabang");
  } else if (k == "hutang") {
    dokumen(list_hutang, "hutang");
    total_jumlah = sum_cell(r, 0);
    list_supplier = supplier_dari(r, "supplier", tanpa_pilihan);
    list_cabang = baca<Cabang>(r, "cabang");
  } else if (k == "piutang") {
    dokumen(list_piutang, "piutang");
    total_jumlah = sum_cell(r, 0);
    list_pelanggan = pelanggan_dari(r, "pelanggan", tanpa_pilihan);
    list_cabang = baca<Cabang>(r, "cabang");
  } else if (k == "pemasukan") {
    dokumen(list_pemasukan, "pemasukan");
    total_jumlah = sum_cell(r, 0);
    list_pelanggan = pelanggan_dari(r, "pelanggan", tanpa_pilihan);
    list_cabang = baca<Cabang>(r, "cabang");
    list_kas = baca_daftar<Kas>(r, "kas", [](const json& row) { return Kas::fromList(row); });
  } else if (k == "pengeluaran") {
    dokumen(list_pengeluaran, "pengeluaran");
    total_jumlah = sum_cell(r, 0);
    list_cabang = baca<Cabang>(r, "cabang");
    list_kas = baca_daftar<Kas>(r, "kas", [](const json& row) { return Kas::fromList(row); });
    list_biaya = baca_daftar<Biaya>(r, "biaya", [](const json& row) { return Biaya::fromList(row); });
  } else if (k == "mutasikas") {
    dokumen(list_mutasikas, "mutasikas");
    total_jumlah = sum_cell(r, 0);
    list_cabang = baca<Cabang>(r, "cabang");
    list_kas = baca_daftar<Kas>(r, "kas", [](const json& row) { return Kas::fromList(row); });
  } else if (k == "mutasibarang") {
    dokumen(list_mutasibarang, "mutasibarang");
    list_cabang = baca<Cabang>(r, "cabang");
  }
  return "OK";
}

// ---- grid columns -----------------------------------------------------------------------

std::vector<KolomGrid>& MasterDataChangeNotifier::mastercolom() {
  kolom_grid = kolom_master(jenis_data, columnWidths);
  return kolom_grid;
}

void MasterDataChangeNotifier::kirimnotif_resize() {
  kolom_sementara_.clear();
  for (const auto& k : kolom_grid) {
    KolomGrid baru = k;
    baru.width = columnWidths.at(k.columnName);
    kolom_sementara_.push_back(std::move(baru));
  }
  kolom_grid.clear();
  kolom_grid.insert(kolom_grid.end(), kolom_sementara_.begin(), kolom_sementara_.end());
  notifyListeners();
}
