// The editor's menu tree in a real editor, driven by presses computed from
// each menu's drawn geometry: every entry's action and the menus it leaves
// open, the option marks, dragging and closing, overlapping menus, the walk
// over the open menus surviving actions that open and close menus, the
// missing height map message and the 32 x 32-region height-map terrain.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CubeTypeManager.h"
#include "CubeZone.h"
#include "DeviceManager.h"
#include "Editor3D.h"
#include "editor/EditorFixture.h"
#include "EditorMenu.h"
#include "EditorMenuTree.h"
#include "Font.h"
#include "Image.h"
#include "IndexedWorld.h"
#include "Scene2D.h"
#include "World.h"
#include "WorldIndexator.h"
#include "WorldRegion.h"
#include "world/WorldTestFolder.h"

namespace {

// Lower corners of the test boxes: under the cursor, near it,
// 4 regions below it on x, 4 and 16 regions above it on x.
const Int3 boxUnderCursor(0, 0, 0);
const Int3 boxNear(5, 0, 5);
const Int3 boxFourBelow(-128, 0, 0);
const Int3 boxFourAbove(128, 0, 0);
const Int3 boxSixteenAbove(512, 0, 0);

std::vector<Int3> zoneCorners() {
  std::vector<Int3> corners;
  const Int3 &size = worldIndexator->tableRegionSize;
  for (int x = 0; x < size.x(); ++x)
    for (int y = 0; y < size.y(); ++y)
      for (int z = 0; z < size.z(); ++z)
        for (const CubeZone &zone : worldIndexator->getRegion(Int3(x, y, z))->zones) {
          Float3 lo = (zone.center - zone.size / 2.f) / 10.f;
          corners.push_back(
              Int3(static_cast<int>(lo.x()), static_cast<int>(lo.y()), static_cast<int>(lo.z())));
        }
  return corners;
}

bool hasZoneAt(const Int3 &corner) {
  for (const Int3 &c : zoneCorners())
    if (c == corner)
      return true;
  return false;
}

class EditorMenuTreeFixture : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    addThreeTypes();
    editor().currentCubeType = 1;
    editor().currentObjectType = 1;
    // The box under the cursor is centred on it (two cubes wide).
    ASSERT_TRUE(editor().addBoxAcrossRegions(boxUnderCursor, boxUnderCursor + Int3(2, 2, 2), 0));
    for (const Int3 &corner : {boxNear, boxFourBelow, boxFourAbove, boxSixteenAbove})
      ASSERT_TRUE(editor().addBoxAcrossRegions(corner, corner + Int3(1, 1, 1), 0));
    editor().cursor = Int3(1, 1, 1);
  }

  void clickMenuButton() {
    int x = scene2D->windowSize.width() - 50;
    mousePress(x, 15);
    mouseRelease(x, 15);
  }
  // The entry of the newest menu with this text.
  void clickEntryNamed(const std::string &text, int nbObjectTypes = 3) {
    EditorMenu *menu = editor().menuTree.openMenus.back();
    for (size_t i = 0; i < menu->entries.size(); ++i)
      if (menu->entries[i] == text) {
        clickEntry(*menu, static_cast<int>(i), nbObjectTypes);
        return;
      }
    ADD_FAILURE() << "no entry " << text << " in " << menu->title;
  }
  std::vector<std::string> openTitles() {
    std::vector<std::string> titles;
    for (EditorMenu *menu : editor().menuTree.openMenus)
      titles.push_back(menu->title);
    return titles;
  }
};

using Check = std::function<void(Editor3D &, const std::string &output)>;

struct EntryCase {
  const char *path;   // the root's entry leading to the menu
  const char *inner;  // a second menu on the way, or ""
  int entry;
  std::vector<std::string> openAfter;
  Check check;
};

std::ostream &operator<<(std::ostream &out, const EntryCase &c) {
  return out << c.path << (c.inner[0] ? " / " : "") << c.inner << " entry " << c.entry;
}

class EditorMenuEntryTest : public EditorMenuTreeFixture,
                            public testing::WithParamInterface<EntryCase> {};

