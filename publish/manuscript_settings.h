// The settings of a manuscript, one row each: read by the parser, written by --decode, let
// through by the Markdown front matter and listed by docbuild --help.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "document/doc_header.h"
#include "document/image_writer.h"

/// How a setting's value is written.
enum class SettingForm {
  kText,       // header text of at most `high` characters
  kTextLines,  // the same, one setting a line, given up to `count` times
  kNumber,     // a byte number from `low` to `high`, written in decimal
  kAttribute,  // a byte number, written in hexadecimal
  kOnOff,      // on, off or a byte number
  kCharacter,  // one character, or # and a byte number
  kBlocks,     // a number of text blocks from `low` to `high`, or auto
};

struct ManuscriptSetting {
  std::string_view name;
  SettingForm form;
  int low, high;                              // the values; for texts the length limit in `high`
  std::string_view about;                     // one line of documentation
  uint8_t ImageSpec::*byte = nullptr;         // a byte setting's place in the image
  uint8_t DocHeader::*header_byte = nullptr;  // and in the header it is decoded from
  // A text setting: its place in the image, its texts in a header, its name in messages.
  std::string ImageSpec::*text = nullptr;
  std::vector<std::string> ImageSpec::*texts = nullptr;  // kTextLines
  std::vector<std::string_view> (*header_texts)(const DocHeader&) = nullptr;
  std::string_view what = {};    // "the title", "a heading"
  std::string_view plural = {};  // "headings"
  int count = 1;                 // how many lines a kTextLines setting takes
};

/// Every setting, in the order a decoded source writes them.
std::span<const ManuscriptSetting> ManuscriptSettings();

/// The setting of that name, or null.
const ManuscriptSetting* FindSetting(std::string_view name);

/// Reads the value of a byte setting (kNumber, kAttribute, kOnOff) within its range.
bool ParseByteSetting(const ManuscriptSetting& s, std::string_view value, int* v);

/// Why a value of a byte or block setting is refused: "colour-scheme is a number ...".
std::string ByteSettingError(const ManuscriptSetting& s, std::string_view value);

/// Reads `blocks`: 1 to kMaxBlocks, or auto (kAutoBlocks).
bool ParseBlocks(std::string_view value, int* blocks);

/// A byte setting's value as a decoded source writes it; a value the setting refuses is
/// written as the default.
std::string ByteSettingValue(const ManuscriptSetting& s, uint8_t v);

/// The default value as a source would write it ("0x70", "on", "1"), or "" for a text.
std::string SettingDefault(const ManuscriptSetting& s);

/// The values a setting takes, in words: "0 to 18", "on or off", "text of at most 30 characters".
std::string SettingValues(const ManuscriptSetting& s);

/// The list of settings that docbuild --help prints, one line each.
std::string SettingsHelp();
