/*
 * Lets the user narrow the customer or supplier list through fields that suggest values while
 * typing. A KolomSaran reports typed text through `ketik` and a chosen suggestion through `pilih`;
 * the dialog's callbacks write either one straight into the notifier's filter members. The
 * customer fields depend on each other through those members: the city field reads the province
 * filter and the district field the city filter each time they build suggestions. The buttons
 * therefore only set the page and close, and buka_filter turns the result into a reload.
 */
#include "screens/datamaster/ModalRoute/dialog_filter_master_view.h"

#include <gtkmm.h>

#include "global/form/isian_view.h"
#include "global/gaya_view.h"
#include "global/responsive.h"
#include "screens/datamaster/ChangeNotifier/jenis_pelanggan.h"
#include "screens/datamaster/ChangeNotifier/jenis_supplier.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"
#include "screens/datamaster/ModalRoute/panel_cari_view.h"

using saran_filter::Entri;

// The model is created from kolom_, so kolom_ must stay declared before model_ in the class.
KolomSaran::KolomSaran(const std::string& caption, const std::string& name, Tawaran tawaran,
                       std::function<void(const std::string&)> ketik,
                       std::function<void(const Entri&)> pilih)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 2), model_(Gtk::ListStore::create(kolom_)),
      completion_(Gtk::EntryCompletion::create()), tawaran_(std::move(tawaran)) {
  auto* label = Gtk::make_managed<Gtk::Label>(caption);
  label->set_xalign(0);
  pack_start(*label, false, false);
  entry_.set_name(name);
  gaya(entry_, "border-radius: 10px;");
  pack_start(entry_, false, false);

  // refill the suggestions before the completion looks at them
  entry_.signal_changed().connect([this, ketik = std::move(ketik)] {
    // Text put in by tampilkan must not reach `ketik`: after a choice it would store the shown
    // name in the filter, where the entry's code belongs.
    if (diam_) return;
    ketik(entry_.get_text());
    isi_saran();
  });
  // an empty field offers its whole list as soon as it has the focus
  entry_.signal_grab_focus().connect([this] { isi_saran(); });
  completion_->set_model(model_);
  completion_->set_text_column(kolom_.nama);
  completion_->set_minimum_key_length(0);
  // The model already holds just the matching entries, so each row is accepted. The default match
  // compares only the start of the text and would drop names that hold it further in.
  completion_->set_match_func([](const Glib::ustring&, const Gtk::TreeModel::const_iterator&) { return true; });
  // Connected ahead of the default handler (the final false), and returning true stops that
  // handler, which would otherwise set the text itself. Choosing {"P1", "Jawa"} shows "Jawa"
  // silently and then passes the whole entry to `pilih`, which can store "P1".
  completion_->signal_match_selected().connect(
      [this, pilih = std::move(pilih)](const Gtk::TreeModel::iterator& it) {
        // Both texts are copied out of the row first, so nothing later depends on the iterator.
        const Entri e{Glib::ustring((*it)[kolom_.kode]), Glib::ustring((*it)[kolom_.nama])};
        tampilkan(e.nama);
        entry_.set_position(-1);
        pilih(e);
        return true;
      },
      false);
  entry_.set_completion(completion_);
  klik_lewat_saran(entry_);
}

// Setting the text emits the changed signal at once, inside set_text, so raising the flag around
// this one call is enough.
void KolomSaran::tampilkan(const std::string& teks) {
  diam_ = true;
  entry_.set_text(teks);
  diam_ = false;
}

void KolomSaran::isi_saran() {
  model_->clear();
  for (const auto& e : tawaran_(entry_.get_text())) {
    auto row = *model_->append();
    row[kolom_.nama] = e.nama;
    row[kolom_.kode] = e.kode;
  }
}

// `isi` runs inside the constructor and uses notifier_ and app_state_; both are members and
// already exist by then.
DialogFilter::DialogFilter(Gtk::Widget& context, MasterDataChangeNotifier& notifier, Isi isi)
    : ModalDialogRoute(context), notifier_(notifier) {
  set_title("Filter");
  const double pad = defaultPadding(context);

  auto* panel = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, int(pad / 2));
  panel->set_border_width(guint(pad));
  panel->set_size_request(500 - 2 * int(pad), -1);
  (this->*isi)(*panel);

  auto* tombol = tombol_panel(
      "Filter",
      [this] {
        // Set before close, so that the reload started by the result asks for page 1. The narrower
        // list may have fewer pages than the one the user was on.
        notifier_.halaman = 1;
        close(true);
      },
      [this] { close(false); });
  panel->pack_start(*tombol, false, false);
  add(*panel);

  letakkan_panel(*this, pad);
}

