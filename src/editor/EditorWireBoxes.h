// The editor's wire boxes in the 3D pass, shared by the editor and the
// in-game building: corner markers and the box between two corners, and the
// outline of a cell of the grid. Corners are cube coordinates (one cube is
// 10 world units). Each drawing leaves the engine's usual polygon state:
// textures on, back faces as lines, front faces filled, culling on.
#pragma once

#include "BasicVector.h"
#include "Colour.h"

class EditorWireBoxes {
 public:
  // A cube corner in world units.
  static Float3 toWorld(const Int3 &cube);
  // A wireframe box centred on a world position, in the current colour,
  // with the drawing state as it is.
  static void drawWireBox(const Float3 &center, const Float3 &size);
  // Red markers of markerSize world units at the moving corner and, when
  // given, at the anchor, with the wire box between the two.
  static void drawCorners(const Int3 &moving, const Int3 *anchor, float markerSize);
  // The edges of the box between two corners in a colour: drawn once
  // through whatever covers it, faint, then as the depth test lets it.
  static void drawOutline(const Int3 &cornerA, const Int3 &cornerB, const Colour &colour);

 private:
  static void beginLines();
  static void endLines();
};
