// Bounds for scripts under fuzzing: the script host's luaL_newstate is
// wrapped at link time (-Wl,--wrap=luaL_newstate) so that every state the
// host makes has a memory budget and an instruction budget. A script that
// loops for ever or grows without end is the script's own fault, not the
// engine's; over budget it ends in a script error, which the host turns
// into the fatal report like any other.
#include <cstdlib>

extern "C" {
#include <lauxlib.h>
#include <lua.h>

lua_State *__real_luaL_newstate(void);
lua_State *__wrap_luaL_newstate(void);
}

namespace {

const size_t memoryBudget = 64u << 20;
const int instructionsPerCheck = 10000;
const int instructionBudget = 20000000;

struct Budget {
  size_t bytesInUse = 0;
  int nbInstructions = 0;
};

void *allocate(void *ud, void *block, size_t oldSize, size_t newSize) {
  Budget *budget = static_cast<Budget *>(ud);
  if (newSize == 0) {
    budget->bytesInUse -= oldSize;
    if (budget->bytesInUse == 0) {
      free(block);
      delete budget;
      return nullptr;
    }
    free(block);
    return nullptr;
  }
  if (newSize > oldSize && budget->bytesInUse + (newSize - oldSize) > memoryBudget)
    return nullptr;
  void *grown = realloc(block, newSize);
  if (grown != nullptr)
    budget->bytesInUse = budget->bytesInUse - oldSize + newSize;
  return grown;
}

void countInstructions(lua_State *lua, lua_Debug *) {
  Budget *budget = nullptr;
  lua_getallocf(lua, reinterpret_cast<void **>(&budget));
  budget->nbInstructions += instructionsPerCheck;
  if (budget->nbInstructions > instructionBudget)
    luaL_error(lua, "the script ran over its instruction budget");
}

}  // namespace

extern "C" lua_State *__wrap_luaL_newstate(void) {
  lua_State *lua = lua_newstate(allocate, new Budget());
  if (lua != nullptr)
    lua_sethook(lua, countInstructions, LUA_MASKCOUNT, instructionsPerCheck);
  return lua;
}
