#include "screens/dashboard/dashboard_change_notifier.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "global/angka_toko.h"
#include "global/balasan_query.h"
#include "global/global.h"
#include "global/server.h"
#include "global/sql.h"

namespace {

const char* const kNamaBulan[12] = {"Januari", "Februari", "Maret",     "April",   "Mei",      "Juni",
                                    "Juli",    "Agustus",  "September", "Oktober", "November", "Desember"};

// Pie colours by rank: purple, deep orange, blue, green, brown.
const uint32_t kWarnaTop5[5] = {0xFF9C27B0, 0xFFFF5722, 0xFF2196F3, 0xFF4CAF50, 0xFF795548};

struct Bulan {
  int tahun, bulan;  // bulan 1..12
};

// The 24 calendar months ending with the month of `now`, oldest first. Only year and month
// matter, so the 29th to 31st never skip or repeat a month.
std::vector<Bulan> dua_puluh_empat_bulan(const std::tm& now) {
  std::vector<Bulan> out;
  int idx = (now.tm_year + 1900) * 12 + now.tm_mon - 23;
  for (int i = 0; i < 24; ++i, ++idx) out.push_back({idx / 12, idx % 12 + 1});
  return out;
}

std::string label(const Bulan& b) { return std::string(kNamaBulan[b.bulan - 1]) + " " + std::to_string(b.tahun); }

std::string dua_digit(int v) {
  char buf[12];  // room for any int
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

// The dates of a calendar month as a range the (tanggal, ...) indexes can serve, instead of
// extract(month/year from tanggal) on every row. The server keeps dates with day 00 or month 00
// as given, so the range runs from day 00 of the month up to day 00 of the next month (after
// December: month 00 of the next year) and takes in exactly the dates of that month and year.
std::string dalam_bulan(const Bulan& b) {
  const Bulan lanjut = b.bulan == 12 ? Bulan{b.tahun + 1, 0} : Bulan{b.tahun, b.bulan + 1};
  auto hari_nol = [](const Bulan& x) { return std::to_string(x.tahun) + "-" + dua_digit(x.bulan) + "-00"; };
  return " where tanggal >= " + sql::teks(hari_nol(b)) + " and tanggal < " + sql::teks(hari_nol(lanjut));
}

// The month's sum of `jumlah` of the rows of `tabel` that `syarat` counts (angka_toko.h).
std::string grafik(const std::tm& now, const char* tabel, const std::string& syarat) {
  std::string sql;
  for (const Bulan& b : dua_puluh_empat_bulan(now)) {
    if (!sql.empty()) sql += " UNION ALL ";
    sql += "select '" + label(b) + "' as bulan,sum(jumlah) from " + tabel + dalam_bulan(b) + " and " + syarat;
  }
  return sql;
}

std::string bulan_ini(const char* awal, const std::tm& now, const std::string& syarat) {
  return std::string(awal) + dalam_bulan({now.tm_year + 1900, now.tm_mon + 1}) + " and " + syarat;
}

const char* const kSudahJt = "DATE_ADD(tanggal, INTERVAL +jt day) <= NOW()";
const char* const kBelumJt = "DATE_ADD(tanggal, INTERVAL +jt day) > NOW()";

// The open receivables (payables) in one pass over the open documents: all of them, what was paid
// of them, what is not yet due and what is due.
std::string kredit(bool piutang) {
  const std::string sisa = piutang ? "piutang" : "hutang";
  return "select sum(jumlah),sum(jumlah-" + sisa + "),sum(if(" + kBelumJt + "," + sisa + ",null)),sum(if(" +
         kSudahJt + "," + sisa + ",null)) from " + (piutang ? "penjualan" : "pembelian") + " where lunas='False' ";
}

// The open receivables (payables) by party, in one pass over the open documents: the customer's
// (supplier's) code and name, all that is open, what of it is due and what is not yet due (NULL
// where nothing is), largest open sum first. The screen's three lists are read from it
// (lists_terbuka), instead of three statements that each read every open document.
std::string daftar_terbuka(bool piutang) {
  const std::string pihak = piutang ? "pelanggan" : "supplier", sisa = piutang ? "piutang" : "hutang";
  return "select " + pihak + ".kode," + pihak + ".nama,vir.semua,vir.jt,vir.blmjt from (select " + pihak +
         " as kode,sum(" + sisa + ") as semua,sum(if(" + kSudahJt + "," + sisa + ",null)) as jt,sum(if(" + kBelumJt +
         "," + sisa + ",null)) as blmjt from " + (piutang ? "penjualan" : "pembelian") + " where lunas='False' and " +
         sisa + ">0 group by " + pihak + ") as vir join " + pihak + " on " + pihak + ".kode=vir.kode order by vir.semua DESC";
}

// Every item sold, by the quantity sold. The lines are summed per item in the order of the
// (kode_barang, qty) index, one group after the other; the item's code and name are looked up once
// per group (lines of an item that is no longer in barang are left out). Joining barang first made
// the server look the lines up item by item and keep every group in a temporary table.
const char* const kTerlaris =
    "select * from (select (select kode from barang where barang.kode=kode_barang) as kode,"
    "(select nama from barang where barang.kode=kode_barang) as nama,sum(qty) as penjualan "
    "from itempenjualan group by kode_barang) as vir where kode is not null and penjualan is not null "
    "order by penjualan DESC";

// Rows of one result of the reply; throws when the result is missing.
const nlohmann::json& rows(const nlohmann::json& reply, const char* name) {
  auto it = reply.find(name);
  if (it == reply.end() || !it->is_object()) throw std::runtime_error(std::string("no result ") + name);
  auto d = it->find("data");
  if (d == it->end() || !d->is_array()) throw std::runtime_error(std::string("no data in ") + name);
  return *d;
}

// First cell of the first row; a SUM over nothing arrives as "" and reads as 0.
double angka_pertama(const nlohmann::json& reply, const char* name) {
  const auto& d = rows(reply, name);
  if (d.empty() || !d[0].is_array()) throw std::runtime_error(std::string("no row in ") + name);
  return d[0].empty() ? 0 : string_formatted_to_double(d[0][0]);
}

// Cell `kolom` of the first row, read as angka_pertama reads the first.
double angka(const nlohmann::json& reply, const char* name, std::size_t kolom) {
  const auto& d = rows(reply, name);
  if (d.empty() || !d[0].is_array() || d[0].size() <= kolom)
    throw std::runtime_error(std::string("no row in ") + name);
  return string_formatted_to_double(d[0][kolom]);
}

// One of the three lists of daftar_terbuka's result: the parties with a value in cell `kolom` (2 all
// that is open, 3 what is due, 4 what is not yet due), that value largest first.
std::vector<PelangganTerbaik> daftar_terbuka(const nlohmann::json& reply, const char* name, std::size_t kolom) {
  std::vector<PelangganTerbaik> list;
  for (const auto& row : rows(reply, name)) {
    const bool ada = row.is_array() && row.size() > kolom && row[kolom].is_string() &&
                     !row[kolom].get_ref<const std::string&>().empty();  // NULL arrives as ""
    if (ada) list.push_back(PelangganTerbaik::fromList(nlohmann::json::array({row[0], row[1], row[kolom]})));
  }
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.nilai > b.nilai; });
  return list;
}

