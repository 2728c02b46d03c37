/*
 * Draws the item editor's pages for group prices, tiers, sizes and colours, and serial numbers.
 * Each page builds its widgets from its model in bangun(), sends edits back to that model and
 * calls refresh() when the layout must change. The pages reach the editor through the callbacks in
 * TabBarangHost, which TabAnakBarang fills before it creates them. The sizes page and the serial
 * page share both of their models, so a change on one alters what the other shows. After a change
 * that other pages depend on, gambar_ulang redraws the editor and the pages not on screen.
 */
#include "screens/databarang/barang_tabs_view.h"

#include <glibmm/main.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/grid.h>
#include <gtkmm/treeviewcolumn.h>

#include "global/color_constants.h"
#include "global/config.h"
#include "global/form/isian_view.h"
#include "global/ganti_isi_view.h"
#include "global/gaya_view.h"
#include "global/global.h"
#include "global/keluarkanpesan_view.h"
#include "global/login_values.h"
#include "global/theme_view.h"
#include "screens/databarang/cari_barang_view.h"
#include "screens/databarang/tambah_barang_view.h"

namespace {

// A card: a vertical box on the form's card colour.
Gtk::Box* kartu(const std::string& nama) {
  auto* b = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  b->set_name(nama);
  b->set_border_width(10);
  b->get_style_context()->add_class("latar-kartu");
  b->get_style_context()->add_class("bulat-6");
  return b;
}

// The text is escaped because the label is set as Pango markup: a name such as "A & B" would
// otherwise not parse. `warna` goes into the markup as it is, so it must be a valid colour.
Gtk::Label* teks(const std::string& isi, bool tebal = false, const std::string& warna = "") {
  auto* l = Gtk::make_managed<Gtk::Label>();
  l->set_markup("<span" + (warna.empty() ? std::string() : " foreground=\"" + warna + "\"") +
                (tebal ? " weight=\"bold\"" : "") + ">" + teks_markup(isi) + "</span>");
  l->set_xalign(0);
  return l;
}

// The widget name falls back to the caption; a button whose caption is a symbol gets a readable
// name through `nama`, as the pencil button does with "Edit".
Gtk::Button* tombol(const std::string& label, const std::string& nama = "") {
  auto* b = Gtk::make_managed<Gtk::Button>(label);
  b->set_name(nama.empty() ? label : nama);
  return b;
}

Gtk::Button* tombol_aksen(const std::string& label) {
  auto* b = tombol(label);
  // on the teal the caption stays white in every theme
  b->get_style_context()->add_class("aksi-teal");
  b->set_halign(Gtk::ALIGN_CENTER);
  return b;
}

Gtk::Button* tombol_hapus() {
  auto* b = Gtk::make_managed<Gtk::Button>();
  b->set_image_from_icon_name("edit-delete-symbolic");
  b->set_name("Hapus");
  b->set_tooltip_text("Hapus");
  b->set_valign(Gtk::ALIGN_END);
  return b;
}

// A number field showing `teks` (a figure as shown, or as the user typed it before the tab was drawn
// again); what is typed goes to `ubah`.
IsianAngka* angka_isian(const std::string& caption, const std::string& teks, std::function<void(std::string)> ubah) {
  auto* f = Gtk::make_managed<IsianAngka>(caption);
  // The text is set before the signal is connected, so drawing the field never reports a change to
  // the model.
  f->set_teks(teks);
  f->signal_berubah().connect([f, ubah = std::move(ubah)] { ubah(f->teks()); });
  return f;
}

// Each text serves as both key and caption, so nilai() gives back the text shown. Callers connect
// to the signal afterwards, so the preset value does not count as a change.
IsianPilihan* pilihan(const std::string& caption, const std::vector<std::string>& isi, const std::string& nilai) {
  auto* p = Gtk::make_managed<IsianPilihan>(caption);
  for (const auto& s : isi) p->tambah(s, s);
  p->set_nilai(nilai);
  return p;
}

std::string angka_tampil(double v) { return angka(double_to_string_formatted(v)); }

// A caption and a switch in `baris`. A change goes to `ubah`, whose refusal is shown as
// "Uncheck Error"; then, on idle, `lalu` rebuilds what shows the switch.
void saklar(Gtk::Box& baris, Gtk::Widget& halaman, const std::string& cap, bool nilai,
            std::function<std::string(bool)> ubah, std::function<void()> lalu) {
  baris.pack_start(*teks(cap), false, false);
  auto* s = Gtk::make_managed<Gtk::Switch>();
  s->set_name(cap);
  // Set before the handler is connected; otherwise drawing a switch that is on would run `ubah`
  // and ask for another rebuild.
  s->set_active(nilai);
  s->property_active().signal_changed().connect([&halaman, s, ubah, lalu] {
    const std::string tolak = ubah(s->get_active());
    if (!tolak.empty()) keluarkanpesan(halaman, "Uncheck Error", tolak);
    // The rebuild replaces this switch, so it waits until the switch's own signal has finished. It
    // runs after a refusal too, which puts the switch back to the model's value. track_obj drops
    // the call if the page is destroyed first.
    Glib::signal_idle().connect_once(sigc::track_obj(lalu, halaman));
  });
  baris.pack_start(*s, false, false);
}

}  // namespace

// ---- the group name dialog -------------------------------------------------------------------------

namespace {

// An empty code stands for a group that does not exist yet and picks the title for adding; any
// other code picks the title for renaming.
std::string judul_group(const std::string& kode, const std::string& jenis) {
  const bool agen = jenis == HargaGroupBarang::kAgen;
  return kode.empty() ? (agen ? "Tambah Agen Baru" : "Tambah Group Pelanggan")
                      : (agen ? "Edit Nama Agen" : "Edit Group Pelanggan");
}

}  // namespace

DialogInputGroup::DialogInputGroup(Gtk::Widget& context, const std::string& kode, const std::string& jenis,
                                   const std::string& nama)
    : PromptTeks(context, judul_group(kode, jenis), "Nama Group", nama) {
  auto* ok = tombol("OK");
  gaya(*ok, "background-image: none; background-color: " + greenColor().css() + "; color: white;");
  ok->set_halign(Gtk::ALIGN_END);
  ok->signal_clicked().connect([this] { kirim(); });
  isi_.pack_start(*ok, false, false);
}

// ---- customer and agent groups ---------------------------------------------------------------------

