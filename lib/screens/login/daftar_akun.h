// Creating an online account at the maker's sign-up endpoint (a form post).
#pragma once

#include <functional>
#include <string>

// Posts username, password, telp and seller_by. `done` gets the reply body ("OK" when the
// account exists now, otherwise a text for the user) with failed = false, or the failure's
// text of the request itself with failed = true.
void daftar_akun(const std::string& username, const std::string& password, const std::string& telp,
                 std::function<void(const std::string& text, bool failed)> done);
