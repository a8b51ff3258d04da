/*
 * Records undo steps for world edits. Between begin and end, each touched region is copied before
 * its first change. At end, its after content is captured, unchanged regions are dropped, and the
 * step joins the undo list within a byte budget. begin and end nest through depth, and only the
 * outermost pair records. undo and redo move steps between the two lists, and apply writes one
 * side of a step back, table bounds included. A step larger than the budget empties the whole
 * history.
 */
#include "EditHistory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "WorldIndexator.h"
#include "WorldRegion.h"

namespace {

const char *const tooLargeLine =
    "This change is too large to be undone; the undo history is emptied";

// Because the comparison is bitwise, 0 and -0 count as different, and a NaN counts as equal to
// itself.
bool isSameFloat3(const Float3 &a, const Float3 &b) {
  // Bit for bit, as the world file stores them.
  return std::memcmp(&a, &b, sizeof(Float3)) == 0;
}

bool isSameZone(const CubeZone &a, const CubeZone &b) {
  if (a.cubeTypeIndex != b.cubeTypeIndex || a.reserved != b.reserved ||
      !isSameFloat3(a.center, b.center) || !isSameFloat3(a.size, b.size))
    return false;
  // Shadow flags and triangles are compared too, so a change that only alters shadows still makes
  // a step.
  for (int face = 0; face < 6; ++face) {
    if (a.isFaceInShadow[face] != b.isFaceInShadow[face])
      return false;
    const std::vector<Float3> &ta = a.shadowTrianglesForEachFace[face];
    const std::vector<Float3> &tb = b.shadowTrianglesForEachFace[face];
    if (ta.size() != tb.size())
      return false;
    for (size_t i = 0; i < ta.size(); ++i)
      if (!isSameFloat3(ta[i], tb[i]))
        return false;
  }
  return true;
}

bool isSameObject(const CustomObject &a, const CustomObject &b) {
  return isSameFloat3(a.position, b.position) && a.type == b.type &&
         a.localVariable1 == b.localVariable1 && a.localVariable2 == b.localVariable2;
}

Int3 componentMin(const Int3 &a, const Int3 &b) {
  return Int3(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::min(a.z(), b.z()));
}

Int3 componentMax(const Int3 &a, const Int3 &b) {
  return Int3(std::max(a.x(), b.x()), std::max(a.y(), b.y()), std::max(a.z(), b.z()));
}

}  // namespace

EditHistory::EditHistory(int64_t budgetBytes) : budgetBytes(budgetBytes) {}

// Orders by x, then y, then z. Equal indices give false both ways, as a strict ordering needs.
bool EditHistory::lessIndex(const Int3 &a, const Int3 &b) {
  for (unsigned axis = 0; axis < 3; ++axis)
    if (a[axis] != b[axis])
      return a[axis] < b[axis];
  return false;
}

void EditHistory::begin() {
  // A nested begin only increments depth; only the outermost call snapshots the table bounds.
  if (depth++ > 0)
    return;
  current = Step();
  current.originBefore = worldIndexator->tableOrigin;
  current.sizeBefore = worldIndexator->tableRegionSize;
  isRecording = true;
  isTooLarge = false;
}

void EditHistory::end() {
  // An end without a begin is ignored, and an inner end only decrements depth.
  if (depth == 0 || --depth > 0)
    return;
  if (!isRecording)
    return;
  isRecording = false;
  if (isTooLarge) {
    printf("%s\n", tooLargeLine);
    fflush(stdout);
    current = Step();
    // Older steps are dropped too, since undoing them would no longer start from the world they
    // recorded.
    dropAll();
    return;
  }
  keep(current);
  current = Step();
}

EditHistory::RegionContent EditHistory::contentAt(const Int3 &absoluteIndex) {
  RegionContent content;
  // An index outside the table gives empty content, so a region that appears when the table grows
  // records an empty before.
  Int3 posIndex = absoluteIndex - worldIndexator->tableOrigin;
  if (worldIndexator->isInsideTable(posIndex)) {
    const WorldRegion *region = worldIndexator->getRegion(posIndex);
    content.zones = region->zones;
    content.objects = region->objects;
  }
  return content;
}

int64_t EditHistory::bytesOf(const RegionContent &content) {
  // An estimate: the struct sizes plus the heap held by the vectors, including each face's shadow
  // triangles.
  int64_t bytes = static_cast<int64_t>(sizeof(RegionContent)) +
                  static_cast<int64_t>(content.zones.size() * sizeof(CubeZone) +
                                       content.objects.size() * sizeof(CustomObject));
  for (const CubeZone &zone : content.zones)
    for (const std::vector<Float3> &triangles : zone.shadowTrianglesForEachFace)
      bytes += static_cast<int64_t>(triangles.size() * sizeof(Float3));
  return bytes;
}

bool EditHistory::isSameContent(const RegionContent &a, const RegionContent &b) {
  if (a.zones.size() != b.zones.size() || a.objects.size() != b.objects.size())
    return false;
  for (size_t i = 0; i < a.zones.size(); ++i)
    if (!isSameZone(a.zones[i], b.zones[i]))
      return false;
  for (size_t i = 0; i < a.objects.size(); ++i)
    if (!isSameObject(a.objects[i], b.objects[i]))
      return false;
  return true;
}

void EditHistory::touchRegion(const Int3 &absoluteIndex) {
  // Only the first touch in a step copies the region, so the step keeps the earliest before.
  if (!isRecording || isTooLarge || current.regions.count(absoluteIndex) > 0)
    return;
  RegionChange &change = current.regions[absoluteIndex];
  change.before = contentAt(absoluteIndex);
  current.bytes += bytesOf(change.before);
  // With a budget of 1000, a step that reaches 1200 bytes is marked too large; its copies are
  // freed and later touches are ignored until end.
  if (current.bytes > budgetBytes) {
    // Too large to keep: stop copying at once.
    isTooLarge = true;
    current.regions.clear();
    current.bytes = 0;
  }
}

