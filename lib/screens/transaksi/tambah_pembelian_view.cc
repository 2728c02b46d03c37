/*
 * Builds the purchase page and connects it to a notifier that holds the document. Widgets pass
 * edits to the notifier, whose change signal runs refresh, and refresh writes lines, totals and
 * supplier details back. Items come from a barcode lookup or the item search and meet in
 * terima_barang, which asks for serial numbers where the item needs them. Changing the outlet
 * keeps the lines but reads their costs again, and a save first waits for that reading. Focus
 * jumps go through the notifier's lompat_ke_akhir flag and lompat_last, which puts the request
 * back while loading.
 */
#include "screens/transaksi/tambah_pembelian_view.h"

#include <algorithm>

#include <gtkmm.h>

#include "global/config.h"
#include "global/gaya_view.h"
#include "global/global.h"
#include "global/keluarkanpesan_view.h"
#include "global/login_values.h"
#include "global/pilih_outlet.h"
#include "screens/databarang/cari_barang_view.h"
#include "screens/datamaster/ModalRoute/tambah_supplier_view.h"
#include "screens/transaksi/serial_pembelian_view.h"
#include "screens/transaksi/simpan_pembelian.h"
#include "screens/transaksi/slip_dokumen.h"

namespace {

using namespace halaman_dokumen;
using Jenis = KolomBaris::Jenis;

// The order here is the contract for refresh, which fills eight texts and eight edit flags per row
// by position. The "__" keys of the editable number columns are what the grid's edit callback
// compares, so a renamed key has to be renamed there too.
std::vector<KolomBaris> kolom() {
  return {{"Kode Barang", "__KODE", 8, Jenis::label},
          {"Nama Barang", "__NAMA", 20, Jenis::nama},
          {"Qty", "__QTY", 6, Jenis::angka, true},
          {"Sat", "__SATUAN", 6, Jenis::satuan},
          {"Harga", "__HARGA", 6, Jenis::angka, true},
          {"Disc %", "__DISKON_PERSEN", 4, Jenis::angka, true},
          {"Disc Rp", "__DISKON_RUPIAH", 6, Jenis::angka, true, true},
          {"Subtotal", "__SUBTOTAL", 8, Jenis::label, true}};
}

}  // namespace

// The supplier list is shared with the caller; a null one is replaced by an empty list, so the
// other methods can dereference supplier_ without a test. The grid's lambdas use model_, which is
// created only in the body. That works because they merely capture the form here, but model_ has
// to exist before konteks is read and refresh is called below.
TambahPembelian::TambahPembelian(Gtk::Widget& pembuka, Daftar<Supplier> supplier, std::vector<Cabang> cabang,
                                 EditorSender sender)
    : HalamanDokumen(pembuka, "Pembelian"),
      supplier_(supplier ? std::move(supplier) : daftar_baru<Supplier>()),
      cabang_(std::move(cabang)),
      grid_(kolom(), GridDokumen::Aksi{
                         [this](int i, const std::string& k, const std::string& teks) {
                           // Sends an edited cell to the notifier by column key and hands its
                           // message back to the grid. The last return takes whatever key is left,
                           // which with the present columns is the rupiah discount; a new editable
                           // column needs its own test above it.
                           auto& m = *model_;
                           if (k == "__QTY") return m.ganti_qty(i, teks);
                           if (k == "__HARGA") return m.ganti_harga(i, teks);
                           if (k == "__DISKON_PERSEN") return m.ganti_diskon_persen(i, teks);
                           return m.ganti_diskon_rupiah(i, teks);
                         },
                         [this](int i, size_t pilihan) { model_->ganti_satuan(i, pilihan); },
                         // the row of the button goes in a rebuild, not under its own click
                         [this](int i) { nanti([this, i] { model_->hapus_baris(i); }); },
                         [](int, const std::string&) {},
                         [this](const std::string& teks) { formpencarianbarang(teks); },
                         [this] { lompat_last(); },
                         [this](int i) { model_->mulai_ketik(i); }}) {
  model_ = std::make_unique<TambahPembelianChangeNotifier>(std::move(sender));
  bangun_kiri();
  bangun_toolbar();
  pasang_grid(grid_);
  bangun_bawah();
  if (model_->konteks.web)
    pasang_halaman_depan(*Gtk::make_managed<HalamanOutlet>("Lokasi Outlet / Cabang", cabang_, [this] { keluar_form(); },
                                                           [this](const std::string& kode, bool jangan_tanya) {
                                                             // The choice is recorded first, then the jump is
                                                             // requested, then the costs are read. The flag has
                                                             // to be set before ganti_outlet, as the refresh that
                                                             // follows the loading is what uses it.
                                                             form_dokumen::pilih_outlet(kode, jangan_tanya);
                                                             model_->lompat_ke_akhir = true;
                                                             ganti_outlet(kode);
                                                           }));
  set_kunci({{GDK_KEY_f, true, false, true, [this] { formpencarianbarang(""); }},
             {GDK_KEY_Escape, false, true, false, [this] { keluar_form(); }},
             {GDK_KEY_F1, false, true, true, [this] { isikan_keterangan(); }},
             {GDK_KEY_F8, false, true, false, [this] { simpan(); }}});
  // The signal belongs to model_, which the form owns, so the captured pointer does not outlive
  // the form through this connection.
  model_->signal_changed().connect([this] { refresh(); });
  refresh();
}

