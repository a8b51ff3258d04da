// A failure of the game's script, told one way whatever went wrong: an error
// of the interpreter (the file does not compile, an error raised, the time or
// memory limit passed), a check failing inside a library function, a
// callback the script lacks, a malformed "game.conf". Outside creator mode it
// ends in the fatal report; in creator mode the running script's first
// failure is kept for the creator's panel and the script runs no more until
// it is loaded again.
#pragma once

#include <string>
#include <vector>

struct lua_State;

struct ScriptFailure {
  // What the engine was doing with the script ("calling function", or "in
  // file" while loading) and the callback or file concerned ("lua_loop",
  // "lua_draw_2", "world.lua", "game.conf").
  std::string doing;
  std::string callback;
  // The error's text: the interpreter's message, or for a check inside a
  // library function its one line ("world.lua:57: setColor: 3 arguments, 4
  // expected").
  std::string text;
  // The library function whose check failed, "" for none.
  std::string libraryFunction;
  // Where in the script: the innermost script line of the failure (for a
  // library function, its call); line 0 when none is known.
  std::string scriptFile;
  int scriptLine = 0;
  // The script's call stack at the failure, innermost first.
  std::vector<std::string> stack;
};

// Creator mode: a failure is kept instead of ending the program. Set once
// before the first script loads.
extern bool isScriptFailureKept;

// The one place a failure is reported. Outside creator mode: the fatal
// report whose message is "lua ('" doing " " callback "'): " text. In creator
// mode: kept, unless the running script already failed (the first failure is
// the one to fix), and written to the error stream; it then returns.
void reportScriptFailure(const ScriptFailure &failure);

// Creator mode: whether the running script failed, and how.
bool hasScriptFailed();
const ScriptFailure &keptScriptFailure();
// A script loads afresh: no failure.
void forgetScriptFailure();

// The script's call stack from a level of the state on, innermost first, in
// the interpreter's usual form ("world.lua:57: in function 'drawHud'",
// "[C]: in function 'setColor'"); deep stacks keep their two ends. Allocates
// nothing in the state, so it may run inside an error handler.
std::vector<std::string> scriptStackOf(lua_State *lua, int firstLevel);
// The script's file and line of the innermost script level from firstLevel
// on; false when no level runs script code.
bool scriptLineOf(lua_State *lua, int firstLevel, std::string &file, int &line);
