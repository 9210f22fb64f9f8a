/*
 * Wraps a libvterm terminal so that tests can read the screen a program drew. Feed runs bytes
 * through the parser, which updates the cells and reports cursor visibility and the alternate
 * screen through OnTermProp. What libvterm wants to send back arrives in OnOutput and is kept
 * until TakeReplies, except while application_cursor_keys diverts it. Rows and columns are 1-based
 * outside and 0-based in libvterm, and the conversion is made here.
 */
#include "tests/harness/screen_model.h"

#include "document/cp437.h"

namespace {

// The default is tested first because such a colour also carries a concrete value, which would
// otherwise be returned. The caller passes the test's result since foreground and background have
// separate flags.
int ColourIndex(const VTermColor& colour, bool is_default) {
  if (is_default) return kDefaultColour;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return kDirectColour;
}

}  // namespace

ScreenModel::ScreenModel(int rows, int cols) : rows_(rows), cols_(cols) {
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &ScreenModel::OnOutput, this);
  screen_ = vterm_obtain_screen(vt_);
  // The callbacks are in place before the reset below, so the properties it sets are reported too.
  // libvterm holds this object's address, which is why the class cannot be copied.
  callbacks_.settermprop = &ScreenModel::OnTermProp;
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  // Without this libvterm keeps no separate buffer, and leaving the alternate screen could not
  // bring the earlier text back.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

// Frees the screen as well, which belongs to the VTerm.
ScreenModel::~ScreenModel() { vterm_free(vt_); }

// A sequence may be split over two calls, as reads cut the output anywhere; the parser keeps its
// state between them.
void ScreenModel::Feed(std::string_view bytes) {
  if (!bytes.empty()) vterm_input_write(vt_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

void ScreenModel::Resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(vt_, rows, cols);
  vterm_screen_flush_damage(screen_);
}

ScreenCell ScreenModel::CellAt(int row, int col) const {
  ScreenCell out;
  if (row < 1 || row > rows_ || col < 1 || col > cols_) return out;
  VTermScreenCell cell;
  if (!vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell)) return out;
  // 0 is a cell never written; all ones is the right half of a wide character.
  if (cell.chars[0] != 0 && cell.chars[0] != 0xFFFFFFFFu) out.glyph = cell.chars[0];
  out.fg = ColourIndex(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
  out.bg = ColourIndex(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
  out.bold = cell.attrs.bold;
  out.underline = cell.attrs.underline != VTERM_UNDERLINE_OFF;
  out.reverse = cell.attrs.reverse;
  out.blink = cell.attrs.blink;
  return out;
}

// A wide character gives one glyph for its two columns, so an offset in the text is not a column
// number. Blanks the program wrote at the end are dropped like cells never written.
std::string ScreenModel::RowText(int row) const {
  std::string text;
  if (row < 1 || row > rows_) return text;
  for (int col = 1; col <= cols_; ++col) {
    VTermScreenCell cell;
    if (!vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell)) continue;
    if (cell.chars[0] == 0xFFFFFFFFu) continue;
    if (cell.chars[0] == 0) {
      text += ' ';
      continue;
    }
    // A cell holds a base character and its combining marks, ended by 0 unless the array is full.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
      AppendUtf8(cell.chars[i], &text);
    }
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string ScreenModel::Text() const {
  std::string text;
  for (int row = 1; row <= rows_; ++row) text += RowText(row) + '\n';
  return text;
}

// Searches row by row, so a text that wraps onto the next row is not found.
bool ScreenModel::Contains(std::string_view text) const {
  for (int row = 1; row <= rows_; ++row) {
    if (RowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

int ScreenModel::cursor_row() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

int ScreenModel::cursor_col() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

// Looks at the pen, not at cells already drawn. An attribute that cannot be read counts as not
// plain.
bool ScreenModel::pen_plain() const {
  VTermState* state = vterm_obtain_state(vt_);
  for (VTermAttr attr :
       {VTERM_ATTR_BOLD, VTERM_ATTR_UNDERLINE, VTERM_ATTR_BLINK, VTERM_ATTR_REVERSE}) {
    VTermValue value;
    if (!vterm_state_get_penattr(state, attr, &value)) return false;
    // Underline is a number, since it has several styles; the other three are booleans.
    if (attr == VTERM_ATTR_UNDERLINE ? value.number != 0 : value.boolean != 0) return false;
  }
  VTermValue fg, bg;
  if (!vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &fg) ||
      !vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &bg)) {
    return false;
  }
  return VTERM_COLOR_IS_DEFAULT_FG(&fg.color) && VTERM_COLOR_IS_DEFAULT_BG(&bg.color);
}

bool ScreenModel::application_cursor_keys() const {
  // libvterm keeps the mode private: ask it what Up would send now.
  auto* self = const_cast<ScreenModel*>(this);
  // libvterm calls OnOutput during the key call, so the flag sends those bytes to probe_ and the
  // program never gets them. ESC O A means the application form, ESC [ A the normal one.
  self->capture_keys_ = true;
  probe_.clear();
  vterm_keyboard_key(vt_, VTERM_KEY_UP, VTERM_MOD_NONE);
  self->capture_keys_ = false;
  return probe_ == "\x1bOA";
}

std::string ScreenModel::TakeReplies() {
  std::string out;
  // The swap leaves replies_ empty, so each reply is handed out once.
  out.swap(replies_);
  return out;
}

int ScreenModel::OnTermProp(VTermProp prop, VTermValue* value, void* user) {
  auto* self = static_cast<ScreenModel*>(user);
  if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible_ = value->boolean;
  if (prop == VTERM_PROP_ALTSCREEN) self->alt_screen_ = value->boolean;
  // A nonzero result tells libvterm that the property was accepted.
  return 1;
}

void ScreenModel::OnOutput(const char* bytes, size_t len, void* user) {
  auto* self = static_cast<ScreenModel*>(user);
  (self->capture_keys_ ? self->probe_ : self->replies_).append(bytes, len);
}
