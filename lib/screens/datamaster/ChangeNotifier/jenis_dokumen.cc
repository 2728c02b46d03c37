/*
 * Builds the SQL for the lists of eight document kinds and decodes the replies. Each kind is a
 * static definition: one part names the table, the select, the search clauses, the filter columns,
 * the sums and the lookup lists, the other the grid columns with a function that makes each cell.
 * The JenisDokumenData methods turn the first part into statements, and the same definition then
 * guides the reading of the results. Result names and the order of the sums are therefore shared
 * between the building and the reading methods, and a change to one side needs the same change on
 * the other.
 */
#include "screens/datamaster/ChangeNotifier/jenis_dokumen.h"

#include <type_traits>

#include <nlohmann/json.hpp>

#include "global/global.h"
#include "global/sql.h"
#include "global/sql_columns.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"
#include "screens/transaksi/ModalRoute/buku_kas.h"

using namespace jenis_daftar;
using nlohmann::json;

namespace {

constexpr Rata L = Rata::kiri, R = Rata::kanan;
// In a narrow grid the notes and names give way so that the amounts stay in view.
constexpr Lebar lentur = Lebar::lentur, tampak = Lebar::tampak;

// An empty cell under the spacer column that takes the grid's remaining width.
template <class T>
KolomDokumen<T> spasi() {
  // The function ignores its record; T is there because a column's cell function takes the record
  // type of its kind. The kinds that use this column put it last.
  return {"_max_column_spacer", "", L, 800, [](const T&) { return sel_teks(""); }};
}

}  // namespace

// The text is taken by value and moved on, so a string put together for the call, such as branch +
// "." + place in the transfer list, is not copied again.
SelGrid sel_teks(std::string value) { return {"", std::move(value), JenisSel::teks, Rata::kiri, 0}; }

// The cell holds the formatted text and not the double, which is why its type is teks as in a text
// cell; only the alignment sets it apart.
SelGrid sel_angka(double value) { return {"", double_to_string_formatted(value), JenisSel::teks, Rata::kanan, 0}; }

// The open rest of an invoice, used for piutang in sales and hutang in purchases. A rest of 0
// becomes "Lunas " with a green check mark; a rest of 25000 keeps its formatted amount and gets
// the clock sign.
SelGrid sel_sisa(double value) {
  SelGrid s = sel_angka(value);
  // The test is made on the formatted text and not on the double, so the cell is called settled by
  // what it would show. A comparison of the raw value could disagree with the displayed amount for
  // a tiny remainder.
  if (angka(s.value) == "0") {
    s.value = "Lunas ";
    s.tanda = "\uE86C";  // check_circle
    s.warna_tanda = WarnaTanda::hijau;
  } else {
    // The colour of the sign is not set here, so it keeps the default of SelGrid.
    s.tanda = "\uE192";  // access_time
  }
  return s;
}

// ---- the page ------------------------------------------------------------------------------------

