// The state of the spreadsheet import: the sheet that was read, the column each sheet column is
// imported into, and the import itself.
//
// A file is read on a worker thread, which reports back by named events on the main loop
// ("rowcount", "colcount", "data", "sel_angka", "caption_header", "panjang_header", then "result",
// or only "error"). "Import" sends one insert per data row in execute requests of at most
// kBarisPerKiriman rows (and 4 MB), one after the other: the relay and the gateway run each
// request as one transaction and answer other requests between them. A sheet that fits one request
// stores all or nothing. For a larger one the codes the database already holds are looked for
// first, and so are the masters the sheet names that are not there, each refused with nothing
// sent; a request that still fails (a code taken meanwhile, a master deleted meanwhile, a lost
// connection) stops the import, which says which rows were stored before it, and that the rows of
// a request whose answer was lost may be stored.
//
//   Import_XlsChangeNotifier n("pelanggan");
//   n.signal_changed().connect([&] { rebuild(); });
//   n.baca_file(path, [&](const std::string& error) { keluarkanpesan(w, "Error", error); });
//   ... the user maps columns in caption_header ...
//   n.importdata([&](const std::string& title, const std::string& text) { keluarkanpesan(w, title, text); });
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sigc++/signal.h>

#include "global/async.h"
#include "global/konteks.h"
#include "global/sql.h"

class Import_XlsChangeNotifier {
 public:
  explicit Import_XlsChangeNotifier(std::string kind);

  const std::string kind;
  // The settings as the screen opened (which optional columns the database has).
  Konteks konteks = Konteks::sekarang();
  bool fileopened = false;
  bool isLoading = false;
  bool import_selesai = false;  // an import succeeded while the screen was open: its result
  bool sudah_diimport = false;  // the shown sheet has been imported: "Import" waits for another file
  int rowcount = 0;
  int colcount = 0;
  std::vector<std::string> caption_header;
  std::vector<double> panjang_header;
  std::vector<std::vector<std::string>> data{{}};  // rows as long as their last value
  // The number cells of `data` (sel_angka[r][c]): their text is a plain number, read as such
  // whatever the number format; a text cell holding a number is read as the program reads a
  // typed one.
  std::vector<std::vector<bool>> sel_angka;
  std::string kemajuan;  // while a large import runs: how far it has come
  // The cell the last check refused (row of `data`, column), shown red in the grid; none after a
  // check that took every cell.
  struct Sel {
    int baris = -1, kolom = -1;
    bool operator==(const Sel&) const = default;
  };
  std::optional<Sel> sel_ditolak;

  // Rows per execute request of the import.
  static constexpr std::size_t kBarisPerKiriman = 1000;

  sigc::signal<void()>& signal_changed() { return changed_; }
  void notifyListeners() { changed_.emit(); }

  // The grid's entries for this kind ("--Pilih Kolom--" first).
  const std::vector<std::string>& get_itemfield() const;
  // The column of a lower-cased caption.
  std::string replace_field(const std::string& caption_kecil) const;

  // Reads the first sheet of the file on a worker thread; the events land in the members above.
  // `onError` runs (after both flags are cleared) with the text of a failed read.
  void baca_file(const std::string& path, std::function<void(const std::string& error)> onError);

  // The insert batch of the current mapping: one statement per row whose mapped cells are not all
  // empty, "" when there is none. Columns whose caption is no field of the kind are cleared in
  // caption_header and left out, as is the customer column "alamat2" on a database without it
  // (its index goes into `skip`).
  std::string buat_batch(std::vector<int>& skip);

  // Checks every cell of the chosen columns against what its column stores, before anything is
  // built: "" when the sheet may be imported (its numbers, dates and flags then stand as stored),
  // else the refusal naming the row, the column and the value (sel_ditolak then names the cell).
  // A sheet without its code column, a row without a code, a code its editor refuses (a ";", "#",
  // quote or backslash in it, or over 50 characters), or a code that stands in two rows, is
  // refused; so is an item's stock in mode "web" while the workstation has no outlet to keep it.
  std::string periksa_isi();

  // The same rows cut into requests of at most `baris_per_kiriman` rows and 4 MB; each knows the
  // data rows it holds (1-based, as the grid numbers them) and the checks it starts with. A row
  // goes with what its editor writes besides the record: a customer's or supplier's opening
  // documents (the opening receivable, savings or payable), and in mode "web" an item's stock as
  // the stock of the workstation's outlet. Every master a row names (a customer's price group; the
  // user and the outlet of the opening documents; the outlet of the stock) is found still there by
  // the request's first statement (global/rujukan.h); a refusal names the row, the column and the
  // master. An empty cell names nothing.
  struct Kiriman {
    std::string batch;
    int baris_awal = 0, baris_akhir = 0;
    std::vector<sql::Batch::Pemeriksaan> cek{};
    // Where the rows first name each master their checks read: the message of a check -> "Baris 7,
    // kolom KDGROUPHRG"; worked out only when a check refused.
    std::function<std::map<std::string, std::string>()> letak{};
  };
  std::vector<Kiriman> buat_kiriman(std::vector<int>& skip, std::size_t baris_per_kiriman);

  // Checks the cells (nothing is sent while one is refused), builds the requests and sends them in
  // execute mode, one after the other; `done` receives "OK", or the reason with what was stored
  // before it.
  void fetchData(std::function<void(bool ok, const std::string& text)> done);

  // Whether "Import" may run now.
  bool bisa_import() const { return fileopened && !isLoading && !sudah_diimport; }

  // Runs the import and reports "Sukses" / "Import data sukses" or "Error" with the reason.
  void importdata(std::function<void(const std::string& title, const std::string& text)> report);

  // "Cancel": back to the start, without stopping what already runs.
  void batal();

  // The events of one read, in the order the worker sends them.
  using Event = std::pair<std::string, std::any>;
  // Handles the events of a read as the worker's messages do (tests feed their own).
  void terima(std::vector<Event> events, const std::function<void(const std::string&)>& onError);

 private:
  // The codes of the code column's rows, as the sheet holds them.
  std::vector<std::string> kode_sheet() const;
  // What row `row` writes besides its own record (see Kiriman), given the sheet column of each
  // chosen database column (`jam`: the time of the opening savings); "" for nothing.
  std::string tambahan_baris(const std::map<std::string, int>& kolom, const std::vector<std::string>& row,
                             const std::string& jam) const;
  // Mode "web": the workstation's outlet ("" for none, or every outlet); whether the sheet brings
  // what is kept at it (an item's stock, an opening receivable or payable).
  std::string outlet() const;
  bool ke_outlet() const;
  void kirim_kiriman(std::shared_ptr<std::vector<Kiriman>> kiriman, std::size_t i,
                     std::function<void(bool ok, const std::string& text)> done);
  sigc::signal<void()> changed_;
  Lifetime lifetime_;
};

// What the worker makes of a file: the events of a successful read, or only "error".
std::vector<Import_XlsChangeNotifier::Event> baca_events(const std::string& path);
