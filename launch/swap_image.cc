/*
 * Turns the viewer's state into one run of bytes and back: a mark, the total size, the process id,
 * the fields, and a checksum over all that precedes it. The same Fields functions serve both
 * directions, with an Archive that either appends each value or reads it back, so the order of
 * their calls is the format. LoadSwapImage checks the frame first, reads into a copy and assigns
 * that to the viewer only after the last check. Words keep the machine's own byte order, as an
 * image is loaded by the process that saved it.
 */
#include "launch/swap_image.h"

#include <concepts>
#include <cstring>
#include <string>
#include <type_traits>

#include "launch/swap_state_check.h"

namespace {

constexpr uint32_t kImageMark = 0x49575342;           // "BSWI"
// The least size an image may have: with fewer bytes, the word reads and the subspan in
// LoadSwapImage would reach outside the data.
constexpr size_t kFrameBytes = 3 * sizeof(uint32_t);  // mark and size before, checksum after

uint32_t OwnProcessId(const Viewer& v) {
  // A viewer without a platform gets 0, at saving and at loading alike.
  return v.platform != nullptr ? static_cast<uint32_t>(v.platform->process().ProcessId()) : 0;
}

uint32_t Checksum(std::span<const uint8_t> bytes) {
  uint32_t hash = 2166136261u;  // 32-bit FNV-1a
  // Unsigned arithmetic wraps modulo 2^32, which the hash relies on.
  for (uint8_t b : bytes) hash = (hash ^ b) * 16777619u;
  return hash;
}

/// One pass over the fields: writing them out, or reading them back with every length checked
/// against the bytes left.
class Archive {
 public:
  // Built without bytes, an archive writes to out_; built from a span, it reads.
  Archive() = default;
  explicit Archive(std::span<const uint8_t> in) : reading_(true), in_(in) {}

  // Copies the value's bytes as they lie in memory. bool is integral too, but the plain overload
  // below wins over the template for it.
  template <class T>
  requires std::integral<T> || std::is_enum_v<T>
  void operator()(T& value) { Raw(&value, sizeof value); }
  // A byte other than 0 or 1 is no bool the viewer wrote.
  void operator()(bool& flag) {
    // Starts from the current flag, so a read that fails leaves the flag as it was.
    uint8_t byte = flag ? 1 : 0;
    (*this)(byte);
    if (reading_) {
      if (byte > 1) ok_ = false;
      flag = byte == 1;
    }
  }
  void operator()(std::string& text) {
    // If this word cannot be read, size keeps the old length, but ok_ is false by then and Fits
    // turns it down.
    uint32_t size = static_cast<uint32_t>(text.size());
    (*this)(size);
    if (reading_) {
      if (!Fits(size)) return;
      text.assign(reinterpret_cast<const char*>(in_.data() + at_), size);
      at_ += size;
    } else {
      out_.insert(out_.end(), text.begin(), text.end());
    }
  }
  void operator()(std::vector<std::string>& texts) {
    uint32_t count = static_cast<uint32_t>(texts.size());
    (*this)(count);
    if (reading_) {
      texts.clear();
      // Each text takes at least its size word: a count beyond the bytes left is corrupt.
      if (!Fits(static_cast<uint64_t>(count) * sizeof(uint32_t))) return;
      texts.resize(count);
    }
    for (std::string& text : texts) (*this)(text);
  }
  void operator()(std::vector<Cell>& cells) {
    uint32_t count = static_cast<uint32_t>(cells.size());
    (*this)(count);
    if (reading_) {
      cells.clear();
      // A cell is stored as two bytes, so 50 cells need 100 bytes left. The check precedes resize
      // so that a corrupt count cannot ask for a huge allocation.
      if (!Fits(static_cast<uint64_t>(count) * 2)) return;
      cells.resize(count);
    }
    for (Cell& cell : cells) {
      (*this)(cell.ch);
      (*this)(cell.attr);
    }
  }
  // A read that does not fit leaves data untouched and marks the archive as failed.
  void Raw(void* data, size_t size) {
    if (!reading_) {
      const auto* bytes = static_cast<const uint8_t*>(data);
      out_.insert(out_.end(), bytes, bytes + size);
    } else if (Fits(size)) {
      std::memcpy(data, in_.data() + at_, size);
      at_ += size;
    }
  }

