/*
 * Adapts the document list to sales: new sales by kind, a row menu, receipt reprints, shipping
 * numbers and tracking. Actions carry an invoice code and look the sale up when they run, because
 * the rows can change in between. A selection change stores a copy of the sale in
 * jenis().penjualan_selected and calls saat_refresh(), which decides the buttons from it. The list
 * also registers itself in globaltheme() for other screens, and its destructor withdraws that
 * entry.
 */
#include "screens/transaksi/transaksi_penjualan_view.h"

#include <gtkmm.h>

#include <algorithm>

#include "core/extensions.h"
#include "global/config.h"
#include "global/gaya_view.h"
#include "global/global.h"
#include "global/globalchangenotifier.h"
#include "global/keluarkanpesan_view.h"
#include "global/login_values.h"
#include "global/sender.h"
#include "global/shared_controls_view.h"
#include "screens/transaksi/cetak_nota.h"
#include "screens/transaksi/cetak_nota_view.h"
#include "screens/transaksi/pengiriman/input_resi_view.h"
#include "screens/transaksi/pengiriman/lacak_pengiriman_view.h"
#include "screens/transaksi/setup_penjualan_view.h"
#include "screens/transaksi/transaksi_penjualan.h"

namespace tp = transaksi_penjualan;

namespace {

// The list's search text; kept for the whole run, so the search dialog reopens with it.
Glib::RefPtr<Gtk::EntryBuffer> keycariController() {
  static Glib::RefPtr<Gtk::EntryBuffer> buffer = Gtk::EntryBuffer::create();
  return buffer;
}

// Without f_level the user gets a message and no dialog opens. The dialog's result is ignored, as
// the list itself shows nothing of these rules.
void buka_setup_penjualan(Gtk::Widget& list) {
  if (!f_level) {
    keluarkanpesan(list, "Error", "Setup penjualan hanya untuk pengguna dengan hak akses Setting");
    return;
  }
  (new SetupPenjualan(list))->open([](bool) {});
}

// setelan_master fills the whole list part first; the lines after it replace single fields and
// would be lost if they came earlier.
SetelanDokumen setelan() {
  SetelanDokumen d;
  SetelanDaftar& s = d.daftar;
  s = setelan_master("penjualan", false, &insert_f_penjualan_toko, &edit_f_penjualan_toko, &hapus_f_penjualan_toko,
                     keycariController());
  s.judul = "Transaksi Penjualan";
  s.tombol_print.clear();
  s.sel_tanya = {0, 4, 1};  // the question names the sale's number, customer and date
  s.diagnostik_ketik = true;
  s.buka_setup = buka_setup_penjualan;
  s.kolom_cari = {{"Nama", "nama"},
                  {"Keterangan", "keterangan"},
                  {"Nama Pelanggan", "nama_pelanggan"},
                  {"Alamat Pelanggan", "alamat_pelanggan"},
                  {"Tanggal", "tanggal"}};
  s.kolom_cari_lain = "Tanggal";
  d.label_semua = tp::kSemua;
  d.perintah_hapus = tp::perintah_hapus;
  // A function, not a fixed list, so the kinds follow the context at the time of the call.
  d.daftar_jenis = [] { return tp::jenis_filter(Konteks::sekarang()); };
  d.tooltip_jenis = "Jenis Penjualan";
  return d;
}

// A button that stays hidden or shown as the list decides, whatever show_all() its parents get.
void atur_sendiri(Gtk::Widget& w) {
  // The order matters: show_all() does nothing on a widget that already has no-show-all set, so
  // the button's contents would stay hidden.
  w.show_all();
  w.set_no_show_all(true);
}

}  // namespace

TransaksiPenjualan::TransaksiPenjualan() : TransaksiPenjualan(notifier_dokumen("penjualan"), tambah_edit_penjualan) {}

