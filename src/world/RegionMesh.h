// The geometry of one region as plain arrays: its visible faces and shadow
// triangles grouped by texture, the box holding every corner, and the cube
// types whose textures it names. Made by the RegionMesher from the region's
// zones; the drawing uploads it into vertex buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "BasicVector.h"
#include "TextureGroups.h"

class RegionMesh {
 public:
  // Sets low and high from the groups' corners: low above high when there
  // are none, the whole space when some corner is not a number (such a box
  // is never left out of the view).
  void measure();
  // Bytes of the arrays (what the vertex buffers hold).
  size_t byteSize() const;

  TextureGroups groups;
  Float3 low;
  Float3 high;
  std::vector<int32_t> usedCubeTypes;
};
