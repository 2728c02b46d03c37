// The cash-account editor's save batch. Its notifier is the supplier editor's.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "global/sender.h"
#include "global/sidik.h"
#include "global/sql.h"
#include "models/kas.h"

// The account row (insert for a new account, else an update keyed by `kode_lama`), then for
// each default flag ticked on it, in the order default_toko, default_pembelian,
// default_return_pembelian, default_service, an update clearing that flag on every other
// account of the database.
//
// A new account starts with the balance typed. An edit that leaves the balance as the editor
// showed it (`saldo_dimuat`) does not write it: the sales, purchases and payments booked on the
// account meanwhile stay in it. An edit that changes it writes the figure typed (a balance
// counted in the drawer), and only while the stored balance is still the one the editor showed:
// a document booked on the account since then refuses the whole save, read locked, so that the
// cashier sees the stored balance before typing a count again. `dikirim_lagi`: the last save's
// answer was lost and it may be stored, so a balance already at the figure typed passes too.
sql::Batch batch_simpan_kas(const Kas& k, bool baru, const std::string& kode_lama, double saldo_dimuat,
                            bool dikirim_lagi = false);

// The balance of account `kode` as stored now: `done` gets it, or none when it cannot be read.
void baca_saldo_kas(const EditorSender& kirim, const std::string& kode, std::function<void(std::optional<double>)> done);

// The same clearing on the opener's records, after the save succeeded.
void kosongkan_default_lain(std::vector<Kas>& list, const Kas& k);

// Accounts `kode` as stored now, each with its fingerprint: `done` gets those still there (none
// when the request failed). After a save cleared their flags, the list takes their rows and their
// fingerprints together: a fingerprint read alone would vouch for a row another workstation changed
// while the list still shows it as it was, and its next edit would write that change over.
void baca_kas(const EditorSender& kirim, const std::vector<std::string>& kode,
              std::function<void(std::vector<std::pair<Kas, std::string>>)> done);

// What a stored account's fingerprint is made of (global/sidik.h): its code, name and flags; not
// its balance, which every cash document moves.
const sidik::Rekam& rekam_kas();
