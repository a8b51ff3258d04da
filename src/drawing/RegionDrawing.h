// The drawing of the world's regions. Each region's mesh (RegionMesher) is
// uploaded into vertex buffers kept here, keyed by the region and the
// version it was made from, and drawn every frame for the regions of the view
// cube around the camera (its shell never drawn), skipping those outside the
// view frustum. A region whose buffers are missing or out of date (it
// changed) when it is drawn is meshed on the main thread in that frame, so
// no frame shows it missing or as it was.
//
// Without mesh workers (the reference, and the tests of the console lines)
// that is all: one edge region is prepared a frame, and the buffers of
// regions that leave the view are dropped at once. With workers, the regions
// within aheadRegions of the view cube that have no buffers of their current
// version are meshed on the workers, nearest first, and uploaded within a
// time budget per frame; buffers of regions that left are kept up to
// keptBytesBudget, the least recently seen dropped first. Reads the region
// table it is handed; the world model knows nothing of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "BasicVector.h"
#include "CustomObject.h"
#include "RegionBuffers.h"
#include "WorldIndexator.h"

class CubeTypeManager;
class MeshWorkers;
class ViewFrustum;
class WorldRegion;

// Regions outside the view frustum are not drawn while this is on; off draws
// every region of the view cube as before (tests compare both pictures).
extern bool isViewFrustumCullingEnabled;

class RegionDrawing {
 public:
  RegionDrawing();
  ~RegionDrawing();
  RegionDrawing(const RegionDrawing &) = delete;
  RegionDrawing &operator=(const RegionDrawing &) = delete;

  // 0 stops the workers (every mesh then made on the main thread).
  void setMeshWorkers(int nbThreads);
  int nbMeshWorkers() const;
  // One less than the processors, at least one, at most three.
  static int defaultMeshWorkers();

  // Once per frame after the table's walk, with the camera it walked
  // around: forgets the buffers of regions that are gone or changed, drops
  // those of regions that left the view (beyond the budget) and prints
  // "Removed N regions" for those that held vertices.
  void update(const WorldIndexator &table, const Float3 &cameraPosition);
  // Marks the cube types of every region's buffers and jobs used, so that
  // the textures they name stay loaded.
  void markCubeTypesUsed(CubeTypeManager &cubeTypes) const;

  // The drawing of one frame in three steps, so that the world can draw its
  // sky after the faces when they cover it: the regions in view are built
  // and culled (frustum: what the current matrices show), their faces
  // drawn, then region by region the shadow overlays, the objects (through
  // drawObject) and, with showRegionBoxes, the regions' wireframe boxes.
  // Prints "Loaded one new region (...)" for a region prepared before it is
  // drawn and, after the overlays, "Loaded N regions (...)" for the regions
  // drawn that were built in this frame.
  void prepare(WorldIndexator &table, const Float3 &cameraPosition, const ViewFrustum &frustum);
  void drawFaces(const WorldIndexator &table);
  void drawOverlaysAndObjects(const WorldIndexator &table, bool showRegionBoxes,
                              const DrawObjectCallback &drawObject = {});
  // The three steps under the current matrices.
  void draw(WorldIndexator &table, const Float3 &cameraPosition, bool showRegionBoxes,
            const DrawObjectCallback &drawObject = {});
  // After prepare: whether every face in view is drawn without blending
  // (opaque textures in an opaque colour, blending skipped).
  bool areDrawnFacesOpaque(const WorldIndexator &table) const;
  // With workers: the regions within aheadRegions of the view cube around
  // the camera that need a mesh get jobs, nearest first, as many as the
  // queue takes; jobs of regions no longer there are cancelled. Returns how
  // many regions wait for a job still. Called by prepare; tests and
  // benchmarks call it with waitForWorkers to have every mesh made ahead.
  size_t meshAhead(const WorldIndexator &table, const Float3 &cameraPosition);
  // Returns once the workers have meshed every job given them; the meshes
  // are uploaded by the next prepare.
  void waitForWorkers();

  // The state the regions' faces are drawn in.
  static void setFaceDrawingState();
  // What the GL_PROJECTION and GL_MODELVIEW matrices now current show.
  static ViewFrustum frustumOfCurrentMatrices();

  // The buffers kept for region (of any version), or null.
  const RegionBuffers *buffersOf(const WorldRegion &region) const;
  // Bytes of every region's buffers.
  size_t keptBytes() const;

  // Opaque faces' depths drawn first (see drawFaces). Off by default: on the
  // software renderer the second pass cost more than the shading it saved,
  // in small and full-screen windows alike (the flight benchmark compares,
  // --drawing levers).
  bool isDepthPassFirst = false;
  // When every face in view is opaque, the regions' faces drawn nearest
  // region first: a face behind one already drawn fails the depth test
  // before the renderer shades it. Off by default: where faces of two
  // regions meet at the same depth the last drawn keeps the pixel, so a few
  // pixels along such edges (1 to 46 of 480,000 in the picture tests) come
  // out otherwise than in walk order. The World turns it on when a software
  // renderer is asked for it (isNearestFirstAsked); the flight benchmark
  // measures what it saves (--drawing order).
  bool isNearestFirst = false;
  // Off only in the flight benchmark, which measures what the shadow
  // overlays cost.
  bool areOverlaysDrawn = true;

