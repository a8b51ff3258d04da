// Meshing without a window: cube types as the meshing sees them, with made-up
// texture names that tell each face apart (type t, face f: 100 t + f for the
// face, 100 t + 10 + f for its shadowed picture, 100 t + 50 for the shadow).
#pragma once

#include <vector>

#include "MeshingContext.h"

MeshCubeType testCubeType(int index, bool collidable);

// A context for these types; randomDraws as given.
MeshingContext testMeshingContext(const std::vector<MeshCubeType> &types,
                                  const std::vector<int> &randomDraws = {});
