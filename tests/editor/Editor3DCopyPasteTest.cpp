// Copy, paste and fill in a real editor, judged cube by cube: what a paste
// builds holds, cell for cell, the cube types the copied box held (clipped
// to it, cut at region borders), with the objects inside it; a fill turns
// every cube of the box, and only those, to the current type, leaving empty
// cells empty and no cube covered twice. The keys' refusals (no box started,
// a flat box, nothing copied, types gone since the copy) change nothing.
// That each is one undo step is in EditHistoryTest; the middle click that
// picks a cube type is in EditorPointingTest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CubeZone.h"
#include "Editor3D.h"
#include "IndexedWorld.h"
#include "World.h"
#include "WorldIndexator.h"
#include "WorldRegion.h"
#include "editor/EditorFixture.h"

namespace {

const int keyCopy = 3;    // Ctrl+C
const int keyPaste = 22;  // Ctrl+V
const int keyF3 = 258;
// A cell no zone covers, and one that two zones cover.
const int emptyCell = -1;
const int coveredTwice = -2;

// The cube type of every cell of the box [low, high), x outermost, as the
// zones of the world cover the cell's centre.
std::vector<int> cellTypes(const Int3 &low, const Int3 &high) {
  std::vector<int> types;
  for (int x = low.x(); x < high.x(); ++x)
    for (int y = low.y(); y < high.y(); ++y)
      for (int z = low.z(); z < high.z(); ++z) {
        Float3 center(x * 10.f + 5.f, y * 10.f + 5.f, z * 10.f + 5.f);
        int type = emptyCell;
        Int3 posIndex = worldIndexator->regionIndexOf(center);
        if (worldIndexator->isInsideTable(posIndex))
          for (const CubeZone &zone : worldIndexator->getRegion(posIndex)->zones) {
            Float3 half = zone.size * 0.5f;
            bool isInside = true;
            for (unsigned a = 0; a < 3; ++a)
              isInside = isInside && zone.center[a] - half[a] < center[a] &&
                         center[a] < zone.center[a] + half[a];
            if (isInside)
              type = type == emptyCell ? zone.cubeTypeIndex : coveredTwice;
          }
        types.push_back(type);
      }
  return types;
}

// Object positions and types inside the box [low, high) of world units.
std::vector<std::pair<Float3, int>> objectsIn(const Float3 &low, const Float3 &high) {
  std::vector<std::pair<Float3, int>> found;
  const Int3 &size = worldIndexator->tableRegionSize;
  for (int x = 0; x < size.x(); ++x)
    for (int y = 0; y < size.y(); ++y)
      for (int z = 0; z < size.z(); ++z)
        for (const CustomObject &object : worldIndexator->getRegion(Int3(x, y, z))->objects)
          if (low.x() <= object.position.x() && object.position.x() < high.x() &&
              low.y() <= object.position.y() && object.position.y() < high.y() &&
              low.z() <= object.position.z() && object.position.z() < high.z())
            found.push_back({object.position - low, object.type});
  return found;
}

Float3 toWorld(const Int3 &cube) {
  return Float3(cube.x() * 10.f, cube.y() * 10.f, cube.z() * 10.f);
}

class Editor3DCopyPasteTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    addThreeTypes();
  }
  // The key as the game hands it on; the console line it printed.
  std::string pressQuietly(int key, int nbObjectTypes = 2) {
    testing::internal::CaptureStdout();
    press(key, {}, nbObjectTypes);
    return testing::internal::GetCapturedStdout();
  }
  void build(const Int3 &a, const Int3 &b, int type) {
    ASSERT_TRUE(editor().addBoxAcrossRegions(a, b, type));
  }
  void startBox(const Int3 &a, const Int3 &b) {
    editor().cursor = a;
    pressQuietly(' ');
    editor().cursor = b;
  }
};

