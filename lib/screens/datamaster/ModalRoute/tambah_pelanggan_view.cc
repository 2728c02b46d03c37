#include "screens/datamaster/ModalRoute/tambah_pelanggan_view.h"

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/popover.h>
#include <gtkmm/scrolledwindow.h>

#include <cstdio>
#include <iostream>

#include "global/color_constants.h"
#include "global/config.h"
#include "global/global.h"
#include "global/keluarkanpesan_view.h"
#include "global/login_values.h"
#include "global/responsive.h"
#include "main_view.h"
#include "map/cari_lokasi.h"
#include "map/cari_lokasi_view.h"
#include "screens/home/gaya_view.h"

namespace {

constexpr const char* kAlamat2Lama = "Required update to 6.2.2.6";

Gtk::Box* kartu(int gap) {
  auto* b = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, gap);
  b->get_style_context()->add_class("card");
  return b;
}

template <class T>
std::vector<EntriLookup> entri(const std::vector<T>& list) {
  std::vector<EntriLookup> out;
  for (const auto& x : list) out.push_back({x.kode, x.nama});
  return out;
}

// The options of a lookup field: shown name and the code it stands for.
struct KolomOpsi : Gtk::TreeModelColumnRecord {
  Gtk::TreeModelColumn<Glib::ustring> nama, kode;
  KolomOpsi() {
    add(nama);
    add(kode);
  }
};
KolomOpsi& kolom_opsi() {
  static KolomOpsi k;
  return k;
}

void pindah_saat_enter(Gtk::Entry& entry, Gtk::Widget* berikut) {
  entry.signal_activate().connect([berikut] { berikut->grab_focus(); });
}

}  // namespace

