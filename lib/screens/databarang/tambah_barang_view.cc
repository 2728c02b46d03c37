/*
 * Builds the editor window for one item and runs its loading, its saving and its pictures. The
 * item lives in `s_`; the fields are a view of it: their handlers write what is typed into `s_`,
 * and `refresh` writes `s_` back into the fields while `diam_` keeps those handlers quiet. The
 * constructor builds the pages, then asks for the data, and `muat_selesai` fills the form when the
 * answer comes. A save runs through `simpan`, `simpan_lanjut`, `simpan_kirim` and
 * `simpan_selesai`, with `sedang_menyimpan` holding off a second one meanwhile. Pictures travel
 * apart from the save: they are uploaded when picked, and the item takes their names later.
 */
#include "screens/databarang/tambah_barang_view.h"

#include <gtkmm/eventbox.h>
#include <gtkmm/grid.h>
#include <gtkmm/image.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>

#include <chrono>

#include "core/catat.h"
#include "embedding/plugin_registry.h"
#include "file_selector/file_selector_plugin.h"
#include "core/configuration_saving.h"
#include "global/aplikasi.h"
#include "global/color_constants.h"
#include "global/config.h"
#include "global/gaya_view.h"
#include "global/global.h"
#include "global/keluarkanpesan_view.h"
#include "global/login_values.h"
#include "global/pergerakan.h"
#include "screens/databarang/barang_tabs_view.h"
#include "screens/databarang/gambar_kecil_view.h"
#include "screens/databarang/tambah_barang_gambar.h"
#include "vr_source_dir.h"

namespace {

constexpr unsigned kTutup = 0xE5CD;
constexpr unsigned kTerkunci = 0xE897;

// A lookup field holding a value its list does not have yet (one the save adds) shows it in the
// theme's colour for new values.
void set_baru(Gtk::Entry& entry, bool baru) {
  if (baru) entry.get_style_context()->add_class("isian-baru");
  else entry.get_style_context()->remove_class("isian-baru");
}

// The seven tabs: caption and icon.
const std::array<std::pair<const char*, unsigned>, 7> kTab = {{{"Standart", 0xE8DE},
                                                               {"Advance", 0xE429},
                                                               {"Harga Pelanggan", 0xE7FB},
                                                               {"Harga Agen", 0xE7EF},
                                                               {"Harga Bertingkat", 0xE6E1},
                                                               {"Ukuran & Warna", 0xE40A},
                                                               {"Serial Number", 0xE8F4}}};

// The card is a managed widget: the container it is packed into owns it, so callers hold plain
// pointers and delete nothing.
Gtk::Box* kartu(int gap = 6) {
  auto* b = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, gap);
  b->get_style_context()->add_class("card");
  b->set_border_width(8);
  return b;
}

// Wrapping lets a long text, such as a branch's name with its address, break over several lines
// instead of widening its column.
Gtk::Label* judul_kecil(const std::string& teks, bool tebal = true) {
  auto* l = Gtk::make_managed<Gtk::Label>();
  l->set_markup(markup(teks, white(), 10, tebal));
  l->set_xalign(0);
  l->set_line_wrap(true);
  return l;
}

// The caption label of a form field.
Gtk::Label* caption_of(IsianForm& f) {
  // Finds the label by its place: the field's child must be a box and the label that box's first
  // child. Any other layout gives null, which `perbarui_caption` skips.
  auto* box = dynamic_cast<Gtk::Box*>(f.get_child());
  if (!box) return nullptr;
  auto kids = box->get_children();
  return kids.empty() ? nullptr : dynamic_cast<Gtk::Label*>(kids.front());
}

// With no horizontal scrolling the content's own minimum width becomes the least width of the
// view; only the height may exceed the room and scroll.
Gtk::ScrolledWindow* gulung(Gtk::Widget& isi) {
  auto* s = Gtk::make_managed<Gtk::ScrolledWindow>();
  s->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  s->add(isi);
  return s;
}

// Locks a field against the user only: `refresh` still sets its text from code. Without the focus
// it is also passed over by the keyboard, and the icon shows why typing does nothing.
void kunci(IsianEntry& f) {
  f.entry().set_editable(false);
  f.entry().set_can_focus(false);
  f.entry().set_icon_from_icon_name("action-unavailable-symbolic", Gtk::ENTRY_ICON_SECONDARY);
}

// Code "C1" with name "Pusat" gives "C1 / Pusat"; an empty name, or one equal to the code, gives
// just "C1".
std::string label_cabang(const Cabang& c) { return c.nama == c.kode || c.nama.empty() ? c.kode : c.kode + " / " + c.nama; }

// Folds letter case for searching, so that "Merah" and "MERAH" both become "merah". GLib allocates
// the result, so it is copied into a string and then freed with `g_free`, which also accepts null.
std::string lipat(const std::string& s) {
  gchar* f = g_utf8_casefold(s.c_str(), -1);
  std::string r = f ? f : "";
  g_free(f);
  return r;
}

// Wall-clock time in milliseconds since the epoch. `refresh` hands it to `url_gambar`, so a
// picture's address is built with the moment of that refresh.
long long sekarang_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

// ---- a picture slot -------------------------------------------------------------------------------

// One picture of the "Foto Barang" card: the picked file, the stored picture fetched from the
// host, or the no-image placeholder; a red badge removes it, a click on the picture picks a file.
class SlotGambar : public Gtk::Overlay {
 public:
  // The two callbacks are moved into the signal handlers, so whatever they capture must live as
  // long as the slot. The slot itself decides nothing about the item: it reports the click, and
  // the editor changes the state and calls `tampilkan` again.
  SlotGambar(int slot, std::function<void()> pilih, std::function<void()> hapus) {
    tombol_.set_name("Foto " + std::to_string(slot));
    tombol_.set_relief(Gtk::RELIEF_NONE);
    tombol_.set_can_focus(false);
    // the picture is drawn into the room the panel gives it, whole and in proportion: it never
    // widens the panel
    gambar_.set_size_request(-1, 196);
    gambar_.signal_draw().connect(sigc::mem_fun(*this, &SlotGambar::gambar));
    tombol_.add(gambar_);
    tombol_.set_size_request(-1, 210);
    tombol_.signal_clicked().connect([pilih = std::move(pilih)] { pilih(); });
    add(tombol_);
    badge_.set_name("Hapus Foto " + std::to_string(slot));
    badge_.set_relief(Gtk::RELIEF_NONE);
    badge_.set_can_focus(false);
    badge_.add(*ikon("Material Icons", kTutup, 12, Argb(0xFFFFFFFF)));
    badge_.get_style_context()->add_class("lencana-hapus");
    badge_.set_halign(Gtk::ALIGN_START);
    badge_.set_valign(Gtk::ALIGN_START);
    badge_.set_margin_start(20);
    badge_.set_margin_top(20);
    // Keeps a `show_all` on the window from revealing the badge, and likewise the spinner below:
    // `tampilkan` alone decides when they are seen.
    badge_.set_no_show_all(true);
    badge_.signal_clicked().connect([hapus = std::move(hapus)] { hapus(); });
    add_overlay(badge_);
    memuat_.set_size_request(40, 40);
    memuat_.set_halign(Gtk::ALIGN_CENTER);
    memuat_.set_valign(Gtk::ALIGN_CENTER);
    memuat_.set_no_show_all(true);
    add_overlay(memuat_);
  }