TEST_P(EditorMenuEntryTest, ActionAndTheMenusLeftOpen) {
  const EntryCase &c = GetParam();
  clickMenuButton();
  clickEntryNamed(c.path);
  if (c.inner[0] != '\0')
    clickEntryNamed(c.inner);
  testing::internal::CaptureStdout();
  clickEntry(*editor().menuTree.openMenus.back(), c.entry, 3);
  std::string output = testing::internal::GetCapturedStdout();
  EXPECT_EQ(openTitles(), c.openAfter);
  c.check(editor(), output);
  drawFrame();
  keepScreenshot("menu_entry");
}

void expectZones(const std::vector<Int3> &present, const std::vector<Int3> &absent) {
  for (const Int3 &corner : present)
    EXPECT_TRUE(hasZoneAt(corner)) << corner.x();
  for (const Int3 &corner : absent)
    EXPECT_FALSE(hasZoneAt(corner)) << corner.x();
}

void expectOutput(const std::string &output, const std::string &text) {
  EXPECT_NE(output.find(text), std::string::npos) << output;
}

const Check nothingElse = [](Editor3D &, const std::string &) {};
const char *const cubeTypes = "Cube aggregate types";
const char *const landscapes = "Generate landscapes";
const char *const deletes = "Delete cubes and objects";

