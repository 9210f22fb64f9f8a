/*
 * Sets the screen's attribute roles from a table of numbered schemes, from the document header or
 * from fixed values, depending on whether the display has colour. At start-up ApplyColourArgument
 * has to run before SetFixedRoles, which compares its block colour with the NormalAttr already
 * chosen. A scheme named by an argument changes the roles but not the header's scheme number, so
 * the message colour and later cycling still follow the header.
 */
#include "screen/colour_schemes.h"

#include <charconv>
#include <string_view>

#include "screen/console.h"
#include "screen/display_setup.h"

namespace {

// Each value holds the foreground in its low four bits and the background in the high four: 1Fh is
// 15 on 1.
struct SchemeRow {
  uint8_t normal, code6, code16, code3, bar;
};

constexpr uint8_t kDocScheme = 1;  // its row is the header's DocNormalAttr .. DocBarAttr

// Indexed by scheme number, so the order of the rows matters. Row 1 is a placeholder that keeps
// the later rows in position; SetScheme returns before reading it.
constexpr SchemeRow kSchemes[kLastScheme + 1] = {
    // NormalAttr, Code6Attr, Code16Attr, Code3Attr, BarAttr
    {0x07, 0x0E, 0x0A, 0x0F, 0x70},  // 0
    {0x00, 0x00, 0x00, 0x00, 0x00},  // 1: the document header's colours
    {0x07, 0x0C, 0x0E, 0x0A, 0x40},  // 2
    {0x07, 0x0E, 0x0F, 0x03, 0x80},  // 3
    {0x07, 0x0F, 0x0E, 0x03, 0x1E},  // 4
    {0x0F, 0x0E, 0x0B, 0x0A, 0x4F},  // 5
    {0x02, 0x03, 0x0E, 0x0F, 0x80},  // 6
    {0x0E, 0x0F, 0x0A, 0x0B, 0x1F},  // 7
    {0x03, 0x0F, 0x0E, 0x04, 0x90},  // 8
    {0x03, 0x0F, 0x02, 0x04, 0x30},  // 9
    {0x1F, 0x1E, 0x1A, 0x1C, 0x90},  // 10
    {0x1F, 0x1E, 0x1A, 0x13, 0x70},  // 11
    {0x1F, 0x1E, 0x1A, 0x1B, 0x30},  // 12
    {0x1E, 0x1F, 0x1B, 0x17, 0x70},  // 13
    {0x1A, 0x1F, 0x1E, 0x1B, 0x90},  // 14
    {0x9F, 0x9E, 0x9A, 0x9B, 0x70},  // 15
    {0x5E, 0x5F, 0x5A, 0x5B, 0x40},  // 16
    {0x8F, 0x8E, 0x8A, 0x8B, 0x70},  // 17
    {0xF0, 0xF1, 0xF4, 0xF2, 0x70},  // 18
};

constexpr uint8_t kMonoScheme0Code = 0x0E;  // scheme 0's Code16Attr and Code3Attr without colour
constexpr size_t kArgumentDigits = 6;

// The whole of text as a decimal number with an optional sign.
bool ReadWholeNumber(std::string_view text, int* number) {
  // std::from_chars accepts a minus sign but not a plus, so the plus is taken off first.
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *number);
  // Parsing stops at the first character that is no digit; comparing end with the end of the text
  // rejects "5x".
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

void SetScheme(Screen& screen, const DocHeader& header, uint8_t n) {
  if (n > kLastScheme) n = kLastScheme;
  ColourRoles& r = screen.roles;
  if (n == kDocScheme) {
    r.NormalAttr = header.DocNormalAttr;
    r.Code6Attr = header.DocCode6Attr;
    r.Code16Attr = header.DocCode16Attr;
    r.Code3Attr = header.DocCode3Attr;
    r.BarAttr = header.DocBarAttr;
    return;
  }
  const SchemeRow& row = kSchemes[n];
  r.NormalAttr = row.normal;
  r.Code6Attr = row.code6;
  r.Code16Attr = row.code16;
  r.Code3Attr = row.code3;
  r.BarAttr = row.bar;
  // Applies to scheme 0 alone; the other schemes keep their table values on a display without
  // colour.
  if (n == 0 && !IsColourDisplay(screen)) r.Code16Attr = r.Code3Attr = kMonoScheme0Code;
}

bool ApplyColourArgument(Screen& screen, const DocHeader& header,
                         const std::vector<std::string>& args, std::string* message) {
  // Set before the argument is looked at, so it stands when there is no argument or more than one.
  SetScheme(screen, header, IsColourDisplay(screen) ? header.ColourScheme : 0);
  if (args.size() != 1) return false;
  int number = 0;
  // The limit counts characters, sign included: "0000007" is cut to "000000" and selects scheme 0.
  const std::string_view first = std::string_view(args[0]).substr(0, kArgumentDigits);
  // The range is tested on the int, before the cast: 256 as a uint8_t would turn into scheme 0.
  if (ReadWholeNumber(first, &number) && number >= 0 && number <= kLastScheme) {
    SetScheme(screen, header, static_cast<uint8_t>(number));
    return false;
  }
  const std::string line = "Valid colours 0.." + std::to_string(kLastScheme);
  ConsoleWriteLine(screen, "");
  ConsoleWriteLine(screen, line);
  if (message != nullptr) *message = line;
  return true;
}

void SetFixedRoles(Screen& screen, const DocHeader& header) {
  ColourRoles& r = screen.roles;
  if (IsColourDisplay(screen)) {
    r.FoundAttr = 0x30;  // black on cyan
    SetMessageAttr(screen, header);
  } else {
    r.FoundAttr = 0x70;    // black on light grey
    r.MessageAttr = 0x0F;  // white on black
  }
  r.BlockAttr = 0x70;  // black on light grey
  // With a NormalAttr of 74h both backgrounds are 7 and a marked block would not stand out, so it
  // becomes 07h. CycleScheme does not repeat this choice.
  if (BackgroundOf(r.BlockAttr) == BackgroundOf(r.NormalAttr)) r.BlockAttr = 0x07;
}

void SetMessageAttr(Screen& screen, const DocHeader& header) {
  const bool plain = header.ColourScheme == 4 || header.ColourScheme == 7;
  screen.roles.MessageAttr = plain ? 0x0F : 0x1F;  // white on black, or white on blue
}

void CycleScheme(Screen& screen, DocHeader& header, const std::function<void()>& redraw) {
  if (!IsColourDisplay(screen)) return;
  // 17 becomes 18, and 18 or more becomes 0.
  header.ColourScheme = header.ColourScheme >= kLastScheme ? 0 : header.ColourScheme + 1;
  SetScheme(screen, header, header.ColourScheme);
  SetMessageAttr(screen, header);
  // Comes last, so that the redraw finds the new roles in place; an empty function is skipped.
  if (redraw) redraw();
}

ColourPair InfoColours(Screen& screen) {
  return IsColourDisplay(screen) ? ColourPair{15, 1} : ColourPair{7, 0};
}
