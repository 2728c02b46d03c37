/*
 * Shows a sale's shipping facts and lets the user enter its receipt number. Enter in the field and
 * the button both lead to simpan(), which passes the cleaned number to the model; the model's
 * signal drives refresh(), which swaps the button's icon for a spinner while busy. A successful
 * save is remembered in tersimpan_, and every way of closing the form here returns that value.
 */
#include "screens/transaksi/pengiriman/input_resi_view.h"

#include <gtkmm.h>

#include <cctype>

#include "global/gaya_view.h"
#include "global/global.h"
#include "global/login_values.h"
#include "global/keluarkanpesan_view.h"
#include "screens/transaksi/pengiriman/panel_pengiriman_view.h"

namespace {

Gtk::Label& baris(Gtk::Box& box, const std::string& teks, bool garis_bawah = false) {
  auto* l = Gtk::make_managed<Gtk::Label>();
  if (garis_bawah)
    l->set_markup("<u>" + teks_markup(teks) + "</u>");
  else
    l->set_text(teks);
  l->set_xalign(0);
  l->set_line_wrap(true);
  l->set_selectable(!garis_bawah);
  // Has to follow set_selectable(), which makes a label focusable; otherwise Tab would stop on
  // these texts before the entry.
  l->set_can_focus(false);
  box.pack_start(*l, false, false);
  return *l;
}

std::string huruf_besar(std::string s) {
  // The cast matters: toupper() on a negative char is undefined, and bytes above 127 may be
  // negative.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

InputResi::InputResi(Gtk::Widget& opener, const Penjualan& penjualan, EditorSender sender)
    : Modal<std::optional<std::string>>(opener, std::nullopt), penjualan_(penjualan), model_(edit_f_penjualan_toko, std::move(sender)) {
  const Penjualan& p = penjualan_;
  set_title("Input Resi " + p.kode);
  atur_panel_pengiriman(*this, 600, 600);
  isi_.set_border_width(16);
  add(isi_);
  isi_.pack_start(bar_judul_pengiriman("Input Resi " + p.kode, [this] { kembali(); }), false, false);

  baris(isi_, "No. Faktur : " + p.kode);
  baris(isi_, "Nama Pelanggan : " + p.nama_pelanggan);
  baris(isi_, "Dikirim ke alamat berikut", true).set_margin_top(8);
  baris(isi_, p.alamatpengiriman);
  baris(isi_, p.subdistrict_name + " , " + p.city_name + " , " + p.province_name);
  baris(isi_, "Nilai transaksi", true).set_margin_top(8);
  baris(isi_, double_to_string_formatted(p.jumlah));
  baris(isi_, "Pengiriman melalui", true).set_margin_top(8);
  baris(isi_, huruf_besar(p.courier));
  baris(isi_, "Ongkos kirim : " + double_to_string_formatted(p.biayakirim));

  // Kept apart from the entry, which the user edits: the save compares this value with the stored
  // number.
  dimuat_ = p.no_resi;
  resi_.set_nilai(p.no_resi);
  resi_.set_margin_top(8);
  resi_.entry().set_input_purpose(Gtk::INPUT_PURPOSE_NUMBER);  // a hint only: any text is taken
  resi_.entry().signal_activate().connect([this] { simpan(); });
  isi_.pack_start(resi_, false, false);

  proses_.set_name("Proses");
  proses_.set_always_show_image(true);
  proses_.set_label("Proses");
  proses_.set_halign(Gtk::ALIGN_START);
  proses_.get_style_context()->add_class("primary");
  proses_.signal_clicked().connect([this] { simpan(); });
  isi_.pack_start(proses_, false, false);

  model_.signal_berubah().connect([this] { refresh(); });
  // The model has not signalled yet, so the idle icon is set by hand.
  refresh();
  show_all_children();
}

void InputResi::tampilkan() {
  show();
  resi_.entry().grab_focus();
}

void InputResi::refresh() {
  proses_.set_sensitive(!model_.busy);
  if (model_.busy) {
    auto* s = Gtk::make_managed<Gtk::Spinner>();
    s->start();
    proses_.set_image(*s);
  } else {
    proses_.set_image_from_icon_name("object-select-symbolic");
  }
}

void InputResi::simpan() {
  // Enter in the entry reaches this even while the button is insensitive, so a second save has to
  // be stopped here.
  if (model_.busy) return;
  // Cleaned here as well as in the batch, so that tersimpan_ and dimuat_ hold exactly what was
  // written.
  const std::string nomor = nomor_resi_bersih(resi_.nilai());
  model_.simpan(penjualan_.kode, dimuat_, nomor, lifetime_.guard([this, nomor](const Reply& reply) {
    if (!reply.ok) return keluarkanpesan(*this, "Error", reply.teks_gagal());
    tersimpan_ = nomor;
    dimuat_ = nomor;  // a further save of the form goes on from what it stored
    keluarkanpesan(*this, "Sukses", "Penyimpanan data sukses", lifetime_.guard([this] { close(tersimpan_); }));
  }));
}

// Before a successful save this is nullopt, so the opener keeps its copy; after one it carries the
// number even if a later attempt failed.
void InputResi::kembali() { close(tersimpan_); }

bool InputResi::on_key_release_event(GdkEventKey* event) {
  if (event->keyval == GDK_KEY_Escape) {
    kembali();
    return true;
  }
  return Modal::on_key_release_event(event);
}
