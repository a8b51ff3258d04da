// The world editor: a 3D cursor on the cube grid, boxes of cubes built
// between two corners, script objects, deletes, landscapes, shadows, save and
// load, its camera around the cursor, its status lines, its menu windows and
// the cube type dialog.
// Coordinates are cube coordinates: one cube is 10 world units.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "BasicVector.h"
#include "Colour.h"
#include "CubeClipboard.h"
#include "CubeTypeDialog.h"
#include "EditHistory.h"
#include "Editor3DWorldGeneration.h"
#include "EditorMenuTree.h"
#include "EditorOptions.h"
#include "RegionProgress.h"

class Font;
class IndexedWorld;
struct MouseEvent;

class Editor3D {
 public:
  Editor3D(Font *font, IndexedWorld *indexedWorld);
  Editor3D(const Editor3D &) = delete;
  Editor3D &operator=(const Editor3D &) = delete;

  // Places the camera in editor mode: orbit around the cursor, the view
  // settling on the quadrant chosen while the left button turned it.
  void placeCamera();
  // Cursor and box preview, in editor mode.
  void draw3D();
  // Status lines and face icons, in editor mode.
  void draw2D(Font *font, int nbObjectTypes);
  // A typed key in editor mode (8-bit).
  void onKey(char key, int nbObjectTypes);
  // A mouse event in editor mode: wheel distance, turning, the menu corner.
  void onMouse(const MouseEvent &event, int nbObjectTypes);

  // The cursor step of a key, after the quadrant of the editor's view (the
  // in-game building steps its corner the same way).
  Int3 moveVector(int key) const;
  // One box inside one region; the corners must differ on every axis.
  bool addBox(const Int3 &cornerA, const Int3 &cornerB, int cubeType);
  // A box of any size, split at region borders; stops at the first failure.
  bool addBoxAcrossRegions(const Int3 &cornerA, const Int3 &cornerB, int cubeType);

  // Region edge in cubes: the region size in world units over 10, truncated.
  static int regionCubes();
  // The cursor's world position.
  Float3 cursorWorldPosition() const;
  // Cube coordinates as the editor shows them: "(1, -2, 3)".
  static std::string cubeText(const Int3 &cube);

  // The actions shared by keys and menus, at the cursor. Deletes fit the
  // region table to what is left.
  void deleteUnderCursor();
  void deleteNearestToCursor();
  void clearCursorRegion();
  // Clears the nbRegions x nbRegions x nbRegions block of regions around the
  // cursor's region, which lies nbRegions / 2 regions from its low end.
  void clearRegionsAroundCursor(int nbRegions);
  void clearAllCubesAndObjects();
  // Landscapes of the current cube type under a top of the next one; nothing
  // while no cube type exists. False only when the height map is missing.
  void generateOneRegion(int hillside);
  bool generateFromHeightmap(int nbRegions);
  void computeShadows(bool isAllRegions);
  // "world.dat" loaded (only reported when missing); the first type current.
  void loadWorldFile();
  // One step up (+1) or down (-1) within the existing types.
  void stepCubeType(int delta);
  void stepObjectType(int delta, int nbObjectTypes);
  // Makes a script object type current when the script has it.
  void selectObjectType(int type, int nbObjectTypes);
  // The type before the last becomes current; then, when asked, the last
  // type is removed unless cubes of the world use it.
  void selectBeforeLastCubeType(bool isRemovingLast);

  // Ctrl+Z and Ctrl+Y: the last change to the world undone, the last undone
  // one done again, with a console line.
  void undo();
  void redo();

  // Ctrl+C: the cubes and objects inside the started box, clipped to it,
  // into the clipboard; the box ends without building.
  void copyStartedBox();
  // Ctrl+V: the copy with its lowest corner at the cursor, its boxes cut at
  // region borders (cube types and object types that no longer exist are
  // left out).
  void pasteAtCursor(int nbObjectTypes);
  // "f": every cube inside the started box becomes of the current cube
  // type (empty cells stay empty); the box ends.
  void fillStartedBox();
  // Middle click: the cube type of the face under the pointer becomes the
  // current one.
  void pickCubeType(int x, int y);
  // The cursor on top of the highest cube of its column (after a landscape
  // generation, which builds around it).
  void putCursorOnGround();

