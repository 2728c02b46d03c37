// Deleting the suppliers chosen in the supplier list: the refusal while one of them still has a
// payable or deposit balance, and the one statement that deletes them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "screens/datamaster/ChangeNotifier/master_data_grid.h"
#include "screens/datamaster/master_list.h"

namespace hapus_supplier {

// The message that refuses the deletion, or "" when it may go ahead. The chosen rows are looked at
// in choosing order; the first one whose payable ("saldo_piutang"), then whose deposit
// ("saldo_deposit") reads above zero stops the whole deletion. The message names the supplier and
// shows the balance as the grid shows it.
std::string tolak(const std::vector<BarisGrid>& rows, const std::vector<std::size_t>& dipilih);

// The codes of the chosen rows, in choosing order.
std::vector<std::string> kode_terpilih(const std::vector<BarisGrid>& rows, const std::vector<std::size_t>& dipilih);

// One statement deleting exactly the suppliers with these codes (each escaped), and of them only
// those that owe nothing, hold no deposit and no stored document names at the moment it runs
// (daftar_master::aturan_supplier), so a balance booked or a purchase saved after the list was
// loaded still keeps its supplier. "" when no code is given.
std::string perintah(const std::vector<std::string>& kode);

}  // namespace hapus_supplier
