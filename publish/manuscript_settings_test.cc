/*
 * Checks the settings table from two sides. One test parses the table in the writer's guide and
 * compares it with ManuscriptSettings() row by row, so a changed name, range, default or order
 * must be made in both places. The other feeds values at and beyond the range limits to
 * ParseByteSetting and checks what ByteSettingValue writes for bytes out of range.
 */
#include "publish/manuscript_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Backquotes go first, wherever they stand, then the spaces at both ends; spaces inside the cell
// stay, as the tests search for whole phrases.
std::string Unquoted(std::string cell) {
  std::erase(cell, '`');
  while (!cell.empty() && cell.front() == ' ') cell.erase(0, 1);
  while (!cell.empty() && cell.back() == ' ') cell.pop_back();
  return cell;
}

struct FormatRow {
  std::string name, value, fallback;
};

// The rows of the table under "| Setting | Value | Default |" in the writer's guide.
std::vector<FormatRow> GuideRows() {
  // FORMAT_GUIDE has to be defined by the build as the guide's path. A file that cannot be opened
  // yields no rows, and the row count assertion then fails.
  std::ifstream in(FORMAT_GUIDE);
  std::vector<FormatRow> rows;
  bool in_table = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("| Setting | Value | Default |")) {
      in_table = true;
      continue;
    }
    if (!in_table || line.starts_with("|---")) continue;
    // The first line without a leading bar ends the table, so later tables in the guide are not
    // read.
    if (!line.starts_with('|')) break;
    std::vector<std::string> cells;
    // The leading bar is cut off, or the first cell would be empty and shift the others. The
    // closing bar adds no cell: "| a | b | c |" gives three.
    std::stringstream cut(line.substr(1));
    for (std::string cell; std::getline(cut, cell, '|');) cells.push_back(Unquoted(cell));
    if (cells.size() >= 3) rows.push_back({cells[0], cells[1], cells[2]});
  }
  return rows;
}

TEST(ManuscriptSettings, TheWritersGuideNamesEverySettingWithItsRangeAndDefault) {
  const std::vector<FormatRow> rows = GuideRows();
  const auto settings = ManuscriptSettings();
  // This has to stop the test on a mismatch, since the loop indexes settings by guide row.
  ASSERT_EQ(rows.size(), settings.size()) << "the guide's table has a row per setting";
  for (size_t i = 0; i < rows.size(); ++i) {
    const ManuscriptSetting& s = settings[i];
    const FormatRow& row = rows[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.name, s.name);
    const std::string range = std::to_string(s.low) + " to " + std::to_string(s.high);
    switch (s.form) {
      case SettingForm::kText:
        EXPECT_NE(row.value.find("at most " + std::to_string(s.high) + " characters"),
                  std::string::npos);
        break;
      case SettingForm::kTextLines:
        EXPECT_NE(row.value.find("at most " + std::to_string(s.high) + " characters; 0 to " +
                                 std::to_string(s.count) + " of them"),
                  std::string::npos);
        break;
      case SettingForm::kAttribute:
        EXPECT_TRUE(row.value.starts_with("attribute"));
        break;
      case SettingForm::kOnOff:
        EXPECT_TRUE(row.value.starts_with("on, off"));
        break;
      // The wording for a character is left unchecked; its default is still compared below.
      case SettingForm::kCharacter:
        break;
      case SettingForm::kNumber:
      case SettingForm::kBlocks:
        EXPECT_TRUE(row.value.starts_with(range)) << row.value;
        break;
    }
    if (s.form != SettingForm::kText && s.form != SettingForm::kTextLines) {
      EXPECT_EQ(row.fallback, SettingDefault(s));
    }
  }
}

TEST(ManuscriptSettings, ByteValuesAreReadWithinTheirRange) {
  const struct {
    const char* setting;
    const char* value;
    bool ok;
    int v;
  } cases[] = {
      {"menu-style", "1", true, 1},      {"menu-style", "50", true, 50},
      {"menu-style", "0", false, 0},     {"menu-style", "51", false, 0},
      {"DocBarAttr", "0xFF", true, 255}, {"compressed", "on", true, 1},
      {"compressed", "off", true, 0},    {"compressed", "0", true, 0},
      {"compressed", "yes", false, 0},   {"left-margin", "on", false, 0},
  };
  for (const auto& c : cases) {
    const ManuscriptSetting* s = FindSetting(c.setting);
    ASSERT_NE(s, nullptr) << c.setting;
    // A marker that no case expects, so an accepted value that was not stored shows up.
    int v = -1;
    EXPECT_EQ(ParseByteSetting(*s, c.value, &v), c.ok) << c.setting << ": " << c.value;
    if (c.ok) {
      EXPECT_EQ(v, c.v) << c.setting << ": " << c.value;
    }
  }
  // A value outside the range is written back as the default, which a patch then corrects.
  EXPECT_EQ(ByteSettingValue(*FindSetting("menu-style"), 77), "1");
  EXPECT_EQ(ByteSettingValue(*FindSetting("output-permission"), 9), "3");
}

}  // namespace
