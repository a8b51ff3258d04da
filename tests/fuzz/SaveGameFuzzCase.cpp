// A save-game file through the game loop's load step against the running world.
#include "FuzzCases.h"

#include "FatalReportCatcher.h"
#include "FuzzEnvironment.h"
#include "SaveGame.h"
#include "SaveGameQuota.h"
#include "ScriptBudget.h"

std::string fuzzSaveGame(const uint8_t *data, size_t size) {
  World *world = FuzzEnvironment::world();
  FuzzEnvironment::writeFile("fuzz.sav", data, size);
  FatalReportCatcher catcher;
  // The game's bounds.
  const ScriptLimits limits;
  SaveGameQuota quota(limits.saveGameBytes, limits.savedBytesPerRun);
  return catcher.reportOf([world, &quota] { loadGameFile("fuzz.sav", world, quota); });
}
