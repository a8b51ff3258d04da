// The script host in a real interpreter state without a world: the load
// line, the bare global environment, the error report forms, and the library
// functions that need no world or picture: each one's argument checks and
// conversions as small scripts.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "DeviceManager.h"
#include "GlobalVarTable.h"
#include "KeyboardManager.h"
#include "LuaFuncs.h"
#include "ScriptContext.h"
#include "ScriptHost.h"
#include "script/ScriptTestFolder.h"
#include "script/ScriptTestHost.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace {

// The fixture is also a ScriptTestHost, so the tests reach the interpreter through its host member
// and use its load, call, folder and literal helpers together with the shared globalVarTable and
// scriptContext objects.
class ScriptHostTest : public testing::Test, public ScriptTestHost {};

TEST_F(ScriptHostTest, LoadPrintsItsLineAndRunsTheMainChunk) {
  // The main chunk's print output appears between "Loading script 'world.lua' ..." and "done.", so
  // the chunk runs while the loading line is still open.
  EXPECT_EQ(load("print(\"main\")\n"), "Loading script 'world.lua' ... lua print: main\ndone.\n");
}

TEST_F(ScriptHostTest, GlobalsAreTheLibraryOnly) {
  load("");
  std::set<std::string> names;
  // Pushing nil starts a lua_next walk over the globals table; each step leaves the key at -2 and
  // the value at -1.
  lua_pushnil(host->lua);
  while (lua_next(host->lua, LUA_GLOBALSINDEX) != 0) {
    EXPECT_EQ(lua_type(host->lua, -1), LUA_TFUNCTION);
    names.insert(lua_tostring(host->lua, -2));
    // Only the value is popped, because lua_next needs the key left on the stack to find the next
    // entry.
    lua_pop(host->lua, 1);
  }
  std::set<std::string> library;
  for (int i = 0; i < nbScriptFunctions; ++i)
    library.insert(scriptFunctions[i].name);
  // Both 62 counts together prove that no name appears twice in scriptFunctions.
  EXPECT_EQ(nbScriptFunctions, 62);
  EXPECT_EQ(library.size(), 62u);
  // The set comparison fails both on an extra global and on a library function that was not
  // registered.
  EXPECT_EQ(names, library);
}

// Nothing that opens files, runs programs or loads code: no such global,
// nothing in the registry, no metatable on any kind of value (the string
// functions would hang there), and each global is the library's own.
TEST_F(ScriptHostTest, NoLibraryThatReachesFilesProgramsOrCodeIsRegistered) {
  // The empty script is enough here, since the check is about the environment the host builds
  // before any script code runs.
  load("");
  lua_State *lua = host->lua;
  for (const char *name :
       {"io", "os", "file", "package", "loadlib", "dofile", "loadfile", "loadstring", "load",
        "require", "module", "debug", "string", "table", "math", "coroutine", "getfenv",
        "setfenv", "getmetatable", "setmetatable", "rawget", "rawset", "pcall", "_G"}) {
    SCOPED_TRACE(name);
    // A global named here fails the test unless it reads as nil.
    lua_getfield(lua, LUA_GLOBALSINDEX, name);
    EXPECT_TRUE(lua_isnil(lua, -1));
    lua_pop(lua, 1);
  }
  lua_pushnil(lua);
  // lua_next returning 0 on the first call means the registry table has no entries at all; on that
  // return it pops the nil key, so the stack stays balanced.
  EXPECT_EQ(lua_next(lua, LUA_REGISTRYINDEX), 0) << "the registry holds something";
  // Six values of six kinds are pushed (string, number, boolean, nil, light userdata and
  // function), so indexes -1 to -6 cover each kind once.
  lua_pushstring(lua, "s");
  lua_pushnumber(lua, 1);
  lua_pushboolean(lua, 1);
  lua_pushnil(lua);
  lua_pushlightuserdata(lua, lua);
  lua_getfield(lua, LUA_GLOBALSINDEX, "print");
  for (int i = 1; i <= 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lua_getmetatable(lua, -i), 0);
  }
  // The six values are popped before the globals table itself is checked for a metatable.
  lua_pop(lua, 6);
  EXPECT_EQ(lua_getmetatable(lua, LUA_GLOBALSINDEX), 0);
  lua_pushnil(lua);
  while (lua_next(lua, LUA_GLOBALSINDEX) != 0) {
    // A Lua function here would mean the environment holds something other than the host's C
    // library.
    EXPECT_TRUE(lua_iscfunction(lua, -1)) << lua_tostring(lua, -2);
    lua_pop(lua, 1);
  }
}

