#include "screens/datamaster/ModalRoute/tambah_supplier_view.h"

#include "global/color_constants.h"
#include "global/config.h"
#include "global/global.h"
#include "global/keluarkanpesan_view.h"
#include "global/responsive.h"

TambahSupplier::TambahSupplier(Gtk::Widget& opener, std::shared_ptr<std::vector<Supplier>> list, bool baru,
                               int index, std::shared_ptr<Supplier> record, EditorSender sender)
    : MasterEditor(opener, std::make_unique<TambahSupplierChangeNotifier>(), {}, std::move(list), baru, index, std::move(record),
                   std::move(sender)) {
  set_judul("Edit Supplier");  // the same caption for a new supplier
  const int gap = static_cast<int>(defaultPadding(opener));
  kode_ = buat_isian("Kode Supplier");
  nama_ = buat_isian("Nama Supplier");
  alamat_ = buat_isian("Alamat Supplier (Baris 1)");
  alamat2_ = buat_isian("Alamat Supplier (Baris 2)");
  kota_ = buat_isian("Kota");
  telp_ = buat_isian("Telp");
  fax_ = buat_isian("Fax");
  email_ = buat_isian("Email");
  npwp_ = buat_isian("No. NPWP");
  hutang_ = buat_isian("Saldo Hutang");
  deposit_ = buat_isian("Saldo Deposit Giro");

  auto* isi = &badan_form(gap);
  isi->pack_start(*baris_proporsi({{nama_.kotak, 3}, {kode_.kotak, 1}}, gap), false, false);
  isi->pack_start(*baris_proporsi({{alamat_.kotak, 3}, {hutang_.kotak, 1}}, gap), false, false);
  isi->pack_start(*baris_proporsi({{alamat2_.kotak, 3}, {deposit_.kotak, 1}}, gap), false, false);
  isi->pack_start(*baris_proporsi({{kota_.kotak, 1}, {telp_.kotak, 2}}, gap), false, false);
  isi->pack_start(*baris_proporsi({{fax_.kotak, 1}, {email_.kotak, 2}}, gap), false, false);
  isi->pack_start(*npwp_.kotak, false, false);

  for (auto* e : {kode_.entry, hutang_.entry, deposit_.entry}) e->set_sensitive(data_baru);
  enter_berurutan({nama_.entry, kode_.entry, alamat_.entry, hutang_.entry, alamat2_.entry, deposit_.entry,
                   kota_.entry, telp_.entry, fax_.entry, email_.entry, npwp_.entry});
  nama_.entry->grab_focus();
  load_data(data_edit);
}

TambahSupplierChangeNotifier& TambahSupplier::tambahSupplierChangeNotifier() {
  return static_cast<TambahSupplierChangeNotifier&>(notifier());
}

void TambahSupplier::load_data(std::shared_ptr<Supplier> record) {
  auto isi = [this, record](const std::string& kode) {
    kode_.entry->set_text(kode);
    nama_.entry->set_text(record->nama);
    alamat_.entry->set_text(record->alamat);
    alamat2_.entry->set_text(record->alamat2);
    kota_.entry->set_text(record->kota);
    telp_.entry->set_text(record->telp);
    fax_.entry->set_text(record->fax);
    email_.entry->set_text(record->email);
    npwp_.entry->set_text(record->no_npwp);
    hutang_.entry->set_text(double_to_string_formatted(record->saldo_piutang));
    deposit_.entry->set_text(double_to_string_formatted(record->saldo_deposit));
    sudah_disimpan = false;
  };
  if (!data_baru) {
    isi(record->kode);
  } else if (kode_supplier_otomatis) {
    tambahSupplierChangeNotifier().kode_baru(alive(), sender_, isi);
  } else {
    isi("");
  }
}

void TambahSupplier::resetdata() {
  for (auto* i : {&kode_, &nama_, &alamat_, &alamat2_, &kota_, &telp_, &fax_, &email_, &npwp_, &hutang_, &deposit_})
    i->entry->set_text("");
}

void TambahSupplier::simpan() {
  Supplier s = *data_edit;
  s.kode = kode_.entry->get_text();
  s.nama = nama_.entry->get_text();
  s.alamat = alamat_.entry->get_text();
  s.alamat2 = alamat2_.entry->get_text();
  s.kota = kota_.entry->get_text();
  s.telp = telp_.entry->get_text();
  s.fax = fax_.entry->get_text();
  s.email = email_.entry->get_text();
  s.no_npwp = npwp_.entry->get_text();
  const auto hutang = baca_angka(hutang_.entry->get_text());
  const auto deposit = baca_angka(deposit_.entry->get_text());
  if (!hutang || !deposit) {
    keluarkanpesan(*this, "Error", std::string(!hutang ? "Saldo Hutang" : "Saldo Deposit Giro") + " bukan angka");
    return;
  }
  s.saldo_piutang = *hutang;
  s.saldo_deposit = *deposit;

  kirim_simpan(sender_, batch_simpan_supplier(s, data_baru, kode_lama, tanggal_sekarang(), username_program), true,
               [this, s] {
                 tersimpan(s);
                 sukses();
               });
}

void TambahSupplier::sukses() {
  dialog_sukses(data_baru, [this] {
    data_baru = true;
    resetdata();
    nama_.entry->grab_focus();
    data_edit = std::make_shared<Supplier>();
    load_data(data_edit);
  });
}
