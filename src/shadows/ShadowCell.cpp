// Cells of a shadowed face: the recursive cell shading with its corner
// patterns and windings, the bisection towards a shadow edge, the point tests,
// and the pieces both shadow paths share. Everything here is pure.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "CubeZone.h"
#include "CubeZoneStaticShadows.h"
#include "FatalReport.h"
#include "ShadowCell.h"

// Corner indices into the occluder corners q0 to q7, three per triangle and two triangles per
// face, in the face order of the comments.
const int occluderTriangleCorners[36] = {
    1, 7, 4, 1, 6, 7,  // -x
    0, 2, 5, 0, 5, 3,  // +x
    2, 4, 7, 2, 7, 5,  // -y
    0, 6, 1, 0, 3, 6,  // +y
    3, 5, 7, 3, 7, 6,  // -z
    0, 1, 4, 0, 4, 2,  // +z
};

namespace {

// Signs of the occluder corners q0 to q7.
const float cornerSigns[8][3] = {{1, 1, 1},   {-1, 1, 1},  {1, -1, 1},  {1, 1, -1},
                                 {-1, -1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, -1}};

// One step of 0.1 along each face's outward normal, indexed by face: even faces step towards the
// negative axis, odd faces towards the positive one.
const Float3 removalOffset[6] = {Float3(-0.1f, 0, 0), Float3(0.1f, 0, 0),  Float3(0, -0.1f, 0),
                                 Float3(0, 0.1f, 0),  Float3(0, 0, -0.1f), Float3(0, 0, 0.1f)};

// Cells per side and per face beyond which a face is skipped: a zone of the
// editor (at most one region, 32 cells a side) never comes near.
const double maxCellsPerSide = 65536.;
const double maxCellsPerFace = 1048576.;

// A 2D point of the face as a 3D point relative to the zone's centre.
Float3 toZonePoint(const Float2 &p, float plane, int face) {
  // The face's axis is face / 2, and (h, v) are the two other axes in increasing order, as in
  // faceAxes.
  switch (face) {
    case 0:
    case 1:
      return Float3(plane, p.x(), p.y());
    case 2:
    case 3:
      return Float3(p.x(), plane, p.y());
    case 4:
    case 5:
      return Float3(p.x(), p.y(), plane);
  }
  ASSERT(false);
  return Float3();
}

// The cell (or quadrilateral) a, b, c, d as two triangles, wound per face.
void addTwoTriangles(std::vector<Float3> &out, float plane, int face, const Float2 &a,
                     const Float2 &b, const Float2 &c, const Float2 &d) {
  // With a, b, c, d the corners (minH, minV), (maxH, minV), (minH, maxV), (maxH, maxV), faces 0, 3
  // and 4 get a-d-b and a-c-d, and faces 1, 2 and 5 the opposite winding; six points are appended
  // in all.
  const Float2 *order[6];
  if (face == 0 || face == 3 || face == 4) {
    const Float2 *wound[6] = {&a, &d, &b, &a, &c, &d};
    std::copy(wound, wound + 6, order);
  } else if (face == 1 || face == 2 || face == 5) {
    const Float2 *wound[6] = {&b, &d, &a, &d, &c, &a};
    std::copy(wound, wound + 6, order);
  } else {
    ASSERT(false);
  }
  for (const Float2 *p : order)
    out.push_back(toZonePoint(*p, plane, face));
}

void addTriangle(std::vector<Float3> &out, float plane, int face, const Float2 &p, const Float2 &q,
                 const Float2 &r) {
  out.push_back(toZonePoint(p, plane, face));
  out.push_back(toZonePoint(q, plane, face));
  out.push_back(toZonePoint(r, plane, face));
}

// The two overloads let the shading templates test points against either the plain triangle list
// or a ShadowFaceIndex with the same code.
bool isPointShadowed(const Float2 &point, const std::vector<Float2> &triangles) {
  return CubeZoneStaticShadows::isInShadow(point, triangles);
}

bool isPointShadowed(const Float2 &point, const ShadowFaceIndex &index) {
  return index.isInShadow(point);
}

bool isFinite(const Float3 &p) {
  return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z());
}

}  // namespace

