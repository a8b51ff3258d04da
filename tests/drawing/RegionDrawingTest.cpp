// The drawing of the regions around the camera: one edge region prepared a
// frame, the inner regions built when first drawn and drawn every frame, a
// changed region built again before it is drawn, the buffers of regions that
// left the view dropped, with their console lines; the shadow overlays over
// a neighbour's ground; the same frames with and without skipping the
// regions outside the view frustum; and a zone's faces on screen.
#include "RegionDrawing.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Camera.h"
#include "Colour.h"
#include "CubeType.h"
#include "CubeTypeManager.h"
#include "DeviceManager.h"
#include "GLTestEnvironment.h"
#include "MeshingContext.h"
#include "RegionMesher.h"
#include "Scene3D.h"
#include "ViewFrustum.h"
#include "WorldIndexator.h"
#include "WorldRegion.h"
#include "world/WorldTestFolder.h"
#include "world/WorldTestCubes.h"

namespace {

class RegionDrawingTest : public testing::Test {
 protected:
  RegionDrawingTest() : folder(std::vector<std::string>(faceNames, faceNames + 6)) {}
  void SetUp() override {
    cubeTypeManager = new CubeTypeManager();
    testing::internal::CaptureStdout();
    cubeTypeManager->addCubeType(faceNames, false, false, false, true);
    testing::internal::GetCapturedStdout();
    worldIndexator = new WorldIndexator(320.f);
    // The view cube's walk, building and preparation of every region, as
    // without the frustum skip, whatever matrices the last test left
    // (RegionCullingTest covers the skip).
    isViewFrustumCullingEnabled = false;
  }
  void TearDown() override {
    isViewFrustumCullingEnabled = true;
    scene3D->camera->setRotation(Float3(0, 0, 0));
    scene3D->camera->position = Float3(0, 0, 0);
    drawing.reset();
    delete worldIndexator;
    worldIndexator = NULL;
    delete cubeTypeManager;
    cubeTypeManager = NULL;
  }
  WorldRegion *region(int x, int y, int z) { return worldIndexator->getRegion(Int3(x, y, z)); }
  // Buffers of the region as it is now.
  bool hasBuffers(int x, int y, int z) {
    const RegionBuffers *buffers = drawing->buffersOf(*region(x, y, z));
    return buffers != nullptr && buffers->isFreshFor(*region(x, y, z));
  }
  void drawRegions(bool showRegionBoxes) {
    drawing->draw(*worldIndexator, scene3D->camera->position, showRegionBoxes);
  }
  // The frame's update, around the camera.
  void update() {
    worldIndexator->update(scene3D->camera->position);
    drawing->update(*worldIndexator, scene3D->camera->position);
  }