const EntryCase entryCases[] = {
    {"Help", "", 0, {"Help"}, nothingElse},
    {cubeTypes,
     "",
     0,
     {"Select a cube type"},
     [](Editor3D &e, const std::string &) {
       EditorMenu *menu = e.menuTree.openMenus.back();
       EXPECT_EQ(menu->x, 200);
       EXPECT_EQ(menu->y, 150);
       EXPECT_EQ(menu->entries, (std::vector<std::string>{"1", "2", "3"}));
       EXPECT_EQ(menu->icons.size(), 3u);
     }},
    {cubeTypes,
     "",
     1,
     {cubeTypes},
     [](Editor3D &e, const std::string &) { EXPECT_EQ(e.currentCubeType, 0); }},
    {cubeTypes,
     "",
     2,
     {cubeTypes},
     [](Editor3D &e, const std::string &) { EXPECT_EQ(e.currentCubeType, 2); }},
    // Type 3 is unused: removed, and the type before it is current.
    {cubeTypes,
     "",
     3,
     {cubeTypes},
     [](Editor3D &e, const std::string &) {
       EXPECT_EQ(cubeTypeManager->getNbCubeType(), 2);
       EXPECT_EQ(e.currentCubeType, 1);
     }},
    {cubeTypes,
     "",
     4,
     {cubeTypes},
     [](Editor3D &e, const std::string &) {
       EXPECT_EQ(e.dialog.dialogStep, 1);
       EXPECT_TRUE(e.dialog.isDialogModify);
     }},
    {cubeTypes,
     "",
     5,
     {cubeTypes},
     [](Editor3D &e, const std::string &) {
       EXPECT_EQ(e.dialog.dialogStep, 1);
       EXPECT_FALSE(e.dialog.isDialogModify);
     }},
    {cubeTypes,
     "Select a cube type",
     2,
     {"Select a cube type"},
     [](Editor3D &e, const std::string &) { EXPECT_EQ(e.currentCubeType, 2); }},
    {"Script object types",
     "",
     0,
     {"Script object types"},
     [](Editor3D &e, const std::string &) { EXPECT_EQ(e.currentObjectType, 0); }},
    {"Script object types",
     "",
     1,
     {"Script object types"},
     [](Editor3D &e, const std::string &) { EXPECT_EQ(e.currentObjectType, 2); }},
    // After the two steps, one entry per type of the script (three here).
    {"Script object types",
     "",
     2,
     {"Script object types"},
     [](Editor3D &e, const std::string &) {
       EXPECT_EQ(e.currentObjectType, 0);
       const std::vector<std::string> &entries = e.menuTree.openMenus.back()->entries;
       EXPECT_EQ(std::vector<std::string>(entries.begin() + 2, entries.end()),
                 (std::vector<std::string>{"Type 0", "Type 1", "Type 2"}));
     }},
    {"Script object types",
     "",
     4,
     {"Script object types"},
     [](Editor3D &e, const std::string &) { EXPECT_EQ(e.currentObjectType, 2); }},
    {landscapes,
     "",
     0,
     {landscapes, "Configure number of additional random cubes"},
     [](Editor3D &e, const std::string &) {
       EXPECT_EQ(e.menuTree.openMenus.back()->x, 100);
       EXPECT_EQ(e.menuTree.openMenus.back()->y, 50);
     }},
    {landscapes, "", 1, {landscapes, "Configure heightmap accuracy"}, nothingElse},
    {landscapes, "", 2, {landscapes, "Configure heightmap height factor"}, nothingElse},
    {landscapes,
     "",
     3,
     {landscapes},
     [](Editor3D &, const std::string &) { EXPECT_GT(zoneCorners().size(), 5u); }},
    {landscapes,
     "",
     4,
     {landscapes},
     [](Editor3D &, const std::string &) { EXPECT_GT(zoneCorners().size(), 5u); }},
    {landscapes,
     "",
     7,
     {landscapes},
     [](Editor3D &, const std::string &) { EXPECT_GT(zoneCorners().size(), 5u); }},
    // No "world_heightmap.png" in the folder: the message, 50 pixels right of
    // and below the landscape menu, which closes. That menu, 530 pixels
    // high, opened at y = 100 and moved up to 70 to fit the window.
    {landscapes,
     "",
     8,
     {"Missing heightmap file!"},
     [](Editor3D &e, const std::string &) {
       EXPECT_EQ(e.menuTree.openMenus.back()->x, 200);
       EXPECT_EQ(e.menuTree.openMenus.back()->y, 120);
       EXPECT_EQ(e.menuTree.openMenus.back()->entries, std::vector<std::string>{"Ok"});
       EXPECT_EQ(zoneCorners().size(), 5u);
     }},
    {landscapes, "", 9, {"Missing heightmap file!"}, nothingElse},
    {deletes,
     "",
     0,
     {deletes},
     [](Editor3D &, const std::string &) {
       expectZones({boxNear, boxFourBelow, boxFourAbove, boxSixteenAbove}, {boxUnderCursor});
     }},
    {deletes,
     "",
     1,
     {deletes},
     [](Editor3D &, const std::string &) { EXPECT_EQ(zoneCorners().size(), 4u); }},
    {deletes,
     "",
     2,
     {deletes},
     [](Editor3D &, const std::string &) {
       expectZones({boxFourBelow, boxFourAbove, boxSixteenAbove}, {boxUnderCursor, boxNear});
     }},
    {deletes,
     "",
     3,
     {deletes},
     [](Editor3D &, const std::string &) {
       expectZones({boxFourAbove, boxSixteenAbove}, {boxUnderCursor, boxNear, boxFourBelow});
     }},
    {deletes,
     "",
     4,
     {deletes},
     [](Editor3D &, const std::string &) {
       expectZones({boxSixteenAbove}, {boxUnderCursor, boxNear, boxFourBelow, boxFourAbove});
     }},
    {deletes,
     "",
     5,
     {deletes},
     [](Editor3D &, const std::string &) { EXPECT_EQ(zoneCorners().size(), 0u); }},
    {"Shadows calculation",
     "",
     0,
     {"Shadows calculation"},
     [](Editor3D &, const std::string &out) {
       expectOutput(out, "Calculating shadows for region");
     }},
    {"Shadows calculation",
     "",
     1,
     {"Shadows calculation"},
     [](Editor3D &, const std::string &out) {
       expectOutput(out, "Calculating shadows ... please wait ...");
     }},
    {"Save and load",
     "",
     0,
     {"Save and load"},
     [](Editor3D &, const std::string &out) { expectOutput(out, "==== World saved to file\n"); }},
    // The folder's world file is empty: loading it leaves no zone and the
    // first type current.
    {"Save and load",
     "",
     1,
     {"Save and load"},
     [](Editor3D &e, const std::string &out) {
       expectOutput(out, "==== Loading world done\n");
       EXPECT_EQ(e.currentCubeType, 0);
       EXPECT_EQ(zoneCorners().size(), 0u);
     }},
};

