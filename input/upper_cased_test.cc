#include "input/upper_cased.h"

#include <gtest/gtest.h>

namespace {

TEST(UpperCased, OnlyLowerCaseLettersChange) {
  struct Case {
    std::string_view text;
    std::string_view upper;
  };
  const Case cases[] = {
      {"", ""},
      {"find me", "FIND ME"},
      {"Az09 `{@[", "AZ09 `{@["},          // the neighbours of both letter ranges stay
      {"\x81z\xE9\x9A", "\x81Z\xE9\x9A"},  // code page 437 letters stay as they are
  };
  for (const Case& c : cases) EXPECT_EQ(UpperCased(c.text), c.upper) << c.text;
}

}  // namespace
