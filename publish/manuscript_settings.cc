/*
 * Holds one table of manuscript settings and the functions that read, write and describe their
 * values from it. Each row carries a form, a range and pointers to members of ImageSpec and
 * DocHeader, so the functions switch on the form and need no code for a single setting. Defaults
 * are read from a default-built ImageSpec, which keeps the help text and the decoded values in
 * step with it. Block counts have their own parser because they also accept auto and have no byte
 * member.
 */
#include "publish/manuscript_settings.h"

#include <algorithm>
#include <cstdio>

#include "document/header_ranges.h"
#include "publish/run_coder.h"

namespace {

// Wraps the single title in a list so that it fits the header_texts signature shared with the
// settings of several lines.
std::vector<std::string_view> TitleOf(const DocHeader& h) { return {h.Title.view()}; }

std::vector<std::string_view> HeadingsOf(const DocHeader& h) {
  std::vector<std::string_view> texts;
  // Entries count from 1. The count comes from the header, so the second test stops at
  // kMaxHeadings when that byte claims more.
  for (int k = 1; k <= h.HeadingCount && k <= kMaxHeadings; ++k)
    texts.push_back(h.Heading(k).view());
  return texts;
}

std::vector<std::string_view> InfoLinesOf(const DocHeader& h) {
  std::vector<std::string_view> texts;
  for (int k = 1; k <= h.InfoLineCount && k <= kMaxInfoLines; ++k)
    texts.push_back(h.InfoLine(k).view());
  return texts;
}

// Builds a row that accepts the full byte range, as each value from 0 to 255 is a valid attribute
// here.
ManuscriptSetting Attribute(std::string_view name, uint8_t ImageSpec::*byte,
                            uint8_t DocHeader::*header_byte, std::string_view about) {
  return {name, SettingForm::kAttribute, 0, 255, about, byte, header_byte};
}

// Row order matters: it is the order of the help text and of a decoded source, and the test
// compares the guide's table with it row by row. Text rows leave byte null, and so does the last
// row, blocks; SettingDefault relies on this. The rows without designators depend on the field
// order of ManuscriptSetting.
const ManuscriptSetting kSettings[] = {
    {.name = "title",
     .form = SettingForm::kText,
     .low = 0,
     .high = PString<30>::kCapacity,
     .about = "the left end of the top bar",
     .text = &ImageSpec::Title,
     .header_texts = TitleOf,
     .what = "the title"},
    {.name = "heading",
     .form = SettingForm::kTextLines,
     .low = 0,
     .high = PString<40>::kCapacity,
     .about = "a heading of the section menu",
     .texts = &ImageSpec::Headings,
     .header_texts = HeadingsOf,
     .what = "a heading",
     .plural = "headings",
     .count = kMaxHeadings},
    {"colour-scheme", SettingForm::kNumber, kColourSchemes.low, kColourSchemes.high,
     "the colour scheme the program starts with", &ImageSpec::ColourScheme,
     &DocHeader::ColourScheme},
    Attribute("DocBarAttr", &ImageSpec::DocBarAttr, &DocHeader::DocBarAttr,
              "the top and bottom bars in colour scheme 1"),
    Attribute("DocNormalAttr", &ImageSpec::DocNormalAttr, &DocHeader::DocNormalAttr,
              "ordinary text in colour scheme 1"),
    Attribute("DocCode6Attr", &ImageSpec::DocCode6Attr, &DocHeader::DocCode6Attr,
              "highlight A in colour scheme 1"),
    Attribute("DocCode16Attr", &ImageSpec::DocCode16Attr, &DocHeader::DocCode16Attr,
              "highlight B in colour scheme 1"),
    Attribute("DocCode3Attr", &ImageSpec::DocCode3Attr, &DocHeader::DocCode3Attr,
              "highlight C in colour scheme 1"),
    Attribute("DocMenuAttr", &ImageSpec::DocMenuAttr, &DocHeader::DocMenuAttr,
              "the section menu in the menu styles ending in 1"),
    Attribute("DocMenuBarAttr", &ImageSpec::DocMenuBarAttr, &DocHeader::DocMenuBarAttr,
              "the menu's selection bar in those styles"),
    {"menu-style", SettingForm::kNumber, kMenuStyles.low, kMenuStyles.high,
     "the colours and shading of the section menu", &ImageSpec::MenuStyle, &DocHeader::MenuStyle},
    {.name = "info",
     .form = SettingForm::kTextLines,
     .low = 0,
     .high = PString<58>::kCapacity,
     .about = "a line of the info window (I)",
     .texts = &ImageSpec::InfoLines,
     .header_texts = InfoLinesOf,
     .what = "an info line",
     .plural = "info lines",
     .count = kMaxInfoLines},
    {"output-permission", SettingForm::kNumber, kOutputPermissions.low, kOutputPermissions.high,
     "0 nothing, 1 printing, 2 and 3 printing and sending to a file", &ImageSpec::OutputPermission,
     &DocHeader::OutputPermission},
    {"page-break", SettingForm::kCharacter, 0, 255, "the character that starts a printed page",
     &ImageSpec::PageBreakChar, &DocHeader::PageBreakChar},
    {"left-margin", SettingForm::kNumber, 0, 255,
     "blank columns before every line but pictures and runs", &ImageSpec::LeftMargin,
     &DocHeader::LeftMargin},
    {"compressed", SettingForm::kOnOff, 0, 255, "whether lines are stored with dictionary codes",
     &ImageSpec::Compressed, &DocHeader::Compressed},
    {"backdrop", SettingForm::kOnOff, 0, 255, "whether the backdrop is shown",
     &ImageSpec::BackdropOn, &DocHeader::BackdropOn},
    {"blocks", SettingForm::kBlocks, 1, kMaxBlocks,
     "text blocks of 64,512 bytes; auto takes as few as the text needs"},
};

const ImageSpec kDefaults{};

std::string Hex(uint8_t v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", v);
  return buf;
}

}  // namespace

