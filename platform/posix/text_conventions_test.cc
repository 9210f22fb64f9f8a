/*
 * Checks that the host's conventions follow the locale in the environment while the program's own
 * locale stays as it was.
 */
#include "platform/text_conventions.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace {

// Sets LC_ALL for one case and puts the old value back afterwards.
class ScopedLcAll {
 public:
  explicit ScopedLcAll(const char* value) {
    // Copied before setenv, which may invalidate the pointer.
    if (const char* old = getenv("LC_ALL")) old_ = old;
    setenv("LC_ALL", value, 1);
  }
  ~ScopedLcAll() {
    if (old_) {
      setenv("LC_ALL", old_->c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
  }

 private:
  // Empty when LC_ALL was not set, which differs from being set to "".
  std::optional<std::string> old_;
};

TEST(HostTextConventions, LfLinesAndUtf8OnlyInAUtf8Locale) {
  struct Case {
    const char* lc_all;
    bool utf8;
  };
  const Case cases[] = {{"C.UTF-8", true}, {"C", false}, {"POSIX", false}};
  // Kept as a copy, since later setlocale calls may overwrite the returned string.
  const std::string locale_before = setlocale(LC_CTYPE, nullptr);
  for (const Case& c : cases) {
    ScopedLcAll scoped(c.lc_all);
    const TextConventions conventions = HostTextConventions();
    EXPECT_EQ(conventions.line_end, "\n") << c.lc_all;
    EXPECT_EQ(conventions.utf8, c.utf8) << c.lc_all;
  }
  EXPECT_EQ(setlocale(LC_CTYPE, nullptr), locale_before) << "the program's locale stays";
}

}  // namespace
