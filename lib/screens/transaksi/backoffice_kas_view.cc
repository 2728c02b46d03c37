#include "screens/transaksi/backoffice_kas_view.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entrybuffer.h>

#include <memory>
#include <utility>

#include "core/catat.h"
#include "global/global.h"
#include "global/login_values.h"
#include "global/shared_controls_view.h"
#include "screens/transaksi/ModalRoute/buku_kas_view.h"

namespace {

// The record of `kode` on the page, a copy the dialog fills, and its position; a blank record at
// -1 for a new document ("" code); nullptr when the page no longer holds it.
template <class T>
std::pair<int, std::shared_ptr<T>> record_dari(const std::vector<T>& list, const std::string& kode) {
  if (kode.empty()) return {-1, std::make_shared<T>()};
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].kode == kode) return {int(i), std::make_shared<T>(list[i])};
  return {-1, nullptr};
}

// The list's opener of the kind's dialog (`buat` makes it) for `kode`, "" for a new document.
template <class J, class Buat>
auto buka_dialog(Buat buat) {
  return [buat](Gtk::Widget& w, MasterDataChangeNotifier& n, const std::string& kode, const std::string&,
                std::function<void()> selesai) {
    auto& j = n.jenis<J>();
    const auto [index, record] = record_dari(*j.list, kode);
    if (!record) return;
    buat(w, j, kode.empty(), index, record)->open([selesai](bool) { selesai(); });
  };
}

// A cash-book list: no search, the delete question names the date, the delete takes each
// document back by its stored row.
SetelanDokumen setelan(const std::string& jenis, const std::string& judul, const std::string& kata,
                       const buku_kas::Jenis& bk, HakDaftar hak, Glib::RefPtr<Gtk::EntryBuffer> cari) {
  SetelanDokumen d = setelan_bertanggal(jenis, judul, kata, hak, std::move(cari));
  d.daftar.edit_baris_aktif = true;
  d.label_semua = jenis;
  d.teks_total = teks_total_jumlah;
  d.perintah_hapus = [&bk](const std::vector<std::string>& kode) { return buku_kas::batch_hapus(bk, kode); };
  return d;
}

// Each list's search text lives for the whole run (nothing searches these lists: "Reload All"
// empties it).
template <int>
Glib::RefPtr<Gtk::EntryBuffer> keycariController() {
  static Glib::RefPtr<Gtk::EntryBuffer> buffer = Gtk::EntryBuffer::create();
  return buffer;
}

SetelanDokumen setelan_mutasikas() {
  SetelanDokumen d = setelan("mutasikas", "Mutasi Kas", "Mutasi Kas", buku_kas::mutasikas(),
                             {&insert_f_mutasi_kas, &edit_f_mutasi_kas, &hapus_f_mutasi_kas}, keycariController<0>());
  d.daftar.sel_tanya = {0, 2, 3, 1};  // number, debit and credit account, date
  d.buka_form = buka_dialog<JenisMutasiKas>([](Gtk::Widget& w, JenisMutasiKas& j, bool baru, int i, auto r) {
    auto* ed = new TambahMutasiKas(w, j.list, j.list_kas, baru, i, r);
    ed->pakai_sidik(j.peta_sidik);
    return ed;
  });
  return d;
}

SetelanDokumen setelan_pemasukan() {
  SetelanDokumen d = setelan("pemasukan", "Pemasukan", "pemasukan", buku_kas::pemasukan(),
                             {&insert_f_pemasukan, &edit_f_pemasukan, &hapus_f_pemasukan}, keycariController<1>());
  d.perintah_hapus = [](const std::vector<std::string>& kode) {
    std::string b = buku_kas::batch_hapus(buku_kas::pemasukan(), kode);
    catat::jejak(b);
    return b;
  };
  d.daftar.sel_tanya = {0, 7, 2, 1};  // number, customer, description, date
  d.buka_form = buka_dialog<JenisPemasukan>([](Gtk::Widget& w, JenisPemasukan& j, bool baru, int i, auto r) {
    auto* ed = new TambahPemasukan(w, j.list, j.list_kas, baru, i, r);
    ed->pakai_sidik(j.peta_sidik);
    return ed;
  });
  return d;
}

SetelanDokumen setelan_pengeluaran() {
  SetelanDokumen d =
      setelan("pengeluaran", "Pengeluaran", "Pengeluaran", buku_kas::pengeluaran(),
              {&insert_f_pengeluaran, &edit_f_pengeluaran, &hapus_f_pengeluaran}, keycariController<2>());
  d.daftar.edit_baris_aktif = false;  // "Edit data" needs exactly one chosen row
  d.daftar.sel_tanya = {0, 2, 3, 1};  // number, cost type, description, date
  d.buka_form = buka_dialog<JenisPengeluaran>([](Gtk::Widget& w, JenisPengeluaran& j, bool baru, int i, auto r) {
    auto* ed = new TambahPengeluaran(w, j.list, j.list_kas, j.list_biaya, baru, i, r);
    ed->pakai_sidik(j.peta_sidik);
    return ed;
  });
  return d;
}

}  // namespace

BackofficeMutasiKas::BackofficeMutasiKas() : DaftarDokumen(setelan_mutasikas(), notifier_dokumen("mutasikas")) {
  mulai();
}

BackofficePemasukan::BackofficePemasukan() : DaftarDokumen(setelan_pemasukan(), notifier_dokumen("pemasukan")) {
  mulai();
}

BackofficePengeluaran::BackofficePengeluaran()
    : DaftarDokumen(setelan_pengeluaran(), notifier_dokumen("pengeluaran")) {
  mulai();
}

Gtk::Widget* BackofficePengeluaran::bar_filter() {
  auto* bar = dynamic_cast<Gtk::Box*>(DaftarDokumen::bar_filter());
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup("<b>Biaya</b>");
  bar->pack_start(*label, false, false);
  bar->pack_start(*themedIcon(0xE5C5, 16), false, false);  // arrow_drop_down
  // it says "Semua" whatever is chosen; the search result line names a chosen cost type
  auto* semua = Gtk::make_managed<Gtk::Label>("Semua");
  semua->set_name("biaya");
  bar->pack_start(*semua, false, false);
  auto* tombol_biaya = tombol(0xE5C5, "Pilih jenis biaya", nullptr);
  tombol_biaya->signal_clicked().connect([this, tombol_biaya] {
    std::vector<EntriMenu> entri{{"Semua Biaya", "Menampilkan semua biaya", ""}};
    for (const auto& b : *dokumen().list_biaya) entri.push_back({b.nama, b.kode, b.kode});
    menu_entri(entri, [this](const std::string& kode) { pilih_biaya(kode); })
        ->popup_at_widget(tombol_biaya, Gdk::GRAVITY_SOUTH_WEST, Gdk::GRAVITY_NORTH_WEST, nullptr);
  });
  bar->pack_start(*tombol_biaya, false, false);
  return bar;
}

void BackofficePengeluaran::pilih_biaya(const std::string& kode) {
  auto& n = *masterdataChangeNotifier;
  n.keycari = kode;
  n.keycari_by = kode.empty() ? "" : "kd_biaya";
  reload();
}