TambahPembelian::~TambahPembelian() = default;

// ---- building ----------------------------------------------------------------------------------

void TambahPembelian::bangun_kiri() {
  Gtk::Box& k = kiri();
  hanya_baca(no_faktur_);
  k.pack_start(no_faktur_, false, false);

  hanya_baca(tanggal_);
  // The date is assigned directly to the notifier, so refresh is called by hand.
  tanggal_.signal_berubah().connect([this] {
    model_->tanggal = tanggal_.nilai();
    refresh();
  });
  k.pack_start(tanggal_, false, false);

  for (const char* t : kTermPembelian) pembayaran_.tambah(t, t);
  pembayaran_.combo().set_focus_on_click(false);
  pembayaran_.signal_berubah().connect([this] { model_->pembayaran = pembayaran_.nilai(); });
  k.pack_start(pembayaran_, false, false);
  kas_.combo().set_focus_on_click(false);
  kas_.signal_berubah().connect([this] { model_->kode_kas = kas_.nilai(); });
  k.pack_start(kas_, false, false);

  auto* baris = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 2);
  baris->pack_start(cari_supplier_, true, true);
  auto* baru = tombol_ikon(0xE7FE, "Supplier Baru");  // person_add
  baru->set_valign(Gtk::ALIGN_CENTER);
  baru->signal_clicked().connect([this] { supplier_baru(); });
  baris->pack_start(*baru, false, false);
  k.pack_start(*baris, false, false);
  // Each change of the search text filters the suggestions again, without a round through the
  // notifier.
  cari_supplier_.signal_berubah().connect([this] { refresh_saran(); });
  for (Gtk::Label* l : {&telp_, &alamat1_, &alamat2_}) k.pack_start(*l, false, false);
  k.pack_start(saran_, false, false);

  jasa_.combo().set_focus_on_click(false);
  jasa_.signal_berubah().connect([this] { model_->jasakirim = jasa_.nilai(); });
  pengiriman_.pack_start(jasa_, false, false);
  // The notifier gets the shipping cost as typed text, not as a number. refresh_supplier and
  // keluar_form parse it when they need the value, so a half-typed or refused text is not lost.
  biaya_kirim_.signal_berubah().connect([this] { model_->biayakirim = biaya_kirim_.teks(); });
  pengiriman_.pack_start(biaya_kirim_, false, false);
  auto* alamat_label = Gtk::make_managed<Gtk::Label>("Alamat Pengiriman");
  alamat_label->set_xalign(0);
  pengiriman_.pack_start(*alamat_label, false, false);
  // where the supplier delivers: the branch in mode "web", else the shop
  alamat_kirim_.set_name("Alamat Pengiriman");
  // Display only: without focus the box is also skipped by the Tab key, which keeps keyboard entry
  // moving through the real inputs.
  alamat_kirim_.set_editable(false);
  alamat_kirim_.set_can_focus(false);
  alamat_kirim_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  alamat_kirim_.set_size_request(-1, 5 * 18);
  pengiriman_.pack_start(alamat_kirim_, false, false);
  // Keeps a show_all on the page from revealing the delivery part before a supplier is chosen;
  // refresh_supplier decides whether it is visible.
  pengiriman_.set_no_show_all(true);
  k.pack_start(pengiriman_, false, false);
}

