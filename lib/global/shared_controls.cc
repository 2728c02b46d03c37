#include "global/shared_controls.h"

#include <glib.h>

std::string AlphaNumericTextFormatter::formatEditUpdate(const std::string& newText) {
  std::string kept;
  kept.reserve(newText.size());
  for (char c : newText)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) kept += c;
  return kept;
}

std::string emailLaunchUri(const std::string& mailbox) {
  // Characters a URI path may hold as they are; everything else ("?", "#", blanks, ...) is escaped
  // so the mailbox cannot add query fields of its own.
  gchar* path = g_uri_escape_string(mailbox.c_str(), "!$&'()*+,;=:@/", FALSE);
  std::string uri = std::string("mailto:") + path + "?subject=Hallo&body=Body_of_the_email";
  g_free(path);
  return uri;
}
