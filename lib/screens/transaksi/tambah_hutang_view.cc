/*
 * Runs the form that pays payables to a supplier or receives receivables from a customer; the mode
 * given to the model picks which, and the code branches on it for lists, captions and searches.
 * The model holds the document: widget handlers write into it, and its change signal calls
 * refresh(), which redraws the whole screen from it. Lines and buttons stay hidden until a partner
 * is chosen. The flag lompat_ carries a wish to move the focus across redraws: an action sets it,
 * and the first refresh that finds the model not loading uses it up through lompat().
 */
#include "screens/transaksi/tambah_hutang_view.h"

#include <glibmm/main.h>
#include <gtkmm/frame.h>
#include <gtkmm/menu.h>
#include <gtkmm/window.h>

#include "global/config.h"
#include "global/gaya_view.h"
#include "global/global.h"
#include "global/keluarkanpesan_view.h"
#include "global/pilih_outlet.h"
#include "global/shared_controls_view.h"
#include "screens/transaksi/cari_pembelian_view.h"
#include "screens/transaksi/cari_penjualan_view.h"
#include "screens/transaksi/slip_dokumen.h"

namespace {

// The callback is kept by the click signal, so whatever it captures must live as long as the
// button does.
Gtk::Button* tombol_teks(const std::string& teks, std::function<void()> aksi) {
  auto* b = halaman_dokumen::tombol(teks);
  b->signal_clicked().connect(std::move(aksi));
  return b;
}

// Suppliers and customers are turned into one type, so that the suggestions and the choice of a
// partner need no second version. The fields are filled by position.
std::vector<PihakBayar> dari_supplier(const std::vector<Supplier>& s) {
  std::vector<PihakBayar> out;
  for (const Supplier& x : s) out.push_back({x.kode, x.nama, x.telp, x.alamat, x.alamat2});
  return out;
}

std::vector<PihakBayar> dari_pelanggan(const std::vector<Pelanggan>& p) {
  std::vector<PihakBayar> out;
  for (const Pelanggan& x : p) out.push_back({x.kode, x.nama, x.telp, x.alamat, x.alamat2});
  return out;
}

// The invoice lines: the invoice with its delete button, its date, what it owed, its return and
// the amount paid, which the user types (grouping marks appear as they type).
std::vector<KolomBaris> kolom_baris() {
  // The order of the columns is shared with refresh(), which fills the texts and the editable
  // flags by position; a column added or moved here must be moved there too.
  KolomBaris jumlah{"Jumlah", "__JUMLAH", 6, KolomBaris::Jenis::angka, true, true};
  jumlah.ribuan = true;
  return {{"No. Faktur", "__FAKTUR", 8, KolomBaris::Jenis::nama},
          {"Tanggal", "__TANGGAL", 8, KolomBaris::Jenis::label},
          {"Hutang", "__SISA", 6, KolomBaris::Jenis::label, true},
          {"Return", "__RETURN", 6, KolomBaris::Jenis::label, true},
          jumlah};
}

}  // namespace