void TambahPembelian::bangun_toolbar() {
  Gtk::Box& bar = toolbar();
  auto* keluar = tombol("Exit to Main");
  keluar->signal_clicked().connect([this] { keluar_form(); });
  bar.pack_start(*keluar, false, false);
  web_.pack_start(*ikon("Material Icons", 0xE8CC, 16, color_text_menu()), false, false);  // shopping_cart
  web_.pack_start(*Gtk::make_managed<Gtk::Label>("PEMBELIAN BARANG"), false, false);
  web_.pack_start(*ikon("Material Icons", 0xE55F, 16, color_text_menu()), false, false);  // place
  web_.pack_start(*Gtk::make_managed<Gtk::Label>("Outlet"), false, false);
  outlet_.set_name("outlet");
  web_.pack_start(outlet_, false, false);
  tombol_outlet_.add(*ikon("Material Icons", 0xE8D1, 16, color_text_menu()));  // store
  tombol_outlet_.set_name("Ganti Lokasi Outlet");
  tombol_outlet_.set_tooltip_text("Ganti Lokasi Outlet");
  tombol_outlet_.set_can_focus(false);
  tombol_outlet_.signal_clicked().connect([this] { menu_outlet(); });
  web_.pack_start(tombol_outlet_, false, false);
  web_.set_no_show_all(true);
  // The box is left out of show_all, so its children are shown here once; after that refresh only
  // has to switch the box itself on or off.
  web_.show_all_children();
  bar.pack_start(web_, false, false);
  auto* simpan_b = tombol("Simpan", "F8");
  simpan_b->get_style_context()->add_class("aksi-hijau");
  simpan_b->signal_clicked().connect([this] { simpan(); });
  bar.pack_end(*simpan_b, false, false);
  auto* reset = tombol("Reset");
  reset->signal_clicked().connect([this] { reset_form(); });
  bar.pack_end(*reset, false, false);
}

void TambahPembelian::bangun_bawah() {
  auto* kartu = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  kartu->get_style_context()->add_class("card");
  kartu->set_border_width(8);
  auto* toko = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* nama_toko = Gtk::make_managed<Gtk::Label>();
  // The shop name passes through teks_markup because set_markup parses its text, and a bare "&" or
  // "<" in a name would break it.
  nama_toko->set_markup("<b>" + teks_markup(::nama) + "</b>");
  nama_toko->set_xalign(0);
  toko->pack_start(*nama_toko, false, false);
  auto* alamat_toko = Gtk::make_managed<Gtk::Label>();
  label_kecil(*alamat_toko, ::alamat);
  toko->pack_start(*alamat_toko, false, false);
  auto* kunci = Gtk::make_managed<Gtk::Label>("ESC : Keluar | F1 : Isi Keterangan | F8 : Simpan | CTRL+F : Cari Barang");
  kunci->set_xalign(0);
  toko->pack_end(*kunci, false, false);
  kartu->pack_start(*toko, true, true);

  auto* angka = Gtk::make_managed<Gtk::Grid>();
  angka->set_column_spacing(8);
  angka->set_row_spacing(4);
  angka->set_size_request(420, -1);
  // These three fields share one pattern: the typed text goes to the notifier, and the message it
  // returns marks the field. An empty message takes the mark away.
  diskon_persen_.signal_berubah().connect(
      [this] { tandai_isian(diskon_persen_, model_->ganti_diskon_global_persen(diskon_persen_.teks())); });
  diskon_rupiah_.signal_berubah().connect(
      [this] { tandai_isian(diskon_rupiah_, model_->ganti_diskon_global_rupiah(diskon_rupiah_.teks())); });
  tax_.signal_berubah().connect([this] { tandai_isian(tax_, model_->ganti_pajak(tax_.teks())); });
  // Tells the notifier when typing begins in one of the total fields, as the grid does for its
  // lines through mulai_ketik.
  for (IsianTeks* f : {&diskon_persen_, &diskon_rupiah_, &tax_})
    f->signal_mulai().connect([this] { model_->mulai_ketik_total(); });
  for (IsianTeks* f : {&tax_rupiah_, &total_}) hanya_baca(*f);
  for (IsianTeks* f : {&diskon_persen_, &diskon_rupiah_, &tax_, &tax_rupiah_, &total_}) f->set_hexpand(true);
  angka->attach(diskon_persen_, 0, 0);
  angka->attach(diskon_rupiah_, 1, 0);
  angka->attach(tax_, 0, 1);
  angka->attach(tax_rupiah_, 1, 1);
  angka->attach(total_, 0, 2, 2, 1);
  // The tax field's visibility belongs to refresh, which hides it when selling prices already
  // include tax. Its inner widgets are shown here because show_all passes it by.
  tax_.set_no_show_all(true);
  tax_.show_all_children();
  kartu->pack_end(*angka, false, false);
  bawah().pack_start(*kartu, false, false);
}

