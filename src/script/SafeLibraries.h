// The interpreter's own libraries that a game asks for in "game.conf",
// opened in its script's state with only what is safe for a downloaded
// script: base gives tostring, tonumber, pairs, ipairs, next, select, type,
// unpack, error, pcall and rawequal; string all but dump; math all, with a
// random generator of the state's own seeded anew at every run; table all.
// Nothing that opens files, runs programs, loads code or reaches into the
// interpreter (io, os, debug, package, load*, dofile, require,
// collectgarbage, getfenv, setfenv). The limits of ScriptBudget still end
// every callback: pcall cannot catch the time limit's or the memory bound's
// error, the pattern functions count their steps (ScriptPatterns), and
// string.rep refuses a result beyond the memory bound before building it.
#pragma once

#include <string>
#include <vector>

struct lua_State;

// Opens the named libraries ("base", "string", "math", "table") in the
// state, before the engine's own functions are registered (which replace
// base's print and assert).
void openSafeLibraries(lua_State *lua, const std::vector<std::string> &libraries);

// The functions of base that a game gets.
extern const char *const safeBaseFunctions[];
extern const int nbSafeBaseFunctions;
