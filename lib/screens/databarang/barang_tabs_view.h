// The item editor's pages for price groups ("Harga Pelanggan", "Harga Agen"), tiered prices
// ("Harga Bertingkat"), sizes and colours ("Ukuran & Warna") and serial numbers ("Serial
// Number"). Each page is a widget over its model (barang_harga_group.h, barang_harga_bertingkat.h,
// barang_ukuran_warna.h, barang_serial.h) and rebuilds from it in refresh(); what the pages need
// of the rest of the editor comes through one TabBarangHost.
//
// Typed values go into the models as they are typed, so a refresh, a tab switch or a resize
// shows them again.
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/liststore.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/switch.h>
#include <gtkmm/treeview.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "global/async.h"
#include "global/modal_view.h"
#include "models/cabang.h"
#include "models/stok_di_cabang.h"
#include "screens/databarang/barang_harga_bertingkat.h"
#include "screens/databarang/barang_harga_group.h"
#include "screens/databarang/barang_serial.h"
#include "screens/databarang/barang_ukuran_warna.h"
#include "screens/databarang/cari_barang_view.h"
#include "screens/databarang/data_barang_ops.h"

// What the pages read and change of the editor around them.
struct TabBarangHost {
  std::function<std::string()> kode;                 // the "Kode Barang" field
  std::function<SatuanItem()> satuan;                // unit names and factors as typed now
  std::function<std::string()> toko, gudang;         // the item's stock fields
  std::function<void(double toko, double gudang)> set_stok;  // writes the item's stock fields
  // Web mode: the stock of one branch of this item (its working branch-stock row, made when missing).
  std::function<void(const std::string& kd_cabang, double toko, double gudang)> set_stok_cabang;
  std::function<void(int tab)> ke_tab;               // 5 "Ukuran & Warna", 6 "Serial Number"
  std::function<void()> gambar_ulang;                // the other pages follow a change of this one
  std::vector<Cabang> cabang;                        // branches (web mode)
  const std::vector<StokDiCabang>* stok_cabang = nullptr;
  EditorSender kirim;                                 // requests; the gateway when empty
};

// The price-group name: "OK" or Enter gives the text (any, an empty one too); closing otherwise
// gives none.
class DialogInputGroup : public PromptTeks {
 public:
  // `kode` "" for a new group; `jenis` "PELANGGAN" or "AGEN".
  DialogInputGroup(Gtk::Widget& context, const std::string& kode, const std::string& jenis, const std::string& nama);
};

// A page builds its content only while it is shown: a refresh of a hidden page waits until the
// page is mapped, so an item with hundreds of rows opens without building pages nobody looks at.
template <class Base>
class HalamanMalas : public Base {
 public:
  using Base::Base;
  void refresh() {
    if (!this->get_mapped()) {
      kotor_ = true;
      return;
    }
    kotor_ = false;
    bangun();
  }

 protected:
  virtual void bangun() = 0;
  void on_map() override {
    Base::on_map();
    if (kotor_) refresh();
  }

 private:
  bool kotor_ = true;
};

class TabHargaGroup : public HalamanMalas<Gtk::ScrolledWindow> {
 public:
  TabHargaGroup(HargaGroupBarang& model, const std::string& jenis, TabBarangHost& host);

 protected:
  void bangun() override;

 public:

 private:
  void edit(const std::string& kode);
  void hapus(const std::string& kode);

  HargaGroupBarang& model_;
  const std::string jenis_;
  TabBarangHost& host_;
  Gtk::Box wadah_;
  Gtk::Box* isi_ = nullptr;  // the content being built, swapped into wadah_
  Lifetime lifetime_;
};

class TabHargaBertingkat : public HalamanMalas<Gtk::ScrolledWindow> {
 public:
  TabHargaBertingkat(HargaBertingkat& model, TabBarangHost& host);

 protected:
  void bangun() override;

 public:
  // The tab was chosen: unit 1 is selected, and an item with one unit and no rows gets a row.
  void masuk();
  std::string satuan_terpilih = "_BELUM_DIPILIH_";  // "satuan_1".."satuan_4"

 private:
  HargaBertingkat& model_;
  TabBarangHost& host_;
  Gtk::Box wadah_;
  Gtk::Box* isi_ = nullptr;  // the content being built, swapped into wadah_
};

class TabSerialNumber;

class TabUkuranWarna : public HalamanMalas<Gtk::ScrolledWindow> {
 public:
  TabUkuranWarna(UkuranWarnaBarang& model, SerialBarang& serial, TabBarangHost& host);

 protected:
  void bangun() override;

 public:
  // A row's serial button: the editor moves to the serial page, filtered to that row and side.
  std::function<void(const Stok_Per_Ukuran_Warna& row, const std::string& lokasi)> isi_serial;

 private:
  void tambah();
  void ikut_stok(const std::string& kd_cabang);
  void perbarui_total();

  UkuranWarnaBarang& model_;
  SerialBarang& serial_;
  TabBarangHost& host_;
  Gtk::Box wadah_;
  Gtk::Box* isi_ = nullptr;  // the content being built, swapped into wadah_
  Gtk::Label* total_toko_ = nullptr;
  Gtk::Label* total_gudang_ = nullptr;
};

class TabSerialNumber : public HalamanMalas<Gtk::Box> {
 public:
  TabSerialNumber(SerialBarang& model, UkuranWarnaBarang& uw, TabBarangHost& host);

 protected:
  void bangun() override;

 public:
  // From a size-and-colour row's serial button: the filters of that row and side.
  void dari_ukuran_warna(const Stok_Per_Ukuran_Warna& row, const std::string& lokasi);
  bool dari_tab_ukuran_warna = false;
  Gtk::Entry& sn_baru() { return sn_baru_; }

 private:
  KonteksSerial konteks() const;
  void tambah();
  void isi_daftar();

  SerialBarang& model_;
  UkuranWarnaBarang& uw_;
  TabBarangHost& host_;
  Gtk::Box atas_;
  Gtk::Box* isi_atas_ = nullptr;
  Gtk::Entry sn_baru_;
  Gtk::Label label_sn_baru_;
  Gtk::ScrolledWindow gulung_;
  Gtk::TreeView daftar_;
  Glib::RefPtr<Gtk::ListStore> store_;
  Gtk::Box hitung_;
  Lifetime lifetime_;
};

class TambahBarang;

// The five pages inside the item editor, built into its pages 2-6 over the editor's TabsBarang.
class TabAnakBarang {
 public:
  explicit TabAnakBarang(TambahBarang& editor);
  // A tab was chosen (0-6).
  void pilih(int index);

 private:
  // Every page but the one shown rebuilds when it is next shown.
  void tandai_lain();

  TambahBarang& editor_;
  TabBarangHost host_;
  TabHargaGroup* pelanggan_ = nullptr;
  TabHargaGroup* agen_ = nullptr;
  TabHargaBertingkat* tingkat_ = nullptr;
  TabUkuranWarna* uw_ = nullptr;
  TabSerialNumber* serial_ = nullptr;
  std::vector<std::pair<Gtk::Widget*, std::function<void()>>> halaman_;  // pages 2-6 and their refresh
};
