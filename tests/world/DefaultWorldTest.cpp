// The default "world.dat" the build generates into its game folder: the
// player starts standing on the ground with room above, and every coin and
// lantern of the default game stands on the ground, not in it or in the air,
// and no lantern stands in the camera's path at the start;
// the coin on the stone pillar is far above any jump; the script counts as
// many coins as the world holds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "IndexedWorld.h"
#include "WorldIndexator.h"
#include "WorldRegion.h"
#include "world/WorldTestFolder.h"

namespace {

// Solid just under the point, free from it up to `room` units, on the point's
// column and 4 units around it.
void expectStandingRoom(const Float3 &at, float room, const std::string &what) {
  EXPECT_TRUE(worldIndexator->isCollidingPoint(at - Float3(0.f, 2.f, 0.f))) << what << " " << at;
  for (float y = 1.f; y <= room; y += 2.f)
    for (const Float3 &side : {Float3(0.f, 0.f, 0.f), Float3(4.f, 0.f, 0.f), Float3(-4.f, 0.f, 0.f),
                               Float3(0.f, 0.f, 4.f), Float3(0.f, 0.f, -4.f)})
      EXPECT_FALSE(worldIndexator->isCollidingPoint(at + side + Float3(0.f, y, 0.f)))
          << what << " " << at << " at height " << y;
}

// The number in the default script's "local nbCoins = N" line, or -1.
int scriptCoinCount() {
  const char *source = std::getenv("CUBEWORLD_SOURCE_DIR");
  if (source == nullptr)
    return -1;
  std::ifstream file(std::string(source) + "/data/world.lua");
  std::stringstream text;
  text << file.rdbuf();
  const std::string script = text.str();
  const std::string line = "\nlocal nbCoins = ";
  size_t at = script.find(line);
  if (at == std::string::npos)
    return -1;
  return std::atoi(script.c_str() + at + line.size());
}

TEST(DefaultWorldTest, PlayerAndObjectsStandOnTheGround) {
  const char *build = std::getenv("CUBEWORLD_BUILD_DIR");
  ASSERT_NE(build, nullptr);
  std::vector<unsigned char> bytes = readWholeFile(std::string(build) + "/game/world.dat");
  ASSERT_FALSE(bytes.empty());
  WorldTestFolder folder({"dirt.png", "grass.png", "grass_side.png", "brick.png", "sand.png",
                          "wood.png", "stone.png"});
  writeWholeFile("world.dat", bytes);
  // The world's loading and freeing lines are kept off the console.
  testing::internal::CaptureStdout();
  IndexedWorld *world = new IndexedWorld();
  testing::internal::GetCapturedStdout();
  {
    // The player, about 10 units tall, starts at the origin.
    expectStandingRoom(Float3(0.f, 0.f, 0.f), 30.f, "start");
    int nbCoins = 0, nbLanterns = 0, nbHighCoins = 0;
    const Int3 &size = worldIndexator->tableRegionSize;
    for (int64_t cell = 0; cell < int64_t(size.x()) * size.y() * size.z(); ++cell)
      for (const CustomObject &object : worldIndexator->tableRegions[cell]->objects) {
        ++(object.type == 0 ? nbCoins : nbLanterns);
        expectStandingRoom(object.position, 20.f, object.type == 0 ? "coin" : "lantern");
        // Above the water (which never rises past y = -2) and at most a few
        // jumps above the start.
        EXPECT_GE(object.position.y(), 0.f);
        EXPECT_LE(object.position.y(), 120.f);
        // A jump rises about 26 units: a coin 60 above the ground around it
        // is reached only by flying.
        Float3 beside = object.position + Float3(30.f, 0.f, 0.f);
        if (object.type == 0 && !worldIndexator->isCollidingPoint(beside - Float3(0.f, 60.f, 0.f)))
          ++nbHighCoins;
        // The camera starts 35 units behind the player at the origin (on
        // +z, looking towards -z): no lantern post stands between them or
        // beside that line, where it would fill the first frame.
        if (object.type == 1) {
          bool isBesideTheLine = object.position.z() > -20.f && object.position.z() < 70.f &&
                                 std::fabs(object.position.x()) < 45.f;
          EXPECT_FALSE(isBesideTheLine) << "lantern at " << object.position;
        }
      }
    EXPECT_EQ(nbCoins, 10);
    EXPECT_EQ(scriptCoinCount(), nbCoins) << "the script's nbCoins in data/world.lua";
    EXPECT_EQ(nbHighCoins, 1);
    EXPECT_EQ(nbLanterns, 3);
  }
  testing::internal::CaptureStdout();
  delete world;
  testing::internal::GetCapturedStdout();
}

}  // namespace
