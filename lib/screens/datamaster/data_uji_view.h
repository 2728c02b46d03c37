// Scratch.
#pragma once

#include "screens/datamaster/ChangeNotifier/jenis_uji.h"
#include "screens/datamaster/master_list_view.h"

class DataUji : public MasterListOf<JenisUji> {
 public:
  DataUji();

 protected:
  // The list's size, a space, then total_saldo, both through std::to_string.
  std::string teks_total() const override;
};
