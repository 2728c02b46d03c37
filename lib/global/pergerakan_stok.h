// One stock movement (`pergerakan::Stok`): what item, which side, how much, and where its stock is
// kept. Apart from global/pergerakan.h, which writes the movements, so that what only names them
// (the checks of global/rujukan.h) does not take in the statements and the relay behind them.
// GTK-free.
#pragma once

#include <optional>
#include <string>

namespace pergerakan {

struct Stok {
  std::string barang{};               // item code
  std::string lokasi{};               // stock side, "toko" or "gudang" in any case
  double qty = 0;                     // in base units
  bool per_ukuran_warna = false;      // the item keeps its stock per size and colour
  std::string ukuran{}, warna{};
  double harga = 0;                   // price of the size and colour (branch command only)
  // Mode "web": the branch whose stock moves too (the gateway's branch command); nullopt in the
  // other modes.
  std::optional<std::string> cabang{};
  // False for a movement between branches: only the branches' stock moves (both commands), the
  // item's total stays.
  bool total_barang = true;
};

}  // namespace pergerakan
