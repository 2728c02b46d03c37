// The customer editor: creates a customer or edits one, for the customer list and the sale form.
#pragma once

#include <gtkmm/calendar.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entrycompletion.h>
#include <gtkmm/liststore.h>
#include <gtkmm/switch.h>

#include <memory>
#include <string>
#include <vector>

#include "models/grouphrgpelanggan.h"
#include "models/lokasi.h"
#include "models/pelanggan.h"
#include "models/sales.h"
#include "models/wilayah.h"
#include "screens/datamaster/ModalRoute/floating_editor_view.h"
#include "screens/datamaster/ModalRoute/tambah_pelanggan.h"

class TambahPelanggan : public MasterEditor<Pelanggan> {
 public:
  // `mode_form`: "MASTER_PELANGGAN", "MASTER_BARANG" or "PENJUALAN" (only the last changes the
  // success dialog). `data_edit`: a blank record for a new customer, else a copy of the list's
  // record at `index_edit`; a successful save fills it, so the sale form can read the new
  // customer from it. `list_data`: the opener's customers; a saved new customer goes to its top,
  // a saved edit back to `index_edit`. The other lists are the lookups and are only read.
  TambahPelanggan(Gtk::Widget& opener, std::string mode_form, std::vector<Grouphrgpelanggan> list_grouphrg,
                  bool data_baru, std::shared_ptr<Pelanggan> data_edit, int index_edit,
                  std::shared_ptr<std::vector<Pelanggan>> list_data, std::vector<Provinsi> list_provinsi,
                  std::vector<Kota> list_kota, std::vector<Kecamatan> list_kecamatan, std::vector<Sales> list_sales,
                  std::vector<std::string> list_instansi, std::vector<Lokasi> list_lokasi,
                  EditorSender sender = gateway_sender());

  void simpan() override;
  void load_data(std::shared_ptr<Pelanggan> record);
  void resetdata();
  void area_lose_fokus();
  void kota_lose_fokus();
  void rayon_lose_fokus();
  void sales_lose_fokus();
  void instansi_lose_fokus();

  const std::string mode_form;

 private:
  // One of the five lookup fields.
  struct Lookup {
    Isian isian;
    std::string nilai;       // the code (the text itself for "Instansi")
    bool tidak_ada = false;  // the text matches no entry of the list
    bool biru = false;       // not-in-list colour: blue, else red
    bool mengisi = false;    // the program is setting the text
    Glib::RefPtr<Gtk::ListStore> pilihan;
    std::function<std::vector<EntriLookup>()> semua;                       // the whole list
    std::function<std::vector<EntriLookup>(const std::string&)> opsi;      // options for a text
  };
  TambahPelangganChangeNotifier& tambahPelangganChangeNotifier();
  void siapkan_lookup(Lookup& l, Gtk::Widget* berikut);
  void isi_opsi(Lookup& l);
  void lose_fokus(Lookup& l);
  void tampil_pertama(Lookup& l, const std::string& nilai);
  void warnai(Lookup& l);
  void siapkan_tanggal(Isian& isian, Gtk::Widget* berikut);
  void siapkan_angka(Isian& isian);
  void tampilkan_error_form();
  void sukses();

  std::vector<Grouphrgpelanggan> list_grouphrg_;
  std::vector<Provinsi> list_provinsi_;
  std::vector<Kota> list_kota_;
  std::vector<Kecamatan> list_kecamatan_;
  std::vector<Sales> list_sales_;
  std::vector<std::string> list_instansi_;
  std::vector<Lokasi> list_lokasi_;
  std::shared_ptr<bool> hidup_lokasi_ = std::make_shared<bool>(true);  // the map picker's answer finds the editor

  std::string kdgrouphrg_;
  std::string foto_;
  Isian nama_, kode_, alamat_, lokasi_, alamat2_, telp_, email_, tgl_lahir_, tgl_join_, nama_toko_, pekerjaan_,
      npwp_, max_piutang_, saldo_piutang_, saldo_tabungan_, diskon_, point_;
  Lookup area_, kota_, rayon_, sales_, instansi_;
  Gtk::ComboBoxText group_;
  bool mengisi_group_ = false;
  Gtk::Switch pajak_;
};
