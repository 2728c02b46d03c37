/*
 * Shows the item master as a list with its search, filter and settings dialogs, on top of the
 * shared list frame BingkaiDaftar. The data lives in a DataBarangChangeNotifier: the screen and
 * its dialogs write page, search text, filters and branch there, and a load started afterwards
 * reads them. Results come back through the notifier's grid source and the state and total texts
 * the frame asks for. Items changed in place need the grid rows rebuilt and the source notified,
 * since a row is matched to its item by index alone. The settings dialog works on a copy of the
 * switches and writes it only on request.
 */
#include "screens/databarang/data_barang_view.h"

#include <gtkmm.h>

#include <algorithm>

#include "global/config.h"
#include "global/form/isian_view.h"
#include "global/gaya_view.h"
#include "global/global.h"
#include "global/keluarkanpesan_view.h"
#include "global/login_values.h"
#include "global/pilih_outlet.h"
#include "global/responsive.h"
#include "global/shared_controls_view.h"
#include "screens/databarang/cari_barang_view.h"
#include "screens/databarang/data_barang_ops.h"
#include "screens/databarang/tambah_barang_view.h"
#include "screens/datamaster/ModalRoute/panel_cari_view.h"

namespace {

// Only a space starts a new word: "TOKO PUSAT" becomes "Toko Pusat", but "A-B" becomes "A-b". The
// cast to unsigned char is needed because toupper and tolower are undefined for negative values,
// which a plain char can hold for bytes outside ASCII.
std::string title_case(const std::string& s) {
  std::string out = s;
  bool awal = true;
  for (char& c : out) {
    c = awal ? char(std::toupper(static_cast<unsigned char>(c))) : char(std::tolower(static_cast<unsigned char>(c)));
    awal = c == ' ';
  }
  return out;
}

// Runs on every refresh, so it takes the active class away as well as adding it; adding a class
// that is already there changes nothing.
void warnai_pill(Gtk::Button& b, bool aktif) {
  auto style = b.get_style_context();
  style->add_class("pil-jenis");
  if (aktif) style->add_class("aktif");
  else style->remove_class("aktif");
}

// A text field with suggestions taken from `saran` as the user types (those containing the text,
// case ignored; none for an empty text).
Gtk::Entry* isian_saran(const std::string& nama, const std::string& awal,
                        std::function<std::vector<std::string>()> saran) {
  auto* e = Gtk::make_managed<Gtk::Entry>();
  e->set_name(nama);
  e->set_placeholder_text(nama);
  // Set before the changed handler is connected, so the starting text brings up no suggestions.
  e->set_text(awal);
  struct Kolom : Gtk::TreeModelColumnRecord {
    Gtk::TreeModelColumn<Glib::ustring> teks;
    Kolom() { add(teks); }
  };
  // One column record serves every such field. Being static, it outlives this function and can be
  // used in the handler below without a capture.
  static Kolom kolom;
  auto model = Gtk::ListStore::create(kolom);
  auto completion = Gtk::EntryCompletion::create();
  completion->set_model(model);
  completion->set_text_column(kolom.teks);
  completion->set_minimum_key_length(1);
  // GTK's own matching accepts only entries that begin with the typed text. The handler below
  // already fills the model with just the matching entries, so every row in it is accepted.
  completion->set_match_func([](const Glib::ustring&, const Gtk::TreeModel::const_iterator&) { return true; });
  e->set_completion(completion);
  klik_lewat_saran(*e);
  // `saran` is asked again on each change, so lists that arrive after the dialog has opened, and
  // suggestions that depend on another field, are up to date. The model is emptied first, which is
  // why an emptied field offers nothing.
  e->signal_changed().connect([e, model, saran] {
    model->clear();
    const std::string t = e->get_text().lowercase();
    if (t.empty()) return;
    for (const auto& s : saran())
      if (Glib::ustring(s).lowercase().find(t) != Glib::ustring::npos) (*model->append())[kolom.teks] = s;
  });
  return e;
}

}  // namespace

// The list's search field and the search dialog share this one buffer, so text typed in either
// shows in the other. It is made on the first call, not at program start, and lasts until the
// program ends, so the text outlives the list.
Glib::RefPtr<Gtk::EntryBuffer> keycariController_barang() {
  static Glib::RefPtr<Gtk::EntryBuffer> b = Gtk::EntryBuffer::create();
  return b;
}