TEST_F(ScriptHostTest, PrintForms) {
  // The prints sit inside lua_loop, so call captures only their output and not the loading line.
  load(
      "function lua_loop()\n"
      "  print(\"12\") print(2.5) print(3.5) print(-2.5) print(254.6) print(\"abc\")\n"
      "  print(\" 7 \") print(nil) print(true) print(false) print(lua_loop)\n"
      "end\n");
  // Numbers round to the nearest integer with halves going to the even one (2.5 gives 2, 3.5 gives
  // 4, -2.5 gives -2), strings that read as numbers print as integers (" 7 " gives 7), and a
  // function prints only its type name.
  EXPECT_EQ(call("lua_loop"),
            "lua print: 12\nlua print: 2\nlua print: 4\nlua print: -2\nlua print: 255\n"
            "lua print: abc\nlua print: 7\nlua print: nil\nlua print: true\nlua print: false\n"
            "lua print: function\n");
}

TEST_F(ScriptHostTest, GlobalVariablesConvertByTruncation) {
  load(
      "function lua_loop()\n"
      "  setGlobalVar(\"x\", -3.7)\n"
      "  print(addToGlobalVar(\"n\", 2.9))\n"
      "  print(getGlobalVar(\"never\"))\n"
      "  setGlobalVar(\"max\", 2147483647)\n"
      "  print(addToGlobalVar(\"max\", 1))\n"
      "  setGlobalVar(\"big\", 2^40)\n"
      "  setGlobalVar(12, \"5\")\n"
      "end\n");
  // The three prints trace the conversions: 2.9 added to an absent "n" starts from 0 and gives 2;
  // an absent name reads as 0; 2147483647 plus 1 wraps to -2147483648.
  EXPECT_EQ(call("lua_loop"), "lua print: 2\nlua print: 0\nlua print: -2147483648\n");
  // -3.7 truncates toward zero to -3, 2^40 clamps to INT32_MAX, a number used as a name is stored
  // under its text "12", and a numeric string value becomes 5. Reading "never" added no entry.
  EXPECT_EQ(globalVarTable.vars,
            (std::map<std::string, int32_t>{
                {"12", 5}, {"big", INT32_MAX}, {"max", INT32_MIN}, {"n", 2}, {"x", -3}}));
}

TEST_F(ScriptHostTest, LoadEmptiesVariablesAndQuitRequest) {
  // A variable and a quit request left over from an earlier script must not survive the next load.
  globalVarTable.setGlobalVar("old", 1);
  scriptContext.quitRequested = true;
  load("print(getGlobalVar(\"old\"))\n");
  // The table is empty even though the main chunk read "old", because reading an absent name does
  // not create it.
  EXPECT_TRUE(globalVarTable.vars.empty());
  EXPECT_FALSE(scriptContext.quitRequested);
}

TEST_F(ScriptHostTest, RequestsAndSwitchesGoToTheContext) {
  load(
      "function lua_loop()\n"
      "  quitGame() loadGame(\"a.sav\") saveGame(\"b.sav\")\n"
      "  setFogColor(254.6, 10, 2.5)\n"
      "end\n"
      "function water(v) setWaterEnable(v) end\n");
  // Requests are only recorded in scriptContext; nothing quits, loads or saves during the call.
  call("lua_loop");
  EXPECT_TRUE(scriptContext.quitRequested);
  EXPECT_EQ(scriptContext.loadGameFileName, "a.sav");
  EXPECT_EQ(scriptContext.saveGameFileName, "b.sav");
  // Fog components round like print does (254.6 gives 255, 2.5 gives 2), and alpha is always set
  // to 255.
  EXPECT_EQ(scriptContext.fogColor, (Colour{255, 10, 2, 255}));

  struct {
    const char *value;
    bool isWaterEnabled;
  } waterCases[] = {{"1", true},  {"true", false}, {"0.4", false}, {"0.6", true},
                    {"-1", true}, {"nil", false},  {"\"2\"", true}};
  for (const auto &c : waterCases) {
    SCOPED_TRACE(c.value);
    // Each case starts from the opposite value, so passing proves that setWaterEnable wrote the
    // flag.
    scriptContext.isWaterEnabled = !c.isWaterEnabled;
    // ASSERT_EQ stops the case as soon as the chunk fails, instead of comparing a flag that was
    // never written.
    ASSERT_EQ(luaL_dostring(host->lua, (std::string("water(") + c.value + ")").c_str()), 0);
    EXPECT_EQ(scriptContext.isWaterEnabled, c.isWaterEnabled);
  }
}

