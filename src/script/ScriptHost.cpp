// The script host: state creation with the library, the script's run, the
// callbacks, the error report, and the unload order.
#include "ScriptHost.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "CustomObject.h"
#include "CustomObjectTypeManager.h"
#include "FatalReport.h"
#include "GameConf.h"
#include "GlobalVarTable.h"
#include "SafeLibraries.h"
#include "ScriptLibrary.h"
#include "ScriptArgs.h"
#include "ScriptBudget.h"
#include "ScriptConsole.h"
#include "ScriptContext.h"
#include "ScriptFailure.h"
#include "ScriptLibraryCall.h"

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

// Every library function is registered through this one, its entry and its
// library as the closure's upvalues: the time the engine spends in it is not
// script time, and a check failing inside it can name it.
int callEngineFunction(lua_State *lua) {
  const ScriptFunction *entry =
      static_cast<const ScriptFunction *>(lua_touserdata(lua, lua_upvalueindex(1)));
  const ScriptLibrary *library =
      static_cast<const ScriptLibrary *>(lua_touserdata(lua, lua_upvalueindex(2)));
  ScriptLibraryCall outer = runningLibraryCall;
  runningLibraryCall = {lua, entry->name, library};
  ScriptBudget *budget = ScriptBudget::of(lua);
  bool isTimed = budget != nullptr && budget->isTimed();
  if (isTimed)
    budget->pauseClock();
  int nbResults = entry->function(lua);
  if (isTimed)
    budget->resumeClock();
  runningLibraryCall = outer;
  // Creator mode: a callback this function called failed, so the script
  // stops here as well.
  if (hasScriptFailed()) {
    lua_pushstring(lua, keptScriptFailure().text.c_str());
    return lua_error(lua);
  }
  // A loop of engine calls is bounded by the wall clock.
  if (budget != nullptr)
    budget->checkWallTime(lua, entry->name);
  return nbResults;
}

// One call of the engine into the script: the time limit runs while the
// script has not returned to the engine, and the running callback and
// library function are the caller's again afterwards, however the call ends.
class CallbackScope {
 public:
  CallbackScope(lua_State *lua, const char *doing, const char *name)
      : budget(ScriptBudget::of(lua)),
        outerCall(runningLibraryCall),
        outerCallback(runningCallback) {
    runningCallback = {doing, name};
    if (budget != nullptr)
      budget->enterCallback(name);
  }
  ~CallbackScope() {
    if (budget != nullptr)
      budget->leaveCallback();
    runningLibraryCall = outerCall;
    runningCallback = outerCallback;
  }
  // A callback nested too deep through the engine ends here, naming itself;
  // false when it may run.
  bool mayRun(lua_State *lua, const char *name) {
    if (budget == nullptr || !budget->isNestedTooDeep())
      return true;
    lua_pushfstring(lua, "callbacks nested more than %d deep through the engine's functions",
                    ScriptBudget::maxCallbackDepth);
    reportScriptError(lua, name, false);
    lua_pop(lua, 1);
    return false;
  }
  CallbackScope(const CallbackScope &) = delete;
  CallbackScope &operator=(const CallbackScope &) = delete;

 private:
  ScriptBudget *budget;
  ScriptLibraryCall outerCall;
  ScriptCallback outerCallback;
};

// Creator mode: where the script was when it raised its error, read by the
// error handler of the engine's protected calls before the stack unwinds.
std::vector<std::string> errorStack;
std::string errorFile;
int errorLine = 0;

void forgetErrorPlace() {
  errorStack.clear();
  errorFile.clear();
  errorLine = 0;
}

int keepErrorPlace(lua_State *lua) {
  errorStack = scriptStackOf(lua, 1);
  errorLine = 0;
  scriptLineOf(lua, 1, errorFile, errorLine);
  return 1;
}

// The registry's key of keepErrorPlace, made once per state in creator mode
// so that a call needs no new memory of the state (which may be full).
char errorHandlerKey;

void registerErrorHandler(lua_State *lua) {
  lua_pushlightuserdata(lua, &errorHandlerKey);
  lua_pushcfunction(lua, keepErrorPlace);
  lua_rawset(lua, LUA_REGISTRYINDEX);
}

// The protected call of the function below nbArguments arguments on the
// stack; in creator mode with the handler that keeps the error's place.
int protectedCall(lua_State *lua, int nbArguments, int nbResults) {
  if (!isScriptFailureKept)
    return lua_pcall(lua, nbArguments, nbResults, 0);
  forgetErrorPlace();
  int function = lua_gettop(lua) - nbArguments;
  lua_pushlightuserdata(lua, &errorHandlerKey);
  lua_rawget(lua, LUA_REGISTRYINDEX);
  lua_insert(lua, function);
  int result = lua_pcall(lua, nbArguments, nbResults, function);
  lua_remove(lua, function);
  return result;
}

