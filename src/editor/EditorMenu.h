// One editor menu window: a title bar to drag it by, a close box in its
// top-right corner, rows of entries (some with a small icon after the text)
// and, for the help, a picture under the title bar. Window pixels, y down.
// Knows nothing of what its entries do (EditorMenuTree does).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "BasicVector.h"

class Font;
class Sprite;
struct MouseEvent;

class EditorMenu {
 public:
  // hitTest's results besides an entry index.
  static const int hitNothing = -1;
  static const int hitDragged = -2;
  static const int hitClose = -100;
  static const int titleHeight = 30;
  static const int entryHeight = 50;
  static const int closeBoxSize = 20;

  EditorMenu(const std::string &title, int x, int y);
  // Hands the icons and the picture back to the sprite manager.
  ~EditorMenu();
  EditorMenu(const EditorMenu &) = delete;
  EditorMenu &operator=(const EditorMenu &) = delete;

  void addEntry(const std::string &text);
  // The icon (a picture file) is fitted into 30 x 30 pixels.
  void addEntry(const std::string &text, const std::string &iconFileName);
  // The picture drawn under the title bar, at its own size.
  void setPicture(const std::string &fileName);

  // A mouse event: an entry index (a press on it), hitClose, hitDragged (the
  // menu followed the pointer) or hitNothing. Presses on the title bar start
  // a drag; releases end it and clear the selection. Edges hit nothing.
  int hitTest(const MouseEvent &event);
  // Recomputes the width from the texts, then draws the window.
  void draw(Font *font);
  // The larger of the title's width + 20 and the widest entry, plus 20.
  int measureWidth(Font *font) const;
  int height() const { return titleHeight + entryHeight * static_cast<int>(entries.size()); }

  int x, y;
  int width = 50;
  std::string title;
  std::vector<std::string> entries;
  int selected = -1;
  Int2 dragOffset;
  bool isDragged = false;
  Sprite *picture = nullptr;
  std::map<int, Sprite *> icons;
};
