// The document lists (sales, purchases, payments, receipts, stock and cash transfers, income,
// expenses): the shared list frame over a document kind (jenis_dokumen.h), with the filter card of
// the period, in mode "web" the branch, and optionally the document type; the delete batch of the
// list's own commands; the list's entry form for a new document or the chosen one, after which
// the branch the form chose for that document only is put back and the page reloads.
//
// A list is one settings value (`SetelanDokumen`) and a screen class that makes it and calls
// mulai(); a list with more (the sales list's row menu and tracking) overrides the frame's hooks.
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "screens/datamaster/ChangeNotifier/jenis_dokumen.h"
#include "screens/datamaster/master_list_view.h"

// What sets one document list apart.
struct SetelanDokumen {
  // The frame's settings: kind, title, rights, search columns, the delete question's word (`kata`)
  // and the cells it names (`sel_tanya`); a row names its document by its "kode" cell.
  SetelanDaftar daftar;
  // The type label of the loads while no type is chosen ("SEMUA PENJUALAN", or the label the list
  // sends for a kind without types).
  std::string label_semua;
  // The statements deleting these documents, in the given order, joined by ";". None: the list
  // deletes nothing (a document's rows are never deleted without taking back what it moved).
  std::function<std::string(const std::vector<std::string>& kode)> perintah_hapus;
  // Opens the entry form over `list`: for a new document (`kode` "") of type `jenis`, or for the
  // stored one. `selesai` runs once it has closed. None: a list without a form.
  std::function<void(Gtk::Widget& list, MasterDataChangeNotifier& n, const std::string& kode, const std::string& jenis,
                     std::function<void()> selesai)>
      buka_form;
  // The summary line from the kind's totals (none: teks_total_dokumen).
  std::function<std::string(const JenisDokumenData& j)> teks_total;
  bool menu_cabang = true;           // the branch menu in mode "web"
  bool cabang_dengan_kode = false;   // branch entries always "name || code" (else only when they differ)
  // The types the type menu offers, the first meaning every type; none: no type menu.
  std::function<std::vector<std::string>()> daftar_jenis;
  std::string tooltip_jenis;         // "Jenis Penjualan"
};

// The rights of a document list: new, edit and delete.
struct HakDaftar {
  const bool* baru;
  const bool* edit;
  const bool* hapus;
};

// The settings of a document list of kind `jenis` without search or print, whose delete question
// names the number and the date (the cash book's and the payments' lists); the caller adds the
// party's cells to the question, its delete and its form.
SetelanDokumen setelan_bertanggal(const std::string& jenis, const std::string& judul, const std::string& kata,
                                  HakDaftar hak, Glib::RefPtr<Gtk::EntryBuffer> cari);

// A popup menu of these texts; `pilih` gets the one chosen.
Gtk::Menu* menu_pilihan(const std::vector<std::string>& entri, std::function<void(const std::string&)> pilih);

// One entry of a filter card's menu: a title over a subtitle, standing for `kode`.
struct EntriMenu {
  std::string judul, sub, kode;
};
// A popup menu of these entries closed by a divider; `pilih` gets the code of the one chosen.
Gtk::Menu* menu_entri(const std::vector<EntriMenu>& entri, std::function<void(const std::string& kode)> pilih);

class DaftarDokumen : public MasterList {
 public:
  ~DaftarDokumen() override;

  const std::string& jenis_filter() const { return jenis_filter_; }
  const std::tm& tgl_mulai() const { return tgl_mulai_; }
  const std::tm& tgl_akhir() const { return tgl_akhir_; }

  // Reloads the current page with the list's type, period and search.
  void reload();
  // The filter card's choices, as their menus and the date-range picker apply them.
  void pilih_jenis(const std::string& jenis);
  void pilih_periode(const std::tm& mulai, const std::tm& akhir);
  void pilih_outlet(const std::string& kode);
  // The entry form for a new document of `jenis` ("" = the list's type), or the stored `kode`.
  void buka_baru(const std::string& jenis = "");
  void buka_dokumen(const std::string& kode, const std::string& jenis);

 protected:
  DaftarDokumen(SetelanDokumen setelan, std::unique_ptr<MasterDataChangeNotifier> notifier);

  JenisDokumenData& dokumen() const { return masterdataChangeNotifier->jenis<JenisDokumenData>(); }
  // The type a form opens with: the list's own unless it means every type.
  virtual std::string jenis_form(const std::string& jenis) const { return jenis; }
  // After the form has closed, before the reload.
  virtual void setelah_form() {}

  const void* sumber() const override { return dokumen().sumber_id(); }
  const std::vector<BarisGrid>* baris() const override { return &dokumen().baris(); }
  sigc::signal<void()>* sinyal_sumber() override { return &dokumen().sinyal_sumber(); }
  std::size_t jumlah_record() const override { return dokumen().jumlah_record(); }
  void buang_record(const std::vector<std::string>& kode) override { dokumen().buang_record(kode); }
  std::string teks_total() const override;
  std::string perintah_hapus(const std::vector<std::string>& kode) const override;
  bool ada_editor() const override { return bool(dokumen_.buka_form); }
  bool ada_hapus() const override { return bool(dokumen_.perintah_hapus); }
  Gtk::Widget* bar_filter() override;
  void saat_refresh() override;

  SetelanDokumen dokumen_;
  std::string jenis_filter_;

 private:
  void selesai_form();

  std::tm tgl_mulai_{}, tgl_akhir_{};
  Lifetime lifetime_;
  Gtk::Box bar_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Box outlet_box_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Label outlet_, periode_, jenis_label_;
};

// The list engine of a document list as it opens: its kind, this month, page 1 loading at once.
std::unique_ptr<MasterDataChangeNotifier> notifier_dokumen(const std::string& jenis);