// ---- the list --------------------------------------------------------------------------------

namespace {

// The frame's settings of the item list; the settings dialog is opened by the list itself.
SetelanDaftar setelan_barang() {
  // The rights are handed over as pointers, so they can be read when needed rather than frozen
  // here. The delete rules are chosen by mode_web() at the moment the list is made.
  SetelanDaftar s;
  s.jenis = s.kata = s.tabel = "barang";
  s.kata_kapital = false;
  s.judul = "Master Barang";
  s.tombol_print = "Print Laporan Stok";
  s.judul_laporan = "Laporan Stok Barang";
  s.lengkap = true;
  s.tombol_huruf_kecil = true;
  s.hak_baru = &insert_f_master_barang_qty;
  s.hak_edit = &edit_f_master_barang_qty;
  s.hak_hapus = &hapus_f_master_barang_qty;
  // an item goes with the rows that are its alone, never while stock or a document names it
  s.aturan_hapus = &daftar_master::aturan_barang(mode_web());
  s.keycariController = keycariController_barang();
  return s;
}

}  // namespace

// The notifier's options start the first load while the notifier is being constructed, before any
// button exists. mulai() comes last, when the settings callback and the strip with the two kinds
// are in place.
DataBarang::DataBarang(const std::string& jenis, DataBarangChangeNotifier::Sender sender)
    : BingkaiDaftar(setelan_barang()),
      jenis_data(jenis),
      databarangChangeNotifier(std::make_shared<DataBarangChangeNotifier>(
          "", "", std::vector<BarangInputed>{}, kode_cabang, "semua", jenis, "masterbarang",
          DataBarangOpsi{"", true}, std::move(sender))) {
  set_name("data_barang");
  // Set here and not in setelan_barang(), because the callback needs this list.
  setelan_.buka_setup = [this](Gtk::Widget&) { buka_setup(); };
  struct Pill {
    Gtk::Button* b;
    const char* teks;
    const char* jenis;
  };
  for (const Pill& p : {Pill{&pill_barang_, "Barang", "BARANG"}, Pill{&pill_paket_, "Paket Barang", "PAKET"}}) {
    auto* l = Gtk::make_managed<Gtk::Label>(p.teks);
    l->set_angle(90);
    p.b->add(*l);
    p.b->set_name(p.teks);
    p.b->set_size_request(34, 130);
    // Without focus of its own, a clicked pill leaves the keyboard focus where it was.
    p.b->set_can_focus(false);
    // The kind is copied into the handler, since the Pill entries are gone once the loop ends.
    p.b->signal_clicked().connect([this, j = std::string(p.jenis)] { pilih_jenis(j); });
    strip_.pack_start(*p.b, false, false, 4);
  }
  strip_.set_margin_start(4);
  strip_.set_margin_top(8);
  mulai();
}

DataBarang::~DataBarang() = default;

// Outlets exist only in web mode. Elsewhere nothing is added and outlet_button_ is not set here,
// so other code must not count on it.
void DataBarang::tombol_kanan(Gtk::Box& toolbar) {
  if (!mode_web()) return;
  outlet_.set_name("outlet");
  toolbar.pack_start(*themedIcon(0xE55F, 16), false, false);
  toolbar.pack_start(outlet_, false, false);
  outlet_button_ = tombol(0xE5C5, "Ganti Lokasi Outlet", [this] {
    // Built anew on each click, so it lists the branches as they are loaded at that moment.
    auto* menu = Gtk::make_managed<Gtk::Menu>();
    auto entri = [&](const std::string& teks, const std::string& kode) {
      auto* item = Gtk::make_managed<Gtk::MenuItem>(teks);
      item->signal_activate().connect([this, kode] { pilih_outlet_menu(kode); });
      menu->append(*item);
    };
    entri("SEMUA OUTLET", "SEMUA");
    // A branch named "Pusat" with code "01" shows as "Pusat || 01" with the address on a second
    // line; where name and code are equal the code is not repeated.
    for (const auto& c : notifier().list_cabang)
      entri(c.nama + (c.nama != c.kode ? " || " + c.kode : "") + "\n" + c.alamat, c.kode);
    menu->append(*Gtk::make_managed<Gtk::SeparatorMenuItem>());
    menu->show_all();
    menu->popup_at_widget(outlet_button_, Gdk::GRAVITY_SOUTH_WEST, Gdk::GRAVITY_NORTH_WEST, nullptr);
  });
  toolbar.pack_start(*outlet_button_, false, false);
}

