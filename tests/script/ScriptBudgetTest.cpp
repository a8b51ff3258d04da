// The script's limits in a real interpreter state, with small limits set
// through scriptLimits and a test library whose functions spend time in the
// "engine": a callback over its script time ends in the report naming it
// (nested callbacks count toward the outermost one), engine time is not
// counted, the memory bound gives the interpreter's memory error, deep
// recursion and huge strings end in the report; a loop of engine calls ends
// at the callback's wall time.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ScriptBudget.h"
#include "ScriptHost.h"
#include "ScriptLibrary.h"
#include "script/ScriptTestFolder.h"
#include "script/ScriptTestHost.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace {

// Sleeps the given milliseconds: engine time.
int sleepMs(lua_State *lua) {
  std::this_thread::sleep_for(std::chrono::milliseconds(lua_tointeger(lua, 1)));
  return 0;
}

int clockMs(lua_State *lua) {
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  lua_pushnumber(lua, static_cast<lua_Number>(
                          std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
  return 1;
}

// An engine function that calls back into the script, as draw3DWorld calls
// the draw callbacks.
int callInner(lua_State *lua) {
  callScriptFunction(lua, "inner");
  return 0;
}

const ScriptFunction testFunctions[] = {
    {"sleepMs", sleepMs}, {"clockMs", clockMs}, {"callInner", callInner}};
const ScriptLibrary testLibrary = {testFunctions, 3, [] {}, [] { return 0; }, nullptr, 0};

// Busy in the interpreter only: n rounds of an empty loop.
const char *const spinFunction = "function spin(n) for i = 1, n do end end\n";

class ScriptBudgetTest : public testing::Test, public ScriptTestHost {
 public:
  ScriptBudgetTest() : ScriptTestHost(testLimits) {}

  void load(const std::string &source) {
    ScriptTestHost::load(std::string(spinFunction) + source, testLibrary);
  }

  // Rounds of spin that take about ms milliseconds of script time here.
  static long spinRoundsFor(int ms) {
    static double roundsPerMs = 0;
    if (roundsPerMs == 0) {
      ScriptTestFolder calibration;
      calibration.writeScript(std::string(spinFunction) +
                              "function lua_loop() spin(3000000) end\n");
      ScriptHost *measured = ScriptHost::loadScript(testLibrary, nullptr, nullptr);
      measured->callScriptFunction("lua_loop");
      int64_t used = ScriptBudget::of(measured->lua)->scriptMicroseconds();
      delete measured;
      roundsPerMs = 3000000.0 / (static_cast<double>(used) / 1000.0);
    }
    return static_cast<long>(roundsPerMs * ms);
  }
};

TEST_F(ScriptBudgetTest, TheGameLimitsAreTenSecondsAnd512MB) {
  ScriptLimits game;
  EXPECT_EQ(game.callbackMicroseconds, 10000000);
  EXPECT_EQ(game.memoryBytes, size_t(512) * 1024 * 1024);
}

TEST_F(ScriptBudgetTest, EngineTimeIsNotCountedAndEachCallbackStartsAfresh) {
  // The limit is wide here so that a callback of about 100 ms stays far below
  // it however busy the machine is; callbacks go on until their script time
  // together is over the limit, which must not end the program.
  scriptLimits.callbackMicroseconds = 2000000;
  long rounds = spinRoundsFor(100);
  load("function lua_loop() for i = 1, 8 do sleepMs(100) end end\n"
       "function lua_onInitGame() spin(" + std::to_string(rounds) + ") end\n");
  auto start = std::chrono::steady_clock::now();
  host->callScriptFunction("lua_loop");
  std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
  EXPECT_GE(taken.count(), 0.8);
  EXPECT_LT(ScriptBudget::of(host->lua)->scriptMicroseconds(), 100000);
  int64_t together = 0;
  int callbacks = 0;
  while (together <= 2500000 && callbacks < 200) {
    host->callScriptFunction("lua_onInitGame");
    int64_t used = ScriptBudget::of(host->lua)->scriptMicroseconds();
    EXPECT_LT(used, 2000000);
    together += used;
    ++callbacks;
  }
  EXPECT_GT(together, 2500000);
  EXPECT_GE(callbacks, 2);
}

struct EndingCase {
  const char *what;
  const char *script;
  const char *call;
  const char *report;
};

std::vector<EndingCase> endingCases() {
  // Ten nested calls of about 100 ms each inside one outer callback.
  static std::string nested = "function inner() spin(" +
                              std::to_string(ScriptBudgetTest::spinRoundsFor(100)) + ") end\n"
                              "function lua_loop() for i = 1, 10 do callInner() end end\n";
  return {
    {"endless loop", "function lua_loop() while true do end end\n", "lua_loop",
     "Message: lua ('calling function lua_loop'): world.lua:2: script time limit: lua_loop ran "
     "script code for more than 0.3 s without returning\n"},
    {"endless loop with engine calls",
     "function lua_loop() while true do sleepMs(0) clockMs() end end\n", "lua_loop",
     "Message: lua ('calling function lua_loop'): world.lua:2: script time limit: lua_loop ran "
     "script code for more than 0.3 s without returning\n"},
    {"endless tail calls", "function lua_manage_3() return lua_manage_3() end\n", "lua_manage_3",
     "script time limit: lua_manage_3 ran script code for more than 0.3 s"},
    {"main chunk", "while true do end\n", nullptr,
     "Message: lua ('in file world.lua'): world.lua:2: script time limit: world.lua ran script "
     "code for more than 0.3 s without returning\n"},
    {"nested callbacks count toward the outer one", nested.c_str(), "lua_loop",
     "Message: lua ('calling function inner'): world.lua:1: script time limit: lua_loop ran "
     "script code for more than 0.3 s without returning\n"},
    {"table growth",
     "function lua_loop() local t = {} local i = 1 while true do t[i] = {i} i = i + 1 end end\n",
     "lua_loop",
     "Message: lua ('calling function lua_loop'): not enough memory (the script's memory is "
     "bounded at 8 MB)\n"},
    {"huge string", "function lua_loop() local s = \"x\" while true do s = s .. s end end\n",
     "lua_loop",
     "Message: lua ('calling function lua_loop'): not enough memory (the script's memory is "
     "bounded at 8 MB)\n"},
    {"deep recursion", "function f(n) return 1 + f(n + 1) end\nfunction lua_loop() f(1) end\n",
     "lua_loop", "Message: lua ('calling function lua_loop'): world.lua:2: stack overflow"},
    {"recursion through the engine", "function inner() callInner() end\n", "inner",
     "Message: lua ('calling function inner'): callbacks nested more than 8 deep through the "
     "engine's functions\n"},
  };
}

TEST_F(ScriptBudgetTest, OverTheLimitsEndsInTheReportNamingTheCallback) {
  for (const EndingCase &c : endingCases()) {
    SCOPED_TRACE(c.what);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EXIT(
        {
          load(c.script);
          if (c.call != nullptr)
            host->callScriptFunction(c.call);
          exit(0);
        },
        testing::ExitedWithCode(1), literal(c.report));
    std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    EXPECT_LT(taken.count(), 5.0);
  }
}

// Engine calls are not script time, so only the wall clock ends these; the
// script time limit is off to show it.
TEST_F(ScriptBudgetTest, ALoopOfEngineCallsEndsAtTheWallTimeNamingTheCallback) {
  struct Case {
    const char *what;
    const char *script;
    const char *report;
  } cases[] = {
      {"engine calls in the frame callback",
       "function lua_loop()\n  while true do\n    sleepMs(20)\n  end\nend\n",
       "Message: lua ('calling function lua_loop'): world.lua:4: callback time limit: lua_loop ran "
       "for more than 0.5 s, script and engine calls together, last in sleepMs\n"},
      {"engine calls in a nested callback count toward the outer one",
       "function inner() sleepMs(20) end\nfunction lua_loop() while true do callInner() end end\n",
       "Message: lua ('calling function inner'): world.lua:2: callback time limit: lua_loop ran "
       "for more than 0.5 s, script and engine calls together, last in sleepMs\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    scriptLimits.callbackMicroseconds = 0;
    scriptLimits.callbackWallMicroseconds = 500000;
    EXPECT_EXIT(
        {
          load(c.script);
          host->callScriptFunction("lua_loop");
          exit(0);
        },
        testing::ExitedWithCode(1), literal(c.report));
  }
}

TEST_F(ScriptBudgetTest, EachCallbackHasItsOwnWallTime) {
  // Three callbacks of 0.4 s: 1.2 s together, none over 1 s.
  scriptLimits.callbackWallMicroseconds = 1000000;
  load("function lua_loop() sleepMs(400) end\n");
  for (int i = 0; i < 3; ++i)
    host->callScriptFunction("lua_loop");
  EXPECT_FALSE(ScriptBudget::of(host->lua)->isOverWallTime());
}

TEST_F(ScriptBudgetTest, MemoryIsGivenBackWhenTheStateCloses) {
  load("function lua_loop() local t = {} for i = 1, 10000 do t[i] = {i} end end\n");
  ScriptBudget *budget = ScriptBudget::of(host->lua);
  size_t before = budget->bytesInUse();
  host->callScriptFunction("lua_loop");
  EXPECT_GT(budget->bytesInUse(), before + 100000);
  lua_gc(host->lua, LUA_GCCOLLECT, 0);
  EXPECT_LT(budget->bytesInUse(), before + 10000);
  EXPECT_FALSE(budget->isMemoryBoundReached());
  // The budget outlives the state it bounds.
  luaL_dostring(host->lua, "function lua_onUninitGame() end");
  host->unloadScript();
  EXPECT_EQ(budget->bytesInUse(), 0u);
}

}  // namespace