  WorldTestFolder folder;
  std::unique_ptr<RegionDrawing> drawing = std::make_unique<RegionDrawing>();
};

// Camera in absolute region (0, 0, 0), view distance 0: the view cube is
// 3 regions wide and only its centre is drawn; 7 of its 26 shell regions lie
// in the 2 x 2 x 2 table, one of them, (-1, -1, -1), holding a cube.
TEST_F(RegionDrawingTest, DrawPreparesOneEdgeRegionPerFrame) {
  scene3D->camera->position = Float3(160, 160, 160);
  worldIndexator->viewDistance = 0.f;
  ASSERT_TRUE(worldIndexator->addZone(cubeAt(Float3(165, 165, 165))));
  ASSERT_TRUE(worldIndexator->addZone(cubeAt(Float3(-160, -160, -160))));

  std::vector<std::string> frames;
  for (int frame = 0; frame < 8; ++frame) {
    testing::internal::CaptureStdout();
    drawRegions(false);
    frames.push_back(withoutImageLog(testing::internal::GetCapturedStdout()));
  }
  EXPECT_EQ(frames[0],
            "Loaded one new region (6 VBO, 24 vertices)\n"
            "Loaded 1 regions (6 VBO, 24 vertices)\n");
  for (int frame = 1; frame < 7; ++frame)
    EXPECT_EQ(frames[frame], "Loaded one new region (0 VBO, 0 vertices)\n") << frame;
  EXPECT_EQ(frames[7], "");
  EXPECT_TRUE(hasBuffers(0, 0, 0));

  // Without new regions allowed, nothing is prepared.
  worldIndexator->dropAllGeometry();
  worldIndexator->loadNewRegions = false;
  testing::internal::CaptureStdout();
  drawRegions(true);
  EXPECT_EQ(withoutImageLog(testing::internal::GetCapturedStdout()),
            "Loaded 1 regions (6 VBO, 24 vertices)\n");
  EXPECT_FALSE(hasBuffers(0, 0, 0));
}

// Two ground slabs meeting at the border z = 0 of regions -1 and 0, the
// first (drawn first) wholly under a shadow overlay, which floats a tenth of
// a unit above it. Seen low over the first slab, the overlay's strip along
// the border lies in front of the second slab's ground: the second slab must
// show through it darkened, never the background (the sky of the game).
TEST_F(RegionDrawingTest, ShadowOverlayDarkensTheNeighbourRegionsGroundAtTheBorder) {
  CubeZone shadowed(0, Float3(40, -5, -20), Float3(80, 10, 40));
  const Float3 top[4] = {Float3(-40, 5, -20), Float3(-40, 5, 20), Float3(40, 5, 20),
                         Float3(40, 5, -20)};
  shadowed.shadowTrianglesForEachFace[3] = {top[0], top[1], top[2], top[0], top[2], top[3]};
  ASSERT_TRUE(worldIndexator->addZone(shadowed));
  ASSERT_TRUE(worldIndexator->addZone(CubeZone(0, Float3(40, -5, 20), Float3(80, 10, 40))));
  ASSERT_EQ(region(1, 0, 0)->zones.size(), 1u);
  ASSERT_EQ(region(1, 0, 1)->zones.size(), 1u);

  // One unit and a half above the first slab, 12 units before the border,
  // looking along +z a little downwards.
  worldIndexator->viewDistance = 320.f;
  scene3D->camera->setRotation(Float3(-8, 180, 0));
  scene3D->camera->position = Float3(40, 1.5f, -12);
  const Colour background = {255, 0, 255, 255};
  testing::internal::CaptureStdout();
  for (int frame = 0; frame < 2; ++frame) {
    glColor4f(1, 1, 1, 1);
    deviceManager->clearScreen(background);
    scene3D->apply3DView();
    drawRegions(false);
  }
  testing::internal::GetCapturedStdout();
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  std::vector<unsigned char> pixels = readBackWindow();
  scene3D->camera->setRotation(Float3(0, 0, 0));
  scene3D->camera->position = Float3(0, 0, 0);

  // The slabs' top faces are green (200) over red and blue; the shadow
  // halves every channel. The background darkened has green 0 between
  // red and blue of about 128.
  int nbShadowedGround = 0, nbLitGround = 0, nbDarkenedBackground = 0;
  int firstX = -1, firstY = -1;
  for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
    const unsigned char *c = &pixels[i];
    if (c[1] == 200)
      ++nbLitGround;
    else if (c[1] == 100 || c[1] == 99 || c[1] == 101)
      ++nbShadowedGround;
    else if (c[1] == 0 && c[0] > 100 && c[0] < 160 && c[2] > 100 && c[2] < 160 &&
             nbDarkenedBackground++ == 0) {
      firstX = static_cast<int>(i / 4) % viewport[2];
      firstY = static_cast<int>(i / 4) / viewport[2];
    }
  }
  EXPECT_GT(nbShadowedGround, 1000) << "the shadowed slab is not in view";
  EXPECT_GT(nbLitGround, 1000) << "the slab beyond the border is not in view";
  EXPECT_EQ(nbDarkenedBackground, 0) << "the background shows through the ground, first at ("
                                     << firstX << ", " << firstY << ") from the bottom left";
}

