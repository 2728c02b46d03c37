/*
 * Draws the sale entry page and turns the user's actions into steps on two states: the sale held
 * by model_, and the form's own texts and flags in layar_. A handler changes one of them, mostly
 * through the layar_penjualan functions, and refresh then redraws the page from both. The model
 * and the courier lookup ongkir_ trigger refresh through their signals, while a step that touches
 * just layar_ has to call it itself. Outlet readings, item searches, saves and parked sales finish
 * later in callbacks, so saving, barcode lookup and parking each refuse a second start while one
 * is under way.
 */
#include "screens/transaksi/tambah_penjualan_view.h"

#include <gtkmm.h>

#include <algorithm>
#include <iostream>

#include <nlohmann/json.hpp>

#include "global/config.h"
#include "global/ganti_isi_view.h"
#include "global/gaya_view.h"
#include "global/global.h"
#include "global/keluarkanpesan_view.h"
#include "global/login_values.h"
#include "global/pilih_outlet.h"
#include "models/row.h"
#include "screens/databarang/cari_barang_view.h"
#include "screens/datamaster/ModalRoute/tambah_pelanggan_view.h"
#include "screens/transaksi/cetak_nota_view.h"
#include "screens/transaksi/form_pembayaran_view.h"
#include "screens/transaksi/pengiriman/alamat_pengiriman_view.h"

namespace lp = layar_penjualan;

namespace {

using namespace halaman_dokumen;

// Each text is both the key and the label of its choice (see bangun_kiri), and it is stored as it
// stands in the sale's cara_bayar. Rewording an entry therefore changes what new sales store, and
// a stored sale with the old wording no longer matches a choice.
constexpr const char* kCaraBayar[] = {"Cash", "1 Minggu", "2 Minggu", "3 Minggu", "1 Bulan", "2 Bulan", "3 Bulan"};

}  // namespace

// A missing daftar is replaced by an empty one, so the rest of the form reads daftar_ without
// testing it. The callbacks given to simpan_ and grid_ capture this and reach model_ when they
// run, not when they are made, which is why they may be set up here before model_ exists.
TambahPenjualan::TambahPenjualan(Gtk::Widget& pembuka, const std::string& kode, const std::string& jenis,
                                 std::shared_ptr<DaftarPenjualan> daftar, std::optional<Room> room, EditorSender sender)
    : HalamanDokumen(pembuka, "Penjualan"),
      kode_(kode),
      jenis_(jenis),
      daftar_(daftar ? std::move(daftar) : std::make_shared<DaftarPenjualan>()),
      room_(std::move(room)),
      sender_(std::move(sender)),
      simpan_(AksiSimpanPenjualan{
                  [this](const std::string& judul, const std::string& pesan) { keluarkanpesan(*this, judul, pesan); },
                  [this](double total, double qty, double jenis, const std::string& kode, SimpanPembayaranOnline online,
                         std::function<void(std::optional<std::string>)> hasil) {
                    (new FormPembayaran(*this, total, qty, jenis, kode, std::move(online)))->open(std::move(hasil));
                  },
                  [this](const std::string& nota) { pesan_sukses(nota); }, [this] { lompat_last(); }, sender_},
              &penyimpan()),
      grid_(GridPenjualan::Aksi{
          [this](int i, const std::string& kolom, const std::string& teks) {
            // The text returned is the refusal message, empty when the line took the value. Any
            // column not named here falls through to the rupiah discount, so a new editable column
            // needs its own test above that last return.
            if (kolom == "__QTY") return lp::ganti_qty(*model_, layar_, i, teks);
            if (kolom == "__HARGA") return lp::ganti_harga(*model_, layar_, i, teks);
            if (kolom == "__DISKON_PERSEN") return lp::ganti_diskon_persen(*model_, layar_, i, teks);
            return lp::ganti_diskon_rupiah(*model_, layar_, i, teks);
          },
          [this](int i, size_t pilihan) { lp::ganti_satuan(*model_, i, pilihan); },
          // the row of the button goes in a rebuild, not under its own click
          [this](int i) { nanti([this, i] { lp::hapus_baris(*model_, layar_, i); }); },
          [this](int i, const std::string& kolom) {
            // This step just records which line the warning should name; the refresh after it
            // works out the stock and draws the card. Layar has no change signal, hence the
            // explicit call.
            lp::cek_stok_per_barang(*model_, layar_, i, kolom);
            refresh();
          },
          [this](const std::string& teks) { formpencarianbarang(teks); },
          [this] { lompat_last(); },
          [this](int i) { lp::mulai_ketik(*model_, layar_, i); }}) {
  // The model comes before the widgets are built because their handlers dereference it, and the
  // sale's jenis is set before the first drawing reads it.
  model_ = std::make_unique<TambahPenjualanChangeNotifier>(kode, sender_);
  model_->penjualan.jenis = jenis_;
  bangun_kiri();
  bangun_toolbar();
  pasang_grid(grid_);
  bangun_bawah();
  pasang_halaman_depan(*Gtk::make_managed<HalamanOutlet>(
      "Pilih Lokasi Outlet", daftar_->cabang, [this] { keluar_form(true); },
      [this](const std::string& kode, bool jangan_tanya) {
        // stok_outlet_dibaca() is evaluated before the reading starts, so it notes the number of
        // lines as they stand now. The focus flag is set before refresh because refresh consumes
        // it; if the model is loading by then, the flag waits for a later rebuild.
        lp::pilih_outlet_halaman(*model_, kode, jangan_tanya, stok_outlet_dibaca());
        layar_.kembali_ke_input = true;
        refresh();
      },
      true));
  // The hint line in bangun_bawah names Esc, F1, F8 and F2 as fixed text, so a key changed here
  // has to be changed there as well.
  set_kunci({{GDK_KEY_f, true, true, false, [this] { formpencarianbarang(cari_barang::kAutoFokusCari); }},
             {GDK_KEY_Escape, false, true, false, [this] { keluar_form(true); }},
             {GDK_KEY_F1, false, true, false, [this] { isikan_keterangan(); }},
             {GDK_KEY_F8, false, true, false, [this] { simpan(false); }},
             {GDK_KEY_F2, false, true, false, [this] { pelanggan_baru(); }}});
  // Connected last, once all the widgets that refresh writes to have been built and placed.
  model_->signal_changed().connect(sigc::mem_fun(*this, &TambahPenjualan::refresh));
  ongkir_.signal_berubah().connect(sigc::mem_fun(*this, &TambahPenjualan::refresh));
}

TambahPenjualan::~TambahPenjualan() = default;

// ---- building ----------------------------------------------------------------------------------

