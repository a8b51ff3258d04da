// The fast shadow path. It gives the reference's results bit for bit: the
// same float operations in the same order for every value that is kept, and
// only skips work whose outcome is known: casters a face cannot use (decided
// on the two coordinates every caster corner takes per axis), projected
// triangles no cell point can lie in (by the point test's own necessary
// conditions, through an index by v interval and h extent), and solid casters
// far from a removal point (through a grid). Zones only write their own
// lists, so they are computed on all cores; the console text of each zone is
// buffered and printed in the serial order.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "CubeType.h"
#include "CubeTypeManager.h"
#include "CubeZone.h"
#include "CubeZoneStaticShadows.h"
#include "ShadowCell.h"
#include "WorldIndexator.h"
#include "WorldRegion.h"

namespace {

// Queried points stay within this distance of a face's cells.
const float faceMargin = 10.f;

bool isInsideBox(const Float3 &low, const Float3 &high, const Float3 &point) {
  for (unsigned i = 0; i < 3; ++i)
    if (low[i] > point[i] || high[i] < point[i])
      return false;
  return true;
}

bool isFiniteBox(const Float3 &low, const Float3 &high) {
  for (unsigned i = 0; i < 3; ++i)
    if (!std::isfinite(low[i]) || !std::isfinite(high[i]))
      return false;
  return true;
}

// h below which no triangle of these extents can hold a point: every
// crossing of its edges is then right of the point, so crossings come in
// pairs. Below 10^6 in magnitude a computed crossing is off by less than 0.6;
// larger triangles get no limit.
float leftLimitOf(float minH, float maxH, float minV, float maxV) {
  const float bound = 1e6f;
  if (!(std::fabs(minH) < bound && std::fabs(maxH) < bound && std::fabs(minV) < bound &&
        std::fabs(maxV) < bound))
    return -INFINITY;
  return minH - 2.f;
}

// Whether a triangle (or caster) of these extents can hold a point of a
// face with half extents a, b.
bool canReachFace(float minH, float maxH, float minV, float maxV, float a, float b) {
  return !(maxV < -b - faceMargin || minV > b + faceMargin || maxH < -a - faceMargin ||
           leftLimitOf(minH, maxH, minV, maxV) > a + faceMargin);
}

// Whether the caster's projection onto the face plane, estimated in double
// precision from the two coordinates its corners take per axis, may reach
// the face. The margin covers the float rounding of the exact projection, so
// a caster refused here would be refused by canReachFace after projecting.
bool mayReachFace(const Float3 &casterLow, const Float3 &casterHigh, float seenLow, float seenHigh,
                  const Float3 &light, const Float3 &center, int axis, int hAxis, int vAxis,
                  float plane, float a, float b) {
  double lightAxis = light[axis];
  double toLow = seenLow - lightAxis, toHigh = seenHigh - lightAxis;
  if (toLow == 0. || toHigh == 0.)
    return true;
  double s[2] = {(plane - lightAxis) / toLow, (plane - lightAxis) / toHigh};
  double low[2], high[2], magnitude = std::fabs(lightAxis) + std::fabs(static_cast<double>(plane));
  const int axes[2] = {hAxis, vAxis};
  for (int n = 0; n < 2; ++n) {
    int ax = axes[n];
    double l = light[ax], c = center[ax];
    double p[2] = {casterLow[ax], casterHigh[ax]};
    low[n] = INFINITY;
    high[n] = -INFINITY;
    for (double corner : p)
      for (double scale : s) {
        double projected = l + (corner - l) * scale - c;
        low[n] = std::min(low[n], projected);
        high[n] = std::max(high[n], projected);
      }
    magnitude += std::fabs(l) + std::fabs(c) + std::fabs(low[n]) + std::fabs(high[n]);
  }
  if (!std::isfinite(magnitude) || magnitude > 1e12)
    return true;
  double margin = 1. + 1e-4 * magnitude;
  if (high[1] + margin < -b - faceMargin || low[1] - margin > b + faceMargin ||
      high[0] + margin < -a - faceMargin)
    return false;
  bool isBounded = true;
  for (int n = 0; n < 2; ++n)
    isBounded = isBounded && std::fabs(low[n]) + margin < 1e6 && std::fabs(high[n]) + margin < 1e6;
  return !(isBounded && low[0] - margin - 2. > a + faceMargin);
}

struct CasterBox {
  CubeZone *zone;
  Float3 corners[8];
  // The bounds of the zone's point test.
  Float3 low, high;
  bool isCollidable;
  // A cube type index the point test would refuse.
  bool isTypeInvalid;
};

// Solid casters by the x, z cell of the ground they cover, for the removal
// of triangles inside them.
class RemovalGrid {
 public:
  void build(const std::vector<CasterBox> &boxes) {
    this->boxes = &boxes;
    double lowX = INFINITY, lowZ = INFINITY, highX = -INFINITY, highZ = -INFINITY;
    for (const CasterBox &box : boxes)
      if (isGridded(box)) {
        lowX = std::min(lowX, static_cast<double>(box.low.x()));
        lowZ = std::min(lowZ, static_cast<double>(box.low.z()));
        highX = std::max(highX, static_cast<double>(box.high.x()));
        highZ = std::max(highZ, static_cast<double>(box.high.z()));
      }
    if (!(lowX <= highX)) {
      lowX = highX = lowZ = highZ = 0.;
    }
    baseX = lowX;
    baseZ = lowZ;
    nbX = static_cast<int>(std::min(256., std::max(1., (highX - lowX) / 10.)));
    nbZ = static_cast<int>(std::min(256., std::max(1., (highZ - lowZ) / 10.)));
    scaleX = nbX / std::max(1e-9, highX - lowX);
    scaleZ = nbZ / std::max(1e-9, highZ - lowZ);
    cellStart.assign(static_cast<size_t>(nbX) * nbZ + 1, 0);
    unbounded.clear();
    for (int pass = 0; pass < 2; ++pass) {
      std::vector<uint32_t> fill(cellStart.begin(), cellStart.end() - 1);
      if (pass == 1)
        cellItems.assign(cellStart.back(), 0);
      for (uint32_t k = 0; k < boxes.size(); ++k) {
        const CasterBox &box = boxes[k];
        if (!isGridded(box)) {
          if (pass == 0 && (box.isCollidable || box.isTypeInvalid))
            unbounded.push_back(k);
          continue;
        }
        for (int i = cellOf(box.low.x(), baseX, scaleX, nbX);
             i <= cellOf(box.high.x(), baseX, scaleX, nbX); ++i)
          for (int j = cellOf(box.low.z(), baseZ, scaleZ, nbZ);
               j <= cellOf(box.high.z(), baseZ, scaleZ, nbZ); ++j) {
            size_t cell = static_cast<size_t>(i) * nbZ + j;
            if (pass == 0)
              ++cellStart[cell + 1];
            else
              cellItems[fill[cell]++] = k;
          }
      }
      if (pass == 0)
        for (size_t c = 1; c < cellStart.size(); ++c)
          cellStart[c] += cellStart[c - 1];
    }
  }

