// The water's pictures ("water.png" for the surface, "water_sub.png" for the
// layers below it) and its drawing: the square and its layers in the 3D pass,
// the blue tint over the 2D scene while the camera is under the surface.
#pragma once

class Camera;
class Sprite;
class Water;

class WaterDrawing {
 public:
  // Loads both pictures.
  WaterDrawing();
  ~WaterDrawing();
  WaterDrawing(const WaterDrawing &) = delete;
  WaterDrawing &operator=(const WaterDrawing &) = delete;

  // The square where water.place put it, under the view matrix.
  void draw(const Water &water);
  // Tints the whole 2D scene while the surface is above the camera.
  void drawUnderwater(const Water &water, const Camera &camera);

  // The reference drawing: each piece of the square under its own matrix, as
  // before the pieces were batched (the flight benchmark and the picture
  // tests compare the two).
  static bool isDrawnPieceByPiece;

  Sprite *surfaceSprite;  // "water.png"
  Sprite *layerSprite;    // "water_sub.png"

 private:
  // The square at this height around the water's place, facing down or up.
  void drawSquare(const Water &water, float height, int texture, bool isFacingDown);
  // The same square's pieces as one batch of quads under the view matrix.
  void drawSquareBatched(const Water &water, float height, int texture, bool isFacingDown);
};
