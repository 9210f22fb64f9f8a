#include "platform/terminal_screen.h"

#include <curses.h>
#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include "platform/terminal_glyphs.h"
#include "platform/terminal_keys.h"
#include "platform/terminal_signals.h"

namespace {

constexpr char kMetaSendsEscOn[] = "\033[?1036h";
constexpr char kMetaSendsEscOff[] = "\033[?1036l";
constexpr int kEscDelayMs = 50;
constexpr uint8_t kEsc = 27;
constexpr uint8_t kCtrlZ = 26;

// A terminfo string capability without its padding ("$<5>"), empty when the terminal has none.
std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return "";
  std::string out;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* close = strchr(p, '>');
      if (close != nullptr) {
        p = close;
        continue;
      }
    }
    out.push_back(*p);
  }
  return out;
}

// What hands the terminal back without curses: plain colours, the cursor at the bottom left,
// the cursor keys in their normal form, the normal screen, then the cursor shown. Shown last:
// a terminal that saves the cursor's visibility with the alternate screen brings back, on
// leaving it, the hidden cursor of a screen entered again (after a stop or a child program).
std::string RestoreBytes(int rows, bool xterm) {
  std::string bytes = Capability("sgr0") + Capability("op");
  const char* cup = tigetstr("cup");
  if (cup != nullptr && cup != reinterpret_cast<const char*>(-1)) {
    const char* moved = tiparm(cup, rows > 0 ? rows - 1 : 0, 0);
    if (moved != nullptr) bytes += moved;
  }
  bytes += Capability("rmkx") + Capability("rmcup") + Capability("cnorm");
  if (xterm) bytes += kMetaSendsEscOff;
  return bytes;
}

// A terminfo capability with one numeric parameter; empty when the terminal has none.
std::string Capability(const char* name, int parameter) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return "";
  const char* done = tiparm(value, parameter);
  return done != nullptr ? done : "";
}

void AppendUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// A stream opened on fd, or fd alone when the stream could not be opened.
void CloseStream(FILE* stream, int fd) {
  if (stream != nullptr) {
    fclose(stream);
  } else if (fd >= 0) {
    close(fd);
  }
}

bool Fail(std::string* error, std::string message) {
  if (error != nullptr) *error = std::move(message);
  return false;
}

}  // namespace