  // Some solid caster holds all three points.
  bool isHidden(const Float3 points[3]) const {
    for (uint32_t k : unbounded)
      if (holds(k, points))
        return true;
    for (int p = 0; p < 3; ++p)
      for (unsigned i = 0; i < 3; ++i)
        if (std::isnan(points[p][i])) {
          // A NaN coordinate is inside every box: ask them all.
          for (uint32_t k = 0; k < boxes->size(); ++k)
            if (holds(k, points))
              return true;
          return false;
        }
    size_t cell = static_cast<size_t>(cellOf(points[0].x(), baseX, scaleX, nbX)) * nbZ +
                  cellOf(points[0].z(), baseZ, scaleZ, nbZ);
    for (uint32_t n = cellStart[cell]; n < cellStart[cell + 1]; ++n)
      if (holds(cellItems[n], points))
        return true;
    return false;
  }

 private:
  static bool isGridded(const CasterBox &box) {
    return box.isCollidable && !box.isTypeInvalid && isFiniteBox(box.low, box.high);
  }
  // Monotone in the coordinate, so a box holding a point covers its cell.
  static int cellOf(float coordinate, double base, double scale, int nb) {
    double cell = (static_cast<double>(coordinate) - base) * scale;
    if (!(cell >= 0.))
      return 0;
    if (cell >= nb)
      return nb - 1;
    return static_cast<int>(cell);
  }
  bool holds(uint32_t k, const Float3 points[3]) const {
    const CasterBox &box = (*boxes)[k];
    // The point test ends the program on such a type, as the reference does.
    if (box.isTypeInvalid)
      box.zone->isCollidingPoint(points[0]);
    if (!box.isCollidable)
      return false;
    return isInsideBox(box.low, box.high, points[0]) && isInsideBox(box.low, box.high, points[1]) &&
           isInsideBox(box.low, box.high, points[2]);
  }