TambahPelanggan::TambahPelanggan(Gtk::Widget& opener, std::string mode, std::vector<Grouphrgpelanggan> groups,
                                 bool baru, std::shared_ptr<Pelanggan> record, int index,
                                 std::shared_ptr<std::vector<Pelanggan>> list, std::vector<Provinsi> provinsi,
                                 std::vector<Kota> kota, std::vector<Kecamatan> kecamatan, std::vector<Sales> sales,
                                 std::vector<std::string> instansi, std::vector<Lokasi> lokasi, EditorSender sender)
    : MasterEditor(opener, std::make_unique<TambahPelangganChangeNotifier>(),
                   {.margin_lebar = true, .tombol_dilepas = true, .cetak_tombol = false}, std::move(list), baru,
                   index, std::move(record), std::move(sender)),
      mode_form(std::move(mode)),
      list_grouphrg_(std::move(groups)),
      list_provinsi_(std::move(provinsi)),
      list_kota_(std::move(kota)),
      list_kecamatan_(std::move(kecamatan)),
      list_sales_(std::move(sales)),
      list_instansi_(std::move(instansi)),
      list_lokasi_(std::move(lokasi)) {
  std::cout << (data_baru ? "true" : "false") << std::endl;
  set_judul(data_baru ? "Tambah Pelanggan" : "Edit Pelanggan");
  const int gap = static_cast<int>(defaultPadding(opener));

  for (auto [isian, caption] : std::vector<std::pair<Isian*, const char*>>{
           {&nama_, "Nama Pelanggan"}, {&kode_, "Kode / ID Pelanggan"}, {&alamat_, "Alamat (Baris 1)"},
           {&lokasi_, "Koordinat Lokasi"}, {&alamat2_, "Alamat (Baris 2)"}, {&telp_, "Telp"}, {&email_, "Email"},
           {&tgl_lahir_, "Tgl Lahir"}, {&tgl_join_, "Tgl Join"}, {&nama_toko_, "Nama Toko"},
           {&pekerjaan_, "Pekerjaan"}, {&npwp_, "No. NPWP"}, {&max_piutang_, "Max Piutang"},
           {&saldo_piutang_, "Saldo Piutang"}, {&saldo_tabungan_, "Saldo Tabungan"},
           {&diskon_, "Diskon Penjualan"}, {&point_, "Jumlah Point"}, {&area_.isian, "Provinsi"},
           {&kota_.isian, "Kota"}, {&rayon_.isian, "Kecamatan"}, {&sales_.isian, "Sales"},
           {&instansi_.isian, "Instansi"}})
    *isian = buat_isian(caption);

  // The pin opens the map picker on the known customer locations; a chosen point fills the field.
  lokasi_.entry->set_icon_from_icon_name("mark-location-symbolic", Gtk::ENTRY_ICON_SECONDARY);
  lokasi_.entry->signal_icon_release().connect([this](Gtk::EntryIconPosition, const GdkEventButton*) {
    auto* cari = new CariLokasi(*this, lokasi_.entry->get_text(), list_lokasi_);
    cari->open([this, alive = std::weak_ptr<bool>(hidup_lokasi_)](std::optional<LatLng> p) {
      if (p && !alive.expired()) lokasi_.entry->set_text(cari_lokasi::teks_koordinat(*p));
    });
  });
  if (!schema_customer_address2) {
    alamat2_.entry->set_sensitive(false);
    alamat2_.entry->set_icon_from_icon_name("action-unavailable-symbolic", Gtk::ENTRY_ICON_SECONDARY);
  }
  for (auto* e : {kode_.entry, saldo_piutang_.entry, saldo_tabungan_.entry}) e->set_sensitive(data_baru);

  // "Group Harga Jual": the customers' price groups.
  auto* group_kotak = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* group_caption = Gtk::make_managed<Gtk::Label>();
  group_caption->set_markup(markup("Group Harga Jual", white70(), 9));
  group_caption->set_xalign(0);
  group_.set_name("Group Harga Jual");
  for (const auto& g : list_grouphrg_)
    if (g.jenis == "PELANGGAN") group_.append(g.kode, g.nama);
  group_kotak->pack_start(*group_caption, false, false);
  group_kotak->pack_start(group_, false, false);

  // Lookups: provinces, the chosen province's cities, the chosen city's districts, sales staff,
  // institution names.
  area_.semua = [this] { return entri(list_provinsi_); };
  area_.opsi = [this](const std::string& t) {
    std::vector<EntriLookup> out;
    for (const auto& p : list_provinsi_)
      if (mengandung(p.nama, t)) out.push_back({p.kode, p.nama});
    return out;
  };
  kota_.semua = [this] { return entri(list_kota_); };
  kota_.opsi = [this](const std::string& t) {
    std::vector<EntriLookup> out;
    for (const auto& k : list_kota_)
      if (k.kode_provinsi == area_.nilai && mengandung(k.nama, t)) out.push_back({k.kode, k.nama});
    return out;
  };
  rayon_.semua = [this] { return entri(list_kecamatan_); };
  rayon_.opsi = [this](const std::string& t) {
    std::vector<EntriLookup> out;
    for (const auto& k : list_kecamatan_)
      if (k.kode_kabupaten == kota_.nilai && mengandung(k.nama, t)) out.push_back({k.kode, k.nama});
    return out;
  };
  sales_.semua = [this] { return entri(list_sales_); };
  sales_.opsi = [this](const std::string& t) {
    std::vector<EntriLookup> out;
    for (const auto& s : list_sales_)
      if (mengandung(s.nama, t)) out.push_back({s.kode, s.nama});  // shown by name
    return out;
  };
  sales_.biru = true;
  instansi_.semua = [this] {
    std::vector<EntriLookup> out;
    for (const auto& n : list_instansi_) out.push_back({n, n});
    return out;
  };
  instansi_.opsi = [this](const std::string& t) {
    std::vector<EntriLookup> out;
    if (t.empty()) return out;
    for (const auto& n : list_instansi_)
      if (mengandung(n, t)) out.push_back({n, n});
    return out;
  };
  instansi_.biru = true;

  // Layout: the form on the left three quarters (scrolling), balances and picture on the right.
  auto* kiri = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, gap);
  auto* kartu1 = kartu(gap);
  kartu1->pack_start(*baris_proporsi({{nama_.kotak, 3}, {kode_.kotak, 1}}, gap), false, false);
  kartu1->pack_start(*baris_proporsi({{alamat_.kotak, 3}, {lokasi_.kotak, 1}}, gap), false, false);
  kartu1->pack_start(*baris_proporsi({{alamat2_.kotak, 3}, {area_.isian.kotak, 1}}, gap), false, false);
  auto* lebar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, gap);
  lebar->pack_start(*baris_proporsi({{telp_.kotak, 1}, {email_.kotak, 2}}, gap), false, false);
  lebar->pack_start(*baris_proporsi({{group_kotak, 1}, {tgl_lahir_.kotak, 1}}, gap), false, false);
  auto* sempit = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, gap);
  sempit->pack_start(*kota_.isian.kotak, false, false);
  sempit->pack_start(*rayon_.isian.kotak, false, false);
  kartu1->pack_start(*baris_proporsi({{lebar, 3}, {sempit, 1}}, gap), false, false);
  kiri->pack_start(*kartu1, false, false);
  auto* kartu2 = kartu(gap);
  for (auto* i : {&tgl_join_, &sales_.isian, &nama_toko_}) kartu2->pack_start(*i->kotak, false, false);
  auto* kartu3 = kartu(gap);
  for (auto* i : {&pekerjaan_, &instansi_.isian, &npwp_}) kartu3->pack_start(*i->kotak, false, false);
  kiri->pack_start(*baris_proporsi({{kartu2, 1}, {kartu3, 1}}, gap), false, false);
  auto* pajak_baris = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  pajak_.set_name("Pelanggan Kena Pajak");
  pajak_baris->pack_start(pajak_, false, false);
  pajak_baris->pack_start(*Gtk::make_managed<Gtk::Label>("Pelanggan Kena Pajak"), false, false);
  kiri->pack_start(*pajak_baris, false, false);
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll->add(*kiri);

  auto* kanan = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, gap);
  auto* kartu4 = kartu(gap);
  for (auto* i : {&max_piutang_, &saldo_piutang_, &saldo_tabungan_, &diskon_, &point_})
    kartu4->pack_start(*i->kotak, false, false);
  kanan->pack_start(*kartu4, false, false);
  auto* kartu5 = kartu(gap);
  auto* foto_caption = Gtk::make_managed<Gtk::Label>();
  foto_caption->set_markup(markup("Foto Pelanggan", white70(), 9));
  foto_caption->set_xalign(0);
  kartu5->pack_start(*foto_caption, false, false);
  // Only the placeholder: the record's picture value is carried through unchanged.
  auto* foto = Gtk::make_managed<Gtk::Image>(assets_path() + "/images/noimage.png");
  foto->set_size_request(128, 128);
  kartu5->pack_start(*foto, false, false);
  kanan->pack_start(*kartu5, false, false);
  body().pack_start(*baris_proporsi({{scroll, 3}, {kanan, 1}}, gap), true, true);
  scroll->set_vexpand(true);
  scroll->set_valign(Gtk::ALIGN_FILL);

  // Keyboard: Enter moves on; the fields of the fixed table go where it says.
  enter_berurutan({nama_.entry, kode_.entry, alamat_.entry, lokasi_.entry, alamat2_.entry, area_.isian.entry});
  enter_berurutan({telp_.entry, email_.entry});
  pindah_saat_enter(*email_.entry, &group_);
  enter_berurutan({sales_.isian.entry, nama_toko_.entry, pekerjaan_.entry, instansi_.isian.entry});
  enter_berurutan({max_piutang_.entry, saldo_piutang_.entry, saldo_tabungan_.entry, diskon_.entry, point_.entry});
  siapkan_lookup(area_, saldo_tabungan_.entry);
  siapkan_lookup(kota_, diskon_.entry);
  siapkan_lookup(rayon_, point_.entry);
  siapkan_lookup(sales_, nullptr);
  siapkan_lookup(instansi_, nama_toko_.entry);
  siapkan_tanggal(tgl_lahir_, rayon_.isian.entry);
  siapkan_tanggal(tgl_join_, pekerjaan_.entry);
  npwp_.entry->signal_activate().connect([this] { simpan(); });
  for (auto* i : {&max_piutang_, &saldo_piutang_, &saldo_tabungan_, &diskon_, &point_}) siapkan_angka(*i);

  group_.signal_changed().connect([this] {
    if (mengisi_group_) return;
    kdgrouphrg_ = group_.get_active_id();
    tgl_lahir_.entry->grab_focus();
  });

  // The error under a field clears as soon as it holds text again.
  nama_.entry->signal_changed().connect([this] {
    if (!nama_.entry->get_text().empty() && !tambahPelangganChangeNotifier().pesanerr_nama.empty())
      tambahPelangganChangeNotifier().set_pesanerr_nama("");
  });
  kode_.entry->signal_changed().connect([this] {
    if (!kode_.entry->get_text().empty() && !tambahPelangganChangeNotifier().pesanerr_kode.empty())
      tambahPelangganChangeNotifier().set_pesanerr_kode("");
  });
  notifier().signal_changed().connect([this] { tampilkan_error_form(); });

  nama_.entry->grab_focus();
  load_data(data_edit);
}

