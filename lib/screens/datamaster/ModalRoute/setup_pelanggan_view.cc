/*
 * Builds the settings dialogs that hold one switch for automatic codes. `bingkai_setup` lays out
 * the frame and returns the card, `baris_switch` puts the switch row into it, and
 * `SetupKodeOtomatis` joins the two. The switch changes only the member `flag`; `simpan` sends
 * that value to the config file and, when the write reports no error, copies it to the running
 * program's bool behind `teks_.nilai`. A derived dialog supplies just the texts, the section and
 * key, and that pointer.
 */
#include "screens/datamaster/ModalRoute/setup_pelanggan_view.h"

#include <gtkmm.h>

#include "core/configuration_saving.h"
#include "global/config.h"
#include "global/gaya_view.h"
#include "global/global.h"
#include "global/keluarkanpesan_view.h"

Gtk::Box& bingkai_setup(ModalDialogRoute& dialog, const std::string& judul_teks, const std::string& heading_markup,
                        std::function<void()> simpan, std::function<void()> tutup_aksi) {
  dialog.set_title(judul_teks);
  gaya(dialog, "background-color: " + secondaryColor().css() + "; border-radius: 20px;");

  auto* panel = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  panel->set_border_width(12);

  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* tutup = Gtk::make_managed<Gtk::Button>();
  tutup->add(*ikon("Material Icons", 0xE5CD, 20, white()));  // close
  tutup->set_relief(Gtk::RELIEF_NONE);
  tutup->set_can_focus(false);
  tutup->set_name("tutup");
  tutup->set_tooltip_text("Tutup");
  tutup->signal_clicked().connect(std::move(tutup_aksi));
  header->pack_start(*tutup, false, false);
  auto* judul = Gtk::make_managed<Gtk::Label>();
  judul->set_markup(markup(judul_teks, white(), 14, true));
  judul->set_xalign(0);
  header->pack_start(*judul, true, true);
  auto* simpan_b = Gtk::make_managed<Gtk::Button>();
  auto* isi = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  isi->pack_start(*ikon("Material Icons", 0xE5CA, 16, white()), false, false);  // check
  isi->pack_start(*Gtk::make_managed<Gtk::Label>("Simpan"), false, false);
  simpan_b->add(*isi);
  simpan_b->set_name("Simpan");
  simpan_b->signal_clicked().connect(std::move(simpan));
  header->pack_end(*simpan_b, false, false);
  panel->pack_start(*header, false, false);

  auto* kartu = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  kartu->get_style_context()->add_class("card");  // the theme's card colour: white on the light theme
  gaya(*kartu, "border-radius: 10px; padding: 12px;");
  auto* heading = Gtk::make_managed<Gtk::Label>();
  heading->set_markup(heading_markup);
  heading->set_xalign(0);
  kartu->pack_start(*heading, false, false);
  panel->pack_start(*kartu, false, false);
  dialog.add(*panel);

  // along the right edge of the window: 400 wide from its right edge less 20, 60 from top and bottom
  if (auto* parent = dialog.get_transient_for()) {
    // Example: a parent at (100, 50) sized 1280 x 800 puts the dialog at x = 100 + 1280 - 400 =
    // 980 and y = 110, 380 wide and 680 high, so it ends at 1360, 20 short of the parent's right
    // edge at 1380. Without a transient parent no position or size is set here.
    int x, y, w, h;
    parent->get_position(x, y);
    parent->get_size(w, h);
    dialog.move(x + w - 400, y + 60);
    // A parent 120 high or lower would give a height of zero or less; the floor of 1 keeps it
    // positive.
    dialog.set_default_size(380, std::max(1, h - 120));
  }
  return *kartu;
}

void baris_switch(Gtk::Box& kartu, const std::string& caption, Gtk::Switch& sw, const std::string& nama, bool awal,
                  std::function<void(bool)> berubah) {
  auto* baris = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* label = Gtk::make_managed<Gtk::Label>(caption);
  label->set_xalign(0);
  label->set_line_wrap(true);
  baris->pack_start(*label, true, true);
  // Set before the handler is connected, so the opening value is not reported to `berubah` as a
  // change.
  sw.set_active(awal);
  sw.set_valign(Gtk::ALIGN_CENTER);
  sw.set_name(nama);
  // The handler keeps a reference to `sw`, which belongs to the caller and must outlive the row's
  // use. It follows the property, so a later `set_active` from code is reported just like a click.
  sw.property_active().signal_changed().connect([&sw, berubah = std::move(berubah)] { berubah(sw.get_active()); });
  baris->pack_end(sw, false, false);
  kartu.pack_start(*baris, false, false);
}

SetupKodeOtomatis::SetupKodeOtomatis(Gtk::Widget& context, Teks teks, bool flag_awal)
    : ModalDialogRoute(context), flag(flag_awal), teks_(std::move(teks)) {
  auto& kartu = bingkai_setup(*this, teks_.judul, "<u>" + teks_markup(teks_.heading) + "</u>", [this] { simpan(); },
                              [this] { close(true); });
  baris_switch(kartu, teks_.caption, switch_, teks_.key, flag, [this](bool on) { flag = on; });
}

SetupKodeOtomatis::~SetupKodeOtomatis() = default;

void SetupKodeOtomatis::simpan() {
  // Both are copied out of the dialog because the answer can come after it has closed. The copy
  // also fixes what is stored: a switch flipped while the write is running does not alter the
  // value taken over at the end.
  const bool nilai = flag;
  bool* tujuan = teks_.nilai;
  // Only the message needs the dialog, so only this part goes through the guard; the callback
  // below must not use `this` directly.
  auto tampilkan = lifetime_.guard([this](const std::string& error) {
    if (error.empty())
      keluarkanpesan(*this, "Sukses", "Simpan data sukses");
    else
      keluarkanpesan(*this, "Error", error);
  });
  simpan_config({{teks_.section, teks_.key, booltostr(nilai)}}, [nilai, tujuan, tampilkan](const std::string& error) mutable {
    // the running program follows the file, also after the dialog has gone: a value that could
    // not be stored is not taken
    if (error.empty()) *tujuan = nilai;
    tampilkan(error);
  });
}

// The braces fill `Teks` by position, so the order must stay title, heading, caption, section,
// key, pointer. The pointer is used when the write ends, so it has to name something that outlives
// the dialog, as this global does.
SetupPelanggan::SetupPelanggan(Gtk::Widget& context, bool flag)
    : SetupKodeOtomatis(context,
                        {"Setup Pelanggan", "Pengaturan saat tambah/edit pelanggan",
                         "Tambah baru, kode pelanggan otomatis", "masterpelanggan", "kode_pelanggan_otomatis",
                         &kode_pelanggan_otomatis},
                        flag) {}
