/*
 * Drives a document list from its filter card to its entry form. The type, the period and the
 * branch each have a pick method that ends in reload(), which hands the current values to the
 * notifier; the labels are rewritten separately in saat_refresh(). Rows and new documents both
 * open through buka_dokumen(), and the form's closing comes back through selesai_form(), which
 * restores the branch before loading again. Callbacks that may arrive late are wrapped by
 * lifetime_, so they do nothing once the list is gone.
 */
#include "screens/transaksi/daftar_dokumen_view.h"

#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/separatormenuitem.h>

#include <chrono>
#include <stdexcept>

#include "core/extensions.h"
#include "global/config.h"
#include "global/custom_date_range_picker_view.h"
#include "global/gaya_view.h"
#include "global/global.h"
#include "global/keluarkanpesan_view.h"
#include "global/pilih_outlet.h"
#include "global/shared_controls_view.h"
#include "screens/transaksi/form_dokumen.h"
#include "screens/transaksi/transaksi_penjualan.h"

namespace tp = transaksi_penjualan;

namespace {

std::tm sekarang() {
  const std::time_t t = std::time(nullptr);
  std::tm now{};
  localtime_r(&t, &now);
  return now;
}

// std::tm counts years from 1900 and months from 0, chrono uses calendar numbers: tm_year 125,
// tm_mon 0, tm_mday 31 becomes 31 January 2025. The time of day is dropped.
vr::Day ke_hari(const std::tm& t) {
  using namespace std::chrono;
  return sys_days(year_month_day(year(t.tm_year + 1900), month(unsigned(t.tm_mon + 1)), day(unsigned(t.tm_mday))));
}

// The reverse of ke_hari(). Only year, month and day are filled; the weekday and day-of-year
// fields stay 0 and must not be read.
std::tm dari_hari(vr::Day d) {
  const std::chrono::year_month_day ymd(d);
  std::tm t{};
  t.tm_year = int(ymd.year()) - 1900;
  t.tm_mon = int(unsigned(ymd.month())) - 1;
  t.tm_mday = int(unsigned(ymd.day()));
  return t;
}

}  // namespace

Gtk::Menu* menu_pilihan(const std::vector<std::string>& entri, std::function<void(const std::string&)> pilih) {
  auto* menu = Gtk::make_managed<Gtk::Menu>();
  for (const auto& e : entri) {
    auto* item = Gtk::make_managed<Gtk::MenuItem>(e);
    // The handler keeps its own copies, because the entries may come from a temporary vector that
    // is gone before the user clicks.
    item->signal_activate().connect([pilih, e] { pilih(e); });
    menu->append(*item);
  }
  menu->show_all();
  return menu;
}

Gtk::Menu* menu_entri(const std::vector<EntriMenu>& entri, std::function<void(const std::string& kode)> pilih) {
  auto* menu = Gtk::make_managed<Gtk::Menu>();
  for (const auto& e : entri) {
    auto* item = Gtk::make_managed<Gtk::MenuItem>(e.judul + "\n" + e.sub);
    item->signal_activate().connect([pilih, kode = e.kode] { pilih(kode); });
    menu->append(*item);
  }
  menu->append(*Gtk::make_managed<Gtk::SeparatorMenuItem>());
  menu->show_all();
  return menu;
}

std::unique_ptr<MasterDataChangeNotifier> notifier_dokumen(const std::string& jenis) {
  // Read once, so both bounds fall in the same month even when the call straddles midnight. A
  // bound that does not parse falls back to today.
  const std::tm now = sekarang();
  return std::make_unique<MasterDataChangeNotifier>(
      jenis, MasterDataOpsi{.reload_data = true,
                            .tgl_mulai = tp::baca_tanggal(begin_day(now)).value_or(now),
                            .tgl_akhir = tp::baca_tanggal(last_day(now)).value_or(now)});
}

// The base reads setelan.daftar before setelan is moved into dokumen_, and jenis_filter_ then
// reads from dokumen_, so dokumen_ must stay declared ahead of it. The period starts as the
// notifier's own, which keeps the label in step with the first load.
DaftarDokumen::DaftarDokumen(SetelanDokumen setelan, std::unique_ptr<MasterDataChangeNotifier> notifier)
    : MasterList(setelan.daftar, std::move(notifier)),
      dokumen_(std::move(setelan)),
      jenis_filter_(dokumen_.label_semua),
      tgl_mulai_(masterdataChangeNotifier->tgl_mulai),
      tgl_akhir_(masterdataChangeNotifier->tgl_akhir) {
  setelan_.buka_editor = [this](Gtk::Widget&, MasterDataChangeNotifier&, int index, std::function<void()>) {
    if (index < 0) return buka_baru();
    const auto& rows = grid().rows();
    // The index is checked against the rows shown now: with 5 rows, index 5 is ignored. A negative
    // index has already gone to a new document.
    if (index >= int(rows.size())) return;
    buka_dokumen(kode_baris(rows[std::size_t(index)]), jenis_filter_);
  };
}

