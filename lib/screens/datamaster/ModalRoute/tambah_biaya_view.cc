/*
 * Runs the form that creates or edits a cost type. `load_data` fills the fields from a record, and
 * `simpan` checks them, builds a new record and sends it as one batch. Only after a successful
 * answer does the record reach the list, the listeners redraw and `sukses` prepare the form for
 * what follows.
 */
#include "screens/datamaster/ModalRoute/tambah_biaya_view.h"

#include "global/format_kode.h"
#include "global/global.h"
#include "global/keluarkanpesan_view.h"
#include "global/responsive.h"

TambahBiaya::TambahBiaya(Gtk::Widget& opener, std::shared_ptr<std::vector<Biaya>> list, bool baru, int index,
                         std::shared_ptr<Biaya> record, EditorSender sender)
    : MasterEditor(opener, std::make_unique<TambahBiayaChangeNotifier>(), {}, std::move(list), baru, index, std::move(record),
                   std::move(sender)) {
  set_judul(data_baru ? "Tambah Biaya" : "Edit Biaya");
  const int gap = static_cast<int>(defaultPadding(opener));
  auto& isi = badan_form(gap);
  for (IsianForm* i : std::initializer_list<IsianForm*>{&kode_, &nama_, &budget_, &keterangan_})
    isi.pack_start(*i, false, false);

  // The code can be typed only for a new cost type, so on an edit the focus starts at the name.
  kode_.entry().set_sensitive(data_baru);
  enter_berurutan({&kode_.entry(), &nama_.entry(), &budget_.entry(), &keterangan_.entry()});
  (data_baru ? kode_ : nama_).entry().grab_focus();
  load_data(data_edit);
}

void TambahBiaya::load_data(std::shared_ptr<Biaya> record) {
  kode_.set_nilai(data_baru ? "" : record->kode);
  nama_.set_nilai(record->nama);
  budget_.set_nilai(record->saldo);
  keterangan_.set_nilai(record->keterangan);
  sudah_disimpan = false;
}

void TambahBiaya::resetdata() {
  for (auto* i : {&kode_, &nama_}) i->set_nilai("");
  budget_.set_nilai(0);
}

void TambahBiaya::simpan() {
  if (std::string salah = alasan_kode_boleh_kosong(kode_.nilai(), "Kode biaya"); !salah.empty()) {
    keluarkanpesan(*this, "Error", salah);
    return;
  }
  if (std::string salah = budget_.periksa(); !salah.empty()) {
    keluarkanpesan(*this, "Error", salah);
    return;
  }
  // Starting from a copy keeps the fields the form does not show, such as `realisasi`. The
  // percentage is then recomputed against the new budget: 50 spent goes from 50 to 25 when the
  // budget rises from 100 to 200.
  Biaya b = *data_edit;
  b.kode = kode_.nilai();
  b.nama = nama_.nilai();
  // Dereferenced without a test, which relies on the `periksa` check above having returned no
  // error.
  b.saldo = *budget_.nilai();
  b.keterangan = keterangan_.nilai();
  b.persen_realisasi = persen_bulan_ini(b);

  sql::Batch batch;
  // The order matters: the first fingerprint step goes ahead of the write, the closing one after
  // it, under the code the row then has.
  periksa_sidik(batch, "Biaya");
  batch.tambah(sql_simpan_biaya(b, data_baru, kode_lama));
  periksa_sidik_akhir(batch, "Biaya", b.kode);
  // `b` is captured by value, so the list gets what was sent even if the fields change before the
  // answer.
  kirim_simpan(sender_, std::move(batch), false, [this, b] {
    tersimpan(b);
    notifier().notifyListeners();
    sukses();
  });
}

void TambahBiaya::sukses() {
  sukses_lalu_baru(
      [this] {
        resetdata();
        kode_.entry().grab_focus();
      },
      [this](std::shared_ptr<Biaya> r) { load_data(r); });
}