  // file: a picked local file; else url: a stored picture; else the placeholder.
  void tampilkan(const std::string& file, const std::string& url) {
    // Numbers this call. Loading ends later, and a result whose number is no longer the current
    // one is dropped: if call 1 is still fetching when call 2 starts, picture 1 arrives with n = 1
    // while `urutan_` is 2 and is ignored. Otherwise a slow old picture could replace the newer
    // one.
    ++urutan_;
    memuat_.hide();
    memuat_.stop();
    const unsigned n = urutan_;
    // The callbacks hold a weak reference, so they do not prolong the slot's life; once the slot
    // is destroyed `hidup_` goes with it and the reference expires.
    auto hidup = std::weak_ptr<char>(hidup_);
    // Pictures are decoded off the main loop, straight to the size shown; one with too many pixels
    // is refused from its header.
    auto pasang_nanti = [this, n, hidup](Glib::RefPtr<Gdk::Pixbuf> pb, const std::string& alasan) {
      // The life check must come first: `urutan_` is a member, and reading it through `this` after
      // the slot is gone would touch freed memory.
      if (hidup.expired() || n != urutan_) return;
      memuat_.stop();
      memuat_.hide();
      // A null picture means that loading failed, and the placeholder takes its place. The reason
      // is logged only when one is given; a failed fetch passes an empty one.
      if (!pasang(pb)) {
        if (!alasan.empty()) catat::gagal("Gambar tidak dapat ditampilkan", alasan);
        placeholder();
      }
    };
    if (!file.empty()) {
      badge_.show();
      memuat_.show();
      memuat_.start();
      muat_gambar_kecil_file(file, 200, pasang_nanti);
      return;
    }
    if (url.empty()) {
      // Neither a file nor an address: there is nothing to remove, so the badge goes as well.
      placeholder();
      badge_.hide();
      return;
    }
    badge_.show();
    memuat_.show();
    memuat_.start();
    // A stored picture passes two waits, the fetch and then the decoding. The number is checked
    // after both, since another `tampilkan` may come during either. No progress callback is given;
    // the spinner stands for it.
    ambil_gambar(url, {}, [this, n, hidup, pasang_nanti](bool ok, const std::string& bytes) {
      if (hidup.expired() || n != urutan_) return;
      // Going through `pasang_nanti` with no picture stops the spinner and shows the placeholder.
      // The badge stays, so a stored picture that could not be fetched can still be removed.
      if (!ok) return pasang_nanti({}, "");
      muat_gambar_kecil(bytes, 200, pasang_nanti);
    });
  }

  bool placeholder_tampil() const { return placeholder_; }

 private:
  void placeholder() {
    placeholder_ = true;
    pb_.reset();
    try {
      // The first folder that has the file wins: the assets folder in use, then the configured
      // one, then the source tree. An empty folder name is skipped, as it would turn into the
      // absolute path "/images/noimage.png". When none has it `pb_` stays null and the slot is
      // drawn empty.
      for (const std::string& dir : {assets_path(), config_assets_dir(), std::string(VR_SOURCE_DIR "/assets")}) {
        const std::string file = dir + "/images/noimage.png";
        if (dir.empty() || !Glib::file_test(file, Glib::FILE_TEST_EXISTS)) continue;
        pb_ = Gdk::Pixbuf::create_from_file(file, 84, 84, true);
        break;
      }
    } catch (const Glib::Error&) {
      // `create_from_file` throws on an unreadable or damaged image; a missing decoration must not
      // stop the editor, so the slot is left blank.
      pb_.reset();
    }
    gambar_.queue_draw();
    tombol_.get_style_context()->add_class("foto");
    tombol_.get_style_context()->remove_class("terisi");
  }
  // The picture centred in the area, as large as fits whole (the placeholder at its own size).
  bool gambar(const Cairo::RefPtr<Cairo::Context>& cr) {
    if (!pb_) return true;
    const double w = gambar_.get_allocated_width(), h = gambar_.get_allocated_height();
    const double pw = pb_->get_width(), ph = pb_->get_height();
    // The smaller of the two ratios makes the whole picture fit. An area of 300x196 and a picture
    // of 400x200 give min(0.75, 0.98) = 0.75, thus 300x150 drawn 23 px from the top. The
    // placeholder is capped at 1.0, so its 84x84 is not blown up to fill the area.
    const double k = placeholder_ ? std::min(1.0, std::min(w / pw, h / ph)) : std::min(w / pw, h / ph);
    // An area without width or height gives a scale of 0, which cairo rejects as an invalid
    // matrix.
    if (k <= 0) return true;
    // The shift comes before the scaling because it is counted in pixels of the area; after
    // `scale` it would be multiplied by `k` too.
    cr->translate((w - pw * k) / 2, (h - ph * k) / 2);
    cr->scale(k, k);
    Gdk::Cairo::set_source_pixbuf(cr, pb_, 0, 0);
    cr->paint();
    return true;
  }
  bool pasang(const Glib::RefPtr<Gdk::Pixbuf>& pb) {
    // Null leaves the slot as it was and returns false, which tells the caller to put up the
    // placeholder instead.
    if (!pb) return false;
    pb_ = pb;
    gambar_.queue_draw();
    placeholder_ = false;
    tombol_.get_style_context()->add_class("foto");
    tombol_.get_style_context()->add_class("terisi");
    return true;
  }
  // Number of the latest `tampilkan` call; results of earlier calls are recognised by it and
  // dropped.
  unsigned urutan_ = 0;
  // Tells `gambar` whether `pb_` may be enlarged: a real picture may, the placeholder may not.
  bool placeholder_ = true;
  // A token whose only purpose is to die with the slot. Its value is unused; pending callbacks
  // hold weak references to it. Keep it unshared, or they would take a dead slot for a living one.
  std::shared_ptr<char> hidup_ = std::make_shared<char>(0);
  Gtk::Button tombol_;
  Gtk::DrawingArea gambar_;
  // What `gambar` paints; null paints nothing.
  Glib::RefPtr<Gdk::Pixbuf> pb_;
  Gtk::Button badge_;
  Gtk::Spinner memuat_;
};

// ---- construction ---------------------------------------------------------------------------------

TambahBarang::TambahBarang(Gtk::Widget& opener, bool data_baru, std::shared_ptr<DataBarangChangeNotifier> daftar,
                           Barang barang, int index_barang, EditorSender sender)
    : FloatingEditor(opener, std::make_unique<EditorChangeNotifier>(),
                     {.margin_lebar = true, .tombol_dilepas = false, .cetak_tombol = true, .bisa_maksimal = true}),
      s_(std::make_unique<TambahBarangChangeNotifier>(data_baru, std::move(daftar), std::move(barang), index_barang,
                                                      std::move(sender))) {
  set_judul(data_baru ? "Tambah Barang" : "Edit Barang");
  s_->siapkan_halaman();
  bangun_tab_bar();
  stack_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  for (size_t i = 0; i < halaman_.size(); ++i) {
    halaman_[i] = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    // a click on an empty part of a page takes the focus from every field
    auto* eb = Gtk::make_managed<Gtk::EventBox>();
    eb->add(*halaman_[i]);
    // Returning false lets the click travel on after the focus has been dropped.
    eb->signal_button_press_event().connect([this](GdkEventButton*) {
      unset_focus();
      return false;
    });
    // The caption doubles as the page's name in the stack; `pilih_tab` looks the page up by the
    // same `kTab` entry, so captions must stay distinct.
    stack_.add(*eb, kTab[i].first);
  }
  halaman_[0]->pack_start(bangun_standart(), true, true);
  halaman_[1]->pack_start(bangun_advance(), true, true);
  // Comes after the loop, when every page box exists, and before the first `pilih_tab`, which
  // forwards the chosen index to it.
  anak_ = std::make_unique<TabAnakBarang>(*this);
  body().pack_start(stack_, true, true);
  // Runs before the data is there: `dimuat_` is still false, so this call neither marks the form
  // as loaded nor moves the focus. `muat_selesai` does both.
  pilih_tab(0);
  // The answer arrives later and uses `this`, hence the wrapping in `lifetime().guard`. An empty
  // text means success, anything else is the reason shown to the user.
  s_->load_data(s_->barang, lifetime().guard([this](const std::string& gagal) { muat_selesai(gagal); }));
}

// Defined here, where the types behind the `unique_ptr` members are complete, as deleting them
// requires.
TambahBarang::~TambahBarang() = default;

void TambahBarang::bangun_tab_bar() {
  for (size_t i = 0; i < kTab.size(); ++i) {
    auto* b = Gtk::make_managed<Gtk::Button>();
    b->set_name(kTab[i].first);
    b->set_can_focus(false);
    b->set_relief(Gtk::RELIEF_NONE);
    auto* isi = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    isi->pack_start(*ikon("Material Icons", kTab[i].second, 14, white()), false, false);
    auto* l = Gtk::make_managed<Gtk::Label>();
    l->set_markup(markup(kTab[i].first, white(), 10));
    isi->pack_start(*l, false, false);
    b->add(*isi);
    // The index is captured by value, since the loop variable is gone by the time a tab is
    // clicked.
    b->signal_clicked().connect([this, i] { pilih_tab(static_cast<int>(i)); });
    tab_[i] = b;
    tab_bar_.pack_start(*b, false, false);
  }
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  // In a narrow window the tabs scroll sideways instead of forcing the window to the width of all
  // seven.
  scroll->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  scroll->set_propagate_natural_height(true);
  scroll->add(tab_bar_);
  set_judul_widget(*scroll);
}

