#include "help/help_file.h"

#include <string>
#include <vector>

#include "document/embedded_help.h"
#include "input/keyboard.h"
#include "input/prompts.h"
#include "launch/path_search.h"
#include "platform/path_rules.h"
#include "screen/areas.h"
#include "screen/colour_schemes.h"
#include "screen/direct_write.h"
#include "view/page.h"

namespace {

constexpr size_t kMaxPathLength = 80;
constexpr size_t kMaxHelpLine = 255;
// The bytes one help line may take from the file: the rest of a longer line counts as lines
// of its own, so a file without line ends is read no further than the window shows.
constexpr size_t kMaxHelpLineBytes = 16384;
constexpr int kFirstTextColumn = 2;
constexpr int kLastTextColumn = kScreenColumns - 1;  // column 80 is the frame
constexpr uint8_t kYellow = 14;

// The lines of an open file, read through the platform a buffer at a time, or of a text in
// memory.
class LineReader {
 public:
  LineReader(Platform& platform, int handle)
      : platform_(&platform), handle_(handle), data_(buffer_) {}
  explicit LineReader(std::string_view text)
      : data_(text.data()), len_(static_cast<int>(text.size())), end_(true) {}

  /// No byte left, or a read has failed.
  bool AtEnd() {
    if (pos_ < len_) return false;
    if (!end_ && !failed_) Fill();
    return pos_ >= len_;
  }
  bool failed() const { return failed_; }

  /// The next line without its LF or CR LF, cut to 255 bytes (the rest is skipped, up to
  /// kMaxHelpLineBytes in all). False when a read fails on the way.
  bool Next(std::string* line) {
    line->clear();
    bool pending_cr = false;
    for (size_t taken = 0; taken < kMaxHelpLineBytes;) {
      if (pos_ >= len_) {
        if (end_) return true;  // the last line has no line end
        Fill();
        if (failed_) return false;
        continue;
      }
      const char c = data_[pos_++];
      ++taken;
      if (c == '\n') return true;
      if (pending_cr) Keep('\r', line);  // a CR inside a line is just a character
      pending_cr = c == '\r';
      if (!pending_cr) Keep(c, line);
    }
    return true;
  }

 private:
  static void Keep(char c, std::string* line) {
    if (line->size() < kMaxHelpLine) line->push_back(c);
  }

  void Fill() {
    pos_ = 0;
    len_ = platform_->files().FileRead(handle_, buffer_, sizeof buffer_);
    if (len_ < 0) failed_ = true;
    if (len_ <= 0) {
      len_ = 0;
      end_ = true;
    }
  }

  Platform* platform_ = nullptr;
  int handle_ = -1;
  char buffer_[512];
  const char* data_;
  int pos_ = 0, len_ = 0;
  bool end_ = false, failed_ = false;
};

// One help line on its row: the head up to the first ":" in yellow, the rest in the window
// colours, both clipped at the frame.
void DrawHelpLine(Screen& screen, int row, std::string_view line, ColourPair colours) {
  int col = kFirstTextColumn;
  const size_t colon = line.find(':');
  if (colon != std::string_view::npos) {
    const std::string_view head = line.substr(0, colon + 1);
    PokeText(screen, col, row, MakeAttr(kYellow, colours.bg),
             head.substr(0, kLastTextColumn - col + 1));
    line.remove_prefix(head.size());
    col += static_cast<int>(head.size());
  }
  if (col > kLastTextColumn) return;
  PokeText(screen, col, row, MakeAttr(colours.fg, colours.bg),
           line.substr(0, kLastTextColumn - col + 1));
}

void DrawHelpWindow(Viewer& v, LineReader& reader) {
  Screen& screen = v.screen;
  const ColourPair colours = InfoColours(screen);
  const int rows = v.rows();
  const uint8_t yellow = MakeAttr(kYellow, colours.bg);
  FillArea(screen, 1, 1, kScreenColumns, rows, colours.fg, colours.bg, ' ');
  FrameArea(screen, 1, 1, kScreenColumns, rows, colours.fg, colours.bg, 1);
  CentreText(screen, 1, kScreenColumns, 1, yellow, " Help ");
  std::string line;
  for (int n = 1; n <= rows - 4 && !reader.AtEnd(); ++n) {
    if (!reader.Next(&line)) break;
    DrawHelpLine(screen, n + 2, line, colours);
  }
  CentreText(screen, 1, kScreenColumns, rows, yellow, " Press any key ");
}

}  // namespace

HelpState LookUpHelpFile(Platform& platform) {
  // The current directory, along PATH, beside the viewer's own executable, then the data
  // directory of the prefix it is installed under.
  std::vector<std::string> places = {""};
  for (std::string& dir : SplitDirectoryList(platform.process().GetEnv("PATH"))) {
    places.push_back(std::move(dir));
  }
  const std::string own = platform.process().ExecutableDirectory();
  if (!own.empty()) {
    places.push_back(own);
    const std::string_view trimmed(own.data(), own.find_last_not_of(kDirectorySeparators) + 1);
    const size_t cut = LastSeparator(trimmed);
    if (cut != std::string_view::npos)
      places.push_back(JoinPath(trimmed.substr(0, cut + 1), kSharedHelpDirectory));
  }
  std::string path = SearchPlaces(platform, kHelpFileName, places).substr(0, kMaxPathLength);
  HelpState help;
  help.HelpFound = !path.empty();
  if (help.HelpFound && !IsAbsolutePath(path)) {
    const std::string cwd = platform.files().CurrentDirectory();
    path = (cwd.empty() ? JoinPath("/", path) : JoinPath(cwd, path)).substr(0, kMaxPathLength);
  }
  help.HelpFilePath = path;
  return help;
}

void FindHelpFile(Viewer& v) {
  const HelpState found = LookUpHelpFile(*v.platform);
  v.help.HelpFilePath = found.HelpFilePath;
  v.help.HelpFound = found.HelpFound;
  v.help.HelpLookedUp = true;
}

void SetCarriedHelp(HelpState* help) {
  std::span<const uint8_t> text;
  std::string error;
  // A damaged help slot is passed over: the document itself was checked, and help is help.
  help->PublishersHelp = EmbeddedHelp(&text, &error) == SlotState::kFilled;
  help->CarriedHelp =
      help->PublishersHelp
          ? std::string_view(reinterpret_cast<const char*>(text.data()), text.size())
          : BuiltInHelp();
}

void ShowHelp(Viewer& v) {
  if (!v.help.PublishersHelp && !v.help.HelpLookedUp) FindHelpFile(v);
  const int handle = v.help.PublishersHelp || !v.help.HelpFound
                         ? -1
                         : v.platform->files().FileOpen(v.help.HelpFilePath, FileMode::kRead);
  if (handle >= 0) {
    LineReader reader(*v.platform, handle);
    DrawHelpWindow(v, reader);
    v.platform->files().FileClose(handle);
  } else {
    LineReader reader(v.help.CarriedHelp.empty() ? BuiltInHelp() : v.help.CarriedHelp);
    DrawHelpWindow(v, reader);
  }
  GetKey(v);
  DrawBars(v);
  DrawPage(v);
}
