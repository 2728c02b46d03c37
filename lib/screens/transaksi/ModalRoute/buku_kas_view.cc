#include "screens/transaksi/ModalRoute/buku_kas_view.h"

#include <iostream>

#include "global/config.h"
#include "global/global.h"
#include "global/keluarkanpesan_view.h"
#include "global/responsive.h"

template <class T>
DialogBukuKas<T>::DialogBukuKas(Gtk::Widget& opener, std::unique_ptr<EditorChangeNotifier> notifier,
                                SetelanBukuKas<T> setelan, std::shared_ptr<std::vector<T>> list, bool baru, int index,
                                std::shared_ptr<T> record, EditorSender sender)
    : MasterEditor<T>(opener, std::move(notifier), {}, std::move(list), baru, index, std::move(record),
                      std::move(sender)),
      setelan_(std::move(setelan)) {
  this->set_judul(setelan_.judul);
  const int gap = static_cast<int>(defaultPadding(opener));
  auto& isi = this->badan_form(gap);
  isi.pack_start(*baris_proporsi({{&nomor_, 3}, {&tanggal_, 1}}, gap), false, false);
  isi.pack_start(keterangan_, false, false);
  kotak_pilihan_.set_spacing(gap);
  isi.pack_start(kotak_pilihan_, false, false);
  isi.pack_start(jumlah_, false, false);
  if (setelan_.keterangan_lanjut)
    keterangan_.entry().signal_activate().connect([this] {
      if (!pilihan_.empty()) pilihan_.front()->combo().grab_focus();
    });
  keterangan_.entry().grab_focus();
}

template <class T>
void DialogBukuKas<T>::tambah_pilihan(IsianPilihan& p) {
  pilihan_.push_back(&p);
  kotak_pilihan_.pack_start(p, false, false);
}

template <class T>
void DialogBukuKas<T>::load_data() {
  this->sudah_disimpan = false;
  const T& r = *this->data_edit;
  if (!this->data_baru) {
    nomor_.set_nilai(r.kode);
    tanggal_.set_nilai(r.tanggal);
    tampilkan_record();
    return;
  }
  nomor_diberi_.clear();
  if (!setelan_.nomor_otomatis) {
    nomor_.set_nilai("");
    tanggal_.set_nilai(tanggal_sekarang());
    tampilkan_record();
    return;
  }
  menunggu_nomor_ = true;
  minta_nomor(setelan_.jenis->nomor_baru, this->notifier(), this->lifetime(), this->sender_,
              [this](const std::string& kode, const std::string& salah) {
                menunggu_nomor_ = false;
                nomor_diberi_ = kode;
                if (keluar_setelah_nomor_) return lepas_lalu_tutup();
                if (!salah.empty()) keluarkanpesan(*this, "Error", salah);
                // what was typed meanwhile gives way to the new document
                nomor_.set_nilai(kode);
                tanggal_.set_nilai(tanggal_sekarang());
                tampilkan_record();
              });
}

template <class T>
void DialogBukuKas<T>::tampilkan_record() {
  const T& r = *this->data_edit;
  keterangan_.set_nilai(r.keterangan);
  jumlah_.set_nilai(r.*setelan_.jumlah);
  isi_pilihan(r);
}

template <class T>
void DialogBukuKas<T>::resetdata() {
  for (IsianTeks* i : {&nomor_, &keterangan_}) i->set_nilai("");
  tanggal_.set_nilai("");
  jumlah_.set_nilai(0);
  for (IsianPilihan* p : pilihan_) p->set_nilai("");
}

template <class T>
void DialogBukuKas<T>::simpan() {
  if (this->notifier().isloading || melepas_) return;  // the number or a save is on its way
  T r = *this->data_edit;
  r.kode = nomor_.nilai();
  r.tanggal = tanggal_.nilai();
  r.keterangan = keterangan_.nilai();
  const auto jumlah = jumlah_.nilai();
  std::string salah = buku_kas::periksa(r.kode, r.tanggal, jumlah);
  if (salah.empty()) salah = tangkap(r);
  if (!salah.empty()) {
    keluarkanpesan(*this, "Error", salah);
    return;
  }
  r.*setelan_.jumlah = *jumlah;
  const std::string perintah = batch(r, {this->data_baru, this->kode_lama, nomor_diberi_});
  this->kirim_simpan(this->sender_, perintah, true, [this, r] {
    nomor_diberi_.clear();  // its reservation went with the save
    this->kode_lama = r.kode;  // a second save of this edit takes back what this one stored
    this->tersimpan(r);
    this->dialog_sukses(this->data_baru, [this] { lagi(); });
  });
}

template <class T>
void DialogBukuKas<T>::lagi() {
  this->data_baru = true;
  this->kode_lama.clear();
  this->index_edit = -1;
  resetdata();
  this->data_edit = std::make_shared<T>();
  load_data();
  if (setelan_.keterangan_lanjut) keterangan_.entry().grab_focus();
}

template <class T>
void DialogBukuKas<T>::keluar_form() {
  if (!this->data_baru || this->sudah_disimpan) return this->close(false);
  if (menunggu_nomor_) {
    keluar_setelah_nomor_ = true;  // the number is released as it arrives
    return;
  }
  lepas_lalu_tutup();
}

template <class T>
void DialogBukuKas<T>::lepas_lalu_tutup() {
  // only a number the gateway gave this document; one the user typed belongs to nobody here
  if (nomor_diberi_.empty()) return this->close(true);
  if (melepas_) return;
  melepas_ = true;
  this->sender_(buku_kas::perintah_lepas(nomor_diberi_), true, this->lifetime().guard([this](const Reply& reply) {
    melepas_ = false;
    if (!reply.ok) {
      keluar_setelah_nomor_ = false;
      keluarkanpesan(*this, "Error", reply.teks_gagal());
      return;
    }
    nomor_diberi_.clear();
    this->close(true);
  }));
}

