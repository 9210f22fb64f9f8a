/*
 * Walks a document's lines in order and turns them into text, streamed to a callback in pieces or
 * gathered in one string. WholeManuscriptText checks the permission, then collects what
 * PutWholeManuscript streams; PutWholeManuscript does not check it, so a caller that streams has
 * to.
 */
#include "viewer/manuscript_out.h"

#include <algorithm>

#include "output/sent_text.h"
#include "platform/platform.h"

namespace {

// Text is handed on in pieces of about this size: a few pages, reused.
constexpr size_t kPieceBytes = 64 * 1024;

}  // namespace

// OutputPermission 2 and 3 allow Send to file.
bool ManuscriptSendingAllowed(const Document& doc) {
  const uint8_t permission = doc.header().OutputPermission;
  return permission == 2 || permission == 3;
}

bool PutWholeManuscript(Document& doc, const TextConventions& text,
                        const std::function<bool(std::string_view)>& put) {
  const std::string margin(std::min<int>(doc.header().LeftMargin, kScreenColumns), ' ');
  const SentChars chars = MakeSentChars(doc.header().PageBreakChar, margin, text);
  const uint16_t line_count = doc.header().LineCount.get();
  std::string piece = SentPreamble(text);
  piece.reserve(kPieceBytes + 1024);
  for (int n = 1; n <= line_count; ++n) {
    AppendSentLine(doc, static_cast<uint16_t>(n), chars, &piece);
    if (piece.size() >= kPieceBytes) {
      if (!put(piece)) return false;
      piece.clear();
    }
  }
  // The rest, shorter than a full piece; nothing is left when the last line caused a flush.
  return piece.empty() || put(piece);
}

ManuscriptText WholeManuscriptText(Document& doc, const TextConventions& text) {
  ManuscriptText out;
  out.allowed = ManuscriptSendingAllowed(doc);
  if (!out.allowed) return out;
  PutWholeManuscript(doc, text, [&](std::string_view piece) {
    out.text += piece;
    return true;
  });
  return out;
}