void TambahBarang::pilih_tab(int index) {
  // a tab's page is built when it is first shown (an item without tiers gets its first, empty
  // row): what it adds is no work of the user's, unless the user had changed something before
  const bool utuh = dimuat_ && isian_utuh();
  // The state learns the index first, then the stack and the tab's own page follow, and `refresh`
  // comes after them so that fields made by this call are filled too.
  s_->tabbar_ontap(index);
  stack_.set_visible_child(kTab[static_cast<size_t>(index)].first);
  if (anak_) anak_->pilih(index);
  for (size_t i = 0; i < tab_.size(); ++i)
    gaya(*tab_[i], static_cast<int>(i) == index
                       ? "background-image: none; border-radius: 0; padding: 4px 10px 12px 10px; background-color: " +
                             secondaryColor().css() + "; box-shadow: inset 0 -12px " + greenColor().css() + ";"
                       : "background-image: none; border-radius: 0; padding: 4px 10px 12px 10px; "
                         "background-color: transparent; box-shadow: none;");
  refresh();
  // Only a form that was unchanged on entry is marked as loaded again. Marking a changed one would
  // make the user's edits count as part of the loaded item.
  if (utuh) isian_dimuat();
  if (index == 0 && dimuat_) fokus_awal();
}

// ---- fields ---------------------------------------------------------------------------------------

template <class T>
T* TambahBarang::ikat(T* f, const std::string& kolom) {
  // One half of a two-way binding: typing writes the text into the state's column, and `refresh`
  // uses the `ikatan_` entry to write the column back. Two fields may share a column, as
  // "harga_toko" does on the first two tabs; what is typed in one shows in the other at the next
  // `refresh`, which every tab change runs.
  f->entry().signal_changed().connect([this, f, kolom] {
    if (!diam_) s_->t(kolom) = f->teks();
  });
  ikatan_.push_back({f, kolom});
  return f;
}

IsianTeks* TambahBarang::teks(const std::string& caption, const std::string& kolom) {
  return ikat(Gtk::make_managed<IsianTeks>(caption), kolom);
}

IsianAngka* TambahBarang::angka(const std::string& caption, const std::string& kolom) {
  return ikat(Gtk::make_managed<IsianAngka>(caption), kolom);
}

IsianTanggal* TambahBarang::tanggal(const std::string& caption, const std::string& kolom) {
  return ikat(Gtk::make_managed<IsianTanggal>(caption), kolom);
}

// The handlers and the `lookup_` entry keep the list pointer and the references, so these must
// outlive the field; callers pass members of `s_` or of its shared lists. `nilai` follows the
// typing, while `baru` is settled when the field loses the focus. `redraw` is for units, whose
// names appear in other fields' captions.
IsianLookup* TambahBarang::lookup(const std::string& caption, const std::vector<std::string>* list, std::string& nilai,
                                  bool& baru, bool& isi_teks, bool redraw) {
  DaftarLookup d;
  d.semua = [list] {
    std::vector<EntriLookup> out;
    out.reserve(list->size());
    // Value and shown text are the same here, so the field's value is the word itself; the
    // supplier field differs, with a code behind each name.
    for (const auto& x : *list) out.push_back({x, x});
    return out;
  };
  // The entries' case-folded forms, folded again only when the list has changed size (the shared
  // lists only grow, after a save).
  auto lipatan = std::make_shared<std::vector<std::string>>();
  // Matches the typed text anywhere in an entry, ignoring case: "mer" offers both "Merah" and
  // "Kamera".
  d.opsi = [list, lipatan](const std::string& t) {
    std::vector<EntriLookup> out;
    if (t.empty()) return out;  // no suggestions for an empty text
    if (lipatan->size() != list->size()) {
      lipatan->clear();
      for (const auto& x : *list) lipatan->push_back(lipat(x));
    }
    const std::string cari = lipat(t);
    for (size_t i = 0; i < list->size(); ++i)
      if ((*lipatan)[i].find(cari) != std::string::npos) out.push_back({(*list)[i], (*list)[i]});
    return out;
  };
  d.baru_boleh = true;
  d.nilai_teks = true;
  auto* f = Gtk::make_managed<IsianLookup>(caption, std::move(d));
  f->signal_berubah().connect([this, f, &nilai, redraw] {
    // `refresh` sets this field too; without the check its own filling would be taken for the
    // user's typing.
    if (diam_) return;
    nilai = f->nilai();
    if (redraw) perbarui_caption();
  });
  // after the field's own matching: the flag and the list's spelling
  f->entry().signal_focus_out_event().connect([this, f, &nilai, &baru, redraw](GdkEventFocus*) {
    nilai = f->nilai();
    baru = f->tidak_ada();
    set_baru(f->entry(), baru);
    if (redraw) perbarui_caption();
    return false;
  });
  lookup_.push_back({f, &nilai, &baru, &isi_teks});
  return f;
}

// Unlike the other lookups this one has two parts, a code as the value and a name as the text, and
// so feeds two members of the state. The shared list is held by reference and must outlive the
// field.
IsianLookup* TambahBarang::lookup_supplier() {
  auto& list = s_->daftar().list_supplier;
  DaftarLookup d;
  d.semua = [&list] {
    std::vector<EntriLookup> out;
    out.reserve(list.size());
    for (const auto& x : list) out.push_back({x.kode, x.nama});
    return out;
  };
  d.opsi = [&list](const std::string& t) {
    std::vector<EntriLookup> out;
    if (t.empty()) return out;
    for (const auto& x : list)
      if (mengandung(x.nama, t)) out.push_back({x.kode, x.nama});
    return out;
  };
  d.baru_boleh = true;
  auto* f = Gtk::make_managed<IsianLookup>("Supplier", std::move(d));
  f->signal_berubah().connect([this, f] {
    if (diam_) return;
    // typing leaves the code empty; a chosen supplier brings its code
    s_->nama_supplier = f->teks();
    // A value that differs from the text is a code. Choosing the entry {"S01", "Jaya"} gives value
    // "S01" and text "Jaya", so the code becomes "S01"; typing "Budi" gives "Budi" for both, so
    // the code stays empty.
    s_->kode_supplier = f->nilai() != f->teks() ? f->nilai() : "";
  });
  // Settles the supplier once typing is over. An unmatched name is flagged as new and its code
  // cleared; `simpan_lanjut` gets a code for it when the state calls for one.
  auto cocokkan = [this, f] {
    s_->supplier_baru = f->tidak_ada();
    s_->nama_supplier = f->teks();
    s_->kode_supplier = s_->supplier_baru ? "" : f->nilai();
    set_baru(f->entry(), s_->supplier_baru);
  };
  f->entry().signal_focus_out_event().connect([cocokkan](GdkEventFocus*) {
    cocokkan();
    return false;
  });
  // Enter takes the typed supplier, then saves (through the one guard of every save)
  f->entry().signal_activate().connect([this, f, cocokkan] {
    // The order matters: `cocokkan` must bring name, code and flag up to date before `simpan`
    // reads them, because Enter can come while the state still reflects the previous text.
    f->lepas_fokus();
    cocokkan();
    simpan();
  });
  return f;
}

// A field whose value belongs to a column and a branch together, so it is not bound through
// `ikat`: it writes with `set_nilai_cabang`, and `refresh` finds it in `cabang_`. The branch code
// in the widget's name tells apart fields that share a caption.
IsianAngka* TambahBarang::cabang_field(const std::string& caption, const std::string& nama, const Cabang& c) {
  auto* f = Gtk::make_managed<IsianAngka>(caption);
  f->input().set_name(caption + " " + c.kode);
  const std::string kode_cabang = c.kode;
  // a refused text leaves the branch's figure as it was: the field shows red and the save refuses
  f->entry().signal_changed().connect([this, f, nama, kode_cabang] {
    if (const auto v = f->nilai(); !diam_ && v) s_->set_nilai_cabang(nama, kode_cabang, *v);
  });
  cabang_.push_back({f, {nama, kode_cabang}});
  return f;
}

void TambahBarang::enter_ke(IsianEntry* dari, Gtk::Widget* ke) {
  // Null on either side is allowed and links nothing, so callers need not test for fields that the
  // settings left out, such as the warehouse stock.
  if (!dari || !ke) return;
  dari->set_berikut(ke);
  // Text and number fields get their Enter handler here; for other kinds `set_berikut` is all that
  // is done. Linking the same text field twice would leave both handlers connected, so give it one
  // successor.
  if (dynamic_cast<IsianTeks*>(dari) || dynamic_cast<IsianAngka*>(dari))
    dari->entry().signal_activate().connect([ke] {
      // A target on a hidden page is not mapped and must not take the focus, or typing would go
      // somewhere unseen.
      if (ke->get_mapped()) ke->grab_focus();
    });
}