TEST_F(ScriptHostTest, KeysPeriodAndObjectTypeCount) {
  KeyboardManager keyboard;
  // getKey reads the global keyboardManager, so a local instance is installed for this test and
  // cleared at the end.
  keyboardManager = &keyboard;
  keyboard.isKeyDown[static_cast<int>('a')] = 1;
  keyboard.isKeyDown[keyCodeUp] = 1;
  // The duration does not fit in 32 bits; getPeriodDuration printing 5 shows that only the low 32
  // bits reach the script.
  periodDuration = 0x100000005LL;
  load(
      "function lua_loop()\n"
      "  print(getKey(\"a\")) print(getKey(\"A\")) print(getKey(\"\\30\")) "
      "print(getKey(\"\\31\"))\n"
      "  print(getPeriodDuration())\n"
      "end\n"
      "n = 2.5\n"
      "function lua_getNbObjects() return n end\n");
  // getKey indexes by the string's single byte, so case matters: "A" reads an entry that was never
  // set. The byte 30 reads the entry set through keyCodeUp, while 31 reads one that was not set.
  EXPECT_EQ(call("lua_loop"),
            "lua print: 1\nlua print: 0\nlua print: 1\nlua print: 0\nlua print: 5\n");
  struct {
    const char *value;
    int count;
  } countCases[] = {{"2.5", 2}, {"3.5", 4}, {"\"7\"", 7}, {"-0.5", 0}, {"2^40", INT32_MAX}};
  for (const auto &c : countCases) {
    SCOPED_TRACE(c.value);
    ASSERT_EQ(luaL_dostring(host->lua, (std::string("n = ") + c.value).c_str()), 0);
    // getNbObjectTypes calls lua_getNbObjects again each time, so reassigning n in the chunk
    // changes the next result.
    EXPECT_EQ(host->getNbObjectTypes(), c.count);
  }
  // Both globals are shared with other tests, so they are reset to their empty values here.
  keyboardManager = nullptr;
  periodDuration = 0;
}

// One call in lua_loop that must end the program with this report text,
// after the line naming the script's line of the call and the function.
struct FailureCase {
  // The call is placed inside lua_loop on the script's first line.
  std::string call;
  std::string report;
  // The line holds either a full line starting with "world.lua:" or only the text after it, and
  // the test adds "world.lua:1: " to the latter.
  std::string line = "";
};

std::string conditionReport(const std::string &condition) {
  // The expected report names the failed check text in the form the abort report prints it.
  return "Condition: " + condition + "\n";
}