// Corner k takes its signs from cornerSigns[k], so q0 is the +x +y +z corner and q7 the -x -y -z
// one.
void ShadowCell::casterCorners(const CubeZone &caster, Float3 corners[8]) {
  Float3 half = caster.size * 0.5f;
  for (int k = 0; k < 8; ++k)
    corners[k] = caster.center + Float3(cornerSigns[k][0] * half.x(), cornerSigns[k][1] * half.y(),
                                        cornerSigns[k][2] * half.z());
}

// For example face 3 (+y) gives axis 1, hAxis 0 and vAxis 2.
void ShadowCell::faceAxes(int face, int &axis, int &hAxis, int &vAxis) {
  axis = face / 2;
  hAxis = axis == 0 ? 1 : 0;
  vAxis = axis == 2 ? 1 : 2;
}

// Example: p = 2, low = 0, high = 5, light = 10, casterHigh = 6 gives q = 5 from the first test;
// the second test then fails because the light is not below low, so 5 is returned.
float ShadowCell::adjustedCoordinate(float p, float low, float high, float light, float casterLow,
                                     float casterHigh) {
  float q = p;
  if (p < high && light > high && high <= casterHigh)
    q = high;
  if (light < low && q > low && low >= casterLow)
    q = low;
  return q;
}

// An even face accepts a coordinate between the light and low; an odd face, one between high and
// the light.
bool ShadowCell::isCornerAccepted(int face, float q, float low, float high, float light) {
  if (face % 2 == 0)
    return light <= q && q <= low;
  return high <= q && q <= light;
}

// Intersects the ray from the light through q with the plane axis = plane, then makes the result
// relative to center. Example on the axis: light 100, corner 50, plane 0 gives s = 2. A corner
// level with the light on that axis, or a non-finite result, is refused.
bool ShadowCell::projectCorner(const Float3 &q, const Float3 &light, int axis, float plane,
                               const Float3 &center, Float3 &projected) {
  float toCorner = q[axis] - light[axis];
  if (toCorner == 0.f)
    return false;
  float s = (plane - light[axis]) / toCorner;
  projected = (light + (q - light) * s) - center;
  return isFinite(projected);
}

// Drops the face's normal coordinate and keeps (h, v); out is cleared first.
void ShadowCell::toFacePoints(const std::vector<Float3> &points, int face,
                              std::vector<Float2> &out) {
  int axis, hAxis, vAxis;
  faceAxes(face, axis, hAxis, vAxis);
  out.clear();
  out.reserve(points.size());
  for (const Float3 &p : points)
    out.push_back(Float2(p[hAxis], p[vAxis]));
}

// Example: a = 160 gives ceil(315 / 10) = 32 cells, the count shadeFace walks for that half size.
// A non-finite size is never bounded.
bool ShadowCell::isCellCountBounded(float a, float b) {
  if (!std::isfinite(a) || !std::isfinite(b))
    return false;
  // Cells along one side: the w = -a + 5, -a + 15, ... below a.
  double nbH = a > 2.5f ? std::ceil((2. * a - 5.) / 10.) : 0.;
  double nbV = b > 2.5f ? std::ceil((2. * b - 5.) / 10.) : 0.;
  return nbH <= maxCellsPerSide && nbV <= maxCellsPerSide && nbH * nbV <= maxCellsPerFace;
}

// Longer lines are cut to the buffer by snprintf.
std::string ShadowCell::skippedFaceLine(const CubeZone &zone, int face) {
  char line[200];
  snprintf(line, sizeof line,
           "\nShadows skipped on face %d of the zone at (%g, %g, %g): too large\n", face,
           static_cast<double>(zone.center.x()), static_cast<double>(zone.center.y()),
           static_cast<double>(zone.center.z()));
  return line;
}

// Moves a zone-relative point out of its face by 0.1, back to world coordinates.
Float3 ShadowCell::removalPoint(const Float3 &center, const Float3 &point, int face) {
  return center + point + removalOffset[face];
}

// nbKept must not exceed list.size().
void ShadowCell::keepPoints(std::vector<Float3> &list, size_t nbKept) {
  // A copy holds exactly its points; shrink_to_fit only asks for it.
  std::vector<Float3>(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(nbKept)).swap(list);
}

