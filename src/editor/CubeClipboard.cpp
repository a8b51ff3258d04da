// Copying a box of the world: the zones clipped to it and the objects in it,
// region by region.
#include "CubeClipboard.h"

#include <algorithm>
#include <cmath>

#include "CubeZone.h"
#include "CustomObject.h"
#include "EditorWireBoxes.h"
#include "WorldIndexator.h"
#include "WorldRegion.h"

namespace {

const auto toWorld = EditorWireBoxes::toWorld;

}  // namespace

void CubeClipboard::forEachRegionIn(
    const Int3 &low, const Int3 &high,
    const std::function<void(WorldRegion &, const Int3 &)> &visit) {
  // Half a cube inside the box's upper faces: the last region it reaches.
  Int3 first = worldIndexator->regionIndexOf(toWorld(low));
  // Five world units is half a cube. Without it, a box ending exactly on a region boundary would
  // also visit the next region, which holds none of its cubes.
  Int3 last = worldIndexator->regionIndexOf(toWorld(high) - Float3(5.f, 5.f, 5.f));
  for (int x = first.x(); x <= last.x(); ++x)
    for (int y = first.y(); y <= last.y(); ++y)
      for (int z = first.z(); z <= last.z(); ++z) {
        Int3 posIndex(x, y, z);
        // Regions outside the table are skipped. visit receives the absolute index, which is the
        // table index plus tableOrigin.
        if (worldIndexator->isInsideTable(posIndex))
          visit(*worldIndexator->getRegion(posIndex), posIndex + worldIndexator->tableOrigin);
      }
}

void CubeClipboard::zoneCubes(const CubeZone &zone, Int3 &low, Int3 &high) {
  Float3 half = zone.size * 0.5f;
  for (unsigned a = 0; a < 3; ++a) {
    // One cube is ten world units, and lround rounds halves away from zero: a centre of 25 with a
    // size of 30 gives low 1 and high 4.
    low[a] = static_cast<int>(std::lround((zone.center[a] - half[a]) / 10.f));
    high[a] = static_cast<int>(std::lround((zone.center[a] + half[a]) / 10.f));
  }
}

void CubeClipboard::copyFrom(const Int3 &low, const Int3 &high) {
  // A copy replaces the previous one entirely.
  boxes.clear();
  objects.clear();
  size = high - low;
  isCopied = true;
  const Float3 lowWorld = toWorld(low), highWorld = toWorld(high);
  forEachRegionIn(low, high, [&](WorldRegion &region, const Int3 &) {
    for (const CubeZone &zone : region.zones) {
      Int3 zoneLow, zoneHigh;
      zoneCubes(zone, zoneLow, zoneHigh);
      Box box{Int3(0, 0, 0), Int3(0, 0, 0), zone.cubeTypeIndex};
      bool isInside = true;
      for (unsigned a = 0; a < 3; ++a) {
        // Clipped to the box, then made relative to its corner: a box from x 2 to 6 and a zone
        // from 0 to 4 give 0 to 2. A zone that overlaps nowhere, or only touches a face, has low
        // equal to or above high on some axis and is dropped.
        box.low[a] = std::max(zoneLow[a], low[a]) - low[a];
        box.high[a] = std::min(zoneHigh[a], high[a]) - low[a];
        isInside = isInside && box.low[a] < box.high[a];
      }
      if (isInside)
        boxes.push_back(box);
    }
    for (const CustomObject &object : region.objects) {
      bool isInside = true;
      for (unsigned a = 0; a < 3; ++a)
        isInside = isInside && lowWorld[a] <= object.position[a] &&
                   object.position[a] < highWorld[a];
      if (isInside)
        objects.push_back(Object{object.position - lowWorld, object.type});
    }
  });
}
