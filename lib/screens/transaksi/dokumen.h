// The one save contract of the money documents: sale, purchase, payment and receipt, stock
// transfer and cash-book entry. Each is a `Dokumen` that checks what its form can check, writes
// its rows and movements into one atomic batch, and starts the next document once stored; one
// `Penyimpan` per form runs a save at a time: check, batch (batch_simpan), execute, read the
// reply, and say "" or the message to show.
//
// Where and by whom a document is saved is a `Konteks` (global/konteks.h), made once when a form
// opens; a form's outlet choice changes its `cabang`. A save never reads the mutable settings
// itself, so what was on screen is what is written.
//
// GTK-free; everything runs on the main loop.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <sigc++/signal.h>

#include "global/async.h"
#include "global/konteks.h"
#include "global/sender.h"
#include "global/server.h"
#include "global/sql.h"

namespace dokumen {

// Where and by whom, and the company's rules (global/konteks.h).
using Konteks = ::Konteks;

// What a save brings into being that was not there before: a new document's number (or the one
// an edit renames the stored document to) with the lines written under it. By it a save whose
// answer was lost is found stored whole, or not stored at all.
struct Tanda {
  Tanda() = default;
  Tanda(std::string tabel, std::string kode, std::string tabel_baris = "", std::size_t baris = 0, bool baru = true)
      : tabel(std::move(tabel)), kode(std::move(kode)), tabel_baris(std::move(tabel_baris)), baris(baris), baru(baru) {}

  std::string tabel;        // the header's table
  std::string kode;         // the number the save stores it under
  std::string tabel_baris;  // its lines' table; "" for a document without lines
  std::size_t baris = 0;    // the lines the save writes there
  bool baru = true;         // a new document (false: an edit that renames the stored one)
};

// What a document holds, by which one with nothing in it is refused: a document of lines (a sale,
// a purchase, a stock transfer, a payment's invoices) by its lines, a document of one amount (a
// cash-book entry) by that amount. Every kind declares it (Dokumen::isi): the save refuses an empty
// document before anything is sent, and its request checks the stored document again after its
// rows are written, so a batch built by another road is refused as well.
struct Isi {
  // A document whose rows under `kode` in `tabel_baris` are its lines; `baris`: how many it writes.
  static Isi dengan_baris(std::string tabel, std::string kode, std::string tabel_baris, std::size_t baris,
                          std::string pesan);
  // A document of one amount, stored in column `kolom` of its header; none: the amount did not read
  // (the form says why), which is no empty document.
  static Isi dengan_jumlah(std::string tabel, std::string kode, std::string kolom, std::optional<double> jumlah,
                           std::string pesan);

  std::string tabel;        // the header's table
  std::string kode;         // the number the save stores it under
  std::string tabel_baris;  // its lines' table, "" for a document of one amount
  std::size_t baris = 0;
  std::string kolom_jumlah;  // a document of one amount: the header's amount column
  std::optional<double> nilai;
  std::string pesan;  // what the user is told of an empty one ("Belum ada barang yang dijual")

  bool kosong() const { return tabel_baris.empty() ? nilai && *nilai == 0 : baris == 0; }
};

class Dokumen {
 public:
  virtual ~Dokumen() = default;

  // "" when the document may be saved as it stands, else why not (what the form can check).
  virtual std::string periksa(const Konteks& k) const = 0;
  // The document's rows, its movements and the checks that must hold against what is stored, in
  // lock order: document rows (then tolak_kosong(b, isi())), stock rows in item-code order,
  // balances. Throws std::exception whose what() is for the user when a value cannot be carried.
  virtual void tulis(sql::Batch& b, const Konteks& k) const = 0;
  // The statement that gives the reserved number back; "" when the document holds none (an edit).
  virtual std::string perintah_lepas() const = 0;
  // This save's mark (above). None for an edit that keeps its number: it takes back what is stored
  // before it writes, so sending it once more stores the same again.
  virtual std::optional<Tanda> tanda() const = 0;
  // After the stored document: the form's next one (no lines, the next number).
  virtual void berikutnya() = 0;
  // What it holds (Isi above): the save refuses it empty, before and inside its request.
  virtual Isi isi() const = 0;
  // A refused save that no check read again explains (`jelaskan_tolak`): `done` gets the message
  // to show, or "" when the document has nothing to add. A document may first read what changed
  // meanwhile (the payment reads the open amounts again); the default adds nothing.
  virtual void jelaskan_gagal(const Reply& r, std::function<void(const std::string& pesan)> done);
  // Once the database took the save, before the form shows it stored (its success question, its
  // slip): reads back the figures the request itself took from what was stored (a payment line's
  // open amount, read as its invoice stood), so that the form shows what is stored, not its copy.
  // `done` runs once the form holds them; a read that fails leaves them marked as not read. The
  // default reads nothing.
  virtual void baca_tersimpan(const EditorSender& kirim, std::function<void()> done);