  bool ok() const { return ok_; }
  bool at_end() const { return at_ == in_.size(); }
  std::vector<uint8_t>& out() { return out_; }

 private:
  // Failure sticks: after one miss nothing more is read, so Fields can run to its end and ok() be
  // asked once. at_ moves only past bytes that fitted, so the subtraction cannot wrap.
  bool Fits(uint64_t size) {
    if (ok_ && size <= in_.size() - at_) return true;
    ok_ = false;
    return false;
  }

  bool reading_ = false;
  bool ok_ = true;
  std::span<const uint8_t> in_;
  size_t at_ = 0;
  std::vector<uint8_t> out_;
};

void Fields(Archive& a, DisplayState& d) {
  a(d.DisplayKind), a(d.ScreenRows), a(d.ScreenSegment), a(d.SnowCheck), a(d.CgaBlinkReapply);
  a(d.CursorTop), a(d.CurrentAttr), a(d.SavedTextAttr);
}

void Fields(Archive& a, SavedArea& s) {
  a(s.cells), a(s.x1), a(s.y1), a(s.x2), a(s.y2);
  a(s.cursor_col), a(s.cursor_row), a(s.cursor_start), a(s.cursor_end);
}

void Fields(Archive& a, Screen& s) {  // the platform pointer stays
  Fields(a, s.display);
  a(s.popups.count);
  // Each slot is stored whatever count says, so the layout does not depend on a value read from
  // the image.
  for (SavedArea& entry : s.popups.entries) Fields(a, entry);
  a(s.window.left), a(s.window.top), a(s.window.right), a(s.window.bottom);
  ColourRoles& r = s.roles;
  a(r.NormalAttr), a(r.Code6Attr), a(r.Code16Attr), a(r.Code3Attr), a(r.BarAttr);
  a(r.MessageAttr), a(r.FoundAttr), a(r.BlockAttr);
}

void Fields(Archive& a, Document& doc) {  // the text blocks stay in place
  static_assert(std::is_trivially_copyable_v<DocHeader>);
  // The header goes as one raw block, which is valid only while it is trivially copyable; a string
  // or vector added to it stops the build at the assertion.
  a.Raw(&doc.image.header, sizeof doc.image.header);
  // Stored although the blocks are not, so that an image made for another number of blocks can be
  // told apart on loading.
  a(doc.image.block_count);
  DecodeState& d = doc.decode;
  a(d.block), a(d.LineKind.RunLineWithAttrs), a(d.LineKind.RunLinePlain), a(d.LineKind.RunLine);
  a(d.Literal), a(d.RunAttr), a(d.RunChar), a(d.RunCount), a(d.consumed);
}

void Fields(Archive& a, ViewState& w) {
  a(w.FirstLine), a(w.ColOffset), a(w.BookmarkLine), a(w.BookmarkColOffset);
  a(w.CurrentSection), a(w.Marking), a(w.BlockFollows), a(w.BlockAnchor), a(w.BlockFirst);
  a(w.BlockLast);
}

void Fields(Archive& a, Viewer& v) {  // the platform pointer and the swap hooks stay
  Fields(a, v.screen);
  Fields(a, v.doc);
  Fields(a, v.view);
  PageState& page = v.page;
  a(page.LineCount), a(page.MarginText), a(page.TitleWidth), a(page.ShowBeyondEnd);
  InputState& in = v.input;
  a(in.ExtendedKey), a(in.InsertMode), a(in.PromptExitKey), a(in.Monochrome);
  SearchState& s = v.search;
  a(s.SearchText), a(s.UpperSearchText), a(s.GlobalSearch), a(s.SearchFirst), a(s.SearchLast);
  a(s.ResumeLine), a(s.RepeatGlobal), a(s.SearchBackward);
  a(v.menu.MenuItem);
  a(v.help.HelpFilePath), a(v.help.HelpFound), a(v.help.HelpLookedUp);
  a(v.help.PublishersHelp);  // CarriedHelp stays: it points into the program itself
  OutputState& o = v.output;
  a(o.OutFirst), a(o.OutLast), a(o.MarkedOutput), a(o.OutFileName), a(o.ExistingFileChoice);
  a(o.AltLineDraw), a(o.ContinueAnswer);
  LaunchState& l = v.launch;
  a(l.NoPause), a(l.NoSwap), a(l.RunResult), a(l.SwapBaseName), a(l.SwapFilePath);
  SwapState& w = v.swap;
  a(w.UseExpandedMemory), a(w.ImageSize), a(w.InExpandedMemory), a(w.InSwapFile);
  a(w.EmsHandle), a(w.PageFrameSegment), a(w.SwapFileHandle), a(w.SwapFileName);
  a(w.LostState);
  a(v.args), a(v.exit_code), a(v.exit_message);
}

uint32_t WordAt(std::span<const uint8_t> bytes, size_t at) {
  uint32_t word;
  // Copied bytewise because the checksum may lie at any offset: strings of any length come before
  // it.
  std::memcpy(&word, bytes.data() + at, sizeof word);
  return word;
}

void AppendWord(std::vector<uint8_t>& bytes, uint32_t word) {
  const auto* p = reinterpret_cast<const uint8_t*>(&word);
  bytes.insert(bytes.end(), p, p + sizeof word);
}

}  // namespace