void DataBarang::saat_refresh() {
  const auto& n = notifier();
  // the stock columns of no outlet read nothing: the list says so where its outlet shows
  if (mode_web()) outlet_.set_text(outlet_belum_dipilih(true, kode_cabang) ? kOutletBelumDipilih : title_case(kode_cabang));
  // The pills are coloured from the notifier's kind, not from the click, so they stay right
  // however the kind was changed.
  warnai_pill(pill_barang_, n.jenisbarang == "BARANG");
  warnai_pill(pill_paket_, n.jenisbarang == "PAKET");
}

KeadaanDaftar DataBarang::keadaan() const {
  const auto& n = *databarangChangeNotifier;
  // lepas_cari() clears the same fields this tests, the three filters and the search text; a
  // further filter has to be added in both places.
  const bool filter = !n.filter_kategori.empty() || !n.filter_golongan.empty() || !n.filter_supplier.empty();
  KeadaanDaftar k = keadaan_mesin(n, (!n.keycari.empty() || filter) && !n.isLoading());
  // the page shows before its count: the total area and the result line say it is counting, or
  // why the count failed
  k.menghitung = n.menghitung() && !n.isLoading();
  k.pesan_hitung = n.pesan_hitung;
  return k;
}

// The item count covers every match, while the sums cover the page shown, so the figures do not
// belong to the same set of items. Web mode leaves the stock sum out.
std::string DataBarang::teks_total() const {
  const auto& n = *databarangChangeNotifier;
  if (!n.total_siap()) return "";  // never the previous load's figures beside this page
  std::string total = "Total Barang : " + double_to_string_formatted(double(n.recordsTotal));
  if (!mode_web()) total += ",total stok : " + double_to_string_formatted(n.jumlah_stok);
  return total + " ,saldo di barang: " + double_to_string_formatted(n.jumlah_saldo);
}

// The width has to be stored first, because the notifier rebuilds its columns from columnWidths.
void DataBarang::simpan_lebar(const std::string& kolom, int lebar) {
  notifier().columnWidths[kolom] = lebar;
  notifier().kirimnotif_resize();
}

// Back to page 1, since the old page may no longer exist: 100 items at 10 rows have a page 10, at
// 50 rows only two pages. No load starts here.
void DataBarang::ganti_per_halaman(int baris) {
  notifier().halaman = 1;
  notifier().per_halaman = baris;
}

// A new search can have fewer pages than the current one, so it starts at page 1. This only stores
// the values; the load is started elsewhere.
void DataBarang::set_cari(const std::string& teks) {
  notifier().halaman = 1;
  notifier().keycari = teks;
}

// Leaves the page, the kind of item and the field searched by (keycari_by) as they are.
void DataBarang::lepas_cari() {
  auto& n = notifier();
  n.keycari.clear();
  n.filter_kategori.clear();
  n.filter_golongan.clear();
  n.filter_supplier.clear();
}

// The recount is only started here; `selesai` runs at once, without waiting for the new figures.
void DataBarang::segarkan_setelah_hapus(std::function<void()> selesai) {
  // the rows stay; the count and the page's stock sums come again
  notifier().hitung_ulang_total();
  selesai();
}

void DataBarang::ekspor() { export_barang::jalankan(notifier()); }

// Null while there is no grid source. The pointer leads into that source and is valid only as long
// as it lives.
const std::vector<BarisGrid>* DataBarang::baris() const {
  const auto& src = databarangChangeNotifier->barangDataSource();
  return src ? &src->rows() : nullptr;
}

// Null under the same condition as baris(). A connection made through it belongs to this one
// source object and does not carry over to another.
sigc::signal<void()>* DataBarang::sinyal_sumber() {
  const auto& src = databarangChangeNotifier->barangDataSource();
  return src ? &src->signal_changed() : nullptr;
}