template <class R>
std::vector<R> daftar(const nlohmann::json& reply, const char* name) {
  std::vector<R> out;
  for (const auto& row : rows(reply, name)) out.push_back(R::fromList(row));
  return out;
}

}  // namespace

DashboardChangeNotifier::DashboardChangeNotifier(HakDashboard hak)
    : DashboardChangeNotifier(
          [](const std::string& envelope, ServerReply done) {
            sendtoServer(envelope, false, std::move(done));
          },
          [] {
            std::time_t t = std::time(nullptr);
            std::tm now{};
            localtime_r(&t, &now);
            return now;
          }(),
          hak) {}

DashboardChangeNotifier::DashboardChangeNotifier(Sender sender, const std::tm& now, HakDashboard hak)
    : sender_(std::move(sender)), now_(now), hak_(hak) {
  muat();
}

HakDashboard HakDashboard::semua() { return {true, true, true, true, true, true, true, true}; }

bool DashboardChangeNotifier::boleh_lihat(const std::string& nama) const {
  using H = bool HakDashboard::*;
  // Each money figure and the rights it needs; a figure made of others needs each one's right.
  static const std::vector<std::pair<std::string, std::vector<H>>> penjaga = {
      {"penjualan_hari_ini", {&HakDashboard::penjualan}},
      {"penjualan_bulan_ini", {&HakDashboard::penjualan}},
      // The open invoices as what they came to and what was paid of them: the one less the other
      // is what is still open, which is the receivables' (payables') figure.
      {"total_penjualan_kredit", {&HakDashboard::penjualan, &HakDashboard::piutang}},
      {"bayar_penjualan_kredit", {&HakDashboard::penjualan, &HakDashboard::piutang}},
      {"list_grafik_penjualan", {&HakDashboard::penjualan}},
      {"piutang_blm_jt", {&HakDashboard::piutang}},
      {"piutang_sudah_jt", {&HakDashboard::piutang}},
      {"list_piutang_pelanggan", {&HakDashboard::piutang}},
      {"total_pembelian_hari_ini", {&HakDashboard::pembelian}},
      {"total_pembelian_bulan_ini", {&HakDashboard::pembelian}},
      {"total_pembelian_kredit", {&HakDashboard::pembelian, &HakDashboard::hutang}},
      {"bayar_pembelian_kredit", {&HakDashboard::pembelian, &HakDashboard::hutang}},
      {"hutang_blm_jt", {&HakDashboard::hutang}},
      {"hutang_sudah_jt", {&HakDashboard::hutang}},
      {"list_hutang_supplier", {&HakDashboard::hutang}},
      {"saldo_kas", {&HakDashboard::kas}},
      {"pengeluaran_bulan_ini", {&HakDashboard::pengeluaran}},
      {"list_grafik_pengeluaran", {&HakDashboard::pengeluaran}},
      // the month's sales plus other income
      {"pemasukan_bulan_ini", {&HakDashboard::penjualan, &HakDashboard::pemasukan}},
      // sales less their cost, less expenses, plus other income
      {"laba_bulan_ini", {&HakDashboard::penjualan, &HakDashboard::pengeluaran, &HakDashboard::pemasukan}},
      {"saldo_di_barang", {&HakDashboard::barang}},
  };
  for (const auto& [n, hak] : penjaga)
    if (n == nama) return std::all_of(hak.begin(), hak.end(), [this](H h) { return hak_.*h; });
  return true;  // counts and quantities
}

