#include "platform/terminal/terminal_moves.h"

#include <algorithm>
#include <cstdint>

namespace {

// Repeated one-cell moves are tried for this many cells at most.
constexpr int kMaxRepeatedMoves = 4;

MoveStep RepeatStep(const std::string& s, int n) {
  MoveStep step;
  step.kind = MoveStep::kRepeat;
  step.cap = &s;
  step.a = n;
  step.size = s.size() * static_cast<size_t>(n);
  return step;
}

// *best becomes candidate where that is a way and shorter.
void Better(MoveStep* best, const MoveStep& candidate) {
  if (candidate.size != 0 && (best->size == 0 || candidate.size < best->size)) *best = candidate;
}

}  // namespace

MoveStep MovePlanner::ParmStep(const std::string& cap, int a, int b) const {
  MoveStep step;
  step.cap = &cap;
  step.a = a;
  step.b = b;
  step.size = format_.Size(cap, a, b);
  return step;
}

MoveStep MovePlanner::VerticalStep(const CursorAt& from, int to) const {
  if (from.row == to) return {};
  MoveStep best = ParmStep(caps_.vpa, to);
  // Relative moves stop at a margin of the scroll region (a line feed at the bottom one
  // scrolls): they are used only where the way does not cross one.
  const bool crosses = from.row < to ? from.row <= from.region_bottom && from.region_bottom < to
                                     : to < from.region_top && from.region_top <= from.row;
  if (!from.region_known || crosses) return best;
  const int n = to - from.row;
  if (n > 0) {
    if (n <= kMaxRepeatedMoves) Better(&best, RepeatStep(caps_.cud1, n));
    Better(&best, ParmStep(caps_.cud, n));
  } else {
    if (-n <= kMaxRepeatedMoves) Better(&best, RepeatStep(caps_.cuu1, -n));
    Better(&best, ParmStep(caps_.cuu, -n));
  }
  return best;
}

MoveStep MovePlanner::HorizontalStep(int from, int to, size_t over) const {
  if (from == to) return {};
  MoveStep best = ParmStep(caps_.hpa, to);
  if (to == 0) Better(&best, RepeatStep(caps_.cr, 1));
  const int n = to > from ? to - from : from - to;
  if (n <= kMaxRepeatedMoves) Better(&best, RepeatStep(to > from ? caps_.cuf1 : caps_.cub1, n));
  Better(&best, ParmStep(to > from ? caps_.cuf : caps_.cub, n));
  if (to > from) {
    MoveStep by_over;
    by_over.kind = MoveStep::kOver;
    by_over.a = from;
    by_over.b = to;
    by_over.size = over;
    Better(&best, by_over);
  }
  return best;
}

MovePlan MovePlanner::Plan(const CursorAt& from, int row, int col, size_t over) const {
  MovePlan plan;
  plan.first = ParmStep(caps_.cup, row, col);
  if (row == 0 && col == 0) Better(&plan.first, RepeatStep(caps_.home, 1));
  if (from.row < 0) return plan;
  const MoveStep vertical = VerticalStep(from, row);
  const MoveStep horizontal = HorizontalStep(from.col, col, row == from.row ? over : 0);
  const bool vertical_ok = row == from.row || vertical.size != 0;
  const bool horizontal_ok = col == from.col || horizontal.size != 0;
  const size_t both = vertical.size + horizontal.size;
  if (vertical_ok && horizontal_ok && both != 0 &&
      (plan.first.size == 0 || both < plan.first.size)) {
    plan.first = vertical;
    plan.second = horizontal;
  }
  return plan;
}

void MovePlanner::Append(std::string* out, const MoveStep& step) const {
  if (step.size == 0 || step.kind == MoveStep::kOver) return;
  if (step.kind == MoveStep::kParm) {
    format_.Append(out, *step.cap, step.a, step.b);
  } else {
    for (int i = 0; i < step.a; ++i) out->append(*step.cap);
  }
}

size_t MovePlanner::LeastMove() const {
  if (least_move_ >= 0) return static_cast<size_t>(least_move_);
  // Any plain capability's expansion is at least its text and a digit a parameter, which
  // the parameters 0 and 0 give; any other may be shorter than is known here.
  size_t least = SIZE_MAX;
  auto take = [&](const std::string& cap, bool parm) {
    if (cap.empty()) return true;
    const PlainCap* plain = parm ? format_.PlainForm(cap) : nullptr;
    if (parm && plain == nullptr) return false;
    least = std::min(least, parm ? plain->Size({0, 0}) : cap.size());
    return true;
  };
  const bool known = take(caps_.cup, true) && take(caps_.hpa, true) && take(caps_.cuf, true) &&
                     take(caps_.cuf1, false);
  least_move_ = known ? static_cast<int>(std::min<size_t>(least, 64)) : 0;
  return static_cast<size_t>(least_move_);
}
