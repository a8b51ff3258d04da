// Script library: text, print and assert, keys, mouse, clock, window size,
// quit, global variables, save and load requests, colours and the
// model-view matrix. No object with a destructor is alive while Lua may
// raise: arguments are converted first, results pushed last.
#include <GL/gl.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "Colour.h"
#include "DeviceManager.h"
#include "FatalReport.h"
#include "Font.h"
#include "GlobalVarTable.h"
#include "Image.h"
#include "KeyboardManager.h"
#include "LuaFuncs.h"
#include "Scene3D.h"
#include "ScriptArgs.h"
#include "ScriptConsole.h"
#include "ScriptContext.h"
#include "ScriptPath.h"

extern "C" {
#include <lua.h>
}

namespace LuaFuncs {

// lua_tostring also converts numbers, so drawText(42, x, y) prints "42". A value with no string
// form draws nothing, but its coordinates are still converted.
int drawText(lua_State *lua) {
  int argc = lua_gettop(lua);
  ASSERT(argc == 3);
  const char *text = lua_tostring(lua, 1);
  int x = argTrunc(lua, 2);
  int y = argTrunc(lua, 3);
  if (text != NULL)
    scriptContext.font->printText(Float2(1, 1), text, x, y);
  return 0;
}

int drawTextCenter(lua_State *lua) {
  int argc = lua_gettop(lua);
  ASSERT(argc == 1);
  const char *text = lua_tostring(lua, 1);
  if (text == NULL)
    return 0;
  Font *font = scriptContext.font;
  int w = font->measureText(-1, text, 1);
  int h = font->image->getHeight();
  // Centres using the measured width and the full height of the font image. For an 800×600 window,
  // a text 200 wide and an image 32 high, the text is drawn at x 300, y 284.
  font->printText(Float2(1, 1), text, (windowSize.x() - w) / 2, (windowSize.y() - h) / 2);
  return 0;
}

int scriptPrint(lua_State *lua) {
  int argc = lua_gettop(lua);
  ASSERT(argc == 1);
  // Limited in rate by the script console: a flood costs no output.
  if (lua_isuserdata(lua, 1)) {
    // A handle prints as its address in decimal.
    long long address = static_cast<long long>(reinterpret_cast<intptr_t>(lua_touserdata(lua, 1)));
    scriptConsoleLine("lua print: %lld", address);
  } else if (lua_isnumber(lua, 1)) {
    // lua_isnumber is also true for a numeric string such as "12", so such a string takes this
    // branch and prints as a whole number.
    scriptConsoleLine("lua print: %d", argNearest(lua, 1));
  } else if (lua_isstring(lua, 1)) {
    // Not through the formatted line, which would cut a long text short.
    scriptConsole.line(std::string("lua print: ") + lua_tostring(lua, 1));
  } else {
    // Values without a string form: their kind.
    const char *kind = lua_typename(lua, lua_type(lua, 1));
    // Booleans print their value instead of the type name "boolean".
    if (lua_isboolean(lua, 1))
      kind = lua_toboolean(lua, 1) ? "true" : "false";
    scriptConsoleLine("lua print: %s", kind);
  }
  return 0;
}

int scriptAssert(lua_State *lua) {
  int argc = lua_gettop(lua);
  ASSERT(argc == 1);
  // A comparison gives a boolean: true goes on, false fails as 0 does.
  bool isTrue = lua_isboolean(lua, 1) ? lua_toboolean(lua, 1) != 0 : argNearest(lua, 1) != 0;
  // The condition text passed to reportFatal is the key of a scriptCheckTexts entry, so the
  // failure is explained to the author as a false condition.
  if (!isTrue)
    reportFatal(__DATE__, __FILE__, "lua_tointeger(lua, 1)", __LINE__, __TIME__,
                "An assert condition into lua script was false.");
  return 0;
}

int getKey(lua_State *lua) {
  int argc = lua_gettop(lua);
  ASSERT(argc == 1);
  size_t length = 0;
  const char *text = lua_tolstring(lua, 1, &length);
  // A value with no string form becomes an empty view and then fails the size check. A number such
  // as 5 converts to "5" and passes.
  std::string_view chars(text != NULL ? text : "", text != NULL ? length : 0);
  ASSERT(chars.size() == 1);
  // The cast to unsigned char keeps a byte above 127 from becoming a negative index.
  lua_pushinteger(lua, keyboardManager->isKeyDown[static_cast<unsigned char>(chars[0])]);
  return 1;
}

int getMouseInfos(lua_State *lua) {
  int argc = lua_gettop(lua);
  ASSERT(argc == 0);
  // Three button states come first, then x and y: five results in that order.
  for (int button = 0; button < 3; ++button)
    lua_pushinteger(lua, isMouseButtonDown[button] ? 1 : 0);
  lua_pushinteger(lua, mousePosition2D.x());
  lua_pushinteger(lua, mousePosition2D.y());
  return 5;
}

int getPeriodDuration(lua_State *lua) {
  lua_pushinteger(lua, static_cast<int32_t>(static_cast<uint32_t>(periodDuration)));
  return 1;
}

int getTime(lua_State *lua) {
  int argc = lua_gettop(lua);
  ASSERT(argc == 0);
  lua_pushinteger(lua, getTimeMs());
  return 1;
}

int getWindowSize(lua_State *lua) {
  int argc = lua_gettop(lua);
  ASSERT(argc == 0);
  lua_pushinteger(lua, windowSize.x());
  lua_pushinteger(lua, windowSize.y());
  return 2;
}

int quitGame(lua_State *lua) {
  int argc = lua_gettop(lua);
  ASSERT(argc == 0);
  scriptContext.quitRequested = true;
  return 0;
}

namespace {

// A new name past the table's limits ends the script, the limit named.
void checkGlobalVarRoom(const char *name, size_t length) {
  if (globalVarTable.hasRoomFor(name, length))
    return;
  // A static buffer means no object with a destructor is alive if the check below ends the script.
  static char message[200];
  snprintf(message, sizeof message,
           "global variables limit: at most %zu names and %zu bytes of names and values "
           "(4 bytes a value)",
           globalVarTable.maxNbVars, globalVarTable.maxBytes);
  // Repeats the same test so that ASSERT_MESSAGE fails with the limit text built above.
  ASSERT_MESSAGE(globalVarTable.hasRoomFor(name, length), message);
}

}  // namespace

int setGlobalVar(lua_State *lua) {
  int argc = lua_gettop(lua);
  ASSERT(argc == 2);
  // The type checks come before any conversion, so a wrong argument fails with the entry named for
  // that exact condition in scriptCheckTexts.
  ASSERT(lua_isstring(lua, 1));
  ASSERT(lua_isnumber(lua, 2));
  int32_t value = argTrunc(lua, 2);
  size_t length = 0;
  const char *name = lua_tolstring(lua, 1, &length);
  // The room check runs before the std::string is built, so a failure leaves nothing to destroy.
  checkGlobalVarRoom(name, length);
  globalVarTable.setGlobalVar(std::string(name, length), value);
  return 0;
}

int getGlobalVar(lua_State *lua) {
  int argc = lua_gettop(lua);
  ASSERT(argc == 1);
  ASSERT(lua_isstring(lua, 1));
  size_t length = 0;
  const char *name = lua_tolstring(lua, 1, &length);
  int32_t value = globalVarTable.getGlobalVar(std::string(name, length));
  lua_pushinteger(lua, value);
  return 1;
}

int addToGlobalVar(lua_State *lua) {
  int argc = lua_gettop(lua);
  ASSERT(argc == 2);
  ASSERT(lua_isstring(lua, 1));
  ASSERT(lua_isnumber(lua, 2));
  int32_t delta = argTrunc(lua, 2);
  size_t length = 0;
  const char *name = lua_tolstring(lua, 1, &length);
  checkGlobalVarRoom(name, length);
  // The updated value is returned to the script.
  int32_t value = globalVarTable.addToGlobalVar(std::string(name, length), delta);
  lua_pushinteger(lua, value);
  return 1;
}

namespace {

// A save-game name stays inside the game folder: a refused one prints its
// console line and leaves the pending request as it was.
int requestSaveGame(lua_State *lua, std::string &request) {
  int argc = lua_gettop(lua);
  ASSERT(argc == 1);
  size_t length = 0;
  const char *name = lua_tolstring(lua, 1, &length);
  std::string fileName = name != NULL ? std::string(name, length) : "";
  if (ScriptPath::isSaveNameAllowed(fileName))
    request = fileName;
  return 0;
}

}  // namespace

// Only records the file name in scriptContext; no file is read here.
int loadGame(lua_State *lua) {
  return requestSaveGame(lua, scriptContext.loadGameFileName);
}

// Only records the file name in scriptContext; nothing is written here.
int saveGame(lua_State *lua) {
  return requestSaveGame(lua, scriptContext.saveGameFileName);
}

int setColor(lua_State *lua) {
  int argc = lua_gettop(lua);
  ASSERT(argc == 4);
  int r = argNearest(lua, 1);
  int g = argNearest(lua, 2);
  int b = argNearest(lua, 3);
  int a = argNearest(lua, 4);
  // The upper bounds are checked first, so 300 fails with the "above 255" text. Both checks run
  // before the cast to GLubyte, which would otherwise wrap 256 to 0.
  ASSERT(r < 256 && g < 256 && b < 256 && a < 256);
  ASSERT(r >= 0 && g >= 0 && b >= 0 && a >= 0);
  glColor4ub(static_cast<GLubyte>(r), static_cast<GLubyte>(g), static_cast<GLubyte>(b),
             static_cast<GLubyte>(a));
  return 0;
}

int setFogColor(lua_State *lua) {
  int argc = lua_gettop(lua);
  ASSERT(argc == 3);
  int r = argNearest(lua, 1);
  int g = argNearest(lua, 2);
  int b = argNearest(lua, 3);
  ASSERT(r < 256 && g < 256 && b < 256);
  ASSERT(r >= 0 && g >= 0 && b >= 0);
  // The fog colour is stored with alpha 255, and clearBackground later clears the screen to it.
  scriptContext.fogColor = {static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                            static_cast<uint8_t>(b), 255};
  return 0;
}

int clearBackground(lua_State *lua) {
  int argc = lua_gettop(lua);
  ASSERT(argc == 0);
  deviceManager->clearScreen(scriptContext.fogColor);
  return 0;
}

int move3DPosition(lua_State *lua) {
  int argc = lua_gettop(lua);
  ASSERT(argc == 3);
  // Multiplies onto the current matrix, so calls add up: two calls of move3DPosition(1, 0, 0) move
  // 2 along x.
  glTranslatef(argFloat(lua, 1), argFloat(lua, 2), argFloat(lua, 3));
  return 0;
}

int setCurrentPosition(lua_State *lua) {
  int argc = lua_gettop(lua);
  ASSERT(argc == 3);
  // Starts again from the view matrix, discarding any earlier moves and rotations.
  glLoadMatrixf(scene3D->viewMatrix);
  glTranslatef(argFloat(lua, 1), argFloat(lua, 2), argFloat(lua, 3));
  return 0;
}

int rotatePosition(lua_State *lua) {
  int argc = lua_gettop(lua);
  ASSERT(argc == 3);
  // glRotatef takes degrees, and the rotations are applied about x, then y, then z.
  glRotatef(argFloat(lua, 1), 1, 0, 0);
  glRotatef(argFloat(lua, 2), 0, 1, 0);
  glRotatef(argFloat(lua, 3), 0, 0, 1);
  return 0;
}

}  // namespace LuaFuncs
