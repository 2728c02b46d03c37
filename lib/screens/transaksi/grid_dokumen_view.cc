#include "screens/transaksi/grid_dokumen_view.h"

#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>
#include <glibmm/main.h>

#include <optional>

#include "global/form/isian_view.h"
#include "global/gaya_view.h"
#include "global/global.h"

namespace {

constexpr int kTinggiSel = 44;

void set_kelas(Gtk::Widget& w, const char* kelas, bool on) {
  auto ctx = w.get_style_context();
  if (on && !ctx->has_class(kelas)) ctx->add_class(kelas);
  if (!on && ctx->has_class(kelas)) ctx->remove_class(kelas);
}

void label(Gtk::Label& w, bool kanan) {
  w.set_xalign(kanan ? 1 : 0);
  w.set_ellipsize(Pango::ELLIPSIZE_END);
  w.set_width_chars(1);
  w.get_style_context()->add_class("vr-sel");
}

void teks(Gtk::Label& w, const std::string& t) {
  if (w.get_text() != t) w.set_text(t);
}

}  // namespace

// One line: its widgets are made once and their texts follow what the form shows of the line.
class BarisGridDokumen : public Gtk::Grid {
 public:
  BarisGridDokumen(const std::vector<KolomBaris>& kolom, const GridDokumen::Aksi& aksi, int index)
      : kolom_(kolom), aksi_(aksi), index_(index), sel_(kolom.size()) {
    set_column_homogeneous(true);
    set_size_request(-1, kTinggiSel);
    int x = 0;
    bool tanda_dipasang = false;
    for (std::size_t k = 0; k < kolom.size(); ++k) {
      const KolomBaris& c = kolom[k];
      Sel& s = sel_[k];
      Gtk::Widget* w = nullptr;
      switch (c.jenis) {
        case KolomBaris::Jenis::label:
          s.label = Gtk::make_managed<Gtk::Label>();
          label(*s.label, c.kanan);
          s.label->set_name(c.kunci);
          w = s.label;
          break;
        case KolomBaris::Jenis::nama: {
          auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
          s.label = Gtk::make_managed<Gtk::Label>();
          label(*s.label, c.kanan);
          s.label->set_name(c.kunci);
          s.label->set_hexpand(true);
          auto* hapus = Gtk::make_managed<Gtk::Button>();
          hapus->set_can_focus(false);
          hapus->set_relief(Gtk::RELIEF_NONE);
          hapus->set_name("hapus");
          hapus->set_tooltip_text("Hapus");
          hapus->add(*ikon("Material Icons", 0xE872, 14, Argb(0xFFE53935)));
          hapus->signal_clicked().connect([this] { aksi_.hapus(index_); });
          hapus_.emplace_back(c.kunci, hapus);
          box->pack_start(*s.label, true, true);
          box->pack_start(*hapus, false, false);
          box->get_style_context()->add_class("vr-sel");
          w = box;
          break;
        }
        case KolomBaris::Jenis::angka: {
          s.entry = Gtk::make_managed<Gtk::Entry>();
          pasang_entry(*s.entry, c, k);
          if (tanda_dipasang) {
            w = s.entry;
            break;
          }
          // the line's mark sits in front of its first number
          tanda_dipasang = true;
          auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
          ikon_.set_width_chars(2);
          box->pack_start(ikon_, false, false);
          box->pack_start(*s.entry, true, true);
          w = box;
          break;
        }
        case KolomBaris::Jenis::satuan:
          s.combo = Gtk::make_managed<Gtk::ComboBoxText>();
          s.combo->set_focus_on_click(false);
          s.combo->set_name(c.kunci);
          s.combo->signal_changed().connect([this, combo = s.combo] {
            if (!diam_ && aksi_.satuan && combo->get_active_row_number() >= 0)
              aksi_.satuan(index_, static_cast<size_t>(combo->get_active_row_number()));
          });
          w = s.combo;
          break;
      }
      w->set_hexpand(true);
      attach(*w, x, 0, c.lebar, 1);
      x += c.lebar;
    }
    show_all();
  }

  void set_index(int i) { index_ = i; }

  // The caption and reason of the first cell of this line holding refused text; "" for none.
  std::string ditolak() const {
    for (std::size_t k = 0; k < kolom_.size(); ++k)
      if (!sel_[k].ditolak.empty()) return std::string(kolom_[k].caption) + ": " + sel_[k].ditolak;
    return "";
  }

