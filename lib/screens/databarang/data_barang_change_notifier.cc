/*
 * Loads the item list in two requests, decodes the replies and formats the rows for the grid. The
 * first request finds the codes of one page and the count of matches; the second reads the rows
 * and their child lists by those codes. The nested Jenis ties this to the list engine and works on
 * the notifier's own fields. sql_kode has to run first, since it leaves the count statement that
 * later steps read. proses_json puts the decoded lists in place, and a new data source is then
 * built from them. The form name decides the price column, the child lists and the source in use.
 */
#include "screens/databarang/data_barang_change_notifier.h"
#include "core/extensions.h"

#include <cctype>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "global/balasan_query.h"
#include "global/config.h"
#include "global/global.h"
#include "global/login_values.h"
#include "global/sql.h"
#include "global/sql_columns.h"
#include "models/row.h"

using nlohmann::json;

namespace {

using jenis_daftar::rows_of;

// Decodes the result `nama` with `from`, which turns one JSON row into a T. The vector is moved
// out of the list baca_daftar returns, as nothing else here needs that list.
template <class T, class F>
std::vector<T> baca(const json& reply, const char* nama, F from) {
  return std::move(*jenis_daftar::baca_daftar<T>(reply, nama, from));
}

template <class T>
std::vector<T> baca(const json& reply, const char* nama) {
  return jenis_daftar::baca<T>(reply, nama);
}

// For results of one column: the text of column 0 of each row, in reply order.
std::vector<std::string> baca_teks(const json& reply, const char* nama) {
  return baca<std::string>(reply, nama, [](const json& r) { return cells::text(r, 0); });
}

// The match is by exact column name, so a column that is not listed is aligned left even when its
// cell holds a formatted number, as isi2 does.
bool kolom_kanan(const std::string& nama) {
  static const char* kanan[] = {"harga_toko", "harga_partai", "harga_cabang", "harga_lain", "hpp", "toko", "gudang",
                                "harga_pelanggan_satuan_1", "harga_pelanggan_satuan_2", "harga_pelanggan_satuan_3",
                                "harga_pelanggan_satuan_4"};
  for (const char* k : kanan)
    if (nama == k) return true;
  return false;
}

// The price column a form shows. "masterbarang", "PENJUALAN TOKO" and any unknown form fall
// through to the shop price.
std::string kolom_harga_mode(const std::string& mode) {
  if (mode == "PENJUALAN PARTAI") return "harga_partai";
  if (mode == "PENJUALAN CABANG") return "harga_cabang";
  if (mode == "PENJUALAN LAIN") return "harga_lain";
  return "harga_toko";
}

// Reads the field that kolom_harga_mode named. Both functions end in harga_toko, so the column
// name and the value stay in step; a new price kind has to be added to both, and to kolom_kanan to
// be aligned right.
double harga_mode(const Barang& b, const std::string& kolom) {
  if (kolom == "harga_partai") return b.harga_partai;
  if (kolom == "harga_cabang") return b.harga_cabang;
  if (kolom == "harga_lain") return b.harga_lain;
  return b.harga_toko;
}

// " and " + one condition; texts are quoted and escaped.
std::string sama(const std::string& kolom, const std::string& teks) {
  return " and " + kolom + "=" + sql::teks(teks);
}
// Like sama, the text starts with " and ", so it can only follow another condition. sql_kode opens
// its where clause with one for this reason.
std::string mirip(const std::string& kolom, const std::string& teks) {
  return " and " + kolom + " like " + sql::mirip(teks);
}

// The count of a reply's result "jumlah_barang"; throws with the reason it holds none.
long long baca_jumlah(const json& reply) {
  const json& rows = rows_of(reply, "jumlah_barang");
  const std::string total = rows.empty() ? "" : cells::text(rows[0], 0);
  // Only plain digits pass: "", "-5" and "12.0" are refused. With at most 18 digits the largest
  // value is 999999999999999999, which fits a long long, so stoll cannot overflow.
  if (total.empty() || total.size() > 18 || total.find_first_not_of("0123456789") != std::string::npos)
    throw std::runtime_error("Jumlah 'barang' bukan bilangan bulat");
  return std::stoll(total);
}

// Statements and their result names as one batch.
BatchBarang gabung_batch(const std::vector<std::pair<std::string, std::string>>& st) {
  BatchBarang b;
  for (const auto& [tabel, perintah] : st) {
    // Names and statements are joined in the same order, so the nth name belongs to the nth
    // statement: {"kategori", q1} and {"cabang", q2} become "kategori;cabang" and "q1;q2".
    b.tabel += (b.tabel.empty() ? "" : ";") + tabel;
    b.perintah += (b.perintah.empty() ? "" : ";") + perintah;
  }
  return b;
}

// Used by both the select of the codes and the select of the rows. An "in (...)" set carries no
// order of its own, so the second step has to sort again in the same way.
const std::string kUrutHalaman = " order by barang.nama,barang.kode";

// The codes as a set to follow " in ": "('B1','B2')"; "(NULL)", which matches nothing, for none.
std::string daftar_kode(const std::vector<std::string>& kode) {
  std::string daftar;
  for (const auto& k : kode) daftar += (daftar.empty() ? "" : ",") + sql::teks(k);
  // An empty set "()" is a syntax error in MySQL; with "(NULL)" a page without matches still gives
  // valid statements that return no rows.
  return "(" + (daftar.empty() ? std::string("NULL") : daftar) + ")";
}

// Shared by the page's child select and sql_barang_diskon, so both return the same columns in the
// same order.
const std::string kKolomDiskon =
    "barang_diskon.kode,barang_diskon.operator,COALESCE(barang_diskon.jum1),COALESCE(barang_diskon.jum2),"
    "barang_diskon.pilihan,COALESCE(barang_diskon.nilai),DATE_FORMAT(barang_diskon.periode_mulai,'%Y-%m-%d') as "
    "periode_mulai,DATE_FORMAT(barang_diskon.periode_sampai,'%Y-%m-%d') as periode_sampai,"
    "barang_diskon.kode_barang,COALESCE(barang_diskon.qty),COALESCE(barang_diskon.harga),barang_diskon.nama_barang,"
    "barang_diskon.ada_periode,COALESCE(barang_diskon.diskon),barang_diskon.global,barang_diskon.jenis_global,"
    "COALESCE(barang_diskon.isi),barang_diskon.satuan,COALESCE(barang_diskon.no)";

// Shared in the same way by the page's child select and sql_stok_di_cabang.
const std::string kKolomStokCabang =
    "stok_di_cabang.kode,stok_di_cabang.kd_barang,stok_di_cabang.kd_cabang,COALESCE(stok_di_cabang.toko),"
    "COALESCE(stok_di_cabang.gudang)";

// The sums of the stock and its value over the rows of the select `P`.
std::string sql_tabelsum(const std::string& P) {
  // `P` has to return columns named toko, gudang and hpp. A row with toko 3, gudang 2 and hpp 1000
  // adds 5000 to jumlah_saldo and 5 to jumlah_stok. Over no rows both sums are null.
  return "select sum((toko+gudang)*hpp) as jumlah_saldo,sum(toko+gudang) as jumlah_stok from (" + P +
         ") as vir_barang";
}

}  // namespace

