/*
 * Builds an image in stages: the source is parsed, each body line is encoded into a plan, the plan
 * is laid out, patches are written over the bytes and the result is checked. Manuscript and
 * backdrop lines share one 0-based numbering, manuscript first, which ties encoding, the search
 * for a line that does not fit and its error message together. Errors are added to the caller's
 * list, and each stage compares the list's size with that at entry, so older entries do not count
 * as failures.
 */
#include "publish/image_builder.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "document/image_check.h"
#include "document/image_writer.h"
#include "publish/line_encoder.h"
#include "publish/source_parser.h"

namespace {

// Whether the first `count` stored lines (manuscript, then backdrop) lay out.
bool PrefixFits(const ImageSpec& plan, size_t count) {
  // With 3 manuscript and 2 backdrop lines, a count of 4 keeps 3 and 1. The sections are dropped
  // because one may start beyond the lines that are kept.
  ImageSpec prefix = plan;
  const size_t n = plan.lines.size();
  prefix.lines.resize(std::min(count, n));
  prefix.backdrop.resize(count > n ? count - n : 0);
  prefix.sections.clear();
  ImageLayout layout;
  std::string error;
  return WriteImage(prefix, &layout, &error);
}

// The 0-based index of the first stored line that does not fit, when the whole does not.
size_t FirstLineThatDoesNotFit(const ImageSpec& plan) {
  // Bisection keeps a prefix length that fits and a longer one that does not. With 5 lines it
  // tries 3; if that fits it tries 4; if 4 fails, the line at index 3 is the answer. It relies on
  // a prefix not fitting once a shorter one has failed.
  size_t fits = 0, fails = plan.lines.size() + plan.backdrop.size();  // prefix lengths
  if (!PrefixFits(plan, 1)) return 0;
  fits = 1;
  while (fails - fits > 1) {
    const size_t mid = fits + (fails - fits) / 2;
    (PrefixFits(plan, mid) ? fits : fails) = mid;
  }
  return fails - 1;
}

// Encodes every body line into plan (manuscript, then backdrop), each fault of a line into
// *errors and each warning into *warnings; the line limits stop it.
void EncodeBody(const Manuscript& m, ImageSpec* plan, BuildStats* stats,
                std::vector<SourceError>* warnings, std::vector<SourceError>* errors) {
  const LineContext context{m.header.Compressed != 0, m.header.PageBreakChar};
  std::vector<const BodyLine*> body;
  for (const BodyLine& l : m.lines) body.push_back(&l);
  for (const BodyLine& l : m.backdrop) body.push_back(&l);
  for (size_t n = 0; n < body.size(); ++n) {
    const BodyLine& l = *body[n];
    // The first line past the limit gets the error and ends the loop, so the fault is told once
    // and not for each later line.
    if (n == kMaxLines) {
      errors->push_back({l.line, 1,
                         "too many lines: an image holds at most " + std::to_string(kMaxLines) +
                             " lines, manuscript and backdrop together"});
      break;
    }
    // This is the 256th backdrop line, counted from the end of the manuscript.
    if (n == m.lines.size() + 255) {
      errors->push_back({l.line, 1, "too many backdrop lines: at most 255"});
      break;
    }
    EncodedLine encoded;
    LineError e;
    const bool ok = EncodeBodyLine(l, context, &encoded, &e);
    // Warnings are passed on even when the line itself fails.
    for (const LineError& w : encoded.warnings) warnings->push_back({l.line, w.column, w.message});
    if (!ok) {
      errors->push_back({l.line, e.column, e.message});
      // A faulty line is missing from the plan, so the plan's indexes no longer match the body's;
      // callers must not lay out a plan after an error.
      continue;
    }
    (n < m.lines.size() ? plan->lines : plan->backdrop).push_back(encoded.stored);
    stats->decoded_bytes += encoded.decoded_length + 1;
  }
}

bool ByLine(const SourceError& a, const SourceError& b) { return a.line < b.line; }

}  // namespace

