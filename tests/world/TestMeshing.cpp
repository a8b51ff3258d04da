/*
 * Builds meshing inputs without a window: cube types whose texture numbers encode their type and
 * face, and a context that lists every given type as used.
 */
#include "world/TestMeshing.h"

#include <cstddef>

MeshCubeType testCubeType(int index, bool collidable) {
  MeshCubeType type;
  type.isKnown = true;
  type.collidable = collidable;
  for (int f = 0; f < 6; ++f) {
    // For index 2 this gives faces 200 to 205 and shadowed faces 210 to 215; numbers overlap
    // between types once index or face numbering passes these bands.
    type.faceTexture[f] = 100 * index + f;
    type.faceShadowedTexture[f] = 100 * index + 10 + f;
  }
  type.shadowTexture = 100 * index + 50;
  return type;
}

MeshingContext testMeshingContext(const std::vector<MeshCubeType> &types,
                                  const std::vector<int> &randomDraws) {
  MeshingContext context;
  context.cubeTypes = types;
  // Each type's position in the vector is its index, so 0 to size - 1 are marked used, in order.
  for (size_t i = 0; i < types.size(); ++i)
    context.usedCubeTypes.push_back(static_cast<int32_t>(i));
  context.randomDraws = randomDraws;
  return context;
}