std::string tanpa_found_rows(std::string sql) { return jenis_daftar::tanpa_found_rows(std::move(sql)); }

// ---- grid rows ---------------------------------------------------------------------------

BarisGrid baris_barang(const Barang& b, const std::string& mode) {
  // The cells line up by position with the columns of mastercolom, not by name: the fifth cell may
  // be harga_partai while the fifth column is called harga_toko. A value the form does not show
  // therefore leaves an empty cell instead of being dropped, and a change of order has to be made
  // in both places.
  const bool master = mode == "masterbarang";
  const std::string harga = kolom_harga_mode(mode);
  auto sel = [](const std::string& nama, const std::string& nilai) {
    return SelGrid{nama, nilai, JenisSel::teks, kolom_kanan(nama) ? Rata::kanan : Rata::kiri, 0};
  };
  auto angka = [](double x) { return double_to_string_formatted(x); };
  BarisGrid r;
  r.selected = b.sudah_diinput;
  // the name carries a mark for stock by size and colour, then one for serial numbers
  std::string tanda;
  if (b.stok_by_ukuran_warna) tanda += "\uE40A";  // palette
  if (b.sn) tanda += "\uE638";                    // numbered ticket
  SelGrid nama = sel("nama", b.nama);
  nama.tanda = tanda;
  r.cells = {nama,
             sel("kode", b.kode),
             sel("kategori", b.kategori),
             master ? sel("hpp", angka(b.hpp)) : sel("", ""),
             sel(harga, angka(harga_mode(b, harga))),
             master ? sel("", "") : sel("harga_pelanggan_satuan_1", angka(b.harga_pelanggan_satuan_1)),
             sel("toko", angka(b.toko)),
             sel("gudang", angka(b.gudang)),
             sel("satuan", b.satuan),
             sel("isi2", angka(b.isi2)),
             sel("satuan2", b.satuan2),
             sel("lokasi", b.lokasi),
             sel("nama_supplier", b.nama_supplier),
             sel("tgl_terakhir", b.tgl_terakhir),
             sel("expired", b.expired),
             sel("diskon", b.diskon_toko),
             sel("ukuran", b.ukuran),
             sel("warna", b.warna)};
  return r;
}

BarangDataSource::BarangDataSource(Daftar<Barang> items, const std::string& m)
    : mode(m), kolom_harga(kolom_harga_mode(m)), items_(std::move(items)) {
  // Reads items_, not the parameter, which has been moved from by now. The mode is set already,
  // and the rows depend on it.
  update_datagridrow(*items_);
}

// Rebuilds the rows from nothing. The cells hold texts formatted at this moment, so a later change
// to an item shows only after another call.
void BarangDataSource::update_datagridrow(const std::vector<Barang>& items) {
  rows_.clear();
  rows_.reserve(items.size());
  for (const auto& b : items) rows_.push_back(baris_barang(b, mode));
}

// ---- the item kind --------------------------------------------------------------------------

// The item list as a kind of the list engine: the statements come from the notifier's item
// builders, the decoded page goes into the notifier's item fields.
class DataBarangChangeNotifier::Jenis : public JenisDaftar {
 public:
  // Only the reference is stored: the notifier passes itself while its base is still being
  // constructed, so its members must not be touched here.
  explicit Jenis(DataBarangChangeNotifier& n) : n_(n) {}

