#include "output/send_to_file.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "document/line_decoder.h"
#include "input/choice_prompt.h"
#include "input/keyboard.h"
#include "input/prompts.h"
#include "input/upper_cased.h"
#include "output/output_range.h"
#include "platform/pc_keys.h"
#include "screen/direct_write.h"
#include "view/page.h"

namespace {

constexpr std::string_view kFileNamePrompt = "Filename to send to: ";
constexpr std::string_view kExistsQuestion =
    " File already exists, <A>ppend or <O>verwrite ? (or Esc) ";
constexpr std::string_view kCannotCreate = "Cannot create ";
constexpr std::string_view kWriteError = "File write error";
constexpr std::string_view kSendingText = " . . . sending text to ";
constexpr size_t kMaxFileName = 80;
constexpr int kBufferSize = 1024;
constexpr int kEndOfFileScan = 128;  // how far back from the end an end-of-file byte counts
constexpr uint8_t kEndOfFile = 0x1A;
constexpr std::string_view kLineEnd = "\r\n";

struct FileCharRow {
  std::array<uint8_t, 3> codes;
  char written;
};

// Characters not in a row, and not the page-break character, are written as they are.
constexpr FileCharRow kFileCharTable[] = {
    {{6, 16, 3}, '<'},  // start of emphasis
    {{5, 17, 4}, '>'},  // end of emphasis
    {{12}, ' '},        // form feed
};

// The open output file with its write buffer. After a failed write nothing more is written.
struct OutFile {
  Platform& platform;
  int handle = -1;
  std::vector<char> buffer{};
  bool failed = false;