TEST_F(RegionDrawingTest, UpdateDropsTheBuffersOfRegionsOutOfView) {
  ASSERT_TRUE(worldIndexator->addZone(cubeAt(Float3(165, 165, 165))));
  ASSERT_TRUE(worldIndexator->addZone(cubeAt(Float3(-160, -160, -160))));
  worldIndexator->viewDistance = 0.f;
  scene3D->camera->position = Float3(160, 160, 160);
  testing::internal::CaptureStdout();
  drawRegions(false);
  drawRegions(false);
  testing::internal::GetCapturedStdout();
  ASSERT_TRUE(hasBuffers(0, 0, 0));

  testing::internal::CaptureStdout();
  update();
  EXPECT_EQ(withoutImageLog(testing::internal::GetCapturedStdout()), "");
  EXPECT_TRUE(hasBuffers(1, 1, 1));
  // What the buffers name stays loaded.
  cubeTypeManager->clearUsedFlags();
  drawing->markCubeTypesUsed(*cubeTypeManager);
  EXPECT_TRUE(cubeTypeManager->cubeTypes[0]->isUsed);

  // Far away, every region leaves the view; two had vertices.
  scene3D->camera->position = Float3(5000, 5000, 5000);
  testing::internal::CaptureStdout();
  update();
  EXPECT_EQ(withoutImageLog(testing::internal::GetCapturedStdout()), "Removed 2 regions\n");
  EXPECT_FALSE(hasBuffers(1, 1, 1));
  EXPECT_FALSE(hasBuffers(0, 0, 0));
  cubeTypeManager->clearUsedFlags();
  drawing->markCubeTypesUsed(*cubeTypeManager);
  EXPECT_FALSE(cubeTypeManager->cubeTypes[0]->isUsed);
}

// A region that changed is built again before it is drawn: its buffers of
// the earlier version are never drawn, and are forgotten without a line. So
// are those of regions that are gone (a new table).
TEST_F(RegionDrawingTest, ChangedRegionIsBuiltAgainAndGoneRegionsAreForgotten) {
  ASSERT_TRUE(worldIndexator->addZone(cubeAt(Float3(165, 165, 165))));
  worldIndexator->viewDistance = 0.f;
  worldIndexator->loadNewRegions = false;
  scene3D->camera->position = Float3(160, 160, 160);
  testing::internal::CaptureStdout();
  drawRegions(false);
  EXPECT_EQ(withoutImageLog(testing::internal::GetCapturedStdout()),
            "Loaded 1 regions (6 VBO, 24 vertices)\n");

  // A second cube beside the first: two faces hidden, 10 left.
  ASSERT_TRUE(worldIndexator->addZone(cubeAt(Float3(175, 165, 165))));
  EXPECT_FALSE(hasBuffers(1, 1, 1)) << "buffers of the earlier version count as none";
  testing::internal::CaptureStdout();
  update();
  drawRegions(false);
  drawRegions(false);
  EXPECT_EQ(withoutImageLog(testing::internal::GetCapturedStdout()),
            "Loaded 1 regions (6 VBO, 40 vertices)\n");
  ASSERT_TRUE(hasBuffers(1, 1, 1));
  EXPECT_EQ(drawing->buffersOf(*region(1, 1, 1))->nbVertices, 40);

  // A new table: the regions and their buffers are gone, without a line.
  worldIndexator->reset();
  testing::internal::CaptureStdout();
  update();
  EXPECT_EQ(withoutImageLog(testing::internal::GetCapturedStdout()), "");
  EXPECT_EQ(drawing->keptBytes(), 0u);
}

