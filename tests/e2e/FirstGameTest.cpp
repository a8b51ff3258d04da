// "Your first game" (docs/FIRST_GAME.md) played on the real program: the
// example folder the build makes (the tutorial's world, made from its editor
// keys, and its finished script) walked along the path to a win, every coin
// counted, the best time saved and shown by the next game; and a round lost
// in the water, then started again with "r"; and the mistake of the
// tutorial's last step, reported with the line the tutorial shows, and in
// creator mode mended while the game runs. Only the round's time limit is
// changed: its clock is the wall clock, and walking under the sanitizers on
// a loaded machine is slower than the minute the game gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "GameProcess.h"

namespace {

const char *const readyLine = "lua print: Coin Run ready";
const char *const roundLimitLine = "local roundMs = 60000";
const int nbCoins = 5;
// The tutorial's mistake: the fourth number taken out of drawHud's
// setColor, at the line its report names.
const int mistakeLine = 143;
const char *const mistakeText = "  setColor(255, 255, 255, 255)";
const char *const mistakeReport = "world.lua:143: setColor: 3 arguments, 4 expected";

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

// Asks again every 0.3 s, for 30 s at most, until the condition holds;
// whether it did.
bool eventually(const std::function<bool()> &condition) {
  for (int i = 0; i < 100; ++i) {
    if (condition())
      return true;
    pause(300);
  }
  return false;
}

// The panel of a stopped script: its dark red title bar across the top,
// right of its title.
bool isPanelShown(const Screenshot &shot) {
  int count = 0;
  for (int x = 350; x < 770; x += 10) {
    std::vector<int> p = shot.at(x, 20);
    count += p[0] > 120 && p[1] < 70 && p[2] < 70 ? 1 : 0;
  }
  return count > 35;
}

// The script with one line replaced (lines counted from 1); "" when the
// line is not there.
std::string withLine(const std::string &script, int number, const std::string &text) {
  size_t start = 0;
  for (int i = 1; i < number && start != std::string::npos; ++i) {
    start = script.find('\n', start);
    if (start != std::string::npos)
      ++start;
  }
  if (start == std::string::npos)
    return "";
  size_t end = script.find('\n', start);
  return script.substr(0, start) + text + script.substr(end);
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
    fixedScript = script;
    ASSERT_EQ(withLine(script, mistakeLine, mistakeText), script)
        << "line " << mistakeLine << " is not the tutorial's setColor";
    mistakenScript = withLine(script, mistakeLine, "  setColor(255, 255, 255)");
  }
  // Saves the script as many text editors do: a new file renamed over the
  // old one.
  void saveScript(const std::string &script) {
    const std::string path = game.workingFolder() + "/world.lua";
    std::ofstream(path + ".new", std::ios::trunc) << script;
    std::filesystem::rename(path + ".new", path);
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
    return eventually([this] { return nbWhitePixels(game.screenshot(window), 50, 10, 200, 70) > 20; });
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
    return eventually([this] { return nbEndTextPixels(game.screenshot(window)) > 100; });
  }
  // The value the save-game file holds for the best time, once written
  // (the game prints the line before it writes the file).
  int32_t waitForSavedBest() {
    const std::string file = game.workingFolder() + "/best.sav";
    int32_t value = 0;
    eventually([&] { return (value = savedValue(readWhole(file), "best ms")) != 0; });
    return value;
  }
  void quit() {
    // Both keys wait in the X queue for the frames.
    game.key(window, "Escape");
    game.key(window, "q");
    // A sprite the script forgot to unload would end the game with status 1.
    EXPECT_EQ(game.waitForExit(), 0) << game.standardError();
  }

  // Polls the window until the panel is shown, or gone.
  bool waitForPanel(bool isShown) {
    return eventually([&] { return isPanelShown(game.screenshot(window)) == isShown; });
  }

  GameProcess game;
  unsigned long window = 0;
  std::string fixedScript, mistakenScript;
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

TEST_F(FirstGameTest, TheMistakeEndsTheGameWithItsLineOutsideCreatorMode) {
  saveScript(mistakenScript);
  game.start();
  EXPECT_EQ(game.waitForExit(), 1);
  std::string error = game.standardError();
  EXPECT_EQ(error.substr(0, error.find('\n')), mistakeReport) << error;
}

TEST_F(FirstGameTest, InCreatorModeTheMistakeShowsThePanelAndTheMendReloads) {
  game.start({"--dev"});
  ASSERT_TRUE(game.waitForOutput(readyLine)) << game.standardOutput() << game.standardError();
  window = game.waitForWindow();
  ASSERT_NE(window, 0u);
  game.focusOnCentre(window);
  ASSERT_TRUE(waitForHud());
  EXPECT_FALSE(isPanelShown(game.screenshot(window)));

  saveScript(mistakenScript);
  ASSERT_TRUE(game.waitForError(mistakeReport)) << game.standardError();
  EXPECT_TRUE(waitForPanel(true));
  EXPECT_TRUE(game.isRunning());

  // The second reload: the one of the mended script.
  saveScript(fixedScript);
  EXPECT_TRUE(eventually([this] { return countOf(game.standardOutput(), "Script reloaded") == 2; }))
      << game.standardOutput();
  EXPECT_TRUE(waitForPanel(false));
  EXPECT_EQ(countOf(game.standardError(), "Script failed:"), 1) << game.standardError();
  EXPECT_TRUE(waitForHud());
  quit();
}

}  // namespace
