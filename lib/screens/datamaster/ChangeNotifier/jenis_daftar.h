// One kind of paged list, as the list engine (MasterDataChangeNotifier) sees it: the statements
// of a page and of the kind's lookup lists, the decoding of their results into the kind's own
// record lists and totals, its grid columns and (master kinds) its grid source.
//
// Each kind lives in its own file (jenis_<kind>.h / .cc) and is registered by one line in the
// table of jenis_daftar.cc; the engine keeps the paging, the search state, the sequence numbers
// and the notifications. The helpers below are the pieces several kinds share.
#pragma once

#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "global/konteks.h"
#include "global/sql.h"
#include "screens/datamaster/ChangeNotifier/master_data_grid.h"

class MasterDataChangeNotifier;

// Where a page starts in a list ordered by a name (NULL first) and then by a unique code.
struct KunciHalaman {
  std::optional<std::string> nama;  // no value: the name is NULL
  std::string kode;
  bool operator==(const KunciHalaman&) const = default;
};

// What one page of a kind is built from.
struct PermintaanHalaman {
  const MasterDataChangeNotifier& n;  // search text, filters, types, dates
  std::string cari;                   // the search clause (" and <column> like ..."), "" without a search
  std::string tanggal_batas;          // " and tanggal >= ..." / " and tanggal <= ..." of the date range
  int page = 1;
  int rows = 100;
  std::tm now{};                      // the engine's clock
  // A kind that pages by key: the key the page starts at, once the list's keys are known; without
  // one the page is reached by its offset.
  std::optional<KunciHalaman> mulai{};

  // " limit <first row>,<rows>", or " limit <rows>" for a page that starts at its key
  std::string limit() const;
  // " limit <first row>,<rows>" in any case (the list query of print and export)
  std::string limit_offset() const;
  // A page that starts at its key: " and (<the rows from that key on>)" in the order (nama, kode)
  // of these two columns; "" for a page reached by its offset.
  std::string sejak(const std::string& kolom_nama, const std::string& kolom_kode) const;
};

// The statements of one load in their order, each with its result name, and the list query.
// A kind whose count and sums must read every matching row puts those statements apart in `hitung`:
// the engine sends them as a request of their own, right behind the page, so that the page shows
// without waiting for them.
struct IsiBatch {
  sql::Select utama;  // the list query with its order and without LIMIT (print and export)
  std::vector<std::pair<std::string, std::string>> perintah;
  std::vector<std::pair<std::string, std::string>> hitung;

  void tambah(std::string tabel, std::string sql) { perintah.emplace_back(std::move(tabel), std::move(sql)); }
  void tambah_hitung(std::string tabel, std::string sql) { hitung.emplace_back(std::move(tabel), std::move(sql)); }
};

// One column of a kind's grid, before its width is known.
struct KolomJenis {
  const char* name;
  const char* caption;
  Rata align;
  int min;
  Lebar lebar = Lebar::tetap;
};

class JenisDaftar {
 public:
  virtual ~JenisDaftar() = default;

  // Search column -> the clause for a search text. A column without an entry searches nothing.
  using Cari = std::function<std::string(const std::string& teks)>;
  virtual const std::map<std::string, Cari>& peta_cari() const = 0;

  // The statements of one page (sets `b.utama`), then those of the lookup lists, which the engine
  // asks for only when they are due (first load, "Reload All", after a save that changes them).
  virtual void halaman(const PermintaanHalaman& p, IsiBatch& b) const = 0;
  virtual void lookup(IsiBatch&, const Konteks&) const {}

  // Decodes the page's results and returns the number of matching records over all pages (a kind
  // that counts apart returns 0 here). Throws on a reply of the wrong shape (the engine turns that
  // into a failed load).
  virtual long long baca_halaman(const nlohmann::json& reply, const MasterDataChangeNotifier& n) = 0;
  // A kind that counts apart: decodes the reply of its `hitung` statements (its sums too) and
  // returns the number of matching records. Throws on a reply of the wrong shape.
  virtual long long baca_hitung(const nlohmann::json&) { return 0; }
  // The number of records the last page brought.
  virtual std::size_t jumlah_baris() const = 0;

