// The format of the codes that identify records and documents (item, customer and supplier
// codes, branch codes, document numbers): they travel as arguments of the gateway commands
// (perintah_gateway.h), so the characters those commands and the statement splitter give a
// meaning to never stand in them.
#pragma once

#include <string>
#include <string_view>

// Why `kode` cannot be a code ("" when it can): empty, longer than 50 characters, or holding ";",
// "#", a quote, a backslash or a control character. `caption` names the code in the message.
std::string alasan_kode_tidak_sah(std::string_view kode, std::string_view caption);
// The same for a code that may be empty.
std::string alasan_kode_boleh_kosong(std::string_view kode, std::string_view caption);