TabHargaGroup::TabHargaGroup(HargaGroupBarang& model, const std::string& jenis, TabBarangHost& host)
    : model_(model), jenis_(jenis), host_(host) {
  set_name(jenis == HargaGroupBarang::kAgen ? "Harga Agen" : "Harga Pelanggan");
  wadah_.set_border_width(8);
  add(wadah_);
  // The container is in place by now, and model_, jenis_ and host_ are set; the build reads all of
  // them, so this call stays last.
  refresh();
}

void TabHargaGroup::bangun() {
  isi_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  // Without a host callback the page falls back to a single unit, PCS with factor 1, and still
  // draws one price field per row.
  const SatuanItem satuan = host_.satuan ? host_.satuan() : SatuanItem{{{"PCS", 1}}};
  const bool level_lain = aktifkan_penjualan_partai || aktifkan_penjualan_cabang || aktifkan_penjualan_lain;
  auto& daftar = model_.daftar(jenis_);
  for (std::size_t g = 0; g < daftar.size(); ++g) {
    // The handlers below keep the code rather than the index `g`, because adding or deleting a
    // group can shift the positions.
    const std::string kode = daftar[g].grup.kode;
    auto* k = kartu("Group " + kode);
    auto* kepala = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    kepala->pack_start(*teks(level_lain ? "HARGA JUAL TOKO" : "HARGA JUAL", true, aksen_teal().hexRgb()), false, false);
    auto* ubah = tombol("\u270E", "Edit");
    ubah->set_tooltip_text("Edit");
    ubah->signal_clicked().connect([this, kode] { edit(kode); });
    auto* hapus_ = tombol_hapus();
    hapus_->signal_clicked().connect([this, kode] { hapus(kode); });
    kepala->pack_end(*hapus_, false, false);
    kepala->pack_end(*ubah, false, false);
    auto* nama = teks(daftar[g].grup.nama, true);
    nama->set_name("Nama Group");
    kepala->pack_end(*nama, false, false);
    k->pack_start(*kepala, false, false);
    // Draws one row of unit prices starting at price column `awal`. Retail prices use columns 0 to
    // 3 and the "PARTAI" prices 4 to 7, so the third unit (u = 2) with awal 4 edits column 6.
    auto baris = [&](int awal) {
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      row->set_homogeneous(true);
      for (int u = 0; u < 4; ++u) {
        const auto& s = satuan[static_cast<std::size_t>(u)];
        // The first unit is drawn even without a name, so there is at least one price field; later
        // units need one.
        if (u > 0 && s.nama.empty()) continue;
        // The fourth price is offered only where the schema has a column for it, whatever the
        // unit's name.
        if (u == 3 && !schema_price_level4) continue;
        const int kolom = awal + u;
        row->pack_start(*angka_isian(s.nama, daftar[g].harga[static_cast<std::size_t>(kolom)],
                                     [this, kode, kolom](const std::string& t) {
                                       auto& d = model_.daftar(jenis_);
                                       // The group is looked up by code on each change, so the
                                       // typed price still reaches the right group after the list
                                       // has shifted; if the group is gone, nothing is written.
                                       for (std::size_t i = 0; i < d.size(); ++i)
                                         if (d[i].grup.kode == kode) model_.set_harga(jenis_, i, kolom, t);
                                     }),
                        true, true);
      }
      return row;
    };
    k->pack_start(*baris(0), false, false);
    if (aktifkan_penjualan_partai) {
      k->pack_start(*teks("HARGA JUAL PARTAI", true, aksen_teal().hexRgb()), false, false);
      k->pack_start(*baris(4), false, false);
    }
    isi_->pack_start(*k, false, false);
  }
  auto* baru = tombol_aksen(jenis_ == HargaGroupBarang::kAgen ? "+ AGEN BARU" : "+ GROUP BARU");
  baru->signal_clicked().connect([this] { edit(""); });
  isi_->pack_start(*baru, false, false);
  ganti_isi(wadah_, *isi_);
  show_all();
}

// Serves both adding and renaming: an empty code adds a group with the typed name, any other code
// renames that group. A cancelled dialog returns no value and changes nothing. The answer arrives
// after this method has returned, so the callback goes through lifetime_.
void TabHargaGroup::edit(const std::string& kode) {
  auto* d = new DialogInputGroup(*this, kode, jenis_, kode.empty() ? "" : model_.nama(jenis_, kode));
  d->open(lifetime_.guard([this, kode](std::optional<std::string> nama) {
    if (!nama) return;
    if (kode.empty())
      model_.tambah(jenis_, *nama);
    else
      model_.ganti_nama(jenis_, kode, *nama);
    refresh();
    // The new name concerns more than this page, so the editor and the hidden pages are redrawn as
    // well.
    if (host_.gambar_ulang) host_.gambar_ulang();
  }));
}

// Deletes in three steps: ask the server where the group is used, put that answer into a question,
// and remove the group from the model only on a yes. Nothing is removed if the request fails or
// its reply cannot be read.
void TabHargaGroup::hapus(const std::string& kode) {
  // The name is taken now, for the question, since the group list may change before the reply
  // arrives.
  const std::string nama = model_.nama(jenis_, kode);
  const EditorSender kirim = host_.kirim ? host_.kirim : gateway_sender();
  kirim(HargaGroupBarang::pemakaian_envelope(kode), false, lifetime_.guard([this, kode, nama](const Reply& r) {
    std::string tanya;
    try {
      // A failed reply is thrown so that it ends in the same error dialog as a reply that
      // pertanyaan_hapus() rejects.
      if (!r.ok) throw std::runtime_error(r.teks_gagal());
      tanya = HargaGroupBarang::pertanyaan_hapus(nama, r.text);
    } catch (const std::exception& e) {
      keluarkanpesan(*this, "Error", e.what());
      return;
    }
    keluarkanpertanyaan(*this, "Hapus Data", tanya, lifetime_.guard([this, kode](Jawaban j) {
      if (j != Jawaban::yes) return;
      auto& d = model_.daftar(jenis_);
      // The position is searched for only after the yes: the list may have changed while the
      // request and the question were open. If the code is no longer there, nothing is deleted.
      for (std::size_t i = 0; i < d.size(); ++i)
        if (d[i].grup.kode == kode) {
          model_.hapus(jenis_, i);
          break;
        }
      refresh();
      if (host_.gambar_ulang) host_.gambar_ulang();
    }));
  }));
}

// ---- tiered prices ---------------------------------------------------------------------------------

TabHargaBertingkat::TabHargaBertingkat(HargaBertingkat& model, TabBarangHost& host) : model_(model), host_(host) {
  set_name("Harga Bertingkat");
  wadah_.set_border_width(8);
  add(wadah_);
  refresh();
}

