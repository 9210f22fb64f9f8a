// Runs a program in the pseudo-terminal harness through a script of keys and prints the
// screen after each step, one JSON line each: {"step": "...", "rows": ["...", ...]}. The
// web page test compares these screens with the page's.
//   pty_screens ROWS SCRIPT PROGRAM [ARGS...]
// A script line is "wait TEXT" (until a row holds TEXT), "key NAME" (a key of the xterm
// table) or "type TEXT" (its characters one by one); "#" starts a comment.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/harness/e2e_session.h"
#include "tests/harness/pty_terminal.h"
#include "tests/harness/xterm_keys.h"

namespace {

std::string Json(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

void PrintScreen(const PtyTerminal& term, const std::string& step) {
  std::string line = "{\"step\": " + Json(step) + ", \"rows\": [";
  for (int row = 1; row <= term.screen().rows(); ++row) {
    line += (row > 1 ? ", " : "") + Json(term.screen().RowText(row));
  }
  std::printf("%s]}\n", line.c_str());
}

bool Fail(const std::string& message) {
  std::fprintf(stderr, "pty_screens: %s\n", message.c_str());
  return false;
}

bool Step(PtyTerminal& term, const std::string& line) {
  const size_t space = line.find(' ');
  const std::string verb = line.substr(0, space);
  const std::string arg = space == std::string::npos ? "" : line.substr(space + 1);
  if (verb == "wait") {
    if (!term.WaitForText(arg, kE2eTimeoutMs)) return Fail("no screen with " + arg);
  } else if (verb == "key") {
    if (!term.SendKey(arg)) return Fail("cannot send the key " + arg);
  } else if (verb == "type") {
    for (char c : arg) {
      if (!term.Send(std::string(1, c))) return Fail("cannot type " + arg);
      term.WaitQuiet(kE2eQuietMs, kE2eTimeoutMs);
    }
  } else {
    return Fail("unknown step " + line);
  }
  if (!term.WaitQuiet(kE2eQuietMs, kE2eTimeoutMs)) return Fail("the output did not stop");
  PrintScreen(term, line);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: pty_screens ROWS SCRIPT PROGRAM [ARGS...]\n");
    return 2;
  }
  std::ifstream script(argv[2]);
  if (!script) return Fail(std::string("cannot read ") + argv[2]) ? 0 : 2;
  PtyTerminal term;
  std::string error;
  PtyOptions options;
  options.rows = std::atoi(argv[1]);
  if (!term.Start(std::vector<std::string>(argv + 3, argv + argc), options, &error)) {
    return Fail(error) ? 0 : 2;
  }
  for (std::string line; std::getline(script, line);) {
    if (line.empty() || line[0] == '#') continue;
    if (!Step(term, line)) return 2;
  }
  if (!term.WaitForExit(kE2eTimeoutMs)) return Fail("the program did not end") ? 0 : 2;
  return term.exit_status().code == 0 ? 0 : 2;
}
