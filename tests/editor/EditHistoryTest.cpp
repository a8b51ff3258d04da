// Undo and redo in a real editor, judged by the bytes "world.dat" is saved
// with: every kind of change the editor makes (keys and menus; a paste and a
// fill are one step each), undone, gives the bytes saved before it, and
// redone the bytes saved after it. Then the
// history's rules: a new change drops the redo steps, a load empties the
// history, the memory budget drops the oldest steps, and a step larger than
// the budget is done but not kept. And the progress the long actions tell.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <functional>
#include <string>
#include <vector>

#include "CubeZone.h"
#include "Editor3D.h"
#include "EditorMenu.h"
#include "Font.h"
#include "Image.h"
#include "IndexedWorld.h"
#include "Scene2D.h"
#include "World.h"
#include "WorldIndexator.h"
#include "WorldRegion.h"
#include "editor/EditorFixture.h"
#include "world/WorldTestFolder.h"

namespace {

const int keyF2 = 257;
const int keyDelete = 127;
const int keyUndo = 26;  // Ctrl+Z
const int keyRedo = 25;  // Ctrl+Y
const int keyCopy = 3;   // Ctrl+C
const int keyPaste = 22; // Ctrl+V

class EditHistoryTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    addType("top.png");
    addType("side.png");
  }

 public:
  // The changes of the table below use these.
  using EditorFixture::editor;

  // "world.dat" as the editor's "s" writes it.
  std::vector<unsigned char> savedBytes() {
    testing::internal::CaptureStdout();
    press('s');
    testing::internal::GetCapturedStdout();
    return readWholeFile("world.dat");
  }
  std::string pressQuietly(int key, std::initializer_list<int> held = {}, int nbObjectTypes = 1) {
    testing::internal::CaptureStdout();
    press(key, held, nbObjectTypes);
    return testing::internal::GetCapturedStdout();
  }
  // A box between two corners with the space bar.
  void box(const Int3 &a, const Int3 &b) {
    editor().cursor = a;
    pressQuietly(' ');
    editor().cursor = b;
    pressQuietly(' ');
  }
  int nbZones() {
    int count = 0;
    const Int3 &size = worldIndexator->tableRegionSize;
    for (int x = 0; x < size.x(); ++x)
      for (int y = 0; y < size.y(); ++y)
        for (int z = 0; z < size.z(); ++z)
          count += static_cast<int>(worldIndexator->getRegion(Int3(x, y, z))->zones.size());
    return count;
  }
};

struct ActionCase {
  const char *name;
  // What the world holds before (not part of the history).
  std::function<void(EditHistoryTest &)> setUp;
  // The change, as a person makes it.
  std::function<void(EditHistoryTest &)> change;
};

std::ostream &operator<<(std::ostream &out, const ActionCase &c) {
  return out << c.name;
}

class EditHistoryActionTest : public EditHistoryTest,
                              public testing::WithParamInterface<ActionCase> {
 public:
  void clickMenuPath(const std::vector<std::string> &path, int entry) {
    int x = scene2D->windowSize.width() - 50;
    mousePress(x, 15);
    mouseRelease(x, 15);
    for (const std::string &text : path) {
      EditorMenu *menu = editor().menuTree.openMenus.back();
      for (size_t i = 0; i < menu->entries.size(); ++i)
        if (menu->entries[i] == text) {
          clickEntry(*menu, static_cast<int>(i));
          break;
        }
    }
    testing::internal::CaptureStdout();
    clickEntry(*editor().menuTree.openMenus.back(), entry);
    testing::internal::GetCapturedStdout();
  }
};

// A few boxes around the origin and one over another (for shadows).
void someBoxes(EditHistoryTest &t) {
  t.box(Int3(-1, -1, -1), Int3(1, 1, 1));
  t.box(Int3(3, 0, 3), Int3(6, 1, 6));
  t.box(Int3(3, 4, 3), Int3(5, 5, 5));
  t.box(Int3(40, 0, 40), Int3(42, 2, 42));
  // Centred on (11, 11, 11), within one region.
  t.box(Int3(10, 10, 10), Int3(12, 12, 12));
}

TEST_P(EditHistoryActionTest, UndoGivesTheBytesBeforeAndRedoTheBytesAfter) {
  const ActionCase &c = GetParam();
  c.setUp(*this);
  editor().history.clear();
  editor().cursor = Int3(0, 0, 0);
  std::vector<unsigned char> before = savedBytes();
  c.change(*this);
  std::vector<unsigned char> after = savedBytes();
  ASSERT_NE(before, after) << "the action changed nothing";
  EXPECT_EQ(editor().history.nbUndoSteps(), 1);

  std::string output = pressQuietly(keyUndo);
  EXPECT_EQ(output, "Undone (0 to undo, 1 to redo)\n");
  EXPECT_EQ(savedBytes(), before);
  output = pressQuietly(keyRedo);
  EXPECT_EQ(output, "Redone (1 to undo, 0 to redo)\n");
  EXPECT_EQ(savedBytes(), after);
  pressQuietly(keyUndo);
  EXPECT_EQ(savedBytes(), before);
  // The restored world draws (its regions rebuild) and keeps working.
  drawFrame();
  pressQuietly(keyRedo);
  drawFrame();
  EXPECT_EQ(savedBytes(), after);
}