std::string JenisDokumenData::syarat(const PermintaanHalaman& p) const {
  // The condition is returned without the word "where", because the list query takes it bare while
  // the page and the count put " where " in front themselves. Each filter is added only when the
  // kind names a column for it, an empty string meaning that it has none; the pointers are
  // dereferenced for that test and so must not be null.
  const auto& n = p.n;
  const std::string t = dasar_.tabel;
  // This first term is in every condition, so each later piece can simply begin with " and ". It
  // also drops rows whose code is empty or NULL. A search for abc by supplier in hutang gives
  // hutang.kode<>'' followed by and supplier like '%abc%'.
  std::string s = t + ".kode<>'' " + p.cari;
  // Choosing the kind's own "all" entry, such as SEMUA PENJUALAN, must add nothing: compared as a
  // value it would match no row. kolom_jenis may be an expression instead of a column, as in
  // purchases, where it is computed from po.
  if (*dasar_.kolom_jenis && !n.jenis_transaksi.empty() && n.jenis_transaksi != dasar_.semua_jenis)
    s += std::string(" and ") + dasar_.kolom_jenis + " =" + sql::teks(n.jenis_transaksi);
  // Only whether status_lunas is empty counts here, not its text: a value of whatever wording
  // limits the list to documents with an open rest.
  if (*dasar_.kolom_sisa && !n.status_lunas.empty()) {
    s += std::string(" and ") + dasar_.kolom_sisa + " > 0 ";
    // The extra condition applies only together with the open-rest filter; without that filter the
    // list still shows the documents it would exclude.
    if (*dasar_.syarat_sisa) s += std::string(" and ") + dasar_.syarat_sisa;
  }
  if (*dasar_.kolom_pihak && !n.pelanggan_supplier.empty())
    s += std::string(" and ") + dasar_.kolom_pihak + "=" + sql::teks(n.pelanggan_supplier);
  s += p.tanggal_batas;
  // cabang() adds the clause only in mode web with a branch chosen. The column is passed in so
  // that a kind can qualify it, as sales does, or switch the filter off with an empty name, as
  // transfers do.
  if (*dasar_.kolom_cabang) s += cabang(n.konteks, std::string(" and ") + dasar_.kolom_cabang + " = ");
  return s;
}

// Adds two statements, the page under the table's name and the count under "tabelsum". The page's
// codes are selected inside an extra derived table, halaman, because MySQL does not accept LIMIT
// directly in an IN subquery. IN does not carry over the order of the inner select, so the outer
// select has to sort again. For page 3 of 100 rows the inner select skips 200 codes and takes the
// next 100, and only those documents are read in full.
void JenisDokumenData::halaman(const PermintaanHalaman& p, IsiBatch& b) const {
  const std::string t = dasar_.tabel, w = syarat(p), s = " where " + w;
  // The join is needed only when a search clause may name a column of the other table, as
  // supplier.nama does in purchases. Without a search the inner select and the count stay on the
  // document table alone. The full select of purchases has its own join, so it does not use this
  // one.
  const std::string dari = " from " + t + (p.cari.empty() || !*dasar_.gabung_cari ? "" : std::string(" ") + dasar_.gabung_cari);
  // The columns are qualified because the joined table can have a kode as well, as supplier does.
  // The code breaks ties between documents of the same date; without it a row could appear on two
  // pages or on none.
  const std::string urut = " order by " + t + ".tanggal DESC," + t + ".kode DESC";
  // Takes the same condition as the page, so print and export cover the same documents, but over
  // all pages.
  b.utama = {dasar_.pilih(p.n.konteks), w, "", kUrutDokumen};
  // The page's codes from the date index, then only those documents read whole and joined.
  b.tambah(t, dasar_.pilih(p.n.konteks) + " where " + t + ".kode in (select kode from (select " + t + ".kode" + dari + s +
                  urut + p.limit() + ") as halaman) order by " + kUrutDokumen);
  // The count and every sum in one pass over the matching documents, apart: over every date they
  // read a million index entries, and the page does not wait for them.
  std::string hitung = "select count(*)";
  // The sums follow the count in the order of the definition, and baca_hitung reads them by that
  // position. Sales gives select count(*),sum(jumlah),sum(jumlah-piutang),sum(piutang); a kind
  // without sums sends the count alone.
  for (const auto& j : dasar_.jumlah) hitung += "," + j;
  // Uses the same source and condition as the page's inner select, join included, so the count
  // belongs to exactly the rows that are paged through.
  b.tambah_hitung("tabelsum", hitung + dari + s);
}

// Adds one statement for each flag set in the definition. The result names given here are the ones
// baca_lookup asks for, under the same flags.
void JenisDokumenData::lookup(IsiBatch& b, const Konteks& k) const {
  const LookupDokumen& l = dasar_.lookup;
  if (l.supplier) b.tambah("supplier", sql_supplier());
  if (l.pelanggan) b.tambah("pelanggan", sql_pelanggan_lookup(k, false));
  if (l.cabang) b.tambah("cabang", sql_cabang());
  if (l.kas) b.tambah("kas", sql_kas());
  if (l.biaya) b.tambah("biaya", "select " + get_select_field_biaya() + " from biaya order by kode");
}

