/*
 * Checks two text helpers: the filter that keeps the ASCII letters and digits of typed text, and
 * the builder of mailto links.
 */
#include <gtest/gtest.h>

#include "global/shared_controls.h"

TEST(AlphaNumericTextFormatter, KeepsOnlyAsciiLettersAndDigits) {
  const std::pair<std::string, std::string> cases[] = {
      {"toko-01 baru", "toko01baru"},
      {"#$%^&*()-_ .", ""},
      {"Toko99", "Toko99"},
      {"kafé_ü9", "kaf9"},  // non-ASCII letters are dropped byte by byte, leaving valid text
      {"", ""},
  };
  for (const auto& [typed, kept] : cases)
    EXPECT_EQ(AlphaNumericTextFormatter::formatEditUpdate(typed), kept) << typed;
}

TEST(EmailLaunchUri, MailboxIsThePathAndCannotAddQueryFields) {
  EXPECT_EQ(emailLaunchUri("admin@toko.id"),
            "mailto:admin@toko.id?subject=Hallo&body=Body_of_the_email");
  // Unescaped, the '?' would start the query early with a cc field and the '#' would start a
  // fragment.
  EXPECT_EQ(emailLaunchUri("a b?cc=x@y#z"),
            "mailto:a%20b%3Fcc=x@y%23z?subject=Hallo&body=Body_of_the_email");
}
