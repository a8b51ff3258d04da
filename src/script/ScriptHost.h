// The game script's interpreter: one bare Lua 5.1 state (no standard library)
// holding the engine's script library, the run of "world.lua", and the calls
// of the script's callbacks. Every script error ends in the fatal report, or
// in creator mode stops the script (ScriptFailure). The state's memory and
// each callback's script time are bounded (ScriptBudget).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "ScriptBudget.h"

struct lua_State;
struct ScriptLibrary;
class SoundManager;
class Font;

// The game script, in the working directory.
extern const char *scriptFileName;

class ScriptHost {
 public:
  ScriptHost(const ScriptHost &) = delete;
  ScriptHost &operator=(const ScriptHost &) = delete;
  ~ScriptHost();

  // A new host whose state holds library and has run the script file's
  // main chunk. In creator mode a failure while loading leaves the host's
  // script failed instead of ending the program, and the callbacks the
  // script must define are checked.
  static ScriptHost *loadScript(const ScriptLibrary &library, SoundManager *soundManager,
                                Font *font);
  // lua_onUninitGame, the object types' unload calls, the variables
  // emptied, the state closed.
  void unloadScript();
  void callScriptFunction(const char *name);
  int getNbObjectTypes();
  // The same call for a callback the script may leave out: false when the
  // script defines no function of that name.
  bool callOptionalFunction(const char *name);
  // lua_getObjectTypeName_N of the script, when it defines one: the name of
  // object type N (at most maxObjectTypeNameLength bytes), "" otherwise.
  std::string getObjectTypeName(int type);
  static constexpr size_t maxObjectTypeNameLength = 40;

  lua_State *lua = nullptr;

 private:
  void registerLibrary();
  // False when the file did not compile or its main chunk failed.
  bool runMainChunk();
  void checkCallbacks();
  bool isGlobalFunction(const char *name);

  const ScriptLibrary *library = nullptr;
  // Outlives the state, whose allocator it is.
  std::unique_ptr<ScriptBudget> budget;
  // The name of the optional callback being called, alive through its call.
  std::string optionalFunctionName;
  ScriptHost() = default;
};

// The protected call of a global function with no arguments and one result,
// discarded, within the state's time limit; an error goes to
// reportScriptError. In creator mode nothing is called once the script failed.
void callScriptFunction(lua_State *lua, const char *name);
// lua_getNbObjects of the script: the number of script object types.
int getNbObjectTypes(lua_State *lua);
// The error on top of the stack as the script's failure (ScriptFailure):
// "in file" functionName when isFile, else "calling function" functionName.
// Returns only in creator mode, with the error still on the stack.
void reportScriptError(lua_State *lua, const char *functionName, bool isFile);
// The script's error text of the value on top of the stack.
const char *scriptErrorText(lua_State *lua);
