#include "platform/terminal/terminal_screen.h"

#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

#include "document/cp437.h"
#include "platform/terminal/terminal_glyphs.h"
#include "platform/terminal/terminal_signals.h"

namespace {

constexpr char kMetaSendsEscOn[] = "\033[?1036h";
constexpr char kMetaSendsEscOff[] = "\033[?1036l";

// What hands the terminal back: plain colours, the whole screen as the scroll region (the
// presenter keeps the page body's set), the cursor at the start of the bottom row, cleared
// (a terminal without an alternate screen keeps the bar there otherwise), the cursor keys in
// their normal form, the normal screen, then the cursor shown. Shown last: a terminal that
// saves the cursor's visibility with the alternate screen brings back, on leaving it, the
// hidden cursor of a screen entered again (after a stop or a child program).
std::string RestoreBytes(const TerminalCaps& caps, int rows, bool xterm) {
  std::string bytes = caps.sgr0 + caps.op;
  if (rows > 0) bytes += ExpandCap(caps.csr, 0, rows - 1);
  if (!caps.cup.empty()) {
    bytes += ExpandCap(caps.cup, rows > 0 ? rows - 1 : 0, 0) + caps.el;
  }
  bytes += caps.rmkx + caps.rmcup + caps.cnorm;
  if (xterm) bytes += kMetaSendsEscOff;
  return bytes;
}

// Raw mode: no echo, no line editing, no signal or flow-control keys, CR as it comes, and
// output as written (a line feed moves down only).
termios RawModes(const termios& user) {
  termios t = user;
  t.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | ISTRIP | IXON | IXOFF |
                                      PARMRK);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

bool Fail(std::string* error, std::string message) {
  if (error != nullptr) *error = std::move(message);
  return false;
}

}  // namespace

bool TerminalScreen::Start(std::string* error) {
  if (Open(error) && StartTerminfo(error)) return true;
  Stop();
  return false;
}

bool TerminalScreen::Open(std::string* error) {
  // Only the character set matters to the screen; the other categories would be read from
  // a dozen files at every start-up.
  const char* current = setlocale(LC_CTYPE, nullptr);
  std::string previous = current != nullptr ? current : "C";
  setlocale(LC_CTYPE, "");
  OnTeardown([previous] { setlocale(LC_CTYPE, previous.c_str()); });
  traits_.utf8 = strcmp(nl_langinfo(CODESET), "UTF-8") == 0;

  if (!InstallSignalHandlers(error)) return false;
  OnTeardown(RemoveSignalHandlers);

  tty_fd_ = open("/dev/tty", O_RDWR | O_CLOEXEC);
  if (tty_fd_ < 0) return Fail(error, std::string("cannot open /dev/tty: ") + strerror(errno));
  OnTeardown([this] {
    close(tty_fd_);
    tty_fd_ = -1;
  });
  if (tcgetattr(tty_fd_, &user_modes_) != 0) {
    return Fail(error, std::string("cannot read the terminal modes: ") + strerror(errno));
  }
  return true;
}

bool TerminalScreen::StartTerminfo(std::string* error) {
  const char* term = getenv("TERM");
  if (term == nullptr || *term == '\0') return Fail(error, "TERM is not set");
  traits_.xterm = strncmp(term, "xterm", 5) == 0;

  if (!SetUpTerminfo(term, tty_fd_)) {
    return Fail(error, std::string("unknown terminal type \"") + term + "\"");
  }
  terminfo_ = true;
  OnTeardown([this] {
    Leave();
    FreeTerminfo();
    terminfo_ = false;
  });
  caps_ = TerminalCaps::FromTerminfo();
  if (caps_.cup.empty()) {
    return Fail(error, std::string("the terminal \"") + term + "\" cannot place the cursor");
  }
  traits_.display = DisplayClassFor(caps_.colors, getenv("NO_COLOR") != nullptr);
  if (traits_.display != DisplayClass::kMonochrome && !caps_.setaf.empty() &&
      !caps_.setab.empty()) {
    traits_.pairs = caps_.pairs;
  }
  ReadSize(&rows_, &cols_);
  running_modes_ = RawModes(user_modes_);
  SetModes();
  ArmRestore();
  return true;
}

