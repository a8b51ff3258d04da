// Script library: sprites, drawn where the script says or full screen.
#include <string>
#include <vector>

#include "DeviceManager.h"
#include "FatalReport.h"
#include "LuaFuncs.h"
#include "ScriptArgs.h"
#include "ScriptContext.h"
#include "ScriptPath.h"
#include "Sprite.h"
#include "SpriteManager.h"

extern "C" {
#include <lua.h>
}

namespace {

// The null check first (its condition is the one a script's author reads
// about), then that the script holds the handle.
Sprite *spriteArg(lua_State *lua) {
  void *spritep = lua_touserdata(lua, 1);
  ASSERT(spritep != 0);
  checkHandle(spritep, HANDLE_SPRITE);
  return static_cast<Sprite *>(spritep);
}

// Cleared to opaque black, the sprite drawn centred in the window.
void drawCentred(Sprite *sprite) {
  Int2 size = sprite->getScaledSize();
  // Integer division halves both the window size and the scaled size. For an 800-wide window and a
  // 301-wide sprite, x is 400 - 150 = 250.
  sprite->position = Int2(windowSize.x() / 2 - size.x() / 2, windowSize.y() / 2 - size.y() / 2);
  sprite->draw();
  // Set after every centred draw; draw2DWorld resets it to false each time it runs.
  scriptContext.fullscreenSpriteDrawn = true;
}

}  // namespace

// held is a local vector, so it keeps its size while the handles are removed, and the returned
// count is the number of sprites released.
int releaseScriptSprites() {
  std::vector<void *> held = handlesOf(HANDLE_SPRITE);
  for (void *handle : held) {
    removeHandle(handle, HANDLE_SPRITE);
    spriteManager->removeSprite(static_cast<Sprite *>(handle));
  }
  return static_cast<int>(held.size());
}

namespace LuaFuncs {

int load2DSprite(lua_State *lua) {
  int argc = lua_gettop(lua);
  ASSERT(argc == 1);
  size_t length = 0;
  const char *name = lua_tolstring(lua, 1, &length);
  ScriptPath::checkAssetPath(name, length);
  std::string fileName = name != NULL ? std::string(name, length) : "";
  // The sprite belongs to the sprite manager. It goes back through removeSprite and is never
  // deleted here.
  Sprite *sprite = spriteManager->createSprite(fileName, 1);
  addHandle(sprite, HANDLE_SPRITE);
  lua_pushlightuserdata(lua, sprite);
  return 1;
}

int draw2DSprite(lua_State *lua) {
  int argc = lua_gettop(lua);
  ASSERT(argc == 3);
  Sprite *sprite = spriteArg(lua);
  sprite->position = Int2(argTrunc(lua, 2), argTrunc(lua, 3));
  sprite->draw();
  return 0;
}

int unload2DSprite(lua_State *lua) {
  int argc = lua_gettop(lua);
  ASSERT(argc == 1);
  Sprite *sprite = spriteArg(lua);
  removeHandle(sprite, HANDLE_SPRITE);
  // The handle is removed first, so a later use of the same pointer fails checkHandle.
  spriteManager->removeSprite(sprite);
  return 0;
}

int drawSpriteFullscreen(lua_State *lua) {
  int argc = lua_gettop(lua);
  ASSERT(argc == 1);
  Sprite *sprite = spriteArg(lua);
  deviceManager->clearScreen(colourBlack);
  drawCentred(sprite);
  return 0;
}

int drawSpriteFullscreenStretched(lua_State *lua) {
  int argc = lua_gettop(lua);
  ASSERT(argc == 1);
  Sprite *sprite = spriteArg(lua);
  deviceManager->clearScreen(colourBlack);
  sprite->fitInto(windowSize);
  drawCentred(sprite);
  // Setting the scale back to 1, 1 after drawing limits the stretch to this draw, so a later
  // draw2DSprite shows the sprite unscaled.
  sprite->scale = Float2(1, 1);
  return 0;
}

}  // namespace LuaFuncs
