// The installed game as a player starts it: the build installed into a
// temporary prefix, the launcher "cubeworld" started with an empty home on a
// private X server. It makes the player's game folder, the default game runs
// in it, and the main menu ends it with status 0.
#include <gtest/gtest.h>

#include "e2e/GameProcess.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

const char *const initializedLine = "================ Initialized, first draw ...";

class InstalledGameTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/cubeworld-installed-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    prefix = root + "/prefix";
    home = root + "/home";
    std::filesystem::create_directory(home);
    const char *build = std::getenv("CUBEWORLD_BUILD_DIR");
    ASSERT_NE(build, nullptr) << "run through the test environment wrapper";
    std::string command = std::string("'") + CMAKE_COMMAND_PATH + "' --install '" + build +
                          "' --prefix '" + prefix + "' >'" + root + "/install.txt' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << readWhole(root + "/install.txt");
  }

  void TearDown() override {
    if (HasFailure()) {
      std::cout << "installed game kept: " << root << std::endl;
      return;
    }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }

  std::string root, prefix, home;
};

TEST_F(InstalledGameTest, LauncherMakesTheGameFolderWhereTheDefaultGameRunsAndEnds) {
  GameProcess game;
  game.setEnvironment("HOME", home);
  game.setEnvironment("XDG_DATA_HOME", "");
  game.startProgram(prefix + "/bin/cubeworld", {}, false);
  ASSERT_TRUE(game.waitForOutput(initializedLine, 60000))
      << game.standardOutput() << game.standardError();
  const std::string folder = home + "/.local/share/cubeworld";
  std::vector<std::string> lines = game.outputLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "cubeworld: made your game folder " + folder);
  EXPECT_NE(game.standardOutput().find("lua print: Cube Coins ready"), std::string::npos);

  unsigned long window = game.waitForWindow();
  ASSERT_NE(window, 0u);
  game.waitForSize(window, 800, 600);
  // The default game's title picture: its green ground strip across the window.
  auto stripDistance = [](const Screenshot &shot) {
    std::vector<int> p = shot.at(400, 450);
    return p.size() != 3 ? 1000 : std::abs(p[0] - 40) + std::abs(p[1] - 110) + std::abs(p[2] - 40);
  };
  Screenshot title = game.waitForScreenshot(
      window, [&](const Screenshot &shot) { return stripDistance(shot) < 40; });
  std::vector<int> strip = title.at(400, 450);
  ASSERT_EQ(strip.size(), 3u);
  EXPECT_LT(std::abs(strip[0] - 40) + std::abs(strip[1] - 110) + std::abs(strip[2] - 40), 40)
      << testing::PrintToString(strip);

  game.key(window, "Escape");
  game.key(window, "q");
  EXPECT_EQ(game.waitForExit(), 0) << game.standardError();
  EXPECT_EQ(game.standardError().find("ERROR : "), std::string::npos) << game.standardError();
  // The game ran in the game folder: its extension list is written there, and
  // the world it loaded is the installed default.
  EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/extensions.txt"));
  std::string world = readWhole(folder + "/world.dat");
  EXPECT_FALSE(world.empty());
  EXPECT_TRUE(world == readWhole(prefix + "/share/cubeworld/defaults/world.dat"));
}

}  // namespace
