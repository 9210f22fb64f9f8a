/*
 * Stands in for a terminfo lookup with fixed data for the page's terminal. One function fills a
 * TerminalCaps with escape strings, flags and colour counts; another passes the key-name lookup to
 * KeySequences, which makes the key bindings out of it. ExpandCap is defined here too and formats
 * parameters through PlainCap, so a parameterised string set here must be one that PlainCap can
 * parse. The key table is constant, so no call depends on an earlier one.
 */
#include "platform/browser/xterm_caps.h"

#include <string.h>

#include <string_view>

namespace {

// One row of the key table. Where a sequence has a second number, that number is xterm's modifier
// code: 1, plus 1 for Shift, 2 for Alt and 4 for Ctrl. So \033[1;5D under kLFT5 is 1 + 4, Ctrl
// with Left, and the 7 of kLFT7 is 1 + 2 + 4, Ctrl and Alt together.
struct NamedString {
  // Upper and lower case are different names: kend is the plain key, kEND the shifted one.
  const char* name;
  // Not unique in the table: kDN and kind share their bytes, and so do kbeg and kp5. A search by
  // bytes can therefore meet more than one name.
  const char* bytes;
};

// xterm.js sends what xterm does; its key names as xterm's entry gives them.
constexpr NamedString kKeyStrings[] = {{"kDC", "\033[3;2~"},
                                       {"kEND", "\033[1;2F"},
                                       {"kHOM", "\033[1;2H"},
                                       {"kIC", "\033[2;2~"},
                                       {"kLFT", "\033[1;2D"},
                                       {"kNXT", "\033[6;2~"},
                                       {"kPRV", "\033[5;2~"},
                                       {"kRIT", "\033[1;2C"},
                                       {"ka1", "\033Ow"},
                                       {"ka3", "\033Oy"},
                                       {"kb2", "\033Ou"},
                                       {"kbeg", "\033OE"},
                                       {"kbs", "\177"},
                                       {"kc1", "\033Oq"},
                                       {"kc3", "\033Os"},
                                       {"kcbt", "\033[Z"},
                                       {"kcub1", "\033OD"},
                                       {"kcud1", "\033OB"},
                                       {"kcuf1", "\033OC"},
                                       {"kcuu1", "\033OA"},
                                       {"kdch1", "\033[3~"},
                                       {"kend", "\033OF"},
                                       {"kent", "\033OM"},
                                       {"kf1", "\033OP"},
                                       {"kf10", "\033[21~"},
                                       {"kf11", "\033[23~"},
                                       {"kf12", "\033[24~"},
                                       {"kf13", "\033[1;2P"},
                                       {"kf14", "\033[1;2Q"},
                                       {"kf15", "\033[1;2R"},
                                       {"kf16", "\033[1;2S"},
                                       {"kf17", "\033[15;2~"},
                                       {"kf18", "\033[17;2~"},
                                       {"kf19", "\033[18;2~"},
                                       {"kf2", "\033OQ"},
                                       {"kf20", "\033[19;2~"},
                                       {"kf21", "\033[20;2~"},
                                       {"kf22", "\033[21;2~"},
                                       {"kf23", "\033[23;2~"},
                                       {"kf24", "\033[24;2~"},
                                       {"kf25", "\033[1;5P"},
                                       {"kf26", "\033[1;5Q"},
                                       {"kf27", "\033[1;5R"},
                                       {"kf28", "\033[1;5S"},
                                       {"kf29", "\033[15;5~"},
                                       {"kf3", "\033OR"},
                                       {"kf30", "\033[17;5~"},
                                       {"kf31", "\033[18;5~"},
                                       {"kf32", "\033[19;5~"},
                                       {"kf33", "\033[20;5~"},
                                       {"kf34", "\033[21;5~"},
                                       {"kf35", "\033[23;5~"},
                                       {"kf36", "\033[24;5~"},
                                       {"kf37", "\033[1;6P"},
                                       {"kf38", "\033[1;6Q"},
                                       {"kf39", "\033[1;6R"},
                                       {"kf4", "\033OS"},
                                       {"kf40", "\033[1;6S"},
                                       {"kf41", "\033[15;6~"},
                                       {"kf42", "\033[17;6~"},
                                       {"kf43", "\033[18;6~"},
                                       {"kf44", "\033[19;6~"},
                                       {"kf45", "\033[20;6~"},
                                       {"kf46", "\033[21;6~"},
                                       {"kf47", "\033[23;6~"},
                                       {"kf48", "\033[24;6~"},
                                       {"kf49", "\033[1;3P"},
                                       {"kf5", "\033[15~"},
                                       {"kf50", "\033[1;3Q"},
                                       {"kf51", "\033[1;3R"},
                                       {"kf52", "\033[1;3S"},
                                       {"kf53", "\033[15;3~"},
                                       {"kf54", "\033[17;3~"},
                                       {"kf55", "\033[18;3~"},
                                       {"kf56", "\033[19;3~"},
                                       {"kf57", "\033[20;3~"},
                                       {"kf58", "\033[21;3~"},
                                       {"kf59", "\033[23;3~"},
                                       {"kf6", "\033[17~"},
                                       {"kf60", "\033[24;3~"},
                                       {"kf61", "\033[1;4P"},
                                       {"kf62", "\033[1;4Q"},
                                       {"kf63", "\033[1;4R"},
                                       {"kf7", "\033[18~"},
                                       {"kf8", "\033[19~"},
                                       {"kf9", "\033[20~"},
                                       {"khome", "\033OH"},
                                       {"kich1", "\033[2~"},
                                       {"kind", "\033[1;2B"},
                                       {"knp", "\033[6~"},
                                       {"kpp", "\033[5~"},
                                       {"kri", "\033[1;2A"},
                                       {"kDC3", "\033[3;3~"},
                                       {"kDC4", "\033[3;4~"},
                                       {"kDC5", "\033[3;5~"},
                                       {"kDC6", "\033[3;6~"},
                                       {"kDC7", "\033[3;7~"},
                                       {"kDN", "\033[1;2B"},
                                       {"kDN3", "\033[1;3B"},
                                       {"kDN4", "\033[1;4B"},
                                       {"kDN5", "\033[1;5B"},
                                       {"kDN6", "\033[1;6B"},
                                       {"kDN7", "\033[1;7B"},
                                       {"kEND3", "\033[1;3F"},
                                       {"kEND4", "\033[1;4F"},
                                       {"kEND5", "\033[1;5F"},
                                       {"kEND6", "\033[1;6F"},
                                       {"kEND7", "\033[1;7F"},
                                       {"kHOM3", "\033[1;3H"},
                                       {"kHOM4", "\033[1;4H"},
                                       {"kHOM5", "\033[1;5H"},
                                       {"kHOM6", "\033[1;6H"},
                                       {"kHOM7", "\033[1;7H"},
                                       {"kIC3", "\033[2;3~"},
                                       {"kIC4", "\033[2;4~"},
                                       {"kIC5", "\033[2;5~"},
                                       {"kIC6", "\033[2;6~"},
                                       {"kIC7", "\033[2;7~"},
                                       {"kLFT3", "\033[1;3D"},
                                       {"kLFT4", "\033[1;4D"},
                                       {"kLFT5", "\033[1;5D"},
                                       {"kLFT6", "\033[1;6D"},
                                       {"kLFT7", "\033[1;7D"},
                                       {"kNXT3", "\033[6;3~"},
                                       {"kNXT4", "\033[6;4~"},
                                       {"kNXT5", "\033[6;5~"},
                                       {"kNXT6", "\033[6;6~"},
                                       {"kNXT7", "\033[6;7~"},
                                       {"kPRV3", "\033[5;3~"},
                                       {"kPRV4", "\033[5;4~"},
                                       {"kPRV5", "\033[5;5~"},
                                       {"kPRV6", "\033[5;6~"},
                                       {"kPRV7", "\033[5;7~"},
                                       {"kRIT3", "\033[1;3C"},
                                       {"kRIT4", "\033[1;4C"},
                                       {"kRIT5", "\033[1;5C"},
                                       {"kRIT6", "\033[1;6C"},
                                       {"kRIT7", "\033[1;7C"},
                                       {"kUP", "\033[1;2A"},
                                       {"kUP3", "\033[1;3A"},
                                       {"kUP4", "\033[1;4A"},
                                       {"kUP5", "\033[1;5A"},
                                       {"kUP6", "\033[1;6A"},
                                       {"kUP7", "\033[1;7A"},
                                       {"ka2", "\033Ox"},
                                       {"kb1", "\033Ot"},
                                       {"kb3", "\033Ov"},
                                       {"kc2", "\033Or"},
                                       {"kp5", "\033OE"},
                                       {"kpADD", "\033Ok"},
                                       {"kpCMA", "\033Ol"},
                                       {"kpDIV", "\033Oo"},
                                       {"kpDOT", "\033On"},
                                       {"kpMUL", "\033Oj"},
                                       {"kpSUB", "\033Om"},
                                       {"kpZRO", "\033Op"}

};

// Searches the table from the top for an exact name, so the rows may stand in any order, and of
// two rows with one name the first would win. The name must not be null, since strcmp reads it.
// The result points to a string literal: it stays valid for the whole run and is not to be freed.
const char* KeyString(const char* name) {
  for (const NamedString& k : kKeyStrings) {
    // Compares the characters; == on the two pointers would compare addresses.
    if (strcmp(k.name, name) == 0) return k.bytes;
  }
  // Null means that the table lacks the name: kf64, for one, ends here, as the function keys stop
  // at kf63.
  return nullptr;
}

}  // namespace

