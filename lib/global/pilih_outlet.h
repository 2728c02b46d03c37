// The outlet this workstation works for, chosen from a list's outlet menu (the item list, the
// document lists, the rooms).
#pragma once

#include <functional>
#include <string>

// Writes the chosen outlet into [global] kode_cabang of config.ini ("SEMUA" is not written) and
// into the running value.
void pilih_outlet(const std::string& kode, std::function<void(const std::string& error)> done = {});