// The search caption and the grid callbacks rely on model_, and members are initialized in the
// order the class declares them, so model_ has to be declared before cari_.
TambahHutang::TambahHutang(Gtk::Widget& pembuka, const std::string& mode, const std::string& judul,
                           const std::vector<Supplier>& supplier, const std::vector<Pelanggan>& pelanggan,
                           std::vector<Cabang> cabang, EditorSender sender)
    : HalamanDokumen(pembuka, judul),
      judul_teks_(judul),
      cabang_(std::move(cabang)),
      model_(std::make_unique<TambahHutangChangeNotifier>(mode, "[baru]", std::move(sender))),
      cari_(model_->mode_hutang() ? "Cari Supplier" : "Cari Pelanggan"),
      grid_(kolom_baris(),
            {[this](int i, const std::string&, const std::string& teks) {
               // Typing an amount drops any waiting focus jump; otherwise the redraw that follows
               // could pull the cursor out of the cell.
               lompat_ = false;
               return model_->ganti_jumlah(static_cast<std::size_t>(i), teks);
             },
             [](int, size_t) {},
             [this](int i) { model_->hapus_baris(static_cast<std::size_t>(i)); },
             [](int, const std::string&) {},
             [this](const std::string&) { buka_cari_faktur(); },
             [this] { grid_.lompat_ke_input(); },
             [this](int i) { model_->mulai_ketik(static_cast<std::size_t>(i)); }}) {
  pihak_ = model_->mode_hutang() ? dari_supplier(supplier) : dari_pelanggan(pelanggan);

  // ---- the left panel ----
  halaman_dokumen::hanya_baca(no_faktur_);
  tanggal_.entry().set_editable(false);  // only a date picked in the calendar counts
  kas_.combo().set_focus_on_click(false);
  kas_.combo().set_can_focus(false);
  kiri().pack_start(no_faktur_, false, false);
  kiri().pack_start(tanggal_, false, false);
  kiri().pack_start(kas_, false, false);
  kiri().pack_start(cari_, false, false);
  telp_.set_xalign(0);
  telp_.set_name("telp");
  kiri().pack_start(telp_, false, false);
  alamat_.set_xalign(0);
  alamat_.set_line_wrap(true);
  alamat_.set_name("alamat");
  gaya(alamat_, "font-size: 9pt;");
  kiri().pack_start(alamat_, false, false);
  saran_.set_shadow_type(Gtk::SHADOW_IN);
  kiri().pack_start(saran_, false, false);
  kiri().pack_start(keterangan_, false, false);

  tanggal_.signal_berubah().connect([this] {
    model_->tanggal = tanggal_.nilai();
    lompat_ = false;
    refresh();
  });
  kas_.signal_berubah().connect([this] { model_->kode_kas = kas_.nilai(); });
  // Typing here only filters the suggestions on the redraw; the handler leaves the partner in the
  // model as it is.
  cari_.signal_berubah().connect([this] {
    lompat_ = false;
    refresh();
  });
  keterangan_.signal_berubah().connect([this] {
    model_->keterangan = keterangan_.nilai();
    lompat_ = false;
  });

  // ---- the toolbar ----
  toolbar().pack_start(*tombol_teks("Exit to Main", [this] { keluar_form(); }), false, false);
  if (model_->konteks.web) {
    std::string m = model_->mode_hutang() ? "Hutang" : "Piutang";
    toolbar().pack_start(*themedIcon(0xE8A1, 16), false, false, 4);  // receipt
    toolbar().pack_start(*Gtk::make_managed<Gtk::Label>(m), false, false);
    toolbar().pack_start(*themedIcon(0xE563, 16), false, false, 4);  // store
    toolbar().pack_start(*Gtk::make_managed<Gtk::Label>("Outlet"), false, false);
    outlet_.set_name("outlet");
    toolbar().pack_start(outlet_, false, false);
    auto* ganti = halaman_dokumen::tombol_ikon(0xE5C5, "Ganti Lokasi Outlet");  // arrow_drop_down
    // The menu opens under this button, which is why the handler captures the button as well as
    // the form.
    ganti->signal_clicked().connect([this, ganti] {
      menu_cabang(cabang_, [this](const std::string& kode) { ganti_outlet(kode); })
          ->popup_at_widget(ganti, Gdk::GRAVITY_SOUTH_WEST, Gdk::GRAVITY_NORTH_WEST, nullptr);
    });
    toolbar().pack_start(*ganti, false, false);
  }
  judul_.set_markup("<b>" + teks_markup(judul) + "</b>");
  gaya(judul_, "font-size: 16pt;");
  simpan_ = tombol_teks("Simpan", [this] { simpan(); });
  simpan_->get_style_context()->add_class("aksi-hijau");
  reset_ = tombol_teks("Reset", [this] { reset_form(); });
  // Widgets packed from the end line up from the right: "Simpan" is outermost, "Reset" is left of
  // it, and the title takes the space that remains.
  toolbar().pack_end(*simpan_, false, false);
  toolbar().pack_end(*reset_, false, false);
  toolbar().pack_end(judul_, true, true);

  grid_.input().set_placeholder_text("Tekan ENTER untuk mencari faktur");
  pasang_grid(grid_);
  total_.set_name("total");
  total_.set_xalign(1);
  gaya(total_, "font-size: 14pt; font-weight: bold;");
  bawah().pack_start(total_, false, false);

  if (model_->konteks.web)
    pasang_halaman_depan(*Gtk::make_managed<HalamanOutlet>(
        "Lokasi Outlet / Cabang", cabang_, [this] { keluar_form(); },
        [this](const std::string& kode, bool jangan_tanya) { pilih_outlet(kode, jangan_tanya); }));

  // The shortcuts call the same methods as the buttons, so the checks must sit in those methods:
  // F8 works even while "Simpan" is hidden, and simpan() then returns because no partner is
  // chosen.
  set_kunci({{GDK_KEY_f, true, true, false, [this] { buka_cari_faktur(); }},
             {GDK_KEY_Escape, false, true, true, [this] { keluar_form(); }},
             {GDK_KEY_F1, false, true, false, [this] { isikan_keterangan(); }},
             {GDK_KEY_F8, false, true, false, [this] { simpan(); }}});
  // track_obj ties the handler to the form, so a late signal from the model does not reach a
  // destroyed form. The direct call after it draws the first state without waiting for a change.
  model_->signal_changed().connect(sigc::track_obj([this] { refresh(); }, *this));
  refresh();
}

