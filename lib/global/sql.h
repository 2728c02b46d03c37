// Values into SQL, the statements built from them, and the one batch of an execute request.
//
// Every value reaches SQL through one of these: a text escaped inside single quotes, a number
// written with a point and no grouping (quoted, as the program has always written them), a flag
// as 'True' / 'False', a date or the SQL word null. The builders take values of any of those
// kinds and quote each by its type:
//
//   b.tambah(sql::insert("kas", {{"kode", k.kode}, {"saldo", k.saldo}, {"kasreal", k.kasreal}}));
//   b.tambah(sql::update("kas", {{"nama", k.nama}}, sql::sama("kode", kode_lama)));
//   b.tambah(sql::update("barang", {{"toko", sql::Nilai::ekspresi("toko+" + sql::angka_polos(qty))}}, ...));
//   b.sesudah_ok([this, k] { list.push_back(k); });   // only once the database took the batch
//
// GTK-free.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace sql {

// 'text': every backslash, single quote and double quote escaped.
std::string teks(const std::string& s);
// '1234.5': a number with a point, no grouping and at most two decimals; '0' for NaN.
std::string angka(double x);
// The same without quotes, for arithmetic in an expression ("toko+5").
std::string angka_polos(double x);
// 'True' / 'False'.
std::string bendera(bool b);
// null for an empty date, else the date as a text.
std::string tanggal(const std::string& yyyy_mm_dd);
// '%text%' for LIKE: the text's own "%", "_" and backslash match only themselves.
std::string mirip(const std::string& s);
// 'text%' for LIKE: what starts with the text, its own wildcards matching only themselves.
std::string mirip_awal(const std::string& s);

// A value for the builders, quoted by its kind; an expression goes in as written.
class Nilai {
 public:
  Nilai(const std::string& s) : sql_(teks(s)), teks_(s), dari_teks_(true) {}
  Nilai(const char* s) : Nilai(std::string(s)) {}
  Nilai(bool b) : sql_(bendera(b)) {}
  template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
  Nilai(T x) : sql_(angka(static_cast<double>(x))) {}

  // Column arithmetic, a function call or another column, written as it is: never a value that
  // came from outside.
  static Nilai ekspresi(std::string sql_text) {
    Nilai n("");
    n.sql_ = std::move(sql_text);
    n.dari_teks_ = false;
    return n;
  }
  const std::string& sql() const { return sql_; }
  // The text as it was given, for a value made from a text; nullptr for a number, a flag or an
  // expression. What a check of the written values reads (the masters a save names).
  const std::string* teks_asli() const { return dari_teks_ ? &teks_ : nullptr; }

 private:
  std::string sql_;
  std::string teks_;
  bool dari_teks_ = false;
};

using Kolom = std::vector<std::pair<std::string, Nilai>>;

// "insert into <tabel> (<a>,<b>) values (<va>,<vb>)"
std::string insert(const std::string& tabel, const Kolom& kolom);
// "<a>=<va>,<b>=<vb>"
std::string set(const Kolom& kolom);
// "update <tabel> set <a>=<va>,<b>=<vb> where <where>"
std::string update(const std::string& tabel, const Kolom& kolom, const std::string& where);
// "<kolom>=<nilai>", for a where clause.
std::string sama(const std::string& kolom, const Nilai& nilai);
// "('a','b')": texts for IN.
std::string daftar(const std::vector<std::string>& teks);
// "binary coalesce(<kolom>,'') in ('a','b')": the column holds one of the texts byte for byte (a
// change of case only is a change), NULL read as "".
std::string persis_salah_satu(const std::string& kolom, const std::vector<std::string>& teks);

// A scalar subquery that is NULL while `kondisi` does not hold, and stops the statement it stands
// in when it does: one that finds two rows is an error in every MySQL, whatever its sql_mode, and
// the request is rolled back whole (Batch::tolak_bila writes it as a statement of its own).
std::string gagal_bila(const std::string& kondisi);

// A select statement as a value, its parts apart, so that whoever reads it (a report, an export)
// can give it an order of its own or read it as a derived table without cutting its text. Its
// text is written in one place, `teks()`:
//   "<pilih>[ where <syarat>][ group by <grup>][ order by <urut>]"
//
//   sql::Select q{"select kode,nama from kas", "kode<>''", "", "nama"};
//   q.urut = "saldo desc,nama";  // the same rows in another order
struct Select {
  std::string pilih;   // "select <columns> from <tables and their joins>"
  std::string syarat;  // the conditions without "where" ("": every row)
  std::string grup;    // the group by list ("": none)
  std::string urut;    // the order by list ("": none)