void DashboardChangeNotifier::muat() {
  const bool lagi = urutan_ > 0;
  const unsigned long long urutan = ++urutan_;
  isLoading = true;
  pesan_gagal.clear();
  const std::vector<Batch> parts = requests(now_);
  replies_.assign(parts.size(), std::string());
  outstanding_ = parts.size();
  if (lagi) notifyListeners();
  for (size_t i = 0; i < parts.size(); ++i) {
    // a reply for a dashboard that has been closed changes nothing
    sender_(query_envelope(parts[i].perintah, parts[i].tabel), lifetime_.guard([this, i, urutan](const Reply& reply) {
      // another request of this load failed already, or a newer load runs
      if (urutan != urutan_ || outstanding_ == 0) return;
      if (!reply.ok) return gagal(reply.message());
      replies_[i] = reply.text;
      if (--outstanding_ > 0) return;
      const bool read = decode(replies_);
      replies_.clear();
      if (read) notifyListeners();
      else if (isLoading) gagal(pesan_gagal.empty() ? "balasan server tidak bisa dibaca" : pesan_gagal);
    }));
  }
}

void DashboardChangeNotifier::gagal(const std::string& sebab) {
  outstanding_ = 0;
  replies_.clear();
  isLoading = false;
  pesan_gagal = sebab.empty() ? "server tidak menjawab" : sebab;
  notifyListeners();
}

