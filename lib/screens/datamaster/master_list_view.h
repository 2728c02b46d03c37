// The frame every paged list shares (customers, suppliers, cash accounts, cost types, the
// document lists and the item list): toolbar, the paged grid, the search result bar and the pager,
// with the type-ahead search, multiple selection, column widths kept in the list's engine,
// maximise/restore and the delete question. Each list gives its texts, rights and record kind, and
// the frame reaches the engine behind it (a MasterDataChangeNotifier for most lists) only through
// the hooks of `BingkaiDaftar`.
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entrybuffer.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "global/async.h"
#include "global/datagrid/datagrid_view.h"
#include "screens/datamaster/master_list.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"

// What sets one list apart from the others.
struct SetelanDaftar {
  std::string jenis;            // kind of the notifier
  std::string judul;            // "Master Pelanggan"
  std::string subjudul;         // a second text right of the title, in deep orange ("" none)
  std::string kata;             // record word of the delete question ("pelanggan")
  bool kata_kapital = true;     // the one-row question names it with a capital ("Hapus Pelanggan : ")
  std::string tabel;            // table the list deletes from
  // A master that money names: what keeps a record from being deleted (balances, the documents
  // naming it); nullptr for a list whose records nothing keeps.
  const daftar_master::AturanHapus* aturan_hapus = nullptr;
  std::string tombol_print;     // tooltip of the print button; "" for a list without one
  std::string judul_laporan;    // title of the print's report ("": "Data <Jenis>")
  // The cell of a row holding its record's code where no column is named "kode" (the frame
  // takes the code from the cell of that column wherever a kind puts it).
  std::size_t sel_kode = 1;
  // The cells the one-row delete question names, in order (a document: number, party, date);
  // none: the cells of the list's key (its code's).
  std::vector<std::size_t> sel_tanya;
  bool lengkap = false;         // filter, import, export and setup buttons
  bool diagnostik_ketik = false;  // announce the type-ahead search dialog on standard output
  bool tombol_huruf_kecil = false;  // key labels written to standard output in lower case
  // The search: the "Cari" button and typing on the grid (with Enter on the grid editing).
  bool cari = true;
  // "Edit data" opens the current row also while several rows are ticked (else only the one
  // chosen row).
  bool edit_baris_aktif = false;
  bool tombol_edit = true;      // "Edit data"; a list whose records are never edited has none
  const bool* hak_baru = nullptr;   // rights of "Data baru", "Edit data", "Hapus data";
  const bool* hak_edit = nullptr;   // nullptr: open to everyone
  const bool* hak_hapus = nullptr;
  // Opens the list's settings dialog from its "Setup " button; none: no such button.
  std::function<void(Gtk::Widget& list)> buka_setup;
  std::vector<std::pair<std::string, std::string>> kolom_cari;  // search columns: caption, key
  std::string kolom_cari_lain;  // caption shown for any other search column
  Glib::RefPtr<Gtk::EntryBuffer> keycariController;
  // The lists over MasterDataChangeNotifier (MasterList): their editor and filter dialog. A list
  // over another engine opens its own through the frame's hooks.
  // Opens the kind's editor over the list for the record at row `index` (-1: a new record);
  // `selesai` runs once it has closed and the rows are rebuilt. None: a list without an editor.
  std::function<void(Gtk::Widget& list, MasterDataChangeNotifier& notifier, int index, std::function<void()> selesai)>
      buka_editor;
  // Opens the kind's filter dialog (`lengkap` lists); `diterapkan` runs after "Filter".
  std::function<void(Gtk::Widget& list, MasterDataChangeNotifier& notifier, std::function<void()> diterapkan)>
      buka_filter;
};

// The setting of a list kind. The customer and supplier lists (`lengkap`) have filter, import,
// export and setup, search five columns and announce the type-ahead dialog; the cash-account and
// cost-type lists search code and name only. `hak`: rights of "Data baru", "Edit data" and
// "Hapus data" (nullptr: open to everyone).
SetelanDaftar setelan_master(const std::string& jenis, bool lengkap, const bool* hak_baru,
                             const bool* hak_edit, const bool* hak_hapus,
                             Glib::RefPtr<Gtk::EntryBuffer> keycariController);

