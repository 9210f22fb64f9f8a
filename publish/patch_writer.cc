#include "publish/patch_writer.h"

#include <cstdio>

namespace {

constexpr size_t kMergeGap = 8;  // equal bytes between two differences patched over
constexpr size_t kMinFill = 16;  // shortest run of one byte written as @fill
constexpr size_t kPatchWidth = 32;

void AppendPatch(std::span<const uint8_t> wanted, size_t begin, size_t end, std::string* out) {
  char buf[32];
  for (size_t at = begin; at < end; at += kPatchWidth) {
    std::snprintf(buf, sizeof buf, "@patch 0x%05zX", at);
    *out += buf;
    for (size_t i = at; i < end && i < at + kPatchWidth; ++i) {
      std::snprintf(buf, sizeof buf, " %02x", wanted[i]);
      *out += buf;
    }
    out->push_back('\n');
  }
}

// Writes wanted[begin, end): long runs of one byte as @fill, the rest as @patch.
void AppendRegion(std::span<const uint8_t> wanted, size_t begin, size_t end, std::string* out) {
  size_t pending = begin;  // start of bytes not yet written
  for (size_t i = begin; i < end;) {
    size_t j = i;
    while (j < end && wanted[j] == wanted[i]) ++j;
    if (j - i >= kMinFill) {
      AppendPatch(wanted, pending, i, out);
      char buf[64];
      std::snprintf(buf, sizeof buf, "@fill 0x%05zX %zu 0x%02X\n", i, j - i, wanted[i]);
      *out += buf;
      pending = j;
    }
    i = j;
  }
  AppendPatch(wanted, pending, end, out);
}

}  // namespace

std::string PatchLines(std::span<const uint8_t> built, std::span<const uint8_t> wanted) {
  std::string out;
  const size_t n = wanted.size();
  for (size_t i = 0; i < n;) {
    if (built[i] == wanted[i]) {
      ++i;
      continue;
    }
    // Grow the region while the next difference is close.
    size_t end = i + 1, gap = 0;
    for (size_t j = end; j < n && gap <= kMergeGap; ++j) {
      if (built[j] != wanted[j]) {
        end = j + 1;
        gap = 0;
      } else {
        ++gap;
      }
    }
    AppendRegion(wanted, i, end, &out);
    i = end;
  }
  return out;
}
