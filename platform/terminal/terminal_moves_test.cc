/*
 * Checks MovePlanner against a hand-built set of ANSI capabilities, with no terminal involved. One
 * test plans moves from given cursor states and compares the bytes written; the other checks the
 * lower bound LeastMove gives.
 */
#include "platform/terminal/terminal_moves.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An ANSI terminal's moves, all of the plain form.
TerminalCaps AnsiMoves() {
  TerminalCaps caps;
  // %i makes the parameters one-based, so row 4, column 9 is written as 5;10; the relative moves
  // below take plain counts.
  caps.cup = "\033[%i%p1%d;%p2%dH";
  caps.hpa = "\033[%i%p1%dG";
  caps.vpa = "\033[%i%p1%dd";
  caps.cuf = "\033[%p1%dC";
  caps.cub = "\033[%p1%dD";
  caps.cud = "\033[%p1%dB";
  caps.cuu = "\033[%p1%dA";
  caps.cuf1 = "\033[C";
  caps.cub1 = "\b";
  caps.cud1 = "\n";
  caps.cuu1 = "\033[A";
  caps.cr = "\r";
  caps.home = "\033[H";
  return caps;
}

// The bytes of a plan, a step that writes cells again shown as <over a-b>.
std::string Written(const MovePlanner& moves, const MovePlan& plan) {
  std::string out;
  for (const MoveStep& step : {plan.first, plan.second}) {
    // Append writes nothing for a kOver step, so it needs a marker here to be seen in the result.
    if (step.kind == MoveStep::kOver && step.size != 0) {
      out += "<over " + std::to_string(step.a) + "-" + std::to_string(step.b) + ">";
    } else {
      moves.Append(&out, step);
    }
  }
  return out;
}

TEST(MovePlannerTest, TakesTheShortestWay) {
  const TerminalCaps caps = AnsiMoves();
  const CapFormat format(caps);
  const MovePlanner moves(caps, format);
  constexpr CursorAt kFull{-1, -1, true, 0, 24};
  auto at = [&](int row, int col) {
    CursorAt c = kFull;
    c.row = row;
    c.col = col;
    return c;
  };
  // Going from row 9 to 12 crosses the bottom margin at 10, so the three line feeds, though
  // shorter, are ruled out and vpa is left.
  CursorAt in_region = at(9, 0);
  in_region.region_top = 2;
  in_region.region_bottom = 10;
  struct Case {
    const char* name;
    CursorAt from;
    int row, col;
    size_t over;
    std::string bytes;
  };
  // On a tie the earlier candidate stays: from column 5 to 7, hpa and cuf both take 4 bytes and
  // hpa is kept. Rewriting the cells wins at 2 bytes and loses at 5.
  const Case cases[] = {
      {"cursor not known: an address", CursorAt{}, 4, 9, 0, "\033[5;10H"},
      {"the top left corner", CursorAt{}, 0, 0, 0, "\033[H"},
      {"a few columns on", at(3, 5), 3, 7, 0, "\033[8G"},
      {"one column back", at(3, 7), 3, 6, 0, "\b"},
      {"the start of the next row", at(3, 40), 4, 0, 0, "\n\r"},
      {"down a column kept", at(3, 40), 5, 40, 0, "\n\n"},
      {"region not known: no relative move", CursorAt{3, 40}, 5, 40, 0, "\033[6d"},
      {"across the region's margin", in_region, 12, 0, 0, "\033[13d"},
      {"cells written again are shorter", at(3, 5), 3, 7, 2, "<over 5-7>"},
      {"cells written again are longer", at(3, 5), 3, 7, 5, "\033[8G"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Written(moves, moves.Plan(c.from, c.row, c.col, c.over)), c.bytes) << c.name;
  }
}

TEST(MovePlannerTest, TheLeastMoveIsKnownOnlyForPlainCapabilities) {
  TerminalCaps caps = AnsiMoves();
  const CapFormat format(caps);
  EXPECT_EQ(MovePlanner(caps, format).LeastMove(), 3u);  // "\033[C" and "\033[1G" with a digit
  // A planner keeps its first LeastMove result, so the changed capabilities get a format and
  // planner of their own.
  TerminalCaps odd = AnsiMoves();
  odd.hpa = "\033[%p1%{1}%+%dG";  // arithmetic: sized only by expanding it
  const CapFormat odd_format(odd);
  EXPECT_EQ(MovePlanner(odd, odd_format).LeastMove(), 0u);
}

}  // namespace