// What the frame shows of the engine behind a list, read at every refresh.
struct KeadaanDaftar {
  bool memuat = false;          // a load is under way, or none has finished yet
  bool ada_error = false;
  std::string pesan_error;
  bool cari = false;            // a search or a filter narrows the list: the search result bar shows
  std::string keycari;          // the search text of the rows shown
  long long jumlah = 0;         // matching records over all pages
  int halaman = 1, jumlah_halaman = 0, per_halaman = 100;
  bool sedang_export = false;
  // The page is shown and its count and sums are still on their way; or why the count failed.
  bool menghitung = false;
  std::string pesan_hitung;
};

// The state of an engine with the list engines' fields (isLoading(), ada_error, pesan_error,
// keycari, recordsTotal, halaman, jumlah_halaman, per_halaman, sedang_export); `cari`: whether the
// search result bar shows. An engine that counts apart from its page sets `menghitung` and
// `pesan_hitung` itself.
template <class N>
KeadaanDaftar keadaan_mesin(const N& n, bool cari) {
  return {.memuat = n.isLoading(),
          .ada_error = n.ada_error,
          .pesan_error = n.pesan_error,
          .cari = cari,
          .keycari = n.keycari,
          .jumlah = n.recordsTotal,
          .halaman = n.halaman,
          .jumlah_halaman = n.jumlah_halaman,
          .per_halaman = n.per_halaman,
          .sedang_export = n.sedang_export,
          .menghitung = false,
          .pesan_hitung = ""};
}

class BingkaiDaftar : public Gtk::Box {
 public:
  ~BingkaiDaftar() override;

  DataGrid& grid() { return grid_; }

  // Toolbar actions, as their buttons run them.
  void data_baru();
  void edit_data();
  void hapus_data_tahap1();
  void buka_cari(bool dari_ketik = false);
  void buka_filter_data();
  void reload_all();
  // "Print": the report preview of every row of the list's search and filters.
  void print_laporan();

 protected:
  explicit BingkaiDaftar(SetelanDaftar setelan);
  // Called by the list's constructor once the hooks below work.
  void mulai();

  // ---- the engine ----
  virtual sigc::signal<void()>& sinyal_mesin() = 0;
  virtual KeadaanDaftar keadaan() const = 0;
  virtual const std::vector<KolomGrid>& kolom() = 0;
  // Keeps a width the user dragged a column to.
  virtual void simpan_lebar(const std::string& kolom, int lebar) = 0;
  // Loads `halaman` (-1: the current page).
  virtual void muat(int halaman) = 0;
  // The pager's move to `halaman` of the same list (an engine may keep what it knows of the list).
  virtual void pindah(int halaman) { muat(halaman); }
  // Another number of rows per page, from page 1 (the caller loads).
  virtual void ganti_per_halaman(int baris) = 0;
  // The search text of the next load, from page 1 (the caller loads).
  virtual void set_cari(const std::string& teks) = 0;
  // Forgets the search and the filters ("Reload All"; the caller loads).
  virtual void lepas_cari() = 0;
  virtual void set_memuat(bool memuat) = 0;
  // After a delete took rows away: the count and totals (and, for lists that page again, the
  // page) come again; `selesai` runs once they are in.
  virtual void segarkan_setelah_hapus(std::function<void()> selesai) = 0;
  // The lookup lists come again with the next load (after an editor, which may have added to them).
  virtual void muat_ulang_lookup() {}
  // The unpaged query of the last load (empty before the first).
  virtual sql::Select sql_laporan() const = 0;
  virtual void ekspor() {}
  // The list's dialogs: the search (true when applied; the caller loads), the filter (`diterapkan`
  // after "Filter"; the caller loads) and the editor for the record at row `index` (-1: a new
  // one), which has put what it saved into the records when `selesai` runs.
  virtual void buka_dialog_cari(std::function<void(bool)> selesai) = 0;
  virtual void buka_dialog_filter(std::function<void()> diterapkan) {}
  virtual void buka_editor(int index, std::function<void()> selesai) = 0;
  // Whether the list has an editor ("Data baru", "Edit data") and a delete ("Hapus data"); a
  // list without one shows its button disabled.
  virtual bool ada_editor() const { return true; }
  virtual bool ada_hapus() const { return true; }

  // ---- the records of the kind, through its grid source ----
  virtual const void* sumber() const = 0;
  virtual const std::vector<BarisGrid>* baris() const = 0;
  virtual sigc::signal<void()>* sinyal_sumber() = 0;
  virtual std::size_t jumlah_record() const = 0;
  // Drops the records with these codes from the list, rebuilds the rows and notifies the grid.
  virtual void buang_record(const std::vector<std::string>& kode) = 0;

