/*
 * Runs the three cash-book dialogs from one template: DialogBukuKas handles the fields, the
 * number, saving and leaving, while the subclasses supply the choosers and copy them to and from
 * the record. A new document normally gets a reserved number first, and nomor_diberi_ remembers it
 * until a save uses it up or it is released. The number request, the save and the release are
 * answered later through callbacks, so flags such as menunggu_nomor_ and melepas_ keep these steps
 * from overlapping. After a new document is saved, the same dialog is emptied and loaded again for
 * the next one.
 */
#include "screens/transaksi/ModalRoute/buku_kas_view.h"

#include "core/catat.h"
#include "global/config.h"
#include "global/global.h"
#include "global/keluarkanpesan_view.h"
#include "global/nomor/nomor_stasiun.h"
#include "global/responsive.h"
#include "screens/transaksi/form_dokumen.h"
#include "screens/transaksi/cetak_nota_view.h"
#include "screens/transaksi/slip_dokumen.h"

template <class T>
DialogBukuKas<T>::DialogBukuKas(Gtk::Widget& opener, std::unique_ptr<EditorChangeNotifier> notifier,
                                SetelanBukuKas<T> setelan, std::shared_ptr<std::vector<T>> list, bool baru, int index,
                                std::shared_ptr<T> record, EditorSender sender)
    : MasterEditor<T>(opener, std::move(notifier), {}, std::move(list), baru, index, std::move(record),
                      std::move(sender)),
      setelan_(std::move(setelan)) {
  // The box for the choosers goes in empty here, which fixes its place between description and
  // amount. The subclass fills it later, once its own members exist.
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
      // The list is looked up when Enter is pressed, since no chooser has been added yet while
      // this constructor runs.
      if (!pilihan_.empty()) pilihan_.front()->combo().grab_focus();
    });
  keterangan_.entry().grab_focus();
}

template <class T>
DialogBukuKas<T>::~DialogBukuKas() {
  // An unused reservation is released here, unless its release is already on the way. A successful
  // save has cleared the number, so it is not given back. An exception must not leave a
  // destructor, hence the catch.
  if (nomor_diberi_.empty() || melepas_) return;
  try {
    lepas_nomor("request", nomor_diberi_, this->sender_);
  } catch (const std::exception&) {
    // the next sign-in of this workstation gives it back
  }
}

template <class T>
void DialogBukuKas<T>::tambah_pilihan(IsianPilihan& p) {
  // The pointer refers to a member of the subclass, which is destroyed before this base class, so
  // the destructor above must not use the list.
  pilihan_.push_back(&p);
  kotak_pilihan_.pack_start(p, false, false);
}