bool BuildManuscript(const Manuscript& m, BuildResult* result, std::vector<SourceError>* errors) {
  const size_t errors_before = errors->size();
  result->image.clear();
  result->warnings.clear();
  ImageSpec plan = m.header;
  // Once every line is encoded without error, body[n] is the source of the plan's stored line n,
  // which is how a layout failure finds its source line.
  std::vector<const BodyLine*> body;
  for (const BodyLine& l : m.lines) body.push_back(&l);
  for (const BodyLine& l : m.backdrop) body.push_back(&l);
  BuildStats stats;
  EncodeBody(m, &plan, &stats, &result->warnings, errors);
  if (m.lines.empty())
    errors->push_back(
        {std::max(m.last_line, 1), 1, "the manuscript has no lines after the settings"});
  if (errors->size() != errors_before) return false;

  for (const SectionMark& s : m.sections)
    plan.sections.push_back({s.title, static_cast<uint16_t>(s.first_line)});

  ImageLayout layout;
  std::string error;
  if (!WriteImage(plan, &layout, &error)) {
    const size_t n = FirstLineThatDoesNotFit(plan);
    // If the lines up to this one lay out without sections, no line is to blame, and the writer's
    // own message is reported without a position.
    if (n >= body.size() || PrefixFits(plan, n + 1)) {
      errors->push_back({0, 0, error});
    } else {
      const size_t size =
          (n < plan.lines.size() ? plan.lines[n] : plan.backdrop[n - plan.lines.size()]).size();
      // Automatic choice that fails has no more blocks to take, so it is described as the largest
      // number.
      const int blocks = plan.blocks == kAutoBlocks ? kMaxBlocks : plan.blocks;
      std::string why = size >= kBlockSize
                            ? "its " + std::to_string(size) + " bytes exceed a text block"
                        : blocks == 1 ? "the text block is full (64,512 bytes)"
                        : blocks == 2 ? "both text blocks are full (2 x 64,512 bytes)"
                                      : "all " + std::to_string(blocks) + " text blocks are full";
      // More blocks would not help a line too long for one block, and with the largest number
      // there are none to add.
      if (size < kBlockSize && blocks < kMaxBlocks)
        why += "; 'blocks: auto' in the settings takes as many as the text needs";
      errors->push_back({body[n]->line, 1, "this line does not fit: " + why});
    }
    return false;
  }

  for (const Patch& p : m.patches) {
    // Subtracting from the size avoids an overflow in offset plus length. In an image of 101,472
    // bytes, two bytes at 101,471 are refused, because only one is left.
    if (p.offset > layout.bytes.size() || p.bytes.size() > layout.bytes.size() - p.offset) {
      errors->push_back({p.line, 1,
                         "these bytes reach beyond the image's " +
                             std::to_string(layout.bytes.size()) + " bytes"});
      continue;
    }
    // Patches are applied in source order, so where two overlap the later one wins.
    std::memcpy(layout.bytes.data() + p.offset, p.bytes.data(), p.bytes.size());
  }
  if (errors->size() != errors_before) return false;
  // Patched bytes may break the layout; an image with faults is never written.
  const ImageReport report = CheckImage(layout.bytes);
  // The check does not tell which patch caused a fault, so the first patch's line stands for all
  // of them.
  for (const std::string& fault : report.faults)
    errors->push_back(
        {m.patches.empty() ? 0 : m.patches.front().line, 0, "the image would be unfit: " + fault});
  if (!report.ok()) return false;

  stats.manuscript_lines = static_cast<int>(plan.lines.size());
  stats.backdrop_lines = static_cast<int>(plan.backdrop.size());
  stats.blocks = layout.blocks;
  for (int k = 0; k < kMaxBlocks; ++k) stats.stored_bytes[k] = layout.stored_bytes[k];
  // The image is handed over only after the last check; until then the result holds none.
  result->image = std::move(layout.bytes);
  result->stats = stats;
  return true;
}

bool BuildImage(std::string_view source, BuildResult* result, std::vector<SourceError>* errors) {
  const size_t errors_before = errors->size();
  Manuscript m;
  bool built = false;
  if (ParseSource(source, &m, errors)) {
    built = BuildManuscript(m, result, errors);
  } else {
    // The faults of the body lines in the same run as those of the settings and directives.
    result->image.clear();
    // BuildManuscript clears the result itself, but it is not called on this path.
    result->warnings.clear();
    ImageSpec plan = m.header;
    BuildStats stats;
    EncodeBody(m, &plan, &stats, &result->warnings, errors);
  }
  // Only the errors of this call are sorted. The sort is stable, so faults of one line keep the
  // order they were found in, and errors without a line, numbered 0, come first.
  std::stable_sort(errors->begin() + static_cast<std::ptrdiff_t>(errors_before), errors->end(),
                   ByLine);
  std::stable_sort(result->warnings.begin(), result->warnings.end(), ByLine);
  return built;
}
