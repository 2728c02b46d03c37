// Every column of the shop's data that names a master record, in one table: which master (its
// table and key) the column names, how that master's delete counts a row naming it, and which
// saves and editors write it. Three roads read it:
//
//   the deletes    the master lists' delete rules (`daftar_master::aturan_*`, built from it), the
//                  gateway's user delete, an item's size and colour dropped in its editor: a
//                  master a stored row names stays;
//   the saves      every save that writes such a column names the rows it writes to a `Periksa`,
//                  which checks inside the save's own request, locked, that each master named is
//                  still there, and refuses the whole request naming the one that is gone;
//   the tests      a case for every (writer, column, master) of the table, and a test over every
//                  column MariaDB holds after db/schema.sql and the update blocks, which fails for
//                  one that is in none of the three lists: `semua()` (it names a master), `bebas()`
//                  (it holds a code another table keys its rows by, or looks like one, and keeps
//                  what was typed or what happened) and `data()` (it names nothing).
//
// A new column that names a master: one line in `semua()`, with its writers (or why none writes
// it); each writer passes the row it writes to its `Periksa`. GTK-free.
#pragma once

#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "global/sql.h"

namespace pergerakan {
struct Stok;
}

namespace rujukan {

// How a save reads a master row it names.
enum class Baca {
  // No save moves the row (a branch, a courier, a user, a level, a price group, a cost type): read
  // with a shared lock before the save writes anything. Saves naming it at once do not wait for
  // each other; a delete, which takes the row exclusively, waits for them or they for it, and
  // either reads what the other stored.
  bersama,
  // Saves move its balance or stock (a cash account, a customer, a supplier, an item): read after
  // those movements, locked for update, the row being held by them already. A shared lock taken
  // first would have to become an exclusive one, and two saves doing that wait for each other.
  sesudah,
  // A size and colour row of an item: the row a save moves its stock on (`Periksa::stok`).
  stok,
};

struct Master {
  const char* tabel;               // "kas"
  std::vector<const char*> kunci;  // its key columns: {"kode"}
  const char* nama;                // "Kas": "Kas K2 sudah dihapus dari Master Kas"
  Baca baca;
};

// How the master's delete counts a row that names it.
struct Hapus {
  // The row keeps the master: the kind of row its message counts ("penjualan"); nullptr: the
  // delete leaves the row naming nothing (it is history written beside a row that does keep it,
  // see `Rujukan::beserta`, or a row no save relies on).
  const char* nama = nullptr;
  // What else the naming row must meet to keep it ("" every row), the program's own SQL over the
  // naming table.
  const char* syarat = "";
  // A stored document, counted among the "transaksi" of the message; else a row telling its own
  // reason after "masih " ("ada stok di cabang").
  bool dokumen = true;
  // What the message counts: "" a row each; a column of lines ("itempenjualan.kode") counts the
  // documents the lines belong to.
  const char* per = "";
  // It keeps the master only where stock is kept per branch (mode "web").
  bool hanya_web = false;
  // The row is the master's own and goes with it (a price of the item, a component list of the
  // package); with `nama` too, it goes only when it does not keep the master.
  bool ikut = false;
};

struct Rujukan {
  const char* tabel;               // "penjualan"
  std::vector<const char*> kolom;  // {"kode_kas"}: the master's key, column by column
  const char* master;              // "kas": the table of a `Master`
  Hapus hapus{};
  // The saves and editors that write it (see `penulis()`), each checking it through `Periksa`.
  std::vector<const char*> penulis = {};
  // Written by the same saves with the value of that column ("itempenjualan.kode_barang"), which
  // they check: a line's serials, its profit row.
  const char* beserta = "";
  // Why no writer of its own checks it, where none is named: nothing writes it, or only the
  // master's own editor does, with the master itself.
  const char* tanpa_penulis = "";
  // The row names the master only when this column holds 'True' (a line kept per size and colour).
  const char* bila = "";
};

const std::vector<Master>& master();
const Master& master(const std::string& tabel);  // throws std::out_of_range for none
const std::vector<Rujukan>& semua();

// The writers of the table, each a save or an editor, with what it is.
struct Penulis {
  const char* nama;  // "penjualan"
  const char* apa;   // "the sale (new and edited)"
};
const std::vector<Penulis>& penulis();

// Columns that hold a code another table keys its rows by (or whose names look like one) but keep
// what was typed or what happened, whoever is still in that table: table, column and why. The
// lookup lists the editors add to as they are typed into (categories, units, sizes, ...) are named
// this way: nothing deletes their entries.
struct Bebas {
  const char* tabel;
  const char* kolom;
  const char* sebab;
};
const std::vector<Bebas>& bebas();

// The columns of each table that name no record elsewhere (names, addresses, notes, sides, kinds,
// numbers of their own), separated by blanks. Not listed: a table's key of one column (its own
// code), figures and dates (a decimal with decimals, a date or a time) and flags ('True' or
// 'False' by default), which name nothing by what they are.
struct Data {
  const char* tabel;
  const char* kolom;
};
const std::vector<Data>& data();

// "Kas K2 sudah dihapus dari Master Kas": why a save naming `kunci` of master `m` was refused.
std::string pesan_hilang(const Master& m, const std::vector<std::string>& kunci);

// The masters one save names, gathered from the rows it writes, and the checks that they are still
// there, in two statements at most: those no save moves, read with a shared lock before the save's
// first write (`sebelum`), and those saves move, each checked by the statement that moves it (a
// stock row, a cash account, a partner's balance: global/pergerakan.h), and what no movement before
// it moved read locked after the movements (`sesudah`). An empty value names nothing: the column is
// empty by design where it is (a sale without a customer, a document outside mode "web" without a
// branch, a purchase without a courier). A refusal names the master gone, read again afterwards
// whichever statement made the check.
//
//   rujukan::Periksa cek;
//   cek.baris("pengeluaran", kolom);   // the columns the insert writes
//   cek.stok(stok);                     // the stock it moves, before sebelum
//   cek.sebelum(b);
//   b.tambah(sql::insert("pengeluaran", kolom));
//   pergerakan::kas_keluar(b, ...);     // moves the cash account, checking that it is there
//   cek.sesudah(b);                     // what is named and was not moved
class Periksa {
 public:
  // `gerak`: the save moves balances or stock (a document). A save that moves none (an editor)
  // reads every master it names shared before its writes, items and cash accounts too.
  explicit Periksa(bool gerak = true) : gerak_(gerak) {}
  // A row written into `tabel`: its values of the columns the table lists for it. Values of other
  // columns are not looked at; a value that is no text (a number, an expression) names nothing.
  Periksa& baris(const std::string& tabel, const sql::Kolom& kolom);
  Periksa& baris(const std::string& tabel, std::initializer_list<std::pair<const char*, std::string>> kolom);
  // Stock a save moves: every size and colour row it updates in place (not through the branch
  // command, which makes the row) must be there, else the update would have moved nothing. Given
  // before `sebelum`, the movements check the rows themselves.
  Periksa& stok(const std::vector<pergerakan::Stok>& dipindah);
  // One statement (none when nothing is named): before the save's first write. It also hands the
  // batch the rows the save's movements may move (sql::Batch::sebut_baris): a movement of one of
  // them checks it in its own statement.
  void sebelum(sql::Batch& b) const;
  // One statement (none when nothing is left to read): after the save's movements of the masters'
  // rows (the balances, the stock), what they did not move, read locked; a row moved after it is
  // moved by a plain statement.
  void sesudah(sql::Batch& b) const;

 private:
  void sebut(const Master& m, std::vector<std::string> kunci);
  void tulis(sql::Batch& b, bool sesudah) const;

  bool gerak_;
  // per master table, the keys named, in order
  std::map<std::string, std::set<std::vector<std::string>>> disebut_;
  // the size and colour rows: their where clause -> their key (item, size, colour, and branch
  // where stock is kept per branch) and the message
  std::map<std::string, std::pair<std::vector<std::string>, std::string>> baris_stok_;
};

}  // namespace rujukan
