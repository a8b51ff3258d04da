// "world.dat" through the world's own load, as the editor's "l" reloads it.
#include "FuzzCases.h"

#include "CubeTypeManager.h"
#include "FatalReportCatcher.h"
#include "FuzzEnvironment.h"
#include "World.h"

std::string fuzzWorldFile(const uint8_t *data, size_t size) {
  World *world = FuzzEnvironment::world();
  FuzzEnvironment::writeFile("world.dat", data, size);
  FatalReportCatcher catcher;
  std::string report = catcher.reportOf([world] { world->indexedWorld.loadWorld(); });
  // A load that stopped half way leaves an empty world for the next input.
  if (!report.empty()) {
    world->indexedWorld.clearAllRegions();
    cubeTypeManager->clearCubeTypes();
  }
  return report;
}
