/*
 * Turns the figures and lists held by a DashboardChangeNotifier into the dashboard's widgets.
 * build() makes a fresh widget tree each time the notifier signals or the theme changes, and shows
 * one of three contents: the failure with a retry button, a spinner, or the full page. The small
 * functions before it each return one managed widget, from a label up to a card or a row of cards,
 * and build() nests them. Hover flags are not copied: widgets write them straight into the
 * notifier and its list elements, so those lists must not be resized while rows made from them can
 * still react.
 */
#include "screens/dashboard/dashboard_view.h"

#include <glibmm/main.h>
#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>

#include <cmath>

#include "global/chart_view.h"
#include "global/color_constants.h"
#include "global/ganti_isi_view.h"
#include "global/gaya_view.h"
#include "global/global.h"
#include "global/globalchangenotifier.h"
#include "global/login_values.h"

namespace {

// Both are ARGB with a top byte of FF, so fully opaque. Card values use kTeal; list values use
// kBiru and turn kTeal under the pointer.
constexpr uint32_t kTeal = 0xFF009889, kBiru = 0xFF2697FF;

// What a figure shows to a user without the right to see it, as every screen guarded by that
// right says.
constexpr const char* kTanpaAkses = "Tidak Ada Akses";

// A Gtk label centres its text in the width it is given, so the alignment is set to the left here;
// callers that need a right-aligned value set it again. The label is managed, so the container it
// is packed into takes over its lifetime.
Gtk::Label* teks(const std::string& text, double size, bool bold = false, Argb color = white()) {
  auto* l = Gtk::make_managed<Gtk::Label>();
  l->set_markup(markup(text, color, size, bold));
  l->set_xalign(0);
  return l;
}

// A framed card around `content`, 15 apart from its neighbours.
Gtk::Widget* kartu(Gtk::Widget* content, int height = -1) {
  auto* box = Gtk::make_managed<Gtk::EventBox>();
  box->get_style_context()->add_class("card");
  // Overwrites whatever margins the content had, so padding set by a caller on `content` before
  // this call is lost.
  content->set_margin_start(14);
  content->set_margin_end(14);
  content->set_margin_top(12);
  content->set_margin_bottom(12);
  box->add(*content);
  box->set_margin_start(7);
  box->set_margin_end(7);
  box->set_margin_top(7);
  box->set_margin_bottom(7);
  // A size request is a minimum: taller content still stretches the card. With the default of -1
  // the content alone decides the height.
  if (height > 0) box->set_size_request(-1, height);
  return box;
}

// A large faint icon behind the first card of a row.
Gtk::Widget* ikon_pudar(unsigned code) { return ikon("Material Icons", code, 34, white26()); }

// A value that reacts to the pointer: the click cursor and `hover` colour while over it, the flag
// set meanwhile. Clicking does nothing.
Gtk::Widget* nilai_hover(const std::string& text, bool& flag, Argb normal, std::function<Argb()> hover, double size,
                         bool bold, float xalign) {
  // In GTK 3 a label has no window of its own and gets no crossing events; the event box supplies
  // one.
  auto* box = Gtk::make_managed<Gtk::EventBox>();
  // Starts from the flag's current state, so a value rebuilt while the pointer is over it, as on a
  // theme change, keeps its hover colour instead of flashing back to normal.
  auto* label = teks(text, size, bold, flag ? hover() : normal);
  label->set_xalign(xalign);
  box->add(*label);
  box->add_events(Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK);
  // `flag` is held by reference and must outlive the box. `box` and `label` are plain pointers,
  // which is enough because the handlers are connected to the box itself and go with it. `normal`
  // is fixed at build time, while `hover` is called on each entry and so follows the theme of that
  // moment.
  auto set = [box, label, &flag, text, normal, hover, size, bold](bool on) {
    flag = on;
    label->set_markup(markup(text, on ? hover() : normal, size, bold));
    // There is no window until the box is realized; the colour and the flag change regardless,
    // only the cursor is skipped.
    if (auto w = box->get_window()) {
      if (on) w->set_cursor(Gdk::Cursor::create(w->get_display(), "pointer"));
      else w->set_cursor();
    }
  };
  box->signal_enter_notify_event().connect([set](GdkEventCrossing*) {
    set(true);
    // False lets the event go on to other handlers, so the value does not swallow crossings.
    return false;
  });
  box->signal_leave_notify_event().connect([set](GdkEventCrossing*) {
    set(false);
    return false;
  });
  return box;
}

// One caption and figure of a ringkasan card. `label` is borrowed and must outlive the call, which
// string literals do; `hover` points at a flag inside the notifier.
struct Baris {
  const char* label;
  double value;
  bool* hover;  // nullptr: the value does not react to the pointer
};

// `boleh`: whether the user may see the two figures; else each reads kTanpaAkses.
Gtk::Widget* ringkasan(const std::string& caption, Baris a, Baris b, unsigned icon, bool boleh) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  // Code 0 means no icon, and the text column then takes the full width of the card.
  if (icon) row->pack_start(*ikon_pudar(icon), false, false);
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  col->pack_start(*teks(caption, 11, true), false, false);
  for (const Baris& r : {a, b}) {
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
    line->pack_start(*teks(r.label, 10, false, white70()), true, true);
    // A withheld figure is held at 0 in the notifier, so printing it would look like a real zero;
    // the text makes the difference visible.
    const std::string v = boleh ? double_to_string_formatted_with_nol(r.value) : kTanpaAkses;
    // The access test comes first, so a withheld value never becomes a hover widget and its flag
    // is left alone even when `r.hover` is set.
    if (!boleh) line->pack_end(*teks(v, 10, false, white54()), false, false);
    else if (r.hover) line->pack_end(*nilai_hover(v, *r.hover, Argb(kTeal), [] { return greenColor(); }, 11, true, 1), false, false);
    else line->pack_end(*teks(v, 11, true, Argb(kTeal)), false, false);
    col->pack_start(*line, false, false);
  }
  row->pack_start(*col, true, true);
  return kartu(row);
}