// Raw mode, the alternate screen, the keypad in its application form, and on xterm Alt as
// Esc (with the meta bit Alt would send eight-bit bytes).
void TerminalScreen::SetModes() {
  tcsetattr(tty_fd_, TCSADRAIN, &running_modes_);
  std::string bytes = caps_.smcup + caps_.smkx;
  if (traits_.xterm) bytes += kMetaSendsEscOn;
  Write(bytes);
  in_screen_ = true;
}

void TerminalScreen::ArmRestore() {
  SetTerminalRestore(tty_fd_, RestoreBytes(caps_, rows_, traits_.xterm), user_modes_,
                     running_modes_);
}

void TerminalScreen::Stop() {
  while (!teardown_.empty()) {
    std::function<void()> step = std::move(teardown_.back());
    teardown_.pop_back();
    step();
  }
}

void TerminalScreen::Leave() {
  if (!in_screen_) return;
  ClearTerminalRestore();
  Write(RestoreBytes(caps_, rows_, traits_.xterm));
  tcsetattr(tty_fd_, TCSADRAIN, &user_modes_);
  in_screen_ = false;
}

void TerminalScreen::Enter() {
  if (in_screen_ || !terminfo_) return;
  SetModes();
  FollowSize();
  ArmRestore();
}

bool TerminalScreen::ReadSize(int* rows, int* cols) const {
  winsize size{};
  if (tty_fd_ < 0 || ioctl(tty_fd_, TIOCGWINSZ, &size) != 0) return false;
  if (size.ws_row == 0 || size.ws_col == 0) return false;
  *rows = size.ws_row;
  *cols = size.ws_col;
  return true;
}

bool TerminalScreen::FollowSize() {
  int rows, cols;
  if (!terminfo_ || !ReadSize(&rows, &cols) || (rows == rows_ && cols == cols_)) return false;
  rows_ = rows;
  cols_ = cols;
  if (in_screen_) ArmRestore();
  return true;
}

void TerminalScreen::StartFreshLine() const {
  int rows = 0, cols = 0;
  if (!ReadSize(&rows, &cols) || !caps_.am) {
    Write("\r\n");  // the column cannot be told: a new line is always a fresh one
    return;
  }
  // As many blanks as the line is wide: from the first column they fill the line and the
  // cursor waits at its end, from any other they run on into the next line; the carriage
  // return then brings the cursor to the first column of a fresh line either way, and
  // nothing of the text left of the cursor is written over.
  Write(std::string(static_cast<size_t>(cols), ' ') + "\r");
}

void TerminalScreen::WriteText(std::string_view cp437, const CursesStyle& style) const {
  std::string bytes;
  const bool styled = style.fg >= 0 || style.bg >= 0 || style.bold || style.underline ||
                      style.reverse || style.blink;
  if (style.bold) bytes += caps_.bold;
  if (style.underline) bytes += caps_.smul;
  if (style.reverse) bytes += caps_.rev;
  if (style.blink) bytes += caps_.blink;
  if (style.fg >= 0) bytes += ExpandCap(caps_.setaf, style.fg);
  if (style.bg >= 0) bytes += ExpandCap(caps_.setab, style.bg);
  for (const char c : cp437) {
    const uint8_t b = static_cast<uint8_t>(c);
    if (b >= 0x20 && b < 0x7F) {
      bytes.push_back(c);
      continue;
    }
    const OutputGlyph glyph = GlyphFor(b, traits_.utf8);
    AppendUtf8(glyph.line_graphics ? U'+' : glyph.ch, &bytes);
  }
  if (styled) bytes += caps_.sgr0 + caps_.op;
  Write(bytes);
}

void TerminalScreen::WaitForKeyOutside(const std::function<bool()>& wait_key) const {
  termios raw = user_modes_;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(tty_fd_, TCSADRAIN, &raw);
  // A signal that ends the viewer during the wait finds the user's modes to put back.
  SetTerminalRestore(tty_fd_, caps_.sgr0 + caps_.op, user_modes_, raw);
  while (wait_key()) {  // Ctrl-Z
    tcsetattr(tty_fd_, TCSADRAIN, &user_modes_);
    StopSelf();
    tcsetattr(tty_fd_, TCSADRAIN, &raw);
  }
  ClearTerminalRestore();
  tcsetattr(tty_fd_, TCSADRAIN, &user_modes_);
}

void TerminalScreen::Write(std::string_view bytes) const {
  while (!bytes.empty() && tty_fd_ >= 0) {
    ssize_t n = write(tty_fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}
