/*
 * Configures the two payment lists, for paying payables ("hutang") and collecting receivables
 * ("piutang"), from one shared set of settings. `setelan` fills a `SetelanDokumen`, and each
 * constructor passes it with a notifier to `DaftarDokumen`, then calls `mulai()`. The kind string
 * also selects the delete command and the parties handed to the entry form, so settings and
 * notifier have to be of the same kind.
 */
#include "screens/transaksi/transaksi_bayar_hutang_view.h"

#include "global/login_values.h"
#include "screens/transaksi/ChangeNotifier/tambah_hutang_change_notifier.h"
#include "screens/transaksi/tambah_hutang_view.h"

namespace {

// A payment list: no search, the delete question names the number, the party and the date, the
// form opens for a new document only (a saved payment is not edited: no "Edit data").
SetelanDokumen setelan(const std::string& jenis, const std::string& judul, const std::string& kata,
                       const std::string& judul_form, HakDaftar hak, Glib::RefPtr<Gtk::EntryBuffer> cari) {
  SetelanDokumen d = setelan_bertanggal(jenis, judul, kata, hak, std::move(cari));
  d.daftar.tombol_edit = false;
  // Cell indexes in the order the question names them: number 0, party 2, date 1.
  d.daftar.sel_tanya = {0, 2, 1};
  d.label_semua = "hutang";
  d.teks_total = teks_total_jumlah;
  // `jenis` is captured by copy because the callback runs after `setelan` has returned.
  d.perintah_hapus = [jenis](const std::vector<std::string>& kode) { return bayar_hutang::batch_hapus(jenis, kode); };
  d.buka_form = [jenis, judul_form](Gtk::Widget& list, MasterDataChangeNotifier& n, const std::string& kode,
                                    const std::string&, std::function<void()> selesai) {
    // This path never calls `selesai`.
    if (!kode.empty()) return;  // a saved payment is not edited
    auto& j = n.jenis<JenisDokumenData>();
    const bool hutang = jenis == "hutang";
    // Only the party list of the current kind is dereferenced, so it must be set by now; "hutang"
    // passes the suppliers and an empty customer list, "piutang" the reverse.
    buka_halaman_dokumen(new TambahHutang(list, jenis, judul_form, hutang ? *j.list_supplier : std::vector<Supplier>{},
                                          hutang ? std::vector<Pelanggan>{} : *j.list_pelanggan, j.list_cabang),
                         std::move(selesai));
  };
  return d;
}

// Each list's search text lives for the whole run (nothing searches these lists).
template <int>
Glib::RefPtr<Gtk::EntryBuffer> keycariController() {
  // Each template argument has its own static, so <0> and <1> do not share text.
  static Glib::RefPtr<Gtk::EntryBuffer> buffer = Gtk::EntryBuffer::create();
  return buffer;
}

SetelanDokumen setelan_hutang() {
  return setelan("hutang", "Pembayaran Hutang", "Pembayaran Hutang", "Pembayaran Hutang",
                 {&insert_f_bayar_hutang, &edit_f_bayar_hutang, &hapus_f_bayar_hutang}, keycariController<0>());
}

SetelanDokumen setelan_piutang() {
  SetelanDokumen d = setelan("piutang", "Terima Piutang", "Penerimaan Piutang", "Penerimaan Piutang",
                             {&insert_f_bayar_piutang, &edit_f_bayar_piutang, &hapus_f_bayar_piutang},
                             keycariController<1>());
  d.cabang_dengan_kode = true;
  return d;
}

}  // namespace

TransaksiBayarHutang::TransaksiBayarHutang() : TransaksiBayarHutang(notifier_dokumen("hutang")) {}

TransaksiBayarHutang::TransaksiBayarHutang(std::unique_ptr<MasterDataChangeNotifier> notifier)
    : DaftarDokumen(setelan_hutang(), std::move(notifier)) {
  mulai();
}

TransaksiPenerimaanPiutang::TransaksiPenerimaanPiutang()
    : TransaksiPenerimaanPiutang(notifier_dokumen("piutang")) {}

TransaksiPenerimaanPiutang::TransaksiPenerimaanPiutang(std::unique_ptr<MasterDataChangeNotifier> notifier)
    : DaftarDokumen(setelan_piutang(), std::move(notifier)) {
  mulai();
}
