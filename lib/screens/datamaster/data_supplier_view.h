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
};
