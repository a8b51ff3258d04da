// The mesh workers: jobs taken nearest first, a queued job cancelled or
// finished on the calling thread, and jobs that mesh their own copy of a
// region while the main thread keeps changing it (run under the thread
// sanitizer too: a job reading the region itself races with the changes).
// Without a window.
#include "MeshWorkers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CubeTypeManager.h"
#include "MeshingContext.h"
#include "RegionMesher.h"
#include "WorldRegion.h"

namespace {

const std::string faceNames[6] = {"top.png",  "bottom.png", "front.png",
                                  "back.png", "left.png",   "right.png"};

// A terrain of columns whose heights depend on seed.
std::vector<CubeZone> terrain(int seed, int side) {
  std::vector<CubeZone> zones;
  for (int x = 0; x < side; ++x)
    for (int z = 0; z < side; ++z) {
      int height = 1 + (x * 7 + z * 3 + seed * 5) % 9;
      zones.push_back(CubeZone((x + z + seed) % 2, Float3(x * 10.f + 5, height * 5.f, z * 10.f + 5),
                               Float3(10, height * 10.f, 10)));
    }
  return zones;
}

bool sameMesh(const RegionMesh &a, const RegionMesh &b) {
  if (a.groups.geometryByTexture.size() != b.groups.geometryByTexture.size())
    return false;
  auto other = b.groups.geometryByTexture.begin();
  for (const auto &entry : a.groups.geometryByTexture) {
    const TextureGeometry &x = entry.second, &y = other->second;
    auto same = [](const auto &u, const auto &v) {
      return u.size() == v.size() &&
             (u.empty() || memcmp(u.data(), v.data(), u.size() * sizeof(u[0])) == 0);
    };
    if (entry.first != other->first || !same(x.verticesQuadVect, y.verticesQuadVect) ||
        !same(x.texCoordQuadVect, y.texCoordQuadVect) ||
        !same(x.verticesTriVect, y.verticesTriVect) || x.isOverlay != y.isOverlay)
      return false;
    ++other;
  }
  return true;
}

RegionMesh meshOf(const std::vector<CubeZone> &zones) {
  return RegionMesher::mesh(zones, MeshingContext::of(zones));
}

// Two solid cube types, as the model holds them without a window (no
// pictures: the meshing sees texture 0 for every face).
class MeshWorkersTest : public testing::Test {
 protected:
  void SetUp() override {
    cubeTypeManager = new CubeTypeManager();
    testing::internal::CaptureStdout();
    cubeTypeManager->addCubeType(faceNames, false, false, false, true);
    cubeTypeManager->addCubeType(faceNames, false, false, false, false);
    testing::internal::GetCapturedStdout();
  }
  void TearDown() override {
    delete cubeTypeManager;
    cubeTypeManager = NULL;
  }
};

TEST_F(MeshWorkersTest, JobsAreTakenNearestFirst) {
  MeshWorkers workers(1);
  workers.setPaused(true);
  WorldRegion region;
  const float priorities[3] = {300.f, 100.f, 200.f};
  std::vector<std::shared_ptr<MeshJob>> jobs;
  for (int i = 0; i < 3; ++i) {
    region.zones = terrain(i, 4);
    jobs.push_back(MeshWorkers::jobFor(region, priorities[i]));
    workers.submit(jobs.back());
  }
  EXPECT_EQ(workers.nbQueued(), 3u);
  workers.setPaused(false);
  workers.waitUntilIdle();
  std::vector<std::shared_ptr<MeshJob>> done = workers.takeDone();
  ASSERT_EQ(done.size(), 3u);
  EXPECT_EQ(done[0], jobs[1]);
  EXPECT_EQ(done[1], jobs[2]);
  EXPECT_EQ(done[2], jobs[0]);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(workers.isDone(*jobs[i]));
    EXPECT_TRUE(sameMesh(jobs[i]->mesh, meshOf(terrain(i, 4)))) << i;
  }
  EXPECT_EQ(workers.nbMeshed(), 3);
  EXPECT_TRUE(workers.takeDone().empty());
}