void TambahPenjualan::bangun_kiri() {
  // The left column from top to bottom. The handlers store what the user enters; showing the
  // sale's values in these fields is left to refresh and its helpers.
  Gtk::Box& kolom = kiri();

  hanya_baca(no_faktur_);
  kolom.pack_start(no_faktur_, false, false);

  hanya_baca(tanggal_);
  // The focus flag is cleared before the notify because the notify leads to a rebuild, which would
  // otherwise move the cursor from the date to the input row.
  tanggal_.signal_berubah().connect([this] {
    model_->penjualan.tanggal = tanggal_.nilai();
    layar_.kembali_ke_input = false;
    model_->notify();
  });
  kolom.pack_start(tanggal_, false, false);

  for (const char* c : kCaraBayar) pembayaran_.tambah(c, c);
  pembayaran_.combo().set_focus_on_click(false);
  // Written to the sale without a notify, as the cash account below is: the combo already shows
  // the new value, and the next refresh finds both equal and leaves it alone.
  pembayaran_.signal_berubah().connect([this] { model_->penjualan.cara_bayar = pembayaran_.nilai(); });
  kolom.pack_start(pembayaran_, false, false);
  kas_.combo().set_focus_on_click(false);
  kas_.signal_berubah().connect([this] { model_->penjualan.kode_kas = kas_.nilai(); });
  kolom.pack_start(kas_, false, false);

  hanya_baca(room_isian_);
  kolom.pack_start(room_isian_, false, false);

  auto* baris = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 2);
  baris->pack_start(pelanggan_, true, true);
  // its icon and name follow the customer (refresh_pelanggan)
  tombol_pelanggan_ = tombol_ikon(0xE7FE, "");
  tombol_pelanggan_->set_valign(Gtk::ALIGN_CENTER);
  // One button with two jobs, chosen by the same test that picks its icon in refresh_pelanggan.
  // With a customer on the sale it clears them and puts the cursor in the search field for the
  // next one; without one it opens the new customer form.
  tombol_pelanggan_->signal_clicked().connect([this] {
    if (model_->penjualan.pelanggan.empty()) return pelanggan_baru();
    clear_pelanggan();
    pelanggan_.entry().grab_focus();
  });
  baris->pack_start(*tombol_pelanggan_, false, false);
  kolom.pack_start(*baris, false, false);
  // Typing does not choose a customer: it changes the name text, which the refresh uses to filter
  // the suggestions. The flag is cleared so that this refresh leaves the cursor in the field.
  pelanggan_.signal_berubah().connect([this] {
    layar_.nama_pelanggan = pelanggan_.nilai();
    layar_.kembali_ke_input = false;
    refresh();
  });
  for (Gtk::Label* l : {&telp_, &alamat1_, &alamat2_, &sales_}) kolom.pack_start(*l, false, false);
  kolom.pack_start(saran_, false, false);

  // the shipping panel: manual fields, or the courier rates
  jasa_.combo().set_focus_on_click(false);
  jasa_.signal_berubah().connect([this] { model_->penjualan.jasakirim = jasa_.nilai(); });
  manual_.pack_start(jasa_, false, false);
  // a refused text turns the field red by itself
  biaya_kirim_.signal_mulai().connect([this] { lp::mulai_ketik_total(*model_, layar_); });
  biaya_kirim_.signal_berubah().connect([this] { lp::ganti_biaya_kirim(*model_, layar_, biaya_kirim_.teks()); });
  manual_.pack_start(biaya_kirim_, false, false);
  auto* alamat_label = Gtk::make_managed<Gtk::Label>("Alamat Pengiriman");
  alamat_label->set_xalign(0);
  manual_.pack_start(*alamat_label, false, false);
  alamat_kirim_.set_name("Alamat Pengiriman");
  alamat_kirim_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  alamat_kirim_.set_size_request(-1, 5 * 18);
  // Also fires when refresh_pengiriman sets the text, and then writes the same text back to
  // layar_. It asks for no refresh, since nothing else on the page shows this address.
  alamat_kirim_.get_buffer()->signal_changed().connect(
      [this] { layar_.alamat_pengiriman = alamat_kirim_.get_buffer()->get_text(); });
  manual_.pack_start(alamat_kirim_, false, false);
  pengiriman_.pack_start(manual_, false, false);
  pengiriman_.pack_start(otomatis_, false, false);
  kolom.pack_start(pengiriman_, false, false);
}

// Fills the bar from both ends. The widgets kept as members are those that refresh later shows,
// hides, disables or relabels.
void TambahPenjualan::bangun_toolbar() {
  Gtk::Box& bar = toolbar();
  // the sale's toolbar stands on the page itself, not in a card
  bar.get_style_context()->remove_class("card");
  bar.set_border_width(0);
  bar.set_spacing(8);
  auto* keluar = tombol("Exit to Main");
  keluar->signal_clicked().connect([this] { keluar_form(true); });
  bar.pack_start(*keluar, false, false);
  jenis_label_.set_name("jenis_outlet");
  bar.pack_start(jenis_label_, false, false);
  outlet_label_.set_name("outlet");
  bar.pack_start(outlet_label_, false, false);
  tombol_outlet_ = tombol_ikon(0xE8D1, "Ganti Lokasi Outlet", false);  // store
  tombol_outlet_->signal_clicked().connect([this] { menu_outlet(); });
  bar.pack_start(*tombol_outlet_, false, false);

  // pack_end places from the right edge inward, so the buttons made from here on read in reverse
  // on screen: Reset, Hold, Simpan, Checkout.
  checkout_tombol_ = tombol("Checkout");
  checkout_tombol_->signal_clicked().connect([this] { simpan(true); });
  bar.pack_end(*checkout_tombol_, false, false);
  auto* simpan_b = tombol("Simpan", "F8");
  simpan_b->get_style_context()->add_class("primary");
  simpan_b->signal_clicked().connect([this] { simpan(false); });
  bar.pack_end(*simpan_b, false, false);
  tombol_tahan_ = tombol("Hold", "Tahan penjualan ini, atau ambil penjualan yang ditahan");
  tombol_tahan_->signal_clicked().connect([this] { buka_menu_tahan(); });
  // Read while the form is being built, because the Hold menu shows the list already in memory
  // instead of waiting for the file on the click.
  muat_ditahan();
  bar.pack_end(*tombol_tahan_, false, false);
  auto* reset = tombol("Reset");
  reset->signal_clicked().connect([this] { reset_form(); });
  bar.pack_end(*reset, false, false);
}

