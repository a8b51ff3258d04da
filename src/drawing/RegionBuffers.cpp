// Uploading a region's mesh into its vertex buffers.
#include "RegionBuffers.h"

#include "RegionMesh.h"
#include "WorldRegion.h"

std::pair<int, int> RegionBuffers::upload(RegionMesh &&mesh, uint64_t meshVersion) {
  drop();
  byteSize = mesh.byteSize();
  low = mesh.low;
  high = mesh.high;
  usedCubeTypes = std::move(mesh.usedCubeTypes);
  set = std::make_unique<VBOSet>(std::move(mesh.groups));
  std::pair<int, int> counts = set->build();
  // The corners are in the buffers now: a region kept for later holds only
  // those.
  set->geometryByTexture.clear();
  version = meshVersion;
  nbVertices = set->nbVertices;
  nbQuadVertices = set->nbQuadVertices;
  return counts;
}

void RegionBuffers::drop() {
  set.reset();
  nbVertices = 0;
  nbQuadVertices = 0;
  byteSize = 0;
  usedCubeTypes.clear();
}

bool RegionBuffers::isFreshFor(const WorldRegion &region) const {
  return set != nullptr && version == region.contentVersion;
}