  void Flush() {
    if (!failed && !buffer.empty()) {
      const int size = static_cast<int>(buffer.size());
      failed = platform.files().FileWrite(handle, buffer.data(), size) != size;
    }
    buffer.clear();
  }
  void Put(char c) {
    if (failed) return;
    buffer.push_back(c);
    if (static_cast<int>(buffer.size()) == kBufferSize) Flush();
  }
  void Put(std::string_view text) {
    for (char c : text) Put(c);
  }
  // Writes what is buffered and closes; false when anything could not be written.
  bool Close() {
    Flush();
    const bool closed = platform.files().FileClose(handle);
    handle = -1;
    return closed && !failed;
  }
};

// What an appending send has to put back on Esc: the length before the send and the bytes
// from the end-of-file byte on, which the cut took away.
struct AppendUndo {
  int64_t kept_length = 0;
  std::string cut_tail;
};

// Cuts the file at the first end-of-file byte among its last 128 bytes and leaves the
// position at the (new) end.
bool CutAtEndOfFile(Platform& platform, int handle, AppendUndo* undo) {
  const int64_t length = platform.files().FileLength(handle);
  if (length < 0) return false;
  undo->kept_length = length;
  const int64_t tail_start = std::max<int64_t>(0, length - kEndOfFileScan);
  std::string tail(static_cast<size_t>(length - tail_start), '\0');
  // A file that may be written but not read keeps its tail as it is.
  if (!tail.empty() && platform.files().FileSeek(handle, tail_start) &&
      platform.files().FileRead(handle, tail.data(), static_cast<int>(tail.size())) ==
          static_cast<int>(tail.size())) {
    const size_t cut = tail.find(static_cast<char>(kEndOfFile));
    if (cut != std::string::npos) {
      if (!platform.files().FileTruncate(handle, tail_start + static_cast<int64_t>(cut)))
        return false;
      undo->kept_length = tail_start + static_cast<int64_t>(cut);
      undo->cut_tail = tail.substr(cut);
    }
  }
  return platform.files().FileSeek(handle, undo->kept_length);
}

// Esc while appending to a file that existed: the file is cut back to its length before the
// send and the cut tail is restored, so that its earlier contents survive byte for byte.
void UndoAppend(OutFile& file, const AppendUndo& undo) {
  file.buffer.clear();
  file.platform.files().FileTruncate(file.handle, undo.kept_length);
  file.platform.files().FileSeek(file.handle, undo.kept_length);
  file.failed = false;
  file.Put(undo.cut_tail);
  file.Close();
}

// Asks append or overwrite for a file that exists; 27 for Esc.
char AskExistingFile(Viewer& v) {
  char& choice = v.output.ExistingFileChoice;
  const std::string question = std::string(kExistsQuestion) + choice + ' ';
  const char answer = ChoicePrompt(v, question, "AO", choice, /*escape_allowed=*/true);
  if (answer == 'A' || answer == 'O') choice = answer;
  return answer;
}

bool FileExists(Platform& platform, const std::string& name) {
  const int handle = platform.files().FileOpen(name, FileMode::kRead);
  if (handle < 0) return false;
  platform.files().FileClose(handle);
  return true;
}

void ReportWriteError(Viewer& v, OutFile& file) {
  WaitMessage(v, kWriteError);
  file.Close();
}

void RunSend(Viewer& v) {
  Platform& platform = *v.platform;
  ChooseOutputRange(v);
  if (v.input.PromptExitKey == keys::kEsc) return;
  const std::string answer = AskLine(v, kFileNamePrompt, v.output.OutFileName);
  if (v.input.PromptExitKey == keys::kEsc) return;
  v.output.OutFileName = answer.substr(0, kMaxFileName);
  const std::string& name = v.output.OutFileName;

  bool append = false;
  if (FileExists(platform, name)) {
    const char choice = AskExistingFile(v);
    if (choice == keys::kEsc) return;
    append = choice == 'A';
  }
  AppendUndo undo;
  OutFile file{.platform = platform};
  file.handle = platform.files().FileOpen(name, append ? FileMode::kAppend : FileMode::kCreate);
  if (file.handle >= 0 && append && !CutAtEndOfFile(platform, file.handle, &undo)) {
    platform.files().FileClose(file.handle);
    file.handle = -1;
  }
  if (file.handle < 0) {
    WaitMessage(v, std::string(kCannotCreate) + name);
    return;
  }
  PokeText(v.screen, 1, v.rows(), v.screen.roles.MessageAttr,
           std::string(kSendingText) + UpperCased(name) + " ");

  for (int i = 0; i < 2; ++i) {
    file.Put(kLineEnd);
    if (file.failed) return ReportWriteError(v, file);
  }
  const uint8_t page_break = v.header().PageBreakChar;
  for (int n = v.output.OutFirst; n <= v.output.OutLast; ++n) {
    const LineText text = GetLineText(v.doc, static_cast<uint16_t>(n), /*keepCodes=*/true);
    if (v.doc.decode.LineKind.RunLine || !text.starts_with("-C-")) {
      file.Put(v.page.MarginText);
      for (int i = 0; i < text.length; ++i) {
        const int c = FileCharFor(text.at(i), page_break);
        if (c >= 0) file.Put(static_cast<char>(c));
      }
      file.Put(kLineEnd);
    }
    if (platform.keyboard().KeyWaiting() && GetKey(v) == keys::kEsc && !v.input.ExtendedKey) {
      if (append) {
        UndoAppend(file, undo);
      } else {
        file.Close();
        platform.files().FileDelete(name);
      }
      DrawPage(v);
      return;
    }
    if (file.failed) return ReportWriteError(v, file);
  }
  if (!file.Close()) WaitMessage(v, kWriteError);
}

}  // namespace

int FileCharFor(uint8_t c, uint8_t page_break_char) {
  for (const FileCharRow& row : kFileCharTable) {
    if (c != 0 && std::find(row.codes.begin(), row.codes.end(), c) != row.codes.end()) {
      return static_cast<uint8_t>(row.written);
    }
  }
  if (c == page_break_char) return -1;
  return c;
}

void SendToFile(Viewer& v) {
  RunSend(v);
  DrawBars(v);
}