// Builds the stock warning card and, below it, the totals panel. Their texts stay empty here,
// apart from the fixed notices, until refresh fills them.
void TambahPenjualan::bangun_bawah() {
  peringatan_.set_name("peringatan_stok");
  peringatan_ikon_.get_style_context()->add_class("tanda-kurang");
  // Pango reads this size in 1024ths of a point, so 16000 is about 15.6 pt. The sign is a glyph of
  // the icon font, given by its code point, and shows properly just in that font.
  peringatan_ikon_.set_markup("<span font_family=\"Material Icons\" size=\"16000\">" +
                              Glib::ustring(1, gunichar(0xE002)) + "</span>");
  peringatan_.pack_start(peringatan_ikon_, false, false);
  peringatan_teks_.set_xalign(0);
  peringatan_teks_.set_line_wrap(true);
  peringatan_.pack_start(peringatan_teks_, true, true);
  peringatan_.set_border_width(8);
  peringatan_.get_style_context()->add_class("card");
  bawah().pack_start(peringatan_, false, false);
  // Blinks the warning sign: each tick of 500 ms swaps the opacity between 1 and 0.15, a full
  // cycle per second. Testing against 0.5 avoids comparing a stored fraction for equality.
  // Returning true keeps the timer going, and track_obj disconnects it when the form is destroyed.
  Glib::signal_timeout().connect(sigc::track_obj(
                                     [this] {
                                       peringatan_ikon_.set_opacity(peringatan_ikon_.get_opacity() > 0.5 ? 0.15 : 1);
                                       return true;
                                     },
                                     *this),
                                 500);

  auto* panel = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  panel->get_style_context()->add_class("card");
  panel->set_border_width(8);
  total_besar_.set_name("total_besar");
  total_besar_.set_xalign(1);
  panel->pack_start(total_besar_, false, false);
  auto* isian = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  isian->set_homogeneous(true);  // a note under a field wraps in its share, never widens it
  // Both discount fields stand for the one discount of the sale. Typing into either makes a
  // refusal shown on the other out of date, so its mark is cleared, whether or not the new text is
  // accepted.
  diskon_persen_.signal_berubah().connect([this] {
    tandai_isian(diskon_persen_, lp::ganti_diskon_global_persen(*model_, layar_, diskon_persen_.teks()));
    tandai_isian(diskon_rupiah_, "");
  });
  diskon_rupiah_.signal_berubah().connect([this] {
    tandai_isian(diskon_rupiah_, lp::ganti_diskon_global_rupiah(*model_, layar_, diskon_rupiah_.teks()));
    tandai_isian(diskon_persen_, "");
  });
  // The message goes on the tax field alone, as no other field sets the rate.
  tax_.signal_berubah().connect([this] { tandai_isian(tax_, lp::ganti_tax(*model_, layar_, tax_.teks())); });
  // what a refused text of one of them puts back: the figures as its typing began
  for (IsianTeks* f : {&diskon_persen_, &diskon_rupiah_, &tax_})
    f->signal_mulai().connect([this] { lp::mulai_ketik_total(*model_, layar_); });
  // These three show results of the sale and take no typing; refresh_total writes them.
  for (IsianTeks* f : {&tax_rupiah_, &ongkos_kirim_, &total_}) hanya_baca(*f);
  for (IsianTeks* f : {&diskon_persen_, &diskon_rupiah_, &tax_, &tax_rupiah_}) isian->pack_start(*f, true, true);
  ongkos_box_.pack_start(ongkos_kirim_, true, true);
  auto* hapus = tombol_ikon(0xE14C, "Hapus Ongkos Kirim");
  hapus->set_valign(Gtk::ALIGN_CENTER);
  hapus->signal_clicked().connect([this] { lp::hapus_ongkir(*model_, layar_, ongkir_); });
  ongkos_box_.pack_start(*hapus, false, false);
  isian->pack_start(ongkos_box_, true, true);
  isian->pack_start(total_, true, true);
  panel->pack_start(*isian, false, false);
  auto* hint = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* tombol_hint = Gtk::make_managed<Gtk::Label>("ESC : Keluar | F1 : Isi Keterangan | F8 : Simpan | F2 : Pelanggan Baru");
  tombol_hint->set_xalign(0);
  hint->pack_start(*tombol_hint, false, false);
  pemberitahuan_ongkir_.set_text("Ongkos kirim dihitung dari 1000 gr, ganti jika melebihi agar ongkos valid");
  hint->pack_start(pemberitahuan_ongkir_, false, false);
  panel->pack_start(*hint, false, false);
  bawah().pack_start(*panel, false, false);
}

// ---- showing -----------------------------------------------------------------------------------

void TambahPenjualan::tampilkan() {
  HalamanDokumen::tampilkan();
  refresh();
}