template class DialogBukuKas<MutasiKas>;
template class DialogBukuKas<Pemasukan>;
template class DialogBukuKas<Pengeluaran>;

// ---- the choosers ---------------------------------------------------------------------------------

void isi_kas(IsianPilihan& p, const std::vector<Kas>& kas) {
  for (const auto& k : kas) p.tambah(k.kode, k.nama);
}

void isi_biaya(IsianPilihan& p, const std::vector<Biaya>& biaya) {
  for (const auto& b : biaya) p.tambah(b.kode, b.nama);
}

namespace {

// Shows the entry of `kode` when the chooser has one.
void pilih(IsianPilihan& p, const std::string& kode) {
  const std::string sebelum = p.nilai();
  p.set_nilai(kode);
  if (p.nilai() != kode) p.set_nilai(sebelum);
}

template <class T>
void operator_dan_cabang(T& r, bool baru) {
  if (baru) r.operator_ = username_program;
  r.lokasi_cabang = kode_cabang;
}

}  // namespace

// ---- cash transfer ------------------------------------------------------------------------------

TambahMutasiKas::TambahMutasiKas(Gtk::Widget& opener, std::shared_ptr<std::vector<MutasiKas>> list,
                                 std::shared_ptr<std::vector<Kas>> kas, bool baru, int index,
                                 std::shared_ptr<MutasiKas> record, EditorSender sender)
    : DialogBukuKas(opener, std::make_unique<TambahMutasiKasChangeNotifier>(),
                    {&buku_kas::mutasikas(), "Tambah Mutasi Kas", &MutasiKas::rupiah}, std::move(list), baru, index,
                    std::move(record), std::move(sender)) {
  for (IsianPilihan* p : {&kredit_, &debet_}) {
    isi_kas(*p, *kas);
    tambah_pilihan(*p);
  }
  mulai();
}

void TambahMutasiKas::isi_pilihan(const MutasiKas& r) {
  pilih(debet_, r.debet);
  pilih(kredit_, r.kredit);
}

std::string TambahMutasiKas::tangkap(MutasiKas& r) const {
  r.debet = debet_.nilai();
  r.kredit = kredit_.nilai();
  operator_dan_cabang(r, data_baru);
  return "";
}

std::string TambahMutasiKas::batch(const MutasiKas& r, const buku_kas::Simpan& s) const {
  std::string b = buku_kas::batch_mutasikas(r, s);
  std::cout << b << std::endl;
  return b;
}

// ---- income -------------------------------------------------------------------------------------

TambahPemasukan::TambahPemasukan(Gtk::Widget& opener, std::shared_ptr<std::vector<Pemasukan>> list,
                                 std::shared_ptr<std::vector<Kas>> kas, bool baru, int index,
                                 std::shared_ptr<Pemasukan> record, EditorSender sender)
    : DialogBukuKas(opener, std::make_unique<TambahPemasukanChangeNotifier>(),
                    {&buku_kas::pemasukan(), "Tambah Pemasukan", &Pemasukan::jumlah}, std::move(list), baru, index,
                    std::move(record), std::move(sender)) {
  isi_kas(kas_, *kas);
  tambah_pilihan(kas_);
  mulai();
}

void TambahPemasukan::isi_pilihan(const Pemasukan& r) { pilih(kas_, r.kode_kas); }

std::string TambahPemasukan::tangkap(Pemasukan& r) const {
  if (kas_.nilai().empty()) return "Kode Kas belum dipilih";
  r.kode_kas = kas_.nilai();
  operator_dan_cabang(r, data_baru);
  return "";
}

std::string TambahPemasukan::batch(const Pemasukan& r, const buku_kas::Simpan& s) const {
  return buku_kas::batch_pemasukan(r, s);
}

// ---- expense ------------------------------------------------------------------------------------

TambahPengeluaran::TambahPengeluaran(Gtk::Widget& opener, std::shared_ptr<std::vector<Pengeluaran>> list,
                                     std::shared_ptr<std::vector<Kas>> kas, std::shared_ptr<std::vector<Biaya>> biaya,
                                     bool baru, int index, std::shared_ptr<Pengeluaran> record, EditorSender sender)
    : DialogBukuKas(opener, std::make_unique<TambahPengeluaranChangeNotifier>(),
                    {&buku_kas::pengeluaran(), "Tambah Pengeluaran", &Pengeluaran::jumlah, kode_supplier_otomatis, true},
                    std::move(list), baru, index, std::move(record), std::move(sender)) {
  isi_kas(kas_, *kas);
  isi_biaya(biaya_, *biaya);
  tambah_pilihan(kas_);
  tambah_pilihan(biaya_);
  mulai();
}

void TambahPengeluaran::isi_pilihan(const Pengeluaran& r) {
  pilih(kas_, r.kode_kas);
  pilih(biaya_, r.kd_biaya);
}

std::string TambahPengeluaran::tangkap(Pengeluaran& r) const {
  r.kode_kas = kas_.nilai();
  r.kd_biaya = biaya_.nilai();
  // the one who edits an expense is written as its operator
  r.operator_ = username_program;
  r.lokasi_cabang = kode_cabang;
  return "";
}

std::string TambahPengeluaran::batch(const Pengeluaran& r, const buku_kas::Simpan& s) const {
  return buku_kas::batch_pengeluaran(r, s);
}
