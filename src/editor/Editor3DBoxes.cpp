// The editor's box operations (one region, or split at region borders) and
// the cursor step of the movement keys.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Editor3D.h"
#include "FatalReport.h"
#include "IndexedWorld.h"
#include "EditorWireBoxes.h"
#include "KeyboardManager.h"
#include "WorldIndexator.h"

namespace {

const auto toWorld = EditorWireBoxes::toWorld;

}  // namespace

// Page up and page down step the height whatever the view; the arrow keys step on the ground
// plane, turned by viewQuadrant, and any other key gives no step.
Int3 Editor3D::moveVector(int key) const {
  if (key == keyCodePageUp)
    return Int3(0, 1, 0);
  if (key == keyCodePageDown)
    return Int3(0, -1, 0);
  if (key < keyCodeRight || key > keyCodeDown)
    return Int3(0, 0, 0);
  // Rows: quadrant; columns: right, left, up, down.
  static const Int3 steps[4][4] = {
      {Int3(-1, 0, 0), Int3(1, 0, 0), Int3(0, 0, 1), Int3(0, 0, -1)},
      {Int3(0, 0, -1), Int3(0, 0, 1), Int3(-1, 0, 0), Int3(1, 0, 0)},
      {Int3(1, 0, 0), Int3(-1, 0, 0), Int3(0, 0, -1), Int3(0, 0, 1)},
      {Int3(0, 0, 1), Int3(0, 0, -1), Int3(1, 0, 0), Int3(-1, 0, 0)},
  };
  if (viewQuadrant < 0 || viewQuadrant > 3)
    ASSERT(false);
  // The column is key - keyCodeRight, so the arrow key codes must run right, left, up, down in a
  // row; quadrant 0 with the right arrow steps (-1, 0, 0).
  return steps[viewQuadrant][key - keyCodeRight];
}

bool Editor3D::addBox(const Int3 &cornerA, const Int3 &cornerB, int cubeType) {
  Int3 positionMin(std::min(cornerA.x(), cornerB.x()), std::min(cornerA.y(), cornerB.y()),
                   std::min(cornerA.z(), cornerB.z()));
  Int3 positionMax(std::max(cornerA.x(), cornerB.x()), std::max(cornerA.y(), cornerB.y()),
                   std::max(cornerA.z(), cornerB.z()));
  ASSERT(positionMin.x() != positionMax.x() && positionMin.y() != positionMax.y() &&
         positionMin.z() != positionMax.z());
  // The corners are ordered first, so either may be passed; the centre is the low corner plus half
  // the size.
  Float3 size = toWorld(positionMax) - toWorld(positionMin);
  Float3 center = toWorld(positionMin) + size / 2.f;
  // The box goes to the region of one of its corners.
  history.touchPoint(toWorld(positionMin));
  // Both corners are touched so that the history holds the region that receives the zone,
  // whichever it is.
  history.touchPoint(toWorld(positionMax));
  return indexedWorld->addCubeZone(size, center, cubeType);
}

bool Editor3D::addBoxAcrossRegions(const Int3 &cornerA, const Int3 &cornerB, int cubeType) {
  Int3 lo(std::min(cornerA.x(), cornerB.x()), std::min(cornerA.y(), cornerB.y()),
          std::min(cornerA.z(), cornerB.z()));
  Int3 hi(std::max(cornerA.x(), cornerB.x()), std::max(cornerA.y(), cornerB.y()),
          std::max(cornerA.z(), cornerB.z()));
  int n = regionCubes();
  Int3 rlo, rhi;
  for (unsigned axis = 0; axis < 3; ++axis) {
    // Float division with floor rounds down for negative cubes too: with n = 10, cube -3 lies in
    // region -1, where integer division would give 0.
    rlo[axis] = static_cast<int>(std::floor(static_cast<float>(lo[axis]) / static_cast<float>(n)));
    rhi[axis] = static_cast<int>(std::floor(static_cast<float>(hi[axis]) / static_cast<float>(n)));
  }
  if (rlo == rhi) {
    if (addBox(hi, lo, cubeType))
      return true;
    printf("Box from %s to %s could not be placed in one region\n", consoleText(lo).c_str(),
           consoleText(hi).c_str());
    fflush(stdout);
    return false;
  }
  // Each region the box crosses gets one piece: lo in the first region, hi in the last, and the
  // region's own borders in between. With n = 10, x from 5 to 25 becomes [5, 10), [10, 20) and
  // [20, 25).
  for (int i = rlo.x(); i <= rhi.x(); ++i)
    for (int j = rlo.y(); j <= rhi.y(); ++j)
      for (int k = rlo.z(); k <= rhi.z(); ++k) {
        Int3 region(i, j, k);
        Int3 lower, upper;
        for (unsigned axis = 0; axis < 3; ++axis) {
          lower[axis] = region[axis] == rlo[axis] ? lo[axis] : n * region[axis];
          upper[axis] = region[axis] == rhi[axis] ? hi[axis] : n * (region[axis] + 1);
        }
        // A box ending exactly on a border, such as hi.x = 20, gives a flat piece in region 2,
        // which is skipped.
        if (lower.x() == upper.x() || lower.y() == upper.y() || lower.z() == upper.z())
          continue;
        if (!addBox(upper, lower, cubeType)) {
          printf("Box piece from %s to %s could not be placed in one region\n",
                 consoleText(lower).c_str(), consoleText(upper).c_str());
          fflush(stdout);
          // Pieces placed before the failure stay in the world.
          return false;
        }
      }
  return true;
}
