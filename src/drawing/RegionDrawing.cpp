// The regions of the view cube drawn in the table's walk order: each built
// first when it has no buffers of its current version, then every region's
// faces, then every region's overlays and objects.
#include "RegionDrawing.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>
#include <limits>

#include "Colour.h"
#include "DeviceManager.h"
#include "Scene3D.h"
#include "ViewFrustum.h"
#include "WorldRegion.h"

bool isViewFrustumCullingEnabled = true;

ViewFrustum RegionDrawing::frustumOfCurrentMatrices() {
  float projection[16], modelview[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
  return ViewFrustum(projection, modelview);
}

void RegionDrawing::setFaceDrawingState() {
  glEnable(GL_TEXTURE_2D);
  glPolygonMode(GL_FRONT, GL_FILL);
  glPolygonMode(GL_BACK, GL_LINE);
  glEnable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
}

RegionBuffers &RegionDrawing::entryOf(const WorldRegion &region) {
  return buffersByRegion[&region];
}

const RegionBuffers *RegionDrawing::buffersOf(const WorldRegion &region) const {
  auto it = buffersByRegion.find(&region);
  return it == buffersByRegion.end() || !it->second.hasBuffers() ? nullptr : &it->second;
}

size_t RegionDrawing::keptBytes() const {
  size_t total = 0;
  for (const auto &entry : buffersByRegion)
    total += entry.second.byteSize;
  return total;
}

void RegionDrawing::update(const WorldIndexator &table, const Float3 &cameraPosition) {
  ++frameNumber;
  WorldIndexator::ViewCube cube = table.viewCubeAround(cameraPosition);
  int32_t radius = keptRadius(table, cube.radius);
  const Int3 &size = table.tableRegionSize;
  WorldIndexator::ViewRange rx =
      WorldIndexator::clippedViewRange(cube.center.x(), radius, size.x());
  WorldIndexator::ViewRange ry =
      WorldIndexator::clippedViewRange(cube.center.y(), radius, size.y());
  WorldIndexator::ViewRange rz =
      WorldIndexator::clippedViewRange(cube.center.z(), radius, size.z());
  for (int32_t x = 0; x < size.x(); ++x)
    for (int32_t y = 0; y < size.y(); ++y)
      for (int32_t z = 0; z < size.z(); ++z) {
        const WorldRegion *region = table.getRegion(Int3(x, y, z));
        auto it = buffersByRegion.find(region);
        if (it == buffersByRegion.end())
          continue;
        RegionBuffers &buffers = it->second;
        buffers.aliveFrame = frameNumber;
        // Buffers of an earlier version are never drawn again.
        if (buffers.hasBuffers() && !buffers.isFreshFor(*region))
          buffers.drop();
        bool isKeptHere = x >= rx.first && x <= rx.last && y >= ry.first && y <= ry.last &&
                          z >= rz.first && z <= rz.last;
        if (isKeptHere)
          buffers.lastSeenFrame = frameNumber;
      }
  // Those that left the view are counted when they held vertices.
  int nbRemoved = dropOutOfView();
  if (nbRemoved > 0) {
    printf("Removed %d regions\n", nbRemoved);
    fflush(stdout);
  }
}

std::pair<int, int> RegionDrawing::prepareRegion(const WorldRegion &region,
                                                 const ViewFrustum &frustum, bool &isDrawn) {
  bool isCulling = isViewFrustumCullingEnabled;
  std::pair<int, int> counts(0, 0);
  RegionBuffers *buffers = drawableOf(region);
  if (buffers == nullptr) {
    // Geometry that could not be drawn is not built: the box of the zones
    // holds every vertex the geometry would have.
    Float3 low, high;
    if (isCulling && region.zoneBounds(low, high) && frustum.isBoxOutside(low, high)) {
      isDrawn = false;
      return counts;
    }
    buffers = &entryOf(region);
    counts = build(region, *buffers);
  }
  // Nothing of a box wholly outside the frustum would reach the screen.
  isDrawn = !isCulling || !frustum.isBoxOutside(buffers->low, buffers->high);
  return counts;
}

void RegionDrawing::prepareEdgeRegion(const WorldIndexator &table, const WorldRegion &region,
                                      bool &isOnePrepared) {
  if (!table.loadNewRegions || isOnePrepared)
    return;
  RegionBuffers &buffers = entryOf(region);
  if (buffers.isFreshFor(region))
    return;
  std::pair<int, int> counts = build(region, buffers);
  printf("Loaded one new region (%d VBO, %d vertices)\n", counts.first, counts.second);
  fflush(stdout);
  isOnePrepared = true;
}

void RegionDrawing::prepare(WorldIndexator &table, const Float3 &cameraPosition,
                            const ViewFrustum &frustum) {
  // Table indices of this frame: a draw callback that adds cubes may grow
  // the table, so each index is taken relative to the origin at the start.
  drawOrigin = table.tableOrigin;
  drawCameraPosition = cameraPosition;
  WorldIndexator::ViewCube cube = table.viewCubeAround(cameraPosition);
  setFaceDrawingState();
  nbRegionsDrawn = 0;
  nbRegionsCulled = 0;
  nbQuadsDrawn = 0;
  drawnRegions.clear();
  bool isOnePrepared = false;
  nbBuiltThisFrame = 0;
  nbVBOsBuiltThisFrame = 0;
  nbVerticesBuiltThisFrame = 0;
  // The workers start on the regions ahead while this thread builds those
  // drawn now (taking their queued jobs itself, or waiting for running ones).
  meshAhead(table, cameraPosition);
  for (int32_t x = cube.x.first; x <= cube.x.last; ++x)
    for (int32_t y = cube.y.first; y <= cube.y.last; ++y)
      for (int32_t z = cube.z.first; z <= cube.z.last; ++z) {
        Int3 index(x, y, z);
        if (!table.isInsideTable(index))
          continue;
        const WorldRegion &region = *table.getRegion(index);
        // Edge regions are prepared, one per frame (or by the workers
        // with the others ahead), but never drawn.
        if (cube.isOnShell(index)) {
          if (workers == nullptr)
            prepareEdgeRegion(table, region, isOnePrepared);
          continue;
        }
        bool isDrawn = false;
        std::pair<int, int> counts = prepareRegion(region, frustum, isDrawn);
        ++(isDrawn ? nbRegionsDrawn : nbRegionsCulled);
        const RegionBuffers *buffers = buffersOf(region);
        if (isDrawn && buffers != nullptr)
          nbQuadsDrawn += buffers->nbQuadVertices / 4;
        if (counts.first >= 1) {
          ++nbBuiltThisFrame;
          nbVBOsBuiltThisFrame += counts.first;
          nbVerticesBuiltThisFrame += counts.second;
        }
        drawnRegions.push_back(DrawnRegion{index, isDrawn});
      }
  uploadAhead();
}

RegionBuffers *RegionDrawing::drawableOf(const WorldRegion &region) {
  auto it = buffersByRegion.find(&region);
  if (it == buffersByRegion.end() || !it->second.isFreshFor(region))
    return nullptr;
  return &it->second;
}

void RegionDrawing::orderByDistance(const WorldIndexator &table) {
  faceOrder.resize(drawnRegions.size());
  faceDistances.resize(drawnRegions.size());
  const float regionSize = table.regionSize;
  for (size_t i = 0; i < drawnRegions.size(); ++i) {
    faceOrder[i] = i;
    Int3 absolute = drawnRegions[i].index + drawOrigin;
    Float3 center =
        Float3(static_cast<float>(absolute.x()) + 0.5f, static_cast<float>(absolute.y()) + 0.5f,
               static_cast<float>(absolute.z()) + 0.5f) *
        regionSize;
    float distance = (center - drawCameraPosition).length();
    // A distance that is not a number sorts last, in walk order.
    faceDistances[i] = distance >= 0.f ? distance : std::numeric_limits<float>::infinity();
  }
  // Equally far regions keep their walk order.
  std::sort(faceOrder.begin(), faceOrder.end(), [this](size_t a, size_t b) {
    return faceDistances[a] < faceDistances[b] || (faceDistances[a] == faceDistances[b] && a < b);
  });
}

void RegionDrawing::drawFacesOf(const WorldIndexator &table, size_t i) {
  const DrawnRegion &drawn = drawnRegions[i];
  Int3 index = drawn.index + drawOrigin - table.tableOrigin;
  if (!table.isInsideTable(index))
    return;
  glDisable(GL_LIGHTING);
  RegionBuffers *buffers = drawableOf(*table.getRegion(index));
  if (drawn.isDrawn && buffers != nullptr)
    buffers->set->drawOrdinary();
}

void RegionDrawing::drawFaces(const WorldIndexator &table) {
  setFaceDrawingState();
  // When every face is opaque, their depths go first, nearest region first
  // and nothing else written: the colour pass then shades only the faces
  // nearest the camera, the others failing the depth test before the
  // renderer shades them. Both passes draw the same faces with the same
  // state but the colour mask, so they make the same depths; drawn again in
  // walk order, each pixel gets the last of its nearest faces, as in one
  // pass. Faces that may blend are drawn once, in walk order; with
  // isNearestFirst, opaque faces alone are drawn once, nearest region first.
  bool isDepthFirst = isDepthPassFirst && areDrawnFacesOpaque(table);
  if (isDepthFirst) {
    orderByDistance(table);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    for (size_t i : faceOrder)
      drawFacesOf(table, i);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  }
  if (isNearestFirst && !isDepthFirst && areDrawnFacesOpaque(table)) {
    orderByDistance(table);
    for (size_t i : faceOrder)
      drawFacesOf(table, i);
    return;
  }
  for (size_t i = 0; i < drawnRegions.size(); ++i)
    drawFacesOf(table, i);
}

bool RegionDrawing::areDrawnFacesOpaque(const WorldIndexator &table) const {
  if (!isOpaqueBlendingSkipped || !isCurrentColourOpaque())
    return false;
  for (const DrawnRegion &drawn : drawnRegions) {
    Int3 index = drawn.index + drawOrigin - table.tableOrigin;
    if (!drawn.isDrawn || !table.isInsideTable(index))
      continue;
    const WorldRegion &region = *table.getRegion(index);
    auto it = buffersByRegion.find(&region);
    bool isFresh = it != buffersByRegion.end() && it->second.isFreshFor(region);
    if (isFresh && !it->second.set->areOrdinaryTexturesOpaque())
      return false;
  }
  return true;
}

void RegionDrawing::drawOverlaysAndObjects(const WorldIndexator &table, bool showRegionBoxes,
                                           const DrawObjectCallback &drawObject) {
  // Every face is drawn now: the shadow overlays darken the faces of the
  // neighbouring regions too, where they reach over the border. By index and
  // by copy: an object's drawing may draw the world again, listing the
  // regions anew.
  const Int3 startOrigin = drawOrigin;
  const int nbBuilt = nbBuiltThisFrame;
  const int64_t nbVBOs = nbVBOsBuiltThisFrame;
  const int64_t nbVertices = nbVerticesBuiltThisFrame;
  for (size_t i = 0; i < drawnRegions.size(); ++i) {
    DrawnRegion drawn = drawnRegions[i];
    Int3 index = drawn.index + startOrigin - table.tableOrigin;
    if (!table.isInsideTable(index))
      continue;
    const WorldRegion &region = *table.getRegion(index);
    // An object drawn since the faces may have changed this region: its
    // overlays then wait for the next frame's build.
    RegionBuffers *buffers = drawableOf(region);
    if (drawn.isDrawn && buffers != nullptr && areOverlaysDrawn) {
      glDisable(GL_LIGHTING);
      buffers->set->drawOverlays();
    }
    drawObjects(region, drawObject);
    if (showRegionBoxes)
      drawRegionBox(table, drawn.index + startOrigin);
  }
  if (nbBuilt > 0) {
    printf("Loaded %d regions (%lld VBO, %lld vertices)\n", nbBuilt, static_cast<long long>(nbVBOs),
           static_cast<long long>(nbVertices));
    fflush(stdout);
  }
}

void RegionDrawing::draw(WorldIndexator &table, const Float3 &cameraPosition, bool showRegionBoxes,
                         const DrawObjectCallback &drawObject) {
  prepare(table, cameraPosition, frustumOfCurrentMatrices());
  drawFaces(table);
  drawOverlaysAndObjects(table, showRegionBoxes, drawObject);
}

void RegionDrawing::drawObjects(const WorldRegion &region, const DrawObjectCallback &drawObject) {
  glDisable(GL_LIGHTING);
  glEnable(GL_LIGHTING);
  // Script objects draw themselves, with lighting on. By index: a draw
  // callback may add cubes to this region, never objects.
  if (drawObject)
    for (size_t i = 0; i < region.objects.size(); ++i)
      drawObject(region.objects[i]);
  glDisable(GL_LIGHTING);
}

void RegionDrawing::drawRegionBox(const WorldIndexator &table, const Int3 &absoluteIndex) const {
  const float regionSize = table.regionSize;
  Colour previousColour = deviceManager->getCurrentColour();
  glColor4ub(255, 255, 255, 255);
  glPushMatrix();
  glLoadMatrixf(scene3D->viewMatrix);
  Float3 boxCenter =
      Float3(static_cast<float>(absoluteIndex.x()), static_cast<float>(absoluteIndex.y()),
             static_cast<float>(absoluteIndex.z())) *
          regionSize +
      Float3(regionSize, regionSize, regionSize) / 2.f;
  glTranslatef(boxCenter.x(), boxCenter.y(), boxCenter.z());
  // Untextured wireframe; drawBox restores texturing, polygon modes and
  // culling afterwards.
  const bool isInverted = false;
  scene3D->drawBox(Float3(regionSize, regionSize, regionSize), Float3(1, 1, 1), NULL, isInverted);
  glPopMatrix();
  glColor4ub(previousColour.r, previousColour.g, previousColour.b, previousColour.a);
}
