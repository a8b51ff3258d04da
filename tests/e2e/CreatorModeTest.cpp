// Creator mode end to end with the real program ("--dev"): a broken script
// stops under the panel while the game runs on, a fixed one saved the way
// editors save (a new file renamed over the old one, or written in place)
// reloads it, F5 reloads by hand, F6 shows the console, missing callbacks
// are listed at once, and the menu still ends the game with status 0. Also
// the libraries of "game.conf", given and not given, outside creator mode.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "GameProcess.h"

namespace {

const char *const initializedLine = "================ Initialized, first draw ...";

// The callbacks of the default world's two object types and of the game,
// empty; a script defines lua_loop after these.
const std::string emptyCallbacks =
    "function lua_getNbObjects() return 2 end\n"
    "function lua_onInitGame() end function lua_onUninitGame() end\n"
    "function lua_load_0() end function lua_manage_0() end\n"
    "function lua_draw_0() end function lua_unload_0() end\n"
    "function lua_load_1() end function lua_manage_1() end\n"
    "function lua_draw_1() end function lua_unload_1() end\n";

// Each frame cleared to one colour: the script that runs shows.
std::string clearingScript(int r, int g, int b) {
  return emptyCallbacks + "function lua_loop()\n  setFogColor(" + std::to_string(r) + ", " +
         std::to_string(g) + ", " + std::to_string(b) + ") clearBackground()\nend\n";
}

// Its line 8 calls setColor with three arguments, from a function of its own.
const std::string brokenScript = emptyCallbacks +
                                 "local function hud()\n"
                                 "  setColor(1, 0.9, 0.3)\n"
                                 "end\n"
                                 "function lua_loop()\n"
                                 "  setFogColor(0, 0, 200) clearBackground()\n"
                                 "  hud()\n"
                                 "end\n";

bool isNear(const std::vector<int> &pixel, int r, int g, int b) {
  return pixel.size() == 3 && std::abs(pixel[0] - r) < 24 && std::abs(pixel[1] - g) < 24 &&
         std::abs(pixel[2] - b) < 24;
}

// The panel's title bar is red, over whatever the window showed.
bool isPanelShownIn(GameProcess &game, unsigned long window) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::vector<int> bar = game.screenshot(window).at(600, 20);
    if (bar.size() == 3 && bar[0] > 140 && bar[1] < 80 && bar[2] < 80)
      return true;
    pause(100);
  }
  return false;
}

// The menu ends the game with status 0, no report and no leak.
void quitThroughTheMenuOf(GameProcess &game, unsigned long window) {
  game.key(window, "Escape");
  pause(300);
  game.key(window, "q");
  EXPECT_EQ(game.waitForExit(), 0) << game.standardError();
  EXPECT_EQ(game.standardError().find("ERROR : "), std::string::npos) << game.standardError();
}

class CreatorModeTest : public testing::Test {
 protected:
  std::string scriptPath() const { return game.workingFolder() + "/world.lua"; }

  // An editor's save: a new file renamed over the old one.
  void saveByRename(const std::string &source) {
    std::string temporary = game.workingFolder() + "/.world.lua.new";
    std::ofstream(temporary, std::ios::trunc) << source;
    ASSERT_EQ(std::rename(temporary.c_str(), scriptPath().c_str()), 0);
  }
  void saveInPlace(const std::string &source) {
    std::ofstream(scriptPath(), std::ios::trunc) << source;
  }

  void start(const std::string &source) {
    std::ofstream(scriptPath(), std::ios::trunc) << source;
    game.start({"--dev"});
    ASSERT_TRUE(game.waitForOutput(initializedLine))
        << game.standardOutput() << game.standardError();
    window = game.waitForWindow();
    ASSERT_NE(window, 0u);
    game.focusOnCentre(window);
  }

  // Waits until the text is on the console (standard output or the error
  // stream) at least count times.
  bool waitForCount(const std::string &text, int count, int timeoutMs = 30000) {
    for (int waited = 0; waited < timeoutMs; waited += 50) {
      if (countOf(game.standardOutput() + game.standardError(), text) >= count)
        return true;
      if (!game.isRunning())
        return false;
      pause(50);
    }
    return false;
  }

