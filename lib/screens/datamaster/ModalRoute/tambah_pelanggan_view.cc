/*
 * Builds the customer form, fills it from a record and sends what was entered as one batch. The
 * constructor lays out the fields, connects them and ends with load_data, which may first have to
 * request a code for a new customer. On saving, the open lookups are settled, the input is checked
 * and copied into a local record, and that record becomes the shared one only in the success
 * callback. Error texts travel through the notifier, whose change signal redraws them under their
 * fields. The lookup lists are members that the lookups read at each call, so an institution added
 * by a save is offered afterwards.
 */
#include "screens/datamaster/ModalRoute/tambah_pelanggan_view.h"

#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/image.h>
#include <gtkmm/scrolledwindow.h>

#include "core/catat.h"
#include "global/format_kode.h"
#include "global/color_constants.h"
#include "global/config.h"
#include "global/gaya_view.h"
#include "global/global.h"
#include "global/keluarkanpesan_view.h"
#include "global/login_values.h"
#include "global/responsive.h"
#include "main_view.h"
#include "map/cari_lokasi.h"
#include "map/cari_lokasi_view.h"

namespace {

// Stands in the second address field when the database has no such column. It is display text
// only: simpan leaves the record's own value alone in that case.
constexpr const char* kAlamat2Lama = "Required update to 6.2.2.6";

// The box is managed, so the container it is packed into owns and destroys it.
Gtk::Box* kartu(int gap) {
  auto* b = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, gap);
  b->get_style_context()->add_class("card");
  return b;
}

// Pairs the code, which is what gets stored, with the name, which is what the user sees; the order
// of the list is kept.
template <class T>
std::vector<EntriLookup> entri(const std::vector<T>& list) {
  std::vector<EntriLookup> out;
  for (const auto& x : list) out.push_back({x.kode, x.nama});
  return out;
}

