/*
 * Builds the address form and keeps its three drop-downs in step with the model. A user's choice
 * goes from the drop-down's signal to a model setter, whose own signal runs refresh and refills
 * all three. During that refill mengisi_ is true, which keeps the handlers from feeding the
 * changes back into the model. The form closes with the model's result through simpan, or with
 * nothing through batal, which asks first if something was changed.
 */
#include "screens/transaksi/pengiriman/alamat_pengiriman_view.h"

#include <gtkmm.h>

#include "global/keluarkanpesan_view.h"
#include "screens/transaksi/pengiriman/panel_pengiriman_view.h"

namespace {

// Refills `pilihan` with `daftar` and shows `terpilih` (no value when it is not there).
template <class T>
void isi_pilihan(IsianPilihan& pilihan, const std::vector<T>& daftar, const std::optional<T>& terpilih) {
  pilihan.combo().remove_all();
  for (const auto& x : daftar) pilihan.tambah(x.kode, x.nama);
  pilihan.set_nilai(terpilih ? terpilih->kode : "");
}

// The pointer refers into `daftar`, so the list must outlive its use; nullptr when the code is not
// listed, as with no value chosen.
template <class T>
const T* cari_kode(const std::vector<T>& daftar, const std::string& kode) {
  for (const auto& x : daftar)
    if (x.kode == kode) return &x;
  return nullptr;
}

}  // namespace

AlamatPengiriman::AlamatPengiriman(Gtk::Widget& opener, const std::string& alamat, const std::string& province_id,
                                   const std::string& city_id, const std::string& subdistrict_id, EditorSender sender)
    : Modal<std::optional<AlamatTerpilih>>(opener, std::nullopt),
      model_(province_id, city_id, subdistrict_id, std::move(sender)),
      alamat_awal_(alamat) {
  set_title("Alamat Pengiriman");
  atur_panel_pengiriman(*this, 600, 520);
  isi_.set_border_width(16);
  add(isi_);

  Gtk::Box& bar = bar_judul_pengiriman("Alamat Pengiriman", [this] { batal(); });
  auto* simpan_b = Gtk::make_managed<Gtk::Button>("Simpan");
  simpan_b->set_name("Simpan");
  simpan_b->get_style_context()->add_class("primary");
  simpan_b->signal_clicked().connect([this] { simpan(); });
  bar.pack_end(*simpan_b, false, false);
  isi_.pack_start(bar, false, false);

  auto* caption = Gtk::make_managed<Gtk::Label>("Alamat Detail Pengiriman");
  caption->set_xalign(0);
  isi_.pack_start(*caption, false, false);
  alamat_.set_name("Alamat Detail Pengiriman");
  alamat_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  alamat_.get_buffer()->set_text(alamat);
  auto* gulir = Gtk::make_managed<Gtk::ScrolledWindow>();
  gulir->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  gulir->set_shadow_type(Gtk::SHADOW_IN);
  gulir->set_size_request(-1, 110);
  gulir->add(alamat_);
  isi_.pack_start(*gulir, false, false);
  for (IsianPilihan* p : {&provinsi_, &kota_, &kecamatan_}) isi_.pack_start(*p, false, false);

  // The flag is never cleared: choosing another city and then the first one again still counts as
  // a change. Refills leave it as it was.
  for (IsianPilihan* p : {&provinsi_, &kota_, &kecamatan_})
    p->signal_berubah().connect([this] { wilayah_dipilih_ = wilayah_dipilih_ || !mengisi_; });
  provinsi_.signal_berubah().connect([this] {
    if (const Provinsi* p = cari_kode(model_.list_provinsi, provinsi_.nilai()); p && !mengisi_)
      model_.set_provinsi_selected(*p);
  });
  kota_.signal_berubah().connect([this] {
    // Kept in a local because the model returns the list by value and `k` points into it; a
    // temporary would be gone before set_kota_selected reads the city.
    const auto daftar = model_.kota_dari_provinsi();
    if (const Kota* k = cari_kode(daftar, kota_.nilai()); k && !mengisi_) model_.set_kota_selected(*k);
  });
  kecamatan_.signal_berubah().connect([this] {
    const auto daftar = model_.kecamatan_dari_kota();
    if (const Kecamatan* k = cari_kode(daftar, kecamatan_.nilai()); k && !mengisi_) model_.set_kecamatan_selected(*k);
  });
  model_.signal_berubah().connect([this] { refresh(); });
  // The model began loading in its own constructor, before the handler above was connected. This
  // call shows whatever state it has reached by now.
  refresh();
  show_all_children();
}

void AlamatPengiriman::refresh() {
  // Set before the first remove_all and cleared after the last set_nilai, as each of these may
  // report a change that is not the user's.
  mengisi_ = true;
  isi_pilihan(provinsi_, model_.list_provinsi, model_.provinsi_selected);
  isi_pilihan(kota_, model_.kota_dari_provinsi(), model_.kota_selected);
  isi_pilihan(kecamatan_, model_.kecamatan_dari_kota(), model_.kecamatan_selected);
  mengisi_ = false;
}

void AlamatPengiriman::simpan() {
  if (auto hasil = model_.hasil(alamat_.get_buffer()->get_text())) close(std::move(hasil));
}

bool AlamatPengiriman::on_key_release_event(GdkEventKey* event) {
  if (event->keyval == GDK_KEY_Escape && tombol_sendiri(event)) {
    batal();
    return true;
  }
  return Modal::on_key_release_event(event);
}

void AlamatPengiriman::batal() {
  // The text is compared with its starting value, so an edit that was typed and undone closes
  // without a question, provided no region was chosen.
  if (!wilayah_dipilih_ && alamat_.get_buffer()->get_text() == alamat_awal_) return close(std::nullopt);
  // Any answer but yes leaves the form open with its contents untouched.
  tanya_keluar(*this, pesan_keluar("alamat pengiriman"), [this](bool keluar) {
    if (keluar) close(std::nullopt);
  });
}
