/*
 * Loads a terminal's terminfo entry into TerminalCaps and expands its parameterised strings
 * through curses. SetUpTerminfo has to succeed before the loading, because the tiget functions
 * read the current terminal that it selects. Strings without parameters lose their padding marks
 * as they are loaded, the others later.
 */
#include "platform/terminal/terminal_caps.h"

#include <curses.h>
#include <term.h>

#include <algorithm>

namespace {

const char* RawString(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr returns null for an absent capability and -1 for a name that is not a string
  // capability; callers see null for both.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return nullptr;
  return value;
}

// tigetflag returns -1 for a name that is not a boolean, so a plain truth test would take it as
// set.
bool Flag(const char* name) { return tigetflag(name) > 0; }

// Turns -1 into null, leaving KeySequences one sign for a missing key.
const char* KeyString(const char* name) {
  const char* value = tigetstr(name);
  return value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

}  // namespace

std::string TerminfoString(const char* name) {
  const char* value = RawString(name);
  return value != nullptr ? WithoutPadding(value) : std::string();
}

TerminalCaps TerminalCaps::FromTerminfo() {
  TerminalCaps c;
  auto plain = [](const char* name) { return TerminfoString(name); };
  auto raw = [](const char* name) {
    const char* value = RawString(name);
    return value != nullptr ? std::string(value) : std::string();
  };
  c.clear = plain("clear");
  c.el = plain("el");
  c.sgr0 = plain("sgr0");
  c.op = plain("op");
  c.bold = plain("bold");
  c.smul = plain("smul");
  c.rev = plain("rev");
  c.blink = plain("blink");
  c.smacs = plain("smacs");
  c.rmacs = plain("rmacs");
  c.enacs = plain("enacs");
  c.cr = plain("cr");
  c.home = plain("home");
  c.cuu1 = plain("cuu1");
  c.cud1 = plain("cud1");
  c.cub1 = plain("cub1");
  c.cuf1 = plain("cuf1");
  c.il1 = plain("il1");
  c.dl1 = plain("dl1");
  c.ind = plain("ind");
  c.ri = plain("ri");
  c.civis = plain("civis");
  c.cnorm = plain("cnorm");
  c.smcup = plain("smcup");
  c.rmcup = plain("rmcup");
  c.smkx = plain("smkx");
  c.rmkx = plain("rmkx");
  c.bel = plain("bel");
  // Parameterised strings keep their padding marks here; PlainCap::Parse and ExpandCap take them
  // out.
  c.cup = raw("cup");
  c.hpa = raw("hpa");
  c.vpa = raw("vpa");
  c.cuu = raw("cuu");
  c.cud = raw("cud");
  c.cub = raw("cub");
  c.cuf = raw("cuf");
  c.il = raw("il");
  c.dl = raw("dl");
  c.csr = raw("csr");
  c.sgr = raw("sgr");
  c.setaf = raw("setaf");
  c.setab = raw("setab");
  c.indn = raw("indn");
  c.rin = raw("rin");
  c.ech = raw("ech");
  c.rep = raw("rep");
  c.am = Flag("am");
  c.xenl = Flag("xenl");
  c.bce = Flag("bce");
  c.msgr = Flag("msgr");
  // tigetnum answers -1 or -2 when there is no number; both become 0.
  c.colors = std::max(tigetnum("colors"), 0);
  c.pairs = std::max(tigetnum("pairs"), 0);
  std::string acsc = plain("acsc");
  // acsc is a list of pairs, a character's name and then the byte that draws it: "qx" stores 'x'
  // under 'q'. An odd byte at the end is ignored.
  for (size_t i = 0; i + 1 < acsc.size(); i += 2) {
    unsigned char name = static_cast<unsigned char>(acsc[i]);
    if (name < 128) c.acs[name] = acsc[i + 1];
  }
  return c;
}

std::string ExpandCap(const std::string& cap, int p1, int p2, int p3, int p4, int p5, int p6,
                      int p7, int p8, int p9) {
  if (cap.empty()) return {};
  // tiparm's result lives in a buffer that later calls reuse, so it is copied at once.
  const char* s = tiparm(cap.c_str(), p1, p2, p3, p4, p5, p6, p7, p8, p9);
  return s != nullptr ? WithoutPadding(s) : std::string();
}

std::vector<KeyBinding> TerminfoKeySequences() { return KeySequences(KeyString); }

bool SetUpTerminfo(const char* term, int fd) {
  int status = 0;
  // Given a status pointer, setupterm returns on failure instead of printing a message and ending
  // the program.
  return setupterm(term, fd, &status) == OK;
}

void FreeTerminfo() {
  if (cur_term != nullptr) del_curterm(cur_term);
}
