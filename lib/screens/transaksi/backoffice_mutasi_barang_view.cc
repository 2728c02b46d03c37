#include "screens/transaksi/backoffice_mutasi_barang_view.h"

#include "global/login_values.h"
#include "global/relay/perintah/mutasi_barang.h"
#include "screens/transaksi/tambah_mutasi_barang_view.h"

namespace {

// The list's search text, kept for the whole run (nothing searches this list).
Glib::RefPtr<Gtk::EntryBuffer> keycariController() {
  static Glib::RefPtr<Gtk::EntryBuffer> buffer = Gtk::EntryBuffer::create();
  return buffer;
}

// "HAPUS_MUTASI_BARANG#<number>" for each transfer, in the given order, joined by ";".
std::string batch_hapus(const std::vector<std::string>& kode) {
  std::string out;
  for (const std::string& k : kode) out += (out.empty() ? "" : ";") + vr::relay::perintah_hapus_mutasi_barang(k);
  return out;
}

SetelanDokumen setelan() {
  SetelanDokumen d;
  SetelanDaftar& s = d.daftar;
  // the transfers go by the rights of the back-office documents
  s = setelan_master("mutasibarang", false, &insert_f_bayar_hutang, &edit_f_bayar_hutang, &hapus_f_bayar_hutang,
                     keycariController());
  s.judul = "Mutasi Barang";
  s.subjudul = "atau transfer stok antar lokasi";
  s.kata = "Mutasi Barang";
  s.tombol_print.clear();
  s.sel_tanya = {0, 2, 3, 1};  // the question names the number, from, to and the date
  s.cari = false;  // no search and no keys of its own
  s.tombol_edit = false;  // a saved transfer is not edited
  d.label_semua = "hutang";
  d.menu_cabang = false;
  d.perintah_hapus = batch_hapus;
  // a transfer has no amounts to total
  d.teks_total = [](const JenisDokumenData&) { return std::string(); };
  d.buka_form = [](Gtk::Widget& list, MasterDataChangeNotifier& n, const std::string& kode, const std::string&,
                   std::function<void()> selesai) {
    if (!kode.empty()) return;  // a saved transfer is not edited
    auto& jenis = n.jenis<JenisDokumenData>();
    buka_halaman_dokumen(new TambahMutasiBarang(list, n.sql_utama.teks(), jenis.list_cabang), std::move(selesai));
  };
  return d;
}

}  // namespace


BackofficeMutasiBarang::BackofficeMutasiBarang() : BackofficeMutasiBarang(notifier_dokumen("mutasibarang")) {}

BackofficeMutasiBarang::BackofficeMutasiBarang(std::unique_ptr<MasterDataChangeNotifier> notifier)
    : DaftarDokumen(setelan(), std::move(notifier)) {
  mulai();
}