// Entering the tab starts again at the first unit and lets the model prepare its rows for the
// current units and code. A plain refresh() does neither and keeps the unit chosen.
void TabHargaBertingkat::masuk() {
  satuan_terpilih = "satuan_1";
  model_.masuk_tab(host_.satuan(), host_.kode());
  refresh();
}

void TabHargaBertingkat::bangun() {
  isi_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  const SatuanItem satuan = host_.satuan();
  // A negative number means that no unit is chosen; then neither tier rows nor the button for a
  // new one are drawn.
  const int terpilih = HargaBertingkat::nomor_satuan(satuan_terpilih);
  // The unit buttons appear only if a second, third or fourth unit has a name. With a single unit
  // there is nothing to choose.
  if (!satuan[1].nama.empty() || !satuan[2].nama.empty() || !satuan[3].nama.empty()) {
    auto* ajak = teks("Pilih Satuan Harga yang akan di setting");
    ajak->set_halign(Gtk::ALIGN_CENTER);
    isi_->pack_start(*ajak, false, false);
    auto* tombol_satuan = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    tombol_satuan->set_halign(Gtk::ALIGN_CENTER);
    for (int u = 0; u < 4; ++u) {
      if (u > 0 && satuan[static_cast<std::size_t>(u)].nama.empty()) continue;
      auto* b = tombol(satuan[static_cast<std::size_t>(u)].nama, "Satuan " + std::to_string(u + 1));
      b->get_style_context()->add_class("pil-satuan");
      if (u == terpilih) b->get_style_context()->add_class("aktif");
      b->signal_clicked().connect([this, u] {
        // The stored name counts from 1 while `u` counts from 0: the third button (u = 2) stores
        // "satuan_3".
        satuan_terpilih = "satuan_" + std::to_string(u + 1);
        refresh();
      });
      tombol_satuan->pack_start(*b, false, false);
    }
    isi_->pack_start(*tombol_satuan, false, false);
  }
  if (terpilih >= 0) {
    // `i` is the row's position in model_.baris, not its place among the rows shown for this unit,
    // so the delete button can hand it straight to the model.
    for (std::size_t i : model_.baris_satuan(terpilih, satuan)) {
      auto& b = model_.baris[i];
      auto* k = kartu("Tingkat " + std::to_string(i));
      auto* l1 = Gtk::make_managed<Gtk::Grid>();
      l1->set_column_spacing(8);
      l1->set_column_homogeneous(true);
      // Ties a field to a string inside a row of model_.baris. The pointer holds only while that
      // row stays where it is, so whatever adds or removes rows must rebuild the page at once, as
      // the handlers for delete and "+ BARU" do.
      auto pasang = [this](IsianForm* f, std::string* sasaran, auto baca) {
        f->signal_berubah().connect([this, f, sasaran, baca] {
          *sasaran = baca(f);
          // The field writes into the row directly, past the model's methods, so the change has to
          // be flagged here or the model would not know of it.
          model_.diubah = true;
        });
        return f;
      };
      // These casts are unchecked, so the reader passed to pasang() must fit the field: this one
      // for fields based on IsianEntry, nilai_pilihan for an IsianPilihan.
      auto teks_entry = [](IsianForm* f) { return static_cast<IsianEntry*>(f)->teks(); };
      auto nilai_pilihan = [](IsianForm* f) { return static_cast<IsianPilihan*>(f)->nilai(); };
      auto angka_ = [&](const char* cap, std::string& v) {
        auto* f = Gtk::make_managed<IsianAngka>(cap);
        f->set_teks(v);
        return pasang(f, &v, teks_entry);
      };
      // Both lines of a card fill the same 12 grid columns: 2 + 2 + 2 + 3 + 2 + 1 on the first, 3
      // + 3 + 6 on the second. A field that changes width must take its columns from a neighbour.
      l1->attach(*pasang(pilihan("Operator", HargaBertingkat::daftar_operator(), b.operator_), &b.operator_,
                         nilai_pilihan), 0, 0, 2, 1);
      l1->attach(*angka_("Jum 1", b.jum1), 2, 0, 2, 1);
      l1->attach(*angka_("Jum 2", b.jum2), 4, 0, 2, 1);
      l1->attach(*pasang(pilihan("Pilihan", HargaBertingkat::daftar_pilihan(), b.pilihan), &b.pilihan, nilai_pilihan),
                 6, 0, 3, 1);
      l1->attach(*angka_("Nilai", b.nilai), 9, 0, 2, 1);
      auto* h = tombol_hapus();
      h->signal_clicked().connect([this, i] {
        model_.hapus(i);
        refresh();
      });
      l1->attach(*h, 11, 0, 1, 1);
      auto tanggal = [&](const char* cap, std::string& v) {
        auto* f = Gtk::make_managed<IsianTanggal>(cap);
        f->set_nilai(v);
        return pasang(f, &v, teks_entry);
      };
      l1->attach(*tanggal("Mulai", b.mulai), 0, 1, 3, 1);
      l1->attach(*tanggal("Sampai", b.sampai), 3, 1, 3, 1);
      auto* ket = Gtk::make_managed<IsianTeks>("Keterangan");
      ket->set_nilai(b.keterangan);
      l1->attach(*pasang(ket, &b.keterangan, teks_entry), 6, 1, 6, 1);
      k->pack_start(*l1, false, false);
      isi_->pack_start(*k, false, false);
    }
    auto* baru = tombol_aksen("+ BARU");
    baru->signal_clicked().connect([this, terpilih] {
      // Units and code are read at the click, not when the page was built, so the new row matches
      // what the editor holds now.
      model_.tambah(terpilih, host_.satuan(), host_.kode());
      refresh();
    });
    isi_->pack_start(*baru, false, false);
  }
  ganti_isi(wadah_, *isi_);
  show_all();
}

// ---- sizes and colours ----------------------------------------------------------------------------

TabUkuranWarna::TabUkuranWarna(UkuranWarnaBarang& model, SerialBarang& serial, TabBarangHost& host)
    : model_(model), serial_(serial), host_(host) {
  set_name("Ukuran & Warna");
  wadah_.set_border_width(8);
  add(wadah_);
  refresh();
}