// The records are found under the table's name, the result name that halaman gave the page. The 0
// is not a count of rows: these kinds count apart, and the number of matches comes from
// baca_hitung.
long long JenisDokumenData::baca_halaman(const json& r, const MasterDataChangeNotifier&) {
  baca_record(r, dasar_.tabel);
  return 0;
}

// Reads the single row of "tabelsum": cell 0 is the count, the cells after it are the sums. A sum
// over no rows is NULL in SQL and is read as 0, so an empty list resets the totals that its kind
// selects.
long long JenisDokumenData::baca_hitung(const json& r) {
  // The order here gives the sums of a definition their meaning: first the amount, then the paid
  // part, then the open rest. A kind that lists only one sum, such as hutang, sets total_jumlah
  // and leaves the other two at their 0.
  double* total[] = {&total_jumlah, &total_bayar, &total_sisa};
  // Cell i + 1, because the count takes cell 0. The limit of 3 guards the array above; a fourth
  // sum would need a new total and a new entry there.
  for (std::size_t i = 0; i < dasar_.jumlah.size() && i < 3; ++i) *total[i] = sum_cell(r, i + 1);
  // The count passes through a double like the sums, which is exact for whole numbers up to 2^53.
  return static_cast<long long>(sum_cell(r, 0));
}

// Reads only the lists whose flags are set and leaves the others as they are. A list that is
// flagged but absent from the reply throws, so this must be given a reply that holds the
// statements of lookup.
void JenisDokumenData::baca_lookup(const json& r, const Konteks&) {
  // Static, so that the lambdas below can use it without a capture.
  static const std::vector<std::string> tanpa_pilihan;
  const LookupDokumen& l = dasar_.lookup;
  if (l.supplier)
    list_supplier = baca_daftar<Supplier>(r, "supplier", [](const json& row) { return Supplier::fromList(row, tanpa_pilihan); });
  if (l.pelanggan)
    list_pelanggan =
        baca_daftar<Pelanggan>(r, "pelanggan", [](const json& row) { return Pelanggan::fromList(row, tanpa_pilihan); });
  if (l.cabang) list_cabang = baca<Cabang>(r, "cabang");
  if (l.kas) list_kas = baca_daftar<Kas>(r, "kas");
  if (l.biaya) list_biaya = baca_daftar<Biaya>(r, "biaya");
}

// Meant for kinds that select all three sums, since the paid and open parts come from the second
// and third. The text reads "Total transaksi : ..., lunas : ..., belum lunas : ...".
std::string teks_total_dokumen(const JenisDokumenData& j) {
  return teks_total_jumlah(j) + ", lunas : " + double_to_string_formatted_nol(j.total_bayar) +
         ", belum lunas : " + double_to_string_formatted_nol(j.total_sisa);
}

std::string teks_total_jumlah(const JenisDokumenData& j) {
  return "Total transaksi : " + double_to_string_formatted_nol(j.total_jumlah);
}

// ---- the kinds ---------------------------------------------------------------------------------

