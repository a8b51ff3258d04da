// The script failure: the fatal report outside creator mode, the kept record
// in it, and the script's call stack read through the interpreter's debug
// interface (never the script's own debug library, which is not opened).
#include "ScriptFailure.h"

#include <cstdio>

#include "FatalReport.h"
#include "ScriptConsole.h"

extern "C" {
#include <lua.h>
}

bool isScriptFailureKept = false;

namespace {

bool isFailureKept = false;
ScriptFailure failureKept;

// Levels shown from each end of a deep stack.
const int stackHeadLevels = 10;
const int stackTailLevels = 4;

std::string levelText(lua_State *lua, lua_Debug &level) {
  lua_getinfo(lua, "Snl", &level);
  std::string text = level.short_src;
  if (level.currentline > 0)
    text += ":" + std::to_string(level.currentline);
  text += ": in ";
  if (*level.namewhat != '\0' && level.name != nullptr)
    text += std::string("function '") + level.name + "'";
  else if (*level.what == 'm')
    text += "main chunk";
  else if (*level.what == 'C')
    text += "a function of the engine";
  else
    text +=
        std::string("function <") + level.short_src + ":" + std::to_string(level.linedefined) + ">";
  return text;
}

}  // namespace

void reportScriptFailure(const ScriptFailure &failure) {
  std::string message = "lua ('" + failure.doing + " " + failure.callback + "'): " + failure.text;
  // The script's last lines before its failure.
  scriptConsole.flush();
  if (!isScriptFailureKept)
    reportFatal(__DATE__, __FILE__, NULL, __LINE__, __TIME__, message.c_str());
  if (isFailureKept)
    return;
  isFailureKept = true;
  failureKept = failure;
  fprintf(stderr, "Script failed: %s\n", message.c_str());
  fflush(stderr);
}

bool hasScriptFailed() {
  return isFailureKept;
}

const ScriptFailure &keptScriptFailure() {
  return failureKept;
}

void forgetScriptFailure() {
  isFailureKept = false;
  failureKept = ScriptFailure();
}

std::vector<std::string> scriptStackOf(lua_State *lua, int firstLevel) {
  std::vector<std::string> stack;
  lua_Debug level;
  int nbLevels = firstLevel;
  while (lua_getstack(lua, nbLevels, &level))
    ++nbLevels;
  for (int i = firstLevel; i < nbLevels; ++i) {
    bool isHead = i < firstLevel + stackHeadLevels;
    bool isTail = i >= nbLevels - stackTailLevels;
    if (!isHead && !isTail) {
      stack.push_back("... (" + std::to_string(nbLevels - stackTailLevels - i) + " levels)");
      i = nbLevels - stackTailLevels - 1;
      continue;
    }
    lua_getstack(lua, i, &level);
    stack.push_back(levelText(lua, level));
  }
  return stack;
}

bool scriptLineOf(lua_State *lua, int firstLevel, std::string &file, int &line) {
  lua_Debug level;
  for (int i = firstLevel; lua_getstack(lua, i, &level); ++i) {
    lua_getinfo(lua, "Sl", &level);
    if (level.currentline > 0) {
      file = level.short_src;
      line = level.currentline;
      return true;
    }
  }
  return false;
}
