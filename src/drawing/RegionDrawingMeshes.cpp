// Making the regions' meshes: on the main thread when a region is drawn
// without buffers of its version, on the workers ahead of that, and keeping
// the buffers of regions out of view within the budget.
#include "RegionDrawing.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "CubeTypeManager.h"
#include "MeshWorkers.h"
#include "MeshingContext.h"
#include "PlatformTime.h"
#include "RegionMesher.h"
#include "WorldRegion.h"

RegionDrawing::RegionDrawing() = default;

// Defined here rather than in the header because the std::unique_ptr<MeshWorkers> member needs
// MeshWorkers complete to be destroyed, and only this file includes MeshWorkers.h.
RegionDrawing::~RegionDrawing() = default;

// hardware_concurrency may report 0; then min(3, -1) is -1 and max lifts it to 1. With 8
// processors it gives min(3, 7) = 3.
int RegionDrawing::defaultMeshWorkers() {
  int processors = static_cast<int>(std::thread::hardware_concurrency());
  return std::max(1, std::min(3, processors - 1));
}

// Jobs are cancelled while the old pool still exists, so cancelJob can reach it; after the reset
// no entry holds a job. Zero or a negative count leaves workers null.
void RegionDrawing::setMeshWorkers(int nbThreads) {
  for (auto &entry : buffersByRegion)
    cancelJob(entry.second);
  workers.reset();
  if (nbThreads > 0)
    workers = std::make_unique<MeshWorkers>(nbThreads);
}

int RegionDrawing::nbMeshWorkers() const {
  return workers ? workers->nbThreads() : 0;
}

int64_t RegionDrawing::nbWorkerMeshes() const {
  return workers ? workers->nbMeshed() : 0;
}

int64_t RegionDrawing::workerCpuMicroseconds() const {
  return workers ? workers->cpuMicroseconds() : 0;
}

void RegionDrawing::waitForWorkers() {
  if (workers)
    workers->waitUntilIdle();
}

// With workers and loading on, a cube radius of 3 and aheadRegions of 1 give 4. update and
// meshAhead both use this, so the regions meshed ahead are also the ones marked seen and kept.
int32_t RegionDrawing::keptRadius(const WorldIndexator &table, int32_t cubeRadius) const {
  if (workers == nullptr || !table.loadNewRegions)
    return cubeRadius;
  return cubeRadius + aheadRegions;
}

// getCubeType is called only for its marking effect. A job's own list counts too, so the textures
// of a mesh still in progress stay loaded. Indices at or beyond the type count are skipped.
void RegionDrawing::markCubeTypesUsed(CubeTypeManager &cubeTypes) const {
  for (const auto &entry : buffersByRegion) {
    std::vector<const std::vector<int32_t> *> lists = {&entry.second.usedCubeTypes};
    if (entry.second.job)
      lists.push_back(&entry.second.job->context.usedCubeTypes);
    for (const std::vector<int32_t> *list : lists)
      for (int32_t index : *list)
        if (index < cubeTypes.getNbCubeType())
          cubeTypes.getCubeType(index);
  }
}

// The entry loses its job even without workers.
void RegionDrawing::cancelJob(RegionBuffers &buffers) {
  if (buffers.job && workers)
    workers->cancel(buffers.job);
  buffers.job.reset();
  buffers.isJobDone = false;
}

// A job of the region's current version is used in one of three ways. It is uploaded directly if
// the worker finished it. Otherwise finish either makes it on this thread (true, counted as a
// main-thread mesh) or waits for the running worker (false, counted as a wait and a worker mesh).
// A job of an older version is cancelled and the mesh is made here.
std::pair<int, int> RegionDrawing::build(const WorldRegion &region, RegionBuffers &buffers) {
  if (buffers.job && buffers.job->version == region.contentVersion) {
    if (buffers.isJobDone) {
      ++nbWorkerMeshesUploaded;
    } else if (workers->finish(buffers.job)) {
      ++nbMeshedOnMainThread;
    } else {
      ++nbWaitsForWorkers;
      ++nbWorkerMeshesUploaded;
    }
    std::shared_ptr<MeshJob> job = std::move(buffers.job);
    buffers.isJobDone = false;
    return buffers.upload(std::move(job->mesh), job->version);
  }
  cancelJob(buffers);
  // An empty region's (empty) mesh is not counted: it costs nothing.
  if (!region.zones.empty())
    ++nbMeshedOnMainThread;
  MeshingContext context = MeshingContext::of(region.zones);
  return buffers.upload(RegionMesher::mesh(region.zones, context), region.contentVersion);
}