  // A kind that pages by key orders its list by a name and a unique code, starts a page at
  // PermintaanHalaman::mulai when it has one, and has its count statement bring the start key of
  // every page as well (jenis_daftar::tambah_hitung_kunci). The engine keeps those keys while the
  // user only moves between pages, so that a far page is a seek instead of a walk over every row
  // before it.
  virtual bool berkunci() const { return false; }
  // Such a kind: the keys its last count reply brought, page 1 first, for pages of `rows` rows;
  // empty when the reply's keys cannot be trusted (then its pages are reached by offset).
  virtual std::vector<KunciHalaman> baca_kunci(const nlohmann::json&, int /*rows*/) { return {}; }
  virtual void baca_lookup(const nlohmann::json&, const Konteks&) {}

  // A kind whose page comes in two requests: the first (the statements of `halaman`) finds the
  // keys of the page's rows, the second reads those rows and whatever hangs on them by the keys, so
  // that no statement walks the list up to the page more than once. `langkah_kedua` reads the first
  // reply and fills the second request, the lookup lists too when `dengan_lookup`; the second
  // reply, lookup lists included, goes to baca_halaman. Throws on a first reply of the wrong shape.
  virtual bool dua_langkah() const { return false; }
  virtual void langkah_kedua(const nlohmann::json& /*reply*/, bool /*dengan_lookup*/, IsiBatch&) {}
  // A kind whose lookup lists come with every load, not only when they are due.
  virtual bool lookup_selalu() const { return false; }
  // A kind whose screens start a new search at page 1 themselves: a load keeps the page it is
  // asked for when the search or a filter changed.
  virtual bool halaman_tetap() const { return false; }
  // The statements of a recount (MasterDataChangeNotifier::hitung_ulang) into `b.hitung`: the count
  // of every match, with the sums of the rows shown; their reply goes to baca_hitung. A kind that
  // adds none is never recounted.
  virtual void hitung_ulang(IsiBatch&) const {}

  // Master kinds: a new grid source from the records just decoded, or an empty one after a
  // failed load. Other kinds have no grid source.
  virtual void sumber_baru() {}
  virtual void sumber_kosong() {}

  virtual const std::vector<KolomJenis>& kolom() const = 0;

  // The columns whose cells name a row's record, together and in this order: the table's key.
  // Most kinds name a record by its code alone ("kode"); the item groups, keyed by category and
  // code, by {"kategori", "kode"}. Each is a column of kolom() and of the table the list deletes
  // from, under the same name.
  virtual std::vector<std::string> kolom_kunci() const { return {"kode"}; }
};

// The kind of this name from the table, or nullptr for a name the table does not hold.
std::unique_ptr<JenisDaftar> buat_jenis_daftar(const std::string& jenis);

// The grid columns of a kind's column list, widths read from `widths`.
std::vector<KolomGrid> kolom_grid_dari(const std::vector<KolomJenis>& kolom, const ColumnWidths& widths);

// A master kind: one record list, shared with the grid source made from it after each load. The
// kind says how a record fills its grid row.
template <class T>
class JenisMaster : public JenisDaftar {
 public:
  JenisMaster() = default;
  JenisMaster(const JenisMaster&) = delete;  // its grid source asks this kind for the rows
  JenisMaster& operator=(const JenisMaster&) = delete;

  // The grid row of one record: a cell per column of kolom(), named after it (jenis_supplier.cc).
  virtual BarisGrid baris(const T& r) const = 0;

  Daftar<T> list = daftar_baru<T>();
  std::shared_ptr<GridSource<T>> sumber = sumber_dari(daftar_baru<T>());

  void sumber_baru() override { sumber = sumber_dari(list); }
  void sumber_kosong() override { sumber = sumber_dari(daftar_baru<T>()); }
  std::size_t jumlah_baris() const override { return list->size(); }

