// The script host: state creation with the library, the script's run, the
// callbacks, the error report, and the unload order.
#include "ScriptHost.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "CustomObject.h"
#include "CustomObjectTypeManager.h"
#include "FatalReport.h"
#include "GlobalVarTable.h"
#include "ScriptLibrary.h"
#include "ScriptArgs.h"
#include "ScriptBudget.h"
#include "ScriptContext.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

const char *scriptFileName = "world.lua";

namespace {

// An error outside any protected call cannot go back to the script.
int onPanic(lua_State *lua) {
  const char *text = lua_tostring(lua, -1);
  std::string message = std::string("lua panic: ") + (text != NULL ? text : "(no error text)");
  FATAL(message.c_str());
}

// Every library function is registered through this one, its entry as the
// closure's upvalue: the time the engine spends in it is not script time.
int callEngineFunction(lua_State *lua) {
  const ScriptFunction *entry =
      static_cast<const ScriptFunction *>(lua_touserdata(lua, lua_upvalueindex(1)));
  ScriptBudget *budget = ScriptBudget::of(lua);
  if (budget == nullptr)
    return entry->function(lua);
  budget->pauseClock();
  int nbResults = entry->function(lua);
  budget->resumeClock();
  return nbResults;
}

// The time limit runs while the script has not returned to the engine.
class CallbackClock {
 public:
  CallbackClock(lua_State *lua, const char *name) : budget(ScriptBudget::of(lua)) {
    if (budget != nullptr)
      budget->enterCallback(name);
  }
  ~CallbackClock() {
    if (budget != nullptr)
      budget->leaveCallback();
  }
  // A callback nested too deep through the engine ends here, naming itself.
  void checkDepth(lua_State *lua, const char *name) {
    if (budget == nullptr || !budget->isNestedTooDeep())
      return;
    lua_pushfstring(lua, "callbacks nested more than %d deep through the engine's functions",
                    ScriptBudget::maxCallbackDepth);
    reportScriptError(lua, name, false);
  }
  CallbackClock(const CallbackClock &) = delete;
  CallbackClock &operator=(const CallbackClock &) = delete;

 private:
  ScriptBudget *budget;
};

// Said after the interpreter's "not enough memory" when the bound refused.
std::string memoryBoundNote(lua_State *lua) {
  ScriptBudget *budget = ScriptBudget::of(lua);
  if (budget == nullptr || !budget->isMemoryBoundReached())
    return "";
  return " (the script's memory is bounded at " +
         std::to_string(budget->limits().memoryBytes >> 20) + " MB)";
}

}  // namespace

const char *scriptErrorText(lua_State *lua) {
  const char *text = lua_tolstring(lua, -1, NULL);
  if (text != NULL)
    return text;
  // Errors raised with a value that has no string form.
  switch (lua_type(lua, -1)) {
    case LUA_TNIL:
      return "(error value nil)";
    case LUA_TBOOLEAN:
      return lua_toboolean(lua, -1) ? "(error value true)" : "(error value false)";
    case LUA_TTABLE:
      return "(error value a table)";
    default:
      return "(error value without text)";
  }
}

void reportScriptError(lua_State *lua, const char *functionName, bool isFile) {
  ASSERT(functionName != NULL);
  std::string message = std::string("lua ('") + (isFile ? "in file " : "calling function ") +
                        functionName + "'): " + scriptErrorText(lua) + memoryBoundNote(lua);
  reportFatal(__DATE__, __FILE__, NULL, __LINE__, __TIME__, message.c_str());
}

void callScriptFunction(lua_State *lua, const char *name) {
  CallbackClock clock(lua, name);
  clock.checkDepth(lua, name);
  lua_getfield(lua, LUA_GLOBALSINDEX, name);
  if (lua_pcall(lua, 0, 1, 0) != 0)
    reportScriptError(lua, name, false);
  lua_pop(lua, 1);
}

ScriptHost::~ScriptHost() {
  if (lua != nullptr)
    lua_close(lua);
}

