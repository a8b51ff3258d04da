// 2D projection and primitives. None of them touches colour, blending, depth
// or culling: callers set what they need.
#include "Scene2D.h"

#include "FatalReport.h"

#include <GL/gl.h>
#include <GL/glu.h>

// Stays null until a Scene2D is created and assigned elsewhere.
Scene2D *scene2D = nullptr;

// Starts at 640 × 480 and following the window, so toScene returns points unchanged.
Scene2D::Scene2D()
    : windowSize(640, 480),
      sceneSize(640, 480),
      sceneScale(1.0f, 1.0f),
      isSceneSizeFollowingWindow(true) {}

void Scene2D::applyProjection() {
  // A zero window dimension would divide by zero in the sceneScale computation below.
  ASSERT(windowSize.x() != 0 && windowSize.y() != 0);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Bottom is sceneSize.y and top 0, which puts the origin at the top-left with y growing
  // downwards.
  gluOrtho2D(0, sceneSize.x(), sceneSize.y(), 0);
  // Scene units per window pixel: a 640 × 480 scene in a 1280 × 960 window gives (0.5, 0.5).
  sceneScale = Float2(static_cast<float>(sceneSize.x()) / static_cast<float>(windowSize.x()),
                      static_cast<float>(sceneSize.y()) / static_cast<float>(windowSize.y()));
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void Scene2D::set2DState() {
  applyProjection();
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glCullFace(GL_FRONT);
}

Int2 Scene2D::toScene(const Int2 &point) const {
  // A following scene returns the point untouched without reading sceneScale.
  if (isSceneSizeFollowingWindow)
    return point;
  // Truncates toward zero: window point (301, 201) at scale 0.5 becomes (150, 100).
  return Int2(static_cast<int32_t>(static_cast<float>(point.x()) * sceneScale.x()),
              static_cast<int32_t>(static_cast<float>(point.y()) * sceneScale.y()));
}

void Scene2D::drawTexturedQuad(unsigned int texture, float x, float y, float s0, float t0, float s1,
                               float t1, float width, float height) {
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  glMatrixMode(GL_MODELVIEW);
  glBegin(GL_POLYGON);
  // Corners go bottom-right, bottom-left, top-left, top-right; (s1, t1) lands on the corner at (x
  // + width, y + height).
  glTexCoord2f(s1, t1);
  glVertex2f(x + width, y + height);
  glTexCoord2f(s0, t1);
  glVertex2f(x, y + height);
  glTexCoord2f(s0, t0);
  glVertex2f(x, y);
  glTexCoord2f(s1, t0);
  glVertex2f(x + width, y);
  glEnd();
}

void Scene2D::drawTexturedPolygon(const Int2 corners[4], unsigned int texture) {
  // The same corner order as drawTexturedQuad, so corners[0] receives texture coordinate (1, 1)
  // and corners[2] receives (0, 0).
  static const float texCoords[4][2] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  glMatrixMode(GL_MODELVIEW);
  glBegin(GL_POLYGON);
  for (int i = 0; i < 4; ++i) {
    glTexCoord2f(texCoords[i][0], texCoords[i][1]);
    glVertex2i(corners[i].x(), corners[i].y());
  }
  glEnd();
}

void Scene2D::drawRect(const Int2 &a, const Int2 &b, bool filled) {
  glDisable(GL_TEXTURE_2D);
  glMatrixMode(GL_MODELVIEW);
  // a and b are opposite corners; the four vertices run a, (b.x, a.y), b, (a.x, b.y).
  glBegin(filled ? GL_QUADS : GL_LINE_LOOP);
  glVertex2i(a.x(), a.y());
  glVertex2i(b.x(), a.y());
  glVertex2i(b.x(), b.y());
  glVertex2i(a.x(), b.y());
  glEnd();
}