void TambahBarang::enter_baris(const std::vector<IsianEntry*>& urutan) {
  // Links neighbours: {a, b, c} gives a to b and b to c, and c gets no successor. A null entry
  // breaks the chain on both its sides. Writing `i + 1 < size` keeps an empty list from wrapping
  // around below zero.
  for (size_t i = 0; i + 1 < urutan.size(); ++i)
    if (urutan[i] && urutan[i + 1]) enter_ke(urutan[i], &urutan[i + 1]->input());
}

// ---- "Standart" -----------------------------------------------------------------------------------

Gtk::Widget& TambahBarang::bangun_standart() {
  auto* kolom = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  kolom->set_border_width(10);
  // Must come before the next card: both variants of it link `f_subkategori_`, which is made here,
  // to their first unit field.
  kolom->pack_start(bangun_identitas(), false, false);
  // Prices and stock per branch are kept in web mode only; elsewhere the item has one of each.
  const bool per_cabang = mode_web() && (harga_jual_beda_cabang || harga_beli_beda_cabang);
  // Web mode alone is not enough for the per-branch layout; one of the two price settings must be
  // on as well. Otherwise `bangun_sederhana` is used, which in web mode still shows the stock per
  // branch.
  kolom->pack_start(per_cabang ? bangun_per_cabang() : bangun_sederhana(), false, false);
  auto* grid = Gtk::make_managed<Gtk::Grid>();
  grid->set_column_homogeneous(true);
  auto* utama = gulung(*kolom);
  utama->set_hexpand(true);
  utama->set_vexpand(true);
  // Four of five equal columns go to the form and one to the side panel: of 1000 px, about 800 and
  // 200.
  grid->attach(*utama, 0, 0, 4, 1);
  grid->attach(*gulung(bangun_samping()), 4, 0, 1, 1);
  return *grid;
}

Gtk::Widget& TambahBarang::bangun_identitas() {
  auto& s = *s_;
  auto* k = kartu();
  f_kode_ = teks("Kode Barang", "kode");
  auto* barcode = teks("Kode Barcode", "kode_barcode");
  auto* kat = lookup("Kategori", &s.daftar().list_kategori, s.kategori, s.kategori_baru, s.isi_teks_kategori, false);
  f_nama_ = teks("Nama Barang", "nama");
  f_subkategori_ = lookup("Sub Kategori", &s.list_subkategori, s.golongan, s.golongan_baru, s.isi_teks_golongan, false);
  // a tap on "Sub Kategori" offers the sub-categories of the chosen category
  f_subkategori_->entry().signal_button_press_event().connect(
      [this](GdkEventButton*) {
        // Connected to run ahead of the entry's own handling of the press, so the list is rebuilt
        // before the field reacts; returning false then lets that handling go on. With no category
        // chosen the list stays empty.
        auto& st = *s_;
        st.list_subkategori.clear();
        if (!st.kategori.empty())
          for (const auto& g : st.daftar().list_golongan)
            if (cocokkan_lookup({{st.kategori, st.kategori}}, g.kategori)) st.list_subkategori.push_back(g.kode);
        return false;
      },
      false);
  k->pack_start(*baris_proporsi({{f_kode_, 1}, {barcode, 1}, {kat, 1}}, 10), false, false);
  k->pack_start(*baris_proporsi({{f_nama_, 3}, {f_subkategori_, 1}}, 10), false, false);
  // Enter follows the order of typing, not the layout: the category sits in the first row but
  // comes after the name.
  enter_baris({f_kode_, barcode, f_nama_, kat, f_subkategori_});
  return *k;
}

Gtk::Widget& TambahBarang::kartu_stok_cabang(const Cabang& c) {
  auto* k = kartu(4);
  k->pack_start(*judul_kecil(c.nama + " :: " + c.alamat), false, false);
  // Without separate warehouse stock the caption is the general "Stok Barang", yet the figure goes
  // to the same "toko" column.
  auto* toko = cabang_field(dual_stok ? "Stok Toko" : "Stok Barang", "toko", c);
  std::vector<std::pair<Gtk::Widget*, int>> isi = {{toko, 1}};
  IsianEntry* gudang = nullptr;
  if (dual_stok) {
    gudang = cabang_field("Stok Gudang", "gudang", c);
    isi.push_back({gudang, 1});
  }
  k->pack_start(*baris_proporsi(isi, 8), false, false);
  return *k;
}

Gtk::Widget& TambahBarang::bangun_sederhana() {
  auto& s = *s_;
  const bool web = mode_web();
  auto* kotak = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);

  auto* k1 = kartu();
  auto* satuan = lookup("Satuan", &s.daftar().list_satuan, s.satuan, s.satuan_baru, s.isi_teks_satuan, false);
  k1->pack_start(*satuan, false, false);
  if (web) {
    k1->pack_start(*judul_kecil("Stok Barang per cabang"), false, false);
  } else {
    // Made outside web mode only. In web mode `f_toko_` and `f_gudang_` stay null, which the Enter
    // links below and `refresh` both test for.
    f_toko_ = angka("Stok Toko", "toko");
    std::vector<std::pair<Gtk::Widget*, int>> stok = {{f_toko_, 1}};
    if (dual_stok) {
      f_gudang_ = angka("Stok Gudang", "gudang");
      stok.push_back({f_gudang_, 1});
    }
    k1->pack_start(*baris_proporsi(stok, 8), false, false);
  }
  auto* k2 = kartu();
  auto* hpp = angka("Harga Beli", "hpp");
  auto* jual = angka("Harga Jual", "harga_toko");
  k2->pack_start(*hpp, false, false);
  k2->pack_start(*jual, false, false);
  kotak->pack_start(*baris_proporsi({{k1, 1}, {k2, 1}}, 10), false, false);

  auto* k3 = kartu();
  auto* diskon = teks("Diskon", "diskon_toko");
  auto* point_m = angka("Point Member", "point_m");
  auto* point = angka("Point Karyawan", "point");
  k3->pack_start(*diskon, false, false);
  k3->pack_start(*point_m, false, false);
  k3->pack_start(*point, false, false);
  auto* k4 = kartu();
  auto* tgl = tanggal("Tanggal Beli", "tgl_terakhir");
  auto* exp = tanggal("Expired", "expired");
  f_supplier_ = lookup_supplier();
  k4->pack_start(*tgl, false, false);
  k4->pack_start(*exp, false, false);
  k4->pack_start(*f_supplier_, false, false);

  auto* baris2 = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  auto* kanan = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  kanan->pack_start(*baris_proporsi({{k3, 1}, {k4, 1}}, 10), false, false);
  std::vector<IsianEntry*> stok_cabang;
  if (web) {
    auto* kiri = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
    const auto& cabang = s.daftar().list_cabang;
    for (size_t i = 0; i < cabang.size(); ++i) {
      // Remembers where this branch's fields begin in `cabang_`, since `kartu_stok_cabang` appends
      // them there. With warehouse stock the first branch owns entries 0 and 1, the second 2 and
      // 3.
      const size_t awal = cabang_.size();
      // `posisi_kolom` is indexed along with `list_cabang`, so it must have an entry for each
      // branch before the page is built.
      auto& kk = kartu_stok_cabang(cabang[i]);
      (s.posisi_kolom[i] == "kanan" ? kanan : kiri)->pack_start(kk, false, false);
      for (size_t j = awal; j < cabang_.size(); ++j) stok_cabang.push_back(cabang_[j].first);
    }
    if (!cabang.empty()) baris2->pack_start(*kiri, true, true);
  }
  baris2->pack_start(*kanan, true, true);
  kotak->pack_start(*baris2, false, false);

  enter_ke(satuan, &hpp->input());
  // Outside web mode Enter goes from the purchase price through the stock to the selling price;
  // without a warehouse field the shop stock leads straight there.
  if (f_toko_) {
    enter_ke(hpp, &f_toko_->input());
    enter_ke(f_toko_, f_gudang_ ? &f_gudang_->input() : &jual->input());
    enter_ke(f_gudang_, &jual->input());
  }
  enter_baris({jual, diskon, tgl, point_m, exp, point, f_supplier_});
  // The stock fields of the branches are not chained to one another: Enter in any of them goes on
  // to the purchase date.
  for (auto* f : stok_cabang) enter_ke(f, &tgl->input());
  // the identity card's last field leads here
  if (!lookup_.empty()) enter_ke(f_subkategori_, &satuan->input());
  return *kotak;
}

