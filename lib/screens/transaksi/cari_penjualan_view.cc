#include "screens/transaksi/cari_penjualan_view.h"

#include <gtkmm.h>

#include "global/global.h"
#include "screens/datamaster/ChangeNotifier/jenis_penjualan.h"
#include "screens/transaksi/transaksi_penjualan.h"

namespace {

std::unique_ptr<MasterDataChangeNotifier> engine(const std::string& pelanggan) {
  const std::tm semua = transaksi_penjualan::tanpa_batas();
  return std::make_unique<MasterDataChangeNotifier>(
      "penjualan", MasterDataOpsi{.pelanggan_supplier = pelanggan,
                                  .reload_data = true,
                                  .status_lunas = "False",
                                  .tgl_mulai = semua,
                                  .tgl_akhir = semua});
}

}  // namespace

CariPenjualan::CariPenjualan(Gtk::Widget& context, const std::string& kode_pelanggan)
    : CariPenjualan(context, kode_pelanggan, engine(kode_pelanggan)) {}

CariPenjualan::CariPenjualan(Gtk::Widget& context, const std::string& kode_pelanggan,
                             std::unique_ptr<MasterDataChangeNotifier> notifier)
    : Modal(context, std::nullopt), pelanggan_(kode_pelanggan), masterdataChangeNotifier(std::move(notifier)) {
  set_title("Cari Penjualan");
  masterdataChangeNotifier->keycari_by = "kode";  // the field looks for invoice numbers
  auto& j = masterdataChangeNotifier->jenis<JenisPenjualan>();
  frame_ = Gtk::make_managed<PickerDaftar>(
      *masterdataChangeNotifier,
      PickerDaftar::Setelan{
          .hint = "Cari No. Faktur Penjualan (CTRL + f)",
          .baris = [&j]() { return &j.sumber->rows(); },
          .sumber = [&j]() -> const void* { return j.sumber.get(); },
          .ringkasan = [] { return std::string(); },
          .keluar = [this] { close(std::nullopt); },
          .cari = [this] { cari(); },
          .pilih = [this] { pilih_barang(); },
          .menu_dipilih = [this](const std::string& k) { pilih_jenis(k); },
      });
  add(*frame_);
  isi_menu();
  letakkan_picker(*this, context);
  frame_->refresh();
}

void CariPenjualan::isi_menu() {
  frame_->set_menu({{"SEMUA", "Semua Penjualan"},
                    {"PENJUALAN TOKO", "Penjualan Toko"},
                    {"PENJUALAN PARTAI", "Penjualan Partai"},
                    {"PENJUALAN CABANG", "Penjualan Cabang"},
                    {"PENJUALAN LAIN", "Penjualan Lain"}},
                   jenis_);
}

void CariPenjualan::pilih_jenis(const std::string& jenis) {
  // the kind entries mark the customer's invoices of one kind; "SEMUA" lists them all
  jenis_ = jenis;
  search_entry().set_text("");
  auto& n = notifier();
  n.halaman = 1;
  n.jenis_transaksi = jenis == "SEMUA" ? "" : jenis;
  frame_->fokus_setelah_muat();
  n.bukadata(-1);
}

void CariPenjualan::cari() {
  auto& n = notifier();
  n.halaman = 1;
  n.keycari = search_entry().get_text();
  n.pelanggan_supplier = pelanggan_;
  frame_->fokus_setelah_muat();
  n.bukadata(-1);
}

void CariPenjualan::pilih_barang() {
  const auto dipilih = grid().selected_rows();
  if (dipilih.size() != 1 || dipilih[0] >= grid().rows().size()) return;
  auto& list = *notifier().jenis<JenisPenjualan>().list;
  if (const Penjualan* p = transaksi_penjualan::cari_kode(list, grid().rows()[dipilih[0]].cells.at(0).value))
    close(*p);
}

bool CariPenjualan::on_key_press_event(GdkEventKey* event) {
  return frame_->kunci(event, false) || Modal::on_key_press_event(event);
}

bool CariPenjualan::on_key_release_event(GdkEventKey* event) {
  return frame_->kunci(event, true) || Modal::on_key_release_event(event);
}
