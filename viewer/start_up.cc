/*
 * Builds a viewer, brings it to its first screen, runs the key loop and ends with an exit code.
 * The calls go in the order MakeViewer, InitModules, RunViewer, and RunViewer calls StartViewer
 * itself. An early end, from the colour argument or the section menu, comes back as false from
 * StartViewer, with the details in v.exit_code and v.exit_message.
 */
#include "viewer/start_up.h"

#include "help/help_file.h"
#include "input/keyboard.h"
#include "launch/swapper.h"
#include "screen/areas.h"
#include "screen/colour_schemes.h"
#include "screen/cursor.h"
#include "screen/display_setup.h"
#include "view/page.h"
#include "view/sections.h"
#include "viewer/key_loop.h"
#include "viewer/section_menu.h"

bool StartViewer(Viewer& v) {
  SetUpDisplay(v.screen);
  v.search.GlobalSearch = true;
  v.view.BookmarkLine = 0;
  v.doc.decode.block = 1;
  // True means that the argument ends the program: no first screen is drawn, and RunViewer writes
  // the message.
  if (ApplyColourArgument(v.screen, v.header(), v.args, &v.exit_message)) {
    v.exit_code = 0;
    return false;
  }
  v.screen.display.SavedTextAttr = v.screen.display.CurrentAttr;
  v.page.LineCount = v.header().LineCount.get();
  v.search.SearchText.clear();
  v.output.OutFileName.clear();
  v.view.ColOffset = 0;
  v.screen.display.CurrentAttr = v.screen.roles.NormalAttr;
  SetFixedRoles(v.screen, v.header());
  FillArea(v.screen, 1, 1, kScreenColumns, v.rows(), 7, 0, ' ');
  HideTextCursor(v.screen);
  v.view.FirstLine = 1;
  v.menu.MenuItem = 1;
  v.page.MarginText.assign(
      v.header().LeftMargin < kScreenColumns ? v.header().LeftMargin : kScreenColumns, ' ');
  // Set before the menu opens, because the layout of its columns reads TitleWidth.
  v.page.TitleWidth = PadSectionTitles(v.header());
  if (v.header().SectionCount > 1) {
    ShowSectionMenu(v);  // it draws the first page itself, or ends the program
  } else {
    DrawBars(v);
    DrawPage(v);
  }
  return !v.ending();
}

Viewer MakeViewer(Platform* platform, std::span<const uint8_t> image,
                  std::vector<std::string> args) {
  Viewer v;
  v.platform = platform;
  v.screen.platform = platform;
  BindDocument(image, &v.doc);
  v.page.LineCount = v.header().LineCount.get();
  v.args = std::move(args);
  SetCarriedHelp(&v.help);
  return v;
}

void InitModules(Viewer& v) {
  VideoInit(v.screen);
  ScreenInit(v.screen);
  InitKeyboard(v);
  InstallSwapper(v);
}

int RunViewer(Viewer& v) {
  if (StartViewer(v)) {
    KeyLoop(v);
    // When the loop returns without the program already ending, the screen is still held and is
    // handed back here.
    if (!v.ending()) {
      ShutdownScreen(v);
      v.exit_code = 0;
    }
  } else if (!v.exit_message.empty()) {
    v.platform->adapter().LeaveScreen();  // the colour argument: the screen was never drawn
  }
  // A failed restore after a child program (253, 254) ends without the exit hook: there is
  // no state left to release.
  if (v.exit_code == 0) ReleaseSwapAtExit(v);
  // Written last, once the screen has been left, so that full-screen drawing does not cover the
  // message.
  if (!v.exit_message.empty()) {
    v.platform->adapter().WriteOutsideScreen("");
    v.platform->adapter().WriteOutsideScreen(v.exit_message);
  }
  return v.exit_code;
}
