/*
 * Builds the purchase list on top of DaftarDokumen by filling a settings record, supplying the
 * delete batch and supplying a way to open the purchase form. setelan() is handed to the base
 * first; the constructor then installs the form opener and finally calls mulai(). A new purchase
 * flows from the list through dokumen_.buka_form to buka_form_, which by default puts a
 * TambahPembelian page over the list and passes on the callback for its closing.
 */
#include "screens/transaksi/transaksi_pembelian_view.h"

#include "global/login_values.h"
#include "global/relay/perintah/pembelian.h"
#include "screens/transaksi/tambah_pembelian_view.h"

namespace {

// The list's search text; kept for the whole run, so the search dialog reopens with it.
Glib::RefPtr<Gtk::EntryBuffer> keycariController() {
  static Glib::RefPtr<Gtk::EntryBuffer> buffer = Gtk::EntryBuffer::create();
  return buffer;
}

SetelanDokumen setelan() {
  // Static, so the address given to setelan_master still points to a living value after this
  // function returns.
  static const bool tanpa_edit = false;
  SetelanDokumen d;
  // An alias of d.daftar. The assignment from setelan_master replaces the whole record, so the
  // changes for purchases have to follow it.
  SetelanDaftar& s = d.daftar;
  s = setelan_master("pembelian", false, &insert_f_pembelian, &tanpa_edit, &hapus_f_pembelian, keycariController());
  s.judul = "Transaksi Pembelian";
  s.tombol_print.clear();
  s.tombol_edit = false;
  s.sel_tanya = {0, 2, 1};  // the question names the purchase's number, supplier and date
  s.diagnostik_ketik = true;
  s.kolom_cari = {{"Nama", "nama"},
                  {"Keterangan", "keterangan"},
                  {"Nama Supplier", "nama_supplier"},
                  {"Alamat Supplier", "alamat_supplier"},
                  {"Tanggal", "tanggal"}};
  s.kolom_cari_lain = "Tanggal";
  d.label_semua = "SEMUA PEMBELIAN";
  d.perintah_hapus = perintah_hapus_pembelian;
  return d;
}

void buka_tambah_pembelian(Gtk::Widget& pembuka, const JenisPembelian& j, std::function<void()> selesai) {
  buka_halaman_dokumen(new TambahPembelian(pembuka, j.list_supplier, j.list_cabang), std::move(selesai));
}

}  // namespace

// Joins without a leading or trailing separator: two codes give "first;second", one gives no ";",
// and an empty list gives "".
std::string perintah_hapus_pembelian(const std::vector<std::string>& kode) {
  std::string out;
  for (const auto& k : kode) out += (out.empty() ? "" : ";") + vr::relay::perintah_hapus_pembelian(k);
  return out;
}

TransaksiPembelian::TransaksiPembelian() : TransaksiPembelian(notifier_dokumen("pembelian"), buka_tambah_pembelian) {}

TransaksiPembelian::TransaksiPembelian(std::unique_ptr<MasterDataChangeNotifier> notifier, BukaForm buka_form)
    : DaftarDokumen(setelan(), std::move(notifier)), buka_form_(std::move(buka_form)) {
  dokumen_.buka_form = [this](Gtk::Widget& list, MasterDataChangeNotifier& n, const std::string& kode,
                              const std::string&, std::function<void()> selesai) {
    if (!kode.empty()) return;  // a stored purchase is not opened again
    buka_form_(list, n.jenis<JenisPembelian>(), std::move(selesai));
  };
  // Last, so that the list starts with its form opener already in place.
  mulai();
}
