// Script library: animated models and sounds. Models belong to the script
// until it unloads them; sounds belong to the sound manager for the run.
#include <string>
#include <vector>

#include "Animated3DModel.h"
#include "FatalReport.h"
#include "LuaFuncs.h"
#include "ScriptArgs.h"
#include "ScriptContext.h"
#include "ScriptPath.h"
#include "SoundManager.h"
#include "Sound_Abstract.h"

extern "C" {
#include <lua.h>
}

namespace {

// lua_touserdata gives 0 for a value that is not userdata, such as nil, a number or a string, so
// that fails the first check. checkHandle then makes sure the pointer is one the script registered
// as a model before the cast.
Animated3DModel *modelArg(lua_State *lua) {
  void *modelp = lua_touserdata(lua, 1);
  ASSERT(modelp != 0);
  checkHandle(modelp, HANDLE_MODEL);
  return static_cast<Animated3DModel *>(modelp);
}

// Makes the same two checks as modelArg, against the sound handles.
Sound_Abstract *soundArg(lua_State *lua) {
  void *soundp = lua_touserdata(lua, 1);
  ASSERT(soundp != 0);
  checkHandle(soundp, HANDLE_SOUND);
  return static_cast<Sound_Abstract *>(soundp);
}

// The file names from a stack index on; each checked against the game
// folder while no object with a destructor is alive (a refusal leaves by the
// script's error in creator mode), then converted.
Animated3DModel *newModel(lua_State *lua, int firstFile, int lastFile) {
  for (int i = firstFile; i <= lastFile; ++i) {
    size_t length = 0;
    const char *name = lua_tolstring(lua, i, &length);
    ScriptPath::checkAssetPath(name, length);
  }
  // In the second pass, a value with no string form (lua_tolstring gives NULL) becomes an empty
  // name.
  std::vector<std::string> fileNames;
  for (int i = firstFile; i <= lastFile; ++i) {
    size_t length = 0;
    const char *name = lua_tolstring(lua, i, &length);
    fileNames.push_back(name != NULL ? std::string(name, length) : "");
  }
  // From here the script owns the model. It is freed only by unload3DModel or by
  // releaseScriptModels.
  Animated3DModel *model = new Animated3DModel(fileNames, 1.f);
  addHandle(model, HANDLE_MODEL);
  return model;
}

}  // namespace

// Each handle leaves the handle list before its model is deleted, so the list never names freed
// memory.
void releaseScriptModels() {
  for (void *handle : handlesOf(HANDLE_MODEL)) {
    removeHandle(handle, HANDLE_MODEL);
    delete static_cast<Animated3DModel *>(handle);
  }
}

namespace LuaFuncs {

// Pushes light userdata, which Lua never collects, so the model lives until the script unloads it.
int load3DModel(lua_State *lua) {
  int argc = lua_gettop(lua);
  ASSERT(argc == 1);
  lua_pushlightuserdata(lua, newModel(lua, 1, 1));
  return 1;
}

// Argument 1 is the frame period and arguments 2 to argc are the frame files, so at least one file
// is required. With 4 arguments, the model is built from 3 files.
int load3DModelAnimated(lua_State *lua) {
  int argc = lua_gettop(lua);
  ASSERT(argc >= 2);
  int framePeriod = argTrunc(lua, 1);
  Animated3DModel *model = newModel(lua, 2, argc);
  model->framePeriod = framePeriod;
  lua_pushlightuserdata(lua, model);
  return 1;
}

int draw3DModel(lua_State *lua) {
  int argc = lua_gettop(lua);
  ASSERT(argc == 1);
  modelArg(lua)->draw();
  return 0;
}

// Removing the handle before the delete means a second unload of the same pointer fails
// checkHandle instead of deleting twice.
int unload3DModel(lua_State *lua) {
  int argc = lua_gettop(lua);
  ASSERT(argc == 1);
  Animated3DModel *model = modelArg(lua);
  removeHandle(model, HANDLE_MODEL);
  delete model;
  return 0;
}

int setModelAnimationSpeed(lua_State *lua) {
  int argc = lua_gettop(lua);
  ASSERT(argc == 2);
  Animated3DModel *model = modelArg(lua);
  model->framePeriod = Animated3DModel::framePeriodFromSpeed(argFloat(lua, 2));
  return 0;
}

int stopModelAnimation(lua_State *lua) {
  int argc = lua_gettop(lua);
  ASSERT(argc == 1);
  modelArg(lua)->isAnimating = false;
  return 0;
}

int startModelAnimation(lua_State *lua) {
  int argc = lua_gettop(lua);
  ASSERT(argc == 1);
  modelArg(lua)->isAnimating = true;
  return 0;
}

int loadSound(lua_State *lua) {
  int argc = lua_gettop(lua);
  ASSERT(argc == 1);
  size_t length = 0;
  const char *name = lua_tolstring(lua, 1, &length);
  ScriptPath::checkAssetPath(name, length);
  std::string fileName = name != NULL ? std::string(name, length) : "";
  Sound_Abstract *sound = scriptContext.soundManager->getSound(fileName);
  addHandle(sound, HANDLE_SOUND);
  lua_pushlightuserdata(lua, sound);
  return 1;
}

int playSound(lua_State *lua) {
  int argc = lua_gettop(lua);
  ASSERT(argc == 1);
  soundArg(lua)->play(false);
  return 0;
}

int isPlayingSound(lua_State *lua) {
  int argc = lua_gettop(lua);
  ASSERT(argc == 1);
  // Pushes 1 or 0 rather than a boolean, and 0 is true in Lua, so a script must compare the result
  // with 1.
  lua_pushinteger(lua, soundArg(lua)->isPlaying() ? 1 : 0);
  return 1;
}

}  // namespace LuaFuncs
