/*
 * Builds the serial dialog and runs it around one list, serial_.daftar, which Enter extends, the
 * row buttons shorten and refresh draws anew. OK sends the list to the stock check and waits with
 * memeriksa_ set; the reply clears the flag, then closes the dialog with the list or shows a
 * message and leaves it open. Leaving by "Batal" or Escape closes it with nullopt instead.
 */
#include "screens/transaksi/serial_pembelian_view.h"

#include <gtkmm.h>

#include "global/color_constants.h"
#include "global/ganti_isi_view.h"
#include "global/gaya_view.h"
#include "global/keluarkanpesan_view.h"

DialogSerialPembelian::DialogSerialPembelian(Gtk::Widget& opener, const std::string& kode_barang,
                                             const std::string& nama, std::vector<std::string> sudah,
                                             pergerakan::KirimQuery kirim)
    : Modal(opener, std::nullopt), kode_barang_(kode_barang), serial_(std::move(sudah)), kirim_(std::move(kirim)) {
  set_title("Serial Number Pembelian");
  set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
  get_style_context()->add_class("dialog-box");
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  box->set_border_width(24);
  box->set_size_request(480, -1);
  auto* judul = Gtk::make_managed<Gtk::Label>("Serial Number Pembelian");
  judul->get_style_context()->add_class("dialog-title");
  judul->set_xalign(0);
  box->pack_start(*judul, false, false);
  auto* barang = Gtk::make_managed<Gtk::Label>();
  barang->set_markup("<b>" + teks_markup(nama) + "</b>  " + teks_markup(kode_barang));
  barang->set_xalign(0);
  barang->set_ellipsize(Pango::ELLIPSIZE_END);
  box->pack_start(*barang, false, false);

  isian_.set_name("Serial Number");
  isian_.set_placeholder_text("Ketik atau scan serial number kemudian tekan ENTER");
  isian_.signal_activate().connect([this] { tambah(); });
  box->pack_start(isian_, false, false);
  pesan_.set_name("pesan_serial");
  pesan_.set_xalign(0);
  pesan_.set_line_wrap(true);
  pesan_.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  pesan_.set_max_width_chars(60);
  // Keeps show_all in tampilkan from revealing the empty message; set_pesan alone decides when it
  // is visible.
  pesan_.set_no_show_all(true);
  box->pack_start(pesan_, false, false);

  list_.set_name("daftar_serial");
  list_.set_selection_mode(Gtk::SELECTION_NONE);
  gulung_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  gulung_.set_size_request(-1, 220);
  gulung_.add(list_);
  box->pack_start(gulung_, true, true);

  auto* bawah = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  jumlah_.set_name("jumlah_serial");
  jumlah_.set_xalign(0);
  bawah->pack_start(jumlah_, true, true);
  auto* tombol_batal = Gtk::make_managed<Gtk::Button>("Batal");
  tombol_batal->set_name("Batal");
  // Without focus on the buttons, a click leaves the cursor in the entry, and the Enter ending a
  // scan cannot press one of them.
  tombol_batal->set_can_focus(false);
  tombol_batal->get_style_context()->add_class("aksi-abu");
  tombol_batal->signal_clicked().connect([this] { batal(); });
  bawah->pack_end(*tombol_batal, false, false);
  ok_ = Gtk::make_managed<Gtk::Button>("OK");
  ok_->set_name("OK");
  ok_->set_can_focus(false);
  ok_->get_style_context()->add_class("aksi-hijau");
  ok_->signal_clicked().connect([this] { ok(); });
  bawah->pack_end(*ok_, false, false);
  box->pack_start(*bawah, false, false);
  add(*box);
  // Comes last because refresh uses ok_, which is null until the button has been made.
  refresh();
}

void DialogSerialPembelian::tampilkan() {
  show_all();
  isian_.grab_focus();
}

bool DialogSerialPembelian::on_key_release_event(GdkEventKey* e) {
  if (e->keyval == GDK_KEY_Escape && tombol_sendiri(e)) {
    batal();
    return true;
  }
  return Modal::on_key_release_event(e);
}

