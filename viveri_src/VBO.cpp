// Buffer-object support check, VBO upload and draw, and the VBOSet grouping.
// The entry points live in GLEW's exported variables and are fetched through
// the platform layer, so no GLEW initialisation is needed for them.
#include "VBO.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstring>
#include <utility>

#include "FatalReport.h"
#include "PlatformGL.h"
#include "Scene3D.h"

bool isVBOSupported = false;

// Whole-name match in a space-separated list: a hit counts only when it starts the list or follows
// a space, and ends the list or is followed by a space; otherwise the search goes on after the
// hit. For example, with "GL_ARB_vertex_buffer_object_x GL_ARB_vertex_buffer_object", the first
// hit is followed by '_' and is refused, and the second is accepted. An empty name or one with a
// space is refused.
bool isExtensionListed(const char *extensions, const char *name) {
  if (extensions == NULL || name == NULL || name[0] == '\0' || strchr(name, ' ') != NULL)
    return false;
  size_t nameLength = strlen(name);
  const char *start = extensions;
  for (;;) {
    const char *where = strstr(start, name);
    if (where == NULL)
      return false;
    const char *after = where + nameLength;
    if ((where == extensions || where[-1] == ' ') && (*after == ' ' || *after == '\0'))
      return true;
    start = after;
  }
}

void initVBOSupport() {
  // glGetString needs a current GL context; the cast is there because it returns unsigned bytes.
  initVBOSupportFromList(reinterpret_cast<const char *>(glGetString(GL_EXTENSIONS)));
}

void initVBOSupportFromList(const char *extensions) {
  // Without the extension the buffer entry points are not fetched; each VBO method below returns
  // at once on isVBOSupported, so none of them is called.
  isVBOSupported = isExtensionListed(extensions, "GL_ARB_vertex_buffer_object");
  if (isVBOSupported) {
    __glewGenBuffersARB =
        reinterpret_cast<PFNGLGENBUFFERSARBPROC>(platformGetProcAddress("glGenBuffersARB"));
    __glewBindBufferARB =
        reinterpret_cast<PFNGLBINDBUFFERARBPROC>(platformGetProcAddress("glBindBufferARB"));
    __glewBufferDataARB =
        reinterpret_cast<PFNGLBUFFERDATAARBPROC>(platformGetProcAddress("glBufferDataARB"));
    __glewDeleteBuffersARB =
        reinterpret_cast<PFNGLDELETEBUFFERSARBPROC>(platformGetProcAddress("glDeleteBuffersARB"));
  } else {
    printf("!!! ERROR !!! vertex buffer objects are not supported, nothing will be displayed.\n");
    fflush(stdout);
  }
}

VBO::VBO(int nbVertices, int textureId, bool isQuads, const Float3 *vertices,
         const Float2 *texCoords) {
  // The destructor and draw test the same flag, so an object made while unsupported never reaches
  // GL.
  if (!isVBOSupported)
    return;
  this->nbVertices = nbVertices;
  this->textureId = textureId;
  this->isQuads = isQuads;
  // Found once at upload, so drawVBOs can choose opaque drawing per VBO without asking about the
  // texture each frame.
  isTextureOpaque = ::isTextureOpaque(static_cast<unsigned int>(textureId));
  // The texture coordinate buffer stays bound afterwards.
  glGenBuffersARB(1, &vertexBufferId);
  glBindBufferARB(GL_ARRAY_BUFFER_ARB, vertexBufferId);
  // Sizes are 12 bytes per corner (three floats) here and 8 bytes (two floats) below: 4 corners
  // take 48 and 32 bytes.
  glBufferDataARB(GL_ARRAY_BUFFER_ARB, nbVertices * 12, vertices, GL_STATIC_DRAW_ARB);
  glGenBuffersARB(1, &texCoordBufferId);
  glBindBufferARB(GL_ARRAY_BUFFER_ARB, texCoordBufferId);
  glBufferDataARB(GL_ARRAY_BUFFER_ARB, nbVertices * 8, texCoords, GL_STATIC_DRAW_ARB);
}

VBO::~VBO() {
  if (!isVBOSupported)
    return;
  glBindBufferARB(GL_ARRAY_BUFFER_ARB, vertexBufferId);
  glDeleteBuffersARB(1, &vertexBufferId);
  glBindBufferARB(GL_ARRAY_BUFFER_ARB, texCoordBufferId);
  glDeleteBuffersARB(1, &texCoordBufferId);
}

