// Geometry poured in by texture, as plain arrays with no GL in them: per
// texture the quads (4 corners each) and the triangles (3 each), every corner
// with its texture coordinate, and whether the group is an overlay drawn
// after the others. A region's faces are collected here and then uploaded.
#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "BasicVector.h"

// Geometry collected for one texture.
struct TextureGeometry {
  std::vector<Float3> verticesQuadVect;
  std::vector<Float2> texCoordQuadVect;
  std::vector<Float3> verticesTriVect;
  std::vector<Float2> texCoordTriVect;
  bool isOverlay = false;
};

class TextureGroups {
 public:
  void addQuad(int textureId, const Float3 vertices[4], const Float2 texCoords[4]);
  void addTriangle(int textureId, const Float3 vertices[3], const Float2 texCoords[3]);
  // Overlay groups are drawn after every ordinary group.
  void markOverlay(int textureId);

  // Corners of every group, quads and triangles.
  size_t nbVertices() const;
  size_t nbQuadVertices() const;

  // In ascending texture id.
  std::map<int, TextureGeometry> geometryByTexture;
};