const auto nothing = [](EditHistoryTest &) {};

const ActionCase actionCases[] = {
    {"BoxInOneRegion", nothing, [](EditHistoryTest &t) { t.box(Int3(1, 1, 1), Int3(3, 4, 5)); }},
    {"BoxAcrossARegionBorder", nothing,
     [](EditHistoryTest &t) { t.box(Int3(0, 0, 0), Int3(40, 1, 1)); }},
    {"BoxAcrossEightRegions", someBoxes,
     [](EditHistoryTest &t) { t.box(Int3(-5, -5, -5), Int3(5, 5, 5)); }},
    {"BoxThatGrowsTheTable", someBoxes,
     [](EditHistoryTest &t) { t.box(Int3(-70, 0, 0), Int3(-69, 1, 1)); }},
    {"ObjectPlaced", someBoxes,
     [](EditHistoryTest &t) {
       t.editor().cursor = Int3(7, 0, 7);
       t.pressQuietly('x');
     }},
    {"DeleteUnderCursor", someBoxes,
     [](EditHistoryTest &t) {
       t.editor().cursor = Int3(11, 11, 11);
       t.pressQuietly(keyDelete);
     }},
    {"DeleteNearest", someBoxes, [](EditHistoryTest &t) { t.pressQuietly('d'); }},
    {"ClearRegion", someBoxes, [](EditHistoryTest &t) { t.pressQuietly('d', {keyF2}); }},
    {"ClearAll", someBoxes, [](EditHistoryTest &t) { t.pressQuietly(keyDelete, {keyF2}); }},
    {"DeleteThatOnlyShrinksTheTable",
     [](EditHistoryTest &) {
       // A table larger than what it holds, as a world file may have it.
       Int3 posIndex;
       worldIndexator->findRegionForBox(Float3(1000.f, 5.f, 5.f), Float3(0, 0, 0), posIndex);
     },
     [](EditHistoryTest &t) { t.pressQuietly('d'); }},
    {"ClearEightRegionsAroundFromTheMenu", someBoxes,
     [](EditHistoryTest &t) {
       static_cast<EditHistoryActionTest &>(t).clickMenuPath({"Delete cubes and objects"}, 3);
     }},
    {"FlatRegion", someBoxes, [](EditHistoryTest &t) { t.pressQuietly('g'); }},
    {"HillsideRegion", nothing, [](EditHistoryTest &t) { t.pressQuietly('g', {'2'}); }},
    {"HeightmapGeneration", someBoxes,
     [](EditHistoryTest &t) {
       writeTestPng("world_heightmap.png", 60, 0, 0, 255);
       t.editor().worldGeneration.heightmapAccuracy = 8;
       t.pressQuietly('g', {keyF2});
     }},
    {"PasteAcrossRegionBorders",
     [](EditHistoryTest &t) {
       someBoxes(t);
       t.editor().cursor = Int3(2, 0, 2);
       t.pressQuietly('x');
       // A copy of the boxes and the object around the origin.
       t.editor().cursor = Int3(-1, -1, -1);
       t.pressQuietly(' ');
       t.editor().cursor = Int3(6, 5, 6);
       t.pressQuietly(keyCopy);
     },
     [](EditHistoryTest &t) {
       t.editor().cursor = Int3(29, 3, -4);
       t.pressQuietly(keyPaste);
     }},
    {"FillThatCutsBoxes", someBoxes,
     [](EditHistoryTest &t) {
       t.editor().cursor = Int3(0, 0, 0);
       t.pressQuietly(' ');
       t.editor().cursor = Int3(4, 5, 4);
       t.editor().currentCubeType = 1;
       t.pressQuietly('f');
     }},
    {"ShadowsOfTheCursorRegion", someBoxes, [](EditHistoryTest &t) { t.pressQuietly('h'); }},
    {"ShadowsOfEveryRegion", someBoxes, [](EditHistoryTest &t) { t.pressQuietly('h', {keyF2}); }},
};

INSTANTIATE_TEST_SUITE_P(EveryChange, EditHistoryActionTest, testing::ValuesIn(actionCases),
                         [](const testing::TestParamInfo<ActionCase> &info) {
                           return std::string(info.param.name);
                         });

