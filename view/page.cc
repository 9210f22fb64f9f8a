/*
 * Draws the viewer's screen: the page body between a top bar with title, section name and key
 * hints, and a bottom bar with position and keys. DrawBars lays out both bars with blanks where
 * the changing parts go, then UpdatePosition fills those in and can be called alone after a move.
 * MoveTo only changes FirstLine, so the caller has to redraw the page and update the position. The
 * state all of them share is the Viewer passed in.
 */
#include "view/page.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "screen/console.h"
#include "screen/cursor.h"
#include "screen/direct_write.h"
#include "screen/display_setup.h"
#include "screen/video_access.h"
#include "view/render_line.h"

namespace {

// value right-aligned in width columns, as printf's %*ld (wider where it has more digits).
void AppendRight(std::string* out, long value, int width) {
  // 24 characters hold any 64-bit long with its sign, so to_chars cannot run out of room.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const int n = static_cast<int>(end - digits);
  if (n < width) out->append(static_cast<size_t>(width - n), ' ');
  out->append(digits, end);
}

// The longer hint is 20 characters and so starts at column 61; ShowSectionName counts on that with
// its right limit of 60.
std::string TopHints(const DocHeader& h) {
  if (h.SectionCount == 0) return " <H>elp, <I>nfo ";
  return " F1, <M>enu, <I>nfo ";
}

// Padded to 19 columns whatever the permission, so that the bottom bar keeps its full 80 columns
// and its other parts stay in place.
std::string OutputHint(uint8_t permission) {
  std::string hint;
  if (permission == 1) hint = "<P>rint, ";
  if (permission == 2 || permission == 3) hint = "<P>rint, <T>o file,";
  hint.resize(19, ' ');
  return hint;
}

std::string Trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

}  // namespace

// The result points to v.view, so it follows later changes of the view and must not outlive v.
RenderInputs PageRenderInputs(const Viewer& v) {
  const ColourRoles& roles = v.screen.roles;
  return {&v.view,         v.page.LineCount, v.page.ShowBeyondEnd, roles.NormalAttr,
          roles.Code6Attr, roles.Code16Attr, roles.Code3Attr,      roles.BlockAttr};
}

// The row is composed in memory and written in one run. RenderLine fills all 80 cells, even for a
// line past the end, so nothing of the old row remains.
void DrawLine(Viewer& v, uint16_t n, int r) {
  Cell row[kScreenColumns];
  RenderLine(v.doc, PageRenderInputs(v), n, row);
  VideoAccess video(v.screen);
  const int first = VideoAccess::Index(1, r);
  video.WriteRun(first, row, kScreenColumns);
}

void DrawPage(Viewer& v) {
  for (int r = 2; r <= v.rows() - 1; ++r)
    DrawLine(v, static_cast<uint16_t>(v.view.FirstLine + r - 2), r);
}

void DrawBars(Viewer& v) {
  const DocHeader& h = v.header();
  const uint8_t bar = v.screen.roles.BarAttr;
  const std::string hints = TopHints(h);
  const std::string_view title = h.Title.view();
  std::string top(title);
  // Title and hints together must not exceed 80 characters, as the count is unsigned. "Manual"
  // with the 20-character hint gets 80 - 20 - 6 = 54 blanks.
  top.append(kScreenColumns - hints.size() - title.size(), ' ');
  top += hints;
  PokeText(v.screen, 1, 1, bar, top);

  std::string bottom = " L: ";
  // Columns 4 to 13 are left for UpdatePosition. The whole text is 4 + 10 + 5 + 34 + 19 + 8 = 80
  // characters; a change of length would shift it away from those columns.
  bottom.append(10, ' ');
  bottom += "\x18/\x19, ";
  bottom += "PgUp/Dn,Hm,End, <F>ind, <R>epeat, ";
  bottom += OutputHint(h.OutputPermission);
  bottom += " <Q>uit ";
  CentreText(v.screen, 1, kScreenColumns, v.rows(), bar, bottom);
  UpdatePosition(v);
}

void UpdatePosition(Viewer& v) {
  const DocHeader& h = v.header();
  const int r = v.rows();
  const int last = LastLineShown(v.view, r, v.page.LineCount);
  // Halves round away from zero, as std::lround does.
  const long percent = v.page.LineCount ? std::lround(100.0 * last / v.page.LineCount) : 0;
  // Every key writes it: formatted without printf.
  std::string position;
  // 5 columns for the line, 4 for the percentage and the sign make 10, which overwrites the
  // previous position completely.
  AppendRight(&position, last, 5);
  AppendRight(&position, percent, 4);
  position += '%';
  PokeText(v.screen, 4, r, v.screen.roles.BarAttr, position);

  if (h.SectionCount == 0) return;
  const int count = h.SectionCount <= kMaxSectionTitles ? h.SectionCount : kMaxSectionTitles;
  int section = count;
  for (int i = 1; i <= count - 1; ++i) {
    if (h.SectionStartOf(i + 1) > v.view.FirstLine) {
      section = i;
      break;
    }
  }
  ShowSectionName(v, section);
}

void ShowSectionName(Viewer& v, int i) {
  const DocHeader& h = v.header();
  const uint8_t bar = v.screen.roles.BarAttr;
  const int title_length = static_cast<int>(h.Title.view().size());
  int left = title_length + 3;
  const int right = 60;  // left of the hints
  const std::string t = Trimmed(h.SectionTitle(i).view());
  const int n = static_cast<int>(t.size());
  // A name that nearly fills the space gets one more column on the left, if the title has 10
  // characters or more.
  if (n + left >= right - 1 && title_length >= 10) left -= 1;
  const int c = left + (right - left) / 2 - n / 2;
  // Blanks what a longer, earlier name may have left on either side. This must precede CentreText,
  // whose text is two characters longer than t and overlaps the blanked columns.
  if (c - title_length - 1 > 0)
    PokeText(v.screen, title_length + 1, 1, bar, std::string(c - title_length - 1, ' '));
  if (right - (c + n) > 0) PokeText(v.screen, c + n, 1, bar, std::string(right - (c + n), ' '));
  CentreText(v.screen, left, right, 1, bar, "\x15-" + t);
}

// Clamped as int before narrowing, so a negative target becomes 1 instead of wrapping. The inner
// max keeps the upper bound at 1 on an empty page, since std::clamp needs bounds in order.
void MoveTo(Viewer& v, int first_line) {
  v.view.FirstLine =
      static_cast<uint16_t>(std::clamp<int>(first_line, 1, std::max<int>(v.page.LineCount, 1)));
}

// Window and attribute are restored before the clear, and the adapter leaves the screen last,
// after every call that still uses it.
void ShutdownScreen(Viewer& v) {
  BlinkOn(v.screen, v.screen.display.DisplayKind);
  ShowTextCursor(v.screen);
  v.screen.display.CurrentAttr = v.screen.display.SavedTextAttr;
  ResetWindow(v.screen);
  ClearScreen(v.screen);
  v.platform->adapter().LeaveScreen();
}