// Carries the row totals over to the editor's stock. In web mode only the named branch is updated,
// with its own shop and warehouse totals; otherwise the branch is ignored and the totals of all
// rows go to the item's stock fields.
void TabUkuranWarna::ikut_stok(const std::string& kd_cabang) {
  if (mode_web()) {
    if (host_.set_stok_cabang)
      host_.set_stok_cabang(kd_cabang, model_.total_cabang("TOKO", kd_cabang), model_.total_cabang("GUDANG", kd_cabang));
  } else if (host_.set_stok) {
    host_.set_stok(model_.total("TOKO"), model_.total("GUDANG"));
  }
}

// Changes the text of the existing labels instead of rebuilding, so a stock field being typed in
// keeps its focus. Either label may be null: both while sizes and colours are off, the warehouse
// one also without dual_stok.
void TabUkuranWarna::perbarui_total() {
  if (total_toko_) total_toko_->set_text("Total stok toko : " + angka_tampil(model_.total("TOKO")));
  if (total_gudang_) total_gudang_->set_text("Total stok gudang : " + angka_tampil(model_.total("GUDANG")));
}

void TabUkuranWarna::tambah() {
  // The branch is read before the model adds the row, so the stock update goes to the branch the
  // row was entered for, whatever tambah() does to the inputs.
  const std::string cabang = model_.kd_cabang_input;
  const std::string pesan = model_.tambah(host_.kode(), mode_web());
  if (!pesan.empty()) {
    keluarkanpesan(*this, "Error", pesan);
    // No redraw after an error: the fields keep what was typed and the user can correct it.
    return;
  }
  ikut_stok(cabang);
  refresh();
  if (host_.gambar_ulang) host_.gambar_ulang();
}