// Items leave the shared list in place, so the rows must be rebuilt at once. With B deleted from
// A, B, C, stale rows would still show B second while index 1 already means C, and the editor
// would open the wrong item.
void DataBarang::buang_record(const std::vector<std::string>& kode) {
  auto& list = *notifier().list_barang;
  std::erase_if(list, [&](const Barang& b) { return std::find(kode.begin(), kode.end(), b.kode) != kode.end(); });
  if (const auto& src = notifier().barangDataSource()) {
    src->update_datagridrow(list);
    src->notifyListeners();
  }
}

// The kind is set before the reload, which has to ask for the new one. Clicking the pill that is
// already active reloads the list too.
void DataBarang::pilih_jenis(const std::string& jenis) {
  notifier().set_jenisbarang(jenis);
  reload_all();
}

// A negative index means a new record. The package editor gets the shared list and the index, the
// item editor a copy of the record, or an empty one. An item index past the end, as after the list
// has shrunk, opens nothing, and `selesai` is then not called.
void DataBarang::buka_editor(int index, std::function<void()> selesai) {
  const bool baru = index < 0;
  Modal<bool>* editor = nullptr;
  if (notifier().jenisbarang == "PAKET") {
    editor = new TambahBarangPaket(*this, notifier().list_barang, baru, index);
  } else {
    const auto& list = *notifier().list_barang;
    if (!baru && index >= static_cast<int>(list.size())) return;
    editor = new TambahBarang(*this, baru, databarangChangeNotifier, baru ? Barang{} : list[static_cast<size_t>(index)],
                              index);
  }
  // The editor's result is ignored: the rows are rebuilt after a cancel as well, because
  // rebuilding from an unchanged list does no harm.
  editor->open(lifetime_.guard([this, selesai](bool) {
    // the editor changed the items in place or put a new one at the head
    if (const auto& src = notifier().barangDataSource()) {
      src->update_datagridrow(*notifier().list_barang);
      src->notifyListeners();
    }
    selesai();  // the frame asks for the lookup lists again: the recount brings them
    notifier().hitung_ulang_total();  // a new item counts at once
  }));
}

// The dialog stores the search itself and passes its outcome straight to `selesai`: true when a
// search was entered, false when it was cancelled.
void DataBarang::buka_dialog_cari(std::function<void(bool)> selesai) {
  (new DialogCariBarang(*this, notifier(), keycariController_barang()))->open(std::move(selesai));
}

// `diterapkan` runs only when the dialog was confirmed; a cancel starts no load.
void DataBarang::buka_dialog_filter(std::function<void()> diterapkan) {
  (new DialogFilterBarang(*this, notifier()))->open([diterapkan](bool ok) {
    if (ok) diterapkan();
  });
}

void DataBarang::buka_setup() {
  (new SetupBarang(*this))->open(lifetime_.guard([this](bool) {
    notifier().notifyListeners();  // the warehouse column follows dual_stok
  }));
}

// The load below does not wait for pilih_outlet() to answer; an error from it is shown when it
// arrives.
void DataBarang::pilih_outlet_menu(const std::string& kode) {
  pilih_outlet(kode, lifetime_.guard([this](const std::string& error) {
    if (!error.empty()) keluarkanpesan(*this, "Error", error);
  }));
  // A code containing a line break goes no further: the notifier keeps its branch and nothing is
  // loaded.
  if (kode.find_first_of("\r\n") != std::string::npos) return;
  // Set before bukadata(), whose request is built for this branch.
  notifier().kode_cabang = kode;
  notifier().bukadata(-1);
}

// ---- search, filter, settings -------------------------------------------------------------------