// `catatan`: a small line under the value saying what the figure is.
// `boleh`: whether the user may see the figure; else it reads kTanpaAkses.
Gtk::Widget* angka_kartu(const std::string& caption, double value, unsigned icon, bool boleh,
                         const std::string& catatan = "") {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  if (icon) row->pack_start(*ikon_pudar(icon), false, false);
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  col->pack_start(*teks(caption, 10, false, white70()), false, false);
  auto* nilai = boleh ? teks(double_to_string_formatted_with_nol(value), 16, true) : teks(kTanpaAkses, 12, false, white54());
  // The name goes on the value label, not on the card, and stays the same when the value is
  // replaced by the no-access text. Changing a caption therefore changes the widget's name too.
  nilai->set_name(caption);
  col->pack_start(*nilai, false, false);
  if (!catatan.empty()) col->pack_start(*teks(catatan, 8, false, white70()), false, false);
  row->pack_start(*col, true, true);
  return kartu(row);
}

// Equal-width cards side by side.
Gtk::Widget* baris_sama(std::initializer_list<Gtk::Widget*> cards) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  // Homogeneous packing gives each card the width of the widest one's request, so one wide card
  // raises the minimum width of the whole row.
  row->set_homogeneous(true);
  for (auto* c : cards) row->pack_start(*c, true, true);
  return row;
}

// One row of a daftar card. `nilai` is already formatted text; `hover` points into the list
// element the row came from, or is nullptr for a value that does not react.
struct Item {
  std::string nama;
  std::string nilai;
  bool* hover;
};

