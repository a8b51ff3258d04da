// The editor's work on what a box holds: copy (Ctrl+C) and paste (Ctrl+V),
// fill (every cube of the box made of the current type), and the cursor put
// back on the ground after a generation. Each is one step of the history:
// the regions are touched before they change.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "CubeZone.h"
#include "Editor3D.h"
#include "EditorWireBoxes.h"
#include "IndexedWorld.h"
#include "WorldIndexator.h"
#include "WorldRegion.h"

namespace {

// How far above and below the cursor the ground is looked for, in cubes:
// the highest terrain column is 103 cubes, with random boxes on top.
const int groundSearchReach = 160;

void say(const std::string &line) {
  printf("%s\n", line.c_str());
  fflush(stdout);
}

std::string sizeText(const Int3 &size) {
  return std::to_string(size.x()) + " x " + std::to_string(size.y()) + " x " +
         std::to_string(size.z());
}

// The started box's corners as lowest and highest; false when it is flat
// on some axis.
bool boxBetween(const Int3 &a, const Int3 &b, Int3 &low, Int3 &high) {
  for (unsigned axis = 0; axis < 3; ++axis) {
    low[axis] = std::min(a[axis], b[axis]);
    high[axis] = std::max(a[axis], b[axis]);
  }
  return low.x() < high.x() && low.y() < high.y() && low.z() < high.z();
}

CubeZone zoneOfCubes(int32_t cubeType, const Int3 &low, const Int3 &high) {
  Float3 lowWorld = EditorWireBoxes::toWorld(low), highWorld = EditorWireBoxes::toWorld(high);
  return CubeZone(cubeType, (lowWorld + highWorld) / 2.f, highWorld - lowWorld);
}

// The zone [zoneLow, zoneHigh) without its part [innerLow, innerHigh) (which
// lies inside it), as at most six boxes of its own type: slabs along x, then
// along y inside those, then along z.
void addZoneAround(std::vector<CubeZone> &zones, int32_t cubeType, const Int3 &zoneLow,
                   const Int3 &zoneHigh, const Int3 &innerLow, const Int3 &innerHigh) {
  Int3 low = zoneLow, high = zoneHigh;
  for (unsigned axis = 0; axis < 3; ++axis) {
    if (low[axis] < innerLow[axis]) {
      Int3 sliceHigh = high;
      sliceHigh[axis] = innerLow[axis];
      zones.push_back(zoneOfCubes(cubeType, low, sliceHigh));
    }
    if (innerHigh[axis] < high[axis]) {
      Int3 sliceLow = low;
      sliceLow[axis] = innerHigh[axis];
      zones.push_back(zoneOfCubes(cubeType, sliceLow, high));
    }
    low[axis] = innerLow[axis];
    high[axis] = innerHigh[axis];
  }
}

// The zones of a region that the box [low, high) reaches: each of another
// type than type is replaced by its part inside the box, of that type, and
// the rest of it; a zone wholly inside keeps its record (shadows and all)
// and changes only its type. Returns how many zones changed; the region is
// touched in the history before its first change.
int fillRegion(WorldRegion &region, const Int3 &absoluteIndex, const Int3 &low, const Int3 &high,
               int32_t type, EditHistory &history) {
  std::vector<CubeZone> zones;
  int nbChanged = 0;
  for (const CubeZone &zone : region.zones) {
    Int3 zoneLow, zoneHigh, innerLow, innerHigh;
    CubeClipboard::zoneCubes(zone, zoneLow, zoneHigh);
    bool isOverlapping = zone.cubeTypeIndex != type;
    for (unsigned a = 0; a < 3; ++a) {
      innerLow[a] = std::max(zoneLow[a], low[a]);
      innerHigh[a] = std::min(zoneHigh[a], high[a]);
      isOverlapping = isOverlapping && innerLow[a] < innerHigh[a];
    }
    if (!isOverlapping) {
      zones.push_back(zone);
      continue;
    }
    if (nbChanged++ == 0)
      history.touchRegion(absoluteIndex);
    if (innerLow == zoneLow && innerHigh == zoneHigh) {
      zones.push_back(zone);
      zones.back().cubeTypeIndex = type;
      continue;
    }
    // The pieces have no shadows, as new boxes have none.
    addZoneAround(zones, zone.cubeTypeIndex, zoneLow, zoneHigh, innerLow, innerHigh);
    zones.push_back(zoneOfCubes(type, innerLow, innerHigh));
  }
  if (nbChanged > 0) {
    region.zones = std::move(zones);
    region.dropGeometry();
  }
  return nbChanged;
}

}  // namespace

