// The region table: growth at both ends, region borders with their
// tolerance, shrinking to content, the editor's delete operations, the
// regions' versions, and the per-frame walk around the camera. Without a
// window: the model draws nothing.
#include "WorldIndexator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "CubeType.h"
#include "CubeTypeManager.h"
#include "FatalReportCatcher.h"
#include "WorldRegion.h"
#include "world/WorldTestCubes.h"

namespace {

class WorldIndexatorTest : public testing::Test {
 protected:
  void SetUp() override {
    cubeTypeManager = new CubeTypeManager();
    testing::internal::CaptureStdout();
    cubeTypeManager->addCubeType(faceNames, false, false, false, true);
    testing::internal::GetCapturedStdout();
    worldIndexator = new WorldIndexator(320.f);
  }
  void TearDown() override {
    delete worldIndexator;
    worldIndexator = NULL;
    delete cubeTypeManager;
    cubeTypeManager = NULL;
  }
  WorldRegion *region(int x, int y, int z) { return worldIndexator->getRegion(Int3(x, y, z)); }
};

TEST_F(WorldIndexatorTest, FreshTableAndRegionIndices) {
  EXPECT_EQ(worldIndexator->tableRegionSize, Int3(2, 2, 2));
  EXPECT_EQ(worldIndexator->tableOrigin, Int3(-1, -1, -1));
  struct Case {
    Float3 position;
    Int3 posIndex;
  };
  const Case cases[] = {
      {Float3(-1, 0, 319.9f), Int3(0, 1, 1)},
      {Float3(0, 0, 0), Int3(1, 1, 1)},
      {Float3(320, -320, -320.5f), Int3(2, 0, -1)},
      {Float3(-0.001f, 640, 5), Int3(0, 3, 1)},
  };
  for (const Case &c : cases)
    EXPECT_EQ(worldIndexator->regionIndexOf(c.position), c.posIndex);
}

TEST_F(WorldIndexatorTest, TableGrowsAtBothEndsKeepingContent) {
  ASSERT_TRUE(worldIndexator->addZone(cubeAt(Float3(5, 5, 5))));
  ASSERT_TRUE(worldIndexator->addZone(cubeAt(Float3(1000, 5, 5))));
  EXPECT_EQ(worldIndexator->tableRegionSize, Int3(5, 2, 2));
  EXPECT_EQ(worldIndexator->tableOrigin, Int3(-1, -1, -1));
  ASSERT_EQ(region(4, 1, 1)->zones.size(), 1u);
  EXPECT_EQ(region(4, 1, 1)->zones[0].center, Float3(1000, 5, 5));

  ASSERT_TRUE(worldIndexator->addZone(cubeAt(Float3(-700, 5, 5))));
  EXPECT_EQ(worldIndexator->tableOrigin, Int3(-3, -1, -1));
  EXPECT_EQ(worldIndexator->tableRegionSize, Int3(7, 2, 2));
  // Old regions moved up by 2 along x.
  ASSERT_EQ(region(3, 1, 1)->zones.size(), 1u);
  EXPECT_EQ(region(3, 1, 1)->zones[0].center, Float3(5, 5, 5));
  ASSERT_EQ(region(6, 1, 1)->zones.size(), 1u);
  ASSERT_EQ(region(0, 1, 1)->zones.size(), 1u);
  EXPECT_EQ(region(0, 1, 1)->zones[0].center, Float3(-700, 5, 5));

  // Growth along every axis at once, for an object.
  ASSERT_TRUE(worldIndexator->addObject(objectAt(Float3(-1000, 700, -1000))));
  EXPECT_EQ(worldIndexator->tableOrigin, Int3(-4, -1, -4));
  EXPECT_EQ(worldIndexator->tableRegionSize, Int3(8, 4, 5));
  EXPECT_EQ(region(0, 3, 0)->objects.size(), 1u);
  EXPECT_EQ(region(4, 1, 4)->zones.size(), 1u);
}

TEST_F(WorldIndexatorTest, BoxesFitOneRegionWithinTheTolerance) {
  struct Case {
    const char *what;
    Float3 center, size;
    bool isPlaced;
    Int3 posIndex;
  };
  const Case cases[] = {
      {"across the border", Float3(320, 5, 5), Float3(20, 10, 10), false, Int3()},
      {"0.005 beyond the high side", Float3(315.0025f, 5, 5), Float3(10.005f, 10, 10), true,
       Int3(1, 1, 1)},
      {"0.005 below the low side", Float3(4.9975f, 5, 5), Float3(10.005f, 10, 10), true,
       Int3(1, 1, 1)},
      {"0.05 beyond", Float3(315.025f, 5, 5), Float3(10.05f, 10, 10), false, Int3()},
      {"a whole region", Float3(160, 160, 160), Float3(320, 320, 320), true, Int3(1, 1, 1)},
      {"a point on the border", Float3(320, 0, 0), Float3(0, 0, 0), true, Int3(2, 1, 1)},
  };
  for (const Case &c : cases) {
    Int3 before = worldIndexator->tableRegionSize;
    Int3 posIndex(-9, -9, -9);
    EXPECT_EQ(worldIndexator->findRegionForBox(c.center, c.size, posIndex), c.isPlaced) << c.what;
    if (c.isPlaced) {
      EXPECT_EQ(posIndex, c.posIndex) << c.what;
    }
    if (!c.isPlaced) {
      EXPECT_EQ(worldIndexator->tableRegionSize, before) << c.what;
      EXPECT_FALSE(worldIndexator->addZone(CubeZone(0, c.center, c.size))) << c.what;
    }
  }
}

TEST_F(WorldIndexatorTest, FitTableToContentKeepsRegionsMinusOneAndZero) {
  ASSERT_TRUE(worldIndexator->addZone(cubeAt(Float3(3 * 320 + 5, 5, -2 * 320 + 5))));
  ASSERT_TRUE(worldIndexator->addZone(cubeAt(Float3(5000, 5, 5))));
  ASSERT_TRUE(worldIndexator->deleteAt(Float3(5000, 5, 5)));
  worldIndexator->fitTableToContent();
  EXPECT_EQ(worldIndexator->tableOrigin, Int3(-1, -1, -2));
  EXPECT_EQ(worldIndexator->tableRegionSize, Int3(5, 2, 3));
  ASSERT_EQ(region(4, 1, 0)->zones.size(), 1u);

  worldIndexator->clearRegionAt(Float3(3 * 320 + 5, 5, -2 * 320 + 5));
  worldIndexator->fitTableToContent();
  EXPECT_EQ(worldIndexator->tableOrigin, Int3(-1, -1, -1));
  EXPECT_EQ(worldIndexator->tableRegionSize, Int3(2, 2, 2));
}

TEST_F(WorldIndexatorTest, DeleteOperations) {
  // Region (0, 0, 0): zones at distances 5 and 5 (the later one wins) and an
  // object nearer than both.
  const Float3 point(100, 100, 100);
  ASSERT_TRUE(worldIndexator->addZone(cubeAt(Float3(105, 100, 100))));
  ASSERT_TRUE(worldIndexator->addZone(cubeAt(Float3(95, 100, 100))));
  ASSERT_TRUE(worldIndexator->addZone(cubeAt(Float3(150, 100, 100))));
  ASSERT_TRUE(worldIndexator->addObject(objectAt(Float3(101, 100, 100))));
  WorldRegion *r = region(1, 1, 1);

  ASSERT_TRUE(worldIndexator->deleteNearest(point));
  ASSERT_EQ(r->zones.size(), 2u);
  EXPECT_EQ(r->zones[0].center, Float3(105, 100, 100));
  EXPECT_EQ(r->objects.size(), 1u);

  EXPECT_FALSE(worldIndexator->deleteAt(Float3(150, 100, 100.5f)));
  EXPECT_TRUE(worldIndexator->deleteAt(Float3(150, 100, 100)));
  EXPECT_TRUE(worldIndexator->deleteAt(Float3(101, 100, 100)));
  EXPECT_TRUE(r->objects.empty());
  ASSERT_TRUE(worldIndexator->addObject(objectAt(Float3(200, 100, 100))));
  EXPECT_TRUE(worldIndexator->deleteNearest(point));  // the last zone
  EXPECT_TRUE(worldIndexator->deleteNearest(point));  // then the object
  EXPECT_FALSE(worldIndexator->deleteNearest(point));
  EXPECT_FALSE(worldIndexator->deleteAt(Float3(9000, 0, 0)));
  EXPECT_FALSE(worldIndexator->deleteNearest(Float3(9000, 0, 0)));
}

TEST_F(WorldIndexatorTest, PointCollisionLooksInTheRegionOfThePoint) {
  ASSERT_TRUE(worldIndexator->addZone(cubeAt(Float3(5, 5, 5))));
  ASSERT_TRUE(worldIndexator->addObject(objectAt(Float3(50, 5, 5))));
  EXPECT_TRUE(worldIndexator->isCollidingPoint(Float3(10, 10, 10)));
  EXPECT_FALSE(worldIndexator->isCollidingPoint(Float3(50, 5, 5)));
  EXPECT_FALSE(worldIndexator->isCollidingPoint(Float3(-5000, 5, 5)));
}

TEST_F(WorldIndexatorTest, RegionOutsideTheTableIsFatal) {
  EXPECT_EXIT(worldIndexator->getRegion(Int3(2, 0, 0)), testing::ExitedWithCode(1),
              "Condition: posIndex >= Int3\\(0,0,0\\) && posIndex < tableRegionSize\n");
  // The report names the check's source from the project's root, whatever
  // folder the build ran in.
  FatalReportCatcher catcher;
  std::string report = catcher.reportOf([] { worldIndexator->getRegion(Int3(2, 0, 0)); });
  EXPECT_NE(report.find("\n__FILE__ src/world/WorldIndexator.cpp\n__LINE__ "), std::string::npos)
      << report;
}

TEST_F(WorldIndexatorTest, UpdateMarksTheTypesOfTheRegionsInView) {
  ASSERT_TRUE(worldIndexator->addZone(cubeAt(Float3(165, 165, 165))));
  worldIndexator->viewDistance = 0.f;
  testing::internal::CaptureStdout();
  for (const Float3 &camera : {Float3(160, 160, 160), Float3(5000, 5000, 5000)}) {
    cubeTypeManager->clearUsedFlags();
    worldIndexator->update(camera);
    EXPECT_EQ(cubeTypeManager->cubeTypes[0]->isUsed, camera.x() < 1000.f);
  }
  // The walk prints nothing and leaves no region marked visited.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_FALSE(region(1, 1, 1)->visited);
}

// Every change of a region gives it a version no region had before; the
// drawing makes a region's geometry again when its version changed.
TEST_F(WorldIndexatorTest, EveryChangeGivesTheRegionANewVersion) {
  std::set<uint64_t> seen;
  auto isNew = [&seen](const WorldRegion *r) { return seen.insert(r->contentVersion).second; };
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 2; ++y)
      for (int z = 0; z < 2; ++z)
        EXPECT_TRUE(isNew(region(x, y, z)));
  const Float3 point(5, 5, 5);
  struct Change {
    const char *what;
    bool (*change)(const Float3 &point);
  };
  const Change changes[] = {
      {"a zone added", [](const Float3 &p) { return worldIndexator->addZone(cubeAt(p)); }},
      {"an object added", [](const Float3 &p) { return worldIndexator->addObject(objectAt(p)); }},
      {"the zone deleted", [](const Float3 &p) { return worldIndexator->deleteAt(p); }},
      {"the nearest deleted", [](const Float3 &p) { return worldIndexator->deleteNearest(p); }},
      {"the region cleared",
       [](const Float3 &p) {
         worldIndexator->clearRegionAt(p);
         return true;
       }},
      {"its geometry dropped",
       [](const Float3 &) {
         worldIndexator->dropAllGeometry();
         return true;
       }},
  };
  for (const Change &c : changes) {
    ASSERT_TRUE(c.change(point)) << c.what;
    EXPECT_TRUE(isNew(region(1, 1, 1))) << c.what;
  }
  // Growing the table moves the regions into a new table: each is changed.
  ASSERT_TRUE(worldIndexator->addZone(cubeAt(Float3(1000, 5, 5))));
  EXPECT_TRUE(isNew(region(1, 1, 1)));
  // A record the walk moves changes the region it leaves and the one it
  // joins.
  ASSERT_TRUE(worldIndexator->addObject(objectAt(point)));
  uint64_t before = region(2, 1, 1)->contentVersion;
  worldIndexator->viewDistance = 320.f;
  worldIndexator->update(point, [](CustomObject &record) { record.position = Float3(325, 5, 5); });
  EXPECT_TRUE(isNew(region(1, 1, 1)));
  EXPECT_NE(region(2, 1, 1)->contentVersion, before);
  ASSERT_EQ(region(2, 1, 1)->objects.size(), 1u);
  // A region read from a file is changed too.
  FILE *file = tmpfile();
  region(1, 1, 1)->write(file, WorldRegion::zoneList);
  rewind(file);
  region(1, 1, 1)->read(file, WorldRegion::zoneList);
  fclose(file);
  EXPECT_TRUE(isNew(region(1, 1, 1)));
}