ScriptHost *ScriptHost::loadScript(const ScriptLibrary &library, SoundManager *soundManager,
                                   Font *font) {
  scriptContext.soundManager = soundManager;
  scriptContext.font = font;
  globalVarTable.clearGlobalVars();
  scriptContext.quitRequested = false;
  printf("Loading script '%s' ... ", scriptFileName);
  fflush(stdout);
  // Owned here until the main chunk has run: a script error that leaves
  // through the fatal report's handler takes the state with it.
  std::unique_ptr<ScriptHost> host(new ScriptHost());
  host->budget.reset(new ScriptBudget(scriptLimits));
  host->lua = host->budget->newState();
  ASSERT(host->lua != NULL);
  lua_atpanic(host->lua, onPanic);
  host->library = &library;
  for (int i = 0; i < library.nbFunctions; ++i) {
    if (host->budget->isTimed()) {
      lua_pushlightuserdata(host->lua, const_cast<ScriptFunction *>(&library.functions[i]));
      lua_pushcclosure(host->lua, callEngineFunction, 1);
    } else {
      lua_pushcclosure(host->lua, library.functions[i].function, 0);
    }
    lua_setfield(host->lua, LUA_GLOBALSINDEX, library.functions[i].name);
  }
  // The main chunk may already call the library, object types included.
  scriptContext.currentState = host->lua;
  int result = 0;
  {
    CallbackClock clock(host->lua, scriptFileName);
    result = luaL_loadfile(host->lua, scriptFileName);
    if (result == 0)
      result = lua_pcall(host->lua, 0, LUA_MULTRET, 0);
  }
  if (result != 0)
    reportScriptError(host->lua, scriptFileName, true);
  printf("done.\n");
  fflush(stdout);
  return host.release();
}

void ScriptHost::unloadScript() {
  callScriptFunction("lua_onUninitGame");
  if (cotm != NULL) {
    scriptContext.currentState = lua;
    cotm->endFrameMarks();
    cotm->unloadIdleTypes();
  }
  globalVarTable.clearGlobalVars();
  // Models the script left loaded die with its state; sprites stay with the
  // sprite manager, which insists at the end that none is left.
  library->releaseScriptResources();
  lua_close(lua);
  lua = nullptr;
  if (scriptContext.currentState != nullptr)
    scriptContext.currentState = nullptr;
  CustomObject::currentObject = nullptr;
}

void ScriptHost::callScriptFunction(const char *name) {
  ::callScriptFunction(lua, name);
}

int ScriptHost::getNbObjectTypes() {
  return ::getNbObjectTypes(lua);
}

int getNbObjectTypes(lua_State *lua) {
  {
    CallbackClock clock(lua, "lua_getNbObjects");
    clock.checkDepth(lua, "lua_getNbObjects");
    lua_getfield(lua, LUA_GLOBALSINDEX, "lua_getNbObjects");
    if (lua_pcall(lua, 0, 1, 0) != 0)
      reportScriptError(lua, "lua_getNbObjects", false);
  }
  ASSERT(lua_isnumber(lua, -1));
  int count = argNearest(lua, -1);
  lua_pop(lua, 1);
  return count;
}

bool ScriptHost::callOptionalFunction(const char *name) {
  lua_getfield(lua, LUA_GLOBALSINDEX, name);
  bool isDefined = lua_isfunction(lua, -1);
  lua_pop(lua, 1);
  if (isDefined)
    ::callScriptFunction(lua, name);
  return isDefined;
}

std::string ScriptHost::getObjectTypeName(int type) {
  optionalFunctionName = "lua_getObjectTypeName_" + std::to_string(type);
  const char *name = optionalFunctionName.c_str();
  lua_getfield(lua, LUA_GLOBALSINDEX, name);
  if (!lua_isfunction(lua, -1)) {
    lua_pop(lua, 1);
    return "";
  }
  {
    CallbackClock clock(lua, name);
    clock.checkDepth(lua, name);
    if (lua_pcall(lua, 0, 1, 0) != 0)
      reportScriptError(lua, name, false);
  }
  // Only a string (or a number, which reads as one) names the type.
  std::string typeName;
  size_t length = 0;
  const char *text = lua_isstring(lua, -1) ? lua_tolstring(lua, -1, &length) : NULL;
  if (text != NULL)
    typeName.assign(text, std::min(length, maxObjectTypeNameLength));
  lua_pop(lua, 1);
  return typeName;
}
