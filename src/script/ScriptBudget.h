// What a world's script may spend: script time per callback and the memory
// of its interpreter state. The state's allocator refuses to grow past the
// memory bound (the script then gets the interpreter's memory error); a
// count hook ends a callback that has run script code for longer than the
// time limit. Time spent inside the engine's functions does not count.
#pragma once

#include <cstddef>
#include <cstdint>

struct lua_State;
struct lua_Debug;

struct ScriptLimits {
  // Script time of one callback from the engine, nested callbacks included;
  // 0 for none, without any clock reading (for measuring what the limit costs).
  int64_t callbackMicroseconds = 10000000;
  // Everything the interpreter state holds.
  size_t memoryBytes = size_t(512) << 20;
  // Wall-clock time of one callback, engine calls included (a loop of
  // draw3DWorld spends all its time in the engine); 0 for none, without a
  // clock reading of its own.
  int64_t callbackWallMicroseconds = 30000000;
  // The global variables: how many names, and the bytes of the names and
  // values together (4 a value).
  size_t maxGlobalVars = 65536;
  size_t globalVarBytes = size_t(2) << 20;
  // One save-game file, and how much the save-games may add to the game
  // folder in one run of the program.
  size_t saveGameBytes = size_t(1) << 20;
  size_t savedBytesPerRun = size_t(64) << 20;
  // The script's console lines a second (print, the lines of each call).
  int consoleLinesPerSecond = 100;
};

// The limits of the states made from now on: the game's by default; tests
// and the fuzz targets lower them before a load.
extern ScriptLimits scriptLimits;

class ScriptBudget {
 public:
  explicit ScriptBudget(const ScriptLimits &limits);
  ScriptBudget(const ScriptBudget &) = delete;
  ScriptBudget &operator=(const ScriptBudget &) = delete;

  // A bare state whose allocations and script time this budget bounds; it
  // must be closed before the budget goes.
  lua_State *newState();
  // The budget of a state made by newState, null for any other state.
  static ScriptBudget *of(lua_State *lua);

  // Around every call the engine makes into the script, nested ones (a
  // draw callback inside draw3DWorld) included: the time limit runs from
  // the outermost one's start.
  void enterCallback(const char *name);
  void leaveCallback();
  // Around every engine function the script calls: its time is not counted.
  void pauseClock();
  void resumeClock();

  // After every engine function: once the outermost callback has run longer
  // than the wall-clock limit, script and engine time together, the script
  // gets the limit's error naming the callback and that function.
  void checkWallTime(lua_State *lua, const char *function);
  bool isOverWallTime() const;

  // Script time of the running outermost callback so far, in microseconds.
  int64_t scriptMicroseconds() const;
  size_t bytesInUse() const { return nbBytesInUse; }
  // Whether the allocator refused to grow past the bound (the last memory
  // error came from the bound rather than from the machine).
  bool isMemoryBoundReached() const { return isMemoryRefused; }
  const ScriptLimits &limits() const { return budgetLimits; }
  bool isTimed() const { return budgetLimits.callbackMicroseconds > 0; }

  // Whether the running callback has run script code for longer than the
  // time limit: the time limit's error was raised, and is raised again at
  // every check until the callback returns.
  bool isOverTimeLimit() const;
  // For long work of the script inside the interpreter's library functions
  // (matching a pattern): the time counts as script time, and once over the
  // limit the same error as the instruction count's ends it, naming the
  // script line that called the function. Nothing for other states.
  static void checkTimeLimit(lua_State *lua);

  // Whether the running callback is nested deeper than maxCallbackDepth.
  bool isNestedTooDeep() const { return callbackDepth > maxCallbackDepth; }

  // Every this many interpreter instructions the clock is read.
  static const int instructionsPerCheck = 10000;
  // Callbacks inside engine functions inside callbacks: the game nests two
  // (a draw callback inside draw3DWorld inside lua_loop); a script that
  // recurses through the engine would redraw the world at every level.
  static const int maxCallbackDepth = 8;

 private:
  static void *allocate(void *ud, void *block, size_t oldSize, size_t newSize);
  static void onInstructions(lua_State *lua, lua_Debug *debug);
  void countTime();
  bool isOverWallTimeAt(int64_t now) const;
  // Raises the error in the script: does not return.
  void raiseTimeLimitError(lua_State *lua, const char *file, int line);

  ScriptLimits budgetLimits;
  size_t nbBytesInUse = 0;
  bool isMemoryRefused = false;
  int callbackDepth = 0;
  const char *outerCallback = "";
  int64_t usedNanoseconds = 0;
  int64_t resumedAt = 0;
  int64_t callbackStartedAt = 0;
};
