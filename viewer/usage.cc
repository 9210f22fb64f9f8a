/*
 * Builds the help text for --help and -h and writes it to standard output. UsageRequested joins
 * the usage line, a sentence on the program, the shared argument, key and environment texts, and
 * the ending from Manual, in that order. It only returns the text; PrintUsage writes it and gives
 * the exit code.
 */
#include "viewer/usage.h"

#include <cstdio>

#include "viewer/program_options.h"

namespace {

struct ProgramUsage {
  std::string_view program;
  std::string_view what;
};

// UsageRequested looks names up here by exact match. The name "docview" is also compared in Manual
// and in the choice of usage line, so renaming it means changing all three.
constexpr ProgramUsage kPrograms[] = {
    {"catview", "Shows the catalogue of Carriage Return full-screen on the terminal."},
    {"manview", "Shows the viewer's user manual full-screen on the terminal."},
    {"docview", "Shows the document image IMAGE (made by docbuild) full-screen on the terminal."},
};

// A program that `docbuild --program` made, under a name of its publisher's choosing.
constexpr ProgramUsage kPublished = {"",
                                     "Shows the document it carries full-screen on the terminal."};

// Repeats in words the rules that LooksLikeOption and AnswerOptions apply, so a change there has
// to be made here too.
constexpr std::string_view kArgument =
    "COLOUR is a colour scheme number, 0 to 18. When standard output is a pipe or a\n"
    "file, the whole text is written there instead, as Send to file writes it, and\n"
    "the terminal is left alone. --version alone prints the version; any other\n"
    "argument that starts with - and a letter, or with --, is an unknown option.\n";

// The texts are joined with nothing between them: the leading line end makes the blank line before
// the heading, and the last one closes the block.
constexpr std::string_view kKeys =
    "\n"
    "Keys:\n"
    "  Up Down Space PgUp PgDn Home End  move   Left Right Tab Shift-Tab  sideways\n"
    "  + -    next section, back a section     M F10 Esc  the section menu\n"
    "  F      find a text; R or Enter again    S Ctrl-S   set, go to the bookmark\n"
    "  B      mark a block                     P T        print, send to a file\n"
    "  X      run a program the page names     I          the document's information\n"
    "  Alt-C  the next colour scheme           F1 H       the help file HELP.DOC\n"
    "  Q      quit                             Ctrl-Z     suspend; fg brings it back\n"
    "  Added, for readers of other pagers: J K a line on, back; < > the first, the\n"
    "  last page; Ctrl-F Ctrl-B a page, Ctrl-D Ctrl-U half a page on, back; / ? find\n"
    "  on, back; n again the same way, N the other way; G go to a line (to the top of\n"
    "  the page) or a percentage. Unlike less: Space is a line, B a block, Enter R.\n";

// Indented so that the names line up in one column and their descriptions in another, as in the
// exit status list that follows.
constexpr std::string_view kEnvironment =
    "\n"
    "Environment:\n"
    "  LPT1      the printer port: a device or file, or |command (no shell); unset:\n"
    "            /dev/usb/lp0, then /dev/lp0, when they are character devices\n"
    "  PATH      where the programs of program lines and HELP.DOC are looked for\n"
    "  ESCDELAY  milliseconds before a lone Esc counts (50)\n"
    "  NO_COLOR  set: shown as on a monochrome display\n"
    "  XDG_RUNTIME_DIR, TMPDIR\n"
    "            where the viewer keeps its state while a program runs (/tmp)\n"
    "  LANG, LC_ALL, LC_CTYPE\n"
    "            a UTF-8 locale: UTF-8 on the screen, in files and into a pipe\n"
    "  TERM      the terminal type\n";

// The docview line continues the entry for status 2, so it has to come between the two fixed
// parts. An empty program name points to the manual page of catview.
std::string Manual(std::string_view program) {
  std::string text =
      "\n"
      "Exit status:\n"
      "  0         every normal ending\n"
      "  2         the text may not be sent to a pipe or a file, or cannot be written\n";
  if (program == "docview") text += "            IMAGE is missing or no usable document image\n";
  return text +
         "  253, 254  the viewer's state could not be taken back after a program\n"
         "\n"
         "The manual page: man " +
         std::string(program.empty() ? "catview" : program) + "; the whole user manual: manview.\n";
}

}  // namespace

std::optional<std::string> UsageRequested(std::string_view program,
                                          std::span<const std::string> args) {
  // Help is given only when it is the sole argument; "--help 4" yields nullopt, as does an empty
  // list.
  if (args.size() != 1 || (args[0] != "--help" && args[0] != "-h")) return std::nullopt;
  for (const ProgramUsage& p : kPrograms) {
    if (p.program != program) continue;
    // Every listed program but docview carries its own document, so only docview gets IMAGE in its
    // usage line.
    return UsageLine(p.program, p.program != "docview") + std::string(p.what) + "\n" +
           std::string(kArgument) + std::string(kKeys) + std::string(kEnvironment) +
           Manual(p.program);
  }
  // A name not in the table is taken for a program that carries its document: its usage line shows
  // the name it was called by, without IMAGE.
  return UsageLine(program, true) + std::string(kPublished.what) + "\n" + std::string(kArgument) +
         std::string(kKeys) + std::string(kEnvironment) + Manual(kPublished.program);
}

// Returns 0, or 2 when the text could not be written, the status the help itself lists for that.
int PrintUsage(const std::string& text) {
  const bool written = std::fputs(text.c_str(), stdout) >= 0;
  // fputs may only fill a buffer, so a full disk or a closed pipe can first show when it is
  // flushed; without the flush such a failure would count as success.
  return written && std::fflush(stdout) == 0 ? 0 : 2;
}