INSTANTIATE_TEST_SUITE_P(EveryEntry, EditorMenuEntryTest, testing::ValuesIn(entryCases));

using EditorMenuTreeTest = EditorMenuTreeFixture;

// The object types' menu lists the script's names after the numbers, and at
// most eight types, so that it fits the window.
TEST_F(EditorMenuTreeTest, ObjectTypeEntriesShowTheScriptsNames) {
  editor().objectTypeName = [](int type) {
    return type == 1 ? std::string("lantern") : type == 7 ? std::string("door") : std::string();
  };
  clickMenuButton();
  clickEntryNamed("Script object types", 12);
  EditorMenu *menu = editor().menuTree.openMenus.back();
  ASSERT_EQ(menu->entries.size(), 10u);
  EXPECT_EQ(menu->entries[2], "Type 0");
  EXPECT_EQ(menu->entries[3], "Type 1: lantern");
  EXPECT_EQ(menu->entries[9], "Type 7: door");
  clickEntry(*menu, 9, 12);
  EXPECT_EQ(editor().currentObjectType, 7);
  // A type the script no longer has (it counts fewer now) is not chosen.
  clickEntry(*menu, 8, 5);
  EXPECT_EQ(editor().currentObjectType, 7);
}

// Each option menu marks the current value when it opens; a choice sets the
// option and closes the option menu, and the next one marks the new value.
TEST_F(EditorMenuTreeTest, OptionMarksAndChoices) {
  const struct {
    int entry;
    const char *startMarked;
    int choice;
    int Editor3DWorldGeneration::*option;
    int value;
  } options[] = {
      {0, "From 0 to 50", 5, &Editor3DWorldGeneration::nbRandomCubes, 600},
      {1, "Subdivision 2 cubes", 3, &Editor3DWorldGeneration::heightmapAccuracy, 8},
      {2, "x2 (medium)", 0, &Editor3DWorldGeneration::heightFactor, 1},
  };
  clickMenuButton();
  clickEntryNamed(landscapes);
  for (const auto &o : options) {
    SCOPED_TRACE(o.startMarked);
    EditorMenu *landscapeMenu = findMenu(landscapes);
    clickEntry(*landscapeMenu, o.entry);
    EditorMenu *optionMenu = editor().menuTree.openMenus.back();
    int marks = 0;
    for (const std::string &entry : optionMenu->entries)
      if (entry.size() > 4 && entry.compare(entry.size() - 4, 4, " <= ") == 0) {
        ++marks;
        EXPECT_EQ(entry, std::string(o.startMarked) + " <= ");
      }
    EXPECT_EQ(marks, 1);
    clickEntry(*optionMenu, o.choice);
    EXPECT_EQ(editor().worldGeneration.*(o.option), o.value);
    EXPECT_EQ(openTitles(), std::vector<std::string>{landscapes});
    clickEntry(*findMenu(landscapes), o.entry);
    const std::string &chosen = editor().menuTree.openMenus.back()->entries[static_cast<size_t>(o.choice)];
    EXPECT_EQ(chosen.substr(chosen.size() - 4), " <= ");
    clickEntry(*editor().menuTree.openMenus.back(), o.choice);
  }
}

