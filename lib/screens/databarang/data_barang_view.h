// The item master list: ordinary items or package items page by page, with search, filter, the
// outlet choice (web mode), delete, export, import and the item settings. Its state lives in a
// DataBarangChangeNotifier in mode "masterbarang", which loads the first page when it is made.
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entrybuffer.h>
#include <gtkmm/label.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "global/async.h"
#include "global/datagrid/datagrid_view.h"
#include "global/shared_controls_view.h"
#include "screens/databarang/data_barang_change_notifier.h"

class DataBarang : public Gtk::Box {
 public:
  explicit DataBarang(const std::string& jenis_data = "barang");
  ~DataBarang() override;

  DataBarangChangeNotifier& notifier() { return *databarangChangeNotifier; }
  DataGrid& grid() { return grid_; }

  void pilih_jenis(const std::string& jenis);  // "BARANG" or "PAKET"
  void buka_cari();
  void buka_filter();
  void buka_setup();
  void hapus_data_tahap1();
  void edit_data();
  // The item editor (kind "BARANG") or the package editor, for a new record or the selected one.
  void buka_editor(bool baru);
  void reload_all();
  void pilih_outlet_menu(const std::string& kode);

 private:
  void refresh();
  void bukadata_fokus();
  void hapusdata(const std::vector<std::string>& kode, int index);
  bool handleKey123(GdkEventKey* event);
  void ketik_selesai();
  Gtk::Button* tombol(unsigned icon, const std::string& tooltip, std::function<void()> action);

  const std::string jenis_data;
  // Shared with an open item editor, which works on its lists.
  std::shared_ptr<DataBarangChangeNotifier> databarangChangeNotifier;
  std::string teks_ketik;
  std::chrono::steady_clock::time_point waktu_ketik = std::chrono::steady_clock::now();
  bool enter_ditekan = false;
  bool dialog_cari_terbuka = false;
  bool perlu_fokus_grid = true;
  bool multi_select = false;
  const void* sumber_tampil_ = nullptr;
  Lifetime lifetime_;

  Gtk::Box toolbar_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Label judul_;
  Gtk::Label outlet_;
  Gtk::Button* outlet_button_ = nullptr;
  Gtk::Button* export_button_ = nullptr;
  Gtk::Box body_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Box strip_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Button pill_barang_, pill_paket_;
  Gtk::Box panel_{Gtk::ORIENTATION_VERTICAL};
  DataGrid grid_;
  Gtk::Box hasil_cari_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Label hasil_cari_teks_;
  Gtk::Button reload_all_;
};

// The item list's search dialog: the search column and the text (shared with the list's
// type-ahead). "Cari" sets page 1 and the text and closes with true.
class DialogCariBarang : public ModalDialogRoute {
 public:
  DialogCariBarang(Gtk::Widget& context, DataBarangChangeNotifier& notifier, Glib::RefPtr<Gtk::EntryBuffer> buffer);

 private:
  void cari();
  DataBarangChangeNotifier& notifier_;
  Glib::RefPtr<Gtk::EntryBuffer> buffer_;
};

// The item list's filter dialog: category, group (of the chosen category) and supplier, written
// into the notifier while typing. "Filter" sets page 1 and closes with true.
class DialogFilterBarang : public ModalDialogRoute {
 public:
  DialogFilterBarang(Gtk::Widget& context, DataBarangChangeNotifier& notifier);

 private:
  DataBarangChangeNotifier& notifier_;
};

// The five item settings; "Simpan" writes them into config.ini and the running values.
class SetupBarang : public ModalDialogRoute {
 public:
  explicit SetupBarang(Gtk::Widget& context);

 private:
  Lifetime lifetime_;
};

// The search text of the item list, kept for the rest of the run.
Glib::RefPtr<Gtk::EntryBuffer> keycariController_barang();