template <class T>
void DialogBukuKas<T>::load_data() {
  // Makes keluar_form() treat a new entry as unsaved again, even after an earlier entry in this
  // dialog was saved.
  this->sudah_disimpan = false;
  const T& r = *this->data_edit;
  if (!this->data_baru) {
    nomor_.set_nilai(r.kode);
    tanggal_.set_nilai(r.tanggal);
    tampilkan_record();
    return;
  }
  // Forgets the previous entry's number, so that leaving before the new one arrives does not
  // release the wrong one.
  nomor_diberi_.clear();
  if (!setelan_.nomor_otomatis) {
    // The user types the number in this mode. nomor_diberi_ stays empty, so leaving has no
    // reservation to give back.
    nomor_.set_nilai("");
    tanggal_.set_nilai(tanggal_sekarang());
    tampilkan_record();
    return;
  }
  // Set before the request goes out, so it also holds if the answer arrives before minta_nomor
  // returns.
  menunggu_nomor_ = true;
  minta_nomor(setelan_.jenis->nomor_baru, this->notifier(), this->lifetime(), this->sender_,
              [this](const std::string& kode, const std::string& salah) {
                menunggu_nomor_ = false;
                // Stored before the check for leaving, because lepas_lalu_tutup() releases what
                // this member holds. If it is empty, the dialog simply closes.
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
  // The amount's member is picked through the settings: `rupiah` for a transfer, `jumlah` for
  // income and expenses.
  jumlah_.set_nilai(r.*setelan_.jumlah);
  isi_pilihan(r);
}

template <class T>
void DialogBukuKas<T>::resetdata() {
  for (IsianTeks* i : {&nomor_, &keterangan_}) i->set_nilai("");
  tanggal_.set_nilai("");
  jumlah_.set_nilai(0);
  // Set directly and not through pilih(), which would put the old choice back if the chooser did
  // not accept the empty code.
  for (IsianPilihan* p : pilihan_) p->set_nilai("");
}

template <class T>
void DialogBukuKas<T>::simpan() {
  // the number, a save or the number's release is on its way
  if (this->notifier().isloading || penyimpan_.menyimpan() || melepas_) return;
  // Works on a copy, so a refused or failed save leaves the dialog's record as it was.
  T r = *this->data_edit;
  r.kode = nomor_.nilai();
  r.tanggal = tanggal_.nilai();
  r.keterangan = keterangan_.nilai();
  tangkap(r);
  // what the save writes, into the record the list gets
  r.lokasi_cabang = konteks_.cabang;
  // Follows the same rule as the operator column in DokumenKas::tulis, so the record handed to the
  // list agrees with the row.
  if (this->data_baru || setelan_.jenis == &buku_kas::pengeluaran()) r.operator_ = konteks_.operator_;
  // The reading goes to the document along with its error text. An unreadable amount becomes 0 in
  // the record, but periksa() still sees the reading and can report why it was refused.
  const AngkaKetikan jumlah = jumlah_.bacaan();
  r.*setelan_.jumlah = form_dokumen::bulat_sen(jumlah.nilai.value_or(0));
  dokumen_.emplace(buku_kas::dokumen_kas(r, {this->data_baru, this->kode_lama, nomor_diberi_, this->sidik_tersimpan}, jumlah));
  EditorSender kirim = this->sender_;
  if (setelan_.cetak_batch)
    kirim = [s = this->sender_](const std::string& teks, bool execute, ServerReply done) {
      catat::jejak(teks);
      s(teks, execute, std::move(done));
    };
  // Switched on before the call, because a save answered at once would switch it off in the
  // callback and a later switch-on would then stay.
  this->notifier().set_isloading(true);
  penyimpan_.simpan(*dokumen_, konteks_, kirim, this->lifetime().guard([this, r](const std::string& pesan) {
    this->notifier().set_isloading(false);
    // On an error nomor_diberi_ is kept, so another attempt uses the same reservation and leaving
    // can still release it.
    if (!pesan.empty())
      return keluarkanpesan(*this, penyimpan_.belum_diketahui() ? dokumen::kJudulBelumDiketahui : "Error", pesan);
    nomor_diberi_.clear();     // its reservation went with the save
    this->kode_lama = r.kode;  // a second save of this edit takes back what this one stored
    this->tersimpan(r);
    // Whether this was a new document is captured by value now, since lagi() changes data_baru.
    auto lanjut = [this, baru = this->data_baru] { this->dialog_sukses(baru, [this] { lagi(); }); };
    if (!this->data_baru) return lanjut();
    // a new document's slip first, then the next entry as before
    auto cetak = langkah_cetak(*this, this->lifetime(), slip(r));
    keluarkanpertanyaan(*this, "Sukses", "Penyimpanan data sukses, Cetak Nota??",
                        this->lifetime().guard([cetak, lanjut](Jawaban j) {
                          if (j == Jawaban::yes) cetak();
                          lanjut();
                        }),
                        false);
  }));
}

template <class T>
void DialogBukuKas<T>::lagi() {
  // From here on the dialog holds a new document with no old number and no place in the list.
  this->data_baru = true;
  this->kode_lama.clear();
  this->index_edit = -1;
  // Emptied first because load_data() may have to wait for a number before it shows the record,
  // and because pilih() keeps the current choice when it finds no match.
  resetdata();
  this->data_edit = std::make_shared<T>();
  load_data();
  if (setelan_.keterangan_lanjut) keterangan_.entry().grab_focus();
}

template <class T>
void DialogBukuKas<T>::keluar_form() {
  if (penyimpan_.menyimpan()) return;  // the save's reply comes first
  // An edit or a document already saved has no number to give back.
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
  // A second Escape while the release is under way must not send it again.
  if (melepas_) return;
  melepas_ = true;
  // The dialog goes whatever the answer: a release that did not come through (the database
  // stopped, say) is sent again later, and the next sign-in gives the number back too.
  lepas_nomor("request", nomor_diberi_, this->sender_, this->lifetime().guard([this](const Reply&) {
    melepas_ = false;
    // Cleared before closing, so that the destructor does not release the number a second time.
    nomor_diberi_.clear();
    this->close(true);
  }));
}

// The template's members are defined in this file, so a further record type needs an instantiation
// here and its extern declaration in the header.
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
  // The chooser is tested by setting the code and reading it back. If it stands on A and is asked
  // for an X it does not have, the reading differs from X and A is set again.
  const std::string sebelum = p.nilai();
  p.set_nilai(kode);
  if (p.nilai() != kode) p.set_nilai(sebelum);
}

}  // namespace

// ---- cash transfer ------------------------------------------------------------------------------

