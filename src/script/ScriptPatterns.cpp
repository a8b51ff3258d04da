// The bounded pattern functions. The pattern language, the results and the
// error texts are the interpreter's own (Lua 5.1): a pattern ends at its
// first zero byte, '^' anchors only find, match and gsub, captures are at
// most 32. Nothing here holds an object with a destructor: errors leave by
// the interpreter's long jump.
#include "ScriptPatterns.h"

#include <cctype>
#include <cstddef>
#include <cstring>

#include "ScriptBudget.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace {

// Patterns are read up to their first zero byte, so every scan below stops at '\0'.
const char escapeChar = '%';
const char *const specials = "^$*+?.([%-";
const int maxCaptures = 32;
// Sentinel values stored in a capture's length: -1 while its ')' has not been matched, -2 for a
// position capture "()". Real lengths are never negative, so the three cases cannot collide.
const ptrdiff_t captureUnfinished = -1;
const ptrdiff_t capturePosition = -2;

// The state of one match attempt. level counts the captures opened, depth counts nested matchAt
// calls, and steps counts the steps since the last time check.
struct MatchState {
  const char *sourceStart;
  const char *sourceEnd;
  lua_State *lua;
  int level;
  int depth;
  int steps;
  struct {
    const char *start;
    ptrdiff_t length;
  } capture[maxCaptures];
};

// Bytes of 128 and above reach the ctype calls and the range comparisons as 128 to 255, not as
// negative values.
int uchar(char c) {
  return static_cast<unsigned char>(c);
}

// One step of matching: every so many, the script's clock.
void step(MatchState *ms) {
  // The time limit is checked once every stepsPerCheck calls, and then the counter restarts.
  if (++ms->steps < ScriptPatterns::stepsPerCheck)
    return;
  ms->steps = 0;
  ScriptBudget::checkTimeLimit(ms->lua);
}

int checkCapture(MatchState *ms, int l) {
  // l arrives as the digit character, so "%1" becomes index 0. For "%2" with one capture, 1 >=
  // level and the call raises an error. A back-reference to a capture that is still open is
  // refused too.
  l -= '1';
  if (l < 0 || l >= ms->level || ms->capture[l].length == captureUnfinished)
    return luaL_error(ms->lua, "invalid capture index");
  return l;
}

int captureToClose(MatchState *ms) {
  // Searches from the last capture down, so it finds the innermost capture still open.
  int level = ms->level;
  for (level--; level >= 0; level--)
    if (ms->capture[level].length == captureUnfinished)
      return level;
  return luaL_error(ms->lua, "invalid pattern capture");
}

// Returns the position just past the single class at p: "%a" gives p+2, and "[a-z]" gives the
// position after its ']'. The first byte of a set is consumed before the ']' test, so "[]]" is a
// set holding ']'. An escape inside a set skips the byte that follows it.
const char *classEnd(MatchState *ms, const char *p) {
  switch (*p++) {
    case escapeChar:
      if (*p == '\0')
        luaL_error(ms->lua, "malformed pattern (ends with '%%')");
      return p + 1;
    case '[':
      if (*p == '^')
        p++;
      do {
        if (*p == '\0')
          luaL_error(ms->lua, "malformed pattern (missing ']')");
        if (*(p++) == escapeChar && *p != '\0')
          p++;
      } while (*p != ']');
      return p + 1;
    default:
      return p;
  }
}

// A lower-case class letter matches its class and an upper-case one matches the complement ("%D"
// is any non-digit). A byte that is not a class letter matches only itself, so "%." is a literal
// '.'.
int matchClass(int c, int cl) {
  int result;
  switch (tolower(cl)) {
    case 'a':
      result = isalpha(c);
      break;
    case 'c':
      result = iscntrl(c);
      break;
    case 'd':
      result = isdigit(c);
      break;
    case 'l':
      result = islower(c);
      break;
    case 'p':
      result = ispunct(c);
      break;
    case 's':
      result = isspace(c);
      break;
    case 'u':
      result = isupper(c);
      break;
    case 'w':
      result = isalnum(c);
      break;
    case 'x':
      result = isxdigit(c);
      break;
    case 'z':
      result = (c == 0);
      break;
    default:
      return cl == c;
  }
  return islower(cl) ? result : !result;
}