TEST_F(EditHistoryTest, StepsUndoInTurnAndANewChangeDropsTheRedoSteps) {
  std::vector<unsigned char> empty = savedBytes();
  box(Int3(0, 0, 0), Int3(1, 1, 1));
  std::vector<unsigned char> one = savedBytes();
  box(Int3(2, 0, 0), Int3(3, 1, 1));
  box(Int3(4, 0, 0), Int3(5, 1, 1));
  // Keys that change nothing make no step.
  pressQuietly('i');
  pressQuietly(30);
  pressQuietly('s');
  EXPECT_EQ(editor().history.nbUndoSteps(), 3);
  pressQuietly(keyUndo);
  pressQuietly(keyUndo);
  EXPECT_EQ(savedBytes(), one);
  EXPECT_EQ(editor().history.nbRedoSteps(), 2);
  box(Int3(0, 5, 0), Int3(1, 6, 1));
  EXPECT_EQ(editor().history.nbUndoSteps(), 2);
  EXPECT_EQ(editor().history.nbRedoSteps(), 0);
  EXPECT_EQ(pressQuietly(keyRedo), "Nothing to redo\n");
  pressQuietly(keyUndo);
  pressQuietly(keyUndo);
  EXPECT_EQ(savedBytes(), empty);
  EXPECT_EQ(pressQuietly(keyUndo), "Nothing to undo\n");
}

TEST_F(EditHistoryTest, LoadEmptiesTheHistoryAndSaveKeepsIt) {
  box(Int3(0, 0, 0), Int3(1, 1, 1));
  savedBytes();
  EXPECT_EQ(editor().history.nbUndoSteps(), 1);
  box(Int3(2, 0, 0), Int3(3, 1, 1));
  pressQuietly(keyUndo);
  EXPECT_EQ(editor().history.nbRedoSteps(), 1);
  pressQuietly('l');
  EXPECT_EQ(editor().history.nbUndoSteps(), 0);
  EXPECT_EQ(editor().history.nbRedoSteps(), 0);
  EXPECT_EQ(nbZones(), 1);
  EXPECT_EQ(pressQuietly(keyUndo), "Nothing to undo\n");
  EXPECT_EQ(nbZones(), 1);
}

TEST_F(EditHistoryTest, TheBudgetDropsTheOldestSteps) {
  box(Int3(0, 0, 0), Int3(1, 1, 1));
  int64_t oneStep = editor().history.bytesUsed();
  ASSERT_GT(oneStep, 0);
  pressQuietly(keyDelete, {keyF2});
  editor().history.clear();
  // Room for two steps of one small box each, each in a region of its own.
  editor().history.budgetBytes = oneStep * 5 / 2;
  box(Int3(0, 0, 0), Int3(1, 1, 1));
  std::vector<unsigned char> first = savedBytes();
  box(Int3(40, 0, 0), Int3(41, 1, 1));
  box(Int3(80, 0, 0), Int3(81, 1, 1));
  EXPECT_EQ(editor().history.nbUndoSteps(), 2);
  EXPECT_LE(editor().history.bytesUsed(), editor().history.budgetBytes);
  pressQuietly(keyUndo);
  pressQuietly(keyUndo);
  EXPECT_EQ(pressQuietly(keyUndo), "Nothing to undo\n");
  // The first box stays: its step was dropped.
  EXPECT_EQ(savedBytes(), first);
  EXPECT_EQ(nbZones(), 1);
}

TEST_F(EditHistoryTest, AStepLargerThanTheBudgetIsDoneButNotKept) {
  box(Int3(0, 0, 0), Int3(1, 1, 1));
  EXPECT_EQ(editor().history.nbUndoSteps(), 1);
  editor().history.budgetBytes = 2000;
  editor().cursor = Int3(0, 0, 0);
  std::string output = pressQuietly('g', {'1'});
  EXPECT_NE(output.find("Generate random at "), std::string::npos);
  EXPECT_NE(output.find("This change is too large to be undone; the undo history is emptied\n"),
            std::string::npos)
      << output;
  EXPECT_GT(nbZones(), 30);
  EXPECT_EQ(editor().history.nbUndoSteps(), 0);
  EXPECT_EQ(editor().history.bytesUsed(), 0);
  int zones = nbZones();
  EXPECT_EQ(pressQuietly(keyUndo), "Nothing to undo\n");
  EXPECT_EQ(nbZones(), zones);
}

