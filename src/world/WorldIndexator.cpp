// The region table: allocation, growth and shrinking, box placement, the
// editor's operations, the per-frame walk around the camera, and the table
// part of the world file.
#include "WorldIndexator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "CubeTypeManager.h"
#include "FatalReport.h"
#include "WorldFile.h"
#include "WorldRegion.h"

WorldIndexator *worldIndexator = NULL;

namespace {

// Region indices are kept well inside 32 bits so that differences of two
// indices never overflow; positions beyond are clamped to the limit.
const float regionIndexLimit = 1073741823.f;

// floor(-2.5) gives region -3; NaN fails the first test and, like very negative values, becomes
// -limit.
int32_t floorToRegionIndex(float quotient) {
  float value = std::floor(quotient);
  if (!(value >= -regionIndexLimit))
    return -static_cast<int32_t>(regionIndexLimit);
  if (value > regionIndexLimit)
    return static_cast<int32_t>(regionIndexLimit);
  return static_cast<int32_t>(value);
}

// sx * sy * sz, or -1 when a size is negative or the product exceeds 32 bits.
int64_t regionCount(const Int3 &size) {
  // (2, 2, 2) gives 8 and any zero size gives 0; sizes of 70000 overflow on the second axis, since
  // 70000 x 70000 is above 2^32.
  int64_t count = 1;
  for (unsigned i = 0; i < 3; ++i) {
    if (size[i] < 0)
      return -1;
    count *= size[i];
    if (count > 0xFFFFFFFFLL)
      return -1;
  }
  return count;
}

// An empty region in the file is two lists, each written as two int32 counts: 4 x 4 bytes.
const int64_t smallestRegionBytes = 16;

}  // namespace

int32_t WorldIndexator::regionsInViewDistance() const {
  // With viewDistance 1000 and regionSize 320 this is 3.125, truncated to 3; NaN fails the next
  // test and gives 0.
  float regions = viewDistance / regionSize;
  if (!(regions >= 0.f))
    return 0;
  // One below the index limit, so that the walks' shell stays at the limit.
  if (regions >= regionIndexLimit)
    return static_cast<int32_t>(regionIndexLimit) - 1;
  return static_cast<int32_t>(regions);
}

WorldIndexator::ViewRange WorldIndexator::clippedViewRange(int32_t center, int32_t radius,
                                                           int32_t size) {
  // Computed in 64 bits so center +- radius cannot overflow: center 1, radius 4, size 3 gives 0 ..
  // 2; center 10, radius 2, size 5 gives 8 .. 4, an empty range.
  int64_t first = std::max<int64_t>(int64_t(center) - radius, 0);
  int64_t last = std::min<int64_t>(int64_t(center) + radius, int64_t(size) - 1);
  return ViewRange{static_cast<int32_t>(first), static_cast<int32_t>(last)};
}

bool WorldIndexator::ViewCube::isOnShell(const Int3 &index) const {
  // In 64 bits: center +- radius may leave 32 bits.
  for (unsigned a = 0; a < 3; ++a)
    if (int64_t(index[a]) == int64_t(center[a]) - radius ||
        int64_t(index[a]) == int64_t(center[a]) + radius)
      return true;
  return false;
}

WorldIndexator::ViewCube WorldIndexator::viewCubeAround(const Float3 &cameraPosition) const {
  ViewCube cube;
  // The center is a table index and may lie outside the table; only the three ranges are clipped.
  cube.center = regionIndexOf(cameraPosition);
  cube.radius = regionsInViewDistance() + 1;
  cube.x = clippedViewRange(cube.center.x(), cube.radius, tableRegionSize.x());
  cube.y = clippedViewRange(cube.center.y(), cube.radius, tableRegionSize.y());
  cube.z = clippedViewRange(cube.center.z(), cube.radius, tableRegionSize.z());
  return cube;
}

WorldIndexator::WorldIndexator(float regionSize)
    : regionSize(regionSize), tableOrigin(-1, -1, -1), tableRegionSize(2, 2, 2) {
  allocateTable();
}

WorldIndexator::~WorldIndexator() {
  freeTable();
}

