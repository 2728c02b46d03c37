// The sale receipt: plain text for a narrow receipt printer, sent raw to the print spooler.
#pragma once

#include <functional>
#include <string>

class TambahPenjualanChangeNotifier;

// The receipt of the sale held by `m` (UTF-8): company name and address, invoice, date and
// operator, one block per line, subtotal, discount, total and the receipt footer.
std::string teks_nota(const TambahPenjualanChangeNotifier& m);

// The receipt's bytes for the printer: one byte per character, characters beyond Latin-1
// printed as "?".
std::string ke_latin1(const std::string& utf8);

// Sends `text` as a raw job "Invoice" to the printer `pilihan_printer` without blocking the
// main loop. `done` (optional) runs later on the main loop with "" once the spooler took the
// job, or with the reason it did not. No printer chosen: nothing is sent and `done` says so.
void doPrint(const std::string& text, std::function<void(const std::string& error)> done = nullptr);