  const std::vector<CasterBox> *boxes = NULL;
  double baseX = 0., baseZ = 0., scaleX = 1., scaleZ = 1.;
  int nbX = 1, nbZ = 1;
  std::vector<uint32_t> cellStart, cellItems, unbounded;
};

struct ColumnCasters {
  std::vector<CasterBox> boxes;
  RemovalGrid grid;
};

// Collidable flags read once, so that workers never mark types as used.
std::vector<char> collidableFlags() {
  std::vector<char> flags;
  for (CubeType *type : cubeTypeManager->cubeTypes)
    flags.push_back(type->collidable ? 1 : 0);
  return flags;
}

void buildColumn(int x, int z, const std::vector<char> &isCollidable, ColumnCasters &column) {
  std::vector<CubeZone *> casters = CubeZoneStaticShadows::collectShadowCasters(x, z);
  column.boxes.resize(casters.size());
  for (size_t k = 0; k < casters.size(); ++k) {
    CasterBox &box = column.boxes[k];
    box.zone = casters[k];
    ShadowCell::casterCorners(*box.zone, box.corners);
    Float3 half = box.zone->size * 0.5f;
    box.low = box.zone->center - half;
    box.high = box.zone->center + half;
    int id = box.zone->cubeTypeIndex;
    box.isTypeInvalid = id < 0 || id >= static_cast<int>(isCollidable.size());
    box.isCollidable = !box.isTypeInvalid && isCollidable[id];
  }
  column.grid.build(column.boxes);
}

// The casters of one region's column by the directions in which its light
// sees them along one axis: a point X has the directions
// ((X.h - L.h) / (X.a - L.a), (X.v - L.v) / (X.a - L.a)), which its
// projection onto any plane across that axis keeps. A caster can shade a face
// only if its box of directions meets the directions of the face's extended
// rectangle. Casters around the light's plane, or whose projections could get
// too large for the face test's limits, are always offered.
class DirectionIndex {
 public:
  // planeDistance and centerDistance bound, over the region's zones,
  // |plane - L.a| and |L - centre| on the two other axes.
  void build(const std::vector<CasterBox> &boxes, const Float3 &light, int axis,
             double planeDistance, double centerDistance) {
    isUsable = std::isfinite(planeDistance) && std::isfinite(centerDistance);
    always.clear();
    cellStart.clear();
    cellItems.clear();
    if (!isUsable)
      return;
    int h = axis == 0 ? 1 : 0, v = axis == 2 ? 1 : 2;
    std::vector<double> directionBoxes(boxes.size() * 4);
    std::vector<char> isIndexed(boxes.size(), 0);
    double lowest[2] = {INFINITY, INFINITY}, highest[2] = {-INFINITY, -INFINITY};
    for (size_t k = 0; k < boxes.size(); ++k) {
      double *box = &directionBoxes[4 * k];
      box[0] = box[2] = INFINITY;
      box[1] = box[3] = -INFINITY;
      bool isBelow = false, isAbove = false;
      for (const Float3 &corner : boxes[k].corners) {
        double toCorner = static_cast<double>(corner[axis]) - light[axis];
        isBelow = isBelow || !(toCorner > 0.);
        isAbove = isAbove || !(toCorner < 0.);
        double dh = (corner[h] - static_cast<double>(light[h])) / toCorner;
        double dv = (corner[v] - static_cast<double>(light[v])) / toCorner;
        box[0] = std::min(box[0], dh);
        box[1] = std::max(box[1], dh);
        box[2] = std::min(box[2], dv);
        box[3] = std::max(box[3], dv);
      }
      double largest = std::max(std::max(std::fabs(box[0]), std::fabs(box[1])),
                                std::max(std::fabs(box[2]), std::fabs(box[3])));
      if ((isBelow && isAbove) || !(largest * planeDistance + centerDistance < 5e5)) {
        always.push_back(static_cast<uint32_t>(k));
        continue;
      }
      isIndexed[k] = 1;
      lowest[0] = std::min(lowest[0], box[0]);
      highest[0] = std::max(highest[0], box[1]);
      lowest[1] = std::min(lowest[1], box[2]);
      highest[1] = std::max(highest[1], box[3]);
    }
    for (int n = 0; n < 2; ++n) {
      if (!(lowest[n] <= highest[n]))
        lowest[n] = highest[n] = 0.;
      base[n] = lowest[n];
      scale[n] = nbCells / std::max(1e-12, highest[n] - lowest[n]);
    }
    cellStart.assign(nbCells * nbCells + 1, 0);
    for (int pass = 0; pass < 2; ++pass) {
      std::vector<uint32_t> fill(cellStart.begin(), cellStart.end() - 1);
      if (pass == 1)
        cellItems.assign(cellStart.back(), 0);
      for (size_t k = 0; k < boxes.size(); ++k) {
        if (!isIndexed[k])
          continue;
        const double *box = &directionBoxes[4 * k];
        for (int i = cellOf(box[0], 0); i <= cellOf(box[1], 0); ++i)
          for (int j = cellOf(box[2], 1); j <= cellOf(box[3], 1); ++j) {
            size_t cell = static_cast<size_t>(i) * nbCells + j;
            if (pass == 0)
              ++cellStart[cell + 1];
            else
              cellItems[fill[cell]++] = static_cast<uint32_t>(k);
          }
      }
      if (pass == 0)
        for (size_t c = 1; c < cellStart.size(); ++c)
          cellStart[c] += cellStart[c - 1];
    }
  }