TEST_F(EditorMenuTreeTest, MenuButtonOpensOneRootMenuPerPress) {
  int right = scene2D->windowSize.width();
  const struct {
    int x, y;
    bool opens;
  } presses[] = {{right - 50, 15, true},
                 {right - 99, 1, true},
                 {right - 100, 15, false},
                 {right - 50, 30, false},
                 {right - 1, 29, true}};
  size_t expected = 0;
  for (const auto &p : presses) {
    mousePress(p.x, p.y);
    mouseRelease(p.x, p.y);
    expected += p.opens ? 1 : 0;
    EXPECT_EQ(editor().menuTree.openMenus.size(), expected) << p.x << "," << p.y;
  }
  for (EditorMenu *menu : editor().menuTree.openMenus) {
    EXPECT_EQ(menu->title, "Menu");
    EXPECT_EQ(menu->x, 100);
    EXPECT_EQ(menu->y, 50);
    EXPECT_EQ(menu->entries.size(), 7u);
  }
}

TEST_F(EditorMenuTreeTest, DragByTheTitleBarAndCloseWithTheCross) {
  clickMenuButton();
  drawFrame();
  EditorMenu *menu = editor().menuTree.openMenus.back();
  mousePress(120, 60);
  mouseDrag(140, 62);
  mouseDrag(160, 60);
  mouseRelease(160, 60);
  EXPECT_EQ(menu->x, 140);
  EXPECT_EQ(menu->y, 50);
  EXPECT_EQ(menu->selected, -1);
  EXPECT_FALSE(menu->isDragged);
  // A motion after the release moves nothing.
  mouseDrag(300, 300);
  EXPECT_EQ(menu->x, 140);
  drawFrame();
  keepScreenshot("editor_menu_dragged");
  int crossX = menu->x + menu->width - 10, crossY = menu->y + 10;
  mousePress(crossX, crossY);
  EXPECT_TRUE(editor().menuTree.openMenus.empty());
  mouseDrag(crossX + 50, crossY);
  mouseRelease(crossX + 50, crossY);
}

// Two root menus on the same place: the older gets the press though the
// newer is drawn over it; its action closes it and opens "Help" while the
// walk over the open menus is under way.
TEST_F(EditorMenuTreeTest, OlderMenuTakesThePressAndTheWalkSurvivesItsAction) {
  clickMenuButton();
  clickMenuButton();
  EditorMenu *newer = editor().menuTree.openMenus[1];
  clickEntry(*editor().menuTree.openMenus[0], 0);
  ASSERT_EQ(openTitles(), (std::vector<std::string>{"Menu", "Help"}));
  EXPECT_EQ(editor().menuTree.openMenus[0], newer);
  EXPECT_NE(editor().menuTree.openMenus[1]->picture, nullptr);
  EXPECT_TRUE(editor().menuTree.openMenus[1]->entries.empty());
  drawFrame();
  keepScreenshot("editor_help");
  // "Menu" / "Cube aggregate types" leaves one menu at (150, 100).
  clickEntry(*newer, 1);
  ASSERT_EQ(openTitles(), (std::vector<std::string>{"Help", "Cube aggregate types"}));
  EXPECT_EQ(editor().menuTree.openMenus[1]->x, 150);
  EXPECT_EQ(editor().menuTree.openMenus[1]->y, 100);
}

TEST_F(EditorMenuTreeTest, MissingHeightmapMessageClosesWithOk) {
  clickMenuButton();
  clickEntryNamed(landscapes);
  clickEntry(*findMenu(landscapes), 8);
  ASSERT_EQ(openTitles(), std::vector<std::string>{"Missing heightmap file!"});
  drawFrame();
  keepScreenshot("editor_missing_heightmap");
  clickEntry(*editor().menuTree.openMenus.back(), 0);
  EXPECT_TRUE(editor().menuTree.openMenus.empty());
}

