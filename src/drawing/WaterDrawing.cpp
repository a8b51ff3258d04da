// The water square in pieces (one batch, or each under its own matrix as the
// reference drawing), its layers, and the underwater tint.
#include "WaterDrawing.h"

#include <GL/glew.h>

#include "Camera.h"
#include "Colour.h"
#include "DeviceManager.h"
#include "Image.h"
#include "Scene2D.h"
#include "Scene3D.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "Water.h"

namespace {

const float layerDepths[4] = {-40.f, -30.f, -20.f, -10.f};

int textureOf(const Sprite *sprite) {
  return static_cast<int>(sprite->images[0]->getTexture());
}

// The square is drawn as n x n equal pieces, each a whole number of texture
// repeats, so the picture is the same as one quad's. One quad reaching far
// behind the camera gets the fog of its distant corners everywhere (the fog
// distance is taken at the corners), which turned the water near the camera
// white.
int piecesPerSide(float nbRepeats) {
  if (!(nbRepeats >= 1.f) || nbRepeats > 1e6f)
    return 1;
  int repeats = static_cast<int>(nbRepeats);
  for (int n = 32; n > 1; --n)
    if (repeats % n == 0)
      return n;
  return 1;
}

}  // namespace

bool WaterDrawing::isDrawnPieceByPiece = false;

WaterDrawing::WaterDrawing()
    : surfaceSprite(spriteManager->createSprite("water.png", 1)),
      layerSprite(spriteManager->createSprite("water_sub.png", 1)) {}

WaterDrawing::~WaterDrawing() {
  spriteManager->removeSprite(surfaceSprite);
  spriteManager->removeSprite(layerSprite);
}

void WaterDrawing::drawSquare(const Water &water, float height, int texture, bool isFacingDown) {
  if (!isDrawnPieceByPiece) {
    drawSquareBatched(water, height, texture, isFacingDown);
    return;
  }
  const int n = piecesPerSide(water.nbRepeats);
  const float piece = water.extent / static_cast<float>(n);
  const Float2 repeat(water.nbRepeats / static_cast<float>(n),
                      water.nbRepeats / static_cast<float>(n));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      glLoadMatrixf(scene3D->viewMatrix);
      glTranslatef(
          water.waterPosition.x() - water.extent * 0.5f + (static_cast<float>(i) + 0.5f) * piece,
          height,
          water.waterPosition.z() - water.extent * 0.5f + (static_cast<float>(j) + 0.5f) * piece);
      scene3D->drawFlatQuad(Float2(piece, piece), texture, repeat, isFacingDown);
    }
}

// One glBegin for all n x n pieces: a matrix change between pieces made the
// renderer flush and validate its state once per piece, up to 2048 times a
// frame. Each piece keeps its own corners (its centre +/- half a piece, in
// the order drawFlatQuad gives them) and texture coordinates.
void WaterDrawing::drawSquareBatched(const Water &water, float height, int texture,
                                     bool isFacingDown) {
  const int n = piecesPerSide(water.nbRepeats);
  const float piece = water.extent / static_cast<float>(n);
  const float r = water.nbRepeats / static_cast<float>(n);
  const float half = piece * 0.5f;
  glLoadMatrixf(scene3D->viewMatrix);
  if (texture != -1)
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
  glBegin(GL_QUADS);
  glNormal3f(0.f, isFacingDown ? -1.f : 1.f, 0.f);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const float cx =
          water.waterPosition.x() - water.extent * 0.5f + (static_cast<float>(i) + 0.5f) * piece;
      const float cz =
          water.waterPosition.z() - water.extent * 0.5f + (static_cast<float>(j) + 0.5f) * piece;
      if (isFacingDown) {
        glTexCoord2f(r, r);
        glVertex3f(cx - half, height, cz - half);
        glTexCoord2f(0.f, r);
        glVertex3f(cx + half, height, cz - half);
        glTexCoord2f(0.f, 0.f);
        glVertex3f(cx + half, height, cz + half);
        glTexCoord2f(r, 0.f);
        glVertex3f(cx - half, height, cz + half);
      } else {
        glTexCoord2f(r, r);
        glVertex3f(cx - half, height, cz - half);
        glTexCoord2f(r, 0.f);
        glVertex3f(cx - half, height, cz + half);
        glTexCoord2f(0.f, 0.f);
        glVertex3f(cx + half, height, cz + half);
        glTexCoord2f(0.f, r);
        glVertex3f(cx + half, height, cz - half);
      }
    }
  glEnd();
}

void WaterDrawing::draw(const Water &water) {
  glPushMatrix();
  if (water.drawLayers) {
    for (float depth : layerDepths) {
      drawSquare(water, water.waterPosition.y() + depth, textureOf(layerSprite), true);
      drawSquare(water, water.waterPosition.y() + depth, textureOf(layerSprite), false);
    }
  }
  glEnable(GL_TEXTURE_2D);
  glPolygonMode(GL_BACK, GL_LINE);
  glPolygonMode(GL_FRONT, GL_FILL);
  glEnable(GL_CULL_FACE);
  drawSquare(water, water.waterPosition.y(), textureOf(surfaceSprite), true);
  drawSquare(water, water.waterPosition.y(), textureOf(surfaceSprite), false);
  glPopMatrix();
}

void WaterDrawing::drawUnderwater(const Water &water, const Camera &camera) {
  if (!water.isAbove(camera))
    return;
  Colour previous = deviceManager->getCurrentColour();
  glColor4ubv(water.underwaterColor);
  scene2D->drawRect(Int2(0, 0), scene2D->sceneSize, true);
  glColor4ub(previous.r, previous.g, previous.b, previous.a);
}