DashboardChangeNotifier::~DashboardChangeNotifier() = default;

std::vector<std::string> DashboardChangeNotifier::month_labels(const std::tm& now) {
  std::vector<std::string> out;
  for (const Bulan& b : dua_puluh_empat_bulan(now)) out.push_back(label(b));
  return out;
}

std::string DashboardChangeNotifier::sql_labarugi(const std::string& dari, const std::string& sampai) {
  const std::string periode = " and tanggal between \"" + dari + "\" AND \"" + sampai + "\"";
  // the sales, expenses and other income the shop's other figures count (angka_toko.h)
  const std::string jual = " and " + angka_toko::penjualan("penjualan");
  return
      // sales lines: revenue less line discounts less cost (what each line stored as its cost)
      "select penjualan.tanggal as tanggal,penjualan.kode as kode,itempenjualan.kode_barang as kode_barang,"
      "itempenjualan.nama_barang as nama_barang,sum(qty*harga) as penjualan,sum(itempenjualan.modal) as hpp,"
      "sum(itempenjualan.diskon_rupiah) as diskon,"
      "sum(qty*harga)-sum(itempenjualan.diskon_rupiah)-sum(itempenjualan.modal) as labarugi,"
      "penjualan.operator as operator,\"PENJUALAN\" as keterangan "
      "from penjualan,itempenjualan where penjualan.kode=itempenjualan.kode" + jual +
      periode + " group by kode,kode_barang,qty,satuan,itempenjualan.hpp,harga UNION ALL" +
      // discounts over a whole sale, in the rupiah the sale stored: the percent beside them is
      // rounded to two decimals (Rp 1,500 off 147,500 is kept as 1.02 %, Rp 400 off 10,000,000 as
      // 0.00 %), so a discount counted again from it is not the one given
      " select tanggal,kode,\"--\",\"DISKON GLOBAL\",0,0,sum(diskon_rupiah),"
      "sum(-diskon_rupiah),operator,\"PENJUALAN\" from penjualan where diskon_rupiah<>0" + jual +
      periode + " group by kode UNION ALL" +
      // expenses
      " select tanggal,kode,kd_biaya,keterangan,sum(-jumlah),0,0,sum(-jumlah),operator,\"PENGELUARAN (BIAYA)\" "
      "from pengeluaran where " + angka_toko::pengeluaran() +
      periode + " group by kode UNION ALL" +
      // other income
      " select tanggal,kode,kd_biaya,keterangan,sum(jumlah),0,0,sum(jumlah),operator,\"PEMASUKAN\" "
      "from pemasukan where " + angka_toko::pemasukan() +
      periode + " group by kode UNION ALL" +
      // sales returns give back their margin
      " select tanggal,kode,kode_barang,nama_barang,sum(-(qty*harga)),sum(-(qty*hpp)),0,"
      "sum(qty*hpp)-sum(qty*harga),operator,\"RETURN PENJUALAN\" from return_penjualan where kode<>''" +
      periode + " group by kode";
}

std::string DashboardChangeNotifier::sql_laba(const std::string& dari, const std::string& sampai) {
  // The sum of sql_labarugi's rows, each part summed at once: grouping the month's lines first only
  // to add the groups up again cost the server a temporary table and a sort.
  const std::string periode = " and tanggal between \"" + dari + "\" AND \"" + sampai + "\"";
  const std::string jual = " and " + angka_toko::penjualan("penjualan");
  return "select sum(labarugi) from ("
         "select sum(qty*harga)-sum(itempenjualan.diskon_rupiah)-sum(itempenjualan.modal) as labarugi "
         "from penjualan,itempenjualan where penjualan.kode=itempenjualan.kode" + jual + periode +
         " UNION ALL select sum(-diskon_rupiah) from penjualan where diskon_rupiah<>0" + jual + periode +
         " UNION ALL select sum(-jumlah) from pengeluaran where " + angka_toko::pengeluaran() + periode +
         " UNION ALL select sum(jumlah) from pemasukan where " + angka_toko::pemasukan() + periode +
         " UNION ALL select sum(qty*hpp)-sum(qty*harga) from return_penjualan where kode<>''" + periode +
         ") as vir ";
}