// A list card: caption, a header line and the rows in a box of fixed height 300; kTanpaAkses
// instead of the rows when the user may not see them.
Gtk::Widget* daftar(const std::string& caption, const std::string& kolom1, const std::string& kolom2,
                    const std::vector<Item>& items, bool boleh = true) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  col->pack_start(*teks(caption, 11, true), false, false);
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  box->set_size_request(-1, 300);
  auto* header = Gtk::make_managed<Gtk::Grid>();
  // Four equal columns, with the name spanning three and the value one. The rows below use the
  // same split, which is what keeps the headings above their values.
  header->set_column_homogeneous(true);
  auto* h1 = teks(kolom1, 9, true, white54());
  auto* h2 = teks(kolom2, 9, true, white54());
  h2->set_xalign(1);
  header->attach(*h1, 0, 0, 3, 1);
  header->attach(*h2, 3, 0, 1, 1);
  box->pack_start(*header, false, false);
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  // Relies on the notifier leaving a withheld list empty: the loop below still runs over `items`,
  // so rows passed along with `boleh` false would appear under this text.
  if (!boleh) rows->pack_start(*teks(kTanpaAkses, 10, false, white54()), false, false);
  for (const Item& it : items) {
    auto* g = Gtk::make_managed<Gtk::Grid>();
    g->set_column_homogeneous(true);  // the name takes three quarters
    auto* n = teks(it.nama, 10, false, white70());
    // The list never scrolls sideways, so without the ellipsis a long name would force its full
    // width on the card and, through the equal widths, on its neighbours.
    n->set_ellipsize(Pango::ELLIPSIZE_END);
    g->attach(*n, 0, 0, 3, 1);
    Gtk::Widget* v;
    if (it.hover) v = nilai_hover(it.nilai, *it.hover, Argb(kBiru), [] { return Argb(kTeal); }, 10, false, 1);
    else {
      auto* l = teks(it.nilai, 10, false, Argb(kBiru));
      l->set_xalign(1);
      v = l;
    }
    g->attach(*v, 3, 0, 1, 1);
    rows->pack_start(*g, false, false);
  }
  scroll->add(*rows);
  box->pack_start(*scroll, true, true);
  col->pack_start(*box, true, true);
  return kartu(col);
}

// The member pointer picks which number to show, so one function serves customers, best sellers
// and low stock; R needs `nama` and `hover` members. The list is taken by non-const reference and
// walked with `auto&` because the address of each element's `hover` is kept: a copy would leave it
// dangling, and so would a later reallocation of the vector.
template <class R>
std::vector<Item> items(std::vector<R>& list, double R::*field, bool hover,
                        std::string (*format)(double) = double_to_string_formatted_with_nol) {
  std::vector<Item> out;
  for (auto& r : list) out.push_back({r.nama, format(r.*field), hover ? &r.hover : nullptr});
  return out;
}

// The chart wants channels from 0 to 1, so the 8-bit ones are divided by 255 (51 becomes 0.2),
// while opacity is already a fraction and is not. Grid lines are thinned to 0.6 of their opacity:
// 0.5 would become 0.3. The colours are read at the call, so each rebuild picks up the current
// theme.
vr::chart::Style gaya_grafik() {
  vr::chart::Style s;
  Argb t = white70();
  s.text = {t.red() / 255.0, t.green() / 255.0, t.blue() / 255.0, t.opacity()};
  Argb g = white26();
  s.grid = {g.red() / 255.0, g.green() / 255.0, g.blue() / 255.0, g.opacity() * 0.6};
  s.legend_border = s.text;
  return s;
}

// The signed-in user's rights, as the dashboard opens.
HakDashboard hak_sekarang() {
  // The fields start out false, so a right that is not copied here stays denied. This is a
  // snapshot: rights that change later take effect only with a new notifier.
  HakDashboard h;
  h.penjualan = f_penjualan_toko;
  h.piutang = f_bayar_piutang;
  h.pembelian = f_pembelian;
  h.hutang = f_bayar_hutang;
  h.kas = f_master_kas;
  h.pengeluaran = f_pengeluaran;
  h.pemasukan = f_pemasukan;
  h.barang = f_master_barang_qty;
  return h;
}

}  // namespace

// The notifier sends its requests from its own constructor, so loading has begun before this
// widget is set up.
Dashboard::Dashboard() : Dashboard(std::make_unique<DashboardChangeNotifier>(hak_sekarang())) {}