std::span<const ManuscriptSetting> ManuscriptSettings() { return kSettings; }

// Names are compared exactly, including case. The pointer leads into the static table, so it stays
// valid for the whole run.
const ManuscriptSetting* FindSetting(std::string_view name) {
  for (const ManuscriptSetting& s : kSettings)
    if (s.name == name) return &s;
  return nullptr;
}

// Writes *v only on success, so a caller's earlier value survives a refused one.
bool ParseByteSetting(const ManuscriptSetting& s, std::string_view value, int* v) {
  int parsed = 0;
  // The words on and off count only for kOnOff. For left-margin, "on" goes to the number parser
  // and is refused, while compressed still takes plain numbers such as 0.
  if (s.form == SettingForm::kOnOff && (value == "on" || value == "off")) {
    parsed = value == "on";
  } else if (!ParseByteNumber(value, &parsed) || parsed < s.low || parsed > s.high) {
    return false;
  }
  *v = parsed;
  return true;
}

std::string ByteSettingError(const ManuscriptSetting& s, std::string_view value) {
  const std::string name(s.name);
  switch (s.form) {
    case SettingForm::kOnOff:
      return name + " is on, off or a number from 0 to 255";
    case SettingForm::kAttribute:
      return name + " is a number from 0 to 255 (or 0x00 to 0xFF)";
    case SettingForm::kBlocks:
      return name + " is a number from 1 to " + std::to_string(s.high) + ", or auto, not " +
             std::string(value);
    default:
      // A row that spans the whole byte gets the hint about hexadecimal. A narrower one names its
      // limits and the refused value: 51 for menu-style gives "menu-style is a number from 1 to
      // 50, not 51".
      if (s.low == 0 && s.high == 255) return name + " is a number from 0 to 255 (or 0x00 to 0xFF)";
      return name + " is a number from " + std::to_string(s.low) + " to " + std::to_string(s.high) +
             ", not " + std::string(value);
  }
}

bool ParseBlocks(std::string_view value, int* blocks) {
  if (value == "auto") return *blocks = kAutoBlocks, true;
  // Exactly one digit is accepted, so "02" is refused. Comparing with '0' + kMaxBlocks works only
  // while kMaxBlocks is at most 9.
  if (value.size() != 1 || value[0] < '1' || value[0] > '0' + kMaxBlocks) return false;
  *blocks = value[0] - '0';
  return true;
}

std::string ByteSettingValue(const ManuscriptSetting& s, uint8_t v) {
  switch (s.form) {
    case SettingForm::kAttribute:
      return Hex(v);
    case SettingForm::kOnOff:
      // Only 0 and 1 have words. Another byte, say 7, is written as its number, so decoding does
      // not flatten it to on.
      return v == 0 ? "off" : v == 1 ? "on" : std::to_string(v);
    case SettingForm::kCharacter:
      // Bytes 33 to 126 are written as themselves. A space would be invisible in the source, so 32
      // becomes #32, and a form feed becomes #12.
      return v > 32 && v < 127 ? std::string(1, static_cast<char>(v)) : "#" + std::to_string(v);
    default:
      // Needs a row with a byte member, since the default is read through it when v is out of
      // range: 77 for menu-style yields 1.
      return std::to_string(s.low <= v && v <= s.high ? v : kDefaults.*s.byte);
  }
}

std::string SettingDefault(const ManuscriptSetting& s) {
  // Must come before the null test below, because blocks has a default but no byte member and
  // would otherwise yield an empty string.
  if (s.form == SettingForm::kBlocks) return std::to_string(kDefaults.blocks);
  if (s.byte == nullptr) return "";
  return ByteSettingValue(s, kDefaults.*s.byte);
}

std::string SettingValues(const ManuscriptSetting& s) {
  const std::string range = std::to_string(s.low) + " to " + std::to_string(s.high);
  const std::string text = "text of at most " + std::to_string(s.high) + " characters";
  switch (s.form) {
    case SettingForm::kText:
      return text;
    case SettingForm::kTextLines:
      return text + ", 0 to " + std::to_string(s.count) + " of them";
    case SettingForm::kNumber:
      return range;
    case SettingForm::kAttribute:
      return "attribute 0x00 to 0xFF";
    case SettingForm::kOnOff:
      return "on, off or a number (0 is off)";
    case SettingForm::kCharacter:
      return "one character, or # and a byte number";
    case SettingForm::kBlocks:
      return range + " or auto";
  }
  // Reached only if form holds no listed enumerator. Leaving out a default case lets compilers
  // warn when a new form is not handled.
  return "";
}

std::string SettingsHelp() {
  std::string out = "The settings of a manuscript, one 'name: value' a line before the line ---:\n";
  for (const ManuscriptSetting& s : kSettings) {
    std::string line = "  " + std::string(s.name);
    // Pads the name so that descriptions start at column 21, counted from 0. A line already 21 or
    // more characters long still gets one space after the name.
    line.resize(std::max<size_t>(line.size() + 1, 21), ' ');
    line += std::string(s.about) + "\n" + std::string(21, ' ') + SettingValues(s);
    const std::string fallback = SettingDefault(s);
    // Text settings return an empty default, so their entry ends after the permitted values.
    if (!fallback.empty()) line += "; default " + fallback;
    out += line + "\n";
  }
  return out;
}
