// Vertex buffers for the cube world: the one-time check for the buffer-object
// extension, the VBO (positions and texture coordinates of one texture and one
// primitive kind) and the VBOSet that collects a region's faces by texture.
// Depends on GLEW's entry-point variables and the platform's GL lookup.
#pragma once

#include <utility>
#include <vector>

#include "BasicVector.h"
#include "TextureGroups.h"

// Set once by initVBOSupport; while false no buffer GL call is ever made.
extern bool isVBOSupported;

// Called once the GL context exists: tests the extension list and fetches
// the four buffer entry points.
void initVBOSupport();
// The same from a given extension list (what the driver reported).
void initVBOSupportFromList(const char *extensions);

// Whole-word search of name in a blank-separated extension list: an
// occurrence counts only when it starts the list or follows a blank and is
// followed by a blank or the end. A name containing a blank is never found.
bool isExtensionListed(const char *extensions, const char *name);

class VBO {
 public:
  // Uploads nbVertices positions and texture coordinates (nothing at all
  // when buffer objects are unsupported).
  VBO(int nbVertices, int textureId, bool isQuads, const Float3 *vertices, const Float2 *texCoords);
  // Releases both GL buffers (when supported).
  ~VBO();
  VBO(const VBO &) = delete;
  VBO &operator=(const VBO &) = delete;

  void draw();

  unsigned int vertexBufferId = 0;
  unsigned int texCoordBufferId = 0;
  int nbVertices = 0;
  int textureId = 0;
  bool isQuads = false;
  // The texture has no alpha channel (taken at creation).
  bool isTextureOpaque = false;
};

// Collecting phase (addQuad, addTriangle, markOverlay, or groups collected
// elsewhere and handed over), then one build, then draws. Rebuilding means a
// new VBOSet.
class VBOSet : public TextureGroups {
 public:
  VBOSet() = default;
  // Takes over groups collected elsewhere (a region's mesh).
  explicit VBOSet(TextureGroups &&groups);
  ~VBOSet();
  VBOSet(const VBOSet &) = delete;
  VBOSet &operator=(const VBOSet &) = delete;

  // Ordinary groups in ascending texture id, then overlay groups; per group
  // the quad VBO before the triangle VBO. Returns (VBO count, vertex total).
  std::pair<int, int> build();
  // Groups of opaque textures in an opaque colour are drawn without
  // blending and the alpha test (the same picture) unless
  // isOpaqueBlendingSkipped is cleared.
  void draw();
  // The two halves of draw(): the ordinary groups, then the overlays. An
  // overlay floats above its face and darkens whatever is already drawn
  // behind it, so a caller drawing several sets draws every set's ordinary
  // groups before any set's overlays.
  void drawOrdinary();
  void drawOverlays();
  // Whether every ordinary group's texture is opaque.
  bool areOrdinaryTexturesOpaque() const;

  std::vector<VBO *> vbos;
  // vbos[0 .. nbOrdinaryVBOs - 1] are the ordinary groups' (set by build).
  size_t nbOrdinaryVBOs = 0;
  int nbVertices = 0;
  // Of which the corners of quads.
  int nbQuadVertices = 0;

 private:
  void drawVBOs(size_t first, size_t end);
  // Appends the group's VBOs: the quads' (when there are any), then the
  // triangles'. Each position list must be as long as its coordinates.
  void appendVBOs(int textureId, const TextureGeometry &group);
};
