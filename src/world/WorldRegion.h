// One cubic region of the world (32 cubes, 320 world units, per axis): its
// cube zones and its script object records, with a version that every change
// renews. The drawing meshes the region and keeps its geometry with the
// version it was made from; a geometry of another version is out of date.
#pragma once

#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "BasicVector.h"
#include "CubeZone.h"
#include "CustomObject.h"

class WorldIndexator;

class WorldRegion {
 public:
  // The list a file operation handles, as its isObjects argument.
  static constexpr bool zoneList = false;
  static constexpr bool objectList = true;

  WorldRegion() = default;
  WorldRegion(const WorldRegion &) = delete;
  WorldRegion &operator=(const WorldRegion &) = delete;

  // The region changed: its geometry (the drawing's) is out of date, and is
  // made again before the region is drawn. Every change calls it.
  void dropGeometry() { contentVersion = ++lastContentVersion; }

  // The box of the zones, grown by geometryRoom for the faces' outward
  // offsets: what holds every corner the region's mesh would get (low above
  // high when there are no zones). False when some zone is not finite (its
  // geometry is never left out of the view).
  bool zoneBounds(Float3 &low, Float3 &high) const;
  static constexpr float geometryRoom = 2.f;

  void clear();
  bool deleteAt(const Float3 &point);
  bool deleteNearest(const Float3 &point);
  bool isCollidingPoint(const Float3 &point) const;
  bool intersectSegment(const Float3 &start, const Float3 &end, Float3 &hit) const;
  // A record that leaves the region, and whether it is the script's
  // current object (which follows it to its new place).
  struct MovedObject {
    CustomObject record;
    bool isCurrent;
  };
  // The per-frame walk: marks the region visited and its cube types used,
  // manages its objects and moves out every record that no longer lies in
  // this region (absolute region index), whoever moved it.
  void visit(const WorldIndexator &indexator, const Int3 &absoluteIndex,
             std::vector<MovedObject> &movedObjects, const ManageObjectCallback &manageObject);

  // One list of the world file: the zones, or with isObjects the objects.
  void write(FILE *fd, bool isObjects) const;
  void read(FILE *fd, bool isObjects);

  bool isEmpty() const { return zones.empty() && objects.empty(); }

  // Renewed with every change; no two regions or changes of one run share
  // a version.
  uint64_t contentVersion = ++lastContentVersion;
  std::vector<CubeZone> zones;
  std::vector<CustomObject> objects;
  bool visited = false;

 private:
  // The last version given (main thread only, as every change).
  static uint64_t lastContentVersion;
};