// Takes ownership of the notifier, which may be in any state. The signals are connected first and
// build() is then called directly, so a notifier that has already loaded or failed shows its
// result without another signal.
Dashboard::Dashboard(std::unique_ptr<DashboardChangeNotifier> notifier)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), notifier_(std::move(notifier)) {
  set_name("dashboard");
  notifier_->signal_changed().connect([this] { build(); });
  // The theme object is not owned by this widget. sigc::mem_fun on a trackable object drops the
  // connection when the dashboard is destroyed; a lambda capturing `this`, fine for the owned
  // notifier above, would not.
  globaltheme().signal_changed().connect(sigc::mem_fun(*this, &Dashboard::tema_berubah));
  build();
}

// Skips signals that leave the theme as it was last drawn. A rebuild is costly to the user as
// well, since the new scrolled window starts at the top.
void Dashboard::tema_berubah() {
  if (currentTheme() != tema_) build();
}

Dashboard::~Dashboard() = default;

void Dashboard::build() {
  // Recorded before the early returns, so that tema_berubah compares against what is on screen in
  // the failed and loading states too.
  tema_ = currentTheme();
  DashboardChangeNotifier& d = *notifier_;
  // Tested before isLoading, so a stored reason wins over the spinner. A retry shows the spinner
  // only because muat() clears the reason before it notifies.
  if (!d.pesan_gagal.empty()) {
    // a failed load says why and offers to load again
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    box->set_name("gagal");
    box->set_halign(Gtk::ALIGN_CENTER);
    box->set_valign(Gtk::ALIGN_CENTER);
    auto* pesan = teks("Dashboard tidak bisa dimuat: " + d.pesan_gagal, 11, false);
    pesan->set_line_wrap(true);
    // Caps the natural width of the wrapped text, so a long reason breaks into lines instead of
    // stretching across the window.
    pesan->set_max_width_chars(70);
    pesan->set_justify(Gtk::JUSTIFY_CENTER);
    box->pack_start(*pesan, false, false);
    auto* ulang = Gtk::make_managed<Gtk::Button>("Muat Ulang");
    ulang->set_name("Muat Ulang");
    ulang->set_halign(Gtk::ALIGN_CENTER);
    ulang->get_style_context()->add_class("suggested-action");
    // muat() notifies at once, so build() runs inside this click and swaps the message for the
    // spinner.
    ulang->signal_clicked().connect([this] { notifier_->muat(); });
    box->pack_start(*ulang, false, false);
    ganti_isi(*this, *box);
    box->show_all();
    return;
  }
  if (d.isLoading) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_size_request(36, 36);
    spinner->set_halign(Gtk::ALIGN_CENTER);
    spinner->set_valign(Gtk::ALIGN_CENTER);
    spinner->start();
    spinner->set_name("loading");
    ganti_isi(*this, *spinner);
    return;
  }

  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  col->set_margin_start(8);
  col->set_margin_end(8);
  col->set_margin_top(8);
  col->set_margin_bottom(8);

  // 1: two years of sales and expenses
  vr::chart::CartesianChart line;
  line.title = "2 Tahun Terakhir";
  line.data_labels = true;
  // Each series carries its own colour, so expenses keep theirs when the sales series is left out.
  vr::chart::Series jual{"Penjualan", {}, vr::chart::Color::argb(0xFF2196F3)};
  vr::chart::Series biaya{"Pengeluaran", {}, vr::chart::Color::argb(0xFFFF5722)};
  // a series the user may not see is left out
  for (const auto& g : d.list_grafik_penjualan) jual.values.push_back(g.jumlah);
  for (const auto& g : d.list_grafik_pengeluaran) biaya.values.push_back(g.jumlah);
  // Values and month labels are matched by position, and both series cover the same months, so
  // either list can supply the labels. Sales are empty for a user without that right, and the
  // expenses' months are then used; with both empty the axis has no labels.
  for (const auto& g : d.list_grafik_penjualan.empty() ? d.list_grafik_pengeluaran : d.list_grafik_penjualan)
    line.categories.push_back(g.bulan);
  if (d.boleh_lihat("list_grafik_penjualan")) line.series.push_back(jual);
  if (d.boleh_lihat("list_grafik_pengeluaran")) line.series.push_back(biaya);
  auto* chart = Gtk::make_managed<vr::chart::CartesianChartView>(line, gaya_grafik());
  chart->set_size_request(-1, 330);
  chart->set_name("grafik");
  chart->set_has_tooltip(false);
  col->pack_start(*kartu(chart), false, false);

  // 2: sales
  col->pack_start(*baris_sama({ringkasan("TOTAL PENJUALAN", {"Hari Ini", d.penjualan_hari_ini, &d.hover_penjualan_hari_ini},
                                         {"Bulan Ini", d.penjualan_bulan_ini, &d.hover_penjualan_bulan_ini}, 0xE8CB,
                                         d.boleh_lihat("penjualan_hari_ini")),
                               ringkasan("Belum Lunas",
                                         {"Total Penjualan", d.total_penjualan_kredit, &d.hover_total_penjualan_kredit},
                                         {"Total Pembayaran", d.bayar_penjualan_kredit, &d.hover_bayar_penjualan_kredit}, 0,
                                         d.boleh_lihat("total_penjualan_kredit")),
                               ringkasan("Piutang Pelanggan",
                                         {"Piutang Jatuh Tempo", d.piutang_sudah_jt, &d.hover_piutang_sudah_jt},
                                         {"Belum Jatuh Tempo", d.piutang_blm_jt, &d.hover_piutang_blm_jt}, 0,
                                         d.boleh_lihat("piutang_blm_jt"))}),
                  false, false);

  // 3: the pie beside seven figures
  vr::chart::PieChart pie;
  pie.title = "Top 5 Barang By Penjualan";
  pie.value_label = [](double v) { return double_to_string_formatted_nol(v); };
  // Names, values and colours are parallel lists matched by index, so all three must be pushed for
  // each item.
  for (const auto& b : d.top_5_barang) {
    pie.names.push_back(b.nama);
    pie.values.push_back(b.terjual);
    pie.colors.push_back(vr::chart::Color::argb(b.warna));
  }
  auto* pie_view = Gtk::make_managed<vr::chart::PieChartView>(pie, gaya_grafik());
  pie_view->set_size_request(-1, 380);
  pie_view->set_name("pie");
  auto* block = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  auto* first = Gtk::make_managed<Gtk::Grid>();
  // Seven equal columns split 2, 2 and 3, giving the stock value more room for its longer number:
  // at 700 wide the cells get 200, 200 and 300.
  first->set_column_homogeneous(true);
  // The first two cards pass true because they are not money figures and show to every user; the
  // stock's value depends on the right to it.
  first->attach(*angka_kartu("Total Barang", d.total_stok_barang, 0xE8F9, true), 0, 0, 2, 1);
  first->attach(*angka_kartu("Pelanggan", d.total_pelanggan, 0xE7FB, true), 2, 0, 2, 1);
  first->attach(*angka_kartu("Saldo di Barang", d.saldo_di_barang, 0xE1DB, d.boleh_lihat("saldo_di_barang")), 4, 0, 3, 1);
  block->pack_start(*first, false, false);
  // Rounding touches only the shown text; the notifier keeps the exact profit. Halves go away from
  // zero: 1250.5 shows as 1251 and -1250.5 as -1251.
  block->pack_start(*baris_sama({angka_kartu("Pengeluaran Bulan Ini", d.pengeluaran_bulan_ini, 0,
                                             d.boleh_lihat("pengeluaran_bulan_ini")),
                                 // whole rupiah; the month's net profit, which the profit
                                 // report (gross, from sales alone) does not take expenses from
                                 angka_kartu("Laba Bulan Ini", std::round(d.laba_bulan_ini), 0, d.boleh_lihat("laba_bulan_ini"),
                                             "bersih: setelah biaya, ditambah pemasukan lain")}),
                    false, false);
  block->pack_start(*baris_sama({angka_kartu("Pemasukan Bulan Ini", d.pemasukan_bulan_ini, 0,
                                             d.boleh_lihat("pemasukan_bulan_ini")),
                                 angka_kartu("Saldo Kas", d.saldo_kas, 0, d.boleh_lihat("saldo_kas"))}),
                    false, false);
  auto* third = Gtk::make_managed<Gtk::Grid>();
  // Three equal columns: the pie takes one and the block of figures two.
  third->set_column_homogeneous(true);
  third->attach(*kartu(pie_view), 0, 0, 1, 1);
  third->attach(*block, 1, 0, 2, 1);
  col->pack_start(*third, false, false);

  // 4: purchases
  col->pack_start(*baris_sama({ringkasan("TOTAL PEMBELIAN", {"Hari Ini", d.total_pembelian_hari_ini, nullptr},
                                         {"Bulan Ini", d.total_pembelian_bulan_ini, nullptr}, 0xEFF0,
                                         d.boleh_lihat("total_pembelian_hari_ini")),
                               ringkasan("Belum Lunas", {"Total Pembelian", d.total_pembelian_kredit, nullptr},
                                         {"Total Pembayaran", d.bayar_pembelian_kredit, nullptr}, 0,
                                         d.boleh_lihat("total_pembelian_kredit")),
                               ringkasan("Hutang Supplier", {"Hutang Jatuh Tempo", d.hutang_sudah_jt, nullptr},
                                         {"Belum Jatuh Tempo", d.hutang_blm_jt, nullptr}, 0,
                                         d.boleh_lihat("hutang_blm_jt"))}),
                  false, false);

  // 5-7: the lists
  const bool piutang = d.boleh_lihat("list_piutang_pelanggan"), hutang = d.boleh_lihat("list_hutang_supplier");
  // These three lists pass no right, so `boleh` keeps its default of true. The stock list replaces
  // the default formatter with the one the pie's values use.
  col->pack_start(
      *baris_sama({daftar("Pelanggan Terbaik", "Nama Pelanggan", "Terjual",
                          items(d.list_pelanggan_terbaik, &PelangganTerbaik::nilai, true)),
                   daftar("Barang Terlaris", "Nama Barang", "Terjual",
                          items(d.list_barang_terlaris, &BarangTerlaris::terjual, true)),
                   daftar("Barang Stok Limit", "Nama Barang", "Stok",
                          items(d.list_barang_limit, &BarangLimit::stok, true, double_to_string_formatted_nol))}),
      false, false);
  // One right decides all three lists, asked under the name of the first. Passing false to items()
  // leaves the hover pointers null, so these values are plain labels.
  col->pack_start(*baris_sama({daftar("Semua Piutang Pelanggan", "Nama Pelanggan", "Jumlah",
                                      items(d.list_piutang_pelanggan, &PelangganTerbaik::nilai, false), piutang),
                               daftar("Piutang Jatuh Tempo", "Nama Pelanggan", "Jumlah",
                                      items(d.list_piutang_pelanggan_jt, &PelangganTerbaik::nilai, false), piutang),
                               daftar("Piutang Belum Jatuh Tempo", "Nama Pelanggan", "Jumlah",
                                      items(d.list_piutang_pelanggan_blmjt, &PelangganTerbaik::nilai, false), piutang)}),
                  false, false);
  col->pack_start(*baris_sama({daftar("Semua Hutang Supplier", "Nama Supplier", "Jumlah",
                                      items(d.list_hutang_supplier, &PelangganTerbaik::nilai, false), hutang),
                               daftar("Hutang Jatuh Tempo", "Nama Supplier", "Jumlah",
                                      items(d.list_hutang_supplier_jt, &PelangganTerbaik::nilai, false), hutang),
                               daftar("Hutang Belum Jatuh Tempo", "Nama Supplier", "Jumlah",
                                      items(d.list_hutang_supplier_blmjt, &PelangganTerbaik::nilai, false), hutang)}),
                  false, false);

  scroll->add(*col);
  // The names "loaded", "loading" and "gagal" on the outermost widget tell which of the three
  // contents is showing.
  scroll->set_name("loaded");
  ganti_isi(*this, *scroll);
}
