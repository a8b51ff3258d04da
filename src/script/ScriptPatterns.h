// The pattern functions of the string library a game may open (find, match,
// gmatch, gsub), with the interpreter's pattern language and results, but
// bounded: the interpreter's own matcher may backtrack for hours inside one
// call, where the script's time limit never looks, and recurses once per
// pattern item, so a long pattern overflows the stack. Here the matcher
// counts its steps and ends in the time limit's error like any script code,
// and refuses to nest more than maxMatchDepth deep ("pattern too complex").
#pragma once

struct lua_State;

struct ScriptPatterns {
  // Steps between two readings of the script's clock.
  static const int stepsPerCheck = 4096;
  static const int maxMatchDepth = 200;

  // Replaces find, match, gmatch and gsub (and the older name gfind, when
  // present) in the string table on top of the stack.
  static void replaceIn(lua_State *lua);

  static int find(lua_State *lua);
  static int match(lua_State *lua);
  static int gmatch(lua_State *lua);
  static int gsub(lua_State *lua);
};
