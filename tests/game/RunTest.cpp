// The start options: only a second argument of exactly "--fullscreen"
// counts, once every "--dev" (creator mode, in any place) is taken out.
#include <gtest/gtest.h>

#include "Run.h"

namespace {

struct ArgumentCase {
  std::vector<std::string> arguments;
  bool isFullscreen;
  // Defaults to false, so cases listing only two values expect no creator mode.
  bool isCreatorMode = false;
};

TEST(RunTest, FullscreenOnlyForExactSecondArgument) {
  // "--dev" counts only after the program name and only spelled exactly; once every "--dev" is
  // removed, the argument in second place must be exactly "--fullscreen", so "--dev x
  // --fullscreen" stays windowed.
  const ArgumentCase cases[] = {
      {{"cubeworld", "--fullscreen"}, true},
      {{"cubeworld", "--fullscreen", "extra"}, true},
      {{"cubeworld", "--FULLSCREEN"}, false},
      {{"cubeworld", "x", "--fullscreen"}, false},
      {{"cubeworld"}, false},
      {{"cubeworld", "--fullscreen "}, false},
      {{"cubeworld", "-fullscreen"}, false},
      {{"cubeworld", ""}, false},
      {{"cubeworld", "--dev"}, false, true},
      {{"cubeworld", "--dev", "--fullscreen"}, true, true},
      {{"cubeworld", "--fullscreen", "--dev"}, true, true},
      {{"cubeworld", "--dev", "x", "--fullscreen"}, false, true},
      {{"cubeworld", "--dev", "--dev", "--fullscreen"}, true, true},
      {{"cubeworld", "--DEV", "--fullscreen"}, false, false},
      {{"cubeworld", "-dev"}, false, false},
      {{"--dev"}, false, false},
  };
  for (const ArgumentCase &c : cases) {
    std::string shown;
    // Brackets around each argument make empty and space-padded arguments visible in failure
    // messages.
    for (const std::string &a : c.arguments)
      shown += "[" + a + "]";
    EXPECT_EQ(isFullscreenRequested(c.arguments), c.isFullscreen) << shown;
    EXPECT_EQ(isCreatorModeRequested(c.arguments), c.isCreatorMode) << shown;
  }
}

}  // namespace
