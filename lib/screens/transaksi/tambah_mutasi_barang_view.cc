/*
 * Builds the stock transfer page around a notifier that holds the document. Inputs write what the
 * user enters into the notifier; its change signal, and a few handlers directly, call refresh,
 * which copies the notifier's state back into the widgets and rebuilds the grid rows. Items arrive
 * through a barcode lookup that falls back to the item search, and the search opens only once the
 * notifier shows the grid. Focus jumps are requested through lompat_, which must be set before the
 * step that notifies, because the next refresh outside loading uses it up.
 */
#include "screens/transaksi/tambah_mutasi_barang_view.h"

#include <glibmm/main.h>
#include <gtkmm/window.h>

#include "global/config.h"
#include "global/gaya_view.h"
#include "global/global.h"
#include "global/keluarkanpesan_view.h"
#include "models/row.h"
#include "screens/databarang/cari_barang_view.h"
#include "screens/transaksi/slip_dokumen.h"

namespace {

// Each text serves as both key and caption of the drop-downs, so it is also the value handed to
// the notifier. refresh compares the source with these same words to pick the row mark, so a
// changed word has to change there too.
constexpr const char* kLokasi[] = {"TOKO", "GUDANG"};

// The caption doubles as the widget name. The button takes no keyboard focus, so a click on it
// leaves the focus where the user was typing.
Gtk::Button* tombol_teks(const std::string& teks, std::function<void()> aksi) {
  auto* b = Gtk::make_managed<Gtk::Button>(teks);
  b->set_name(teks);
  b->set_can_focus(false);
  b->signal_clicked().connect(std::move(aksi));
  return b;
}

}  // namespace

