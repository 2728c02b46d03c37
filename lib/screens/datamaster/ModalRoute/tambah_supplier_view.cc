/*
 * Builds the supplier form and carries a save from its fields to the database. The constructor
 * lays out the inputs and ends in load_data, which fills them from the record, for a new supplier
 * with automatic codes only once the next code has arrived. simpan checks the inputs, copies them
 * into a fresh Supplier and sends one batch holding the fingerprint checks and the write. Only the
 * success callback touches the opener's list and then runs sukses, which readies the form for the
 * next supplier.
 */
#include "screens/datamaster/ModalRoute/tambah_supplier_view.h"

#include "global/format_kode.h"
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
  auto* isi = &badan_form(gap);
  isi->pack_start(*baris_proporsi({{&nama_, 3}, {&kode_, 1}}, gap), false, false);
  isi->pack_start(*baris_proporsi({{&alamat_, 3}, {&hutang_, 1}}, gap), false, false);
  isi->pack_start(*baris_proporsi({{&alamat2_, 3}, {&deposit_, 1}}, gap), false, false);
  isi->pack_start(*baris_proporsi({{&kota_, 1}, {&telp_, 2}}, gap), false, false);
  isi->pack_start(*baris_proporsi({{&fax_, 1}, {&email_, 2}}, gap), false, false);
  isi->pack_start(npwp_, false, false);

  // The code and both balances can be typed only for a new supplier. On an edit they show the
  // stored values, and the save leaves the balances as the database holds them.
  for (auto* e : std::initializer_list<IsianEntry*>{&kode_, &hutang_, &deposit_}) e->entry().set_sensitive(data_baru);
  // Enter walks the form row by row, left field before right, so this order has to follow the rows
  // packed above.
  enter_berurutan({&nama_.entry(), &kode_.entry(), &alamat_.entry(), &hutang_.entry(), &alamat2_.entry(),
                   &deposit_.entry(), &kota_.entry(), &telp_.entry(), &fax_.entry(), &email_.entry(),
                   &npwp_.entry()});
  nama_.entry().grab_focus();
  load_data(data_edit);
}

TambahSupplierChangeNotifier& TambahSupplier::tambahSupplierChangeNotifier() {
  // The cast holds because the constructor gives the base exactly this notifier type.
  return static_cast<TambahSupplierChangeNotifier&>(notifier());
}

void TambahSupplier::load_data(std::shared_ptr<Supplier> record) {
  // Captures the record by shared pointer, since with automatic codes it runs after load_data has
  // returned.
  auto isi = [this, record](const std::string& kode) {
    kode_.set_nilai(kode);
    nama_.set_nilai(record->nama);
    alamat_.set_nilai(record->alamat);
    alamat2_.set_nilai(record->alamat2);
    kota_.set_nilai(record->kota);
    telp_.set_nilai(record->telp);
    fax_.set_nilai(record->fax);
    email_.set_nilai(record->email);
    npwp_.set_nilai(record->no_npwp);
    hutang_.set_nilai(record->saldo_piutang);
    deposit_.set_nilai(record->saldo_deposit);
    sudah_disimpan = false;
  };
  if (!data_baru) {
    isi(record->kode);
  } else if (kode_supplier_otomatis) {
    tambahSupplierChangeNotifier().kode_baru(lifetime(), sender_, isi);
  } else {
    isi("");
  }
}

void TambahSupplier::resetdata() {
  for (auto* i : {&kode_, &nama_, &alamat_, &alamat2_, &kota_, &telp_, &fax_, &email_, &npwp_}) i->set_nilai("");
  for (auto* i : {&hutang_, &deposit_}) i->set_nilai(0);
}

void TambahSupplier::simpan() {
  if (std::string salah = alasan_kode_boleh_kosong(kode_.nilai(), "Kode supplier"); !salah.empty()) {
    keluarkanpesan(*this, "Error", salah);
    return;
  }
  // Starts from a copy, so Supplier members without an input keep their values and a failed save
  // leaves data_edit unchanged.
  Supplier s = *data_edit;
  s.kode = kode_.nilai();
  s.nama = nama_.nilai();
  s.alamat = alamat_.nilai();
  s.alamat2 = alamat2_.nilai();
  s.kota = kota_.nilai();
  s.telp = telp_.nilai();
  s.fax = fax_.nilai();
  s.email = email_.nilai();
  s.no_npwp = npwp_.nilai();
  // Both amounts are checked before either is dereferenced below; the first bad one ends the save
  // with nothing sent.
  for (auto* i : {&hutang_, &deposit_})
    if (const auto salah = i->periksa(); !salah.empty()) {
      keluarkanpesan(*this, "Error", salah);
      return;
    }
  s.saldo_piutang = *hutang_.nilai();
  s.saldo_deposit = *deposit_.nilai();

  sql::Batch b;
  // The fingerprint check goes into the batch ahead of the write, and its closing part after it,
  // so the order of these three steps matters.
  periksa_sidik(b, "Supplier");
  b.tambah(batch_simpan_supplier(s, data_baru, kode_lama, tanggal_sekarang(), username_program,
                                 mode_web() ? kode_cabang : ""));
  periksa_sidik_akhir(b, "Supplier", s.kode);
  // The callback holds its own copy of `s`, because the fields may have changed by the time the
  // reply arrives.
  kirim_simpan(sender_, std::move(b), true,
               [this, s] {
                 tersimpan(s);
                 sukses();
               });
}

void TambahSupplier::sukses() {
  sukses_lalu_baru(
      [this] {
        resetdata();
        nama_.entry().grab_focus();
      },
      [this](std::shared_ptr<Supplier> r) { load_data(r); });
}