bool TerminalScreen::Start(std::string* error) {
  if (Open(error) && StartCurses(error)) return true;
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

bool TerminalScreen::StartCurses(std::string* error) {
  const char* term = getenv("TERM");
  if (term == nullptr || *term == '\0') return Fail(error, "TERM is not set");
  traits_.xterm = strncmp(term, "xterm", 5) == 0;

  int out_fd = fcntl(tty_fd_, F_DUPFD_CLOEXEC, 3);
  int in_fd = fcntl(tty_fd_, F_DUPFD_CLOEXEC, 3);
  FILE* out = out_fd >= 0 ? fdopen(out_fd, "w") : nullptr;
  FILE* in = in_fd >= 0 ? fdopen(in_fd, "r") : nullptr;
  OnTeardown([out, in, out_fd, in_fd] {
    CloseStream(out, out_fd);
    CloseStream(in, in_fd);
  });
  if (out == nullptr || in == nullptr) return Fail(error, "cannot open the terminal's streams");

  SCREEN* screen = newterm(nullptr, out, in);
  if (screen == nullptr) return Fail(error, std::string("unknown terminal type \"") + term + "\"");
  curses_ = screen;
  in_screen_ = true;
  OnTeardown([this, screen] {
    Leave();
    delscreen(screen);
    curses_ = nullptr;
  });
  if (Capability("cup").empty()) {
    return Fail(error, std::string("the terminal \"") + term + "\" cannot place the cursor");
  }

  traits_.display = DisplayClassFor(tigetnum("colors"), getenv("NO_COLOR") != nullptr);
  if (traits_.display != DisplayClass::kMonochrome && has_colors()) {
    start_color();
    traits_.pairs = COLOR_PAIRS;
    // ncurses indexes its pairs by pointers into a table it reallocates as it grows: setting
    // the highest pair first sizes the table once, before the index holds anything.
    int last_pair = LastPairOf(PairPlanFor(traits_.display, traits_.pairs));
    if (last_pair > 0) init_pair(static_cast<short>(last_pair), COLOR_WHITE, COLOR_BLACK);
    use_default_colors();  // pair 0, the blank around the screen, keeps the user's colours
  }
  if (getenv("ESCDELAY") == nullptr) set_escdelay(kEscDelayMs);
  SetModes();
  def_prog_mode();
  if (traits_.xterm) Write(kMetaSendsEscOn);
  // ncurses writes cursor movements one by one until the first endwin; after it, each update
  // goes out in one write.
  endwin();
  refresh();
  ArmRestore();
  return true;
}

void TerminalScreen::SetModes() {
  raw();  // Ctrl-C, Ctrl-S, Ctrl-Q and Ctrl-Z arrive as keys
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  // Terminals send other forms of the cursor and editing keys than their terminfo entry
  // names: ncurses is taught each of them that would otherwise give no key or another one.
  for (const KeySequence& k : AlternativeKeySequences()) {
    const int bound = key_defined(k.bytes);
    if (!NeedsBinding(bound, k.code)) continue;
    if (bound > 0) define_key(k.bytes, 0);  // the terminfo meaning gives another PC key
    define_key(k.bytes, k.code);
  }
  // On xterm meta mode would make Alt send eight-bit bytes; there Alt sends Esc instead.
  if (!traits_.xterm) meta(stdscr, TRUE);
  // Each update is one doupdate after the keys at hand are taken: no checks for typed-ahead
  // keys in the middle of it.
  typeahead(-1);
  idlok(stdscr, TRUE);
  scrollok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
}

void TerminalScreen::ArmRestore() {
  termios running{};
  if (tcgetattr(tty_fd_, &running) != 0) running = user_modes_;
  SetTerminalRestore(tty_fd_, RestoreBytes(LINES, traits_.xterm), user_modes_, running);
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
  curs_set(1);
  endwin();
  Write(Capability("cnorm"));  // again after the switch to the normal screen (RestoreBytes)
  if (traits_.xterm) Write(kMetaSendsEscOff);
  tcsetattr(tty_fd_, TCSADRAIN, &user_modes_);
  in_screen_ = false;
}

void TerminalScreen::Enter() {
  if (in_screen_ || curses_ == nullptr) return;
  reset_prog_mode();
  SetModes();
  if (traits_.xterm) Write(kMetaSendsEscOn);
  FollowSize();
  clearok(curscr, TRUE);
  in_screen_ = true;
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
  if (curses_ == nullptr || !ReadSize(&rows, &cols) || (rows == LINES && cols == COLS)) {
    return false;
  }
  resize_term(rows, cols);
  clearok(curscr, TRUE);
  if (in_screen_) ArmRestore();
  return true;
}

void TerminalScreen::StartFreshLine() const {
  int rows = 0, cols = 0;
  if (!ReadSize(&rows, &cols) || tigetflag("am") <= 0) {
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
  if (style.bold) bytes += Capability("bold");
  if (style.underline) bytes += Capability("smul");
  if (style.reverse) bytes += Capability("rev");
  if (style.blink) bytes += Capability("blink");
  if (style.fg >= 0) bytes += Capability("setaf", style.fg);
  if (style.bg >= 0) bytes += Capability("setab", style.bg);
  for (const char c : cp437) {
    const uint8_t b = static_cast<uint8_t>(c);
    if (b >= 0x20 && b < 0x7F) {
      bytes.push_back(c);
      continue;
    }
    const OutputGlyph glyph = GlyphFor(b, traits_.utf8);
    AppendUtf8(glyph.line_graphics ? U'+' : glyph.ch, &bytes);
  }
  if (styled) bytes += Capability("sgr0") + Capability("op");
  Write(bytes);
}

void TerminalScreen::WaitForKeyOutside() const {
  termios raw = user_modes_;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(tty_fd_, TCSADRAIN, &raw);
  // A signal that ends the viewer during the wait finds the user's modes to put back.
  SetTerminalRestore(tty_fd_, Capability("sgr0") + Capability("op"), user_modes_, raw);
  auto wait_for_input = [this](int timeout_ms) {
    pollfd p = {tty_fd_, POLLIN, 0};
    int n;
    while ((n = poll(&p, 1, timeout_ms)) < 0 && errno == EINTR) {
    }
    // The terminal is gone: nothing more can come, so end as a hang-up does.
    if (n < 0 || (n > 0 && (p.revents & POLLIN) == 0)) raise(SIGHUP);
    return n > 0 && (p.revents & POLLIN) != 0;
  };
  for (;;) {
    if (!wait_for_input(-1)) break;
    uint8_t key = 0;
    const ssize_t n = read(tty_fd_, &key, 1);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n != 1) {
      raise(SIGHUP);
      break;
    }
    if (key == kCtrlZ) {
      tcsetattr(tty_fd_, TCSADRAIN, &user_modes_);
      StopSelf();
      tcsetattr(tty_fd_, TCSADRAIN, &raw);
      continue;
    }
    // The rest of a key's escape sequence is part of the key, not a key for the viewer.
    char rest[64];
    while (key == kEsc && wait_for_input(kEscDelayMs)) {
      if (read(tty_fd_, rest, sizeof rest) <= 0) break;
    }
    break;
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