void WorldIndexator::reset() {
  // Every region is destroyed, with progress shown, before the table is rebuilt at its starting
  // bounds.
  freeTable();
  tableOrigin = Int3(-1, -1, -1);
  tableRegionSize = Int3(2, 2, 2);
  allocateTable();
}

int64_t WorldIndexator::cellOf(const Int3 &posIndex) const {
  // x varies fastest, then y, then z: for size (2, 2, 2), index (1, 0, 1) is cell 1 + 2 x (0 + 2 x
  // 1) = 5.
  return posIndex.x() +
         static_cast<int64_t>(tableRegionSize.x()) *
             (posIndex.y() + static_cast<int64_t>(tableRegionSize.y()) * posIndex.z());
}

void WorldIndexator::allocateTable() {
  // Uses tableRegionSize as it already stands, so callers set the new size first. A refused or
  // failed allocation ends the program through the assertion.
  int64_t count = regionCount(tableRegionSize);
  // A table whose byte size does not fit 32 bits cannot be allocated.
  bool isSizeAllowed =
      count >= 0 && count * static_cast<int64_t>(sizeof(WorldRegion *)) <= 0xFFFFFFFFLL;
  tableRegions =
      isSizeAllowed ? new (std::nothrow) WorldRegion *[static_cast<size_t>(count)] : NULL;
  ASSERT(tableRegions != NULL);
  // Every cell gets its own empty region, so getRegion's non-null check holds for any index inside
  // the table.
  for (int32_t x = 0; x < tableRegionSize.x(); ++x)
    for (int32_t y = 0; y < tableRegionSize.y(); ++y)
      for (int32_t z = 0; z < tableRegionSize.z(); ++z)
        tableRegions[cellOf(Int3(x, y, z))] = new WorldRegion();
}

void WorldIndexator::freeTable() {
  if (tableRegions == NULL)
    return;
  RegionProgress progress = progressOf(true);
  int64_t nbRegions = regionCount(tableRegionSize);
  int64_t n = 0;
  for (int32_t x = 0; x < tableRegionSize.x(); ++x)
    for (int32_t y = 0; y < tableRegionSize.y(); ++y)
      for (int32_t z = 0; z < tableRegionSize.z(); ++z) {
        int64_t cell = cellOf(Int3(x, y, z));
        delete tableRegions[cell];
        tableRegions[cell] = NULL;
        progress(n++, nbRegions);
      }
  delete[] tableRegions;
  tableRegions = NULL;
}

RegionProgress WorldIndexator::progressOf(bool isFreeing) const {
  // With no starter, or a starter returning an empty function, a do-nothing reporter is used, so
  // callers can always call it.
  RegionProgress progress = startProgress ? startProgress(isFreeing) : RegionProgress();
  if (!progress)
    progress = [](int64_t, int64_t) {};
  return progress;
}

Int3 WorldIndexator::regionIndexOf(const Float3 &position) const {
  // With regionSize 320 and origin x -1, x = -10 gives floor(-0.03) = -1, so table index 0.
  Int3 absolute(floorToRegionIndex(position.x() / regionSize),
                floorToRegionIndex(position.y() / regionSize),
                floorToRegionIndex(position.z() / regionSize));
  return absolute - tableOrigin;
}

bool WorldIndexator::isInsideTable(const Int3 &posIndex) const {
  return posIndex >= Int3(0, 0, 0) && posIndex < tableRegionSize;
}

WorldRegion *WorldIndexator::getRegion(const Int3 &posIndex) const {
  // The report shows this condition exactly as written.
  // clang-format off
  ASSERT(posIndex >= Int3(0,0,0) && posIndex < tableRegionSize);
  // clang-format on
  WorldRegion *wr = tableRegions[cellOf(posIndex)];
  ASSERT(wr);
  return wr;
}