// The entries of `list` that `ikut` keeps and whose name contains `t`.
template <class T, class F>
std::vector<EntriLookup> saring(const std::vector<T>& list, const std::string& t, F ikut) {
  std::vector<EntriLookup> out;
  for (const auto& x : list)
    if (ikut(x) && mengandung(x.nama, t)) out.push_back({x.kode, x.nama});
  return out;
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
      list_lokasi_(std::move(lokasi)),
      // Lookups: provinces, the chosen province's cities, the chosen city's districts, sales
      // staff (shown by name), institution names (new ones allowed).
      area_("Provinsi", {.semua = [this] { return entri(list_provinsi_); }, .opsi = {}}),
      kota_("Kota", {.semua = [this] { return entri(list_kota_); },
                     .opsi = [this](const std::string& t) {
                       // The province is read when the options are asked for, not when the lookup
                       // is built, so a change of province narrows the next offer by itself.
                       // `semua` stays unfiltered.
                       return saring(list_kota_, t, [this](const Kota& k) { return k.kode_provinsi == area_.nilai(); });
                     }}),
      rayon_("Kecamatan",
             {.semua = [this] { return entri(list_kecamatan_); },
              .opsi = [this](const std::string& t) {
                // The third link of the chain: districts hang on the chosen city as cities do on
                // the province.
                return saring(list_kecamatan_, t, [this](const Kecamatan& k) { return k.kode_kabupaten == kota_.nilai(); });
              }}),
      sales_("Sales", {.semua = [this] { return entri(list_sales_); }, .opsi = {}, .baru_boleh = true}),
      instansi_("Instansi", {.semua =
                                 [this] {
                                   // Institutions have no code of their own, so the name serves as
                                   // both code and shown text.
                                   std::vector<EntriLookup> out;
                                   for (const auto& n : list_instansi_) out.push_back({n, n});
                                   return out;
                                 },
                             .opsi =
                                 [this](const std::string& t) {
                                   std::vector<EntriLookup> out;
                                   if (t.empty()) return out;  // nothing offered for an empty text
                                   for (const auto& n : list_instansi_)
                                     if (mengandung(n, t)) out.push_back({n, n});
                                   return out;
                                 },
                             .baru_boleh = true,
                             .nilai_teks = true}) {
  catat::jejak(data_baru ? "true" : "false");
  set_judul(data_baru ? "Tambah Pelanggan" : "Edit Pelanggan");
  const int gap = static_cast<int>(defaultPadding(opener));

  // The pin opens the map picker on the known customer locations; a chosen point fills the field.
  lokasi_.entry().set_icon_from_icon_name("mark-location-symbolic", Gtk::ENTRY_ICON_SECONDARY);
  // The picker answers later through a callback that uses this editor's members, hence the
  // lifetime guard. Closing it without a point leaves the field as it was.
  lokasi_.entry().signal_icon_release().connect([this](Gtk::EntryIconPosition, const GdkEventButton*) {
    auto* cari = new CariLokasi(*this, lokasi_.nilai(), list_lokasi_);
    cari->open(lifetime().guard([this](std::optional<LatLng> p) {
      if (p) lokasi_.entry().set_text(cari_lokasi::teks_koordinat(*p));  // the user's choice
    }));
  });
  if (!schema_customer_address2) {
    alamat2_.entry().set_sensitive(false);
    alamat2_.entry().set_icon_from_icon_name("action-unavailable-symbolic", Gtk::ENTRY_ICON_SECONDARY);
  }
  // On an edit the code stays as loaded, and the update does not write the balances, so typing in
  // any of the three would have no lasting effect.
  for (auto* e : std::initializer_list<IsianEntry*>{&kode_, &saldo_piutang_, &saldo_tabungan_})
    e->entry().set_sensitive(data_baru);

  // "Group Harga Jual": the customers' price groups.
  for (const auto& g : list_grouphrg_)
    if (g.jenis == "PELANGGAN") group_.tambah(g.kode, g.nama);

  // Layout: the form on the left three quarters (scrolling), balances and picture on the right.
  auto* kiri = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, gap);
  auto* kartu1 = kartu(gap);
  kartu1->pack_start(*baris_proporsi({{&nama_, 3}, {&kode_, 1}}, gap), false, false);
  kartu1->pack_start(*baris_proporsi({{&alamat_, 3}, {&lokasi_, 1}}, gap), false, false);
  kartu1->pack_start(*baris_proporsi({{&alamat2_, 3}, {&area_, 1}}, gap), false, false);
  // City and district are stacked in a narrow column beside two rows of wider fields. The 3 to 1
  // split repeats that of the rows above, which puts them under the province.
  auto* lebar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, gap);
  lebar->pack_start(*baris_proporsi({{&telp_, 1}, {&email_, 2}}, gap), false, false);
  lebar->pack_start(*baris_proporsi({{&group_, 1}, {&tgl_lahir_, 1}}, gap), false, false);
  auto* sempit = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, gap);
  sempit->pack_start(kota_, false, false);
  sempit->pack_start(rayon_, false, false);
  kartu1->pack_start(*baris_proporsi({{lebar, 3}, {sempit, 1}}, gap), false, false);
  kiri->pack_start(*kartu1, false, false);
  auto* kartu2 = kartu(gap);
  // The element type is spelled out because the fields are of different classes, and a braced list
  // of unlike pointers has no common type to deduce.
  for (IsianForm* i : std::initializer_list<IsianForm*>{&tgl_join_, &sales_, &nama_toko_}) kartu2->pack_start(*i, false, false);
  auto* kartu3 = kartu(gap);
  for (IsianForm* i : std::initializer_list<IsianForm*>{&pekerjaan_, &instansi_, &npwp_}) kartu3->pack_start(*i, false, false);
  kiri->pack_start(*baris_proporsi({{kartu2, 1}, {kartu3, 1}}, gap), false, false);
  // The switch with its caption; a click on the caption flips it too.
  auto* pajak_kotak = Gtk::make_managed<Gtk::EventBox>();
  // Without a visible window the box only catches clicks and paints no background over the form.
  pajak_kotak->set_visible_window(false);
  // Keeps the clickable area as wide as the switch and its caption instead of the whole row.
  pajak_kotak->set_halign(Gtk::ALIGN_START);
  auto* pajak_baris = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  pajak_.set_name("Pelanggan Kena Pajak");
  pajak_baris->pack_start(pajak_, false, false);
  pajak_baris->pack_start(*Gtk::make_managed<Gtk::Label>("Pelanggan Kena Pajak"), false, false);
  pajak_kotak->add(*pajak_baris);
  pajak_kotak->signal_button_press_event().connect([this](GdkEventButton* e) {
    // GTK reports a double click as two plain presses plus a separate double-press event. Counting
    // that one too would flip the switch three times instead of twice, so it would end up changed.
    if (e->type != GDK_BUTTON_PRESS || e->button != 1) return false;
    pajak_.set_active(!pajak_.get_active());
    return true;
  });
  kiri->pack_start(*pajak_kotak, false, false);
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  // The form never scrolls sideways; a vertical bar appears only when the height does not suffice.
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll->add(*kiri);

  auto* kanan = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, gap);
  auto* kartu4 = kartu(gap);
  for (auto* i : {&max_piutang_, &saldo_piutang_, &saldo_tabungan_, &diskon_, &point_}) kartu4->pack_start(*i, false, false);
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
  enter_berurutan({&nama_.entry(), &kode_.entry(), &alamat_.entry(), &lokasi_.entry(), &alamat2_.entry(),
                   &area_.entry()});
  enter_berurutan({&telp_.entry(), &email_.entry()});
  // The price group is a combo box and not an entry, so it cannot be part of a chain and gets its
  // own handler.
  email_.entry().signal_activate().connect([this] { group_.combo().grab_focus(); });
  enter_berurutan({&sales_.entry(), &nama_toko_.entry(), &pekerjaan_.entry(), &instansi_.entry()});
  enter_berurutan({&max_piutang_.entry(), &saldo_piutang_.entry(), &saldo_tabungan_.entry(), &diskon_.entry(),
                   &point_.entry()});
  // These fields are either the last of a chain above or in none, so their successor is named one
  // by one.
  area_.set_berikut(&saldo_tabungan_.entry());
  kota_.set_berikut(&diskon_.entry());
  rayon_.set_berikut(&point_.entry());
  instansi_.set_berikut(&nama_toko_.entry());
  tgl_lahir_.set_berikut(&rayon_.entry());
  tgl_join_.set_berikut(&pekerjaan_.entry());
  // Enter in the tax number ends the form and saves, with the same checks as any other save.
  npwp_.entry().signal_activate().connect([this] { simpan(); });

  // simpan reads the group from kdgrouphrg_ and not from the combo, so each choice has to be
  // copied there.
  group_.signal_berubah().connect([this] {
    kdgrouphrg_ = group_.nilai();
    tgl_lahir_.entry().grab_focus();
  });

  // The error under a field clears as soon as it holds text again.
  nama_.signal_berubah().connect([this] {
    // Tests for a standing message first, since the setter notifies each time and would otherwise
    // redraw the errors on every keystroke.
    if (!nama_.nilai().empty() && !tambahPelangganChangeNotifier().pesanerr_nama.empty())
      tambahPelangganChangeNotifier().set_pesanerr_nama("");
  });
  kode_.signal_berubah().connect([this] {
    if (!kode_.nilai().empty() && !tambahPelangganChangeNotifier().pesanerr_kode.empty())
      tambahPelangganChangeNotifier().set_pesanerr_kode("");
  });
  notifier().signal_changed().connect([this] { tampilkan_error_form(); });

  nama_.entry().grab_focus();
  // Comes last, when the fields, the price groups and the handlers are in place. It reads the
  // base's `data_edit`, because the `record` parameter was moved into the base and is empty by
  // now.
  load_data(data_edit);
}

