// docbuild: builds a document image from a manuscript source, and reads images back.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "document/image_check.h"
#include "tools/dictionary_listing.h"
#include "tools/image_builder.h"
#include "tools/markdown_converter.h"
#include "tools/source_writer.h"

namespace {

// Turns a command line into one job: build an image, print the manuscript made from Markdown,
// decode an image, check one, or print help or the dictionary. main settles the whole command line
// before a file is touched, then hands over to Build, Decode or Check, which load their input
// whole through ReadFile. In a build the text passes through the Markdown conversion if asked for,
// then BuildImage, and reaches the disk only once that has succeeded. The job functions return the
// exit status, with failures as kFailure.
constexpr int kFailure = 2;

constexpr std::string_view kUsage =
    "usage: docbuild SOURCE -o IMAGE     build IMAGE from the manuscript SOURCE\n"
    "       docbuild --markdown SOURCE -o IMAGE\n"
    "                                    the same from Markdown (implied by .md, .markdown)\n"
    "       docbuild SOURCE.md --manuscript  write the manuscript made from the Markdown\n"
    "       docbuild --decode IMAGE      write a source that builds IMAGE again\n"
    "       docbuild --check IMAGE       list the faults and warnings of IMAGE\n"
    "       docbuild --print-dictionary  list the dictionary codes and their text\n"
    "       docbuild --help              show this text\n"
    "Problems are reported on stderr; the exit status is then 2.\n";

// Hands back the exit status, so that a caller can report and leave in one return statement.
int Usage(const std::string& problem) {
  std::cerr << "docbuild: " << problem << "\n" << kUsage;
  return kFailure;
}

// Replaces *data with the whole file; an empty file is a success with empty data. On failure the
// message is already printed, so callers just return.
bool ReadFile(const std::string& path, std::string* data) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  bool ok = f != nullptr;
  data->clear();
  char buf[1 << 16];
  while (ok) {
    const size_t n = std::fread(buf, 1, sizeof buf, f);
    data->append(buf, n);
    // A short read means the end or an error, and only ferror tells them apart. A file of exactly
    // 65536 bytes takes a second read, which returns 0.
    if (n < sizeof buf) {
      ok = !std::ferror(f);
      break;
    }
  }
  // Saved before fclose, which may change errno.
  const int saved = errno;
  if (f != nullptr) std::fclose(f);
  if (!ok) std::cerr << "docbuild: cannot read " << path << ": " << std::strerror(saved) << "\n";
  return ok;
}