void TambahHutang::tampilkan() {
  HalamanDokumen::tampilkan();
  refresh();  // what waits for a partner stays hidden
}

void TambahHutang::pilih_outlet(const std::string& kode, bool jangan_tanya) {
  // The qualified name is needed: inside this method a plain pilih_outlet would find the member
  // itself. Setting the outlet in the model is what lets refresh() take the front page away.
  form_dokumen::pilih_outlet(kode, jangan_tanya);
  model_->konteks.cabang = kode;
  lompat_ = true;
  refresh();
}

void TambahHutang::ganti_outlet(const std::string& kode) {
  ganti_cabang(model_->konteks, kode, [this] { reset_form(); }, [this] { refresh(); });
}

// ---- the view ----------------------------------------------------------------------------------

void TambahHutang::refresh() {
  TambahHutangChangeNotifier& m = *model_;
  // The outlet page covers the form only in web mode and only while the outlet is still "SEMUA";
  // the desktop goes straight to the form.
  tampil_halaman_depan(m.konteks.web && m.konteks.cabang == "SEMUA");
  tampil_muat(m.isLoading(), m.ada_error() ? m.pesan_error() : "");
  outlet_.set_markup("<b>" +
                     teks_markup(outlet_belum_dipilih(m.konteks.web, m.konteks.cabang) ? kOutletBelumDipilih
                                                                                       : m.konteks.cabang) +
                     "</b>");
  no_faktur_.set_nilai(m.kode());
  tanggal_.set_nilai(m.tanggal);
  std::vector<std::pair<std::string, std::string>> kas;
  bool ada_kas = false;
  for (const Kas& k : m.list_kas) {
    kas.emplace_back(k.kode, k.nama);
    ada_kas = ada_kas || k.kode == m.kode_kas;
  }
  // An account code that the list does not contain is passed as an empty choice, so the chooser is
  // not asked to select an entry it lacks.
  halaman_dokumen::isi_pilihan(kas_, kas, kas_kunci_, ada_kas ? m.kode_kas : "");

  const bool pihak = m.ada_pihak();
  telp_.set_text(m.telp.empty() ? "" : "Telp. " + m.telp);
  telp_.set_visible(!m.telp.empty());
  const std::string alamat = m.alamat + (m.alamat2.empty() ? "" : "\n" + m.alamat2);
  alamat_.set_text(alamat);
  alamat_.set_visible(!alamat.empty());
  saran_.isi(pihak_, cari_.nilai());
  keterangan_.set_visible(pihak);
  // Typed text reaches the model first, so the two are equal while the user types and the field is
  // left alone. They differ when the note was changed elsewhere, as by the F1 dialog, and then the
  // model wins.
  if (keterangan_.nilai() != m.keterangan) keterangan_.set_nilai(m.keterangan);

  // no partner: the title at the right end and nothing to do yet
  reset_->set_visible(pihak);
  simpan_->set_visible(pihak);
  judul_.set_xalign(pihak ? 0.5f : 1.0f);
  grid_.set_visible(pihak);
  total_.set_visible(pihak);
  total_.set_text("Total Rp " + double_to_string_formatted(m.total));

  std::vector<TampilBaris> rows;
  // Works for both line types. The five texts follow kolom_baris(), and of the five flags only the
  // last is true, so the paid amount is the one cell that can be typed in.
  auto tambah = [&](const auto& v) {
    for (const auto& l : v) {
      TampilBaris t;
      // a stored payment whose lines could not be read back shows no open amount: the form's copy
      // may not be what was stored
      t.teks = {l.kode, l.tanggal, m.sisa_terbaca() ? double_to_string_formatted(l.sisa) : "-",
                double_to_string_formatted(l.retur), double_to_string_formatted(l.jumlah)};
      t.bisa = {false, false, false, false, true};
      rows.push_back(std::move(t));
    }
  };
  if (m.mode_hutang())
    tambah(m.item_hutang);
  else
    tambah(m.item_piutang);
  grid_.tampilkan(rows, m.isLoading());
  // While the model loads, the flag is left standing, so the jump happens on the redraw after
  // loading and not before the lines are there.
  if (!m.isLoading()) lompat();
}

