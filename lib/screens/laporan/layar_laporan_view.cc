/*
 * Builds the filter panel from the settings rows, keeps its widgets in step with the user's
 * choices, and opens the preview from them. Control runs in a loop: a widget's handler writes into
 * pilihan_, and refresh() writes pilihan_ back to the widgets and their visibility, with diam_ set
 * so that this does not trigger the handlers again. When the notifier reports a change,
 * isi_daftar() refills the shared lists and refreshes. bagian_ must be complete before the widgets
 * are made, because handlers keep references into it. Answers from pickers and the calendar arrive
 * later and pass through lifetime_, which the destructor ends.
 */
#include "screens/laporan/layar_laporan_view.h"

#include <gtkmm/entry.h>

#include <chrono>

#include "core/catat.h"
#include "global/config.h"
#include "global/custom_date_range_picker_view.h"
#include "global/form/isian_view.h"
#include "global/gaya_view.h"
#include "global/keluarkanpesan_view.h"
#include "global/responsive.h"
#include "global/shared_controls_view.h"
#include "screens/databarang/cari_barang_view.h"
#include "screens/laporan/laporan_view.h"
#include "screens/transaksi/cari_pelanggan_view.h"
#include "screens/transaksi/cari_supplier_view.h"

// Hands the dialog the codes chosen so far and reduces the records it returns to their codes.
// Closing it or returning an empty list does not call `pilih`, so the filter stays as it was.
PembukaPicker picker_pelanggan() {
  return [](Gtk::Widget& context, const PilihanLaporan& p, std::function<void(std::vector<std::string>)> pilih) {
    (new CariPelanggan(context, p.pihak))->open([pilih](std::optional<std::vector<Pelanggan>> hasil) {
      if (!hasil || hasil->empty()) return;
      std::vector<std::string> kode;
      for (const auto& c : *hasil) kode.push_back(c.kode);
      pilih(std::move(kode));
    });
  };
}

// Works as the customer picker does and reads the same `pihak` list, so the party filters of one
// screen share their codes.
PembukaPicker picker_supplier() {
  return [](Gtk::Widget& context, const PilihanLaporan& p, std::function<void(std::vector<std::string>)> pilih) {
    (new CariSupplier(context, p.pihak))->open([pilih](std::optional<std::vector<Supplier>> hasil) {
      if (!hasil || hasil->empty()) return;
      std::vector<std::string> kode;
      for (const auto& s : *hasil) kode.push_back(s.kode);
      pilih(std::move(kode));
    });
  };
}

// Yields one item per opening; the button's handler appends it, so several items are gathered by
// opening the search again.
PembukaPicker picker_barang() {
  return [](Gtk::Widget& context, const PilihanLaporan& p, std::function<void(std::vector<std::string>)> pilih) {
    cari_barang::Argumen a;
    a.kode_cabang = kode_cabang;
    a.lokasi_stok = "toko";
    a.kdgrouphrg = cari_barang::kSnDisableView;
    // A screen without a "jenis_penjualan" choice reads "" here, which becomes "SEMUA".
    a.jenis = p.nilai("jenis_penjualan").empty() ? "SEMUA" : p.nilai("jenis_penjualan");
    for (const auto& kode : p.barang) a.barang_inputed.push_back({kode, "TOKO", "", "", 1});
    (new CariBarang(context, std::move(a)))->open([pilih](std::optional<Barang> b) {
      if (b) pilih({b->kode});
    });
  };
}

namespace {

// Local time, so that the starting month is the user's own. localtime_r fills the caller's struct,
// where localtime would share a static one.
std::tm sekarang() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

// The button is managed: it belongs to the container it is packed into, so the caller must pack
// it. Its tooltip also serves as its widget name.
Gtk::Button* tombol_ikon(unsigned icon, const std::string& tooltip) {
  auto* b = Gtk::make_managed<Gtk::Button>();
  b->add(*themedIcon(icon, 16));
  b->set_relief(Gtk::RELIEF_NONE);
  b->set_tooltip_text(tooltip);
  b->set_name(tooltip);
  b->set_valign(Gtk::ALIGN_END);
  return b;
}

}  // namespace

LayarLaporan::LayarLaporan(SetelanLaporan setelan)
    : LayarLaporan(std::move(setelan), std::make_unique<LaporanPenjualanChangeNotifier>()) {}

// pilihan_awal reads the member setelan_, since the parameter has been moved from by then;
// setelan_ must therefore be declared before pilihan_. build() has to come before isi_daftar(),
// which walks the widgets it makes. The direct call to isi_daftar() covers a notifier that already
// holds its lists.
LayarLaporan::LayarLaporan(SetelanLaporan setelan, std::unique_ptr<LaporanPenjualanChangeNotifier> notifier)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      setelan_(std::move(setelan)),
      pilihan_(pilihan_awal(setelan_, sekarang())),
      notifier_(std::move(notifier)) {
  set_name(setelan_.judul);
  build();
  notifier_->signal_changed().connect(sigc::track_obj([this] { isi_daftar(); }, *this));
  isi_daftar();
}