  void tampilkan(const TampilBaris& t) {
    // a line that shows as it did is not touched: typing in one line of a long document redraws that line
    if (tampil_ && *tampil_ == t) return;
    // Another line in this row (a line above it went): what was typed here was the other line's,
    // and the cells show this one's figures.
    if (tampil_ && nama_baris(*tampil_) != nama_baris(t)) lepas_ketikan();
    tampil_ = t;
    diam_ = true;
    for (std::size_t k = 0; k < kolom_.size(); ++k) {
      Sel& s = sel_[k];
      const std::string& nilai = k < t.teks.size() ? t.teks[k] : kosong_;
      const bool bisa = k < t.bisa.size() && t.bisa[k];
      if (s.label) {
        teks(*s.label, nilai);
        if (kolom_[k].jenis == KolomBaris::Jenis::label) set_kelas(*s.label, "vr-sel-ppn", t.ppn);
      } else if (s.entry) {
        isi(s, nilai, bisa, t.ppn);
      } else if (s.combo) {
        // the units' drop-down, refilled only when the units differ
        if (t.satuan != s.satuan) {
          s.satuan = t.satuan;
          s.combo->remove_all();
          for (const auto& n : t.satuan) s.combo->append(n);
        }
        if (s.combo->get_active_row_number() != t.satuan_aktif) s.combo->set_active(t.satuan_aktif);
        s.combo->set_sensitive(bisa && aksi_.satuan);
      }
    }
    diam_ = false;
    const int mode = static_cast<int>(t.tanda);
    if (mode != ikon_mode_) {
      ikon_mode_ = mode;
      static const unsigned glyph[] = {0, 0xE002, 0xE0AF, 0xE8D1};
      static const char* kelas[] = {"", "tanda-kurang", "tanda-gudang", "tanda-toko"};
      for (int k = 1; k < 4; ++k) set_kelas(ikon_, kelas[k], k == mode);
      ikon_.set_markup(mode == 0 ? "" : std::string("<span font_family=\"Material Icons\" size=\"14000\">") +
                                            Glib::ustring(1, gunichar(glyph[mode])) + "</span>");
      static const char* nama[] = {"", "stok_kurang", "tanda_gudang", "tanda_toko"};
      ikon_.set_name(nama[mode]);
      ikon_.set_opacity(1);
    }
  }

  void kedip(bool nyala) {
    if (ikon_mode_ == static_cast<int>(TampilBaris::Tanda::stok_kurang)) ikon_.set_opacity(nyala ? 1 : 0.15);
  }

  Gtk::Widget* sel(const std::string& kunci) {
    if (kunci == "hapus") return hapus_.empty() ? nullptr : hapus_.front().second;
    for (const auto& [k, tombol] : hapus_)
      if (kunci == "hapus" + k) return tombol;
    for (std::size_t k = 0; k < kolom_.size(); ++k) {
      if (kunci != kolom_[k].kunci) continue;
      const Sel& s = sel_[k];
      if (s.entry) return s.entry;
      if (s.combo) return s.combo;
      return s.label;
    }
    return nullptr;
  }

 private:
  struct Sel {
    Gtk::Label* label = nullptr;
    Gtk::Entry* entry = nullptr;
    Gtk::ComboBoxText* combo = nullptr;
    std::unique_ptr<KetikAngka> ketik;  // a number cell's typing
    std::vector<std::string> satuan;
    std::string ditolak;  // why the line refused the text the cell holds; "" when it took it
    bool diketik = false;  // typed into since it took the focus or was written
  };

  // What names the line a row shows: its first two columns (the item's code and name, the
  // invoice's number and date).
  static std::string nama_baris(const TampilBaris& t) {
    std::string n;
    for (std::size_t k = 0; k < 2 && k < t.teks.size(); ++k) n += t.teks[k] + '\x1f';
    return n;
  }

  // No cell is being typed in any more, and none holds a refused text.
  void lepas_ketikan() {
    for (Sel& s : sel_) {
      s.diketik = false;
      if (s.ditolak.empty() || !s.entry) continue;
      s.ditolak.clear();
      set_kelas(*s.entry, "vr-sel-salah", false);
      s.entry->set_tooltip_text("");
    }
  }

  // Shows a number in an editable cell, unless the user is typing in it or mending a refused text:
  // the line's value, no longer any refused text. A cell that only holds the focus shows the
  // figure as the line has it now.
  void isi(Sel& s, const std::string& t, bool bisa, bool ppn) {
    Gtk::Entry& e = *s.entry;
    e.set_editable(bisa);
    e.set_can_focus(bisa);
    set_kelas(e, "vr-sel-edit", bisa);
    set_kelas(e, "vr-sel", !bisa);
    set_kelas(e, "vr-sel-ppn", !bisa && ppn);
    if (bisa && (&s == sedang_ || (e.has_focus() && (s.diketik || !s.ditolak.empty())))) return;
    set_kelas(e, "vr-sel-salah", false);
    e.set_tooltip_text("");
    s.ditolak.clear();
    s.diketik = false;
    if (e.get_text() != t) e.set_text(t);
    s.ketik->ditulis();
  }

