/*
 * Assembles the manuscript in one string by passing each line number from 1 to LineCount to
 * SentLine, once the permission check has let it go on.
 */
#include "viewer/manuscript_out.h"

#include <algorithm>
#include <optional>

#include "output/sent_text.h"
#include "platform/platform.h"

namespace {

// OutputPermission 2 and 3 allow Send to file, as for the T key.
bool SendingAllowed(uint8_t permission) { return permission == 2 || permission == 3; }

}  // namespace

ManuscriptText WholeManuscriptText(Document& doc, const TextConventions& text) {
  ManuscriptText out;
  out.allowed = SendingAllowed(doc.header().OutputPermission);
  if (!out.allowed) return out;
  const std::string margin(std::min<int>(doc.header().LeftMargin, kScreenColumns), ' ');
  const uint16_t line_count = doc.header().LineCount.get();
  out.text = SentPreamble(text);
  // The counter is an int because line_count can be 65535, where a uint16_t would wrap to 0.
  for (int n = 1; n <= line_count; ++n) {
    if (std::optional<std::string> line = SentLine(doc, static_cast<uint16_t>(n), margin, text)) {
      out.text += *line;
    }
  }
  return out;
}