TEST_F(WorldIndexatorTest, ViewCubeOfViewDistance1500IsElevenRegionsWide) {
  // A table covering absolute regions -6 to 5 on every axis.
  ASSERT_TRUE(worldIndexator->addObject(objectAt(Float3(-6 * 320.f, -6 * 320.f, -6 * 320.f))));
  ASSERT_TRUE(worldIndexator->addObject(objectAt(Float3(5 * 320.f, 5 * 320.f, 5 * 320.f))));
  worldIndexator->viewDistance = 1500.f;
  WorldIndexator::ViewCube cube = worldIndexator->viewCubeAround(Float3(5, 5, 5));
  // Absolute region 0 is table index 6; the cube reaches 5 regions around it,
  // clipped to the table's 12.
  EXPECT_EQ(cube.center, Int3(6, 6, 6));
  EXPECT_EQ(cube.radius, 5);
  EXPECT_EQ(cube.x.first, 1);
  EXPECT_EQ(cube.x.last, 11);
  EXPECT_EQ(cube.z.first, 1);
  EXPECT_TRUE(cube.isOnShell(Int3(1, 6, 6)));
  EXPECT_TRUE(cube.isOnShell(Int3(6, 11, 6)));
  EXPECT_FALSE(cube.isOnShell(Int3(2, 10, 2)));
  EXPECT_FALSE(cube.isOnShell(Int3(0, 6, 6)));
}