// Strings without a percent sign can be sent as they stand. Those with %p1%d are terminfo formats
// and have to pass through ExpandCap first, or the terminal would get the format codes themselves.
// Capabilities that are not set here keep the defaults of TerminalCaps; sgr and rep stay empty
// that way.
TerminalCaps XtermJsCaps() {
  TerminalCaps c;
  // Homes the cursor first, because \033[2J erases the screen but leaves the cursor where it is.
  c.clear = "\033[H\033[2J";
  c.el = "\033[K";
  c.sgr0 = "\033[m";
  // Resets the two colours only; bold, underline, reverse and blink stay on until sgr0.
  c.op = "\033[39;49m";
  c.bold = "\033[1m";
  c.smul = "\033[4m";
  c.rev = "\033[7m";
  c.blink = "\033[5m";
  c.cr = "\r";
  c.home = "\033[H";
  c.cuu1 = "\033[A";
  // The same byte as ind below: a line feed moves down a row, but on the bottom row of the
  // scrolling region it scrolls the region up instead.
  c.cud1 = "\n";
  c.cub1 = "\b";
  c.cuf1 = "\033[C";
  c.il1 = "\033[L";
  c.dl1 = "\033[M";
  c.ind = "\n";
  // The mirror of ind: up one row, or a scroll down when the cursor is on the region's top row.
  c.ri = "\033M";
  c.civis = "\033[?25l";
  c.cnorm = "\033[?25h";
  c.bel = "\a";
  // Takes the row, then the column, both from 0. The terminal counts from 1, and %i adds that one
  // to both: row 24, column 79 becomes \033[25;80H.
  c.cup = "\033[%i%p1%d;%p2%dH";
  c.hpa = "\033[%i%p1%dG";
  c.vpa = "\033[%i%p1%dd";
  // The parameter here and in the next five is a count, not a position, so there is no %i: cuf
  // with 7 gives \033[7C.
  c.cuu = "\033[%p1%dA";
  c.cud = "\033[%p1%dB";
  c.cub = "\033[%p1%dD";
  c.cuf = "\033[%p1%dC";
  c.il = "\033[%p1%dL";
  c.dl = "\033[%p1%dM";
  // The first and last row of the scrolling region, both inclusive and from 0: 1 and 23 become
  // \033[2;24r.
  c.csr = "\033[%i%p1%d;%p2%dr";
  // The 256-colour form for every colour: xterm's shorter forms for the first 16 need
  // terminfo's conditionals.
  c.setaf = "\033[38;5;%p1%dm";
  // The same form with 48 for the background: colour 12 gives \033[48;5;12m.
  c.setab = "\033[48;5;%p1%dm";
  // Scrolls the region up by p1 rows, and rin scrolls it down; the cursor stays in place for both.
  c.indn = "\033[%p1%dS";
  c.rin = "\033[%p1%dT";
  // Erases p1 cells from the cursor on without moving it, so whoever goes on writing after them
  // has to move the cursor first.
  c.ech = "\033[%p1%dX";
  c.am = true;
  // With am, this says that a character in the last column leaves the cursor waiting there; the
  // wrap comes only with the next character.
  c.xenl = true;
  // Erased cells take the current background colour, so the colour must be set before el, ech or
  // clear is sent.
  c.bce = true;
  c.msgr = true;
  c.colors = 256;
  // 65536, which is 256 foregrounds times 256 backgrounds. BrowserPlatform::Start also passes this
  // number on in PresentTraits.
  c.pairs = 0x10000;
  return c;
}

// KeySequences gets the lookup as a function and asks it by name. The table holds only the \033OA
// form of cursor up, so the \033[A that the tests find as well is added by KeySequences.
std::vector<KeyBinding> XtermJsKeySequences() { return KeySequences(KeyString); }

// Only the first two parameters are used, which is enough because no string set above goes beyond
// %p2. The seven unnamed ones keep the signature and are ignored.
std::string ExpandCap(const std::string& cap, int p1, int p2, int, int, int, int, int, int, int) {
  if (cap.empty()) return {};
  PlainCap plain;
  // A string that Parse turns down is taken to have no parameters, and p1 and p2 are dropped: bold
  // comes back as \033[1m whatever they are.
  if (!plain.Parse(cap)) return WithoutPadding(cap);  // no parameters
  std::string out;
  // Formats what Parse has just stored in plain, so it must come after a Parse that succeeded.
  plain.Append(&out, {p1, p2});
  return out;
}
