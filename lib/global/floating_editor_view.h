// The floating panel every master-data editor is drawn on: a modal route over the opener's
// window holding one panel as large as the window less a margin on every side. The panel has a
// title bar (back arrow, title, "Simpan" with a check-circle that turns into a spinner while the
// notifier's isloading is set) and a body the editor fills. A vertical drag on the panel moves it
// (the position lives in the editor's notifier); Escape leaves (asking first when typed work would
// be lost) and F8 saves.
//
// Create the editor with new and call open(): the route (global/modal_view.h) deletes itself once
// its result has been delivered.
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>
#include <gtkmm/window.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtkmm/entry.h>
#include <gtkmm/gesturemultipress.h>
#include <gtkmm/grid.h>

#include "global/async.h"
#include "global/floating_editor.h"
#include "global/sidik.h"
#include "global/sql.h"
#include "global/modal_view.h"

// The result is that of keluar_form; false when the window below goes away.
class FloatingEditor : public Modal<bool> {
 public:
  struct Opsi {
    bool margin_lebar = false;   // margin jumlah_border (else jumlah_border_supplier)
    bool tombol_dilepas = false;  // Escape and F8 act on key release (else on key press)
    bool cetak_tombol = true;     // write each key label handled to standard output
    bool bisa_maksimal = false;   // a maximise button in the title bar
  };

  // The route owns the editor's notifier.
  FloatingEditor(Gtk::Widget& opener, std::unique_ptr<EditorChangeNotifier> notifier, Opsi opsi);
  ~FloatingEditor() override;

  // What the title bar, Escape and F8 run.
  virtual void simpan() = 0;
  virtual void keluar_form() = 0;

 protected:
  void set_judul(const std::string& judul);
  // Puts `w` (a tab bar, say) in the title bar in place of the title text.
  void set_judul_widget(Gtk::Widget& w);
  // Where the editor puts its form.
  Gtk::Box& body() { return body_; }
  // Replies and dialog answers that touch the editor are guarded by it.
  const Lifetime& lifetime() const { return lifetime_; }
  double margin() const;
  EditorChangeNotifier& notifier() { return notifier_; }
  // The "Sukses" dialog after a save. An edit gets "Edit data sukses" with "OK", which leaves the
  // editor; a new record the offer of another one: "YES" runs `lagi`, "NO" leaves.
  void dialog_sukses(bool baru, std::function<void()> lagi);
  // Sends a save batch in execute mode unless an earlier one still waits for its reply (a second
  // F8 or click then does nothing). On "OK" runs `berhasil`; any other reply is shown in the
  // "Error" dialog and the form stays as it is. With `sibuk` the notifier's isloading is set
  // while the reply is awaited.
  void kirim_simpan(const EditorSender& sender, const std::string& batch, bool sibuk,
                    std::function<void()> berhasil);
  // The same for a batch with checks (sql::Batch::tolak_bila): a refusal is read again and
  // shown in the user's words, the steps after "OK" run before `berhasil`. With `gagal` the
  // editor shows the refusal itself: it gets the message in place of the "Error" dialog.
  void kirim_simpan(const EditorSender& sender, sql::Batch batch, bool sibuk, std::function<void()> berhasil,
                    std::function<void(const std::string& pesan)> gagal = nullptr);
  // The answer of the last such save was lost: it may be stored, and the next one is its resend.
  bool jawaban_hilang_ = false;
  // The scrolling column of a form, with the insets of the master-data editors, in the body.
  Gtk::Box& badan_form(int gap);

  // Escape and the back arrow ask before leaving a form whose fields the user changed since it
  // was last saved or loaded; the fields' state is taken at the first key or click, or when the
  // editor says its load has ended (isian_dimuat).
  // The fields as they stand at the next key or click count as saved (after a save, or a form
  // emptied for the next record whose load is still to come).
  void isian_tersimpan() { sidik_awal_.reset(); }
  // The fields as they stand now count as saved: an editor whose record arrives later calls it
  // once the record is in its fields.
  void isian_dimuat();
  // Whether the fields stand as last loaded or saved (also when no key or click came yet).
  bool isian_utuh();
  // What the user changed that no field of the body shows (rows of a list, a picked picture),
  // compared as the fields are.
  virtual std::string sidik_lain() const { return ""; }
  // A save of the editor's own whose reply is awaited: leaving waits for it.
  virtual bool sedang_menyimpan() const { return false; }

 protected:
  void tampilkan() override;
  bool on_key_press_event(GdkEventKey* event) override;
  bool on_key_release_event(GdkEventKey* event) override;

 private:
  bool tombol(GdkEventKey* event);
  // Escape and the back arrow: leave, after a question when typed input would be lost.
  void keluar_tanya();
  // The text, choices and switches of every field of the body, as one string.
  std::string sidik();
  void catat_awal();
  void tata_letak();
  void perbarui_tombol();

  std::unique_ptr<EditorChangeNotifier> notifier_owned_;
  EditorChangeNotifier& notifier_;
  Opsi opsi_;
  Gtk::EventBox seret_;
  Gtk::Box panel_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box judulbar_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Button kembali_;
  Gtk::Label judul_;
  Gtk::Button maksimal_;
  Gtk::Button simpan_;
  Gtk::Box simpan_isi_{Gtk::ORIENTATION_HORIZONTAL, 6};
  Gtk::Label* simpan_ikon_ = nullptr;
  Gtk::Spinner simpan_spinner_;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 0};
  bool maksimal_aktif_ = false;
  bool menyimpan_ = false;
  bool ditekan_ = false, diseret_ = false;
  guint tombol_ditekan_ = 0;  // the key whose press reached the form itself, until its release
  double x0_ = 0, y0_ = 0;
  std::optional<std::string> sidik_awal_;  // the fields before the user's first key or click
  Glib::RefPtr<Gtk::GestureMultiPress> klik_;
  bool bertanya_ = false;
  Lifetime lifetime_;
};