const DefinisiDokumen<Penjualan>& definisi_penjualan() {
  using T = Penjualan;
  // Built at the first call and kept until the program ends, so the returned reference stays
  // valid. The sales query loses its SQL_CALC_FOUND_ROWS because the count has a statement of its
  // own. The paid cell is the amount less the open rest while there is one: 100 with a rest of 30
  // shows 70, and with a rest of 0 or below it shows the full 100.
  static const DefinisiDokumen<T> d{
      {.tabel = "penjualan",
       .pilih = [](const Konteks& k) { return tanpa_found_rows(get_select_query_penjualan(k)); },
       // "kode": the invoice search looks for invoice numbers; the sales list does not offer it
       .cari = {{"nama", like_on("nama_pelanggan")},
                {"kode", like_on("penjualan.kode")},
                {"nama_pelanggan", like_on("nama_pelanggan")},
                {"tanggal", like_on("tanggal")},
                {"alamat_pelanggan", like_on("alamat_pelanggan")},
                {"keterangan", like_on("keterangan")}},
       .kolom_pihak = "pelanggan",
       .kolom_sisa = "piutang",
       // only sales on the customer's balance are open invoices: a cash sale waiting for its
       // online payment is settled by that payment, never by a receipt
       .syarat_sisa = "penjualan.jt<>0",
       .kolom_jenis = "jenis",
       .semua_jenis = "SEMUA PENJUALAN",
       .kolom_cabang = "penjualan.lokasi_cabang",
       .jumlah = {"sum(jumlah)", "sum(jumlah-piutang)", "sum(piutang)"}},
      {
          {"kode", "No. Faktur", L, 130, [](const T& r) { return sel_teks(r.kode); }},
          {"tanggal", "Tanggal", L, 100, [](const T& r) { return sel_teks(r.tanggal); }},
          {"jam", "Jam", R, 90, [](const T& r) { return sel_teks(r.jam); }},
          {"keterangan", "Keterangan", L, 90, [](const T& r) { return sel_teks(r.keterangan); }, lentur},
          {"nama_pelanggan", "Nama\r\nPelanggan", L, 130, [](const T& r) { return sel_teks(r.nama_pelanggan); }, lentur},
          {"jumlah", "Jumlah", R, 110, [](const T& r) { return sel_angka(r.jumlah); }, tampak},
          {"bayar", "Bayar", R, 110,
           [](const T& r) { return sel_angka(r.piutang > 0 ? r.jumlah - r.piutang : r.jumlah); }, tampak},
          {"piutang", "Piutang", R, 130, [](const T& r) { return sel_sisa(r.piutang); }, tampak},
          {"kode_kas", "Kas", L, 100, [](const T& r) { return sel_teks(r.kode_kas); }},
          {"tanggal_jt", "Tanggal\r\nJth Tempo", L, 130, [](const T& r) { return sel_teks(r.tanggal_jt); }},
          {"telp_pelanggan", "Telp\r\nPelanggan", L, 130, [](const T& r) { return sel_teks(r.telp_pelanggan); }},
          {"keterangan", "Keterangan", L, 150, [](const T& r) { return sel_teks(r.keterangan); }, lentur},
          {"operator", "Operator", L, 120, [](const T& r) { return sel_teks(r.operator_); }},
          {"jasakirim", "Jasa\r\nKirim", L, 120, [](const T& r) { return sel_teks(r.jasakirim); }},
          {"biayakirim", "Biaya\r\nKirim", R, 120, [](const T& r) { return sel_angka(r.biayakirim); }},
      }};
  return d;
}

// Makes a row from a sale alone, without a list object, using the column definitions of the sales
// list, so a changed column changes here too.
BarisGrid baris_grid(const Penjualan& r) { return baris_dokumen(definisi_penjualan(), r); }

