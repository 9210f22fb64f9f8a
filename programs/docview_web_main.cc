// docview in a web page: the viewer over the document that the page carries (put there by
// `docbuild --html`).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/browser/browser_page.h"
#include "viewer/start_up.h"

int main() {
  const std::vector<uint8_t> image = PageDocument();
  if (image.empty()) {
    std::fprintf(stderr, "docview: this page carries no document (docbuild --html puts one in)\n");
    return 2;
  }
  // A help text of the publisher's is the HELP.DOC beside the viewer, found before the
  // built-in one.
  const std::vector<uint8_t> help = PageHelpText();
  if (!help.empty()) {
    const std::string dir(kPageViewerDirectory);
    mkdir(dir.c_str(), 0755);
    // Plain calls, not a stream: iostreams would add some 260 KB to the page.
    const int fd = open((dir + "/HELP.DOC").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      write(fd, help.data(), help.size());
      close(fd);
    }
  }
  // exit, not return: main has handed the browser back on its first wait, so its return
  // would reach no one; exit tells the page that the viewer has ended.
  std::exit(ViewerMain(image, "docview", "", {}));
}
