// The game script end to end: the default game (title, world, keys, save
// and load, a clean end) and scripts that fail, each ending with status 1
// and its message on the error stream.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "GameProcess.h"

namespace {

const char *const initializedLine = "================ Initialized, first draw ...";

// The player's position in a save-game.
std::vector<float> savedPosition(const std::string &bytes) {
  std::vector<float> position(3, NAN);
  if (bytes.size() >= 12)
    for (int i = 0; i < 3; ++i)
      std::memcpy(&position[i], bytes.data() + 4 * i, 4);
  return position;
}

// The title picture's green ground strip across the window.
bool isTitleStripAt(const Screenshot &shot) {
  std::vector<int> strip = shot.at(400, 450);
  return strip.size() == 3 &&
         std::abs(strip[0] - 40) + std::abs(strip[1] - 110) + std::abs(strip[2] - 40) < 40;
}

// White text pixels of the help line at the top left.
int helpTextPixels(const Screenshot &shot) {
  return shot.nbWhitePixels(10, 8, 300, 30, 240);
}

// The world: sky above, the help line, no title strip.
bool isWorldShown(const Screenshot &shot) {
  std::vector<int> sky = shot.at(400, 80);
  return sky.size() == 3 && sky[2] > 150 && !isTitleStripAt(shot) && helpTextPixels(shot) > 50;
}

class ScriptGameTest : public testing::Test {
 protected:
  // Scripts read held keys; the game sees a key held for at least one frame
  // however short the hold, and a longer hold moves the player farther.
  void hold(const std::string &key, int ms = 400) { game.holdKey(window, key, ms); }
  void start() {
    game.start();
    ASSERT_TRUE(game.waitForOutput(initializedLine))
        << game.standardOutput() << game.standardError();
    window = game.waitForWindow();
    ASSERT_NE(window, 0u);
  }
  // Saves with "k": the file is removed first and read once the game has
  // written it again.
  std::string quickSave() {
    std::remove(saveFile().c_str());
    ++nbSaves;
    hold("k");
    EXPECT_TRUE(game.waitForOutputCount("Saving game into file quicksave.sav", nbSaves))
        << game.standardOutput();
    return waitForFile(saveFile());
  }
  std::string saveFile() const { return game.workingFolder() + "/quicksave.sav"; }