  // Maps a search field to the builder of its condition. Each builder returns text that starts
  // with " and ", ready to be added to the where clause of sql_kode. The map is built once and
  // shared, which works because the builders capture nothing.
  const std::map<std::string, Cari>& peta_cari() const override {
    static const std::map<std::string, Cari> peta = {
        {"kode", [](const std::string& t) { return sama("barang.kode", t); }},
        // the barcode of any of the item's four units (or the item's own code, as typed at a till)
        {"kode_barcode", [](const std::string& t) { return barcode(t, false); }},
        {"barcode_atau_kode", [](const std::string& t) { return barcode(t, true); }},
        {"nama",
         [](const std::string& t) {
           // The code is matched exactly beside the name, so a full code typed into the name
           // search finds its item. The parentheses keep the "or" from undoing the conditions
           // around it.
           return " and (barang.nama like " + sql::mirip(t) + " or barang.kode=" + sql::teks(t) + ")";
         }},
        {"supplier", [](const std::string& t) { return mirip("supplier.nama", t); }},
    };
    return peta;
  }

  void halaman(const PermintaanHalaman& p, IsiBatch& b) const override {
    // Has to come before the next two lines: sql_kode is what fills sql_utama and sql_jumlah_ for
    // this search and these filters.
    b.tambah("kode_halaman",
             n_.sql_kode(p.cari, n_.filter_kategori, n_.filter_golongan, n_.filter_supplier, p.page, p.rows));
    b.utama = n_.sql_utama;
    b.tambah_hitung("jumlah_barang", n_.sql_jumlah_);
  }
  void lookup(IsiBatch& b, const Konteks&) const override { n_.tambah_lookup(b.perintah); }
  bool dua_langkah() const override { return true; }
  // Turns the codes of the first reply into the statements of the second request. A page with no
  // codes still gives a full batch, through "(NULL)".
  void langkah_kedua(const json& reply, bool dengan_lookup, IsiBatch& b) override {
    std::vector<std::string> kode;
    for (const auto& row : rows_of(reply, "kode_halaman")) kode.push_back(cells::text(row, 0));
    b.perintah = n_.perintah_halaman(kode, dengan_lookup);
    // Kept for baca_halaman, which is not told whether this request asked for the lookup lists and
    // would otherwise look for results that were not requested.
    lookup_diminta_ = dengan_lookup;
  }
  // True for each form but masterbarang. For those forms tambah_lookup adds just two statements,
  // kategori and cabang, against nine for masterbarang.
  bool lookup_selalu() const override { return n_.jenis_form != "masterbarang"; }
  bool halaman_tetap() const override { return true; }

  long long baca_halaman(const json& reply, const MasterDataChangeNotifier&) override {
    const std::string hasil = n_.proses_json(reply, lookup_diminta_);
    // proses_json returns a server error as text but throws on a reply of the wrong shape;
    // throwing here makes both reach the engine as an exception.
    if (hasil != "OK") throw std::runtime_error(hasil);
    return 0;  // counted apart
  }
  long long baca_hitung(const json& reply) override {
    // Read before the sums are touched, so a bad count throws while the old totals are still in
    // place.
    const long long total = baca_jumlah(reply);
    if (reply.contains("tabelsum")) {  // a recount's
      const json& rows = rows_of(reply, "tabelsum");
      // No row gives 0; otherwise column 0 is the stock value and column 1 the quantity, the order
      // in which sql_tabelsum selects them.
      n_.jumlah_saldo = rows.empty() ? 0 : string_formatted_to_double(cells::cell(rows[0], 0));
      n_.jumlah_stok = rows.empty() ? 0 : string_formatted_to_double(cells::cell(rows[0], 1));
    }
    return total;
  }
  // Repeats the count of the latest load with its search and filters. For masterbarang it also
  // sums stock and value again, over the items now in list_barang, so the totals cover the loaded
  // page and not each match of the search.
  void hitung_ulang(IsiBatch& b) const override {
    if (n_.sql_jumlah_.empty()) return;  // no load yet
    b.tambah_hitung("jumlah_barang", n_.sql_jumlah_);
    if (n_.jenis_form != "masterbarang") return;
    std::vector<std::string> kode;
    for (const Barang& r : *n_.list_barang) kode.push_back(r.kode);
    b.tambah_hitung("tabelsum", sql_tabelsum(n_.sql_baris_kode(daftar_kode(kode))));
  }
  void baca_lookup(const json& reply, const Konteks&) override { n_.baca_lookup(reply); }
  std::size_t jumlah_baris() const override { return n_.list_barang->size(); }

  // Needed after each page read: proses_json puts a new list in list_barang, while an earlier
  // source still shows rows formatted from the old one.
  void sumber_baru() override { n_.sumber() = std::make_shared<BarangDataSource>(n_.list_barang, n_.jenis_form); }
  void sumber_kosong() override {
    n_.sumber() = std::make_shared<BarangDataSource>(daftar_baru<Barang>(), n_.jenis_form);
  }
  // The item grid's columns depend on the mode: DataBarangChangeNotifier::mastercolom.
  const std::vector<KolomJenis>& kolom() const override {
    static const std::vector<KolomJenis> kosong;
    return kosong;
  }

