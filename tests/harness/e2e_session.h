// One program in a pseudo-terminal as the end-to-end tests drive it: start it and wait for its
// first screen, answer its dialogues, press keys, and check that it handed the terminal back.
// Every step is fatal on failure; a test wraps each call in ASSERT_NO_FATAL_FAILURE so that a
// step that failed stops it.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/harness/pty_terminal.h"

/// Every wait of a session is bounded by this. A passing step takes a small part of it; it is
/// long because other builds may load the machine.
constexpr int kE2eTimeoutMs = 10000;

/// How long the program must stay silent before its screen counts as drawn.
constexpr int kE2eQuietMs = 60;

class E2eSession {
 public:
  /// Starts argv on a new pseudo-terminal and waits for nothing.
  void Launch(const std::vector<std::string>& argv, const PtyOptions& options = {});
  /// Launches argv and waits for the screen that shows `ready`.
  void Start(const std::vector<std::string>& argv, std::string_view ready,
             const PtyOptions& options = {});

  /// Until some row holds the text and the program is quiet.
  void WaitForScreen(std::string_view text);
  /// Until done() holds; `what` names the wait in the failure.
  void WaitUntil(const std::function<bool()>& done, std::string_view what);

  /// Sends keys and waits for the screen with the text they bring.
  void Answer(std::string_view keys, std::string_view then);
  /// Sends bytes and waits until the program has answered with output and is quiet again.
  void Type(std::string_view bytes);
  /// Type for a key of the xterm table, by name.
  void Key(std::string_view name);

  /// The print dialogue: the laser printer, the whole manuscript, the page length offered, no
  /// pause after pages, the ordinary line drawing characters. The print starts after the last
  /// answer; *sent_at is where its output to the terminal starts.
  void StartPrint(size_t* sent_at);
  /// Until the print that started at sent_at has shown its line on the bottom row and taken
  /// it away again, which it does once it has sent its last byte.
  void WaitForPrintToEnd(size_t sent_at);
  /// The print dialogue and the whole print.
  void Print();

  /// The normal screen, the cursor shown and the terminal modes of the start.
  void ExpectRestored() const;
  /// Sends keys that end the program; it exits with 0 and hands the terminal back.
  void Quit(std::string_view keys = "q");

  std::string Row(int row) const { return term.screen().RowText(row); }
  bool Has(std::string_view text) const { return term.screen().Contains(text); }
  const ScreenModel& screen() const { return term.screen(); }

  PtyTerminal term;

 private:
  void WaitForAnswer(uint64_t bytes_before, std::string_view what);
};
