// The customer list.
#pragma once

#include <memory>

#include "screens/datamaster/ChangeNotifier/jenis_pelanggan.h"
#include "screens/datamaster/master_list_view.h"

class DataPelanggan : public MasterListOf<JenisPelanggan> {
 public:
  DataPelanggan();
  // With a notifier made elsewhere (tests).
  explicit DataPelanggan(std::unique_ptr<MasterDataChangeNotifier> notifier);

 protected:
  std::string teks_total() const override;
  // Refuses the whole deletion when a chosen customer's third cell, the receivable, reads above
  // zero; "" lets it go ahead.
  std::string tolak_hapus(const std::vector<BarisGrid>& rows) const override;
};