Gtk::Widget& TambahBarang::bangun_per_cabang() {
  auto& s = *s_;
  const auto& cabang = s.daftar().list_cabang;
  auto* sempit = kartu();
  sempit->pack_start(*judul_kecil("HARGA BELI"), false, false);
  if (harga_beli_beda_cabang) {
    for (const auto& c : cabang) {
      sempit->pack_start(*judul_kecil(label_cabang(c), false), false, false);
      auto* f = cabang_field("Harga Beli", "hpp", c);
      // The number beside a label tells `perbarui_caption` what to write: -1 is the purchase price
      // with unit 1, -2 the stock heading, and 0 to 3 the name of that unit.
      caption_satuan_.push_back({caption_of(*f), -1});
      sempit->pack_start(*f, false, false);
    }
  } else {
    auto* hpp = angka("Harga Beli", "hpp");
    caption_satuan_.push_back({caption_of(*hpp), -1});
    sempit->pack_start(*hpp, false, false);
  }
  auto* stok_judul = judul_kecil("STOK");
  caption_satuan_.push_back({stok_judul, -2});
  sempit->pack_start(*stok_judul, false, false);
  for (const auto& c : cabang) {
    sempit->pack_start(*judul_kecil(label_cabang(c), false), false, false);
    std::vector<std::pair<Gtk::Widget*, int>> isi = {{cabang_field(dual_stok ? "Stok Toko" : "Stok Barang", "toko", c), 1}};
    if (dual_stok) isi.push_back({cabang_field("Stok Gudang", "gudang", c), 1});
    sempit->pack_start(*baris_proporsi(isi, 8), false, false);
  }

  auto* lebar = kartu();
  lebar->pack_start(*judul_kecil("SATUAN  satuan1 = terkecil, satuan2,3,4 satuan besar, isi = nilai konversi dengan satuan1"),
                    false, false);
  // Three parallel arrays of pointers into the state, one place per unit, let one loop build the
  // four unit blocks. The fields write through these pointers, so they must point at members and
  // not at copies.
  std::string* nilai[4] = {&s.satuan, &s.satuan2, &s.satuan3, &s.satuan4};
  bool* baru[4] = {&s.satuan_baru, &s.satuan2_baru, &s.satuan3_baru, &s.satuan4_baru};
  bool* isi_teks[4] = {&s.isi_teks_satuan, &s.isi_teks_satuan2, &s.isi_teks_satuan3, &s.isi_teks_satuan4};
  std::vector<std::pair<Gtk::Widget*, int>> blok;
  IsianEntry* satuan_f[4] = {};
  IsianEntry* isi_f[4] = {};
  for (int u = 0; u < 4; ++u) {
    auto* b = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    satuan_f[u] = lookup("Satuan " + std::to_string(u + 1), &s.daftar().list_satuan, *nilai[u], *baru[u], *isi_teks[u], true);
    // Unit 1 uses the bare column name and the others add their number: "isi", "isi2", "isi3",
    // "isi4". The price columns follow the same pattern.
    isi_f[u] = angka("Isi", u == 0 ? "isi" : "isi" + std::to_string(u + 1));
    isi_f[u]->input().set_name("Isi " + std::to_string(u + 1));
    // Unit 1 is the smallest, the one the other units' contents are counted in, so its own content
    // is not for the user to change.
    if (u == 0) kunci(*isi_f[u]);
    b->pack_start(*satuan_f[u], false, false);
    b->pack_start(*isi_f[u], false, false);
    blok.push_back({b, 1});
  }
  lebar->pack_start(*baris_proporsi(blok, 8), false, false);
  enter_ke(f_subkategori_, &satuan_f[0]->input());
  enter_baris({satuan_f[1], satuan_f[2], satuan_f[3], isi_f[3]});
  enter_baris({isi_f[0], isi_f[1], isi_f[2], isi_f[3]});

  struct Level {
    const char* judul;
    const char* kolom;
    bool tampil;
    bool cabang;
  };
  // One entry per price level: heading, column stem, whether it is shown, and whether it has a row
  // for each branch. The last level has a single row whatever the branch setting says.
  const Level level[] = {{"PENJUALAN TOKO", "harga_toko", true, harga_jual_beda_cabang},
                         {"PENJUALAN PARTAI", "harga_partai", aktifkan_penjualan_partai, harga_jual_beda_cabang},
                         {"PENJUALAN CABANG", "harga_cabang", aktifkan_penjualan_cabang, harga_jual_beda_cabang},
                         {"PENJUALAN LAIN", "harga_lain", aktifkan_penjualan_lain, false}};
  for (const auto& lv : level) {
    if (!lv.tampil) continue;
    lebar->pack_start(*judul_kecil(std::string("HARGA JUAL \u25B8 ") + lv.judul), false, false);
    // Builds one row of four unit prices. With a branch the fields are bound to column and branch,
    // with null to the item's own column. For the level "harga_partai", unit 2 and branch "C1" the
    // column is "harga_partai2" and the widget's name "PENJUALAN PARTAI 2 C1".
    auto baris = [&](const Cabang* c) {
      std::vector<std::pair<Gtk::Widget*, int>> isi;
      for (int u = 0; u < 4; ++u) {
        const std::string kolom = std::string(lv.kolom) + (u == 0 ? "" : std::to_string(u + 1));
        IsianEntry* f = nullptr;
        if (c) f = cabang_field(lv.judul, kolom, *c);
        else f = angka(lv.judul, kolom);
        f->input().set_name(std::string(lv.judul) + " " + std::to_string(u + 1) + (c ? " " + c->kode : ""));
        caption_satuan_.push_back({caption_of(*f), u});
        isi.push_back({f, 1});
      }
      lebar->pack_start(*baris_proporsi(isi, 8), false, false);
    };
    if (lv.cabang) {
      for (const auto& c : cabang) {
        lebar->pack_start(*judul_kecil(label_cabang(c), false), false, false);
        baris(&c);
      }
    } else {
      baris(nullptr);
    }
  }
  auto* kotak = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  kotak->pack_start(*baris_proporsi({{sempit, 1}, {lebar, 3}}, 10), true, true);
  return *kotak;
}

Gtk::Widget& TambahBarang::bangun_samping() {
  auto* kolom = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  kolom->set_border_width(10);
  // Takes the flag as a pointer to member, so one helper serves all three switches. The inner
  // handler copies `self`, `sw` and `flag`, because it runs long after this helper is gone.
  auto saklar = [kolom](const std::string& caption, bool Barang::*flag, TambahBarang* self) {
    auto* k = kartu(4);
    k->pack_start(*judul_kecil(caption, false), false, false);
    auto* sw = Gtk::make_managed<Gtk::Switch>();
    sw->set_name(caption);
    sw->set_can_focus(false);
    sw->set_halign(Gtk::ALIGN_START);
    sw->property_active().signal_changed().connect([self, sw, flag] {
      if (!self->diam_) self->s_->barang.*flag = sw->get_active();
    });
    k->pack_start(*sw, false, false);
    kolom->pack_start(*k, false, false);
    return sw;
  };
  sw_nol_price_ = saklar("Kasir boleh edit harga", &Barang::nol_price, this);
  sw_nol_price_diskon_ = saklar("Kasir boleh edit diskon", &Barang::nol_price_diskon, this);
  // When every item is taxed there is no choice to offer; the pointer stays null and `refresh`
  // passes over it.
  if (!semua_barang_kena_pajak) sw_sudah_ppn_ = saklar("Barang kena pajak", &Barang::sudah_ppn, this);

  auto* foto = kartu(8);
  foto->pack_start(*judul_kecil("Foto Barang"), false, false);
  for (int slot : {1, 2}) {
    auto* sg = Gtk::make_managed<SlotGambar>(
        slot, [this, slot] { pilih_gambar(slot); }, [this, slot] { hapus_gambar(slot); });
    // Slots are counted from 1 in names and in the state, but from 0 in this array.
    slot_[static_cast<size_t>(slot - 1)] = sg;
    foto->pack_start(*sg, false, false);
  }
  kolom->pack_start(*foto, false, false);
  return *kolom;
}

