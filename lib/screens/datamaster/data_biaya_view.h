// The cost-type list with each type's monthly budget and spending; its buttons need no right.
#pragma once

#include <memory>

#include "screens/datamaster/ChangeNotifier/jenis_biaya.h"
#include "screens/datamaster/master_list_view.h"

class DataBiaya : public MasterListOf<JenisBiaya> {
 public:
  DataBiaya();
  // With a notifier made elsewhere (tests).
  explicit DataBiaya(std::unique_ptr<MasterDataChangeNotifier> notifier);

 protected:
  std::string teks_total() const override;
  bool total_selalu() const override { return true; }
};