TambahPelangganChangeNotifier& TambahPelanggan::tambahPelangganChangeNotifier() {
  return static_cast<TambahPelangganChangeNotifier&>(notifier());
}

void TambahPelanggan::tampilkan_error_form() {
  tampilkan_error(kode_, tambahPelangganChangeNotifier().pesanerr_kode);
  tampilkan_error(nama_, tambahPelangganChangeNotifier().pesanerr_nama);
}

void TambahPelanggan::siapkan_lookup(Lookup& l, Gtk::Widget* berikut) {
  auto& k = kolom_opsi();
  l.pilihan = Gtk::ListStore::create(k);
  auto completion = Gtk::EntryCompletion::create();
  completion->set_model(l.pilihan);
  completion->set_text_column(k.nama);
  completion->set_minimum_key_length(0);
  completion->set_match_func([](const Glib::ustring&, const Gtk::TreeModel::const_iterator&) { return true; });
  completion->signal_match_selected().connect(
      [&l, &k](const Gtk::TreeModel::iterator& it) {
        l.mengisi = true;
        l.isian.entry->set_text((*it)[k.nama]);
        l.isian.entry->set_position(-1);
        l.mengisi = false;
        l.nilai = Glib::ustring((*it)[k.kode]);
        return true;
      },
      false);
  l.isian.entry->set_completion(completion);
  l.isian.entry->signal_changed().connect([this, &l] {
    if (l.mengisi) return;
    l.nilai = l.isian.entry->get_text();  // typing sets the value to the text
    isi_opsi(l);
  });
  l.isian.entry->signal_focus_in_event().connect([this, &l](GdkEventFocus*) {
    isi_opsi(l);
    return false;
  });
  l.isian.entry->signal_focus_out_event().connect([this, &l](GdkEventFocus*) {
    lose_fokus(l);
    return false;
  });
  l.isian.entry->signal_activate().connect([&l, berikut] {
    l.nilai = l.isian.entry->get_text();
    if (berikut) berikut->grab_focus();
  });
}

