// Collecting geometry by texture.
#include "TextureGroups.h"

void TextureGroups::addQuad(int textureId, const Float3 vertices[4], const Float2 texCoords[4]) {
  // operator[] makes an empty group the first time a texture id is seen. Each corner and its
  // texture coordinate are pushed together, so a group's quad lists stay the same length.
  TextureGeometry &group = geometryByTexture[textureId];
  for (int i = 0; i < 4; ++i) {
    group.verticesQuadVect.push_back(vertices[i]);
    group.texCoordQuadVect.push_back(texCoords[i]);
  }
}

void TextureGroups::addTriangle(int textureId, const Float3 vertices[3],
                                const Float2 texCoords[3]) {
  TextureGeometry &group = geometryByTexture[textureId];
  for (int i = 0; i < 3; ++i) {
    group.verticesTriVect.push_back(vertices[i]);
    group.texCoordTriVect.push_back(texCoords[i]);
  }
}

// An id seen for the first time gets an empty group that is already marked, and later adds fill
// it.
void TextureGroups::markOverlay(int textureId) {
  geometryByTexture[textureId].isOverlay = true;
}

size_t TextureGroups::nbVertices() const {
  size_t total = 0;
  for (const auto &entry : geometryByTexture)
    total += entry.second.verticesQuadVect.size() + entry.second.verticesTriVect.size();
  return total;
}

// Counts quad corners only, four per quad: a group holding two quads adds 8.
size_t TextureGroups::nbQuadVertices() const {
  size_t total = 0;
  for (const auto &entry : geometryByTexture)
    total += entry.second.verticesQuadVect.size();
  return total;
}
