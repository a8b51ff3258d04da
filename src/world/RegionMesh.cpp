// The box of a region's mesh and its size.
#include "RegionMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

void RegionMesh::measure() {
  const float inf = std::numeric_limits<float>::infinity();
  low = Float3(inf, inf, inf);
  high = Float3(-inf, -inf, -inf);
  bool isNumber = true;
  // std::min and std::max skip a NaN (every comparison with it is false), so a separate flag
  // records one.
  for (const auto &entry : groups.geometryByTexture) {
    for (const std::vector<Float3> *vertices :
         {&entry.second.verticesQuadVect, &entry.second.verticesTriVect})
      for (const Float3 &v : *vertices)
        for (unsigned a = 0; a < 3; ++a) {
          isNumber = isNumber && !std::isnan(v[a]);
          low[a] = std::min(low[a], v[a]);
          high[a] = std::max(high[a], v[a]);
        }
  }
  if (!isNumber) {
    low = Float3(-inf, -inf, -inf);
    high = Float3(inf, inf, inf);
  }
}

size_t RegionMesh::byteSize() const {
  // One Float3 and one Float2 per vertex.
  return groups.nbVertices() * (sizeof(Float3) + sizeof(Float2));
}
