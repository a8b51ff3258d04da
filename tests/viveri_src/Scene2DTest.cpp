// The 2D projection maps scene units onto the window with y downwards; the
// rectangle primitive draws outlines and areas; pointer conversion.
#include "Scene2D.h"

#include "DeviceManager.h"
#include "Draw2DFixture.h"
#include "GLTestEnvironment.h"
#include "Scene3D.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {

class Scene2DDrawTest : public Draw2DFixture {
 protected:
  // A point counts as lit when the first channel of the colour colourAt reads there is above 128,
  // half a byte's range, so the drawing colour need only be bright, not exact.
  bool isLit(int sceneX, int sceneY) { return colourAt(sceneX, sceneY)[0] > 128; }
};

TEST_F(Scene2DDrawTest, FilledRectCoversItsArea) {
  scene2D->drawRect(Int2(10, 10), Int2(20, 30), true);
  EXPECT_TRUE(isLit(15, 20));
  // The first corner lies inside the area, so (10,10) itself is covered.
  EXPECT_TRUE(isLit(10, 10));
  EXPECT_TRUE(isLit(19, 29));
  // The second corner bounds the area exclusively: with corners (10,10) and (20,30), columns 10 to
  // 19 and rows 10 to 29 are lit, so x = 20 and y = 30 stay dark.
  EXPECT_FALSE(isLit(20, 20));
  EXPECT_FALSE(isLit(15, 30));
  EXPECT_FALSE(isLit(5, 5));
}

TEST_F(Scene2DDrawTest, OutlineLeavesInsideEmpty) {
  scene2D->drawRect(Int2(100, 100), Int2(200, 150), false);
  EXPECT_FALSE(isLit(150, 125));
  // An edge may land one pixel either side of its coordinate, so the top edge at y = 100 passes
  // when any of rows 99, 100 and 101 is lit at x = 150; each bool adds 0 or 1 to the count.
  int litOnTop = 0;
  for (int dy = -1; dy <= 1; ++dy)
    litOnTop += isLit(150, 100 + dy);
  EXPECT_GE(litOnTop, 1);
  int litOnLeft = 0;
  for (int dx = -1; dx <= 1; ++dx)
    litOnLeft += isLit(100 + dx, 125);
  EXPECT_GE(litOnLeft, 1);
}

TEST_F(Scene2DDrawTest, SceneCornersMapToWindowCorners) {
  scene2D->sceneSize = Int2(400, 300);
  scene2D->applyProjection();
  // A scale of 0.5 on both axes comes from 400 x 300 scene units over an 800 x 600 window, so one
  // unit spans two pixels and the points checked below are window pixels.
  EXPECT_FLOAT_EQ(scene2D->sceneScale.x(), 0.5f);
  EXPECT_FLOAT_EQ(scene2D->sceneScale.y(), 0.5f);
  // Scene (0,0)-(10,10) is the window's top-left 20 x 20 pixels.
  scene2D->drawRect(Int2(0, 0), Int2(10, 10), true);
  EXPECT_TRUE(isLit(0, 0));
  EXPECT_TRUE(isLit(19, 19));
  EXPECT_FALSE(isLit(21, 21));
  // Scene units 390 to 400 cover window pixels 780 to 799 and 580 to 599, so the window's last
  // pixel (799,599) is lit while (770,570) is outside.
  scene2D->drawRect(Int2(390, 290), Int2(400, 300), true);
  EXPECT_TRUE(isLit(799, 599));
  EXPECT_FALSE(isLit(770, 570));
}

// From the 3D pass's state to the 2D passes': projection, lighting, depth
// test, polygon modes and the culled side all change.
TEST_F(Scene2DDrawTest, TwoDimensionalStateFollowsTheThreeDimensionalOne) {
  // The pushed groups hold the enable flags, polygon modes, culled side, lighting and depth state
  // that set3DState and set2DState change, so glPopAttrib restores them for later tests; the
  // matrix mode and the matrices are not in these groups.
  glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LIGHTING_BIT | GL_DEPTH_BUFFER_BIT);
  bool wasLightingEnabled = scene3D->isLightingEnabled;
  // Lighting is forced on for the 3D pass so that set2DState turning it off can be seen; the
  // earlier value is put back at the end.
  scene3D->isLightingEnabled = true;
  scene3D->set3DState();
  glMatrixMode(GL_PROJECTION);
  // Starting from the identity projection makes the matrix read back below depend only on what
  // set2DState loads.
  glLoadIdentity();
  scene2D->set2DState();

  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  GLint polygonModes[2] = {0, 0};
  glGetIntegerv(GL_POLYGON_MODE, polygonModes);
  EXPECT_EQ(polygonModes[0], GL_FILL);
  EXPECT_EQ(polygonModes[1], GL_FILL);
  GLint culledSide = 0;
  glGetIntegerv(GL_CULL_FACE_MODE, &culledSide);
  EXPECT_EQ(culledSide, GL_FRONT);
  GLint matrixMode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
  EXPECT_EQ(matrixMode, GL_MODELVIEW);
  // The scene's 800 x 600 units, y downwards.
  float projection[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  // In column-major order element 0 is 2 / (right - left) and element 5 is 2 / (top - bottom); top
  // 0 and bottom 600 give -2 / 600, the negative sign meaning y grows downwards.
  EXPECT_FLOAT_EQ(projection[0], 2.f / 800.f);
  EXPECT_FLOAT_EQ(projection[5], -2.f / 600.f);
  glPopAttrib();
  scene3D->isLightingEnabled = wasLightingEnabled;
}

TEST(Scene2DTest, ToScene) {
  Scene2D scene;
  EXPECT_EQ(scene.toScene(Int2(100, 51)), Int2(100, 51));
  // A default scene returns (100,51) unchanged; once its size stops following the window,
  // sceneScale applies: 100 x 0.5 = 50, and 51 x 0.5 = 25.5 comes out as 25.
  scene.isSceneSizeFollowingWindow = false;
  scene.sceneScale = Float2(800.0f / 1600.0f, 600.0f / 1200.0f);
  EXPECT_EQ(scene.toScene(Int2(100, 51)), Int2(50, 25));
  scene.sceneScale = Float2(2.5f, 1.0f);
  // 3 x 2.5 = 7.5 also gives 7, so the fractional part is dropped rather than rounded to the
  // nearer whole number.
  EXPECT_EQ(scene.toScene(Int2(3, 7)), Int2(7, 7));
}

TEST(Scene2DDeathTest, ZeroWindowSizeIsFatal) {
  // The statement runs in a child process, so changing the shared scene2D's window size does not
  // reach other tests; applyProjection's check on both window dimensions ends that process with
  // code 1, and the expected text is a regular expression, hence the escaped parentheses.
  EXPECT_EXIT(
      {
        scene2D->windowSize = Int2(0, 600);
        scene2D->applyProjection();
      },
      testing::ExitedWithCode(1),
      "Condition: windowSize.x\\(\\) != 0 && windowSize.y\\(\\) != 0\n");
}

}  // namespace
