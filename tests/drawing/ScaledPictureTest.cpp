// The 3D picture drawn at a render scale below 1 and stretched over the
// window: four coloured quarters drawn into the scaled part come out as the
// window's four quarters, to the corners, with the GL state as it was.
#include "ScaledPicture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeviceManager.h"
#include "GLTestEnvironment.h"

namespace {

// One quarter of the unit square: its lower-left corner, in units of the square, and the colour it
// is filled with.
struct Quarter {
  const char *name;
  float left, bottom;
  unsigned char rgb[3];
};

// The four corners at 0 and 0.5 with a side of 0.5 tile the unit square with no overlap and no
// gap.
const Quarter quarters[] = {{"bottom left", 0.f, 0.f, {255, 0, 0}},
                            {"bottom right", 0.5f, 0.f, {0, 0, 255}},
                            {"top left", 0.f, 0.5f, {0, 255, 0}},
                            {"top right", 0.5f, 0.5f, {255, 255, 255}}};

// The four quarters of the unit square under an orthographic projection of
// it, into whatever viewport is set.
void drawQuarters() {
  // Both matrices are reset so that the unit square fills exactly the viewport that is set; with
  // texturing and blending off, each quarter keeps its exact colour.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 1, 0, 1, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glBegin(GL_QUADS);
  for (const Quarter &q : quarters) {
    glColor3ub(q.rgb[0], q.rgb[1], q.rgb[2]);
    glVertex2f(q.left, q.bottom);
    glVertex2f(q.left + 0.5f, q.bottom);
    glVertex2f(q.left + 0.5f, q.bottom + 0.5f);
    glVertex2f(q.left, q.bottom + 0.5f);
  }
  glEnd();
}

TEST(ScaledPictureTest, ScaledSizeKeepsAtLeastOnePixel) {
  const struct {
    Int2 window;
    float scale;
    Int2 size;
  } cases[] = {{Int2(1280, 1024), 0.5f, Int2(640, 512)},
               {Int2(800, 600), 0.75f, Int2(600, 450)},
               {Int2(801, 601), 0.75f, Int2(601, 451)},
               {Int2(1, 1), 0.25f, Int2(1, 1)},
               {Int2(3, 1000), 0.25f, Int2(1, 250)}};
  for (const auto &c : cases) {
    Int2 size = ScaledPicture::scaledSize(c.window, c.scale);
    EXPECT_TRUE(size == c.size) << c.window.x() << " x " << c.window.y() << " at " << c.scale
                                << ": " << size.x() << " x " << size.y();
  }
}

TEST(ScaledPictureTest, QuartersStretchedOverTheWholeWindow) {
  const Int2 window = windowSize;
  // At scale 1 the drawn part is the whole window, as the expected viewport below assumes.
  for (float scale : {0.5f, 0.3f, 1.f}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    ScaledPicture picture;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Depth test, blending and texture 0 are set before begin, so the checks after finish show
    // that the state comes back as it was.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, 0);
    picture.begin(window, scale);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    Int2 drawn = scale < 1.f ? ScaledPicture::scaledSize(window, scale) : window;
    EXPECT_EQ(viewport[2], drawn.x());
    EXPECT_EQ(viewport[3], drawn.y());
    drawQuarters();
    // drawQuarters turned blending off; both are switched on again so that the state at finish
    // matches the state before begin.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    picture.finish();

    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], window.x());
    EXPECT_EQ(viewport[3], window.y());
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint bound = -1, mode = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(bound, 0);
    EXPECT_EQ(mode, GL_MODELVIEW);

    std::vector<unsigned char> pixels = readBackWindow();
    // Each quarter's corner pixels and middle, a few pixels away from the
    // seams the filter blends.
    const int margin = 4;
    for (const Quarter &q : quarters) {
      // For an 800-pixel-wide window, a right-hand quarter is sampled at x = 404, 601 and 799, a
      // left-hand one at 0, 198 and 396.
      int left = q.left > 0 ? window.x() / 2 + margin : 0;
      int right = q.left > 0 ? window.x() - 1 : window.x() / 2 - margin;
      int bottom = q.bottom > 0 ? window.y() / 2 + margin : 0;
      int top = q.bottom > 0 ? window.y() - 1 : window.y() / 2 - margin;
      const int xs[] = {left, (left + right) / 2, right};
      const int ys[] = {bottom, (bottom + top) / 2, top};
      for (int x : xs)
        for (int y : ys) {
          // Rows are read from the bottom of the window, 4 bytes a pixel.
          const unsigned char *p = &pixels[(static_cast<size_t>(y) * window.x() + x) * 4];
          EXPECT_TRUE(p[0] == q.rgb[0] && p[1] == q.rgb[1] && p[2] == q.rgb[2])
              << q.name << " at (" << x << ", " << y << "): " << int(p[0]) << " " << int(p[1])
              << " " << int(p[2]);
        }
    }
  }
  // The depth test and blending this test switched on are turned off again for the tests that
  // follow.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
}

}  // namespace
