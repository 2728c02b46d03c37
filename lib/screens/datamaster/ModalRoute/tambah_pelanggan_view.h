// The customer editor: creates a customer or edits one, for the customer list and the sale form.
#pragma once

#include <gtkmm/switch.h>

#include <memory>
#include <string>
#include <vector>

#include "global/floating_editor_view.h"
#include "global/form/isian_view.h"
#include "models/grouphrgpelanggan.h"
#include "models/lokasi.h"
#include "models/pelanggan.h"
#include "models/sales.h"
#include "models/wilayah.h"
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
  const sidik::Rekam* rekam_sidik() const override;
  void load_data(std::shared_ptr<Pelanggan> record);
  void resetdata();
  void area_lose_fokus();
  void kota_lose_fokus();
  void rayon_lose_fokus();
  void sales_lose_fokus();
  void instansi_lose_fokus();

  const std::string mode_form;

 private:
  TambahPelangganChangeNotifier& tambahPelangganChangeNotifier();
  void tampilkan_error_form();
  void sukses();

  std::vector<Grouphrgpelanggan> list_grouphrg_;
  std::vector<Provinsi> list_provinsi_;
  std::vector<Kota> list_kota_;
  std::vector<Kecamatan> list_kecamatan_;
  std::vector<Sales> list_sales_;
  std::vector<std::string> list_instansi_;
  std::vector<Lokasi> list_lokasi_;

  std::string kdgrouphrg_;
  std::string foto_;
  IsianTeks nama_{"Nama Pelanggan"}, kode_{"Kode / ID Pelanggan"}, alamat_{"Alamat (Baris 1)"},
      lokasi_{"Koordinat Lokasi"}, alamat2_{"Alamat (Baris 2)"}, telp_{"Telp"}, email_{"Email"},
      nama_toko_{"Nama Toko"}, pekerjaan_{"Pekerjaan"}, npwp_{"No. NPWP"};
  IsianTanggal tgl_lahir_{"Tgl Lahir"}, tgl_join_{"Tgl Join"};
  IsianAngka max_piutang_{"Max Piutang"}, saldo_piutang_{"Saldo Piutang"}, saldo_tabungan_{"Saldo Tabungan"},
      diskon_{"Diskon Penjualan"}, point_{"Jumlah Point"};
  IsianLookup area_, kota_, rayon_, sales_, instansi_;
  IsianPilihan group_{"Group Harga Jual"};
  Gtk::Switch pajak_;
};
