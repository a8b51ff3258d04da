// The libraries a game asks for in "game.conf": exactly the safe names in
// the script's globals, the engine's print and assert kept, the limits of
// time and memory still ending a callback whatever the library function
// (pcall, string.rep, long or deep patterns), a random sequence of each
// run's own; and the bounded pattern functions giving the interpreter's own
// results, case by case and on random patterns.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <set>
#include <string>

#include "LuaFuncs.h"
#include "SafeLibraries.h"
#include "ScriptBudget.h"
#include "ScriptHost.h"
#include "ScriptPatterns.h"
#include "script/ScriptTestFolder.h"
#include "script/ScriptTestHost.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace {

// Every library the reader accepts, on one line.
const char *const allLibraries = "libraries = base, string, math, table\n";

class SafeLibrariesTest : public testing::Test, public ScriptTestHost {
 protected:
  // testLimits sets the bounds under which every script in these tests runs. load writes game.conf
  // before the script, so the host reads it while loading.
  SafeLibrariesTest() : ScriptTestHost(testLimits) {}

  std::string load(const std::string &conf, const std::string &source) {
    folder.writeFile("game.conf", conf);
    return ScriptTestHost::load(source);
  }

  // Walks the script's globals with lua_next. A nil key starts the walk, each step leaves the key
  // at -2 and the value at -1, and popping only the value leaves the key for the next step.
  std::set<std::string> globalNames() {
    std::set<std::string> names;
    lua_pushnil(host->lua);
    while (lua_next(host->lua, LUA_GLOBALSINDEX) != 0) {
      names.insert(lua_tostring(host->lua, -2));
      lua_pop(host->lua, 1);
    }
    return names;
  }
};

// The engine's own script functions, which are globals whatever game.conf says.
std::set<std::string> libraryNames() {
  std::set<std::string> names;
  for (int i = 0; i < nbScriptFunctions; ++i)
    names.insert(scriptFunctions[i].name);
  return names;
}

