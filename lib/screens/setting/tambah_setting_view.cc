#include "screens/setting/tambah_setting_view.h"

#include <gtkmm/label.h>

#include "global/keluarkanpesan_view.h"
#include "global/responsive.h"
#include "global/shared_controls_view.h"

namespace {

// A caption above a choice list, named after its caption.
Gtk::Box* pilihan(const std::string& caption, Gtk::ComboBoxText& combo) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  auto* label = Gtk::make_managed<Gtk::Label>(caption);
  label->set_xalign(0);
  box->pack_start(*label, false, false);
  combo.set_name(caption);
  box->pack_start(combo, false, false);
  return box;
}

// Makes the text fields of a form, each under its caption.
void buat_isian(std::initializer_list<std::pair<Isian*, const char*>> fields) {
  for (auto [isian, caption] : fields) *isian = ::buat_isian(caption);
}

}  // namespace

TambahUser::TambahUser(Gtk::Widget& opener, std::vector<Cabang> cabang, std::vector<Level> level, const Karyawan& user,
                       std::function<void(const Karyawan&)> onSaved)
    : SettingEditor(opener, "Tambah User", std::move(onSaved)),
      cabang_(std::move(cabang)),
      level_(std::move(level)),
      baru_(user.kode == "[baru]") {
  const int gap = static_cast<int>(defaultPadding(opener));
  buat_isian({{&kode_, "Username atau Email"}, {&nama_, "Nama Terang"}, {&telp_, "No. Handphone"}, {&password_, "Password"}});
  password_.entry->set_visibility(false);
  auto& isi = badan_form(gap);
  isi.pack_start(*kode_.kotak, false, false);
  isi.pack_start(*nama_.kotak, false, false);
  isi.pack_start(*telp_.kotak, false, false);
  for (const auto& c : cabang_) lokasi_.append(c.nama);
  for (const auto& l : level_) akses_.append(l.nama);
  isi.pack_start(*pilihan("Lokasi", lokasi_), false, false);
  isi.pack_start(*pilihan("Level Akses (Jabatan)", akses_), false, false);
  if (baru_) isi.pack_start(*password_.kotak, false, false);
  if (!baru_) {
    kode_.entry->set_text(user.kode);
    kode_.entry->set_editable(false);  // the login name is the key the gateway edits by
    nama_.entry->set_text(user.nama);
    telp_.entry->set_text(user.telp);
    for (std::size_t i = 0; i < level_.size(); ++i)
      if (level_[i].kode == user.level) akses_.set_active(static_cast<int>(i));
    for (std::size_t i = 0; i < cabang_.size(); ++i)
      if (cabang_[i].kode == user.kd_cabang) lokasi_.set_active(static_cast<int>(i));
  }
  enter_berurutan({kode_.entry, nama_.entry, telp_.entry});
  (baru_ ? kode_ : nama_).entry->grab_focus();
}

void TambahUser::simpan() {
  InputUser in;
  in.kode = kode_.entry->get_text();
  in.nama = nama_.entry->get_text();
  in.telp = telp_.entry->get_text();
  in.password = baru_ ? std::string(password_.entry->get_text()) : "";
  const int l = akses_.get_active_row_number(), c = lokasi_.get_active_row_number();
  in.kode_level = l >= 0 ? level_[static_cast<std::size_t>(l)].kode : "";
  in.kode_cabang = c >= 0 ? cabang_[static_cast<std::size_t>(c)].kode : "";
  in.baru = baru_;
  simpan_user(in, selesai());
}

TambahCabang::TambahCabang(Gtk::Widget& opener, std::function<void(const Cabang&)> onSaved)
    : SettingEditor(opener, "Tambah Cabang / Outlet", std::move(onSaved)) {
  const int gap = static_cast<int>(defaultPadding(opener));
  buat_isian({{&nama_, "Nama Cabang"}, {&kode_, "Kode Cabang"}, {&alamat_, "Alamat"}, {&max_piutang_, "Max Piutang"},
              {&saldo_piutang_, "Saldo Piutang"}, {&npwp_, "No. NPWP"}});
  useAlphaNumericTextFormatter(*kode_.entry);
  auto& isi = badan_nama_kode(gap, nama_, kode_);
  for (auto* i : {&alamat_, &max_piutang_, &saldo_piutang_, &npwp_}) isi.pack_start(*i->kotak, false, false);
  enter_berurutan({nama_.entry, kode_.entry, alamat_.entry, max_piutang_.entry, saldo_piutang_.entry, npwp_.entry});
  nama_.entry->grab_focus();
}

void TambahCabang::simpan() {
  simpan_cabang({nama_.entry->get_text(), kode_.entry->get_text(), alamat_.entry->get_text(),
                 max_piutang_.entry->get_text(), saldo_piutang_.entry->get_text(), npwp_.entry->get_text()},
                execute_gateway(), selesai());
}

TambahLevel::TambahLevel(Gtk::Widget& opener, std::function<void(const Level&)> onSaved)
    : SettingEditor(opener, "Tambah Akses", std::move(onSaved)) {
  const int gap = static_cast<int>(defaultPadding(opener));
  buat_isian({{&nama_, "Nama Akses"}, {&kode_, "Kode Akses"}});
  badan_nama_kode(gap, nama_, kode_);
  enter_berurutan({nama_.entry, kode_.entry});
  nama_.entry->grab_focus();
}

void TambahLevel::simpan() { simpan_level(kode_.entry->get_text(), nama_.entry->get_text(), execute_gateway(), selesai()); }

TambahPengiriman::TambahPengiriman(Gtk::Widget& opener, std::function<void(const Pengiriman&)> onSaved)
    : SettingEditor(opener, "Tambah Pengiriman", std::move(onSaved)) {
  kode_ = buat_isian("Kode Jasa Pengiriman");
  badan_form(static_cast<int>(defaultPadding(opener))).pack_start(*kode_.kotak, false, false);
  kode_.entry->grab_focus();
}

void TambahPengiriman::simpan() { simpan_pengiriman_baru(kode_.entry->get_text(), execute_gateway(), selesai()); }
