// The GTK-free halves of the small shared controls (global/shared_controls_view.h).
#pragma once

#include <string>

// Input filter for fields that take only ASCII letters and digits (the free shop sub-domain name).
struct AlphaNumericTextFormatter {
  // The text the field keeps after an edit produced `newText`.
  static std::string formatEditUpdate(const std::string& newText);
};

// The mail link launchEmail opens: scheme mailto, the mailbox as its path (escaped as a path) and
// the query subject=Hallo&body=Body_of_the_email.
std::string emailLaunchUri(const std::string& mailbox);
