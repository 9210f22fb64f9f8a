// Arbitrary bytes as a manuscript source through the docbuild library: either an image that
// passes the image check without faults and decodes to a source that builds the same bytes,
// or at least one error, each with a message and a line inside the source.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/image_check.h"
#include "fuzz/fuzz_documents.h"
#include "publish/image_builder.h"
#include "publish/source_writer.h"

namespace {

void CheckErrors(std::string_view source, const BuildResult& result,
                 const std::vector<SourceError>& errors) {
  FUZZ_CHECK(!errors.empty(), "a failed build names its problem");
  FUZZ_CHECK(result.image.empty(), "a failed build leaves no image");
  // One more than the line ends, so an empty source has 1 line and "a\n" has 2. An error found at
  // the very end, after the last line end, is therefore still in range.
  const int source_lines = static_cast<int>(std::count(source.begin(), source.end(), '\n')) + 1;
  for (const SourceError& e : errors) {
    FUZZ_CHECK(!e.message.empty(), "an error at line " + std::to_string(e.line) + " has no text");
    FUZZ_CHECK(e.line >= 0 && e.line <= source_lines, "error line " + std::to_string(e.line) +
                                                          " of " + std::to_string(source_lines) +
                                                          ": " + e.message);
    FUZZ_CHECK(e.column >= 0, "error column " + std::to_string(e.column) + ": " + e.message);
  }
}

// Images are compared, not sources: the decoded text may be laid out differently from the input,
// as long as it builds to the same bytes.
void CheckImageRoundTrip(const BuildResult& result) {
  const std::vector<uint8_t>& image = result.image;
  const ImageReport report = CheckImage(image);
  // The list is tested before its first entry is taken, because front() on an empty vector is
  // undefined.
  FUZZ_CHECK(report.ok(), "a built image has no faults: " +
                              (report.faults.empty() ? std::string() : report.faults.front()));
  FUZZ_CHECK(report.blocks == result.stats.blocks, "the stats count the image's blocks");

  std::string decoded, error;
  FUZZ_CHECK(DecodeImage(image, &decoded, &error), "a built image decodes: " + error);
  BuildResult rebuilt;
  std::vector<SourceError> errors;
  FUZZ_CHECK(BuildImage(decoded, &rebuilt, &errors),
             "the decoded source builds: " + (errors.empty() ? std::string() : errors[0].message));
  FUZZ_CHECK(rebuilt.image == image, "the decoded source builds the same bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A view of the fuzzer's own bytes with an explicit length, so zero bytes are part of the source
  // and nothing may keep the view after this call returns.
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  BuildResult result;
  std::vector<SourceError> errors;
  if (BuildImage(source, &result, &errors)) {
    FUZZ_CHECK(errors.empty(), "a successful build reports no errors");
    CheckImageRoundTrip(result);
  } else {
    CheckErrors(source, result, errors);
  }
  return 0;
}