// With workers: the regions of the view cube and one ring beyond are meshed
// ahead, the one drawn takes a worker's mesh, the others are uploaded
// before they are drawn; once the camera has gone, their buffers stay within
// the budget, the least recently seen dropped first.
TEST_F(RegionDrawingTest, WorkersMeshAheadAndBuffersAreKeptWithinTheBudget) {
  // A cube in each region from absolute -3 to 3 along x (through region 0).
  for (int x = -3; x <= 3; ++x)
    ASSERT_TRUE(worldIndexator->addZone(cubeAt(Float3(x * 320.f + 165, 165, 165))));
  Int3 origin = worldIndexator->tableOrigin;
  auto hasBuffersAt = [&](int x) { return hasBuffers(x - origin.x(), -origin.y(), -origin.z()); };
  drawing->setMeshWorkers(1);
  drawing->uploadMicrosecondsPerFrame = 60 * 1000000;
  worldIndexator->viewDistance = 0.f;
  // Every region within reach meshed by the workers, then a frame drawn.
  auto meshAheadAndDraw = [&]() {
    while (drawing->meshAhead(*worldIndexator, scene3D->camera->position) > 0)
      drawing->waitForWorkers();
    drawing->waitForWorkers();
    update();
    drawRegions(false);
  };
  scene3D->camera->position = Float3(160, 160, 160);
  testing::internal::CaptureStdout();
  // The view cube reaches one region around the camera's, the workers one
  // more: regions -2 to 2.
  meshAheadAndDraw();
  std::string console = withoutImageLog(testing::internal::GetCapturedStdout());
  EXPECT_EQ(drawing->nbMeshedOnMainThread, 0);
  EXPECT_EQ(drawing->nbWorkerMeshes(), 5);
  EXPECT_EQ(drawing->nbWorkerMeshesUploaded, 5);
  for (int x = -3; x <= 3; ++x)
    EXPECT_EQ(hasBuffersAt(x), x >= -2 && x <= 2) << x;
  // The region drawn counts as built in the frame; the four others were
  // prepared.
  EXPECT_EQ(console,
            "Loaded one new region (6 VBO, 24 vertices)\n"
            "Loaded one new region (6 VBO, 24 vertices)\n"
            "Loaded one new region (6 VBO, 24 vertices)\n"
            "Loaded one new region (6 VBO, 24 vertices)\n"
            "Loaded 1 regions (6 VBO, 24 vertices)\n");

  // Far away with room for three regions: the two seen least recently (in
  // the walk, nothing tells them apart: two of the five) go.
  const size_t regionBytes =
      drawing->buffersOf(*region(-origin.x(), -origin.y(), -origin.z()))->byteSize;
  drawing->keptBytesBudget = 3 * regionBytes;
  scene3D->camera->position = Float3(5000, 5000, 5000);
  testing::internal::CaptureStdout();
  update();
  EXPECT_EQ(withoutImageLog(testing::internal::GetCapturedStdout()), "Removed 2 regions\n");
  EXPECT_EQ(drawing->keptBytes(), 3 * regionBytes);
  // The kept buffers keep their textures.
  cubeTypeManager->clearUsedFlags();
  drawing->markCubeTypesUsed(*cubeTypeManager);
  EXPECT_TRUE(cubeTypeManager->cubeTypes[0]->isUsed);

  // Back where it was: the three kept are drawn or ready without a mesh.
  scene3D->camera->position = Float3(160, 160, 160);
  int64_t meshed = drawing->nbWorkerMeshes();
  testing::internal::CaptureStdout();
  meshAheadAndDraw();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(drawing->nbWorkerMeshes(), meshed + 2);
  EXPECT_EQ(drawing->nbMeshedOnMainThread, 0);
}

// A region that changes while its job is out is drawn as it is now: the
// job's mesh, of the earlier version, is never uploaded.
TEST_F(RegionDrawingTest, RegionChangedWhileItsJobRunsIsDrawnAsItIsNow) {
  ASSERT_TRUE(worldIndexator->addZone(cubeAt(Float3(165, 165, 165))));
  drawing->setMeshWorkers(1);
  worldIndexator->viewDistance = 0.f;
  scene3D->camera->position = Float3(160, 160, 160);
  testing::internal::CaptureStdout();
  drawing->meshAhead(*worldIndexator, scene3D->camera->position);
  ASSERT_TRUE(worldIndexator->addZone(cubeAt(Float3(175, 165, 165))));
  drawing->waitForWorkers();
  update();
  drawRegions(false);
  EXPECT_EQ(withoutImageLog(testing::internal::GetCapturedStdout()),
            "Loaded 1 regions (6 VBO, 40 vertices)\n");
  ASSERT_TRUE(hasBuffers(1, 1, 1));
  EXPECT_EQ(drawing->buffersOf(*region(1, 1, 1))->nbVertices, 40);

  // Without new regions allowed the workers get nothing.
  worldIndexator->loadNewRegions = false;
  worldIndexator->dropAllGeometry();
  drawing->waitForWorkers();
  int64_t meshed = drawing->nbWorkerMeshes();
  EXPECT_EQ(drawing->meshAhead(*worldIndexator, scene3D->camera->position), 0u);
  drawing->waitForWorkers();
  EXPECT_EQ(drawing->nbWorkerMeshes(), meshed);
}

