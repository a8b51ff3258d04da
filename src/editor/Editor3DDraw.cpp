// The editor's drawing: the red cursor marker and the box being built in 3D,
// and the status lines with the current cube type's six faces in 2D.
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

// A world made without a font (build tools, tests) draws no text.
void printLine(Font *font, const Colour &colour, const std::string &text, int x, int y) {
  if (font == NULL)
    return;
  glColor4ub(colour.r, colour.g, colour.b, colour.a);
  font->printText(Float2(1.f, 1.f), text.c_str(), x, y);
}

}  // namespace

void Editor3D::draw3D() {
  EditorWireBoxes::drawCorners(cursor, isBoxStarted ? &boxStart : NULL, markerSize);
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
  printLine(font, textColor,
            std::to_string(currentObjectType) + " / " + std::to_string(nbObjectTypes), 10,
            windowHeight - 50);
  drawHistoryLine(font, windowHeight - 50);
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
  // Shown once something can be undone or redone, one line above belowY.
  int nbUndo = history.nbUndoSteps(), nbRedo = history.nbRedoSteps();
  if (font == NULL || nbUndo + nbRedo == 0)
    return;
  printLine(
      font, textColor,
      "Undo " + std::to_string(nbUndo) + " [Ctrl+Z]   Redo " + std::to_string(nbRedo) + " [Ctrl+Y]",
      10, belowY - font->image->getHeight());
}
