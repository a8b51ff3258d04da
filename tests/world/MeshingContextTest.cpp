// What the main thread takes for a region's meshing: the textures of the
// cube types its zones use (loaded and marked used), the random texture
// offsets in zone order from the program's own sequence, the shadow switch,
// and the checks of the zones' type indices. Needs the real device: the
// textures are loaded.
#include "MeshingContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CubeType.h"
#include "CubeTypeManager.h"
#include "CubeZone.h"
#include "GLTestEnvironment.h"
#include "RandomGenerator.h"
#include "world/WorldTestFolder.h"

namespace {

const std::string faceNames[6] = {"top.png",  "bottom.png", "front.png",
                                  "back.png", "left.png",   "right.png"};

// Types: 0 solid, 1 with random offsets, 2 not collidable, 3 used by no zone.
class MeshingContextTest : public testing::Test {
 protected:
  MeshingContextTest() : folder(std::vector<std::string>(faceNames, faceNames + 6)) {}
  void SetUp() override {
    cubeTypeManager = new CubeTypeManager();
    testing::internal::CaptureStdout();
    cubeTypeManager->addCubeType(faceNames, false, false, false, true);
    cubeTypeManager->addCubeType(faceNames, true, false, true, true);
    cubeTypeManager->addCubeType(faceNames, false, true, false, false);
    cubeTypeManager->addCubeType(faceNames, false, false, false, true);
    testing::internal::GetCapturedStdout();
  }
  void TearDown() override {
    testing::internal::CaptureStdout();
    delete cubeTypeManager;
    cubeTypeManager = NULL;
    testing::internal::GetCapturedStdout();
    shadowsEnabled = true;
  }
  static CubeZone zoneOf(int type, float x) {
    return CubeZone(type, Float3(x, 5, 5), Float3(10, 10, 10));
  }

  WorldTestFolder folder;
};

TEST_F(MeshingContextTest, TakesTheTexturesOptionsAndOffsetsOfTheZonesTypes) {
  const std::vector<CubeZone> zones = {zoneOf(1, 5), zoneOf(0, 15), zoneOf(2, 25), zoneOf(1, 35)};
  shadowsEnabled = false;
  resetRandomNumbers();
  testing::internal::CaptureStdout();
  cubeTypeManager->clearUsedFlags();
  MeshingContext context = MeshingContext::of(zones);
  testing::internal::GetCapturedStdout();

  EXPECT_FALSE(context.isShadowed);
  EXPECT_EQ(context.usedCubeTypes, (std::vector<int32_t>{0, 1, 2}));
  ASSERT_EQ(context.cubeTypes.size(), 4u);
  for (int t = 0; t < 4; ++t) {
    SCOPED_TRACE(t);
    const CubeType &type = *cubeTypeManager->cubeTypes[t];
    const MeshCubeType &taken = context.cubeTypes[t];
    EXPECT_EQ(taken.isKnown, t < 3);
    EXPECT_EQ(type.isUsed, t < 3);
    EXPECT_EQ(type.isTexturesLoaded(), t < 3);
    if (t == 3)
      continue;
    EXPECT_EQ(taken.collidable, type.collidable);
    EXPECT_EQ(taken.stretchTexture, type.stretchTexture);
    EXPECT_EQ(taken.divideTextureCoordinates, type.divideTextureCoordinates);
    EXPECT_EQ(taken.randomTextureCoordinates, type.randomTextureCoordinates);
    for (int f = 0; f < 6; ++f) {
      EXPECT_EQ(taken.faceTexture[f], type.getFaceTexture(f));
      EXPECT_EQ(taken.faceShadowedTexture[f], type.getFaceShadowedTexture(f));
    }
    EXPECT_EQ(taken.shadowTexture, type.getShadowTexture());
  }
  // Six numbers for each of the two zones of type 1, the first twelve of the
  // sequence, as the zones' own geometry would have drawn them.
  resetRandomNumbers();
  std::vector<int> sequence;
  for (int k = 0; k < 12; ++k)
    sequence.push_back(randomNumber());
  EXPECT_EQ(context.randomDraws, sequence);
}

TEST_F(MeshingContextTest, ZoneTypeIndicesAreChecked) {
  EXPECT_EXIT(MeshingContext::of({zoneOf(0, 5), zoneOf(-1, 15)}), testing::ExitedWithCode(1),
              "Condition: id >= 0\n");
  EXPECT_EXIT(MeshingContext::of({zoneOf(4, 5)}), testing::ExitedWithCode(1),
              "Condition: index >= 0 && index < getNbCubeType\\(\\)\n");
}

}  // namespace
