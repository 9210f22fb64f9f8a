// docview in a web page: the viewer over the document that the page carries (put there by
// `docbuild --html`).
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/browser/browser_page.h"
#include "viewer/start_up.h"

int main() {
  const std::vector<uint8_t> image = PageDocument();
  if (image.empty()) {
    std::fprintf(stderr, "docview: this page carries no document (docbuild --html puts one in)\n");
    return 2;
  }
  // exit, not return: main has handed the browser back on its first wait, so its return
  // would reach no one; exit tells the page that the viewer has ended.
  std::exit(ViewerMain(image, "docview", "", {}));
}
