/*
 * Compares whole message texts for three codes that the table has and for 1117, which it lacks and
 * which must give the number without a trailing colon.
 */
#include "document/windows_errors.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowsErrors, TheNumberWithWordsWhereTheyAreKnown) {
  const struct {
    uint32_t code;
    const char* text;
  } cases[] = {
      {2, "Windows error 2: the file does not exist"},
      {5, "Windows error 5: access is denied"},
      {206,
       "Windows error 206: the name is too long: a path over 260 characters needs long paths "
       "turned on in Windows (the LongPathsEnabled setting, Windows 10 and later)"},
      {1117, "Windows error 1117"},
  };
  for (const auto& c : cases) EXPECT_EQ(WindowsErrorText(c.code), c.text);
}

}  // namespace