  // Calls visit(k) for the casters whose directions may meet the box
  // [low0, high0] x [low1, high1] (some more than once), or for all of them
  // when the index cannot tell.
  template <class Visit>
  void forEach(size_t nbBoxes, double low0, double high0, double low1, double high1,
               Visit visit) const {
    if (!isUsable || !(low0 <= high0) || !(low1 <= high1)) {
      for (size_t k = 0; k < nbBoxes; ++k)
        visit(static_cast<uint32_t>(k));
      return;
    }
    for (uint32_t k : always)
      visit(k);
    for (int i = cellOf(low0, 0); i <= cellOf(high0, 0); ++i)
      for (int j = cellOf(low1, 1); j <= cellOf(high1, 1); ++j) {
        size_t cell = static_cast<size_t>(i) * nbCells + j;
        for (uint32_t n = cellStart[cell]; n < cellStart[cell + 1]; ++n)
          visit(cellItems[n]);
      }
  }

 private:
  static const int nbCells = 64;
  // Monotone in the direction, so a box meeting another shares a cell.
  int cellOf(double direction, int n) const {
    double cell = (direction - base[n]) * scale[n];
    if (!(cell >= 0.))
      return 0;
    if (cell >= nbCells)
      return nbCells - 1;
    return static_cast<int>(cell);
  }

