// What the drawing keeps of one region: the vertex buffers uploaded from a
// mesh of one version of the region, the box of their corners, the job
// meshing it on a worker, and the frames in which the region was last found
// in the table and last in view.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "BasicVector.h"
#include "VBO.h"

class RegionMesh;
class WorldRegion;
struct MeshJob;

class RegionBuffers {
 public:
  // Uploads the mesh (main thread; its arrays are freed once in the
  // buffers), replacing what was there. Returns (VBO count, vertex count).
  std::pair<int, int> upload(RegionMesh &&mesh, uint64_t meshVersion);
  // Releases the buffers.
  void drop();
  bool hasBuffers() const { return set != nullptr; }
  // Buffers made from the region as it is now.
  bool isFreshFor(const WorldRegion &region) const;

  std::unique_ptr<VBOSet> set;
  // The region's version the buffers were made from.
  uint64_t version = 0;
  Float3 low, high;
  int nbVertices = 0;
  int nbQuadVertices = 0;
  size_t byteSize = 0;
  std::vector<int32_t> usedCubeTypes;
  // Frame numbers of the drawing's updates.
  uint64_t lastSeenFrame = 0;
  uint64_t aliveFrame = 0;
  // The job meshing the region on a worker, and whether the worker is done
  // with it (main thread's view, from the pool's finished list).
  std::shared_ptr<MeshJob> job;
  bool isJobDone = false;
  // The frame whose walk last asked for the region's job.
  uint64_t wantedFrame = 0;
};
