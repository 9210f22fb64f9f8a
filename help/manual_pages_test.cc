#include "help/manual_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace {

// Columns of a UTF-8 line: one per character, continuation bytes not counted.
std::size_t Columns(std::string_view line) {
  std::size_t columns = 0;
  for (const char ch : line) {
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++columns;
  }
  return columns;
}

// The pages as the programs carry them: rendered whole, the Windows paragraphs in them.
TEST(ManualPages, TheManualPagesAreBuiltIn) {
  for (const char* program : {"catview", "manview", "docview", "docbuild"}) {
    const std::string_view page = ManualPage(program);
    const std::string name = std::string(program) + " - ";
    EXPECT_NE(page.find(name), std::string_view::npos) << program;
    EXPECT_NE(page.find("SEE ALSO"), std::string_view::npos) << program;
    EXPECT_NE(page.find("On Windows"), std::string_view::npos) << program;
  }
  EXPECT_TRUE(ManualPage("less").empty());
}

// A console of 80 columns shows each line whole: filled at 79, ragged right, no hyphens
// added, the header line above one empty line and no footer below the last paragraph.
TEST(ManualPages, PlainLinesOf79ColumnsAtMost) {
  const std::string_view page = ManualPage("catview");
  EXPECT_EQ(page.substr(0, page.find('\n') + 2),
            "CATVIEW(1)                       User Commands                       CATVIEW(1)\n\n");
  EXPECT_NE(page.find("\n       catview carries the catalogue of the articles of Carriage Return "
                      "inside\n"),
            std::string_view::npos);
  EXPECT_EQ(page.find("December 2026"), std::string_view::npos);
  EXPECT_EQ(page.substr(page.size() - 2), ")\n");
  for (const char* program : {"catview", "manview", "docview", "docbuild"}) {
    std::string_view rest = ManualPage(program);
    while (!rest.empty()) {
      const std::string_view line = rest.substr(0, rest.find('\n'));
      EXPECT_LE(Columns(line), 79u) << program << ": " << line;
      EXPECT_EQ(line.find("\xE2\x80\x90"), std::string_view::npos) << program << ": " << line;
      EXPECT_EQ(line.find('\b'), std::string_view::npos) << program << ": " << line;
      EXPECT_EQ(line.find('\x1B'), std::string_view::npos) << program << ": " << line;
      rest.remove_prefix(std::min(rest.size(), line.size() + 1));
    }
  }
}

}  // namespace
