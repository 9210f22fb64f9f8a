#include "platform/terminal/terminal_glyphs.h"

#include <string_view>

#include "document/cp437.h"

namespace {

// Without UTF-8, bytes B0..DB draw through the alternate set: 'a' checkerboard, 'x' vertical,
// 'q' horizontal, 'l' 'k' 'm' 'j' corners, 't' 'u' 'v' 'w' tees, 'n' cross, '0' block; double
// lines show as single ones.
// clang-format off
constexpr std::string_view kLineGraphics[] = {
    "aaaxuuukkuxkjjjk",  // B0..BF
    "mvwtqnttmlvwtqnv",  // C0..CF
    "vwwmmllnnjl0",      // D0..DB
};
// clang-format on
constexpr int kFirstLineGraphic = 0xB0;
constexpr int kLastLineGraphic = 0xDB;

// Plain ASCII stand-ins for the bytes outside 20..7E, sixteen to a row.
// clang-format off
constexpr std::string_view kStandIns[] = {
    " oov****#o#mfdd*",  // 00..0F: blank, faces, suits, bullets, gender signs, notes, sun
    "><|!PS-|^v><L-^v",  // 10..1F: pointers, arrows, pilcrow, section sign
    "CueaaaaceeeiiiAA",  // 80..8F
    "EaAooouuyOUcLYPf",  // 90..9F
    "aiounNao?--%%!<>",  // A0..AF
    "                ",  // B0..BF: line graphics
    "                ",  // C0..CF: line graphics
    "            _||-",  // D0..DF: line graphics, then the half blocks
    "aBGpSsutFOOd8fen",  // E0..EF: Greek and mathematical signs
    "=+><||/~o..vn2# ",  // F0..FF
};
// clang-format on

char StandIn(uint8_t b) {
  if (b == 0x7F) return '^';  // the house
  int row = b < 0x20 ? b / 16 : b / 16 - 6;
  return kStandIns[row][b % 16];
}

}  // namespace

OutputGlyph GlyphFor(uint8_t b, bool utf8) {
  if (utf8) return OutputGlyph{Cp437ToUnicode(b)};
  if (b >= 0x20 && b < 0x7F) return OutputGlyph{static_cast<char32_t>(b)};
  if (b >= kFirstLineGraphic && b <= kLastLineGraphic) {
    int i = b - kFirstLineGraphic;
    return OutputGlyph{static_cast<char32_t>(kLineGraphics[i / 16][i % 16]), true};
  }
  return OutputGlyph{static_cast<char32_t>(StandIn(b))};
}
