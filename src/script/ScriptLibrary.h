// What the engine offers a game script: its functions in registration
// order, the words for its checks, and the release of what a script holds
// beyond its state. The script host registers whatever library its owner
// hands it.
#pragma once

struct lua_State;

struct ScriptFunction {
  const char *name;
  int (*function)(lua_State *lua);
};

// A check of the library's functions in a creator's words: its condition
// text exactly as the check passes it, and what it means for the script.
struct ScriptCheckText {
  const char *condition;
  const char *text;
};

struct ScriptLibrary {
  const ScriptFunction *functions;
  int nbFunctions;
  // At script unload: frees what the script loaded that does not die with
  // its state (its models).
  void (*releaseScriptResources)();
  // In creator mode, at script unload: frees the sprites the script did not
  // unload (otherwise they stay until the end, which insists that none is
  // left) and returns how many.
  int (*releaseScriptSprites)();
  const ScriptCheckText *checkTexts;
  int nbCheckTexts;
};