// With a height map the last landscape entry builds 32 x 32 regions, from 16
// regions below the cursor's on x and z to 15 above; the menu stays open.
TEST_F(EditorMenuTreeTest, ThirtyTwoByThirtyTwoRegionsFromTheHeightmap) {
  writeTestPng("world_heightmap.png", 40, 40, 40, 255);
  editor().worldGeneration.heightmapAccuracy = 8;
  editor().worldGeneration.nbRandomCubes = 0;
  editor().clearAllCubesAndObjects();
  clickMenuButton();
  clickEntryNamed(landscapes);
  testing::internal::CaptureStdout();
  clickEntry(*findMenu(landscapes), 9);
  std::string output = testing::internal::GetCapturedStdout();
  EXPECT_EQ(openTitles(), std::vector<std::string>{landscapes});
  expectOutput(output, "... Generate random full world done.");
  int lowX = 0, highX = 0, lowZ = 0, highZ = 0;
  for (const Int3 &c : zoneCorners()) {
    lowX = std::min(lowX, c.x());
    highX = std::max(highX, c.x());
    lowZ = std::min(lowZ, c.z());
    highZ = std::max(highZ, c.z());
  }
  // Regions -16 to 15 on x and z: cubes -512 to 511 (the generation lays
  // its edge boxes up to one cube apart from the region borders).
  EXPECT_GE(lowX, -16 * 32);
  EXPECT_LT(lowX, -15 * 32);
  EXPECT_GE(lowZ, -16 * 32);
  EXPECT_LT(lowZ, -15 * 32);
  EXPECT_GE(highX, 15 * 32);
  EXPECT_LE(highX, 16 * 32);
  EXPECT_GE(highZ, 15 * 32);
  EXPECT_LE(highZ, 16 * 32);
}

// Every menu of the tree, opened where it opens, lies inside the 800 x 600
// window once drawn, with its texts inside it and each in its row's height
// (the widest entry's text ends 5 pixels past its row, as the width the
// menus are drawn with leaves it): the two widest menus
// draw their texts smaller, the tallest moves up. A menu that fits where it
// opens keeps its place and its texts' size.
struct FitCase {
  std::vector<std::string> path;  // entries clicked from the root menu
  int lastEntry;                  // then this entry of the newest menu, or -1
  const char *title;
  bool isShrunk;
};

std::ostream &operator<<(std::ostream &out, const FitCase &c) {
  return out << c.title;
}

class EditorMenuFitTest : public EditorMenuTreeFixture,
                          public testing::WithParamInterface<FitCase> {
 protected:
  // The columns and rows of the picture that hold some ink.
  static Int2 inkExtent(const std::string &fileName) {
    Image image(deviceManager, fileName, Image::quiet);
    const unsigned char *pixels = image.getPixels();
    Int2 extent(0, 0);
    for (int row = 0; row < image.getHeight(); ++row)
      for (int column = 0; column < image.getWidth(); ++column)
        if (pixels[(static_cast<size_t>(row) * image.getWidth() + column) * 4 + 3] != 0)
          extent = Int2(std::max(extent.x(), column + 1), std::max(extent.y(), row + 1));
    return extent;
  }
};

