// The cost-type editor's notifier and its save statement.
#pragma once

#include <string>

#include "global/floating_editor.h"
#include "global/sidik.h"
#include "models/biaya.h"

// Only the panel position; its isloading stays false.
class TambahBiayaChangeNotifier : public EditorChangeNotifier {};

// The insert of a new cost type, or the update of the row whose code is `kode_lama`.
std::string sql_simpan_biaya(const Biaya& b, bool baru, const std::string& kode_lama);

// This month's spending as a whole percentage of the budget (0 without a budget).
int persen_bulan_ini(const Biaya& b);

// What a stored cost type's fingerprint is made of (global/sidik.h): the columns its edit writes.
const sidik::Rekam& rekam_biaya();
