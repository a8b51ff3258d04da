// The editor's drawing: the red cursor marker and the box being built in 3D,
// with the outline of the cursor's cell (seen through the ground) and the
// place of a paste; the status lines with the current cube type's six faces
// in 2D, each on a dark panel that keeps it readable over the region grid.
#include <GL/gl.h>

#include <string>

#include "CubeType.h"
#include "DeviceManager.h"
#include "Editor3D.h"
#include "EditorWireBoxes.h"
#include "FatalReport.h"
#include "Font.h"
#include "Image.h"
#include "IndexedWorld.h"
#include "Scene2D.h"
#include "Scene3D.h"
#include "Sprite.h"

namespace {

const Colour cursorCellColour = {255, 220, 40, 255};
const Colour pasteColour = {60, 220, 255, 255};
const Colour panelColour = {0, 0, 0, 150};
// Room around a text on its panel.
const int panelMargin = 3;

void drawPanel(const Int2 &a, const Int2 &b) {
  glColor4ub(panelColour.r, panelColour.g, panelColour.b, panelColour.a);
  scene2D->drawRect(a, b, Scene2D::filled);
  glEnable(GL_TEXTURE_2D);
}

// A text on its panel, and more text after it on the same panel. A world
// made without a font (build tools, tests) draws no text.
void printLine(Font *font, const Colour &colour, const std::string &text, int x, int y,
               const std::string &more = "") {
  if (font == NULL)
    return;
  int height = font->image->getHeight();
  int width = font->measureText(-1, (text + more).c_str(), 1.f);
  drawPanel(Int2(x - panelMargin, y - panelMargin), Int2(x + width + panelMargin, y + height));
  glColor4ub(colour.r, colour.g, colour.b, colour.a);
  Int2 pen = font->printText(Float2(1.f, 1.f), text.c_str(), x, y);
  if (!more.empty())
    font->printText(Float2(1.f, 1.f), more.c_str(), pen.x(), y);
}

}  // namespace

void Editor3D::draw3D() {
  drawCursorOutlines();
  EditorWireBoxes::drawCorners(cursor, isBoxStarted ? &boxStart : NULL, markerSize);
}

void Editor3D::drawCursorOutlines() const {
  EditorWireBoxes::drawOutline(cursor, cursor + Int3(1, 1, 1), cursorCellColour);
  if (clipboard.hasCopy())
    EditorWireBoxes::drawOutline(cursor, cursor + clipboard.size, pasteColour);
}

void Editor3D::draw2D(Font *font, int nbObjectTypes) {
  // The menus first; the colour is the caller's again at the end.
  Colour previous = deviceManager->getCurrentColour();
  menuTree.draw(font);
  if (dialog.isOpen())
    dialog.draw(font, textColor);
  else
    drawStatusLines(font, nbObjectTypes);
  glColor4ub(previous.r, previous.g, previous.b, previous.a);
}

void Editor3D::drawStatusLines(Font *font, int nbObjectTypes) {
  int windowHeight = scene2D->windowSize.height();
  // The script's name of the current object type follows its number.
  std::string name = objectTypeName && currentObjectType < nbObjectTypes
                         ? objectTypeName(currentObjectType)
                         : std::string();
  printLine(font, textColor,
            std::to_string(currentObjectType) + " / " + std::to_string(nbObjectTypes),
            10, windowHeight - 50, name.empty() ? "" : "  " + name);
  drawHistoryLine(font, windowHeight - 50);
  // At the top, right of the cube type counter: the bottom of the window
  // is where the help picture ends.
  drawCursorLine(font, 110);
  int nbTypes = indexedWorld->getNbCubeType();
  if (nbTypes < 1)
    return;
  ASSERT(currentCubeType >= 0 && currentCubeType < indexedWorld->getNbCubeType());
  for (int t = 0; t < nbTypes; ++t) {
    CubeType *type = indexedWorld->getCubeType(t);
    type->isUsed = true;
    type->isShownInEditor = false;
  }
  CubeType *current = indexedWorld->getCubeType(currentCubeType);
  if (!current->isTexturesLoaded())
    current->loadTextures();
  current->isShownInEditor = true;
  drawPanel(Int2(10 - panelMargin, 60 - panelMargin), Int2(35 + panelMargin, 385 + panelMargin));
  glColor4ub(255, 255, 255, 255);
  for (int face = 0; face < 6; ++face) {
    Sprite *sprite = current->textureFace[face];
    sprite->position = Int2(10, 60 + 60 * face);
    sprite->fitInto(Int2(25, 25));
    sprite->draw();
  }
  printLine(font, textColor, std::to_string(currentCubeType + 1) + " / " + std::to_string(nbTypes),
            10, 10);
}

void Editor3D::drawHistoryLine(Font *font, int belowY) {
  // Shown once something can be undone or redone, one line above belowY;
  // what is copied, one line above that.
  if (font == NULL)
    return;
  int lineHeight = font->image->getHeight() + 2 * panelMargin;
  int nbUndo = history.nbUndoSteps(), nbRedo = history.nbRedoSteps();
  if (nbUndo + nbRedo > 0) {
    belowY -= lineHeight;
    printLine(font, textColor,
              "Undo " + std::to_string(nbUndo) + " [Ctrl+Z]   Redo " + std::to_string(nbRedo) +
                  " [Ctrl+Y]",
              10, belowY);
  }
  if (clipboard.hasCopy()) {
    const Int3 &size = clipboard.size;
    printLine(font, textColor,
              "Copied " + std::to_string(size.x()) + " x " + std::to_string(size.y()) + " x " +
                  std::to_string(size.z()) + " [Ctrl+V pastes]",
              10, belowY - lineHeight);
  }
}

void Editor3D::drawCursorLine(Font *font, int x) {
  int n = regionCubes();
  Int3 region;
  for (unsigned a = 0; a < 3; ++a) {
    // The region holding the cell at the cursor (floor division).
    int c = cursor[a];
    region[a] = c >= 0 ? c / n : -((-c + n - 1) / n);
  }
  printLine(font, textColor, "Cursor " + cubeText(cursor) + "  region " + cubeText(region), x, 10);
}