// ---- showing -----------------------------------------------------------------------------------

void TambahPembelian::tampilkan() {
  // The base class shows the page first; refresh then sets the visibility of the parts that depend
  // on the document's state.
  HalamanDokumen::tampilkan();
  refresh();
}

// Rebuilds the display from the notifier. A notification raised by one of its own steps returns at
// once, which stops endless recursion. The guard is cleared only on the last line, so an early
// return added in between would stop all later refreshes.
void TambahPembelian::refresh() {
  if (di_refresh_) return;  // a step of this rebuild notified again
  di_refresh_ = true;
  TambahPembelianChangeNotifier& m = *model_;
  const bool loading = m.isLoading();
  tampil_muat(loading, m.nomor.ada_error ? m.nomor.pesan_error : "");
  const bool web = m.konteks.web;
  // In mode "web" the outlet "SEMUA" means that no single outlet is chosen, so the outlet page
  // stays in front until one is.
  tampil_halaman_depan(web && m.konteks.cabang == "SEMUA");

  isi_teks(no_faktur_, m.kode());
  if (tanggal_.nilai() != m.tanggal) tanggal_.set_nilai(m.tanggal);
  if (pembayaran_.nilai() != m.pembayaran) pembayaran_.set_nilai(m.pembayaran);
  std::vector<std::pair<std::string, std::string>> kas;
  for (const Kas& k : m.list_kas) kas.emplace_back(k.kode, k.nama);
  isi_pilihan(kas_, kas, kunci_kas_, m.kode_kas);
  refresh_supplier();

  web_.set_visible(web);
  outlet_.set_markup(
      "<b>" + teks_markup(outlet_belum_dipilih(web, m.konteks.cabang) ? kOutletBelumDipilih : m.konteks.cabang) + "</b>");

  // Lines not read at the chosen outlet (its costs are read again, or that reading failed) show no
  // cost but one typed here, and no amount or total made from one: theirs are another outlet's.
  const bool terbaca = !m.outlet().sedang() && m.outlet().gagal().empty();
  std::vector<TampilBaris> rows;
  rows.reserve(m.listitempembelian.size());
  for (const ItemPembelian& l : m.listitempembelian) {
    std::vector<std::string> satuan;
    for (const auto& s : l.daftar_satuan) satuan.push_back(s.satuan);
    // A price typed by the user holds at whichever outlet is chosen, so it stays visible even
    // while the costs are being read.
    const bool harga = terbaca || l.harga_diketik;
    // Texts and flags follow the column order of kolom. The unit text is empty because the unit
    // comes from the satuan list and its selected index. The percentage discount is always shown,
    // as it does not depend on the cost, while price, rupiah discount and subtotal go blank
    // together. The quantity is locked on lines with serials, and code, name and subtotal are
    // never editable.
    rows.push_back({{l.kode_barang, l.nama_barang + (l.stok_by_ukuran_warna ? "|" + l.ukuran + "|" + l.warna : ""),
                     double_to_string_formatted(l.qty), "", harga ? double_to_string_formatted(l.harga) : "",
                     double_to_string_formatted(l.diskon_persen), harga ? double_to_string_formatted(l.diskon_rp) : "",
                     harga ? double_to_string_formatted(l.subtotal) : ""},
                    {false, false, !l.sn, true, true, true, true, false},
                    std::move(satuan),
                    form_dokumen::satuan_terpilih(l),
                    l.sudah_ppn || semua_barang_kena_pajak,
                    TampilBaris::Tanda::toko});
  }
  grid_.tampilkan(rows, loading);

  const form_dokumen::TotalDokumen& t = m.total;
  isi_teks(diskon_persen_, double_to_string_formatted(t.diskon_persen));
  isi_teks(diskon_rupiah_, double_to_string_formatted(t.diskon_rupiah));
  tax_.set_visible(!harga_jual_include_pajak);
  isi_teks(tax_, double_to_string_formatted(t.pajak_persen));
  // The total may be shown when the costs are read or every price was typed. With two lines, one
  // typed and one not, it stays blank during a reading. For an empty list all_of is true, so the
  // total is shown.
  const bool total = terbaca || std::all_of(m.listitempembelian.begin(), m.listitempembelian.end(),
                                            [](const ItemPembelian& l) { return l.harga_diketik; });
  isi_teks(tax_rupiah_, total ? double_to_string_formatted(t.pajak_rupiah) : "");
  isi_teks(total_, total ? double_to_string_formatted(t.total) : "");

  // The flag is cleared before the jump, because lompat_last sets it again if loading has
  // restarted by the time its timer fires.
  if (!loading && m.lompat_ke_akhir) {
    m.lompat_ke_akhir = false;
    lompat_last();
  }
  di_refresh_ = false;
}

