// Where the section menu puts its items: one, two or three centred columns, and how the
// cursor keys move the highlight between them.
#pragma once

#include <cstdint>

/// The columns of the menu for n items of one width.
struct MenuLayout {
  int columns = 1;       // 1, 2 or 3
  int x[3] = {0, 0, 0};  // start column of columns 1, 2 and 3
  int top = 0;           // the row above the first item
  int a = 0;             // items in column 1
  int m = 0;             // the last item of column 2 (three columns)
};

/// Screen column and row of an item.
struct ItemPlace {
  int col = 0, row = 0;
};

/// Up to 16 items one column, up to 32 two, from 33 three; width is the titles' length.
MenuLayout ComputeMenuLayout(int n, int width);

/// The column (1..3) that holds item k.
int ColumnOf(const MenuLayout& l, int k);

ItemPlace PlaceOf(const MenuLayout& l, int k);

/// The item highlighted after extended key `code` on item k of n: Up, Down, Home, End, Left
/// and Right move it; any other key leaves k. The result always lies in 1..n.
int MoveHighlight(const MenuLayout& l, int n, uint8_t code, int k);