bool Editor3D::endStartedBox(Int3 &low, Int3 &high, const std::string &noBoxLine,
                             const std::string &flatLine) {
  if (!isBoxStarted) {
    say(noBoxLine);
    return false;
  }
  isBoxStarted = false;
  if (!boxBetween(boxStart, cursor, low, high)) {
    say(flatLine);
    return false;
  }
  return true;
}

void Editor3D::copyStartedBox() {
  Int3 low, high;
  if (!endStartedBox(low, high, "Ctrl+C copies the started box: start one with the space bar",
                     "Nothing copied: the box is flat"))
    return;
  clipboard.copyFrom(low, high);
  say("Copied " + std::to_string(clipboard.boxes.size()) + " boxes and " +
      std::to_string(clipboard.objects.size()) + " objects (" + sizeText(clipboard.size) +
      " cubes)");
}

void Editor3D::pasteAtCursor(int nbObjectTypes) {
  if (!clipboard.hasCopy()) {
    say("Nothing to paste: Ctrl+C copies a started box");
    return;
  }
  int nbBoxes = 0, nbObjects = 0, nbLeftOut = 0;
  for (const CubeClipboard::Box &box : clipboard.boxes) {
    if (box.cubeType < 0 || box.cubeType >= indexedWorld->getNbCubeType()) {
      ++nbLeftOut;
      continue;
    }
    if (!addBoxAcrossRegions(cursor + box.low, cursor + box.high, box.cubeType))
      break;
    ++nbBoxes;
  }
  const Float3 origin = cursorWorldPosition();
  for (const CubeClipboard::Object &object : clipboard.objects) {
    if (object.type < 0 || object.type >= nbObjectTypes) {
      ++nbLeftOut;
      continue;
    }
    history.touchPoint(origin + object.offset);
    indexedWorld->addObject(origin + object.offset, object.type);
    ++nbObjects;
  }
  say("Pasted " + std::to_string(nbBoxes) + " boxes and " + std::to_string(nbObjects) +
      " objects at " + cubeText(cursor) +
      (nbLeftOut > 0 ? " (" + std::to_string(nbLeftOut) + " of types that no longer exist left out)"
                     : ""));
}

void Editor3D::fillStartedBox() {
  const std::string noBoxLine = "\"f\" fills the started box: start one with the space bar";
  Int3 low, high;
  if (indexedWorld->getNbCubeType() < 1) {
    say(noBoxLine);
    isBoxStarted = false;
    return;
  }
  if (!endStartedBox(low, high, noBoxLine, "Nothing filled: the box is flat"))
    return;
  const int32_t type = currentCubeType;
  int nbChanged = 0;
  CubeClipboard::forEachRegionIn(low, high, [&](WorldRegion &region, const Int3 &absoluteIndex) {
    nbChanged += fillRegion(region, absoluteIndex, low, high, type, history);
  });
  say("Filled " + std::to_string(nbChanged) + " boxes with cube type " +
      std::to_string(type + 1));
}

bool Editor3D::isCellFilled(const Int3 &cell) {
  Float3 center = EditorWireBoxes::toWorld(cell) + Float3(5.f, 5.f, 5.f);
  Int3 posIndex = worldIndexator->regionIndexOf(center);
  if (!worldIndexator->isInsideTable(posIndex))
    return false;
  for (const CubeZone &zone : worldIndexator->getRegion(posIndex)->zones) {
    Float3 half = zone.size * 0.5f;
    bool isInside = true;
    for (unsigned a = 0; a < 3; ++a)
      isInside = isInside && zone.center[a] - half[a] < center[a] &&
                 center[a] < zone.center[a] + half[a];
    if (isInside)
      return true;
  }
  return false;
}

void Editor3D::putCursorOnGround() {
  for (int y = cursor.y() + groundSearchReach; y >= cursor.y() - groundSearchReach; --y)
    if (isCellFilled(Int3(cursor.x(), y, cursor.z()))) {
      cursor.y() = y + 1;
      return;
    }
}
