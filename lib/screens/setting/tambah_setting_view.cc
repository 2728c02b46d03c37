/*
 * Builds the four editor forms and passes their typed values to the save functions. Each
 * constructor lays out its inputs, sets the Enter order where there are several, and puts the
 * focus in the first field to fill. simpan() then gathers the values and hands over selesai(),
 * which closes the form when a record arrives and otherwise shows the error and keeps it open. The
 * user editor alone also edits an existing record.
 */
#include "screens/setting/tambah_setting_view.h"

#include "global/config.h"
#include "global/keluarkanpesan_view.h"
#include "global/responsive.h"
#include "global/shared_controls_view.h"

// A user whose code is "[baru]" stands for a new account; any other code opens an edit with the
// fields filled in. dimuat_ keeps the name, level and phone as they were at opening, and simpan()
// sends them along with an edit.
TambahUser::TambahUser(Gtk::Widget& opener, std::vector<Cabang> cabang, std::vector<Level> level, const Karyawan& user,
                       std::function<void(const Karyawan&)> onSaved, std::function<void()> ditolak)
    : SettingEditor(opener, "Tambah User", std::move(onSaved)),
      cabang_(std::move(cabang)),
      level_(std::move(level)),
      ditolak_(std::move(ditolak)),
      baru_(user.kode == "[baru]"),
      dimuat_{user.nama, user.level, user.telp} {
  const int gap = static_cast<int>(defaultPadding(opener));
  password_.entry().set_visibility(false);
  auto& isi = badan_form(gap);
  for (const auto& c : cabang_) lokasi_.tambah(c.kode, c.nama);
  for (const auto& l : level_) akses_.tambah(l.kode, l.nama);
  // A user's outlet is kept by the web gateway only; in the MySQL modes the outlet is this
  // computer's choice, and a field nothing stores is not offered.
  for (IsianForm* f : std::initializer_list<IsianForm*>{&kode_, &nama_, &telp_, &lokasi_, &akses_})
    if (f != &lokasi_ || mode_web()) isi.pack_start(*f, false, false);
  // The password is asked for a new account alone; simpan() sends it empty for an edit.
  if (baru_) isi.pack_start(password_, false, false);
  if (!baru_) {
    kode_.set_nilai(user.kode);
    kode_.entry().set_editable(false);  // the login name is the key the gateway edits by
    nama_.set_nilai(user.nama);
    telp_.set_nilai(user.telp);
    akses_.set_nilai(user.level);
    lokasi_.set_nilai(user.kd_cabang);
  }
  enter_berurutan({&kode_.entry(), &nama_.entry(), &telp_.entry()});
  (baru_ ? kode_ : nama_).entry().grab_focus();
}

void TambahUser::simpan() {
  InputUser in;
  in.kode = kode_.nilai();
  in.nama = nama_.nilai();
  in.telp = telp_.nilai();
  in.password = baru_ ? password_.nilai() : "";
  in.kode_level = akses_.nilai();
  in.kode_cabang = mode_web() ? lokasi_.nilai() : "";
  in.baru = baru_;
  if (!baru_) in.dimuat = dimuat_;
  // ditolak_ runs before the error is shown, and also for a refusal by the checks made before
  // sending, since simpan_user reports both through the same callback.
  simpan_user(in, lifetime().guard([this, selesai = selesai()](std::optional<Karyawan> r, const std::string& e) {
    if (!r && ditolak_) ditolak_();
    selesai(std::move(r), e);
  }));
}

TambahCabang::TambahCabang(Gtk::Widget& opener, std::function<void(const Cabang&)> onSaved)
    : SettingEditor(opener, "Tambah Cabang / Outlet", std::move(onSaved)) {
  const int gap = static_cast<int>(defaultPadding(opener));
  useAlphaNumericTextFormatter(kode_.entry());
  auto& isi = badan_nama_kode(gap, nama_, kode_);
  for (IsianForm* f : std::initializer_list<IsianForm*>{&alamat_, &max_piutang_, &saldo_piutang_, &npwp_})
    isi.pack_start(*f, false, false);
  enter_berurutan({&nama_.entry(), &kode_.entry(), &alamat_.entry(), &max_piutang_.entry(), &saldo_piutang_.entry(),
                   &npwp_.entry()});
  nama_.entry().grab_focus();
}

void TambahCabang::simpan() {
  // the amounts go as typed: the save reads them by the number format, or refuses them
  simpan_cabang({nama_.nilai(), kode_.nilai(), alamat_.nilai(), max_piutang_.teks(), saldo_piutang_.teks(), npwp_.nilai()},
                execute_gateway(), selesai());
}

TambahLevel::TambahLevel(Gtk::Widget& opener, std::function<void(const Level&)> onSaved)
    : SettingEditor(opener, "Tambah Akses", std::move(onSaved)) {
  badan_nama_kode(static_cast<int>(defaultPadding(opener)), nama_, kode_);
  enter_berurutan({&nama_.entry(), &kode_.entry()});
  nama_.entry().grab_focus();
}

// simpan_level takes the code first, though the form shows the name first; both are strings, so a
// swap would still compile.
void TambahLevel::simpan() { simpan_level(kode_.nilai(), nama_.nilai(), execute_gateway(), selesai()); }

TambahPengiriman::TambahPengiriman(Gtk::Widget& opener, std::function<void(const Pengiriman&)> onSaved)
    : SettingEditor(opener, "Tambah Pengiriman", std::move(onSaved)) {
  badan_form(static_cast<int>(defaultPadding(opener))).pack_start(kode_, false, false);
  kode_.entry().grab_focus();
}

void TambahPengiriman::simpan() { simpan_pengiriman_baru(kode_.nilai(), execute_gateway(), selesai()); }