  bool isUsable = false;
  double base[2] = {0., 0.}, scale[2] = {1., 1.};
  std::vector<uint32_t> always, cellStart, cellItems;
};

// The casters of a region's column as its light sees them.
struct RegionCasters {
  const ColumnCasters *column;
  Float3 light;
  DirectionIndex directions[3];
};

void buildRegionCasters(const std::vector<CubeZone> &zones, RegionCasters &region) {
  const Float3 &light = region.light;
  for (int axis = 0; axis < 3; ++axis) {
    double planeDistance = 0., centerDistance = 0.;
    for (const CubeZone &zone : zones) {
      Float3 half = zone.size * 0.5f;
      Float3 min = zone.center - half, max = zone.center + half;
      planeDistance =
          std::max(planeDistance, std::fabs(static_cast<double>(min[axis]) - light[axis]));
      planeDistance =
          std::max(planeDistance, std::fabs(static_cast<double>(max[axis]) - light[axis]));
      for (int other = 0; other < 3; ++other)
        if (other != axis)
          centerDistance = std::max(
              centerDistance, std::fabs(static_cast<double>(zone.center[other]) - light[other]));
      if (!std::isfinite(planeDistance) || !std::isfinite(centerDistance))
        planeDistance = INFINITY;
    }
    region.directions[axis].build(region.column->boxes, light, axis, planeDistance, centerDistance);
  }
}

// What one worker reuses from zone to zone.
struct Scratch {
  std::vector<Float2> triangles[6];
  ShadowFaceIndex index;
  // Which casters a face has seen: the face's stamp.
  std::vector<uint32_t> marks;
  uint32_t stamp = 0;
};

// The zone's box as the light sees it, shared by the steps below.
struct ZoneView {
  CubeZone &zone;
  const Float3 &light;
  Float3 half, min, max;
};

// One lit face: its axis, the two axes of its plane, and the plane.
struct FaceView {
  int face, axis, hAxis, vAxis;
  float plane;
};

// The directions from the light (the offset along the face's plane axes per
// unit along its axis) that may reach the face.
struct DirectionWindow {
  double low0, high0, low1, high1;
};

// A face is in shadow when the light does not stand in front of it. Clears
// the zone's triangles and the scratch lists of the lit faces; returns how
// many faces are lit, listed in faces.
int markFacesAwayFromLight(const ZoneView &view, Scratch &scratch, int faces[6]) {
  CubeZone &zone = view.zone;
  const Float3 &light = view.light;
  for (int j = 0; j < 6; ++j)
    zone.shadowTrianglesForEachFace[j].clear();
  zone.isFaceInShadow[0] = light.x() >= view.min.x();
  zone.isFaceInShadow[1] = light.x() <= view.max.x();
  zone.isFaceInShadow[2] = light.y() >= view.min.y();
  zone.isFaceInShadow[3] = light.y() <= view.max.y();
  zone.isFaceInShadow[4] = light.z() >= view.min.z();
  zone.isFaceInShadow[5] = light.z() <= view.max.z();

  int nbFaces = 0;
  for (int j = 0; j < 6; ++j)
    if (!zone.isFaceInShadow[j]) {
      faces[nbFaces++] = j;
      scratch.triangles[j].clear();
    }
  return nbFaces;
}

FaceView faceViewOf(const ZoneView &view, int face) {
  FaceView f;
  f.face = face;
  ShadowCell::faceAxes(face, f.axis, f.hAxis, f.vAxis);
  f.plane = face % 2 == 0 ? view.min[f.axis] : view.max[f.axis];
  return f;
}

// The directions of the face's rectangle, extended as the face test allows
// and by the rounding of the projections; none (not a number) when the light
// lies in the face's plane.
DirectionWindow directionsReachingFace(const ZoneView &view, const FaceView &f) {
  const Float3 &light = view.light;
  const Float3 &center = view.zone.center;
  const Float3 &half = view.half;
  int hAxis = f.hAxis, vAxis = f.vAxis;
  double toPlane = static_cast<double>(f.plane) - light[f.axis];
  double slack = 1. + 1e-6 * (std::fabs(static_cast<double>(light[hAxis])) +
                              std::fabs(static_cast<double>(light[vAxis])) +
                              std::fabs(static_cast<double>(center[hAxis])) +
                              std::fabs(static_cast<double>(center[vAxis])));
  double hLow = center[hAxis] - static_cast<double>(half[hAxis]) - faceMargin - slack;
  double hHigh = center[hAxis] + static_cast<double>(half[hAxis]) + faceMargin + 2. + slack;
  double vLow = center[vAxis] - static_cast<double>(half[vAxis]) - faceMargin - slack;
  double vHigh = center[vAxis] + static_cast<double>(half[vAxis]) + faceMargin + slack;
  double d0[2] = {(hLow - light[hAxis]) / toPlane, (hHigh - light[hAxis]) / toPlane};
  double d1[2] = {(vLow - light[vAxis]) / toPlane, (vHigh - light[vAxis]) / toPlane};
  DirectionWindow w;
  w.low0 = std::min(d0[0], d0[1]);
  w.high0 = std::max(d0[0], d0[1]);
  w.low1 = std::min(d1[0], d1[1]);
  w.high1 = std::max(d1[0], d1[1]);
  w.low0 -= 1e-9 * (1. + std::fabs(w.low0));
  w.high0 += 1e-9 * (1. + std::fabs(w.high0));
  w.low1 -= 1e-9 * (1. + std::fabs(w.low1));
  w.high1 += 1e-9 * (1. + std::fabs(w.high1));
  if (toPlane == 0.)
    w.low0 = w.high0 = NAN;
  return w;
}

// Appends the 36 triangles of the caster's shadow on the face, unless the
// face test refuses the caster or its shadow cannot reach the face.
void addCasterTriangles(const ZoneView &view, const FaceView &f, const CasterBox &caster,
                        std::vector<Float2> &triangles) {
  const Float3 &light = view.light;
  const Float3 &min = view.min;
  const Float3 &max = view.max;
  int axis = f.axis;
  const Float3 &casterLow = caster.corners[7];
  const Float3 &casterHigh = caster.corners[0];
  // Every corner takes one of two coordinates on the face's axis.
  float seenLow = casterLow[axis], seenHigh = casterHigh[axis];
  if (axis != 1) {
    seenLow = ShadowCell::adjustedCoordinate(seenLow, min[axis], max[axis], light[axis],
                                             casterLow[axis], casterHigh[axis]);
    seenHigh = ShadowCell::adjustedCoordinate(seenHigh, min[axis], max[axis], light[axis],
                                              casterLow[axis], casterHigh[axis]);
  }
  if (!ShadowCell::isCornerAccepted(f.face, seenLow, min[axis], max[axis], light[axis]) ||
      !ShadowCell::isCornerAccepted(f.face, seenHigh, min[axis], max[axis], light[axis]))
    return;
  if (!mayReachFace(casterLow, casterHigh, seenLow, seenHigh, light, view.zone.center, axis,
                    f.hAxis, f.vAxis, f.plane, view.half[f.hAxis], view.half[f.vAxis]))
    return;
  Float2 projected[8];
  bool isUsable = true;
  for (int k = 0; k < 8 && isUsable; ++k) {
    Float3 seen = caster.corners[k];
    if (axis != 1)
      seen[axis] = ShadowCell::adjustedCoordinate(seen[axis], min[axis], max[axis], light[axis],
                                                  casterLow[axis], casterHigh[axis]);
    Float3 point;
    isUsable = ShadowCell::projectCorner(seen, light, axis, f.plane, view.zone.center, point);
    projected[k] = Float2(point[f.hAxis], point[f.vAxis]);
  }
  if (!isUsable)
    return;
  float minH = projected[0].x(), maxH = minH, minV = projected[0].y(), maxV = minV;
  for (int k = 1; k < 8; ++k) {
    minH = std::min(minH, projected[k].x());
    maxH = std::max(maxH, projected[k].x());
    minV = std::min(minV, projected[k].y());
    maxV = std::max(maxV, projected[k].y());
  }
  if (!canReachFace(minH, maxH, minV, maxV, view.half[f.hAxis], view.half[f.vAxis]))
    return;
  for (int c = 0; c < 36; ++c)
    triangles.push_back(projected[occluderTriangleCorners[c]]);
}

// The shadow triangles of every other caster on one lit face, each caster
// taken once however many index cells list it.
void collectFaceTriangles(const ZoneView &view, const RegionCasters &region, Scratch &scratch,
                          const FaceView &f) {
  const std::vector<CasterBox> &boxes = region.column->boxes;
  DirectionWindow w = directionsReachingFace(view, f);
  uint32_t stamp = ++scratch.stamp;
  auto visit = [&](uint32_t k) {
    if (scratch.marks[k] == stamp)
      return;
    scratch.marks[k] = stamp;
    if (boxes[k].zone == &view.zone)
      return;
    addCasterTriangles(view, f, boxes[k], scratch.triangles[f.face]);
  };
  region.directions[f.axis].forEach(boxes.size(), w.low0, w.high0, w.low1, w.high1, visit);
}

// The lit faces' cells shaded from their collected triangles; a face with
// too many cells is skipped with its console line.
void shadeLitFaces(const ZoneView &view, Scratch &scratch, const int faces[6], int nbFaces,
                   std::string &text) {
  CubeZone &zone = view.zone;
  const Float3 &half = view.half;
  for (int n = 0; n < nbFaces; ++n) {
    int j = faces[n];
    int axis, hAxis, vAxis;
    ShadowCell::faceAxes(j, axis, hAxis, vAxis);
    float plane = j % 2 == 0 ? -half[axis] : half[axis];
    if (!ShadowCell::isCellCountBounded(half[hAxis], half[vAxis])) {
      text += ShadowCell::skippedFaceLine(zone, j);
      continue;
    }
    scratch.index.build(scratch.triangles[j], half[hAxis], half[vAxis]);
    ShadowCell::shadeFace(zone.shadowTrianglesForEachFace[j], plane, scratch.index, j, half[hAxis],
                          half[vAxis]);
  }
}

// Drops the shadow triangles that solid cubes of the column hide.
void dropHiddenTriangles(CubeZone &zone, const RegionCasters &region) {
  for (int j = 0; j < 6; ++j) {
    std::vector<Float3> &list = zone.shadowTrianglesForEachFace[j];
    size_t nbKept = 0;
    for (size_t k = 0; k + 2 < list.size(); k += 3) {
      Float3 points[3] = {ShadowCell::removalPoint(zone.center, list[k], j),
                          ShadowCell::removalPoint(zone.center, list[k + 1], j),
                          ShadowCell::removalPoint(zone.center, list[k + 2], j)};
      if (region.column->grid.isHidden(points))
        continue;
      for (int p = 0; p < 3; ++p)
        list[nbKept++] = list[k + p];
    }
    ShadowCell::keepPoints(list, nbKept);
  }
}

void computeZoneFast(CubeZone &zone, const RegionCasters &region, Scratch &scratch,
                     std::string &text) {
  Float3 half = zone.size * 0.5f;
  ZoneView view{zone, region.light, half, zone.center - half, zone.center + half};
  int faces[6];
  int nbFaces = markFacesAwayFromLight(view, scratch, faces);
  if (scratch.marks.size() < region.column->boxes.size())
    scratch.marks.resize(region.column->boxes.size(), 0);
  for (int n = 0; n < nbFaces; ++n)
    collectFaceTriangles(view, region, scratch, faceViewOf(view, faces[n]));
  shadeLitFaces(view, scratch, faces, nbFaces, text);
  dropHiddenTriangles(zone, region);
}

struct ZoneWork {
  CubeZone *zone;
  const RegionCasters *region;
};

}  // namespace

