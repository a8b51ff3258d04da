/*
 * Builds a real World in editor mode for the editor tests and feeds it keys and mouse events as
 * the game would. SetUp copies the menu picture into a local "menus" folder, loads the game font
 * quietly and presses 'a' to enter editor mode; TearDown releases every key and deletes the world
 * before the font. Keys held for a press are marked down in keyboardManager only around that one
 * onKey call.
 */
#include "editor/EditorFixture.h"

#include <sys/stat.h>

#include "DeviceManager.h"
#include "Editor3D.h"
#include "EditorMenu.h"
#include "Font.h"
#include "IndexedWorld.h"
#include "KeyboardManager.h"
#include "World.h"
#include "world/WorldTestFolder.h"

void EditorFixture::SetUp() {
  mkdir("menus", 0755);
  // The menu picture is read from a path under "menus/", so a copy is placed in the working
  // folder.
  writeWholeFile("menus/editor_box.png", readWholeFile(GAME_DATA_DIR "/menus/editor_box.png"));
  testing::internal::CaptureStdout();
  font = new Font(GAME_DATA_DIR "/default_font.png");
  testing::internal::GetCapturedStdout();
  createWorld();
  // The 'a' key switches the world into editor mode; the assert stops the test if it did not.
  world->onKey('a', 0);
  ASSERT_TRUE(world->isEditorMode);
}

void EditorFixture::TearDown() {
  // Releases every key so that no held key carries over to the next test.
  for (int code = 0; code < nbKeyCodes; ++code)
    keyboardManager->isKeyDown[code] = 0;
  deleteWorld();
  delete font;
  font = nullptr;
}

Editor3D &EditorFixture::editor() {
  return world->editor;
}

void EditorFixture::press(int key, std::initializer_list<int> held, int nbObjectTypes) {
  for (int h : held)
    keyboardManager->isKeyDown[h] = 1;
  // Only the low byte of the key is passed on, as a char.
  world->onKey(static_cast<char>(key & 0xFF), nbObjectTypes);
  for (int h : held)
    keyboardManager->isKeyDown[h] = 0;
}

void EditorFixture::type(const std::string &text) {
  for (char c : text)
    press(static_cast<unsigned char>(c));
}

void EditorFixture::mousePress(int x, int y, int button, int nbObjectTypes) {
  world->onMouse(MouseEvent{x, y, button, mouseStatePressed}, nbObjectTypes);
}

void EditorFixture::mouseDrag(int x, int y) {
  world->onMouse(MouseEvent{x, y, -1, mouseStateDragged}, 0);
}

void EditorFixture::mouseRelease(int x, int y) {
  world->onMouse(MouseEvent{x, y, 0, mouseStateReleased}, 0);
}

void EditorFixture::clickEntry(const EditorMenu &menu, int entry, int nbObjectTypes) {
  drawFrame();
  // Near the left end: a newer menu opened at (100, 50) lies partly under
  // an older one, which takes the presses where they overlap.
  int x = menu.x + 20;
  // Aims at the middle of the entry's row, counted down from below the title bar.
  int y = menu.y + EditorMenu::titleHeight + EditorMenu::entryHeight * entry +
          EditorMenu::entryHeight / 2;
  mousePress(x, y, 0, nbObjectTypes);
  mouseRelease(x, y);
}

EditorMenu *EditorFixture::findMenu(const std::string &title) {
  EditorMenu *found = nullptr;
  for (EditorMenu *menu : editor().menuTree.openMenus)
    if (menu->title == title)
      found = menu;
  return found;
}

int EditorFixture::addType(const std::string &name) {
  const std::string names[6] = {name, name, name, name, name, name};
  // The loading messages of the new type are captured and discarded.
  testing::internal::CaptureStdout();
  int index = world->indexedWorld.addCubeType(names, false, false, false, true);
  testing::internal::GetCapturedStdout();
  return index;
}

void EditorFixture::addThreeTypes() {
  for (const char *name : {"top.png", "side.png", "top.png"})
    addType(name);
}