// form_kasir_otomatis is copied here and acted on later by saat_refresh(), once loading has ended.
// Both openers are installed before mulai(), and the grid's signals are connected after it.
TransaksiPenjualan::TransaksiPenjualan(std::unique_ptr<MasterDataChangeNotifier> notifier, BukaForm buka_form)
    : DaftarDokumen(setelan(), std::move(notifier)), buka_form_(std::move(buka_form)), kasir_otomatis_(form_kasir_otomatis) {
  // An empty code means a new sale and becomes "[baru]" for the form. The lookup lists are copied
  // at this moment, so the form works with those of the last load.
  dokumen_.buka_form = [this](Gtk::Widget& list, MasterDataChangeNotifier&, const std::string& kode,
                              const std::string& jenis_form, std::function<void()> selesai) {
    buka_form_(list, kode.empty() ? tp::kBaru : kode, jenis_form, tp::daftar_penjualan(jenis()), std::nullopt,
               std::move(selesai));
  };
  setelan_.buka_editor = [this](Gtk::Widget&, MasterDataChangeNotifier&, int index, std::function<void()>) {
    // A negative index asks for a new sale; an index past the last row is ignored.
    if (index < 0) return buka_penjualan_baru();
    const auto& rows = grid().rows();
    if (index >= int(rows.size())) return;
    const std::string kode = rows[std::size_t(index)].cells.at(0).value;
    const Penjualan* p = tp::cari_kode(*jenis().list, kode);
    // The sale's own kind wins. The filter's kind stands in when the sale is not in the loaded
    // list or has no kind stored.
    buka_penjualan(kode, p && !p->jenis.empty() ? p->jenis : jenis_filter_);
  };
  mulai();
  menu_conn_ = grid().signal_row_menu().connect(sigc::mem_fun(*this, &TransaksiPenjualan::buka_menu_baris));
  pilih_conn_ =
      grid().view().get_selection()->signal_changed().connect(sigc::mem_fun(*this, &TransaksiPenjualan::pilih_berubah));
}

TransaksiPenjualan::~TransaksiPenjualan() {
  // the grid goes after this part of the list: its last selection change must not reach it
  menu_conn_.disconnect();
  pilih_conn_.disconnect();
  // the row actions of other screens must not reach a list that is gone
  auto& g = globaltheme();
  // Only an entry that still points to this list is cleared; a list opened later may have
  // registered itself since, and its entry must stay.
  if (g.context_penjualan == this) {
    g.context_penjualan = nullptr;
    g.notifier_penjualan = nullptr;
    g.controller_penjualan = nullptr;
    g.focus_penjualan = nullptr;
  }
}

// ---- frame -----------------------------------------------------------------------------------

void TransaksiPenjualan::tombol_tambahan(Gtk::Box& toolbar, Gtk::Button& baru) {
  // Adds a second "Data Baru" button that opens a menu of kinds. It and the plain one take turns
  // in the same place, as saat_refresh() shows exactly one of them. The pointers are kept for
  // that.
  baru_ = &baru;
  atur_sendiri(baru);
  baru_popup_ = tombol(0xE145, "Data Baru", [this] {
    auto* menu = menu_pilihan(tp::jenis_baru(Konteks::sekarang()), [this](const std::string& j) {
      // The chosen kind also becomes the list's filter, so after the sale the plain button
      // replaces the menu button until "SEMUA PENJUALAN" is chosen again.
      jenis_filter_ = j;
      buka_penjualan_baru(j);
    });
    menu->popup_at_widget(baru_popup_, Gdk::GRAVITY_SOUTH_WEST, Gdk::GRAVITY_NORTH_WEST, nullptr);
  });
  baru_popup_->set_sensitive(insert_f_penjualan_toko);
  toolbar.pack_start(*baru_popup_, false, false);
  const auto anak = toolbar.get_children();
  // pack_start adds at the end, so the button is moved to just behind the plain one: with `baru`
  // at position 2 it goes to 3.
  toolbar.reorder_child(*baru_popup_, int(std::find(anak.begin(), anak.end(), &baru) - anak.begin()) + 1);
  atur_sendiri(*baru_popup_);

  lacak_ = tombol(0xE558, "Lacak Pengiriman", [this] { lacak_pengiriman(); });  // local_shipping
  lacak_->set_sensitive(f_penjualan_toko);
  toolbar.pack_start(*lacak_, false, false);
  atur_sendiri(*lacak_);
}