void TabUkuranWarna::bangun() {
  isi_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  // The old labels go away with the old content, so the pointers are cleared first. If the page is
  // then built without totals, perbarui_total() finds null instead of a destroyed label.
  total_toko_ = total_gudang_ = nullptr;
  auto* k = kartu("Kepala");
  auto* l1 = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto lalu = [this] {
    refresh();
    if (host_.gambar_ulang) host_.gambar_ulang();
  };
  saklar(*l1, *this, "Stok berdasarkan Ukuran & Warna", model_.aktif, [this](bool v) {
    const std::string t = model_.set_aktif(v);
    // The stock fields take over the row totals only when the switch was accepted, is now on and
    // the mode is not web. Switching off, or a refusal, leaves the stock as it was.
    if (t.empty() && v && !mode_web() && host_.set_stok) host_.set_stok(model_.total("TOKO"), model_.total("GUDANG"));
    return t;
  }, lalu);
  // This switch edits the serial model that the serial page also uses. It is offered only while
  // sizes and colours are on and the schema can keep serials by size and colour.
  if (model_.aktif && schema_serial_size_colour)
    saklar(*l1, *this, "Mempunyai serial number", serial_.aktif, [this](bool v) { return serial_.set_aktif(v); }, lalu);
  if (model_.aktif) {
    // Both buttons are packed from the end, so the first one made, for sizes, stands at the far
    // right with the colour button to its left.
    for (const bool ukuran : {true, false}) {
      auto* b = tombol(ukuran ? "+ Ukuran Baru" : "+ Warna Baru");
      b->set_relief(Gtk::RELIEF_NONE);
      b->signal_clicked().connect([this, ukuran] {
        auto* q = new inputQueryString(*this, ukuran ? "Ukuran Baru" : "Warna Baru");
        // The dialog answers later; track_obj keeps the callback from running on a page that has
        // been destroyed.
        q->open(sigc::track_obj(
            [this, ukuran](std::optional<std::string> t) {
              if (!t) return;
              ukuran ? model_.ukuran_baru(*t) : model_.warna_baru(*t);
              refresh();
            },
            *this));
      });
      l1->pack_end(*b, false, false);
    }
  }
  k->pack_start(*l1, false, false);
  if (model_.aktif) {
    auto* input = Gtk::make_managed<Gtk::Grid>();
    input->set_column_spacing(8);
    input->set_column_homogeneous(true);
    // `x` is the next free grid column, since outlet and warehouse stock are optional. With both,
    // the outlet takes 0-1, size 2-3, colour 4-5, the stocks 6 and 7, the price 8-9 and the button
    // 10; without them the price starts at 5 and the button is at 7.
    int x = 0;
    if (mode_web()) {
      auto* c = Gtk::make_managed<IsianPilihan>("Lokasi Outlet");
      for (const auto& cb : host_.cabang) c->tambah(cb.kode, cb.nama);
      c->set_nilai(model_.kd_cabang_input);
      c->signal_berubah().connect([this, c] { model_.kd_cabang_input = c->nilai(); });
      input->attach(*c, x, 0, 2, 1), x += 2;
    }
    auto* u = pilihan("Ukuran", model_.list_ukuran, model_.ukuran_input);
    u->signal_berubah().connect([this, u] { model_.ukuran_input = u->nilai(); });
    input->attach(*u, x, 0, 2, 1), x += 2;
    auto* w = pilihan("Warna", model_.list_warna, model_.warna_input);
    w->signal_berubah().connect([this, w] { model_.warna_input = w->nilai(); });
    input->attach(*w, x, 0, 2, 1), x += 2;
    input->attach(*angka_isian(dual_stok ? "Stok Toko" : "Stok", model_.toko_input,
                               [this](const std::string& t) { model_.toko_input = t; }),
                  x++, 0, 1, 1);
    if (dual_stok)
      input->attach(*angka_isian("Stok Gudang", model_.gudang_input,
                                 [this](const std::string& t) { model_.gudang_input = t; }),
                    x++, 0, 1, 1);
    const std::string satuan1 = host_.satuan ? host_.satuan()[0].nama : "";
    auto* harga = angka_isian("Harga Jual " + satuan1, model_.harga_input,
                              [this](const std::string& t) { model_.harga_input = t; });
    // Enter in the price field, the last of the inputs, adds the row just as the button does.
    harga->entry().signal_activate().connect([this] { tambah(); });
    input->attach(*harga, x, 0, 2, 1), x += 2;
    auto* add = tombol("+", "Tambah");
    add->set_valign(Gtk::ALIGN_END);
    add->signal_clicked().connect([this] { tambah(); });
    input->attach(*add, x, 0, 1, 1);
    k->pack_start(*input, false, false);
  }
  isi_->pack_start(*k, false, false);
  // While the switch is off the page ends after the head card. Both total labels stay null in that
  // case.
  if (!model_.aktif) {
    ganti_isi(wadah_, *isi_);
    show_all();
    return;
  }

  for (std::size_t i = 0; i < model_.baris.size(); ++i) {
    const auto& r = model_.baris[i];
    auto* card = kartu("Baris " + std::to_string(i));
    auto* g = Gtk::make_managed<Gtk::Grid>();
    g->set_column_spacing(8);
    g->set_column_homogeneous(true);
    std::string outlet;
    // Rows hold only the branch code, so the name is looked up here; a code missing from the list
    // leaves the outlet field empty.
    for (const auto& c : host_.cabang)
      if (c.kode == r.kd_cabang) {
        outlet = c.nama;
        break;
      }
    int x = 0;
    for (const auto& [cap, nilai] : {std::pair<std::string, std::string>{"Lokasi Outlet", outlet},
                                     {"Ukuran", r.ukuran}, {"Warna", r.warna}}) {
      auto* f = Gtk::make_managed<IsianTeks>(cap);
      f->set_nilai(nilai);
      // Outlet, size and colour identify the row and are shown locked. To change one of them the
      // row is deleted and added again.
      f->entry().set_editable(false);
      f->entry().set_icon_from_icon_name("changes-prevent-symbolic", Gtk::ENTRY_ICON_SECONDARY);
      g->attach(*f, x, 0, 2, 1), x += 2;
    }
    // Used by both stock fields of a row. The model is set first, then the editor's stock and the
    // totals follow from it. This page is not refreshed here, because a rebuild would replace the
    // field in which the user is typing.
    auto stok = [this, i](bool toko, const std::string& t) {
      toko ? model_.set_toko(i, t) : model_.set_gudang(i, t);
      ikut_stok(model_.baris[i].kd_cabang);
      perbarui_total();
      if (host_.gambar_ulang) host_.gambar_ulang();
    };
    g->attach(*angka_isian(dual_stok ? "Stok Toko" : "Stok", double_to_string_formatted(r.toko),
                           [stok](const std::string& t) { stok(true, t); }),
              x++, 0, 1, 1);
    if (dual_stok)
      g->attach(*angka_isian("Stok Gudang", double_to_string_formatted(r.gudang),
                             [stok](const std::string& t) { stok(false, t); }),
                x++, 0, 1, 1);
    const std::string satuan1 = host_.satuan ? host_.satuan()[0].nama : "";
    g->attach(*angka_isian("Harga Jual " + satuan1, double_to_string_formatted(r.harga),
                           [this, i](const std::string& t) { model_.set_harga(i, t); }),
              x, 0, 2, 1),
        x += 2;
    if (serial_.aktif) {
      for (const char* lokasi_ : {"TOKO", "GUDANG"}) {
        const std::string lokasi = lokasi_;
        if (lokasi == "GUDANG" && !dual_stok) continue;
        // Tells whether the row has at least as many serials as stock at this place. With stock 3
        // and 2 serials the button shows a cross, with 3 a tick; stock 0 needs none and shows a
        // tick at once.
        const bool cukup = UkuranWarnaBarang::serial_baris(r, lokasi, serial_.list, mode_web()) >=
                           (lokasi == "TOKO" ? r.toko : r.gudang);
        auto* b = tombol(cukup ? "\u2714" : "\u2716",
                         lokasi == "TOKO" ? (dual_stok ? "Isi Serial Number Toko" : "Isi Serial Number")
                                          : "Isi Serial Number Gudang");
        b->set_tooltip_text(b->get_name());
        b->get_style_context()->add_class(cukup ? "tanda-cukup" : "tanda-kurang");
        b->set_valign(Gtk::ALIGN_END);
        b->signal_clicked().connect([this, i, lokasi] {
          // isi_serial is set by the owner after this page is built, so it may be empty. The index
          // is checked again because the rows may have become fewer since the button was drawn.
          if (isi_serial && i < model_.baris.size()) isi_serial(model_.baris[i], lokasi);
        });
        g->attach(*b, x++, 0, 1, 1);
      }
    }
    auto* h = tombol_hapus();
    h->signal_clicked().connect([this, i] {
      if (i >= model_.baris.size()) return;
      // Copied before the deletion: afterwards index `i` belongs to the next row or to none, and
      // the branch to update could no longer be read.
      const std::string cabang = model_.baris[i].kd_cabang;
      // The model also gets the serial list and its changed flag, because serials are tied to a
      // size and colour and may be affected when the row goes.
      model_.hapus(i, serial_.list, serial_.diubah);
      // In web mode the branch stock is updated here and the item's totals on the next line.
      // Outside web mode ikut_stok() would only repeat that next line, so it is skipped.
      if (mode_web()) ikut_stok(cabang);
      if (host_.set_stok) host_.set_stok(model_.total("TOKO"), model_.total("GUDANG"));
      refresh();
      if (host_.gambar_ulang) host_.gambar_ulang();
    });
    // Placed at x + 1, which leaves one empty column between the last field and the delete button.
    g->attach(*h, x + 1, 0, 1, 1);
    card->pack_start(*g, false, false);
    isi_->pack_start(*card, false, false);
  }

  auto* total = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  total->set_halign(Gtk::ALIGN_CENTER);
  total_toko_ = teks("", true);
  total_toko_->set_name("Total stok toko");
  total->pack_start(*total_toko_, false, false);
  if (dual_stok) {
    total_gudang_ = teks("", true);
    total_gudang_->set_name("Total stok gudang");
    total->pack_start(*total_gudang_, false, false);
  }
  isi_->pack_start(*total, false, false);
  // The total labels were created empty and get their text here, from the same method that later
  // updates them while the user types.
  perbarui_total();
  ganti_isi(wadah_, *isi_);
  show_all();
}

// ---- serial numbers ---------------------------------------------------------------------------------

namespace {

// `posisi` holds the entry's index in the serial model's list. Filters hide entries, so the row
// number in the view cannot stand in for it.
struct KolomSerial : Gtk::TreeModelColumnRecord {
  Gtk::TreeModelColumn<Glib::ustring> kartu, hapus;
  Gtk::TreeModelColumn<int> posisi;
  KolomSerial() { add(kartu), add(hapus), add(posisi); }
};
const KolomSerial& kolom_serial() {
  // One shared instance: a column gets its index when it is added to the record, so the store, the
  // view and the row accesses must all use the same record.
  static const KolomSerial k;
  return k;
}

}  // namespace

