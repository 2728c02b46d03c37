// The item search `CariBarang` and its two pickers as modal windows over the caller's window, the
// one-line text prompt, and the package editor that picks its components through the search.
//
//   auto* cari = new CariBarang(*this, argumen);
//   cari->open(lifetime_.guard([this](std::optional<Barang> b) { if (b) tambah(*b); }));
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/listbox.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "global/async.h"
#include "global/datagrid/datagrid_view.h"
#include "global/modal_view.h"
#include "screens/databarang/cari_barang.h"

// A picked item (in the search, or found by its barcode) goes on as the search hands it back: the
// size-and-colour or the serial picker opens over `context` where the item needs one (`keycari`
// their search text). `done` gets the completed item with the tier rows of `diskon`, or nothing
// when a picker was left.
void lanjut_pilih(Gtk::Widget& context, const Barang& b, const std::vector<Barang_Diskon>& diskon,
                  const cari_barang::Argumen& arg, const std::string& lokasi, const std::string& keycari,
                  std::function<void(std::optional<Barang>)> done);

class CariBarang : public Modal<std::optional<Barang>> {
 public:
  CariBarang(Gtk::Widget& context, cari_barang::Argumen argumen);

  DataBarangChangeNotifier& notifier() { return *databarangChangeNotifier; }
  DataGrid& grid() { return grid_; }
  Gtk::Entry& search_entry() { return cari_; }
  std::string lokasi() const { return lokasi_; }

  void pilih_barang();
  void pilih_lokasi(const std::string& lokasi);
  void pilih_kategori(const std::string& kategori);  // "" = every category
  void cari_dari_field();

 protected:
  bool on_key_release_event(GdkEventKey* event) override;
  bool on_key_press_event(GdkEventKey* event) override;

 private:
  void refresh();
  void isi_kategori();
  void fokus_ke_grid();
  void muat_ulang();

  cari_barang::Argumen arg_;
  std::string lokasi_;
  bool refocus_ = true;
  bool auto_fokus_cari_ = false;
  bool kategori_beku_ = false;
  std::vector<std::string> kategori_beku_list_;
  const void* sumber_tampil_ = nullptr;
  std::unique_ptr<DataBarangChangeNotifier> databarangChangeNotifier;
  Lifetime lifetime_;

  Gtk::ListBox kategori_;
  Gtk::Button pill_barang_, pill_paket_;
  Gtk::Label lokasi_label_;
  Gtk::Entry cari_;
  DataGrid grid_;
};

class CariBarang_UkuranDanWarna : public Modal<std::optional<Stok_Per_Ukuran_Warna>> {
 public:
  // The arguments after the context as the item search passes them.
  CariBarang_UkuranDanWarna(Gtk::Widget& context, const std::string& jenis, const std::string& lokasi,
                            const std::string& kode_cabang, const std::string& keycari, const Barang& barang,
                            std::vector<BarangInputed> barang_inputed, std::vector<SnInputed> sn_inputed);
  cari_barang::CariBarang_UkuranWarnaChangeNotifier& notifier() { return notifier_; }
  DataGrid& grid() { return grid_; }
  void pilih_barang();

 protected:
  bool on_key_release_event(GdkEventKey* event) override;

 private:
  void refresh();
  bool dimuat_ = true;  // a load runs or has just ended
  std::string jenis_, lokasi_, kode_cabang_, keycari_;
  Barang barang_;
  std::vector<SnInputed> sn_inputed_;
  cari_barang::CariBarang_UkuranWarnaChangeNotifier notifier_;
  Lifetime lifetime_;
  Gtk::Entry cari_;
  DataGrid grid_;
};

class CariBarang_SerialNumber : public Modal<std::optional<std::vector<SerialNumber_Lokasi>>> {
 public:
  CariBarang_SerialNumber(Gtk::Widget& context, const std::string& keycari, const std::string& kode_barang,
                          const std::string& ukuran, const std::string& warna, const std::string& lokasi,
                          const std::string& kode_cabang, std::vector<SnInputed> sn_inputed);
  cari_barang::CariBarang_SerialNumberChangeNotifier& notifier() { return notifier_; }
  DataGrid& grid() { return grid_; }
  // "Pilih": the ticked serials; with none ticked it says so and stays open.
  void pilih_sn();

 protected:
  bool on_key_release_event(GdkEventKey* event) override;

 private:
  void refresh();
  bool dimuat_ = true;
  cari_barang::CariBarang_SerialNumberChangeNotifier notifier_;
  Lifetime lifetime_;
  Gtk::Entry cari_;
  DataGrid grid_;
};

// The frame of a one-line text prompt: its title, the input named `nama_isian` holding `nilai`;
// Enter gives the text as typed, Escape gives none. Each prompt adds its buttons under the input.
class PromptTeks : public Modal<std::optional<std::string>> {
 protected:
  PromptTeks(Gtk::Widget& context, const std::string& judul, const std::string& nama_isian,
             const std::string& nilai);
  bool on_key_press_event(GdkEventKey* event) override;
  // Closes with the text as typed.
  void kirim() { close(std::string(entry_.get_text())); }

  Gtk::Box isi_;

 private:
  Gtk::Entry entry_;
};

// One line of text: "OK" (or Enter) gives the text as typed, "CANCEL" or Escape gives none.
class inputQueryString : public PromptTeks {
 public:
  inputQueryString(Gtk::Widget& context, const std::string& judul);
};

// The package editor: code, name and shop price of a package item and its components, picked
// through the item search. Saving puts the package into the list's page items and writes the row
// and its components in one batch.
class TambahBarangPaket : public Modal<bool> {
 public:
  TambahBarangPaket(Gtk::Widget& context, Daftar<Barang> list_barang, bool data_baru, int index_barang,
                    EditorSender kirim = nullptr);

  paket_barang::TambahBarangPaketChangeNotifier& notifier() { return notifier_; }
  Gtk::Entry& kode() { return kode_; }
  Gtk::Entry& nama() { return nama_; }
  Gtk::Entry& harga() { return harga_; }
  void buka_form_cari_barang();
  void tambah_komponen(const Barang& b);
  void simpan();
  void keluar_form();
  // Escape and the back arrow: leave, after a question when what was typed would be lost.
  void keluar_tanya();

 protected:
  bool on_key_press_event(GdkEventKey* event) override;

 private:
  void load_data(const Barang& b);
  void resetdata();
  void isi_komponen();
  // The three fields and the components, as one string.
  std::string sidik() const;

  Daftar<Barang> list_barang_;
  bool data_baru_;
  int index_barang_;
  std::string kode_lama_;
  bool sudah_disimpan_ = false;
  std::optional<std::string> sidik_awal_;  // the package as loaded or last saved
  EditorSender kirim_;
  paket_barang::TambahBarangPaketChangeNotifier notifier_;
  Lifetime lifetime_;
  Gtk::Label judul_;
  Gtk::Entry kode_, nama_, harga_;
  Gtk::Box komponen_{Gtk::ORIENTATION_VERTICAL};
};
