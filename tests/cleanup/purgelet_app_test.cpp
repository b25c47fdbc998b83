#include "cleanup/purgelet_app.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace pellorin {

namespace {

int passes = 0;

// Whatever a pass throws, the program ends as every other pass does: quietly, with exit code 0.
TEST(PurgeletApp, ExitCodeZeroAlsoAfterAnException) {
  const CPurgeletApp::PassFunction cases[] = {
      [] { ++passes; },
      [] { ++passes; throw std::bad_alloc(); },
      [] { ++passes; throw std::runtime_error("x"); },
      [] { ++passes; throw 42; },
  };
  for (const auto pass : cases) {
    CPurgeletApp app(pass);
    EXPECT_EQ(app.Run(), 0);
  }
  EXPECT_EQ(passes, 4);
}

}  // namespace

}  // namespace pellorin
