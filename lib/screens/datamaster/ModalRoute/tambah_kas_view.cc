#include "screens/datamaster/ModalRoute/tambah_kas_view.h"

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
  if (ubah_saldo && saldo_tak_pasti_) {
    keluarkanpesan(*this, "Error",
                   "Jawaban atas penyimpanan saldo sebelumnya tidak diterima, jadi saldo itu mungkin sudah tersimpan. "
                   "Tutup form lalu buka lagi untuk melihat saldo yang tersimpan sekarang");
    return;
  }
  EditorSender kirim = [this, ubah_saldo, sender = sender_](const std::string& teks, bool execute, ServerReply done) {
    sender(teks, execute, lifetime().guard([this, ubah_saldo, done](const Reply& r) {
      saldo_tak_pasti_ = saldo_tak_pasti_ || (ubah_saldo && r.hilang);
      done(r);
    }));
  };
  sql::Batch b;
  periksa_sidik(b, "Kas");
  b.tambah(batch_simpan_kas(k, data_baru, kode_lama, data_edit->saldo));
  periksa_sidik_akhir(b, "Kas", k.kode);
  kirim_simpan(kirim, std::move(b), false, [this, k] {
    kosongkan_default_lain(*list_data, k);
    tersimpan(k);
    baca_sidik_lain(k);
    notifier().notifyListeners();
    sukses();
  });
}

void TambahKas::baca_sidik_lain(const Kas& k) {
  // a default flag ticked here was cleared on the other accounts: the list takes their
  // fingerprints as stored now, for their next edit
  if (!peta_sidik) return;
  if (!k.default_toko && !k.default_pembelian && !k.default_return_pembelian && !k.default_service) return;
  std::vector<std::string> kode;
  for (const Kas& x : *list_data)
    if (x.kode != k.kode) kode.push_back(x.kode);
  sidik::baca_semua(sender_, rekam_kas(), kode, [peta = peta_sidik](std::map<std::string, std::string> dibaca) {
    for (auto& [kode, s] : dibaca) (*peta)[kode] = s;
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