const DefinisiDokumen<Pembelian>& definisi_pembelian() {
  using T = Pembelian;
  static const DefinisiDokumen<T> d{
      {.tabel = "pembelian",
       .pilih =
           [](const Konteks& k) {
             // The due date is computed in SQL as the date plus jt days: 30 January with a jt of
             // 14 gives 13 February. kolom_web leaves a placeholder outside mode web, so the
             // number and order of the columns are the same in every mode. The paid amount also
             // comes from the query, as jumlah-hutang.
             return "select pembelian.kode,DATE_FORMAT(tanggal,'%Y-%m-%d'),DATE_FORMAT(DATE_ADD(tanggal,INTERVAL jt DAY),"
                    "'%Y-%m-%d'),supplier,kode_kas,keterangan,COALESCE(diskon) as diskon,COALESCE(tax) as tax,"
                    "COALESCE(jumlah) as jumlah,operator,COALESCE(jt) as jt,lunas,visa,nomor_visa,nama_visa,hutang,po,"
                    "receive,jasakirim,COALESCE(biayakirim) as biayakirim,lokasistok," +
                    kolom_web(k, "lokasi_cabang") +
                    ",supplier.nama as nama_supplier,jumlah-hutang as bayar from pembelian left join supplier on "
                    "supplier.kode=pembelian.supplier";
           },
       .cari = {{"nama",
                 [](const std::string& t) {
                   // One quoted pattern serves all three comparisons below.
                   const std::string s = sql::teks("%" + t + "%");
                   // The outer brackets keep the three alternatives together. Without them the OR
                   // would break out of the surrounding AND chain, and a match on the note would
                   // bypass the type, date and supplier filters.
                   return " and ((supplier.nama like " + s + ")or(supplier.kode like " + s +
                          ")or(pembelian.keterangan like " + s + "))";
                 }},
                // "kode": the invoice search looks for purchase numbers; the purchase list does not offer it
                {"kode", like_on("pembelian.kode")},
                {"tanggal", like_on("tanggal")},
                {"keterangan", like_on("keterangan")},
                {"nama_supplier", like_on("supplier.nama")},
                {"alamat_supplier", like_on("supplier.alamat")}},
       .gabung_cari = "left join supplier on supplier.kode=pembelian.supplier",
       .kolom_pihak = "supplier",
       .kolom_sisa = "hutang",
       // a purchase is made on a purchase order or bought straight away
       .kolom_jenis = "if(pembelian.po='True','PEMBELIAN PO','PEMBELIAN LANGSUNG')",
       .semua_jenis = "SEMUA PEMBELIAN",
       .jumlah = {"sum(jumlah)", "sum(jumlah-hutang)", "sum(hutang)"},
       .lookup = {.supplier = true}},
      {
          {"kode", "No. Faktur", L, 130, [](const T& r) { return sel_teks(r.kode); }},
          {"tanggal", "Tanggal", L, 100, [](const T& r) { return sel_teks(r.tanggal); }},
          {"nama_supplier", "Nama\r\nSupplier", L, 130, [](const T& r) { return sel_teks(r.nama_supplier); }, lentur},
          {"jumlah", "Jumlah", R, 110, [](const T& r) { return sel_angka(r.jumlah); }, tampak},
          {"bayar", "Bayar", R, 110, [](const T& r) { return sel_angka(r.bayar); }, tampak},
          {"hutang", "Hutang", R, 130, [](const T& r) { return sel_sisa(r.hutang); }, tampak},
          {"kode_kas", "Kas", L, 100, [](const T& r) { return sel_teks(r.kode_kas); }},
          {"tanggal_jt", "Tanggal\r\nJth Tempo", L, 130, [](const T& r) { return sel_teks(r.tanggal_jt); }},
          {"keterangan", "Keterangan", L, 150, [](const T& r) { return sel_teks(r.keterangan); }, lentur},
          {"operator", "Operator", L, 120, [](const T& r) { return sel_teks(r.operator_); }},
          {"jasakirim", "Jasa\r\nKirim", L, 120, [](const T& r) { return sel_teks(r.jasakirim); }},
          {"biayakirim", "Biaya\r\nKirim", L, 120, [](const T& r) { return sel_angka(r.biayakirim); }},
      }};
  return d;
}

