// What the failure panel says, line by line: that the game's script failed
// (not the engine), in which callback, the script's file and line with the
// library function, the error, the call stack, how to go on and the
// program's version.
#include "CreatorPanel.h"

#include <gtest/gtest.h>

#include "ScriptFailure.h"

namespace {

TEST(CreatorPanelTest, TheFailureInLines) {
  ScriptFailure check;
  check.doing = "calling function";
  check.callback = "lua_loop";
  check.text = "world.lua:57: setColor: 3 arguments, 4 expected";
  check.libraryFunction = "setColor";
  check.scriptFile = "world.lua";
  check.scriptLine = 57;
  check.stack = {"[C]: in function 'setColor'", "world.lua:57: in function 'hud'"};
  const std::string version = std::string("Cube World ") + CUBEWORLD_VERSION +
                              ", creator mode: the engine runs on, only the script stopped.";
  EXPECT_EQ(CreatorPanel::failureLines(check),
            (std::vector<std::string>{
                "The game's script failed.", "In lua_loop",
                "world.lua, line 57, in the library function setColor", "",
                "world.lua:57: setColor: 3 arguments, 4 expected", "",
                "Call stack:", "  [C]: in function 'setColor'", "  world.lua:57: in function 'hud'",
                "", "Fix world.lua and save it: the script reloads (or press F5).",
                "Escape: the menu (quit there). F6: the console.", version}));

  ScriptFailure settings;
  settings.doing = "in file";
  settings.callback = "game.conf";
  settings.text = "game.conf:2: unknown key 'x' (the one key is 'libraries')";
  settings.scriptFile = "game.conf";
  settings.scriptLine = 2;
  EXPECT_EQ(CreatorPanel::failureLines(settings),
            (std::vector<std::string>{
                "The game's script failed.", "While loading game.conf", "game.conf, line 2", "",
                "game.conf:2: unknown key 'x' (the one key is 'libraries')", "",
                "Fix game.conf and save it: the script reloads (or press F5).",
                "Escape: the menu (quit there). F6: the console.", version}));
}

}  // namespace
