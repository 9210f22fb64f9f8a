/*
 * Makes a page by copying the viewer's page and replacing the content of up to three elements: the
 * document, the help text and the title. Elements are found by plain text search for their exact
 * start tags, not by parsing the HTML. Base64 text has no '<', so what is put in for the image or
 * the help text cannot close its element early.
 */
#include "publish/html_page.h"

#include <algorithm>

#include "publish/program_maker.h"

namespace {

// Text as the content of an HTML element.
std::string EscapedHtml(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// page with the content of the first element between start and end replaced; false when
// there is no such element.
bool ReplaceContent(std::string* page, std::string_view start, std::string_view end,
                    std::string_view content) {
  const size_t open = page->find(start);
  if (open == std::string::npos) return false;
  const size_t from = open + start.size();
  // The search starts behind the start tag, so an end tag earlier in the page is not taken for
  // this element's.
  const size_t close = page->find(end, from);
  if (close == std::string::npos) return false;
  page->replace(from, close - from, content);
  return true;
}

}  // namespace

std::string DefaultWebViewerPath() {
  const std::string viewer = DefaultViewerPath();
  const size_t slash = viewer.find_last_of("\\/");
  // The separator stays with the directory, whichever of the two kinds it is.
  return slash == std::string::npos ? "" : viewer.substr(0, slash + 1) + "docview.html";
}

std::string Base64(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Four digits for each started group of three: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = std::min<size_t>(3, bytes.size() - i);
    uint32_t group = static_cast<uint32_t>(bytes[i]) << 16;
    if (n > 1) group |= static_cast<uint32_t>(bytes[i + 1]) << 8;
    if (n > 2) group |= bytes[i + 2];
    for (size_t k = 0; k < 4; ++k) {
      // A group of n bytes gives n + 1 digits and then padding: "M" is 0x4D, whose bits give 19
      // and 16, so "TQ==".
      out += k <= n ? kDigits[(group >> (18 - 6 * k)) & 0x3F] : '=';
    }
  }
  return out;
}

bool MakeHtmlPage(std::string_view viewer_page, std::span<const uint8_t> image,
                  std::span<const uint8_t> help, std::string_view title, std::string* page,
                  std::string* error) {
  const size_t first = viewer_page.find(kPageDocumentStart);
  if (first == std::string_view::npos ||
      viewer_page.find(kPageDocumentStart, first + 1) != std::string_view::npos) {
    *error = first == std::string_view::npos
                 ? "not a web viewer page: it has no place for the document"
                 : "not a web viewer page: it has more than one place for the document";
    return false;
  }
  page->assign(viewer_page);
  // A failure from here on leaves a partly made page in *page, so the caller must go by the return
  // value.
  if (!ReplaceContent(page, kPageDocumentStart, kPageDocumentEnd, Base64(image))) {
    *error = "not a web viewer page: its place for the document is not closed";
    return false;
  }
  if (!help.empty() && !ReplaceContent(page, kPageHelpStart, kPageDocumentEnd, Base64(help))) {
    *error = "this web viewer page has no place for a help text";
    return false;
  }
  // The result is ignored on purpose of the contract: a page without a title element is still a
  // valid result.
  ReplaceContent(page, "<title>", "</title>", EscapedHtml(title));
  return true;
}