// The one rule for how far the view reaches, in whole regions of 320: the
// walks add the shell region, the world's segment test does not.
TEST_F(WorldIndexatorTest, ViewDistanceInWholeRegions) {
  const struct {
    float viewDistance;
    int32_t regions;
  } cases[] = {
      {NAN, 0},       {-NAN, 0},    {-10.f, 0},          {-0.f, 0},
      {0.f, 0},       {319.99f, 0}, {320.f, 1},          {639.9f, 1},
      {640.f, 2},     {1500.f, 4},  {1e30f, 1073741823}, {INFINITY, 1073741823},
      {-INFINITY, 0},
  };
  for (const auto &c : cases) {
    worldIndexator->viewDistance = c.viewDistance;
    EXPECT_EQ(worldIndexator->regionsInViewDistance(), c.regions) << c.viewDistance;
  }
}

TEST_F(WorldIndexatorTest, ViewRangesAreClippedToTheTable) {
  const struct {
    int32_t center, radius, size;
    int32_t first, last;
  } cases[] = {
      {1, 1, 2, 0, 1},
      {5, 2, 12, 3, 7},
      {1, 0, 2, 1, 1},
      // Beyond either end: nothing on the table.
      {-3, 1, 2, 0, -2},
      {6, 2, 2, 4, 1},
      // The largest radius around the farthest index stays in range.
      {-1073741823, 1073741824, 2, 0, 1},
      {1073741823, 1073741824, 2, 0, 1},
  };
  for (const auto &c : cases) {
    WorldIndexator::ViewRange range = WorldIndexator::clippedViewRange(c.center, c.radius, c.size);
    EXPECT_EQ(range.first, c.first) << c.center << " +- " << c.radius;
    EXPECT_EQ(range.last, c.last) << c.center << " +- " << c.radius;
  }
}

