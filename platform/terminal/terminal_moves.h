// Cursor moves planned from the terminal's capabilities by their sizes: an absolute address,
// moves along each axis (relative, absolute, repeated), or the cells between written again.
// Only the move taken is written.
#pragma once

#include <cstddef>
#include <string>

#include "platform/terminal/terminal_cap_format.h"
#include "platform/terminal/terminal_caps.h"

/// Where the cursor is, and the scroll region that relative moves stop at.
struct CursorAt {
  int row = -1, col = -1;  // -1 where it is not known
  bool region_known = false;
  int region_top = 0, region_bottom = 0;
};

/// A way of moving the cursor: a capability expanded with a and b, written a times, or
/// (kOver) the cells of the row from column a to b written again. Size 0 for none.
struct MoveStep {
  enum Kind { kParm, kRepeat, kOver } kind = kParm;
  const std::string* cap = nullptr;
  int a = 0, b = 0;
  size_t size = 0;
};

struct MovePlan {
  MoveStep first, second;
  size_t size() const { return first.size + second.size; }
};

class MovePlanner {
 public:
  /// caps and format must outlive this.
  MovePlanner(const TerminalCaps& caps, const CapFormat& format) : caps_(caps), format_(format) {}

  /// The shortest way from `from` to (row, col); `over` is the size of writing the cells
  /// from the cursor's column to col again (0 where that is no way).
  MovePlan Plan(const CursorAt& from, int row, int col, size_t over = 0) const;
  /// Appends the steps that are capabilities (not kOver ones) to out.
  void Append(std::string* out, const MoveStep& step) const;
  void Append(std::string* out, const MovePlan& plan) const {
    Append(out, plan.first);
    Append(out, plan.second);
  }
  /// Fewer bytes than any move along a row can take; 0 where that is not known.
  size_t LeastMove() const;

 private:
  MoveStep ParmStep(const std::string& cap, int a, int b = 0) const;
  MoveStep VerticalStep(const CursorAt& from, int to) const;
  MoveStep HorizontalStep(int from, int to, size_t over) const;

  const TerminalCaps& caps_;
  const CapFormat& format_;
  mutable int least_move_ = -1;  // LeastMove, -1 before it is worked out
};