  // ---- the key that names a row's record ----
  // The columns whose cells name a row's record, together and in this order (the kind's key):
  // "kode" alone for most lists. A list keyed by several columns deletes by all of them, drops
  // the records it deleted by all of them (buang_kunci) and has no delete rule (`aturan_hapus`,
  // which names a record by its code): the frame refuses to start with one.
  virtual std::vector<std::string> kolom_kunci() const { return {"kode"}; }
  // Drops the records with these keys (each a row's cells of kolom_kunci(), in order) like
  // buang_record; a list keyed by its code alone needs nothing more than buang_record.
  virtual void buang_kunci(const std::vector<std::vector<std::string>>& kunci);

  virtual std::string teks_total() const = 0;
  virtual bool total_selalu() const { return false; }
  // The message that refuses deleting the chosen rows (`rows`, in choosing order), or "".
  virtual std::string tolak_hapus(const std::vector<BarisGrid>& rows) const { return ""; }
  // Deletes the chosen rows after "YES": `rows` are the rows the question named, in choosing
  // order, whatever the grid shows by then.
  virtual void hapusdata(const std::vector<BarisGrid>& rows, int index);
  // The delete statement of these codes (the lists without the setting's `aturan_hapus`; a list
  // with one deletes by its rule and reads back which records it kept and why).
  virtual std::string perintah_hapus(const std::vector<std::string>& kode) const;

  // Lists with more than the shared toolbar and frame: buttons after "Hapus data" (with the
  // "Data baru" button, which such a list may hide), buttons right of the title, a bar between
  // the toolbar and the grid, a strip left of the grid's panel, the list's own part of every
  // refresh, and what Enter does on the grid when nothing was typed.
  virtual void tombol_tambahan(Gtk::Box& toolbar, Gtk::Button& baru) {}
  virtual void tombol_kanan(Gtk::Box& toolbar) {}
  virtual Gtk::Widget* bar_filter() { return nullptr; }
  virtual Gtk::Widget* bar_samping() { return nullptr; }
  virtual void saat_refresh() {}
  virtual void enter_tanpa_ketik() { edit_data(); }
  // The grid takes the focus, with its first row selected, after the next load.
  void fokus_grid_setelah_muat() { perlu_fokus_grid = true; }
  void set_judul_default(const std::string& judul) { setelan_.judul = judul; }
  bool multi() const { return multi_select; }
  // A toolbar icon button named after its tooltip.
  Gtk::Button* tombol(unsigned icon, const std::string& tooltip, std::function<void()> action);

  // The cell of `row` holding its record's code: the one named "kode", else the setting's
  // `sel_kode`. The lists keyed by their code alone delete a record by it; the entry forms open
  // a record by it.
  std::size_t sel_kode(const BarisGrid& row) const;
  std::string kode_baris(const BarisGrid& row) const { return row.cells.at(sel_kode(row)).value; }
  // The cells of `row` that name its record: those of kolom_kunci() (a lone "kode": sel_kode).
  std::vector<std::size_t> sel_kunci(const BarisGrid& row) const;
  std::vector<std::string> kunci_baris(const BarisGrid& row) const;

  // 0 .. rows.size()-1: every row of a list of chosen rows, in order.
  static std::vector<std::size_t> urutan(const std::vector<BarisGrid>& rows);
  void kirim_hapus(const std::string& sql, const std::vector<std::string>& kode, int index);
  // After the delete: drops the records of `hapus` from the list and reselects.
  void selesai_hapus(const std::vector<std::string>& hapus, int index);
  // The same for records named by their keys (kunci_baris).
  void kirim_hapus_kunci(const std::string& sql, const std::vector<std::vector<std::string>>& kunci, int index);
  void selesai_hapus_kunci(const std::vector<std::vector<std::string>>& kunci, int index);

  SetelanDaftar setelan_;

 private:
  void build();
  void refresh();
  void tampilkan_baris();
  void fokus_ke_grid();
  void pilih_lagi(int index);
  bool handleKey123(GdkEventKey* event);
  void ketik_selesai();
  void toggle_multi();
  void toggle_maximize();

  // screen state
  std::string teks_ketik;
  std::chrono::steady_clock::time_point waktu_ketik = std::chrono::steady_clock::now();
  bool enter_ditekan = false;
  bool dialog_cari_terbuka = false;
  bool perlu_fokus_grid = true;
  bool multi_select = false;