 private:
  static std::string barcode(const std::string& t, bool atau_kode) {
    // Quoted once and used in each comparison. For 123 the result is " and
    // (barang.kode_barcode='123' or ...)", closed by a comparison with barang.kode when atau_kode
    // is set.
    const std::string v = sql::teks(t);
    return " and (barang.kode_barcode=" + v + " or barang.kode_barcode2=" + v + " or barang.kode_barcode3=" + v +
           " or barang.kode_barcode4=" + v + (atau_kode ? " or barang.kode=" + v + ")" : ")");
  }

  DataBarangChangeNotifier& n_;
  bool lookup_diminta_ = false;  // the page's second request brings the lookup lists
};

// ---- the notifier -------------------------------------------------------------------------

DataBarangChangeNotifier::DataBarangChangeNotifier(const std::string& grup, const std::string& cari,
                                                   std::vector<BarangInputed> inputed, const std::string& cabang,
                                                   const std::string& lokasi, const std::string& data,
                                                   const std::string& form, DataBarangOpsi opsi, Sender sender)
    : MasterDataChangeNotifier(std::make_unique<Jenis>(*this), data, {}, std::move(sender), nullptr),
      jenis_form(form),
      kode_cabang(cabang),
      lokasi_stok(lokasi),
      kdgrouphrg(grup),
      list_barang_inputed(std::move(inputed)),
      jenispenjualan(std::move(opsi.jenispenjualan)) {
  // Has to be set before the load at the end, whose search by "nama" uses this text.
  keycari = cari;
  columnWidths.clear();  // the item grid keeps the widths of its own columns only
  // Each form's source starts as an empty list of its own, so barangDataSource has an object to
  // return before any reply arrives.
  auto kosong = [this] { return std::make_shared<BarangDataSource>(daftar_baru<Barang>(), jenis_form); };
  datasource_masterbarang = kosong();
  datasource_toko = kosong();
  datasource_partai = kosong();
  datasource_cabang = kosong();
  datasource_lain = kosong();
  // Comes last because the load uses the search text and the sources set above. It passes no
  // filters, so those keep their initial values.
  if (opsi.reload_data) generateEmployeeList("nama", halaman, per_halaman);
}

DataBarangChangeNotifier::~DataBarangChangeNotifier() = default;

void DataBarangChangeNotifier::set_left(double v) {
  left_ = v;
  notifyListeners();
}
// Notifies the listeners but loads nothing: the rows on screen stay as they are, and the package
// condition changes with the next call of sql_kode.
void DataBarangChangeNotifier::set_jenisbarang(const std::string& v) {
  jenisbarang = v;
  notifyListeners();
}
void DataBarangChangeNotifier::set_maximized_formtambah(bool v) {
  maximized_formtambah = v;
  notifyListeners();
}

// Returns the slot itself, not a copy, so that Jenis can assign a new source through it. A form
// that is not named here, "PENJUALAN TOKO" among them, uses the shop slot.
std::shared_ptr<BarangDataSource>& DataBarangChangeNotifier::sumber() {
  if (jenis_form == "masterbarang") return datasource_masterbarang;
  if (jenis_form == "PENJUALAN PARTAI") return datasource_partai;
  if (jenis_form == "PENJUALAN CABANG") return datasource_cabang;
  if (jenis_form == "PENJUALAN LAIN") return datasource_lain;
  return datasource_toko;
}

const std::shared_ptr<BarangDataSource>& DataBarangChangeNotifier::barangDataSource() const {
  // The cast only lets the choice of slot be shared with sumber(); nothing is changed, and the
  // caller gets a const reference.
  return const_cast<DataBarangChangeNotifier*>(this)->sumber();
}

// The filters are stored first because Jenis::halaman reads them from the notifier. They stay for
// later loads through the shorter overload; an empty text clears a filter.
void DataBarangChangeNotifier::generateEmployeeList(const std::string& cari_by, const std::string& kategori,
                                                    const std::string& golongan, const std::string& supplier,
                                                    int page, int rows_per_page, Selesai done) {
  filter_kategori = kategori;
  filter_golongan = golongan;
  filter_supplier = supplier;
  generateEmployeeList(cari_by, page, rows_per_page, std::move(done));
}

// Builds the statement of the first step from keycari. With an empty keycari, or a cari_by that
// peta_cari does not know, there is no search condition and no error: the filters alone decide the
// matches. It replaces sql_utama and sql_jumlah_ just as sql_kode does.
std::string DataBarangChangeNotifier::sql_kode_halaman(const std::string& cari_by, const std::string& kategori,
                                                       const std::string& golongan, const std::string& supplier,
                                                       int page, int rows_per_page) {
  std::string cari;
  if (!keycari.empty()) {
    const auto& peta = jenis<Jenis>().peta_cari();
    if (auto it = peta.find(cari_by); it != peta.end()) cari = it->second(keycari);
  }
  return sql_kode(cari, kategori, golongan, supplier, page, rows_per_page);
}

