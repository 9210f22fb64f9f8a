/*
 * Builds a program by copying the viewer and writing a document image, and a help text when one is
 * given, into the slots found in that copy. MakeProgram checks sizes first, then looks for stray
 * markers, then locates the slots, and copies only when all of that has passed, so a refusal
 * leaves *program as it was. ImageStats works the other way round and takes its figures from a
 * finished image.
 */
#include "publish/program_maker.h"

#include <algorithm>
#include <cstring>

#include "document/help_slot.h"
#include "document/image_check.h"
#include "document/image_slot.h"
#include "document/line_decoder.h"
#include "publish/line_renderer.h"

namespace {

// Whether `bytes` hold the marker of either slot, so that the program would find two.
bool HoldsAMarker(std::span<const uint8_t> bytes) {
  for (const std::array<uint8_t, kSlotMarkerSize>& marker : {SlotMarker(), HelpMarker()}) {
    if (std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end()) != bytes.end())
      return true;
  }
  return false;
}

}  // namespace

bool MakeProgram(std::span<const uint8_t> viewer, std::span<const uint8_t> image,
                 std::span<const uint8_t> help, std::vector<uint8_t>* program, std::string* error) {
  if (image.size() > kSlotCapacity) {
    *error = "the image is larger than the viewer's room for one";
    return false;
  }
  if (help.size() > kHelpCapacity) {
    *error = "the help text has " + std::to_string(help.size()) +
             " bytes; the viewer has room for " + std::to_string(kHelpCapacity);
    return false;
  }
  if (HoldsAMarker(image) || HoldsAMarker(help)) {
    *error = std::string(HoldsAMarker(image) ? "the image" : "the help text") +
             " holds the bytes that mark one of the viewer's slots, so the program could not "
             "find its own";
    return false;
  }
  // The offsets are found in the viewer but used in the copy; they hold there because assign
  // copies it byte for byte from its start.
  size_t offset = 0, help_offset = 0;
  if (!FindSlot(viewer, &offset, error)) return false;
  if (!help.empty() && !FindHelpSlot(viewer, &help_offset, error)) return false;
  program->assign(viewer.begin(), viewer.end());
  FillSlot(*program, offset, image);
  if (!help.empty()) FillHelpSlot(*program, help_offset, help);
  return true;
}

BuildStats ImageStats(std::span<const uint8_t> image) {
  BuildStats stats;
  const ImageReport report = CheckImage(image);
  Document doc;
  // An image that fails the check gives the default figures, not an error.
  if (!report.ok() || !BindDocument(image, &doc)) return stats;
  const DocHeader& h = doc.header();
  stats.blocks = report.blocks;
  stats.manuscript_lines = h.LineCount.get();
  stats.backdrop_lines = h.BackdropLines;
  // Line numbers start at 1 and run through the manuscript into the backdrop: with 100 and 5
  // lines, n goes to 105 and only the first 100 add to decoded_bytes.
  for (int n = 1; n <= stats.manuscript_lines + stats.backdrop_lines; ++n) {
    const int block = BlockOfLine(h, report.blocks, n);
    stats.stored_bytes[block - 1] += StoredLine(image, h, report.blocks, n).size() + 1;
    if (n <= stats.manuscript_lines)
      stats.decoded_bytes += GetLineText(doc, static_cast<uint16_t>(n), true).length + 1;
  }
  return stats;
}
