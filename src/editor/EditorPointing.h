// Pointing with the mouse in the editor: the ray from the camera through a
// window pixel, and the grid cell in front of the nearest cube face that ray
// meets among the zones of the regions drawn around the camera.
#pragma once

#include <limits>

#include "BasicVector.h"

class CubeZone;

class EditorPointing {
 public:
  // The ray of the last placed camera (its view matrix, field of view and
  // aspect ratio) through window pixel (x, y), y from the top: its start
  // (the camera) and its unit direction, world units.
  static void rayThroughPixel(int x, int y, Float3 &origin, Float3 &direction);
  // The lower corner (cube coordinates) of the cell in front of the nearest
  // face the ray enters before maxDistance, among the zones of the regions
  // within the drawn view cube around origin; false when it meets none.
  static bool cellInFront(const Float3 &origin, const Float3 &direction, Int3 &cell,
                          float maxDistance = std::numeric_limits<float>::infinity());
  // The cube type of the nearest zone the ray enters before maxDistance;
  // false when it meets none.
  static bool cubeTypeInFront(const Float3 &origin, const Float3 &direction, int &cubeType,
                              float maxDistance = std::numeric_limits<float>::infinity());
  // How far the ray goes before it meets the water surface at this height
  // (infinity when it never does).
  static float distanceToWater(const Float3 &origin, const Float3 &direction, float surface);
  // Where the ray enters the box [low, high] (world units): the distance and
  // the axis and side (-1 or +1) of the face; false when it misses or starts
  // inside.
  static bool enterBox(const Float3 &origin, const Float3 &direction, const Float3 &low,
                       const Float3 &high, float &distance, int &axis, int &side);

 private:
  // The zone a ray enters first, with where and through which face.
  struct ZoneHit {
    const CubeZone *zone = nullptr;
    float distance = 0.f;
    int axis = 0, side = 0;
  };
  static ZoneHit nearestZone(const Float3 &origin, const Float3 &direction, float maxDistance);
};
