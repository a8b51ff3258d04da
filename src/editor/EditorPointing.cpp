// The ray through a pixel, where it enters a box, and the nearest zone it
// enters among the regions drawn.
#include "EditorPointing.h"

#include <cmath>
#include <limits>

#include "Camera.h"
#include "CubeZone.h"
#include "DeviceManager.h"
#include "Scene2D.h"
#include "Scene3D.h"
#include "WorldIndexator.h"
#include "WorldRegion.h"

namespace {

// Rounds toward negative infinity, so -0.5 gives -1 where a plain cast would give 0.
int floorToInt(float v) {
  return static_cast<int>(std::floor(v));
}

}  // namespace

void EditorPointing::rayThroughPixel(int x, int y, Float3 &origin, Float3 &direction) {
  const Int2 &window = scene2D->windowSize;
  // Normalised device coordinates of the pixel's centre.
  float nx = 2.f * (static_cast<float>(x) + 0.5f) / static_cast<float>(window.x()) - 1.f;
  float ny = 1.f - 2.f * (static_cast<float>(y) + 0.5f) / static_cast<float>(window.y());
  float halfHeight = std::tan(scene3D->fieldOfView * 0.5f * degreesToRadians);
  // The eye looks down -z, so a point on the plane z = -1 spanned by the half field of view gives
  // the pixel's direction in eye space.
  Float3 eye(nx * halfHeight * scene3D->aspectRatio, ny * halfHeight, -1.f);
  // The view matrix turns world into eye directions; its transpose back.
  const float *m = scene3D->viewMatrix;
  direction = Float3(m[0] * eye.x() + m[1] * eye.y() + m[2] * eye.z(),
                     m[4] * eye.x() + m[5] * eye.y() + m[6] * eye.z(),
                     m[8] * eye.x() + m[9] * eye.y() + m[10] * eye.z());
  direction.normalize();
  // Only the view matrix's rotation part is used for the direction; the camera's position is the
  // ray's origin.
  origin = scene3D->camera->position;
}

bool EditorPointing::enterBox(const Float3 &origin, const Float3 &direction, const Float3 &low,
                              const Float3 &high, float &distance, int &axis, int &side) {
  float tEnter = -std::numeric_limits<float>::infinity();
  float tExit = std::numeric_limits<float>::infinity();
  int enterAxis = -1, enterSide = 0;
  for (int a = 0; a < 3; ++a) {
    float o = origin[a], d = direction[a];
    // A ray parallel to this axis misses unless its origin lies between the two faces on that
    // axis.
    if (d == 0.f) {
      if (o < low[a] || o > high[a])
        return false;
      continue;
    }
    // Entry and exit along one axis. For example, with the origin at x = 0, d = 1 and a box from 5
    // to 15, the ray enters at 5 and leaves at 15 through the low face (s = -1).
    float t1 = (low[a] - o) / d, t2 = (high[a] - o) / d;
    // Entering through the low face when moving up the axis.
    int s = d > 0.f ? -1 : 1;
    if (t1 > t2)
      std::swap(t1, t2);
    if (t1 > tEnter) {
      tEnter = t1;
      enterAxis = a;
      enterSide = s;
    }
    if (t2 < tExit)
      tExit = t2;
  }
  // Also rejects a box behind the ray or around its origin (entry before 0); side is -1 for the
  // low face and +1 for the high face.
  if (enterAxis < 0 || tEnter > tExit || tEnter < 0.f)
    return false;
  distance = tEnter;
  axis = enterAxis;
  side = enterSide;
  return true;
}

float EditorPointing::distanceToWater(const Float3 &origin, const Float3 &direction,
                                      float surface) {
  if (direction.y() == 0.f)
    return std::numeric_limits<float>::infinity();
  // The ray's distance to the horizontal plane y = surface; a plane at or behind the origin gives
  // infinity.
  float distance = (surface - origin.y()) / direction.y();
  return distance > 0.f ? distance : std::numeric_limits<float>::infinity();
}

EditorPointing::ZoneHit EditorPointing::nearestZone(const Float3 &origin, const Float3 &direction,
                                                    float maxDistance) {
  const float regionSize = worldIndexator->regionSize;
  Int3 center = worldIndexator->regionIndexOf(origin);
  // The regions the world draws: the view cube without its outer shell.
  int n = static_cast<int>(worldIndexator->viewDistance / regionSize);
  ZoneHit hit;
  // Starting at maxDistance keeps only zones entered strictly nearer than it; the nearest such
  // entry wins.
  hit.distance = maxDistance;
  for (int x = center.x() - n; x <= center.x() + n; ++x)
    for (int y = center.y() - n; y <= center.y() + n; ++y)
      for (int z = center.z() - n; z <= center.z() + n; ++z) {
        Int3 posIndex(x, y, z);
        if (!worldIndexator->isInsideTable(posIndex))
          continue;
        for (const CubeZone &zone : worldIndexator->getRegion(posIndex)->zones) {
          Float3 half = zone.size * 0.5f;
          float distance = 0.f;
          int axis = 0, side = 0;
          if (enterBox(origin, direction, zone.center - half, zone.center + half, distance, axis,
                       side) &&
              distance < hit.distance) {
            hit.distance = distance;
            hit.zone = &zone;
            hit.axis = axis;
            hit.side = side;
          }
        }
      }
  return hit;
}

bool EditorPointing::cellInFront(const Float3 &origin, const Float3 &direction, Int3 &cell,
                                 float maxDistance) {
  ZoneHit zoneHit = nearestZone(origin, direction, maxDistance);
  if (zoneHit.zone == nullptr)
    return false;
  Float3 hit = origin + direction * zoneHit.distance;
  Float3 half = zoneHit.zone->size * 0.5f;
  Float3 low = zoneHit.zone->center - half, high = zoneHit.zone->center + half;
  for (unsigned a = 0; a < 3; ++a) {
    // Cubes of the zone on this axis, the hit one clamped into them.
    int first = floorToInt(low[a] / 10.f + 0.5f);
    int last = floorToInt(high[a] / 10.f + 0.5f) - 1;
    if (static_cast<int>(a) == zoneHit.axis) {
      // On the entered axis the cell lies just outside the entered face: for that zone, the low
      // face (-1) gives cube 1 and the high face (+1) gives cube 5.
      cell[a] = zoneHit.side > 0 ? last + 1 : first - 1;
      continue;
    }
    int c = floorToInt(hit[a] / 10.f);
    // Clamping keeps a hit on a zone edge inside the zone: x = 50 would floor to 5 but becomes 4.
    cell[a] = c < first ? first : (c > last ? last : c);
  }
  return true;
}

bool EditorPointing::cubeTypeInFront(const Float3 &origin, const Float3 &direction, int &cubeType,
                                     float maxDistance) {
  ZoneHit zoneHit = nearestZone(origin, direction, maxDistance);
  if (zoneHit.zone == nullptr)
    return false;
  // The nearest zone's cube type, found by the same search that cellInFront uses.
  cubeType = zoneHit.zone->cubeTypeIndex;
  return true;
}
