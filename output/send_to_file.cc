#include "output/send_to_file.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "document/line_decoder.h"
#include "input/choice_prompt.h"
#include "input/keyboard.h"
#include "input/prompts.h"
#include "input/upper_cased.h"
#include "output/output_range.h"
#include "output/sent_text.h"
#include "platform/file_names.h"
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
  if (length == 0) return true;  // nothing to cut, and the position is at the end (a FIFO too)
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
  const std::string answer = AskLine(v, kFileNamePrompt, v.output.OutFileName, kLastFileNameChar);
  if (v.input.PromptExitKey == keys::kEsc) return;
  v.output.OutFileName = answer.substr(0, kMaxFileName);
  const std::string& name = v.output.OutFileName;  // as typed, for the messages
  const std::string home = HomeDirectory(
      [&](const std::string& variable) { return platform.process().GetEnv(variable); });
  const std::string path = ExpandHomeDirectory(name, home);

  bool append = false;
  if (FileExists(platform, path)) {
    const char choice = AskExistingFile(v);
    if (choice == keys::kEsc) return;
    append = choice == 'A';
  }
  AppendUndo undo;
  OutFile file{.platform = platform};
  file.handle = platform.files().FileOpen(path, append ? FileMode::kAppend : FileMode::kCreate);
  const std::string reason = platform.files().OpenFailure();
  if (file.handle >= 0 && append && !CutAtEndOfFile(platform, file.handle, &undo)) {
    platform.files().FileClose(file.handle);
    file.handle = -1;
  }
  if (file.handle < 0) {
    WaitMessage(v, std::string(kCannotCreate) + name + (reason.empty() ? "" : ": " + reason));
    return;
  }
  PokeText(v.screen, 1, v.rows(), v.screen.roles.MessageAttr,
           std::string(kSendingText) + UpperCased(name) + " ");

  const TextConventions conventions = platform.process().TextForPeople();
  for (int i = 0; i < 2; ++i) {
    file.Put(conventions.line_end);  // the two empty lines of SentPreamble, one by one
    if (file.failed) return ReportWriteError(v, file);
  }
  for (int n = v.output.OutFirst; n <= v.output.OutLast; ++n) {
    if (const std::optional<std::string> line =
            SentLine(v.doc, static_cast<uint16_t>(n), v.page.MarginText, conventions)) {
      file.Put(*line);
    }
    if (platform.keyboard().KeyWaiting() && GetKey(v) == keys::kEsc && !v.input.ExtendedKey) {
      if (append) {
        UndoAppend(file, undo);
      } else {
        file.Close();
        platform.files().FileDelete(path);
      }
      DrawPage(v);
      return;
    }
    if (file.failed) return ReportWriteError(v, file);
  }
  if (!file.Close()) WaitMessage(v, kWriteError);
}

}  // namespace

void SendToFile(Viewer& v) {
  RunSend(v);
  DrawBars(v);
}
