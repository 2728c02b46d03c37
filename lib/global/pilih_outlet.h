// The outlet this workstation works for, chosen from a list's outlet menu (the item list, the
// document lists, the rooms).
#pragma once

#include <functional>
#include <string>

// Writes the chosen outlet into [global] kode_cabang of config.ini ("SEMUA" is not written) and
// into the running value.
void pilih_outlet(const std::string& kode, std::function<void(const std::string& error)> done = {});

// Where stock and documents are kept per outlet (mode "web"), a list or report filtered by an
// outlet `kode` that is empty shows nothing of the shop's: it says so with this text instead.
inline constexpr const char* kOutletBelumDipilih = "Outlet belum dipilih";
bool outlet_belum_dipilih(bool web, const std::string& kode);