std::vector<uint8_t> SaveSwapImage(const Viewer& v) {
  // Fields takes a non-const viewer, since reading writes into it; the copy lets v stay const
  // here.
  Viewer copy = v;
  Archive a;
  uint32_t mark = kImageMark, size = 0, process = OwnProcessId(v);
  a(mark), a(size), a(process);
  Fields(a, copy);
  std::vector<uint8_t>& bytes = a.out();
  // Counts the checksum that is still to be appended. The size must be in place before the
  // checksum is taken, because the checksum covers it.
  size = static_cast<uint32_t>(bytes.size() + sizeof(uint32_t));
  std::memcpy(bytes.data() + sizeof mark, &size, sizeof size);
  AppendWord(bytes, Checksum(bytes));
  // bytes is a reference into the archive, so without the move the whole image would be copied.
  return std::move(bytes);
}

bool LoadSwapImage(std::span<const uint8_t> bytes, Viewer& v) {
  if (bytes.size() < kFrameBytes || WordAt(bytes, 0) != kImageMark ||
      WordAt(bytes, sizeof(uint32_t)) != bytes.size()) {
    return false;
  }
  // Everything but the last word, which is the checksum itself.
  const size_t checked = bytes.size() - sizeof(uint32_t);
  if (Checksum(bytes.first(checked)) != WordAt(bytes, checked)) return false;
  // Starts from v so that the platform pointers, text blocks and hooks, which the image lacks, are
  // already right.
  Viewer restored = v;
  // Skips the mark and size, 8 bytes, and stops before the checksum: of a 1000-byte image it reads
  // 1000 - 4 - 8 = 988.
  Archive a(bytes.subspan(2 * sizeof(uint32_t), checked - 2 * sizeof(uint32_t)));
  uint32_t process = 0;
  a(process);
  Fields(a, restored);
  if (!a.ok() || !a.at_end()) return false;
  // An image another viewer saved, or one with a value this viewer never writes, is altered.
  if (process != OwnProcessId(v) || !SwapStateFault(restored, v).empty()) return false;
  v = std::move(restored);
  return true;
}