// A job is matched to its entry by pointer identity. A replaced or cancelled job that still
// finishes matches nothing.
void RegionDrawing::collectDoneJobs() {
  if (workers == nullptr)
    return;
  // A job whose region's entry went, or got another job, is dropped here.
  for (const std::shared_ptr<MeshJob> &job : workers->takeDone()) {
    auto it = buffersByRegion.find(job->region);
    if (it != buffersByRegion.end() && it->second.job == job)
      it->second.isJobDone = true;
  }
}

// Stamping wantedFrame keeps meshAhead's cancel pass from cancelling the job before a later
// frame's walk asks for it again.
void RegionDrawing::submitJob(const WorldRegion &region, RegionBuffers &buffers, float distance) {
  std::shared_ptr<MeshJob> job = MeshWorkers::jobFor(region, distance);
  buffers.job = job;
  buffers.isJobDone = false;
  buffers.wantedFrame = frameNumber;
  workers->submit(job);
}

// Moving the job out leaves the entry without one, so uploadAhead and build will not use the same
// mesh twice.
void RegionDrawing::uploadReady(RegionBuffers &buffers) {
  std::shared_ptr<MeshJob> job = std::move(buffers.job);
  buffers.isJobDone = false;
  ++nbWorkerMeshesUploaded;
  std::pair<int, int> counts = buffers.upload(std::move(job->mesh), job->version);
  printf("Loaded one new region (%d VBO, %d vertices)\n", counts.first, counts.second);
  fflush(stdout);
}

// Listing comes after collecting done jobs, so regions whose meshes just finished land in
// regionsReady rather than regionsToMesh.
size_t RegionDrawing::meshAhead(const WorldIndexator &table, const Float3 &cameraPosition) {
  if (workers == nullptr || !table.loadNewRegions)
    return 0;
  collectDoneJobs();
  WorldIndexator::ViewCube cube = table.viewCubeAround(cameraPosition);
  listRegionsAhead(table, cameraPosition, cube.center, keptRadius(table, cube.radius));
  // Jobs no walk asked for this frame (their regions left) are cancelled.
  for (auto &entry : buffersByRegion)
    if (entry.second.job && !entry.second.isJobDone && entry.second.wantedFrame != frameNumber)
      cancelJob(entry.second);
  auto nearer = [](const AheadRegion &a, const AheadRegion &b) { return a.distance < b.distance; };
  std::sort(regionsToMesh.begin(), regionsToMesh.end(), nearer);
  // Submissions stop once the workers' queue reaches this size. With 2 threads the cap is 6; if 4
  // jobs are queued and 10 regions need meshes, 2 are submitted and 8 are returned.
  const size_t queueSize = 2 * static_cast<size_t>(workers->nbThreads()) + 2;
  size_t nbQueued = workers->nbQueued();
  size_t nbSubmitted = 0;
  for (const AheadRegion &ahead : regionsToMesh) {
    if (nbQueued >= queueSize)
      break;
    RegionBuffers &buffers = entryOf(*ahead.region);
    // Any job the entry still holds belongs to an older version, since regions with a
    // current-version job are never listed here.
    cancelJob(buffers);
    submitJob(*ahead.region, buffers, ahead.distance);
    ++nbQueued;
    ++nbSubmitted;
  }
  return regionsToMesh.size() - nbSubmitted;
}

