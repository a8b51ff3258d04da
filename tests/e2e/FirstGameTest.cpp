// "Your first game" (docs/FIRST_GAME.md) played on the real program: the
// example folder the build makes (the tutorial's world, made from its editor
// keys, and its finished script) walked along the path to a win, every coin
// counted, the best time saved and shown by the next game; and a round lost
// in the water, then started again with "r". Only the round's time limit is
// changed: its clock is the wall clock, and walking under the sanitizers on
// a loaded machine is slower than the minute the game gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameProcess.h"

namespace {

const char *const readyLine = "lua print: Coin Run ready";
const char *const roundLimitLine = "local roundMs = 60000";
const int nbCoins = 5;

// The value a save-game holds for a global variable: the four bytes after
// its name; 0 when the name is not there.
int32_t savedValue(const std::string &bytes, const std::string &name) {
  size_t at = bytes.find(name);
  int32_t value = 0;
  if (at != std::string::npos && at + name.size() + 4 <= bytes.size())
    std::memcpy(&value, bytes.data() + at + name.size(), 4);
  return value;
}

// The script's line for each coin taken, "Coin N of 5".
int nbCoinsTaken(const std::string &output) {
  return countOf(output, " of 5\n");
}

// White pixels (the HUD's text) in a rectangle of the window.
int nbWhitePixels(const Screenshot &shot, int x0, int y0, int x1, int y1) {
  int count = 0;
  for (int y = y0; y < y1 && y < shot.height; ++y)
    for (int x = x0; x < x1 && x < shot.width; ++x) {
      std::vector<int> p = shot.at(x, y);
      count += p[0] > 230 && p[1] > 230 && p[2] > 230 ? 1 : 0;
    }
  return count;
}

// The end of the round in the middle of the window, and the best time at
// the top right.
int nbEndTextPixels(const Screenshot &shot) {
  return nbWhitePixels(shot, 200, 286, 600, 350);
}
int nbBestTimePixels(const Screenshot &shot) {
  return nbWhitePixels(shot, 630, 10, 800, 36);
}

class FirstGameTest : public testing::Test {
 protected:
  void SetUp() override {
    const char *build = std::getenv("CUBEWORLD_BUILD_DIR");
    std::filesystem::path example = std::filesystem::path(build ? build : ".") / "examples/first_game";
    ASSERT_TRUE(std::filesystem::is_directory(example)) << example << " was not built";
    const std::filesystem::path work = game.workingFolder();
    for (const auto &entry : std::filesystem::directory_iterator(work))
      std::filesystem::remove_all(entry.path());
    std::filesystem::copy(example, work, std::filesystem::copy_options::recursive);
    std::string script = readWhole((work / "world.lua").string());
    size_t at = script.find(roundLimitLine);
    ASSERT_NE(at, std::string::npos) << "the script's round limit moved";
    script.replace(at, std::strlen(roundLimitLine), "local roundMs = 600000");
    std::ofstream(work / "world.lua", std::ios::trunc) << script;
  }
  void start() {
    game.start();
    ASSERT_TRUE(game.waitForOutput(readyLine)) << game.standardOutput() << game.standardError();
    window = game.waitForWindow();
    ASSERT_NE(window, 0u);
    // Keys held by the test do not repeat.
    game.runTool({"xset", "r", "off"});
    ASSERT_TRUE(waitForHud());
  }
  // The round's first frames: the coin counter drawn at the top left.
  bool waitForHud() {
    for (int i = 0; i < 100; ++i) {
      if (nbWhitePixels(game.screenshot(window), 50, 10, 200, 70) > 20)
        return true;
      pause(300);
    }
    return false;
  }
  // Holds a key a second at a time until the game prints the text; false
  // when it has not after that many seconds.
  bool holdUntil(const std::string &key, const std::string &text, int nbSeconds) {
    for (int i = 0; i < nbSeconds; ++i) {
      game.holdKey(window, key, 1000);
      if (game.standardOutput().find(text) != std::string::npos)
        return true;
    }
    return false;
  }
  // Polls the window until it shows the end of the round in its middle.
  bool waitForEndText() {
    for (int i = 0; i < 100; ++i) {
      if (nbEndTextPixels(game.screenshot(window)) > 100)
        return true;
      pause(300);
    }
    return false;
  }
  // The value the save-game file holds for the best time, once written
  // (the game prints the line before it writes the file).
  int32_t waitForSavedBest() {
    const std::string file = game.workingFolder() + "/best.sav";
    for (int i = 0; i < 100; ++i) {
      int32_t value = savedValue(readWhole(file), "best ms");
      if (value != 0)
        return value;
      pause(300);
    }
    return 0;
  }
  void quit() {
    // Both keys wait in the X queue for the frames.
    game.key(window, "Escape");
    game.key(window, "q");
    // A sprite the script forgot to unload would end the game with status 1.
    EXPECT_EQ(game.waitForExit(), 0) << game.standardError();
  }

  GameProcess game;
  unsigned long window = 0;
};

TEST_F(FirstGameTest, WalkedAlongThePathToAWinWithTheBestTimeKept) {
  start();
  if (HasFatalFailure())
    return;
  Screenshot firstStart = game.screenshot(window);
  EXPECT_EQ(nbEndTextPixels(firstStart), 0);

  // The path runs straight ahead: the Up arrow alone takes every coin.
  ASSERT_TRUE(holdUntil("Up", "lua print: You won in ", 240)) << game.standardOutput();
  std::string output = game.standardOutput();
  for (int i = 1; i <= nbCoins; ++i)
    EXPECT_EQ(countOf(output, "lua print: Coin " + std::to_string(i) + " of 5\n"), 1) << i;
  ASSERT_TRUE(game.waitForOutput("Saving game into file best.sav")) << output;
  EXPECT_GT(waitForSavedBest(), 0);
  EXPECT_TRUE(waitForEndText()) << "You won in ... / Press r to play again";
  quit();

  // The next game reads the best time and shows it from the start.
  start();
  if (HasFatalFailure())
    return;
  EXPECT_NE(game.standardOutput().find("Loading game from file best.sav"), std::string::npos);
  Screenshot secondStart = game.screenshot(window);
  EXPECT_GT(nbBestTimePixels(secondStart), nbBestTimePixels(firstStart) + 30);
  // The load put the player on the stone platform; the round put him back
  // on the start, where the same sky is behind the HUD and no coin is taken.
  EXPECT_EQ(nbEndTextPixels(secondStart), 0);
  EXPECT_EQ(nbCoinsTaken(game.standardOutput()), 0);
  quit();
}

TEST_F(FirstGameTest, FallingIntoTheWaterLosesTheRoundAndRStartsAnother) {
  start();
  if (HasFatalFailure())
    return;
  // Backward from the start: off the grass platform into the water.
  ASSERT_TRUE(holdUntil("Down", "lua print: You fell into the water", 60)) << game.standardOutput();
  EXPECT_TRUE(waitForEndText());
  EXPECT_EQ(nbCoinsTaken(game.standardOutput()), 0);

  // "r": back on the start, playing; the first coin ahead counts again.
  game.holdKey(window, "r", 600);
  ASSERT_TRUE(holdUntil("Up", "lua print: Coin 1 of 5", 120)) << game.standardOutput();
  EXPECT_EQ(nbEndTextPixels(game.screenshot(window)), 0);
  // No win, no best time saved.
  EXPECT_EQ(countOf(game.standardOutput(), "Saving game into file"), 0);
  quit();
}

}  // namespace