// Redraws the page from model_ and layar_. siapkan runs first because it may still change both,
// and all that follows reads the result. A nested call is dropped, not queued: a step that changes
// the state during a rebuild must therefore come before the part that draws it. Both later ways
// out clear di_refresh_; a new early return has to do the same, or the page stops updating.
void TambahPenjualan::refresh() {
  if (di_refresh_) return;  // a step of this rebuild notified again
  di_refresh_ = true;
  TambahPenjualanChangeNotifier& m = *model_;
  const bool baru = kode_ == kKodeBaru;
  lp::siapkan(m, layar_, ongkir_, baru, room_, daftar_->cabang);
  // A sale counts as loading while either its data or its number is being fetched, so the cursor
  // does not jump to the input row when just one of the two has arrived.
  const bool loading = m.isLoading || m.nomor.isLoading;
  tampil_muat(loading, m.is_error ? m.pesan_error : "");
  const bool pilih_outlet = lp::perlu_pilih_outlet(kode_, daftar_->cabang);
  tampil_halaman_depan(pilih_outlet);
  // While the outlet page stands in front, nothing behind it is brought up to date. The focus flag
  // is left as it is too, so the first full rebuild after the choice can still use it.
  if (pilih_outlet) {
    di_refresh_ = false;
    return;
  }

  Penjualan& p = m.penjualan;
  isi_teks(no_faktur_, p.kode);
  // Set just when it differs, so that a rebuild does not rewrite a value that is already shown;
  // the payment choice below follows the same rule.
  if (tanggal_.nilai() != p.tanggal) tanggal_.set_nilai(p.tanggal);
  if (pembayaran_.nilai() != p.cara_bayar) pembayaran_.set_nilai(p.cara_bayar);
  std::vector<std::pair<std::string, std::string>> kas;
  for (const Kas& k : m.list_kas) kas.emplace_back(k.kode, k.nama);
  isi_pilihan(kas_, kas, kunci_kas_, p.kode_kas);
  room_isian_.set_visible(room_.has_value());
  isi_teks(room_isian_, layar_.label_room);
  refresh_pelanggan();
  refresh_pengiriman();

  // toolbar
  const bool web = mode_web();
  // The outlet labels belong to web mode. The button to change the outlet also needs a new sale: a
  // stored one keeps its branch.
  jenis_label_.set_visible(web);
  outlet_label_.set_visible(web);
  jenis_label_.set_text(cells::upper(m.jenis_penjualan()) + "  OUTLET");
  outlet_label_.set_markup(
      "<b>" + teks_markup(outlet_belum_dipilih(web, p.lokasi_cabang) ? kOutletBelumDipilih : p.lokasi_cabang) + "</b>");
  tombol_outlet_->set_visible(web && m.is_baru);
  // Checkout closes the stay in a room or at a table, so a sale without one does not offer it.
  checkout_tombol_->set_visible(room_.has_value());
  // only a new sale is parked: a stored one stays what it is until it is saved again
  if (tombol_tahan_) tombol_tahan_->set_sensitive(m.is_baru && !loading);

  const std::vector<form_dokumen::StokBaris> stok = m.stok_baris();  // the cart's, as it stands now
  grid_.tampilkan(m.listitempenjualan, stok, loading, semua_barang_kena_pajak);
  const std::string peringatan = lp::teks_peringatan_stok(m, layar_, stok);
  peringatan_teks_.set_text(peringatan);
  peringatan_.set_visible(!peringatan.empty());
  // Has to come before refresh_total, which draws the discount texts that this step may rewrite in
  // layar_.
  lp::ikuti_diskon(m, layar_);
  refresh_total();

  // A one-time request: it is cleared before it is acted on, so later rebuilds leave the cursor
  // where the user put it. While loading it stays set, and the rebuild that follows the end of
  // loading carries it out.
  if (!loading && layar_.kembali_ke_input) {
    layar_.kembali_ke_input = false;
    lompat_last();
  }
  di_refresh_ = false;
}

// Draws the customer block from the sale, except for the name, which comes from layar_ and may be
// a typed text with no customer chosen.
void TambahPenjualan::refresh_pelanggan() {
  const Penjualan& p = model_->penjualan;
  isi_teks(pelanggan_, layar_.nama_pelanggan);
  const bool ada = !p.pelanggan.empty();
  const std::string tip = ada ? "Clear" : "Pelanggan Baru";
  // The tooltip serves as the memory of which icon the button shows, so the icon is replaced just
  // when a customer appears or goes.
  if (tombol_pelanggan_->get_tooltip_text() != tip) ganti_ikon(*tombol_pelanggan_, ada ? 0xE14C : 0xE7FE, tip, 18);
  label_kecil(telp_, p.telp_pelanggan.empty() ? "" : "Telp. " + p.telp_pelanggan);
  // With automatic shipping costs the shipping panel shows the address, so both address lines here
  // stay empty.
  label_kecil(alamat1_, deteksi_ongkir_otomatis ? "" : model_->alamat_pelanggan);
  label_kecil(alamat2_, deteksi_ongkir_otomatis ? "" : model_->alamat2_pelanggan);
  label_kecil(sales_, p.sales.empty() ? "" : "Sales : " + p.sales);
  refresh_saran();
}

void TambahPenjualan::refresh_saran() { saran_.isi(daftar_->pelanggan, layar_.nama_pelanggan); }

// Shows one of two panels, and neither without a customer. The manual one has lasting fields that
// are updated in place; the automatic one is torn down and built again when its content changes.
void TambahPenjualan::refresh_pengiriman() {
  const Penjualan& p = model_->penjualan;
  pengiriman_.set_visible(!p.pelanggan.empty());
  manual_.set_visible(!deteksi_ongkir_otomatis);
  otomatis_.set_visible(deteksi_ongkir_otomatis);
  if (!deteksi_ongkir_otomatis) {
    std::vector<std::pair<std::string, std::string>> kurir;
    for (const auto& k : model_->list_pengiriman) kurir.emplace_back(k, k);
    isi_pilihan(jasa_, kurir, kunci_pengiriman_, p.jasakirim);
    // A field with the cursor in it is left to the user. The amounts are compared as numbers, not
    // texts, so another spelling of the same amount is not rewritten; when layar_ holds no
    // readable number, nothing is written.
    if (!biaya_kirim_.entry().has_focus())
      if (const auto n = baca_ketikan(layar_.biaya_kirim).nilai; n && baca_ketikan(biaya_kirim_.teks()).nilai != n)
        biaya_kirim_.set_nilai(*n);  // a refused text stays as typed
    // Writing the text moves the cursor, so it is done just when the text differs and the user is
    // not in the field.
    if (!alamat_kirim_.has_focus() && alamat_kirim_.get_buffer()->get_text() != layar_.alamat_pengiriman)
      alamat_kirim_.get_buffer()->set_text(layar_.alamat_pengiriman);
    return;
  }
  // automatic: rebuilt only when what it shows has changed
  const BiayaPengirimanChangeNotifier& o = ongkir_;
  // The key joins all that the panel shows: address, lookup state, error and each rate, with a
  // star on the chosen one. Tapping another rate moves the star, so the key differs and the panel
  // is rebuilt. Anything new drawn below has to go into the key too, or it would stay out of date
  // on screen.
  std::string kunci = lp::teks_alamat_otomatis(p, o) + "\x1e" + std::to_string(o.isLoading) + std::to_string(o.started) +
                      o.error + "\x1e";
  for (const auto& k : o.list_pengiriman)
    for (const auto& t : k.costs)
      kunci += k.kode + t.description + double_to_string_english(t.val) + (t.selected ? "*" : "");
  // Leaving here keeps the existing buttons alive, so the many rebuilds caused by typing elsewhere
  // do not replace them.
  if (kunci == kunci_otomatis_) return;
  kunci_otomatis_ = kunci;
  kosongkan(otomatis_);
  auto* caption = Gtk::make_managed<Gtk::Label>("Alamat pengiriman");
  caption->set_xalign(0);
  otomatis_.pack_start(*caption, false, false);
  auto* alamat = Gtk::make_managed<Gtk::Label>();
  alamat->set_name("alamat_otomatis");
  label_kecil(*alamat, lp::teks_alamat_otomatis(p, o));
  otomatis_.pack_start(*alamat, false, false);
  if (!o.isLoading) {
    auto* baris = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    auto* ganti = tombol("Ganti", "Ganti alamat pengiriman");
    ganti->signal_clicked().connect([this] { ganti_alamat(); });
    baris->pack_start(*ganti, false, false);
    // No rates may mean no lookup yet, a failed one or an empty reply; in each case Reload takes
    // the place of the count.
    const int n = o.jumlah_tarif();
    if (n == 0) {
      auto* reload = tombol("Reload");
      reload->signal_clicked().connect([this] {
        lp::nolkan_ongkir(*model_, layar_);
        buka_data(model_->penjualan.subdistrict_id);
      });
      baris->pack_end(*reload, false, false);
    } else {
      baris->pack_end(*Gtk::make_managed<Gtk::Label>(std::to_string(n) + " Result"), false, false);
    }
    otomatis_.pack_start(*baris, false, false);
  } else {
    auto* bar = Gtk::make_managed<Gtk::ProgressBar>();
    bar->pulse();
    otomatis_.pack_start(*bar, false, false);
  }
  // Three outcomes: a lookup that was started without an error lists its rates, one with an error
  // shows its text in the branch below, and with none started nothing is added.
  if (o.started && o.error.empty()) {
    for (size_t k = 0; k < o.list_pengiriman.size(); ++k)
      for (size_t t = 0; t < o.list_pengiriman[k].costs.size(); ++t) {
        const CostPengiriman& r = o.list_pengiriman[k].costs[t];
        auto* b = Gtk::make_managed<Gtk::Button>();
        b->set_name("tarif");
        b->set_can_focus(false);
        auto* l = Gtk::make_managed<Gtk::Label>();
        l->set_xalign(0);
        l->set_markup(teks_markup(cells::upper(o.list_pengiriman[k].kode) + " - " + cells::upper(r.description)) +
                      "\n<b>Rp. " + teks_markup(double_to_string_formatted(r.val)) + "</b>");
        b->add(*l);
        // opaque, with its own text colour: readable on the light and the dark theme alike
        if (r.selected) b->get_style_context()->add_class("tarif-terpilih");
        // The handler keeps the two positions instead of the reference r, because the list can be
        // cleared or replaced while the button exists. The work goes through nanti because the
        // choice changes the key, and the rebuild that follows destroys the very button being
        // clicked.
        b->signal_clicked().connect([this, k, t] {
          nanti([this, k, t] {
            lp::pilih_tarif(*model_, layar_, ongkir_, k, t);
            ongkir_.updatelayar();
          });
        });
        otomatis_.pack_start(*b, false, false);
      }
  } else if (o.started) {
    auto* e = Gtk::make_managed<Gtk::Label>(o.error);
    e->set_name("error_ongkir");
    e->set_line_wrap(true);
    e->get_style_context()->add_class("pesan-galat");
    e->get_style_context()->add_class("rapat");
    otomatis_.pack_start(*e, false, false);
  }
  // GTK 3 creates widgets hidden, so the children added above need this to appear. It also shows
  // the panel itself, which is right here because the manual mode has already returned.
  otomatis_.show_all();
}

