// Screens for measuring the presenter: rows of word-like text between a top and a bottom bar,
// and the keys of a text viewer over them (PgDn, Down, End, a search hit).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/video_bios.h"

inline constexpr uint8_t kBodyAttr = 0x1F;
inline constexpr uint8_t kHighlightAttr = 0x1E;
inline constexpr uint8_t kStatusAttr = 0x70;
inline constexpr uint8_t kHitAttr = 0x4F;

/// One row of word-like text that differs from one seed to the next, blank from column
/// `width` on.
void PaintRow(Cell* line, int seed, uint8_t attr, int width = kScreenColumns);
/// Every row anew, the first and last as bars.
void PaintAll(VideoBios& bios, int generation);

enum class SceneKey { kPageDown, kDown, kEnd, kSearchHit };

/// A document of lines `width` columns wide shown in the body between the bars.
class Scene {
 public:
  Scene(VideoBios& bios, int width) : bios_(bios), width_(width) { Paint(); }
  /// What the key does to video memory: the body moves on (by a BIOS scroll for Down) and
  /// the line number in the bottom bar changes; a search hit's word is highlighted.
  void Press(SceneKey key);

 private:
  void Paint();
  void PaintNumber();
  VideoBios& bios_;
  int width_;
  int line_ = 0;  // the document line on the first body row
};

/// The key of a name (pgdn, down, end, search); false for none.
bool SceneKeyOf(std::string_view name, SceneKey* key);