// Said after the interpreter's "not enough memory" when the bound refused.
std::string memoryBoundNote(lua_State *lua) {
  ScriptBudget *budget = ScriptBudget::of(lua);
  if (budget == nullptr || !budget->isMemoryBoundReached())
    return "";
  return " (the script's memory is bounded at " +
         std::to_string(budget->limits().memoryBytes >> 20) + " MB)";
}

// "world.lua:12: ..." gives the file and the line.
void placeOfErrorText(const std::string &text, std::string &file, int &line) {
  size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0)
    return;
  size_t digits = colon + 1;
  int number = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9' && number < 100000000)
    number = number * 10 + (text[digits++] - '0');
  if (digits == colon + 1 || digits >= text.size() || text[digits] != ':')
    return;
  file = text.substr(0, colon);
  line = number;
}

// The game's settings; a malformed file is the script's failure, and its
// script then runs bare, or not at all in creator mode.
GameConf readGameConf() {
  GameConf conf;
  std::string error;
  if (!GameConf::read(gameConfFileName, conf, error)) {
    ScriptFailure failure;
    failure.doing = "in file";
    failure.callback = gameConfFileName;
    failure.text = error;
    placeOfErrorText(error, failure.scriptFile, failure.scriptLine);
    reportScriptFailure(failure);
    return GameConf();
  }
  if (conf.isLibrariesLineGiven) {
    std::string list;
    for (const std::string &library : conf.libraries)
      list += (list.empty() ? "" : ", ") + library;
    printf("Script libraries from %s: %s\n", gameConfFileName, list.c_str());
  }
  return conf;
}

// "a, b, c", the first few only when there are many.
std::string listOf(const std::vector<std::string> &names) {
  const size_t shown = 12;
  std::string list;
  for (size_t i = 0; i < names.size() && i < shown; ++i)
    list += (i == 0 ? "" : ", ") + names[i];
  if (names.size() > shown)
    list += " and " + std::to_string(names.size() - shown) + " more";
  return list;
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
  ScriptFailure failure;
  failure.doing = isFile ? "in file" : "calling function";
  failure.callback = functionName;
  failure.text = std::string(scriptErrorText(lua)) + memoryBoundNote(lua);
  failure.stack = errorStack;
  failure.scriptFile = errorFile;
  failure.scriptLine = errorLine;
  // A compilation error has no stack; its text begins with the place.
  if (failure.scriptLine == 0)
    placeOfErrorText(failure.text, failure.scriptFile, failure.scriptLine);
  reportScriptFailure(failure);
}

void callScriptFunction(lua_State *lua, const char *name) {
  // Creator mode: a script that failed runs no more.
  if (hasScriptFailed())
    return;
  CallbackScope scope(lua, "calling function", name);
  if (!scope.mayRun(lua, name))
    return;
  lua_getfield(lua, LUA_GLOBALSINDEX, name);
  if (protectedCall(lua, 0, 1) != 0)
    reportScriptError(lua, name, false);
  lua_pop(lua, 1);
}

ScriptHost::~ScriptHost() {
  if (lua == nullptr)
    return;
  if (runningLibraryCall.lua == lua)
    runningLibraryCall = ScriptLibraryCall();
  lua_close(lua);
}

ScriptHost *ScriptHost::loadScript(const ScriptLibrary &library, SoundManager *soundManager,
                                   Font *font) {
  scriptContext.soundManager = soundManager;
  scriptContext.font = font;
  globalVarTable.clearGlobalVars();
  globalVarTable.maxNbVars = scriptLimits.maxGlobalVars;
  globalVarTable.maxBytes = scriptLimits.globalVarBytes;
  scriptConsole.restart(scriptLimits.consoleLinesPerSecond);
  scriptContext.quitRequested = false;
  forgetScriptFailure();
  setFatalReportPrelude(explainFailedLibraryCheck);
  GameConf conf = readGameConf();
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
  if (isScriptFailureKept)
    registerErrorHandler(host->lua);
  openSafeLibraries(host->lua, conf.libraries);
  host->registerLibrary();
  // The main chunk may already call the library, object types included.
  scriptContext.currentState = host->lua;
  if (!hasScriptFailed() && host->runMainChunk())
    host->checkCallbacks();
  printf(hasScriptFailed() ? "failed.\n" : "done.\n");
  fflush(stdout);
  return host.release();
}

