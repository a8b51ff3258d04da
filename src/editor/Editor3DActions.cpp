// The editor's actions that both its keys and its menus run: deletes around
// the cursor, landscapes, shadows, loading, and stepping the current cube and
// script object types. Each works at the cursor with the current cube type.

#include <cstdio>

#include "CubeTypeManager.h"
#include "CubeZone.h"
#include "CubeZoneStaticShadows.h"
#include "Editor3D.h"
#include "IndexedWorld.h"
#include "FatalReport.h"
#include "WorldIndexator.h"
#include "WorldRegion.h"

namespace {

// Whether any zone of any region is of the cube type.
bool isCubeTypeInUse(int type) {
  const Int3 &size = worldIndexator->tableRegionSize;
  for (int x = 0; x < size.x(); ++x)
    for (int y = 0; y < size.y(); ++y)
      for (int z = 0; z < size.z(); ++z)
        for (const CubeZone &zone : worldIndexator->getRegion(Int3(x, y, z))->zones)
          if (zone.cubeTypeIndex == type)
            return true;
  return false;
}

}  // namespace

void Editor3D::deleteUnderCursor() {
  history.touchPoint(cursorWorldPosition());
  worldIndexator->deleteAt(cursorWorldPosition());
  worldIndexator->fitTableToContent();
}

void Editor3D::deleteNearestToCursor() {
  history.touchPoint(cursorWorldPosition());
  worldIndexator->deleteNearest(cursorWorldPosition());
  worldIndexator->fitTableToContent();
}

void Editor3D::clearCursorRegion() {
  history.touchPoint(cursorWorldPosition());
  worldIndexator->clearRegionAt(cursorWorldPosition());
  worldIndexator->fitTableToContent();
}

void Editor3D::clearRegionsAroundCursor(int nbRegions) {
  // The cursor's region lies nbRegions / 2 regions from the block's low end.
  const int n = regionCubes();
  for (int a = -nbRegions / 2; a < nbRegions / 2; ++a)
    for (int b = -nbRegions / 2; b < nbRegions / 2; ++b)
      for (int c = -nbRegions / 2; c < nbRegions / 2; ++c) {
        Int3 corner = cursor + Int3(a, b, c) * n;
        Float3 point = Float3(static_cast<float>(corner.x()), static_cast<float>(corner.y()),
                              static_cast<float>(corner.z())) *
                       10.f;
        history.touchPoint(point);
        worldIndexator->clearRegionAt(point);
      }
  worldIndexator->fitTableToContent();
}

void Editor3D::clearAllCubesAndObjects() {
  history.touchAllRegions();
  indexedWorld->clearAllRegions();
  worldIndexator->fitTableToContent();
}

bool Editor3D::landscapeTypes(int &bodyType, int &topType) const {
  int nbTypes = indexedWorld->getNbCubeType();
  if (nbTypes < 1)
    return false;
  bodyType = currentCubeType;
  topType = currentCubeType + 1 < nbTypes ? currentCubeType + 1 : currentCubeType;
  return true;
}

void Editor3D::generateOneRegion(int hillside) {
  int bodyType = 0, topType = 0;
  if (!landscapeTypes(bodyType, topType))
    return;
  worldGeneration.generateOneRegion(cursor, regionCubes(), bodyType, topType, hillside);
  // Not buried in the new ground, nor the camera that circles it.
  putCursorOnGround();
}

bool Editor3D::generateFromHeightmap(int nbRegions) {
  int bodyType = 0, topType = 0;
  if (!landscapeTypes(bodyType, topType))
    return true;
  bool isGenerated = worldGeneration.generateFromHeightmap(cursor, regionCubes(), bodyType, topType,
                                                           nbRegions, longActionProgress());
  if (isGenerated)
    putCursorOnGround();
  return isGenerated;
}

void Editor3D::computeShadows(bool isAllRegions) {
  if (isAllRegions) {
    history.touchAllRegions();
    CubeZoneStaticShadows::computeAllShadows(CubeZoneStaticShadows::PATH_FAST,
                                             longActionProgress());
  } else {
    history.touchPoint(cursorWorldPosition());
    CubeZoneStaticShadows::computeShadowsAt(cursorWorldPosition());
  }
}

RegionProgress Editor3D::longActionProgress() const {
  return startProgress ? startProgress(false) : RegionProgress();
}

void Editor3D::undo() {
  if (!history.undo()) {
    printf("Nothing to undo\n");
    fflush(stdout);
    return;
  }
  printf("Undone (%d to undo, %d to redo)\n", history.nbUndoSteps(), history.nbRedoSteps());
  fflush(stdout);
}

void Editor3D::redo() {
  if (!history.redo()) {
    printf("Nothing to redo\n");
    fflush(stdout);
    return;
  }
  printf("Redone (%d to undo, %d to redo)\n", history.nbUndoSteps(), history.nbRedoSteps());
  fflush(stdout);
}

void Editor3D::loadWorldFile() {
  // The editor's revert: no confirmation. A missing file is only reported.
  if (!fileExists(worldFileName)) {
    printf("No '%s' to load\n", worldFileName);
    fflush(stdout);
    return;
  }
  indexedWorld->loadWorld();
  currentCubeType = 0;
  // The loaded world is the new start: nothing before it can be undone.
  history.clear();
}

void Editor3D::saveWorldFile() {
  indexedWorld->saveWorld();
}

void Editor3D::openDialog(bool isModify) {
  dialog.open(isModify, indexedWorld->getNbCubeType());
}

void Editor3D::selectCubeType(int type) {
  if (type >= 0 && type < indexedWorld->getNbCubeType())
    currentCubeType = type;
}

void Editor3D::stepCubeType(int delta) {
  int nbTypes = indexedWorld->getNbCubeType();
  if (delta > 0 && currentCubeType < nbTypes - 1)
    ++currentCubeType;
  if (delta < 0 && currentCubeType > 0)
    --currentCubeType;
}

void Editor3D::stepObjectType(int delta, int nbObjectTypes) {
  if (delta > 0 && currentObjectType < nbObjectTypes - 1)
    ++currentObjectType;
  if (delta < 0 && currentObjectType > 0)
    --currentObjectType;
}

void Editor3D::selectObjectType(int type, int nbObjectTypes) {
  if (type >= 0 && type < nbObjectTypes)
    currentObjectType = type;
}

void Editor3D::selectBeforeLastCubeType(bool isRemovingLast) {
  int nbTypes = indexedWorld->getNbCubeType();
  // The last type, then the one before it; never below 0.
  currentCubeType = nbTypes - 1;
  if (currentCubeType > 0)
    --currentCubeType;
  if (currentCubeType < 0)
    currentCubeType = 0;
  if (!isRemovingLast || nbTypes < 1)
    return;
  if (isCubeTypeInUse(nbTypes - 1)) {
    printf("Cube type %d is still used by cubes of the world; not removed\n", nbTypes);
    fflush(stdout);
    return;
  }
  cubeTypeManager->removeLastCubeType();
  worldIndexator->dropAllGeometry();
  // Steps that would bring back cubes of the removed type go.
  history.forgetCubeTypesFrom(nbTypes - 1);
}