// Every function with one argument too many (or too few where it takes
// "at least"), the check text of each; getPeriodDuration checks nothing.
std::vector<FailureCase> argumentCountCases() {
  // The argc column is the count the message reports as expected; the condition column is the
  // check text the report shows.
  struct {
    const char *name;
    int argc;
    const char *condition;
  } table[] = {
      {"load3DModel", 1, "argc == 1"},
      {"load3DModelAnimated", 1, "argc >= 2"},
      {"draw3DModel", 1, "argc == 1"},
      {"unload3DModel", 1, "argc == 1"},
      {"load2DSprite", 1, "argc == 1"},
      {"draw2DSprite", 3, "argc == 3"},
      {"unload2DSprite", 1, "argc == 1"},
      {"drawText", 3, "argc == 3"},
      {"drawTextCenter", 1, "argc == 1"},
      {"print", 1, "argc == 1"},
      {"assert", 1, "argc == 1"},
      {"isEditorMode", 0, "argc == 0"},
      {"getKey", 1, "argc == 1"},
      {"getMouseInfos", 0, "argc == 0"},
      {"getDistanceToPlayer", 0, "argc == 0"},
      {"move3DPosition", 3, "argc == 3"},
      {"setGlobalVar", 2, "argc == 2"},
      {"getGlobalVar", 1, "argc == 1"},
      {"addToGlobalVar", 2, "argc == 2"},
      {"getTime", 0, "argc == 0"},
      {"getWindowSize", 0, "argc == 0"},
      {"quitGame", 0, "argc == 0"},
      {"loadGame", 1, "argc == 1"},
      {"saveGame", 1, "argc == 1"},
      {"setPlayerPosition", 3, "argc == 3"},
      {"getPlayerPosition", 0, "lua_gettop(lua) == 0"},
      {"setPlayerSpeed", 3, "argc == 3"},
      {"getPlayerSpeed", 0, "lua_gettop(lua) == 0"},
      {"setCameraAngleAndDistance", 3, "argc == 3"},
      {"getCameraAngleAndDistance", 0, "lua_gettop(lua) == 0"},
      {"setCurrentPosition", 3, "argc == 3"},
      {"rotatePosition", 3, "argc == 3"},
      {"getCurrentObjectPosition", 0, "lua_gettop(lua) == 0"},
      {"setCurrentObjectPosition", 3, "argc == 3"},
      {"setModelAnimationSpeed", 2, "argc == 2"},
      {"stopModelAnimation", 1, "argc == 1"},
      {"startModelAnimation", 1, "argc == 1"},
      {"setPlayerMovementWalk", 0, "argc == 0"},
      {"setPlayerMovementCar", 0, "argc == 0"},
      {"setPlayerMovementFly", 0, "argc == 0"},
      {"setPlayerMovementNone", 0, "argc == 0"},
      {"getPlayerMovementType", 0, "lua_gettop(lua) == 0"},
      {"setObjectLocalVariable1", 1, "argc == 1"},
      {"setObjectLocalVariable2", 1, "argc == 1"},
      {"getObjectLocalVariable1", 0, "lua_gettop(lua) == 0"},
      {"getObjectLocalVariable2", 0, "lua_gettop(lua) == 0"},
      {"loadSound", 1, "argc == 1"},
      {"playSound", 1, "argc == 1"},
      {"isPlayingSound", 1, "argc == 1"},
      {"setColor", 4, "argc == 4"},
      {"setFogColor", 3, "argc == 3"},
      {"drawSpriteFullscreen", 1, "argc == 1"},
      {"drawSpriteFullscreenStretched", 1, "argc == 1"},
      {"clearBackground", 0, "argc == 0"},
      {"draw2DWorld", 0, "argc == 0"},
      {"draw3DWorld", 0, "argc == 0"},
      {"setWaterEnable", 1, "argc == 1"},
      {"startCubeCreation", 3, "argc == 3"},
      {"manageCubeCreation", 0, "argc == 0"},
      {"createCube", 7, "argc == 7"},
      {"isCollidingPoint", 3, "argc == 3"},
  };
  std::vector<FailureCase> cases;
  for (const auto &entry : table) {
    // "At least two" fails with one; the others with one more than needed.
    int given = std::string(entry.condition) == "argc >= 2" ? 1 : entry.argc + 1;
    std::string call = std::string(entry.name) + "(";
    for (int i = 0; i < given; ++i)
      call += i == 0 ? "1" : ", 1";
    // Only load3DModelAnimated matches, because its row stores argc 1 together with the "at least"
    // condition.
    bool isAtLeast = given == 1 && entry.argc == 1 && std::string(entry.condition) == "argc >= 2";
    // One argument takes the singular form, so isEditorMode called with one argument expects "1
    // argument, 0 expected".
    std::string counted = std::to_string(given) + (given == 1 ? " argument, " : " arguments, ") +
                          (isAtLeast ? "at least 2" : std::to_string(entry.argc)) + " expected";
    // The line is already complete here, so the test does not add the prefix a second time.
    cases.push_back({call + ")", conditionReport(entry.condition),
                     "world.lua:1: " + std::string(entry.name) + ": " + counted});
  }
  return cases;
}

// Every failed assert gives this same report, whatever value was passed.
const char *const assertReport =
    "Condition: lua_tointeger(lua, 1)\nMessage: An assert condition into lua script was false.\n";