 private:
  std::shared_ptr<GridSource<T>> sumber_dari(Daftar<T> records) const {
    return std::make_shared<GridSource<T>>(std::move(records), [this](const T& r) { return baris(r); });
  }
};

// A document kind (sales, purchases, payments, transfers): totals over every matching document.
class JenisDokumen : public JenisDaftar {
 public:
  double total_jumlah = 0;
  double total_bayar = 0;  // sales and purchases
  double total_sisa = 0;   // sales and purchases
};

// ---- pieces the kinds share -----------------------------------------------------------------

namespace jenis_daftar {

// The column itself in mode web, else an empty placeholder of the same name.
std::string kolom_web(const Konteks& k, const std::string& kolom);
// " and <kolom> like '%<teks>%'", the text escaped.
std::string like(const std::string& kolom, const std::string& teks);
JenisDaftar::Cari like_on(std::string kolom);
// " and lokasi_cabang = '<branch>'" (or `klausa` + branch) in mode web with a branch chosen.
std::string cabang(const Konteks& k, const std::string& klausa = " and lokasi_cabang = ");
extern const char* const kUrutDokumen;  // "tanggal DESC,kode DESC"

// `sql` without its SQL_CALC_FOUND_ROWS.
std::string tanpa_found_rows(std::string sql);
// "select <ekspresi> from (<sumber without SQL_CALC_FOUND_ROWS>) as <alias>"
std::string sql_sum(const std::string& ekspresi, const std::string& sumber, const std::string& alias);
std::string sql_cabang();
std::string sql_kas();
std::string sql_supplier();
// Paging by key: the count of a kind that pages by key, as two statements added to `b.hitung`.
// `nama_kunci`: one pass over the rows of "from <tabel> where <kondisi>" in the order (kolom_nama,
// kolom_kode), the code unique, returning the start key of every page of `rows` rows (the name,
// whether it is NULL, the code and the row's number from 1); `nama_jumlah`: the number of rows that
// pass counted.
void tambah_hitung_kunci(IsiBatch& b, const char* nama_kunci, const char* nama_jumlah, const std::string& kolom_nama,
                         const std::string& kolom_kode, const std::string& tabel, const std::string& kondisi,
                         int rows);
// Their reply: the number of matching rows. With `kunci`, also the start keys of the pages, left
// empty when they cannot be trusted (the rows were not numbered in the list's order, or the keys
// do not fit the count).
long long baca_hitung_kunci(const nlohmann::json& reply, const char* nama_kunci, const char* nama_jumlah, int rows,
                            std::vector<KunciHalaman>* kunci = nullptr);

// " from pelanggan where <real customers> ": the customer column list needs no join.
std::string dari_pelanggan();
std::string sql_pelanggan_lookup(const Konteks& k, bool found_rows);

// Reading a reply. Each throws std::runtime_error naming the result when it is missing.
const nlohmann::json& rows_of(const nlohmann::json& reply, const char* nama);
long long count_of(const nlohmann::json& reply, const char* nama);
// Cell i of the first "tabelsum" row in the server's number format; NULL, a missing row and a
// non-number read as 0.
double sum_cell(const nlohmann::json& reply, std::size_t i);
std::vector<std::string> baca_kode(const nlohmann::json& reply, const char* nama);

// (Json is nlohmann::json, a parameter only so that this header needs no more than its declaration.)
template <class T, class F, class Json = nlohmann::json>
Daftar<T> baca_daftar(const Json& reply, const char* nama, F from) {
  auto out = daftar_baru<T>();
  const Json& rows = rows_of(reply, nama);
  out->reserve(rows.size());
  for (const auto& row : rows) out->push_back(from(row));
  return out;
}

// Records read with T::fromList(row).
template <class T, class Json = nlohmann::json>
Daftar<T> baca_daftar(const Json& reply, const char* nama) {
  return baca_daftar<T>(reply, nama, [](const Json& row) { return T::fromList(row); });
}

template <class T, class Json = nlohmann::json>
std::vector<T> baca(const Json& reply, const char* nama) {
  return std::move(*baca_daftar<T>(reply, nama));
}

}  // namespace jenis_daftar
