/*
 * Draws the payment dialog from the state in its model and closes with a text that tells the
 * caller how it ended. Clicks and typed amounts go to the model; its change signal comes back to
 * bangun, which refreshes the figures and, if the page itself has changed, builds it anew. The
 * pages are cash, a choice of online methods, waiting and paid. The amount field and two amount
 * labels are members that move from page to page, so they must leave the old one before it is
 * cleared.
 */
#include "screens/transaksi/form_pembayaran_view.h"

#include <gtkmm.h>
#include <qrencode.h>

#include "core/teks_angka.h"
#include "global/config.h"
#include "global/ganti_isi_view.h"
#include "global/global.h"
#include "global/shared_controls_view.h"

namespace {

using Model = FormPembayaranChangeNotifier;

// The box owns the label; the reference is for a caller that adjusts it further, as halaman_lunas
// does. A null `kelas` adds no style class.
Gtk::Label& label(Gtk::Box& box, const std::string& teks, const char* kelas = nullptr) {
  auto* l = Gtk::make_managed<Gtk::Label>(teks);
  l->set_xalign(0);
  l->set_line_wrap(true);
  if (kelas) l->get_style_context()->add_class(kelas);
  box.pack_start(*l, false, false);
  return *l;
}

// A QR code of `teks`, drawn here from its modules: nothing leaves the workstation.
class GambarQr : public Gtk::DrawingArea {
 public:
  explicit GambarQr(const std::string& teks) {
    set_size_request(200, 200);
    // Version 0 lets the library pick the smallest symbol that holds the text, and the final 1
    // keeps upper and lower case apart. A text it cannot encode, such as an empty or too long one,
    // gives null, and on_draw then leaves the area white.
    qr_ = QRcode_encodeString(teks.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
  }
  ~GambarQr() override {
    if (qr_) QRcode_free(qr_);
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    cr->set_source_rgb(1, 1, 1);
    cr->paint();
    if (!qr_) return true;
    // A margin of 4 modules on each side, which the QR standard asks for. A symbol 21 modules wide
    // makes n = 29, so in 200 pixels a module is about 6.9 pixels wide.
    const int tepi = 4, n = qr_->width + 2 * tepi;
    const double sel = std::min(get_allocated_width(), get_allocated_height()) / double(n);
    cr->set_source_rgb(0, 0, 0);
    // One byte per module, row after row, with the lowest bit set for a dark one. The squares
    // collect in a single path that is filled once after the loops.
    for (int y = 0; y < qr_->width; ++y)
      for (int x = 0; x < qr_->width; ++x)
        if (qr_->data[y * qr_->width + x] & 1) cr->rectangle((x + tepi) * sel, (y + tepi) * sel, sel, sel);
    cr->fill();
    return true;
  }

 private:
  QRcode* qr_ = nullptr;
};

// One choice on the method page. The member pointers name the model's setter and its flag, so one
// loop in halaman_tile serves every table.
struct Tile {
  const char* caption;
  void (Model::*pilih)();
  bool Model::*dipilih;
};

}  // namespace

PengaturanPembayaran pengaturan_pembayaran() {
  PengaturanPembayaran p;
  p.url_permintaan = url_pembayaran;
  p.url_status = url_status_pembayaran;
  return p;
}

FormPembayaran::FormPembayaran(Gtk::Widget& opener, double total, double total_qty, double jenis_barang,
                               const std::string& kode, SimpanPembayaranOnline simpan,
                               PengaturanPembayaran pengaturan)
    : Modal<std::optional<std::string>>(opener, std::nullopt),
      model_(std::make_unique<Model>(total, kode, std::move(simpan), std::move(pengaturan))),
      total_qty_(total_qty),
      jenis_barang_(jenis_barang) {
  set_title("Pembayaran");
  set_default_size(600, 520);
  // The window cannot be resized, so its size is held within the screen: a display of 1024 x 500
  // gets a form of 600 x 500.
  set_size_request(std::min(600, Gdk::Screen::get_default()->get_width()),
                   std::min(520, Gdk::Screen::get_default()->get_height()));
  set_resizable(false);
  set_position(induk() ? Gtk::WIN_POS_CENTER_ON_PARENT : Gtk::WIN_POS_CENTER);
  get_style_context()->add_class("dialog-box");
  isi_.set_border_width(16);
  add(isi_);

  // The field groups the amount the shop's way as it is typed. A refused text puts back the amount
  // paid as its typing began, the change stands empty meanwhile, and Enter refuses it.
  bayar_.set_ribuan(true);
  bayar_.signal_mulai().connect([this] { bayar_awal_ = model_->bayar; });
  bayar_.signal_berubah().connect([this] { model_->hitungkembali(bayar_.nilai().value_or(bayar_awal_)); });
  bayar_.entry().signal_activate().connect([this] { enter_bayar(); });
  model_->signal_berubah().connect([this] { bangun(); });
  bangun();
}

void FormPembayaran::tampilkan() {
  show_all();
  bayar_.entry().grab_focus();
}

bool FormPembayaran::on_key_release_event(GdkEventKey* event) {
  if (event->keyval == GDK_KEY_Escape) {
    // Once the sale is stored for an online payment the save must know its mode.
    std::string hasil = Model::kBatal;
    if (model_->mode_terkunci) hasil.append("<visa>").append(model_->visa).append("</visa>");
    close(hasil);
    return true;
  }
  return Modal::on_key_release_event(event);
}

// From the waiting page of a mode that is not locked this goes one step back to the choice of
// method; from elsewhere it cancels the dialog. judul leaves the button out once the mode is
// locked.
void FormPembayaran::kembali_ditekan() {
  if (model_->status == Model::kMenunggu && !model_->mode_terkunci) return model_->set_status(Model::kPilihMode);
  close(std::string(Model::kBatal));
}

// Shared by Enter and the finish button. The field's text is checked first: while it is refused,
// the model holds the amount from before the typing, which could be enough and would otherwise be
// accepted. Then comes the amount against what is due, and only when both pass does the dialog
// close.
void FormPembayaran::enter_bayar() {
  if (std::string salah = bayar_.periksa(); !salah.empty()) return bayar_.set_pesan(salah);
  if (std::string kurang = model_->pesan_bayar_kurang(); !kurang.empty()) return bayar_.set_pesan(kurang);
  close(model_->hasil_sukses());
}

void FormPembayaran::perbarui_angka() {
  total_label_.set_text(double_to_string_formatted(model_->total));
  kembali_label_.set_text(bayar_.nilai() ? double_to_string_formatted(model_->kembali) : "");
  // Takes away a refusal that no longer holds once the amount covers the total: with 75000 due,
  // going from 70000 to 80000 clears it.
  if (model_->bayar >= model_->total) bayar_.set_pesan("");
}

void FormPembayaran::bangun() {
  const Model& m = *model_;
  // The key holds what decides the look of the page. Typing 50000 and then 100000 alters only
  // amounts, which perbarui_angka sets, so the key stays the same and the field is not moved under
  // the user's typing. A change in a model field that is not in the key does not rebuild the page.
  std::string kunci = m.status + "|" + m.visa + "|" + m.bank + "|" + std::to_string(m.tile_dipilih()) + "|" +
                      std::to_string(m.loading_gateway) + "|" + std::to_string(m.mode_terkunci) + "|" + m.pesan_error;
  perbarui_angka();
  if (kunci == tampilan_) return;
  tampilan_ = kunci;
  // The field and the two amounts live as long as the form; the pages around them are rebuilt.
  for (Gtk::Widget* w : std::initializer_list<Gtk::Widget*>{&bayar_, &total_label_, &kembali_label_})
    if (auto* p = w->get_parent()) p->remove(*w);
  kosongkan(isi_);
  isi_.pack_start(judul(), false, false);
  // The status goes before the mode: a paid or waiting payment shows its own page, and only
  // otherwise does `visa` choose between cash and the online methods.
  if (m.status == Model::kLunas)
    isi_.pack_start(halaman_lunas(), true, true);
  else if (m.status == Model::kMenunggu)
    isi_.pack_start(halaman_menunggu(), true, true);
  else if (m.visa == "UANG PAS")
    isi_.pack_start(halaman_tunai(), true, true);
  else
    isi_.pack_start(halaman_tile(), true, true);
  if (!m.pesan_error.empty()) label(isi_, m.pesan_error, "error-text");
  isi_.show_all();
}

Gtk::Widget& FormPembayaran::judul() {
  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  if (model_->mode_terkunci) {
    label(*bar, "Pembayaran melalui " + model_->visa, "dialog-title");
    return *bar;
  }
  auto* back = Gtk::make_managed<Gtk::Button>("\u2190");
  back->set_name("kembali");
  back->signal_clicked().connect([this] { kembali_ditekan(); });
  bar->pack_start(*back, false, false);
  for (auto [caption, mode] : {std::pair{"Pembayaran Tunai", "UANG PAS"}, std::pair{"Transfer Bank", "TR.OTOMATIS"},
                               std::pair{"E Wallet", "WALLET"}}) {
    auto* chip = Gtk::make_managed<Gtk::ToggleButton>(caption);
    chip->set_active(model_->visa == mode);
    chip->signal_clicked().connect([this, mode = std::string(mode)] {
      if (model_->visa != mode) model_->set_visa(mode);
    });
    bar->pack_start(*chip, false, false);
  }
  return *bar;
}

Gtk::Widget& FormPembayaran::halaman_tunai() {
  auto* h = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* kiri = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  auto* cepat = Gtk::make_managed<Gtk::FlowBox>();
  cepat->set_selection_mode(Gtk::SELECTION_NONE);
  cepat->set_max_children_per_line(5);
  for (double v : model_->pilihan_uang) {
    auto* b = Gtk::make_managed<Gtk::Button>(double_to_string_formatted(v));
    b->signal_clicked().connect([this, v] {
      // The model is told here directly as well as the field. The focus then goes back to the
      // field, so a cashier can tap 100000 and press Enter to finish.
      bayar_.set_nilai(v);
      model_->hitungkembali(v);
      bayar_.entry().grab_focus();
    });
    cepat->add(*b);
  }
  kiri->pack_start(*cepat, false, false);
  label(*kiri, "Total Belanja");
  // The label outlives the page, so this runs again on each build of it; adding a class that is
  // already there changes nothing.
  total_label_.get_style_context()->add_class("dialog-title");
  total_label_.set_xalign(0);
  kiri->pack_start(total_label_, false, false);
  kiri->pack_start(bayar_, false, false);
  label(*kiri, "Uang kembali");
  kembali_label_.get_style_context()->add_class("dialog-title");
  kembali_label_.set_name("uang_kembali");
  kembali_label_.set_xalign(0);
  kiri->pack_start(kembali_label_, false, false);
  // the same as Enter in the amount, for a cashier with the mouse in hand
  auto* selesai = Gtk::make_managed<Gtk::Button>("Selesai Bayar (Enter)");
  selesai->set_name("selesai");
  selesai->get_style_context()->add_class("primary");
  selesai->set_halign(Gtk::ALIGN_START);
  // Keeps the keyboard focus in the amount field when the button is clicked, so after a refusal
  // the cashier can go on typing.
  selesai->set_can_focus(false);
  selesai->signal_clicked().connect([this] { enter_bayar(); });
  kiri->pack_start(*selesai, false, false);
  h->pack_start(*kiri, true, true);

  auto* samping = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  label(*samping, "Operator");
  label(*samping, username_program, "dialog-title");
  label(*samping, "Total Qty");
  label(*samping, double_to_string_formatted_nol(total_qty_), "dialog-title");
  label(*samping, "Jenis Barang");
  label(*samping, double_to_string_formatted_nol(jenis_barang_), "dialog-title");
  h->pack_start(*samping, false, false);
  perbarui_angka();
  return *h;
}

Gtk::Widget& FormPembayaran::halaman_tile() {
  static const Tile kBank[] = {
      {"Transfer Melalui VA BCA", &Model::set_bca_selected, &Model::bca_selected},
      {"Transfer Melalui VA Mandiri", &Model::set_mandiri_selected, &Model::mandiri_selected},
      {"Transfer Melalui VA BNI", &Model::set_bni_selected, &Model::bni_selected},
      {"Transfer Melalui VA BRI", &Model::set_bri_selected, &Model::bri_selected},
      {"Transfer Melalui VA Bank Sampoerna", &Model::set_sampoerna_selected, &Model::sampoerna_selected},
      {"Transfer Melalui VA Permata", &Model::set_permata_selected, &Model::permata_selected}};
  static const Tile kGerai[] = {{"Pembayaran Melalui Gerai Retail Outlet Terdekat\nPembayaran melalui retail outlet\n"
                                 "gerai alfamart terdekat",
                                 &Model::set_retailoutlet_selected, &Model::retailoutlet_selected}};
  // This tile works through the same setter and flag as the Permata one in kBank. The two are
  // never on screen together, as `visa` picks a single table.
  static const Tile kWallet[] = {{"Pembayaran Melalui Scan Barcode\nBayar via scan barcode : QRIS, ovo\n"
                                  "gopay, shopee pay, dana, link aja\natau app lain yang support QRIS",
                                  &Model::set_permata_selected, &Model::permata_selected}};
  auto* h = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  const std::string& visa = model_->visa;
  // The tables differ in length, so pointer and count travel together. A mode other than
  // TR.OTOMATIS and GERAI gets the wallet table; cash does not come here, as bangun sends it to
  // halaman_tunai.
  std::pair<const Tile*, size_t> tiles = visa == "TR.OTOMATIS" ? std::pair{kBank, std::size(kBank)}
                                         : visa == "GERAI"     ? std::pair{kGerai, size_t{1}}
                                                               : std::pair{kWallet, size_t{1}};
  if (visa == "TR.OTOMATIS") label(*h, "Pembayaran melalui Virtual Account Bank", "dialog-title");
  auto* grid = Gtk::make_managed<Gtk::FlowBox>();
  grid->set_selection_mode(Gtk::SELECTION_NONE);
  grid->set_max_children_per_line(3);
  for (size_t i = 0; i < tiles.second; ++i) {
    const Tile& t = tiles.first[i];
    auto* b = Gtk::make_managed<Gtk::ToggleButton>(t.caption);
    // Set before the handler is connected: set_active on a toggle button emits clicked too, so in
    // the other order a chosen tile would call the model's setter in the middle of a build.
    b->set_active((*model_).*(t.dipilih));
    b->set_size_request(170, 70);
    b->signal_clicked().connect([this, pilih = t.pilih] { ((*model_).*pilih)(); });
    grid->add(*b);
  }
  h->pack_start(*grid, false, false);
  if (model_->tile_dipilih()) {
    auto* proses = Gtk::make_managed<Gtk::Button>(model_->loading_gateway ? "Loading payment gateway..."
                                                                           : "\u2714 Proses Pembayaran");
    proses->set_name("proses");
    // Blocks a second click while the gateway is loading. loading_gateway is part of bangun's key,
    // so a change in it redraws the button with the matching caption and state.
    proses->set_sensitive(!model_->loading_gateway);
    proses->signal_clicked().connect([this] { model_->proses_pembayaran(); });
    h->pack_start(*proses, false, false);
  }
  return *h;
}

Gtk::Widget& FormPembayaran::halaman_menunggu() {
  auto* h = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  const Model& m = *model_;
  auto salin = [this, h](const std::string& teks) {
    auto* b = Gtk::make_managed<Gtk::Button>("Copy ke Clipboard");
    b->signal_clicked().connect([this, teks] { copyToClipboard(*this, teks); });
    h->pack_start(*b, false, false);
  };
  // a caption over its value, the value large
  auto isian = [h](const std::string& judul, const std::string& nilai) {
    label(*h, judul);
    label(*h, nilai, "dialog-title");
  };
  // The service answers with a plain number ("147500.5"), whatever the shop's number format;
  // shown in the shop's format. A text that is no number is shown as it came.
  auto jumlah = [&isian](const std::string& teks) {
    const auto n = cells::desimal(teks);
    isian("Jumlah Transfer", "Rp. " + (n ? double_to_string_formatted(*n) : teks));
  };
  if (m.visa == "TR.OTOMATIS") {
    label(*h, "Bank " + m.bank, "dialog-title");
    isian("Atas Nama", m.atas_nama);
    isian("No Virtual Account", m.no_va);
    salin(m.no_va);
    jumlah(m.jumlah_transfer);
    auto* tutup = Gtk::make_managed<Gtk::Button>("Tutup, Lanjutkan Penjualan Baru");
    // The bank page can be left while the payment is still awaited: it closes with hasil_sukses,
    // as a cash payment does, and the cashier can start the next sale.
    tutup->signal_clicked().connect([this] { close(model_->hasil_sukses()); });
    h->pack_start(*tutup, false, false);
  } else if (m.visa == "GERAI") {
    isian("Gerai Name", m.nama_gerai);
    isian("Kode Pembayaran", m.kode_pembayaran);
    salin(m.kode_pembayaran);
    jumlah(m.jumlah_gerai);
  } else {
    label(*h, "Selesaikan pembayaran anda", "dialog-title");
    label(*h, "Scan barcode dibawah ini melalui aplikasi bank anda");
    // The text is encoded once, in the constructor of GambarQr, so a new code needs a new widget.
    // This page has no button of its own; halaman_lunas takes its place when the model's status
    // becomes kLunas and its change signal reaches bangun.
    auto* qr = Gtk::make_managed<GambarQr>(m.qr_text);
    qr->set_name("qr");
    qr->set_halign(Gtk::ALIGN_CENTER);
    h->pack_start(*qr, false, false);
    label(*h, "Verfikasi secara otomatis");
  }
  return *h;
}

Gtk::Widget& FormPembayaran::halaman_lunas() {
  auto* h = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  const Model& m = *model_;
  // label() aligns to the left, so the check mark is centred afterwards through the returned
  // reference.
  auto& cek = label(*h, "\u2714", "dialog-title");
  cek.set_xalign(0.5);
  label(*h, "Pembayaran Sukses", "dialog-title");
  label(*h, "Pembayaran. " + m.mode_pembayaran);
  label(*h, "Mode Pembayaran. " + m.mode_pembayaran);
  label(*h, "Jumlah Pembayaran. " + m.jumlah_pembayaran);
  label(*h, "Nomor invoice. " + m.nomor_invoice);
  return *h;
}