void ShadowFaceIndex::build(const std::vector<Float2> &triangles, float a, float b) {
  entries.clear();
  for (size_t k = 0; k + 2 < triangles.size(); k += 3) {
    Entry entry;
    float minH = triangles[k].x(), minV = triangles[k].y();
    entry.maxH = minH;
    entry.maxV = minV;
    for (int p = 0; p < 3; ++p) {
      const Float2 &corner = triangles[k + p];
      entry.corners[p] = corner;
      minH = std::min(minH, corner.x());
      entry.maxH = std::max(entry.maxH, corner.x());
      minV = std::min(minV, corner.y());
      entry.maxV = std::max(entry.maxV, corner.y());
    }
    entry.minV = minV;
    entry.leftLimit = leftLimitOf(minH, entry.maxH, minV, entry.maxV);
    // A point on no edge's v interval, or right of every edge, is outside.
    if (!(minV < entry.maxV) || !canReachFace(minH, entry.maxH, minV, entry.maxV, a, b))
      continue;
    entries.push_back(entry);
  }
  isBucketed = false;
  nbQueries = 0;
  faceB = b;
}

void ShadowFaceIndex::buildBuckets() const {
  isBucketed = true;
  float b = faceB;
  double low = -static_cast<double>(b) - faceMargin, high = static_cast<double>(b) + faceMargin;
  nbBuckets = static_cast<int>(std::min(64., std::max(1., (high - low) / 2.)));
  base = low;
  scale = nbBuckets / (high - low);
  bucketStart.assign(nbBuckets + 1, 0);
  for (const Entry &entry : entries)
    for (int k = bucketOf(entry.minV); k <= bucketOf(entry.maxV); ++k)
      ++bucketStart[k + 1];
  for (int k = 1; k <= nbBuckets; ++k)
    bucketStart[k] += bucketStart[k - 1];
  bucketEntries.resize(bucketStart[nbBuckets]);
  std::vector<uint32_t> fill(bucketStart.begin(), bucketStart.end() - 1);
  for (uint32_t n = 0; n < entries.size(); ++n)
    for (int k = bucketOf(entries[n].minV); k <= bucketOf(entries[n].maxV); ++k)
      bucketEntries[fill[k]++] = n;
}

