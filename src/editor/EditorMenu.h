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
  // Texts shrink no further than this to fit a small window.
  static constexpr float minimumTextScale = 0.6f;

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
  // Recomputes the width from the texts, then draws the window, fitting it
  // into the window first if that was not done as it opened (see fitInto).
  void draw(Font *font);
  // The larger of the title's width + 20 and the widest entry, plus 20,
  // the texts measured at textScale.
  int measureWidth(Font *font) const;
  // Once, before the first draw: a menu that would reach past the window's
  // right edge draws its texts smaller, so that it ends at that edge (texts
  // no smaller than minimumTextScale; what is still too wide moves left); a
  // menu that would reach past the bottom edge moves up, as far as the
  // window's top. A menu that fits where it opened keeps its place and its
  // texts' size.
  void fitInto(Font *font, const Int2 &windowSize);
  int height() const { return titleHeight + entryHeight * static_cast<int>(entries.size()); }

  int x, y;
  int width = 50;
  std::string title;
  std::vector<std::string> entries;
  int selected = -1;
  // The texts' scale, 1 unless the menu had to shrink to fit the window.
  float textScale = 1.f;
  bool isFitted = false;
  Int2 dragOffset;
  bool isDragged = false;
  Sprite *picture = nullptr;
  std::map<int, Sprite *> icons;
};
