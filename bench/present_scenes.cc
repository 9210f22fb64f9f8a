/*
 * Fills video memory with repeatable pseudo-random words and moves them on as a viewer's keys
 * would. A row's letters follow from its seed, and Scene seeds body row r with line_ + r, so
 * raising line_ shifts the same rows upwards. Press changes only line_ and video memory;
 * presenting the result is left to the caller.
 */
#include "bench/present_scenes.h"

void PaintRow(Cell* line, int seed, uint8_t attr, int width) {
  unsigned state = static_cast<unsigned>(seed) * 2654435761u + 1;
  int word_left = 0;
  bool highlight = false;
  for (int col = 0; col < kScreenColumns; ++col) {
    state = state * 1103515245u + 12345u;
    // Words are 2 to 9 letters long, and column 0 is blank because word_left starts at 0.
    if (word_left == 0 || col >= width) {
      word_left = 2 + (state >> 16) % 8;
      highlight = attr == kBodyAttr && (state >> 8) % 9 == 0;
      line[col] = Cell{' ', attr};
      continue;
    }
    --word_left;
    line[col] =
        Cell{static_cast<uint8_t>('a' + (state >> 16) % 26), highlight ? kHighlightAttr : attr};
  }
}

void PaintAll(VideoBios& bios, int generation) {
  for (int row = 0; row < bios.rows(); ++row) {
    bool status = row == 0 || row == bios.rows() - 1;
    // Successive generations share no seed while there are fewer than 1000 rows: row 5 gets 5,
    // then 1005.
    PaintRow(bios.memory() + row * kScreenColumns, generation * 1000 + row,
             status ? kStatusAttr : kBodyAttr);
  }
}

void Scene::Paint() {
  PaintRow(bios_.memory(), 0, kStatusAttr);
  for (int r = 1; r < bios_.rows() - 1; ++r) {
    PaintRow(bios_.memory() + r * kScreenColumns, line_ + r, kBodyAttr, width_);
  }
  PaintRow(bios_.memory() + (bios_.rows() - 1) * kScreenColumns, 1, kStatusAttr);
  // Comes last because painting the bar overwrites the number's cells.
  PaintNumber();
}

void Scene::PaintNumber() {
  Cell* number = bios_.memory() + (bios_.rows() - 1) * kScreenColumns + 70;
  for (int i = 4; i >= 0; --i) {
    number[i] = Cell{static_cast<uint8_t>('0' + (line_ >> (i * 3)) % 10), kStatusAttr};
  }
}

void Scene::Press(SceneKey key) {
  const int rows = bios_.rows();
  const int body = rows - 2;
  switch (key) {
    case SceneKey::kPageDown:  // the last row of the page stays, as the first
      // With 25 rows, body is 23 and line_ grows by 22, so row 1 gets the seed row 23 had.
      line_ += body - 1;
      Paint();
      break;
    case SceneKey::kEnd:  // a page of its own
      line_ += 1000;
      Paint();
      break;
    case SceneKey::kSearchHit: {  // the hit's line a few rows on goes to the top
      line_ += 7;
      Paint();
      Cell* hit = bios_.memory() + kScreenColumns + 2;
      for (int c = 0; c < 6; ++c) hit[c].attr = kHitAttr;
      break;
    }
    case SceneKey::kDown: {
      // BIOS function 06h scrolls up by one row between row 1 and row rows - 2, leaving both bars
      // in place.
      VideoRegs scroll{.ax = 0x0601,
                       .bx = static_cast<uint16_t>(kBodyAttr << 8),
                       .cx = 0x0100,
                       .dx = static_cast<uint16_t>(((rows - 2) << 8) | (kScreenColumns - 1))};
      bios_.Call(scroll);
      ++line_;
      // line_ is already raised, so this is the seed Paint would use for the same row.
      PaintRow(bios_.memory() + (rows - 2) * kScreenColumns, line_ + body, kBodyAttr, width_);
      PaintNumber();
      break;
    }
  }
}

// On false, *key is left unwritten.
bool SceneKeyOf(std::string_view name, SceneKey* key) {
  if (name == "pgdn")
    *key = SceneKey::kPageDown;
  else if (name == "down")
    *key = SceneKey::kDown;
  else if (name == "end")
    *key = SceneKey::kEnd;
  else if (name == "search")
    *key = SceneKey::kSearchHit;
  else
    return false;
  return true;
}
