#pragma once
// The four settings editors on the shared floating editor frame: users, branches, access levels
// and couriers. Each hands the stored record to `onSaved` (at most once) and closes; the back
// arrow closes with nothing.

#include <functional>
#include <memory>
#include <vector>

#include "global/floating_editor_view.h"
#include "global/form/isian_view.h"
#include "global/keluarkanpesan_view.h"
#include "screens/setting/tambah_setting.h"

template <class T>
class SettingEditor : public FloatingEditor {
 public:
  SettingEditor(Gtk::Widget& opener, const std::string& judul, std::function<void(const T&)> onSaved)
      : FloatingEditor(opener, std::make_unique<EditorChangeNotifier>(), {}), onSaved_(std::move(onSaved)) {
    set_judul(judul);
  }
  void keluar_form() override { this->close(false); }
  // Shows the editor; the modal base frees it after closing.
  void buka() { this->open([](bool) {}); }

 protected:
  // The save's outcome: the record closes the form, a refusal is shown and the form stays.
  HasilEditor<T> selesai() {
    return this->lifetime().guard([this](std::optional<T> record, const std::string& error) {
      if (!record) return keluarkanpesan_error(error);
      if (onSaved_) onSaved_(*record);
      onSaved_ = nullptr;
      this->close(true);
    });
  }
  void keluarkanpesan_error(const std::string& text) { keluarkanpesan(*this, "Error", text); }
  // The form's body, its first line holding the name (three parts) beside the code (one part).
  Gtk::Box& badan_nama_kode(int gap, IsianForm& nama, IsianForm& kode) {
    auto& isi = this->badan_form(gap);
    isi.pack_start(*baris_proporsi({{&nama, 3}, {&kode, 1}}, gap), false, false);
    return isi;
  }

 private:
  std::function<void(const T&)> onSaved_;
};

class TambahUser : public SettingEditor<Karyawan> {
 public:
  // `ditolak` runs when a save is refused (the list may then read the user again).
  TambahUser(Gtk::Widget& opener, std::vector<Cabang> cabang, std::vector<Level> level, const Karyawan& user,
             std::function<void(const Karyawan&)> onSaved, std::function<void()> ditolak = nullptr);
  void simpan() override;

 private:
  std::vector<Cabang> cabang_;
  std::vector<Level> level_;
  std::function<void()> ditolak_;
  bool baru_;
  UserDimuat dimuat_;  // the user as listed when the editor opened: an edit stores nothing once it changed
  IsianTeks kode_{"Username atau Email"}, nama_{"Nama Terang"}, telp_{"No. Handphone"}, password_{"Password"};
  IsianPilihan lokasi_{"Lokasi"}, akses_{"Level Akses (Jabatan)"};
};

class TambahCabang : public SettingEditor<Cabang> {
 public:
  TambahCabang(Gtk::Widget& opener, std::function<void(const Cabang&)> onSaved);
  void simpan() override;

 private:
  IsianTeks nama_{"Nama Cabang"}, kode_{"Kode Cabang"}, alamat_{"Alamat"};
  IsianAngka max_piutang_{"Max Piutang"}, saldo_piutang_{"Saldo Piutang"};
  IsianTeks npwp_{"No. NPWP"};
};

class TambahLevel : public SettingEditor<Level> {
 public:
  TambahLevel(Gtk::Widget& opener, std::function<void(const Level&)> onSaved);
  void simpan() override;

 private:
  IsianTeks nama_{"Nama Akses"}, kode_{"Kode Akses"};
};

class TambahPengiriman : public SettingEditor<Pengiriman> {
 public:
  TambahPengiriman(Gtk::Widget& opener, std::function<void(const Pengiriman&)> onSaved);
  void simpan() override;

 private:
  IsianTeks kode_{"Kode Jasa Pengiriman"};
};