// The faces' depths drawn first, nearest region first, leave every pixel as
// one pass in walk order draws it: the colour pass meets the same depths and
// the colour mask comes back. (Pixels where faces of two regions tie in
// depth, which drawing them nearest first in one pass would change, are
// rare; the frame picture tests of the island meet several.)
TEST_F(RegionDrawingTest, DepthPassFirstDrawsTheSamePicture) {
  // Each face its own colour, so that a pixel shows which face won it.
  const unsigned char colours[6][3] = {{0, 200, 0},   {120, 60, 0},  {0, 0, 220},
                                       {200, 200, 0}, {200, 0, 200}, {0, 200, 200}};
  for (int face = 0; face < 6; ++face)
    writeTestPng("cube_textures/" + faceNames[face], colours[face][0], colours[face][1],
                 colours[face][2], 255);
  // Columns of one cube across the borders x = 320 and z = 320 of four
  // regions, of heights that differ between neighbours.
  for (int i = 16; i < 48; ++i)
    for (int k = 16; k < 48; ++k) {
      float height = static_cast<float>(10 * (1 + (i * 7 + k * 3) % 5));
      ASSERT_TRUE(worldIndexator->addZone(
          CubeZone(0, Float3(i * 10.f + 5, height / 2, k * 10.f + 5), Float3(10, height, 10))));
    }
  worldIndexator->viewDistance = 1280.f;
  isViewFrustumCullingEnabled = true;
  const struct {
    Float3 position;
    float pitch, heading;
  } views[] = {
      {Float3(700, 200, 330), -15, -88},  {Float3(330, 220, 750), -15, 2},
      {Float3(-50, 150, -40), -12, -135}, {Float3(620, 160, 610), -12, 45},
      {Float3(330, 300, -60), -25, 178},
  };
  testing::internal::CaptureStdout();
  for (const auto &view : views) {
    scene3D->camera->setRotation(Float3(view.pitch, view.heading, 0));
    scene3D->camera->position = view.position;
    std::vector<unsigned char> pictures[2];
    for (int depthFirst = 0; depthFirst < 2; ++depthFirst) {
      drawing->isDepthPassFirst = depthFirst == 1;
      glColor4f(1, 1, 1, 1);
      deviceManager->clearScreen(colourBlack);
      scene3D->apply3DView();
      drawRegions(false);
      pictures[depthFirst] = readBackWindow();
    }
    size_t nbDiffering = 0, nbLit = 0;
    for (size_t i = 0; i < pictures[0].size(); ++i) {
      nbDiffering += pictures[0][i] != pictures[1][i] ? 1 : 0;
      nbLit += pictures[0][i] != 0 ? 1 : 0;
    }
    EXPECT_EQ(nbDiffering, 0u) << view.position.x() << ", " << view.position.y();
    EXPECT_GT(nbLit, pictures[0].size() / 20) << "the blocks are not in view";
  }
  testing::internal::GetCapturedStdout();
}

TEST_F(RegionDrawingTest, ViewCubeOfViewDistance1500IsElevenRegionsWide) {
  // A table covering absolute regions -6 to 5 on every axis, a cube in each
  // region along the x line through the camera's region.
  for (int x = -6; x <= 5; ++x)
    ASSERT_TRUE(worldIndexator->addZone(cubeAt(Float3(x * 320.f + 5, 5, 5))));
  ASSERT_TRUE(worldIndexator->addObject(objectAt(Float3(-6 * 320.f, -6 * 320.f, -6 * 320.f))));
  ASSERT_TRUE(worldIndexator->addObject(objectAt(Float3(5 * 320.f, 5 * 320.f, 5 * 320.f))));
  scene3D->camera->position = Float3(5, 5, 5);
  worldIndexator->viewDistance = 1500.f;
  worldIndexator->loadNewRegions = false;
  testing::internal::CaptureStdout();
  drawRegions(false);
  // Drawn: regions -4 to 4 along x, nine regions of 6 VBOs each.
  EXPECT_EQ(withoutImageLog(testing::internal::GetCapturedStdout()),
            "Loaded 9 regions (54 VBO, 216 vertices)\n");
  Int3 origin = worldIndexator->tableOrigin;
  for (int x = -6; x <= 5; ++x)
    EXPECT_EQ(hasBuffers(x - origin.x(), -origin.y(), -origin.z()), x >= -4 && x <= 4) << x;
}

