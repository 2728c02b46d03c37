// The supplier list.
#pragma once

#include <memory>

#include "screens/datamaster/ChangeNotifier/jenis_supplier.h"
#include "screens/datamaster/master_list_view.h"

class DataSupplier : public MasterListOf<JenisSupplier> {
 public:
  DataSupplier();
  // With a notifier made elsewhere (tests).
  explicit DataSupplier(std::unique_ptr<MasterDataChangeNotifier> notifier);

 protected:
  std::string teks_total() const override;
  void hapusdata(const std::vector<BarisGrid>& rows, int index) override;
  std::string perintah_sisa(const std::vector<std::string>& kode) const override;
  std::string alasan_sisa(const daftar_master::SisaHapus& sisa) const override;
};
