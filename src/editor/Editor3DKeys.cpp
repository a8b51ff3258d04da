// The editor's keys: the cursor's moves, boxes, copy, paste and fill,
// objects, deletes, landscapes, shadows, save and load, the current cube and
// object types and the cube type dialog. Keys are 8-bit codes; letters are lower-cased from "A" to "Z"
// only. The actions the menus share are in Editor3DActions.cpp.

#include "Editor3D.h"

#include <cstdio>

#include "IndexedWorld.h"
#include "KeyboardManager.h"
#include "WorldIndexator.h"

namespace {

const int keyCodeF2 = 257;
const int keyCodeF3 = 258;
const int keyCodeDelete = 127;
// Ctrl+Z, Ctrl+Y, Ctrl+C and Ctrl+V as the keyboard types them.
const int keyCodeUndo = 26;
const int keyCodeRedo = 25;
const int keyCodeCopy = 3;
const int keyCodePaste = 22;

bool isDown(int code) {
  return keyboardManager->isKeyDown[code] != 0;
}

}  // namespace

void Editor3D::onKey(char key, int nbObjectTypes) {
  if (dialog.isOpen()) {
    // The cube type dialog takes every key while it is open.
    dialog.onKey(key, *indexedWorld, currentCubeType);
    return;
  }
  int code = static_cast<unsigned char>(key);
  if (code == keyCodeUndo) {
    undo();
    return;
  }
  if (code == keyCodeRedo) {
    redo();
    return;
  }
  if (code >= 'A' && code <= 'Z')
    code = code - 'A' + 'a';
  // Whatever the key changes in the world is one step of the history.
  history.begin();
  if (!onCommandKey(code, nbObjectTypes))
    moveCursor(code);
  history.end();
}

bool Editor3D::onCommandKey(int key, int nbObjectTypes) {
  bool isTypeKeyHeld = isDown('t') || isDown('T');
  switch (key) {
    case ' ':
      onSpace();
      return true;
    case keyCodeCopy:
      copyStartedBox();
      return true;
    case keyCodePaste:
      pasteAtCursor(nbObjectTypes);
      return true;
    case 'f':
      fillStartedBox();
      return true;
    case 'd':
      if (isDown(keyCodeF2))
        clearCursorRegion();
      else
        deleteNearestToCursor();
      return true;
    case keyCodeDelete:
      if (isDown(keyCodeF2))
        clearAllCubesAndObjects();
      else
        deleteUnderCursor();
      return true;
    case 'g':
      onGenerateKey();
      return true;
    case 'h':
      computeShadows(isDown(keyCodeF2));
      return true;
    case 'i':
      cursor = Int3(0, 0, 0);
      // Then handled as a movement key, which moves nothing.
      return false;
    case 'l':
      loadWorldFile();
      return true;
    case 'm':
    case 'q':
      if (!isDown(keyCodeF3))
        return false;
      openDialog(key == 'm');
      return true;
    case 'r':
      selectBeforeLastCubeType(isDown(keyCodeF3));
      return true;
    case 's':
      saveWorldFile();
      return true;
    case 'x':
      // Only types the script can run end up in the world file.
      if (currentObjectType >= 0 && currentObjectType < nbObjectTypes) {
        history.touchPoint(cursorWorldPosition());
        indexedWorld->addObject(cursorWorldPosition(), currentObjectType);
      } else {
        printf("No script object type %d to place\n", currentObjectType);
        fflush(stdout);
      }
      return true;
    case keyCodePageUp:
    case keyCodePageDown:
      if (isTypeKeyHeld) {
        stepObjectType(key == keyCodePageUp ? 1 : -1, nbObjectTypes);
        return true;
      }
      if (isDown(keyCodeF3)) {
        stepCubeType(key == keyCodePageUp ? 1 : -1);
        return true;
      }
      return false;
    default:
      return false;
  }
}

void Editor3D::onSpace() {
  if (indexedWorld->getNbCubeType() < 1)
    return;
  if (!isBoxStarted) {
    boxStart = cursor;
    isBoxStarted = true;
    return;
  }
  if (cursor.x() != boxStart.x() && cursor.y() != boxStart.y() && cursor.z() != boxStart.z())
    addBoxAcrossRegions(cursor, boxStart, currentCubeType);
  isBoxStarted = false;
}

void Editor3D::onGenerateKey() {
  if (isDown(keyCodeF2)) {
    generateFromHeightmap(8);
    return;
  }
  int hillside = 0;
  for (int digit = 1; digit <= 4 && hillside == 0; ++digit)
    if (isDown('0' + digit))
      hillside = digit;
  generateOneRegion(hillside);
}

void Editor3D::moveCursor(int key) {
  Int3 step = moveVector(key);
  if (isDown(keyCodeF2)) {
    step = step * regionCubes();
    // Half a region: each component halved, truncated toward zero.
    step = Int3(step.x() / 2, step.y() / 2, step.z() / 2);
  }
  cursor = cursor + step;
}
