// A terminal screen kept by libvterm: the program's output goes in, cells, the cursor and the
// modes the program set come out.
#pragma once

#include <vterm.h>

#include <string>
#include <string_view>

constexpr int kDefaultColour = -1;  // the terminal's own foreground or background
constexpr int kDirectColour = -2;   // an RGB colour, which no case here expects

/// One cell as the terminal shows it.
struct ScreenCell {
  char32_t glyph = U' ';    // a cell never written reads as a blank
  int fg = kDefaultColour;  // colour index 0..255, or one of the two values above
  int bg = kDefaultColour;
  bool bold = false;
  bool underline = false;
  bool reverse = false;
  bool blink = false;
};

class ScreenModel {
 public:
  ScreenModel(int rows, int cols);
  ~ScreenModel();
  ScreenModel(const ScreenModel&) = delete;
  ScreenModel& operator=(const ScreenModel&) = delete;

  /// Interprets bytes the program wrote.
  void Feed(std::string_view bytes);
  void Resize(int rows, int cols);
  int rows() const { return rows_; }
  int cols() const { return cols_; }

  /// The cell at a 1-based row and column; outside the screen a blank default cell.
  ScreenCell CellAt(int row, int col) const;
  /// The UTF-8 text of a 1-based row, trailing blanks dropped.
  std::string RowText(int row) const;
  /// Every row's text followed by a newline.
  std::string Text() const;
  /// Whether some row holds the text.
  bool Contains(std::string_view text) const;

  int cursor_row() const;  // 1-based
  int cursor_col() const;  // 1-based
  bool cursor_visible() const { return cursor_visible_; }
  bool alt_screen() const { return alt_screen_; }
  /// Whether text written now would come out in the terminal's own colours, unadorned.
  bool pen_plain() const;
  /// Whether the program switched the cursor keys to their application form (DECCKM).
  bool application_cursor_keys() const;

  /// Answers the terminal owes the program (to status requests), emptied by the call.
  std::string TakeReplies();

 private:
  static int OnTermProp(VTermProp prop, VTermValue* value, void* user);
  static void OnOutput(const char* bytes, size_t len, void* user);

  VTermScreenCallbacks callbacks_{};  // libvterm keeps a pointer to it
  VTerm* vt_;
  VTermScreen* screen_;
  int rows_, cols_;
  bool cursor_visible_ = true;
  bool alt_screen_ = false;
  bool capture_keys_ = false;  // keyboard output goes to probe_, not to the program
  std::string replies_;
  mutable std::string probe_;
};
