// A script host for the script tests, loaded from a throw-away folder with
// the game's library or a test's own, under the game's limits or the tests'
// lower ones, and what its loads and calls print. A base of the script
// tests' fixtures.
#pragma once

#include <string>

#include "LuaFuncs.h"
#include "script/ScriptTestFolder.h"

class ScriptHost;

class ScriptTestHost {
 public:
  // The tests' limits: 0.3 s of script time per callback, 8 MB.
  enum Limits { gameLimits, testLimits };
  explicit ScriptTestHost(Limits limits = gameLimits);
  ~ScriptTestHost();
  ScriptTestHost(const ScriptTestHost &) = delete;
  ScriptTestHost &operator=(const ScriptTestHost &) = delete;

  // Loads the source as "world.lua"; what the load wrote on standard output.
  // With isErrorStreamCaught, what it wrote on the error stream is in
  // errors (not in death tests, whose report would be caught too).
  std::string load(const std::string &source, const ScriptLibrary &library = scriptLibrary);
  // Calls a function of the script; the same.
  std::string call(const char *name);

  ScriptTestFolder folder;
  ScriptHost *host = nullptr;
  bool isErrorStreamCaught = false;
  std::string errors;
};
