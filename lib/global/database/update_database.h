// Brings the schema of an older shop database up to date at sign-in.
//
// The applied version labels live in table update_database. update_data() reads the labels the
// login found, sets the schema flags (login_values.h) and returns the script of the blocks still
// due. jalankan_update_data() runs such a script block by block: DDL commits by itself, so a
// block whose change is already there counts as applied and gets its label recorded, while a
// block that fails otherwise is not recorded and is tried again at the next sign-in.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "global/server.h"

// The script for the labels not in `versions` ("" when nothing is due), for the current
// connection mode. Sets the three schema flags from `versions`.
std::string update_data(const std::vector<std::string>& versions);

// Runs a script from update_data() through sendtoServer, one statement per execute request.
// `done` receives "OK", or the failure texts of the blocks that could not be applied (one per
// line) to show in the "Error" dialog.
void jalankan_update_data(const std::string& script, ServerReply done);

// True for a failure text that says the change is already in the database.
bool sudah_ada(const std::string& failure);