namespace {

// The statements of the batch and their result names, in the batch's order.
std::vector<std::pair<std::string, std::string>> statements(const std::tm& now) {
  const std::string hari_ini = tanggal_sekarang(now);
  // What counts as a sale, a purchase, an expense and other income: the reports count the same
  // (an opening receivable or payable is neither a sale nor a purchase; it is open below).
  const std::string jual = angka_toko::penjualan(), beli = angka_toko::pembelian();
  const std::string biaya = angka_toko::pengeluaran(), masuk = angka_toko::pemasukan();
  return {
      {"penjualan_hari_ini", "select sum(jumlah) from penjualan where tanggal=" + sql::teks(hari_ini) + " and " + jual},
      {"penjualan_bulan_ini", bulan_ini("select sum(jumlah) from penjualan", now, jual)},
      {"penjualan_kredit", kredit(true)},
      {"total_stok_barang", "select count(*) from barang"},
      {"saldo_di_barang", "select sum((toko+gudang)*hpp) from barang"},
      {"total_pelanggan", "select count(*) from pelanggan"},
      {"total_pembelian_hari_ini",
       "select sum(jumlah) from pembelian where tanggal=" + sql::teks(hari_ini) + " and " + beli},
      {"total_pembelian_bulan_ini", bulan_ini("select sum(jumlah) from pembelian", now, beli)},
      {"pembelian_kredit", kredit(false)},
      {"list_pelanggan_terbaik",
       "select kode,nama,count(*) as penjualan from (select pelanggan.kode,nama,penjualan.jumlah as penjualan from "
       "pelanggan left join penjualan on penjualan.pelanggan=pelanggan.kode and " +
           angka_toko::penjualan("penjualan") +
           ") as vir where penjualan is not null group by vir.kode order by penjualan DESC"},
      {"list_barang_terlaris", kTerlaris},
      {"list_barang_limit",
       "select * from (select kode,nama,toko+gudang as stok from barang where (toko < stokmin)or"
       "(gudang<stokmin_gudang) ) as vir order by stok ASC"},
      {"list_piutang_pelanggan", daftar_terbuka(true)},
      {"list_hutang_supplier", daftar_terbuka(false)},
      {"list_grafik_penjualan", grafik(now, "penjualan", jual)},
      {"list_grafik_pengeluaran", grafik(now, "pengeluaran", biaya)},
      {"saldo_kas", "select sum(saldo) from kas"},
      {"pengeluaran_bulan_ini", bulan_ini("select sum(jumlah) from pengeluaran", now, biaya)},
      {"pemasukan_bulan_ini", bulan_ini("select sum(jumlah) from pemasukan", now, masuk)},
      {"laba_bulan_ini", DashboardChangeNotifier::sql_laba(begin_day(now), last_day(now))},
      // the five best sellers are the head of list_barang_terlaris: not summed a second time
  };
}

void tambah(DashboardChangeNotifier::Batch& b, const std::string& name, const std::string& sql) {
  if (!b.perintah.empty()) {
    b.perintah += ";";
    b.tabel += ";";
  }
  b.perintah += sql;
  b.tabel += name;
}

}  // namespace

DashboardChangeNotifier::Batch DashboardChangeNotifier::build_batch(const std::tm& now) {
  Batch b;
  for (const auto& [name, sql] : statements(now)) tambah(b, name, sql);
  return b;
}

