// What the engine offers a game script: its functions in registration
// order, and the release of what a script holds beyond its state. The
// script host registers whatever library its owner hands it.
#pragma once

struct lua_State;

struct ScriptFunction {
  const char *name;
  int (*function)(lua_State *lua);
};

struct ScriptLibrary {
  const ScriptFunction *functions;
  int nbFunctions;
  // At script unload: frees what the script loaded that does not die with
  // its state (its models).
  void (*releaseScriptResources)();
};