// Shows the chosen supplier and the delivery part. Without a supplier the search field is not
// touched, since it then holds what the user is typing to find one; contact lines go blank and the
// delivery part is hidden.
void TambahPembelian::refresh_supplier() {
  const TambahPembelianChangeNotifier& m = *model_;
  const bool ada = !m.kode_supplier.empty();
  if (ada) isi_teks(cari_supplier_, m.nama_supplier);
  label_kecil(telp_, m.telp.empty() ? "" : "Telp. " + m.telp);
  label_kecil(alamat1_, m.alamat);
  label_kecil(alamat2_, m.alamat2);
  refresh_saran();

  pengiriman_.set_visible(ada);
  if (!ada) return;
  // show_all skips this box, so its children have to be shown explicitly once the box is visible.
  pengiriman_.show_all_children();
  std::vector<std::pair<std::string, std::string>> kurir;
  for (const auto& k : m.list_pengiriman) kurir.emplace_back(k, k);
  isi_pilihan(jasa_, kurir, kunci_kurir_, m.jasakirim);
  // The focus test keeps the field from being reformatted under the cursor while the user types.
  if (!biaya_kirim_.entry().has_focus() && biaya_kirim_.teks() != m.biayakirim)
    if (const auto n = baca_ketikan(m.biayakirim).nilai) biaya_kirim_.set_nilai(*n);  // a refused text stays as typed
  // Starts from the shop's address and replaces it in mode "web" by the name and address of the
  // current branch. If no branch has that code, the shop's address remains.
  std::string alamat = ::alamat;
  if (m.konteks.web)
    for (const Cabang& c : cabang_)
      if (c.kode == m.konteks.cabang) alamat = c.nama + "\n" + c.alamat;
  if (alamat_kirim_.get_buffer()->get_text() != alamat) alamat_kirim_.get_buffer()->set_text(alamat);
}

void TambahPembelian::refresh_saran() { saran_.isi(*supplier_, cari_supplier_.teks()); }

// ---- actions -----------------------------------------------------------------------------------

void TambahPembelian::lompat_last() {
  Glib::signal_timeout().connect_once(lifetime_.guard([this] {
                                        if (model_->isLoading()) {
                                          model_->lompat_ke_akhir = true;  // once loading has ended
                                          return;
                                        }
                                        grid_.lompat_ke_input();
                                      }),
                                      100);
}

void TambahPembelian::pilih_supplier(size_t index) {
  // The index comes from the suggestions while the list itself is shared, so an index past its end
  // is ignored.
  if (index >= supplier_->size()) return;
  // A copy, so the calls below do not depend on an element of the shared list staying in place.
  const Supplier s = (*supplier_)[index];
  cari_supplier_.set_nilai(s.nama);
  model_->pilih_supplier(s);
  lompat_last();
}