namespace {

// Payments of payables and receipts of receivables: the same columns with the party in between.
template <class T>
std::vector<KolomDokumen<T>> kolom_pembayaran(const char* name, const char* caption, SelGrid (*pihak)(const T&)) {
  // The caller supplies the party column because its field differs: supplier in Hutang, pelanggan
  // in Piutang. The other cells use fields that both records have under the same names. The cell
  // function is a plain function pointer, so a lambda passed for it must not capture anything.
  return {
      {"kode", "No. Faktur", L, 130, [](const T& r) { return sel_teks(r.kode); }},
      {"tanggal", "Tanggal", L, 100, [](const T& r) { return sel_teks(r.tanggal); }},
      {name, caption, L, 130, pihak, lentur},
      {"jumlah", "Jumlah", R, 110, [](const T& r) { return sel_angka(r.jumlah); }, tampak},
      {"kode_kas", "Kas", L, 100, [](const T& r) { return sel_teks(r.kode_kas); }},
      {"ket", "Keterangan", L, 250, [](const T& r) { return sel_teks(r.ket); }, lentur},
      {"operator", "Operator", L, 120, [](const T& r) { return sel_teks(r.operator_); }},
      {"lokasi_cabang", "Kode\r\nCabang", L, 120, [](const T& r) { return sel_teks(r.lokasi_cabang); }},
  };
}

}  // namespace

const DefinisiDokumen<Hutang>& definisi_hutang() {
  // The search key "kode" looks in the note, ket, and not in the document number. There is one
  // sum, so only total_jumlah is filled.
  static const DefinisiDokumen<Hutang> d{
      {.tabel = "hutang",
       .pilih =
           [](const Konteks& k) {
             return "select kode,DATE_FORMAT(tanggal,'%Y-%m-%d'),supplier,alamat,jumlah,kode_kas,ket,operator," +
                    kolom_web(k, "lokasi_cabang") + " from hutang";
           },
       .cari = {{"kode", like_on("ket")}, {"supplier", like_on("supplier")}},
       .jumlah = {"sum(jumlah)"},
       .lookup = {.supplier = true}},
      kolom_pembayaran<Hutang>("supplier", "Nama\r\nSupplier", [](const Hutang& r) { return sel_teks(r.supplier); })};
  return d;
}

const DefinisiDokumen<Piutang>& definisi_piutang() {
  // Uses the same search keys as the payments of payables, so "supplier" stands for the party here
  // too and searches the column pelanggan.
  static const DefinisiDokumen<Piutang> d{
      {.tabel = "piutang",
       .pilih =
           [](const Konteks& k) {
             return "select kode,DATE_FORMAT(tanggal,'%Y-%m-%d'),pelanggan,alamat,jumlah,kode_kas,ket,operator," +
                    kolom_web(k, "lokasi_cabang") + ",member,cabang from piutang";
           },
       .cari = {{"kode", like_on("ket")}, {"supplier", like_on("pelanggan")}},
       .jumlah = {"sum(jumlah)"},
       .lookup = {.pelanggan = true}},
      kolom_pembayaran<Piutang>("pelanggan", "Nama\r\nPelanggan", [](const Piutang& r) { return sel_teks(r.pelanggan); })};
  return d;
}

const DefinisiDokumen<MutasiBarang>& definisi_mutasibarang() {
  using T = MutasiBarang;
  // No sums are listed, so the count statement is a bare count(*). Both ends of a transfer are
  // shown as branch, dot, place: branch A and place B give A.B.
  static const DefinisiDokumen<T> d{
      {.tabel = "mutasibarang",
       .pilih =
           [](const Konteks& k) {
             return "select kode,DATE_FORMAT(tanggal,'%Y-%m-%d')," + kolom_web(k, "lokasi_cabang_dari") + ",dari," +
                    kolom_web(k, "lokasi_cabang_ke") + ",ke,keterangan,operator from mutasibarang";
           },
       .cari = {{"kode", like_on("kode")}},
       // every branch's transfers in every mode: a transfer belongs to two branches
       .kolom_cabang = ""},
      {
          {"kode", "No. Faktur", L, 130, [](const T& r) { return sel_teks(r.kode); }},
          {"tanggal", "Tanggal", L, 120, [](const T& r) { return sel_teks(r.tanggal); }},
          {"dari", "Dari", L, 150, [](const T& r) { return sel_teks(r.lokasi_cabang_dari + "." + r.dari); }},
          {"ke", "Ke", L, 150, [](const T& r) { return sel_teks(r.lokasi_cabang_ke + "." + r.ke); }},
          {"keterangan", "Keterangan", L, 300, [](const T& r) { return sel_teks(r.keterangan); }, lentur},
          {"operator", "Operator", L, 120, [](const T& r) { return sel_teks(r.operator_); }},
          spasi<T>(),
      }};
  return d;
}