// Builds the three region fields from one table, in order from province to district, since each
// narrows the next.
void DialogFilter::isi_pelanggan(Gtk::Box& panel) {
  auto& n = notifier_;
  const auto& wilayah = n.jenis<JenisPelanggan>();
  struct Bidang {
    const char* caption;
    const char* name;
    // A pointer to member lets the same two callbacks serve whichever filter the row names.
    std::string MasterDataChangeNotifier::*filter;
    std::vector<Entri> semua;                          // the field's whole list
    KolomSaran::Tawaran tawaran;                       // what it offers for a text
  };
  // The suggestion functions hold references and read the parent filter when called, so a province
  // chosen now changes the cities offered next. While the province filter holds typed text that is
  // no province's code, the city field finds no entry.
  const Bidang bidang[] = {
      {"Filter Provinsi", "filter_provinsi", &MasterDataChangeNotifier::filter_provinsi,
       saran_filter::entri(wilayah.list_provinsi),
       [&wilayah](const std::string& t) { return saran_filter::provinsi(wilayah.list_provinsi, t); }},
      {"Filter Kota", "filter_kota", &MasterDataChangeNotifier::filter_kota, saran_filter::entri(wilayah.list_kota),
       [&n, &wilayah](const std::string& t) { return saran_filter::kota(wilayah.list_kota, n.filter_provinsi, t); }},
      {"Filter Kecamatan", "filter_kecamatan", &MasterDataChangeNotifier::filter_kecamatan,
       saran_filter::entri(wilayah.list_kecamatan),
       [&n, &wilayah](const std::string& t) { return saran_filter::kecamatan(wilayah.list_kecamatan, n.filter_kota, t); }},
  };
  for (const auto& b : bidang) {
    // Copied out because `bidang` ends with this method while the callbacks live on in the field.
    auto filter = b.filter;
    auto* kolom = Gtk::make_managed<KolomSaran>(
        b.caption, b.name, b.tawaran, [&n, filter](const std::string& teks) { n.*filter = teks; },
        [&n, filter](const Entri& e) { n.*filter = e.kode; });
    // a reopened dialog shows the names of the regions chosen before
    if (auto nama = saran_filter::nama_dari_kode(b.semua, n.*filter)) kolom->tampilkan(*nama);
    panel.pack_start(*kolom, false, false);
  }
}

void DialogFilter::isi_supplier(Gtk::Box& panel) {
  auto& n = notifier_;
  auto* area = Gtk::make_managed<KolomSaran>(
      "Filter Area", "filter_area",
      [&n](const std::string& t) {
        // Areas have no code of their own, so the text serves as both code and name, and choosing
        // or typing an area stores the same kind of value.
        std::vector<Entri> out;
        for (auto& a : saran_filter::area(n.jenis<JenisSupplier>().list_area, t)) out.push_back({a, a});
        return out;
      },
      [&n](const std::string& teks) { n.filter_area = teks; },
      [this](const Entri& e) {
        notifier_.filter_area = e.kode;
        app_state_.updateSomeValue();
      });
  area->entry().set_icon_from_icon_name("system-search", Gtk::ENTRY_ICON_PRIMARY);
  area->tampilkan(n.filter_area);
  // Shown through tampilkan, so refreshing the field from the filter does not count as typing.
  app_state_.signal_changed().connect([this, area] { area->tampilkan(notifier_.filter_area); });
  panel.pack_start(*area, false, false);

  auto* lokasi = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* label = Gtk::make_managed<Gtk::Label>("Lokasi Barang");
  label->set_xalign(0);
  auto* entry = Gtk::make_managed<Gtk::Entry>();
  entry->set_name("lokasi_barang");
  lokasi->pack_start(*label, false, false);
  lokasi->pack_start(*entry, false, false);
  panel.pack_start(*lokasi, false, false);
}

// Escape is handled before the base class gets the key, and returning true ends its handling here.
bool DialogFilter::on_key_press_event(GdkEventKey* event) {
  if (event->keyval == GDK_KEY_Escape) {  // leaves like "Cancel": no reload
    close(false);
    return true;
  }
  return ModalDialogRoute::on_key_press_event(event);
}

// `diterapkan` is called without a test for an empty function, so callers must pass a real one.
void buka_filter(DialogFilter::Isi isi, Gtk::Widget& list, MasterDataChangeNotifier& notifier,
                 std::function<void()> diterapkan) {
  (new DialogFilter(list, notifier, isi))->open([diterapkan = std::move(diterapkan)](bool applied) {
    if (applied) diterapkan();
  });
}