DialogCariBarang::DialogCariBarang(Gtk::Widget& context, DataBarangChangeNotifier& notifier,
                                   Glib::RefPtr<Gtk::EntryBuffer> buffer)
    : ModalDialogRoute(context), notifier_(notifier), buffer_(std::move(buffer)) {
  set_title("Cari");
  const double pad = defaultPadding(context);
  auto* panel = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  panel->set_border_width(guint(pad));
  auto* baris = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  baris->pack_start(*Gtk::make_managed<Gtk::Label>("Cari Berdasarkan : "), false, false);
  auto* pilihan = Gtk::make_managed<Gtk::ComboBoxText>();
  pilihan->set_name("cari-berdasarkan");
  // The ids are the values keycari_by takes and the captions only their display, so a caption can
  // be reworded without touching the search.
  for (auto [caption, key] : {std::pair{"Kode Barang", "kode"}, {"Kode Barcode", "kode_barcode"},
                              {"Nama Barang", "nama"}, {"Nama Supplier", "supplier"}})
    pilihan->append(key, caption);
  const std::string& k = notifier_.keycari_by;
  // Any value other than the three named ones shows as supplier. Chosen before the handler is
  // connected, so merely opening the dialog does not write keycari_by.
  pilihan->set_active_id(k == "kode" || k == "kode_barcode" || k == "nama" ? k : "supplier");
  pilihan->signal_changed().connect([this, pilihan] { notifier_.keycari_by = pilihan->get_active_id(); });
  baris->pack_start(*pilihan, false, false);
  panel->pack_start(*baris, false, false);
  auto* label = Gtk::make_managed<Gtk::Label>("Nama Barang");
  label->set_xalign(0);
  panel->pack_start(*label, false, false);
  // Works on the buffer passed in, so the previous search text is already there. Enter and the
  // button both end in cari().
  auto* entry = Gtk::make_managed<Gtk::Entry>(buffer_);
  entry->set_name("keycari");
  entry->signal_activate().connect([this] { cari(); });
  panel->pack_start(*entry, false, false);
  panel->pack_start(*tombol_panel("Cari", [this] { cari(); }, [this] { close(false); }), false, false);
  add(*panel);
  letakkan_panel(*this, pad);
  set_focus(*entry);
}

// close(true) reports to whoever opened the dialog and may start a load, so page and search text
// have to be set before it.
void DialogCariBarang::cari() {
  notifier_.halaman = 1;
  notifier_.keycari = buffer_->get_text();
  close(true);
}

DialogFilterBarang::DialogFilterBarang(Gtk::Widget& context, DataBarangChangeNotifier& notifier)
    : ModalDialogRoute(context), notifier_(notifier) {
  set_title("Filter");
  const double pad = defaultPadding(context);
  auto* panel = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  panel->set_border_width(guint(pad));
  auto* kategori = isian_saran("Filter Kategori", notifier_.filter_kategori, [this] { return notifier_.list_kategori; });
  // Offers the groups of the category now in the filter, compared whole and without regard to
  // case: "minuman" finds those of "MINUMAN", "minum" finds none.
  auto* golongan = isian_saran("Filter Golongan", notifier_.filter_golongan, [this] {
    std::vector<std::string> out;
    const Glib::ustring k = Glib::ustring(notifier_.filter_kategori).lowercase();
    for (const auto& g : notifier_.list_golongan)
      if (Glib::ustring(g.kategori).lowercase() == k) out.push_back(g.kode);
    return out;
  });
  // Suggests names, not codes, so filter_supplier holds a supplier's name.
  auto* supplier = isian_saran("Filter Supplier", notifier_.filter_supplier, [this] {
    std::vector<std::string> out;
    for (const auto& s : notifier_.list_supplier) out.push_back(s.nama);
    return out;
  });
  // Stored with every keystroke, so the group suggestions follow the category while it is being
  // typed.
  kategori->signal_changed().connect([this, kategori] { notifier_.filter_kategori = kategori->get_text(); });
  // Connected ahead of GTK's default handler (the final false), and returning true keeps that
  // handler from running, so the text is set only here. set_text() stores the category through the
  // changed handler; the group is then emptied, as it was chosen under the previous category.
  kategori->get_completion()->signal_match_selected().connect(
      [this, kategori, golongan](const Gtk::TreeModel::iterator& it) {
        Glib::ustring v;
        it->get_value(0, v);
        kategori->set_text(v);
        notifier_.filter_golongan.clear();
        golongan->set_text("");
        return true;
      },
      false);
  golongan->signal_changed().connect([this, golongan] { notifier_.filter_golongan = golongan->get_text(); });
  supplier->signal_changed().connect([this, supplier] { notifier_.filter_supplier = supplier->get_text(); });
  for (auto* e : {kategori, golongan, supplier}) panel->pack_start(*e, false, false);
  auto* lokasi = Gtk::make_managed<Gtk::Entry>();  // the item query has no location filter
  lokasi->set_placeholder_text("Lokasi Barang");
  lokasi->set_sensitive(false);
  panel->pack_start(*lokasi, false, false);
  panel->pack_start(*tombol_panel("Filter",
                                  [this] {
                                    // The filters are in the notifier already, so confirming only
                                    // goes back to page 1, where a narrower list is sure to begin.
                                    notifier_.halaman = 1;
                                    close(true);
                                  },
                                  [this] { close(false); }),
                    false, false);
  add(*panel);
  letakkan_panel(*this, pad);
}