bool WorldIndexator::findRegionForBox(const Float3 &center, const Float3 &size, Int3 &posIndex) {
  Float3 half = size * 0.5f;
  Float3 lo = center - half;
  Float3 hi = center + half;
  Int3 iLo = regionIndexOf(lo);
  Int3 iHi = regionIndexOf(hi);
  Int3 result;
  bool isFound = false;
  // A box whose two corners share a region fits there; a zero-size box (a point) always fits its
  // own region.
  if (iLo == iHi || size == Float3(0, 0, 0)) {
    result = iLo;
    isFound = true;
  }
  // A box may stick out of its region by up to 0.01 units.
  static const float nudges[3] = {-0.01f, 0.f, 0.01f};
  // Otherwise the high corner, moved by up to 0.01 on each axis (27 offsets), is tried in the low
  // corner's region, then the low corner in the high corner's region. A box from x 318.995 to
  // 320.005 (regionSize 320) spans regions 0 and 1, but 320.005 - 0.01 falls in region 0, so
  // region 0 is chosen.
  for (int pass = 0; pass < 2 && !isFound; ++pass) {
    const Float3 &corner = pass == 0 ? hi : lo;
    const Int3 &target = pass == 0 ? iLo : iHi;
    for (int a = 0; a < 3 && !isFound; ++a)
      for (int b = 0; b < 3 && !isFound; ++b)
        for (int c = 0; c < 3 && !isFound; ++c)
          if (regionIndexOf(corner + Float3(nudges[a], nudges[b], nudges[c])) == target) {
            result = target;
            isFound = true;
          }
  }
  if (!isFound)
    return false;
  if (!isInsideTable(result))
    result -= growToContain(result + tableOrigin);
  posIndex = result;
  return true;
}

Int3 WorldIndexator::growToContain(const Int3 &absoluteIndex) {
  Int3 r = absoluteIndex - tableOrigin;
  Int3 modMin, modMax;
  for (unsigned i = 0; i < 3; ++i) {
    // How many regions to add past each end: with size 2 and index 3, modMax is 2 and the new size
    // 4 reaches index 3; a negative index r adds -r regions below.
    modMax[i] = r[i] < tableRegionSize[i] ? 0 : r[i] - tableRegionSize[i] + 1;
    modMin[i] = r[i] < 0 ? r[i] : 0;
  }
  // The report shows this condition exactly as written.
  // clang-format off
  ASSERT(modMin <= Int3(0,0,0));
  // clang-format on
  resize(modMin, modMax);
  return modMin;
}

void WorldIndexator::resize(const Int3 &modMin, const Int3 &modMax) {
  WorldRegion **oldRegions = tableRegions;
  Int3 oldSize = tableRegionSize;
  // The size and origin change before allocateTable, which reads them; oldSize is kept because
  // cellOf now uses the new size.
  tableRegionSize = tableRegionSize - modMin + modMax;
  tableOrigin = tableOrigin + modMin;
  allocateTable();
  for (int32_t i = 0; i < oldSize.x(); ++i)
    for (int32_t j = 0; j < oldSize.y(); ++j)
      for (int32_t k = 0; k < oldSize.z(); ++k) {
        // The old array is addressed with the old size by hand, in cellOf's order.
        int64_t oldCell =
            i + static_cast<int64_t>(oldSize.x()) * (j + static_cast<int64_t>(oldSize.y()) * k);
        WorldRegion *wr = oldRegions[oldCell];
        // Shrinking gives positive modMin entries, so the old regions below the new origin get
        // negative indices and fall outside.
        Int3 newIndex = Int3(i, j, k) - modMin;
        if (!isInsideTable(newIndex)) {
          // Only empty regions fall outside (the table is shrunk to content).
          delete wr;
          continue;
        }
        // Each kept region replaces the empty placeholder allocateTable made for its cell, and its
        // geometry is dropped.
        WorldRegion *&cell = tableRegions[cellOf(newIndex)];
        WorldRegion *wrToFree = cell;
        ASSERT(wrToFree != NULL);
        delete wrToFree;
        ASSERT(wr != NULL);
        wr->dropGeometry();
        cell = wr;
      }
  delete[] oldRegions;
}

bool WorldIndexator::addZone(const CubeZone &zone) {
  Int3 posIndex;
  if (!findRegionForBox(zone.center, zone.size, posIndex))
    return false;
  WorldRegion *region = getRegion(posIndex);
  // Changing a region's content drops its geometry, so it is built again from the new lists.
  region->dropGeometry();
  region->zones.push_back(zone);
  return true;
}

