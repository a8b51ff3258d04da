// The water: one square around the camera whose surface rises from -8 to -2
// and falls back every 4 seconds, optional layers below it, and the colour of
// the tint laid over the screen while the camera is under the surface. Its
// pictures and drawing are the drawing's (WaterDrawing).
#pragma once

#include <cstdint>

#include "BasicVector.h"

class Camera;

class Water {
 public:
  explicit Water(float tileSize);
  Water(const Water &) = delete;
  Water &operator=(const Water &) = delete;

  // Follows the camera on the x and z axes and sets the height from the clock.
  void update(const Camera &camera);
  // The square reaching from 2 x low to 2 x high around the camera, with a
  // whole number of tiles along an edge; then update.
  void place(float low, float high, const Camera &camera);
  // The surface is above the camera (the screen is tinted).
  bool isAbove(const Camera &camera) const;

  // Height of the surface at clock time timeMs (milliseconds).
  static float surfaceHeight(int32_t timeMs);
  // Where the square sits for a camera at x (or z): a multiple of nbRepeats.
  static float snap(float cameraCoordinate, float nbRepeats);

  float extent;
  float extentMin;
  float nbRepeats;
  float tileSize;
  unsigned char underwaterColor[4];
  Float3 waterPosition;
  bool drawLayers;
};
