// The editor's menu tree: the "Menu" button in the window's top-right corner,
// the menus on screen, and every menu's title with its entries, each entry
// declared together with its action. The editor whose actions the entries
// run is handed in with each event; an action that opens or closes menus is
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

  // Menus are fitted into the window with this font as they open (none in
  // tests without a display: they keep where they opened).
  explicit EditorMenuTree(Font *font = nullptr) : font(font) {}
  // Releases the menus still open.
  ~EditorMenuTree();
  EditorMenuTree(const EditorMenuTree &) = delete;
  EditorMenuTree &operator=(const EditorMenuTree &) = delete;

  // A new root menu "Menu" at (100, 50), appended to the open menus.
  void openRootMenu(const Editor3D &editor);
  // A press in the top-right 100 x 30 pixels of the window.
  static bool isOnMenuButton(const MouseEvent &event);
  // Whether window pixel (x, y) lies on an open menu (title bar, entries or
  // picture).
  bool isOnOpenMenu(int x, int y) const;
  // Every mouse event in editor mode: the open menus, oldest first, until
  // one takes the event; an entry runs its action on editor.
  void handleMenus(Editor3D &editor, const MouseEvent &event, int nbObjectTypes);
  // The "Menu" button and every open menu, oldest first (newer on top).
  void draw(Font *font);
  // A new menu of this title with its entries, icons, picture and option
  // marks (" <= " after the entry of the option's current value). The
  // script object types' menu lists the first maxListedObjectTypes of the
  // nbObjectTypes types after its two steps, with their names.
  EditorMenu *createMenu(const Editor3D &editor, const std::string &title, int x, int y,
                         int nbObjectTypes = 0) const;
  static constexpr int maxListedObjectTypes = 8;

  // Menus on screen in opening order (the oldest gets the clicks first and
  // is drawn first); owned.
  std::vector<EditorMenu *> openMenus;

  // What an entry's action asks of the open menus.
  struct MenuChanges {
    bool isClosingActingMenu = false;
    std::vector<EditorMenu *> opened;
  };
  // What an entry's action is given.
  struct ActionContext {
    const EditorMenuTree &tree;
    Editor3D &editor;
    const EditorMenu &menu;
    int entry;
    int nbObjectTypes;
    MenuChanges &changes;
  };

 private:
  // Fits a menu into the window as it opens, so that where it stands does
  // not wait for its first drawing: a click that arrives before that frame
  // finds it where it is shown.
  void addOpenMenu(EditorMenu *menu);
  void runAction(Editor3D &editor, const EditorMenu &menu, int entry, int nbObjectTypes,
                 MenuChanges &changes) const;
  void closeMenu(EditorMenu *menu);

  Font *font;
};