bool WorldIndexator::addObject(const CustomObject &record) {
  Int3 posIndex;
  if (!findRegionForBox(record.position, Float3(0, 0, 0), posIndex))
    return false;
  WorldRegion *region = getRegion(posIndex);
  region->dropGeometry();
  region->objects.push_back(record);
  return true;
}

bool WorldIndexator::deleteAt(const Float3 &point) {
  // A point outside the table can hold nothing, so deleting it reports false without growing the
  // table.
  Int3 posIndex = regionIndexOf(point);
  if (!isInsideTable(posIndex))
    return false;
  return getRegion(posIndex)->deleteAt(point);
}

bool WorldIndexator::deleteNearest(const Float3 &point) {
  Int3 posIndex = regionIndexOf(point);
  if (!isInsideTable(posIndex))
    return false;
  return getRegion(posIndex)->deleteNearest(point);
}

void WorldIndexator::clearRegionAt(const Float3 &point) {
  Int3 posIndex = regionIndexOf(point);
  if (isInsideTable(posIndex))
    getRegion(posIndex)->clear();
}

void WorldIndexator::fitTableToContent() {
  // Starting bounds of -1 and 0 keep absolute regions -1 and 0 on every axis whatever is occupied.
  Int3 smallest(-1, -1, -1);
  Int3 largest(0, 0, 0);
  for (int32_t i = 0; i < tableRegionSize.x(); ++i)
    for (int32_t j = 0; j < tableRegionSize.y(); ++j)
      for (int32_t k = 0; k < tableRegionSize.z(); ++k) {
        Int3 index(i, j, k);
        if (getRegion(index)->isEmpty())
          continue;
        Int3 absolute = tableOrigin + index;
        for (unsigned a = 0; a < 3; ++a) {
          if (absolute[a] < smallest[a])
            smallest[a] = absolute[a];
          if (absolute[a] > largest[a])
            largest[a] = absolute[a];
        }
      }
  // Origin -3, size 10 and content only at region 2 give smallest -1 and largest 2: modMin 2 and
  // modMax 2 + 3 - 10 + 1 = -4, so the new size is 10 - 2 - 4 = 4, covering -1 .. 2.
  resize(smallest - tableOrigin, largest - tableOrigin - tableRegionSize + Int3(1, 1, 1));
}

void WorldIndexator::resizeTo(const Int3 &origin, const Int3 &size) {
  if (origin == tableOrigin && size == tableRegionSize)
    return;
  // The arguments are chosen so that resize's new origin is origin and its new size is exactly
  // size.
  resize(origin - tableOrigin, origin + size - tableOrigin - tableRegionSize);
}

void WorldIndexator::dropAllGeometry() {
  int64_t nbRegions = regionCount(tableRegionSize);
  for (int64_t cell = 0; cell < nbRegions; ++cell)
    tableRegions[cell]->dropGeometry();
}

bool WorldIndexator::isCollidingPoint(const Float3 &point) const {
  Int3 posIndex = regionIndexOf(point);
  if (!isInsideTable(posIndex))
    return false;
  return getRegion(posIndex)->isCollidingPoint(point);
}

