#include "screens/datamaster/ModalRoute/tambah_biaya_view.h"

#include "global/global.h"
#include "global/keluarkanpesan_view.h"
#include "global/responsive.h"

TambahBiaya::TambahBiaya(Gtk::Widget& opener, std::shared_ptr<std::vector<Biaya>> list, bool baru, int index,
                         std::shared_ptr<Biaya> record, EditorSender sender)
    : MasterEditor(opener, std::make_unique<TambahBiayaChangeNotifier>(), {}, std::move(list), baru, index, std::move(record),
                   std::move(sender)) {
  set_judul(data_baru ? "Tambah Biaya" : "Edit Biaya");
  const int gap = static_cast<int>(defaultPadding(opener));
  kode_ = buat_isian("Kode Biaya");
  nama_ = buat_isian("Nama Biaya");
  budget_ = buat_isian("Budget Bulanan");
  keterangan_ = buat_isian("Keterangan");
  auto& isi = badan_form(gap);
  for (auto* i : {&kode_, &nama_, &budget_, &keterangan_}) isi.pack_start(*i->kotak, false, false);

  kode_.entry->set_sensitive(data_baru);
  enter_berurutan({kode_.entry, nama_.entry, budget_.entry, keterangan_.entry});
  (data_baru ? kode_ : nama_).entry->grab_focus();
  load_data(data_edit);
}

void TambahBiaya::load_data(std::shared_ptr<Biaya> record) {
  kode_.entry->set_text(data_baru ? "" : record->kode);
  nama_.entry->set_text(record->nama);
  budget_.entry->set_text(double_to_string_formatted(record->saldo));
  keterangan_.entry->set_text(record->keterangan);
  sudah_disimpan = false;
}

void TambahBiaya::resetdata() {
  for (auto* i : {&kode_, &nama_, &budget_}) i->entry->set_text("");
}

void TambahBiaya::simpan() {
  Biaya b = *data_edit;
  b.kode = kode_.entry->get_text();
  b.nama = nama_.entry->get_text();
  b.saldo = string_formatted_to_double(std::string(budget_.entry->get_text()));  // no number counts as 0
  b.keterangan = keterangan_.entry->get_text();
  b.persen_realisasi = persen_bulan_ini(b);

  kirim_simpan(sender_, sql_simpan_biaya(b, data_baru, kode_lama), false, [this, b] {
    tersimpan(b);
    notifier().notifyListeners();
    sukses();
  });
}

void TambahBiaya::sukses() {
  dialog_sukses(data_baru, [this] {
    data_baru = true;
    resetdata();
    kode_.entry->grab_focus();
    data_edit = std::make_shared<Biaya>();
    load_data(data_edit);
  });
}
