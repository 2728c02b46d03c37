// Brings the schema of an older shop database up to date at sign-in.
//
// The applied version labels live in table update_database. update_data() reads the labels the
// login found, sets the schema flags (login_values.h) and returns the script of the blocks still
// due. jalankan_update_data() runs such a script block by block: DDL commits by itself, so a
// block whose change is already there counts as applied and gets its label recorded, while a
// block that fails otherwise is not recorded and is tried again at the next sign-in. The sign-in
// runs it before it reads anything a block may add (the rights of `level`, global/hak_akses.h).
//
// A block is a line at the end of blok_update() in update_database.cc; a fresh database has what
// it adds already, so its label goes into the rows of update_database seeded at the end of
// db/schema.sql too.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "global/server.h"

// The script for the labels not in `versions` ("" when nothing is due), for the current
// connection mode. Sets the three schema flags from `versions`.
std::string update_data(const std::vector<std::string>& versions);

// One block of the script: its label, whether it runs in mode "p2p" too, and its statements.
struct BlokUpdate {
  const char* label;
  bool every_mode;  // false: not in mode "p2p"
  std::vector<std::string> statements;
};

// Every block, in the order they run.
const std::vector<BlokUpdate>& blok_update();

// The block `label` that gives the shops' databases right `kolom` (global/hak_akses.h): its column
// of `level`, off for every level but the administrator's (ADMIN), which holds every right. The
// administrator gets it only while the block is not recorded, so a second workstation running the
// block at the same sign-in does not give back a right taken away meanwhile.
BlokUpdate blok_hak(const char* label, const char* kolom);

// The blocks tests extend with one of their own for their run (tests/support/hak_uji.h). The
// program only reads blok_update().
std::vector<BlokUpdate>& blok_update_uji();

// Runs a script from update_data() through sendtoServer, one statement per execute request.
// `done` receives "OK", or the failure texts of the blocks that could not be applied (one per
// line) to show in the "Error" dialog, and the labels of the blocks now recorded (those applied
// and those found applied).
using UpdateSelesai = std::function<void(const Reply& reply, const std::vector<std::string>& tercatat)>;
void jalankan_update_data(const std::string& script, UpdateSelesai done);

// True for a failure text that says the change is already in the database.
bool sudah_ada(const std::string& failure);
