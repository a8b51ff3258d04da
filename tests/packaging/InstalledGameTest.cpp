// The installed game as a player starts it: the build installed into a
// temporary prefix, the launcher "cubeworld" started with an empty home on a
// private X server. It makes the player's game folder, the default game runs
// in it, and the main menu ends it with status 0. And as a creator works: a
// game folder made by "--new", run in creator mode, its script broken and
// fixed while the game runs.
#include <gtest/gtest.h>

#include "e2e/GameProcess.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

  // The default title picture's green ground strip across the window.
  static bool isTitleShown(GameProcess &game, unsigned long window) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::vector<int> strip = game.screenshot(window).at(400, 450);
      if (strip.size() == 3 &&
          std::abs(strip[0] - 40) + std::abs(strip[1] - 110) + std::abs(strip[2] - 40) < 40)
        return true;
      pause(100);
    }
    return false;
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

TEST_F(InstalledGameTest, CreatorModeOnANewGameFolderReloadsTheFixedScript) {
  const std::string folder = root + "/my game";
  std::string command = "HOME='" + home + "' '" + prefix + "/bin/cubeworld' --new '" + folder +
                        "' >'" + root + "/new.txt' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << readWhole(root + "/new.txt");
  const std::string script = folder + "/world.lua";
  const std::string defaultScript = readWhole(script);
  ASSERT_FALSE(defaultScript.empty());
  // The default game, its every frame ending in a call with an argument
  // missing.
  int brokenLine = 1 + countOf(defaultScript, "\n") + 3;
  std::ofstream(script, std::ios::trunc) << defaultScript
                                         << "local defaultLoop = lua_loop\n"
                                            "function lua_loop()\n"
                                            "  defaultLoop()\n"
                                            "  setColor(255, 255, 255)\n"
                                            "end\n";
  GameProcess game;
  game.setEnvironment("HOME", home);
  game.startProgram(prefix + "/bin/cubeworld", {"--dev", folder}, false);
  std::string line =
      "world.lua:" + std::to_string(brokenLine) + ": setColor: 3 arguments, 4 expected\n";
  ASSERT_TRUE(game.waitForError(line, 60000)) << game.standardOutput() << game.standardError();
  unsigned long window = game.waitForWindow();
  ASSERT_NE(window, 0u);
  EXPECT_TRUE(game.isRunning());

  // Fixed while the game runs: the default script back, renamed over.
  std::ofstream(script + ".new", std::ios::trunc) << defaultScript;
  ASSERT_EQ(std::rename((script + ".new").c_str(), script.c_str()), 0);
  ASSERT_TRUE(game.waitForOutput("Script reloaded\n", 30000)) << game.standardOutput();
  EXPECT_TRUE(isTitleShown(game, window));

  game.key(window, "Escape");
  game.key(window, "q");
  EXPECT_EQ(game.waitForExit(), 0) << game.standardError();
  EXPECT_EQ(game.standardError().find("ERROR : "), std::string::npos) << game.standardError();
  // The game ran in the new folder, not in the player's.
  EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/extensions.txt"));
  EXPECT_FALSE(std::filesystem::exists(home + "/.local/share/cubeworld"));
}

}  // namespace
