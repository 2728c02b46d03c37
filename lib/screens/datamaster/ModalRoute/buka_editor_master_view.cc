#include "screens/datamaster/ModalRoute/buka_editor_master_view.h"

#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"
#include "screens/datamaster/ModalRoute/tambah_biaya_view.h"
#include "screens/datamaster/ModalRoute/tambah_kas_view.h"
#include "screens/datamaster/ModalRoute/tambah_pelanggan_view.h"
#include "screens/datamaster/ModalRoute/tambah_supplier_view.h"

namespace {

// `buat` makes the editor for (records, new flag, index, record).
template <class T, class Buat>
void buka(const std::shared_ptr<GridSource<T>>& source, const Daftar<T>& cadangan, int index, Buat buat,
          std::function<void()> selesai) {
  // the rows on show belong to the source's own record list
  Daftar<T> records = source ? source->records() : cadangan;
  const bool baru = index < 0;
  if (!records || (!baru && static_cast<size_t>(index) >= records->size())) return;
  auto record = baru ? std::make_shared<T>() : std::make_shared<T>((*records)[static_cast<size_t>(index)]);
  FloatingEditor* editor = buat(records, baru, index, record);
  editor->open([source, records, selesai = std::move(selesai)](bool) {
    if (source) {
      source->update_datagridrow(*records);
      source->notifyListeners();
    }
    if (selesai) selesai();
  });
}

}  // namespace

void buka_editor_master(Gtk::Widget& opener, MasterDataChangeNotifier& n, int index, std::function<void()> selesai) {
  const std::string& jenis = n.jenis_data;
  if (jenis == "pelanggan") {
    buka<Pelanggan>(
        n._pelangganDataSource, n.list_pelanggan, index,
        [&](auto records, bool baru, int i, auto record) {
          return new TambahPelanggan(opener, baru ? "MASTER_PELANGGAN" : "MASTER_BARANG", n.list_grouphrgpelanggan,
                                     baru, record, i, records, n.list_provinsi, n.list_kota, n.list_kecamatan,
                                     n.list_sales, n.list_instansi, n.list_lokasi);
        },
        std::move(selesai));
  } else if (jenis == "supplier") {
    buka<Supplier>(
        n._supplierDataSource, n.list_supplier, index,
        [&](auto records, bool baru, int i, auto record) { return new TambahSupplier(opener, records, baru, i, record); },
        std::move(selesai));
  } else if (jenis == "kas") {
    buka<Kas>(
        n._kasDataSource, n.list_kas, index,
        [&](auto records, bool baru, int i, auto record) { return new TambahKas(opener, records, baru, i, record); },
        std::move(selesai));
  } else if (jenis == "biaya") {
    auto* notifier = &n;
    buka<Biaya>(
        n._biayaDataSource, n.list_biaya, index,
        [&](auto records, bool baru, int i, auto record) { return new TambahBiaya(opener, records, baru, i, record); },
        [notifier, records = n._biayaDataSource ? n._biayaDataSource->records() : n.list_biaya,
         selesai = std::move(selesai)] {
          // the budget and this month's spending, summed over the records as they now stand
          notifier->total_anggaran_biaya = notifier->total_realisasi_bulan_ini = 0;
          for (const auto& b : *records) {
            notifier->total_anggaran_biaya += b.saldo;
            notifier->total_realisasi_bulan_ini += b.realisasi;
          }
          notifier->notifyListeners();
          if (selesai) selesai();
        });
  }
}
