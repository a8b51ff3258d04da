// The in-game cube creation that a script starts outside editor mode ("b" in
// the default game): a corner fixed where the creation started and a corner
// that the movement keys move, until the space bar validates the box; the
// script then reads both corners and builds. Mouse motion turns the camera
// meanwhile, and the player stands still. Corners are cube coordinates (one
// cube is 10 world units).
#pragma once

#include "BasicVector.h"

struct MouseEvent;

class InGameBuilding {
 public:
  // Starts a creation at a world position (ignored while one is under way).
  void startBuild(const Float3 &position);
  // True once per validated creation (which then ends); the two corners.
  bool manageBuild(Int3 &anchor, Int3 &moving);
  // A typed key in game mode; true when the creation took it: step (the
  // cursor step of that key in the editor's view) moves the moving corner,
  // the space bar validates.
  bool onBuildKey(char key, const Int3 &step);
  // A mouse event in game mode; motion turns the camera while building.
  bool onBuildMouse(const MouseEvent &event);
  // The red markers at both corners and the box between them, while building.
  void drawBuild() const;
  // A creation is under way (the player then stands still).
  bool isBuilding() const { return isBuildingCubes; }

  // The corner the keys move, the corner where the creation started, and
  // whether the space bar ended it.
  Int3 buildMoving{0, 0, 0};
  Int3 buildAnchor{0, 0, 0};
  bool isBuildValidated = false;
  // Edge length of the corner markers, world units.
  float markerSize = 2.5f;

 private:
  bool isBuildingCubes = false;
};