std::vector<FailureCase> checkCases() {
  // These cases give only the text after "world.lua:1: ", and the test adds that prefix.
  const std::string notOne = "the key must be a string of exactly one character";
  const std::string aboveRange = "a colour component is above 255";
  const std::string belowRange = "a colour component is below 0";
  const std::string noObject =
      "no script object has been managed yet (the current object is set for lua_manage_N)";
  const std::string notAModel = "argument 1 is not a model (nil, a number or a string)";
  // An empty string and nil both fail the size check just like a two-character string.
  return {
      {"getKey(\"ab\")", conditionReport("chars.size() == 1"), "getKey: " + notOne},
      {"getKey(\"\")", conditionReport("chars.size() == 1"), "getKey: " + notOne},
      {"getKey(nil)", conditionReport("chars.size() == 1"), "getKey: " + notOne},
      {"setGlobalVar(nil, 1)", conditionReport("lua_isstring(lua, 1)"),
       "setGlobalVar: argument 1, the variable's name, must be a string or a number"},
      {"setGlobalVar(\"a\", \"x\")", conditionReport("lua_isnumber(lua, 2)"),
       "setGlobalVar: argument 2 must be a number"},
      {"getGlobalVar(lua_loop)", conditionReport("lua_isstring(lua, 1)"),
       "getGlobalVar: argument 1, the variable's name, must be a string or a number"},
      {"addToGlobalVar(\"a\", nil)", conditionReport("lua_isnumber(lua, 2)"),
       "addToGlobalVar: argument 2 must be a number"},
      {"setColor(255, 255, 255, 256)",
       conditionReport("r < 256 && g < 256 && b < 256 && a < 256"), "setColor: " + aboveRange},
      {"setColor(255.5, 0, 0, 0)", conditionReport("r < 256 && g < 256 && b < 256 && a < 256"),
       "setColor: " + aboveRange},
      {"setColor(2^32 + 5, 0, 0, 0)",
       conditionReport("r < 256 && g < 256 && b < 256 && a < 256"), "setColor: " + aboveRange},
      {"setColor(0, 0, 0, -1)", conditionReport("r >= 0 && g >= 0 && b >= 0 && a >= 0"),
       "setColor: " + belowRange},
      {"setColor(-1, 300, 0, 0)", conditionReport("r < 256 && g < 256 && b < 256 && a < 256"),
       "setColor: " + aboveRange},
      {"setFogColor(0, 256, 0)", conditionReport("r < 256 && g < 256 && b < 256"),
       "setFogColor: " + aboveRange},
      {"setFogColor(0, 0, -0.6)", conditionReport("r >= 0 && g >= 0 && b >= 0"),
       "setFogColor: " + belowRange},
      {"assert(0.4)", assertReport, "assert: the condition is false (false, nil or 0)"},
      {"assert(false)", assertReport, "assert: the condition is false (false, nil or 0)"},
      {"assert(1 == 2)", assertReport, "assert: the condition is false (false, nil or 0)"},
      {"assert(nil)", assertReport, "assert: the condition is false (false, nil or 0)"},
      {"assert(\"x\")", assertReport, "assert: the condition is false (false, nil or 0)"},
      {"draw3DModel(nil)", conditionReport("modelp != 0"), "draw3DModel: " + notAModel},
      {"unload3DModel(\"x\")", conditionReport("modelp != 0"), "unload3DModel: " + notAModel},
      {"setModelAnimationSpeed(5, 200)", conditionReport("modelp != 0"),
       "setModelAnimationSpeed: " + notAModel},
      {"draw2DSprite(nil, 0, 0)", conditionReport("spritep != 0"),
       "draw2DSprite: argument 1 is not a sprite (nil, a number or a string)"},
      {"drawSpriteFullscreen(1)", conditionReport("spritep != 0"),
       "drawSpriteFullscreen: argument 1 is not a sprite (nil, a number or a string)"},
      {"playSound(nil)", conditionReport("soundp != 0"),
       "playSound: argument 1 is not a sound (nil, a number or a string)"},
      {"isPlayingSound(3)", conditionReport("soundp != 0"),
       "isPlayingSound: argument 1 is not a sound (nil, a number or a string)"},
      {"playSound(lua_loop)", conditionReport("soundp != 0"),
       "playSound: argument 1 is not a sound (nil, a number or a string)"},
      {"getCurrentObjectPosition()", conditionReport("currentObject != NULL"),
       "getCurrentObjectPosition: " + noObject},
      {"setObjectLocalVariable1(1)", conditionReport("currentObject != NULL"),
       "setObjectLocalVariable1: " + noObject},
      {"getObjectLocalVariable2()", conditionReport("currentObject != NULL"),
       "getObjectLocalVariable2: " + noObject},
  };
}