// The cast holds because the constructor hands the base exactly this notifier type; nothing checks
// it at run time, so the two have to change together.
TambahPelangganChangeNotifier& TambahPelanggan::tambahPelangganChangeNotifier() {
  return static_cast<TambahPelangganChangeNotifier&>(notifier());
}

// Sets both texts on every change of the notifier; an empty text takes the message away.
void TambahPelanggan::tampilkan_error_form() {
  kode_.set_pesan(tambahPelangganChangeNotifier().pesanerr_kode);
  nama_.set_pesan(tambahPelangganChangeNotifier().pesanerr_nama);
}

// These five pass on to the step that simpan itself runs on all five lookups before reading them.
void TambahPelanggan::area_lose_fokus() { area_.lepas_fokus(); }
void TambahPelanggan::kota_lose_fokus() { kota_.lepas_fokus(); }
void TambahPelanggan::rayon_lose_fokus() { rayon_.lepas_fokus(); }
void TambahPelanggan::sales_lose_fokus() { sales_.lepas_fokus(); }
void TambahPelanggan::instansi_lose_fokus() { instansi_.lepas_fokus(); }

// The filling is a function of the code, because with automatic codes it can run only once the
// reply is there. It holds the record by shared pointer, which keeps it alive until then.
void TambahPelanggan::load_data(std::shared_ptr<Pelanggan> r) {
  auto isi = [this, r](const std::string& kode) {
    kode_.set_nilai(kode);
    nama_.set_nilai(r->nama);
    alamat_.set_nilai(r->alamat);
    alamat2_.set_nilai(schema_customer_address2 ? r->alamat2 : kAlamat2Lama);
    telp_.set_nilai(r->telp);
    email_.set_nilai(r->email);
    tgl_lahir_.set_nilai(r->tgl_lahir);
    pekerjaan_.set_nilai(r->pekerjaan);
    npwp_.set_nilai(r->nonpwp);
    nama_toko_.set_nilai(r->nama_toko);
    tgl_join_.set_nilai(r->join_date);
    lokasi_.set_nilai(r->lokasi);
    // Set before the combo, so that the record's group is known here whether or not the list still
    // offers it.
    kdgrouphrg_ = r->kdgrouphrg;
    group_.set_nilai(kdgrouphrg_);
    max_piutang_.set_nilai(r->max_piutang);
    saldo_piutang_.set_nilai(r->saldo_piutang);
    saldo_tabungan_.set_nilai(r->saldo_tabungan);
    diskon_.set_nilai(r->diskn_penjualan);
    point_.set_nilai(r->point);
    pajak_.set_active(r->pelanggan_kena_pajak);
    foto_ = r->foto;
    // Province, city, district: the order in which each one's filter depends on the one before.
    area_.set_nilai(r->area);
    kota_.set_nilai(r->kota);
    rayon_.set_nilai(r->rayon);
    sales_.set_nilai(r->sales);
    instansi_.set_nilai(r->instansi);
    // A freshly filled form counts as unsaved, also when this runs after a save to start the next
    // customer.
    sudah_disimpan = false;
  };
  if (!data_baru) {
    isi(r->kode);
  } else if (kode_pelanggan_otomatis) {
    // An unusable reply arrives as an empty code: the other fields are still filled, and the user
    // types the code.
    tambahPelangganChangeNotifier().kode_baru(lifetime(), sender_, isi);
  } else {
    isi("");
  }
}