// The captions of dari_ and ke_ read model_->konteks, so model_ has to stay declared before them
// in the class: members are initialised in declaration order, not in the order of this list. The
// grid's lambdas only capture the form here and reach model_ when they are called.
TambahMutasiBarang::TambahMutasiBarang(Gtk::Widget& pembuka, const std::string&, std::vector<Cabang> daftar_cabang,
                                       EditorSender sender)
    : HalamanDokumen(pembuka, "Mutasi Barang"),
      cabang_(std::move(daftar_cabang)),
      model_(std::make_unique<TambahMutasiBarangChangeNotifier>(std::move(sender))),
      dari_(model_->konteks.web ? "Lokasi stok" : "Dari"),
      ke_(model_->konteks.web ? "Lokasi stok" : "Ke"),
      grid_({{"Kode Barang", "__KODE", 8, KolomBaris::Jenis::label},
             {"Nama Barang", "__NAMA", 20, KolomBaris::Jenis::nama},
             {"Qty", "__QTY", 6, KolomBaris::Jenis::angka, true, true},
             {"Sat", "__SATUAN", 6, KolomBaris::Jenis::nama},
             {"Stok", "__STOK", 6, KolomBaris::Jenis::label, true}},
            {[this](int i, const std::string&, const std::string& teks) {
               // The message of a refused or adjusted quantity goes back to the grid, which asked
               // for the change. Clearing lompat_ before the refresh keeps the focus from being
               // pulled to the input row while a quantity is edited.
               const std::string pesan = model_->ganti_qty(static_cast<std::size_t>(i), teks);
               lompat_ = false;
               refresh();
               return pesan;
             },
             [](int, size_t) {},
             [this](int i) { model_->hapus_baris(static_cast<std::size_t>(i)); },
             [](int, const std::string&) {},
             [this](const std::string& teks) { formpencarianbarang(teks); },
             [this] { grid_.lompat_ke_input(); },
             [this](int i) { model_->mulai_ketik(static_cast<std::size_t>(i)); }}) {
  // the left panel: 450 wide
  kiri().set_size_request(430, -1);
  halaman_dokumen::hanya_baca(no_faktur_);
  tanggal_.entry().set_editable(false);  // only a date picked in the calendar counts
  // the two location drop-downs share their caption in mode "web"; their inputs go by the side
  dari_.input().set_name("Dari");
  ke_.input().set_name("Ke");
  for (IsianPilihan* p : {&dari_outlet_, &ke_outlet_}) {
    for (const Cabang& c : cabang_) p->tambah(c.kode, c.nama);
  }
  for (IsianPilihan* p : {&dari_, &ke_})
    for (const char* l : kLokasi) p->tambah(l, l);
  for (IsianPilihan* p : {&dari_outlet_, &dari_, &ke_outlet_, &ke_}) {
    p->combo().set_focus_on_click(false);
    p->combo().set_can_focus(false);
  }
  kiri().pack_start(no_faktur_, false, false);
  kiri().pack_start(tanggal_, false, false);
  kiri().pack_start(keterangan_, false, false);
  kiri().pack_start(dari_outlet_, false, false);
  // Without separate shop and warehouse stock the two side drop-downs are never packed, so the
  // user does not see them. They still exist, and refresh goes on writing their values.
  if (model_->konteks.dual_stok) kiri().pack_start(dari_, false, false);
  kiri().pack_start(ke_outlet_, false, false);
  if (model_->konteks.dual_stok) kiri().pack_start(ke_, false, false);

  // The date is assigned straight into the notifier, so refresh is called by hand; picking a date
  // must not move the focus to the input row.
  tanggal_.signal_berubah().connect([this] {
    model_->tanggal = tanggal_.nilai();
    lompat_ = false;
    refresh();
  });
  keterangan_.signal_berubah().connect([this] { model_->keterangan = keterangan_.nilai(); });
  // A value that matches no known outlet, such as the empty choice, is ignored. A new source
  // outlet means another stock, so the notifier gets a callback that reports how the reading went.
  dari_outlet_.signal_berubah().connect([this] {
    const Cabang* c = cabang(dari_outlet_.nilai());
    if (!c) return;
    model_->pilih_cabang_dari(*c, stok_dibaca());
  });
  ke_outlet_.signal_berubah().connect([this] {
    if (const Cabang* c = cabang(ke_outlet_.nilai())) model_->pilih_cabang_ke(*c);
  });
  // The flag comes first: a refresh set off inside pilih_dari already has to find it, so that the
  // focus lands in the input row once a source is chosen.
  dari_.signal_berubah().connect([this] {
    lompat_ = true;
    model_->pilih_dari(dari_.nilai());
  });
  ke_.signal_berubah().connect([this] { model_->pilih_ke(ke_.nilai()); });

  // toolbar: leave on the left, the captions, reset and save on the right
  toolbar().pack_start(*tombol_teks("Exit to Main", [this] { keluar_form(); }), false, false);
  auto* backoffice = Gtk::make_managed<Gtk::Label>();
  backoffice->set_markup("<b>Backoffice</b>");
  toolbar().pack_start(*backoffice, false, false, 12);
  auto* judul = Gtk::make_managed<Gtk::Label>("Mutasi Barang");
  gaya(*judul, "font-size: 14pt;");
  toolbar().pack_start(*judul, false, false);
  auto* simpan_b = tombol_teks("Simpan", [this] { simpan(); });
  simpan_b->get_style_context()->add_class("aksi-hijau");
  toolbar().pack_end(*simpan_b, false, false);
  toolbar().pack_end(*tombol_teks("Reset", [this] { reset_form(); }), false, false);

  ringkasan_.set_name("ringkasan");
  ringkasan_.set_xalign(0);
  ringkasan_.set_ellipsize(Pango::ELLIPSIZE_END);
  isi_.pack_start(ringkasan_, false, false);
  isi_.pack_start(grid_, true, true);
  pasang_grid(isi_);
  periksa_grid(grid_);

  set_kunci({{GDK_KEY_f, true, true, false, [this] { buka_form_cari_barang(cari_barang::kAutoFokusCari); }},
             {GDK_KEY_Escape, false, true, true, [this] { keluar_form(); }},
             {GDK_KEY_F1, false, true, false, [this] { isikan_keterangan(); }},
             {GDK_KEY_F8, false, true, false, [this] { simpan(); }}});
  // track_obj ties the connection to the form, so the lambda is not called after the form is
  // destroyed. The direct call that follows fills the widgets for the first time.
  model_->signal_changed().connect(sigc::track_obj([this] { refresh(); }, *this));
  refresh();
}

void TambahMutasiBarang::tampilkan() {
  HalamanDokumen::tampilkan();
  refresh();  // the grid waits for a source
}

// Returns a pointer into cabang_, valid as long as that vector is not changed, or nullptr for a
// code not in the list; callers have to test it.
const Cabang* TambahMutasiBarang::cabang(const std::string& kode) const {
  for (const Cabang& c : cabang_)
    if (c.kode == kode) return &c;
  return nullptr;
}