  GameProcess game;
  unsigned long window = 0;
  int nbSaves = 0;
};

TEST_F(ScriptGameTest, DefaultGamePlaysSavesLoadsAndEnds) {
  start();
  EXPECT_NE(game.standardOutput().find("Loading script 'world.lua' ... done."), std::string::npos);
  EXPECT_NE(game.standardOutput().find("lua print: Cube Coins ready"), std::string::npos);
  Screenshot title = game.waitForScreenshot(window, isTitleStripAt);
  EXPECT_TRUE(isTitleStripAt(title)) << testing::PrintToString(title.at(400, 450));

  hold("space");
  // The first frames in the world build its regions: seconds on a loaded
  // machine.
  Screenshot world = game.waitForScreenshot(window, isWorldShown, 60000);
  ASSERT_TRUE(isWorldShown(world))
      << "sky " << testing::PrintToString(world.at(400, 80)) << ", title strip "
      << isTitleStripAt(world) << ", help text pixels " << helpTextPixels(world);

  // The space that left the title may have started a jump, and a loaded
  // machine plays it slowly: the first save is taken once the player is at
  // rest, when two saves in a row hold the same position.
  std::string first;
  for (std::string previous; nbSaves < 10; previous = first) {
    first = quickSave();
    ASSERT_GE(first.size(), 28u) << game.standardOutput();
    if (!previous.empty() && savedPosition(previous) == savedPosition(first))
      break;
  }
  ASSERT_LT(nbSaves, 10) << "the player never came to rest";
  // Forward for a while: the player moves.
  hold("e", 1500);
  std::string second = quickSave();
  EXPECT_EQ(countOf(game.standardOutput(), "Saving game into file quicksave.sav"), nbSaves);
  ASSERT_GE(second.size(), 28u);
  EXPECT_NE(savedPosition(first), savedPosition(second));

  // The first save back in place, loaded, and saved again: the same player.
  std::ofstream(saveFile(), std::ios::binary | std::ios::trunc) << first;
  hold("l");
  ASSERT_TRUE(game.waitForOutput("Loading game from file quicksave.sav")) << game.standardOutput();
  std::string third = quickSave();
  ASSERT_GE(third.size(), 28u);
  std::vector<float> restored = savedPosition(third), expected = savedPosition(first);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(restored[i], expected[i], 0.5f) << i;
  EXPECT_EQ(third.substr(12, 16), first.substr(12, 16))
      << "camera angles, movement type, variables";

  game.key(window, "Escape");
  game.key(window, "q");
  EXPECT_EQ(game.waitForExit(), 0) << game.standardError();
  std::string out = game.standardOutput();
  // Everything the script loaded is freed at the end.
  EXPECT_NE(out.find("Freeing image 'sprites/title.png'"), std::string::npos);
  EXPECT_EQ(countOf(out, "Loading model 'models/coin.obj'"),
            countOf(out, "Unloading model models/coin.obj"));
}

// What the error stream holds: the line naming the script's call for a
// check inside a library function (none for an error of the interpreter),
// then the report.
struct FailingScript {
  const char *what;
  const char *script;
  const char *message;
  const char *line;
};

const FailingScript failingScripts[] = {
    {"syntax error", "function lua_loop(\n",
     "Message: lua ('in file world.lua'): world.lua:2: <name> or '...' expected near '<eof>'\n",
     ""},
    {"missing callback", "function lua_loop() end\n",
     "Message: lua ('calling function lua_onInitGame'): attempt to call a nil value\n", ""},
    {"error in lua_loop",
     "function lua_getNbObjects() return 0 end\nfunction lua_onInitGame() end\n"
     "function lua_loop() local t = nil\n t.x = 1 end\n"
     "function lua_load_0() end function lua_manage_0() end function lua_draw_0() end\n"
     "function lua_load_1() end function lua_manage_1() end function lua_draw_1() end\n",
     "Message: lua ('calling function lua_loop'): world.lua:4: attempt to index local 't' (a nil "
     "value)\n",
     ""},
    {"wrong argument count", "function lua_onInitGame()\n  drawText(\"x\")\nend\n",
     "Condition: argc == 3\n", "world.lua:2: drawText: 1 argument, 3 expected\n"},
    {"getKey of nothing", "function lua_onInitGame() getKey(\"\") end\n",
     "Condition: chars.size() == 1\n",
     "world.lua:1: getKey: the key must be a string of exactly one character\n"},
    {"assert(0.4)", "assert(0.4)\n",
     "Condition: lua_tointeger(lua, 1)\nMessage: An assert condition into lua script was false.\n",
     "world.lua:1: assert: the condition is false (false, nil or 0)\n"},
    {"assert of a false comparison", "local n = 4\nassert(n == 5)\n",
     "Condition: lua_tointeger(lua, 1)\nMessage: An assert condition into lua script was false.\n",
     "world.lua:2: assert: the condition is false (false, nil or 0)\n"},
};

TEST(ScriptFailureTest, FailingScriptsEndWithStatusOneAndTheirMessage) {
  for (const FailingScript &c : failingScripts) {
    SCOPED_TRACE(c.what);
    GameProcess game;
    std::ofstream(game.workingFolder() + "/world.lua", std::ios::trunc) << c.script;
    game.start();
    EXPECT_EQ(game.waitForExit(), 1);
    std::string error = game.standardError();
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(error.rfind(std::string(c.line) + "ERROR : The program aborted unexpectedly.", 0), 0u)
        << error;
    // The report's own lines are as they always were.
    EXPECT_NE(error.find("\nProgram version: (unknown)\n"), std::string::npos) << error;
  }
}

// A true comparison passes assert: the game runs on to its end.
TEST(ScriptFailureTest, AssertTakesBooleans) {
  GameProcess game;
  std::ofstream(game.workingFolder() + "/world.lua", std::ios::trunc)
      << "NB_GEMS = 5\n"
         "assert(NB_GEMS == 5) assert(true)\n"
         "function lua_getNbObjects() return 2 end\n"
         "function lua_onInitGame() end function lua_onUninitGame() end\n"
         "function lua_loop() quitGame() end\n"
         "function lua_load_0() end function lua_manage_0() end\n"
         "function lua_draw_0() end function lua_unload_0() end\n"
         "function lua_load_1() end function lua_manage_1() end\n"
         "function lua_draw_1() end function lua_unload_1() end\n";
  game.start();
  EXPECT_EQ(game.waitForExit(), 0) << game.standardError();
}

}  // namespace

namespace {

// A save asked for by the script's last callback, after the frame loop has
// ended, is still written.
TEST(ScriptSaveAtEndTest, SaveAskedForAtScriptShutdownIsWritten) {
  GameProcess game;
  std::ofstream(game.workingFolder() + "/world.lua", std::ios::trunc)
      << "function lua_getNbObjects() return 2 end\n"
         "function lua_onInitGame() end\n"
         "function lua_loop() end\n"
         "function lua_onUninitGame() saveGame(\"at_end.sav\") end\n"
         "function lua_load_0() end function lua_manage_0() end\n"
         "function lua_draw_0() end function lua_unload_0() end\n"
         "function lua_load_1() end function lua_manage_1() end\n"
         "function lua_draw_1() end function lua_unload_1() end\n";
  game.start();
  unsigned long window = game.waitForWindow();
  ASSERT_NE(window, 0u) << game.standardError();
  // Sent as soon as the window shows, likely while the world still loads:
  // the keys wait for the first frames. The loading and the way out each
  // have their own time, as a loaded machine may take most of it to load.
  game.key(window, "Escape");
  game.key(window, "q");
  ASSERT_TRUE(game.waitForOutput(initializedLine)) << game.standardOutput();
  ASSERT_EQ(game.waitForExit(), 0) << game.standardError();
  // The player's part alone is 24 bytes.
  std::string saved = readWhole(game.workingFolder() + "/at_end.sav");
  EXPECT_GE(saved.size(), 24u) << game.standardOutput();
}

}  // namespace
