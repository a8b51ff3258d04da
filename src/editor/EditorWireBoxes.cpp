// Wire boxes of the editor: the red markers and boxes that preview a box
// being built, and outlines seen through the ground.
#include "EditorWireBoxes.h"

#include <GL/gl.h>

#include "DeviceManager.h"
#include "Scene3D.h"

// Each cube coordinate times 10, as floats: cube (1, -2, 3) is world (10, -20, 30).
Float3 EditorWireBoxes::toWorld(const Int3 &cube) {
  return Float3(static_cast<float>(cube.x()), static_cast<float>(cube.y()),
                static_cast<float>(cube.z())) *
         10.f;
}

void EditorWireBoxes::drawWireBox(const Float3 &center, const Float3 &size) {
  glPushMatrix();
  // Loading the view matrix replaces whatever model matrix was current, so the box sits at its
  // world position whatever the caller left; the push and pop keep the caller's matrix.
  glLoadMatrixf(scene3D->viewMatrix);
  glTranslatef(center.x(), center.y(), center.z());
  scene3D->drawBox(size, Float3(1, 1, 1), NULL, false);
  glPopMatrix();
}

void EditorWireBoxes::beginLines() {
  glDisable(GL_TEXTURE_2D);
  // Both faces as lines and no culling, so the far sides' edges are drawn too.
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  glDisable(GL_CULL_FACE);
}

void EditorWireBoxes::endLines() {
  // The engine's usual polygon state.
  glEnable(GL_TEXTURE_2D);
  glPolygonMode(GL_BACK, GL_LINE);
  glPolygonMode(GL_FRONT, GL_FILL);
  glEnable(GL_CULL_FACE);
}

void EditorWireBoxes::drawCorners(const Int3 &moving, const Int3 *anchor, float markerSize) {
  beginLines();
  // The caller's colour is put back after the red drawing, so later drawing keeps its colour.
  Colour previous = deviceManager->getCurrentColour();
  glColor4ub(colourRed.r, colourRed.g, colourRed.b, colourRed.a);
  Float3 marker(markerSize, markerSize, markerSize);
  drawWireBox(toWorld(moving), marker);
  if (anchor != NULL) {
    drawWireBox(toWorld(*anchor), marker);
    // Centred on the midpoint of the two corners, sized by anchor minus moving: anchor (0, 0, 0)
    // and moving (2, 1, 0) give centre (10, 5, 0) and size (-20, -10, 0).
    drawWireBox((toWorld(moving) + toWorld(*anchor)) / 2.f, toWorld(*anchor) - toWorld(moving));
  }
  glColor4ub(previous.r, previous.g, previous.b, previous.a);
  endLines();
}

void EditorWireBoxes::drawOutline(const Int3 &cornerA, const Int3 &cornerB, const Colour &colour) {
  beginLines();
  Colour previous = deviceManager->getCurrentColour();
  Float3 a = toWorld(cornerA), b = toWorld(cornerB);
  Float3 center = (a + b) / 2.f;
  Float3 size = b - a;
  // The depth test, the blending and the line width are recorded so that each is left as the
  // caller had it.
  GLboolean isDepthTested = glIsEnabled(GL_DEPTH_TEST);
  GLboolean isBlended = glIsEnabled(GL_BLEND);
  GLfloat lineWidth = 1.f;
  glGetFloatv(GL_LINE_WIDTH, &lineWidth);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glLineWidth(2.f);
  // Seen through the ground and the cubes, faint: never lost behind them.
  glDisable(GL_DEPTH_TEST);
  // A third of the colour's alpha: 255 becomes 85.
  glColor4ub(colour.r, colour.g, colour.b, static_cast<unsigned char>(colour.a / 3));
  drawWireBox(center, size);
  if (isDepthTested)
    glEnable(GL_DEPTH_TEST);
  glColor4ub(colour.r, colour.g, colour.b, colour.a);
  // The second, full-strength pass, hidden where the depth test hides it.
  drawWireBox(center, size);
  glLineWidth(lineWidth);
  if (!isBlended)
    glDisable(GL_BLEND);
  glColor4ub(previous.r, previous.g, previous.b, previous.a);
  endLines();
}