void RegionDrawing::listRegionsAhead(const WorldIndexator &table, const Float3 &cameraPosition,
                                     const Int3 &center, int32_t radius) {
  const Int3 &size = table.tableRegionSize;
  WorldIndexator::ViewRange rx = WorldIndexator::clippedViewRange(center.x(), radius, size.x());
  WorldIndexator::ViewRange ry = WorldIndexator::clippedViewRange(center.y(), radius, size.y());
  WorldIndexator::ViewRange rz = WorldIndexator::clippedViewRange(center.z(), radius, size.z());
  regionsToMesh.clear();
  regionsReady.clear();
  const float regionSize = table.regionSize;
  for (int32_t x = rx.first; x <= rx.last; ++x)
    for (int32_t y = ry.first; y <= ry.last; ++y)
      for (int32_t z = rz.first; z <= rz.last; ++z) {
        const WorldRegion &region = *table.getRegion(Int3(x, y, z));
        // An empty region costs nothing to make when it is drawn.
        if (region.zones.empty())
          continue;
        auto it = buffersByRegion.find(&region);
        RegionBuffers *buffers = it == buffersByRegion.end() ? nullptr : &it->second;
        if (buffers != nullptr && buffers->isFreshFor(region))
          continue;
        Int3 absolute = table.tableOrigin + Int3(x, y, z);
        Float3 regionCenter =
            Float3(static_cast<float>(absolute.x()) + 0.5f, static_cast<float>(absolute.y()) + 0.5f,
                   static_cast<float>(absolute.z()) + 0.5f) *
            regionSize;
        float distance = (regionCenter - cameraPosition).length();
        // Only a job of the current version is kept and marked wanted. A done one is queued for
        // upload; a running one gets the new distance as its priority.
        bool hasJob =
            buffers != nullptr && buffers->job && buffers->job->version == region.contentVersion;
        if (!hasJob) {
          regionsToMesh.push_back(AheadRegion{distance, &region});
          continue;
        }
        buffers->wantedFrame = frameNumber;
        if (buffers->isJobDone)
          regionsReady.push_back(AheadRegion{distance, &region});
        else
          workers->setPriority(buffers->job, distance);
      }
}

// Elapsed time is checked before each upload, so with a positive budget the first ready mesh
// always goes, and one slow upload can overrun the budget.
void RegionDrawing::uploadAhead() {
  if (workers == nullptr)
    return;
  auto nearer = [](const AheadRegion &a, const AheadRegion &b) { return a.distance < b.distance; };
  std::sort(regionsReady.begin(), regionsReady.end(), nearer);
  int64_t start = platformMicroseconds();
  for (const AheadRegion &ready : regionsReady) {
    if (platformMicroseconds() - start >= uploadMicrosecondsPerFrame)
      break;
    // The walk since may have made it (a region drawn this frame).
    RegionBuffers &buffers = entryOf(*ready.region);
    // The walk may already have built this region this frame, which takes its job.
    if (buffers.job && buffers.isJobDone)
      uploadReady(buffers);
  }
  regionsReady.clear();
}

// update stamps aliveFrame on every entry whose region is still in the table, so an older stamp
// means the region is gone.
int RegionDrawing::dropOutOfView() {
  int nbRemoved = 0;
  size_t total = 0;
  std::vector<std::pair<uint64_t, const WorldRegion *>> outOfView;
  for (auto it = buffersByRegion.begin(); it != buffersByRegion.end();) {
    RegionBuffers &buffers = it->second;
    // Gone regions go silently, as their geometry went with them.
    if (buffers.aliveFrame != frameNumber) {
      cancelJob(buffers);
      it = buffersByRegion.erase(it);
      continue;
    }
    // Leaving the kept range cancels the entry's job. Its buffers, if any, become candidates for
    // dropping.
    if (buffers.lastSeenFrame != frameNumber) {
      cancelJob(buffers);
      if (buffers.hasBuffers())
        outOfView.emplace_back(buffers.lastSeenFrame, it->first);
    }
    if (!buffers.hasBuffers() && !buffers.job) {
      it = buffersByRegion.erase(it);
      continue;
    }
    // The total covers every kept entry, in view or not, but only out-of-view buffers can be
    // dropped to meet the budget.
    total += buffers.byteSize;
    ++it;
  }
  // The least recently seen go first, until the rest fits the budget.
  std::sort(outOfView.begin(), outOfView.end());
  // Candidates are sorted by the frame they were last seen, oldest first. With a budget of 0 the
  // stop test never passes, so every out-of-view entry is dropped. With a budget of 100, a total
  // of 150 and candidates of 30 then 40 bytes, both go: 120, then 80 bytes.
  for (const auto &candidate : outOfView) {
    if (total <= keptBytesBudget && keptBytesBudget > 0)
      break;
    auto it = buffersByRegion.find(candidate.second);
    // Only dropped buffers that held vertices are counted.
    nbRemoved += it->second.nbVertices > 0 ? 1 : 0;
    total -= it->second.byteSize;
    buffersByRegion.erase(it);
  }
  return nbRemoved;
}