// The set from p ('[') to its ']' at classLast.
int matchBracketClass(int c, const char *p, const char *classLast) {
  int isIn = 1;
  if (*(p + 1) == '^') {
    isIn = 0;
    p++;
  }
  while (++p < classLast) {
    if (*p == escapeChar) {
      p++;
      if (matchClass(c, uchar(*p)))
        return isIn;
    } else if (*(p + 1) == '-' && p + 2 < classLast) {
      p += 2;
      if (uchar(*(p - 2)) <= c && c <= uchar(*p))
        return isIn;
    } else if (uchar(*p) == c) {
      return isIn;
    }
  }
  return !isIn;
}

int singleMatch(int c, const char *p, const char *ep) {
  switch (*p) {
    case '.':
      return 1;
    case escapeChar:
      return matchClass(c, uchar(*(p + 1)));
    case '[':
      // ep is just past the class, so ep - 1 is the set's ']'.
      return matchBracketClass(c, p, ep - 1);
    default:
      return uchar(*p) == c;
  }
}

const char *matchAt(MatchState *ms, const char *s, const char *p);

// For "%bxy", p points at x. The result is the position just past the y that balances the first x,
// counting nested pairs. For example, "%b()" on "(a(b))c" ends just before 'c'. The result is null
// if the source ends first.
const char *matchBalance(MatchState *ms, const char *s, const char *p) {
  if (*p == '\0' || *(p + 1) == '\0')
    luaL_error(ms->lua, "unbalanced pattern");
  if (*s != *p)
    return nullptr;
  int open = *p;
  int close = *(p + 1);
  int count = 1;
  while (++s < ms->sourceEnd) {
    step(ms);
    if (*s == close) {
      if (--count == 0)
        return s + 1;
    } else if (*s == open) {
      count++;
    }
  }
  return nullptr;
}

// Greedy matching for '*' and '+'. It counts the longest run of the class, then tries the rest of
// the pattern (ep + 1 skips the suffix) after each shorter run. For "a*b" on "aab", i reaches 2
// and the rest "b" matches at once.
const char *maxExpand(MatchState *ms, const char *s, const char *p, const char *ep) {
  ptrdiff_t i = 0;
  while (s + i < ms->sourceEnd && singleMatch(uchar(*(s + i)), p, ep)) {
    step(ms);
    i++;
  }
  // The longest repetition first, then one shorter at a time.
  while (i >= 0) {
    const char *result = matchAt(ms, s + i, ep + 1);
    if (result != nullptr)
      return result;
    i--;
  }
  return nullptr;
}

// The lazy '-' first tries the rest of the pattern with no repetition, then with one more
// repetition each time, until the class no longer matches.
const char *minExpand(MatchState *ms, const char *s, const char *p, const char *ep) {
  for (;;) {
    const char *result = matchAt(ms, s, ep + 1);
    if (result != nullptr)
      return result;
    if (s < ms->sourceEnd && singleMatch(uchar(*s), p, ep))
      s++;
    else
      return nullptr;
  }
}

const char *startCapture(MatchState *ms, const char *s, const char *p, ptrdiff_t what) {
  int level = ms->level;
  if (level >= maxCaptures)
    luaL_error(ms->lua, "too many captures");
  ms->capture[level].start = s;
  ms->capture[level].length = what;
  ms->level = level + 1;
  const char *result = matchAt(ms, s, p);
  // A failed attempt frees the slot, so the next alternative opens its capture at the same level.
  if (result == nullptr)
    ms->level--;
  return result;
}

const char *endCapture(MatchState *ms, const char *s, const char *p) {
  int l = captureToClose(ms);
  ms->capture[l].length = s - ms->capture[l].start;
  const char *result = matchAt(ms, s, p);
  // On failure the capture is reopened, so a backtracking caller still finds it open.
  if (result == nullptr)
    ms->capture[l].length = captureUnfinished;
  return result;
}

const char *matchCapture(MatchState *ms, const char *s, int l) {
  l = checkCapture(ms, l);
  size_t length = static_cast<size_t>(ms->capture[l].length);
  if (static_cast<size_t>(ms->sourceEnd - s) >= length &&
      memcmp(ms->capture[l].start, s, length) == 0)
    return s + length;
  return nullptr;
}

// A pattern item (a character class and what follows it) at p.
const char *matchItem(MatchState *ms, const char *s, const char *p, bool &isDone,
                      const char *&nextPattern) {
  const char *ep = classEnd(ms, p);
  int m = s < ms->sourceEnd && singleMatch(uchar(*s), p, ep);
  isDone = true;
  switch (*ep) {
    case '?': {
      const char *result;
      if (m && (result = matchAt(ms, s + 1, ep + 1)) != nullptr)
        return result;
      isDone = false;
      nextPattern = ep + 1;
      return s;
    }
    case '*':
      return maxExpand(ms, s, p, ep);
    case '+':
      return m ? maxExpand(ms, s + 1, p, ep) : nullptr;
    case '-':
      return minExpand(ms, s, p, ep);
    default:
      if (!m)
        return nullptr;
      isDone = false;
      nextPattern = ep;
      return s + 1;
  }
}

