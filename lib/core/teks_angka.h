// Reading a number out of a text and comparing texts by their letters, with nothing below them:
// the relay's commands, the records' cell readers and the screens use them alike.
#pragma once

#include <optional>
#include <string>

namespace cells {

// A whole text (blanks around it allowed) read as a decimal number with a
// point, whatever the process locale says; none when it is no number.
std::optional<double> desimal(const std::string& s);

// ASCII upper case, for comparing stock sides ("toko" / "TOKO").
std::string upper(std::string s);

}  // namespace cells