std::vector<DashboardChangeNotifier::Batch> DashboardChangeNotifier::requests(const std::tm& now) {
  // Each of the first groups takes about as long on the server as all the other statements together.
  const std::vector<std::vector<std::string>> sendiri = {{"list_barang_terlaris"},
                                                         {"list_pelanggan_terbaik", "list_grafik_penjualan"}};
  std::vector<Batch> out(sendiri.size() + 1);
  for (const auto& [name, sql] : statements(now)) {
    size_t g = 0;
    while (g < sendiri.size() && std::find(sendiri[g].begin(), sendiri[g].end(), name) == sendiri[g].end()) ++g;
    tambah(out[g], name, sql);
  }
  return out;
}

std::string DashboardChangeNotifier::envelope(const std::tm& now) {
  Batch b = build_batch(now);
  return query_envelope(b.perintah, b.tabel);
}

bool DashboardChangeNotifier::decode(const std::string& reply) {
  const BalasanQuery b = BalasanQuery::dari_teks(reply);
  return b.ok() && decode_json(b.utuh());
}

bool DashboardChangeNotifier::decode(const std::vector<std::string>& replies) {
  nlohmann::json j = nlohmann::json::object();
  for (const std::string& reply : replies) {
    const BalasanQuery part = BalasanQuery::dari_teks(reply);
    if (!part.ok()) {
      // the gateway's error object, or a relay's or gateway's error that arrives as its text
      pesan_gagal = part.error().substr(0, 300);
      while (!pesan_gagal.empty() && (pesan_gagal.back() == '\n' || pesan_gagal.back() == '\r')) pesan_gagal.pop_back();
      return false;
    }
    j.update(part.utuh());
  }
  return decode_json(j);
}

bool DashboardChangeNotifier::decode_json(const nlohmann::json& j) {
  try {
    // read everything first, so that a reply that fails half way shows nothing
    const char* const figure_names[] = {
        "penjualan_hari_ini", "penjualan_bulan_ini", "total_stok_barang", "saldo_di_barang", "total_pelanggan",
        "total_pembelian_hari_ini", "total_pembelian_bulan_ini", "saldo_kas", "pengeluaran_bulan_ini",
        "pemasukan_bulan_ini", "laba_bulan_ini"};
    double* const figures[] = {
        &penjualan_hari_ini, &penjualan_bulan_ini, &total_stok_barang, &saldo_di_barang, &total_pelanggan,
        &total_pembelian_hari_ini, &total_pembelian_bulan_ini, &saldo_kas, &pengeluaran_bulan_ini,
        &pemasukan_bulan_ini, &laba_bulan_ini};
    constexpr int kFigures = sizeof(figures) / sizeof(figures[0]);
    double values[kFigures];
    for (int i = 0; i < kFigures; ++i) values[i] = angka_pertama(j, figure_names[i]);
    // the open receivables and payables, each from one statement
    double* const figur_kredit[] = {&total_penjualan_kredit, &bayar_penjualan_kredit, &piutang_blm_jt,
                                    &piutang_sudah_jt,       &total_pembelian_kredit, &bayar_pembelian_kredit,
                                    &hutang_blm_jt,          &hutang_sudah_jt};
    double nilai_kredit[8];
    for (std::size_t i = 0; i < 8; ++i)
      nilai_kredit[i] = angka(j, i < 4 ? "penjualan_kredit" : "pembelian_kredit", i % 4);

    auto pelanggan_terbaik = daftar<PelangganTerbaik>(j, "list_pelanggan_terbaik");
    auto barang_terlaris = daftar<BarangTerlaris>(j, "list_barang_terlaris");
    auto barang_limit = daftar<BarangLimit>(j, "list_barang_limit");
    auto piutang = daftar_terbuka(j, "list_piutang_pelanggan", 2);
    auto piutang_jt = daftar_terbuka(j, "list_piutang_pelanggan", 3);
    auto piutang_blmjt = daftar_terbuka(j, "list_piutang_pelanggan", 4);
    auto hutang = daftar_terbuka(j, "list_hutang_supplier", 2);
    auto hutang_jt = daftar_terbuka(j, "list_hutang_supplier", 3);
    auto hutang_blmjt = daftar_terbuka(j, "list_hutang_supplier", 4);
    auto grafik_penjualan = daftar<GrafikPenjualan>(j, "list_grafik_penjualan");
    auto grafik_pengeluaran = daftar<GrafikPenjualan>(j, "list_grafik_pengeluaran");
    std::vector<BarangTerlaris> top5(barang_terlaris.begin(),
                                     barang_terlaris.begin() + std::min<std::size_t>(barang_terlaris.size(), 5));

    for (int i = 0; i < kFigures; ++i) *figures[i] = values[i];
    for (std::size_t i = 0; i < 8; ++i) *figur_kredit[i] = nilai_kredit[i];
    // income of the month counts the month's sales too
    pemasukan_bulan_ini = penjualan_bulan_ini + pemasukan_bulan_ini;
    for (size_t i = 0; i < top5.size() && i < 5; ++i) top5[i].warna = kWarnaTop5[i];
    list_pelanggan_terbaik = std::move(pelanggan_terbaik);
    list_barang_terlaris = std::move(barang_terlaris);
    list_barang_limit = std::move(barang_limit);
    list_piutang_pelanggan = std::move(piutang);
    list_piutang_pelanggan_jt = std::move(piutang_jt);
    list_piutang_pelanggan_blmjt = std::move(piutang_blmjt);
    list_hutang_supplier = std::move(hutang);
    list_hutang_supplier_jt = std::move(hutang_jt);
    list_hutang_supplier_blmjt = std::move(hutang_blmjt);
    list_grafik_penjualan = std::move(grafik_penjualan);
    list_grafik_pengeluaran = std::move(grafik_pengeluaran);
    top_5_barang = std::move(top5);
    tahan_yang_tidak_boleh();
  } catch (const std::exception& e) {
    pesan_gagal = std::string("balasan server tidak bisa dibaca (") + e.what() + ")";
    return false;
  }
  isLoading = false;
  pesan_gagal.clear();
  return true;
}

