// Buffer-object support detection, the VBOSet's grouping and build order,
// and drawing without the extension.
#include "VBO.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>

#include "FatalReportCatcher.h"
#include "GLTestEnvironment.h"

namespace {

struct ExtensionCase {
  const char *extensions;
  const char *name;
  bool isListed;
};

TEST(VBOTest, ExtensionIsFoundOnlyAsAWholeWord) {
  // A name matches only where it starts the list or follows a blank, and ends the list or is
  // followed by a blank; an empty list, an empty name or a name holding a blank is never found.
  const ExtensionCase cases[] = {
      {"GL_ARB_vertex_buffer_object", "GL_ARB_vertex_buffer_object", true},
      {"GL_A GL_ARB_vertex_buffer_object GL_B", "GL_ARB_vertex_buffer_object", true},
      {"GL_A GL_ARB_vertex_buffer_object", "GL_ARB_vertex_buffer_object", true},
      {"GL_ARB_vertex_buffer_object ", "GL_ARB_vertex_buffer_object", true},
      // Longer names that contain it, before and after.
      {"GL_ARB_vertex_buffer_object_rgb32", "GL_ARB_vertex_buffer_object", false},
      {"XGL_ARB_vertex_buffer_object", "GL_ARB_vertex_buffer_object", false},
      // A partial occurrence first, then the real one.
      {"GL_ARB_vertex_buffer_objectX GL_ARB_vertex_buffer_object", "GL_ARB_vertex_buffer_object",
       true},
      {"XGL_ARB_vertex_buffer_object GL_ARB_vertex_buffer_object_2", "GL_ARB_vertex_buffer_object",
       false},
      {"", "GL_ARB_vertex_buffer_object", false},
      // A name holding a blank is never found, even where the text matches.
      {"GL_A GL_B", "GL_A GL_B", false},
      {"GL_A GL_B", "", false},
  };
  for (const ExtensionCase &c : cases)
    EXPECT_EQ(isExtensionListed(c.extensions, c.name), c.isListed)
        << "'" << c.extensions << "' / '" << c.name << "'";
}

// Restores the support flag that the GL environment found.
class VBOSetTest : public testing::Test {
 protected:
  void TearDown() override { initVBOSupport(); }

  // Adds a unit square in the z = 0 plane with its left edge at x, corners and texture coordinates
  // going round from (x,0) in matching order, so uploaded buffers can be checked corner by corner.
  static void addQuadOf(VBOSet &set, int texture, float x) {
    const Float3 corners[4] = {Float3(x, 0, 0), Float3(x + 1, 0, 0), Float3(x + 1, 1, 0),
                               Float3(x, 1, 0)};
    const Float2 coords[4] = {Float2(0, 0), Float2(1, 0), Float2(1, 1), Float2(0, 1)};
    set.addQuad(texture, corners, coords);
  }
  static void addTriangleOf(VBOSet &set, int texture) {
    const Float3 corners[3] = {Float3(0, 0, 0), Float3(1, 0, 0), Float3(0, 1, 0)};
    const Float2 coords[3] = {Float2(0, 0), Float2(1, 0), Float2(0, 1)};
    set.addTriangle(texture, corners, coords);
  }
};

TEST_F(VBOSetTest, MissingExtensionPrintsTheLineAndDrawsNothing) {
  testing::internal::CaptureStdout();
  // The list holds only a longer name ending in _x, which the whole-word rule rejects, so support
  // is reported missing with one line on standard output.
  initVBOSupportFromList("GL_ARB_multitexture GL_ARB_vertex_buffer_object_x");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "!!! ERROR !!! vertex buffer objects are not supported, nothing will be displayed.\n");
  EXPECT_FALSE(isVBOSupported);