void TambahPembelian::supplier_baru() {
  // Adding a supplier needs its own right; without it the editor is not created at all.
  if (!insert_f_master_supplier) {
    keluarkanpesan(*this, "Info", "Anda tidak memiliki hak untuk menambah data supplier");
    return;
  }
  // The editor receives the same shared list the suggestions are drawn from. On closing, the page
  // is refreshed whatever the result, and a supplier added to that list can then be found.
  auto* editor = new TambahSupplier(*this, supplier_, true, -1, std::make_shared<Supplier>());
  editor->open(lifetime_.guard([this](bool) { refresh(); }));
}

void TambahPembelian::formpencarianbarang(const std::string& teks) {
  // cari_barcode_ is set only while a lookup runs, so an Enter pressed meanwhile is ignored, as is
  // one during a save.
  if (menyimpan() || cari_barcode_) return;  // one lookup at a time
  if (teks.empty() || teks == cari_barang::kAutoFokusCari) return buka_form_cari_barang(teks);
  // a unit's or a box's barcode, or the item's code, adds the item in that unit without the search
  cari_barang::ArgumenBarcode a{teks, model_->konteks.cabang, model_->kdgrouphrg, "PEMBELIAN", model_->barang_inputed()};
  auto kirim = [s = model_->sender()](const std::string& envelope, ServerReply done) {
    s(envelope, false, std::move(done));
  };
  cari_barcode_ = std::make_unique<cari_barang::CariBarcode>(
      std::move(a),
      lifetime_.guard([this, teks](cari_barang::HasilBarcode h) {
        // Frees the lookup before any return below; if it stayed set, the test at the top would
        // refuse every later search.
        cari_barcode_.reset();
        if (!h.error.empty()) {
          keluarkanpesan(*this, "Error", "Pencarian barcode gagal: " + h.error, lifetime_.guard([this] { lompat_last(); }));
          return;
        }
        if (!h.barang) return buka_form_cari_barang(teks);
        // Lets the user settle size, colour or serials where the item needs it. The unit found by
        // the barcode travels along in the capture, so a box's barcode buys a box instead of being
        // converted to pieces.
        lanjut_pilih(*this, *h.barang, h.barang->barang_diskon, argumen_cari(teks), "TOKO", "",
                     lifetime_.guard([this, satuan_ke = h.satuan_ke](std::optional<Barang> b) {
                       if (!b) return lompat_last();
                       terima_barang(*b, satuan_ke);
                     }));
      }),
      kirim);
}

// Items are always searched on the "TOKO" side. The codes and serials already entered are passed
// along, so the search knows what the form holds.
cari_barang::Argumen TambahPembelian::argumen_cari(const std::string& teks) const {
  return {teks.empty() ? cari_barang::kAutoFokusCari : teks,
          model_->konteks.cabang,
          "TOKO",
          model_->kdgrouphrg,
          "PEMBELIAN",
          model_->barang_inputed(),
          model_->sn_inputed()};
}

void TambahPembelian::buka_form_cari_barang(const std::string& teks) {
  auto* cari = new CariBarang(*this, argumen_cari(teks));
  cari->open(lifetime_.guard([this](std::optional<Barang> b) {
    if (!b) return lompat_last();
    // An item picked in the search has no scanned unit, so it is added in unit 1.
    terima_barang(*b, 1);
  }));
}

// Common end of the barcode and search paths. An item without serials is added in the given unit.
// For a serial item the unit is not used: the dialog supplies the serials, starting from those the
// form already holds for this code. The item is taken by value because the callback later changes
// its own copy.
void TambahPembelian::terima_barang(Barang b, int satuan_ke) {
  if (!b.sn) return model_->tambah_barang(b, satuan_ke);
  // a serial item comes with its new serials, one per piece
  const std::string nama = b.nama + (b.stok_by_ukuran_warna ? "|" + b.ukuran_terpilih + "|" + b.warna_terpilih : "");
  auto* d = new DialogSerialPembelian(*this, b.kode, nama, model_->serial_barang(b.kode),
                                      [s = model_->sender()](const std::string& q, ServerReply done) {
                                        s(q, false, std::move(done));
                                      });
  d->open(lifetime_.guard([this, b](std::optional<std::vector<std::string>> sn) mutable {
    if (sn) {
      // Serials already on the item are discarded, so only those confirmed in the dialog are
      // added. Three entered serials give three entries, each placed in "TOKO".
      b.sn_terpilih.clear();
      for (const std::string& s : *sn) b.sn_terpilih.push_back({s, "TOKO"});
      model_->tambah_barang(b);
    }
    // Runs after a cancelled dialog too, so the focus returns to the input row either way.
    lompat_last();
  }));
}