  void pasang_entry(Gtk::Entry& e, const KolomBaris& c, std::size_t k) {
    const std::string kunci = c.kunci;
    const bool akhir = c.akhir_baris;
    e.set_name(kunci);
    e.set_width_chars(1);
    e.set_alignment(c.kanan ? 1 : 0);
    e.set_size_request(-1, kTinggiSel);
    // a number as the cashier types it; an amount cell shows its grouping marks while typed
    sel_[k].ketik = std::make_unique<KetikAngka>(e, [this, &e](const std::string& t) {
      diam_ = true;
      e.set_text(t);
      diam_ = false;
    });
    sel_[k].ketik->set_ribuan(c.ribuan);
    e.signal_changed().connect([this, &e, kunci, k] {
      if (diam_ || !e.get_editable()) return;
      if (!sel_[k].diketik) {
        sel_[k].diketik = true;
        aksi_.mulai(index_);
      }
      // the line redrawn by the step leaves this cell's text to the user, taken or not
      sedang_ = &sel_[k];
      const std::string pesan = aksi_.ketik(index_, kunci, sel_[k].ketik->teks());
      sedang_ = nullptr;
      // the line may have been redrawn by the step: the cell's state is set after it
      sel_[k].ditolak = pesan;
      set_kelas(e, "vr-sel-salah", !pesan.empty());
      e.set_tooltip_text(pesan);
      if (pesan.empty()) sel_[k].ketik->kelompokkan();
    });
    e.signal_focus_in_event().connect([this, kunci, k](GdkEventFocus*) {
      sel_[k].diketik = false;  // what is typed from here is a new value
      // after the focus change has ended: the step may rebuild the form
      Glib::signal_idle().connect_once(sigc::track_obj([this, kunci] { aksi_.sentuh(index_, kunci); }, *this));
      return false;
    });
    e.signal_activate().connect([this, &e, akhir] {
      if (akhir) return aksi_.selesai_baris();
      if (auto* w = e.get_toplevel()) w->child_focus(Gtk::DIR_TAB_FORWARD);
    });
  }

  const std::vector<KolomBaris>& kolom_;
  const GridDokumen::Aksi& aksi_;
  int index_;
  std::vector<Sel> sel_;
  std::optional<TampilBaris> tampil_;
  bool diam_ = false;
  const Sel* sedang_ = nullptr;  // the cell whose typed text the form is taking now
  int ikon_mode_ = -1;
  const std::string kosong_;
  Gtk::Label ikon_;
  // the delete buttons at the end of the name cells, by their column's name
  std::vector<std::pair<std::string, Gtk::Button*>> hapus_;
};

GridDokumen::GridDokumen(std::vector<KolomBaris> kolom, Aksi aksi)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), kolom_(std::move(kolom)), aksi_(std::move(aksi)) {
  // the actions a form may leave out, as the rows call them
  if (!aksi_.sentuh) aksi_.sentuh = [](int, const std::string&) {};
  if (!aksi_.selesai_baris) aksi_.selesai_baris = [this] { lompat_ke_input(); };
  auto* kepala = Gtk::make_managed<Gtk::Grid>();
  kepala->set_column_homogeneous(true);
  kepala->set_size_request(-1, kTinggiSel);
  int x = 0;
  for (const KolomBaris& k : kolom_) {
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
  Glib::signal_timeout().connect(sigc::track_obj(sigc::mem_fun(*this, &GridDokumen::kedip), *this), 500);
}

GridDokumen::~GridDokumen() = default;

void GridDokumen::tampilkan(const std::vector<TampilBaris>& rows, bool loading) {
  while (baris_.size() > rows.size()) {
    baris_box_.remove(*baris_.back());
    baris_.pop_back();
  }
  while (baris_.size() < rows.size()) {
    baris_.push_back(std::make_unique<BarisGridDokumen>(kolom_, aksi_, static_cast<int>(baris_.size())));
    baris_box_.pack_start(*baris_.back(), false, false);
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    baris_[i]->set_index(static_cast<int>(i));
    baris_[i]->tampilkan(rows[i]);
  }
  input_.set_visible(!loading);
}

bool GridDokumen::kedip() {
  kedip_nyala_ = !kedip_nyala_;
  for (auto& b : baris_) b->kedip(kedip_nyala_);
  return true;
}

void GridDokumen::lompat_ke_input() {
  if (auto* w = dynamic_cast<Gtk::Window*>(get_toplevel())) w->unset_focus();
  input_.grab_focus();
  auto adj = gulung_.get_vadjustment();
  // once the rows just added have their height
  Glib::signal_idle().connect_once(sigc::track_obj([adj] { adj->set_value(adj->get_upper() - adj->get_page_size()); }, *this));
}

std::string GridDokumen::sel_ditolak() const {
  for (std::size_t i = 0; i < baris_.size(); ++i)
    if (std::string e = baris_[i]->ditolak(); !e.empty()) return "Baris " + std::to_string(i + 1) + ", " + e;
  return "";
}

Gtk::Widget* GridDokumen::sel(int baris, const std::string& kunci) {
  if (baris < 0 || baris >= static_cast<int>(baris_.size())) return nullptr;
  return baris_[static_cast<size_t>(baris)]->sel(kunci);
}
