// One editor menu window: which press hits what (edges hit nothing), the drag
// by the title bar, the selection cleared by a release, the width from the
// texts, the icons' sprites handed back, and the window as drawn.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include "DeviceManager.h"
#include "editor/EditorFixture.h"
#include "EditorMenu.h"
#include "Font.h"
#include "Scene2D.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "GLTestEnvironment.h"

namespace {

MouseEvent event(int x, int y, int state, int button = 0) {
  return MouseEvent{x, y, button, state};
}

// A menu at (100, 50), 50 pixels wide as created, with two entries: title bar
// y 50 to 80, entry 0 y 80 to 130, entry 1 y 130 to 180, close box x 130 to
// 150 and y 50 to 70.
TEST(EditorMenuHitTest, PressesInsideOnAndOutsideEveryPart) {
  const struct {
    int x, y, button;
    int result;
    bool isDragged;
    int selected;
  } cases[] = {
      {110, 60, 0, -1, true, -1},    // title bar: a drag starts, the walk goes on
      {110, 60, 2, -1, true, -1},    // right button too
      {110, 60, 1, -1, false, -1},   // middle button: nothing
      {140, 60, 0, -100, true, -1},  // close box, also in the title bar
      {140, 69, 0, -100, true, -1},
      {140, 70, 0, -1, true, -1},   // close box's lower edge: only the drag
      {130, 60, 0, -1, true, -1},   // close box's left edge
      {150, 60, 0, -1, false, -1},  // right edge of the menu
      {100, 60, 0, -1, false, -1},  // left edge
      {110, 50, 0, -1, false, -1},  // top edge
      {110, 80, 0, -1, false, -1},  // border of title bar and entry 0
      {110, 81, 0, 0, false, 0},
      {149, 129, 0, 0, false, 0},
      {110, 130, 0, 1, false, 1},  // rows are 50 pixels: 130 starts entry 1
      {110, 179, 0, 1, false, 1},
      {110, 180, 0, -1, false, -1},  // bottom edge
      {110, 200, 0, -1, false, -1},  // below
      {110, 100, 3, -1, false, -1},  // wheel
  };
  for (const auto &c : cases) {
    EditorMenu menu("Title", 100, 50);
    menu.addEntry("first");
    menu.addEntry("second");
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " button " << c.button);
    EXPECT_EQ(menu.hitTest(event(c.x, c.y, mouseStatePressed, c.button)), c.result);
    EXPECT_EQ(menu.isDragged, c.isDragged);
    EXPECT_EQ(menu.selected, c.selected);
  }
}

TEST(EditorMenuHitTest, DragFollowsThePointerAndReleaseEndsIt) {
  EditorMenu menu("Title", 100, 50);
  menu.addEntry("first");
  EXPECT_EQ(menu.hitTest(event(120, 60, mouseStateMoved)), -1);
  EXPECT_EQ(menu.hitTest(event(125, 70, mouseStateDragged)), -1);
  EXPECT_EQ(menu.x, 100);
  menu.hitTest(event(120, 60, mouseStatePressed));
  EXPECT_EQ(menu.dragOffset, Int2(20, 10));
  EXPECT_EQ(menu.hitTest(event(160, 65, mouseStateDragged)), -2);
  EXPECT_EQ(menu.x, 140);
  EXPECT_EQ(menu.y, 55);
  EXPECT_EQ(menu.selected, -1);
  EXPECT_EQ(menu.hitTest(event(160, 65, mouseStateReleased)), -1);
  EXPECT_FALSE(menu.isDragged);
  EXPECT_EQ(menu.hitTest(event(300, 300, mouseStateDragged)), -1);
  EXPECT_EQ(menu.x, 140);
  // A press on an entry selects it until the release.
  menu.hitTest(event(150, 100, mouseStatePressed));
  EXPECT_EQ(menu.selected, 0);
  menu.hitTest(event(150, 100, mouseStateReleased));
  EXPECT_EQ(menu.selected, -1);
}

class EditorMenuDrawTest : public EditorFixture {};

TEST_F(EditorMenuDrawTest, WidthComesFromTheWidestText) {
  EditorMenu menu("A rather long title", 100, 50);
  menu.addEntry("x");
  int titleWidth = font->measureText(-1, "A rather long title", 1.f);
  EXPECT_EQ(menu.measureWidth(font), titleWidth + 40);
  menu.addEntry("An entry that is much wider than the title of this menu");
  EXPECT_EQ(
      menu.measureWidth(font),
      font->measureText(-1, "An entry that is much wider than the title of this menu", 1.f) + 20);
}

TEST_F(EditorMenuDrawTest, IconsAndPictureGoBackToTheSpriteManager) {
  size_t before = spriteManager->getSprites().size();
  {
    EditorMenu menu("Icons", 100, 50);
    menu.addEntry("1", "cube_textures/top.png");
    menu.addEntry("2");
    menu.addEntry("3", "cube_textures/side.png");
    menu.setPicture("menus/editor_box.png");
    EXPECT_EQ(spriteManager->getSprites().size(), before + 3);
    ASSERT_EQ(menu.icons.size(), 2u);
    EXPECT_EQ(menu.icons.count(0), 1u);
    EXPECT_EQ(menu.icons.count(2), 1u);
    EXPECT_EQ(menu.icons[2]->getScaledSize(), Int2(30, 30));
  }
  EXPECT_EQ(spriteManager->getSprites().size(), before);
}

// Half-transparent black over a white ground: the window, the darker entry
// rows, the pressed row pushed right, the white close cross.
TEST_F(EditorMenuDrawTest, WindowRowsAndCloseBoxAsDrawn) {
  EditorMenu menu("Title", 100, 50);
  menu.addEntry("first");
  menu.addEntry("second");
  menu.selected = 1;
  deviceManager->clearScreen(colourWhite);
  scene2D->applyProjection();
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  menu.draw(font);
  keepScreenshot("editor_menu_window");
  int h = scene2D->windowSize.height();
  auto grey = [h](int x, int y) {
    unsigned char rgba[4];
    readBackPixel(x, h - 1 - y, rgba);
    return static_cast<int>(rgba[0]);
  };
  const int width = menu.width;
  // Rows of 40 pixels: entry 0 from y 80 to 120, entry 1 from 130 to 170;
  // the texts lie in their upper half.
  EXPECT_NEAR(grey(102, 75), 127, 3);               // window only
  EXPECT_NEAR(grey(112, 118), 63, 3);               // entry 0's row starts at x + 10
  EXPECT_NEAR(grey(100 + width - 7, 118), 127, 3);  // and ends at x + width - 10
  EXPECT_NEAR(grey(112, 168), 127, 3);              // entry 1, pressed, starts at x + 15
  EXPECT_NEAR(grey(100 + width - 7, 168), 63, 3);   // and ends at x + width - 5
  EXPECT_NEAR(grey(102, 125), 127, 3);              // between the rows
  EXPECT_NEAR(grey(100 + width + 2, 118), 255, 3);  // right of the window
  EXPECT_NEAR(grey(102, 182), 255, 3);              // below the window
  EXPECT_GT(grey(100 + width - 10, 60), 200);       // the close cross's centre
}

}  // namespace