void DashboardChangeNotifier::tahan_yang_tidak_boleh() {
  const std::pair<const char*, double*> angka[] = {
      {"penjualan_hari_ini", &penjualan_hari_ini},
      {"penjualan_bulan_ini", &penjualan_bulan_ini},
      {"total_penjualan_kredit", &total_penjualan_kredit},
      {"bayar_penjualan_kredit", &bayar_penjualan_kredit},
      {"piutang_blm_jt", &piutang_blm_jt},
      {"piutang_sudah_jt", &piutang_sudah_jt},
      {"saldo_di_barang", &saldo_di_barang},
      {"total_pembelian_hari_ini", &total_pembelian_hari_ini},
      {"total_pembelian_bulan_ini", &total_pembelian_bulan_ini},
      {"total_pembelian_kredit", &total_pembelian_kredit},
      {"bayar_pembelian_kredit", &bayar_pembelian_kredit},
      {"hutang_blm_jt", &hutang_blm_jt},
      {"hutang_sudah_jt", &hutang_sudah_jt},
      {"saldo_kas", &saldo_kas},
      {"pengeluaran_bulan_ini", &pengeluaran_bulan_ini},
      {"pemasukan_bulan_ini", &pemasukan_bulan_ini},
      {"laba_bulan_ini", &laba_bulan_ini},
  };
  for (const auto& [nama, nilai] : angka)
    if (!boleh_lihat(nama)) *nilai = 0;
  if (!boleh_lihat("list_piutang_pelanggan")) {
    list_piutang_pelanggan.clear();
    list_piutang_pelanggan_jt.clear();
    list_piutang_pelanggan_blmjt.clear();
  }
  if (!boleh_lihat("list_hutang_supplier")) {
    list_hutang_supplier.clear();
    list_hutang_supplier_jt.clear();
    list_hutang_supplier_blmjt.clear();
  }
  if (!boleh_lihat("list_grafik_penjualan")) list_grafik_penjualan.clear();
  if (!boleh_lihat("list_grafik_pengeluaran")) list_grafik_pengeluaran.clear();
}