// The list, its scroller and the field for a new serial are members that live through every
// rebuild; only the parts in atas_ and hitung_ are replaced. The signals are therefore connected
// once, here, and the first refresh() comes after all the containers are packed.
TabSerialNumber::TabSerialNumber(SerialBarang& model, UkuranWarnaBarang& uw, TabBarangHost& host)
    : HalamanMalas(Gtk::ORIENTATION_VERTICAL, 8), model_(model), uw_(uw), host_(host) {
  set_name("Serial Number");
  set_border_width(8);
  pack_start(atas_, false, false);
  store_ = Gtk::ListStore::create(kolom_serial());
  daftar_.set_model(store_);
  daftar_.set_name("Daftar Serial");
  daftar_.set_headers_visible(false);
  daftar_.append_column("", kolom_serial().kartu);
  // append_column() returns the number of columns after adding, so 1 is taken off to get the index
  // of the new one.
  auto* hapus_kolom = daftar_.get_column(daftar_.append_column("", kolom_serial().hapus) - 1);
  daftar_.set_activate_on_single_click(true);
  daftar_.signal_row_activated().connect([this, hapus_kolom](const Gtk::TreeModel::Path& p, Gtk::TreeViewColumn* c) {
    // A single click activates a row in whichever column it lands, so clicks outside the delete
    // column must be ignored here.
    if (c != hapus_kolom) return;
    auto it = store_->get_iter(p);
    // isi_daftar() leaves this cell empty for entries that may not be deleted, so the empty text
    // is the guard as well as the display.
    if (!it || (*it)[kolom_serial().hapus] == Glib::ustring()) return;
    model_.hapus(static_cast<std::size_t>(int((*it)[kolom_serial().posisi])));
    // Deleting shifts the entries behind it, so the positions in the store are stale until the
    // list is filled again.
    refresh();
  });
  gulung_.add(daftar_);
  gulung_.set_vexpand(true);
  pack_start(gulung_, true, true);
  pack_start(hitung_, false, false);
  sn_baru_.set_name("Serial Number Baru");
  sn_baru_.signal_activate().connect([this] { tambah(); });
  sn_baru_.signal_icon_release().connect([this](Gtk::EntryIconPosition, const GdkEventButton*) { tambah(); });
  refresh();
}

// Collects the editor's current code and stock with the sizes model for the serial counts. It is a
// snapshot of the texts: code that runs after a stock change or in a later callback must call it
// again. Host callbacks that are not set give empty text.
KonteksSerial TabSerialNumber::konteks() const {
  return {mode_web(), &uw_, host_.kode ? host_.kode() : "", host_.toko ? host_.toko() : "",
          host_.gudang ? host_.gudang() : "", host_.stok_cabang};
}

// Opens the page for one row of the sizes tab: the filters are set to its size, colour, place and,
// in web mode, branch. New serials are then counted against that row. The flag lets tambah()
// return to the sizes tab once the row is complete.
void TabSerialNumber::dari_ukuran_warna(const Stok_Per_Ukuran_Warna& row, const std::string& lokasi) {
  dari_tab_ukuran_warna = true;
  model_.filter_ukuran = row.ukuran;
  model_.filter_warna = row.warna;
  model_.filter_lokasi = lokasi;
  model_.set_filter_cabang(mode_web() ? row.kd_cabang : "");
  refresh();
}

// Adds the typed serial to the model, lets the stock follow where the model asks for it, redraws,
// and then decides where the user goes next. On an error the typed text stays, and the field gets
// the focus back after the dialog only if the model asked for that.
void TabSerialNumber::tambah() {
  const KonteksSerial k = konteks();
  bool fokus = false;
  const std::string pesan = model_.tambah(sn_baru_.get_text(), k, tanggal_sekarang(), &fokus);
  if (!pesan.empty()) {
    keluarkanpesan(*this, "Error", pesan, lifetime_.guard([this, fokus] {
      if (fokus) sn_baru_.grab_focus();
    }));
    return;
  }
  sn_baru_.set_text("");
  const double stok = model_.stok_mengikuti(k);
  // A negative value means that the stock does not follow the serials and must be left alone.
  if (stok >= 0 && host_.set_stok) {
    const double toko = KonteksSerial::stok(k.toko), gudang = KonteksSerial::stok(k.gudang);
    // Only the place chosen in the filter gets the new count; the other keeps its old value. With
    // filter TOKO, a count of 5 and warehouse stock 2 the call is set_stok(5, 2).
    model_.filter_lokasi == "TOKO" ? host_.set_stok(stok, gudang) : host_.set_stok(toko, stok);
  }
  if (mode_web() && host_.set_stok_cabang) {
    const bool toko = model_.filter_lokasi == "TOKO";
    // With sizes and colours the branch stock is the number required over all sizes and colours of
    // that branch, since the current filter covers just a part of it. Without them it is the
    // number of serials entered.
    double nilai = k.ukuran_warna() ? model_.diperlukan(model_.filter_lokasi, "SEMUA", "SEMUA", model_.filter_cabang, k)
                                    : model_.sudah_diisi(k);
    // The callback sets both places at once, so the stock of the other one is fetched to be
    // written back unchanged. If the branch has no entry for this item it counts as 0.
    double lain = 0;
    if (host_.stok_cabang)
      for (const auto& c : *host_.stok_cabang)
        if (c.kd_barang == k.kode && c.kd_cabang == model_.filter_cabang) lain = toko ? c.gudang : c.toko;
    host_.set_stok_cabang(model_.filter_cabang, toko ? nilai : lain, toko ? lain : nilai);
  }
  refresh();
  if (host_.gambar_ulang) host_.gambar_ulang();
  // Waits 100 ms so that the redraws above are done before the focus or the tab changes. If the
  // user came from the sizes tab and the row now has enough serials, tab 5 is shown again;
  // otherwise the field is ready for the next serial.
  Glib::signal_timeout().connect_once(sigc::track_obj([this] {
    // Read anew, because the stock may have been changed by the calls above and the first snapshot
    // still holds the old texts.
    const KonteksSerial k2 = konteks();
    if (dari_tab_ukuran_warna && k2.ukuran_warna() && model_.sudah_diisi(k2) >= model_.diperlukan(k2)) {
      if (host_.ke_tab) host_.ke_tab(5);
    } else {
      sn_baru_.grab_focus();
    }
  }, *this), 100);
}