void ScriptHost::registerLibrary() {
  for (int i = 0; i < library->nbFunctions; ++i) {
    lua_pushlightuserdata(lua, const_cast<ScriptFunction *>(&library->functions[i]));
    lua_pushlightuserdata(lua, const_cast<ScriptLibrary *>(library));
    lua_pushcclosure(lua, callEngineFunction, 2);
    lua_setfield(lua, LUA_GLOBALSINDEX, library->functions[i].name);
  }
}

bool ScriptHost::runMainChunk() {
  forgetErrorPlace();
  int result = 0;
  {
    CallbackScope scope(lua, "in file", scriptFileName);
    result = luaL_loadfile(lua, scriptFileName);
    if (result == 0)
      result = protectedCall(lua, 0, LUA_MULTRET);
  }
  if (result == 0)
    return true;
  reportScriptError(lua, scriptFileName, true);
  lua_settop(lua, 0);
  return false;
}

// Creator mode: every callback the script will be asked for, so that a
// missing one is told at once rather than when it is first needed (or at
// the end, for lua_unload_N).
void ScriptHost::checkCallbacks() {
  if (!isScriptFailureKept)
    return;
  std::vector<std::string> missing;
  for (const char *name : {"lua_onInitGame", "lua_loop", "lua_onUninitGame", "lua_getNbObjects"})
    if (!isGlobalFunction(name))
      missing.push_back(name);
  int nbTypes = 0;
  if (isGlobalFunction("lua_getNbObjects"))
    nbTypes = ::getNbObjectTypes(lua);
  if (hasScriptFailed())
    return;
  nbTypes = std::min(nbTypes, CustomObjectTypeManager::maxObjectType + 1);
  char name[32];
  for (int type = 0; type < nbTypes; ++type)
    for (const char *prefix : {"lua_load", "lua_manage", "lua_draw", "lua_unload"}) {
      snprintf(name, sizeof name, "%s_%d", prefix, type);
      if (!isGlobalFunction(name))
        missing.push_back(name);
    }
  if (missing.empty())
    return;
  ScriptFailure failure;
  failure.doing = "in file";
  failure.callback = scriptFileName;
  failure.text = "missing callbacks (global functions the engine calls): " + listOf(missing);
  reportScriptFailure(failure);
}

bool ScriptHost::isGlobalFunction(const char *name) {
  lua_getfield(lua, LUA_GLOBALSINDEX, name);
  bool isFunction = lua_isfunction(lua, -1);
  lua_pop(lua, 1);
  return isFunction;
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
  // sprite manager, which insists at the end that none is left, except in
  // creator mode, where scripts are reloaded again and again.
  library->releaseScriptResources();
  if (isScriptFailureKept) {
    // A script that failed did not get to unload them; one that ran to its
    // end forgot to.
    int nbSprites = library->releaseScriptSprites();
    if (nbSprites > 0 && !hasScriptFailed())
      printf("The script left %d sprite%s loaded (no unload2DSprite): released with it\n",
             nbSprites, nbSprites == 1 ? "" : "s");
    fflush(stdout);
  }
  if (runningLibraryCall.lua == lua)
    runningLibraryCall = ScriptLibraryCall();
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
  if (hasScriptFailed())
    return 0;
  {
    CallbackScope scope(lua, "calling function", "lua_getNbObjects");
    if (!scope.mayRun(lua, "lua_getNbObjects"))
      return 0;
    lua_getfield(lua, LUA_GLOBALSINDEX, "lua_getNbObjects");
    if (protectedCall(lua, 0, 1) != 0) {
      reportScriptError(lua, "lua_getNbObjects", false);
      lua_pop(lua, 1);
      return 0;
    }
  }
  if (isScriptFailureKept && !lua_isnumber(lua, -1)) {
    ScriptFailure failure;
    failure.doing = "calling function";
    failure.callback = "lua_getNbObjects";
    failure.text = std::string("it returned ") + lua_typename(lua, lua_type(lua, -1)) +
                   ", not the number of script object types";
    lua_pop(lua, 1);
    reportScriptFailure(failure);
    return 0;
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
  if (hasScriptFailed())
    return "";
  optionalFunctionName = "lua_getObjectTypeName_" + std::to_string(type);
  const char *name = optionalFunctionName.c_str();
  lua_getfield(lua, LUA_GLOBALSINDEX, name);
  bool isDefined = lua_isfunction(lua, -1);
  lua_pop(lua, 1);
  if (!isDefined)
    return "";
  {
    CallbackScope scope(lua, "calling function", name);
    if (!scope.mayRun(lua, name))
      return "";
    lua_getfield(lua, LUA_GLOBALSINDEX, name);
    // A failure kept for creator mode leaves its text, not a name.
    if (protectedCall(lua, 0, 1) != 0) {
      reportScriptError(lua, name, false);
      lua_pop(lua, 1);
      return "";
    }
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