TEST_F(ScriptHostTest, EveryFailedCheckEndsWithItsText) {
  std::vector<FailureCase> cases = argumentCountCases();
  std::vector<FailureCase> checks = checkCases();
  // The count cases and the check cases run through the same loop with the same expected form.
  cases.insert(cases.end(), checks.begin(), checks.end());
  for (const FailureCase &c : cases) {
    SCOPED_TRACE(c.call);
    // rfind with position 0 tests for a prefix, so only lines without the file name get
    // "world.lua:1: " added.
    std::string line = c.line.rfind("world.lua:", 0) == 0 ? c.line : "world.lua:1: " + c.line;
    // The line first, then the report as it always was.
    EXPECT_EXIT(
        {
          load("function lua_loop() " + c.call + " end\n");
          host->callScriptFunction("lua_loop");
        },
        testing::ExitedWithCode(1),
        literal(line + "\nERROR : The program aborted unexpectedly.") + ".*" +
            literal(c.report));
  }
}

// The line names the innermost script line that called the function, also
// from a function of the script called from the callback, and the function
// called through another name.
TEST_F(ScriptHostTest, TheCheckLineNamesTheCallingScriptLine) {
  struct {
    const char *script;
    const char *line;
  } cases[] = {
      {"function hud()\n  setColor(1, 0.9, 0.3)\nend\nfunction lua_loop()\n  hud()\nend\n",
       "world.lua:2: setColor: 3 arguments, 4 expected\n"},
      {"local show = print\nfunction lua_loop()\n\n  show(\"x\", 1)\nend\n",
       "world.lua:4: print: 2 arguments, 1 expected\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    // Each script has to end the process with exit code 1, and its stderr must contain the line
    // text.
    EXPECT_EXIT(
        {
          load(c.script);
          host->callScriptFunction("lua_loop");
        },
        testing::ExitedWithCode(1), literal(c.line));
  }
}

TEST_F(ScriptHostTest, PassingAssertsAndAbsentNumbers) {
  // The passing values mirror the failing ones: 0.6 rounds to 1, -1 is nonzero, a numeric string
  // counts as its number, and true passes.
  load(
      "function lua_loop()\n"
      "  assert(1) assert(-1) assert(0.6) assert(\"2\") assert(true) assert(2 == 2)\n"
      "  print(\"passed\")\n"
      "end\n");
  // Reaching the print proves that none of the six asserts ended the program.
  EXPECT_EQ(call("lua_loop"), "lua print: passed\n");
}

TEST_F(ScriptHostTest, ScriptErrorsNameTheFileOrTheFunction) {
  // Errors during loading name the file; errors in lua_loop name that function, and a missing
  // lua_loop gives no script line.
  std::vector<FailureCase> cases = {
      {"", "Message: lua ('in file world.lua'): cannot open world.lua"},
      {"x = = 1\n",
       "Message: lua ('in file world.lua'): world.lua:1: unexpected symbol near '='\n"},
      {"tostring(1)\n",
       "Message: lua ('in file world.lua'): world.lua:1: attempt to call global 'tostring' (a nil "
       "value)\n"},
      {"local t = nil\nfunction lua_loop() t.x = 1 end\n",
       "Message: lua ('calling function lua_loop'): world.lua:2: attempt to index upvalue 't' (a "
       "nil value)\n"},
      {"print(1)\n", "Message: lua ('calling function lua_loop'): attempt to call a nil value\n"},
      {"function lua_loop() lua_getNbObjects() end\n",
       "Message: lua ('calling function lua_loop'): world.lua:1: attempt to call global "
       "'lua_getNbObjects' (a nil value)\n"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].report);
    // The first case writes no script, so loading fails because the file cannot be opened.
    bool isMissingFile = i == 0;
    EXPECT_EXIT(
        {
          if (!isMissingFile)
            folder.writeScript(cases[i].call);
          host = ScriptHost::loadScript(scriptLibrary, nullptr, nullptr);
          host->callScriptFunction("lua_loop");
        },
        testing::ExitedWithCode(1), literal(cases[i].report));
  }
}