void TambahHutang::lompat() {
  // The flag is cleared before the timer starts, so several redraws in a row cause one jump.
  if (!lompat_) return;
  lompat_ = false;
  Glib::signal_timeout().connect_once(sigc::track_obj(
                                          [this] {
                                            // Read when the timer fires, 100 ms later, not when
                                            // the jump was asked for: an empty search field takes
                                            // the focus so a partner can be chosen, otherwise the
                                            // invoice input gets it.
                                            if (cari_.nilai().empty()) return cari_.entry().grab_focus();
                                            grid_.lompat_ke_input();
                                          },
                                          *this),
                                      100);
}

// ---- the partner -------------------------------------------------------------------------------

void TambahHutang::pilih_pihak(const PihakBayar& p) {
  cari_.set_nilai(p.nama);
  // Raised before the model is called, because a change signal from the model runs refresh(),
  // which looks at the flag.
  lompat_ = true;
  model_->pilih_pihak(p);
}

void TambahHutang::hapus_pihak() {
  // With the search text gone as well, the next jump lands on the partner search instead of the
  // invoice input.
  cari_.set_nilai("");
  model_->hapus_pihak();
}

// ---- the invoice search ------------------------------------------------------------------------

void TambahHutang::buka_cari_faktur() {
  // The search is limited to the chosen partner's invoices, so without a partner there is nothing
  // to search for, and Enter in the grid's input does nothing.
  if (!model_->ada_pihak()) return;
  // an invoice that is a line already only moves the focus
  auto tambah = [this](bool dipilih) {
    if (!dipilih) return grid_.input().grab_focus();
    lompat_ = true;
    refresh();
  };
  const std::string& pihak = model_->kode_pelanggan_supplier;
  // Payables are looked up among purchases, receivables among sales. The callback gets nothing
  // when no invoice was picked; then no line is added and the focus just returns to the input.
  if (model_->mode_hutang()) {
    (new CariPembelian(*this, pihak))->open(lifetime_.guard([this, tambah](std::optional<Pembelian> p) {
      if (p) model_->input_ke_itemhutang(*p);
      tambah(p.has_value());
    }));
  } else {
    (new CariPenjualan(*this, pihak))->open(lifetime_.guard([this, tambah](std::optional<Penjualan> p) {
      if (p) model_->input_ke_itempiutang(*p);
      tambah(p.has_value());
    }));
  }
}

// ---- note, reset, save, leave ------------------------------------------------------------------

void TambahHutang::isikan_keterangan() { ubah_keterangan(model_->keterangan, [this] { refresh(); }); }

void TambahHutang::reset_form() {
  // A save under way still needs the document, so the reset is ignored until it ends. The outlet
  // change passes this same method on and meets the same check.
  if (menyimpan()) return;
  lompat_ = true;
  hapus_pihak();
}

void TambahHutang::simpan() {
  if (!model_->ada_pihak()) return;  // "Simpan" shows once a partner is chosen
  // Redraws during the save should not move the focus; the first callback below raises the flag
  // again and empties the search field for the next partner.
  lompat_ = false;
  // The last callback builds the slip only when it is called, taking the partner's name from the
  // search field. The first callback blanks that field, so the slip has to be built before it
  // runs, or the name would print empty.
  simpan_dokumen(
      *model_, model_->konteks, model_->sender(),
      [this] {
        lompat_ = true;
        cari_.set_nilai("");
      },
      nullptr, [this] { return slip_dokumen::pembayaran(slip_dokumen::kop(model_->konteks), *model_, cari_.nilai()); });
}

void TambahHutang::keluar_form() {
  const auto& m = *model_;
  // A chosen partner counts as unsaved input even without lines, and so does text left in the
  // invoice input that never became a line.
  const bool ada_isian = !m.item_hutang.empty() || !m.item_piutang.empty() || !m.kode_pelanggan_supplier.empty() ||
                         !grid_.input().get_text().empty();
  keluar_tanya(ada_isian, m.mode_hutang() ? "pembayaran hutang" : "penerimaan piutang", model_->nomor(), [this] {
    lompat_ = true;
    // Called directly because nothing in the model changed here, so no redraw would come along to
    // use the flag.
    lompat();
  });
}