// Writes through a temporary file, so that a failed write leaves no partial image.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Beside the target, so the rename stays within one directory. An existing file of this name is
  // overwritten.
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closed before the test because buffered bytes may fail only when flushed here; the test also
    // catches a failed open or write.
    out.close();
    if (!out) {
      std::cerr << "docbuild: cannot write " << path << ": " << std::strerror(errno) << "\n";
      std::remove(temp.c_str());
      return false;
    }
  }
  // std::filesystem::rename replaces an existing image on Windows too, as rename(2) does.
  std::error_code renamed;
  // The error_code overload reports a failure in `renamed` instead of throwing.
  std::filesystem::rename(temp, path, renamed);
  if (renamed) {
    std::cerr << "docbuild: cannot write " << path << ": " << renamed.message() << "\n";
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

// A view, not a copy: the string must outlive the span and stay unchanged meanwhile.
std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

void PrintErrors(const std::string& source_path, const std::vector<SourceError>& errors,
                 const char* kind = "") {
  for (const SourceError& e : errors) {
    std::cerr << source_path << ':';
    if (e.line > 0) std::cerr << e.line << ':' << std::max(e.column, 1) << ':';
    std::cerr << ' ' << kind << e.message << "\n";
  }
}

// Markdown becomes a manuscript first; its warnings and errors name the Markdown lines.
bool ConvertMarkdown(const std::string& source_path, std::string* source,
                     MarkdownManuscript* manuscript) {
  std::vector<SourceError> errors;
  const bool ok = MarkdownToManuscript(*source, manuscript, &errors);
  // Printed on success too, since warnings do not stop a build.
  PrintErrors(source_path, manuscript->warnings, "warning: ");
  PrintErrors(source_path, errors);
  *source = manuscript->source;
  return ok;
}

// With manuscript_only set, image_path is not used and may be empty.
int Build(const std::string& source_path, const std::string& image_path, bool markdown,
          bool manuscript_only) {
  std::string source;
  if (!ReadFile(source_path, &source)) return kFailure;
  MarkdownManuscript converted;
  if (markdown && !ConvertMarkdown(source_path, &source, &converted)) return kFailure;
  if (manuscript_only) {
    std::cout << source;
    // Flushed before the stream is tested, so that a failed write shows in the exit status.
    std::cout.flush();
    return std::cout ? 0 : kFailure;
  }
  BuildResult result;
  std::vector<SourceError> errors;
  if (!BuildImage(source, &result, &errors)) {
    // BuildImage saw the converted text, so its errors are mapped back before being printed under
    // the Markdown file's name.
    if (markdown) ToMarkdownLines(converted, &errors);
    PrintErrors(source_path, errors);
    return kFailure;
  }
  if (!WriteFile(image_path, result.image)) return kFailure;
  const BuildStats& s = result.stats;
  size_t stored = 0;
  std::printf("%s: %d lines (%d manuscript, %d backdrop), %d block%s\n", image_path.c_str(),
              s.manuscript_lines + s.backdrop_lines, s.manuscript_lines, s.backdrop_lines, s.blocks,
              s.blocks == 1 ? "" : "s");
  for (int k = 0; k < s.blocks; ++k) {
    std::printf("  block %d: %zu stored bytes of %zu\n", k + 1, s.stored_bytes[k], kBlockSize);
    stored += s.stored_bytes[k];
  }
  std::printf("  compression ratio: %.3f (%zu stored bytes / %zu decoded bytes)\n",
              s.decoded_bytes ? static_cast<double>(stored) / s.decoded_bytes : 0.0, stored,
              s.decoded_bytes);
  return 0;
}

int Decode(const std::string& image_path) {
  std::string image;
  if (!ReadFile(image_path, &image)) return kFailure;
  std::string source, error;
  if (!DecodeImage(Bytes(image), &source, &error)) {
    std::cerr << "docbuild: " << image_path << ": " << error << "\n";
    return kFailure;
  }
  std::cout << source;
  std::cout.flush();
  return std::cout ? 0 : kFailure;
}

int Check(const std::string& image_path) {
  std::string image;
  if (!ReadFile(image_path, &image)) return kFailure;
  const ImageReport report = CheckImage(Bytes(image));
  for (const std::string& f : report.faults) std::cout << "fault: " << f << "\n";
  for (const std::string& w : report.warnings) std::cout << "warning: " << w << "\n";
  // Warnings are listed, but the status follows report.ok() alone.
  return report.ok() ? 0 : kFailure;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage("nothing to do");
  const std::string& first = args[0];
  if (first == "--help" || first == "-h") {
    if (args.size() != 1) return Usage("--help takes no arguments");
    std::cout << kUsage;
    return 0;
  }
  if (first == "--print-dictionary") {
    if (args.size() != 1) return Usage("--print-dictionary takes no arguments");
    std::cout << DictionaryListing();
    return 0;
  }
  // Recognised only as the first argument; further on, the loop below refuses it as an unknown
  // option.
  if (first == "--decode" || first == "--check") {
    if (args.size() != 2) return Usage(first + " takes one IMAGE");
    return first == "--decode" ? Decode(args[1]) : Check(args[1]);
  }
  // SOURCE -o IMAGE, in either order.
  std::string source, image;
  bool markdown = false, manuscript_only = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--markdown") {
      markdown = true;
    } else if (args[i] == "--manuscript") {
      manuscript_only = true;
    } else if (args[i] == "-o") {
      if (i + 1 == args.size()) return Usage("-o needs the IMAGE to write");
      if (!image.empty()) return Usage("-o is given twice");
      // Takes the next argument whatever it looks like, even with a leading dash, and steps past
      // it.
      image = args[++i];
    } else if (args[i].starts_with('-')) {
      return Usage("unknown option " + args[i]);
    } else if (source.empty()) {
      source = args[i];
    } else {
      return Usage("more than one SOURCE: " + source + " and " + args[i]);
    }
  }
  if (source.empty()) return Usage("no SOURCE to build");
  markdown = markdown || IsMarkdownPath(source);
  // These checks leave exactly one output: an IMAGE, or the manuscript on stdout.
  if (manuscript_only && !markdown) return Usage("--manuscript is for a Markdown SOURCE");
  if (manuscript_only && !image.empty()) return Usage("--manuscript writes no IMAGE");
  if (image.empty() && !manuscript_only) return Usage("no IMAGE: write -o IMAGE");
  return Build(source, image, markdown, manuscript_only);
}