// The escapes that are not character classes: %b, %f and back-references.
// Sets isEscape false for a class escape such as %d.
const char *matchEscape(MatchState *ms, const char *s, const char *&p, bool &isEscape) {
  isEscape = true;
  switch (*(p + 1)) {
    case 'b':
      s = matchBalance(ms, s, p + 2);
      p += 4;
      return s;
    case 'f': {
      p += 2;
      if (*p != '[')
        luaL_error(ms->lua, "missing '[' after '%%f' in pattern");
      const char *ep = classEnd(ms, p);
      char previous = (s == ms->sourceStart) ? '\0' : *(s - 1);
      if (matchBracketClass(uchar(previous), p, ep - 1) || !matchBracketClass(uchar(*s), p, ep - 1))
        return nullptr;
      p = ep;
      return s;
    }
    default:
      if (isdigit(uchar(*(p + 1)))) {
        s = matchCapture(ms, s, uchar(*(p + 1)));
        p += 2;
        return s;
      }
      isEscape = false;
      return s;
  }
}

// One level of matching, its loop standing for the interpreter's tail calls.
const char *matchLevel(MatchState *ms, const char *s, const char *p) {
  for (;;) {
    step(ms);
    switch (*p) {
      case '(':
        if (*(p + 1) == ')')
          return startCapture(ms, s, p + 2, capturePosition);
        return startCapture(ms, s, p + 1, captureUnfinished);
      case ')':
        return endCapture(ms, s, p + 1);
      case '\0':
        return s;
      case '$':
        if (*(p + 1) == '\0')
          return s == ms->sourceEnd ? s : nullptr;
        break;
      case escapeChar: {
        bool isEscape = false;
        s = matchEscape(ms, s, p, isEscape);
        // A class escape such as %d goes on to matchItem, which also handles a following
        // repetition suffix.
        if (!isEscape)
          break;
        if (s == nullptr)
          return nullptr;
        continue;
      }
      default:
        break;
    }
    bool isDone = false;
    // p is both read and replaced: matchItem reads its value before it stores the next pattern
    // through the reference.
    s = matchItem(ms, s, p, isDone, p);
    if (isDone)
      return s;
  }
}

const char *matchAt(MatchState *ms, const char *s, const char *p) {
  // The depth bound keeps the recursion of nested items and captures from exhausting the C stack;
  // the error leaves by long jump.
  if (++ms->depth > ScriptPatterns::maxMatchDepth)
    luaL_error(ms->lua, "pattern too complex");
  const char *result = matchLevel(ms, s, p);
  ms->depth--;
  return result;
}

// The captures are not cleared, since none is read above level, which starts at 0.
void startState(MatchState *ms, lua_State *lua, const char *source, size_t length) {
  ms->lua = lua;
  ms->sourceStart = source;
  ms->sourceEnd = source + length;
  ms->level = 0;
  ms->depth = 0;
  ms->steps = 0;
}

void pushOneCapture(MatchState *ms, int i, const char *s, const char *e) {
  // With no captures, index 0 stands for the whole match from s to e. Any other index past level
  // is an error.
  if (i >= ms->level) {
    if (i == 0)
      lua_pushlstring(ms->lua, s, static_cast<size_t>(e - s));
    else
      luaL_error(ms->lua, "invalid capture index");
    return;
  }
  ptrdiff_t length = ms->capture[i].length;
  if (length == captureUnfinished)
    luaL_error(ms->lua, "unfinished capture");
  if (length == capturePosition)
    lua_pushinteger(ms->lua, ms->capture[i].start - ms->sourceStart + 1);
  else
    lua_pushlstring(ms->lua, ms->capture[i].start, static_cast<size_t>(length));
}

int pushCaptures(MatchState *ms, const char *s, const char *e) {
  // Without captures, the whole match counts as one result, except when s is null: find passes
  // null because it has already pushed both positions. For example, find("hello", "l+") returns 3
  // and 4 only.
  int nbLevels = (ms->level == 0 && s != nullptr) ? 1 : ms->level;
  luaL_checkstack(ms->lua, nbLevels, "too many captures");
  for (int i = 0; i < nbLevels; i++)
    pushOneCapture(ms, i, s, e);
  return nbLevels;
}

