// Script failures in creator mode: kept instead of ending the program, with
// the callback, the script's line, the library function and the call
// stack; the script stops at once, also from inside a callback of a
// callback, and cannot catch the failure itself; the callbacks a script
// lacks are listed at load; a new load starts without the failure.
#include "ScriptFailure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FatalReport.h"
#include "LuaFuncs.h"
#include "ScriptBudget.h"
#include "ScriptHost.h"
#include "script/ScriptTestFolder.h"
#include "script/ScriptTestHost.h"

extern "C" {
#include <lua.h>
}

namespace {

// The callbacks of a script with one object type, empty.
const char *const emptyCallbacks =
    "function lua_getNbObjects() return 1 end\n"
    "function lua_onInitGame() end function lua_onUninitGame() end\n"
    "function lua_loop() end\n"
    "function lua_load_0() end function lua_manage_0() end\n"
    "function lua_draw_0() end function lua_unload_0() end\n";

class ScriptFailureTest : public testing::Test, public ScriptTestHost {
 protected:
  ScriptFailureTest() : ScriptTestHost(testLimits) {
    // Failures are kept instead of ending the program, as they do outside creator mode in the
    // death test further down.
    isScriptFailureKept = true;
    // Sends the error stream's text into errors, which load and call append to their result.
    isErrorStreamCaught = true;
  }

