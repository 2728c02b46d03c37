// The one save contract of the money documents: sale, purchase, payment and receipt, stock
// transfer and cash-book entry. Each is a `Dokumen` that checks what its form can check, writes
// its rows and movements into one atomic batch, and starts the next document once stored; one
// `Penyimpan` per form runs a save at a time: check, batch (the number's release last), execute,
// read the reply, and say "" or the message to show.
//
// Where and by whom a document is saved is a `Konteks` (global/konteks.h), made once when a form
// opens; a form's outlet choice changes its `cabang`. A save never reads the mutable settings
// itself, so what was on screen is what is written.
//
// GTK-free; everything runs on the main loop.
#pragma once

#include <functional>
#include <string>

#include <sigc++/signal.h>

#include "global/async.h"
#include "global/konteks.h"
#include "global/sender.h"
#include "global/server.h"
#include "global/sql.h"

namespace dokumen {

// Where and by whom, and the company's rules (global/konteks.h).
using Konteks = ::Konteks;

class Dokumen {
 public:
  virtual ~Dokumen() = default;

  // "" when the document may be saved as it stands, else why not (what the form can check).
  virtual std::string periksa(const Konteks& k) const = 0;
  // The document's rows, its movements and the checks that must hold against what is stored, in
  // lock order: document rows, stock rows in item-code order, balances. Throws std::exception
  // whose what() is for the user when a value cannot be carried.
  virtual void tulis(sql::Batch& b, const Konteks& k) const = 0;
  // The statement that gives the reserved number back; "" when the document holds none (an edit).
  virtual std::string perintah_lepas() const = 0;
  // After the stored document: the form's next one (no lines, the next number).
  virtual void berikutnya() = 0;
  // A refused save that no check read again explains (`jelaskan_tolak`): `done` gets the message
  // to show, or "" when the document has nothing to add. A document may first read what changed
  // meanwhile (the payment reads the open amounts again); the default adds nothing.
  virtual void jelaskan_gagal(const Reply& r, std::function<void(const std::string& pesan)> done);
};

// The save batch: tulis(), then the number's release LAST. A workstation asking for the next
// number looks at the reserved ones: a save holding that row while it waits for document or stock
// rows would wait in a circle with it.
sql::Batch batch_simpan(const Dokumen& d, const Konteks& k);

// Runs the saves of one form, one at a time.
class Penyimpan {
 public:
  // "" once the database took the save, else the message to show (nothing was stored).
  using Selesai = std::function<void(const std::string& pesan)>;

  bool menyimpan() const { return sibuk_; }

  // periksa -> batch_simpan -> execute -> the reply. False (nothing happens) while a save runs.
  // `d` must outlive the reply. A refused check calls `done` at once; the rest comes later.
  bool simpan(Dokumen& d, const Konteks& k, const EditorSender& kirim, Selesai done);

  // A save with a step of its own before its batch (the sale's payment form): mulai() takes the
  // turn (false while a save runs), then lanjut() sends, or batal() gives the turn back.
  bool mulai();
  void lanjut(Dokumen& d, const Konteks& k, const EditorSender& kirim, Selesai done);
  void batal();

  // Emitted when a save begins and when it ends.
  sigc::signal<void()>& signal_changed() { return changed_; }

 private:
  void set_sibuk(bool v);

  bool sibuk_ = false;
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
