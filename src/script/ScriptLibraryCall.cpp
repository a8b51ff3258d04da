// A failed check inside a library function, named by the script's line of
// the call and the function, and in creator mode turned into an error of the
// script.
#include "ScriptLibraryCall.h"

#include <cstdio>
#include <cstring>

#include "ScriptFailure.h"
#include "ScriptLibrary.h"

extern "C" {
#include <lua.h>
}

ScriptLibraryCall runningLibraryCall;
ScriptCallback runningCallback;

namespace {

std::string countOfArguments(int count) {
  return std::to_string(count) + (count == 1 ? " argument" : " arguments");
}

// "argc == 4", "argc >= 2" or "lua_gettop(lua) == 0" in words, "" for any
// other condition.
std::string argumentCountText(const char *condition, int argc) {
  static const char *const counts[] = {"argc", "lua_gettop(lua)"};
  for (const char *count : counts) {
    size_t length = strlen(count);
    if (strncmp(condition, count, length) != 0)
      continue;
    const char *rest = condition + length;
    bool isAtLeast = strncmp(rest, " >= ", 4) == 0;
    if (!isAtLeast && strncmp(rest, " == ", 4) != 0)
      return "";
    const char *expected = rest + 4;
    if (*expected < '0' || *expected > '9')
      return "";
    return countOfArguments(argc) + ", " + (isAtLeast ? "at least " : "") + expected + " expected";
  }
  return "";
}

std::string checkText(const ScriptLibraryCall &call, const char *condition, const char *message) {
  if (condition != nullptr) {
    std::string counted = argumentCountText(condition, lua_gettop(call.lua));
    if (!counted.empty())
      return counted;
    if (call.library != nullptr)
      for (int i = 0; i < call.library->nbCheckTexts; ++i)
        if (strcmp(call.library->checkTexts[i].condition, condition) == 0)
          return call.library->checkTexts[i].text;
  }
  if (message != nullptr)
    return message;
  return std::string("failed check ") + (condition != nullptr ? condition : "");
}

// Creator mode: the check is the script's failure, with the stack of the
// script at the call (the library function itself on top).
void keepLibraryFailure(const ScriptLibraryCall &call, const std::string &line) {
  ScriptFailure failure;
  failure.doing = runningCallback.doing;
  failure.callback = runningCallback.name;
  failure.text = line;
  failure.libraryFunction = call.function;
  scriptLineOf(call.lua, 1, failure.scriptFile, failure.scriptLine);
  failure.stack = scriptStackOf(call.lua, 0);
  reportScriptFailure(failure);
}

}  // namespace

std::string libraryCheckLine(const ScriptLibraryCall &call, const char *condition,
                             const char *message) {
  std::string file = "?";
  int line = 0;
  std::string place = scriptLineOf(call.lua, 1, file, line) ? file + ":" + std::to_string(line)
                                                            : "(no script line)";
  return place + ": " + call.function + ": " + checkText(call, condition, message);
}

bool isLibraryCheckFile(const char *file) {
  static const char *const libraryFiles[] = {"src/bindings/", "src/script/ScriptArgs.cpp",
                                             "src/script/ScriptPath.cpp"};
  for (const char *libraryFile : libraryFiles)
    if (file != nullptr && strstr(file, libraryFile) != nullptr)
      return true;
  return false;
}

void explainFailedLibraryCheck(const char *file, const char *condition, const char *message) {
  // A check failing in here goes on to the plain report.
  static bool isExplaining = false;
  if (isExplaining || runningLibraryCall.lua == nullptr)
    return;
  isExplaining = true;
  ScriptLibraryCall call = runningLibraryCall;
  bool isKept = isScriptFailureKept && isLibraryCheckFile(file);
  {
    std::string line = libraryCheckLine(call, condition, message);
    fprintf(stderr, "%s\n", line.c_str());
    fflush(stderr);
    if (isKept)
      keepLibraryFailure(call, line);
  }
  isExplaining = false;
  if (!isKept)
    return;
  // Back to the engine's call into the script: nothing of ours is alive on
  // the way (the kept failure outlives it).
  runningLibraryCall = ScriptLibraryCall();
  lua_pushstring(call.lua, keptScriptFailure().text.c_str());
  lua_error(call.lua);
}