void TambahPelanggan::isi_opsi(Lookup& l) {
  l.pilihan->clear();
  const auto& k = kolom_opsi();
  for (const auto& e : l.opsi(l.isian.entry->get_text())) {
    auto row = *l.pilihan->append();
    row[k.nama] = e.nama;
    row[k.kode] = e.kode;
  }
}

void TambahPelanggan::lose_fokus(Lookup& l) {
  const auto hit = cocokkan_lookup(l.semua(), l.isian.entry->get_text());
  if (hit) {
    l.mengisi = true;
    l.isian.entry->set_text(hit->nama);  // the list's own spelling
    l.isian.entry->select_region(0, 0);
    l.mengisi = false;
    l.nilai = hit->kode;
  }
  if (l.tidak_ada != !hit) {
    l.tidak_ada = !hit;
    warnai(l);
  }
}

void TambahPelanggan::area_lose_fokus() { lose_fokus(area_); }
void TambahPelanggan::kota_lose_fokus() { lose_fokus(kota_); }
void TambahPelanggan::rayon_lose_fokus() { lose_fokus(rayon_); }
void TambahPelanggan::sales_lose_fokus() { lose_fokus(sales_); }
void TambahPelanggan::instansi_lose_fokus() { lose_fokus(instansi_); }

void TambahPelanggan::warnai(Lookup& l) {
  if (l.tidak_ada) {
    const Argb c = l.biru ? Argb(0xFF2196F3) : Red();
    l.isian.entry->override_color(Gdk::RGBA(c.css()));
  } else {
    l.isian.entry->unset_color();
  }
}

void TambahPelanggan::tampil_pertama(Lookup& l, const std::string& nilai) {
  l.nilai = nilai;
  std::string text = nilai;
  if (&l != &instansi_) {
    const auto all = l.semua();
    auto it = std::find_if(all.begin(), all.end(), [&](const EntriLookup& e) { return e.kode == nilai; });
    l.tidak_ada = it == all.end();
    if (!l.tidak_ada) text = it->nama;
  }
  l.mengisi = true;
  l.isian.entry->set_text(text);
  l.mengisi = false;
  warnai(l);
}