void TambahPenjualan::refresh_total() {
  // Draws the figures of the sale. The typed fields get their texts from layar_, so what the user
  // wrote keeps its form, while the results come from the sale.
  const TambahPenjualanChangeNotifier& m = *model_;
  const Penjualan& p = m.penjualan;
  // lines not read at the sale's outlet make no total: their prices are another outlet's
  const bool terbaca = m.listitempenjualan.empty() || (!m.outlet().sedang() && m.outlet().gagal().empty());
  // Without a valid reading of the outlet the large total is a dash, and the tax and total fields
  // below are left blank, so that no figure from another outlet's prices can be read off. An empty
  // cart counts as read and shows its zero.
  const auto angka = [terbaca](double x) { return terbaca ? double_to_string_formatted(x) : std::string("-"); };
  total_besar_.set_markup("<span size=\"28000\" weight=\"bold\">" + teks_markup(angka(p.jumlah)) + "</span>");
  isi_teks(diskon_persen_, layar_.teks_diskon_persen);
  isi_teks(diskon_rupiah_, layar_.teks_diskon_rupiah);
  // When the selling prices already include tax there is no rate to enter, so the field is hidden.
  tax_.set_visible(!harga_jual_include_pajak);
  isi_teks(tax_, layar_.teks_tax);
  // The note stands under the tax field and explains a rate that yields no tax. It is set just
  // when it differs from the message shown.
  if (const std::string c = lp::catatan_pajak(m); c != tax_.pesan()) tax_.set_pesan(c);
  isi_teks(tax_rupiah_, terbaca ? double_to_string_formatted(p.tax_rupiah) : "");
  ongkos_box_.set_visible(p.biayakirim != 0);
  // the shipping cost the sale holds, not a text the field refused
  isi_teks(ongkos_kirim_, double_to_string_formatted(p.biayakirim));
  isi_teks(total_, terbaca ? double_to_string_formatted(p.jumlah) : "");
  // The weight notice concerns costs looked up from the courier, so it appears with a positive
  // cost in automatic mode and not for an amount typed by hand.
  pemberitahuan_ongkir_.set_visible(p.biayakirim > 0 && deteksi_ongkir_otomatis);
}

// ---- actions -----------------------------------------------------------------------------------

void TambahPenjualan::lompat_last() {
  // The jump waits 100 ms, so it runs after the current handler and rebuild are over. If the model
  // is loading by then, it sets the flag again instead, and refresh repeats the jump once loading
  // has ended. The guard ties the delayed call to the life of the form.
  Glib::signal_timeout().connect_once(lifetime_.guard([this] {
                                        if (model_->isLoading) {
                                          layar_.kembali_ke_input = true;  // once loading has ended
                                          return;
                                        }
                                        grid_.lompat_ke_input();
                                      }),
                                      100);
}

// The state is reset first, since the fields are then filled from the texts it leaves in layar_;
// the refusal marks go as well, as they belong to the emptied sale.
void TambahPenjualan::reset_form() {
  lp::reset_form(*model_, layar_);
  for (IsianTeks* f : {&diskon_persen_, &diskon_rupiah_, &tax_}) tandai_isian(*f, "");
  // A new sale empties the header's typed fields even where the cursor still stands (the refresh
  // leaves a focused field alone, so a discount typed just before "Hold" or "Reset" would stay).
  diskon_persen_.set_nilai(layar_.teks_diskon_persen);
  diskon_rupiah_.set_nilai(layar_.teks_diskon_rupiah);
  tax_.set_nilai(layar_.teks_tax);
}

void TambahPenjualan::clear_pelanggan() {
  lp::clear_pelanggan(*model_, layar_, ongkir_);
  refresh();
}