const DefinisiDokumen<MutasiKas>& definisi_mutasikas() {
  using T = MutasiKas;
  // The fingerprint has to stay the last column of this select, because baca_record takes the last
  // cell of the row for it. A new column belongs before it.
  static const DefinisiDokumen<T> d{
      {.tabel = "mutasikas",
       .pilih =
           [](const Konteks& k) {
             // last, the fingerprint its editor's save compares
             return "select kode,DATE_FORMAT(tanggal,'%Y-%m-%d'),debet,kredit,keterangan,rupiah,operator," +
                    kolom_web(k, "lokasi_cabang") + "," + sidik::ekspresi(buku_kas::rekam(buku_kas::mutasikas())) +
                    " from mutasikas";
           },
       .cari = {{"kode", like_on("kode")}},
       .jumlah = {"sum(rupiah)"},
       .lookup = {.kas = true}},
      {
          {"kode", "No. Faktur", L, 130, [](const T& r) { return sel_teks(r.kode); }},
          {"tanggal", "Tanggal", L, 120, [](const T& r) { return sel_teks(r.tanggal); }},
          {"debet", "Debet", L, 150, [](const T& r) { return sel_teks(r.debet); }, lentur},
          {"kredit", "Kredit", L, 150, [](const T& r) { return sel_teks(r.kredit); }, lentur},
          {"keterangan", "Keterangan", L, 200, [](const T& r) { return sel_teks(r.keterangan); }, lentur},
          {"rupiah", "Jumlah", R, 120, [](const T& r) { return sel_angka(r.rupiah); }, tampak},
          {"operator", "Operator", L, 120, [](const T& r) { return sel_teks(r.operator_); }},
          {"lokasi_cabang", "Kode\r\nCabang", L, 120, [](const T& r) { return sel_teks(r.lokasi_cabang); }},
          spasi<T>(),
      }};
  return d;
}

const DefinisiDokumen<Pemasukan>& definisi_pemasukan() {
  using T = Pemasukan;
  static const DefinisiDokumen<T> d{
      {.tabel = "pemasukan",
       .pilih =
           [](const Konteks&) {
             // Here too the fingerprint closes the select, and new columns go before it.
             return std::string("select kode,DATE_FORMAT(tanggal,'%Y-%m-%d'),kd_biaya,keterangan,kode_kas,jumlah,"
                                "operator,kode_pelanggan,nama_pelanggan,pr,") +
                    sidik::ekspresi(buku_kas::rekam(buku_kas::pemasukan())) + " from pemasukan";
           },
       .cari = {{"kode", like_on("kode")},
                {"kode_pelanggan", like_on("kode_pelanggan")},
                {"nama_pelanggan", like_on("nama_pelanggan")}},
       .jumlah = {"sum(jumlah)"},
       .lookup = {.pelanggan = true, .kas = true}},
      {
          {"kode", "No. Faktur", L, 130, [](const T& r) { return sel_teks(r.kode); }},
          {"tanggal", "Tanggal", L, 120, [](const T& r) { return sel_teks(r.tanggal); }},
          {"keterangan", "Keterangan", L, 150, [](const T& r) { return sel_teks(r.keterangan); }, lentur},
          {"kode_kas", "Kas", L, 100, [](const T& r) { return sel_teks(r.kode_kas); }},
          {"jumlah", "Jumlah", R, 120, [](const T& r) { return sel_angka(r.jumlah); }, tampak},
          {"operator", "Operator", L, 120, [](const T& r) { return sel_teks(r.operator_); }},
          {"kode_pelanggan", "Kode\r\nPelanggan", L, 150, [](const T& r) { return sel_teks(r.kode_pelanggan); }},
          {"nama_pelanggan", "Nama\r\nPelanggan", L, 150, [](const T& r) { return sel_teks(r.nama_pelanggan); }, lentur},
          {"lokasi_cabang", "Kode\r\nCabang", L, 120, [](const T& r) { return sel_teks(r.lokasi_cabang); }},
      }};
  return d;
}