TEST_F(MeshWorkersTest, QueuedJobIsCancelledOrFinishedOnTheCallingThread) {
  MeshWorkers workers(2);
  workers.setPaused(true);
  WorldRegion region;
  region.zones = terrain(1, 3);
  std::shared_ptr<MeshJob> cancelled = MeshWorkers::jobFor(region, 1.f);
  std::shared_ptr<MeshJob> finished = MeshWorkers::jobFor(region, 2.f);
  workers.submit(cancelled);
  workers.submit(finished);
  EXPECT_TRUE(workers.cancel(cancelled));
  EXPECT_TRUE(workers.finish(finished));
  EXPECT_TRUE(workers.isDone(*finished));
  EXPECT_TRUE(sameMesh(finished->mesh, meshOf(region.zones)));
  EXPECT_FALSE(workers.cancel(finished)) << "a job done is no longer queued";
  workers.setPaused(false);
  workers.waitUntilIdle();
  // Neither reached the workers.
  EXPECT_TRUE(workers.takeDone().empty());
  EXPECT_EQ(workers.nbMeshed(), 0);
  EXPECT_FALSE(workers.isDone(*cancelled));
}

// A pool without threads meshes only through finish.
TEST_F(MeshWorkersTest, PoolWithoutThreadsMeshesThroughFinish) {
  MeshWorkers workers(0);
  WorldRegion region;
  region.zones = terrain(2, 3);
  std::shared_ptr<MeshJob> job = MeshWorkers::jobFor(region, 0.f);
  workers.submit(job);
  workers.waitUntilIdle();
  EXPECT_FALSE(workers.isDone(*job));
  EXPECT_TRUE(workers.finish(job));
  EXPECT_TRUE(sameMesh(job->mesh, meshOf(terrain(2, 3))));
}

// A job holds the region as it was when the job was made: changing the
// region afterwards, before a worker takes the job (deterministic) and while
// the workers run (where the thread sanitizer sees any shared read), changes
// nothing of what the job meshes.
TEST_F(MeshWorkersTest, JobsMeshTheirOwnCopyWhileTheRegionChanges) {
  MeshWorkers workers(2);
  WorldRegion region;
  region.zones = terrain(0, 8);
  uint64_t version = region.contentVersion;
  workers.setPaused(true);
  std::shared_ptr<MeshJob> held = MeshWorkers::jobFor(region, 0.f);
  workers.submit(held);
  region.zones = terrain(5, 12);
  region.dropGeometry();
  workers.setPaused(false);

  std::vector<std::shared_ptr<MeshJob>> jobs;
  std::vector<std::vector<CubeZone>> copies;
  for (int round = 0; round < 40; ++round) {
    jobs.push_back(MeshWorkers::jobFor(region, static_cast<float>(round)));
    copies.push_back(region.zones);
    workers.submit(jobs.back());
    // Growing, shrinking and rewriting the zones the job was made from.
    for (int k = 0; k < 50; ++k)
      region.zones.push_back(CubeZone(k % 2, Float3(5.f + k, 300, 5), Float3(10, 10, 10)));
    region.zones.erase(region.zones.begin(), region.zones.begin() + 40);
    for (CubeZone &zone : region.zones)
      zone.center.y() += 1.f;
    region.dropGeometry();
  }
  workers.waitUntilIdle();
  EXPECT_EQ(held->version, version);
  EXPECT_TRUE(sameMesh(held->mesh, meshOf(terrain(0, 8))));
  for (size_t i = 0; i < jobs.size(); ++i) {
    ASSERT_TRUE(workers.isDone(*jobs[i])) << i;
    EXPECT_TRUE(sameMesh(jobs[i]->mesh, meshOf(copies[i]))) << i;
  }
}

}  // namespace