void TambahPelanggan::siapkan_tanggal(Isian& isian, Gtk::Widget* berikut) {
  isian.entry->signal_activate().connect([berikut] { berikut->grab_focus(); });
  isian.entry->add_events(Gdk::BUTTON_PRESS_MASK);
  isian.entry->signal_button_press_event().connect(
      [this, &isian, berikut](GdkEventButton* e) {
        if (e->button != 1) return false;
        unset_focus();
        auto* pop = new Gtk::Popover(*isian.entry);
        auto* kotak = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
        auto* cal = Gtk::make_managed<Gtk::Calendar>();
        int y = 0, m = 0, d = 0;
        if (std::sscanf(if_kosong_now(isian.entry->get_text()).c_str(), "%d-%d-%d", &y, &m, &d) == 3 &&
            y >= 1900 && y <= 2100 && m >= 1 && m <= 12) {
          cal->select_month(static_cast<guint>(m - 1), static_cast<guint>(y));
          cal->select_day(static_cast<guint>(d));
        }
        auto* ok = Gtk::make_managed<Gtk::Button>("OK");
        auto pilih = [pop, cal, &isian, berikut] {
          guint yy = 0, mm = 0, dd = 0;
          cal->get_date(yy, mm, dd);
          if (yy < 1900) yy = 1900, mm = 0, dd = 1;
          if (yy > 2100 || (yy == 2100 && (mm > 0 || dd > 1))) yy = 2100, mm = 0, dd = 1;
          char buf[16];
          std::snprintf(buf, sizeof buf, "%04u-%02u-%02u", yy % 10000, (mm + 1) % 100, dd % 100);
          isian.entry->set_text(buf);
          pop->popdown();
          berikut->grab_focus();
        };
        cal->signal_day_selected_double_click().connect(pilih);
        ok->signal_clicked().connect(pilih);
        kotak->pack_start(*cal, false, false);
        kotak->pack_start(*ok, false, false);
        kotak->set_border_width(6);
        pop->add(*kotak);
        pop->signal_closed().connect([pop] { Glib::signal_idle().connect_once([pop] { delete pop; }); });
        pop->show_all();
        pop->popup();
        return true;
      },
      false);
}

void TambahPelanggan::siapkan_angka(Isian& isian) {
  isian.entry->set_input_purpose(Gtk::INPUT_PURPOSE_NUMBER);
  isian.entry->signal_insert_text().connect(
      [e = isian.entry](const Glib::ustring& text, int*) {
        for (gunichar c : text) {
          if ((c >= '0' && c <= '9') || c == '.' || c == ',') continue;
          // drop the whole insertion and put back only the allowed characters
          e->signal_insert_text().emission_stop();
          Glib::ustring kept;
          for (gunichar k : text)
            if ((k >= '0' && k <= '9') || k == '.' || k == ',') kept += k;
          if (!kept.empty()) {
            int pos = e->get_position();
            e->insert_text(kept, static_cast<int>(kept.bytes()), pos);
            e->set_position(pos);
          }
          return;
        }
      },
      false);
}

void TambahPelanggan::load_data(std::shared_ptr<Pelanggan> r) {
  auto isi = [this, r](const std::string& kode) {
    kode_.entry->set_text(kode);
    nama_.entry->set_text(r->nama);
    alamat_.entry->set_text(r->alamat);
    alamat2_.entry->set_text(schema_customer_address2 ? r->alamat2 : kAlamat2Lama);
    telp_.entry->set_text(r->telp);
    email_.entry->set_text(r->email);
    tgl_lahir_.entry->set_text(r->tgl_lahir);
    pekerjaan_.entry->set_text(r->pekerjaan);
    npwp_.entry->set_text(r->nonpwp);
    nama_toko_.entry->set_text(r->nama_toko);
    tgl_join_.entry->set_text(r->join_date);
    lokasi_.entry->set_text(r->lokasi);
    kdgrouphrg_ = r->kdgrouphrg;
    mengisi_group_ = true;
    if (!group_.set_active_id(kdgrouphrg_)) group_.set_active(-1);
    mengisi_group_ = false;
    max_piutang_.entry->set_text(double_to_string_formatted(r->max_piutang));
    saldo_piutang_.entry->set_text(double_to_string_formatted(r->saldo_piutang));
    saldo_tabungan_.entry->set_text(double_to_string_formatted(r->saldo_tabungan));
    diskon_.entry->set_text(double_to_string_formatted(r->diskn_penjualan));
    point_.entry->set_text(double_to_string_formatted(r->point));
    pajak_.set_active(r->pelanggan_kena_pajak);
    foto_ = r->foto;
    tampil_pertama(area_, r->area);
    tampil_pertama(kota_, r->kota);
    tampil_pertama(rayon_, r->rayon);
    tampil_pertama(sales_, r->sales);
    tampil_pertama(instansi_, r->instansi);
    sudah_disimpan = false;
  };
  if (!data_baru) {
    isi(r->kode);
  } else if (kode_pelanggan_otomatis) {
    tambahPelangganChangeNotifier().kode_baru(alive(), sender_, isi);
  } else {
    isi("");
  }
}