std::string DataBarangChangeNotifier::sql_kode(const std::string& cari, const std::string& kategori,
                                               const std::string& golongan, const std::string& supplier, int page,
                                               int rows_per_page) {
  // Values below 1 are raised to 1, as a negative offset or row count in "limit" is an error to
  // the server.
  if (rows_per_page < 1) rows_per_page = 1;
  if (page < 1) page = 1;
  // Leaves out items with an empty code, and gives the parts below, which start with " and ", a
  // condition to follow.
  std::string w = "barang.kode<>''" + cari;
  if (!kategori.empty()) w += sama("barang.kategori", kategori);
  if (!golongan.empty()) w += sama("barang.golongan", golongan);
  if (!supplier.empty()) w += mirip("supplier.nama", supplier);
  // The column is compared with the texts 'True' and 'False'. Any jenisbarang other than "PAKET"
  // selects the items that are not packages.
  w += std::string(" and barang.paket ='") + (jenisbarang == "PAKET" ? "True" : "False") + "'";
  // The whole list, as the stock report and the export read it.
  sql_utama = {select_query_barang(kode_cabang, jenisbarang), w, "", "barang.nama"};
  const std::string s = "  where " + w;
  // The codes, and the count of every match, come from the narrow name indexes alone; the code
  // breaks ties between equal names, so the pages never overlap. The supplier is joined only for a
  // condition on its name: the join alone keeps the server off the narrow indexes.
  const std::string dari = s.find("supplier.nama") == std::string::npos
                               ? " from barang"
                               : " from barang left join supplier on supplier.kode=barang.supplier";
  // Same tables and conditions as the page select below, without its limit, so the count and the
  // pages describe the same matches.
  sql_jumlah_ = "select count(*)" + dari + s;
  // Page 3 with 25 rows gives (3 - 1) * 25 = 50, so " limit 50,25". The product is taken as long
  // long, because a high page number could overflow an int.
  return "select barang.kode" + dari + s + kUrutHalaman + " limit " +
         std::to_string(static_cast<long long>(page - 1) * rows_per_page) + "," + std::to_string(rows_per_page);
}

// Takes the set as daftar_kode writes it. The search and filters are not repeated, since the codes
// have already passed them, and no limit is needed because the set is the page.
std::string DataBarangChangeNotifier::sql_baris_kode(const std::string& halaman) const {
  return tanpa_found_rows(select_query_barang(kode_cabang, jenisbarang)) + " where barang.kode in " + halaman +
         kUrutHalaman;
}

// Each name here is the result name that baca_lookup reads, under the same test of the form. A
// list added to one has to be added to the other, or the reply will not match what is read.
void DataBarangChangeNotifier::tambah_lookup(std::vector<std::pair<std::string, std::string>>& st) const {
  st.push_back({"kategori", "select kode from kategori order by kode"});
  if (jenis_form == "masterbarang") {
    st.push_back({"golongan", "select kategori,kode from golongan order by kode"});
    st.push_back({"supplier",
                  "select kode,nama,alamat,alamat2,kota,COALESCE(saldo_piutang),tgl_saldo,nomor,telp,fax,email,no_npwp,"
                  "saldo_deposit,kdgrouphrg from supplier order by nama"});
    st.push_back({"satuan", "select nama from satuanjual order by nama"});
    st.push_back({"ukuran", "select kode from ukuran order by kode"});
    st.push_back({"warna", "select kode from warna order by kode"});
    st.push_back({"lokasi", "select kode from lokasi order by kode"});
    st.push_back({"grouphrgpelanggan", "select kode,nama from grouphrgpelanggan order by kode"});
  }
  st.push_back({"cabang", jenis_daftar::sql_cabang()});
}

// The same statements as perintah_halaman, joined into one text. The flag travels with the batch,
// so whoever passes the reply to proses_json can give it the same value.
BatchBarang DataBarangChangeNotifier::buat_batch(const std::vector<std::string>& kode_halaman, bool dengan_lookup) {
  BatchBarang b = gabung_batch(perintah_halaman(kode_halaman, dengan_lookup));
  b.dengan_lookup = dengan_lookup;
  return b;
}

