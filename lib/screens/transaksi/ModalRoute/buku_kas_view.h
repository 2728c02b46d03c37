// The cash book's three dialogs on the floating editor frame: a cash transfer (`TambahMutasiKas`),
// other income (`TambahPemasukan`) and an expense (`TambahPengeluaran`). Each shows the number and
// the date side by side, the description, its account and cost-type choosers and the amount; a new
// document asks the gateway for its number first. "Simpan" or F8 saves it through the document
// contract (buku_kas.h, dokumen.h): checked, one request, one save at a time; while it runs a
// second "Simpan", Escape and the back arrow do nothing. Escape or the back arrow leaves, giving
// back a number the dialog was given and did not use.
//
// The result is false after a save or an edit, true when a new document was left unsaved.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "global/floating_editor_view.h"
#include "global/form/isian_view.h"
#include "models/biaya.h"
#include "models/kas.h"
#include "models/kas_keluar_masuk.h"
#include "screens/transaksi/ModalRoute/buku_kas.h"
#include "screens/transaksi/dokumen.h"

// What sets one of the three apart.
template <class T>
struct SetelanBukuKas {
  const buku_kas::Jenis* jenis;
  std::string judul;
  double T::*jumlah;            // the record's amount
  bool nomor_otomatis = true;   // a new document asks for its number (else the user types it)
  // Enter in "Keterangan" goes on to the first chooser, and another entry starts there.
  bool keterangan_lanjut = false;
  bool cetak_batch = false;     // the batch is written on standard output as it goes
};

template <class T>
class DialogBukuKas : public MasterEditor<T> {
 public:
  // A new document's number goes back with a dialog closed unsaved by other means (the window
  // below it gone).
  ~DialogBukuKas();
  void simpan() override;
  void keluar_form() override;
  // Fills the form from the record; a new document first waits for its number.
  void load_data();
  // Empties every field and chooser.
  void resetdata();
  bool menyimpan() const { return penyimpan_.menyimpan(); }
  bool sedang_menyimpan() const override { return penyimpan_.menyimpan() || melepas_; }
  const sidik::Rekam* rekam_sidik() const override { return &buku_kas::rekam(*setelan_.jenis); }

 protected:
  DialogBukuKas(Gtk::Widget& opener, std::unique_ptr<EditorChangeNotifier> notifier, SetelanBukuKas<T> setelan,
                std::shared_ptr<std::vector<T>> list, bool baru, int index, std::shared_ptr<T> record,
                EditorSender sender);

  // A chooser between the description and the amount (from the subclass's constructor, in order).
  void tambah_pilihan(IsianPilihan& p);
  // Starts the dialog (the number request); the subclass's constructor calls it last.
  void mulai() { load_data(); }

  // The record's accounts and cost type shown in the choosers; a code that none of the entries
  // has leaves the chooser as it was.
  virtual void isi_pilihan(const T& r) = 0;
  // The choosers into the record.
  virtual void tangkap(T& r) const = 0;
  // The slip of the saved record, with the names its choosers show.
  virtual std::string slip(const T& r) = 0;

  IsianTeks nomor_{"No. Faktur"};
  IsianTanggal tanggal_{"Tanggal"};
  IsianTeks keterangan_{"Keterangan"};
  IsianAngka jumlah_{"Jumlah"};

 private:
  void tampilkan_record();
  void lepas_lalu_tutup();
  void lagi();

  SetelanBukuKas<T> setelan_;
  dokumen::Konteks konteks_ = dokumen::Konteks::sekarang();  // where and by whom, as the dialog opened
  dokumen::Penyimpan penyimpan_;
  std::optional<buku_kas::DokumenKas> dokumen_;  // the document of the save under way
  std::vector<IsianPilihan*> pilihan_;
  Gtk::Box kotak_pilihan_{Gtk::ORIENTATION_VERTICAL, 0};
  std::string nomor_diberi_;     // the number the gateway reserved for this new document
  bool menunggu_nomor_ = false;
  bool keluar_setelah_nomor_ = false;  // left while the number was on its way
  bool melepas_ = false;
};

extern template class DialogBukuKas<MutasiKas>;
extern template class DialogBukuKas<Pemasukan>;
extern template class DialogBukuKas<Pengeluaran>;

// Fills a chooser with the accounts (or cost types), each shown by its name.
void isi_kas(IsianPilihan& p, const std::vector<Kas>& kas);
void isi_biaya(IsianPilihan& p, const std::vector<Biaya>& biaya);

class TambahMutasiKas : public DialogBukuKas<MutasiKas> {
 public:
  TambahMutasiKas(Gtk::Widget& opener, std::shared_ptr<std::vector<MutasiKas>> list_data,
                  std::shared_ptr<std::vector<Kas>> list_kas, bool baru, int index, std::shared_ptr<MutasiKas> record,
                  EditorSender sender = gateway_sender());

 protected:
  void isi_pilihan(const MutasiKas& r) override;
  void tangkap(MutasiKas& r) const override;
  std::string slip(const MutasiKas& r) override;

 private:
  IsianPilihan kredit_{"Kredit dari Kas"}, debet_{"Debet ke"};
};

class TambahPemasukan : public DialogBukuKas<Pemasukan> {
 public:
  TambahPemasukan(Gtk::Widget& opener, std::shared_ptr<std::vector<Pemasukan>> list_data,
                  std::shared_ptr<std::vector<Kas>> list_kas, bool baru, int index, std::shared_ptr<Pemasukan> record,
                  EditorSender sender = gateway_sender());

 protected:
  void isi_pilihan(const Pemasukan& r) override;
  void tangkap(Pemasukan& r) const override;
  std::string slip(const Pemasukan& r) override;

 private:
  IsianPilihan kas_{"Kode Kas"};
};

class TambahPengeluaran : public DialogBukuKas<Pengeluaran> {
 public:
  TambahPengeluaran(Gtk::Widget& opener, std::shared_ptr<std::vector<Pengeluaran>> list_data,
                    std::shared_ptr<std::vector<Kas>> list_kas, std::shared_ptr<std::vector<Biaya>> list_biaya,
                    bool baru, int index, std::shared_ptr<Pengeluaran> record, EditorSender sender = gateway_sender());

 protected:
  void isi_pilihan(const Pengeluaran& r) override;
  void tangkap(Pengeluaran& r) const override;
  std::string slip(const Pengeluaran& r) override;

 private:
  IsianPilihan kas_{"Kas / Bank"}, biaya_{"Jenis Biaya"};
};