void EditHistory::touchPoint(const Float3 &worldPoint) {
  if (isRecording)
    touchRegion(worldIndexator->regionIndexOf(worldPoint) + worldIndexator->tableOrigin);
}

void EditHistory::touchAllRegions() {
  if (!isRecording)
    return;
  const Int3 &size = worldIndexator->tableRegionSize;
  for (int x = 0; x < size.x(); ++x)
    for (int y = 0; y < size.y(); ++y)
      for (int z = 0; z < size.z(); ++z) {
        Int3 posIndex(x, y, z);
        // Only non-empty regions are copied.
        if (!worldIndexator->getRegion(posIndex)->isEmpty())
          touchRegion(posIndex + worldIndexator->tableOrigin);
      }
}

void EditHistory::keep(Step &step) {
  step.originAfter = worldIndexator->tableOrigin;
  step.sizeAfter = worldIndexator->tableRegionSize;
  for (auto it = step.regions.begin(); it != step.regions.end();) {
    it->second.after = contentAt(it->first);
    // A region that ended as it began is removed, and its before bytes are taken back off the
    // step's total.
    if (isSameContent(it->second.before, it->second.after)) {
      step.bytes -= bytesOf(it->second.before);
      it = step.regions.erase(it);
      continue;
    }
    step.bytes += bytesOf(it->second.after);
    ++it;
  }
  bool isTableChanged =
      !(step.originAfter == step.originBefore) || !(step.sizeAfter == step.sizeBefore);
  // A step with no region change and the same table bounds is not kept, so the redo list survives.
  if (step.regions.empty() && !isTableChanged)
    return;
  if (step.bytes > budgetBytes) {
    printf("%s\n", tooLargeLine);
    fflush(stdout);
    dropAll();
    return;
  }
  // A new change drops what was undone.
  redoSteps.clear();
  // The total counts only the undo steps, since the redo list was just cleared.
  totalBytes = step.bytes;
  for (const Step &kept : undoSteps)
    totalBytes += kept.bytes;
  undoSteps.push_back(std::move(step));
  // The oldest steps go first. The new step is at most the budget, so the loop stops before it and
  // the newest step always stays.
  dropOldestBeyondBudget();
}

void EditHistory::dropOldestBeyondBudget() {
  while (totalBytes > budgetBytes && !undoSteps.empty()) {
    totalBytes -= undoSteps.front().bytes;
    undoSteps.pop_front();
  }
}

void EditHistory::dropAll() {
  undoSteps.clear();
  redoSteps.clear();
  totalBytes = 0;
}

void EditHistory::clear() {
  dropAll();
  current = Step();
  isRecording = false;
  isTooLarge = false;
}

void EditHistory::forgetCubeTypesFrom(int nbCubeTypes) {
  // A zone on either side whose type index is nbCubeTypes or above means a removed type. The whole
  // history is dropped, not just that step.
  auto usesRemovedType = [nbCubeTypes](const Step &step) {
    for (const auto &region : step.regions)
      for (const RegionContent *content : {&region.second.before, &region.second.after})
        for (const CubeZone &zone : content->zones)
          if (zone.cubeTypeIndex >= nbCubeTypes)
            return true;
    return false;
  };
  for (const Step &step : undoSteps)
    if (usesRemovedType(step)) {
      dropAll();
      return;
    }
  for (const Step &step : redoSteps)
    if (usesRemovedType(step)) {
      dropAll();
      return;
    }
}

void EditHistory::apply(const Step &step, bool isUndo) {
  const Int3 &origin = isUndo ? step.originBefore : step.originAfter;
  const Int3 &size = isUndo ? step.sizeBefore : step.sizeAfter;
  // Room for both the table as it is and as it must become, then the
  // regions' content, then the bounds exactly.
  Int3 low = componentMin(origin, worldIndexator->tableOrigin);
  Int3 high =
      componentMax(origin + size, worldIndexator->tableOrigin + worldIndexator->tableRegionSize);
  for (const auto &region : step.regions) {
    low = componentMin(low, region.first);
    high = componentMax(high, region.first + Int3(1, 1, 1));
  }
  worldIndexator->resizeTo(low, high - low);
  for (const auto &region : step.regions) {
    const RegionContent &content = isUndo ? region.second.before : region.second.after;
    // The index is made relative to the grown table's origin.
    WorldRegion *target = worldIndexator->getRegion(region.first - worldIndexator->tableOrigin);
    target->zones = content.zones;
    target->objects = content.objects;
    // Dropping the geometry makes the region rebuild its mesh from the new content.
    target->dropGeometry();
  }
  // The last resize sets the recorded bounds exactly, which may shed the extra room added above.
  worldIndexator->resizeTo(origin, size);
}

bool EditHistory::undo() {
  if (undoSteps.empty())
    return false;
  // The step's before side is applied, and the step moves to the redo list; redo mirrors this with
  // the after side.
  Step step = std::move(undoSteps.back());
  undoSteps.pop_back();
  apply(step, true);
  redoSteps.push_back(std::move(step));
  return true;
}

bool EditHistory::redo() {
  if (redoSteps.empty())
    return false;
  Step step = std::move(redoSteps.back());
  redoSteps.pop_back();
  apply(step, false);
  undoSteps.push_back(std::move(step));
  return true;
}
