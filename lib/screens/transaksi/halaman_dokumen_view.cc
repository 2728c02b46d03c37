#include "screens/transaksi/halaman_dokumen_view.h"

#include <gtkmm/scrolledwindow.h>

#include "global/config.h"
#include "global/gaya_view.h"
#include "global/keluarkanpesan_view.h"
#include "screens/transaksi/form_dokumen.h"

HalamanDokumen::HalamanDokumen(Gtk::Widget& pembuka, const std::string& judul) : Modal(pembuka, false) {
  set_title(judul);
  auto* gulung = Gtk::make_managed<Gtk::ScrolledWindow>();
  gulung->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  gulung->set_size_request(250, -1);
  kiri_.set_border_width(10);
  gulung->add(kiri_);
  form_.pack_start(*gulung, false, false);
  kanan_.set_border_width(8);
  toolbar_.set_border_width(6);
  toolbar_.get_style_context()->add_class("card");
  kanan_.pack_start(toolbar_, false, false);
  kanan_.pack_end(bawah_, false, false);
  form_.pack_start(kanan_, true, true);
  stack_.add(form_, "form");
  overlay_.add(stack_);
  muat_.set_name("muat");
  muat_.add(spinner_);
  gaya(muat_, "background-color: rgba(0,0,0,0.35);");
  overlay_.add_overlay(muat_);
  error_.set_name("pesan_error");
  error_.set_halign(Gtk::ALIGN_CENTER);
  error_.set_valign(Gtk::ALIGN_CENTER);
  error_.set_line_wrap(true);
  error_.set_max_width_chars(60);
  gaya(error_, "background-color: #c62828; color: white; padding: 16px; border-radius: 6px;");
  overlay_.add_overlay(error_);
  overlay_.set_overlay_pass_through(error_, true);
  add(overlay_);
}

void HalamanDokumen::pasang_grid(Gtk::Widget& grid) { kanan_.pack_start(grid, true, true); }

void HalamanDokumen::pasang_halaman_depan(Gtk::Widget& halaman) { stack_.add(halaman, "depan"); }

void HalamanDokumen::tampil_halaman_depan(bool tampil) {
  if (tampil) {
    if (auto* depan = stack_.get_child_by_name("depan")) stack_.set_visible_child(*depan);
  } else {
    stack_.set_visible_child(form_);
  }
}

void HalamanDokumen::tampil_muat(bool loading, const std::string& error) {
  sibuk_ = loading;
  muat_.set_visible(loading);
  if (loading)
    spinner_.start();
  else
    spinner_.stop();
  error_.set_text(error);
  error_.set_visible(!loading && !error.empty());
}

void HalamanDokumen::tampilkan() {
  // a full page over the opener's window
  int lebar = 1200, tinggi = 700, x = 0, y = 0;
  if (auto* w = induk()) {
    w->get_size(lebar, tinggi);
    w->get_position(x, y);
  }
  set_default_size(lebar, tinggi);
  move(x, y);
  gaya(*this, "background-color: " + themeCardColor().css() + ";");
  const bool muat = muat_.get_visible(), error = error_.get_visible();
  show_all();
  muat_.set_visible(muat);
  error_.set_visible(error);
  present();
}

void HalamanDokumen::keluar_dengan(form_dokumen::NomorDokumen& nomor) {
  tampil_muat(true, "");
  nomor.lepas(lifetime_.guard([this](const Reply& reply) {
    if (reply.ok) return close(true);
    tampil_muat(false, "");
    keluarkanpesan(*this, "Error", reply.teks_gagal());
  }));
}

void HalamanDokumen::tanya_sukses(std::function<void()> berikut) {
  keluarkanpertanyaan(
      *this, "Sukses", "Penyimpanan data sukses, Cetak Nota??", lifetime_.guard([berikut](Jawaban) { berikut(); }),
      false);
}

// ---- keys --------------------------------------------------------------------------------------

bool HalamanDokumen::jalankan(GdkEventKey* event, bool lepas) {
  const bool ctrl = event->state & (GDK_CONTROL_MASK | GDK_META_MASK);
  const guint kecil = gdk_keyval_to_lower(event->keyval);
  for (const Kunci& k : kunci_) {
    if (k.saat_lepas != lepas || k.ctrl != ctrl || gdk_keyval_to_lower(k.keyval) != kecil) continue;
    if (sibuk_ && !k.saat_sibuk) return false;
    k.aksi();
    return true;
  }
  return false;
}

bool HalamanDokumen::on_key_press_event(GdkEventKey* event) {
  tombol_ditekan_ = event->keyval;
  if (jalankan(event, false)) return true;
  return Modal::on_key_press_event(event);
}

bool HalamanDokumen::on_key_release_event(GdkEventKey* event) {
  // only a key pressed here too
  const bool milik = tombol_ditekan_ == event->keyval;
  tombol_ditekan_ = 0;
  if (milik && jalankan(event, true)) return true;
  return Modal::on_key_release_event(event);
}

void buka_halaman_dokumen(HalamanDokumen* form, std::function<void()> selesai) {
  form->open([selesai = std::move(selesai)](bool) {
    // a branch picked for this document only gives way to the one before it
    if (!kode_cabang_sebelumnya.empty()) kode_cabang = kode_cabang_sebelumnya;
    if (selesai) selesai();
  });
}