  // Waits until the window's pixel is near the colour.
  bool waitForPixel(int x, int y, int r, int g, int b, std::vector<int> &seen) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      seen = game.screenshot(window).at(x, y);
      if (isNear(seen, r, g, b))
        return true;
      pause(100);
    }
    return false;
  }

  bool isPanelShown() { return isPanelShownIn(game, window); }
  void quitThroughTheMenu() { quitThroughTheMenuOf(game, window); }

  GameProcess game;
  unsigned long window = 0;
};

TEST_F(CreatorModeTest, ABrokenScriptStopsUnderThePanelAndReloadsWhenSaved) {
  start(brokenScript);
  ASSERT_TRUE(waitForCount("world.lua:8: setColor: 3 arguments, 4 expected\n", 1))
      << game.standardError();
  EXPECT_TRUE(
      waitForCount("Script failed: lua ('calling function lua_loop'): world.lua:8: "
                   "setColor: 3 arguments, 4 expected\n",
                   1));
  EXPECT_TRUE(isPanelShown());
  EXPECT_TRUE(game.isRunning());

  // Fixed, saved as an editor that renames its new file over the old one.
  saveByRename(clearingScript(0, 200, 0));
  ASSERT_TRUE(waitForCount("Script reloaded\n", 1)) << game.standardOutput();
  std::vector<int> seen;
  EXPECT_TRUE(waitForPixel(400, 400, 0, 200, 0, seen)) << seen[0] << " " << seen[1];

  // Broken again, written in place: it loads, then fails in its first frame
  // with an error of the interpreter.
  saveInPlace(emptyCallbacks + "function lua_loop()\n  local t = nil\n  t.x = 1\nend\n");
  ASSERT_TRUE(waitForCount("Script failed: ", 2)) << game.standardError();
  EXPECT_EQ(countOf(game.standardOutput(), "Script reloaded\n"), 2);
  EXPECT_TRUE(waitForCount("world.lua:9: attempt to index local 't' (a nil value)", 1));
  EXPECT_TRUE(isPanelShown());
  // Under the panel, the last frame the script drew stays.
  EXPECT_TRUE(waitForPixel(400, 570, 0, 200, 0, seen)) << seen[0] << " " << seen[1];

  // Fixed in place, then reloaded by hand with F5.
  saveInPlace(clearingScript(200, 200, 0));
  ASSERT_TRUE(waitForCount("Script reloaded\n", 3)) << game.standardOutput();
  EXPECT_TRUE(waitForPixel(400, 400, 200, 200, 0, seen));
  game.key(window, "F5");
  ASSERT_TRUE(waitForCount("Script reloaded\n", 4)) << game.standardOutput();
  // Every reload went through the game's own reload, and kept the world.
  EXPECT_EQ(countOf(game.standardOutput(), "==== Reload script file\n"), 5);
  EXPECT_EQ(countOf(game.standardOutput(), "==== Loading world done"), 1);
  quitThroughTheMenu();
}