const DefinisiDokumen<Pengeluaran>& definisi_pengeluaran() {
  using T = Pengeluaran;
  // A search by kd_biaya compares the whole code, unlike the like searches of the other kinds: B1
  // does not find B10. The fingerprint is again the last column.
  static const DefinisiDokumen<T> d{
      {.tabel = "pengeluaran",
       .pilih =
           [](const Konteks& k) {
             return "select kode,DATE_FORMAT(tanggal,'%Y-%m-%d'),kd_biaya,keterangan,kode_kas,jumlah,operator,pr," +
                    kolom_web(k, "lokasi_cabang") + "," + sidik::ekspresi(buku_kas::rekam(buku_kas::pengeluaran())) +
                    " from pengeluaran";
           },
       .cari = {{"kode", like_on("kode")},
                {"kd_biaya", [](const std::string& t) { return " and kd_biaya = " + sql::teks(t); }}},
       .jumlah = {"sum(jumlah)"},
       .lookup = {.kas = true, .biaya = true}},
      {
          {"kode", "No. Faktur", L, 130, [](const T& r) { return sel_teks(r.kode); }},
          {"tanggal", "Tanggal", L, 120, [](const T& r) { return sel_teks(r.tanggal); }},
          {"kd_biaya", "Kode\r\nPengeluaran", L, 150, [](const T& r) { return sel_teks(r.kd_biaya); }},
          {"keterangan", "Keterangan", L, 200, [](const T& r) { return sel_teks(r.keterangan); }, lentur},
          {"kode_kas", "Kas", L, 100, [](const T& r) { return sel_teks(r.kode_kas); }},
          {"jumlah", "Jumlah", R, 120, [](const T& r) { return sel_angka(r.jumlah); }, tampak},
          {"operator", "Operator", L, 120, [](const T& r) { return sel_teks(r.operator_); }},
          {"lokasi_cabang", "Kode\r\nCabang", L, 120, [](const T& r) { return sel_teks(r.lokasi_cabang); }},
          spasi<T>(),
      }};
  return d;
}

template <class T>
void JenisDokumenOf<T>::baca_record(const json& reply, const char* tabel) {
  // The choice is made at compile time by record type. The other kinds select no fingerprint, so
  // their last cell is an ordinary column and must not be stored as one. A new kind with a
  // fingerprint has to be added to this condition. In both branches the list is replaced only once
  // all rows are decoded, so a row that throws leaves the old list in place.
  if constexpr (std::is_same_v<T, MutasiKas> || std::is_same_v<T, Pemasukan> || std::is_same_v<T, Pengeluaran>)
    // the cash book's select ends with the fingerprint its editor's save compares
    list = baca_daftar<T>(reply, tabel, [this](const json& row) {
      // The record is decoded first because its code is the key of the fingerprint. A code met
      // again gets the newer fingerprint; entries of codes outside this page are not removed here.
      T r = T::fromList(row);
      (*peta_sidik)[r.kode] = sidik::sel_terakhir(row);
      return r;
    });
  else
    list = baca_daftar<T>(reply, tabel);
}

// baca_record is defined in this source file and not in a header, so other files can link to it
// only for the types instantiated here. A new document kind needs its own line, placed after the
// definition above.
template class JenisDokumenOf<Penjualan>;
template class JenisDokumenOf<Pembelian>;
template class JenisDokumenOf<Hutang>;
template class JenisDokumenOf<Piutang>;
template class JenisDokumenOf<MutasiBarang>;
template class JenisDokumenOf<MutasiKas>;
template class JenisDokumenOf<Pemasukan>;
template class JenisDokumenOf<Pengeluaran>;