  GLint boundBefore = -1;
  // Binding 0 first means a buffer left bound by draw would show in the query after it.
  glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
  VBOSet set;
  addQuadOf(set, 7, 0);
  addTriangleOf(set, 7);
  // Without support, build still groups the geometry: texture 7's quad and triangle form two VBOs,
  // and 4 + 3 corners give 7 vertices.
  std::pair<int, int> counts = set.build();
  EXPECT_EQ(counts, std::make_pair(2, 7));
  ASSERT_EQ(set.vbos.size(), 2u);
  // No buffer was generated or bound for them.
  EXPECT_EQ(set.vbos[0]->vertexBufferId, 0u);
  EXPECT_EQ(set.vbos[1]->texCoordBufferId, 0u);
  // Clears an error flag left by earlier calls, so the check after draw sees only what draw
  // raised.
  glGetError();
  set.draw();
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING_ARB, &boundBefore);
  EXPECT_EQ(boundBefore, 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(VBOSetTest, SupportedExtensionFetchesTheEntryPointsSilently) {
  testing::internal::CaptureStdout();
  initVBOSupportFromList("GL_A GL_ARB_vertex_buffer_object");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(isVBOSupported);
  // GLEW's entry-point pointers for the four buffer calls must be set once the extension is
  // listed.
  EXPECT_NE(__glewGenBuffersARB, nullptr);
  EXPECT_NE(__glewBindBufferARB, nullptr);
  EXPECT_NE(__glewBufferDataARB, nullptr);
  EXPECT_NE(__glewDeleteBuffersARB, nullptr);
}

struct BuiltVBO {
  int textureId;
  bool isQuads;
  int nbVertices;
};

TEST_F(VBOSetTest, BuildOrdersGroupsOverlaysLastAndQuadsFirst) {
  ASSERT_TRUE(isVBOSupported) << "the test context has buffer objects";
  VBOSet set;
  // Overlay 1 has a lower id than every ordinary group; 5 has only
  // triangles; 9 has both kinds, given triangles first; 3 is marked but
  // empty; two quads of texture 9 come from different places.
  addTriangleOf(set, 1);
  // Marking a texture as overlay can follow its geometry, as here and for texture 2.
  set.markOverlay(1);
  addTriangleOf(set, 9);
  addQuadOf(set, 9, 0);
  addQuadOf(set, 9, 5);
  addTriangleOf(set, 5);
  addTriangleOf(set, 5);
  set.markOverlay(3);
  addQuadOf(set, 2, 0);
  set.markOverlay(2);
  set.markOverlay(2);

  std::pair<int, int> counts = set.build();
  // Ordinary textures come first in ascending order, 5 then 9, then the overlays 1 and 2, each
  // texture giving its quads before its triangles; 9's two quads share one VBO of 8 vertices,
  // empty overlay 3 gives none, and 2 marked twice appears once, for 6 + 8 + 3 + 3 + 4 = 24
  // vertices in 5 VBOs.
  const BuiltVBO expected[] = {
      {5, false, 6}, {9, true, 8}, {9, false, 3}, {1, false, 3}, {2, true, 4},
  };
  EXPECT_EQ(counts, std::make_pair(5, 24));
  EXPECT_EQ(set.nbVertices, 24);
  ASSERT_EQ(set.vbos.size(), sizeof(expected) / sizeof(expected[0]));
  for (size_t i = 0; i < set.vbos.size(); ++i) {
    EXPECT_EQ(set.vbos[i]->textureId, expected[i].textureId) << "VBO " << i;
    EXPECT_EQ(set.vbos[i]->isQuads, expected[i].isQuads) << "VBO " << i;
    EXPECT_EQ(set.vbos[i]->nbVertices, expected[i].nbVertices) << "VBO " << i;
    EXPECT_NE(set.vbos[i]->vertexBufferId, 0u);
    // Each VBO gets a nonzero vertex buffer and a separate texture coordinate buffer.
    EXPECT_NE(set.vbos[i]->texCoordBufferId, set.vbos[i]->vertexBufferId);
  }
}

TEST_F(VBOSetTest, UploadedBuffersHoldTheCollectedCornersInOrder) {
  ASSERT_TRUE(isVBOSupported);
  VBOSet set;
  // Two quads of one texture end in a single VBO of 8 corners, uploaded in the order they were
  // added.
  addQuadOf(set, 4, 10);
  addQuadOf(set, 4, 20);
  set.build();
  ASSERT_EQ(set.vbos.size(), 1u);
  float positions[8 * 3] = {};
  float coords[8 * 2] = {};
  // Each buffer is read back by binding it; positions hold 3 floats a corner and coordinates 2, so
  // x sits at index 3i and v at 2i + 1.
  glBindBufferARB(GL_ARRAY_BUFFER_ARB, set.vbos[0]->vertexBufferId);
  glGetBufferSubDataARB(GL_ARRAY_BUFFER_ARB, 0, sizeof(positions), positions);
  glBindBufferARB(GL_ARRAY_BUFFER_ARB, set.vbos[0]->texCoordBufferId);
  glGetBufferSubDataARB(GL_ARRAY_BUFFER_ARB, 0, sizeof(coords), coords);
  // Quad corners run x, x + 1, x + 1, x with v 0, 0, 1, 1, for x = 10 and then 20.
  const float expectedX[8] = {10, 11, 11, 10, 20, 21, 21, 20};
  const float expectedV[8] = {0, 0, 1, 1, 0, 0, 1, 1};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(positions[3 * i], expectedX[i]) << i;
    EXPECT_EQ(coords[2 * i + 1], expectedV[i]) << i;
  }
}

struct UnbalancedCase {
  const char *name;
  void (*unbalance)(TextureGeometry &group);
  const char *condition;
};

// The check texts name the group's own lists, as the report shows them.
TEST_F(VBOSetTest, ListsOfDifferentLengthsEndInTheirCheck) {
  const UnbalancedCase cases[] = {
      {"a quad corner without coordinates",
       [](TextureGeometry &group) { group.verticesQuadVect.push_back(Float3(0, 0, 0)); },
       "verticesQuadVect.size() == texCoordQuadVect.size()"},
      {"a triangle coordinate without corner",
       [](TextureGeometry &group) { group.texCoordTriVect.push_back(Float2(0, 0)); },
       "verticesTriVect.size() == texCoordTriVect.size()"},
  };
  for (const UnbalancedCase &c : cases) {
    SCOPED_TRACE(c.name);
    VBOSet set;
    addQuadOf(set, 4, 0);
    addTriangleOf(set, 4);
    // The group's lists are edited directly to give one of them an extra entry, so build's check
    // on that pair of lists fails, and the report must name that condition and VBO.cpp as its
    // file.
    c.unbalance(set.geometryByTexture[4]);
    FatalReportCatcher catcher;
    std::string report = catcher.reportOf([&set] { set.build(); });
    EXPECT_NE(report.find(std::string("\nCondition: ") + c.condition + "\n"), std::string::npos)
        << report;
    EXPECT_NE(report.find("\n__FILE__ viveri_src/VBO.cpp\n"), std::string::npos) << report;
  }
}

TEST_F(VBOSetTest, EmptySetBuildsNothing) {
  VBOSet set;
  // A texture marked as overlay without geometry adds no VBO, so build reports 0 VBOs and 0
  // vertices and draw has nothing to draw.
  set.markOverlay(3);
  EXPECT_EQ(set.build(), std::make_pair(0, 0));
  EXPECT_TRUE(set.vbos.empty());
  set.draw();
}

}  // namespace
