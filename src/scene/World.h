// The running world: owns the indexed world (regions, cube types, water), the
// drawing of its regions and water, the editor, the player and the skybox;
// updated once per frame by the game loop, drawn when the game script asks
// for the 3D world and its 2D overlay, and the collision answers of the
// player and the script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "Editor3D.h"
#include "InGameBuilding.h"
#include "IndexedWorld.h"
#include "Object3D.h"
#include "RegionDrawing.h"
#include "ScaledPicture.h"
#include "WaterDrawing.h"

class Font;
class Player;
class Skybox;
class SoundManager;
struct MouseEvent;
struct lua_State;

class World : public Object3D {
 public:
  // Loads "world.dat", shows "loading.png" once, then the player and skybox.
  World(Font *font, SoundManager *soundManager);
  ~World() override;

  // Is the point inside a solid cube of the region holding it.
  bool isCollidingPoint(const Float3 &point) override;
  // Only the end point is tested; a collision refuses the move (out = from).
  bool collideSegment(const Float3 &from, const Float3 &to, Float3 &out) override;
  // The cubes of the regions around the camera; the first hit wins.
  bool intersectSegment(const Float3 &from, const Float3 &to, Float3 &out) override;
  // Skybox, player, regions, editor items and water ("draw3DWorld").
  void draw() override;
  // The sky box around the camera; the player, lit.
  void drawSky();
  void drawPlayer();

  // Once per frame from the game loop, with the script's interpreter state.
  void update(lua_State *luaState);
  // Underwater tint and, in editor mode, the editor's overlay ("draw2DWorld").
  void draw2D(int nbObjectTypes);
  // Before draw: the editor's camera, or the orbit behind the player.
  void placeCamera();
  // The one door for keys: "a"/"A" toggles editor mode when no dialog is
  // open; then the editor, or the in-game building and the player.
  void onKey(char key, int nbObjectTypes);
  // The one door for the mouse: the editor and its menus in editor mode,
  // else the in-game building and the player.
  void onMouse(const MouseEvent &event, int nbObjectTypes);
  // The editor's cube type dialog is open: it takes Escape and "a".
  bool isEditorDialogOpen() const;
  // The in-game building a script drives, outside editor mode only: a
  // start, the state read once per validated box, and the box built by the
  // editor's box operation (split at region borders).
  void startBuild(const Float3 &position);
  bool manageBuild(Int3 &anchor, Int3 &moving);
  bool buildBox(const Int3 &cornerA, const Int3 &cornerB, int cubeType);
  void setReverseMouseY(bool isReverse);
  // Where the editor finds the script's names of the object types.
  void setObjectTypeName(const std::function<std::string(int type)> &name);

  // Vertex buffers of regions out of view kept for a return.
  static const size_t keptRegionBytes;

  // Creates the script object types (cotm) before the indexed world and
  // deletes them after it: they live as long as the regions holding their
  // records.
  struct ObjectTypesLifetime {
    ObjectTypesLifetime();
    ~ObjectTypesLifetime();
    ObjectTypesLifetime(const ObjectTypesLifetime &) = delete;
    ObjectTypesLifetime &operator=(const ObjectTypesLifetime &) = delete;
  };
  ObjectTypesLifetime objectTypesLifetime;
  bool isEditorMode;
  // Before the indexed world: the regions it keeps buffers for go first.
  RegionDrawing regionDrawing;
  IndexedWorld indexedWorld;
  // Its pictures load after the world file's, before the loading screen.
  WaterDrawing waterDrawing;
  // The 3D world at the render scale, stretched over the window.
  ScaledPicture scaledPicture;
  Editor3D editor;
  InGameBuilding building;
  Font *font;      // not owned
  Player *player;  // owned
  bool isHidden;
  // Draws since the last update: a script that draws the world again and
  // again within one frame has the renderer finish each picture first, so
  // that the work the renderer queues for pictures never shown (until the
  // frame's buffer swap) stays bounded.
  int nbDrawsSinceUpdate = 0;
  Skybox *skybox;  // owned
  // Off only in the flight benchmark, which measures what the sky costs.
  bool isSkyDrawn = true;
  unsigned char fogColor[4];
  float viewDistance;
};

// Draws the frame as it was drawn before the drawing was sped up (the sky
// first, everything else over it): the picture tests and the flight
// benchmark draw the same frames both ways and compare. Off in the game.
extern bool isReferenceDrawingUsed;