TEST_F(Editor3DCopyPasteTest, PasteRebuildsTheCopiedBoxCellForCell) {
  // Boxes of three types reaching in and out of the copied box, which
  // crosses the region border at x = 32, and objects in and out of it.
  build(Int3(28, 0, 0), Int3(36, 2, 3), 0);
  build(Int3(30, 2, 1), Int3(31, 6, 2), 1);
  build(Int3(25, 0, -4), Int3(40, 1, -1), 2);
  build(Int3(33, 3, 0), Int3(34, 4, 1), 2);
  world->indexedWorld.addObject(Float3(305.f, 5.f, 5.f), 1);
  world->indexedWorld.addObject(Float3(300.f, 0.f, 0.f), 0);
  world->indexedWorld.addObject(Float3(350.f, 5.f, 5.f), 0);
  const Int3 low(29, 0, -2), high(35, 5, 2);
  const std::vector<int> copied = cellTypes(low, high);
  const auto copiedObjects = objectsIn(toWorld(low), toWorld(high));
  ASSERT_EQ(copiedObjects.size(), 2u);

  startBox(high, low);
  // Two boxes cross the region border at x = 32: six zones reach the box.
  EXPECT_EQ(pressQuietly(keyCopy), "Copied 6 boxes and 2 objects (6 x 5 x 4 cubes)\n");
  EXPECT_FALSE(editor().isBoxStarted);
  // Nothing was built by the copy.
  EXPECT_EQ(cellTypes(low, high), copied);

  // Pasted lower and across two region borders (x = 0 and z = 0).
  const Int3 at(-3, -10, -1);
  editor().cursor = at;
  EXPECT_EQ(pressQuietly(keyPaste), "Pasted 6 boxes and 2 objects at (-3, -10, -1)\n");
  EXPECT_EQ(cellTypes(at, at + (high - low)), copied);
  EXPECT_EQ(objectsIn(toWorld(at), toWorld(at + (high - low))), copiedObjects);
  // Each piece lies in one region; pasting again at once does it again.
  editor().cursor = at + Int3(0, 0, 10);
  pressQuietly(keyPaste);
  EXPECT_EQ(cellTypes(editor().cursor, editor().cursor + (high - low)), copied);
}

TEST_F(Editor3DCopyPasteTest, KeysWithNothingToWorkOnChangeNothing) {
  build(Int3(0, 0, 0), Int3(2, 2, 2), 0);
  const std::vector<int> cells = cellTypes(Int3(-1, -1, -1), Int3(3, 3, 3));
  struct Case {
    const char *name;
    bool isBoxStarted;
    Int3 other;  // the cursor when a box was started at (0, 0, 0)
    int key;
    const char *line;
  };
  const Case cases[] = {
      {"copy without a box", false, Int3(0, 0, 0), keyCopy,
       "Ctrl+C copies the started box: start one with the space bar\n"},
      {"paste before any copy", false, Int3(0, 0, 0), keyPaste,
       "Nothing to paste: Ctrl+C copies a started box\n"},
      {"fill without a box", false, Int3(0, 0, 0), 'f',
       "\"f\" fills the started box: start one with the space bar\n"},
      {"copy of a flat box", true, Int3(2, 0, 2), keyCopy, "Nothing copied: the box is flat\n"},
      {"fill of a flat box", true, Int3(2, 2, 0), 'f', "Nothing filled: the box is flat\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    editor().cursor = Int3(0, 0, 0);
    if (c.isBoxStarted)
      startBox(Int3(0, 0, 0), c.other);
    EXPECT_EQ(pressQuietly(c.key), c.line);
    EXPECT_FALSE(editor().isBoxStarted);
    EXPECT_FALSE(editor().clipboard.hasCopy());
    EXPECT_EQ(cellTypes(Int3(-1, -1, -1), Int3(3, 3, 3)), cells);
    EXPECT_EQ(editor().history.nbUndoSteps(), 0);
  }
}

// A copy kept across a change of the script or of the cube types pastes
// only what can still exist: a removed cube type, an object type beyond
// the script's count.
TEST_F(Editor3DCopyPasteTest, PasteLeavesOutTypesThatNoLongerExist) {
  build(Int3(0, 0, 0), Int3(1, 1, 1), 2);
  build(Int3(1, 0, 0), Int3(2, 1, 1), 0);
  world->indexedWorld.addObject(Float3(5.f, 5.f, 5.f), 1);
  world->indexedWorld.addObject(Float3(15.f, 5.f, 5.f), 0);
  startBox(Int3(0, 0, 0), Int3(2, 1, 1));
  pressQuietly(keyCopy);
  // The type-2 box deleted (by its centre), then the last type removed.
  ASSERT_TRUE(worldIndexator->deleteAt(Float3(5.f, 5.f, 5.f)));
  testing::internal::CaptureStdout();
  press('r', {keyF3});
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(world->indexedWorld.getNbCubeType(), 2);

  editor().cursor = Int3(10, 0, 0);
  EXPECT_EQ(pressQuietly(keyPaste, 1),
            "Pasted 1 boxes and 1 objects at (10, 0, 0) (2 of types that no longer exist left "
            "out)\n");
  EXPECT_EQ(cellTypes(Int3(10, 0, 0), Int3(12, 1, 1)), (std::vector<int>{emptyCell, 0}));
  auto objects = objectsIn(toWorld(Int3(10, 0, 0)), toWorld(Int3(12, 1, 1)));
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0].second, 0);
}

