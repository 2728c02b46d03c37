// The cash book without a toolkit: cash transfers between accounts, other income and expenses.
// The notifiers of their dialogs, the documents of the save contract (dokumen.h) their dialogs
// save (new and edit), and the delete batch of their lists (the reversal, batch_hapus).
//
// A document moves the balances by its own stored row: a save writes the row and then books what
// the row holds; an edit and a delete first take back what the stored row holds. The figures moved
// are so the figures stored, whatever a form or a grid shows. An edit of a document deleted
// meanwhile fails whole. Each save and each delete is one request.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "global/floating_editor.h"
#include "global/global.h"
#include "global/pergerakan.h"
#include "global/sidik.h"
#include "models/kas_keluar_masuk.h"
#include "screens/transaksi/dokumen.h"

// The dialogs' notifiers: the panel's position and the busy ring of the number request and the save.
class TambahMutasiKasChangeNotifier : public EditorChangeNotifier {};
class TambahPemasukanChangeNotifier : public EditorChangeNotifier {};
class TambahPengeluaranChangeNotifier : public EditorChangeNotifier {};

namespace buku_kas {

// One kind of cash-book document.
struct Jenis {
  const char* tabel;         // "mutasikas"
  const char* nama;          // "Mutasi kas": the document in messages
  const char* kolom_jumlah;  // "rupiah"
  // The accounts its row names, each with the way the amount goes: '+' into it, '-' out of it.
  std::vector<std::pair<const char*, char>> kas;
  const char* nomor_baru;    // the gateway's number request, reserved in `request`
};
const Jenis& mutasikas();   // the paying account (`kredit`) gives, the receiving one (`debet`) gets
const Jenis& pemasukan();   // its account gets
const Jenis& pengeluaran(); // its account gives

// What a stored document's fingerprint is made of (global/sidik.h): the columns its edit writes.
const sidik::Rekam& rekam(const Jenis& j);

// Books the stored document `kode` on its accounts, or takes it back.
void bukukan(pergerakan::Perintah& b, const Jenis& j, const std::string& kode);
void batalkan(pergerakan::Perintah& b, const Jenis& j, const std::string& kode);

// The biggest amount a document takes.
inline constexpr double kJumlahMaks = 1e12;

// Why a form cannot be saved, or "": no number, a date that is no real "yyyy-MM-dd", an amount
// refused as typed (its reason), 0, or above kJumlahMaks.
std::string periksa(const std::string& nomor, const std::string& tanggal, const AngkaKetikan& jumlah);

// What a save batch needs beside the record.
struct Simpan {
  bool baru = true;
  std::string kode_awal;   // an edit: the number the stored document has (the record may rename it)
  std::string nomor_lepas; // a new document: the reserved number the form was given ("" for none)
  std::string sidik{};     // an edit: the stored document's fingerprint as the form got it
};

// One cash-book document as its dialog saves it. A new document: its row inserted, then booked,
// then its reservation released. An edit: the checks that the stored document is still there and
// no other workstation changed it since the form got it (its fingerprint), the
// stored document taken back, its row rewritten (number included), then booked again. The branch
// and the operator come from the context; the transfer and the income keep the operator who
// recorded them, an expense takes the one who edits it.
class DokumenKas : public dokumen::Dokumen {
 public:
  // An account column of the row, the caption of its chooser and the code chosen.
  struct Akun {
    const char* kolom;
    const char* caption;
    std::string kode;
  };
  struct Isi {
    std::string kode, tanggal, keterangan;
    std::vector<Akun> akun;
    AngkaKetikan jumlah;           // the amount as typed and read
    sql::Kolom lain{};             // further columns of the row (the expense's cost type)
    bool operator_saat_edit = false;
  };
  DokumenKas(const Jenis& j, Simpan s, Isi isi) : jenis_(j), simpan_(std::move(s)), isi_(std::move(isi)) {}

  // periksa() below, and every account chosen.
  std::string periksa(const dokumen::Konteks& k) const override;
  void tulis(sql::Batch& b, const dokumen::Konteks& k) const override;
  std::string perintah_lepas() const override;
  // A new document, or an edit that gives it another number.
  std::optional<dokumen::Tanda> tanda() const override;
  void berikutnya() override {}  // the dialog starts the next one itself
  // Its amount, as typed and read.
  dokumen::Isi isi() const override;

 private:
  const Jenis& jenis_;
  Simpan simpan_;
  Isi isi_;
};

// The documents of the three dialogs; `jumlah` is the amount field as read (the record's own
// amount when absent).
DokumenKas dokumen_kas(const MutasiKas& r, const Simpan& s, std::optional<AngkaKetikan> jumlah = std::nullopt);
DokumenKas dokumen_kas(const Pemasukan& r, const Simpan& s, std::optional<AngkaKetikan> jumlah = std::nullopt);
DokumenKas dokumen_kas(const Pengeluaran& r, const Simpan& s, std::optional<AngkaKetikan> jumlah = std::nullopt);

// The save batches, with the record's operator and branch as the context.
std::string batch_mutasikas(const MutasiKas& r, const Simpan& s);
std::string batch_pemasukan(const Pemasukan& r, const Simpan& s);
std::string batch_pengeluaran(const Pengeluaran& r, const Simpan& s);

// The lists' delete: each document taken back by its stored row, then the rows deleted.
std::string batch_hapus(const Jenis& j, const std::vector<std::string>& kode);

// Gives a reserved number back.
std::string perintah_lepas(const std::string& nomor);

}  // namespace buku_kas