DaftarDokumen::~DaftarDokumen() = default;

std::string DaftarDokumen::teks_total() const {
  return dokumen_.teks_total ? dokumen_.teks_total(dokumen()) : teks_total_dokumen(dokumen());
}

std::string DaftarDokumen::perintah_hapus(const std::vector<std::string>& kode) const {
  // ada_hapus() is false for such a list; the throw stops a caller that asks anyway, instead of
  // handing it an empty statement.
  if (!dokumen_.perintah_hapus) throw std::runtime_error("Dokumen pada daftar ini tidak dapat dihapus");
  return dokumen_.perintah_hapus(kode);
}

// ---- the filter card ----------------------------------------------------------------------------

Gtk::Widget* DaftarDokumen::bar_filter() {
  // The card is packed into member widgets, so this is to be called once: a second call would add
  // the labels and buttons again.
  bar_.set_name("filter-" + setelan_.jenis);
  bar_.set_size_request(-1, 70);
  bar_.set_spacing(8);
  bar_.set_border_width(8);
  bar_.get_style_context()->add_class("card");
  auto teks = [](const std::string& t) {
    auto* l = Gtk::make_managed<Gtk::Label>();
    l->set_markup("<b>" + teks_markup(t) + "</b>");
    return l;
  };
  // Made without a handler, since the click needs the finished button as the anchor of its popup.
  auto menu_tombol = [this](const std::string& tooltip) { return tombol(0xE5C5, tooltip, nullptr); };  // arrow_drop_down

  if (mode_web() && dokumen_.menu_cabang) {
    outlet_box_.set_spacing(8);
    outlet_box_.pack_start(*teks("Outlet"), false, false);
    outlet_box_.pack_start(*themedIcon(0xE55F, 16), false, false);  // place
    outlet_.set_name("outlet");
    outlet_box_.pack_start(outlet_, false, false);
    auto* ganti = menu_tombol("Ganti Lokasi Outlet");
    ganti->signal_clicked().connect([this, ganti] {
      // Built at each click from the branches loaded by then. Name "Toko A" with code "T1" reads
      // "Toko A || T1"; a name equal to its code appears once unless cabang_dengan_kode is set.
      std::vector<EntriMenu> entri{{"Semua Outlet", "Menampilkan semua outlet", "SEMUA"}};
      for (const auto& c : dokumen().list_cabang)
        entri.push_back(
            {c.nama + (dokumen_.cabang_dengan_kode || c.nama != c.kode ? " || " + c.kode : ""), c.alamat, c.kode});
      menu_entri(entri, [this](const std::string& kode) { pilih_outlet(kode); })
          ->popup_at_widget(ganti, Gdk::GRAVITY_SOUTH_WEST, Gdk::GRAVITY_NORTH_WEST, nullptr);
    });
    outlet_box_.pack_start(*ganti, false, false);
    bar_.pack_start(outlet_box_, false, false, 8);
  }

  bar_.pack_start(*teks("Periode"), false, false);
  bar_.pack_start(*themedIcon(0xE916, 16), false, false);  // date_range
  periode_.set_name("periode");
  bar_.pack_start(periode_, false, false);
  auto* tanggal = tombol(0xE878, "Pilih Periode", [this] {  // event
    // Taken at the click, so the 720 days offered on either side move along when the program stays
    // open overnight.
    const vr::Day hari_ini = ke_hari(sekarang());
    vr::showCustomDateRangePicker(
        *this, hari_ini - std::chrono::days(720), hari_ini + std::chrono::days(720), std::nullopt, std::nullopt,
        lifetime_.guard([this](vr::Day mulai, vr::Day akhir) { pilih_periode(dari_hari(mulai), dari_hari(akhir)); }),
        [] {}, lifetime_.guard([this] { pilih_periode(tp::tanpa_batas(), tp::tanpa_batas()); }));
  });
  bar_.pack_start(*tanggal, false, false, 8);

  if (dokumen_.daftar_jenis) {
    jenis_label_.set_name("jenis-" + setelan_.jenis);
    bar_.pack_start(jenis_label_, false, false);
    auto* jenis = menu_tombol(dokumen_.tooltip_jenis);
    jenis->signal_clicked().connect([this, jenis] {
      auto* menu = menu_pilihan(dokumen_.daftar_jenis(), [this](const std::string& j) { pilih_jenis(j); });
      menu->popup_at_widget(jenis, Gdk::GRAVITY_SOUTH_WEST, Gdk::GRAVITY_NORTH_WEST, nullptr);
    });
    bar_.pack_start(*jenis, false, false);
  }
  return &bar_;
}