TEST_F(ScriptHostTest, ObjectTypeCountMustBeANumber) {
  // A return value that does not read as a number fails the host's lua_isnumber check on the stack
  // top.
  EXPECT_EXIT(
      {
        load("function lua_getNbObjects() return \"two\" end\n");
        host->getNbObjectTypes();
      },
      testing::ExitedWithCode(1), literal(conditionReport("lua_isnumber(lua, -1)")));
  // Unlike the optional callbacks, a missing lua_getNbObjects is an error that ends the program.
  EXPECT_EXIT(
      {
        load("");
        host->getNbObjectTypes();
      },
      testing::ExitedWithCode(1),
      literal("Message: lua ('calling function lua_getNbObjects'): attempt to call a nil value"));
}

// The callbacks a script may leave out: object type names and the menu
// callbacks. What a name function returns becomes the name only when it is
// a string (or a number, which reads as one), cut to 40 bytes.
TEST_F(ScriptHostTest, OptionalCallbacksAndObjectTypeNames) {
  // Type 1 returns a number that reads as "12", type 2 a table, type 3 calls the absent string
  // library, type 4 is a string and not a function, and type 5 returns 45 bytes.
  load("function lua_getObjectTypeName_0() return \"coin\" end\n"
       "function lua_getObjectTypeName_1() return 12 end\n"
       "function lua_getObjectTypeName_2() return {} end\n"
       "function lua_getObjectTypeName_3() return string.rep(\"x\", 50) end\n"
       "lua_getObjectTypeName_4 = \"not a function\"\n"
       "function lua_getObjectTypeName_5() return \"" + std::string(45, 'n') + "\" end\n"
       "function lua_onMenuShown() print(\"shown\") end\n");
  struct Case {
    int type;
    std::string name;
  };
  // Types 6 and -1 have no function, so they give an empty name just like a wrong return type.
  const Case cases[] = {{0, "coin"}, {1, "12"}, {2, ""}, {4, ""}, {5, std::string(40, 'n')},
                        {6, ""}, {-1, ""}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(host->getObjectTypeName(c.type), c.name);
    // Nothing is left on the interpreter's stack.
    EXPECT_EQ(lua_gettop(host->lua), 0);
  }
  testing::internal::CaptureStdout();
  // true means the function existed and ran; an absent callback returns false and prints nothing.
  EXPECT_TRUE(host->callOptionalFunction("lua_onMenuShown"));
  EXPECT_FALSE(host->callOptionalFunction("lua_onMenuHidden"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "lua print: shown\n");
  // An error inside a name function ends in the report naming it.
  EXPECT_EXIT(host->getObjectTypeName(3), testing::ExitedWithCode(1),
              literal("Message: lua ('calling function lua_getObjectTypeName_3'): world.lua:4: "
                      "attempt to index global 'string' (a nil value)"));
}

TEST_F(ScriptHostTest, ErrorOutsideAProtectedCallEndsInTheReport) {
  // lua_call outside a protected call reaches the host's panic handler, which reports with the
  // "lua panic:" prefix.
  EXPECT_EXIT(
      {
        load("");
        lua_getfield(host->lua, LUA_GLOBALSINDEX, "absent");
        lua_call(host->lua, 0, 0);
      },
      testing::ExitedWithCode(1), literal("Message: lua panic: attempt to call a nil value"));
}

TEST_F(ScriptHostTest, ErrorValuesWithoutTextAreNamed) {
  // An error value that is not text is reported as "(error value ...)" in place of a message.
  EXPECT_EXIT(
      {
        load("");
        lua_pushboolean(host->lua, 1);
        reportScriptError(host->lua, "f", false);
      },
      testing::ExitedWithCode(1),
      literal("Message: lua ('calling function f'): (error value true)"));
  // A NULL function name fails the host's own check before any report text is built.
  EXPECT_EXIT(
      {
        load("");
        reportScriptError(host->lua, NULL, false);
      },
      testing::ExitedWithCode(1), literal(conditionReport("functionName != NULL")));
}

TEST_F(ScriptHostTest, UnloadCallsUninitAndEmptiesTheVariables) {
  // The uninit callback sets a variable, which shows that the table is emptied after the callback
  // runs.
  load("function lua_onUninitGame() print(\"bye\") setGlobalVar(\"v\", 1) end\n");
  testing::internal::CaptureStdout();
  host->unloadScript();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "lua print: bye\n");
  EXPECT_TRUE(globalVarTable.vars.empty());
  // The interpreter state is closed and its pointer cleared once the script is unloaded.
  EXPECT_EQ(host->lua, nullptr);
}

}  // namespace