// ---- "Advance" ------------------------------------------------------------------------------------

Gtk::Widget& TambahBarang::bangun_advance() {
  auto& s = *s_;
  auto* kolom = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  kolom->set_border_width(10);
  const bool level_lain = aktifkan_penjualan_partai || aktifkan_penjualan_cabang || aktifkan_penjualan_lain;
  // "Harga Toko" is needed only to tell this price from other levels; when none of them is in use
  // it is simply "Harga Jual".
  const std::string cap_toko = level_lain ? "Harga Toko" : "Harga Jual";

  // the unit matrix, one column per unit
  std::array<std::vector<IsianEntry*>, 8> baris;  // rows: name, isi, toko, partai, cabang, lain, barcode, nama
  std::vector<std::pair<Gtk::Widget*, int>> kolom_unit;
  // Holds units 2 to 4 only, hence the index `u - 1` below; unit 1 is shown here but not edited.
  std::string* nilai[3] = {&s.satuan2, &s.satuan3, &s.satuan4};
  bool* baru[3] = {&s.satuan2_baru, &s.satuan3_baru, &s.satuan4_baru};
  bool* isi_teks[3] = {&s.isi_teks_satuan2, &s.isi_teks_satuan3, &s.isi_teks_satuan4};
  for (int u = 0; u < 4; ++u) {
    const std::string n = u == 0 ? "" : std::to_string(u + 1);
    auto* k = kartu(4);
    // Puts the field into the current unit's card and into row `r` of the matrix. The calls must
    // therefore go from top to bottom, and a level left out by the settings leaves its row empty
    // for all units.
    auto tambah = [&](size_t r, IsianEntry* f) {
      baris[r].push_back(f);
      k->pack_start(*f, false, false);
    };
    if (u == 0) {
      auto* sat = Gtk::make_managed<IsianTeks>("Satuan 1");
      kunci(*sat);
      // Registered directly and not through `ikat`: `refresh` fills the field, and nothing is
      // written back from it. "@satuan" is no column but a mark by which `refresh` takes the
      // unit's own member.
      ikatan_.push_back({sat, "@satuan"});
      tambah(0, sat);
      auto* isi = Gtk::make_managed<IsianTeks>("Isi 1");
      kunci(*isi);
      ikatan_.push_back({isi, "isi"});
      tambah(1, isi);
    } else {
      tambah(0, lookup("Satuan " + n, &s.daftar().list_satuan, *nilai[u - 1], *baru[u - 1], *isi_teks[u - 1], true));
      tambah(1, angka("Isi Sat " + n, "isi" + n));
    }
    auto* toko = angka(cap_toko, "harga_toko" + n);
    if (u > 0) toko->input().set_name(cap_toko + " " + n);
    tambah(2, toko);
    if (aktifkan_penjualan_partai) tambah(3, angka("Harga Partai", "harga_partai" + n));
    if (aktifkan_penjualan_cabang) tambah(4, angka("Harga Cabang", "harga_cabang" + n));
    if (aktifkan_penjualan_lain) tambah(5, angka("Harga Lainnya", "harga_lain" + n));
    // The captions of these levels are the same for all units, so units 2 to 4 get a number in the
    // widget's name, as in "Harga Partai 2".
    for (size_t r = 3; r <= 5; ++r)
      if (!baris[r].empty() && u > 0) baris[r].back()->input().set_name(std::string(caption_of(*baris[r].back())->get_text()) + " " + n);
    if (u == 0) {
      auto* bc = Gtk::make_managed<IsianTeks>("Kode Barcode");
      bc->entry().set_editable(false);
      bc->entry().set_can_focus(false);
      ikatan_.push_back({bc, "kode_barcode"});
      tambah(6, bc);
      auto* nm = Gtk::make_managed<IsianTeks>("Nama (Optional)");
      kunci(*nm);
      nm->input().set_name("Nama (Optional) 1");
      ikatan_.push_back({nm, "nama"});
      tambah(7, nm);
    } else {
      tambah(6, teks("Kode Barcode " + n, "kode_barcode" + n));
      auto* nm = teks("Nama (Optional)", "nama" + n);
      nm->input().set_name("Nama (Optional) " + n);
      tambah(7, nm);
    }
    kolom_unit.push_back({k, 1});
  }
  kolom->pack_start(*baris_proporsi(kolom_unit, 10), false, false);

  // Enter walks a row from unit 2 (or 1) to unit 4, then the next shown row
  std::vector<IsianEntry*> urut;
  // Unit 1 is skipped in rows 0, 1, 6 and 7, where its fields are locked and cannot take the
  // focus. With no extra price levels this gives 3 + 3 + 4 + 3 + 3 = 16 fields, starting at
  // "Satuan 2"; empty rows add nothing.
  for (size_t r = 0; r < baris.size(); ++r)
    for (size_t u = 0; u < baris[r].size(); ++u)
      if (!((r == 0 || r == 1 || r == 6 || r == 7) && u == 0)) urut.push_back(baris[r][u]);

  auto* uk = lookup("Ukuran", &s.daftar().list_ukuran, s.ukuran, s.ukuran_baru, s.isi_teks_ukuran, false);
  auto* wr = lookup("Warna", &s.daftar().list_warna, s.warna, s.warna_baru, s.isi_teks_warna, false);
  auto* mk = lookup("Merk", &s.daftar().list_merk, s.merk, s.merk_baru, s.isi_teks_merk, false);
  auto* lk = lookup("Lokasi Rak", &s.daftar().list_lokasi, s.lokasi, s.lokasi_baru, s.isi_teks_lokasi, false);
  auto* smin = angka("Stok Minimum Toko", "stokmin");
  auto* smax = angka("Stok Maximum Toko", "stokmax");
  auto* gmin = angka("Stok Minimum Gudang", "stokmin_gudang");
  auto* gmax = angka("Stok Maximum Gudang", "stokmax_gudang");
  auto dua = [](Gtk::Widget* a, Gtk::Widget* b) {
    auto* k = kartu(4);
    k->pack_start(*a, false, false);
    k->pack_start(*b, false, false);
    return k;
  };
  kolom->pack_start(*baris_proporsi({{dua(uk, wr), 1}, {dua(mk, lk), 1}, {dua(smin, smax), 1}, {dua(gmin, gmax), 1}}, 10),
                    false, false);
  urut.push_back(uk);
  enter_baris(urut);
  // Enter crosses the four cards along their upper fields first, then along the lower ones.
  enter_baris({uk, mk, smin, gmin, wr, lk, smax, gmax});

  auto* rt = angka("Stok rusak di toko", "toko_rusak");
  auto* rg = angka("Stok rusak di gudang", "gudang_rusak");
  auto* ket = teks("Keterangan tambahan (jika perlu)", "ket");
  auto* ketf = teks("Keterangan tambahan (jika perlu)", "keterangan_foto");
  ketf->input().set_name("Keterangan foto");
  auto* spg = kartu(6);
  auto* spg_l = judul_kecil("Jika barang ini dijual maka SPG dapat bonus", false);
  spg_l->set_justify(Gtk::JUSTIFY_CENTER);
  spg_l->set_xalign(0.5);
  sw_komisi_spg_ = Gtk::make_managed<Gtk::Switch>();
  sw_komisi_spg_->set_name("Jika barang ini dijual maka SPG dapat bonus");
  sw_komisi_spg_->set_can_focus(false);
  sw_komisi_spg_->set_halign(Gtk::ALIGN_CENTER);
  sw_komisi_spg_->property_active().signal_changed().connect([this] {
    if (!diam_) s_->barang.komisi_spg = sw_komisi_spg_->get_active();
  });
  spg->pack_start(*spg_l, false, false);
  spg->pack_start(*sw_komisi_spg_, false, false);
  kolom->pack_start(*baris_proporsi({{dua(rt, rg), 1}, {dua(ket, ketf), 2}, {spg, 1}}, 10), false, false);
  // Starts with `gmax`, the end of the chain above, so that the two chains join.
  enter_baris({gmax, rt, ket, rg, ketf});

  f_tipe_diskon_ = Gtk::make_managed<IsianPilihan>("Tipe Diskon Member");
  f_tipe_diskon_->tambah("DISKON RUPIAH", "DISKON RUPIAH");
  f_tipe_diskon_->tambah("DISKON PERSEN", "DISKON PERSEN");
  // This choice is not in `ikatan_`, so it carries its own write to the state, and `refresh` sets
  // it by name.
  f_tipe_diskon_->signal_berubah().connect([this] {
    if (!diam_) s_->tipe_disc_member = f_tipe_diskon_->nilai();
  });
  auto* jdm = angka("Jumlah Diskon Member", "jum_diskon_member");
  auto* jks = angka("Jumlah Komisi Sales", "jum_komisi_sales");
  auto* k2 = kartu(4);
  k2->pack_start(*jks, false, false);
  // The empty card only fills the right half of the row, so that the other two keep a quarter
  // each.
  kolom->pack_start(*baris_proporsi({{dua(f_tipe_diskon_, jdm), 1}, {k2, 1}, {kartu(), 2}}, 10), false, false);
  enter_baris({jdm, jks});
  return *gulung(*kolom);
}