LayarLaporan::~LayarLaporan() { lifetime_.end(); }

void LayarLaporan::build() {
  const int pad = int(defaultPadding(*this));
  judul_.set_text(setelan_.judul);
  judul_.set_name("judul");
  judul_.set_xalign(0);
  gaya(judul_, "font-size: 16pt;");
  bar_.set_margin_start(pad);
  bar_.set_margin_end(pad);
  bar_.set_margin_top(pad / 2);
  bar_.pack_start(judul_, true, true);
  pack_start(bar_, false, false);

  panel_.set_spacing(8);
  panel_.set_border_width(pad);
  panel_.get_style_context()->add_class("card");
  // All parts are added before the first widget is made: the handlers from buat() keep references
  // to the filters in here, and growing the container later could leave them dangling.
  for (const auto& baris : setelan_.baris)
    for (const Filter& f : baris) bagian_.push_back({f});
  // Counts across rows, matching the flat order of bagian_: after a first row of two filters, the
  // first filter of the second row is bagian_[2].
  std::size_t i = 0;
  for (const auto& baris : setelan_.baris) {
    auto* kotak = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    for (std::size_t n = 0; n < baris.size(); ++n, ++i) {
      Gtk::Widget* w = buat(bagian_[i]);
      bagian_[i].kotak = w;
      // A fixed width takes just that much; the other filters of the row expand into what is left.
      if (bagian_[i].filter.lebar > 0) {
        w->set_size_request(bagian_[i].filter.lebar, -1);
        kotak->pack_start(*w, false, false);
      } else {
        kotak->pack_start(*w, true, true);
      }
    }
    panel_.pack_start(*kotak, false, false);
  }
  proses_.set_name("Proses");
  proses_.get_style_context()->add_class("primary");
  proses_.set_size_request(-1, 50);
  proses_.signal_clicked().connect([this] { proses(); });
  proses_.set_sensitive(bool(setelan_.query));  // a screen without its query has nothing to run
  panel_.pack_start(proses_, false, false);
  pack_start(panel_, false, false);
  // show_all() also reveals filters whose condition does not hold, so refresh() must follow it to
  // hide them again.
  show_all();
  refresh();
}

// Returns the list inside pilihan_ itself, so callers edit the choices directly. Meant for the two
// code filters: every kind but `barang` gets the party list.
std::vector<std::string>& LayarLaporan::kode_dari(const Filter& f) {
  return f.jenis == JenisFilter::barang ? pilihan_.barang : pilihan_.pihak;
}

