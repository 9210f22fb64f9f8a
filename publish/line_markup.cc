#include "publish/line_markup.h"

#include <cstdio>

#include "document/cp437.h"
#include "document/dictionary.h"
#include "document/line_decoder.h"

namespace {

// What byte b does where it stands in text, with the markup that writes it; null for an
// ordinary character.
struct ControlRole {
  const char* does;
  const char* instead;
};
const ControlRole* ControlRoleOf(uint8_t b) {
  static const ControlRole kStartA{"start highlight A", "write {A} for that"};
  static const ControlRole kStartB{"start highlight B", "write {B} for that"};
  static const ControlRole kStartC{"start highlight C", "write {C} for that"};
  static const ControlRole kEnd{"end a highlight", "write {/A}, {/B} or {/C} for that"};
  static const ControlRole kTab{"be a tab", "write a tab character for that"};
  static const ControlRole kFormFeed{"be a form feed", "write {ff} for that"};
  static const ControlRole kLineEnd{"end the stored line", "it cannot stand in text"};
  switch (b) {
    case 6:
      return &kStartA;
    case 16:
      return &kStartB;
    case 3:
      return &kStartC;
    case 4:
    case 5:
    case 17:
      return &kEnd;
    case 9:
      return &kTab;
    case 12:
      return &kFormFeed;
    case 13:
      return &kLineEnd;
    default:
      return nullptr;
  }
}

const ControlRole* RoleInText(uint8_t b, uint8_t page_break) {
  static const ControlRole kPage{"be this document's page break", "write {page} for that"};
  const ControlRole* role = ControlRoleOf(b);
  return role == nullptr && b == page_break ? &kPage : role;
}

bool ParseNumberToken(std::string_view digits, int* value) {
  if (digits.empty() || digits.size() > 3) return false;
  int v = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  *value = v;
  return true;
}

}  // namespace

std::string PageBreakClash(uint8_t b, bool compressed) {
  if (const ControlRole* role = ControlRoleOf(b))
    return std::string("would ") + role->does + " in text";
  if (compressed && IsDictionaryCode(b)) return "is a dictionary code in a compressed document";
  if (compressed && b == kLiteralMark) return "marks a literal line in a compressed document";
  return "";
}

std::string DescribeChar(char32_t c) {
  std::string s = "'";
  AppendUtf8(c, &s);
  char code[16];
  std::snprintf(code, sizeof code, "' (U+%04X)", static_cast<unsigned>(c));
  return s + code;
}

bool ParseMarkup(std::string_view text, uint8_t page_break, std::vector<Unit>* units,
                 LineError* error) {
  units->clear();
  int column = 0;
  for (size_t pos = 0; pos < text.size();) {
    ++column;
    if (text[pos] == '{') {
      if (text.substr(pos, 2) == "{{") {
        units->push_back({'{', UnitKind::kChar, column});
        pos += 2;
        ++column;
        continue;
      }
      const size_t close = text.find('}', pos);
      if (close == std::string_view::npos) {
        *error = {column, "'{' starts markup that has no '}'; write {{ for a brace"};
        return false;
      }
      const std::string_view token = text.substr(pos, close + 1 - pos);
      bool known = false;
      for (const MarkupToken& t : kMarkupTokens)
        if (token == t.name) {
          units->push_back({t.byte, UnitKind::kToken, column});
          known = true;
        }
      int value = 0;
      if (token == kPageToken) {
        units->push_back({page_break, UnitKind::kToken, column});
        known = true;
      } else if (token.starts_with("{#") &&
                 ParseNumberToken(token.substr(2, token.size() - 3), &value)) {
        if (value > 255 || value == 13) {
          *error = {column, "{#" + std::to_string(value) + "} is not a byte a line can store"};
          return false;
        }
        units->push_back({static_cast<uint8_t>(value), UnitKind::kByte, column});
        known = true;
      }
      if (!known) {
        *error = {column, "unknown markup " + std::string(token) + "; write {{ for a brace"};
        return false;
      }
      column += static_cast<int>(token.size()) - 1;
      pos = close + 1;
      continue;
    }
    char32_t c;
    if (!NextUtf8(text, &pos, &c)) {
      *error = {column, "malformed UTF-8"};
      return false;
    }
    if (c == U'\t') {
      units->push_back({9, UnitKind::kToken, column});
      continue;
    }
    const int b = UnicodeToCp437(c);
    if (b < 0) {
      *error = {column, DescribeChar(c) + " has no code page 437 byte"};
      return false;
    }
    if (const ControlRole* role = RoleInText(static_cast<uint8_t>(b), page_break)) {
      *error = {column, DescribeChar(c) + " is byte " + std::to_string(b) + ", which would " +
                            role->does + " here; " + role->instead};
      return false;
    }
    units->push_back({static_cast<uint8_t>(b), UnitKind::kChar, column});
  }
  return true;
}
