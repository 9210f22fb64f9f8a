// Making a web page that shows one document: a copy of the web viewer's page with the image,
// in base64, in the page's place for the document.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

/// Where the web viewer's page holds its document: the text of this element.
inline constexpr std::string_view kPageDocumentStart =
    "<script id=\"document\" type=\"application/octet-stream\">";
inline constexpr std::string_view kPageDocumentEnd = "</script>";
/// ... and its publisher's help text, if any (closed in the same way).
inline constexpr std::string_view kPageHelpStart =
    "<script id=\"help\" type=\"application/octet-stream\">";

/// The web viewer installed beside the running docbuild: docview.html in its directory.
/// Empty when that directory cannot be found.
std::string DefaultWebViewerPath();

/// The bytes in base64 (RFC 4648, with padding), on one line.
std::string Base64(std::span<const uint8_t> bytes);

/// A copy of the viewer page with `image` as its document (a document it carries already is
/// replaced), unless `help` is empty `help` as its help text (an empty one keeps the page's),
/// and `title` as its title. False with *error when the page has no single place for a
/// document, or no place for the help text given.
bool MakeHtmlPage(std::string_view viewer_page, std::span<const uint8_t> image,
                  std::span<const uint8_t> help, std::string_view title, std::string* page,
                  std::string* error);