int ShadowFaceIndex::bucketOf(float v) const {
  double bucket = (static_cast<double>(v) - base) * scale;
  if (!(bucket >= 0.))
    return 0;
  if (bucket >= nbBuckets)
    return nbBuckets - 1;
  return static_cast<int>(bucket);
}

bool ShadowFaceIndex::isInShadow(const Float2 &point) const {
  float h = point.x(), v = point.y();
  // A face asked only a few times is scanned whole; the buckets pay off
  // beyond.
  if (!isBucketed && ++nbQueries > 32)
    buildBuckets();
  if (!isBucketed) {
    for (const Entry &entry : entries)
      if (entry.maxH >= h && entry.minV < v && v <= entry.maxV && !(h < entry.leftLimit) &&
          CubeZoneStaticShadows::isPointInTriangle(point, entry.corners))
        return true;
    return false;
  }
  int k = bucketOf(v);
  for (uint32_t n = bucketStart[k]; n < bucketStart[k + 1]; ++n) {
    const Entry &entry = entries[bucketEntries[n]];
    if (entry.maxH < h)
      continue;
    // A crossed edge needs min v < v <= max v and h <= its largest h.
    if (!(entry.minV < v && v <= entry.maxV) || h < entry.leftLimit)
      continue;
    if (CubeZoneStaticShadows::isPointInTriangle(point, entry.corners))
      return true;
  }
  return false;
}

