// docbuild for Windows is cross-built without md4c, which Debian ships for the host only:
// Markdown sources are still recognised by their names, and refused with a message that says
// how to build them.
#include <string_view>
#include <vector>

#include "markdown/markdown_converter.h"

bool IsMarkdownPath(std::string_view path) {
  return path.ends_with(".md") || path.ends_with(".markdown");
}

bool MarkdownToManuscript(std::string_view, MarkdownManuscript* out,
                          std::vector<SourceError>* errors, const MarkdownOptions&) {
  *out = MarkdownManuscript{};
  errors->push_back({0, 0,
                     "this docbuild reads no Markdown (it was built without md4c); make the "
                     "manuscript with 'docbuild SOURCE.md --manuscript' where docbuild reads "
                     "Markdown, and build that here"});
  return false;
}

void ToMarkdownLines(const MarkdownManuscript&, std::vector<SourceError>*) {}
