#include "screens/datamaster/ModalRoute/tambah_kas_view.h"

#include "global/color_constants.h"
#include "global/config.h"
#include "global/global.h"
#include "global/keluarkanpesan_view.h"
#include "global/responsive.h"

TambahKas::TambahKas(Gtk::Widget& opener, std::shared_ptr<std::vector<Kas>> list, bool baru, int index,
                     std::shared_ptr<Kas> record, EditorSender sender)
    : MasterEditor(opener, std::make_unique<TambahSupplierChangeNotifier>(), {}, std::move(list), baru, index, std::move(record),
                   std::move(sender)) {
  set_judul(data_baru ? "Tambah Kas" : "Edit Kas");
  const int gap = static_cast<int>(defaultPadding(opener));
  kode_ = buat_isian("Kode Kas");
  nama_ = buat_isian("Nama Kas");
  saldo_ = buat_isian("Jumlah Saldo");

  auto* isi = &badan_form(gap);
  isi->pack_start(*kode_.kotak, false, false);
  isi->pack_start(*nama_.kotak, false, false);
  isi->pack_start(*saldo_.kotak, false, false);
  auto* kolom1 = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  auto* kolom2 = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  for (auto* c : {&default_toko_, &default_pembelian_, &default_return_pembelian_}) kolom1->pack_start(*c, false, false);
  for (auto* c : {&default_service_, &kasreal_}) kolom2->pack_start(*c, false, false);
  isi->pack_start(*baris_proporsi({{kolom1, 1}, {kolom2, 1}, {Gtk::make_managed<Gtk::Box>(), 1}}, gap), false, false);

  kode_.entry->set_sensitive(data_baru);
  enter_berurutan({kode_.entry, nama_.entry, saldo_.entry});
  (data_baru ? kode_ : nama_).entry->grab_focus();
  load_data(data_edit);
}

void TambahKas::load_data(std::shared_ptr<Kas> record) {
  kode_.entry->set_text(data_baru ? "" : record->kode);
  nama_.entry->set_text(record->nama);
  saldo_.entry->set_text(double_to_string_formatted(record->saldo));
  default_toko_.set_active(record->default_toko);
  default_pembelian_.set_active(record->default_pembelian);
  default_return_pembelian_.set_active(record->default_return_pembelian);
  default_service_.set_active(record->default_service);
  kasreal_.set_active(record->kasreal);
  sudah_disimpan = false;
}

void TambahKas::resetdata() {
  for (auto* i : {&kode_, &nama_, &saldo_}) i->entry->set_text("");
}

void TambahKas::simpan() {
  Kas k = *data_edit;
  k.kode = kode_.entry->get_text();
  k.nama = nama_.entry->get_text();
  const auto saldo = baca_angka(saldo_.entry->get_text());
  if (!saldo) {
    keluarkanpesan(*this, "Error", "Jumlah Saldo bukan angka");
    return;
  }
  k.saldo = *saldo;
  k.default_toko = default_toko_.get_active();
  k.default_pembelian = default_pembelian_.get_active();
  k.default_return_pembelian = default_return_pembelian_.get_active();
  k.default_service = default_service_.get_active();
  k.kasreal = kasreal_.get_active();

  kirim_simpan(sender_, batch_simpan_kas(k, data_baru, kode_lama), false, [this, k] {
    kosongkan_default_lain(*list_data, k);
    tersimpan(k);
    notifier().notifyListeners();
    sukses();
  });
}

void TambahKas::sukses() {
  dialog_sukses(data_baru, [this] {
    data_baru = true;
    set_judul("Tambah Kas");
    kode_.entry->set_sensitive(true);
    resetdata();
    kode_.entry->grab_focus();
    data_edit = std::make_shared<Kas>();
    load_data(data_edit);
  });
}