ptrdiff_t relativePosition(ptrdiff_t position, size_t length) {
  // A negative position counts from the end: -1 with length 5 gives 5, and -10 gives 0.
  if (position < 0)
    position += static_cast<ptrdiff_t>(length) + 1;
  return position >= 0 ? position : 0;
}

// A search for the bytes of p: each candidate compares up to the whole of
// p, so the candidates count as steps too.
const char *findPlain(lua_State *lua, const char *s, size_t length, const char *p,
                      size_t patternLength) {
  if (patternLength == 0)
    return s;
  if (patternLength > length)
    return nullptr;
  const char *last = s + (length - patternLength);
  int steps = 0;
  for (const char *at = s; at <= last; ++at) {
    // The length limits memchr to the remaining candidate starts, so a found byte always has the
    // whole of p after it within the source.
    at = static_cast<const char *>(memchr(at, *p, static_cast<size_t>(last - at) + 1));
    if (at == nullptr)
      return nullptr;
    if (memcmp(at + 1, p + 1, patternLength - 1) == 0)
      return at;
    if (++steps == ScriptPatterns::stepsPerCheck) {
      steps = 0;
      ScriptBudget::checkTimeLimit(lua);
    }
  }
  return nullptr;
}

int findOrMatch(lua_State *lua, bool isFind) {
  size_t length, patternLength;
  const char *s = luaL_checklstring(lua, 1, &length);
  const char *p = luaL_checklstring(lua, 2, &patternLength);
  // The position is turned from 1-based to 0-based and clamped to 0..length. An empty pattern can
  // therefore still be found at the end: find("abc", "", 10) returns 4 and 3.
  ptrdiff_t init = relativePosition(luaL_optinteger(lua, 3, 1), length) - 1;
  if (init < 0)
    init = 0;
  else if (static_cast<size_t>(init) > length)
    init = static_cast<ptrdiff_t>(length);
  // A plain search runs when the fourth argument is true or the pattern holds none of the special
  // bytes.
  if (isFind && (lua_toboolean(lua, 4) || strpbrk(p, specials) == nullptr)) {
    const char *found =
        findPlain(lua, s + init, length - static_cast<size_t>(init), p, patternLength);
    if (found != nullptr) {
      lua_pushinteger(lua, found - s + 1);
      lua_pushinteger(lua, found - s + static_cast<ptrdiff_t>(patternLength));
      return 2;
    }
  } else {
    MatchState ms;
    bool isAnchored = *p == '^';
    if (isAnchored)
      p++;
    const char *start = s + init;
    startState(&ms, lua, s, length);
    do {
      ms.level = 0;
      const char *end = matchAt(&ms, start, p);
      if (end != nullptr) {
        if (!isFind)
          return pushCaptures(&ms, start, end);
        // find reports the 1-based first byte and the inclusive last byte, then the captures only.
        lua_pushinteger(lua, start - s + 1);
        lua_pushinteger(lua, end - s);
        return pushCaptures(&ms, nullptr, nullptr) + 2;
      }
    } while (start++ < ms.sourceEnd && !isAnchored);
  }
  lua_pushnil(lua);
  return 1;
}

int gmatchNext(lua_State *lua) {
  size_t length;
  // The upvalues are the string, the pattern and the 0-based offset of the next search; here '^'
  // is an ordinary byte.
  const char *s = lua_tolstring(lua, lua_upvalueindex(1), &length);
  const char *p = lua_tostring(lua, lua_upvalueindex(2));
  MatchState ms;
  startState(&ms, lua, s, length);
  for (const char *start = s + static_cast<size_t>(lua_tointeger(lua, lua_upvalueindex(3)));
       start <= ms.sourceEnd; start++) {
    ms.level = 0;
    const char *end = matchAt(&ms, start, p);
    if (end != nullptr) {
      lua_Integer next = end - s;
      // An empty match moves on by one at least.
      if (end == start)
        next++;
      lua_pushinteger(lua, next);
      lua_replace(lua, lua_upvalueindex(3));
      return pushCaptures(&ms, start, end);
    }
  }
  return 0;
}

// "%0" adds the whole match and "%1" to "%9" add captures; with no captures, "%1" also gives the
// whole match. A '%' before a non-digit adds that byte, so "%%" gives "%". A number at index 3 is
// read as its string form.
void addReplacementString(MatchState *ms, luaL_Buffer *b, const char *s, const char *e) {
  size_t length;
  const char *replacement = lua_tolstring(ms->lua, 3, &length);
  for (size_t i = 0; i < length; i++) {
    step(ms);
    if (replacement[i] != escapeChar) {
      luaL_addchar(b, replacement[i]);
      continue;
    }
    i++;
    if (!isdigit(uchar(replacement[i]))) {
      luaL_addchar(b, replacement[i]);
    } else if (replacement[i] == '0') {
      luaL_addlstring(b, s, static_cast<size_t>(e - s));
    } else {
      pushOneCapture(ms, replacement[i] - '1', s, e);
      luaL_addvalue(b);
    }
  }
}