// The index is a position in daftar_->pelanggan, checked because that list may have changed since
// the suggestions were drawn. The customer is put into the sale before the lookup, which reads the
// sale's district afterwards, and the old rates are cleared so that those of the previous customer
// cannot be tapped in the meantime.
void TambahPenjualan::pilih_pelanggan(size_t index) {
  if (index >= daftar_->pelanggan.size()) return;
  lp::input_pelanggan_ke_penjualan(*model_, layar_, daftar_->pelanggan[index]);
  ongkir_.list_pengiriman.clear();
  buka_data(model_->penjualan.subdistrict_id);
  model_->notify();
  lompat_last();
}

void TambahPenjualan::buka_data(const std::string& subdistrict_id) { ongkir_.buka_data(subdistrict_id); }

void TambahPenjualan::ganti_alamat() {
  const Destination_details& d = ongkir_.destination;
  auto* form = new AlamatPengiriman(*this, model_->penjualan.alamatpengiriman, d.province_id, d.city_id,
                                    d.subdistrict_id, sender_);
  // No result means the form was left without a choice, and the sale stays as it was. The lookup
  // runs just for another district; within the same one the rates and the chosen one remain.
  form->open(lifetime_.guard([this](std::optional<AlamatTerpilih> hasil) {
    if (!hasil) return;
    const bool kecamatan_lain = lp::ganti_alamat(*model_, ongkir_, *hasil);
    model_->notify();
    if (kecamatan_lain) buka_data(model_->penjualan.subdistrict_id);
  }));
}

void TambahPenjualan::pelanggan_baru() {
  // The right is tested here, so it holds for both ways in: the F2 key and the button beside the
  // customer field.
  if (!insert_f_master_pelanggan) {
    keluarkanpesan(*this, "Info", "Anda tidak memiliki hak untuk menambah data pelanggan");
    return;
  }
  // The record is shared with the editor, which fills it in place. The callback ignores its bool
  // and goes by the code instead: still empty means there is no customer to put on the sale.
  auto rec = std::make_shared<Pelanggan>(Pelanggan::fromList(nlohmann::json(), {}));
  // An aliasing pointer: it points at the customer list inside daftar_ but shares ownership of the
  // whole object, so the list stays alive as long as the editor holds it, even if this form is
  // closed.
  auto list = std::shared_ptr<std::vector<Pelanggan>>(daftar_, &daftar_->pelanggan);
  auto* editor = new TambahPelanggan(*this, "PENJUALAN", daftar_->group, true, rec, -1, list, daftar_->provinsi,
                                     daftar_->kota, daftar_->kecamatan, {}, {}, {});
  editor->open(lifetime_.guard([this, rec](bool) {
    if (rec->kode.empty()) return lompat_last();
    lp::input_pelanggan_ke_penjualan(*model_, layar_, *rec);
    refresh();
    if (deteksi_ongkir_otomatis && !rec->rayon.empty()) buka_data(rec->rayon);
    lompat_last();
  }));
}

// Looks up a text from the input row as a barcode first and opens the search form when nothing
// matches. An empty text, or the one that asks for focus in the search, goes straight to that
// form. cari_barcode_ is set while a lookup runs and is reset by its reply.
void TambahPenjualan::formpencarianbarang(const std::string& teks) {
  if (model_->isLoading || cari_barcode_) return;  // one lookup at a time
  if (teks.empty() || teks == cari_barang::kAutoFokusCari) return buka_form_cari_barang(teks);
  // Items are looked up with the stock of the sale's own branch (a stored sale keeps its branch).
  const std::string cabang = model_->penjualan.lokasi_cabang.empty() ? kode_cabang : model_->penjualan.lokasi_cabang;
  cari_barang::ArgumenBarcode a{teks, cabang, model_->kdgrouphrg, model_->jenis_penjualan(), lp::barang_inputed(*model_)};
  // Adapts the form's sender to the two arguments the lookup passes. It holds its own copy of the
  // sender, so it does not reach into the form.
  auto kirim = [s = sender_](const std::string& envelope, ServerReply done) { s(envelope, false, std::move(done)); };
  cari_barcode_ = std::make_unique<cari_barang::CariBarcode>(
      std::move(a),
      lifetime_.guard([this, teks, cabang](cari_barang::HasilBarcode h) {
        cari_barcode_.reset();
        if (!h.error.empty()) {
          keluarkanpesan(*this, "Error", "Pencarian barcode gagal: " + h.error, lifetime_.guard([this] { lompat_last(); }));
          return;
        }
        // No item with this barcode: the text may be part of a name or code, so the search form
        // opens with it.
        if (!h.barang) return buka_form_cari_barang(teks);
        // The cart's quantities and serials are collected again here instead of reusing those sent
        // with the request, since lines may have changed while the reply was on its way. The
        // branch is the one the lookup was made for.
        const cari_barang::Argumen arg{teks, cabang, "toko", model_->kdgrouphrg, model_->jenis_penjualan(),
                                       lp::barang_inputed(*model_), lp::sn_inputed(*model_)};
        // an item kept per size and colour, or by serial number, goes through the search's pickers
        lanjut_pilih(*this, *h.barang, h.barang->barang_diskon, arg, "toko", "",
                     lifetime_.guard([this, satuan_ke = h.satuan_ke](std::optional<Barang> b) {
                       if (!b) return lompat_last();
                       tambah_barang(*b, satuan_ke);
                     }));
      }),
      kirim);
}

void TambahPenjualan::buka_form_cari_barang(const std::string& teks) {
  // The search gets the quantities and serials already in the cart, so what it offers can take
  // them into account.
  const cari_barang::Argumen arg{teks,
                                 model_->penjualan.lokasi_cabang,
                                 "toko",
                                 model_->kdgrouphrg,
                                 model_->jenis_penjualan(),
                                 lp::barang_inputed(*model_),
                                 lp::sn_inputed(*model_)};
  auto* cari = new CariBarang(*this, arg);
  cari->open(lifetime_.guard([this](std::optional<Barang> b) {
    if (!b) return lompat_last();
    tambah_barang(*b);
  }));
}

// Both ways of finding an item end here. satuan_ke is the unit whose barcode matched; an item from
// the search form comes without one and takes the default declared for this method.
void TambahPenjualan::tambah_barang(const Barang& b, int satuan_ke) {
  lp::tambah_barang(*model_, layar_, b, model_->jenis_penjualan(), satuan_ke);
  refresh();
}