// Unusable view distances and far camera positions: the view-cube walks stay
// on the table and end at once (a distance that is not a number counts as 0).
TEST_F(RegionDrawingTest, ViewCubeOfAnyDistanceStaysOnTheTable) {
  ASSERT_TRUE(worldIndexator->addZone(cubeAt(Float3(165, 165, 165))));
  worldIndexator->loadNewRegions = false;
  struct Case {
    float viewDistance;
    Float3 camera;
    bool isDrawn;
  };
  const Case cases[] = {
      {NAN, Float3(160, 160, 160), true},           {-10.f, Float3(160, 160, 160), true},
      {1e30f, Float3(160, 160, 160), true},         {INFINITY, Float3(160, 160, 160), true},
      {1e30f, Float3(1e30f, -1e30f, 1e30f), false}, {INFINITY, Float3(NAN, NAN, NAN), false},
  };
  for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
    const Case &c = cases[i];
    worldIndexator->dropAllGeometry();
    worldIndexator->viewDistance = c.viewDistance;
    scene3D->camera->position = c.camera;
    testing::internal::CaptureStdout();
    drawRegions(false);
    update();
    EXPECT_EQ(withoutImageLog(testing::internal::GetCapturedStdout()),
              c.isDrawn ? "Loaded 1 regions (6 VBO, 24 vertices)\n" : "")
        << "case " << i;
    EXPECT_EQ(hasBuffers(1, 1, 1), c.isDrawn) << "case " << i;
  }
}

const std::string otherFaceNames[6] = {"a.png", "b.png", "c.png", "d.png", "e.png", "f.png"};

// A world of coloured columns and blocks in absolute regions -2 to 1 along
// x and z and -1 to 0 along y, two cube types of six colours each.
class RegionCullingTest : public testing::Test {
 protected:
  RegionCullingTest() : folder(names()) {}
  static std::vector<std::string> names() {
    std::vector<std::string> all(faceNames, faceNames + 6);
    all.insert(all.end(), otherFaceNames, otherFaceNames + 6);
    return all;
  }
  void SetUp() override {
    for (int i = 0; i < 6; ++i) {
      writeTestPng("cube_textures/" + faceNames[i], static_cast<unsigned char>(40 * i + 30), 200,
                   static_cast<unsigned char>(240 - 40 * i), 255);
      writeTestPng("cube_textures/" + otherFaceNames[i], 220, static_cast<unsigned char>(35 * i),
                   static_cast<unsigned char>(90 + 25 * i), 255);
    }
    cubeTypeManager = new CubeTypeManager();
    testing::internal::CaptureStdout();
    cubeTypeManager->addCubeType(faceNames, false, false, false, true);
    cubeTypeManager->addCubeType(otherFaceNames, false, false, false, true);
    testing::internal::GetCapturedStdout();
    worldIndexator = new WorldIndexator(320.f);
    for (int rx = -2; rx <= 1; ++rx)
      for (int rz = -2; rz <= 1; ++rz) {
        // A ground slab below y = 0 and columns on it.
        addZone((rx + rz) & 1, Float3(rx * 320.f + 160, -20, rz * 320.f + 160),
                Float3(300, 40, 300));
        for (int k = 0; k < 6; ++k) {
          float height = 20.f + 30.f * ((rx * 7 + rz * 3 + k * 5) & 7);
          Float3 base(rx * 320.f + 30.f + 45.f * k, 0, rz * 320.f + 40.f + 40.f * ((k * 3) % 6));
          addZone(k & 1, base + Float3(0, height / 2, 0), Float3(20, height, 20));
        }
      }
    scene3D->farPlane = 2000.f;
  }
  void TearDown() override {
    isViewFrustumCullingEnabled = true;
    scene3D->farPlane = 10000.f;
    scene3D->camera->setRotation(Float3(0, 0, 0));
    scene3D->camera->position = Float3(0, 0, 0);
    delete worldIndexator;
    worldIndexator = NULL;
    delete cubeTypeManager;
    cubeTypeManager = NULL;
  }
  void addZone(int type, const Float3 &center, const Float3 &size) {
    ASSERT_TRUE(worldIndexator->addZone(CubeZone(type, center, size)));
  }

