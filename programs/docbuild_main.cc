// docbuild: builds a document image or a program from a manuscript source (or Markdown), and
// reads images and programs back.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "document/doc_header.h"
#include "document/file_read.h"
#include "document/image_check.h"
#include "document/image_file.h"
#include "document/message_text.h"
#include "document/project_version.h"
#include "markdown/markdown_converter.h"
#include "platform/program_arguments.h"
#include "platform/text_output.h"
#include "programs/docbuild_help.h"
#include "publish/dictionary_listing.h"
#include "publish/gzip_source.h"
#include "publish/help_text.h"
#include "publish/html_page.h"
#include "publish/image_builder.h"
#include "publish/manuscript_settings.h"
#include "publish/output_file.h"
#include "publish/program_maker.h"
#include "publish/source_writer.h"
#include "publish/standard_streams.h"

namespace {

// The one exit status for every failure here: wrong arguments, unreadable files, build errors, and
// faults found by --check.
constexpr int kFailure = 2;

constexpr std::string_view kUsage =
    "usage: docbuild SOURCE -o IMAGE              build IMAGE from the manuscript SOURCE\n"
    "       docbuild SOURCE --program -o PROGRAM  build PROGRAM: the viewer showing SOURCE\n"
    "       docbuild --program IMAGE -o PROGRAM   the same from an image (or a program)\n"
    "       docbuild SOURCE --html -o PAGE.html   build a web page showing SOURCE\n"
    "       docbuild --html IMAGE -o PAGE.html    the same from an image (or a program)\n"
    "       docbuild --markdown SOURCE -o IMAGE   build IMAGE from the Markdown SOURCE\n"
    "       docbuild SOURCE.md --manuscript       print the manuscript made from it\n"
    "       docbuild --decode FILE                print a source that builds FILE's image\n"
    "       docbuild --check FILE                 list the faults and warnings of FILE\n"
    "       docbuild --print-dictionary           list the 128 dictionary entries\n"
    "       docbuild --help                       show this text\n"
    "       docbuild --version                    show the version\n"
    "FILE is an image or a program; a SOURCE named *.md or *.markdown is read as Markdown,\n"
    "and one compressed with gzip (README.md.gz, NEWS.gz) is read as it is.\n"
    "With --program, --viewer VIEWER names the viewer program to put the document into\n"
    "(default: docview beside docbuild) and --help-text FILE a help text that F1 shows in\n"
    "place of the built-in one; with --html, --viewer PAGE names the web viewer page\n"
    "(default: docview.html beside docbuild), and --help-text works as well. --quiet\n"
    "leaves out the report of a build.\n"
    "For Markdown, --blocks N gives the image N text blocks (default: the fewest that hold\n"
    "the text, or the front matter's 'blocks').\n"
    "Problems are reported on stderr; the exit status is then 2.\n";

// One line on stderr; bytes from files and arguments are shown escaped.
void Complain(const std::string& message) {
  // The line end is added after Printable, so it is not subject to the escaping.
  WritePersonText(PersonStream::kError, Printable(message) + "\n");
}

// Returns the failure status so that a caller can complain and leave in one statement.
int Usage(const std::string& problem) {
  Complain("docbuild: " + problem);
  WritePersonText(PersonStream::kError, kUsage);
  return kFailure;
}

// Far more than the text of the largest image, laid out: a larger source is refused unread.
constexpr size_t kMaxSourceBytes = size_t{16} << 20;
// The size in this text repeats kMaxSourceBytes (16 << 20 bytes); change the two together.
constexpr FileExpected kSourceFile{"a manuscript source", "any source an image can hold (16 MB)"};
constexpr FileExpected kViewerFile{"a viewer program", "any viewer program"};
constexpr FileExpected kWebViewerFile{"a web viewer page", "any web viewer page"};
constexpr FileExpected kHelpTextFile{"a help text", "any help text a program can hold"};

// A regular file read whole; a FIFO or a device is refused by its kind, never read or waited on.
bool ReadInput(const std::string& path, size_t max_size, const FileExpected& expected,
               std::string* data) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadRegularFile(path, max_size, &bytes, &error, expected)) {
    Complain("docbuild: " + path + ": " + error);
    return false;
  }
  // Reached only after a complete read, so a failure leaves the caller's string as it was.
  data->assign(bytes.begin(), bytes.end());
  return true;
}