void TabSerialNumber::isi_daftar() {
  store_->clear();
  const bool uw = uw_.aktif;
  // tampil() gives the positions of the entries that pass the filters; each is stored in its row
  // for the delete handler.
  for (std::size_t i : model_.tampil(mode_web())) {
    const auto& s = model_.list[i];
    auto row = *store_->append();
    // The card is Pango markup, so each value from the model is escaped before it is joined in.
    std::string kartu = "<span size=\"x-large\">\u25A6 " + teks_markup(s.sn) + "</span>   \u25C9 " + teks_markup(s.lokasi) +
                        "   Lok Before : " + teks_markup(s.lokasi_before) + "   Status : " + teks_markup(s.status) +
                        "   Trx : " + teks_markup(s.jenistrx) + "   Lokasi Outlet/Cabang : " + teks_markup(s.kd_cabang) +
                        "\n";
    if (uw) kartu += "Ukuran : " + teks_markup(s.ukuran) + "   Warna : " + teks_markup(s.warna) + "   ";
    kartu += "Keterangan : " + teks_markup(s.ket);
    row[kolom_serial().kartu] = kartu;
    // Only entries with status READY STOK can be deleted. The click handler relies on this text,
    // so it must stay empty for the others.
    row[kolom_serial().hapus] = s.status == "READY STOK" ? "\u2716 Hapus" : "";
    row[kolom_serial().posisi] = static_cast<int>(i);
  }
  // append_column() binds the cell to plain text, which would show the tags literally. The binding
  // is cleared and replaced by the markup property; repeating this on each fill does no harm.
  if (auto* r = dynamic_cast<Gtk::CellRendererText*>(daftar_.get_column_cell_renderer(0))) {
    daftar_.get_column(0)->clear_attributes(*r);
    daftar_.get_column(0)->add_attribute(r->property_markup(), kolom_serial().kartu);
  }
}

void TabSerialNumber::bangun() {
  // The field and its label are members that are reused, and a widget can have only one parent.
  // They must leave the old card before they are packed into the new one.
  if (sn_baru_.get_parent()) sn_baru_.get_parent()->remove(sn_baru_);
  if (label_sn_baru_.get_parent()) label_sn_baru_.get_parent()->remove(label_sn_baru_);
  const KonteksSerial k = konteks();

  auto* kartu_sn = kartu("Kartu Serial");
  auto* l1 = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  saklar(*l1, *this, "Barang mempunyai serial number", model_.aktif, [this](bool v) { return model_.set_aktif(v); },
         [this] {
           refresh();
           if (host_.gambar_ulang) host_.gambar_ulang();
         });
  kartu_sn->pack_start(*l1, false, false);
  gulung_.set_visible(model_.aktif);
  hitung_.set_visible(model_.aktif);
  if (model_.aktif) {
    const bool lengkap = model_.lengkap(k);
    label_sn_baru_.set_text(lengkap ? "Sudah input semua serialnumber" : "Serial Number Baru");
    label_sn_baru_.set_xalign(0);
    // Once the required number is reached the field is locked, so no further serial can be typed
    // until more are needed.
    sn_baru_.set_sensitive(!lengkap);
    sn_baru_.set_editable(!lengkap);
    sn_baru_.set_icon_from_icon_name(lengkap ? "action-unavailable-symbolic" : "list-add-symbolic",
                                     Gtk::ENTRY_ICON_SECONDARY);
    kartu_sn->pack_start(label_sn_baru_, false, false);
    kartu_sn->pack_start(sn_baru_, false, false);
  }
  isi_atas_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  isi_atas_->pack_start(*kartu_sn, false, false);
  if (!model_.aktif) {
    ganti_isi(atas_, *isi_atas_);
    store_->clear();
    show_all();
    // show_all() makes the children visible again, the scroller and the count line included, so
    // they are hidden after it and not before.
    gulung_.hide();
    hitung_.hide();
    return;
  }

  auto* filter = kartu("Filter");
  gaya(*filter, "background-color: " + warna_panel_serialnumber().css() + ";");
  auto* f = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  f->set_homogeneous(true);
  // Adds one filter box that edits the model string behind `sasaran`. That string is a member of
  // model_, so the pointer remains valid after this build has ended.
  auto saring = [&](const std::string& cap, std::vector<std::string> isi, std::string* sasaran) {
    auto* p = pilihan(cap, isi, *sasaran);
    p->signal_berubah().connect([this, p, sasaran] {
      model_.set_filter(*sasaran, p->nilai());
      // The refresh replaces this very box, so it is put off until its change signal has finished.
      Glib::signal_idle().connect_once(sigc::track_obj([this] { refresh(); }, *this));
    });
    f->pack_start(*p, true, true);
  };
  if (mode_web()) {
    auto* c = Gtk::make_managed<IsianPilihan>("Lokasi Outlet");
    // "--" is the key of the choice for all outlets; the real outlets use their own codes.
    c->tambah("--", "SEMUA");
    for (const auto& cb : host_.cabang) c->tambah(cb.kode, cb.nama);
    c->set_nilai(model_.filter_cabang);
    c->signal_berubah().connect([this, c] {
      model_.set_filter_cabang(c->nilai());
      Glib::signal_idle().connect_once(sigc::track_obj([this] { refresh(); }, *this));
    });
    f->pack_start(*c, true, true);
  }
  saring("Filter Lokasi", {"SEMUA", "TOKO", "GUDANG"}, &model_.filter_lokasi);
  if (uw_.aktif && schema_serial_size_colour) {
    // Both lists begin with "SEMUA", the choice that sets no limit, followed by the values known
    // to the sizes model.
    std::vector<std::string> u{"SEMUA"}, w{"SEMUA"};
    u.insert(u.end(), uw_.list_ukuran.begin(), uw_.list_ukuran.end());
    w.insert(w.end(), uw_.list_warna.begin(), uw_.list_warna.end());
    saring("Filter Ukuran", u, &model_.filter_ukuran);
    saring("Filter Warna", w, &model_.filter_warna);
  }
  saring("Filter Status", {"SEMUA", "READY STOK", "TERJUAL"}, &model_.filter_status);
  saring("Filter Transaksi", {"SEMUA", "INPUT LANGSUNG", "PEMBELIAN"}, &model_.filter_transaksi);
  filter->pack_start(*f, false, false);
  isi_atas_->pack_start(*filter, false, false);
  ganti_isi(atas_, *isi_atas_);

  isi_daftar();

  const double perlu = model_.diperlukan(k), diisi = model_.sudah_diisi(k);
  auto* hitung = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  hitung->set_halign(Gtk::ALIGN_CENTER);
  auto* a = teks("Serial yang diperlukan : " + angka_tampil(perlu), true);
  a->set_name("Serial yang diperlukan");
  auto* b = teks("Serial yang sudah diisi : " + double_to_string_formatted(diisi), true);
  b->set_name("Serial yang sudah diisi");
  hitung->pack_start(*a, false, false);
  hitung->pack_start(*b, false, false);
  // With 5 required and 3 entered the status asks for 2 more. If as many or more are entered than
  // required, the difference is 0 or negative and the status reads as finished.
  const bool kurang = perlu - diisi > 0;
  auto* status = teks(kurang ? "Diperlukan " + double_to_string_formatted(perlu - diisi) + " serial lagi" : "Selesai...",
                      true, "white");
  status->set_name("Status Serial");
  auto* latar = Gtk::make_managed<Gtk::EventBox>();
  latar->add(*status);
  latar->set_border_width(0);
  latar->get_style_context()->add_class(kurang ? "latar-kurang" : "latar-cukup");
  hitung->pack_start(*latar, false, false);
  // The shortcut is offered only while serials are missing and sizes and colours are on, because
  // it changes the stock of a size and colour row.
  if (kurang && uw_.aktif) {
    auto* up = tombol("atau, Update stok ukuran & warna otomatis");
    up->set_relief(Gtk::RELIEF_NONE);
    up->signal_clicked().connect([this] {
      const KonteksSerial k2 = konteks();
      const std::string tanya = model_.pertanyaan_update_stok(k2);
      // An empty question means that the filters do not point to a row whose stock could be
      // updated, so the user is told to choose first.
      if (tanya.empty()) {
        keluarkanpesan(*this, "Error", "Pilih dulu lokasi, ukuran dan warna yang ada di tab Ukuran & Warna");
        return;
      }
      keluarkanpertanyaan(*this, "Update stok barang pada tabel ukuran & warna??", tanya,
                          lifetime_.guard([this](Jawaban j) {
                            if (j != Jawaban::yes) return;
                            // The context is read again at the answer, as the stock may have
                            // changed while the question was open. The editor's stock fields
                            // follow only if the model reports an update.
                            if (model_.update_stok(uw_, konteks()) && host_.set_stok)
                              host_.set_stok(uw_.total("TOKO"), uw_.total("GUDANG"));
                            refresh();
                            if (host_.gambar_ulang) host_.gambar_ulang();
                          }));
    });
    hitung->pack_start(*up, false, false);
  }
  ganti_isi(hitung_, *hitung);
  show_all();
}

