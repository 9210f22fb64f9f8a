// Arbitrary bytes as a Markdown source: the converter either lays it out as a manuscript that
// builds, or fails only on a limit of the image; every problem names a line of the input.
// With a front matter the settings may be wrong in any way, so only the lines are checked.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/image_check.h"
#include "fuzz/fuzz_documents.h"
#include "publish/image_builder.h"
#include "markdown/markdown_converter.h"

namespace {

bool IsLimit(const SourceError& e) {
  return e.message.find("at most") != std::string::npos ||
         e.message.find("does not fit") != std::string::npos;
}

void CheckLines(const std::vector<SourceError>& problems, int lines) {
  for (const SourceError& e : problems) {
    FUZZ_CHECK(!e.message.empty(), "a problem at line " + std::to_string(e.line) + " has no text");
    FUZZ_CHECK(e.line >= 0 && e.line <= lines, "line " + std::to_string(e.line) + " of " +
                                                   std::to_string(lines) + ": " + e.message);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view markdown(reinterpret_cast<const char*>(data), size);
  const int lines = static_cast<int>(std::count(markdown.begin(), markdown.end(), '\n')) + 1;
  const bool front_matter = markdown.starts_with("---") || markdown.starts_with("\xEF\xBB\xBF---");
  MarkdownManuscript m;
  std::vector<SourceError> errors;
  const bool converted = MarkdownToManuscript(markdown, &m, &errors);
  CheckLines(m.warnings, lines);
  CheckLines(errors, lines);
  if (!converted) {
    FUZZ_CHECK(!errors.empty(), "a failed conversion names its problem");
    for (const SourceError& e : errors) FUZZ_CHECK(IsLimit(e), "not a limit: " + e.message);
    return 0;
  }
  FUZZ_CHECK(errors.empty(), "a conversion that succeeds reports no errors");
  BuildResult result;
  if (BuildImage(m.source, &result, &errors)) {
    const ImageReport report = CheckImage(result.image);
    FUZZ_CHECK(report.ok(), "a built image has no faults: " +
                                (report.faults.empty() ? std::string() : report.faults.front()));
    return 0;
  }
  ToMarkdownLines(m, &errors);
  CheckLines(errors, lines);
  if (!front_matter)
    for (const SourceError& e : errors)
      FUZZ_CHECK(IsLimit(e), "the manuscript does not build: " + e.message);
  return 0;
}
