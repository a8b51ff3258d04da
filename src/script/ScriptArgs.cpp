// Integer conversions of script numbers and the table of handed-out handles.
#include "ScriptArgs.h"

#include <cmath>
#include <unordered_map>

#include "FatalReport.h"

extern "C" {
#include <lua.h>
}

namespace {

// Compares before casting, because converting a double outside the int32 range is undefined
// behaviour. For example, 3e9 gives INT32_MAX, -1e12 gives INT32_MIN, and infinities saturate the
// same way.
int32_t saturate(double value) {
  if (std::isnan(value))
    return 0;
  if (value >= 2147483647.0)
    return INT32_MAX;
  if (value <= -2147483648.0)
    return INT32_MIN;
  return static_cast<int32_t>(value);
}

std::unordered_map<void *, HandleKind> &handles() {
  // A function-local static is built on first use, so the table exists for any caller whatever the
  // order of static initialisation. It is one table for the whole process.
  static std::unordered_map<void *, HandleKind> table;
  return table;
}

}  // namespace

int32_t truncToInt32(double value) {
  // Truncating first makes 2.9 give 2 and -2.9 give -2. Saturate's cast then only ever sees whole
  // values.
  return saturate(std::trunc(value));
}

int32_t nearestToInt32(double value) {
  // The default rounding mode rounds halves to the even neighbour.
  return saturate(std::nearbyint(value));
}

int32_t argTrunc(lua_State *lua, int index) {
  return truncToInt32(lua_tonumber(lua, index));
}

int32_t argNearest(lua_State *lua, int index) {
  return nearestToInt32(lua_tonumber(lua, index));
}

float argFloat(lua_State *lua, int index) {
  return static_cast<float>(lua_tonumber(lua, index));
}

void addHandle(void *handle, HandleKind kind) {
  // Adding a pointer that is already recorded replaces its kind rather than adding a second entry.
  handles()[handle] = kind;
}

void removeHandle(void *handle, HandleKind kind) {
  // The check comes first, so removing a handle that is not held, or is of another kind, ends in
  // the fatal report instead of quietly doing nothing.
  checkHandle(handle, kind);
  handles().erase(handle);
}

bool isHandleOf(void *handle, HandleKind kind) {
  auto found = handles().find(handle);
  return found != handles().end() && found->second == kind;
}

void checkHandle(void *handle, HandleKind kind) {
  ASSERT_MESSAGE(isHandleOf(handle, kind),
                 "the script handed over a handle that it does not hold (never loaded, already "
                 "unloaded, or of another kind)");
}

int countHandles(HandleKind kind) {
  int count = 0;
  for (const auto &entry : handles())
    if (entry.second == kind)
      ++count;
  return count;
}

void *firstHandle(HandleKind kind) {
  // The handle returned is the first in the unordered map's iteration order, which is unspecified.
  // Null is returned when the kind has no handle.
  for (const auto &entry : handles())
    if (entry.second == kind)
      return entry.first;
  return nullptr;
}

std::vector<void *> handlesOf(HandleKind kind) {
  std::vector<void *> found;
  for (const auto &entry : handles())
    if (entry.second == kind)
      found.push_back(entry.first);
  return found;
}
