// A real World in editor mode with the game's own font and help picture, and
// the input a person gives it: keys typed while others are held, and presses,
// drags and releases of the left button at window pixels.
#pragma once

#include <initializer_list>
#include <string>

#include "scene/WorldFixture.h"

class Editor3D;
class EditorMenu;

class EditorFixture : public WorldFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  Editor3D &editor();
  // A key typed while the held keys are down, as the game hands it on.
  void press(int key, std::initializer_list<int> held = {}, int nbObjectTypes = 0);
  void type(const std::string &text);
  // Mouse events as the game hands them to the editor in editor mode.
  void mousePress(int x, int y, int button = 0, int nbObjectTypes = 0);
  void mouseDrag(int x, int y);
  void mouseRelease(int x, int y);
  // A press and release 20 pixels into a menu's entry, halfway down it; the
  // menu is drawn first so that its width is the drawn one.
  void clickEntry(const EditorMenu &menu, int entry, int nbObjectTypes = 0);
  // The open menu with this title (the newest when several), or null.
  EditorMenu *findMenu(const std::string &title);
  // A cube type of the folder's pictures; returns its index.
  int addType(const std::string &name = "top.png");
  // Three cube types of the folder's pictures: the top one, the side one
  // and the top one again (two alike and one that differs).
  void addThreeTypes();
};
