// The login flow's own part of the login values (global/login_values.h holds the values).
#pragma once

#include "global/login_values.h"

// Takes every right away (logout, and before a login loads its own).
void hapus_hak_akses();