// Returns the outer widget for the row and stores in `b` the inner controls that refresh() writes
// to. A control left unset there for its kind would be a null pointer in refresh().
Gtk::Widget* LayarLaporan::buat(Bagian& b) {
  const Filter& f = b.filter;
  // The entries are known now, so they are filled in at once, each text being both value and
  // label. The signal handler copies `p` and `simpan` because it runs after buat() has returned.
  // It refreshes because a choice can show or hide other filters, as the payment term does with
  // the cash account.
  auto pilihan_tetap = [&](std::function<void(const std::string&)> simpan) {
    auto* p = Gtk::make_managed<IsianPilihan>(f.caption);
    for (const auto& isi : f.isi) p->tambah(isi, isi);
    p->signal_berubah().connect([this, p, simpan] {
      if (diam_) return;
      simpan(p->nilai());
      refresh();
    });
    b.pilihan = p;
    return p;
  };
  // A pointer to member lets one builder serve the cash, branch and operator codes. The entries
  // come later from isi_daftar(). An empty value is ignored, so a combo with nothing selected does
  // not wipe the stored code.
  auto pilihan_kode = [&](std::string PilihanLaporan::*kode) {
    auto* p = Gtk::make_managed<IsianPilihan>(f.caption);
    p->signal_berubah().connect([this, p, kode] {
      if (!diam_ && !p->nilai().empty()) pilihan_.*kode = p->nilai();
    });
    b.pilihan = p;
    return p;
  };
  switch (f.jenis) {
    case JenisFilter::jenis_laporan:
      return pilihan_tetap([this](const std::string& v) { pilihan_.jenis_laporan = v; });
    case JenisFilter::group_by:
      return pilihan_tetap([this](const std::string& v) { pilihan_.group_by = v; });
    case JenisFilter::pilihan:
      return pilihan_tetap([this, kunci = f.kunci](const std::string& v) { pilihan_.pilihan[kunci] = v; });
    case JenisFilter::detail:
    case JenisFilter::centang: {
      auto* c = Gtk::make_managed<Gtk::CheckButton>(f.caption);
      // The button's caption is a label child, the only kind that takes markup; the cast guards
      // against another child. The plain caption remains the widget's name.
      if (auto* label = dynamic_cast<Gtk::Label*>(c->get_child()); label && !f.markup.empty())
        label->set_markup(f.markup);
      c->set_name(f.caption);
      c->set_valign(Gtk::ALIGN_END);
      const bool detail = f.jenis == JenisFilter::detail;
      // The conditional picks the target before anything is looked up, so the detail box does not
      // create an entry with its unused key in `centang`.
      c->signal_toggled().connect([this, c, detail, kunci = f.kunci] {
        if (diam_) return;
        (detail ? pilihan_.detail : pilihan_.centang[kunci]) = c->get_active();
        refresh();
      });
      b.cek = c;
      return c;
    }
    case JenisFilter::periode: {
      auto* kotak = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
      // Each pair ties a widget slot in `b` to the date it edits, so start and end share one body;
      // `*isian = t` fills b.awal and then b.akhir.
      for (auto [isian, tanggal] : {std::pair{&b.awal, &PilihanLaporan::tanggal_awal},
                                    std::pair{&b.akhir, &PilihanLaporan::tanggal_akhir}}) {
        auto* t = Gtk::make_managed<IsianTanggal>(isian == &b.awal ? "Tanggal Awal" : "Tanggal Akhir");
        t->entry().set_editable(false);  // picked, never typed
        t->signal_berubah().connect([this, t, tanggal] {
          // Text that is not a real day is dropped and the last good date stays, so the query does
          // not receive a broken bound.
          if (diam_ || !laporan::hari(t->nilai())) return;
          pilihan_.*tanggal = t->nilai();
        });
        *isian = t;
        kotak->pack_start(*t, true, true);
      }
      auto* ganti = tombol_ikon(0xE916, "Ganti Tanggal");  // date_range
      ganti->signal_clicked().connect([this] { ganti_tanggal(); });
      kotak->pack_start(*ganti, false, false);
      return kotak;
    }
    case JenisFilter::kas: return pilihan_kode(&PilihanLaporan::kode_kas);
    case JenisFilter::cabang: return pilihan_kode(&PilihanLaporan::kode_cabang);
    case JenisFilter::operator_: return pilihan_kode(&PilihanLaporan::kode_operator);
    case JenisFilter::pihak:
    case JenisFilter::barang: {
      auto* kotak = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
      auto* t = Gtk::make_managed<IsianTeks>(f.caption);
      t->entry().set_editable(false);
      kotak->pack_start(*t, true, true);
      auto* clear = tombol_ikon(0xE14C, "clear");  // close
      // `f` refers to the filter inside bagian_, not to a local copy, so the capture outlives this
      // call as long as bagian_ is left unchanged.
      clear->signal_clicked().connect([this, &f] {
        kode_dari(f).clear();
        refresh();
      });
      auto* pilih = tombol_ikon(0xE8B6, f.tooltip);  // search
      pilih->signal_clicked().connect([this, &f, pilih] {
        if (!f.buka) return;
        // The picker answers after this handler has returned, possibly once the screen is gone,
        // hence the guard. Codes are added behind the present ones: "A" chosen and "B" picked
        // reads "A,B".
        f.buka(*pilih, pilihan_, lifetime_.guard([this, &f](std::vector<std::string> kode) {
          auto& daftar = kode_dari(f);
          daftar.insert(daftar.end(), kode.begin(), kode.end());
          refresh();
        }));
      });
      kotak->pack_start(*clear, false, false);
      kotak->pack_start(*pilih, false, false);
      b.kode = t;
      b.clear = clear;
      return kotak;
    }
  }
  // Every listed kind returns above; an empty box keeps the result non-null for a value outside
  // the enum.
  return Gtk::make_managed<Gtk::Box>();
}

// Emptying a combo drops its selection and can signal a change, so diam_ is set while the lists
// are replaced; refresh() then selects the stored codes again. Fixed choices fall to the default
// branch and keep the entries buat() gave them.
void LayarLaporan::isi_daftar() {
  diam_ = true;
  for (Bagian& b : bagian_) {
    if (!b.pilihan) continue;
    // Generic over the record type: a list only needs `kode` and `nama` in its records.
    auto isi = [&](const auto& list) {
      b.pilihan->combo().remove_all();
      for (const auto& r : list) b.pilihan->tambah(r.kode, r.nama);
    };
    switch (b.filter.jenis) {
      case JenisFilter::kas: isi(notifier_->list_kas); break;
      case JenisFilter::cabang: isi(notifier_->list_cabang); break;
      case JenisFilter::operator_: isi(notifier_->list_karyawan); break;
      default: break;
    }
  }
  diam_ = false;
  refresh();
}

