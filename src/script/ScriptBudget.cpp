// The script's memory bound and time limit.
#include "ScriptBudget.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>

extern "C" {
#include <lua.h>
}

// Each ScriptBudget copies these limits in its constructor, so later changes here reach only
// budgets made afterwards.
ScriptLimits scriptLimits;

namespace {

int64_t nowNanoseconds() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace

ScriptBudget::ScriptBudget(const ScriptLimits &limits) : budgetLimits(limits) {}

lua_State *ScriptBudget::newState() {
  lua_State *lua = lua_newstate(allocate, this);
  // Only a timed state gets the count hook. With callbackMicroseconds at 0, script code never
  // reads the clock.
  if (lua != nullptr && isTimed())
    lua_sethook(lua, onInstructions, LUA_MASKCOUNT, instructionsPerCheck);
  return lua;
}

ScriptBudget *ScriptBudget::of(lua_State *lua) {
  void *ud = nullptr;
  lua_Alloc allocator = lua_getallocf(lua, &ud);
  // Checking the allocator first ensures the userdata really is a ScriptBudget before it is cast.
  return allocator == allocate ? static_cast<ScriptBudget *>(ud) : nullptr;
}

// Frees always succeed; growth past the bound is refused, which the
// interpreter turns into its memory error.
void *ScriptBudget::allocate(void *ud, void *block, size_t oldSize, size_t newSize) {
  ScriptBudget *budget = static_cast<ScriptBudget *>(ud);
  // The interpreter frees through the allocator by asking for size 0.
  if (newSize == 0) {
    free(block);
    budget->nbBytesInUse -= oldSize;
    return nullptr;
  }
  // Only growth is checked, so shrinks always pass. The growth is compared with the room left
  // rather than adding to the count, which cannot overflow because the count never exceeds the
  // bound. Example: with a 512 MiB bound and 511 MiB in use, growing a block by 2 MiB is refused.
  if (newSize > oldSize &&
      newSize - oldSize > budget->budgetLimits.memoryBytes - budget->nbBytesInUse) {
    budget->isMemoryRefused = true;
    return nullptr;
  }
  void *moved = realloc(block, newSize);
  if (moved == nullptr)
    return newSize < oldSize ? block : nullptr;
  budget->nbBytesInUse = budget->nbBytesInUse - oldSize + newSize;
  return moved;
}

void ScriptBudget::enterCallback(const char *name) {
  // Every entry restarts the script clock, so engine time spent before a nested callback is not
  // counted.
  resumedAt = nowNanoseconds();
  // Only the outermost callback resets the counters and the wall-clock start; nested ones share
  // its budget.
  if (callbackDepth++ == 0) {
    outerCallback = name;
    usedNanoseconds = 0;
    isMemoryRefused = false;
    callbackStartedAt = resumedAt;
  }
}

void ScriptBudget::leaveCallback() {
  --callbackDepth;
  // Back in the engine function that called a nested callback, or in the
  // engine: either way the clock stands until the script runs again.
}

void ScriptBudget::pauseClock() {
  countTime();
}

void ScriptBudget::resumeClock() {
  resumedAt = nowNanoseconds();
}

void ScriptBudget::countTime() {
  int64_t now = nowNanoseconds();
  usedNanoseconds += now - resumedAt;
  // Moving resumedAt to now lets the next count add only the time since this one, with nothing
  // counted twice.
  resumedAt = now;
}

bool ScriptBudget::isOverWallTime() const {
  return isOverWallTimeAt(nowNanoseconds());
}

bool ScriptBudget::isOverWallTimeAt(int64_t now) const {
  int64_t limit = budgetLimits.callbackWallMicroseconds;
  // The limit is in microseconds and is scaled to nanoseconds. Outside any callback the check is
  // never over.
  return limit > 0 && callbackDepth > 0 && now - callbackStartedAt > limit * 1000;
}

void ScriptBudget::checkWallTime(lua_State *lua, const char *function) {
  if (budgetLimits.callbackWallMicroseconds <= 0)
    return;
  // A timed state has just read the clock to resume the script time.
  if (!isOverWallTimeAt(isTimed() ? resumedAt : nowNanoseconds()))
    return;
  // The script line that called the function.
  lua_Debug caller;
  bool isLineFound = false;
  // Level 0 is the running engine function. The walk goes up to the first level with a line
  // number, since engine levels have none.
  for (int level = 1; !isLineFound && lua_getstack(lua, level, &caller); ++level) {
    lua_getinfo(lua, "Sl", &caller);
    isLineFound = caller.currentline > 0;
  }
  char limit[32];
  // Example: 30000000 µs prints as "30".
  snprintf(limit, sizeof limit, "%g", budgetLimits.callbackWallMicroseconds / 1e6);
  lua_pushfstring(lua,
                  "%s:%d: callback time limit: %s ran for more than %s s, script and engine "
                  "calls together, last in %s",
                  isLineFound ? caller.short_src : "?", isLineFound ? caller.currentline : 0,
                  outerCallback, limit, function);
  // lua_error does not return; the error unwinds to the engine's protected call.
  lua_error(lua);
}

int64_t ScriptBudget::scriptMicroseconds() const {
  return usedNanoseconds / 1000;
}

bool ScriptBudget::isOverTimeLimit() const {
  return isTimed() && callbackDepth > 0 &&
         usedNanoseconds > budgetLimits.callbackMicroseconds * 1000;
}

void ScriptBudget::onInstructions(lua_State *lua, lua_Debug *debug) {
  ScriptBudget *budget = of(lua);
  // The hook also fires outside callbacks, for example while the chunk loads, and nothing is
  // counted then.
  if (budget == nullptr || budget->callbackDepth == 0)
    return;
  budget->countTime();
  if (!budget->isOverTimeLimit())
    return;
  // The error names the line the script was running.
  lua_getinfo(lua, "Sl", debug);
  budget->raiseTimeLimitError(lua, debug->short_src, debug->currentline);
}

void ScriptBudget::checkTimeLimit(lua_State *lua) {
  ScriptBudget *budget = of(lua);
  // The untimed test matters here, because a library function may call this in a state that has no
  // hook.
  if (budget == nullptr || budget->callbackDepth == 0 || !budget->isTimed())
    return;
  budget->countTime();
  if (!budget->isOverTimeLimit())
    return;
  // The script line that called the library function.
  lua_Debug caller;
  for (int level = 1; lua_getstack(lua, level, &caller); ++level) {
    lua_getinfo(lua, "Sl", &caller);
    if (caller.currentline > 0) {
      budget->raiseTimeLimitError(lua, caller.short_src, caller.currentline);
      return;
    }
  }
  // No level runs script code, so the error has no file or line.
  budget->raiseTimeLimitError(lua, "?", 0);
}

void ScriptBudget::raiseTimeLimitError(lua_State *lua, const char *file, int line) {
  char limit[32];
  snprintf(limit, sizeof limit, "%g", budgetLimits.callbackMicroseconds / 1e6);
  lua_pushfstring(
      lua, "%s:%d: script time limit: %s ran script code for more than %s s without returning",
      file, line, outerCallback, limit);
  lua_error(lua);
}