namespace {

// The casters of the columns of some consecutive regions, with the zones
// that they light: what one batch of the computation holds at once.
struct ShadowBatch {
  std::vector<std::unique_ptr<ColumnCasters>> columns;
  std::vector<std::unique_ptr<RegionCasters>> regionCasters;
  std::vector<ZoneWork> work;
  // Per region of the batch: where its zones end in work.
  std::vector<size_t> regionEnd;
};

// The zones of every region from `first` to `last` (excluded), with the
// casters of their columns, each column built once.
void prepareBatch(const std::vector<Int3> &regions, size_t first, size_t last,
                  const std::vector<char> &isCollidable, ShadowBatch &batch) {
  // The (x, z) of each column built, in the order of batch.columns.
  std::vector<Int2> columnKeys;
  for (size_t r = first; r < last; ++r) {
    const Int3 &posIndex = regions[r];
    Int2 key(posIndex.x(), posIndex.z());
    size_t column = static_cast<size_t>(std::find(columnKeys.begin(), columnKeys.end(), key) -
                                        columnKeys.begin());
    if (column == columnKeys.size()) {
      columnKeys.push_back(key);
      batch.columns.emplace_back(new ColumnCasters());
      buildColumn(posIndex.x(), posIndex.z(), isCollidable, *batch.columns.back());
      ++CubeZoneStaticShadows::nbCasterColumnsBuilt;
    }
    std::vector<CubeZone> &zones = worldIndexator->getRegion(posIndex)->zones;
    if (!zones.empty()) {
      batch.regionCasters.emplace_back(new RegionCasters());
      RegionCasters &casters = *batch.regionCasters.back();
      casters.column = batch.columns[column].get();
      casters.light = CubeZoneStaticShadows::shadowLightOf(posIndex);
      buildRegionCasters(zones, casters);
    }
    for (CubeZone &zone : zones)
      batch.work.push_back(ZoneWork{&zone, batch.regionCasters.back().get()});
    batch.regionEnd.push_back(batch.work.size());
  }
  CubeZoneStaticShadows::mostCasterColumnsHeld = std::max(
      CubeZoneStaticShadows::mostCasterColumnsHeld, static_cast<int>(batch.columns.size()));
}

// The end of the batch starting at `first`: the regions up to the one before
// the first region of a column past `nbColumns` columns.
size_t batchEnd(const std::vector<Int3> &regions, size_t first, int nbColumns) {
  std::vector<Int2> columns;
  size_t r = first;
  for (; r < regions.size(); ++r) {
    Int2 column(regions[r].x(), regions[r].z());
    if (std::find(columns.begin(), columns.end(), column) != columns.end())
      continue;
    if (static_cast<int>(columns.size()) == nbColumns)
      break;
    columns.push_back(column);
  }
  return r;
}

// One batch's zones on all cores, its console text and progress in the
// serial order; `first` is the batch's first region in regions.
void computeBatch(const std::vector<Int3> &regions, size_t first, const ShadowBatch &batch,
                  bool isPrintingRegions, const RegionProgress &progress) {
  const std::vector<ZoneWork> &work = batch.work;
  std::unique_ptr<std::atomic<bool>[]> isDone(new std::atomic<bool>[work.size()]);
  for (size_t k = 0; k < work.size(); ++k)
    isDone[k] = false;
  std::vector<std::string> texts(work.size());
  std::atomic<size_t> next(0);
  std::mutex mutex;
  std::condition_variable zoneDone;
  auto worker = [&]() {
    Scratch scratch;
    for (size_t k = next++; k < work.size(); k = next++) {
      texts[k] = "=";
      computeZoneFast(*work[k].zone, *work[k].region, scratch, texts[k]);
      std::lock_guard<std::mutex> lock(mutex);
      isDone[k] = true;
      zoneDone.notify_one();
    }
  };
  unsigned nbThreads = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < nbThreads; ++t)
    pool.emplace_back(worker);

  // The console shows the serial order while the pool works ahead.
  size_t k = 0;
  for (size_t b = 0; b < batch.regionEnd.size(); ++b) {
    size_t r = first + b;
    const Int3 &posIndex = regions[r];
    if (isPrintingRegions) {
      printf("Region %dx%dx%d ", posIndex.x(), posIndex.y(), posIndex.z());
      fflush(stdout);
    }
    worldIndexator->getRegion(posIndex)->dropGeometry();
    for (; k < batch.regionEnd[b]; ++k) {
      {
        std::unique_lock<std::mutex> lock(mutex);
        zoneDone.wait(lock, [&]() { return isDone[k].load(); });
      }
      printf("%s", texts[k].c_str());
      fflush(stdout);
    }
    if (isPrintingRegions) {
      printf("\n");
      fflush(stdout);
    }
    if (progress)
      progress(static_cast<int64_t>(r), static_cast<int64_t>(regions.size()));
  }
  for (std::thread &thread : pool)
    thread.join();
}

}  // namespace

int64_t CubeZoneStaticShadows::nbCasterColumnsBuilt = 0;
int CubeZoneStaticShadows::mostCasterColumnsHeld = 0;

void CubeZoneStaticShadows::computeRegionsFast(const std::vector<Int3> &regions,
                                               bool isPrintingRegions,
                                               const RegionProgress &progress) {
  std::vector<char> isCollidable = collidableFlags();
  mostCasterColumnsHeld = 0;
  // A few columns at a time: the casters' indices of a whole large world
  // would take gigabytes, and building them all before the first zone is
  // computed would leave the progress unseen for seconds.
  for (size_t first = 0; first < regions.size();) {
    size_t last = batchEnd(regions, first, columnsPerBatch);
    ShadowBatch batch;
    prepareBatch(regions, first, last, isCollidable, batch);
    computeBatch(regions, first, batch, isPrintingRegions, progress);
    first = last;
  }
}