  const void* sumber_tampil_ = nullptr;
  bool error_tampil_ = false;
  sigc::connection sumber_conn_;
  Lifetime lifetime_;  // replies and dialog answers

  Gtk::Box toolbar_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Label judul_;
  Gtk::Button* multi_button_ = nullptr;
  Gtk::Button* restore_button_ = nullptr;
  Gtk::Button* export_button_ = nullptr;
  bool export_tampil_ = false;
  Gtk::Box badan_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Overlay panel_overlay_;
  Gtk::EventBox panel_;
  Gtk::Box panel_box_{Gtk::ORIENTATION_VERTICAL};
  Gtk::EventBox maximize_box_;  // own window: stays above the grid's header
  Gtk::Button maximize_button_;
  DataGrid grid_;
  Gtk::Box hasil_cari_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Label hasil_cari_teks_;
  Gtk::Button reload_all_;
};

// The frame over the list engine of the master and document lists.
class MasterList : public BingkaiDaftar {
 public:
  ~MasterList() override;

  MasterDataChangeNotifier& notifier() { return *masterdataChangeNotifier; }

 protected:
  MasterList(SetelanDaftar setelan, std::unique_ptr<MasterDataChangeNotifier> notifier);

  sigc::signal<void()>& sinyal_mesin() override { return masterdataChangeNotifier->signal_changed(); }
  KeadaanDaftar keadaan() const override {
    const auto& n = *masterdataChangeNotifier;
    KeadaanDaftar k = keadaan_mesin(n, !n.keycari.empty() || !n.filter_area.empty());
    k.menghitung = n.menghitung();
    k.pesan_hitung = n.pesan_hitung;
    return k;
  }
  const std::vector<KolomGrid>& kolom() override { return masterdataChangeNotifier->mastercolom(); }
  void simpan_lebar(const std::string& kolom, int lebar) override;
  void muat(int halaman) override;
  void pindah(int halaman) override;
  void ganti_per_halaman(int baris) override;
  void set_cari(const std::string& teks) override;
  void lepas_cari() override;
  void set_memuat(bool memuat) override { masterdataChangeNotifier->set_isLoading(memuat); }
  void segarkan_setelah_hapus(std::function<void()> selesai) override;
  void muat_ulang_lookup() override { masterdataChangeNotifier->muat_ulang_lookup(); }
  sql::Select sql_laporan() const override { return masterdataChangeNotifier->sql_utama; }
  void ekspor() override { masterdataChangeNotifier->exportxls(); }
  void buka_dialog_cari(std::function<void(bool)> selesai) override;
  void buka_dialog_filter(std::function<void()> diterapkan) override;
  void buka_editor(int index, std::function<void()> selesai) override;
  bool ada_editor() const override { return bool(setelan_.buka_editor); }
  std::vector<std::string> kolom_kunci() const override { return masterdataChangeNotifier->kolom_kunci(); }

  std::unique_ptr<MasterDataChangeNotifier> masterdataChangeNotifier;
};

// The record hooks for one list kind `K` (a JenisMaster): its grid source and record list.
template <class K>
class MasterListOf : public MasterList {
 protected:
  using Record = typename decltype(K::list)::element_type::value_type;

  MasterListOf(SetelanDaftar setelan, std::unique_ptr<MasterDataChangeNotifier> notifier)
      : MasterList(std::move(setelan), std::move(notifier)) {}

  K& jenis() const { return masterdataChangeNotifier->template jenis<K>(); }
  const auto& source() const { return jenis().sumber; }

  const void* sumber() const override { return source().get(); }
  const std::vector<BarisGrid>* baris() const override {
    return source() ? &source()->rows() : nullptr;
  }
  sigc::signal<void()>* sinyal_sumber() override {
    return source() ? &source()->signal_changed() : nullptr;
  }
  std::size_t jumlah_record() const override { return jenis().list->size(); }
  void buang_record(const std::vector<std::string>& kode) override {
    std::vector<std::vector<std::string>> kunci;
    for (const auto& k : kode) kunci.push_back({k});
    buang_kunci(kunci);
  }
  // A record goes when the cells of its own grid row under the key match one of `kunci`.
  void buang_kunci(const std::vector<std::vector<std::string>>& kunci) override {
    if (!source()) return;
    auto& list = *source()->records();
    std::erase_if(list, [&](const Record& r) {
      return std::find(kunci.begin(), kunci.end(), kunci_baris(jenis().baris(r))) != kunci.end();
    });
    source()->update_datagridrow(list);
    source()->notifyListeners();
  }
};
