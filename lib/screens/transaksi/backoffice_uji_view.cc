/*
 * Supplies the settings of the "ujidok" document list and starts it with mulai() once the base
 * class holds them and the notifier.
 */
#include "screens/transaksi/backoffice_uji_view.h"

#include "global/relay/perintah/uji.h"

namespace {
SetelanDokumen setelan() {
  SetelanDokumen d;
  d.daftar.jenis = "ujidok";
  d.daftar.judul = "Uji";
  d.daftar.subjudul = "uji";
  d.daftar.kata = "Uji";
  d.daftar.sel_tanya = {0, 1};
  d.label_semua = "uji";
  d.perintah_hapus = [](const std::vector<std::string>& kode) {
    std::string out;
    // Joins one delete command per document in the given order, with ";" only between them; no
    // codes give "".
    for (const auto& k : kode) out += (out.empty() ? "" : ";") + vr::relay::perintah_hapus_uji(k);
    return out;
  };
  d.buka_form = [](Gtk::Widget&, MasterDataChangeNotifier&, const std::string&, const std::string&,
                   std::function<void()> selesai) { selesai(); };
  d.teks_total = teks_total_jumlah;
  d.menu_cabang = false;
  return d;
}
}  // namespace

BackofficeUji::BackofficeUji() : DaftarDokumen(setelan(), notifier_dokumen("ujidok")) { mulai(); }