// ---- inside the item editor --------------------------------------------------------------------------

TabAnakBarang::TabAnakBarang(TambahBarang& editor) : editor_(editor) {
  // The callbacks hold references to the editor's state, so that state must outlive the pages. All
  // of host_ is filled before the first page is made, because the page constructors already
  // refresh, and the tier page calls `satuan` without checking that it is set.
  auto& s = editor_.state();
  host_.kode = [&s] { return s.t("kode"); };
  host_.satuan = [&s] { return satuan_editor(s); };
  host_.toko = [&s] { return s.t("toko"); };
  host_.gudang = [&s] { return s.t("gudang"); };
  // Writes the new totals as formatted text into the fields that `toko` and `gudang` read back,
  // then redraws the editor to show them.
  host_.set_stok = [this, &s](double toko, double gudang) {
    s.t("toko") = double_to_string_formatted(toko);
    s.t("gudang") = double_to_string_formatted(gudang);
    editor_.refresh();
  };
  host_.set_stok_cabang = [this, &s](const std::string& kd_cabang, double toko, double gudang) {
    s.set_nilai_cabang("toko", kd_cabang, toko);
    s.set_nilai_cabang("gudang", kd_cabang, gudang);
    editor_.refresh();
  };
  host_.ke_tab = [this](int tab) { editor_.pilih_tab(tab); };
  host_.gambar_ulang = [this] {
    editor_.refresh();
    tandai_lain();
  };
  host_.cabang = s.daftar().list_cabang;
  // A pointer to the editor's own list, so the serial page sees the branch stock as it stands at
  // each use.
  host_.stok_cabang = &s.list_stok_cabang;
  host_.kirim = s.sender();

  pelanggan_ = Gtk::make_managed<TabHargaGroup>(s.tabs.grup, HargaGroupBarang::kPelanggan, host_);
  agen_ = Gtk::make_managed<TabHargaGroup>(s.tabs.grup, HargaGroupBarang::kAgen, host_);
  tingkat_ = Gtk::make_managed<TabHargaBertingkat>(s.tabs.tingkat, host_);
  uw_ = Gtk::make_managed<TabUkuranWarna>(s.tabs.uw, s.tabs.sn, host_);
  serial_ = Gtk::make_managed<TabSerialNumber>(s.tabs.sn, s.tabs.uw, host_);
  uw_->isi_serial = [this](const Stok_Per_Ukuran_Warna& row, const std::string& lokasi) {
    // The tab is switched first. pilih() clears the flag dari_tab_ukuran_warna when a tab is
    // chosen, so dari_ukuran_warna() has to set it after the switch.
    editor_.pilih_tab(6);
    serial_->dari_ukuran_warna(row, lokasi);
  };
  halaman_ = {{pelanggan_, [this] { pelanggan_->refresh(); }},
              {agen_, [this] { agen_->refresh(); }},
              {tingkat_, [this] { tingkat_->refresh(); }},
              {uw_, [this] { uw_->refresh(); }},
              {serial_, [this] { serial_->refresh(); }}};
  // The pages go into tabs 2 to 6 in the order of halaman_: customers 2, agents 3, tiers 4, sizes
  // 5, serials 6. Those numbers are also written out in pilih(), in the calls that switch tabs and
  // in TabsBarang::periksa(), so the order must not change alone.
  int i = 2;
  for (auto& [w, refresh] : halaman_) editor_.halaman(i++).pack_start(*w, true, true);
}

void TabAnakBarang::tandai_lain() {
  // the page shown is the one being typed in: it keeps its fields
  for (auto& [w, refresh] : halaman_)
    if (!w->get_mapped()) refresh();
}

void TabAnakBarang::pilih(int index) {
  // Choosing a tab ends the trip from the sizes page, so a serial added later does not send the
  // user back to tab 5.
  serial_->dari_tab_ukuran_warna = false;
  // the units, the stock fields and the group list may have changed on another tab
  for (auto& [w, refresh] : halaman_)
    if (w != tingkat_ || index != 4) refresh();
  // The loop leaves out the tier page when it is the one being opened, because masuk() refreshes
  // it after resetting the unit and preparing the rows; otherwise it would be built twice.
  if (index == 4) tingkat_->masuk();
}