void WorldIndexator::update(const Float3 &cameraPosition,
                            const ManageObjectCallback &manageObject) {
  // The walk runs over the regions of the table as it was when the walk
  // began: a script callback may add cubes and so grow the table at its low
  // end while the walk goes on.
  Int3 startOrigin = tableOrigin;
  ViewCube cube = viewCubeAround(cameraPosition);
  std::vector<WorldRegion::MovedObject> movedObjects;
  for (int32_t x = cube.x.first; x <= cube.x.last; ++x)
    for (int32_t y = cube.y.first; y <= cube.y.last; ++y)
      for (int32_t z = cube.z.first; z <= cube.z.last; ++z) {
        Int3 absoluteIndex = Int3(x, y, z) + startOrigin;
        // The table index is recomputed for each region, because a callback may have moved the
        // origin since the walk began.
        Int3 index = absoluteIndex - tableOrigin;
        if (isInsideTable(index))
          getRegion(index)->visit(*this, absoluteIndex, movedObjects, manageObject);
      }

  // Moved records are re-placed only after the walk. A zero-size box always finds a region,
  // growing the table if needed, so the assertion holds.
  for (const WorldRegion::MovedObject &moved : movedObjects) {
    Int3 posIndex;
    bool isOk = findRegionForBox(moved.record.position, Float3(0, 0, 0), posIndex);
    ASSERT(isOk);
    WorldRegion *region = getRegion(posIndex);
    region->dropGeometry();
    region->objects.push_back(moved.record);
    if (moved.isCurrent)
      CustomObject::currentObject = &region->objects.back();
  }

  // The drawing forgets the geometry of the regions that left the view.
  int64_t nbRegions = regionCount(tableRegionSize);
  // Clearing the marks leaves them set during the walk only for the regions the next walk reaches.
  for (int64_t cell = 0; cell < nbRegions; ++cell)
    tableRegions[cell]->visited = false;
}

void WorldIndexator::write(FILE *fd) const {
  // Layout: origin, size, then for each region in x, y, z order (z innermost) its zone list and
  // then its object list; read uses the same order.
  writeInt3(fd, tableOrigin);
  writeInt3(fd, tableRegionSize);
  for (int32_t x = 0; x < tableRegionSize.x(); ++x)
    for (int32_t y = 0; y < tableRegionSize.y(); ++y)
      for (int32_t z = 0; z < tableRegionSize.z(); ++z) {
        const WorldRegion *region = getRegion(Int3(x, y, z));
        region->write(fd, WorldRegion::zoneList);
        region->write(fd, WorldRegion::objectList);
      }
}

void WorldIndexator::read(FILE *fd) {
  Int3 fileOrigin = readInt3(fd, "the table origin");
  Int3 fileSize = readInt3(fd, "the table size");

  // The file must hold every region it announces (at least 16 bytes each).
  int64_t nbFileRegions = regionCount(fileSize);
  checkCountFits(fd, nbFileRegions, smallestRegionBytes, "the table size in regions");
  // Its table starts at most at region -1 and reaches at least region 0 on
  // every axis, as every saved table does: the table then becomes exactly
  // the file's, no larger than the file can fill, and the file's region
  // (x, y, z) lands in table region (x, y, z).
  bool isTableSpanValid = true;
  for (unsigned i = 0; i < 3; ++i)
    isTableSpanValid =
        isTableSpanValid && fileOrigin[i] <= -1 && int64_t(fileOrigin[i]) + fileSize[i] >= 1;
  if (!isTableSpanValid) {
    auto shown = [](const Int3 &v) {
      return "(" + std::to_string(v.x()) + ", " + std::to_string(v.y()) + ", " +
             std::to_string(v.z()) + ")";
    };
    std::string message = "world file damaged: the table origin " + shown(fileOrigin) +
                          " and size " + shown(fileSize) +
                          " do not span regions -1 and 0 on every axis";
    ASSERT_MESSAGE(isTableSpanValid, message.c_str());
  }

  // After reset the table is origin -1 and size 2. File origin (-3, -1, -1) and size (5, 2, 2)
  // grow x first to origin -3 and size 4, then to size 5 to reach region 1.
  if (!(fileOrigin >= tableOrigin))
    growToContain(fileOrigin);
  if (!(fileSize <= tableRegionSize))
    growToContain(fileOrigin + fileSize - Int3(1, 1, 1));

  RegionProgress progress = progressOf(false);
  int64_t n = 0;
  for (int32_t x = 0; x < fileSize.x(); ++x)
    for (int32_t y = 0; y < fileSize.y(); ++y)
      for (int32_t z = 0; z < fileSize.z(); ++z) {
        // The table's origin now equals the file's, so file region (x, y, z) is table index (x, y,
        // z).
        WorldRegion *region = getRegion(Int3(x, y, z));
        region->read(fd, WorldRegion::zoneList);
        region->read(fd, WorldRegion::objectList);
        progress(n++, nbFileRegions);
      }
}
