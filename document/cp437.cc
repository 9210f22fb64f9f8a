#include "document/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Byte b shows kCp437[b].
// clang-format off
constexpr std::array<char32_t, 256> kCp437 = {
    // 00..0F: blank, then the glyphs of the low bytes
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    // 10..1F
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    // 20..7F: ASCII, and the house glyph at 7F
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    // 80..AF: accented letters, currency and punctuation
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    // B0..DF: shading, box drawing and blocks
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    // E0..FF: Greek and mathematical signs; FF is a blank
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U' ',
};
// clang-format on

using Pair = std::pair<char32_t, uint8_t>;

// Code points of bytes 1..254 sorted for the reverse lookup; 0 and 255 are left out because
// they repeat the blank of byte 32.
constexpr std::array<Pair, 254> MakeReverse() {
  // Byte b goes to slot b - 1, so bytes 1..254 fill slots 0..253 exactly.
  std::array<Pair, 254> r{};
  for (int b = 1; b <= 254; ++b) r[b - 1] = {kCp437[b], static_cast<uint8_t>(b)};
  // Pairs compare by code point first, which is the order the binary search in UnicodeToCp437
  // depends on.
  std::sort(r.begin(), r.end());
  return r;
}
constexpr std::array<Pair, 254> kReverse = MakeReverse();

// After sorting, equal code points are neighbours, so comparing each entry with the one before it
// finds every duplicate. With a duplicate, the reverse lookup could reach only the lower of the
// two bytes.
constexpr bool AllDistinct() {
  for (size_t i = 1; i < kReverse.size(); ++i)
    if (kReverse[i].first == kReverse[i - 1].first) return false;
  return true;
}
static_assert(AllDistinct(), "bytes 1..254 show distinct characters");

}  // namespace

// No range check is needed: a uint8_t cannot exceed the last index, 255.
char32_t Cp437ToUnicode(uint8_t b) { return kCp437[b]; }

int UnicodeToCp437(char32_t c) {
  // U+00A0 is not in the table, where byte 255 shows a plain blank, so this line is the only way
  // to get 255.
  if (c == U'\u00A0') return 255;
  if (c < 0x20 || c == 0x7F) return -1;  // control characters: the set shows glyphs there
  // The 0 sorts before every stored byte, as those start at 1, so the search lands on the match
  // itself and not behind it. U'A' searches for {0x41, 0} and finds {0x41, 65}.
  auto it = std::lower_bound(kReverse.begin(), kReverse.end(), Pair{c, 0});
  // A code point above all entries gives end(), which must be ruled out before it->first is read.
  // A missing one in between lands on the next larger entry: U+20AC stops at U+2190, differs, and
  // gives -1.
  return it != kReverse.end() && it->first == c ? it->second : -1;
}

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  // A lower bound only: every table entry lies below U+10000, so a byte grows to one, two or three
  // UTF-8 bytes.
  out.reserve(bytes.size());
  for (char b : bytes) AppendUtf8(Cp437ToUnicode(static_cast<uint8_t>(b)), &out);
  return out;
}