// Copies the notifier's whole state into the widgets and may run at any time, also during loading.
// The note is written only when it differs, which leaves the entry alone while the user types in
// it. An outlet missing from the list is shown as no choice.
void TambahMutasiBarang::refresh() {
  TambahMutasiBarangChangeNotifier& m = *model_;
  tampil_muat(m.isLoading(), m.ada_error() ? m.pesan_error() : "");
  no_faktur_.set_nilai(m.kode());
  tanggal_.set_nilai(m.tanggal);
  if (keterangan_.nilai() != m.keterangan) keterangan_.set_nilai(m.keterangan);
  dari_outlet_.set_nilai(cabang(m.cabang_dari.kode) ? m.cabang_dari.kode : "");
  ke_outlet_.set_nilai(cabang(m.cabang_ke.kode) ? m.cabang_ke.kode : "");
  dari_.set_nilai(m.dari);
  ke_.set_nilai(m.ke);
  ringkasan_.set_text(m.ringkasan());

  const bool tampil = m.grid_tampil();
  grid_.set_visible(tampil);
  // The side is upper-cased before the comparison, so "Gudang" and "GUDANG" give the same mark;
  // other text gives none.
  const std::string sisi = cells::upper(m.dari);
  const TampilBaris::Tanda tanda = sisi == "GUDANG" ? TampilBaris::Tanda::gudang
                                   : sisi == "TOKO" ? TampilBaris::Tanda::toko
                                                    : TampilBaris::Tanda::tidak;
  // what each line may take at the source as last read there (none while it is read again, or
  // after that reading failed), and whether it takes more
  const std::vector<form_dokumen::StokBaris> stok = m.stok_baris();
  // Rows are built in the order of listitemmutasi, since the index the grid's callbacks bring back
  // is used on the notifier's lines. stok runs parallel to that list, one entry per line.
  std::vector<TampilBaris> rows;
  for (std::size_t i = 0; i < m.listitemmutasi.size(); ++i) {
    const ItemMutasi& l = m.listitemmutasi[i];
    const form_dokumen::StokBaris& s = stok[i];
    TampilBaris t;
    // The five texts follow the column order given in the constructor. An item kept by size and
    // colour gets both appended: "Kaos" in L and Merah shows as "Kaos|L|Merah". An unread stock
    // stays blank rather than showing 0.
    t.teks = {l.kode_barang, l.nama_barang + (l.stok_by_ukuran_warna ? "|" + l.ukuran + "|" + l.warna : ""),
              double_to_string_formatted(l.qty), l.satuan,
              s.terbaca ? double_to_string_formatted_nol(s.tersedia) : ""};
    // Of the five columns only the quantity can be edited, and not on a line with serials.
    t.bisa = {false, false, !l.sn, false, false};
    // The order of the tests matters: an unread line has no usable shortage, so it is sorted out
    // first. A shortage is marked only where stock may not go below zero; otherwise the line
    // carries the mark of its source side.
    t.tanda = !s.terbaca                                 ? TampilBaris::Tanda::tidak
              : s.kurang && !m.konteks.stok_boleh_minus ? TampilBaris::Tanda::stok_kurang
                                                        : tanda;
    rows.push_back(std::move(t));
  }
  grid_.tampilkan(rows, m.isLoading());
  // While loading, the flag is left set, so the jump waits for the refresh that ends the loading.
  if (!m.isLoading()) lompat_last();
}

// Clears the flag even when the grid is hidden, so such a request is dropped, not postponed. The
// focus moves 100 ms later, in a single shot that is cancelled if the form goes away first.
void TambahMutasiBarang::lompat_last() {
  if (!lompat_) return;
  lompat_ = false;
  if (!model_->grid_tampil()) return;
  Glib::signal_timeout().connect_once(sigc::track_obj([this] { grid_.lompat_ke_input(); }, *this), 100);
}

// ---- the item search ---------------------------------------------------------------------------

cari_barang::Argumen TambahMutasiBarang::argumen_cari(const std::string& teks) const {
  const TambahMutasiBarangChangeNotifier& m = *model_;
  return {teks.empty() ? cari_barang::kAutoFokusCari : teks,
          m.cabang_dari.kode,
          m.dari,
          "",
          "MUTASIBARANG",
          m.barang_inputed(),
          m.sn_inputed()};
}

