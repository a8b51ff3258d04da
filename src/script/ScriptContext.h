// The values the script library reads and writes, shared by the script host,
// the game loop and the script object types: one process-wide record.
#pragma once

#include <string>

#include "Colour.h"

class World;
class SoundManager;
class Font;
struct lua_State;

struct ScriptContext {
  World *world = nullptr;
  SoundManager *soundManager = nullptr;
  Font *font = nullptr;
  // The state the script object types call their functions in.
  lua_State *currentState = nullptr;
  float distanceToPlayer = 0.f;
  bool quitRequested = false;
  bool fullscreenSpriteDrawn = false;
  bool isWaterEnabled = true;
  Colour fogColor = {255, 255, 255, 255};
  // Pending save-game requests of the script, handled by the game loop
  // after the world's update: a file name, "" when none.
  std::string loadGameFileName;
  std::string saveGameFileName;
};

extern ScriptContext scriptContext;

