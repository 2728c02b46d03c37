// The rights of an access level, in one table: each is a column of table `level` ('True' or
// 'False' per level) and, where the program reads it, a flag of global/login_values.h that the
// sign-in sets from the signed-in user's level. The sign-in, the settings' access levels tab and
// its save, and the tests over db/schema.sql all read this table (see CONTRIBUTING "Rights").
//
// A right whose column came after the first release names the update block that adds the column
// to the shops' databases (global/database/update_database.cc). Until that block is recorded in
// the database the right is not there: the sign-in takes it as off and the access levels tab
// neither reads nor writes it, so a shop whose update could not run still signs in. GTK-free.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hak_akses {

struct Hak {
  const char* kolom;              // its column of `level`: "f_master_supplier"
  bool* nilai = nullptr;          // its flag, set at sign-in; nullptr: nothing reads it
  const char* versi = nullptr;    // the update block adding its column; nullptr: every shop has it
};

// Every right, in the order the sign-in and the access levels tab read them.
const std::vector<Hak>& semua();

// Whether the database signed in to has the right's column: its update block is among the
// labels recorded there (`versi_terpasang`, login_values.h).
bool ada(const Hak& h);

// The place of right `kolom` in semua(), or semua().size() for none.
std::size_t indeks(std::string_view kolom);

// A select list of every right in semua() order, "'False' as <column>" for one the database does
// not have: the rights of the row as MariaDB stores them.
std::string kolom_select();

// The table tests extend with a right of their own for their run, added as the guide adds one
// (tests/support/hak_uji.h). The program only reads semua().
std::vector<Hak>& tabel_uji();

}  // namespace hak_akses