SetupBarang::SetupBarang(Gtk::Widget& context) : ModalDialogRoute(context) {
  set_title("Setup Barang");
  // One copy shared by the switches and the save button. Flipping a switch changes only this copy,
  // so closing without saving leaves the running settings alone.
  auto pilihan = std::make_shared<setup_barang::Pilihan>(setup_barang::sekarang());
  auto* panel = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 5);
  panel->set_border_width(10);
  panel->set_size_request(380, -1);
  auto* atas = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* tutup = Gtk::make_managed<Gtk::Button>();
  tutup->add(*themedIcon(0xE5CD, 16));
  tutup->set_name("tutup");
  tutup->set_can_focus(false);
  tutup->set_relief(Gtk::RELIEF_NONE);
  tutup->signal_clicked().connect([this] { close(true); });
  atas->pack_start(*tutup, false, false);
  atas->pack_start(*Gtk::make_managed<Gtk::Label>("Setup Barang"), false, false);
  auto* simpan = Gtk::make_managed<Gtk::Button>("Simpan");
  simpan->set_name("Simpan");
  atas->pack_end(*simpan, false, false);
  panel->pack_start(*atas, false, false);
  auto* judul = Gtk::make_managed<Gtk::Label>();
  judul->set_markup(markup("Pengaturan saat tambah/edit barang", greenColor(), 16, true));
  judul->set_xalign(0);
  panel->pack_start(*judul, false, false, 10);
  // The member pointer ties a switch to its field in the copy. The switch gets its state before
  // its handler is connected. This lambda captures by reference and is used only during
  // construction, whereas the handler inside captures by value because it outlives the
  // constructor.
  auto baris = [&](const char* caption, bool setup_barang::Pilihan::*flag, int jarak) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->pack_start(*Gtk::make_managed<Gtk::Label>(caption), false, false);
    auto* sw = Gtk::make_managed<Gtk::Switch>();
    sw->set_name(caption);
    sw->set_active((*pilihan).*flag);
    sw->property_active().signal_changed().connect([pilihan, sw, flag] { (*pilihan).*flag = sw->get_active(); });
    row->pack_end(*sw, false, false);
    panel->pack_start(*row, false, false, jarak);
  };
  using P = setup_barang::Pilihan;
  baris("Tambah baru, kode barang otomatis", &P::kode_barang_otomatis, 5);
  baris("Aktifkan harga penjualan partai", &P::aktifkan_penjualan_partai, 0);
  baris("Aktifkan harga penjualan cabang", &P::aktifkan_penjualan_cabang, 0);
  baris("Aktifkan harga penjualan lainnya", &P::aktifkan_penjualan_lain, 0);
  // The caption comes from the shared constant, so forms that refer to this switch name it exactly
  // as shown here.
  baris(setup_barang::kDualStok, &P::dual_stok, 10);
  // The dialog stays open after saving, so the user can read the outcome, correct a switch and
  // save again. The switches are passed on as they stand at the click.
  simpan->signal_clicked().connect([this, pilihan] {
    // what the dialog says is what became of config.ini
    setup_barang::simpan(*pilihan, lifetime_.guard([this](const std::string& error) {
      if (error.empty())
        keluarkanpesan(*this, "Sukses", "Simpan data sukses");
      else
        keluarkanpesan(*this, "Error", "Pengaturan tidak tersimpan: " + error);
    }));
  });
  add(*panel);
  letakkan_panel(*this, defaultPadding(context));
}
