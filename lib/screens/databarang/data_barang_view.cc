#include "screens/databarang/data_barang_view.h"

#include <gtkmm.h>

#include <iostream>

#include "global/config.h"
#include "global/form/isian_view.h"
#include "global/gaya_view.h"
#include "global/global.h"
#include "global/keluarkanpesan_view.h"
#include "global/login_values.h"
#include "global/responsive.h"
#include "global/shared_controls_view.h"
#include "import-data/import_xls_view.h"
#include "screens/databarang/cari_barang_view.h"
#include "screens/databarang/data_barang_ops.h"
#include "screens/databarang/tambah_barang_view.h"
#include "screens/datamaster/ModalRoute/panel_cari_view.h"
#include "screens/laporan/laporan_view.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string label_tombol(GdkEventKey* event) {
  const gunichar c = gdk_keyval_to_unicode(event->keyval);
  if (c == ' ') return " ";
  if (c > ' ' && c < 0x7F) return std::string(1, char(g_unichar_toupper(c)));
  const char* name = gdk_keyval_name(event->keyval);
  return name ? name : "";
}

std::string title_case(const std::string& s) {
  std::string out = s;
  bool awal = true;
  for (char& c : out) {
    c = awal ? char(std::toupper(static_cast<unsigned char>(c))) : char(std::tolower(static_cast<unsigned char>(c)));
    awal = c == ' ';
  }
  return out;
}

void warnai_pill(Gtk::Button& b, bool aktif) {
  gaya(b, std::string("border-radius: 20px; color: white; background-image: none; background-color: ") +
              (aktif ? "#2e7d32" : "rgba(128,128,128,0.5)") + ";");
}

