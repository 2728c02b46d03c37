#include "screens/datamaster/ModalRoute/tambah_kas_view.h"

#include <algorithm>

#include "global/format_kode.h"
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

  auto* isi = &badan_form(gap);
  isi->pack_start(kode_, false, false);
  isi->pack_start(nama_, false, false);
  isi->pack_start(saldo_, false, false);
  auto* kolom1 = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  auto* kolom2 = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  for (auto* c : {&default_toko_, &default_pembelian_, &default_return_pembelian_}) kolom1->pack_start(*c, false, false);
  for (auto* c : {&default_service_, &kasreal_}) kolom2->pack_start(*c, false, false);
  isi->pack_start(*baris_proporsi({{kolom1, 1}, {kolom2, 1}, {Gtk::make_managed<Gtk::Box>(), 1}}, gap), false, false);

  kode_.entry().set_sensitive(data_baru);
  enter_berurutan({&kode_.entry(), &nama_.entry(), &saldo_.entry()});
  (data_baru ? kode_ : nama_).entry().grab_focus();
  load_data(data_edit);
}

void TambahKas::load_data(std::shared_ptr<Kas> record) {
  kode_.set_nilai(data_baru ? "" : record->kode);
  nama_.set_nilai(record->nama);
  saldo_.set_nilai(record->saldo);
  default_toko_.set_active(record->default_toko);
  default_pembelian_.set_active(record->default_pembelian);
  default_return_pembelian_.set_active(record->default_return_pembelian);
  default_service_.set_active(record->default_service);
  kasreal_.set_active(record->kasreal);
  sudah_disimpan = false;
}

void TambahKas::resetdata() {
  for (auto* i : {&kode_, &nama_}) i->set_nilai("");
  saldo_.set_nilai(0);
}

void TambahKas::simpan() {
  if (membaca_saldo_) return;  // the stored balance of the last save is on its way
  if (std::string salah = alasan_kode_boleh_kosong(kode_.nilai(), "Kode kas"); !salah.empty()) {
    keluarkanpesan(*this, "Error", salah);
    return;
  }
  Kas k = *data_edit;
  k.kode = kode_.nilai();
  k.nama = nama_.nilai();
  if (const auto salah = saldo_.periksa(); !salah.empty()) {
    keluarkanpesan(*this, "Error", salah);
    return;
  }
  k.saldo = *saldo_.nilai();
  k.default_toko = default_toko_.get_active();
  k.default_pembelian = default_pembelian_.get_active();
  k.default_return_pembelian = default_return_pembelian_.get_active();
  k.default_service = default_service_.get_active();
  k.kasreal = kasreal_.get_active();

  const bool ubah_saldo = !data_baru && k.saldo != data_edit->saldo;
  sql::Batch b;
  periksa_sidik(b, "Kas");
  b.tambah(batch_simpan_kas(k, data_baru, kode_lama, data_edit->saldo, jawaban_hilang_));
  periksa_sidik_akhir(b, "Kas", k.kode);
  kirim_simpan(
      sender_, std::move(b), false,
      [this, k] {
        kosongkan_default_lain(*list_data, k);
        tersimpan(k);
        baca_sidik_lain(k);
        notifier().notifyListeners();
        // the list shows the balance as stored, which documents booked since the editor opened
        // may have moved: read back before the editor says it is done
        membaca_saldo_ = true;
        auto editor = lifetime().guard([this](std::optional<double> saldo) {
          membaca_saldo_ = false;
          if (saldo) data_edit->saldo = *saldo;
          sukses();
        });
        baca_saldo_kas(sender_, k.kode, [list = list_data, kode = k.kode, editor](std::optional<double> saldo) mutable {
          // the list takes it also when the editor has closed meanwhile; unread, it keeps the
          // figure the save wrote (or, left alone, the one the editor showed)
          if (saldo)
            for (Kas& r : *list)
              if (r.kode == kode) r.saldo = *saldo;
          editor(saldo);
        });
      },
      [this, ubah_saldo, kode = kode_lama](const std::string& pesan) {
        if (!ubah_saldo) return keluarkanpesan(*this, "Error", pesan);
        // refused, maybe because a document moved the balance: the form and the list show the
        // stored one, and the next save compares with it
        membaca_saldo_ = true;
        baca_saldo_kas(sender_, kode, lifetime().guard([this, pesan, kode](std::optional<double> saldo) {
          membaca_saldo_ = false;
          if (!saldo) {
            keluarkanpesan(*this, "Error",
                           pesan + "\r\nSaldo yang tersimpan tidak bisa dibaca: tutup form lalu buka lagi");
            return;
          }
          if (*saldo == data_edit->saldo) return keluarkanpesan(*this, "Error", pesan);
          data_edit->saldo = *saldo;
          for (Kas& r : *list_data)
            if (r.kode == kode) r.saldo = *saldo;
          saldo_.set_nilai(*saldo);
          keluarkanpesan(*this, "Error",
                         pesan + "\r\nSaldo yang tersimpan sekarang " + double_to_string_formatted_nol(*saldo) +
                             ", dan itulah yang kini tampil. Periksa lagi saldonya, ketik lalu simpan");
        }));
      });
}

void TambahKas::baca_sidik_lain(const Kas& k) {
  // a default flag ticked here was cleared on the other accounts: the list takes their rows and
  // fingerprints as stored now, for their next edit
  if (!peta_sidik) return;
  if (!k.default_toko && !k.default_pembelian && !k.default_return_pembelian && !k.default_service) return;
  std::vector<std::string> kode;
  for (const Kas& x : *list_data)
    if (x.kode != k.kode) kode.push_back(x.kode);
  auto gambar_ulang = lifetime().guard([this] { notifier().notifyListeners(); });
  baca_kas(sender_, kode, [peta = peta_sidik, list = list_data, kode, gambar_ulang](std::vector<std::pair<Kas, std::string>> dibaca) mutable {
    for (const std::string& x : kode) {
      auto it = std::find_if(dibaca.begin(), dibaca.end(), [&](const auto& d) { return d.first.kode == x; });
      // one not read (gone, or the read failed) keeps no fingerprint: its edit is refused until
      // the list is read again, rather than compared with a row the list does not show
      if (it == dibaca.end()) {
        peta->erase(x);
        continue;
      }
      for (Kas& r : *list)
        if (r.kode == x) r = it->first;
      (*peta)[x] = it->second;
    }
    gambar_ulang();
  });
}

void TambahKas::sukses() {
  sukses_lalu_baru(
      [this] {
        set_judul("Tambah Kas");
        kode_.entry().set_sensitive(true);
        resetdata();
        kode_.entry().grab_focus();
      },
      [this](std::shared_ptr<Kas> r) { load_data(r); });
}