// The statements of the second step, each paired with the result name proses_json reads it by. The
// conditions on the form and on web mode have to match the ones there. It also replaces
// sql_utama_plus_limit.
std::vector<std::pair<std::string, std::string>> DataBarangChangeNotifier::perintah_halaman(
    const std::vector<std::string>& kode_halaman, bool dengan_lookup) {
  const std::string halaman = daftar_kode(kode_halaman);
  // The page's rows, read by their codes.
  sql_utama_plus_limit = sql_baris_kode(halaman);
  const std::string P = sql_utama_plus_limit;
  // The child lists are read by the same codes: the page's own rows are not read again for them.
  const std::string di_halaman = " in " + halaman;
  // Selects from one child table by its own key column, which differs between tables: for
  // hrgpergroup and the codes B1 and B2 it ends in "where hrgpergroup.kodebarang in ('B1','B2')".
  auto anak = [&](const std::string& kolom, const std::string& tabel, const std::string& kunci, const std::string& urut) {
    return "select " + kolom + " from " + tabel + " where " + tabel + "." + kunci + di_halaman + urut;
  };
  const bool master = jenis_form == "masterbarang";
  const bool web = mode_web();
  // Fills the place of a branch table outside web mode, so the batch keeps its result names;
  // proses_json does not read those results then.
  const std::string sql_kosong = "select 0";

  std::vector<std::pair<std::string, std::string>> st;
  st.push_back({"barang", sql_utama_plus_limit});
  if (dengan_lookup) tambah_lookup(st);
  st.push_back({"hrgpergroup", anak(get_select_field_hrgpergroup(schema_price_level4), "hrgpergroup", "kodebarang", "")});
  st.push_back({"barang_diskon", anak(kKolomDiskon, "barang_diskon", "kode", " order by barang_diskon.no")});
  if (master) {
    st.push_back({"serialnumber", anak(get_select_field_sn(), "serialnumber", "kd_barang", " order by serialnumber.sn")});
    std::string uw = "stok_per_ukuran_warna.kode_barang,stok_per_ukuran_warna.ukuran,stok_per_ukuran_warna.warna,"
                     "COALESCE(stok_per_ukuran_warna.toko),COALESCE(stok_per_ukuran_warna.gudang),"
                     "COALESCE(stok_per_ukuran_warna.harga),stok_per_ukuran_warna.gambar";
    // Added at the end, so the positions of the other columns are the same with and without web
    // mode.
    if (web) uw += ",stok_per_ukuran_warna.kd_cabang";
    std::string urut = " order by ";
    // In web mode a size and colour can occur once per branch, so the rows are grouped by branch
    // first.
    if (web) urut += "stok_per_ukuran_warna.kd_cabang,";
    urut += "stok_per_ukuran_warna.ukuran,stok_per_ukuran_warna.warna";
    st.push_back({"stok_per_ukuran_warna", anak(uw, "stok_per_ukuran_warna", "kode_barang", urut)});
  }
  st.push_back({"stok_di_cabang", web ? anak(kKolomStokCabang, "stok_di_cabang", "kd_barang", "") : sql_kosong});
  st.push_back(
      {"harga_per_cabang",
       web ? anak("harga_per_cabang.kode_barang,harga_per_cabang.kode_cabang,COALESCE(harga_per_cabang.harga_toko),"
                  "COALESCE(harga_per_cabang.harga_partai),COALESCE(harga_per_cabang.harga_cabang),"
                  "COALESCE(harga_per_cabang.harga_toko2),COALESCE(harga_per_cabang.harga_partai2),"
                  "COALESCE(harga_per_cabang.harga_cabang2),COALESCE(harga_per_cabang.harga_toko3),"
                  "COALESCE(harga_per_cabang.harga_partai3),COALESCE(harga_per_cabang.harga_cabang3),"
                  "COALESCE(harga_per_cabang.harga_toko4),COALESCE(harga_per_cabang.harga_partai4),"
                  "COALESCE(harga_per_cabang.harga_cabang4),COALESCE(harga_per_cabang.hpp)",
                  "harga_per_cabang", "kode_barang", "")
           : sql_kosong});
  // `P` is limited to the page's codes, so these totals are those of the page.
  if (master) st.push_back({"tabelsum", sql_tabelsum(P)});
  // Every sale kind sells a package as its components, with their stock.
  if (jenis_penjualan(jenis_form))
    st.push_back({"item_barang",
                  "SELECT kdbuat,tglbuat,item_barang.kode,kode_barang,nama_barang,item_barang.satuan,qty,harga," +
                      sql_hpp_komponen() + ",harga_jual," +
                      sql_stok_komponen(kode_cabang == "SEMUA" ? "" : sql::teks(kode_cabang)) +
                      " from item_barang,(" + tanpa_found_rows(select_query_barang(kode_cabang, jenisbarang)) +
                      ") as vir where vir.kode=item_barang.kode"});
  return st;
}

// STRAIGHT_JOIN makes MySQL read the tables in the order written, the rows of `P` first and then
// their discounts. `P` has to return a column named kode.
std::string sql_barang_diskon(const std::string& P) {
  return "select STRAIGHT_JOIN " + kKolomDiskon + " from (" + P +
         ") as virbarang,barang_diskon where barang_diskon.kode=virbarang.kode order by barang_diskon.no";
}

// A column for a select that reads item_barang, whose current row it refers to. The COALESCE
// stands outside the subquery, so a component with no row in barang gets 0 and not null.
std::string sql_hpp_komponen() {
  return "COALESCE((select b.hpp from barang b where b.kode=item_barang.kode_barang),0)";
}

// Two columns for a select over item_barang, the component's toko stock and then its gudang stock.
// cabang_sql goes into the statement as it stands, so the caller has to quote it first; empty
// means all branches, as perintah_halaman passes for "SEMUA".
std::string sql_stok_komponen(const std::string& cabang_sql) {
  // Outside web mode the stock is read from the item's own row. max() makes the subquery return a
  // row even when no item matches, so the COALESCE inside it can still give 0.
  if (!mode_web())
    return "(select COALESCE(max(b.toko),0) from barang b where b.kode=item_barang.kode_barang),"
           "(select COALESCE(max(b.gudang),0) from barang b where b.kode=item_barang.kode_barang)";
  // With 'C1' the sums cover that branch alone; without a branch the condition is left out and the
  // rows of all branches are added up.
  const std::string dari = " from stok_di_cabang s where s.kd_barang=item_barang.kode_barang" +
                           (cabang_sql.empty() ? std::string() : " and s.kd_cabang=" + cabang_sql);
  return "(select COALESCE(sum(s.toko),0)" + dari + "),(select COALESCE(sum(s.gudang),0)" + dari + ")";
}

// Decides both whether item_barang is requested and whether it is read, so the two sides cannot
// differ. The names have to match exactly, capitals included.
bool jenis_penjualan(const std::string& jenis_form) {
  return jenis_form == "PENJUALAN TOKO" || jenis_form == "PENJUALAN PARTAI" || jenis_form == "PENJUALAN CABANG" ||
         jenis_form == "PENJUALAN LAIN";
}

