#include "platform/console/console_handover.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The console calls as they were made, in order.
class RecordedSwitch : public ConsoleSwitch {
 public:
  void ShowOwn() override { calls += "own "; }
  void ShowUser() override { calls += "user "; }
  std::string calls;
};

TEST(ConsoleHandover, FullScreenModeSwitchesBuffersOnlyWhenItChanges) {
  RecordedSwitch console;
  ConsoleHandover handover(console);
  handover.Enter();
  handover.Enter();
  handover.Leave();  // a child program runs on the user's buffer
  handover.Leave();
  handover.Enter();
  EXPECT_EQ(console.calls, "own user own ");
  EXPECT_TRUE(handover.own_shown());
}

TEST(ConsoleHandover, EveryWayOutPutsTheUsersBufferBackOnce) {
  // A normal ending, a control event from its thread, a fatal error after either: one switch.
  RecordedSwitch console;
  ConsoleHandover handover(console);
  handover.Enter();
  handover.Restore();
  handover.Restore();
  EXPECT_EQ(console.calls, "own user ");
  handover.Enter();  // nothing takes the console again once the viewer ends
  EXPECT_EQ(console.calls, "own user ");
  EXPECT_FALSE(handover.own_shown());

  // Ending while a child has the user's buffer: nothing to put back.
  RecordedSwitch during_child;
  ConsoleHandover second(during_child);
  second.Enter();
  second.Leave();
  second.Restore();
  EXPECT_EQ(during_child.calls, "own user ");
}

TEST(ConsoleHandover, AResizeGivesTheWindowsRowsWithinTheTextModesLimits) {
  EXPECT_EQ(ConsoleTextRows(25), 25);
  EXPECT_EQ(ConsoleTextRows(50), 50);
  EXPECT_EQ(ConsoleTextRows(10), kMinConsoleRows);
  EXPECT_EQ(ConsoleTextRows(300), kMaxScreenRows);
  EXPECT_EQ(ConsoleBufferColumns(80), 80);
  EXPECT_EQ(ConsoleBufferColumns(60), 80);
  EXPECT_EQ(ConsoleBufferColumns(132), 132);
}

TEST(ConsoleHandover, CtrlCAndBreakBelongToARunningChild) {
  EXPECT_TRUE(EndsViewer(ControlEvent::kBreak, false));
  EXPECT_TRUE(EndsViewer(ControlEvent::kCtrlC, false));
  EXPECT_FALSE(EndsViewer(ControlEvent::kBreak, true));
  EXPECT_FALSE(EndsViewer(ControlEvent::kCtrlC, true));
  for (ControlEvent e : {ControlEvent::kClose, ControlEvent::kLogoff, ControlEvent::kShutdown}) {
    EXPECT_TRUE(EndsViewer(e, true));
    EXPECT_TRUE(EndsViewer(e, false));
  }
}

}  // namespace