void TambahPenjualan::menu_outlet() {
  // The menu hands back the code of the branch tapped. The callback that reports the end of the
  // reading is made before the reading starts, as on the outlet page.
  auto* menu = menu_cabang(daftar_->cabang, [this](const std::string& kode) {
    // the cart stays: its lines are read again at the outlet chosen
    lp::ganti_outlet(*model_, kode, stok_outlet_dibaca());
    model_->notify();
  });
  buka_menu(*menu, *tombol_outlet_);
}

std::function<void(const std::string&, bool)> TambahPenjualan::stok_outlet_dibaca() {
  // The count is taken when the callback is made and compared when it runs. With 3 lines before
  // and 2 after, a line was dropped and the later ones moved up, so the index kept for the warning
  // could mean another line and is set to -1.
  const std::size_t baris = model_->listitempenjualan.size();
  return lifetime_.guard([this, baris](const std::string& pesan, bool gagal) {
    // a serial line the outlet does not hold went: the warning names no other line in its place
    if (model_->listitempenjualan.size() != baris) layar_.baris_stok_lebih = -1;
    refresh();
    if (outlet_dibaca(pesan, gagal)) return;  // a save waited for it
    if (!pesan.empty())
      keluarkanpesan(*this, gagal ? form_dokumen::kJudulTidakTerbaca : "Info", pesan,
                     lifetime_.guard([this] { lompat_last(); }));
  });
}

void TambahPenjualan::simpan(bool checkout) {
  // Nothing is saved while the sale is loading or while a save is under way, so a second press of
  // F8 does not book the sale twice.
  if (model_->isLoading || menyimpan()) return;
  // a refused cell or field: the sale would book a value that is not the one shown
  if (tolak_isian_ditolak([this] { lompat_last(); })) return;
  // Kept in a member because pesan_sukses, which runs after the save has been answered, is given
  // the receipt but not the kind of save.
  checkout_ = checkout;
  // the lines' prices and stock are the outlet's first: a reading under way is waited for, one
  // that failed is made again, and the save goes on once it worked
  simpan_sesudah_outlet(model_->outlet(), [this] { model_->baca_outlet(stok_outlet_dibaca()); },
                        [this, checkout] {
                          // Runs once the outlet's reading is in order, which may be well after
                          // the button was pressed. The texts are taken from layar_ at that
                          // moment, so what is saved is what the form holds then.
                          simpan_.simpan(*model_, checkout, IsianLayarPenjualan{layar_.nama_pelanggan, layar_.biaya_kirim,
                                                                                layar_.alamat_pengiriman});
                        });
}

void TambahPenjualan::isikan_keterangan() { ubah_keterangan(model_->penjualan.keterangan, [this] { lompat_last(); }); }

void TambahPenjualan::pesan_sukses(const std::string& nota) {
  TambahPenjualanChangeNotifier& m = *model_;
  // the plan's record of the room follows the save
  if (room_ && mode_web()) {
    // After a checkout the room is free and gets empty texts; after a plain save it carries the
    // invoice number and customer. Both are read before setelah_simpan empties the sale.
    const std::string no_faktur = checkout_ ? "" : m.penjualan.kode;
    const std::string nama = checkout_ ? "" : layar_.nama_pelanggan;
    room_->no_faktur = no_faktur;
    room_->nama_pelanggan = nama;
    // The form's room_ is a copy, so the entry in the shared list has to be updated as well for
    // others who read that list.
    for (Room& r : daftar_->room)
      if (r.kode == room_->kode) r.no_faktur = no_faktur, r.nama_pelanggan = nama;
  }
  // A sale begun on a form for new sales stays one, also when waiting for its online payment
  // stored it first: the receipt is offered and the next sale follows.
  if (m.is_baru || kode_ == kKodeBaru) {
    // For a sale in a room the print step stays empty and no receipt is offered; that form then
    // closes after the message, while one without a room goes on to the next sale.
    std::function<void()> cetak;
    if (!room_) cetak = langkah_cetak(*this, lifetime_, nota);
    return tanya_sukses([this] { setelah_simpan(room_.has_value()); }, std::move(cetak));
  }
  // Just stored sales get here. A checkout is told first, then an edit without a room, and what
  // remains is a further save of a room's sale. In all three cases the form closes afterwards.
  const std::string teks = checkout_ ? "Checkout sukses" : !room_ ? "Edit data sukses" : "Penyimpanan Data Sukses";
  keluarkanpesan(*this, "Sukses", teks, lifetime_.guard([this] { setelah_simpan(true); }));
}

// ---- hold --------------------------------------------------------------------------------------

Gtk::Menu* TambahPenjualan::menu_tahan(const std::vector<penjualan_ditahan::Ditahan>& daftar) {
  // The first entry parks the current sale and is disabled for an empty cart; each further one
  // takes back a parked sale, labelled with its time, customer, table if it has one, number of
  // lines and total.
  auto* menu = Gtk::make_managed<Gtk::Menu>();
  menu->set_name("menu-hold");
  auto* tahan_ini = Gtk::make_managed<Gtk::MenuItem>("Tahan penjualan ini");
  tahan_ini->set_name("Tahan penjualan ini");
  tahan_ini->set_sensitive(!model_->listitempenjualan.empty());
  tahan_ini->signal_activate().connect(lifetime_.guard([this] { tahan(); }));
  menu->append(*tahan_ini);
  if (!daftar.empty()) menu->append(*Gtk::make_managed<Gtk::SeparatorMenuItem>());
  for (const auto& d : daftar) {
    std::string teks = "Ambil: " + d.waktu + "  " + (d.nama_pelanggan.empty() ? "-" : d.nama_pelanggan);
    if (d.meja) teks += "  " + d.meja->jenis + " " + d.meja->nomor;
    teks += "  " + std::to_string(d.baris.size()) + " barang  " + double_to_string_formatted(d.jumlah);
    auto* item = Gtk::make_managed<Gtk::MenuItem>(teks);
    item->set_name("ambil " + d.id);
    // The handler holds its own copy of the parked sale, because buka_menu_tahan reads the list
    // again while the menu is open and ditahan_ is then replaced.
    item->signal_activate().connect(lifetime_.guard([this, d] { ambil_ditahan(d); }));
    menu->append(*item);
  }
  menu->show_all();
  return menu;
}

void TambahPenjualan::muat_ditahan() {
  // The answer comes later and replaces both list and error text, so an earlier error goes once a
  // reading succeeds. An error is kept instead of shown at once; it appears when the user asks for
  // the menu.
  penjualan_ditahan::baca(lifetime_.guard([this](std::vector<penjualan_ditahan::Ditahan> daftar, std::string e) {
    ditahan_ = std::move(daftar);
    galat_ditahan_ = e;
  }));
}

