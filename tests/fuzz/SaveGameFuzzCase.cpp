// A save-game file through the game loop's load step against the running world.
#include "FuzzCases.h"

#include "FatalReportCatcher.h"
#include "FuzzEnvironment.h"
#include "SaveGame.h"

std::string fuzzSaveGame(const uint8_t *data, size_t size) {
  World *world = FuzzEnvironment::world();
  FuzzEnvironment::writeFile("fuzz.sav", data, size);
  FatalReportCatcher catcher;
  return catcher.reportOf([world] { loadGameFile("fuzz.sav", world); });
}
