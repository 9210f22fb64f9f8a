// On Windows there is no man command: --help prints the program's manual page itself,
// rendered from manuscripts/man at build time.
#include "help/manual_pages.h"
#include "platform/text_output.h"
#include "viewer/usage.h"

namespace {

constexpr std::string_view kIndent = "       ";  // the manual pages' paragraph indent
constexpr size_t kWidth = 79;

// Columns of UTF-8 text: one per character.
size_t Columns(std::string_view text) {
  size_t columns = 0;
  for (const char c : text) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return columns;
}

// The words filled into lines of 79 columns at most at the pages' indent, as groff fills them.
std::string Filled(std::string_view words) {
  std::string out;
  std::string line;
  while (!words.empty()) {
    const size_t end = words.find(' ');
    const std::string_view word = words.substr(0, end);
    words.remove_prefix(end == std::string_view::npos ? words.size() : end + 1);
    if (word.empty()) continue;
    if (!line.empty() && Columns(line) + 1 + Columns(word) > kWidth) {
      out += line + "\n";
      line.clear();
    }
    line += line.empty() ? std::string(kIndent) : " ";
    line += word;
  }
  return out + line + "\n";
}

// A program that `docbuild --program` made: its own name and what it does at the head, then
// catview's page from the keys on, which hold for it as they stand.
std::string PublishedPage(const std::string& name) {
  const std::string_view catview = ManualPage("catview");
  const size_t keys = catview.find("\nKEYS\n");
  return "NAME\n" + std::string(kIndent) + name +
         " - shows the document it carries, full-screen\n"
         "\n"
         "SYNOPSIS\n" +
         std::string(kIndent) + name + " [colour]\n" + std::string(kIndent) + name +
         " --help | -h\n"
         "\n"
         "DESCRIPTION\n" +
         Filled("Shows the document it carries full-screen on an 80-column text screen. " + name +
                " holds its document inside its own program file, put there by its publisher "
                "with docbuild --program.") +
         "\n" +
         Filled("When standard output is not the console (" + name + " > file, " + name +
                " | more), the viewer does not start full-screen: it writes the whole document "
                "to standard output as Send to file writes it (see SEND TO FILE) and exits 0; a "
                "colour argument is not looked at then. This obeys the document's permission "
                "to send text to a file: a document that does not allow it writes nothing, says "
                "so in one line on standard error and exits 2.") +
         std::string(catview.substr(keys == std::string_view::npos ? catview.size() : keys));
}

}  // namespace

std::optional<std::string> UsageRequested(std::string_view program,
                                          std::span<const std::string> args) {
  if (args.size() != 1 || (args[0] != "--help" && args[0] != "-h")) return std::nullopt;
  if (program == "catview" || program == "manview" || program == "docview") {
    return std::string(ManualPage(program));
  }
  return PublishedPage(std::string(program));
}

// The page's LF line ends go out as CR LF, into a console as UTF-16, whatever its code page.
int PrintUsage(const std::string& text) {
  return WritePersonText(PersonStream::kOutput, text) ? 0 : 2;
}
