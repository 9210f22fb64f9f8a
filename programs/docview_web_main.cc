// docview in a web page: the viewer over the document that the page carries (put there by
// `docbuild --html`).
#include <cstdio>
#include <vector>

#include "platform/browser/browser_page.h"
#include "viewer/start_up.h"

int main() {
  const std::vector<uint8_t> image = PageDocument();
  if (image.empty()) {
    std::fprintf(stderr, "docview: this page carries no document (docbuild --html puts one in)\n");
    return 2;
  }
  return ViewerMain(image, "docview", {});
}