  // What the load or the call wrote on both streams.
  std::string load(const std::string &source, const ScriptLibrary &library = scriptLibrary) {
    // The result is the output text followed by the caught error text, in that order, not
    // interleaved by time.
    std::string output = ScriptTestHost::load(source, library);
    return output + errors;
  }
  std::string call(const char *name) {
    std::string output = ScriptTestHost::call(name);
    return output + errors;
  }
};

TEST_F(ScriptFailureTest, ACheckInsideALibraryFunctionIsKeptWithItsLineAndStack) {
  load(std::string(emptyCallbacks) +
       "function hud()\n"
       "  setColor(1, 0.9, 0.3)\n"
       "end\n"
       "function lua_loop()\n"
       "  hud()\n"
       "  print(\"after\")\n"
       "end\n");
  std::string printed = call("lua_loop");
  // setColor is given 3 of its 4 arguments. The text shows once by itself and once in the report
  // that adds what was being done and the callback.
  EXPECT_EQ(printed,
            "world.lua:7: setColor: 3 arguments, 4 expected\n"
            "Script failed: lua ('calling function lua_loop'): world.lua:7: setColor: 3 "
            "arguments, 4 expected\n");
  // ASSERT stops the test before keptScriptFailure is read when nothing was kept.
  ASSERT_TRUE(hasScriptFailed());
  const ScriptFailure &failure = keptScriptFailure();
  EXPECT_EQ(failure.doing, "calling function");
  EXPECT_EQ(failure.callback, "lua_loop");
  EXPECT_EQ(failure.text, "world.lua:7: setColor: 3 arguments, 4 expected");
  EXPECT_EQ(failure.libraryFunction, "setColor");
  EXPECT_EQ(failure.scriptFile, "world.lua");
  EXPECT_EQ(failure.scriptLine, 7);
  // The stack runs innermost first: the C function, then hud, then lua_loop, named by its defining
  // line as <world.lua:9>.
  EXPECT_EQ(failure.stack, (std::vector<std::string>{"[C]: in function 'setColor'",
                                                     "world.lua:7: in function 'hud'",
                                                     "world.lua:10: in function <world.lua:9>"}));
  // The script runs no more.
  EXPECT_EQ(call("lua_loop"), "");
  // Although lua_getNbObjects returns 1, the failed script reports no object types.
  EXPECT_EQ(host->getNbObjectTypes(), 0);
}

TEST_F(ScriptFailureTest, ErrorsOfTheInterpreterKeepTheirPlace) {
  // callback is the file name when the failure comes at load; a line of 0 means the failure has no
  // place in the script; a null innermost skips the stack check.
  struct {
    const char *what;
    std::string script;
    const char *call;
    const char *callback;
    std::string text;
    int line;
    const char *innermost;
  } cases[] = {
      {"does not compile", "function lua_loop(\n", nullptr, "world.lua",
       "world.lua:2: <name> or '...' expected near '<eof>'", 2, nullptr},
      {"error in the main chunk", "local x = nil\nx.y = 1\n", nullptr, "world.lua",
       "world.lua:2: attempt to index local 'x' (a nil value)", 2, "world.lua:2: in main chunk"},
      {"error at run time",
       std::string(emptyCallbacks) +
           "function lua_manage_0()\n local n = nil\n return n + 1\nend\n",
       "lua_manage_0", "lua_manage_0",
       "world.lua:8: attempt to perform arithmetic on local 'n' (a nil value)", 8,
       "world.lua:8: in function <world.lua:6>"},
      {"time limit", std::string(emptyCallbacks) + "function lua_loop()\n while true do end\nend\n",
       "lua_loop", "lua_loop",
       "world.lua:7: script time limit: lua_loop ran script code for more than 0.3 s without "
       "returning",
       7, "world.lua:7: in function <world.lua:6>"},
      {"a callback removed by the script",
       std::string(emptyCallbacks) + "function lua_onInitGame() lua_loop = nil end\n", "lua_loop",
       "lua_loop", "attempt to call a nil value", 0, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    isScriptFailureKept = true;
    std::string printed = load(c.script);
    // lua_onInitGame runs first so the removing script takes effect; compile and main chunk
    // failures are already kept by the load, so nothing is called for them.
    if (c.call != nullptr && !hasScriptFailed()) {
      call("lua_onInitGame");
      call(c.call);
    }
    ASSERT_TRUE(hasScriptFailed()) << printed;
    const ScriptFailure &failure = keptScriptFailure();
    EXPECT_EQ(failure.callback, c.callback);
    // Load failures are reported as "in file", and failures in calls as "calling function".
    EXPECT_EQ(failure.doing, c.call == nullptr ? "in file" : "calling function");
    EXPECT_EQ(failure.text, c.text);
    EXPECT_EQ(failure.scriptLine, c.line);
    // No case passes through a library function, so none names one.
    EXPECT_EQ(failure.libraryFunction, "");
    if (c.innermost != nullptr) {
      ASSERT_FALSE(failure.stack.empty());
      EXPECT_EQ(failure.stack.front(), c.innermost);
    }
    // Each case gets its own host, deleted and cleared before the next load.
    delete host;
    host = nullptr;
  }
}

// An engine function that calls back into the script, as draw3DWorld calls
// the draw callbacks.
int callInner(lua_State *lua) {
  callScriptFunction(lua, "inner");
  return 0;
}
int echo(lua_State *lua) {
  // Prints its first argument; the nesting test looks for "echo" to see whether lua_loop went on
  // after the inner failure.
  printf("echo %s\n", lua_tostring(lua, 1));
  return 0;
}
// A failure deep in the engine's work, not a check of the library.
int engineFails(lua_State *) {
  // FATAL from the engine's own work, not from a library argument check, still ends the program,
  // as the death test below expects.
  FATAL("the engine's own work failed");
}
const ScriptFunction nestingFunctions[] = {{"callInner", callInner},
                                           {"echo", echo},
                                           {"setColor", LuaFuncs::setColor},
                                           {"engineFails", engineFails}};
// The count 4 matches the entries of nestingFunctions.
const ScriptLibrary nestingLibrary = {nestingFunctions, 4, [] {}, [] { return 0; }, nullptr, 0};

TEST_F(ScriptFailureTest, AFailureInACallbackOfACallbackStopsTheOuterOneToo) {
  load(std::string(emptyCallbacks) +
           "function inner() setColor(1) end\n"
           "function lua_loop()\n"
           "  callInner()\n"
           "  echo('after the inner failure')\n"
           "end\n",
       nestingLibrary);
  std::string printed = call("lua_loop");
  EXPECT_EQ(printed.find("echo"), std::string::npos) << printed;
  ASSERT_TRUE(hasScriptFailed());
  // The kept failure names the innermost callback, inner, not lua_loop.
  EXPECT_EQ(keptScriptFailure().callback, "inner");
  EXPECT_EQ(keptScriptFailure().text, "world.lua:6: setColor: 1 argument, 4 expected");
}

// Its objects may be half made: the program ends as always, the line first.
TEST_F(ScriptFailureTest, AFailureDeepInTheEngineStillEndsTheProgram) {
  // The fixed parts of the report go through literal and are joined by ".*", so anything the
  // report prints between them is accepted.
  EXPECT_EXIT(
      {
        load(std::string(emptyCallbacks) + "function lua_loop()\n  engineFails()\nend\n",
             nestingLibrary);
        host->callScriptFunction("lua_loop");
      },
      testing::ExitedWithCode(1),
      literal("world.lua:7: engineFails: the engine's own work failed\nERROR : ") + ".*" +
          literal("Message: the engine's own work failed\n"));
}

TEST_F(ScriptFailureTest, TheScriptCannotCatchItsFailure) {
  // The base library is enabled here so the script has pcall.
  folder.writeFile("game.conf", "libraries = base\n");
  load(std::string(emptyCallbacks) +
       "function lua_loop()\n"
       "  local ok = pcall(setColor, 1)\n"
       "  print(\"caught\")\n"
       "end\n");
  std::string printed = call("lua_loop");
  // Neither the print after pcall nor anything else ran, so pcall gave the script no way to go on.
  EXPECT_EQ(printed.find("caught"), std::string::npos) << printed;
  ASSERT_TRUE(hasScriptFailed());
  EXPECT_EQ(keptScriptFailure().libraryFunction, "setColor");
}

TEST_F(ScriptFailureTest, MissingCallbacksAreListedAtLoad) {
  // Three object types are declared. Type 1 lacks lua_unload_1, lua_draw_2 is a number rather than
  // a function, and lua_onUninitGame is absent; the list names the whole-game callbacks first,
  // then each type in index order.
  std::string printed = load(
      "function lua_getNbObjects() return 3 end\n"
      "function lua_onInitGame() end function lua_loop() end\n"
      "function lua_load_0() end function lua_manage_0() end\n"
      "function lua_draw_0() end function lua_unload_0() end\n"
      "function lua_load_1() end function lua_manage_1() end function lua_draw_1() end\n"
      "function lua_load_2() end function lua_manage_2() end\n"
      "lua_draw_2 = 5 function lua_unload_2() end\n");
  ASSERT_TRUE(hasScriptFailed());
  EXPECT_EQ(keptScriptFailure().text,
            "missing callbacks (global functions the engine calls): lua_onUninitGame, "
            "lua_unload_1, lua_draw_2");
  EXPECT_NE(printed.find("Loading script 'world.lua' ... failed.\n"), std::string::npos) << printed;
  // A complete script loads as before.
  delete host;
  host = nullptr;
  printed = load(emptyCallbacks);
  EXPECT_FALSE(hasScriptFailed());
  EXPECT_EQ(printed, "Loading script 'world.lua' ... done.\n");
}

TEST_F(ScriptFailureTest, AnObjectCountThatIsNoNumberIsKept) {
  load(
      "function lua_getNbObjects() return 'two' end\n"
      "function lua_onInitGame() end function lua_onUninitGame() end\n"
      "function lua_loop() end\n");
  ASSERT_TRUE(hasScriptFailed());
  EXPECT_EQ(keptScriptFailure().callback, "lua_getNbObjects");
  // The message names the Lua type of the returned value, here string.
  EXPECT_EQ(keptScriptFailure().text, "it returned string, not the number of script object types");
}

// An object type's name that fails is kept like any callback's failure; its
// error text is no name, and a failed script is asked for no more names.
TEST_F(ScriptFailureTest, AFailingObjectTypeNameIsKeptAndNamesNothing) {
  load(std::string(emptyCallbacks) +
       "function lua_getObjectTypeName_0() return missing + 1 end\n"
       "function lua_getObjectTypeName_1() return \"door\" end\n");
  // Type 1's name is read before type 0 fails; afterwards the same call gives "" because a failed
  // script is asked for no names.
  EXPECT_EQ(host->getObjectTypeName(1), "door");
  EXPECT_EQ(host->getObjectTypeName(0), "");
  ASSERT_TRUE(hasScriptFailed());
  EXPECT_EQ(keptScriptFailure().callback, "lua_getObjectTypeName_0");
  EXPECT_EQ(keptScriptFailure().text,
            "world.lua:6: attempt to perform arithmetic on global 'missing' (a nil value)");
  EXPECT_EQ(host->getObjectTypeName(1), "");
}

TEST_F(ScriptFailureTest, AMalformedSettingsFileIsKeptWithItsLine) {
  folder.writeFile("game.conf", "# settings\nlibraries = base, io\n");
  std::string printed = load(emptyCallbacks);
  ASSERT_TRUE(hasScriptFailed());
  // For settings failures, both the callback and the script file are the settings file's name.
  EXPECT_EQ(keptScriptFailure().callback, "game.conf");
  EXPECT_EQ(keptScriptFailure().scriptFile, "game.conf");
  EXPECT_EQ(keptScriptFailure().scriptLine, 2);
  EXPECT_EQ(keptScriptFailure().text,
            "game.conf:2: unknown library 'io' (the libraries are base, string, math, table)");
}

// Outside creator mode the same settings file ends the program.
TEST(ScriptFailureDeathTest, AMalformedSettingsFileEndsTheGameOutsideCreatorMode) {
  // No fixture sets creator mode here, so the repeated libraries key ends the program with code 1.
  ScriptTestFolder folder;
  folder.writeFile("game.conf", "libraries = base\nlibraries = math\n");
  folder.writeScript("");
  // The report gives the line of the repeat (2) and the line of the first setting (1).
  EXPECT_EXIT(ScriptHost::loadScript(scriptLibrary, nullptr, nullptr), testing::ExitedWithCode(1),
              literal("Message: lua ('in file game.conf'): game.conf:2: 'libraries' given again "
                      "(first on line 1)\n"));
}

TEST_F(ScriptFailureTest, AFailedScriptUnloadsWithoutItsCallbacks) {
  // The later lua_onUninitGame overrides the empty one, and setColor with no arguments makes
  // lua_loop fail.
  load(std::string(emptyCallbacks) +
       "function lua_onUninitGame() print('uninit') end\n"
       "function lua_loop() setColor() end\n");
  call("lua_loop");
  ASSERT_TRUE(hasScriptFailed());
  testing::internal::CaptureStdout();
  host->unloadScript();
  // Nothing printed while unloading shows that the failed script's lua_onUninitGame was not
  // called.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