TEST_F(SafeLibrariesTest, TheGlobalsAreTheLibraryAndWhatTheFileAsksFor) {
  // The globals must be the engine's functions plus exactly the added names. "base" adds only the
  // listed functions, so print and assert, absent from that list, must come from the engine's
  // table; a '#' line adds nothing.
  struct {
    const char *conf;
    std::set<std::string> added;
  } cases[] = {
      {"", {}},
      {"# libraries = base\n", {}},
      {"libraries = string\n", {"string"}},
      {"libraries = math, table\n", {"math", "table"}},
      {allLibraries,
       {"string", "math", "table", "tostring", "tonumber", "pairs", "ipairs", "next", "select",
        "type", "unpack", "error", "pcall", "rawequal"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.conf);
    std::string printed = load(c.conf, "");
    std::set<std::string> expected = libraryNames();
    expected.insert(c.added.begin(), c.added.end());
    EXPECT_EQ(globalNames(), expected);
    // rfind at position 0 is a prefix test. Only a conf that starts with "libraries" has the line,
    // and only then must the load output start with the report of the libraries taken.
    bool isLineGiven = std::string(c.conf).rfind("libraries", 0) == 0;
    EXPECT_EQ(printed.find("Script libraries from game.conf: ") == 0, isLineGiven) << printed;
    // Each case gets a fresh host, so no library from one case is left in the next.
    delete host;
    host = nullptr;
  }
}

TEST_F(SafeLibrariesTest, NothingThatReachesFilesProgramsCodeOrTheInterpreter) {
  // string.dump is gone and no 'dump' key is left in the string, math or table tables. String
  // methods such as rep still work through the string metatable.
  load(allLibraries,
       "function lua_loop()\n"
       "  print(type(string.dump)) print(type(math.random)) print(type(table.sort))\n"
       "  print((\"ab\"):rep(2)) print(string.format(\"%03d!\", 7))\n"
       "  local dumps = 0\n"
       "  for _, t in ipairs({string, math, table}) do\n"
       "    for name in pairs(t) do if name == 'dump' then dumps = dumps + 1 end end\n"
       "  end\n"
       "  print(dumps)\n"
       "end\n");
  EXPECT_EQ(call("lua_loop"),
            "lua print: nil\nlua print: function\nlua print: function\nlua print: abab\n"
            "lua print: 007!\nlua print: 0\n");
  // None of these globals may exist even with every library asked for: no files, processes, code
  // loading, metatables, raw access or environments.
  for (const char *name :
       {"io",       "os",        "debug",        "package",      "load",           "loadstring",
        "loadfile", "dofile",    "require",      "module",       "collectgarbage", "gcinfo",
        "getfenv",  "setfenv",   "getmetatable", "setmetatable", "rawget",         "rawset",
        "xpcall",   "coroutine", "newproxy",     "_G",           "_VERSION"}) {
    SCOPED_TRACE(name);
    lua_getfield(host->lua, LUA_GLOBALSINDEX, name);
    EXPECT_TRUE(lua_isnil(host->lua, -1));
    lua_pop(host->lua, 1);
  }
}

TEST_F(SafeLibrariesTest, PrintAndAssertStayTheEnginesAndTheBaseFunctionsWork) {
  // print(2.5) prints 2, which the interpreter's own print would not, so this shows the engine's
  // print is kept. error with level 0 adds no position to 'oops'.
  load(allLibraries,
       "function lua_loop()\n"
       "  print(true) print(2.5) assert(1 == 1)\n"
       "  local t = {}\n"
       "  for i, v in ipairs({'a', 'b'}) do t[#t + 1] = i .. v end\n"
       "  print(table.concat(t, ' ')) print(tostring(12) .. '!') print(tonumber('0x10'))\n"
       "  print(select('#', 1, 2, 3)) print(type(nil)) print(rawequal(t, t) and 1 or 0)\n"
       "  local ok, message = pcall(error, 'oops', 0) print(message)\n"
       "  print(pcall(error) and 1 or 0) print(next({}) == nil and 1 or 0)\n"
       "  print((unpack({7, 8}))) print(math.floor(2.7)) print(string.upper('up'))\n"
       "end\n");
  EXPECT_EQ(call("lua_loop"),
            "lua print: true\nlua print: 2\nlua print: 1a 2b\nlua print: 12!\nlua print: 16\n"
            "lua print: 3\nlua print: nil\nlua print: 1\nlua print: oops\nlua print: 0\n"
            "lua print: 1\nlua print: 7\nlua print: 2\nlua print: UP\n");
}

TEST_F(SafeLibrariesTest, RandomIsSeededPerRunAndBySeed) {
  // Two loads must start from different random sequences, and randomseed(7) must repeat one. The
  // three call forms must stay in range, and math.random(0) and a three-argument call must fail.
  const char *script =
      "function lua_loop()\n"
      "  print(math.random(1000000000)) print(math.random(1000000000))\n"
      "  math.randomseed(7) local a = math.random() math.randomseed(7)\n"
      "  print(a == math.random() and 1 or 0)\n"
      "  for i = 1, 1000 do\n"
      "    local r, d, e = math.random(), math.random(3), math.random(-2, 2)\n"
      "    if r < 0 or r >= 1 or d < 1 or d > 3 or e < -2 or e > 2 or d % 1 ~= 0 then\n"
      "      print('out of range') end\n"
      "  end\n"
      "  print(pcall(math.random, 0) and 1 or 0) print(pcall(math.random, 1, 2, 3) and 1 or 0)\n"
      "end\n";
  load(allLibraries, script);
  std::string first = call("lua_loop");
  delete host;
  host = nullptr;
  load(allLibraries, script);
  std::string second = call("lua_loop");
  // The text before the first "lua print: 1" line holds the two unseeded numbers, which must
  // differ between the two runs.
  EXPECT_NE(first.substr(0, first.find("lua print: 1\n")),
            second.substr(0, second.find("lua print: 1\n")));
  // Expects 1 for the repeated seeded value, then 0 and 0 for the two failed pcalls.
  EXPECT_NE(first.find("lua print: 1\nlua print: 0\nlua print: 0\n"), std::string::npos) << first;
  EXPECT_EQ(first.find("out of range"), std::string::npos);
}

// what names the case, loop is the body of lua_loop, and report is the text the ending program
// must print.
struct LimitCase {
  const char *what;
  const char *loop;
  const char *report;
};

// Each ends the callback through the limits, within a few seconds.
TEST_F(SafeLibrariesTest, TheLimitsStillEndEveryCallback) {
  const LimitCase cases[] = {
      {"pcall does not catch the time limit",
       "while true do pcall(function() while true do end end) end",
       "script time limit: lua_loop ran script code for more than 0.3 s"},
      {"pcall does not catch the memory bound",
       // A string doubled: the bound is reached in some twenty rounds, well
       // within the time limit even on a busy machine.
       "local s = 'x' while true do pcall(function() s = s .. s end) end",
       "not enough memory (the script's memory is bounded at 8 MB)"},
      {"a pattern that backtracks for ever", "string.find(string.rep('a', 5000), '.-.-.-.-.-.-b')",
       "world.lua:1: script time limit: lua_loop ran script code for more than 0.3 s"},
      {"a plain search that compares for ever",
       "string.find(string.rep('a', 2000000), string.rep('a', 20000) .. 'b', 1, true)",
       "world.lua:1: script time limit"},
      {"gsub that backtracks for ever", "string.gsub(string.rep('a', 3000), '(.-)(.-)(.-)b', '')",
       "world.lua:1: script time limit"},
      {"string.rep beyond the bound", "local s = string.rep('x', 2 ^ 30)",
       "not enough memory (the script's memory is bounded at 8 MB)"},
  };
  // Each case runs in a child that must exit with code 1 and print the report; exit(0) after the
  // call makes any callback that returns fail the expectation.
  for (const LimitCase &c : cases) {
    SCOPED_TRACE(c.what);
    // The clock covers the child's load and run, so the 10 s check also catches a limit that ends
    // the callback only late.
    auto start = std::chrono::steady_clock::now();
    EXPECT_EXIT(
        {
          load(allLibraries, std::string("function lua_loop() ") + c.loop + " end\n");
          host->callScriptFunction("lua_loop");
          exit(0);
        },
        testing::ExitedWithCode(1), literal(c.report));
    std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    EXPECT_LT(taken.count(), 10.0);
  }
}

TEST_F(SafeLibrariesTest, DeepPatternsAndEmptyRepeatsEndAtOnce) {
  // A 400-item pattern and 40 open captures fail at once with the interpreter's own messages.
  // string.rep of an empty string or with a negative count returns an empty string at once, and a
  // plain find treats 'a?' as two literal characters.
  load(allLibraries,
       "function lua_loop()\n"
       "  print(select(2, pcall(string.find, string.rep('a', 400), string.rep('a?', 400))))\n"
       "  print(select(2, pcall(string.match, 'x', string.rep('(', 40))))\n"
       "  print(#string.rep('', 2147483647)) print(#string.rep('x', -5))\n"
       "  print((string.find(string.rep('a?', 100), string.rep('a?', 100), 1, true)))\n"
       "end\n");
  EXPECT_EQ(call("lua_loop"),
            "lua print: pattern too complex\nlua print: too many captures\nlua print: 0\n"
            "lua print: 0\nlua print: 1\n");
}

// The interpreter's own string library beside the bounded functions in one
// plain state (no limits), with a way to show any results as one text.
class PatternState {
 public:
  // One state holds the full standard libraries and a global table named bounded, filled by
  // ScriptPatterns::replaceIn, which the tests call as bounded.find, match, gsub and gmatch.
  PatternState() : lua(luaL_newstate()) {
    luaL_openlibs(lua);
    lua_newtable(lua);
    ScriptPatterns::replaceIn(lua);
    lua_setglobal(lua, "bounded");
    // show turns each value into type:value joined by '|', so nil, false, numbers and strings all
    // differ in text. all joins the first two captures of each gmatch step with ';'. tryAll runs
    // find, match from 2, gsub with '<%0>' and all on the globals S and P, each under pcall,
    // joined by '#'.
    luaL_dostring(lua,
                  "function show(...)\n"
                  "  local out = {}\n"
                  "  for i = 1, select('#', ...) do\n"
                  "    local v = select(i, ...) out[#out + 1] = type(v) .. ':' .. tostring(v)\n"
                  "  end\n"
                  "  return table.concat(out, '|')\n"
                  "end\n"
                  "function all(lib, s, p)\n"
                  "  local out = {}\n"
                  "  for a, b in lib.gmatch(s, p) do out[#out + 1] = show(a, b) end\n"
                  "  return table.concat(out, ';')\n"
                  "end\n"
                  "function tryAll(lib)\n"
                  "  return show(pcall(lib.find, S, P)) .. '#' .. show(pcall(lib.match, S, P, 2))\n"
                  "    .. '#' .. show(pcall(lib.gsub, S, P, '<%0>')) .. '#'\n"
                  "    .. show(pcall(all, lib, S, P))\n"
                  "end\n");
  }
  ~PatternState() { lua_close(lua); }
  PatternState(const PatternState &) = delete;
  PatternState &operator=(const PatternState &) = delete;

  // The result of one chunk that uses LIB for the library.
  std::string outcome(const std::string &chunk, const char *library) {
    std::string source = chunk;
    // Every LIB is replaced. The search restarts from the front, which ends because neither
    // library name contains LIB.
    for (size_t at = source.find("LIB"); at != std::string::npos; at = source.find("LIB"))
      source.replace(at, 3, library);
    // One chunk name for both, so that error texts name the same place.
    source = "return show(pcall(function() return " + source + " end))";
    // The chunk runs inside pcall within show, so an error it raises comes back as text such as
    // boolean:false|string:message. "chunk error" means the source did not compile or show itself
    // failed.
    if (luaL_loadbuffer(lua, source.data(), source.size(), "=chunk") != 0 ||
        lua_pcall(lua, 0, 1, 0) != 0)
      return std::string("chunk error: ") + lua_tostring(lua, -1);
    std::string result = lua_tostring(lua, -1);
    // The stack is cleared after the result is copied, so the next call starts from an empty
    // stack.
    lua_settop(lua, 0);
    return result;
  }

  lua_State *lua;
};

TEST(ScriptPatternsTest, ResultsAreTheInterpretersOwn) {
  // The cases cover negative and out-of-range starts, plain search, anchors, frontiers, balanced
  // pairs, back-references, position captures, malformed patterns, each kind of gsub replacement
  // and empty matches in gmatch; errors must match by text too.
  const char *const chunks[] = {
      "LIB.find('hello world', 'o w')",
      "LIB.find('hello world', 'l+')",
      "LIB.find('hello', 'l', -2)",
      "LIB.find('hello', '', 10)",
      "LIB.find('hello', '', 6)",
      "LIB.find('a.b', '.', 1, true)",
      "LIB.find('a+b', '+', 1)",
      "LIB.find('key = value', '^(%w+)%s*=%s*(%w+)$')",
      "LIB.find('  x', '^%s*()')",
      "LIB.match('2024-12-13', '(%d+)-(%d+)-(%d+)')",
      "LIB.match('THE (quick) fox', '%((%a+)%)')",
      "LIB.match('f(a(b)c)d', '%b()')",
      "LIB.match('THE quick', '%f[%a]%a+', 4)",
      "LIB.match('aaa', 'a-b')",
      "LIB.match('aaab', 'a-b')",
      "LIB.match('xyzzy', '(z)%1')",
      "LIB.match('[x]', '[%[]')",
      "LIB.match('a-b', '[a%-]+')",
      "LIB.match('0x1F', '^0[xX](%x+)$')",
      "LIB.match('abc', '[^b]+')",
      "LIB.match('hello', '()ll()')",
      "LIB.match('hello', '.-$')",
      "LIB.match('a$b', 'a$b')",
      "LIB.match('\\0ab', '%z')",
      "LIB.match('x', '[a-')",
      "LIB.match('x', '%')",
      "LIB.match('x', '(x')",
      "LIB.match('x', 'x)')",
      "LIB.match('x', '%1')",
      "LIB.match('x', '%b')",
      "LIB.match('x', '%fx')",
      "LIB.match('x', '[%a')",
      "LIB.gsub('hello world', 'o', '0')",
      "LIB.gsub('hello world', '(%w+)', '<%1>')",
      "LIB.gsub('hello world', '%w+', '%0 %0', 1)",
      "LIB.gsub('abc', '', '-')",
      "LIB.gsub('abc', '^', '>')",
      "LIB.gsub('a b', '%s', '%%')",
      "LIB.gsub('$name is $age', '%$(%w+)', {name = 'Ann', age = 7})",
      "LIB.gsub('a b c', '%a', function(c) if c ~= 'b' then return c:upper() end end)",
      "LIB.gsub('abc', '%w', '%2')",
      "LIB.gsub('abc', '%w', '%')",
      "LIB.gsub('abc', '%w', function() return {} end)",
      "LIB.gsub('abc', 'b', 5)",
      "LIB.gsub('abc', 'b', true)",
      "LIB.gsub('abc', 'b', 'x', 0)",
      "all(LIB, 'one two  three', '%a+')",
      "all(LIB, 'k1=v1, k2=v2', '(%w+)=(%w+)')",
      "all(LIB, 'abc', '')",
      "all(LIB, '^a^a', '^a')",
      "LIB.find()",
      "LIB.gmatch('x')",
  };
  PatternState state;
  for (const char *chunk : chunks) {
    SCOPED_TRACE(chunk);
    std::string own = state.outcome(chunk, "string");
    // Both libraries run under the same chunk name, so an error must match in its position as well
    // as its text; the interpreter's own run must compile.
    EXPECT_EQ(state.outcome(chunk, "bounded"), own);
    EXPECT_EQ(own.find("chunk error"), std::string::npos) << own;
  }
}

// Random short patterns over a small alphabet against random subjects: the
// same results or the same error, find, match, gsub and gmatch alike.
TEST(ScriptPatternsTest, RandomPatternsGiveTheInterpretersResults) {
  // Pattern characters include the magic ones, '1' for back-references, 'f' for frontiers and 'z'
  // for %z. Subject characters include brackets and parentheses so that %b and sets can find
  // matches.
  const std::string patternChars = "ab.%()[]^$*+-?1fz";
  const std::string subjectChars = "ab()[] ";
  // A fixed seed gives the same pairs on every run, so a failure can be reproduced.
  std::mt19937 generator(20261213);
  auto text = [&generator](const std::string &alphabet, int maxLength) {
    std::string out;
    // The length runs from 0 to maxLength inclusive: maxLength 12 gives remainders 0 to 12.
    int length = static_cast<int>(generator() % static_cast<unsigned>(maxLength + 1));
    for (int i = 0; i < length; ++i)
      out += alphabet[generator() % alphabet.size()];
    return out;
  };
  PatternState state;
  auto tryAll = [&state](const char *library) {
    lua_getglobal(state.lua, "tryAll");
    lua_getglobal(state.lua, library);
    // tryAll pcalls each of its calls itself, so an error here comes from tryAll outside those
    // calls.
    if (lua_pcall(state.lua, 1, 1, 0) != 0)
      return std::string("error: ") + lua_tostring(state.lua, -1);
    std::string result = lua_tostring(state.lua, -1);
    lua_settop(state.lua, 0);
    return result;
  };
  int nbDifferent = 0;
  // The loop stops after five differences, so a wrong function reports a few cases rather than
  // thousands.
  for (int i = 0; i < 20000 && nbDifferent < 5; ++i) {
    std::string subject = text(subjectChars, 12);
    std::string pattern = text(patternChars, 8);
    // Subject and pattern are pushed with their lengths into S and P, the globals tryAll reads.
    lua_pushlstring(state.lua, subject.data(), subject.size());
    lua_setglobal(state.lua, "S");
    lua_pushlstring(state.lua, pattern.data(), pattern.size());
    lua_setglobal(state.lua, "P");
    std::string own = tryAll("string");
    std::string bounded = tryAll("bounded");
    if (own != bounded) {
      ++nbDifferent;
      ADD_FAILURE() << "S = '" << subject << "', P = '" << pattern << "': interpreter " << own
                    << ", bounded " << bounded;
    }
  }
}

}  // namespace