  std::string teks() const;
  // The same statement without the SQL_CALC_FOUND_ROWS right after its "select", which a
  // derived table cannot hold.
  Select tanpa_found_rows() const;
  bool operator==(const Select&) const = default;
};

// The statements of one execute request, in order, and what runs once the database answered
// "OK" (lists and screens that change only after a save took). Empty statements are left out.
class Batch {
 public:
  Batch() = default;
  Batch(std::initializer_list<std::string> statements) {
    for (const auto& s : statements) tambah(s);
  }

  Batch& tambah(std::string statement);
  // Another batch's statements, checks and steps, after this one's.
  Batch& tambah(Batch other);
  Batch& sesudah_ok(std::function<void()> langkah);

  // A check the stored rows must pass at this point of the request. When `kondisi` (an SQL
  // condition whose reads lock, so they see what other workstations committed) holds, the
  // statement written here stops the request and it is rolled back whole. `pesan` says why in the
  // user's words. `baca_ulang`: the condition asks what others changed, not what this request
  // moved before it, so reading it again after the refusal tells whether it was the cause; a
  // check about what the request itself moved (stock left, an amount still owed) is told by its
  // document's own reading instead. `kondisi_ulang`: what is read again in its place, where the
  // condition needs what the request itself set (its session variables); "" reads `kondisi`.
  struct Pemeriksaan {
    std::string kondisi, pesan;
    bool baca_ulang = true;
    std::string kondisi_ulang{};
    const std::string& dibaca_ulang() const { return kondisi_ulang.empty() ? kondisi : kondisi_ulang; }
  };
  Batch& tolak_bila(const std::string& kondisi, std::string pesan, bool baca_ulang = true,
                    std::string kondisi_ulang = "");
  // Several such checks in one statement (each statement of a request costs a round of the
  // database's work): it stops the request when any of them holds, and each is read again on its
  // own after a refusal. `kondisi`: the statement's condition where it is cheaper than the checks'
  // own joined by "or" (one count over several keys); "" joins them. Nothing when `semua` is empty.
  Batch& tolak_bila_salah_satu(std::vector<Pemeriksaan> semua, const std::string& kondisi = "");
  // A statement that makes check `cek` itself (with gagal_bila): it stops the request when the
  // check holds, which is read again after a refusal as those of tolak_bila are.
  Batch& tambah_berperiksa(std::string statement, Pemeriksaan cek);
  const std::vector<Pemeriksaan>& pemeriksaan() const { return pemeriksaan_; }

  // The rows a save names that its movements move (a cash account, a partner, an item, a size and
  // colour row), each with the check that it is still there. The save's check of what it names
  // (rujukan::Periksa) gives them before the first movement; a movement of such a row
  // (global/pergerakan.h) takes its check (`pindah_baris`) and writes its statement so that it
  // stops the request when the row is not there, instead of a locked read of the row after it.
  void sebut_baris(const std::string& tabel, std::vector<std::string> kunci, Pemeriksaan cek);
  // The check of row `kunci` of `tabel` for the movement about to move it, now marked moved; none
  // for a row the save does not name, or whose check was made already.
  std::optional<Pemeriksaan> pindah_baris(const std::string& tabel, const std::vector<std::string>& kunci);
  // Whether a movement of this batch moved (and so checked) that row.
  bool sudah_dipindah(const std::string& tabel, const std::vector<std::string>& kunci) const;
  // The row is checked by other means from here on: a later movement writes its plain statement.
  void lepas_baris(const std::string& tabel, const std::vector<std::string>& kunci);

  bool empty() const { return perintah_.empty(); }
  const std::vector<std::string>& perintah() const { return perintah_; }
  // The statements joined by ";".
  std::string teks() const;
  std::size_t size() const { return perintah_.size(); }
  const std::string& operator[](std::size_t i) const { return perintah_[i]; }
  auto begin() const { return perintah_.begin(); }
  auto end() const { return perintah_.end(); }
  // The same statements in the same order (the steps after "OK" are code, not compared).
  bool operator==(const Batch& other) const { return perintah_ == other.perintah_; }
  // Runs the steps in order, once.
  void jalankan_sesudah_ok();

 private:
  struct BarisDisebut {
    std::string tabel;
    std::vector<std::string> kunci;
    Pemeriksaan cek;
    bool dipindah = false;
  };
  BarisDisebut* cari_baris(const std::string& tabel, const std::vector<std::string>& kunci);

  std::vector<std::string> perintah_;
  std::vector<Pemeriksaan> pemeriksaan_;
  std::vector<std::function<void()>> sesudah_ok_;
  std::vector<BarisDisebut> disebut_;
};

}  // namespace sql