// An editor of one record of the opener's list. `list_data` is the opener's list: a saved new
// record goes to its top, a saved edit back to `index_edit`, and only after the database took
// the save. `data_edit` is a blank record for a new entry, else a copy of the list's record; a
// successful save fills it, so an opener can read the saved record from it.
template <class T>
class MasterEditor : public FloatingEditor {
 public:
  MasterEditor(Gtk::Widget& opener, std::unique_ptr<EditorChangeNotifier> notifier, Opsi opsi,
               std::shared_ptr<std::vector<T>> list, bool baru, int index, std::shared_ptr<T> record,
               EditorSender sender)
      : FloatingEditor(opener, std::move(notifier), opsi),
        data_baru(baru),
        kode_lama(baru ? "" : record->kode),
        index_edit(index),
        data_edit(std::move(record)),
        list_data(std::move(list)),
        sender_(std::move(sender)) {}

  // Closes with true when a new form is left without a save since it was last loaded.
  void keluar_form() override { close(data_baru && !sudah_disimpan); }

  bool data_baru;
  std::string kode_lama;  // the key of the update
  // The stored record's fingerprint as the list read it (global/sidik.h), or as this editor's
  // last save left it; "" for a new record or a record read without one.
  std::string sidik_tersimpan;
  // The list's fingerprints (pakai_sidik): the record's is taken from there, and a save leaves its
  // own there for the record's next edit (the list is not reloaded after an editor closes).
  std::shared_ptr<sidik::PetaSidik> peta_sidik;
  void pakai_sidik(std::shared_ptr<sidik::PetaSidik> peta) {
    peta_sidik = std::move(peta);
    if (!peta_sidik || data_baru) return;
    auto it = peta_sidik->find(kode_lama);
    sidik_tersimpan = it == peta_sidik->end() ? "" : it->second;
  }
  int index_edit;
  std::shared_ptr<T> data_edit;
  std::shared_ptr<std::vector<T>> list_data;
  bool sudah_disimpan = false;

 protected:
  // After a save: the "Sukses" dialog, whose "YES" for a new record starts the next one: the form
  // emptied by `kosongkan` (which also places the focus), then a blank record shown by `muat`.
  void sukses_lalu_baru(std::function<void()> kosongkan, std::function<void(std::shared_ptr<T>)> muat) {
    dialog_sukses(data_baru, [this, kosongkan = std::move(kosongkan), muat = std::move(muat)] {
      data_baru = true;
      kosongkan();
      data_edit = std::make_shared<T>();
      muat(data_edit);
    });
  }

  // The database took `record`: the record and the opener's list take it too. An edit goes on
  // from what it stored: its key, and the fingerprint read again, for the editor and the list. A
  // new record's fingerprint goes to the list, which shows it from now on and opens its edit.
  void tersimpan(const T& record) {
    *data_edit = record;
    terapkan_ke_daftar(*list_data, data_baru, index_edit, record);
    sudah_disimpan = true;
    isian_tersimpan();
    const sidik::Rekam* r = rekam_sidik();
    if (!r || (data_baru && !peta_sidik)) return;
    const bool baru = data_baru;
    if (!baru) kode_lama = record.kode;
    // the list takes it also when the editor has closed meanwhile
    auto editor = lifetime().guard([this](const std::string& s) { sidik_tersimpan = s; });
    sidik::baca(sender_, *r, record.kode,
                [kode = record.kode, peta = peta_sidik, editor, baru](std::optional<std::string> s) mutable {
                  // unread, the old one stays (none for a new record): the next save is refused
                  // rather than let through
                  if (!s) return;
                  if (peta) (*peta)[kode] = *s;
                  if (!baru) editor(*s);
                });
  }

  // What the record's fingerprint is made of; none for an editor whose saves check nothing.
  virtual const sidik::Rekam* rekam_sidik() const { return nullptr; }
  // The check an edit's request starts with (sidik::harus_sama), naming the record `nama`; after a
  // lost answer it ends with periksa_sidik_akhir, after the edit's writes (`kode`: the key written).
  void periksa_sidik(sql::Batch& b, const std::string& nama) const {
    if (const sidik::Rekam* r = rekam_sidik(); r && !data_baru)
      sidik::harus_sama(b, *r, kode_lama, sidik_tersimpan, nama, true, this->jawaban_hilang_);
  }
  void periksa_sidik_akhir(sql::Batch& b, const std::string& nama, const std::string& kode) const {
    if (const sidik::Rekam* r = rekam_sidik(); r && !data_baru)
      sidik::harus_sama_akhir(b, *r, kode_lama, kode, sidik_tersimpan, nama, this->jawaban_hilang_);
  }

  EditorSender sender_;
};

// ---- form pieces the editors share ----------------------------------------------------------

// A row of widgets sharing the width in the given proportions, `gap` apart.
Gtk::Grid* baris_proporsi(const std::vector<std::pair<Gtk::Widget*, int>>& isi, int gap);

// Enter in each field moves the focus to the next one of the list.
void enter_berurutan(const std::vector<Gtk::Entry*>& urutan);