void TambahMutasiBarang::formpencarianbarang(const std::string& teks) {
  TambahMutasiBarangChangeNotifier& m = *model_;
  // cari_barcode_ is non-null exactly while a lookup runs, which makes it the lock against a
  // second Enter.
  if (menyimpan() || cari_barcode_) return;  // one lookup at a time
  if (teks.empty() || teks == cari_barang::kAutoFokusCari || !m.grid_tampil()) return buka_form_cari_barang(teks);
  // the stock the lookup reads is the source outlet's
  cari_barang::ArgumenBarcode a{teks, m.cabang_dari.kode, "", "MUTASIBARANG", m.barang_inputed()};
  auto kirim = [s = m.sender()](const std::string& envelope, ServerReply done) { s(envelope, false, std::move(done)); };
  cari_barcode_ = std::make_unique<cari_barang::CariBarcode>(
      std::move(a),
      lifetime_.guard([this, teks](cari_barang::HasilBarcode h) {
        // Releases the lock before any of the returns below; otherwise no later barcode would be
        // looked up.
        cari_barcode_.reset();
        if (!h.error.empty()) {
          keluarkanpesan(*this, "Error", "Pencarian barcode gagal: " + h.error,
                         lifetime_.guard([this] { grid_.lompat_ke_input(); }));
          return;
        }
        if (!h.barang) return buka_form_cari_barang(teks);
        // a line is kept in the base unit: a box's barcode moves the pieces the box holds
        const double isi[] = {1, h.barang->isi2, h.barang->isi3, h.barang->isi4};
        // With satuan_ke 2 and isi2 12 the index is 1 and the line gets 12 pieces. Unit 1, a unit
        // outside 2 to 4, or a content of 1 or less gives 1.
        const double banyak = h.satuan_ke >= 2 && h.satuan_ke <= 4 && isi[h.satuan_ke - 1] > 1 ? isi[h.satuan_ke - 1] : 1;
        // an item kept per size and colour, or by serial number, goes through the search's pickers
        lanjut_pilih(*this, *h.barang, h.barang->barang_diskon, argumen_cari(teks), model_->dari, "",
                     lifetime_.guard([this, banyak](std::optional<Barang> b) {
                       if (!b) return grid_.lompat_ke_input();
                       lompat_ = true;
                       model_->tambah_barang(*b, b->sn ? 1 : banyak);
                     }));
      }),
      kirim);
}

void TambahMutasiBarang::buka_form_cari_barang(const std::string& teks) {
  TambahMutasiBarangChangeNotifier& m = *model_;
  if (!m.grid_tampil()) {
    // the stock offered is that of the source: choose it first
    keluarkanpesan(*this, "Error", m.dari.empty() ? "Pilih dulu sumber mutasi (dari)"
                                                  : "Pilih dulu lokasi cabang sumber mutasi (dari)");
    return;
  }
  auto* cari = new CariBarang(*this, argumen_cari(teks));
  cari->open(lifetime_.guard([this](std::optional<Barang> b) {
    if (!b) {
      grid_.input().grab_focus();
      return;
    }
    lompat_ = true;
    model_->tambah_barang(*b);
  }));
}

// ---- note, reset, save, leave ------------------------------------------------------------------

void TambahMutasiBarang::isikan_keterangan() { ubah_keterangan(model_->keterangan, [this] { refresh(); }); }

void TambahMutasiBarang::reset_form() {
  // A reset is refused during a save, which still works on the lines.
  if (menyimpan()) return;
  lompat_ = true;
  model_->reset_form();
}

// Makes the callback for a stock reading. If a save was waiting for it, outlet_dibaca takes the
// result over and nothing is shown here; otherwise a non-empty message is shown, titled by whether
// the reading failed.
std::function<void(const std::string&, bool)> TambahMutasiBarang::stok_dibaca() {
  return lifetime_.guard([this](const std::string& pesan, bool gagal) {
    if (outlet_dibaca(pesan, gagal)) return;  // a save waited for it
    if (!pesan.empty()) keluarkanpesan(*this, gagal ? form_dokumen::kJudulTidakTerbaca : "Info", pesan);
  });
}

void TambahMutasiBarang::simpan() {
  lompat_ = false;
  // the source's stock is read first: a reading under way is waited for, one that failed is made
  // again, and the save goes on once it worked
  simpan_sesudah_outlet(model_->outlet(), [this] { model_->baca_stok_dari(stok_dibaca()); }, [this] {
    // The slip is passed as a function, so it is built from the notifier as it stands when called.
    simpan_dokumen(*model_, model_->konteks, model_->sender(), [this] { lompat_ = true; }, nullptr,
                   [this] { return slip_dokumen::mutasi_barang(slip_dokumen::kop(model_->konteks), *model_); });
  });
}

// Lines, or text left in the input row, count as entered work; a changed note, date or location
// alone does not. The callback sets lompat_ itself because lompat_last does nothing without it.
void TambahMutasiBarang::keluar_form() {
  const auto& m = *model_;
  const bool ada_isian = !m.listitemmutasi.empty() || !grid_.input().get_text().empty();
  keluar_tanya(ada_isian, "mutasi barang", model_->nomor(), [this] {
    lompat_ = true;
    lompat_last();
  });
}
