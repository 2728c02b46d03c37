// The item master list: ordinary items or package items page by page, with search, filter, the
// outlet choice (web mode), delete, export, import and the item settings, on the shared list frame.
// Its state lives in a DataBarangChangeNotifier in mode "masterbarang", which loads the first page
// when it is made.
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entrybuffer.h>
#include <gtkmm/label.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "global/async.h"
#include "global/shared_controls_view.h"
#include "screens/databarang/data_barang_change_notifier.h"
#include "screens/datamaster/master_list_view.h"

class DataBarang : public BingkaiDaftar {
 public:
  // `sender`: where the list's requests go (the gateway when empty).
  explicit DataBarang(const std::string& jenis_data = "barang", DataBarangChangeNotifier::Sender sender = nullptr);
  ~DataBarang() override;

  DataBarangChangeNotifier& notifier() { return *databarangChangeNotifier; }

  void pilih_jenis(const std::string& jenis);  // "BARANG" or "PAKET"
  void pilih_outlet_menu(const std::string& kode);

 protected:
  sigc::signal<void()>& sinyal_mesin() override { return databarangChangeNotifier->signal_changed(); }
  KeadaanDaftar keadaan() const override;
  const std::vector<KolomGrid>& kolom() override { return databarangChangeNotifier->mastercolom(jenis_data); }
  void simpan_lebar(const std::string& kolom, int lebar) override;
  void muat(int halaman) override { databarangChangeNotifier->bukadata(halaman); }
  void ganti_per_halaman(int baris) override;
  void set_cari(const std::string& teks) override;
  void lepas_cari() override;
  void set_memuat(bool memuat) override { databarangChangeNotifier->set_isLoading(memuat); }
  void segarkan_setelah_hapus(std::function<void()> selesai) override;
  void muat_ulang_lookup() override { databarangChangeNotifier->muat_ulang_lookup(); }
  sql::Select sql_laporan() const override { return databarangChangeNotifier->sql_utama; }
  void ekspor() override;
  void buka_dialog_cari(std::function<void(bool)> selesai) override;
  void buka_dialog_filter(std::function<void()> diterapkan) override;
  void buka_editor(int index, std::function<void()> selesai) override;

  const void* sumber() const override { return databarangChangeNotifier->barangDataSource().get(); }
  const std::vector<BarisGrid>* baris() const override;
  sigc::signal<void()>* sinyal_sumber() override;
  std::size_t jumlah_record() const override { return databarangChangeNotifier->list_barang->size(); }
  void buang_record(const std::vector<std::string>& kode) override;
  std::string teks_total() const override;
  bool total_selalu() const override { return true; }

  void tombol_kanan(Gtk::Box& toolbar) override;
  Gtk::Widget* bar_samping() override { return &strip_; }
  void saat_refresh() override;

 private:
  void buka_setup();

  const std::string jenis_data;
  // Shared with an open item editor, which works on its lists.
  std::shared_ptr<DataBarangChangeNotifier> databarangChangeNotifier;
  Lifetime lifetime_;

  Gtk::Label outlet_;
  Gtk::Button* outlet_button_ = nullptr;
  Gtk::Box strip_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Button pill_barang_, pill_paket_;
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