// Runs on list changes and, through pilih_berubah(), on selection changes, so it must cope with
// being called often. It uses the buttons made in tombol_tambahan(), which therefore has to come
// first.
void TransaksiPenjualan::saat_refresh() {
  auto& g = globaltheme();
  g.context_penjualan = this;
  g.notifier_penjualan = masterdataChangeNotifier.get();
  g.controller_penjualan = &grid().view();
  g.focus_penjualan = &grid();

  // The menu is offered only when the kind is open: optional kinds are enabled and the filter
  // shows all. With one kind filtered, a new sale simply takes that kind.
  const bool popup = tp::banyak_jenis(Konteks::sekarang()) && jenis_filter_ == tp::kSemua;
  baru_popup_->set_visible(popup);
  baru_->set_visible(!popup);
  const auto dipilih = jenis().penjualan_selected;
  // Tracking needs the setting, a stored selection with a shipping number, and one selected row.
  // The row count is checked as well because penjualan_selected is a copy from the last selection
  // change.
  lacak_->set_visible(deteksi_ongkir_otomatis && dipilih && !dipilih->no_resi.empty() &&
                      grid().selected_rows().size() == 1);
  DaftarDokumen::saat_refresh();

  auto& n = *masterdataChangeNotifier;
  // Waits for the end of loading, since the form receives copies of the loaded lists. Both flags
  // are cleared before the timer starts, so refreshes during the one second delay do not open a
  // second form.
  if (kasir_otomatis_ && !n.isLoading()) {
    // once per login: the login sets the level's value again
    kasir_otomatis_ = false;
    form_kasir_otomatis = false;
    Glib::signal_timeout().connect_once(lifetime_.guard([this] { buka_penjualan_baru(); }), 1000);
  }
}

std::string TransaksiPenjualan::jenis_form(const std::string& jenis) const { return tp::jenis_form(jenis); }

// ---- selection and the row menu ---------------------------------------------------------------

std::optional<Penjualan> TransaksiPenjualan::penjualan_selected() {
  // Exactly one row has to be selected and still exist in the grid. The result is a copy, so it
  // outlives a reload of the list.
  const auto dipilih = grid().selected_rows();
  if (dipilih.size() != 1 || dipilih[0] >= grid().rows().size()) return std::nullopt;
  const Penjualan* p = tp::cari_kode(*jenis().list, grid().rows()[dipilih[0]].cells.at(0).value);
  return p ? std::optional<Penjualan>(*p) : std::nullopt;
}

void TransaksiPenjualan::pilih_berubah() {
  // Stored before the refresh, because saat_refresh() reads it to show or hide the tracking
  // button.
  jenis().penjualan_selected = penjualan_selected();
  saat_refresh();
}

void TransaksiPenjualan::buka_menu_baris(int row, const std::string& kolom, guint32 time) {
  if (kolom == "piutang") return;  // the paid mark carries no menu
  auto* menu = menu_baris(row);
  if (!menu) return;
  (void)time;
  // gtk_get_current_event() returns a copy that belongs to the caller, hence the free. Without an
  // event, as when called from code, the menu opens at the middle of the grid.
  if (GdkEvent* e = gtk_get_current_event()) {  // a right click: at the pointer
    menu->popup_at_pointer(e);
    gdk_event_free(e);
  } else {
    menu->popup_at_widget(&grid().view(), Gdk::GRAVITY_CENTER, Gdk::GRAVITY_NORTH_WEST, nullptr);
  }
}