// Fill cases: boxes of type 0 and 1 (and empty cells) around the filled box
// [(0, 0, 0), (4, 3, 4)), made of type 2.
struct FillCase {
  const char *name;
  std::vector<std::pair<Int3, Int3>> boxes;
};

std::ostream &operator<<(std::ostream &out, const FillCase &c) {
  return out << c.name;
}

class Editor3DFillTest : public Editor3DCopyPasteTest,
                         public testing::WithParamInterface<FillCase> {};

TEST_P(Editor3DFillTest, EveryCubeInsideTakesTheCurrentTypeAndNothingElseChanges) {
  const Int3 low(0, 0, 0), high(4, 3, 4);
  const Int3 around(-3, -3, -3), aroundHigh(8, 7, 8);
  int type = 0;
  for (const auto &box : GetParam().boxes) {
    build(box.first, box.second, type);
    type = 1 - type;
  }
  std::vector<int> before = cellTypes(around, aroundHigh);
  std::vector<unsigned char> saved = readWholeFile("world.dat");
  editor().currentCubeType = 2;
  startBox(low, high);
  std::string line = pressQuietly('f');
  EXPECT_EQ(line.rfind("Filled ", 0), 0u) << line;
  EXPECT_FALSE(editor().isBoxStarted);

  std::vector<int> after = cellTypes(around, aroundHigh);
  ASSERT_EQ(after.size(), before.size());
  size_t i = 0;
  for (int x = around.x(); x < aroundHigh.x(); ++x)
    for (int y = around.y(); y < aroundHigh.y(); ++y)
      for (int z = around.z(); z < aroundHigh.z(); ++z, ++i) {
        bool isInside = low.x() <= x && x < high.x() && low.y() <= y && y < high.y() &&
                        low.z() <= z && z < high.z();
        int expected = isInside && before[i] != emptyCell ? 2 : before[i];
        ASSERT_EQ(after[i], expected) << "cell " << x << " " << y << " " << z;
      }
  // The pieces draw.
  drawFrame();
}

const FillCase fillCases[] = {
    {"BoxWhollyInside", {{Int3(1, 0, 1), Int3(3, 2, 3)}}},
    {"BoxAroundTheWholeFill", {{Int3(-2, -1, -2), Int3(6, 5, 6)}}},
    {"BoxAcrossOneCorner", {{Int3(2, 1, 2), Int3(7, 6, 7)}}},
    {"BoxThroughTheMiddle", {{Int3(-3, 1, 1), Int3(8, 2, 3)}}},
    {"SeveralBoxesAndEmptyCells",
     {{Int3(-1, 0, -1), Int3(2, 1, 5)}, {Int3(3, 0, 0), Int3(5, 4, 1)}, {Int3(1, 2, 1), Int3(2, 3, 2)}}},
    {"BoxesAcrossARegionBorder", {{Int3(-3, 0, -3), Int3(3, 1, 3)}, {Int3(1, 1, -2), Int3(2, 2, 6)}}},
};

INSTANTIATE_TEST_SUITE_P(Boxes, Editor3DFillTest, testing::ValuesIn(fillCases),
                         [](const testing::TestParamInfo<FillCase> &info) {
                           return std::string(info.param.name);
                         });

// A box wholly inside keeps its record (its shadows with it) and changes
// only its type; a box of the current type is left as it is.
TEST_F(Editor3DCopyPasteTest, FillKeepsWholeBoxesAndBoxesOfTheSameType) {
  build(Int3(0, 0, 0), Int3(2, 2, 2), 0);
  build(Int3(0, 2, 0), Int3(9, 3, 9), 1);
  testing::internal::CaptureStdout();
  press('h');
  testing::internal::GetCapturedStdout();
  const std::vector<CubeZone> &zones =
      worldIndexator->getRegion(worldIndexator->regionIndexOf(Float3(5.f, 5.f, 5.f)))->zones;
  ASSERT_EQ(zones.size(), 2u);
  const CubeZone whole = zones[0];
  editor().currentCubeType = 1;
  startBox(Int3(-1, -1, -1), Int3(3, 3, 3));
  EXPECT_EQ(pressQuietly('f'), "Filled 1 boxes with cube type 2\n");
  ASSERT_EQ(zones.size(), 2u);
  EXPECT_EQ(zones[0].cubeTypeIndex, 1);
  EXPECT_EQ(zones[0].center, whole.center);
  EXPECT_EQ(zones[0].size, whole.size);
  for (int face = 0; face < 6; ++face)
    EXPECT_EQ(zones[0].shadowTrianglesForEachFace[face].size(),
              whole.shadowTrianglesForEachFace[face].size());
}

}  // namespace
