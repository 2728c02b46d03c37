#include "screens/transaksi/grid_penjualan_view.h"

#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <glibmm/main.h>

#include <optional>

#include "global/gaya_view.h"
#include "global/global.h"
#include "models/row.h"

namespace {

// Relative widths of the eight columns; a row is a grid of their sum of equal columns.
struct Kolom {
  const char* caption;
  const char* kunci;
  int lebar;
  bool kanan;
};
constexpr Kolom kKolom[] = {{"Kode Barang", "__KODE", 8, false},   {"Nama Barang", "__NAMA", 20, false},
                            {"Qty", "__QTY", 6, true},             {"Sat", "__SATUAN", 6, false},
                            {"Harga", "__HARGA", 6, true},         {"Disc %", "__DISKON_PERSEN", 4, true},
                            {"Disc Rp", "__DISKON_RUPIAH", 6, true}, {"Subtotal", "__SUBTOTAL", 8, true}};
constexpr int kTinggiSel = 44;

// The cell looks, installed once for the whole display.
void pasang_css() {
  static bool sudah = false;
  if (sudah) return;
  sudah = true;
  auto css = Gtk::CssProvider::create();
  css->load_from_data(
      ".vr-sel { border: 1px solid rgba(255,152,0,0.8); border-radius: 0; padding: 0 6px; }"
      ".vr-sel-ppn { border-color: rgba(128,128,128,0.25); }"
      "entry.vr-sel-edit { border: 1px solid #2196f3; border-radius: 0; }"
      "entry.vr-sel-edit:focus { border-color: #ff5722; }"
      "entry.vr-sel-salah, entry.vr-sel-salah:focus { border-color: #e53935; background-color: rgba(229,57,53,0.18); }"
      ".vr-grid-kepala { font-weight: bold; padding: 0 6px; }"
      ".vr-input-baris { border: 1px solid #2196f3; border-radius: 0; }");
  Gtk::StyleContext::add_provider_for_screen(Gdk::Screen::get_default(), css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

void set_kelas(Gtk::Widget& w, const char* kelas, bool on) {
  auto ctx = w.get_style_context();
  if (on && !ctx->has_class(kelas)) ctx->add_class(kelas);
  if (!on && ctx->has_class(kelas)) ctx->remove_class(kelas);
}

bool hanya_angka(const Glib::ustring& t) {
  for (gunichar c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

// One cart line: its widgets are made once and their texts follow the line.
class BarisPenjualan : public Gtk::Grid {
 public:
  BarisPenjualan(const GridPenjualan::Aksi& aksi, int index) : aksi_(aksi), index_(index) {
    set_column_homogeneous(true);
    set_size_request(-1, kTinggiSel);
    int x = 0;
    auto taruh = [&](Gtk::Widget& w, int k) {
      w.set_hexpand(true);
      attach(w, x, 0, kKolom[k].lebar, 1);
      x += kKolom[k].lebar;
    };
    label(kode_, false);
    taruh(kode_, 0);
    label(nama_, false);
    nama_.set_hexpand(true);
    hapus_.set_can_focus(false);
    hapus_.set_relief(Gtk::RELIEF_NONE);
    hapus_.set_name("hapus");
    hapus_.set_tooltip_text("Hapus");
    hapus_.add(*ikon("Material Icons", 0xE872, 14, Argb(0xFFE53935)));
    hapus_.signal_clicked().connect([this] { aksi_.hapus(index_); });
    nama_box_.pack_start(nama_, true, true);
    nama_box_.pack_start(hapus_, false, false);
    nama_box_.get_style_context()->add_class("vr-sel");
    taruh(nama_box_, 1);
    ikon_.set_width_chars(2);
    qty_box_.pack_start(ikon_, false, false);
    qty_box_.pack_start(qty_, true, true);
    taruh(qty_box_, 2);
    satuan_.set_focus_on_click(false);
    satuan_.set_name("__SATUAN");
    satuan_.signal_changed().connect([this] {
      if (!diam_ && satuan_.get_active_row_number() >= 0)
        aksi_.satuan(index_, static_cast<size_t>(satuan_.get_active_row_number()));
    });
    taruh(satuan_, 3);
    int k = 4;
    for (Gtk::Entry* e : {&harga_, &disc_p_, &disc_rp_}) taruh(*e, k++);
    label(subtotal_, true);
    taruh(subtotal_, 7);
    sel(qty_, "__QTY");
    sel(harga_, "__HARGA");
    sel(disc_p_, "__DISKON_PERSEN");
    sel(disc_rp_, "__DISKON_RUPIAH");
    show_all();
  }

  void set_index(int i) { index_ = i; }

  void tampilkan(const ItemPenjualan& l, bool ppn_semua) {
    // a line that shows as it did is not touched: typing in one line of a long cart redraws that line
    Tampil t{l.kode_barang, l.nama_barang, l.ukuran, l.warna, l.satuan, l.lokasi, l.qty, l.harga, l.diskon_persen,
             l.diskon_rp, l.subtotal, l.isi, l.daftar_satuan.size(), l.sn, l.nol_price, l.nol_price_diskon,
             l.sudah_ppn || ppn_semua, l.stok_kurang, l.ukuran_warna};
    if (tampil_ && *tampil_ == t) return;
    tampil_ = std::move(t);
    teks(kode_, l.kode_barang);
    teks(nama_, l.ukuran_warna ? l.nama_barang + "|" + l.ukuran + "|" + l.warna : l.nama_barang);
    isi(qty_, l.qty, !l.sn, ppn_semua || l.sudah_ppn);
    isi(harga_, l.harga, l.nol_price, ppn_semua || l.sudah_ppn);
    isi(disc_p_, l.diskon_persen, l.nol_price_diskon, ppn_semua || l.sudah_ppn);
    isi(disc_rp_, l.diskon_rp, l.nol_price_diskon, ppn_semua || l.sudah_ppn);
    teks(subtotal_, double_to_string_formatted(l.subtotal));
    set_kelas(kode_, "vr-sel-ppn", ppn_semua || l.sudah_ppn);
    set_kelas(subtotal_, "vr-sel-ppn", ppn_semua || l.sudah_ppn);
    // the units' drop-down, refilled only when the units differ
    std::string kunci;
    for (const auto& s : l.daftar_satuan) kunci += s.satuan + "\x1f" + double_to_string_english(s.isi) + "\x1e";
    diam_ = true;
    if (kunci != satuan_kunci_) {
      satuan_kunci_ = kunci;
      satuan_.remove_all();
      for (const auto& s : l.daftar_satuan) satuan_.append(s.satuan);
    }
    const int aktif = layar_satuan(l);
    if (satuan_.get_active_row_number() != aktif) satuan_.set_active(aktif);
    satuan_.set_sensitive(!l.sn);
    diam_ = false;
    // the icon in front of the quantity
    const std::string lokasi = cells::upper(l.lokasi);
    const int mode = l.stok_kurang ? 1 : lokasi == "GUDANG" ? 2 : lokasi == "TOKO" ? 3 : 0;
    if (mode != ikon_mode_) {
      ikon_mode_ = mode;
      static const unsigned glyph[] = {0, 0xE002, 0xE0AF, 0xE8D1};
      static const char* warna[] = {"", "#e53935", "#78909c", "#43a047"};
      ikon_.set_markup(mode == 0 ? "" : std::string("<span font_family=\"Material Icons\" size=\"14000\" foreground=\"") +
                                            warna[mode] + "\">" + Glib::ustring(1, gunichar(glyph[mode])) + "</span>");
      ikon_.set_name(mode == 1 ? "stok_kurang" : "");
      ikon_.set_opacity(1);
    }
  }

  bool stok_kurang() const { return ikon_mode_ == 1; }
  void kedip(bool nyala) {
    if (stok_kurang()) ikon_.set_opacity(nyala ? 1 : 0.15);
  }

  Gtk::Widget* sel(const std::string& kolom) {
    if (kolom == "__QTY") return &qty_;
    if (kolom == "__HARGA") return &harga_;
    if (kolom == "__DISKON_PERSEN") return &disc_p_;
    if (kolom == "__DISKON_RUPIAH") return &disc_rp_;
    if (kolom == "__SATUAN") return &satuan_;
    if (kolom == "__KODE") return &kode_;
    if (kolom == "__NAMA") return &nama_;
    if (kolom == "__SUBTOTAL") return &subtotal_;
    if (kolom == "hapus") return &hapus_;
    return nullptr;
  }

 private:
  static int layar_satuan(const ItemPenjualan& l) {
    for (size_t k = 0; k < l.daftar_satuan.size(); ++k)
      if (l.daftar_satuan[k].satuan == l.satuan && l.daftar_satuan[k].isi == l.isi) return static_cast<int>(k);
    return -1;
  }

  static void label(Gtk::Label& w, bool kanan) {
    w.set_xalign(kanan ? 1 : 0);
    w.set_ellipsize(Pango::ELLIPSIZE_END);
    w.set_width_chars(1);
    w.get_style_context()->add_class("vr-sel");
  }

  static void teks(Gtk::Label& w, const std::string& t) {
    if (w.get_text() != t) w.set_text(t);
  }

  // Shows a number in an editable cell, unless the cashier is typing in it.
  void isi(Gtk::Entry& e, double nilai, bool bisa, bool ppn) {
    e.set_editable(bisa);
    e.set_can_focus(bisa);
    set_kelas(e, "vr-sel-edit", bisa);
    set_kelas(e, "vr-sel", !bisa);
    set_kelas(e, "vr-sel-ppn", !bisa && ppn);
    if (e.has_focus() && bisa) return;
    set_kelas(e, "vr-sel-salah", false);
    const std::string t = double_to_string_formatted(nilai);
    if (e.get_text() != t) {
      diam_ = true;
      e.set_text(t);
      diam_ = false;
    }
  }

  void sel(Gtk::Entry& e, const std::string& kolom) {
    e.set_name(kolom);
    e.set_width_chars(1);
    e.set_alignment(kolom == "__SATUAN" ? 0 : 1);
    e.set_size_request(-1, kTinggiSel);
    // digits only, as a cashier types them
    e.signal_insert_text().connect(
        [this, &e](const Glib::ustring& t, int*) {
          if (!diam_ && !hanya_angka(t)) g_signal_stop_emission_by_name(e.gobj(), "insert-text");
        },
        false);
    e.signal_changed().connect([this, &e, kolom] {
      if (diam_ || !e.get_editable()) return;
      const std::string pesan = aksi_.ketik(index_, kolom, e.get_text());
      set_kelas(e, "vr-sel-salah", !pesan.empty());
      e.set_tooltip_text(pesan);
    });
    e.signal_focus_in_event().connect([this, kolom](GdkEventFocus*) {
      // after the focus change has ended: the step may rebuild the form
      Glib::signal_idle().connect_once(sigc::track_obj([this, kolom] { aksi_.sentuh(index_, kolom); }, *this));
      return false;
    });
    e.signal_activate().connect([this, &e, kolom] {
      if (kolom == "__DISKON_RUPIAH") return aksi_.selesai_baris();
      if (auto* w = e.get_toplevel()) w->child_focus(Gtk::DIR_TAB_FORWARD);
    });
  }

  // What the row last showed of its line.
  struct Tampil {
    std::string kode, nama, ukuran, warna, satuan, lokasi;
    double qty, harga, diskon_persen, diskon_rp, subtotal, isi;
    size_t jumlah_satuan;
    bool sn, nol_price, nol_price_diskon, ppn, stok_kurang, ukuran_warna;
    bool operator==(const Tampil&) const = default;
  };

  const GridPenjualan::Aksi& aksi_;
  std::optional<Tampil> tampil_;
  int index_;
  bool diam_ = false;
  int ikon_mode_ = -1;
  std::string satuan_kunci_;
  Gtk::Label kode_, nama_, subtotal_, ikon_;
  Gtk::Box nama_box_{Gtk::ORIENTATION_HORIZONTAL, 0}, qty_box_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Button hapus_;
  Gtk::Entry qty_, harga_, disc_p_, disc_rp_;
  Gtk::ComboBoxText satuan_;
};

GridPenjualan::GridPenjualan(Aksi aksi) : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), aksi_(std::move(aksi)) {
  pasang_css();
  auto* kepala = Gtk::make_managed<Gtk::Grid>();
  kepala->set_column_homogeneous(true);
  kepala->set_size_request(-1, kTinggiSel);
  int x = 0;
  for (const Kolom& k : kKolom) {
    auto* l = Gtk::make_managed<Gtk::Label>(k.caption);
    l->set_xalign(k.kanan ? 1 : 0);
    l->set_width_chars(1);
    l->set_ellipsize(Pango::ELLIPSIZE_END);
    l->get_style_context()->add_class("vr-grid-kepala");
    kepala->attach(*l, x, 0, k.lebar, 1);
    x += k.lebar;
  }
  pack_start(*kepala, false, false);
  gulung_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  gulung_.add(isi_);
  pack_start(gulung_, true, true);
  input_.set_name("input_barang");
  input_.set_placeholder_text("Ketik Kode atau nama barang kemudian tekan ENTER atau scan barcode");
  input_.set_size_request(-1, kTinggiSel);
  input_.get_style_context()->add_class("vr-input-baris");
  input_.signal_activate().connect([this] {
    const std::string t = input_.get_text();
    input_.set_text("");
    aksi_.masukkan(t);
  });
  isi_.pack_start(baris_box_, false, false);
  isi_.pack_start(input_, false, false);
  Glib::signal_timeout().connect(sigc::track_obj(sigc::mem_fun(*this, &GridPenjualan::kedip), *this), 500);
}

GridPenjualan::~GridPenjualan() = default;

void GridPenjualan::tampilkan(const std::vector<ItemPenjualan>& lines, bool loading, bool ppn_semua) {
  while (baris_.size() > lines.size()) {
    baris_box_.remove(*baris_.back());
    baris_.pop_back();
  }
  while (baris_.size() < lines.size()) {
    baris_.push_back(std::make_unique<BarisPenjualan>(aksi_, static_cast<int>(baris_.size())));
    baris_box_.pack_start(*baris_.back(), false, false);
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    baris_[i]->set_index(static_cast<int>(i));
    baris_[i]->tampilkan(lines[i], ppn_semua);
  }
  input_.set_visible(!loading);
}

bool GridPenjualan::kedip() {
  kedip_nyala_ = !kedip_nyala_;
  for (auto& b : baris_) b->kedip(kedip_nyala_);
  return true;
}

void GridPenjualan::lompat_ke_input() {
  if (auto* w = dynamic_cast<Gtk::Window*>(get_toplevel())) w->unset_focus();
  input_.grab_focus();
  auto adj = gulung_.get_vadjustment();
  // once the rows just added have their height
  Glib::signal_idle().connect_once(sigc::track_obj([adj] { adj->set_value(adj->get_upper() - adj->get_page_size()); }, *this));
}

Gtk::Widget* GridPenjualan::sel(int baris, const std::string& kolom) {
  if (baris < 0 || baris >= static_cast<int>(baris_.size())) return nullptr;
  return baris_[static_cast<size_t>(baris)]->sel(kolom);
}