Gtk::Menu* TransaksiPenjualan::menu_baris(int row) {
  const auto& rows = grid().rows();
  if (row < 0 || row >= int(rows.size())) return nullptr;
  // Copied into the actions instead of the row number, which could mean another sale if the list
  // reloads while the menu is open.
  const std::string kode = rows[std::size_t(row)].cells.at(0).value;
  auto* menu = Gtk::make_managed<Gtk::Menu>();
  menu->set_name("menu-penjualan");
  auto entri = [&](const std::string& teks, bool boleh, std::function<void()> aksi) {
    auto* item = Gtk::make_managed<Gtk::MenuItem>(teks);
    item->set_name(teks);
    item->set_sensitive(boleh);
    if (aksi) item->signal_activate().connect(lifetime_.guard(std::move(aksi)));
    menu->append(*item);
  };
  entri("Edit", edit_f_penjualan_toko, [this, kode] {
    // Looked up again at the time of the click; a sale that has left the list by then opens
    // nothing.
    const Penjualan* p = tp::cari_kode(*jenis().list, kode);
    if (p) buka_penjualan(kode, p->jenis.empty() ? jenis_filter_ : p->jenis);
  });
  entri("Hapus", hapus_f_penjualan_toko, [this, kode] { hapus_satu(kode); });
  entri("Cetak Ulang Nota", true, [this, kode] { cetak_ulang_nota(kode); });
  entri("Isi Nomor Resi", edit_f_penjualan_toko, [this, kode] { isi_nomor_resi(kode); });
  menu->show_all();
  return menu;
}

void TransaksiPenjualan::hapus_satu(const std::string& kode) {
  // Checked here as well as in the menu, because this method is public and can be called without
  // it.
  if (!hapus_f_penjualan_toko) return;
  keluarkanpertanyaan(*this, "Konfirmasi", "Hapus Data Penjualan dengan No. Faktur " + kode,
                      lifetime_.guard([this, kode](Jawaban j) {
                        if (j != Jawaban::yes) return;
                        // the row's position as the list stands now, found by its code
                        const auto& rows = grid().rows();
                        // Stays -1 when the row has left the grid while the question was open; the
                        // delete is sent by code all the same.
                        int index = -1;
                        for (std::size_t i = 0; i < rows.size(); ++i)
                          if (rows[i].cells.at(0).value == kode) index = int(i);
                        std::string sql;
                        try {
                          sql = perintah_hapus({kode});
                        } catch (const std::exception& e) {  // a number the command cannot carry
                          keluarkanpesan(*this, "Error", e.what());
                          return;
                        }
                        kirim_hapus(sql, {kode}, index);
                      }));
}

void TransaksiPenjualan::isi_nomor_resi(const std::string& kode) {
  if (!edit_f_penjualan_toko) return;
  const Penjualan* p = tp::cari_kode(*jenis().list, kode);
  if (!p) return;
  (new InputResi(*this, *p))->open(lifetime_.guard([this, kode](std::optional<std::string> resi) {
    if (!resi) return;  // left without saving; "" cleared the number
    // The earlier pointer may be stale after the dialog, so the sale is searched again. Only the
    // loaded copy is changed here.
    if (Penjualan* q = tp::cari_kode(*jenis().list, kode)) q->no_resi = *resi;
    // Copies the changed sale into the selection again, so the tracking button follows: clearing
    // the number hides it, entering one can show it.
    pilih_berubah();
  }));
}

// The leading :: on the call picks the free function of the same name; without it the method would
// be found instead. The lambda adapts the gateway sender, which takes one more argument, to the
// two that function passes.
void TransaksiPenjualan::cetak_ulang_nota(const std::string& kode) {
  // read afresh: the receipt shows the sale as stored, also when another workstation changed it
  ::cetak_ulang_nota(
      kode, Konteks::sekarang(), [kirim = gateway_sender()](const std::string& envelope, ServerReply done) { kirim(envelope, false, std::move(done)); },
      lifetime_.guard([this](const std::string& e) { pesan_cetak(*this, e); }));
}

void TransaksiPenjualan::lacak_pengiriman() {
  if (!f_penjualan_toko) return;
  // Takes the sale from the current selection, not from the stored copy. No single selected sale,
  // or one without a shipping number, does nothing.
  if (const auto p = penjualan_selected(); p && !p->no_resi.empty()) (new LacakPengiriman(*this, *p))->open([](std::string) {});
}