// Unusable view distances and far camera positions: the view cube stays on
// the table and the walk ends at once (a distance that is not a number
// counts as 0). From the farthest places the cube's shell reaches the table,
// never the inside.
TEST_F(WorldIndexatorTest, ViewCubeOfAnyDistanceStaysOnTheTable) {
  ASSERT_TRUE(worldIndexator->addZone(cubeAt(Float3(165, 165, 165))));
  struct Case {
    float viewDistance;
    Float3 camera;
    bool isOnShell;
  };
  const Case cases[] = {
      {NAN, Float3(160, 160, 160), false},          {-10.f, Float3(160, 160, 160), false},
      {1e30f, Float3(160, 160, 160), false},        {INFINITY, Float3(160, 160, 160), false},
      {1e30f, Float3(1e30f, -1e30f, 1e30f), true},  {INFINITY, Float3(NAN, NAN, NAN), true},
  };
  const Int3 cell(1, 1, 1);
  for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
    const Case &c = cases[i];
    worldIndexator->viewDistance = c.viewDistance;
    WorldIndexator::ViewCube cube = worldIndexator->viewCubeAround(c.camera);
    // On the 2 x 2 x 2 table, holding the zone's cell.
    for (const WorldIndexator::ViewRange &range : {cube.x, cube.y, cube.z})
      EXPECT_TRUE(range.first >= 0 && range.first <= 1 && range.last == 1) << "case " << i;
    EXPECT_EQ(cube.isOnShell(cell), c.isOnShell) << "case " << i;
    cubeTypeManager->clearUsedFlags();
    worldIndexator->update(c.camera);
    EXPECT_TRUE(cubeTypeManager->cubeTypes[0]->isUsed) << "case " << i;
  }
}

}  // namespace
