// Test support for input/: a viewer on an in-memory platform that keeps a picture of the
// screen at every key read, and key scripts with named extended keys.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc_keys.h"
#include "screen/display_setup.h"
#include "testing/memory_platform.h"
#include "tests/fixtures/fixture_image.h"
#include "viewer/start_up.h"

/// The screen and the cursor as they were when a key was asked for.
struct KeyReadShot {
  std::vector<Cell> cells;
  int cursor_col = 0, cursor_row = 0;  // 1-based
  uint8_t cursor_start = 0, cursor_end = 0;

  Cell At(int col, int row) const { return cells[(row - 1) * kScreenColumns + (col - 1)]; }
  std::string Text(int col, int row, int count) const {
    std::string text;
    for (int i = 0; i < count; ++i) text.push_back(static_cast<char>(At(col + i, row).ch));
    return text;
  }
};

class RecordingPlatform : public MemoryPlatform {
 public:
  using MemoryPlatform::MemoryPlatform;

  BiosKey ReadKey(bool wake_on_resize) override {
    KeyReadShot shot;
    shot.cells.assign(VideoMemory(), VideoMemory() + kScreenColumns * TextRows());
    shot.cursor_col = video().cursor_col() + 1;
    shot.cursor_row = video().cursor_row() + 1;
    shot.cursor_start = video().cursor_start();
    shot.cursor_end = video().cursor_end();
    shots.push_back(std::move(shot));
    return MemoryPlatform::ReadKey(wake_on_resize);
  }

  /// The shots taken while the bottom row began with text.
  std::vector<const KeyReadShot*> ShotsShowing(const std::string& text) {
    std::vector<const KeyReadShot*> found;
    for (const KeyReadShot& shot : shots)
      if (shot.Text(1, TextRows(), static_cast<int>(text.size())) == text) found.push_back(&shot);
    return found;
  }

  std::vector<KeyReadShot> shots;
};

/// Queues a key script: bytes as typed, extended keys by name in angle brackets ("<End>x\r").
inline void PressScript(MemoryPlatform& platform, std::string_view script) {
  struct Named {
    std::string_view name;
    uint8_t scan;
  };
  static constexpr Named kNamed[] = {
      {"Home", keys::kHome}, {"End", keys::kEnd},   {"Left", keys::kLeft}, {"Right", keys::kRight},
      {"Up", keys::kUp},     {"Down", keys::kDown}, {"Ins", keys::kIns},   {"Del", keys::kDel},
      {"F1", keys::kF1},     {"PgDn", keys::kPgDn},
  };
  while (!script.empty()) {
    if (script[0] == '<') {
      const size_t close = script.find('>');
      const std::string_view name = script.substr(1, close - 1);
      bool found = false;
      for (const Named& n : kNamed) {
        if (n.name == name) {
          platform.PressExtended(n.scan);
          found = true;
        }
      }
      EXPECT_TRUE(found) << "no key named " << name;
      script.remove_prefix(close + 1);
    } else {
      platform.Press(keys::Plain(static_cast<uint8_t>(script[0])));
      script.remove_prefix(1);
    }
  }
}

/// A started-up viewer over a two-line manuscript on a 25-row in-memory screen.
struct TestViewer {
  explicit TestViewer(DisplayClass display = DisplayClass::kVgaColour)
      : platform(MemoryPlatformOptions{.display = display}),
        image(MakeImage(SpecWithLines({"first line", "second line"}))),
        v(MakeViewer(&platform, image, {})) {
    InitModules(v);
    SetUpDisplay(v.screen);
  }

  RecordingPlatform platform;
  std::vector<uint8_t> image;
  Viewer v;
};
