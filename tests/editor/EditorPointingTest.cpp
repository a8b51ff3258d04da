// Pointing with the mouse in a real editor: on a known scene (one box of
// 4 x 2 x 4 cubes, the camera in its start view), a left click on the top
// face puts the cursor on the cell above it, a click on the side facing the
// camera on the cell in front of it, and a click on the sky, on a menu or
// the "Menu" button, or a drag, leaves it where it was; a middle click
// picks the cube type of the face. The pixels of the
// face points come from the GL projection, independently of the editor's
// own ray.
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <GL/glu.h>

#include <string>

#include "Camera.h"
#include "DeviceManager.h"
#include "Editor3D.h"
#include "EditorMenu.h"
#include "EditorPointing.h"
#include "IndexedWorld.h"
#include "Scene2D.h"
#include "Scene3D.h"
#include "World.h"
#include "editor/EditorFixture.h"

namespace {

class EditorPointingTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    addType("top.png");
    ASSERT_TRUE(editor().addBoxAcrossRegions(Int3(0, 0, 0), Int3(4, 2, 4), 0));
    lookFrom(start);
  }
  // The start view around a cursor, drawn once (the view matrix and the
  // drawn regions are those of the frame on screen).
  void lookFrom(const Int3 &cursor) {
    editor().cursor = cursor;
    scene3D->camera->setRotation(Float3(-30.f, -180.f, 0.f));
    drawFrame();
  }
  // The window pixel (y from the top) where a world point is drawn.
  Int2 pixelOf(const Float3 &point) {
    GLdouble model[16], projection[16];
    for (int i = 0; i < 16; ++i)
      model[i] = scene3D->viewMatrix[i];
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(scene3D->fieldOfView, scene3D->aspectRatio, 0.1, scene3D->farPlane);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    const Int2 &window = scene2D->windowSize;
    GLint viewport[4] = {0, 0, window.x(), window.y()};
    GLdouble x, y, z;
    EXPECT_EQ(gluProject(point.x(), point.y(), point.z(), model, projection, viewport, &x, &y, &z),
              GL_TRUE);
    return Int2(static_cast<int>(x), window.y() - 1 - static_cast<int>(y));
  }
  void click(const Int2 &pixel) {
    mousePress(pixel.x(), pixel.y());
    mouseRelease(pixel.x(), pixel.y());
  }

  const Int3 start = Int3(2, 1, 2);
};

TEST_F(EditorPointingTest, ClicksOnFacesPutTheCursorInFrontOfThem) {
  struct Case {
    const char *face;
    Float3 point;  // world units, on the face
    Int3 cell;
  };
  const Case cases[] = {
      {"top", Float3(15.f, 20.f, 25.f), Int3(1, 2, 2)},
      {"top, other cell", Float3(35.f, 20.f, 5.f), Int3(3, 2, 0)},
      {"front (-z)", Float3(15.f, 10.f, 0.f), Int3(1, 1, -1)},
      {"front, lower cube", Float3(25.f, 5.f, 0.f), Int3(2, 0, -1)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.face);
    lookFrom(start);
    click(pixelOf(c.point));
    EXPECT_EQ(editor().cursor, c.cell);
  }
}

// The cell found is where a box started there fills the clicked cube's
// neighbour: the space bar twice builds against the face.
TEST_F(EditorPointingTest, TheRayEntersTheNearestFace) {
  Float3 origin, direction;
  EditorPointing::rayThroughPixel(scene2D->windowSize.x() / 2, scene2D->windowSize.y() / 2, origin,
                                  direction);
  // The middle of the window looks at the cursor.
  Float3 toCursor = Float3(20.f, 10.f, 20.f) - origin;
  toCursor.normalize();
  EXPECT_NEAR(direction.x(), toCursor.x(), 0.01f);
  EXPECT_NEAR(direction.y(), toCursor.y(), 0.01f);
  EXPECT_NEAR(direction.z(), toCursor.z(), 0.01f);
  float distance = 0.f;
  int axis = -1, side = 0;
  ASSERT_TRUE(EditorPointing::enterBox(Float3(-5.f, 5.f, 5.f), Float3(1.f, 0.f, 0.f),
                                       Float3(0.f, 0.f, 0.f), Float3(10.f, 10.f, 10.f), distance,
                                       axis, side));
  EXPECT_EQ(distance, 5.f);
  EXPECT_EQ(axis, 0);
  EXPECT_EQ(side, -1);
  EXPECT_FALSE(EditorPointing::enterBox(Float3(-5.f, 15.f, 5.f), Float3(1.f, 0.f, 0.f),
                                        Float3(0.f, 0.f, 0.f), Float3(10.f, 10.f, 10.f), distance,
                                        axis, side));
  // Starting inside the box: no face to enter.
  EXPECT_FALSE(EditorPointing::enterBox(Float3(5.f, 5.f, 5.f), Float3(1.f, 0.f, 0.f),
                                        Float3(0.f, 0.f, 0.f), Float3(10.f, 10.f, 10.f), distance,
                                        axis, side));
}

