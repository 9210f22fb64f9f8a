#include "viewer/manuscript_out.h"

#include <algorithm>

#include "output/text_for_person.h"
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
  for (int i = 0; i < 2; ++i) out.text += text.line_end;
  for (int n = 1; n <= line_count; ++n) {
    AppendLineForPerson(doc, static_cast<uint16_t>(n), margin, text, &out.text);
  }
  return out;
}
