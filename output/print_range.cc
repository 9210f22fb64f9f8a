#include "output/print_range.h"

#include <string>

#include "document/line_decoder.h"
#include "input/choice_prompt.h"
#include "input/keyboard.h"
#include "input/prompts.h"
#include "output/output_range.h"
#include "output/printer_codes.h"
#include "platform/pc_keys.h"
#include "screen/console.h"
#include "screen/direct_write.h"
#include "view/page.h"

namespace {

constexpr std::string_view kNotReady = "Printer not ready";
constexpr std::string_view kKindQuestion =
    " <H>ewlett Packard laser compatible or <E>pson dot matrix compatible ? E ";
constexpr std::string_view kPageLengthPrompt = "Printing page length: ";
constexpr std::string_view kPrintingLine = "  PRINTING (press Esc to cancel)  ";
constexpr uint8_t kPrintingAttr = MakeAttr(14, 1);
constexpr size_t kPageLengthChars = 8;
constexpr int16_t kDefaultPageLength = 66;
constexpr int kMinPageLength = 13, kMaxPageLength = 199;
constexpr int kHeaderLines = 6;   // page number line and 5 empty lines
constexpr int kBottomMargin = 6;  // lines left free below the text of a page
constexpr int kPageNumberWidth = 73;
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kFormFeed = "\x0c";

// One print run: the settings chosen for it and where it stands.
struct PrintRun {
  Viewer& v;
  PrinterCodes codes;
  int16_t PageLength = kDefaultPageLength;
  char PauseAfterPage = 'N';
  uint16_t PageNumber = 1;
  uint16_t LinesOnPage = 0;
  bool failed = false;  // a write to the port failed: the print stops and says so
};

// After a failed write nothing more is sent.
void Send(PrintRun& run, std::string_view bytes) {
  if (run.failed || bytes.empty()) return;
  if (!run.v.platform->printer().PrinterWrite(bytes)) run.failed = true;
}

void ShowPrintingLine(Viewer& v) { PokeText(v.screen, 1, v.rows(), kPrintingAttr, kPrintingLine); }

void PrintPageHeader(PrintRun& run) {
  const bool marked = run.v.output.MarkedOutput;
  if (marked) {
    Send(run, kLineEnd);
  } else {
    const std::string number = std::to_string(run.PageNumber);
    Send(run,
         std::string(kPageNumberWidth - number.size(), ' ') + number + "." + std::string(kLineEnd));
  }
  const int empty_lines = marked ? 1 : kHeaderLines - 1;
  for (int i = 0; i < empty_lines; ++i) Send(run, kLineEnd);
}

// False when the user chose not to go on at the pause, or the port failed.
bool NewPrintedPage(PrintRun& run) {
  Viewer& v = run.v;
  Send(run, kFormFeed);
  ++run.PageNumber;
  if (run.PauseAfterPage == 'Y') {
    YesNo(v, " Continue with next page ", &v.output.ContinueAnswer);
    v.screen.display.CurrentAttr = v.screen.roles.NormalAttr;
    if (v.output.ContinueAnswer == 'N') return false;
    ShowPrintingLine(v);
  }
  PrintPageHeader(run);
  run.LinesOnPage = 0;
  return !run.failed;
}

// Sends character c of line `line`; false when the print stops: at a page break's pause, or
// because the port failed.
bool PrintChar(PrintRun& run, uint8_t c, uint16_t line) {
  if (run.failed) return false;
  const PrintCharRule rule = PrintCharRuleFor(c);
  switch (rule.kind) {
    case PrintCharKind::kSlot:
      Send(run, run.codes.Slot(rule.value));
      break;
    case PrintCharKind::kLineEnd:
      Send(run, kLineEnd);
      break;
    case PrintCharKind::kTabSpaces:
      Send(run, "        ");
      break;
    case PrintCharKind::kLineDrawing: {
      const char sent = run.v.output.AltLineDraw ? static_cast<char>(rule.value) : c;
      Send(run, std::string_view(&sent, 1));
      break;
    }
    case PrintCharKind::kNewPage:
      return NewPrintedPage(run);
    case PrintCharKind::kItself: {
      DocHeader& h = run.v.header();
      if (c == h.PageBreakChar) {
        const bool before_first_section = line == static_cast<int>(h.SectionStartOf(1)) - 1;
        if (before_first_section || run.LinesOnPage == 0) break;
        return NewPrintedPage(run);
      }
      const char sent = static_cast<char>(c);
      Send(run, std::string_view(&sent, 1));
      break;
    }
  }
  return !run.failed;
}

// The port may still hold bytes after the last line (a slow printer, a command that reads
// slowly or not at all): waits for it, taking Esc meanwhile as the line loop does. False
// when the print stopped: Esc, or the port failed.
bool WaitForThePort(PrintRun& run) {
  Platform& platform = *run.v.platform;
  for (;;) {
    switch (platform.printer().PrinterFlush()) {
      case PrinterFlushResult::kDone:
        return true;
      case PrinterFlushResult::kFailed:
        run.failed = true;
        return false;
      case PrinterFlushResult::kKeyWaiting:
        if (GetKey(run.v) == keys::kEsc) return false;
        break;  // other keys are discarded
    }
  }
}

// The printed lines of the range, page by page; returns when done or stopped.
void PrintLines(PrintRun& run) {
  Viewer& v = run.v;
  const int lines_per_page = run.PageLength - kHeaderLines - kBottomMargin;
  for (int n = v.output.OutFirst; n <= v.output.OutLast; ++n) {
    const uint16_t line = static_cast<uint16_t>(n);
    if (v.platform->keyboard().KeyWaiting() && GetKey(v) == keys::kEsc) return;
    if (run.LinesOnPage == lines_per_page && !NewPrintedPage(run)) return;
    const LineText text = GetLineText(v.doc, line, /*keepCodes=*/true);
    if (!v.doc.decode.LineKind.RunLine && text.starts_with("-C-")) continue;
    for (char c : v.page.MarginText) {
      if (!PrintChar(run, static_cast<uint8_t>(c), line)) return;
    }
    for (int i = 0; i < text.length; ++i) {
      if (!PrintChar(run, text.at(i), line)) return;
    }
    if (!PrintChar(run, '\r', line)) return;
    ++run.LinesOnPage;
  }
  if (!v.output.MarkedOutput) {
    for (int count = run.LinesOnPage + 1; count <= run.PageLength - kBottomMargin; ++count) {
      Send(run, kLineEnd);
    }
  }
  if (run.failed || !WaitForThePort(run)) return;
  v.output.MarkedOutput = false;
}

void ReportNotReady(Viewer& v) {
  ConsoleWrite(v.screen, "\a");
  WaitMessage(v, kNotReady);
  DrawBars(v);
  v.output.MarkedOutput = false;
}

// The range and the page length, asked again until the page length is accepted; false when
// the user cancelled.
bool AskRangeAndPageLength(Viewer& v, int16_t* page_length) {
  while (true) {
    ChooseOutputRange(v);
    if (v.input.PromptExitKey == keys::kEsc) return false;
    const std::string answer = AskLine(v, kPageLengthPrompt, std::to_string(*page_length));
    if (v.input.PromptExitKey == keys::kEsc) return false;
    const std::optional<int16_t> number = ReadPageLength(answer);
    *page_length = number.value_or(kDefaultPageLength);
    if (number && *number >= kMinPageLength && *number <= kMaxPageLength) return true;
  }
}

void RunPrint(Viewer& v) {
  Platform& platform = *v.platform;
  if (!platform.printer().PrinterReady()) {
    ReportNotReady(v);
    return;
  }
  const char kind = ChoicePrompt(v, kKindQuestion, "HE", 'E', /*escape_allowed=*/true);
  if (kind == keys::kEsc) return;
  const bool laser = kind == 'H';
  PrintRun run{.v = v, .codes = PrinterCodesFor(laser)};
  if (!AskRangeAndPageLength(v, &run.PageLength)) return;

  DrawBars(v);
  YesNo(v, " Pause after each page ", &run.PauseAfterPage);
  v.screen.display.CurrentAttr = v.screen.roles.NormalAttr;
  char alt_line_draw = v.output.AltLineDraw ? 'Y' : 'N';
  YesNo(v, " Use alternative line drawing characters ", &alt_line_draw);
  v.screen.display.CurrentAttr = v.screen.roles.NormalAttr;
  v.output.AltLineDraw = alt_line_draw == 'Y';

  // The port is opened only now, so that a spooler gets no job for a print given up at a
  // question; it is closed whichever way the print ends.
  if (!platform.printer().PrinterOpen()) {
    ReportNotReady(v);
    return;
  }
  ShowPrintingLine(v);
  Send(run, run.codes.Slot(kPageLengthSlot));
  if (!laser) {
    const char length = static_cast<char>(run.PageLength);
    Send(run, std::string_view(&length, 1));
  }
  PrintPageHeader(run);
  PrintLines(run);
  platform.printer().PrinterClose();
  if (run.failed) ReportNotReady(v);
}

}  // namespace

std::optional<int16_t> ReadPageLength(std::string_view answer) {
  answer = answer.substr(0, kPageLengthChars);
  bool negative = false;
  if (!answer.empty() && (answer[0] == '+' || answer[0] == '-')) {
    negative = answer[0] == '-';
    answer.remove_prefix(1);
  }
  if (answer.empty()) return std::nullopt;
  int value = 0;
  for (char c : answer) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > 32768) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > 32767) return std::nullopt;
  return static_cast<int16_t>(value);
}

void PrintRange(Viewer& v) {
  RunPrint(v);
  DrawBars(v);
}