  // Set by the save: the form's last save lost its answer, so an edit may find itself stored
  // already (its changed-meanwhile check takes that for its own, global/sidik.h).
  bool dikirim_lagi = false;
};

// "" when `d` may be saved as it stands, else why not: its own checks (Dokumen::periksa), then
// whether it holds anything (Dokumen::isi). What the save runs before it builds its batch.
std::string periksa(const Dokumen& d, const Konteks& k);
// The message of an empty document (`isi.pesan`), "" for one that holds something.
std::string pesan_kosong(const Isi& isi);

// The check, inside the request, that the stored document holds what `isi` declares (its lines,
// or an amount other than 0), with its message. tulis() places it right after its own rows, before
// the stock and balances other saves wait for; batch_simpan adds it after tulis() where tulis()
// did not.
void tolak_kosong(sql::Batch& b, const Isi& isi);

// The save batch. A new document where the program's relay numbers the documents (the MySQL
// modes): the record of its number (the next number goes on after the greatest one saved, also
// once the document is deleted), the number's release, then tulis(). Neither touches a row that
// another save or a number request waits for: the record is the save's own row, and a number
// request reads the reservations and records without locking them (a reservation a save under
// way gives back is still seen). Otherwise tulis(), then the release LAST: an edit's number holds
// no reservation, and deleting none would keep the gap where a number request reserves its
// number locked for the whole save; in the web modes the gateway numbers the documents by rules
// of its own. tulis() holds the check that the stored document holds what its kind needs
// (tolak_kosong: its lines, or an amount), or batch_simpan adds it right after: a batch built
// without the form's checks stores nothing empty either.
sql::Batch batch_simpan(const Dokumen& d, const Konteks& k);

// The title the forms show the message of a save whose outcome is unknown under.
inline constexpr const char* kJudulBelumDiketahui = "Hasil Belum Diketahui";

// Runs the saves of one form, one at a time.
//
// A save whose answer does not come (a time-out, a connection cut, a server that went away while
// it committed) may be stored or not. The form says so, and its next save first finds out: the
// document stored whole ends that save as a success, without sending it again; one not stored
// is sent. An edit that keeps its number is simply sent again.
class Penyimpan {
 public:
  // "" once the database took the save, else the message to show (nothing was stored, or the
  // save's outcome is unknown: belum_diketahui()).
  using Selesai = std::function<void(const std::string& pesan)>;

  bool menyimpan() const { return sibuk_; }
  // The last save's answer was lost: whether it is stored is found out by the next save.
  bool belum_diketahui() const { return hilang_.has_value(); }

  // periksa (dokumen::periksa) -> batch_simpan -> execute -> the reply. False (nothing happens)
  // while a save runs.
  // `d` must outlive the reply. A refused check calls `done` at once; the rest comes later.
  bool simpan(Dokumen& d, const Konteks& k, const EditorSender& kirim, Selesai done);

  // A save with a step of its own before its batch (the sale's payment form): mulai() takes the
  // turn (false while a save runs), then lanjut() sends, or batal() gives the turn back.
  bool mulai();
  void lanjut(Dokumen& d, const Konteks& k, const EditorSender& kirim, Selesai done);
  void batal();
  // With the turn taken after a lost answer, before a step of the save's own (the sale's payment
  // form): finds out whether that save's document is stored. Stored whole: the turn ends as
  // after a success and `done(true)`. Not stored, or an edit to send again: `done(false)`, the
  // turn goes on and lanjut() sends at once. When it cannot be found out the turn ends and
  // `gagal` gets the message.
  void periksa_hilang(const EditorSender& kirim, std::function<void(bool tersimpan)> done, Selesai gagal);

  // A save the form sent by a road of its own (the sale's online payment) whose answer was lost.
  void catat_hilang(std::optional<Tanda> tanda);
  // Whether the lost save's document is stored whole, without taking the turn: true (the lost save
  // is then forgotten), false (also for an edit, or when nothing was lost), or none with the
  // message when that cannot be read now.
  void cek(const EditorSender& kirim, std::function<void(std::optional<bool> tersimpan, const std::string& pesan)> done);

  // Emitted when a save begins and when it ends.
  sigc::signal<void()>& signal_changed() { return changed_; }

 private:
  void set_sibuk(bool v);
  // The document is stored: its figures read back (Dokumen::baca_tersimpan), then the turn ends
  // and `done("")`.
  void tersimpan(Dokumen& d, const EditorSender& kirim, Selesai done);
  void kirim_batch(Dokumen& d, const EditorSender& kirim, std::shared_ptr<sql::Batch> langkah, Selesai done);

  bool sibuk_ = false;
  // The save whose answer was lost, and its mark (none: an edit sent again as it is).
  struct Hilang {
    std::optional<Tanda> tanda;
  };
  std::optional<Hilang> hilang_;
  bool diperiksa_ = false;  // this turn found the lost save not stored: lanjut() sends at once
  sigc::signal<void()> changed_;
  Lifetime lifetime_;
};

// The check an edit starts with: it fails the whole request when row `kode` of `tabel` is gone,
// so an edit of a document another workstation deleted meanwhile stores nothing, and says so
// ("<nama> <kode> sudah dihapus dari tempat lain"). It locks the row, so the edit and a delete of
// it run one after the other.
void harus_ada(sql::Batch& b, const std::string& tabel, const std::string& kode, const std::string& nama);

// Why the database refused batch `b` of document `d`, in the user's words, for `done`: the first
// check of the batch that reads as failing now, else what the document reads (jelaskan_gagal),
// else the checks the refusal may come from; a refusal that no check made is shown as it came.
// `kirim` sends the queries; `d` must outlive the answer.
void jelaskan_tolak(Dokumen& d, const sql::Batch& b, const EditorSender& kirim, const Reply& r,
                    std::function<void(const std::string& pesan)> done);

}  // namespace dokumen