// A cube under the water surface cannot be clicked through it, only once
// the water is off.
TEST_F(EditorPointingTest, WaterHidesWhatLiesBelowIt) {
  ASSERT_TRUE(editor().addBoxAcrossRegions(Int3(10, -3, 4), Int3(14, -2, 8), 0));
  const Int3 beside(12, 1, 2);
  Float3 underwater(115.f, -20.f, 55.f);
  lookFrom(beside);
  click(pixelOf(underwater));
  EXPECT_EQ(editor().cursor, beside);
  world->indexedWorld.waterEnabled = false;
  lookFrom(beside);
  click(pixelOf(underwater));
  EXPECT_EQ(editor().cursor, Int3(11, -2, 5));
}

// A middle click makes the cube type of the face under the pointer the
// current one; on the sky, or on a menu, it changes nothing.
TEST_F(EditorPointingTest, MiddleClickPicksTheCubeTypeOfTheFace) {
  addType("side.png");
  // One cube of the second type on the first box's top.
  ASSERT_TRUE(editor().addBoxAcrossRegions(Int3(3, 2, 0), Int3(4, 3, 1), 1));
  struct Case {
    const char *what;
    Int2 pixel;
    int currentBefore;
    int currentAfter;
    const char *line;
  };
  lookFrom(start);
  const Case cases[] = {
      {"top of the first box", pixelOf(Float3(15.f, 20.f, 25.f)), 1, 0, "Cube type 1 picked\n"},
      {"top of the cube on it", pixelOf(Float3(35.f, 30.f, 5.f)), 0, 1, "Cube type 2 picked\n"},
      {"the sky", Int2(scene2D->windowSize.x() / 2, 5), 1, 1, ""},
      {"the Menu button", Int2(scene2D->windowSize.x() - 50, 15), 0, 0, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    editor().currentCubeType = c.currentBefore;
    testing::internal::CaptureStdout();
    mousePress(c.pixel.x(), c.pixel.y(), 1);
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(editor().currentCubeType, c.currentAfter);
    EXPECT_EQ(output, c.line);
    EXPECT_EQ(editor().cursor, start);
  }
}

TEST_F(EditorPointingTest, SkyDragsAndMenusLeaveTheCursor) {
  Int2 top = pixelOf(Float3(15.f, 20.f, 25.f));
  // The sky above the box.
  click(Int2(scene2D->windowSize.x() / 2, 5));
  EXPECT_EQ(editor().cursor, start);
  // A drag from the top face and back: the camera turns, the cursor stays.
  mousePress(top.x(), top.y());
  mouseDrag(top.x() + 10, top.y());
  mouseDrag(top.x(), top.y());
  mouseRelease(top.x(), top.y());
  EXPECT_EQ(editor().cursor, start);
  // Within 3 pixels it is still a click.
  lookFrom(start);
  top = pixelOf(Float3(15.f, 20.f, 25.f));
  mousePress(top.x(), top.y());
  mouseDrag(top.x() + 2, top.y() - 3);
  mouseRelease(top.x() + 2, top.y() - 3);
  EXPECT_EQ(editor().cursor, Int3(1, 2, 2));
  // The "Menu" button, and a menu lying over the box.
  lookFrom(start);
  top = pixelOf(Float3(15.f, 20.f, 25.f));
  click(Int2(scene2D->windowSize.x() - 50, 15));
  ASSERT_EQ(editor().menuTree.openMenus.size(), 1u);
  EXPECT_EQ(editor().cursor, start);
  EditorMenu *menu = editor().menuTree.openMenus.back();
  drawFrame();
  menu->x = top.x() - 20;
  menu->y = top.y() - 10;
  click(top);
  EXPECT_EQ(editor().cursor, start);
  EXPECT_EQ(editor().menuTree.openMenus.size(), 1u);
}

}  // namespace