// A function receives the captures (or the whole match); a table is indexed by the first capture
// (or the whole match). A false or nil result keeps the matched text unchanged.
void addReplacement(MatchState *ms, luaL_Buffer *b, const char *s, const char *e) {
  lua_State *lua = ms->lua;
  switch (lua_type(lua, 3)) {
    case LUA_TNUMBER:
    case LUA_TSTRING:
      addReplacementString(ms, b, s, e);
      return;
    case LUA_TFUNCTION: {
      lua_pushvalue(lua, 3);
      int n = pushCaptures(ms, s, e);
      lua_call(lua, n, 1);
      break;
    }
    case LUA_TTABLE:
      pushOneCapture(ms, 0, s, e);
      lua_gettable(lua, 3);
      break;
  }
  if (!lua_toboolean(lua, -1)) {
    lua_pop(lua, 1);
    lua_pushlstring(lua, s, static_cast<size_t>(e - s));
  } else if (!lua_isstring(lua, -1)) {
    luaL_error(lua, "invalid replacement value (a %s)", luaL_typename(lua, -1));
  }
  luaL_addvalue(b);
}

}  // namespace

// Expects the table to receive the functions on top of the stack. gfind is replaced only when the
// table already has it.
void ScriptPatterns::replaceIn(lua_State *lua) {
  static const luaL_Reg functions[] = {
      {"find", find}, {"match", match}, {"gmatch", gmatch}, {"gsub", gsub}};
  for (const luaL_Reg &function : functions) {
    lua_pushcfunction(lua, function.func);
    lua_setfield(lua, -2, function.name);
  }
  lua_getfield(lua, -1, "gfind");
  bool hasOlderName = !lua_isnil(lua, -1);
  lua_pop(lua, 1);
  if (hasOlderName) {
    lua_pushcfunction(lua, gmatch);
    lua_setfield(lua, -2, "gfind");
  }
}

int ScriptPatterns::find(lua_State *lua) {
  return findOrMatch(lua, true);
}

int ScriptPatterns::match(lua_State *lua) {
  return findOrMatch(lua, false);
}

int ScriptPatterns::gmatch(lua_State *lua) {
  luaL_checkstring(lua, 1);
  luaL_checkstring(lua, 2);
  lua_settop(lua, 2);
  lua_pushinteger(lua, 0);
  lua_pushcclosure(lua, gmatchNext, 3);
  return 1;
}

int ScriptPatterns::gsub(lua_State *lua) {
  size_t length;
  const char *source = luaL_checklstring(lua, 1, &length);
  const char *p = luaL_checkstring(lua, 2);
  int replacementType = lua_type(lua, 3);
  // The default limit, length + 1, is the number of positions where a match can begin.
  int maxReplacements = luaL_optint(lua, 4, static_cast<int>(length + 1));
  bool isAnchored = *p == '^';
  if (isAnchored)
    p++;
  luaL_argcheck(lua,
                replacementType == LUA_TNUMBER || replacementType == LUA_TSTRING ||
                    replacementType == LUA_TFUNCTION || replacementType == LUA_TTABLE,
                3, "string/function/table expected");
  luaL_Buffer b;
  luaL_buffinit(lua, &b);
  MatchState ms;
  startState(&ms, lua, source, length);
  int n = 0;
  while (n < maxReplacements) {
    ms.level = 0;
    const char *e = matchAt(&ms, source, p);
    if (e != nullptr) {
      n++;
      addReplacement(&ms, &b, source, e);
    }
    // After a non-empty match the search resumes at its end; after an empty match or none, one
    // byte is copied and the search moves on. For example, gsub("abc", "", "-") gives "-a-b-c-"
    // and 4.
    if (e != nullptr && e > source)
      source = e;
    else if (source < ms.sourceEnd)
      luaL_addchar(&b, *source++);
    else
      break;
    if (isAnchored)
      break;
  }
  // The unmatched tail, which is everything after the last position reached, is appended
  // unchanged.
  luaL_addlstring(&b, source, static_cast<size_t>(ms.sourceEnd - source));
  luaL_pushresult(&b);
  lua_pushinteger(lua, n);
  return 2;
}
