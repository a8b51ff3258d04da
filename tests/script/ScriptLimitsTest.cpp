// What a script may take through the game's library, in a real interpreter
// state with lowered figures: global variables past their limits end in the
// report naming the limit (in creator mode, the kept failure); a flood of
// print lines reaches the console at its rate, first and last lines kept.
// (A callback's wall time is the script budget's, tested with it.)
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "GlobalVarTable.h"
#include "LuaFuncs.h"
#include "ScriptBudget.h"
#include "ScriptConsole.h"
#include "ScriptFailure.h"
#include "ScriptHost.h"
#include "script/ScriptTestFolder.h"
#include "script/ScriptTestHost.h"

namespace {

class ScriptLimitsTest : public testing::Test, public ScriptTestHost {
 public:
  ScriptLimitsTest() : ScriptTestHost(gameLimits) {}
};

TEST_F(ScriptLimitsTest, TheGameFiguresAreDocumentedOnes) {
  ScriptLimits game;
  EXPECT_EQ(game.callbackWallMicroseconds, 30000000);
  EXPECT_EQ(game.maxGlobalVars, 65536u);
  EXPECT_EQ(game.globalVarBytes, size_t(2) << 20);
  EXPECT_EQ(game.saveGameBytes, size_t(1) << 20);
  EXPECT_EQ(game.savedBytesPerRun, size_t(64) << 20);
  EXPECT_EQ(game.consoleLinesPerSecond, 100);
}

// The game's library: a new name past either limit ends the program with
// the script's line and the limit; a name already held may still change.
TEST_F(ScriptLimitsTest, GlobalVariablesPastTheirLimitsEndTheProgram) {
  struct Case {
    const char *what;
    size_t maxGlobalVars;
    size_t globalVarBytes;
    const char *script;
    const char *line;
  } cases[] = {
      {"names", 3, 1000,
       "function lua_loop()\n  for i = 1, 3 do setGlobalVar(\"v\" .. i, i) end\n"
       "  setGlobalVar(\"v1\", 9)\n  addToGlobalVar(\"v4\", 1)\nend\n",
       "world.lua:4: addToGlobalVar: global variables limit: at most 3 names and 1000 bytes of "
       "names and values (4 bytes a value)\n"},
      {"bytes", 1000, 20,
       "function lua_loop()\n  setGlobalVar(\"twelve bytes\", 1)\n"
       "  setGlobalVar(\"five!\", 2)\nend\n",
       "world.lua:3: setGlobalVar: global variables limit: at most 1000 names and 20 bytes of "
       "names and values (4 bytes a value)\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    scriptLimits.maxGlobalVars = c.maxGlobalVars;
    scriptLimits.globalVarBytes = c.globalVarBytes;
    EXPECT_EXIT(
        {
          load(c.script);
          host->callScriptFunction("lua_loop");
          exit(0);
        },
        testing::ExitedWithCode(1),
        literal(c.line) + "ERROR : The program aborted unexpectedly.*" + "Message: global variables limit");
  }
}

TEST_F(ScriptLimitsTest, InCreatorModeTheLimitStopsTheScriptAndKeepsTheTable) {
  isScriptFailureKept = true;
  isErrorStreamCaught = true;
  scriptLimits.maxGlobalVars = 2;
  // Creator mode checks the callbacks at load.
  load("function lua_getNbObjects() return 0 end function lua_onInitGame() end "
       "function lua_onUninitGame() end\n"
       "function lua_loop()\n  setGlobalVar(\"a\", 1)\n  setGlobalVar(\"b\", 2)\n"
       "  setGlobalVar(\"c\", 3)\n  print(\"after\")\nend\n");
  std::string output = call("lua_loop");
  isScriptFailureKept = false;
  EXPECT_EQ(output.find("after"), std::string::npos);
  ASSERT_TRUE(hasScriptFailed());
  EXPECT_EQ(keptScriptFailure().text,
            "world.lua:5: setGlobalVar: global variables limit: at most 2 names and 2097152 bytes "
            "of names and values (4 bytes a value)");
  EXPECT_EQ(keptScriptFailure().libraryFunction, "setGlobalVar");
  EXPECT_EQ(globalVarTable.vars.size(), 2u);
  forgetScriptFailure();
}

std::vector<std::string> linesOf(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);)
    lines.push_back(line);
  return lines;
}

// A frame of 20,000 print lines: at most the rate's lines in each second it
// took, besides the count; the first lines, and after the flush the last.
TEST_F(ScriptLimitsTest, AFloodOfPrintLinesIsLimitedInRate) {
  load("function lua_loop() for i = 1, 20000 do print(i) end end\n");
  auto start = std::chrono::steady_clock::now();
  testing::internal::CaptureStdout();
  host->callScriptFunction("lua_loop");
  scriptConsole.flush();
  std::vector<std::string> lines = linesOf(testing::internal::GetCapturedStdout());
  std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
  int seconds = static_cast<int>(taken.count()) + 1;
  ASSERT_GE(lines.size(), 102u);
  EXPECT_LE(lines.size(), static_cast<size_t>(102 * seconds));
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(lines[i], "lua print: " + std::to_string(i + 1));
  EXPECT_EQ(lines.back(), "lua print: 20000");
  size_t nbCounts = 0;
  for (const std::string &line : lines)
    nbCounts += line.rfind("Console: ", 0) == 0 ? 1 : 0;
  EXPECT_GE(nbCounts, 1u);
  EXPECT_LE(nbCounts, static_cast<size_t>(seconds));
}

}  // namespace
