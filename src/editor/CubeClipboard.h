// What the editor's Ctrl+C took from the world for Ctrl+V: the boxes of cubes
// and the script objects inside a box, clipped to it, relative to the box's
// lowest corner. Also the walk over the regions a box of cubes touches and a
// zone's extent in cubes, which copying and filling share. Cube coordinates
// name grid corners (one cube is 10 world units); a box [low, high) holds the
// cubes from low up to, not including, high.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "BasicVector.h"

class CubeZone;
class WorldRegion;

class CubeClipboard {
 public:
  struct Box {
    Int3 low, high;
    int32_t cubeType;
  };
  struct Object {
    // World units from the copied box's lowest corner.
    Float3 offset;
    int32_t type;
  };

  // Takes what lies in the box [low, high) of the world (low below high on
  // every axis): each zone's part inside it, and the objects whose
  // position lies inside it (the upper faces excluded).
  void copyFrom(const Int3 &low, const Int3 &high);
  bool hasCopy() const { return isCopied; }

  // The copied box's edge lengths in cubes.
  Int3 size{0, 0, 0};
  std::vector<Box> boxes;
  std::vector<Object> objects;

  // Each region of the table that the box [low, high) reaches, with its
  // absolute region index.
  static void forEachRegionIn(const Int3 &low, const Int3 &high,
                              const std::function<void(WorldRegion &, const Int3 &)> &visit);
  // The zone's extent in cubes, its corners rounded to the grid.
  static void zoneCubes(const CubeZone &zone, Int3 &low, Int3 &high);

 private:
  bool isCopied = false;
};