// Empties just these three; the other fields keep their content until load_data fills them again.
void TambahPelanggan::resetdata() {
  for (auto* i : {&kode_, &nama_, &alamat_}) i->set_nilai("");
}

// Stops at the first problem, in the order code, name, numbers, and sends nothing in that case.
// The shared record and the opener's list stay as they are until the save has succeeded.
void TambahPelanggan::simpan() {
  // Pressing Enter or a shortcut can save while a lookup still has the focus, so its typed text is
  // settled before its value is read.
  for (auto* l : {&area_, &kota_, &rayon_, &sales_, &instansi_}) l->lepas_fokus();
  auto& n = tambahPelangganChangeNotifier();
  if (kode_.nilai().empty()) {
    n.set_pesanerr_kode("Harus diisi");
    return;
  }
  // The helper returns the reason for refusing the code, or an empty text when the code is
  // acceptable.
  if (std::string salah = alasan_kode_tidak_sah(kode_.nilai(), "Kode"); !salah.empty()) {
    n.set_pesanerr_kode(salah);
    return;
  }
  if (nama_.nilai().empty()) {
    n.set_pesanerr_nama("Wajib mengisi field nama pelanggan");
    return;
  }

  // Works on a copy: values the form has no field for are carried along, and a failed check or
  // save leaves the original untouched.
  Pelanggan p = *data_edit;
  p.kode = kode_.nilai();
  p.nama = nama_.nilai();
  p.alamat = alamat_.nilai();
  // Otherwise the field holds the fixed notice, which must not end up in the record as an address.
  if (schema_customer_address2) p.alamat2 = alamat2_.nilai();
  p.telp = telp_.nilai();
  p.email = email_.nilai();
  p.kdgrouphrg = kdgrouphrg_;
  p.tgl_lahir = tgl_lahir_.nilai();
  // A lookup text that matches no entry is saved as typed.
  p.area = area_.nilai();
  p.kota = kota_.nilai();
  p.rayon = rayon_.nilai();
  p.pekerjaan = pekerjaan_.nilai();
  p.nonpwp = npwp_.nilai();
  p.nama_toko = nama_toko_.nilai();
  p.join_date = tgl_join_.nilai();
  p.instansi = instansi_.teks();
  p.sales = sales_.nilai();
  // The shown names are not among the columns of the save. They travel in the record only, so
  // whoever reads it afterwards has them beside the codes.
  p.nama_area = area_.teks();
  p.nama_kota = kota_.teks();
  p.nama_rayon = rayon_.teks();
  p.nama_sales = sales_.teks();
  for (auto [isian, nilai] : std::vector<std::pair<IsianAngka*, double*>>{{&max_piutang_, &p.max_piutang},
                                                                          {&saldo_piutang_, &p.saldo_piutang},
                                                                          {&saldo_tabungan_, &p.saldo_tabungan},
                                                                          {&diskon_, &p.diskn_penjualan},
                                                                          {&point_, &p.point}}) {
    // The check has to come first, because nilai() may hold no number and is dereferenced right
    // after. Values of earlier rounds have gone only into the local copy, so returning midway does
    // no harm.
    if (const auto salah = isian->periksa(); !salah.empty()) {
      keluarkanpesan(*this, "Error", salah);
      return;
    }
    *nilai = *isian->nilai();
  }
  p.pelanggan_kena_pajak = pajak_.get_active();
  p.foto = foto_;
  p.lokasi = lokasi_.nilai();

  // Tested after the input checks, so errors still show while a request runs, but no second batch
  // goes out: pressing save twice on a new customer would otherwise insert it twice.
  if (n.isloading) return;  // a code request or a save is under way
  const bool instansi_baru = instansi_.tidak_ada() && !p.instansi.empty();
  sql::Batch batch;
  // Queued ahead of the write, because the update changes the very columns the fingerprint is made
  // of. The closing check comes after it and takes p.kode, the code the row bears by then.
  periksa_sidik(batch, "Pelanggan");
  // The options are filled by position and several neighbours are texts, so a swapped pair would
  // still compile. Keep the order of OpsiSimpanPelanggan.
  batch.tambah(batch_simpan_pelanggan(p, {data_baru, kode_lama, instansi_baru, schema_customer_address2,
                                          tanggal_sekarang(), jam_sekarang(), username_program,
                                          mode_web() ? kode_cabang : ""}));
  periksa_sidik_akhir(batch, "Pelanggan", p.kode);
  // The callback takes copies, since simpan has returned by the time the reply arrives. The saved
  // record is handed over first, because sukses may close the form or load the next customer.
  kirim_simpan(sender_, std::move(batch), true, [this, p, instansi_baru] {
    tersimpan(p);
    if (instansi_baru) {
      list_instansi_.push_back(p.instansi);  // now in the table: a second customer adds no row
      // Settles the field against the list that now holds the name, so the same institution no
      // longer counts as new.
      instansi_.lepas_fokus();
    }
    sukses();
  });
}

// The address stays valid because the description is a static object. The flag is the one the save
// uses, so the fingerprint and the update cover the same columns.
const sidik::Rekam* TambahPelanggan::rekam_sidik() const { return &rekam_pelanggan(schema_customer_address2); }

void TambahPelanggan::sukses() {
  // The sale form needs just the one customer, so the editor closes once the message is confirmed.
  // In the other modes the base is given two steps for going on with another customer: clearing
  // the form and loading the next record.
  if (mode_form == "PENJUALAN") {
    keluarkanpesan_ok(*this, "Sukses", "Penyimpanan data sukses", lifetime().guard([this] { keluar_form(); }));
    return;
  }
  sukses_lalu_baru(
      [this] {
        resetdata();
        nama_.entry().grab_focus();
      },
      [this](std::shared_ptr<Pelanggan> r) {
        load_data(r);
        catat::jejak("true");
      });
}