  struct Frames {
    std::vector<std::vector<unsigned char>> pictures;
    // The console without the lines that count the inner regions built.
    std::string console;
    int nbBuilt = 0;
    int nbDrawn = 0;
    int nbCulled = 0;
  };

  // Takes the "Loaded N regions (...)" lines out of console and adds up N.
  static std::string withoutBuiltCounts(const std::string &console, int &nbBuilt) {
    std::istringstream lines(console);
    std::string line, rest;
    while (std::getline(lines, line)) {
      int n = 0;
      char word[16] = {};
      if (std::sscanf(line.c_str(), "Loaded %d %15s", &n, word) == 2 &&
          std::string(word) == "regions") {
        nbBuilt += n;
        continue;
      }
      rest += line + "\n";
    }
    return rest;
  }

  // From no geometry at all, a few frames: the regions built and prepared in
  // each, and what each frame shows.
  Frames drawFrames(bool isCulling, bool showRegionBoxes) {
    isViewFrustumCullingEnabled = isCulling;
    worldIndexator->dropAllGeometry();
    drawing.update(*worldIndexator, scene3D->camera->position);
    Frames frames;
    testing::internal::CaptureStdout();
    for (int frame = 0; frame < 3; ++frame) {
      glColor4f(1, 1, 1, 1);
      deviceManager->clearScreen(colourBlack);
      scene3D->apply3DView();
      drawing.draw(*worldIndexator, scene3D->camera->position, showRegionBoxes);
      frames.pictures.push_back(readBackWindow());
      frames.nbDrawn += drawing.nbRegionsDrawn;
      frames.nbCulled += drawing.nbRegionsCulled;
    }
    frames.console =
        withoutBuiltCounts(withoutImageLog(testing::internal::GetCapturedStdout()), frames.nbBuilt);
    return frames;
  }

  WorldTestFolder folder;
  RegionDrawing drawing;
};

TEST_F(RegionCullingTest, SameFramesWithAndWithoutSkippingRegionsOutsideTheView) {
  const struct {
    const char *what;
    Float3 position;
    float pitch, heading;
    bool showRegionBoxes;
  } cases[] = {
      {"over the middle looking along -z", Float3(5, 60, 5), 0, 0, false},
      {"over the middle looking down at 30 degrees to +x", Float3(5, 90, 5), -30, -90, false},
      {"high up looking straight down", Float3(-100, 250, -100), -90, 0, false},
      {"along a region border looking along +x", Float3(-620, 30, 0), 0, -90, false},
      {"in a corner looking inwards", Float3(-600, 40, -600), -10, 135, false},
      {"below the ground looking up", Float3(100, -200, 100), 60, 20, false},
      {"with the editor's region boxes", Float3(5, 60, 5), -20, 180, true},
  };
  worldIndexator->viewDistance = 640.f;
  int nbBuiltCulling = 0, nbBuiltEveryRegion = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    scene3D->camera->setRotation(Float3(c.pitch, c.heading, 0));
    scene3D->camera->position = c.position;
    Frames everyRegion = drawFrames(false, c.showRegionBoxes);
    Frames culled = drawFrames(true, c.showRegionBoxes);

    // The edge regions are prepared alike; inner regions outside the view
    // are not built at all.
    EXPECT_EQ(culled.console, everyRegion.console);
    EXPECT_GT(everyRegion.nbBuilt, 0);
    EXPECT_LE(culled.nbBuilt, everyRegion.nbBuilt);
    nbBuiltCulling += culled.nbBuilt;
    nbBuiltEveryRegion += everyRegion.nbBuilt;
    ASSERT_EQ(culled.pictures.size(), everyRegion.pictures.size());
    for (size_t frame = 0; frame < culled.pictures.size(); ++frame)
      EXPECT_TRUE(culled.pictures[frame] == everyRegion.pictures[frame]) << "frame " << frame;
    // Regions were really skipped, some drawn, and the picture shows them.
    EXPECT_EQ(everyRegion.nbCulled, 0);
    EXPECT_GT(culled.nbCulled, 0);
    EXPECT_GT(culled.nbDrawn, 0);
    EXPECT_EQ(culled.nbDrawn + culled.nbCulled, everyRegion.nbDrawn);
    size_t nbLit = 0;
    const std::vector<unsigned char> &last = culled.pictures.back();
    for (size_t i = 0; i + 3 < last.size(); i += 4)
      nbLit += last[i] + last[i + 1] + last[i + 2] > 0 ? 1 : 0;
    EXPECT_GT(nbLit, last.size() / 4 / 10);
  }
  EXPECT_LT(nbBuiltCulling, nbBuiltEveryRegion);
}