bool ReadSource(const std::string& path, std::string* data) {
  return ReadInput(path, kMaxSourceBytes, kSourceFile, data);
}

// The image of an image or program file; false (after a message) when there is none.
bool ReadImage(const std::string& path, DocumentFile* file) {
  std::string error;
  if (ReadDocumentFile(path, file, &error)) return true;
  Complain("docbuild: " + path + ": " + error);
  return false;
}

bool Write(const std::string& path, std::span<const uint8_t> bytes, bool executable) {
  std::string error;
  if (WriteOutputFile(path, bytes, executable, &error)) return true;
  Complain("docbuild: " + path + ": " + error);
  return false;
}

// A view, not a copy: the string must outlive the span and stay unchanged while it is in use.
std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Prints the build figures to standard output through stdio. A program_size of 0 means that no
// size is shown, so an image starts "doc.img: 40 lines" and a program "doc: program of 90000
// bytes, 40 lines".
void Report(const std::string& name, const BuildStats& s, size_t program_size,
            const char* kind = "program") {
  std::string line = name + ": ";
  if (program_size > 0) line += kind + (" of " + std::to_string(program_size) + " bytes, ");
  std::printf("%s%d lines (%d manuscript, %d backdrop), %d block%s\n", Printable(line).c_str(),
              s.manuscript_lines + s.backdrop_lines, s.manuscript_lines, s.backdrop_lines, s.blocks,
              s.blocks == 1 ? "" : "s");
  // Summed while the blocks are listed, for the ratio below.
  size_t stored = 0;
  for (int k = 0; k < s.blocks; ++k) {
    std::printf("  block %d: %zu stored bytes of %zu\n", k + 1, s.stored_bytes[k], kBlockSize);
    stored += s.stored_bytes[k];
  }
  // Stored over decoded, so smaller is better: 3000 stored bytes of 6000 decoded give 0.500.
  // Nothing decoded gives 0.0 instead of a division by zero.
  std::printf("  compression ratio: %.3f (%zu stored bytes / %zu decoded bytes)\n",
              s.decoded_bytes ? static_cast<double>(stored) / s.decoded_bytes : 0.0, stored,
              s.decoded_bytes);
}