// Copies all choices to the widgets, so a handler need not know which other filters its change
// affects. Setting a widget can emit its change signal; without diam_ the handlers would store the
// value again and call refresh() from within itself.
void LayarLaporan::refresh() {
  diam_ = true;
  for (Bagian& b : bagian_) {
    const Filter& f = b.filter;
    // Hiding a filter keeps its stored choice, which returns when the filter is shown again.
    b.kotak->set_visible(filter_tampil(f, pilihan_));
    switch (f.jenis) {
      case JenisFilter::jenis_laporan: b.pilihan->set_nilai(pilihan_.jenis_laporan); break;
      case JenisFilter::group_by: b.pilihan->set_nilai(pilihan_.group_by); break;
      case JenisFilter::pilihan: b.pilihan->set_nilai(pilihan_.nilai(f.kunci)); break;
      case JenisFilter::detail: b.cek->set_active(pilihan_.detail); break;
      case JenisFilter::centang: b.cek->set_active(pilihan_.dicentang(f.kunci)); break;
      case JenisFilter::periode:
        b.awal->set_nilai(pilihan_.tanggal_awal);
        b.akhir->set_nilai(pilihan_.tanggal_akhir);
        break;
      case JenisFilter::kas: b.pilihan->set_nilai(pilihan_.kode_kas); break;
      case JenisFilter::cabang: b.pilihan->set_nilai(pilihan_.kode_cabang); break;
      case JenisFilter::operator_: b.pilihan->set_nilai(pilihan_.kode_operator); break;
      case JenisFilter::pihak:
      case JenisFilter::barang: {
        const auto& kode = kode_dari(f);
        b.kode->set_nilai(teks_kode(kode));
        // -1 puts the cursor after the last character, so a long list of codes shows its end,
        // where new ones are added.
        b.kode->entry().set_position(-1);
        // Opacity instead of hiding keeps the button's space, so the field does not change width.
        // The button still reacts, and clearing an empty list changes nothing.
        b.clear->get_child()->set_opacity(kode.empty() ? 0 : 1);  // no mark while the field reads "SEMUA"
        break;
      }
    }
  }
  diam_ = false;
}

// Offers 720 days either side of today and stores the answer as text, the form the choices and the
// query use. Both dates are set before the one refresh, so the panel does not show a half-changed
// period.
void LayarLaporan::ganti_tanggal() {
  const vr::Day hari_ini = vr::today_local();
  const vr::Day min = hari_ini - std::chrono::days(720), max = hari_ini + std::chrono::days(720);
  // the all-dates value and other days the picker cannot show open it without a period
  auto hari = [&](const std::string& teks) -> vr::OptionalDay {
    // "1899-01-01" parses as a real day but lies before `min`, so the picker gets no period for
    // it. The test of `d` comes first because reading an empty optional is undefined.
    const auto d = laporan::hari(teks);
    return d && *d >= min && *d <= max ? d : std::nullopt;
  };
  // The callbacks are, in order: a range was chosen, the picker was cancelled (the old dates
  // stay), and "Semua", which lifts both bounds.
  vr::showCustomDateRangePicker(
      *this, min, max, hari(pilihan_.tanggal_awal), hari(pilihan_.tanggal_akhir),
      lifetime_.guard([this](vr::Day mulai, vr::Day akhir) {
        pilihan_.tanggal_awal = laporan::teks_hari(mulai);
        pilihan_.tanggal_akhir = laporan::teks_hari(akhir);
        refresh();
      }),
      [] {},
      lifetime_.guard([this] {
        pilihan_.tanggal_awal = pilihan_.tanggal_akhir = laporan::kSemuaTanggal;
        refresh();
      }));
}

// The choices are checked before the query is built, so a refused report writes no trace and opens
// no preview.
void LayarLaporan::proses() {
  // The button is already disabled without a query; this test also covers a direct call, where an
  // empty function would throw.
  if (!setelan_.query) return;
  if (const std::string salah = salah_pilihan(setelan_, pilihan_); !salah.empty())
    return keluarkanpesan(*this, "Error", salah);
  // Built once, so the traced text and the preview come from the same query; the trace has to
  // precede the move into the preview. Later changes on the panel do not alter this query.
  sql::Select query = setelan_.query(pilihan_);
  catat::jejak(query.teks());
  (new Laporan(*this, std::move(query), judul_preview(setelan_, pilihan_), pilihan_.group_by, pilihan_.detail))->open({});
}