// Built like sql_barang_diskon: the rows of `P` are read first, then the branch stock for each
// kode.
std::string sql_stok_di_cabang(const std::string& P) {
  return "select STRAIGHT_JOIN " + kKolomStokCabang + " from (" + P +
         ") as virbarang,stok_di_cabang where stok_di_cabang.kd_barang=virbarang.kode";
}

void DataBarangChangeNotifier::baca_lookup(const json& reply) {
  // every list is read before any is put in place: a reply of the wrong shape changes none
  auto kategori = baca_teks(reply, "kategori");
  auto cabang = baca<Cabang>(reply, "cabang");
  if (jenis_form == "masterbarang") {
    auto golongan = baca<Golongan>(reply, "golongan");
    auto supplier = baca<Supplier>(reply, "supplier", [](const json& r) { return Supplier::fromList(r, {}); });
    auto satuan = baca_teks(reply, "satuan");
    auto ukuran = baca_teks(reply, "ukuran");
    auto warna = baca_teks(reply, "warna");
    auto lokasi = baca_teks(reply, "lokasi");
    auto grup = baca<Grouphrgpelanggan>(reply, "grouphrgpelanggan");
    // From here on there are only vector moves, which do not throw, so the lists change together
    // or not at all.
    list_golongan = std::move(golongan);
    list_supplier = std::move(supplier);
    list_satuan = std::move(satuan);
    list_ukuran = std::move(ukuran);
    list_warna = std::move(warna);
    list_lokasi = std::move(lokasi);
    list_grouphrgpelanggan = std::move(grup);
  }
  list_kategori = std::move(kategori);
  list_cabang = std::move(cabang);
}

// Returns "OK", or the server's own error text with nothing changed. A reply of the wrong shape
// throws instead, so callers have to handle both.
std::string DataBarangChangeNotifier::proses_json(const json& reply, bool dengan_lookup) {
  if (auto it = reply.find("error"); it != reply.end() && !it->is_null()) {
    // A null or empty error counts as none. One that is not a string is returned as its JSON text,
    // so an object or a number is reported as a failure too.
    std::string error = it->is_string() ? it->get<std::string>() : it->dump();
    if (!error.empty()) return error;
  }
  const bool master = jenis_form == "masterbarang";
  // Everything is read first and put in place only once the whole reply has been read, so a reply
  // of the wrong shape leaves every list as it was.
  std::vector<SerialNumber> sn;
  std::vector<Stok_Per_Ukuran_Warna> uw;
  if (master) {
    sn = baca<SerialNumber>(reply, "serialnumber", [](const json& r) { return SerialNumber::fromList(r, {}); });
    uw = baca<Stok_Per_Ukuran_Warna>(reply, "stok_per_ukuran_warna",
                                     [](const json& r) { return Stok_Per_Ukuran_Warna::fromList(r, {}); });
  }
  auto hrg = baca<Hrgpergroup>(reply, "hrgpergroup");
  auto diskon = baca<Barang_Diskon>(reply, "barang_diskon");
  const bool web = mode_web();
  // Starts as a copy of the present list, as does the next one. Outside web mode nothing is read
  // over them, and the moves at the end put the same contents back.
  std::vector<StokDiCabang> stok_cabang = list_stok_di_cabang;
  std::vector<HargaPerCabang> harga_cabang = list_harga_per_cabang;
  if (web) {
    stok_cabang = baca<StokDiCabang>(reply, "stok_di_cabang");
    harga_cabang = baca<HargaPerCabang>(reply, "harga_per_cabang");
  }
  // Forms other than masterbarang receive no sums and keep the present ones.
  double saldo = jumlah_saldo, stok = jumlah_stok;
  if (master) {
    const json& rows = rows_of(reply, "tabelsum");
    saldo = rows.empty() ? 0 : string_formatted_to_double(cells::cell(rows[0], 0));
    stok = rows.empty() ? 0 : string_formatted_to_double(cells::cell(rows[0], 1));
  }
  // Also starts from the present list, which stays for a form that does not sell.
  std::vector<Item_Barang> item = list_item_barang;
  if (jenis_penjualan(jenis_form)) item = baca<Item_Barang>(reply, "item_barang");
  auto barang = daftar_baru<Barang>();
  // Comes after the child reads because each item is built from the prices, branch stock and
  // components just decoded, not from the older lists in the members. It also has to come before
  // the moves below, which empty those locals.
  for (const auto& row : rows_of(reply, "barang"))
    barang->push_back(Barang::fromList(row, web ? stok_cabang : std::vector<StokDiCabang>{}, kode_cabang,
                                       &list_barang_inputed, hrg, kdgrouphrg, jenispenjualan, item));
  // baca_lookup puts its own lists in place, so it has to follow the other reads: called earlier,
  // it could leave new lookup lists beside an old page when a later read throws.
  if (dengan_lookup) baca_lookup(reply);  // the last read that may throw

  if (master) {
    list_serialnumber = std::move(sn);
    list_stok_per_ukuran_warna = std::move(uw);
    jumlah_saldo = saldo;
    jumlah_stok = stok;
  }
  list_hrgpergroup = std::move(hrg);
  list_barang_diskon = std::move(diskon);
  list_stok_di_cabang = std::move(stok_cabang);
  list_harga_per_cabang = std::move(harga_cabang);
  list_item_barang = std::move(item);
  // The item list is replaced as a whole, not edited; the engine's sumber_baru then builds the
  // grid rows from it.
  list_barang = std::move(barang);
  return "OK";
}