void DialogSerialPembelian::batal() {
  // Text still in the entry counts as well: it is not in the list yet but would be lost, so the
  // question is asked for it too.
  if (serial_.daftar.empty() && isian_.get_text().empty()) return close(std::nullopt);
  tanya_keluar(*this, pesan_keluar("serial number"), lifetime_.guard([this](bool keluar) {
                 if (keluar) return close(std::nullopt);
                 isian_.grab_focus();
               }));
}

void DialogSerialPembelian::set_pesan(const std::string& p) {
  // Kept plain beside the label, which holds the text as coloured markup; pesan() returns this
  // copy.
  pesan_teks_ = p;
  pesan_.set_markup(markup(p, Red()));
  pesan_.set_visible(!p.empty());
}

void DialogSerialPembelian::tambah() {
  // No adding while the stock check runs: its reply closes the dialog with the list as it stands
  // then, so a serial added meanwhile would go out unchecked.
  if (memeriksa_) return;
  const std::string teks = isian_.get_text();
  const std::string salah = serial_.tambah(teks);
  set_pesan(salah);
  if (!salah.empty()) {
    isian_.select_region(0, -1);  // the next scan replaces it
    return;
  }
  isian_.set_text("");
  refresh();
}

void DialogSerialPembelian::refresh() {
  kosongkan(list_);
  const auto& d = serial_.daftar;
  // Each delete button carries its row's index, so the rows are rebuilt as a whole after a change:
  // with three serials, removing the second makes the third number 2 with index 1, and an old
  // button would point past the end.
  for (std::size_t i = 0; i < d.size(); ++i) {
    auto* baris = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    baris->set_border_width(2);
    auto* no = Gtk::make_managed<Gtk::Label>(std::to_string(i + 1) + ".");
    no->set_width_chars(4);
    no->set_xalign(1);
    baris->pack_start(*no, false, false);
    auto* sn = Gtk::make_managed<Gtk::Label>(d[i]);
    sn->set_xalign(0);
    sn->set_selectable(true);
    sn->set_ellipsize(Pango::ELLIPSIZE_END);
    baris->pack_start(*sn, true, true);
    auto* hapus = Gtk::make_managed<Gtk::Button>();
    hapus->add(*Gtk::make_managed<Gtk::Label>("✕"));
    hapus->set_name("Hapus serial");
    hapus->set_tooltip_text("Hapus serial number ini");
    hapus->set_relief(Gtk::RELIEF_NONE);
    hapus->set_can_focus(false);
    // the row of the button goes in the rebuild, not under its own click
    hapus->signal_clicked().connect([this, i] {
      Glib::signal_idle().connect_once(lifetime_.guard([this, i] {
        serial_.hapus(i);
        set_pesan("");
        refresh();
        isian_.grab_focus();
      }));
    });
    baris->pack_end(*hapus, false, false);
    list_.append(*baris);
  }
  list_.show_all();
  jumlah_.set_markup("Jumlah: <b>" + std::to_string(d.size()) + "</b>");
  ok_->set_sensitive(!memeriksa_);
}

void DialogSerialPembelian::ok() {
  // ok() is public and can be called without the button, so greying the button is not enough to
  // stop a second check.
  if (memeriksa_) return;
  // An empty list would get through the check, since baca_di_stok answers it at once with nothing
  // found.
  if (serial_.daftar.empty()) {
    set_pesan("Belum ada serial number: ketik atau scan satu serial number per barang");
    isian_.grab_focus();
    return;
  }
  std::vector<serial_pembelian::Serial> semua;
  for (const std::string& s : serial_.daftar) semua.push_back({kode_barang_, s});
  // Set before the query goes out, because the reply clears it: set afterwards, a reply arriving
  // within the call would leave the dialog waiting for good.
  memeriksa_ = true;
  refresh();
  // No document is excepted here, so a serial in stock counts whichever document brought it in.
  serial_pembelian::baca_di_stok(
      kirim_, semua, lifetime_.guard([this](const std::string& gagal, std::vector<serial_pembelian::DiStok> ada) {
        memeriksa_ = false;
        refresh();
        // Both conditions are needed: a failed reading also comes with an empty `ada`, which by
        // itself would look like no serial in stock.
        if (gagal.empty() && ada.empty()) return close(serial_.daftar);
        set_pesan(gagal.empty() ? serial_pembelian::pesan_di_stok(ada) : "Pemeriksaan serial number gagal: " + gagal);
        isian_.grab_focus();
      }));
}