// ---- refresh --------------------------------------------------------------------------------------

void TambahBarang::perbarui_caption() {
  auto& s = *s_;
  const std::string* nama[4] = {&s.satuan, &s.satuan2, &s.satuan3, &s.satuan4};
  // With unit 1 "PCS" the price label reads "Harga Beli PCS" and the stock heading "STOK  @PCS /
  // Sat terkecil". It touches labels only, so it may run at each keystroke in a unit field.
  for (auto& [l, u] : caption_satuan_) {
    if (!l) continue;
    if (u == -1) l->set_text("Harga Beli " + s.satuan);
    else if (u == -2) l->set_markup(markup("STOK  @" + s.satuan + " / Sat terkecil", white(), 10, true));
    else l->set_text(*nama[u]);
  }
}

void TambahBarang::refresh() {
  auto& s = *s_;
  // Setting the fields fires the same signals as typing. While this is set the handlers ignore
  // them; otherwise a half-filled form would write back into the state. It is cleared at the very
  // end, so an early return added in between must clear it too.
  diam_ = true;
  for (auto& [f, kolom] : ikatan_) {
    const std::string v = kolom == "@satuan" ? s.satuan : s.t(kolom);
    // A text that is already right is left alone, which spares the cursor and selection of the
    // field in use.
    if (f->entry().get_text() != v) f->entry().set_text(v);
  }
  for (auto& l : lookup_) {
    if (*l.isi_teks) {
      l.field->set_nilai(*l.nilai);
      *l.isi_teks = false;
    }
    set_baru(l.field->entry(), *l.baru);
  }
  if (f_supplier_ && s.isi_teks_supplier) {
    // Codes are the values of the supplier list, so a supplier that has one is set by it; a new
    // supplier has no code yet and is set by name.
    f_supplier_->set_nilai(s.kode_supplier.empty() ? s.nama_supplier : s.kode_supplier);
    if (!s.supplier_baru) set_baru(f_supplier_->entry(), false);
    s.isi_teks_supplier = false;
  }
  const std::string kode = s.t("kode");
  for (auto& [f, kunci_] : cabang_) {
    const auto& [nama, cabang] = kunci_;
    const bool stok = nama == "toko" || nama == "gudang";
    // a branch's stock that could not be read shows no figure
    if (stok && !s.stok_awal.siap) {
      if (!f->teks().empty()) f->set_teks("");
      continue;
    }
    const double v = stok ? s.ambil_stok_cabang(nama, cabang, kode) : s.ambil_harga_per_cabang(nama, cabang, kode);
    // Numbers are compared, not texts, so another way of writing the same figure is kept. A text
    // that does not read as a number is left standing for the user to correct.
    if (const auto dibaca = f->nilai(); dibaca && *dibaca != v) f->set_nilai(v);
  }
  if (f_tipe_diskon_) f_tipe_diskon_->set_nilai(s.tipe_disc_member);
  if (sw_nol_price_) sw_nol_price_->set_active(s.barang.nol_price);
  if (sw_nol_price_diskon_) sw_nol_price_diskon_->set_active(s.barang.nol_price_diskon);
  if (sw_sudah_ppn_) sw_sudah_ppn_->set_active(s.barang.sudah_ppn);
  if (sw_komisi_spg_) sw_komisi_spg_->set_active(s.barang.komisi_spg);
  // The code can be typed for a new item only; an existing one keeps the code it is stored under.
  if (f_kode_) f_kode_->entry().set_sensitive(s.data_baru);
  // stock kept per size and colour is edited on its own tab
  for (auto* f : {f_toko_, f_gudang_}) {
    if (!f) continue;
    f->entry().set_editable(!s.tabs.uw.aktif);
    if (s.tabs.uw.aktif)
      f->entry().set_icon_from_icon_name("action-unavailable-symbolic", Gtk::ENTRY_ICON_SECONDARY);
    else
      f->entry().unset_icon(Gtk::ENTRY_ICON_SECONDARY);
  }
  perbarui_caption();
  const std::string base = alamat_image_host();
  const std::string db = db_name.empty() ? "toko_1_3" : db_name;
  for (int slot : {1, 2}) {
    auto* sg = slot_[static_cast<size_t>(slot - 1)];
    if (!sg) continue;
    // A slot marked for removal shows no stored picture, although the record still names it until
    // the save.
    const std::string tersimpan = s.baru_slot(slot) == kGambarHapus ? "" : s.tersimpan_slot(slot);
    // Runs for both slots at every `refresh`, so a load may be started while an earlier one is
    // still under way; the slot's own numbering sorts that out. Without a host address the stored
    // picture is not asked for.
    sg->tampilkan(s.file_slot(slot),
                  tersimpan.empty() || base.empty() ? "" : url_gambar(base, db, tersimpan, sekarang_ms()));
  }
  diam_ = false;
}

// ---- loading and saving ---------------------------------------------------------------------------

void TambahBarang::muat_selesai(const std::string& gagal) {
  // Also the end of starting another item after a save. The fields are filled before
  // `isian_dimuat`, so that the loaded values, and not the blank form, are what later changes are
  // measured against.
  dimuat_ = true;
  refresh();
  isian_dimuat();
  // Comes before the message about the automatic code because it weighs more: with the stock
  // unread the item cannot be saved at all, while a code can be typed by hand.
  if (!s_->stok_awal.siap && !s_->stok_awal.pesan.empty()) {
    keluarkanpesan(*this, "Error", "Stok barang tidak dapat dibaca: " + s_->stok_awal.pesan +
                                       "\r\nBarang ini tidak dapat disimpan sampai editor dibuka lagi.");
    return;
  }
  if (!gagal.empty()) {
    keluarkanpesan(*this, "Error", "Kode barang otomatis tidak diterima: " + gagal + "\r\nIsi Kode Barang sendiri.",
                   lifetime().guard([this] {
                     if (f_kode_) f_kode_->entry().grab_focus();
                   }));
    return;
  }
  if (s_->index_tab == 0) fokus_awal();
}

void TambahBarang::fokus_awal() {
  // With automatic codes the name is the first thing to type, otherwise the code, and that for a
  // new item only; an existing item then gets no focus. Not selecting the text keeps a stray key
  // from replacing it.
  if (kode_barang_otomatis && f_nama_) f_nama_->entry().grab_focus_without_selecting();
  else if (s_->data_baru && f_kode_) f_kode_->entry().grab_focus_without_selecting();
}

// The argument is true only for a new item that has not been saved yet.
void TambahBarang::keluar_form() { close(s_->data_baru && !s_->sudah_disimpan); }

std::string TambahBarang::sidik_lain() const {
  // the rows of the price, size and serial tabs and the pictures live in the state, not in fields
  const auto& s = *s_;
  const auto& t = s.tabs;
  std::string out;
  // Five digits for the tabs, then four texts, each closed by a separator. With only the tier
  // prices changed and no pictures the result is "00100" and four separators. The separator keeps
  // a name in one picture place from looking the same as that name in the next.
  for (bool b : {t.grup.grup_diubah, t.grup.harga_diubah, t.tingkat.diubah, t.uw.diubah, t.sn.diubah})
    out += b ? '1' : '0';
  for (const std::string* g : {&s.file_gambar, &s.file_gambar2, &s.gambar_baru, &s.gambar2_baru})
    out += *g + '\x1f';
  return out;
}