// A text field with suggestions taken from `saran` as the user types (those containing the text,
// case ignored; none for an empty text).
Gtk::Entry* isian_saran(const std::string& nama, const std::string& awal,
                        std::function<std::vector<std::string>()> saran) {
  auto* e = Gtk::make_managed<Gtk::Entry>();
  e->set_name(nama);
  e->set_placeholder_text(nama);
  e->set_text(awal);
  struct Kolom : Gtk::TreeModelColumnRecord {
    Gtk::TreeModelColumn<Glib::ustring> teks;
    Kolom() { add(teks); }
  };
  static Kolom kolom;
  auto model = Gtk::ListStore::create(kolom);
  auto completion = Gtk::EntryCompletion::create();
  completion->set_model(model);
  completion->set_text_column(kolom.teks);
  completion->set_minimum_key_length(1);
  completion->set_match_func([](const Glib::ustring&, const Gtk::TreeModel::const_iterator&) { return true; });
  e->set_completion(completion);
  klik_lewat_saran(*e);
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

Glib::RefPtr<Gtk::EntryBuffer> keycariController_barang() {
  static Glib::RefPtr<Gtk::EntryBuffer> b = Gtk::EntryBuffer::create();
  return b;
}

// ---- the list --------------------------------------------------------------------------------

DataBarang::DataBarang(const std::string& jenis)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      jenis_data(jenis),
      databarangChangeNotifier(std::make_shared<DataBarangChangeNotifier>(
          "", "", std::vector<BarangInputed>{}, kode_cabang, "semua", jenis, "masterbarang",
          DataBarangOpsi{"", true})) {
  set_name("data_barang");
  const int pad = int(defaultPadding(*this));
  toolbar_.set_spacing(2);
  toolbar_.set_margin_start(pad);
  toolbar_.set_margin_end(pad);
  toolbar_.set_margin_top(8);
  toolbar_.pack_start(*tombol(0xE835, "Multiple Selection", [this] {
                        multi_select = !multi_select;
                        grid_.clear_selection();
                        grid_.set_multi_select(multi_select);
                      }),
                      false, false);
  auto* baru = tombol(0xE145, "Data baru", [this] { buka_editor(true); });
  auto* edit = tombol(0xE3C9, "Edit data", [this] { edit_data(); });
  auto* hapus = tombol(0xE872, "Hapus data", [this] { hapus_data_tahap1(); });
  baru->set_sensitive(insert_f_master_barang_qty);
  edit->set_sensitive(edit_f_master_barang_qty);
  hapus->set_sensitive(hapus_f_master_barang_qty);
  for (auto* b : {baru, edit, hapus}) toolbar_.pack_start(*b, false, false);
  judul_.set_name("judul");
  gaya(judul_, "font-size: 16pt;");
  toolbar_.pack_start(judul_, true, true);
  if (jenisserver == "web") {
    outlet_.set_name("outlet");
    toolbar_.pack_start(*themedIcon(0xE55F, 16), false, false);
    toolbar_.pack_start(outlet_, false, false);
    outlet_button_ = tombol(0xE5C5, "Ganti Lokasi Outlet", [this] {
      auto* menu = Gtk::make_managed<Gtk::Menu>();
      auto entri = [&](const std::string& teks, const std::string& kode) {
        auto* item = Gtk::make_managed<Gtk::MenuItem>(teks);
        item->signal_activate().connect([this, kode] { pilih_outlet_menu(kode); });
        menu->append(*item);
      };
      entri("SEMUA OUTLET", "SEMUA");
      for (const auto& c : notifier().list_cabang)
        entri(c.nama + (c.nama != c.kode ? " || " + c.kode : "") + "\n" + c.alamat, c.kode);
      menu->append(*Gtk::make_managed<Gtk::SeparatorMenuItem>());
      menu->show_all();
      menu->popup_at_widget(outlet_button_, Gdk::GRAVITY_SOUTH_WEST, Gdk::GRAVITY_NORTH_WEST, nullptr);
    });
    toolbar_.pack_start(*outlet_button_, false, false);
  }
  toolbar_.pack_start(*tombol(0xE8B6, "Cari", [this] { buka_cari(); }), false, false);
  toolbar_.pack_start(*tombol(0xE152, "Filter data", [this] { buka_filter(); }), false, false);
  auto* impor = tombol(0xE2C6, "Import data", [this] {
    if (!insert_f_master_barang_qty) return;
    auto* imp = new Import_Xls(*this, "barang");
    imp->open(lifetime_.guard([this](bool ok) {
      if (ok) notifier().bukadata(-1);
    }));
  });
  impor->set_sensitive(insert_f_master_barang_qty);  // importing inserts items
  toolbar_.pack_start(*impor, false, false);
  export_button_ = tombol(0xE2C4, "Export data", [this] { export_barang::jalankan(notifier()); });
  toolbar_.pack_start(*export_button_, false, false);
  // every item of the list's current kind, search and filters, not only the page on screen
  toolbar_.pack_start(*tombol(0xE8AD, "Print Laporan Stok",
                              [this] {
                                if (notifier().sql_utama.empty()) return;  // before the first load
                                (new Laporan(*this, notifier().sql_utama, "Laporan Stok Barang", "", true))->open({});
                              }),
                      false, false);
  toolbar_.pack_start(*tombol(0xE8B8, "Setup ", [this] { buka_setup(); }), false, false);
  pack_start(toolbar_, false, false);

  struct Pill {
    Gtk::Button* b;
    const char* teks;
    const char* jenis;
  };
  for (const Pill& p : {Pill{&pill_barang_, "Barang", "BARANG"}, Pill{&pill_paket_, "Paket Barang", "PAKET"}}) {
    Gtk::Button* b = p.b;
    const char* teks = p.teks;
    const char* jenis = p.jenis;
    auto* l = Gtk::make_managed<Gtk::Label>(teks);
    l->set_angle(90);
    b->add(*l);
    b->set_name(teks);
    b->set_size_request(34, 130);
    b->set_can_focus(false);
    const std::string j = jenis;
    b->signal_clicked().connect([this, j] { pilih_jenis(j); });
    strip_.pack_start(*b, false, false, 4);
  }
  strip_.set_margin_start(4);
  body_.pack_start(strip_, false, false);
  panel_.set_margin_start(pad);
  panel_.set_margin_end(pad);
  panel_.set_margin_bottom(pad);
  panel_.pack_start(grid_, true, true);
  hasil_cari_teks_.set_name("hasil_cari");
  reload_all_.set_label("Reload All");
  reload_all_.set_name("Reload All");
  reload_all_.signal_clicked().connect([this] { reload_all(); });
  hasil_cari_.set_halign(Gtk::ALIGN_CENTER);
  hasil_cari_.set_size_request(-1, 50);
  hasil_cari_.set_spacing(10);
  hasil_cari_.pack_start(hasil_cari_teks_, false, false);
  hasil_cari_.pack_start(reload_all_, false, false);
  hasil_cari_.set_no_show_all(true);
  panel_.pack_start(hasil_cari_, false, false);
  body_.pack_start(panel_, true, true);
  pack_start(body_, true, true);

  grid_.signal_column_resized().connect([this](std::string nama, int lebar) {
    notifier().columnWidths[nama] = lebar;
    notifier().kirimnotif_resize();
  });
  grid_.signal_page_chosen().connect([this](int page) { notifier().bukadata(page); });
  grid_.signal_rows_per_page_chosen().connect([this](int rows) {
    notifier().halaman = 1;
    notifier().per_halaman = rows;
    notifier().bukadata(-1);
  });
  grid_.view().signal_key_press_event().connect([this](GdkEventKey* e) { return handleKey123(e); }, false);
  grid_.view().signal_key_release_event().connect([this](GdkEventKey* e) { return handleKey123(e); }, false);
  notifier().signal_changed().connect(sigc::mem_fun(*this, &DataBarang::refresh));
  refresh();
}

DataBarang::~DataBarang() = default;

Gtk::Button* DataBarang::tombol(unsigned icon, const std::string& tooltip, std::function<void()> action) {
  auto* b = Gtk::make_managed<Gtk::Button>();
  b->add(*themedIcon(icon, 16));
  b->set_relief(Gtk::RELIEF_NONE);
  b->set_tooltip_text(tooltip);
  b->set_name(tooltip);
  b->set_can_focus(false);
  if (action) b->signal_clicked().connect(std::move(action));
  return b;
}

void DataBarang::refresh() {
  auto& n = notifier();
  judul_.set_text(teks_ketik.empty() ? "Master Barang" : teks_ketik);
  if (jenisserver == "web") outlet_.set_text(title_case(kode_cabang));
  warnai_pill(pill_barang_, n.jenisbarang == "BARANG");
  warnai_pill(pill_paket_, n.jenisbarang == "PAKET");
  const auto& src = n.barangDataSource();
  if (src.get() != sumber_tampil_ || n.kolom_grid.empty()) {
    grid_.set_columns(n.mastercolom(jenis_data));
    if (src.get() != sumber_tampil_) {
      sumber_tampil_ = src.get();
      grid_.set_rows(src->rows());
    }
  } else {
    grid_.set_columns(n.kolom_grid);
  }
  grid_.set_loading(n.isLoading());
  grid_.set_error(!n.isLoading() && n.ada_error ? n.pesan_error : "");
  std::string total;
  if (n.total_siap()) {
    total = "Total Barang : " + double_to_string_formatted(double(n.recordsTotal));
    if (jenisserver != "web") total += ",total stok : " + double_to_string_formatted(n.jumlah_stok);
    total += " ,saldo di barang: " + double_to_string_formatted(n.jumlah_saldo);
  }
  grid_.set_summary(total);
  grid_.set_pager(n.jumlah_halaman, n.halaman, n.per_halaman);
  const bool ada_cari =
      !n.keycari.empty() || !n.filter_kategori.empty() || !n.filter_golongan.empty() || !n.filter_supplier.empty();
  if (ada_cari && n.total_siap()) {
    hasil_cari_teks_.set_text(n.recordsTotal == 0
                                  ? "Tidak ada data '" + n.keycari + "' yang ditemukan"
                                  : "ditemukan " + double_to_string_formatted(double(n.recordsTotal)) + " data barang" +
                                        (n.keycari.empty() ? "" : " dengan kata kunci : " + n.keycari));
    hasil_cari_teks_.show();
    reload_all_.show();
    hasil_cari_.show();
  } else {
    hasil_cari_.hide();
  }
  if (!n.isLoading() && perlu_fokus_grid) {
    perlu_fokus_grid = false;
    Glib::signal_timeout().connect_once(lifetime_.guard([this] {
                                          if (!grid_.rows().empty() && grid_.selected_index() != 0)
                                            grid_.set_selected_index(0);
                                          grid_.grab_grid_focus();
                                        }),
                                        100);
  }
}

void DataBarang::bukadata_fokus() {
  perlu_fokus_grid = true;
  notifier().bukadata(-1);
}

void DataBarang::pilih_jenis(const std::string& jenis) {
  auto& n = notifier();
  n.set_jenisbarang(jenis);
  n.keycari.clear();
  n.filter_kategori.clear();
  n.filter_golongan.clear();
  n.filter_supplier.clear();
  keycariController_barang()->set_text("");
  teks_ketik.clear();
  bukadata_fokus();
}

void DataBarang::edit_data() {
  if (!edit_f_master_barang_qty || grid_.selected_rows().size() != 1) return;
  buka_editor(false);
}

void DataBarang::buka_editor(bool baru) {
  if (baru && !insert_f_master_barang_qty) return;
  const int index = baru ? -1 : grid_.selected_rows().front();
  Modal<bool>* editor = nullptr;
  if (notifier().jenisbarang == "PAKET") {
    editor = new TambahBarangPaket(*this, notifier().list_barang, baru, index);
  } else {
    const auto& list = *notifier().list_barang;
    if (!baru && (index < 0 || index >= static_cast<int>(list.size()))) return;
    editor = new TambahBarang(*this, baru, databarangChangeNotifier, baru ? Barang{} : list[static_cast<size_t>(index)],
                              index);
  }
  editor->open(lifetime_.guard([this, index](bool) {
    auto& src = notifier().barangDataSource();
    src->update_datagridrow(*notifier().list_barang);
    grid_.clear_selection();
    grid_.set_rows(src->rows());
    src->notifyListeners();
    if (!grid_.rows().empty()) grid_.set_selected_index(index < 0 ? 0 : index);
    grid_.grab_grid_focus();
    notifier().hitung_ulang_total();  // a new item counts at once
  }));
}

void DataBarang::reload_all() { pilih_jenis(notifier().jenisbarang); }

void DataBarang::buka_cari() {
  auto* d = new DialogCariBarang(*this, notifier(), keycariController_barang());
  d->open(lifetime_.guard([this](bool ok) {
    dialog_cari_terbuka = false;
    if (ok) bukadata_fokus();
  }));
}

void DataBarang::buka_filter() {
  auto* d = new DialogFilterBarang(*this, notifier());
  d->open(lifetime_.guard([this](bool ok) {
    if (ok) bukadata_fokus();
  }));
}

void DataBarang::buka_setup() {
  auto* d = new SetupBarang(*this);
  d->open(lifetime_.guard([this](bool) {
    notifier().kolom_grid.clear();  // the warehouse column follows dual_stok
    refresh();
  }));
}

void DataBarang::pilih_outlet_menu(const std::string& kode) {
  pilih_outlet(kode, lifetime_.guard([this](const std::string& error) {
    if (!error.empty()) keluarkanpesan(*this, "Error", error);
  }));
  if (kode.find_first_of("\r\n") != std::string::npos) return;
  notifier().kode_cabang = kode;
  notifier().bukadata(-1);
}

void DataBarang::hapus_data_tahap1() {
  if (!hapus_f_master_barang_qty) return;
  const auto dipilih = grid_.selected_rows();
  if (dipilih.empty()) return;
  std::vector<std::string> kode;
  for (std::size_t r : dipilih) kode.push_back(grid_.rows().at(r).cells.at(1).value);
  const int index = grid_.selected_index();
  const std::string tanya = kode.size() == 1 ? "Hapus barang : " + kode[0] + "??"
                                             : "Hapus " + std::to_string(kode.size()) + " barang yang dipilih??";
  keluarkanpertanyaan(*this, "Hapus Data", tanya, lifetime_.guard([this, kode, index](Jawaban j) {
                        if (j == Jawaban::yes) hapusdata(kode, index);
                      }));
}

void DataBarang::hapusdata(const std::vector<std::string>& kode, int index) {
  notifier().set_isLoading(true);
  hapus_barang::hapus(kode, kirim_gateway(), lifetime_.guard([this, kode, index](const std::string& hasil) {
                        notifier().set_isLoading(false);
                        if (hasil != "OK") {
                          keluarkanpesan(*this, "Error", hasil);
                          return;
                        }
                        auto& list = *notifier().list_barang;
                        std::erase_if(list, [&](const Barang& b) {
                          return std::find(kode.begin(), kode.end(), b.kode) != kode.end();
                        });
                        auto& src = notifier().barangDataSource();
                        src->update_datagridrow(list);
                        grid_.clear_selection();
                        grid_.set_rows(src->rows());
                        src->notifyListeners();
                        if (kode.size() == 1 && index >= 0 && !list.empty())
                          grid_.set_selected_index(std::min<int>(index, int(list.size()) - 1));
                        grid_.grab_grid_focus();
                      }));
}

bool DataBarang::handleKey123(GdkEventKey* event) {
  const std::string label = label_tombol(event);
  std::string kecil = label;
  for (char& c : kecil) c = char(std::tolower(static_cast<unsigned char>(c)));
  std::cout << kecil << std::endl;
  if (multi_select) return false;
  const bool tekan = event->type == GDK_KEY_PRESS;
  if (event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter) {
    if (tekan) {
      enter_ditekan = true;
      return false;
    }
    if (!enter_ditekan) return false;
    enter_ditekan = false;
    if (teks_ketik.empty()) {
      edit_data();
      return true;
    }
    keycariController_barang()->set_text(teks_ketik);
    notifier().halaman = 1;
    notifier().keycari = teks_ketik;
    teks_ketik.clear();
    bukadata_fokus();
    return true;
  }
  if (tekan) return false;
  if (label == " ") {
    teks_ketik += ' ';
    return false;
  }
  if (label.size() != 1 || !std::isalnum(static_cast<unsigned char>(label[0]))) return false;
  const bool shift = (event->state & GDK_SHIFT_MASK) != 0;
  teks_ketik += shift ? label : kecil;
  judul_.set_text(teks_ketik);
  waktu_ketik = Clock::now();
  Glib::signal_timeout().connect_once(lifetime_.guard([this] { ketik_selesai(); }), 500);
  return false;
}

void DataBarang::ketik_selesai() {
  if (Clock::now() - waktu_ketik < std::chrono::milliseconds(500) || dialog_cari_terbuka || teks_ketik.empty()) return;
  keycariController_barang()->set_text(teks_ketik);
  teks_ketik.clear();
  judul_.set_text("Master Barang");
  dialog_cari_terbuka = true;
  buka_cari();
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
  for (auto [caption, key] : {std::pair{"Kode Barang", "kode"}, {"Kode Barcode", "kode_barcode"},
                              {"Nama Barang", "nama"}, {"Nama Supplier", "supplier"}})
    pilihan->append(key, caption);
  const std::string& k = notifier_.keycari_by;
  pilihan->set_active_id(k == "kode" || k == "kode_barcode" || k == "nama" ? k : "supplier");
  pilihan->signal_changed().connect([this, pilihan] { notifier_.keycari_by = pilihan->get_active_id(); });
  baris->pack_start(*pilihan, false, false);
  panel->pack_start(*baris, false, false);
  auto* label = Gtk::make_managed<Gtk::Label>("Nama Barang");
  label->set_xalign(0);
  panel->pack_start(*label, false, false);
  auto* entry = Gtk::make_managed<Gtk::Entry>(buffer_);
  entry->set_name("keycari");
  entry->signal_activate().connect([this] { cari(); });
  panel->pack_start(*entry, false, false);
  panel->pack_start(*tombol_panel("Cari", [this] { cari(); }, [this] { close(false); }), false, false);
  add(*panel);
  letakkan_panel(*this, pad);
  set_focus(*entry);
}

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
  auto* golongan = isian_saran("Filter Golongan", notifier_.filter_golongan, [this] {
    std::vector<std::string> out;
    const Glib::ustring k = Glib::ustring(notifier_.filter_kategori).lowercase();
    for (const auto& g : notifier_.list_golongan)
      if (Glib::ustring(g.kategori).lowercase() == k) out.push_back(g.kode);
    return out;
  });
  auto* supplier = isian_saran("Filter Supplier", notifier_.filter_supplier, [this] {
    std::vector<std::string> out;
    for (const auto& s : notifier_.list_supplier) out.push_back(s.nama);
    return out;
  });
  kategori->signal_changed().connect([this, kategori] { notifier_.filter_kategori = kategori->get_text(); });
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
  baris("Master barang dual stok (toko + gudang)", &P::dual_stok, 10);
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