void TambahPenjualan::buka_menu_tahan() {
  // The same conditions that grey out the button, tested again because the state may have changed
  // since the last rebuild, together with a parking step that is still under way.
  if (tahan_sibuk_ || !model_->is_baru || model_->isLoading) return;
  if (!galat_ditahan_.empty()) return keluarkanpesan(*this, "Error", galat_ditahan_);
  // the list read beforehand, so that the menu opens under the click that asked for it
  auto* menu = menu_tahan(ditahan_);
  // Attaching ties the menu to the button, so that it goes with the button when the form is
  // destroyed.
  menu->attach_to_widget(*tombol_tahan_);
  buka_menu(*menu, *tombol_tahan_);
  muat_ditahan();  // what another form of this workstation parked meanwhile shows next time
}

void TambahPenjualan::tahan() {
  // Parks the current sale. The form is emptied just after the file has taken the sale: when
  // writing fails, the message appears and the cart is still there. tahan_sibuk_ stays set until
  // the answer, so a second click cannot park the same sale again.
  if (tahan_sibuk_ || model_->listitempenjualan.empty()) return;
  tahan_sibuk_ = true;
  auto d = penjualan_ditahan::dari_form(*model_, layar_, room_);
  penjualan_ditahan::tambah(d, lifetime_.guard([this, d](std::string e) {
                              tahan_sibuk_ = false;
                              if (e.empty()) ditahan_.push_back(d);  // in the menu at once; the file follows
                              muat_ditahan();
                              if (!e.empty()) return keluarkanpesan(*this, "Error", "Penjualan tidak ditahan: " + e);
                              // the next customer's sale, under the number this one had not used
                              reset_form();
                              refresh();
                              lompat_last();
                            }));
}

// Takes a parked sale back in three steps: out of the file, its lines and table checked through
// the model, then into the form. It needs an empty cart, since the lines would otherwise mix with
// a sale being entered. tahan_sibuk_ covers the whole chain and is cleared at each of its ends.
void TambahPenjualan::ambil_ditahan(const penjualan_ditahan::Ditahan& d) {
  if (tahan_sibuk_) return;
  if (!model_->listitempenjualan.empty())
    return keluarkanpesan(*this, "Error", "Tahan atau simpan dulu penjualan yang sedang diisi");
  tahan_sibuk_ = true;
  // out of the file first: a parked sale is never taken back twice
  penjualan_ditahan::hapus(d.id, lifetime_.guard([this, d](std::string e) {
    // The file still holds the sale, so nothing goes into the form; the list is read again to show
    // what is really parked.
    if (!e.empty()) {
      tahan_sibuk_ = false;
      muat_ditahan();
      return keluarkanpesan(*this, "Error", "Penjualan yang ditahan tidak diambil: " + e);
    }
    // An empty code tells the model that there is no table or room to check.
    const std::string kode_meja = d.meja ? d.meja->kode : "";
    model_->ambil_ditahan(d.baris, d.serial, kode_meja,
                          lifetime_.guard([this, d](const std::string& hasil, const std::string& tertinggal,
                                                    const std::string& meja) {
      // The sale has already left the file, so on failure it is added again before the message is
      // shown. The busy flag is held until that write has been answered.
      if (hasil != "OK") {
        // it stays parked, as it was
        penjualan_ditahan::tambah(d, lifetime_.guard([this, hasil](std::string) {
          tahan_sibuk_ = false;
          muat_ditahan();
          keluarkanpesan(*this, "Error", hasil, lifetime_.guard([this] { lompat_last(); }));
        }));
        return;
      }
      tahan_sibuk_ = false;
      // Removed from the list in memory at once, so the menu cannot offer it again before the file
      // has been read anew.
      std::erase_if(ditahan_, [&](const penjualan_ditahan::Ditahan& x) { return x.id == d.id; });
      muat_ditahan();
      // what was deleted meanwhile stays out, and the cashier is told what
      std::string pesan = penjualan_ditahan::ke_form(d, *model_, layar_, daftar_->pelanggan);
      if (!tertinggal.empty())
        pesan = "Barang " + tertinggal +
                " sudah dihapus dari data barang; penjualan yang ditahan diambil tanpa barang itu" +
                (pesan.empty() ? "" : "\n" + pesan);
      room_ = d.meja;
      if (!meja.empty()) {
        // a room deleted or taken by another sale meanwhile stays out: saved onto it, this sale
        // would take it from the sale that stands there now
        const std::string apa = cells::upper(d.meja->jenis) == "TABLE" ? "meja" : "room";
        pesan += (pesan.empty() ? "" : "\n") + d.meja->jenis + " " + d.meja->nomor + " " + meja +
                 "; penjualan yang ditahan diambil tanpa " + apa + " itu";
        // Without a room the next refresh hides the room field and the Checkout button, and the
        // sale goes on as an ordinary one. This has to follow the message above, which still names
        // the table.
        room_.reset();
      }
      // Totals are worked out after the lines, customer and discount are in place and before
      // refresh draws them.
      model_->kalkulasikan(-1);
      refresh();
      if (pesan.empty()) return lompat_last();
      keluarkanpesan(*this, "Info", pesan, lifetime_.guard([this] { lompat_last(); }));
    }));
  }));
}

// Empties the form in both cases. Staying asks for a new number for the next sale; leaving waits
// 500 ms and then closes the form.
void TambahPenjualan::setelah_simpan(bool keluar) {
  reset_form();
  if (!keluar) {
    model_->reload_kode_baru();
    return;
  }
  // the saved sale's form is empty now: it asks only if a line was put in meanwhile
  Glib::signal_timeout().connect_once(
      lifetime_.guard([this] { keluar_form(model_->is_baru && !model_->listitempenjualan.empty()); }), 500);
}

// With tanya the user confirms first, and declining puts the cursor back in the input row. Without
// it the form closes at once.
void TambahPenjualan::keluar_form(bool tanya) {
  if (menyimpan()) return;  // the save's reply comes first
  if (!tanya) return tutup_beneran();
  tanya_keluar(*this, "Keluar dari form penjualan", lifetime_.guard([this](bool keluar) {
                 if (keluar) return tutup_beneran();
                 lompat_last();
               }));
}

void TambahPenjualan::tutup_beneran() {
  // Tested again because the question may have stood open for a while, and a save can have begun
  // since keluar_form made its own test.
  if (menyimpan()) return;
  // a new sale's reserved number goes back first
  if (!model_->is_baru) return close(true);
  // Leaves through the number holder, so that closing goes together with giving the number back; a
  // stored sale has none to return and has closed above.
  keluar_dengan(model_->nomor);
}
