#include "screens/datamaster/ModalRoute/buka_editor_master_view.h"

#include "screens/datamaster/ChangeNotifier/jenis_biaya.h"
#include "screens/datamaster/ChangeNotifier/jenis_kas.h"
#include "screens/datamaster/ChangeNotifier/jenis_pelanggan.h"
#include "screens/datamaster/ChangeNotifier/jenis_supplier.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"
#include "screens/datamaster/ModalRoute/tambah_biaya_view.h"
#include "screens/datamaster/ModalRoute/tambah_kas_view.h"
#include "screens/datamaster/ModalRoute/tambah_pelanggan_view.h"
#include "screens/datamaster/ModalRoute/tambah_supplier_view.h"

namespace {

// `buat` makes the editor for (records, new flag, index, record). A record the editor adds joins
// the list's count, so the footer's total follows the rows on show.
template <class K, class Buat>
void buka(MasterDataChangeNotifier& n, K& jenis, int index, Buat buat, std::function<void()> selesai) {
  auto source = jenis.sumber;
  // the rows on show belong to the source's own record list
  auto records = source ? source->records() : jenis.list;
  using T = typename decltype(records)::element_type::value_type;
  const bool baru = index < 0;
  if (!records || (!baru && static_cast<size_t>(index) >= records->size())) return;
  auto record = baru ? std::make_shared<T>() : std::make_shared<T>((*records)[static_cast<size_t>(index)]);
  auto* editor = buat(records, baru, index, record);
  editor->pakai_sidik(jenis.peta_sidik);  // an edit starts from the fingerprint the list read
  const auto sebelum = static_cast<long long>(records->size());
  editor->open([&n, source, records, sebelum, selesai = std::move(selesai)](bool) {
    n.hitung_tambahan(static_cast<long long>(records->size()) - sebelum);
    if (source) {
      source->update_datagridrow(*records);
      source->notifyListeners();
    }
    if (selesai) selesai();
  });
}

}  // namespace

void buka_editor_pelanggan(Gtk::Widget& opener, MasterDataChangeNotifier& n, int index,
                           std::function<void()> selesai) {
  auto& p = n.jenis<JenisPelanggan>();
  buka(
      n, p, index,
      [&](auto records, bool baru, int i, auto record) {
        return new TambahPelanggan(opener, baru ? "MASTER_PELANGGAN" : "MASTER_BARANG", p.list_grouphrgpelanggan, baru,
                                   record, i, records, p.list_provinsi, p.list_kota, p.list_kecamatan, p.list_sales,
                                   p.list_instansi, p.list_lokasi);
      },
      std::move(selesai));
}

void buka_editor_supplier(Gtk::Widget& opener, MasterDataChangeNotifier& n, int index,
                          std::function<void()> selesai) {
  buka(
      n, n.jenis<JenisSupplier>(), index,
      [&](auto records, bool baru, int i, auto record) { return new TambahSupplier(opener, records, baru, i, record); },
      std::move(selesai));
}

void buka_editor_kas(Gtk::Widget& opener, MasterDataChangeNotifier& n, int index, std::function<void()> selesai) {
  auto& k = n.jenis<JenisKas>();
  auto* notifier = &n;
  buka(
      n, k, index,
      [&](auto records, bool baru, int i, auto record) { return new TambahKas(opener, records, baru, i, record); },
      [notifier, &k, records = k.sumber ? k.sumber->records() : k.list, selesai = std::move(selesai)] {
        // the total of the balances on show, as the editor left them (read back after its save)
        k.total_saldo_kas = 0;
        for (const auto& r : *records) k.total_saldo_kas += r.saldo;
        notifier->notifyListeners();
        if (selesai) selesai();
      });
}

void buka_editor_biaya(Gtk::Widget& opener, MasterDataChangeNotifier& n, int index, std::function<void()> selesai) {
  auto& b = n.jenis<JenisBiaya>();
  auto* notifier = &n;
  buka(
      n, b, index,
      [&](auto records, bool baru, int i, auto record) { return new TambahBiaya(opener, records, baru, i, record); },
      [notifier, &b, records = b.sumber ? b.sumber->records() : b.list, selesai = std::move(selesai)] {
        // the budget and this month's spending, summed over the records as they now stand
        b.total_anggaran_biaya = b.total_realisasi_bulan_ini = 0;
        for (const auto& r : *records) {
          b.total_anggaran_biaya += r.saldo;
          b.total_realisasi_bulan_ini += r.realisasi;
        }
        notifier->notifyListeners();
        if (selesai) selesai();
      });
}
