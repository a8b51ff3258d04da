// The editor's menu tree: the "Menu" button in the window's top-right corner,
// every menu's title and entries, and what a press on an entry does. Acts on
// the editor's openMenus list; an action that opens or closes menus is
// recorded and applied after the walk over the open menus.
#pragma once

#include <string>
#include <vector>

class Editor3D;
class EditorMenu;
class Font;
struct MouseEvent;

class EditorMenuTree {
 public:
  static const int buttonWidth = 100;
  static const int buttonHeight = 30;

  explicit EditorMenuTree(Editor3D *editor);

  // A new root menu "Menu" at (100, 50), appended to the open menus.
  void openRootMenu();
  // A press in the top-right 100 x 30 pixels of the window.
  static bool isOnMenuButton(const MouseEvent &event);
  // Every mouse event in editor mode: the open menus, oldest first, until
  // one takes the event.
  void handleMenus(const MouseEvent &event, int nbObjectTypes);
  // The "Menu" button and every open menu, oldest first (newer on top).
  void draw(Font *font);
  // A new menu of this title with its entries, icons, picture and option
  // marks (" <= " after the entry of the option's current value).
  EditorMenu *createMenu(const std::string &title, int x, int y) const;

 private:
  // What an entry's action asks of the open menus.
  struct MenuChanges {
    bool isClosingActingMenu = false;
    std::vector<EditorMenu *> opened;
  };
  void runAction(const EditorMenu &menu, int entry, int nbObjectTypes, MenuChanges &changes);
  void runCubeTypeAction(const EditorMenu &menu, int entry, MenuChanges &changes);
  void runLandscapeAction(const EditorMenu &menu, int entry, MenuChanges &changes);
  void runDeleteAction(int entry);
  void closeMenu(EditorMenu *menu);

  Editor3D *editor;
};
