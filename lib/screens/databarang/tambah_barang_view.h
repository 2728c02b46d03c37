// The item editor: a floating panel over the item list with a tab bar of seven tabs in its title
// bar ("Standart", "Advance", "Harga Pelanggan", "Harga Agen", "Harga Bertingkat", "Ukuran &
// Warna", "Serial Number"), "Simpan", maximise and the back arrow. Its state and save live in
// TambahBarangChangeNotifier (tambah_barang.h); this file holds the widgets of the frame, of the
// "Standart" and "Advance" tabs and of the two picture slots.
//
// Open it with new and open(); it frees itself when it has closed. "Simpan", F8 and Enter in
// "Supplier" all start the one save, and none starts a second while one runs.
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/stack.h>
#include <gtkmm/switch.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "global/floating_editor_view.h"
#include "global/form/isian_view.h"
#include "screens/databarang/tambah_barang.h"

class SlotGambar;
class TabAnakBarang;

class TambahBarang : public FloatingEditor {
 public:
  TambahBarang(Gtk::Widget& opener, bool data_baru, std::shared_ptr<DataBarangChangeNotifier> daftar, Barang barang,
               int index_barang, EditorSender sender = gateway_sender());
  ~TambahBarang() override;

  void simpan() override;
  // Closes with true when a new item is left without a save since it was last loaded.
  void keluar_form() override;

  TambahBarangChangeNotifier& state() { return *s_; }
  // The page of tab `index` (0-6); the tabs of price groups, tiered prices, sizes and colours and
  // serial numbers put their content into pages 2-6.
  Gtk::Box& halaman(int index) { return *halaman_[static_cast<size_t>(index)]; }
  // Shows tab `index`, as a tap on it does.
  void pilih_tab(int index);
  // Puts the state into every field of both tabs (safe to repeat).
  void refresh();

 protected:
  std::string sidik_lain() const override;

 private:
  struct Ikatan {
    IsianEntry* field;
    std::string kolom;
  };
  struct Lookup {
    IsianLookup* field;
    std::string* nilai;
    bool* baru;
    bool* isi_teks;
  };

  void bangun_tab_bar();
  Gtk::Widget& bangun_standart();
  Gtk::Widget& bangun_identitas();
  Gtk::Widget& bangun_sederhana();
  Gtk::Widget& bangun_per_cabang();
  Gtk::Widget& bangun_samping();
  Gtk::Widget& bangun_advance();
  Gtk::Widget& kartu_stok_cabang(const Cabang& c);

  // A field that edits the text field `kolom` of the state.
  template <class T>
  T* ikat(T* f, const std::string& kolom);
  IsianTeks* teks(const std::string& caption, const std::string& kolom);
  IsianAngka* angka(const std::string& caption, const std::string& kolom);
  IsianTanggal* tanggal(const std::string& caption, const std::string& kolom);
  IsianLookup* lookup(const std::string& caption, const std::vector<std::string>* list, std::string& nilai, bool& baru,
                      bool& isi_teks, bool redraw);
  IsianLookup* lookup_supplier();
  IsianAngka* cabang_field(const std::string& caption, const std::string& nama, const Cabang& c);
  // Enter in `dari` moves the focus to `ke`.
  void enter_ke(IsianEntry* dari, Gtk::Widget* ke);
  void enter_baris(const std::vector<IsianEntry*>& urutan);

  void muat_selesai(const std::string& gagal);
  void fokus_awal();
  void simpan_lanjut();
  void simpan_kirim();
  void simpan_selesai(const Reply& reply, std::shared_ptr<BatchSimpan> batch);
  // A refused save ends: the editor takes saves again and says why.
  void tolak_selesai(const std::string& pesan);
  void perbarui_caption();
  void pilih_gambar(int slot);
  void hapus_gambar(int slot);

  std::unique_ptr<TambahBarangChangeNotifier> s_;
  std::array<Gtk::Box*, 7> halaman_{};
  std::array<Gtk::Button*, 7> tab_{};
  Gtk::Box tab_bar_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Stack stack_;
  std::vector<Ikatan> ikatan_;
  std::vector<Lookup> lookup_;
  std::vector<std::pair<IsianAngka*, std::pair<std::string, std::string>>> cabang_;  // (field, (name, branch))
  std::vector<std::pair<Gtk::Label*, int>> caption_satuan_;  // price captions that show a unit's name
  std::vector<Gtk::Label*> caption_harga_toko_;               // "Harga Toko" or "Harga Jual"
  IsianEntry* f_kode_ = nullptr;
  IsianEntry* f_nama_ = nullptr;
  IsianEntry* f_toko_ = nullptr;
  IsianEntry* f_gudang_ = nullptr;
  IsianLookup* f_supplier_ = nullptr;
  IsianLookup* f_subkategori_ = nullptr;
  IsianPilihan* f_tipe_diskon_ = nullptr;
  Gtk::Switch* sw_nol_price_ = nullptr;
  Gtk::Switch* sw_nol_price_diskon_ = nullptr;
  Gtk::Switch* sw_sudah_ppn_ = nullptr;
  Gtk::Switch* sw_komisi_spg_ = nullptr;
  std::array<SlotGambar*, 2> slot_{};
  std::unique_ptr<TabAnakBarang> anak_;  // pages 2-6
  bool diam_ = false;  // refresh() is writing the fields
  bool dimuat_ = false;
};