void VBO::draw() {
  if (!isVBOSupported)
    return;
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glBindBufferARB(GL_ARRAY_BUFFER_ARB, vertexBufferId);
  // With a buffer bound, the NULL pointer is offset 0 into that buffer.
  glVertexPointer(3, GL_FLOAT, 0, NULL);
  glBindBufferARB(GL_ARRAY_BUFFER_ARB, texCoordBufferId);
  glTexCoordPointer(2, GL_FLOAT, 0, NULL);
  glBindTexture(GL_TEXTURE_2D, textureId);
  // GL_QUADS takes every four corners as a face, GL_TRIANGLES every three, matching how the group
  // lists were filled.
  glDrawArrays(isQuads ? GL_QUADS : GL_TRIANGLES, 0, nbVertices);
  // The texture coordinate buffer stays bound.
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

// The set owns its VBOs. Clearing geometryByTexture drops the collected arrays once they are in GL
// buffers.
VBOSet::~VBOSet() {
  for (VBO *vbo : vbos)
    delete vbo;
  vbos.clear();
  geometryByTexture.clear();
}

// Takes the collected groups by move; build then uploads them.
VBOSet::VBOSet(TextureGroups &&groups) : TextureGroups(std::move(groups)) {}

void VBOSet::appendVBOs(int textureId, const TextureGeometry &group) {
  // The report shows these conditions as written, naming the group's lists.
  const std::vector<Float3> &verticesQuadVect = group.verticesQuadVect;
  const std::vector<Float2> &texCoordQuadVect = group.texCoordQuadVect;
  const std::vector<Float3> &verticesTriVect = group.verticesTriVect;
  const std::vector<Float2> &texCoordTriVect = group.texCoordTriVect;
  // A VBO reads both arrays for the same corner count, so the lists must match.
  ASSERT(verticesQuadVect.size() == texCoordQuadVect.size());
  if (!verticesQuadVect.empty()) {
    VBO *vbo = new VBO(static_cast<int>(verticesQuadVect.size()), textureId, true,
                       verticesQuadVect.data(), texCoordQuadVect.data());
    ASSERT(vbo != NULL);
    vbos.push_back(vbo);
  }
  ASSERT(verticesTriVect.size() == texCoordTriVect.size());
  if (!verticesTriVect.empty()) {
    VBO *vbo = new VBO(static_cast<int>(verticesTriVect.size()), textureId, false,
                       verticesTriVect.data(), texCoordTriVect.data());
    ASSERT(vbo != NULL);
    vbos.push_back(vbo);
  }
}

std::pair<int, int> VBOSet::build() {
  int total = 0;
  // Pass 0 takes the ordinary groups, pass 1 the overlays (shadows), so that
  // overlays darken whatever lies below them whatever their texture id.
  for (int pass = 0; pass < 2; ++pass) {
    bool isOverlayPass = pass == 1;
    for (const auto &entry : geometryByTexture) {
      const TextureGeometry &group = entry.second;
      if (group.isOverlay != isOverlayPass)
        continue;
      appendVBOs(entry.first, group);
      total += static_cast<int>(group.verticesQuadVect.size() + group.verticesTriVect.size());
      nbQuadVertices += static_cast<int>(group.verticesQuadVect.size());
    }
    // Set after the ordinary pass, so vbos[0, nbOrdinaryVBOs) are ordinary and the rest are
    // overlays. For example, texture 3 with quads and triangles plus overlay texture 5 with quads
    // gives 3q, 3t, 5q and nbOrdinaryVBOs 2.
    if (!isOverlayPass)
      nbOrdinaryVBOs = vbos.size();
  }
  nbVertices = total;
  // The pair is the number of VBOs made and the corners uploaded.
  return std::make_pair(static_cast<int>(vbos.size()), total);
}

void VBOSet::draw() {
  drawVBOs(0, vbos.size());
}

void VBOSet::drawOrdinary() {
  drawVBOs(0, nbOrdinaryVBOs);
}

bool VBOSet::areOrdinaryTexturesOpaque() const {
  // With no ordinary VBOs this returns true.
  for (size_t i = 0; i < nbOrdinaryVBOs && i < vbos.size(); ++i)
    if (!vbos[i]->isTextureOpaque)
      return false;
  return true;
}

void VBOSet::drawOverlays() {
  drawVBOs(nbOrdinaryVBOs, vbos.size());
}

// Draws the half-open range [first, end) of vbos.
void VBOSet::drawVBOs(size_t first, size_t end) {
  if (first >= end)
    return;
  // The colour's opacity is found once for the whole range and then combined with each VBO's
  // texture.
  bool isColourOpaque = isOpaqueBlendingSkipped && isCurrentColourOpaque();
  // Restores blending and the alpha test when the range ends.
  OpaqueDrawing opaqueDrawing;
  for (std::vector<VBO *>::iterator it = vbos.begin() + static_cast<long>(first);
       it != vbos.begin() + static_cast<long>(end); ++it) {
    ASSERT((*it) != NULL);
    // Set per VBO, so a texture with alpha turns blending back on before it is drawn.
    opaqueDrawing.set(isColourOpaque && (*it)->isTextureOpaque);
    (*it)->draw();
  }
}