void DaftarDokumen::saat_refresh() {
  outlet_.set_text(toTitleCase(kode_cabang));
  periode_.set_text(tp::teks_periode(tgl_mulai_, tgl_akhir_));
  jenis_label_.set_text(toTitleCase(jenis_filter_));
}

// ---- loading and filters ----------------------------------------------------------------------

void DaftarDokumen::reload() {
  // the list follows the workstation's branch: its outlet menu, or one a form picked and kept
  masterdataChangeNotifier->konteks.cabang = kode_cabang;
  masterdataChangeNotifier->bukadata_transaksi(-1, jenis_filter_, tgl_mulai_, tgl_akhir_);
}

void DaftarDokumen::pilih_jenis(const std::string& jenis) {
  jenis_filter_ = jenis;
  reload();
}

void DaftarDokumen::pilih_periode(const std::tm& mulai, const std::tm& akhir) {
  const std::string salah = tp::periksa_periode(mulai, akhir);
  // Checked before either end is stored, so a refused period leaves the filter and the rows as
  // they were.
  if (!salah.empty()) {
    keluarkanpesan(*this, "Error", salah);
    return;
  }
  tgl_mulai_ = mulai;
  tgl_akhir_ = akhir;
  reload();
}

void DaftarDokumen::pilih_outlet(const std::string& kode) {
  ::pilih_outlet(kode, lifetime_.guard([this](const std::string& error) {
    // The callback also reports success, as an empty text, which shows nothing.
    if (!error.empty()) keluarkanpesan(*this, "Error", error);
  }));
  // Does not wait for the callback above, and takes the branch from kode_cabang rather than from
  // `kode`.
  reload();
}

// ---- the entry form ---------------------------------------------------------------------------

void DaftarDokumen::buka_baru(const std::string& jenis) {
  // A null right means no restriction. The flag is read through its pointer at each call, so a
  // changed right applies without rebuilding the list.
  if (setelan_.hak_baru && !*setelan_.hak_baru) return;
  buka_dokumen("", jenis.empty() ? jenis_filter_ : jenis);
}

void DaftarDokumen::buka_dokumen(const std::string& kode, const std::string& jenis) {
  // The edit right concerns stored documents only; an empty `kode` is a new one, whose right
  // buka_baru() checks.
  if (!kode.empty() && setelan_.hak_edit && !*setelan_.hak_edit) return;
  if (!dokumen_.buka_form) return;
  dokumen_.buka_form(*this, *masterdataChangeNotifier, kode, jenis_form(jenis), lifetime_.guard([this] { selesai_form(); }));
}

void DaftarDokumen::selesai_form() {
  // a branch the form picked for its document only gives way to the one before it
  if (!kode_cabang_sebelumnya.empty()) kode_cabang = kode_cabang_sebelumnya;
  // Runs after the branch is back and before the reload, so whatever an override changes here is
  // in place for that load.
  setelah_form();
  masterdataChangeNotifier->muat_ulang_lookup();  // the form may have added a customer or supplier
  // Asked for ahead of reload(), so that the request is already there when the rows arrive.
  // `selesai` carries no result, so this happens after a cancelled form too.
  fokus_grid_setelah_muat();
  reload();
}

// The rights are passed on as pointers and read later, so the flags must outlive the list. Until
// the caller sets perintah_hapus and buka_form, the list offers neither delete nor form.
SetelanDokumen setelan_bertanggal(const std::string& jenis, const std::string& judul, const std::string& kata,
                                  HakDaftar hak, Glib::RefPtr<Gtk::EntryBuffer> cari) {
  SetelanDokumen d;
  SetelanDaftar& s = d.daftar;
  // Replaces the whole of d.daftar through the reference, so the single settings below must come
  // after it or they would be lost.
  s = setelan_master(jenis, false, hak.baru, hak.edit, hak.hapus, std::move(cari));
  s.judul = judul;
  s.kata = kata;
  s.tombol_print.clear();
  s.sel_tanya = {0, 1};  // the number and the date; the list puts its party in between
  s.cari = false;
  return d;
}