TambahMutasiKas::TambahMutasiKas(Gtk::Widget& opener, std::shared_ptr<std::vector<MutasiKas>> list,
                                 std::shared_ptr<std::vector<Kas>> kas, bool baru, int index,
                                 std::shared_ptr<MutasiKas> record, EditorSender sender)
    : DialogBukuKas(opener, std::make_unique<TambahMutasiKasChangeNotifier>(),
                    {&buku_kas::mutasikas(), "Tambah Mutasi Kas", &MutasiKas::rupiah, true, false, true},
                    std::move(list), baru, index, std::move(record), std::move(sender)) {
  // The paying account is added first and so stands above the receiving one.
  for (IsianPilihan* p : {&kredit_, &debet_}) {
    isi_kas(*p, *kas);
    tambah_pilihan(*p);
  }
  // Called here and not in the base constructor because loading calls the virtual isi_pilihan(),
  // which needs this class constructed and its choosers filled.
  mulai();
}

void TambahMutasiKas::isi_pilihan(const MutasiKas& r) {
  pilih(debet_, r.debet);
  pilih(kredit_, r.kredit);
}

std::string TambahMutasiKas::slip(const MutasiKas& r) {
  // The record holds codes; the names come from the choosers, so they must still show the saved
  // accounts at this point.
  return slip_dokumen::mutasi_kas(slip_dokumen::kop(Konteks::sekarang()), r, kredit_.combo().get_active_text(),
                                  debet_.combo().get_active_text());
}

void TambahMutasiKas::tangkap(MutasiKas& r) const {
  r.debet = debet_.nilai();
  r.kredit = kredit_.nilai();
}

// ---- income -------------------------------------------------------------------------------------

TambahPemasukan::TambahPemasukan(Gtk::Widget& opener, std::shared_ptr<std::vector<Pemasukan>> list,
                                 std::shared_ptr<std::vector<Kas>> kas, bool baru, int index,
                                 std::shared_ptr<Pemasukan> record, EditorSender sender)
    : DialogBukuKas(opener, std::make_unique<TambahPemasukanChangeNotifier>(),
                    {&buku_kas::pemasukan(), "Tambah Pemasukan", &Pemasukan::jumlah}, std::move(list), baru, index,
                    std::move(record), std::move(sender)) {
  // The settings left out above keep their defaults: a number is requested, Enter does not jump to
  // the chooser and the batch is not traced.
  isi_kas(kas_, *kas);
  tambah_pilihan(kas_);
  mulai();
}

void TambahPemasukan::isi_pilihan(const Pemasukan& r) { pilih(kas_, r.kode_kas); }

std::string TambahPemasukan::slip(const Pemasukan& r) {
  return slip_dokumen::pemasukan(slip_dokumen::kop(Konteks::sekarang()), r, kas_.combo().get_active_text());
}

void TambahPemasukan::tangkap(Pemasukan& r) const { r.kode_kas = kas_.nilai(); }

// ---- expense ------------------------------------------------------------------------------------

TambahPengeluaran::TambahPengeluaran(Gtk::Widget& opener, std::shared_ptr<std::vector<Pengeluaran>> list,
                                     std::shared_ptr<std::vector<Kas>> kas, std::shared_ptr<std::vector<Biaya>> biaya,
                                     bool baru, int index, std::shared_ptr<Pengeluaran> record, EditorSender sender)
    : DialogBukuKas(opener, std::make_unique<TambahPengeluaranChangeNotifier>(),
                    {&buku_kas::pengeluaran(), "Tambah Pengeluaran", &Pengeluaran::jumlah, kode_supplier_otomatis, true},
                    std::move(list), baru, index, std::move(record), std::move(sender)) {
  isi_kas(kas_, *kas);
  isi_biaya(biaya_, *biaya);
  // Added first, so this is the chooser that Enter in the description moves to. Whether the number
  // is requested or typed follows kode_supplier_otomatis as it stood when the dialog was built.
  tambah_pilihan(kas_);
  tambah_pilihan(biaya_);
  mulai();
}

void TambahPengeluaran::isi_pilihan(const Pengeluaran& r) {
  pilih(kas_, r.kode_kas);
  pilih(biaya_, r.kd_biaya);
}

std::string TambahPengeluaran::slip(const Pengeluaran& r) {
  return slip_dokumen::pengeluaran(slip_dokumen::kop(Konteks::sekarang()), r, kas_.combo().get_active_text(),
                                   biaya_.combo().get_active_text());
}

void TambahPengeluaran::tangkap(Pengeluaran& r) const {
  // An account left unchosen is not caught here; DokumenKas::periksa refuses an empty code before
  // the save is sent.
  r.kode_kas = kas_.nilai();
  r.kd_biaya = biaya_.nilai();
}
