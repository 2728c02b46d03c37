/*
 * Holds the parts of the master lists that need no window: search and deletion texts, the rules
 * that say what keeps a record, and the deletion itself. A rule joins the balances and states
 * written here with the references from rujukan::semua. From it come the guarded delete, the query
 * for what the delete left behind and the sentence explaining each survivor. These three share one
 * column order: balances, then states, then references. hapus runs them in turn over the sender it
 * is given.
 */
#include "screens/datamaster/master_list.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

#include <stdexcept>

#include "global/balasan_query.h"
#include "global/global.h"
#include "global/rujukan.h"
#include "global/sql.h"
#include "models/row.h"

namespace daftar_master {

// Accepts a space, ASCII digits and ASCII letters; anything else gives nullopt. Shift alone
// decides the case of a letter: 'A' without shift comes out as "a", 'a' with shift as "A".
std::optional<std::string> ketik_huruf(uint32_t unicode, bool shift) {
  if (unicode == ' ') return std::string(" ");
  if (unicode >= '0' && unicode <= '9') return std::string(1, char(unicode));
  if ((unicode >= 'a' && unicode <= 'z') || (unicode >= 'A' && unicode <= 'Z')) {
    const char c = char(unicode);
    return std::string(1, shift ? char(std::toupper(c)) : char(std::tolower(c)));
  }
  return std::nullopt;
}

std::string teks_hasil_cari(long long recordsTotal, const std::string& keycari) {
  if (recordsTotal == 0) return "Tidak ada data '" + keycari + "' yang ditemukan";
  std::string teks = "ditemukan " + double_to_string_formatted(double(recordsTotal)) + " data barang";
  if (!keycari.empty()) teks += " dengan kata kunci : " + keycari;
  return teks;
}

// A count in progress goes before an earlier failure; "" means there is nothing to report.
std::string teks_belum_terhitung(bool menghitung, const std::string& pesan_hitung) {
  if (menghitung) return "Menghitung jumlah data ...";
  if (!pesan_hitung.empty()) return "Jumlah data tidak dapat dihitung: " + pesan_hitung;
  return "";
}

namespace {
// The counterpart of a bounds-checked read: a row or column outside the grid gives a static empty
// string, so short rows are harmless to the callers.
const std::string& sel(const std::vector<BarisGrid>& rows, std::size_t row, std::size_t kolom) {
  static const std::string kosong;
  if (row >= rows.size() || kolom >= rows[row].cells.size()) return kosong;
  return rows[row].cells[kolom].value;
}
}  // namespace

std::string pertanyaan_hapus(const std::string& kata, const std::vector<BarisGrid>& rows,
                             const std::vector<std::size_t>& dipilih, const std::vector<std::size_t>& kolom,
                             bool kapital) {
  if (dipilih.size() == 1) {
    std::string judul = kata;
    if (kapital && !judul.empty()) judul[0] = char(std::toupper(judul[0]));
    std::string nama;
    for (std::size_t k : kolom) {
      const std::string& isi = sel(rows, dipilih[0], k);
      if (!isi.empty()) nama += (nama.empty() ? "" : ", ") + isi;
    }
    return "Hapus " + judul + " : " + nama + "??";
  }
  return "Hapus " + std::to_string(dipilih.size()) + " " + kata + " yang dipilih??";
}

namespace {
// "kode='a' or kode='b'"
std::string salah_satu_kode(const std::vector<std::string>& kode) {
  // Gives "" for no codes, which would leave a bare "where"; the deletes therefore test for an
  // empty list first.
  std::string out;
  for (std::size_t i = 0; i < kode.size(); ++i) out += (i ? " or " : "") + sql::sama("kode", kode[i]);
  return out;
}
}  // namespace

std::string sql_hapus_master(const std::string& tabel, const std::vector<std::string>& kode, const std::string& syarat) {
  if (kode.empty()) return "";
  if (syarat.empty()) return "delete from " + tabel + " where " + salah_satu_kode(kode);
  // The brackets are needed because "and" binds tighter than "or": without them the condition
  // would guard only the last code.
  return "delete from " + tabel + " where (" + salah_satu_kode(kode) + ")" + syarat;
}

std::string sql_hapus_master(const std::string& tabel, const std::vector<std::string>& kolom,
                             const std::vector<std::vector<std::string>>& kunci) {
  // No keys means no statement, rather than a delete without a condition.
  if (kunci.empty()) return "";
  std::string out = "delete from " + tabel + " where ";
  for (std::size_t i = 0; i < kunci.size(); ++i) {
    // Each key needs one value per column. A shorter one would match more rows than meant, so a
    // mismatch throws before any SQL is returned.
    if (kunci[i].size() != kolom.size()) throw std::invalid_argument("kunci tidak sesuai kolom " + tabel);
    out += i ? " or (" : "(";
    for (std::size_t k = 0; k < kolom.size(); ++k) out += (k ? " and " : "") + sql::sama(kolom[k], kunci[i][k]);
    out += ")";
  }
  return out;
}

std::string sql_sisa_hapus(const std::string& tabel, const std::vector<std::string>& kode,
                           const std::vector<std::string>& saldo) {
  std::string sql = "select kode,nama";
  // The balances follow code and name in the given order, and a NULL reads as 0; baca_sisa_hapus
  // relies on these positions.
  for (const auto& k : saldo) sql += ",COALESCE(" + k + ",0)";
  return sql + " from " + tabel + " where " + salah_satu_kode(kode);
}

std::vector<SisaHapus> baca_sisa_hapus(const std::string& reply) {
  const BalasanQuery b = BalasanQuery::dari_teks(reply);
  // A reply carrying an error throws, so it cannot be mistaken for an empty result, which would
  // mean that every record was deleted.
  if (!b.ok()) throw std::runtime_error(b.error());
  std::vector<SisaHapus> out;
  for (const auto& row : b.baris("sisa")) {
    SisaHapus s{cells::text(row, 0), cells::text(row, 1), {}};
    // Everything from the third column on is read as a number, whether it is a balance, a state or
    // a count of references.
    for (std::size_t i = 2; i < row.size(); ++i) s.saldo.push_back(cells::number(row, i));
    out.push_back(std::move(s));
  }
  return out;
}

std::string pesan_saldo(const std::string& kata, const std::string& pemilik, const std::string& nama,
                        const std::string& saldo) {
  // An empty `kata` drops its trailing space too, so a cash account reads "Saldo kas Toko" with
  // single spaces.
  return "Saldo " + (kata.empty() ? "" : kata + " ") + pemilik + " " + nama + "\r\nmasih ada sebesar " + saldo +
         ", data tidak bisa dihapus";
}

namespace {
// A rule with what names its master added from the table of references: the rows that keep it, in
// the table's order (the order its message counts them in), and the rows that go with it.
AturanHapus dari_tabel(AturanHapus a, bool web = false) {
  for (const rujukan::Rujukan& r : rujukan::semua()) {
    // The rule compares one column with the master's code, so references made of several columns
    // are left out.
    if (std::string(r.master) != a.tabel || r.kolom.size() != 1) continue;
    const rujukan::Hapus& h = r.hapus;
    // A reference without a name does not keep the record. One marked hanya_web counts only when
    // the rule is built for web.
    if (h.nama && (web || !h.hanya_web))
      a.rujukan.push_back(
          {.tabel = r.tabel, .kolom = r.kolom[0], .nama = h.nama, .syarat = h.syarat, .dokumen = h.dokumen, .per = h.per});
    // Independent of the test above: these rows are deleted along with their master.
    if (h.ikut) a.anak.push_back({.tabel = r.tabel, .kolom = r.kolom[0]});
  }
  return a;
}
}  // namespace

const AturanHapus& aturan_kas() {
  // With minus_juga a cash account is kept by a balance on either side of zero, while the customer
  // and supplier balances keep a record only when positive. The static is built on the first call,
  // and its address stays good for the callers that store it.
  static const AturanHapus a =
      dari_tabel({.tabel = "kas", .pemilik = "kas", .saldo = {{.kolom = "saldo", .kata = "", .minus_juga = true}}});
  return a;
}

const AturanHapus& aturan_pelanggan() {
  static const AturanHapus a = dari_tabel({.tabel = "pelanggan",
                                           .pemilik = "pelanggan",
                                           .saldo = {{.kolom = "saldo_piutang", .kata = "piutang"},
                                                     {.kolom = "saldo_tabungan", .kata = "tabungan"}}});
  return a;
}

const AturanHapus& aturan_supplier() {
  static const AturanHapus a = dari_tabel({.tabel = "supplier",
                                           .pemilik = "supplier",
                                           .saldo = {{.kolom = "saldo_piutang", .kata = "piutang"},
                                                     {.kolom = "saldo_deposit", .kata = "deposit"}}});
  return a;
}

const AturanHapus& aturan_biaya() {
  static const AturanHapus a = dari_tabel({.tabel = "biaya", .pemilik = "biaya"});
  return a;
}

const AturanHapus& aturan_barang(bool web) {
  // a stock either way keeps the item, whatever the documents say
  static const auto buat = [](bool web) {
    return dari_tabel({.tabel = "barang",
                       .pemilik = "barang",
                       .saldo = {{.kolom = "toko", .kata = "toko", .minus_juga = true, .awal = "Stok"},
                                 {.kolom = "gudang", .kata = "gudang", .minus_juga = true, .awal = "Stok"}}},
                      web);
  };
  // Both variants are built once and kept side by side, so a returned reference stays valid when a
  // later call asks for the other.
  static const AturanHapus biasa = buat(false), cabang = buat(true);
  return web ? cabang : biasa;
}

const AturanHapus& aturan_cabang() {
  static const AturanHapus a = dari_tabel({.tabel = "cabang", .pemilik = "cabang"});
  return a;
}

const AturanHapus& aturan_room() {
  static const AturanHapus a = dari_tabel(
      {.tabel = "room",
       .pemilik = "room",
       .keadaan = {{.kondisi = "COALESCE(no_faktur,'')<>''", .pesan = "masih dipakai penjualan yang belum selesai"}},
       .kolom_nama = "nomor"});
  return a;
}

const AturanHapus& aturan_level() {
  static const AturanHapus a = dari_tabel({.tabel = "level", .pemilik = "level"});
  return a;
}

const AturanHapus& aturan_pengiriman() {
  // a courier has no name of its own: its code names it
  static const AturanHapus a = dari_tabel({.tabel = "pengiriman", .pemilik = "jasa pengiriman", .kolom_nama = "kode"});
  return a;
}

namespace {
// "from penjualan where penjualan.kode_kas=kas.kode[ and <syarat>]"
std::string dari_rujukan(const AturanHapus& a, const AturanHapus::Rujukan& r) {
  // Ties the reference to the outer master row by its code, so it works only inside a subquery of
  // a statement on that master. An empty `syarat` adds nothing, but the pointer must not be null.
  return std::string(" from ") + r.tabel + " where " + r.tabel + "." + r.kolom + "=" + a.tabel + ".kode" +
         (*r.syarat ? std::string(" and ") + r.syarat : "");
}
}  // namespace

std::string sql_hapus_master(const AturanHapus& a, const std::vector<std::string>& kode) {
  // an empty (NULL) balance holds nothing, as the list shows it
  std::string syarat;
  // The guards are evaluated by the database as it deletes, not from what the list showed. A
  // balance of -5 blocks the delete under "=0" but passes under "<=0".
  for (const auto& s : a.saldo)
    syarat += std::string(" and COALESCE(") + s.kolom + ",0)" + (s.minus_juga ? "=0" : "<=0");
  for (const auto& k : a.keadaan) syarat += std::string(" and not (") + k.kondisi + ")";
  // One matching reference is enough to keep the record, so existence is tested here and the
  // counting is left to sql_sisa_hapus.
  for (const auto& r : a.rujukan) syarat += " and not exists (select 1" + dari_rujukan(a, r) + ")";
  std::string sql = sql_hapus_master(a.tabel, kode, syarat);
  // Without codes the statements for the dependent rows must not be added either.
  if (sql.empty()) return sql;
  // what belonged to a record the statement kept stays with it
  const std::string semua = sql::daftar(kode);
  // Runs after the master's delete, because it recognises a deleted master by its absence. With
  // codes A and B where B was kept, only the rows of A go.
  for (const auto& n : a.anak)
    sql += std::string(";delete from ") + n.tabel + " where " + n.kolom + " in " + semua + " and not exists (select 1 from " +
           a.tabel + " where " + a.tabel + ".kode=" + n.tabel + "." + n.kolom + ")";
  return sql;
}

std::string sql_sisa_hapus(const AturanHapus& a, const std::vector<std::string>& kode) {
  std::string sql = std::string("select kode,") + a.kolom_nama;
  for (const auto& s : a.saldo) sql += std::string(",COALESCE(") + s.kolom + ",0)";
  for (const auto& k : a.keadaan) sql += std::string(",(") + k.kondisi + ")";
  // With `per` set, distinct values are counted instead of rows, so a document stored as five
  // lines counts once.
  for (const auto& r : a.rujukan)
    sql += ",(select " + (*r.per ? std::string("count(distinct ") + r.per + ")" : std::string("count(*)")) +
           dari_rujukan(a, r) + ")";
  return sql + " from " + a.tabel + " where " + salah_satu_kode(kode);
}

// Gives one reason for a record that survived, in fixed precedence: a balance, then a state, then
// the documents, then another kind of reference. The first balance or state that applies ends the
// search.
std::string alasan_sisa(const AturanHapus& a, const SisaHapus& sisa) {
  std::string pemilik = a.pemilik;
  // A position beyond the columns that were read counts as 0, so a short reply gives no false
  // reason.
  const auto nilai = [&sisa](std::size_t i) { return i < sisa.saldo.size() ? sisa.saldo[i] : 0.0; };
  for (std::size_t i = 0; i < a.saldo.size(); ++i) {
    const double v = nilai(i);
    // The same test as the delete's guard, reversed: above zero keeps the record, and below zero
    // does so only with minus_juga.
    if (v > 0 || (a.saldo[i].minus_juga && v != 0)) {
      const std::string awal = a.saldo[i].awal, jumlah = double_to_string_formatted(v);
      if (awal == "Saldo") return pesan_saldo(a.saldo[i].kata, pemilik, sisa.nama, jumlah);
      return awal + " " + a.saldo[i].kata + " " + pemilik + " " + sisa.nama + "\r\nmasih ada sebesar " + jumlah +
             ", data tidak bisa dihapus";
    }
  }
  // Capitalised only now, because the balance messages above use the word in mid-sentence.
  pemilik[0] = char(std::toupper(pemilik[0]));
  // Start positions in the number columns: a rule with two balances and no state has its
  // references from index 2, the room rule with one state and no balance from index 1.
  const std::size_t awal_keadaan = a.saldo.size(), awal_rujukan = awal_keadaan + a.keadaan.size();
  for (std::size_t i = 0; i < a.keadaan.size(); ++i)
    if (nilai(awal_keadaan + i) != 0)
      return pemilik + " " + sisa.nama + " " + a.keadaan[i].pesan + ", data tidak bisa dihapus";
  // the documents by kind, in the rule's order, a kind named twice (a transfer's two accounts) once
  std::vector<std::pair<std::string, double>> jenis;
  double semua = 0;
  std::string lain;
  for (std::size_t i = 0; i < a.rujukan.size(); ++i) {
    const double n = nilai(awal_rujukan + i);
    if (n <= 0) continue;
    // A reference that is no document is not added to the total. Only the first such text is kept,
    // and it is used only when no document was counted.
    if (!a.rujukan[i].dokumen) {
      if (lain.empty()) lain = a.rujukan[i].nama;
      continue;
    }
    semua += n;
    auto it = std::find_if(jenis.begin(), jenis.end(), [&](const auto& j) { return j.first == a.rujukan[i].nama; });
    if (it == jenis.end())
      jenis.emplace_back(a.rujukan[i].nama, n);
    else
      it->second += n;
  }
  // Without documents the other reference is named. If the read finds nothing either, for instance
  // because the last reference went away between the two statements, the message gives no reason.
  if (semua <= 0) {
    if (!lain.empty()) return pemilik + " " + sisa.nama + " masih " + lain + ", data tidak bisa dihapus";
    return pemilik + " " + sisa.nama + " tidak bisa dihapus";
  }
  std::string rincian;
  // Counts of 3 and 2 under the names "jual" and "transfer" read "5 transaksi (jual 3, transfer
  // 2)".
  for (const auto& [nama, n] : jenis) rincian += (rincian.empty() ? "" : ", ") + nama + " " + double_to_string_formatted(n);
  return pemilik + " " + sisa.nama + " masih dipakai " + double_to_string_formatted(semua) + " transaksi (" + rincian +
         "), data tidak bisa dihapus";
}

// Deletes first and asks afterwards, so the result reflects what the guarded statement did. The
// rule is captured by reference and must outlive both replies, as the static rules above do; the
// codes and the sender are copied.
void hapus(const AturanHapus& a, const std::vector<std::string>& kode, const EditorSender& kirim,
           std::function<void(HasilHapus)> done) {
  const std::string sql = sql_hapus_master(a, kode);
  // With no codes nothing is sent, and `done` receives an empty result at once.
  if (sql.empty()) return done({});
  kirim(sql, true, [&a, kode, kirim, done = std::move(done)](const Reply& reply) {
    if (!reply.ok) return done({.terhapus = {}, .alasan = {}, .gagal = pesan_gagal(reply.text)});
    // the statement kept what is still named: read back which of the codes are left
    kirim(query_envelope(sql_sisa_hapus(a, kode), "sisa"), false, [&a, kode, done](const Reply& reply) {
      HasilHapus h;
      std::vector<SisaHapus> tersisa;
      try {
        if (!reply.ok) throw std::runtime_error(reply.message());
        tersisa = baca_sisa_hapus(reply.text);
      } catch (const std::exception& e) {
        h.gagal = e.what();  // what was deleted is not known
        return done(std::move(h));
      }
      // Follows the order of the given codes. One no longer in the table counts as deleted, even
      // if someone else removed it earlier; each survivor adds its reason on a new line, so one
      // call can report both.
      for (const auto& k : kode) {
        auto it = std::find_if(tersisa.begin(), tersisa.end(), [&](const auto& s) { return s.kode == k; });
        if (it == tersisa.end())
          h.terhapus.push_back(k);
        else
          h.alasan += (h.alasan.empty() ? "" : "\r\n") + alasan_sisa(a, *it);
      }
      done(std::move(h));
    });
  });
}

std::string pesan_gagal(const std::string& reply) {
  const BalasanQuery b = BalasanQuery::dari_teks(reply);
  return b.ok() ? "" : b.error();
}

int baris_bersaldo(const std::vector<BarisGrid>& rows, const std::vector<std::size_t>& dipilih,
                   std::size_t kolom) {
  // Returns the row's index in the grid, not its place in the choice: with rows 4 and 2 chosen in
  // that order and both above zero, the result is 4. A cell outside the grid reads as empty text.
  for (std::size_t row : dipilih)
    if (string_formatted_to_double(sel(rows, row, kolom)) > 0) return int(row);
  return -1;
}

}  // namespace daftar_master