template <class Triangles>
void ShadowCell::shadeFace(std::vector<Float3> &out, float plane, const Triangles &triangles,
                           int face, float a, float b) {
  // a and b are half sizes: cells of 10 start at -a, and a cell that would reach past a - 5 ends
  // at a instead. Example: a = 13 gives [-13, -3], [-3, 7] and [7, 13].
  for (float w = -a + 5; w < a; w += 10)
    for (float t = -b + 5; t < b; t += 10)
      shadeCell(out, plane, triangles, face, w - 5, (w > a - 5 ? a : w + 5), t - 5,
                (t > b - 5 ? b : t + 5));
}

template <class Triangles>
bool ShadowCell::shadeCell(std::vector<Float3> &out, float plane, const Triangles &triangles,
                           int face, float minHoriz, float maxHoriz, float minVert, float maxVert) {
  // The corners are tested 0.001 inside the cell so that shadow edges lying on cell borders do not
  // decide neighbouring cells.
  ASSERT(minHoriz < maxHoriz && minVert < maxVert);
  const float inset = 0.001f;
  Float2 a(minHoriz + inset, minVert + inset);
  Float2 b(maxHoriz - inset, minVert + inset);
  Float2 c(minHoriz + inset, maxVert - inset);
  Float2 d(maxHoriz - inset, maxVert - inset);
  bool isSmall = maxHoriz - minHoriz < 10 || maxVert - minVert < 10;
  bool isTiny = maxHoriz - minHoriz < 1 || maxVert - minVert < 1;

  bool isAIn = isPointShadowed(a, triangles);
  bool isBIn = isPointShadowed(b, triangles);
  bool isCIn = isPointShadowed(c, triangles);
  bool isDIn = isPointShadowed(d, triangles);
  int nbPointsInside = isAIn + isBIn + isCIn + isDIn;
  // A cell with no shadowed corner adds nothing, even if a shadow lies between its corners.
  if (nbPointsInside == 0)
    return false;

  // Full cells are emitted at once; a cell under 10 on a side is emitted too, except with three
  // shadowed corners, which keeps splitting until a side is under 1.
  if (nbPointsInside == 4 || (isSmall && (nbPointsInside != 3 || isTiny))) {
    // Three or four corners, or a diagonal pair, shade the whole cell.
    if (nbPointsInside >= 3 || (isAIn && isDIn) || (isBIn && isCIn)) {
      addTwoTriangles(out, plane, face, a, b, c, d);
    } else if (nbPointsInside == 2) {
      // One shadowed edge: the two lit corners move to the shadow's edge.
      if (isAIn && isBIn) {
        c = findShadowEdge(a, c, triangles);
        d = findShadowEdge(b, d, triangles);
      } else if (isCIn && isDIn) {
        a = findShadowEdge(c, a, triangles);
        b = findShadowEdge(d, b, triangles);
      } else if (isAIn && isCIn) {
        b = findShadowEdge(a, b, triangles);
        d = findShadowEdge(c, d, triangles);
      } else {
        a = findShadowEdge(b, a, triangles);
        c = findShadowEdge(d, c, triangles);
      }
      addTwoTriangles(out, plane, face, a, b, c, d);
    } else if (isAIn) {
      // A lone shadowed corner gives a triangle to the two edge points, added in both windings.
      Float2 cEdge = findShadowEdge(a, c, triangles);
      Float2 bEdge = findShadowEdge(a, b, triangles);
      addTriangle(out, plane, face, a, cEdge, bEdge);
      addTriangle(out, plane, face, bEdge, cEdge, a);
    } else if (isBIn) {
      Float2 aEdge = findShadowEdge(b, a, triangles);
      Float2 dEdge = findShadowEdge(b, d, triangles);
      addTriangle(out, plane, face, aEdge, dEdge, b);
      addTriangle(out, plane, face, b, dEdge, aEdge);
    } else if (isCIn) {
      Float2 aEdge = findShadowEdge(c, a, triangles);
      Float2 dEdge = findShadowEdge(c, d, triangles);
      addTriangle(out, plane, face, aEdge, c, dEdge);
      addTriangle(out, plane, face, dEdge, c, aEdge);
    } else if (isDIn) {
      Float2 bEdge = findShadowEdge(d, b, triangles);
      Float2 cEdge = findShadowEdge(d, c, triangles);
      addTriangle(out, plane, face, bEdge, cEdge, d);
      addTriangle(out, plane, face, d, cEdge, bEdge);
    } else {
      ASSERT(nbPointsInside != 1);
    }
    return true;
  }

  // The quarters are shaded in this order, which fixes the order of the output triangles; the
  // result is true only when all four quarters added something.
  float midHoriz = (minHoriz + maxHoriz) / 2;
  float midVert = (minVert + maxVert) / 2;
  bool isLowLowDone = shadeCell(out, plane, triangles, face, minHoriz, midHoriz, minVert, midVert);
  bool isHighLowDone = shadeCell(out, plane, triangles, face, midHoriz, maxHoriz, minVert, midVert);
  bool isLowHighDone = shadeCell(out, plane, triangles, face, minHoriz, midHoriz, midVert, maxVert);
  bool isHighHighDone =
      shadeCell(out, plane, triangles, face, midHoriz, maxHoriz, midVert, maxVert);
  return isLowLowDone && isHighLowDone && isLowHighDone && isHighHighDone;
}