void TambahPelanggan::resetdata() {
  for (auto* i : {&kode_, &nama_, &alamat_}) i->entry->set_text("");
}

void TambahPelanggan::simpan() {
  for (auto* l : {&area_, &kota_, &rayon_, &sales_, &instansi_}) lose_fokus(*l);
  auto& n = tambahPelangganChangeNotifier();
  if (kode_.entry->get_text().empty()) {
    n.set_pesanerr_kode("Harus diisi");
    return;
  }
  if (nama_.entry->get_text().empty()) {
    n.set_pesanerr_nama("Wajib mengisi field nama pelanggan");
    return;
  }
  // A text that matches no entry is saved as typed.
  for (auto* l : {&area_, &kota_, &rayon_, &sales_})
    if (l->tidak_ada) l->nilai = l->isian.entry->get_text();

  Pelanggan p = *data_edit;
  p.kode = kode_.entry->get_text();
  p.nama = nama_.entry->get_text();
  p.alamat = alamat_.entry->get_text();
  if (schema_customer_address2) p.alamat2 = alamat2_.entry->get_text();
  p.telp = telp_.entry->get_text();
  p.email = email_.entry->get_text();
  p.kdgrouphrg = kdgrouphrg_;
  p.tgl_lahir = tgl_lahir_.entry->get_text();
  p.area = area_.nilai;
  p.kota = kota_.nilai;
  p.rayon = rayon_.nilai;
  p.pekerjaan = pekerjaan_.entry->get_text();
  p.nonpwp = npwp_.entry->get_text();
  p.nama_toko = nama_toko_.entry->get_text();
  p.join_date = tgl_join_.entry->get_text();
  p.instansi = instansi_.isian.entry->get_text();
  p.sales = sales_.nilai;
  p.nama_area = area_.isian.entry->get_text();
  p.nama_kota = kota_.isian.entry->get_text();
  p.nama_rayon = rayon_.isian.entry->get_text();
  p.nama_sales = sales_.isian.entry->get_text();
  for (auto [isian, nilai] : std::vector<std::pair<Isian*, double*>>{{&max_piutang_, &p.max_piutang},
                                                                    {&saldo_piutang_, &p.saldo_piutang},
                                                                    {&saldo_tabungan_, &p.saldo_tabungan},
                                                                    {&diskon_, &p.diskn_penjualan},
                                                                    {&point_, &p.point}}) {
    const auto x = baca_angka(isian->entry->get_text());
    if (!x) {
      keluarkanpesan(*this, "Error", isian->entry->get_name() + " bukan angka");
      return;
    }
    *nilai = *x;
  }
  p.pelanggan_kena_pajak = pajak_.get_active();
  p.foto = foto_;
  p.lokasi = lokasi_.entry->get_text();

  if (n.isloading) return;  // a code request or a save is under way
  const bool instansi_baru = instansi_.tidak_ada && !p.instansi.empty();
  const std::string batch = batch_simpan_pelanggan(
      p, {data_baru, kode_lama, instansi_baru, schema_customer_address2, tanggal_sekarang(), jam_sekarang(),
          username_program});
  kirim_simpan(sender_, batch, true, [this, p, instansi_baru] {
    tersimpan(p);
    if (instansi_baru) {
      list_instansi_.push_back(p.instansi);  // now in the table: a second customer adds no row
      instansi_.tidak_ada = false;
      warnai(instansi_);
    }
    sukses();
  });
}

void TambahPelanggan::sukses() {
  if (mode_form == "PENJUALAN") {
    keluarkanpesan(*this, "Sukses", "Penyimpanan data sukses", [this] { keluar_form(); });
    return;
  }
  dialog_sukses(data_baru, [this] {
    data_baru = true;
    resetdata();
    nama_.entry->grab_focus();
    data_edit = std::make_shared<Pelanggan>();
    load_data(data_edit);
    std::cout << "true" << std::endl;
  });
}
