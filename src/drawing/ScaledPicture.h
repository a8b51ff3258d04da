// The 3D world drawn into the lower left part of the window, a fraction of
// its width and height, then stretched over the whole window: a software
// renderer shades fewer pixels for a softer picture. At a scale of 1 it does
// nothing at all, and the picture is the window's own.
#pragma once

#include "BasicVector.h"

class ScaledPicture {
 public:
  ScaledPicture() = default;
  // Frees the texture the picture is copied into.
  ~ScaledPicture();
  ScaledPicture(const ScaledPicture &) = delete;
  ScaledPicture &operator=(const ScaledPicture &) = delete;

  // Below a scale of 1, the viewport shrinks to the scaled part of the
  // window, where the 3D world is drawn next.
  void begin(const Int2 &window, float scale);
  // After the 3D world: its picture copied into a texture and drawn over the
  // whole window, linearly filtered, and the viewport the whole window again.
  // The GL state is as it was before, but for the depth buffer, which still
  // holds the depths of the scaled picture.
  void finish();

  // The part of the window the 3D world is drawn in: at least one pixel.
  static Int2 scaledSize(const Int2 &window, float scale);

 private:
  // The scaled picture into the texture (made or resized first).
  void copyIntoTexture();
  // The texture over the whole window: no depth, blending, fog or lighting.
  void drawStretched();

  bool isStarted = false;
  Int2 windowSize;
  Int2 pictureSize;
  unsigned int texture = 0;
  Int2 textureSize;
};