TEST_P(EditorMenuFitTest, InsideTheWindowWithItsTextsInTheirRows) {
  const FitCase &c = GetParam();
  editor().menuTree.openRootMenu(editor());
  for (const std::string &entry : c.path) {
    drawFrame();
    clickEntryNamed(entry);
  }
  if (c.lastEntry >= 0) {
    drawFrame();
    clickEntry(*editor().menuTree.openMenus.back(), c.lastEntry, 3);
  }
  drawFrame();
  keepScreenshot(std::string("editor_menu_fit_") + c.title);
  EditorMenu *menu = findMenu(c.title);
  ASSERT_NE(menu, nullptr);
  const Int2 window = scene2D->windowSize;
  EXPECT_GE(menu->x, 0);
  EXPECT_GE(menu->y, 0);
  EXPECT_LE(menu->x + menu->width, window.x());
  EXPECT_LE(menu->y + menu->height(), window.y());
  EXPECT_EQ(menu->textScale < 1.f, c.isShrunk) << menu->textScale;
  // A row is 40 pixels high and its text starts 5 pixels down.
  int lineHeight = static_cast<int>(font->image->getHeight() * menu->textScale);
  EXPECT_LE(5 + lineHeight, 40);
  for (size_t i = 0; i < menu->entries.size(); ++i) {
    int iconWidth = menu->icons.count(static_cast<int>(i)) != 0 ? 30 : 0;
    EXPECT_LE(15 + font->measureText(-1, menu->entries[i].c_str(), menu->textScale) + iconWidth,
              menu->width)
        << menu->entries[i];
  }
  if (menu->picture != nullptr) {
    Int2 ink = inkExtent("menus/editor_box.png");
    EXPECT_LE(menu->x + ink.x(), window.x());
    EXPECT_LE(menu->y + menu->height() + ink.y(), window.y());
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryMenu, EditorMenuFitTest,
    testing::Values(FitCase{{}, -1, "Menu", false}, FitCase{{"Help"}, -1, "Help", false},
                    FitCase{{"Cube aggregate types"}, -1, "Cube aggregate types", false},
                    FitCase{{"Cube aggregate types"}, 0, "Select a cube type", false},
                    FitCase{{"Script object types"}, -1, "Script object types", false},
                    FitCase{{landscapes}, -1, landscapes, true},
                    FitCase{{landscapes}, 0, "Configure number of additional random cubes", false},
                    FitCase{{landscapes}, 1, "Configure heightmap accuracy", false},
                    FitCase{{landscapes}, 2, "Configure heightmap height factor", false},
                    FitCase{{landscapes}, 8, "Missing heightmap file!", false},
                    FitCase{{"Delete cubes and objects"}, -1, "Delete cubes and objects", true},
                    FitCase{{"Shadows calculation"}, -1, "Shadows calculation", false},
                    FitCase{{"Save and load"}, -1, "Save and load", false}));

// A menu is fitted as it opens: clicks that come in the same frame, before
// it is first drawn, reach it where it will be shown. The landscape menu
// opens at y = 100 and moves up to 70; its first option entry is clicked at
// once.
TEST_F(EditorMenuTreeTest, ClickBeforeTheFirstDrawingFindsTheFittedMenu) {
  editor().menuTree.openRootMenu(editor());
  clickEntryNamed(landscapes);
  EditorMenu *menu = findMenu(landscapes);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->y, 70);
  EXPECT_LE(menu->x + menu->width, scene2D->windowSize.x());
  const int entryY = 70 + 30 + 25;
  mousePress(menu->x + 20, entryY);
  mouseRelease(menu->x + 20, entryY);
  EXPECT_NE(findMenu("Configure number of additional random cubes"), nullptr);
}

// A menu that fits keeps the place it opened at and its texts' size; one
// that reaches past the right edge draws its texts smaller, down to the
// smallest scale, then moves left; one that reaches past the bottom moves
// up, as far as the top.
TEST_F(EditorMenuTreeTest, MenusShrinkOrMoveOnlyWhenTheyReachPastTheWindow) {
  const int fromRightEdge = -1;  // expected x: the menu ends at the window's right edge
  struct Case {
    int x, y, nbEntries, entryLength;
    int expectedX, expectedY;
    bool isShrunk;
  };
  const Case cases[] = {
      {150, 100, 3, 5, 150, 100, false},
      {150, 500, 3, 5, 150, 600 - 180, false},        // moved up
      {150, 100, 13, 5, 150, 0, false},               // taller than the window
      {150, 100, 1, 40, 150, 100, true},              // smaller texts, same place
      {150, 100, 1, 60, fromRightEdge, 100, true},    // smallest texts, moved left
      {750, 100, 3, 5, fromRightEdge, 100, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ": " << c.nbEntries << " x "
                                    << c.entryLength);
    EditorMenu menu("Title", c.x, c.y);
    for (int i = 0; i < c.nbEntries; ++i)
      menu.addEntry(std::string(static_cast<size_t>(c.entryLength), 'W'));
    menu.fitInto(font, Int2(800, 600));
    EXPECT_EQ(menu.x, c.expectedX == fromRightEdge ? 800 - menu.width : c.expectedX);
    EXPECT_EQ(menu.y, c.expectedY);
    EXPECT_LE(menu.x + menu.width, 800);
    EXPECT_EQ(menu.textScale < 1.f, c.isShrunk);
    EXPECT_GE(menu.textScale, EditorMenu::minimumTextScale);
  }
}

}  // namespace
