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
//
// A new account starts with the balance typed. An edit moves the stored balance only by what
// the user changed: `saldo_dimuat` is the balance the editor showed, and the update adds the
// typed balance less it (nothing when it was left alone), so the sales, purchases and payments
// booked on the account while the editor was open stay in it.
std::string batch_simpan_kas(const Kas& k, bool baru, const std::string& kode_lama, double saldo_dimuat);

// The same clearing on the opener's records, after the save succeeded.
void kosongkan_default_lain(std::vector<Kas>& list, const Kas& k);

// What a stored account's fingerprint is made of (global/sidik.h): its code, name and flags; not
// its balance, which every cash document moves.
const sidik::Rekam& rekam_kas();
