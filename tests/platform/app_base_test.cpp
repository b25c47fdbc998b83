#include "platform/app/app_base.h"

#include <gtest/gtest.h>

namespace pellorin {

namespace {

class CWindowlessApp final : public CAppBase {
 public:
  int inits = 0, exits = 0;
  bool InitInstance() override {
    ++inits;
    return false;
  }
  int ExitInstance() override {
    ++exits;
    return 0;
  }
};

TEST(AppBase, FalseFromInitInstanceEndsWithoutALoop) {
  CWindowlessApp app;
  EXPECT_EQ(app.Run(), 0);  // returns at once: a message loop would wait for ever
  EXPECT_EQ(app.inits, 1);
  EXPECT_EQ(app.exits, 1);
}

}  // namespace

}  // namespace pellorin
