// The menu window's hit test (strict comparisons: a press on an edge hits
// nothing), its drag by the title bar and its drawing: a half-transparent
// black window, one darker row per entry (the pressed one pushed 5 pixels to
// the right), the close box's cross, the texts, icons and picture.
#include "EditorMenu.h"

#include <GL/gl.h>

#include <algorithm>

#include "DeviceManager.h"
#include "Font.h"
#include "Scene2D.h"
#include "Sprite.h"
#include "SpriteManager.h"

EditorMenu::EditorMenu(const std::string &title, int x, int y)
    : x(x), y(y), title(title), dragOffset(0, 0) {}

EditorMenu::~EditorMenu() {
  for (auto &icon : icons)
    spriteManager->removeSprite(icon.second);
  icons.clear();
  if (picture != nullptr)
    spriteManager->removeSprite(picture);
  picture = nullptr;
}

void EditorMenu::addEntry(const std::string &text) {
  entries.push_back(text);
}

void EditorMenu::addEntry(const std::string &text, const std::string &iconFileName) {
  Sprite *icon = spriteManager->createSprite(iconFileName, 1);
  icon->fitInto(Int2(30, 30));
  icons[static_cast<int>(entries.size())] = icon;
  entries.push_back(text);
}

void EditorMenu::setPicture(const std::string &fileName) {
  if (picture != nullptr)
    spriteManager->removeSprite(picture);
  picture = spriteManager->createSprite(fileName, 1);
}

int EditorMenu::hitTest(const MouseEvent &event) {
  switch (event.state) {
    case mouseStateReleased:
      selected = -1;
      isDragged = false;
      return hitNothing;
    case mouseStateDragged:
      if (!isDragged)
        return hitNothing;
      x = event.x - dragOffset.x();
      y = event.y - dragOffset.y();
      return hitDragged;
    case mouseStatePressed:
      break;
    default:
      return hitNothing;
  }
  if (event.button != 0 && event.button != 2)
    return hitNothing;
  const bool isInsideX = x < event.x && event.x < x + width;
  if (isInsideX && y < event.y && event.y < y + titleHeight) {
    dragOffset = Int2(event.x - x, event.y - y);
    isDragged = true;
  }
  if (x + width - closeBoxSize < event.x && event.x < x + width && y < event.y &&
      event.y < y + closeBoxSize)
    return hitClose;
  if (isInsideX && y + titleHeight < event.y && event.y < y + height()) {
    selected = (event.y - y - titleHeight) / entryHeight;
    return selected;
  }
  return hitNothing;
}

int EditorMenu::measureWidth(Font *font) const {
  if (font == nullptr)
    return width;
  int widest = font->measureText(-1, title.c_str(), textScale) + 20;
  for (const std::string &entry : entries)
    widest = std::max(widest, font->measureText(-1, entry.c_str(), textScale));
  return widest + 20;
}

void EditorMenu::fitInto(Font *font, const Int2 &windowSize) {
  if (isFitted || font == nullptr)
    return;
  isFitted = true;
  textScale = 1.f;
  // The menu keeps its left edge where it can: the texts shrink so that it
  // ends at the window's right edge. Width = max(title + 20, widest entry)
  // + 20; each glyph's width is truncated at a smaller scale, which only
  // narrows the texts further.
  const int room = windowSize.x() - std::max(x, 0);
  if (measureWidth(font) > room) {
    int titleWidth = font->measureText(-1, title.c_str(), 1.f);
    int widestEntry = 0;
    for (const std::string &entry : entries)
      widestEntry = std::max(widestEntry, font->measureText(-1, entry.c_str(), 1.f));
    float byTitle = static_cast<float>(room - 40) / std::max(titleWidth, 1);
    float byEntry = static_cast<float>(room - 20) / std::max(widestEntry, 1);
    textScale = std::max(minimumTextScale, std::min({1.f, byTitle, byEntry}));
  }
  // Texts at their smallest still too wide: the menu moves left.
  width = measureWidth(font);
  x = std::max(0, std::min(x, windowSize.x() - width));
  y = std::max(0, std::min(y, windowSize.y() - height()));
}

void EditorMenu::draw(Font *font) {
  fitInto(font, scene2D->windowSize);
  width = measureWidth(font);
  const int nbEntries = static_cast<int>(entries.size());
  glColor4ub(0, 0, 0, 128);
  scene2D->drawRect(Int2(x, y), Int2(x + width, y + height()), Scene2D::filled);
  for (int i = 0; i < nbEntries; ++i) {
    int shift = i == selected ? 5 : 0;
    int top = y + titleHeight + entryHeight * i;
    scene2D->drawRect(Int2(x + 10 + shift, top), Int2(x + width - 10 + shift, top + 40),
                      Scene2D::filled);
  }
  glColor4ub(255, 255, 255, 255);
  glBegin(GL_LINES);
  glVertex2i(x + width - closeBoxSize, y);
  glVertex2i(x + width, y + closeBoxSize);
  glVertex2i(x + width, y);
  glVertex2i(x + width - closeBoxSize, y + closeBoxSize);
  glEnd();
  glEnable(GL_TEXTURE_2D);
  if (font != nullptr) {
    const Float2 scale(textScale, textScale);
    font->printText(scale, title.c_str(), x + 5, y + 5);
    for (int i = 0; i < nbEntries; ++i)
      font->printText(scale, entries[i].c_str(), x + 15, y + titleHeight + 5 + entryHeight * i);
  }
  for (auto &icon : icons) {
    int textWidth =
        font != nullptr ? font->measureText(-1, entries[icon.first].c_str(), textScale) : 0;
    icon.second->position =
        Int2(x + 15 + textWidth, y + titleHeight + 5 + entryHeight * icon.first);
    icon.second->draw();
  }
  if (picture != nullptr) {
    picture->position = Int2(x, y + height());
    picture->draw();
  }
}