// Asks the server for a new item code. `done` gets the code and an empty reason, or an empty code
// and the reason it failed. Listeners are notified when the request starts and again when its
// reply is handled, before `done` runs.
void DataBarangChangeNotifier::kode_baru(std::function<void(const std::string&, const std::string&)> done) {
  notifyListeners();
  // The callback uses this notifier after the call has returned, which is why it goes through the
  // lifetime guard.
  sender()(query_envelope("SELECT KODE_BARU#barang", "kode_baru"), lifetime().guard([this, done = std::move(done)](const Reply& r) {
    std::string kode, gagal;
    const BalasanQuery b(r);
    try {
      // A failed reply and a reply without rows are both thrown, so they end in the same handler.
      // The code is assigned last and so stays empty on either.
      if (!b.ok()) throw std::runtime_error(b.error());
      if (b.baris("kode_baru").empty()) throw std::runtime_error("Kode baru tidak diterima");
      kode = b.sel_pertama("kode_baru");
    } catch (const std::exception& e) {
      gagal = e.what();
    }
    notifyListeners();
    done(kode, gagal);
  }));
}

// ---- columns ----------------------------------------------------------------------------------

std::vector<KolomGrid>& DataBarangChangeNotifier::mastercolom(const std::string& entitas) {
  // Rebuilds the one shared column list and returns it by reference, so references to columns from
  // an earlier call are no longer valid. Any entity but "barang" gets an empty list.
  kolom_grid.clear();
  if (entitas != "barang") return kolom_grid;
  const bool master = jenis_form == "masterbarang";
  // Lower case, so "TOKO" and "Toko" compare equal to the names below.
  const std::string lok = huruf_kecil(lokasi_stok);
  auto lebar = [this](const std::string& nama) {
    auto it = columnWidths.find(nama);
    // A column met for the first time is entered with NaN, meaning no width yet. NaN equals
    // nothing, itself included, so test for it with isnan. The entry also lets kirimnotif_resize
    // find the column later.
    if (it == columnWidths.end()) it = columnWidths.emplace(nama, std::numeric_limits<double>::quiet_NaN()).first;
    return it->second;
  };
  auto kolom = [&](bool tampil, const char* nama, const char* caption, Rata r, int min) {
    // A hidden column is replaced by one of zero width and not left out, since the cells of
    // baris_barang are matched by position.
    if (!tampil) kolom_grid.push_back(KolomGrid{"_blank", "", Rata::kanan, 0, 0});
    else kolom_grid.push_back(KolomGrid{nama, caption, r, min, lebar(nama)});
  };
  constexpr Rata L = Rata::kiri, R = Rata::kanan;
  kolom(true, "nama", "Nama\r\nBarang", L, 250);
  kolom(true, "kode", "Kode\r\nBarang", L, 130);
  kolom(true, "kategori", "Kategori\r\nBarang", L, 120);
  kolom(master, "hpp", "Harga\r\nBeli", R, 100);
  // The name is the same for each form, though the cell below holds the price of the form's own
  // kind; a width set by the user is therefore kept under harga_toko.
  kolom(true, "harga_toko", "Harga\r\nJual", R, 100);
  // Shown on forms other than masterbarang, and only when a customer price group is set.
  kolom(!master && !kdgrouphrg.empty(), "harga_pelanggan", "Harga Jual\r\nPelanggan", R, 130);
  // Other forms show only the stock of their own place: with lokasi_stok "Toko" this column is
  // visible and the next is blank. masterbarang shows this one in any case, and the next one when
  // dual_stok is on.
  kolom(master || lok == "toko", "toko", "Stok\r\nToko", R, 90);
  kolom(dual_stok && (master || lok == "gudang"), "gudang", "Stok\r\nGudang", R, 110);
  kolom(true, "satuan", "Satuan", L, 100);
  kolom(master, "isi2", "Konversi\r\nSatuan", L, 120);
  kolom(master, "satuan_beli", "Satuan\r\nBeli", L, 100);
  kolom(true, "lokasi", "Lokasi\r\nRak", L, 110);
  kolom(true, "nama_supplier", "Nama\r\nSupplier", L, 120);
  kolom(true, "tgl_terakhir", "Tgl Beli", L, 80);
  kolom(true, "expired", "Tgl\r\nExpired", L, 110);
  kolom(true, "diskon", "Diskon", L, 100);
  kolom(true, "ukuran", "Ukuran", L, 150);
  kolom(true, "warna", "Warna", L, 150);
  return kolom_grid;
}

// Copies the widths in columnWidths to the present columns and notifies, without rebuilding the
// list or loading data. The new width has to be in columnWidths before the call; the blank columns
// keep their zero width.
void DataBarangChangeNotifier::kirimnotif_resize() {
  for (auto& k : kolom_grid)
    if (k.columnName != "_blank")
      if (auto it = columnWidths.find(k.columnName); it != columnWidths.end()) k.width = it->second;
  notifyListeners();
}
