/*
 * Does the arithmetic of the menu from item counts, title widths and item numbers alone, and draws
 * nothing. ComputeMenuLayout fixes where the columns start and which items end them; ColumnOf
 * compares an item with those ends, and both placing and sideways moves build on its answer. Items
 * are numbered from 1, down one column and then the next.
 */
#include "viewer/menu_layout.h"

#include <algorithm>
#include <span>

#include "platform/pc_keys.h"

namespace {

using Move = int (*)(const MenuLayout& l, int n, int k);

int Previous(const MenuLayout&, int n, int k) { return k == 1 ? n : k - 1; }
int Next(const MenuLayout&, int n, int k) { return k == n ? 1 : k + 1; }
int First(const MenuLayout&, int, int) { return 1; }
int Last(const MenuLayout&, int n, int) { return n; }
int Stay(const MenuLayout&, int, int k) { return k; }

// Two columns: Left and Right both go over to the other column.
int Across(const MenuLayout& l, int n, int k) { return k <= l.a ? std::min(k + l.a, n) : k - l.a; }

// Column 1 wraps round to column 3. With 34 items a is 12 and m is 23, so item 12 would give 35
// and is held to 34.
int ThreeLeft(const MenuLayout& l, int n, int k) {
  switch (ColumnOf(l, k)) {
    case 1:
      return std::min(k + l.m, n);
    case 2:
      return k - l.a;
    default:
      return k - l.m + l.a;
  }
}

int ThreeRight(const MenuLayout& l, int n, int k) {
  switch (ColumnOf(l, k)) {
    case 1:
      // Column 2 can be one item shorter: with 34 items, 12 + 12 gives 24, the top of column 3.
      return k + l.a;
    case 2:
      return std::min(k - l.a + l.m, n);
    default:
      return k - l.m;
  }
}

struct KeyMoves {
  uint8_t code;
  Move one, two, three;  // by the number of columns
};

// clang-format off
constexpr KeyMoves kKeyMoves[] = {
    // key          one column  two columns  three columns
    {keys::kUp,     Previous,   Previous,    Previous},
    {keys::kDown,   Next,       Next,        Next},
    {keys::kHome,   First,      First,       First},
    {keys::kEnd,    Last,       Last,        Last},
    {keys::kLeft,   Stay,       Across,      ThreeLeft},
    {keys::kRight,  Stay,       Across,      ThreeRight},
};
// clang-format on

}  // namespace

MenuLayout ComputeMenuLayout(int n, int width) {
  const int h = width / 2;
  MenuLayout l;
  if (n <= 16) {
    l.columns = 1;
    l.a = n;
    l.m = n;
    l.x[0] = 41 - h;
    l.top = 14 - n / 2;
    if (n < 7) l.top -= 1;
    if (n == 16) l.top += 1;
  } else if (n <= 32) {
    l.columns = 2;
    l.a = n / 2;
    if (n - l.a > l.a) l.a += 1;  // column 1 takes the larger half
    l.m = n;
    l.x[0] = 21 - h;
    l.x[1] = 61 - h;
    l.top = 14 - l.a / 2;
    if (n > 30) l.top += 1;
  } else {
    l.columns = 3;
    l.a = n / 3 + (n % 3 != 0 ? 1 : 0);
    const int rest = n - l.a;
    // Column 2 takes the odd item of the rest: 35 items split into 12, 12 and 11.
    l.m = l.a + rest / 2 + (rest % 2 != 0 ? 1 : 0);
    l.x[0] = 17 - h;
    l.x[1] = 41 - h;
    l.x[2] = 65 - h;
    l.top = 14 - l.a / 2;
  }
  return l;
}

int ColumnOf(const MenuLayout& l, int k) {
  if (l.columns == 1 || k <= l.a) return 1;
  if (l.columns == 2 || k <= l.m) return 2;
  return 3;
}

ItemPlace PlaceOf(const MenuLayout& l, int k) {
  switch (ColumnOf(l, k)) {
    case 1:
      return {l.x[0], l.top + k};
    case 2:
      return {l.x[1], l.top + k - l.a};
    default:
      return {l.x[2], l.top + k - l.m};
  }
}

int MoveHighlight(const MenuLayout& l, int n, uint8_t code, int k) {
  for (const KeyMoves& row : std::span(kKeyMoves)) {
    if (row.code != code) continue;
    const Move move = l.columns == 1 ? row.one : l.columns == 2 ? row.two : row.three;
    // The inner max matters when n is 0, since std::clamp is undefined with an upper bound below
    // the lower.
    return std::clamp(move(l, n, k), 1, std::max(n, 1));
  }
  return k;
}