// A zone's mesh drawn through its vertex buffers shows each face's own
// picture to a camera looking at that face.
TEST_F(RegionDrawingTest, EachFaceOfAZoneShowsItsPicture) {
  // Each face picture gets its own colour before the textures load.
  const unsigned char colours[6][3] = {{0, 200, 0},   {120, 60, 0},  {0, 0, 220},
                                       {200, 200, 0}, {200, 0, 200}, {0, 200, 200}};
  for (int face = 0; face < 6; ++face)
    writeTestPng("cube_textures/" + faceNames[face], colours[face][0], colours[face][1],
                 colours[face][2], 255);
  const struct {
    const char *what;
    Float3 cameraPosition;
    float pitch, heading;
    unsigned char r, g, b;
  } cases[] = {
      {"front (+z)", Float3(0, 0, 40), 0, 0, 0, 0, 220},
      {"back (-z)", Float3(0, 0, -40), 0, 180, 200, 200, 0},
      {"right (+x)", Float3(40, 0, 0), 0, 90, 0, 200, 200},
      {"left (-x)", Float3(-40, 0, 0), 0, -90, 200, 0, 200},
      {"top", Float3(0, 40, 0), -90, 0, 0, 200, 0},
      {"bottom", Float3(0, -40, 0), 90, 0, 120, 60, 0},
  };
  // In the middle of region (0, 0, 0), the camera 40 units away from it.
  const Float3 center(160, 160, 160);
  ASSERT_TRUE(worldIndexator->addZone(CubeZone(0, center, Float3(10, 10, 10))));
  glDisable(GL_BLEND);
  glDisable(GL_MULTISAMPLE);
  glDisable(GL_POLYGON_SMOOTH);
  worldIndexator->viewDistance = 320.f;
  testing::internal::CaptureStdout();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    scene3D->camera->setRotation(Float3(c.pitch, c.heading, 0));
    scene3D->camera->position = center + c.cameraPosition;
    glColor4f(1, 1, 1, 1);
    deviceManager->clearScreen(colourBlack);
    scene3D->apply3DView();
    drawRegions(false);
    unsigned char pixel[4];
    readBackPixel(400, 300, pixel);
    EXPECT_NEAR(pixel[0], c.r, 8);
    EXPECT_NEAR(pixel[1], c.g, 8);
    EXPECT_NEAR(pixel[2], c.b, 8);
    // The zone is 10 units wide at 35 units: the window's corner stays empty.
    readBackPixel(5, 5, pixel);
    EXPECT_EQ(pixel[0] + pixel[1] + pixel[2], 0);
  }
  testing::internal::GetCapturedStdout();
  glEnable(GL_BLEND);
  glEnable(GL_MULTISAMPLE);
  glEnable(GL_POLYGON_SMOOTH);
}

}  // namespace