  // The options kept in the game folder ("editor_options.txt"): read once
  // at start; written in the frame after one of them changed.
  void loadOptions();
  void saveOptionsIfChanged();
  EditorOptions currentOptions() const;

  // Opens the cube type dialog for a new type or to change the current one
  // (only while it is closed; modify only when a type exists).
  void openDialog(bool isModify);
  // Makes a cube type current when it exists.
  void selectCubeType(int type);
  // "world.dat" written.
  void saveWorldFile();
  IndexedWorld &getIndexedWorld() const { return *indexedWorld; }

  // The cube type dialog, with its step and answers.
  CubeTypeDialog dialog;
  // The menus on screen, their titles, entries and actions.
  EditorMenuTree menuTree;
  // Cube coordinates of the cursor (a grid corner).
  Int3 cursor;
  // First corner of the box being built, once the space bar set it.
  Int3 boxStart;
  bool isBoxStarted = false;
  // Editor camera angles in degrees, and which of four 90-degree views it
  // uses (0 to 3), which steers the arrow keys.
  float viewPitch = 30.f;
  float viewYaw = 180.f;
  float viewRoll = 0.f;
  int viewQuadrant = 0;
  // Script object type placed by "x"; cube type of new boxes.
  int currentObjectType = 0;
  int currentCubeType = 0;
  // Distance of the editor camera from the cursor, 0 to 300.
  float orbitDistance = 30.f;
  // Edge length of the corner markers, world units.
  float markerSize = 2.5f;
  // Colour of the status text.
  Colour textColor;
  // Flat regions, hillsides and height-map terrain, with their options.
  Editor3DWorldGeneration worldGeneration;
  // The changes to the world that Ctrl+Z undoes and Ctrl+Y redoes.
  EditHistory history;
  // What Ctrl+C copied, for Ctrl+V.
  CubeClipboard clipboard;
  // The script's name of an object type ("" when it gives none); the
  // editor's owner supplies it. Without it the types show as numbers.
  std::function<std::string(int type)> objectTypeName;
  // Shows the progress of the long actions (generation from the height map,
  // shadows of every region), walking regions as the world's loading does;
  // the editor's owner supplies it.
  RegionProgressStart startProgress;

 private:
  // The keys that act on the world; false for the movement keys.
  bool onCommandKey(int key, int nbObjectTypes);
  void onSpace();
  void onGenerateKey();
  bool landscapeTypes(int &bodyType, int &topType) const;
  void moveCursor(int key);
  // Left clicks that do not drag put the cursor in front of the face under
  // the pointer; middle presses pick the cube type under it.
  void trackClick(const MouseEvent &event, bool isOnMenu);
  void pointAt(int x, int y);
  // The progress to tell during a long action (nothing without an owner's).
  RegionProgress longActionProgress() const;
  // The current object and cube types with the cube type's six faces.
  void drawStatusLines(Font *font, int nbObjectTypes);
  // How many steps can be undone and redone, over the object type line.
  void drawHistoryLine(Font *font, int belowY);
  // The cursor in cubes and its region, on the top line from x.
  void drawCursorLine(Font *font, int x);
  // The cell at the cursor, and the copy's place when something is copied.
  void drawCursorOutlines() const;
  // The ray through a window pixel and how far it may reach before the
  // water hides what lies beyond.
  void pointerRay(int x, int y, Float3 &origin, Float3 &direction, float &maxDistance) const;
  // Whether a zone fills the cube with lower corner cell.
  static bool isCellFilled(const Int3 &cell);
  // Ends the started box and gives its lowest and highest corners; false,
  // with the console line that fits, when no box is started or it is flat.
  bool endStartedBox(Int3 &low, Int3 &high, const std::string &noBoxLine,
                     const std::string &flatLine);

  Font *font;
  IndexedWorld *indexedWorld;
  // The left button's press: where, and whether it landed on a menu or
  // moved more than a click allows since.
  bool isClickPending = false;
  Int2 clickStart;
  // The options as last read or written.
  EditorOptions savedOptions;
};
