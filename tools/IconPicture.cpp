// The icon is drawn in a unit square (0, 0 top left) scaled to the picture:
// a dark silhouette, the three visible faces of the block, the lines between
// its cubes, then the coin.
#include "IconPicture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Picture.h"
#include "PngWriter.h"

namespace {

const float pi = 3.14159265f;

struct Point {
  float x, y;
};

Point lerp(Point a, Point b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// The block's corners in the unit square: the top face's back, left, front
// and right corners, and the bottom corners below the last three.
const Point topBack{0.5f, 0.06f}, topLeft{0.08f, 0.28f}, topFront{0.5f, 0.50f},
    topRight{0.92f, 0.28f}, bottomLeft{0.08f, 0.72f}, bottomFront{0.5f, 0.94f},
    bottomRight{0.92f, 0.72f};

const Rgba outline{38, 30, 24, 255};
const Rgba grass{98, 172, 62, 255};
const Rgba grassLeft{78, 146, 50, 255};
const Rgba grassRight{62, 120, 42, 255};
const Rgba earthLeft{140, 96, 56, 255};
const Rgba earthRight{108, 72, 42, 255};
const Rgba gold{242, 198, 44, 255};
const Rgba goldRim{176, 128, 24, 255};

class IconPainter {
 public:
  explicit IconPainter(Picture &picture)
      : picture(picture), scale(static_cast<float>(picture.getWidth())) {}

  void polygon(const std::vector<Point> &points, Rgba colour) {
    std::vector<float> xy;
    for (const Point &p : points) {
      xy.push_back(p.x * scale);
      xy.push_back(p.y * scale);
    }
    picture.fillPolygon(xy, colour);
  }

  // A straight stroke, at least one pixel wide.
  void line(Point a, Point b, float width, Rgba colour) {
    float w = std::max(width * scale, 1.f) / scale / 2.f;
    float dx = b.x - a.x, dy = b.y - a.y;
    float length = std::sqrt(dx * dx + dy * dy);
    float nx = -dy / length * w, ny = dx / length * w;
    polygon(
        {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}},
        colour);
  }

  void ellipse(Point centre, float rx, float ry, Rgba colour) {
    std::vector<Point> points;
    for (int k = 0; k < 48; ++k) {
      float a = 2 * pi * static_cast<float>(k) / 48;
      points.push_back({centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)});
    }
    polygon(points, colour);
  }

 private:
  Picture &picture;
  float scale;
};

// The lines between the cubes of a face: the parallelogram from origin
// along u and v, cut in three both ways.
void cubeLines(IconPainter &painter, Point origin, Point u, Point v, Rgba colour) {
  for (int k = 1; k < 3; ++k) {
    float t = static_cast<float>(k) / 3;
    Point alongU = lerp(origin, u, t);
    Point alongV = lerp(origin, v, t);
    Point far{u.x + v.x - origin.x, u.y + v.y - origin.y};
    painter.line(alongU, lerp(v, far, t), 0.014f, colour);
    painter.line(alongV, lerp(u, far, t), 0.014f, colour);
  }
}

// The outline of a band of grass below the top edge from one corner to the
// other: along the edge, then back along a ragged lower border.
std::vector<Point> grassFringe(Point from, Point to) {
  std::vector<Point> points = {from, to};
  for (int k = 12; k >= 0; --k) {
    Point p = lerp(from, to, static_cast<float>(k) / 12);
    points.push_back({p.x, p.y + (k % 2 == 0 ? 0.06f : 0.1f)});
  }
  return points;
}

void drawBlock(IconPainter &painter) {
  // The silhouette a little larger than the block, for contrast on any background.
  const float e = 0.025f;
  painter.polygon({{topBack.x, topBack.y - e},
                   {topRight.x + e, topRight.y},
                   {bottomRight.x + e, bottomRight.y + e / 2},
                   {bottomFront.x, bottomFront.y + e},
                   {bottomLeft.x - e, bottomLeft.y + e / 2},
                   {topLeft.x - e, topLeft.y}},
                  outline);
  painter.polygon({topLeft, topFront, bottomFront, bottomLeft}, earthLeft);
  painter.polygon({topFront, topRight, bottomRight, bottomFront}, earthRight);
  // The grass hangs over the sides' top cubes with a ragged edge.
  painter.polygon(grassFringe(topLeft, topFront), grassLeft);
  painter.polygon(grassFringe(topFront, topRight), grassRight);
  painter.polygon({topBack, topRight, topFront, topLeft}, grass);
  Rgba lines{outline.r, outline.g, outline.b, 150};
  cubeLines(painter, topLeft, topBack, topFront, lines);
  cubeLines(painter, topLeft, topFront, bottomLeft, lines);
  cubeLines(painter, topFront, topRight, bottomFront, lines);
  painter.line(topLeft, topFront, 0.02f, outline);
  painter.line(topFront, topRight, 0.02f, outline);
  painter.line(topFront, bottomFront, 0.02f, outline);
}

// A coin standing on the middle of the top face, turned a little to the viewer.
void drawCoin(IconPainter &painter) {
  Point centre{0.5f, 0.2f};
  painter.ellipse({centre.x, centre.y + 0.1f}, 0.12f, 0.04f, Rgba{0, 0, 0, 70});
  painter.ellipse({centre.x + 0.012f, centre.y}, 0.11f, 0.14f, outline);
  painter.ellipse(centre, 0.1f, 0.13f, goldRim);
  painter.ellipse({centre.x - 0.012f, centre.y}, 0.08f, 0.105f, gold);
  painter.polygon({{centre.x - 0.03f, centre.y - 0.06f},
                   {centre.x + 0.005f, centre.y - 0.06f},
                   {centre.x + 0.005f, centre.y + 0.06f},
                   {centre.x - 0.03f, centre.y + 0.06f}},
                  goldRim);
}

}  // namespace

bool generateIcon(const std::string &path, int size) {
  Picture picture(size, size, Rgba{0, 0, 0, 0});
  IconPainter painter(picture);
  drawBlock(painter);
  drawCoin(painter);
  return writePng(path, picture, keepAlpha);
}
