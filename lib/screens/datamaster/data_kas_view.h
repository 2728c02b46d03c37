// The cash and bank account list; its buttons need no right.
#pragma once

#include <memory>

#include "screens/datamaster/ChangeNotifier/jenis_kas.h"
#include "screens/datamaster/master_list_view.h"

class DataKas : public MasterListOf<JenisKas> {
 public:
  DataKas();
  // With a notifier made elsewhere (tests).
  explicit DataKas(std::unique_ptr<MasterDataChangeNotifier> notifier);

 protected:
  std::string teks_total() const override;
};
