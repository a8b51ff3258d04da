// A game script run in the script host with the whole library, as the game
// runs it: the main chunk, lua_onInitGame, three frames (the world's update
// with script objects managed, the save-games asked for, lua_loop), and the
// unload. Its first line, when it begins with
// '#' (which the script loader skips), sets the game up: the rest of it is
// "game.conf" ("#libraries = base, string" opens those libraries), and
// "#dev;" before that runs the script in creator mode, where its failures
// are kept instead of reported. Then the script's leftovers (after a
// fatal report: state, models, sprites, object type states, variables) are
// cleared so that the next input starts as the game would. Scripts run under
// lower limits than the game's: 64 MB, a quarter of a second of script time
// and one second of wall time per callback, so that an input with a looping
// callback in every place stays well under the fuzzer's 10 seconds; and
// smaller bounds on variables, save-games and the console, so that inputs
// reach them.
#include "FuzzCases.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "CustomObject.h"
#include "CustomObjectTypeManager.h"
#include "FatalReport.h"
#include "FatalReportCatcher.h"
#include "FuzzEnvironment.h"
#include "GlobalVarTable.h"
#include "LuaFuncs.h"
#include "Player.h"
#include "SaveGame.h"
#include "SaveGameQuota.h"
#include "ScriptArgs.h"
#include "ScriptBudget.h"
#include "ScriptConsole.h"
#include "ScriptContext.h"
#include "ScriptFailure.h"
#include "ScriptHost.h"
#include "SpriteManager.h"
#include "World.h"

namespace {

// Where the player stood before the first script.
Float3 startPosition;
int32_t startMovementType = 0;

// Cubes a script built and the player's moves are undone, so that an input
// does the same whatever ran before it (and a finding can be replayed alone).
void restoreWorld(World *world) {
  world->indexedWorld.loadWorld();
  world->player->setPosition(startPosition);
  world->player->mvtType = startMovementType;
}

void clearScriptLeftovers() {
  releaseScriptModels();
  // The script's own sprites are the ones it holds handles of.
  for (void *handle : handlesOf(HANDLE_SPRITE)) {
    removeHandle(handle, HANDLE_SPRITE);
    spriteManager->removeSprite(static_cast<Sprite *>(handle));
  }
  for (void *handle : handlesOf(HANDLE_SOUND))
    removeHandle(handle, HANDLE_SOUND);
  cotm->customObjectIsUsed.assign(cotm->customObjectIsUsed.size(), 0);
  globalVarTable.clearGlobalVars();
  scriptContext.currentState = nullptr;
  CustomObject::currentObject = nullptr;
  scriptContext.quitRequested = false;
}

// The settings of the input's first line, and whether it asks for creator
// mode; without the line no "game.conf".
bool writeGameSettings(const uint8_t *data, size_t size) {
  std::remove("game.conf");
  if (size == 0 || data[0] != '#')
    return false;
  std::string line(reinterpret_cast<const char *>(data) + 1,
                   std::find(data, data + size, '\n') - (data + 1));
  const std::string creatorMark = "dev;";
  bool isCreatorMode = line.compare(0, creatorMark.size(), creatorMark) == 0;
  if (isCreatorMode)
    line.erase(0, creatorMark.size());
  FuzzEnvironment::writeFile("game.conf", reinterpret_cast<const uint8_t *>(line.data()),
                             line.size());
  return isCreatorMode;
}

// The save-games an input asked for, within its own small quota. Only files
// the input made are written, and they are removed after it, so that the
// folder stays as it was (the links to the game's data lead out of the
// folder, so no save goes through them).
class FuzzSaveGames {
 public:
  FuzzSaveGames() : quota(scriptLimits.saveGameBytes, scriptLimits.savedBytesPerRun) {}
  ~FuzzSaveGames() {
    for (const std::string &name : made)
      std::remove(name.c_str());
  }

  void handleRequests(World *world) {
    std::string loadName = scriptContext.loadGameFileName;
    std::string saveName = scriptContext.saveGameFileName;
    scriptContext.loadGameFileName = "";
    scriptContext.saveGameFileName = "";
    if (!loadName.empty())
      loadGameFile(loadName, world, quota);
    if (saveName.empty())
      return;
    bool isMine = std::find(made.begin(), made.end(), saveName) != made.end();
    if (!isMine && fileExists(saveName))
      return;
    if (!isMine)
      made.push_back(saveName);
    saveGameFile(saveName, world, quota);
  }

 private:
  SaveGameQuota quota;
  std::vector<std::string> made;
};

const int nbFrames = 3;

}  // namespace

std::string fuzzScript(const uint8_t *data, size_t size) {
  World *world = FuzzEnvironment::world();
  static bool isStartKept = false;
  if (!isStartKept) {
    startPosition = world->player->getPosition();
    startMovementType = world->player->mvtType;
    isStartKept = true;
  }
  scriptLimits.callbackMicroseconds = 250000;
  scriptLimits.memoryBytes = size_t(64) << 20;
  scriptLimits.callbackWallMicroseconds = 1000000;
  scriptLimits.maxGlobalVars = 4096;
  scriptLimits.globalVarBytes = size_t(64) << 10;
  scriptLimits.saveGameBytes = size_t(8) << 10;
  scriptLimits.savedBytesPerRun = size_t(12) << 10;
  FuzzEnvironment::writeFile("world.lua", data, size);
  isScriptFailureKept = writeGameSettings(data, size);
  std::unique_ptr<ScriptHost> host;
  FuzzSaveGames saveGames;
  FatalReportCatcher catcher;
  std::string report = catcher.reportOf([&host, &saveGames, world] {
    scriptContext.world = world;
    host.reset(ScriptHost::loadScript(scriptLibrary, FuzzEnvironment::soundManager(), FuzzEnvironment::font()));
    host->callScriptFunction("lua_onInitGame");
    for (int frame = 0; frame < nbFrames && !hasScriptFailed(); ++frame) {
      world->update(host->lua);
      saveGames.handleRequests(world);
      host->callScriptFunction("lua_loop");
      scriptConsole.flushIfDue();
    }
    host->unloadScript();
    scriptConsole.flush();
  });
  // Also after a clean unload: sprites the script did not unload stay with
  // the sprite manager until the game ends, which here is the next input.
  host.reset();
  isScriptFailureKept = false;
  forgetScriptFailure();
  clearScriptLeftovers();
  restoreWorld(world);
  // What the script drew is rendered now, as the game's end of frame would.
  glFinish();
  return report;
}
