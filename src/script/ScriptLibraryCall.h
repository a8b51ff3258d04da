// Which script library function is running, called from which state, and in
// which of the engine's calls into the script: what a check failing inside a
// library function needs to name the script's line of the call and the
// function ("world.lua:57: setColor: 3 arguments, 4 expected").
#pragma once

#include <string>

struct lua_State;
struct ScriptLibrary;

// The innermost library function running (library functions call back into
// the script, which calls others): null outside every library function.
struct ScriptLibraryCall {
  lua_State *lua = nullptr;
  const char *function = nullptr;
  const ScriptLibrary *library = nullptr;
};
extern ScriptLibraryCall runningLibraryCall;

// The innermost call of the engine into the script: what it was doing ("in
// file" while the main chunk runs, else "calling function") and the
// callback's name.
struct ScriptCallback {
  const char *doing = "calling function";
  const char *name = "";
};
extern ScriptCallback runningCallback;

// The prelude of the fatal report (setFatalReportPrelude) while a library
// function runs: writes the check's one line to the error stream. In
// creator mode a check of the library itself (its bindings, the handle and
// path rules) is kept as the script's failure and raised as an error of the
// script, which stops the script there; a failure deep in the engine's own
// work (a picture that does not decode) still ends the program, since its
// objects could not be left half done.
void explainFailedLibraryCheck(const char *file, const char *condition, const char *message);
// Whether a check at that source file is one of the script library's own.
bool isLibraryCheckFile(const char *file);

// The check's line: the script's file and line of the call, the function,
// and the check in words ("3 arguments, 4 expected", or the library's text
// for its condition, else the report's message, else the condition).
std::string libraryCheckLine(const ScriptLibraryCall &call, const char *condition,
                             const char *message);
