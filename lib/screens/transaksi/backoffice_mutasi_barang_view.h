// The stock transfer list (menu key "mutasibarang"): the transfers of a period of every outlet,
// newest first, with their source and target as "outlet.side"; "Data baru" opens the transfer form
// over the list, "Hapus data" deletes the chosen transfers through the gateway, which puts their
// stock and serials back. A saved transfer is not edited.
#pragma once

#include <memory>

#include "screens/transaksi/daftar_dokumen_view.h"

class BackofficeMutasiBarang : public DaftarDokumen {
 public:
  BackofficeMutasiBarang();
  // With a notifier made elsewhere (tests).
  explicit BackofficeMutasiBarang(std::unique_ptr<MasterDataChangeNotifier> notifier);
};