// Removing the last cube type forgets the steps that would bring back cubes
// of it; undo never makes a zone of a type that is gone.
TEST_F(EditHistoryTest, RemovingACubeTypeForgetsStepsThatUseIt) {
  editor().currentCubeType = 1;
  box(Int3(0, 0, 0), Int3(1, 1, 1));
  pressQuietly(keyUndo);
  EXPECT_EQ(editor().history.nbRedoSteps(), 1);
  pressQuietly('r', {258});
  EXPECT_EQ(world->indexedWorld.getNbCubeType(), 1);
  EXPECT_EQ(editor().history.nbRedoSteps(), 0);
  EXPECT_EQ(pressQuietly(keyRedo), "Nothing to redo\n");
  EXPECT_EQ(nbZones(), 0);
}

// In-game building by a script is not an editor change.
TEST_F(EditHistoryTest, ChangesOutsideEditorActionsAreNotRecorded) {
  editor().addBoxAcrossRegions(Int3(0, 0, 0), Int3(1, 1, 1), 0);
  EXPECT_EQ(editor().history.nbUndoSteps(), 0);
}

// Bright pixels of the band of window rows [top, bottom) from the top, in
// columns 100 to 379, of the frame just drawn: clear of the white edges of
// the region boxes that cross the band near x = 50 and x = 400.
int brightPixels(int top, int bottom) {
  int windowHeight = scene2D->windowSize.height();
  int x = 100, w = 280, h = bottom - top;
  std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
  glFinish();
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, windowHeight - bottom, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  int count = 0;
  for (size_t i = 0; i < rgba.size(); i += 4)
    count += rgba[i] > 128 && rgba[i + 1] > 128 && rgba[i + 2] > 128 ? 1 : 0;
  return count;
}

TEST_F(EditHistoryTest, StatusLineShowsTheStepsOnceThereAreAny) {
  int lineHeight = font->image->getHeight();
  int objectLine = scene2D->windowSize.height() - 50;
  drawFrame();
  EXPECT_EQ(brightPixels(objectLine - lineHeight, objectLine), 0);
  box(Int3(0, 0, 0), Int3(1, 1, 1));
  box(Int3(2, 0, 0), Int3(3, 1, 1));
  pressQuietly(keyUndo);
  drawFrame();
  keepScreenshot("undo_status_line");
  EXPECT_GT(brightPixels(objectLine - lineHeight, objectLine), 50);
  // Nothing left to undo or redo: the line goes again.
  pressQuietly('l');
  drawFrame();
  EXPECT_EQ(brightPixels(objectLine - lineHeight, objectLine), 0);
}

// The long actions tell their progress after each region, as loading does,
// through what the editor's owner supplies (the World: the loading bar);
// their console lines stay as they are.
TEST_F(EditHistoryTest, LongActionsTellTheirProgressRegionByRegion) {
  EXPECT_TRUE(static_cast<bool>(editor().startProgress));
  std::vector<std::pair<int64_t, int64_t>> told;
  int nbStarts = 0;
  editor().startProgress = [&](bool isFreeing) -> RegionProgress {
    EXPECT_FALSE(isFreeing);
    ++nbStarts;
    return [&](int64_t n, int64_t nbRegions) { told.push_back({n, nbRegions}); };
  };
  writeTestPng("world_heightmap.png", 60, 0, 0, 255);
  editor().worldGeneration.heightmapAccuracy = 8;
  editor().worldGeneration.nbRandomCubes = 0;
  std::string output = pressQuietly('g', {keyF2});
  EXPECT_EQ(
      output.rfind("Generate random full world ...\nLoading image 'world_heightmap.png'\n", 0), 0u)
      << output;
  const std::string end = std::string(64, '=') +
                          "Freeing image 'world_heightmap.png'\n"
                          "... Generate random full world done.\n";
  ASSERT_GT(output.size(), end.size());
  EXPECT_EQ(output.substr(output.size() - end.size()), end);
  ASSERT_EQ(told.size(), 64u);
  for (size_t i = 0; i < told.size(); ++i)
    EXPECT_EQ(told[i], std::make_pair(static_cast<int64_t>(i), int64_t(64)));
  told.clear();
  output = pressQuietly('h', {keyF2});
  const Int3 &size = worldIndexator->tableRegionSize;
  int64_t nbRegions = int64_t(size.x()) * size.y() * size.z();
  ASSERT_EQ(static_cast<int64_t>(told.size()), nbRegions);
  EXPECT_EQ(told.back(), std::make_pair(nbRegions - 1, nbRegions));
  EXPECT_EQ(output.rfind("Calculating shadows ... please wait ...\n", 0), 0u) << output;
  EXPECT_NE(output.find("... calculating shadows done.\n"), std::string::npos);
  EXPECT_EQ(nbStarts, 2);
  // One region's shadows and one region's generation are quick: no bar.
  told.clear();
  pressQuietly('h');
  pressQuietly('g');
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(nbStarts, 2);
}

}  // namespace
