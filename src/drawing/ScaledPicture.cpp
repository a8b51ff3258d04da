/*
 * Shrinks the viewport so the 3D pass draws a smaller picture in the window's lower left corner,
 * then copies those pixels into a texture and stretches it over the whole window. begin records
 * the window and picture sizes and sets the small viewport; finish must come after the 3D drawing,
 * and it saves the GL state, copies, restores the full viewport, draws the quad and restores the
 * state. The texture is made on first use, its storage is reallocated only when the picture size
 * changes, and the destructor deletes it.
 */
#include "ScaledPicture.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

ScaledPicture::~ScaledPicture() {
  if (texture != 0) {
    GLuint name = texture;
    glDeleteTextures(1, &name);
  }
}

Int2 ScaledPicture::scaledSize(const Int2 &window, float scale) {
  auto scaled = [scale](int side) {
    // Each side is rounded and then clamped to at least 1: a 1280x720 window at scale 0.5 gives
    // 640x360, and a scale of 0.0001 on 720 rounds to 0, which is clamped to 1.
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(side) * scale)));
  };
  return Int2(scaled(window.x()), scaled(window.y()));
}

void ScaledPicture::begin(const Int2 &window, float scale) {
  // A scale of 1 or more, or a window with no area, leaves isStarted false, so the viewport is
  // untouched and finish does nothing.
  isStarted = scale < 1.f && window.x() > 0 && window.y() > 0;
  if (!isStarted)
    return;
  windowSize = window;
  pictureSize = scaledSize(window, scale);
  glViewport(0, 0, pictureSize.x(), pictureSize.y());
}

void ScaledPicture::finish() {
  if (!isStarted)
    return;
  isStarted = false;
  // The push comes before the copy because copyIntoTexture binds a texture and drawStretched
  // changes enables, the colour, the depth mask and the matrix mode; glPopAttrib restores all of
  // these.
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT | GL_DEPTH_BUFFER_BIT |
               GL_TRANSFORM_BIT);
  copyIntoTexture();
  glViewport(0, 0, windowSize.x(), windowSize.y());
  drawStretched();
  glPopAttrib();
}

void ScaledPicture::copyIntoTexture() {
  if (texture == 0) {
    GLuint name = 0;
    glGenTextures(1, &name);
    texture = name;
  }
  glBindTexture(GL_TEXTURE_2D, texture);
  // The texture is exactly the picture's size, clamped at its edges, so the
  // filter never reads a texel beyond the picture.
  if (!(textureSize == pictureSize)) {
    textureSize = pictureSize;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A null data pointer only allocates the storage; the copy below fills it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pictureSize.x(), pictureSize.y(), 0, GL_BGRA,
                 GL_UNSIGNED_BYTE, nullptr);
  }
  // The copy starts at the read buffer's lower left corner, which is where the small viewport
  // drew.
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, pictureSize.x(), pictureSize.y());
}

void ScaledPicture::drawStretched() {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // A unit projection maps the corners 0 to 1 onto the whole viewport, so each vertex can reuse
  // its position as its texture coordinate.
  glOrtho(0, 1, 0, 1, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_FOG);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glEnable(GL_TEXTURE_2D);
  glColor4ub(255, 255, 255, 255);
  glBegin(GL_QUADS);
  const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const float *corner : corners) {
    glTexCoord2f(corner[0], corner[1]);
    glVertex2f(corner[0], corner[1]);
  }
  glEnd();
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}
