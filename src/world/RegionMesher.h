// Turns a region's zones into its mesh: every zone's visible faces (those no
// other solid zone of the region covers, asked of a grid of the zones) and
// its shadow triangles, grouped by texture. Reads only its arguments, so it
// may run on any thread while the main thread changes the world.
#pragma once

#include <vector>

#include "RegionMesh.h"

class CubeZone;
class MeshingContext;

class RegionMesher {
 public:
  // context was taken from these zones (MeshingContext::of).
  static RegionMesh mesh(const std::vector<CubeZone> &zones, const MeshingContext &context);
  // The same geometry asking every zone of the list about every face: the
  // reference the grid is held against (tests and benchmarks).
  static RegionMesh meshByListScan(const std::vector<CubeZone> &zones,
                                   const MeshingContext &context);
};
