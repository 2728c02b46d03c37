// The cash-account editor's save batch. Its notifier is the supplier editor's.
#pragma once

#include <string>
#include <vector>

#include "global/sidik.h"
#include "models/kas.h"

// The account row (insert for a new account, else an update keyed by `kode_lama`), then for
// each default flag ticked on it, in the order default_toko, default_pembelian,
// default_return_pembelian, default_service, an update clearing that flag on every other
// account of the database. Statements joined by ";".
std::string batch_simpan_kas(const Kas& k, bool baru, const std::string& kode_lama);

// The same clearing on the opener's records, after the save succeeded.
void kosongkan_default_lain(std::vector<Kas>& list, const Kas& k);

// What a stored account's fingerprint is made of (global/sidik.h): its code, name and flags; not
// its balance, which every cash document moves.
const sidik::Rekam& rekam_kas();
