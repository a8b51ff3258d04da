// The cube type dialog in a real editor: the ten steps key by key, the new
// type it adds and makes current, Escape, the names it refuses with their
// console lines, modify mode (left unchanged on a bad name), the keys that
// must not leave the dialog, and the questions drawn at their places.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <string>
#include <vector>

#include "CubeType.h"
#include "CubeTypeDialog.h"
#include "DeviceManager.h"
#include "Editor3D.h"
#include "FatalReportCatcher.h"
#include "editor/EditorFixture.h"
#include "Game.h"
#include "IndexedWorld.h"
#include "Scene2D.h"
#include "World.h"
#include "world/WorldTestFolder.h"

namespace {

const int keyF3 = 258;
const int keyEnter = 13;
const int keyEscape = 27;
const int keyBackspace = 8;

class CubeTypeDialogTest : public EditorFixture {
 protected:
  // Types a name over what the field holds (it keeps the previous name).
  void enterName(const std::string &name) {
    for (int i = 0; i < 40; ++i)
      press(keyBackspace);
    type(name);
    press(keyEnter);
  }
  // The whole dialog for a new type; returns the console output.
  std::string runNewTypeDialog(const std::vector<std::string> &names, const std::string &answers) {
    testing::internal::CaptureStdout();
    press('q', {keyF3});
    for (const std::string &name : names)
      enterName(name);
    type(answers);
    return testing::internal::GetCapturedStdout();
  }
  int nbTypes() { return world->indexedWorld.getNbCubeType(); }
};

// Each key in turn and the step it leaves the dialog at; keys that are not
// answers are ignored (the options take "Y" and "N" too, the collision flag
// only "y" and "n"), and the field keeps its text from one name to the next.
TEST_F(CubeTypeDialogTest, TenStepsKeyByKey) {
  addType();
  const struct {
    int key;
    std::initializer_list<int> held;
    int step;
    const char *field;
  } steps[] = {
      {'q', {}, 0, ""},       // "q" alone is a movement key
      {'q', {keyF3}, 1, ""},  // opens, field empty
      {'t', {}, 1, "t"},
      {'o', {}, 1, "to"},
      {'p', {}, 1, "top"},
      {'.', {}, 1, "top."},
      {'p', {}, 1, "top.p"},
      {'n', {}, 1, "top.pn"},  // "n" is text in the name steps
      {'g', {}, 1, "top.png"},
      {keyEnter, {}, 2, "top.png"},  // the field keeps the name
      {keyEnter, {}, 3, "top.png"},
      {keyBackspace, {}, 3, "top.pn"},
      {'g', {}, 3, "top.png"},
      {keyEnter, {}, 4, "top.png"},
      {keyEnter, {}, 5, "top.png"},
      {keyEnter, {}, 6, "top.png"},
      {keyEnter, {}, 7, "top.png"},
      {'x', {}, 7, "top.png"},  // only "y" or "n" answers
      {'Y', {}, 8, "top.png"},  // upper case counts
      {'n', {}, 9, "top.png"},
      {'y', {}, 10, "top.png"},
      {'Y', {}, 10, "top.png"},  // the collision flag takes "y" or "n" as typed
      {'N', {}, 10, "top.png"},
      {'x', {}, 10, "top.png"},
      {keyEnter, {}, 10, "top.png"},
      {'y', {}, 0, "top.png"},  // the type is made
  };
  testing::internal::CaptureStdout();
  for (const auto &s : steps) {
    press(s.key, s.held);
    SCOPED_TRACE(testing::Message() << "key " << s.key);
    EXPECT_EQ(editor().dialog.dialogStep, s.step);
    EXPECT_EQ(editor().dialog.textField.text, s.field);
  }
  std::string output = testing::internal::GetCapturedStdout();
  EXPECT_NE(output.find("Add cube type with top.png, etc. and collidable = 1\n"), std::string::npos)
      << output;
  ASSERT_EQ(nbTypes(), 2);
  EXPECT_EQ(editor().currentCubeType, 1);
  CubeType *type = world->indexedWorld.getCubeType(1);
  for (int face = 0; face < 6; ++face)
    EXPECT_EQ(type->textureNames[face], "top.png");
  EXPECT_TRUE(type->stretchTexture);
  EXPECT_FALSE(type->divideTextureCoordinates);
  EXPECT_TRUE(type->randomTextureCoordinates);
  EXPECT_TRUE(type->collidable);
}

TEST_F(CubeTypeDialogTest, SixNamesInFaceOrderAndTheAnswers) {
  std::string output = runNewTypeDialog(
      {"top.png", "side.png", "top.png", "side.png", "side.png", "top.png"}, "nynn");
  ASSERT_EQ(nbTypes(), 1) << output;
  CubeType *type = world->indexedWorld.getCubeType(0);
  const char *expected[6] = {"top.png", "side.png", "top.png", "side.png", "side.png", "top.png"};
  for (int face = 0; face < 6; ++face)
    EXPECT_EQ(type->textureNames[face], expected[face]);
  EXPECT_FALSE(type->stretchTexture);
  EXPECT_TRUE(type->divideTextureCoordinates);
  EXPECT_FALSE(type->randomTextureCoordinates);
  EXPECT_FALSE(type->collidable);
  EXPECT_EQ(editor().currentCubeType, 0);
  EXPECT_NE(output.find("Add cube type with top.png, etc. and collidable = 0\n"),
            std::string::npos);
}

// Escape leaves nothing made; the next dialog opens at the first name with an
// empty field, while the answers given before stay.
TEST_F(CubeTypeDialogTest, EscapeClosesAndTheNextDialogStartsWithAnEmptyField) {
  press('q', {keyF3});
  enterName("top.png");
  for (int i = 0; i < 5; ++i)
    press(keyEnter);
  press('y');
  ASSERT_EQ(editor().dialog.dialogStep, 8);
  press(keyEscape);
  EXPECT_EQ(editor().dialog.dialogStep, 0);
  EXPECT_EQ(nbTypes(), 0);
  press('q', {keyF3});
  EXPECT_EQ(editor().dialog.dialogStep, 1);
  EXPECT_EQ(editor().dialog.textField.text, "");
  EXPECT_EQ(editor().dialog.textField.cursorPos, 0);
  EXPECT_EQ(editor().dialog.dialogTextures[5], "top.png");
  EXPECT_TRUE(editor().dialog.dialogOptions[0]);
}

// While the dialog is open "a" is text and Escape belongs to it: neither
// editor mode nor the main menu changes.
TEST_F(CubeTypeDialogTest, DialogKeepsTheKeysThatLeaveTheEditor) {
  press('q', {keyF3});
  press('a');
  EXPECT_TRUE(world->isEditorMode);
  EXPECT_EQ(editor().dialog.textField.text, "a");
  bool isRunning = true, isMainMenuShown = false, isOptionsMenuShown = false;
  EXPECT_TRUE(handleMenuKey(keyEscape, true, isRunning, isMainMenuShown, isOptionsMenuShown));
  EXPECT_FALSE(isMainMenuShown);
  // Without the dialog the same Escape opens the main menu.
  handleMenuKey(keyEscape, false, isRunning, isMainMenuShown, isOptionsMenuShown);
  EXPECT_TRUE(isMainMenuShown);
}

TEST_F(CubeTypeDialogTest, OpensOnlyWhenClosedAndModifyNeedsAType) {
  press('m', {keyF3});
  EXPECT_EQ(editor().dialog.dialogStep, 0);
  press('q', {keyF3});
  EXPECT_EQ(editor().dialog.dialogStep, 1);
  EXPECT_FALSE(editor().dialog.isDialogModify);
  EXPECT_FALSE(editor().dialog.open(true, nbTypes()));
  press(keyEscape);
  addType();
  press('m', {keyF3});
  EXPECT_EQ(editor().dialog.dialogStep, 1);
  EXPECT_TRUE(editor().dialog.isDialogModify);
}

// Names that are not plain picture files of both texture folders: the
// console says which, nothing is added and the dialog closes.
TEST_F(CubeTypeDialogTest, RefusedNamesAreReportedAndAddNothing) {
  writeTestPng("cube_textures/plain_only.png", 10, 200, 10, 255);
  writeTestPng("cube_textures/picture.bmp", 10, 200, 10, 255);
  const struct {
    const char *name;
    const char *line;
  } cases[] = {
      {"missing.png", "missing file : missing.png"},
      {"plain_only.png", "missing file : cube_shadowed_textures/plain_only.png"},
      {"../cube_textures/top.png", "refused file name : ../cube_textures/top.png"},
      {"..top.png", "refused file name : ..top.png"},
      {"cube_textures/top.png", "refused file name : cube_textures/top.png"},
      {"sub\\top.png", "refused file name : sub\\top.png"},
      {"c:top.png", "refused file name : c:top.png"},
      {"picture.bmp", "refused file name : picture.bmp"},
      {"top", "refused file name : top"},
      {"", "refused file name : "},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::string output =
        runNewTypeDialog({"top.png", "side.png", c.name, "top.png", "top.png", "top.png"}, "yyyy");
    EXPECT_NE(
        output.find(std::string("Could not create new cube aggregate type, ") + c.line + "\n"),
        std::string::npos)
        << output;
    EXPECT_EQ(output.find("Add cube type"), std::string::npos);
    EXPECT_EQ(nbTypes(), 0);
    EXPECT_EQ(editor().dialog.dialogStep, 0);
  }
}

TEST_F(CubeTypeDialogTest, NameChecksAsATable) {
  const struct {
    const char *name;
    bool isAccepted;
  } cases[] = {
      {"grass.png", true}, {"GRASS.PNG", true},      {"a.jpg", true},    {"a.JPEG", true},
      {"a.TgA", true},     {"a.Png", false},         {".png", false},    {"a.gif", false},
      {"a/b.png", false},  {"a\\b.png", false},      {"d:b.png", false}, {"a..b.png", false},
      {"", false},         {"with space.png", true},
  };
  for (const auto &c : cases)
    EXPECT_EQ(CubeTypeDialog::isTextureNameAccepted(c.name), c.isAccepted) << c.name;
}

// Modify changes the current type in place; a bad name leaves it as it was.
TEST_F(CubeTypeDialogTest, ModifyChangesTheCurrentTypeOrNothing) {
  addType("top.png");
  addType("top.png");
  editor().currentCubeType = 0;
  testing::internal::CaptureStdout();
  press('m', {keyF3});
  for (int i = 0; i < 6; ++i)
    enterName(i == 4 ? "nothere.png" : "side.png");
  type("yyyy");
  std::string output = testing::internal::GetCapturedStdout();
  EXPECT_NE(output.find("Could not modify cube aggregate type, missing file : nothere.png\n"),
            std::string::npos)
      << output;
  CubeType *changed = world->indexedWorld.getCubeType(0);
  EXPECT_EQ(changed->textureNames[0], "top.png");
  EXPECT_FALSE(changed->stretchTexture);

  testing::internal::CaptureStdout();
  press('m', {keyF3});
  for (int i = 0; i < 6; ++i)
    enterName("side.png");
  type("yyny");
  output = testing::internal::GetCapturedStdout();
  EXPECT_EQ(nbTypes(), 2);
  EXPECT_EQ(editor().currentCubeType, 0);
  for (int face = 0; face < 6; ++face)
    EXPECT_EQ(changed->textureNames[face], "side.png");
  EXPECT_TRUE(changed->stretchTexture);
  EXPECT_TRUE(changed->divideTextureCoordinates);
  EXPECT_FALSE(changed->randomTextureCoordinates);
  EXPECT_TRUE(changed->collidable);
  EXPECT_EQ(world->indexedWorld.getCubeType(1)->textureNames[0], "top.png");
}

// A step outside 1 to 10 cannot happen: keys and drawing end in the report.
TEST_F(CubeTypeDialogTest, ImpossibleStepsEndInTheFatalReport) {
  FatalReportCatcher catcher;
  for (int step : {11, -1}) {
    editor().dialog.dialogStep = step;
    std::string report = catcher.reportOf(
        [this] { editor().dialog.onKey('y', world->indexedWorld, editor().currentCubeType); });
    EXPECT_NE(report.find("false"), std::string::npos) << report;
    report = catcher.reportOf([this] { editor().dialog.draw(font, editor().textColor); });
    EXPECT_NE(report.find("false"), std::string::npos) << report;
  }
  editor().dialog.dialogStep = 0;
}

// Counts bright pixels in a band of window rows (from the top) and columns.
int brightPixels(int top, int bottom, int left, int right) {
  int windowHeight = scene2D->windowSize.height();
  int w = right - left, h = bottom - top;
  std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
  glFinish();
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(left, windowHeight - bottom, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  int count = 0;
  for (size_t p = 0; p < rgba.size(); p += 4)
    if (rgba[p] > 200 && rgba[p + 1] > 200 && rgba[p + 2] > 200)
      ++count;
  return count;
}

// At step 8: seven answered lines from y = h, the eighth question below them,
// the prompt 30 pixels above the bottom, and no status line.
TEST_F(CubeTypeDialogTest, QuestionsAreDrawnOneLineEachAndThePromptAtTheBottom) {
  addType();
  press('q', {keyF3});
  enterName("top.png");
  for (int i = 0; i < 5; ++i)
    press(keyEnter);
  press('y');
  ASSERT_EQ(editor().dialog.dialogStep, 8);
  drawFrame();
  keepScreenshot("cube_type_dialog");
  // The 2D pass alone on black, so that only the texts are bright.
  deviceManager->clearScreen(colourBlack);
  scene2D->applyProjection();
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  world->draw2D(0);
  const int h = 16;  // the game font's picture height
  const int windowHeight = scene2D->windowSize.height();
  EXPECT_EQ(brightPixels(0, h, 0, 400), 0);
  for (int line = 1; line <= 8; ++line)
    EXPECT_GT(brightPixels(line * h, (line + 1) * h, 10, 400), 20) << "line " << line;
  EXPECT_EQ(brightPixels(9 * h, 20 * h, 0, 400), 0);
  EXPECT_GT(brightPixels(windowHeight - 30, windowHeight - 30 + h, 10, 400), 20);
  // The status line "0 / 0" at 50 pixels above the bottom is not drawn.
  EXPECT_EQ(brightPixels(windowHeight - 50, windowHeight - 50 + h, 0, 60), 0);
}

}  // namespace
