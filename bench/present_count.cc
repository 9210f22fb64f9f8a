// A fixed count of updates of one scene, for counting the presenter's instructions under
// callgrind and its bytes: present_count KEY ROWS WIDTH [UPDATES] prints the bytes per update.
//   valgrind --tool=callgrind --toggle-collect='Presenter::Present(*' present_count pgdn 25 80
// counts the instructions of the presents alone (not of the set-up or the keys' drawing).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/present_scenes.h"
#include "platform/terminal/terminal_caps.h"
#include "platform/terminal/terminal_present.h"

namespace {

size_t PresentUpdates(Presenter& presenter, VideoBios& bios, Scene& scene, SceneKey key,
                      int updates) {
  size_t bytes = 0;
  for (int i = 0; i < updates; ++i) {
    scene.Press(key);
    bytes += presenter.Present(bios, bios.rows(), kScreenColumns).size();
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  SceneKey key;
  if (argc < 4 || !SceneKeyOf(argv[1], &key)) {
    std::fprintf(stderr, "usage: present_count pgdn|down|end|search ROWS WIDTH [UPDATES]\n");
    return 2;
  }
  const int rows = std::atoi(argv[2]);
  const int width = std::atoi(argv[3]);
  const int updates = argc > 4 ? std::atoi(argv[4]) : 20;
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (rows < 24 || rows > 50 || width < 1 || width > kScreenColumns || updates < 1 ||
      !SetUpTerminfo("xterm-256color", null)) {
    std::fprintf(stderr, "present_count: bad arguments or no xterm-256color entry\n");
    return 2;
  }
  TerminalCaps caps = TerminalCaps::FromTerminfo();
  VideoBios bios(DisplayClass::kVgaColour, rows);
  Presenter presenter(
      caps, PresentTraits{.utf8 = true, .display = DisplayClass::kVgaColour, .pairs = caps.pairs});
  Scene scene(bios, width);
  presenter.Present(bios, rows, kScreenColumns);
  const size_t bytes = PresentUpdates(presenter, bios, scene, key, updates);
  std::printf("%.1f\n", static_cast<double>(bytes) / updates);
  FreeTerminfo();
  close(null);
  return 0;
}