// Whatever went to standard output so far has reached it; a full disk or a closed pipe is a
// failure, said once, not a silent loss.
bool StandardOutputWritten() {
  // Static because a failed run comes here twice, from ReportThenWrite and again from
  // CloseStandardOutput; the second time fails silently.
  static bool said = false;
  // Both cout and printf are used in this program, so the stream is flushed first and the stdio
  // buffer after it. The ferror test also catches a write that failed earlier, when there is
  // nothing left to flush.
  std::cout.flush();
  if (std::cout.good() && std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  if (!said)
    std::cerr << "docbuild: cannot write the standard output: " << std::strerror(errno) << "\n";
  said = true;
  return false;
}

// The report goes out before the output is written: a run whose report is lost fails and
// leaves no fresh output behind for a build tool to trust.
bool ReportThenWrite(const std::string& path, std::span<const uint8_t> bytes, bool executable,
                     bool quiet, const BuildStats& stats, const char* kind = nullptr) {
  if (!quiet) {
    // A program's or a page's size is reported; an image's is known.
    if (kind != nullptr) {
      // A page is not executable, so its kind is what brings its size into the report.
      Report(path, stats, bytes.size(), kind);
    } else {
      // Without a kind, the executable flag tells a program from an image; the 0 makes Report
      // leave the size out.
      Report(path, stats, executable ? bytes.size() : 0);
    }
    if (!StandardOutputWritten()) return false;
  }
  return Write(path, bytes, executable);
}

// An output that is one of the inputs would be replaced before it was read (or be read
// while it is replaced): refused, links counted.
bool OutputIsInput(const std::string& output, const std::string& input, const char* what) {
  // Compares the files, not the spelling of the paths, so another name for the same file is caught
  // too.
  if (!IsSameFile(output, input)) return false;
  Complain("docbuild: " + output + ": is the " + what + " " + input +
           "; the output must be another file");
  return true;
}

// The parsed command line. An empty string or a 0 means that the option was not given; Run relies
// on this to find repeated options.
struct BuildRequest {
  std::string input, output, viewer, help_text;
  bool program = false, html = false, quiet = false, markdown = false, manuscript_only = false;
  int blocks = 0;  // Markdown: the text blocks asked for; 0 for the fewest that hold the text
};

// The most faults of one kind listed for a source; a count stands for the rest.
constexpr size_t kMaxListed = 50;

// An empty kind means errors; otherwise kind is the prefix put before each message, and the
// closing count speaks of warnings.
void PrintErrors(const std::string& path, const std::vector<SourceError>& errors,
                 const char* kind = "") {
  for (size_t i = 0; i < errors.size(); ++i) {
    // With 53 errors, 50 are listed and the last line says 3 more.
    if (i == kMaxListed) {
      Complain(path + ": " + std::to_string(errors.size() - i) + " more " +
               (*kind != '\0' ? "warnings" : "errors") + " not listed");
      return;
    }
    const SourceError& e = errors[i];
    std::string where = path + ":";
    if (e.line > 0)
      where += std::to_string(e.line) + ":" + std::to_string(std::max(e.column, 1)) + ":";
    Complain(where + " " + kind + e.message);
  }
}

// The image and its figures from a manuscript source, or from Markdown made into one first
// (its warnings and errors name the Markdown lines); false after the source's errors. With
// manuscript_only the manuscript made from the Markdown goes to standard output instead.
bool BuildFromSource(const BuildRequest& r, BuildResult* result) {
  std::string source;
  if (!ReadSource(r.input, &source)) return false;
  // Decided by the content, not the name, so a compressed source is unpacked whatever it is
  // called.
  if (IsGzip(source)) {
    std::string unpacked, error;
    if (!Gunzip(source, &unpacked, &error)) {
      Complain("docbuild: " + r.input + " is compressed (gzip): " + error);
      return false;
    }
    source = std::move(unpacked);
  }
  // Declared outside the block because the line mapping after BuildImage needs it again.
  MarkdownManuscript converted;
  if (r.markdown) {
    std::vector<SourceError> errors;
    MarkdownOptions options;
    options.name = r.input;
    options.blocks = r.blocks;
    const bool ok = MarkdownToManuscript(source, &converted, &errors, options);
    // Warnings are printed before the result is looked at, so a failed conversion still shows
    // them.
    PrintErrors(r.input, converted.warnings, "warning: ");
    PrintErrors(r.input, errors);
    if (!ok) return false;
    // A copy, which leaves converted whole for ToMarkdownLines below.
    source = converted.source;
  }
  // Must stay ahead of any use of result: Run passes a null pointer for it in this mode.
  if (r.manuscript_only) {
    std::cout << source;
    return true;
  }
  std::vector<SourceError> errors;
  const bool built = BuildImage(source, result, &errors);
  // BuildImage saw the generated manuscript, so its line numbers are turned into Markdown lines
  // before anything is printed.
  if (r.markdown) {
    ToMarkdownLines(converted, &result->warnings);
    ToMarkdownLines(converted, &errors);
  }
  PrintErrors(r.input, result->warnings, "warning: ");
  PrintErrors(r.input, errors);
  // Warnings alone do not fail the build; only the result of BuildImage counts.
  return built;
}

// A program's input is an image or a program when its size or its slot says so; anything
// else (a pipe included) is a manuscript source.
bool IsImageInput(const std::string& path) {
  DocumentFile file;
  std::string error;
  // An unreadable file whose error mentions a viewer program still counts as an image input, so
  // that ReadImage reports that error instead of the file being parsed as a manuscript. This
  // depends on the wording of the messages from ReadDocumentFile. Other read errors answer false
  // and leave the complaint to BuildFromSource.
  if (!ReadDocumentFile(path, &file, &error))
    return error.find("viewer program") != std::string::npos;
  return file.program || BlocksOfImageSize(file.bytes.size()) != 0;
}

// The bytes of the help text that --help-text names (none when it names none); false after a
// complaint.
bool ReadHelpText(const BuildRequest& r, std::string* help) {
  if (r.help_text.empty()) return true;
  std::string file, error;
  if (!ReadInput(r.help_text, kMaxSourceBytes, kHelpTextFile, &file)) return false;
  if (HelpTextBytes(file, help, &error)) return true;
  Complain("docbuild: " + r.help_text + ": " + error);
  return false;
}

// The web page of the image: the web viewer's page with the image in it, titled by the
// page's file name.
int WritePage(const BuildRequest& r, const BuildResult& result) {
  // Without --viewer the default path is used, and its absence gets a message that names the
  // option. A path the user gave is not tested for existence here; ReadInput reports it if it
  // cannot be read.
  const std::string viewer_path = r.viewer.empty() ? DefaultWebViewerPath() : r.viewer;
  // Passing an error code picks the form of exists that reports failure without throwing; its
  // value is not needed.
  std::error_code no_viewer;
  if (viewer_path.empty() ||
      (r.viewer.empty() && !std::filesystem::exists(viewer_path, no_viewer))) {
    Complain("docbuild: no web viewer " + (viewer_path.empty() ? "" : viewer_path + " ") +
             "beside docbuild; name one with --viewer PAGE");
    return kFailure;
  }
  // Checked before the viewer is read, and well before the output is written over it.
  if (OutputIsInput(r.output, viewer_path, "web viewer")) return kFailure;
  std::string viewer, page, error, help;
  if (!ReadInput(viewer_path, kMaxDocumentFile, kWebViewerFile, &viewer)) return kFailure;
  if (!ReadHelpText(r, &help)) return kFailure;
  // The name without directory and last extension: "out/guide.html" gives the title "guide".
  const std::string title = std::filesystem::path(r.output).stem().string();
  if (!MakeHtmlPage(viewer, result.image, Bytes(help), title, &page, &error)) {
    Complain("docbuild: " + viewer_path + ": " + error);
    return kFailure;
  }
  return ReportThenWrite(r.output, Bytes(page), false, r.quiet, result.stats, "web page")
             ? 0
             : kFailure;
}

// Gets an image first, either out of an existing image or program or by building the source, and
// then wraps it as the request asks. Both routes fill the same result, so the steps after them
// need not know where the image came from.
int Build(const BuildRequest& r) {
  if (OutputIsInput(r.output, r.input, r.program || r.html ? "input" : "source")) return kFailure;
  BuildResult result;
  DocumentFile input;
  // A source marked as Markdown is never probed as an image, and neither is the input of a plain
  // image build.
  if ((r.program || r.html) && !r.markdown && IsImageInput(r.input)) {
    if (!ReadImage(r.input, &input)) return kFailure;
    // A damaged image is refused before it is put into a program or page. Only the first fault is
    // named here; --check lists them all.
    const ImageReport report = CheckImage(input.image);
    if (!report.ok()) {
      Complain("docbuild: " + r.input + ": " + report.faults.front());
      return kFailure;
    }
    // No build ran on this route, so the figures for the report are worked out from the image
    // itself.
    result.image.assign(input.image.begin(), input.image.end());
    result.stats = ImageStats(result.image);
  } else if (!BuildFromSource(r, &result)) {
    return kFailure;
  }
  // The page has its own viewer and default path, so it branches off before the program viewer is
  // looked up.
  if (r.html) return WritePage(r, result);
  if (!r.program)
    return ReportThenWrite(r.output, result.image, false, r.quiet, result.stats) ? 0 : kFailure;
  // The same rule as in WritePage: only the default path is tested for existence.
  const std::string viewer_path = r.viewer.empty() ? DefaultViewerPath() : r.viewer;
  std::error_code no_viewer;
  if (viewer_path.empty() ||
      (r.viewer.empty() && !std::filesystem::exists(viewer_path, no_viewer))) {
    Complain("docbuild: no viewer " + (viewer_path.empty() ? "" : viewer_path + " ") +
             "beside docbuild; name one with --viewer VIEWER");
    return kFailure;
  }
  if (OutputIsInput(r.output, viewer_path, "viewer")) return kFailure;
  std::string viewer, error, help;
  if (!ReadInput(viewer_path, kMaxDocumentFile, kViewerFile, &viewer)) return kFailure;
  if (!ReadHelpText(r, &help)) return kFailure;
  std::vector<uint8_t> program;
  // Help is empty when --help-text was not given.
  if (!MakeProgram(Bytes(viewer), result.image, Bytes(help), &program, &error)) {
    Complain("docbuild: " + viewer_path + ": " + error);
    return kFailure;
  }
  // The executable flag also makes the report include the program's size.
  return ReportThenWrite(r.output, program, true, r.quiet, result.stats) ? 0 : kFailure;
}

int Decode(const std::string& path) {
  DocumentFile file;
  if (!ReadImage(path, &file)) return kFailure;
  std::string source, error;
  if (!DecodeImage(file.image, &source, &error)) {
    Complain("docbuild: " + path + ": " + error);
    return kFailure;
  }
  // Written unescaped, unlike messages, because this text is meant to be built again.
  std::cout << source;
  // A failed write to standard output is not seen here; main finds it when it closes the stream.
  return 0;
}

// Faults and warnings are the answer asked for, so they go to standard output. Warnings alone
// leave the status at 0.
int Check(const std::string& path) {
  DocumentFile file;
  if (!ReadImage(path, &file)) return kFailure;
  const ImageReport report = CheckImage(file.image);
  for (const std::string& f : report.faults) std::cout << "fault: " << Printable(f) << "\n";
  for (const std::string& w : report.warnings) std::cout << "warning: " << Printable(w) << "\n";
  return report.ok() ? 0 : kFailure;
}

// Takes the arguments without the program name. The commands that stand alone are recognised only
// in first place; further on, --help or --check is reported as an unknown option.
int Run(const std::vector<std::string>& args) {
  if (args.empty()) return Usage("nothing to do");
  const std::string& first = args[0];
  if (first == "--help" || first == "-h") {
    if (args.size() != 1) return Usage("--help takes no arguments");
    return WritePersonText(PersonStream::kOutput, DocbuildHelp(kUsage, SettingsHelp())) ? 0 : kFailure;
  }
  if (first == "--version") {
    if (args.size() != 1) return Usage("--version takes no arguments");
    std::cout << "docbuild " << ProjectVersion() << "\n";
    return 0;
  }
  if (first == "--print-dictionary") {
    if (args.size() != 1) return Usage("--print-dictionary takes no arguments");
    std::cout << DictionaryListing();
    return 0;
  }
  if (first == "--decode" || first == "--check") {
    if (args.size() != 2) return Usage(first + " takes one FILE: an image or a program");
    return first == "--decode" ? Decode(args[1]) : Check(args[1]);
  }
  // INPUT -o OUTPUT with the options, in any order.
  BuildRequest r;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-o" || a == "--viewer" || a == "--help-text") {
      // A reference to the field the option fills, so the checks below serve all three options.
      std::string& value = a == "-o" ? r.output : a == "--viewer" ? r.viewer : r.help_text;
      if (i + 1 == args.size())
        return Usage(a + (a == "-o"         ? " needs the file to write"
                          : a == "--viewer" ? " needs the viewer program"
                                            : " needs the file of the help text"));
      // A filled field means a repeated option. This works because an empty name is refused below.
      if (!value.empty()) return Usage(a + " is given twice");
      // Takes the next argument whatever it looks like, even one that begins with a dash.
      value = args[++i];
      if (value.empty()) return Usage(a + " is given an empty name");
    } else if (a == "--program") {
      r.program = true;
    } else if (a == "--html") {
      r.html = true;
    } else if (a == "--quiet" || a == "-q") {
      r.quiet = true;
    } else if (a == "--markdown") {
      r.markdown = true;
    } else if (a == "--manuscript") {
      r.manuscript_only = true;
    } else if (a == "--blocks") {
      if (i + 1 == args.size()) return Usage("--blocks needs the number of text blocks");
      const std::string& n = args[++i];
      // Exactly one digit is accepted: "3" passes, while "12" and "03" are refused by length. The
      // length test comes first, so an empty argument is not indexed. The scheme holds only while
      // kMaxBlocks is at most 9.
      if (n.size() != 1 || n[0] < '1' || n[0] > '0' + kMaxBlocks)
        return Usage("--blocks is a number from 1 to " + std::to_string(kMaxBlocks) + ", not " + n);
      // 0 can stand for "not given" because the check above refuses it as a value.
      if (r.blocks != 0) return Usage("--blocks is given twice");
      r.blocks = n[0] - '0';
    } else if (a.starts_with('-')) {
      // A lone "-" ends here too; it does not stand for standard input.
      return Usage("unknown option " + a);
    } else if (r.input.empty()) {
      r.input = a;
    } else {
      return Usage("more than one SOURCE: " + r.input + " and " + a);
    }
  }
  if (r.program && r.html) return Usage("--program and --html make different files: give one");
  if (r.input.empty()) {
    return Usage(r.program ? "no SOURCE or IMAGE to make the program of"
                 : r.html  ? "no SOURCE or IMAGE to make the web page of"
                           : "no SOURCE to build");
  }
  // The gzip suffix is taken off first, so README.md.gz is judged as README.md. This has to come
  // before the checks below, which need to know whether the source is Markdown.
  r.markdown = r.markdown || IsMarkdownPath(WithoutGzipSuffix(r.input));
  if (r.blocks != 0 && !r.markdown) return Usage("--blocks is for a Markdown SOURCE");
  if (r.manuscript_only) {
    if (!r.markdown) return Usage("--manuscript is for a Markdown SOURCE");
    if (!r.output.empty() || r.program || r.html)
      return Usage("--manuscript writes no IMAGE, PROGRAM or PAGE");
    // Returns before the test for a missing output, since this mode has none; the null result is
    // not touched when manuscript_only is set.
    return BuildFromSource(r, nullptr) ? 0 : kFailure;
  }
  if (r.output.empty()) {
    return Usage(r.program ? "no PROGRAM: write -o PROGRAM"
                 : r.html  ? "no PAGE: write -o PAGE.html"
                           : "no IMAGE: write -o IMAGE");
  }
  // Refused rather than ignored, because a plain image build uses neither a viewer nor a help
  // text.
  if (!r.viewer.empty() && !r.program && !r.html)
    return Usage("--viewer is for --program or --html");
  if (!r.help_text.empty() && !r.program && !r.html)
    return Usage("--help-text is for --program or --html");
  return Build(r);
}

// Closing can still report a write error that the flush did not. EBADF, a descriptor that is not
// open, is let pass, as the flush before it has already succeeded.
bool CloseStandardOutput() {
  if (!StandardOutputWritten()) return false;
  if (std::fclose(stdout) == 0 || errno == EBADF) return true;
  std::cerr << "docbuild: cannot write the standard output: " << std::strerror(errno) << "\n";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  HoldClosedStandardStreams();
  const std::vector<std::string> args = ProgramArguments(argc, argv);
  const int status = Run(std::vector<std::string>(args.begin() + 1, args.end()));
  // The stream is closed whatever Run returned, and lost output turns a status of 0 into 2.
  return CloseStandardOutput() ? status : kFailure;
}