  // With workers: rings of regions beyond the view cube's shell meshed
  // ahead, the bytes of buffers kept for regions out of view, the time the
  // uploads of regions not drawn yet may take a frame.
  int aheadRegions = 1;
  size_t keptBytesBudget = 0;
  int64_t uploadMicrosecondsPerFrame = 3000;

  // Inner regions of the last prepare whose buffers are drawn, and those
  // outside the view frustum (not drawn); quads of the buffers drawn.
  int nbRegionsDrawn = 0;
  int nbRegionsCulled = 0;
  int64_t nbQuadsDrawn = 0;
  // Since the start: meshes made on the main thread (a worker's job finished
  // there included), waits for a worker's job, meshes of the workers
  // uploaded, and the workers' meshes and CPU time.
  int64_t nbMeshedOnMainThread = 0;
  int64_t nbWaitsForWorkers = 0;
  int64_t nbWorkerMeshesUploaded = 0;
  int64_t nbWorkerMeshes() const;
  int64_t workerCpuMicroseconds() const;

 private:
  // A region of the view cube drawn this frame, by table index at the
  // frame's start, and whether its buffers are drawn.
  struct DrawnRegion {
    Int3 index;
    bool isDrawn;
  };
  // A region the workers may mesh or whose mesh is ready, by distance.
  struct AheadRegion {
    float distance;
    const WorldRegion *region;
  };

  RegionBuffers &entryOf(const WorldRegion &region);
  // The freshly made buffers of region for drawing now, or null.
  RegionBuffers *drawableOf(const WorldRegion &region);
  // How far around the camera's region buffers are kept and made.
  int32_t keptRadius(const WorldIndexator &table, int32_t cubeRadius) const;

  // Making meshes (RegionDrawingMeshes.cpp).
  // The region's mesh now, uploaded: a worker's done job of its version,
  // that job finished here, or a mesh made here. (VBO count, vertex count).
  std::pair<int, int> build(const WorldRegion &region, RegionBuffers &buffers);
  void cancelJob(RegionBuffers &buffers);
  // Marks the entries whose jobs the workers finished.
  void collectDoneJobs();
  // Lists the regions within radius of center that need a mesh
  // (regionsToMesh) and those whose worker's mesh is ready (regionsReady),
  // with their distances to the camera; marks the jobs still wanted.
  void listRegionsAhead(const WorldIndexator &table, const Float3 &cameraPosition,
                        const Int3 &center, int32_t radius);
  // The ready meshes listed, nearest first, within the time budget.
  void uploadAhead();
  void submitJob(const WorldRegion &region, RegionBuffers &buffers, float distance);
  void uploadReady(RegionBuffers &buffers);
  // Drops buffers of regions out of view beyond the budget, least recently
  // seen first; returns how many held vertices.
  int dropOutOfView();

  // Drawing (RegionDrawing.cpp).
  // Builds the region unless its buffers are fresh (then (0, 0)), or unless
  // culling is on and its zones lie wholly outside frustum; isDrawn tells
  // whether its buffers reach the screen.
  std::pair<int, int> prepareRegion(const WorldRegion &region, const ViewFrustum &frustum,
                                    bool &isDrawn);
  // An edge region of the cube, without workers: prepared, one a frame.
  void prepareEdgeRegion(const WorldIndexator &table, const WorldRegion &region,
                         bool &isOnePrepared);
  void drawObjects(const WorldRegion &region, const DrawObjectCallback &drawObject);
  // The white wireframe box of the region at absolute index (debug view).
  void drawRegionBox(const WorldIndexator &table, const Int3 &absoluteIndex) const;

  std::unordered_map<const WorldRegion *, RegionBuffers> buffersByRegion;
  std::unique_ptr<MeshWorkers> workers;
  uint64_t frameNumber = 0;
  // Kept between frames, so that drawing does not allocate.
  std::vector<DrawnRegion> drawnRegions;
  // Indices into drawnRegions, nearest region first, and the distances.
  std::vector<size_t> faceOrder;
  std::vector<float> faceDistances;
  void orderByDistance(const WorldIndexator &table);
  // The ordinary groups of drawnRegions[i].
  void drawFacesOf(const WorldIndexator &table, size_t i);
  Float3 drawCameraPosition;
  std::vector<AheadRegion> regionsToMesh;
  std::vector<AheadRegion> regionsReady;
  // The table's origin when the regions were listed, and what was built.
  Int3 drawOrigin;
  int nbBuiltThisFrame = 0;
  int64_t nbVBOsBuiltThisFrame = 0;
  int64_t nbVerticesBuiltThisFrame = 0;
};