TEST_F(CreatorModeTest, TheConsoleOverlayShowsAndHidesWithF6) {
  start(clearingScript(0, 200, 0));
  std::vector<int> seen;
  ASSERT_TRUE(waitForPixel(400, 500, 0, 200, 0, seen));
  game.key(window, "F6");
  // The lower half darkens under the console's lines.
  EXPECT_TRUE(waitForPixel(400, 590, 0, 43, 0, seen)) << seen[0] << " " << seen[1];
  Screenshot shot = game.screenshot(window);
  int nbTextPixels = 0;
  for (int y = 300; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      if (isNear(shot.at(x, y), 200, 255, 200))
        ++nbTextPixels;
  EXPECT_GT(nbTextPixels, 100);
  game.key(window, "F6");
  EXPECT_TRUE(waitForPixel(400, 590, 0, 200, 0, seen));
  quitThroughTheMenu();
}

TEST_F(CreatorModeTest, MissingCallbacksAreListedAtOnce) {
  std::string script = clearingScript(0, 200, 0);
  for (const char *missing : {"function lua_unload_0() end", "function lua_draw_1() end"})
    script.replace(script.find(missing), std::string(missing).size(), "");
  start(script);
  EXPECT_TRUE(
      waitForCount("Script failed: lua ('in file world.lua'): missing callbacks (global "
                   "functions the engine calls): lua_unload_0, lua_draw_1\n",
                   1))
      << game.standardError();
  EXPECT_TRUE(isPanelShown());
  quitThroughTheMenu();
}

struct StoppingCase {
  const char *what;
  const char *conf;  // null: no file
  std::string script;
  const char *line;
};

// Every kind of failure stops the script under the panel; the game goes on
// until the menu ends it, cleanly (leaks are checked at the end).
TEST(CreatorModeFailuresTest, EveryKindStopsTheScriptAndTheGameEndsCleanly) {
  const StoppingCase cases[] = {
      {"a picture that is not there", nullptr,
       emptyCallbacks +
           "function lua_onInitGame()\n  load2DSprite('sprites/not_there_at_all.png')\nend\n" +
           "function lua_loop() end\n",
       "world.lua:8: load2DSprite: no file 'sprites/not_there_at_all.png' in the game folder\n"},
      {"a path out of the game folder", nullptr,
       emptyCallbacks + "function lua_loop() loadSound('../outside.wav') end\n",
       "world.lua:7: loadSound: Refused asset path '../outside.wav': a '..' component\n"},
      {"a handle that is not one", nullptr,
       emptyCallbacks + "function lua_loop() draw2DSprite(nil, 0, 0) end\n",
       "world.lua:7: draw2DSprite: argument 1 is not a sprite (nil, a number or a string)\n"},
      {"a check inside a draw callback inside draw3DWorld", nullptr,
       emptyCallbacks + "function lua_draw_0() setColor(1) end\n" +
           "function lua_loop() draw3DWorld() draw2DWorld() end\n",
       "world.lua:7: setColor: 1 argument, 4 expected\n"},
      {"a file that does not compile", nullptr, emptyCallbacks + "function lua_loop(\n",
       "Script failed: lua ('in file world.lua'): world.lua:8: <name> or '...' expected near "
       "'<eof>'\n"},
      {"a malformed game.conf", "# settings\nlibraries = base, os\n",
       emptyCallbacks + "function lua_loop() end\n",
       "Script failed: lua ('in file game.conf'): game.conf:2: unknown library 'os' (the "
       "libraries are base, string, math, table)\n"},
  };
  for (const StoppingCase &c : cases) {
    SCOPED_TRACE(c.what);
    GameProcess game;
    std::ofstream(game.workingFolder() + "/world.lua", std::ios::trunc) << c.script;
    if (c.conf != nullptr)
      std::ofstream(game.workingFolder() + "/game.conf") << c.conf;
    game.start({"--dev"});
    ASSERT_TRUE(game.waitForError(c.line)) << game.standardError();
    unsigned long window = game.waitForWindow();
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(isPanelShownIn(game, window));
    quitThroughTheMenuOf(game, window);
  }
}

// Outside creator mode: the libraries of "game.conf", or none without it.
struct LibraryCase {
  const char *what;
  const char *conf;  // null: no file
  const char *script;
  int status;
  const char *output;
};

TEST(GameLibrariesTest, TheSettingsFileOpensTheLibrariesItNames) {
  const LibraryCase cases[] = {
      {"no game.conf: bare", nullptr, "print(string == nil and pairs == nil and 1 or 0)\n", 0,
       "lua print: 1\n"},
      {"no libraries line: bare", "# libraries = string\n", "print(string == nil and 1 or 0)\n", 0,
       "lua print: 1\n"},
      {"base and string", "libraries = string, base\n",
       "print(string.format('%d coins of %s', 3, tostring(10)))\n", 0,
       "Script libraries from game.conf: base, string\n"},
      {"base and string used", "libraries = string, base\n",
       "print(string.format('%d coins of %s', 3, tostring(10)))\n", 0,
       "lua print: 3 coins of 10\n"},
      {"a malformed line", "libraries = base\nlibrarys = math\n", "", 1,
       "Message: lua ('in file game.conf'): game.conf:2: unknown key 'librarys' (the one key is "
       "'libraries')\n"},
  };
  for (const LibraryCase &c : cases) {
    SCOPED_TRACE(c.what);
    GameProcess game;
    if (c.conf != nullptr)
      std::ofstream(game.workingFolder() + "/game.conf") << c.conf;
    std::ofstream(game.workingFolder() + "/world.lua", std::ios::trunc)
        << emptyCallbacks << c.script << "function lua_loop() quitGame() end\n";
    game.start();
    EXPECT_EQ(game.waitForExit(), c.status) << game.standardError();
    std::string console = game.standardOutput() + game.standardError();
    EXPECT_NE(console.find(c.output), std::string::npos) << console;
  }
}

}  // namespace