template <class Triangles>
Float2 ShadowCell::findShadowEdge(Float2 inside, Float2 outside, const Triangles &triangles) {
  // Bisects until both coordinate gaps are under 0.1 and returns the midpoint. inside must be
  // shadowed and outside lit. Example: a gap of 10 along one axis halves seven times, to about
  // 0.08.
  const float precision = 0.1f;
  for (;;) {
    Float2 middle = (inside + outside) / 2.f;
    if (std::fabs(inside.x() - outside.x()) < precision &&
        std::fabs(inside.y() - outside.y()) < precision)
      return middle;
    if (isPointShadowed(middle, triangles))
      inside = middle;
    else
      outside = middle;
  }
}

// shadeFace over a ShadowFaceIndex instantiates shadeCell and findShadowEdge for the index here
// too.
template void ShadowCell::shadeFace(std::vector<Float3> &, float, const std::vector<Float2> &, int,
                                    float, float);
template void ShadowCell::shadeFace(std::vector<Float3> &, float, const ShadowFaceIndex &, int,
                                    float, float);
template bool ShadowCell::shadeCell(std::vector<Float3> &, float, const std::vector<Float2> &, int,
                                    float, float, float, float);
template Float2 ShadowCell::findShadowEdge(Float2, Float2, const std::vector<Float2> &);

// The reference path's names forward to the shared templates over the plain triangle list.
bool CubeZoneStaticShadows::shadeCell(std::vector<Float3> &out, float plane,
                                      const std::vector<Float2> &triangles, int face, float minH,
                                      float maxH, float minV, float maxV) {
  return ShadowCell::shadeCell(out, plane, triangles, face, minH, maxH, minV, maxV);
}

Float2 CubeZoneStaticShadows::findShadowEdge(Float2 inside, Float2 outside,
                                             const std::vector<Float2> &triangles) {
  return ShadowCell::findShadowEdge(inside, outside, triangles);
}

bool CubeZoneStaticShadows::isInShadow(const Float2 &point, const std::vector<Float2> &triangles) {
  // The list is read in triples; one or two trailing points are ignored, and an empty list shadows
  // nothing.
  for (size_t k = 0; k + 2 < triangles.size(); k += 3)
    if (isPointInTriangle(point, &triangles[k]))
      return true;
  return false;
}

// Counts the edges crossed by a ray from the point towards +h; an odd count means inside.
bool CubeZoneStaticShadows::isPointInTriangle(const Float2 &point, const Float2 triangle[3]) {
  float h = point.x(), v = point.y();
  int nbCrossings = 0;
  for (int k = 0; k < 3; ++k) {
    float eh = triangle[k].x(), ev = triangle[k].y();
    float fh = triangle[(k + 1) % 3].x(), fv = triangle[(k + 1) % 3].y();
    // Horizontal edges never cross; the half-open range min < v <= max counts a vertex shared by
    // two edges once.
    if (ev == fv)
      continue;
    // Example: triangle (0,0), (10,0), (0,10) and point (2,2): the edge from (10,0) to (0,10)
    // crosses at h = 8, at or beyond 2, so it counts; the vertical edge at h = 0 lies behind the
    // point, so one crossing means inside.
    if (std::min(ev, fv) < v && v <= std::max(ev, fv) && h <= std::max(eh, fh) &&
        (eh == fh || h <= eh + (v - ev) * (fh - eh) / (fv - ev)))
      ++nbCrossings;
  }
  return nbCrossings % 2 == 1;
}