// Checks what can be checked here first, then asks the server, then goes on in `simpan_lanjut`.
// Every check ends with a message and leaves the form as typed.
void TambahBarang::simpan() {
  auto& s = *s_;
  // Enter and the save button can both come while an answer is awaited; a second save started then
  // would send the item twice.
  if (s.sedang_menyimpan) return;
  // a field of any tab whose typed text was refused: the item would keep another value than shown
  if (const std::string salah = isian_ditolak(*this); !salah.empty()) {
    keluarkanpesan(*this, "Error", salah);
    return;
  }
  if (auto cek = cek_serial_number(s)) {
    keluarkanpesan(*this, cek->judul, cek->pesan);
    // Opens the tab the failed check belongs to, so the user sees the rows the message is about.
    pilih_tab(cek->tab);
    return;
  }
  if (const std::string salah = s.periksa_simpan(); !salah.empty()) {
    keluarkanpesan(*this, "Error", salah);
    return;
  }
  // Set before the first request goes out. Every way a save can end has to clear it, together with
  // the loading state, or the test at the top would turn down all later saves.
  s.sedang_menyimpan = true;
  notifier().set_isloading(true);
  s.cek_grup_baru(lifetime().guard([this](const std::string& tolak) {
    if (!tolak.empty()) {
      s_->sedang_menyimpan = false;
      notifier().set_isloading(false);
      keluarkanpesan(*this, "Error", tolak);
      return;
    }
    simpan_lanjut();
  }));
}

void TambahBarang::simpan_lanjut() {
  auto& s = *s_;
  // A supplier that needs no new code skips the extra request, and the batch is sent at once.
  if (!s.perlu_kode_supplier()) {
    simpan_kirim();
    return;
  }
  minta_kode_baru("supplier", notifier(), lifetime(), s.sender(), [this](const std::string& kode) {
    if (kode.empty()) {
      s_->sedang_menyimpan = false;
      notifier().set_isloading(false);
      keluarkanpesan(*this, "Error", "Kode supplier baru tidak diterima; barang belum disimpan");
      return;
    }
    // The code must be in the state before `simpan_kirim`, which builds the batch from it. An
    // empty code was refused above, so no item is sent with a new supplier lacking one.
    s_->kode_supplier = kode;
    notifier().set_isloading(true);
    simpan_kirim();
  });
}

void TambahBarang::simpan_kirim() {
  auto& s = *s_;
  // Shared with the handler of the answer, because `simpan_selesai` still needs the batch: its
  // checks to explain a refusal, its contents to update the state after success.
  auto batch = std::make_shared<BatchSimpan>(s.simpandata());
  s.sender()(batch->teks(), true, lifetime().guard([this, batch](const Reply& reply) {
    s_->catat_jawaban(reply);
    simpan_selesai(reply, batch);
  }));
}

// The common end of a refused save: the guard is released, the loading state ends and the reason
// is shown, after which the user can save again.
void TambahBarang::tolak_selesai(const std::string& pesan) {
  s_->sedang_menyimpan = false;
  notifier().set_isloading(false);
  keluarkanpesan(*this, "Error", pesan);
}

void TambahBarang::simpan_selesai(const Reply& reply, std::shared_ptr<BatchSimpan> batch) {
  auto& s = *s_;
  if (!reply.ok) {
    // a check of the batch stopped it: read again which, and say so in the user's words; a serial
    // sold or moved meanwhile first, since it also moved the stock the other checks compare
    auto cek = s.tabs.sn.pemeriksaan(s.barang.kode);
    // Copied rather than moved, as the batch is still shared; the lists from the tabs below are
    // temporaries and can be moved from.
    for (auto& p : batch->pemeriksaan) cek.push_back(p);
    for (auto& p : s.tabs.uw.pemeriksaan(s.barang.kode, s.konteks.web)) cek.push_back(std::move(p));
    for (auto& p : s.tabs.grup.pemeriksaan(s.barang.kode)) cek.push_back(std::move(p));
    sidik::jelaskan_gagal(s.sender(), reply, std::move(cek), lifetime().guard([this, batch](const std::string& pesan) {
      // A save that did not change stock needs no second reading. Until `tolak_selesai` runs the
      // save still counts as under way, so nothing can be saved during the reading.
      if (!batch->ubah_stok) return tolak_selesai(pesan);
      // stock typed over the stored one was refused, maybe because a document moved it: the form
      // shows the stock as stored now, and the next save compares with that
      s_->baca_stok_tersimpan(lifetime().guard([this, pesan](std::optional<std::string> berubah) {
        pilih_tab(s_->index_tab);  // every tab again, the size and colour rows as read
        // Three outcomes: no value means the stock could not be read, an empty text that there is
        // nothing to add to the message, and any other text is the stock as it is stored now.
        if (!berubah)
          return tolak_selesai(pesan + "\r\nStok yang tersimpan tidak bisa dibaca: tutup form lalu buka lagi");
        if (berubah->empty()) return tolak_selesai(pesan);
        tolak_selesai(pesan + "\r\nStok yang tersimpan sekarang: " + *berubah +
                      ". Itulah yang kini tampil: periksa lagi stoknya, ketik lalu simpan");
      }));
    }));
    return;
  }
  s.sedang_menyimpan = false;
  notifier().set_isloading(false);
  // the host drops a removed picture once the item no longer names it
  const std::string kode_host = s.kode_lama;
  // Done only after the item is saved, so a refused save loses no picture. The file type is taken
  // from the stored name: "00000012_2.JPG" gives "JPG". The answer is ignored, since the item is
  // already saved without the picture.
  for (const auto& [slot, nama] : s.gambar_dihapus_sesudah_simpan())
    hapusImage(kode_host, slot, getFileExtension(nama), [](const HasilGambar&) {});
  // gambar_dihapus_sesudah_simpan reads the record as loaded: take it before the record changes
  s.terapkan_sesudah_ok(*batch);
  isian_tersimpan();
  const bool baru = s.data_baru;
  dialog_sukses(baru, [this] {
    if (s_->index_tab == 0) {
      if (kode_barang_otomatis && f_nama_) f_nama_->entry().grab_focus();
      else if (f_kode_) f_kode_->entry().grab_focus();
    }
    // The next item's answer comes through `muat_selesai`, just like the first load; the `refresh`
    // after it does not wait for that answer.
    s_->mulai_item_baru(lifetime().guard([this](const std::string& gagal) { muat_selesai(gagal); }));
    refresh();
  });
}

// ---- pictures -------------------------------------------------------------------------------------

void TambahBarang::pilih_gambar(int slot) {
  // A picture is stored under the item's code: without one, every new item's picture would be
  // the same file.
  if (s_->t("kode").find_first_not_of(" \t") == std::string::npos) {
    keluarkanpesan(*this, "Error", "Isi dulu Kode Barang: gambar disimpan dengan nama kode barang",
                   lifetime().guard([this] {
                     if (f_kode_) f_kode_->entry().grab_focus();
                   }));
    return;
  }
  auto selector = plugin_registry().get<vr::plugins::FileSelector>(vr::plugins::kFileSelectorName);
  // Without the file selector there is nothing to open, and the click has no effect.
  if (!selector) return;
  vr::plugins::OpenFileOptions opsi;
  opsi.title = "Pilih gambar";
  opsi.type_groups = {{"Gambar", ekstensi_gambar()}};
  auto hidup = lifetime().guard([this, slot](std::optional<std::string> path) {
    // No path means that the user cancelled; the slot keeps what it had.
    if (!path) return;
    if (const std::string salah = periksa_file_gambar(*path); !salah.empty()) {
      keluarkanpesan(*this, "Error", salah);
      return;
    }
    // The picked file is put in the state before the upload, so the slot shows it at once from the
    // disk, without waiting for the host.
    s_->file_slot(slot) = *path;
    refresh();
    uploadImage(*path, slot, s_->t("kode"), lifetime().guard([this, slot, path = *path](const HasilGambar& h) {
      if (!h.ok) {
        keluarkanpesan(*this, "Error", "Gambar gagal dikirim. " + h.pesan());
        return;
      }
      // The item takes the picture's name only after the host has accepted it; set earlier, a save
      // could name a picture the host does not have.
      s_->baru_slot(slot) = nama_gambar(s_->t("kode"), slot, path);
    }));
  });
  selector->open_file(opsi, [hidup](std::optional<std::string> path) mutable { hidup(std::move(path)); });
}

void TambahBarang::hapus_gambar(int slot) {
  auto& s = *s_;
  // A picked file goes before the stored picture, and one click deals with one of them: the stored
  // picture is marked for removal only when no picked file covers it.
  if (!s.file_slot(slot).empty()) s.hapus_gambar_dipilih(slot);
  else s.hapus_gambar_tersimpan(slot);
  refresh();
}
