// Opening the interpreter's libraries a game asked for, keeping only their
// safe part, and the few functions replaced so that the script's limits
// still hold: pcall, string.rep, the pattern functions, math.random.
#include "SafeLibraries.h"

#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "ScriptBudget.h"
#include "ScriptFailure.h"
#include "ScriptPatterns.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

const char *const safeBaseFunctions[] = {"tostring", "tonumber", "pairs",   "ipairs",
                                         "next",     "select",   "type",    "unpack",
                                         "error",    "pcall",    "rawequal"};
const int nbSafeBaseFunctions = sizeof safeBaseFunctions / sizeof safeBaseFunctions[0];

namespace {

// Copies made by string.rep between two readings of the script's clock.
const int repeatsPerCheck = 65536;

// Errors a script must not catch: the limits, and in creator mode a check
// of a library function (which ends the game outside creator mode).
bool isUncatchable(lua_State *lua, int status) {
  ScriptBudget *budget = ScriptBudget::of(lua);
  return status == LUA_ERRMEM || (budget != nullptr && budget->isOverTimeLimit()) ||
         hasScriptFailed();
}

int safePcall(lua_State *lua) {
  luaL_checkany(lua, 1);
  int status = lua_pcall(lua, lua_gettop(lua) - 1, LUA_MULTRET, 0);
  if (status != 0 && isUncatchable(lua, status))
    return lua_error(lua);
  lua_pushboolean(lua, status == 0);
  lua_insert(lua, 1);
  return lua_gettop(lua);
}

int boundedRep(lua_State *lua) {
  size_t length;
  const char *s = luaL_checklstring(lua, 1, &length);
  int n = luaL_checkint(lua, 2);
  if (n <= 0 || length == 0) {
    lua_pushliteral(lua, "");
    return 1;
  }
  ScriptBudget *budget = ScriptBudget::of(lua);
  if (budget != nullptr &&
      static_cast<double>(length) * n > static_cast<double>(budget->limits().memoryBytes)) {
    // Asking for more than the bound gives the memory error of any script
    // that grows past it, at once rather than after copying the bound full.
    lua_newuserdata(lua, budget->limits().memoryBytes + 1);
  }
  luaL_Buffer b;
  luaL_buffinit(lua, &b);
  for (int i = 1; i <= n; ++i) {
    luaL_addlstring(&b, s, length);
    if (i % repeatsPerCheck == 0)
      ScriptBudget::checkTimeLimit(lua);
  }
  luaL_pushresult(&b);
  return 1;
}

// The state's own random generator (its state is the closure's userdata),
// so that scripts neither share nor disturb any other sequence.
uint64_t nextRandom(lua_State *lua) {
  uint64_t *state = static_cast<uint64_t *>(lua_touserdata(lua, lua_upvalueindex(1)));
  uint64_t z = (*state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// As the interpreter's: no argument a number in [0, 1), one argument m an
// integer in [1, m], two m and n one in [m, n].
int random(lua_State *lua) {
  lua_Number r = static_cast<lua_Number>(nextRandom(lua) >> 11) * (1.0 / 9007199254740992.0);
  switch (lua_gettop(lua)) {
    case 0:
      lua_pushnumber(lua, r);
      return 1;
    case 1: {
      int upper = luaL_checkint(lua, 1);
      luaL_argcheck(lua, 1 <= upper, 1, "interval is empty");
      lua_pushnumber(lua, std::floor(r * upper) + 1);
      return 1;
    }
    case 2: {
      int lower = luaL_checkint(lua, 1);
      int upper = luaL_checkint(lua, 2);
      luaL_argcheck(lua, lower <= upper, 2, "interval is empty");
      lua_pushnumber(lua, std::floor(r * (static_cast<lua_Number>(upper) - lower + 1)) + lower);
      return 1;
    }
    default:
      return luaL_error(lua, "wrong number of arguments");
  }
}

int randomSeed(lua_State *lua) {
  uint64_t *state = static_cast<uint64_t *>(lua_touserdata(lua, lua_upvalueindex(1)));
  *state = static_cast<uint64_t>(static_cast<int64_t>(luaL_checkint(lua, 1)));
  return 0;
}

// A new seed at every run.
uint64_t runSeed() {
  uint64_t seed = 0;
  if (getrandom(&seed, sizeof seed, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof seed))
    return seed;
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(now.tv_sec) << 20) ^
         static_cast<uint64_t>(getpid());
}

void openLibrary(lua_State *lua, lua_CFunction opener, const char *name) {
  lua_pushcfunction(lua, opener);
  lua_pushstring(lua, name);
  lua_call(lua, 1, 0);
}

// Base opens everything it has into the globals: keep the safe functions
// only (and pcall replaced), nothing else of it.
void openBase(lua_State *lua) {
  openLibrary(lua, luaopen_base, "");
  lua_newtable(lua);
  int kept = lua_gettop(lua);
  for (int i = 0; i < nbSafeBaseFunctions; ++i) {
    lua_getfield(lua, LUA_GLOBALSINDEX, safeBaseFunctions[i]);
    lua_setfield(lua, kept, safeBaseFunctions[i]);
  }
  lua_pushcfunction(lua, safePcall);
  lua_setfield(lua, kept, "pcall");
  // Every global goes, then the kept ones come back.
  lua_newtable(lua);
  int names = lua_gettop(lua);
  int nbNames = 0;
  lua_pushnil(lua);
  while (lua_next(lua, LUA_GLOBALSINDEX) != 0) {
    lua_pop(lua, 1);
    lua_pushvalue(lua, -1);
    lua_rawseti(lua, names, ++nbNames);
  }
  for (int i = 1; i <= nbNames; ++i) {
    lua_rawgeti(lua, names, i);
    lua_pushnil(lua);
    lua_rawset(lua, LUA_GLOBALSINDEX);
  }
  lua_pushnil(lua);
  while (lua_next(lua, kept) != 0) {
    lua_pushvalue(lua, -2);
    lua_insert(lua, -2);
    lua_rawset(lua, LUA_GLOBALSINDEX);
  }
  lua_settop(lua, kept - 1);
}

void openString(lua_State *lua) {
  openLibrary(lua, luaopen_string, LUA_STRLIBNAME);
  lua_getfield(lua, LUA_GLOBALSINDEX, LUA_STRLIBNAME);
  lua_pushnil(lua);
  lua_setfield(lua, -2, "dump");
  lua_pushcfunction(lua, boundedRep);
  lua_setfield(lua, -2, "rep");
  ScriptPatterns::replaceIn(lua);
  lua_pop(lua, 1);
}

void openMath(lua_State *lua) {
  openLibrary(lua, luaopen_math, LUA_MATHLIBNAME);
  lua_getfield(lua, LUA_GLOBALSINDEX, LUA_MATHLIBNAME);
  uint64_t seed = runSeed();
  uint64_t *state = static_cast<uint64_t *>(lua_newuserdata(lua, sizeof(uint64_t)));
  *state = seed;
  lua_pushvalue(lua, -1);
  lua_pushcclosure(lua, random, 1);
  lua_setfield(lua, -3, "random");
  lua_pushcclosure(lua, randomSeed, 1);
  lua_setfield(lua, -2, "randomseed");
  lua_pop(lua, 1);
}

}  // namespace

void openSafeLibraries(lua_State *lua, const std::vector<std::string> &libraries) {
  // Base first: it clears the globals it does not keep.
  for (const std::string &library : libraries)
    if (library == "base")
      openBase(lua);
  for (const std::string &library : libraries) {
    if (library == "string")
      openString(lua);
    else if (library == "math")
      openMath(lua);
    else if (library == "table")
      openLibrary(lua, luaopen_table, LUA_TABLIBNAME);
  }
}
