// CharRun-length lines: runs of (attribute,) character and count, and their stored form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "publish/line_markup.h"

struct CharRun {
  uint8_t attr = 0;  // used only in a line with attributes
  uint8_t ch = ' ';
  uint8_t count = 0;
};

/// The stored line: its mark (27 with attributes, 0 without) and the run values, each escaped
/// as 0, 0, d where it cannot stand plainly.
std::string StoreRuns(const std::vector<CharRun>& runs, bool with_attrs);

/// Reads the runs of a stored run-length line back, the way the viewer reads them. False when
/// the line's last run is incomplete, so that reading it would run past the line end.
bool ReadStoredRuns(std::string_view stored, std::vector<CharRun>* runs, bool* with_attrs);

/// Parses the items of @runs or @attr-runs: CHAR*COUNT or ATTR:CHAR*COUNT, where CHAR is a
/// quoted character or a byte number and numbers are decimal or 0x hexadecimal.
bool ParseRunItems(std::string_view text, bool with_attrs, std::vector<CharRun>* runs,
                   LineError* error);

/// The runs of one picture row: maximal runs of equal characters, at most 255 long.
bool PictureRuns(std::string_view row, uint8_t attr, std::vector<CharRun>* runs, LineError* error);

/// The @runs / @attr-runs items that ParseRunItems reads back to `runs`.
std::string FormatRunItems(const std::vector<CharRun>& runs, bool with_attrs);

/// Parses a byte value: decimal, or hexadecimal after 0x.
bool ParseByteNumber(std::string_view text, int* value);
