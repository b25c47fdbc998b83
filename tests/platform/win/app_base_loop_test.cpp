#include "platform/app/app_base.h"

#include <gtest/gtest.h>

#include "platform/win/win32.h"

namespace pellorin {

namespace {

// A program with a window: its InitInstance returns true, and the loop runs until WM_QUIT.
class CLoopingApp final : public CAppBase {
 public:
  int exits = 0;
  bool InitInstance() override {
    PostQuitMessage(0);
    return true;
  }
  int ExitInstance() override { return ++exits == 1 ? 7 : -1; }
};

TEST(AppBase, TrueFromInitInstanceRunsTheLoopUntilQuit) {
  CLoopingApp app;
  EXPECT_EQ(app.Run(), 7);  // came back from the loop through WM_QUIT, then ExitInstance once
  EXPECT_EQ(app.exits, 1);
}

}  // namespace

}  // namespace pellorin