void TambahPembelian::reset_form() {
  // Nothing is cleared while a save is running, since the save reads the same document.
  if (menyimpan()) return;
  cari_supplier_.set_nilai("");
  // the discount and tax start again as the model has them: a refused text goes with the rest
  for (IsianTeks* f : {&diskon_persen_, &diskon_rupiah_, &tax_}) tandai_isian(*f, "");
  model_->reset_form();
  // Read after the reset, so the fields below receive the fresh values, not those of the document
  // just dropped.
  const form_dokumen::TotalDokumen& t = model_->total;
  diskon_persen_.set_nilai(double_to_string_formatted(t.diskon_persen));
  diskon_rupiah_.set_nilai(double_to_string_formatted(t.diskon_rupiah));
  tax_.set_nilai(double_to_string_formatted(t.pajak_persen));
}

void TambahPembelian::simpan() {
  // the date a bought serial was last changed: the day it is saved
  model_->konteks.hari_ini = tanggal_sekarang();
  // the lines' costs are the outlet's first: a reading under way is waited for, one that failed is
  // made again, and the save goes on once it worked
  simpan_sesudah_outlet(model_->outlet(), [this] { ganti_outlet(model_->konteks.cabang); }, [this] {
    // The slip is handed over as a function and so reflects the document at the moment it is
    // called, not when the save was started.
    simpan_dokumen(
        *model_, model_->konteks, model_->sender(), [this] { cari_supplier_.set_nilai(""); }, [this] { lompat_last(); },
        [this] { return slip_dokumen::pembelian(slip_dokumen::kop(model_->konteks), *model_); });
  });
}

void TambahPembelian::isikan_keterangan() { ubah_keterangan(model_->keterangan, [this] { lompat_last(); }); }

// Lines, a chosen supplier, text in the input row or a shipping cost other than zero count as
// entered work. An unreadable cost falls back to 1 and so counts as well: "abc" would make the
// form ask, while 0 would not.
void TambahPembelian::keluar_form() {
  const auto& m = *model_;
  const bool ada_isian = !m.listitempembelian.empty() || !m.kode_supplier.empty() ||
                         baca_ketikan(m.biayakirim).nilai.value_or(1) != 0 || !grid_.input().get_text().empty();
  keluar_tanya(ada_isian, "pembelian", model_->nomor, [this] { lompat_last(); });
}

// Used by the outlet page, the toolbar menu and simpan, which passes the current outlet to repeat
// a failed reading. The global kode_cabang is changed as well, so the choice reaches beyond this
// form.
void TambahPembelian::ganti_outlet(const std::string& kode) {
  kode_cabang = kode;
  // the lines stay, their costs read again at the outlet chosen
  model_->ganti_outlet(kode, lifetime_.guard([this](const std::string& pesan, bool gagal) {
    // A waiting save takes the result over first; only without one is the message shown here, and
    // closing it returns the focus to the input row.
    if (outlet_dibaca(pesan, gagal)) return;  // a save waited for it
    if (!pesan.empty())
      keluarkanpesan(*this, gagal ? form_dokumen::kJudulTidakTerbaca : "Info", pesan,
                     lifetime_.guard([this] { lompat_last(); }));
  }));
}

void TambahPembelian::menu_outlet() {
  // Unlike the outlet page, the menu goes straight to ganti_outlet and does not record the choice
  // through form_dokumen::pilih_outlet.
  auto* menu = menu_cabang(cabang_, [this](const std::string& kode) { ganti_outlet(kode); });
  // The menu's top left corner is placed at the button's bottom left, so it opens downwards from
  // the button.
  menu->popup_at_widget(&tombol_outlet_, Gdk::GRAVITY_SOUTH_WEST, Gdk::GRAVITY_NORTH_WEST, nullptr);
}
