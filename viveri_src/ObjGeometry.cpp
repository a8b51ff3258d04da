// Normals, welding, drawing, the segment test and freeing of a read OBJ model.
// Degenerate triangles get zero normals (never NaN) and are skipped by the
// segment test; a segment parallel to a triangle's plane never hits it.
#include "ObjGeometry.h"

#include "Image.h"
#include "ObjReader.h"
#include "Scene3D.h"
#include "Sprite.h"

#include <GL/gl.h>
#include <cmath>
#include <cstdio>

namespace {

// Arrays hold x, y, z triples addressed by a 1-based index. The triple at index 0 is an unused
// slot, as the vectors built below start with three zeros.
Float3 vertexAt(const std::vector<float> &array, int index) {
  return Float3(array[3 * index], array[3 * index + 1], array[3 * index + 2]);
}

void storeAt(std::vector<float> &array, int index, const Float3 &value) {
  array[3 * index] = value.x();
  array[3 * index + 1] = value.y();
  array[3 * index + 2] = value.z();
}

float dot(const Float3 &a, const Float3 &b) {
  return a.x() * b.x() + a.y() * b.y() + a.z() * b.z();
}

Float3 cross(const Float3 &a, const Float3 &b) {
  return Float3(a.y() * b.z() - a.z() * b.y(), a.z() * b.x() - a.x() * b.z(),
                a.x() * b.y() - a.y() * b.x());
}

// A zero vector stays zero.
Float3 normalized(const Float3 &v) {
  float length = std::sqrt(dot(v, v));
  return length > 0.0f ? v / length : Float3();
}

}  // namespace

// Starting at 3 leaves the index-0 slot unscaled; every real coordinate is multiplied in place.
void scaleVertices(ObjModelData *model, float factor) {
  for (size_t i = 3; i < model->vertices.size(); ++i)
    model->vertices[i] *= factor;
}

void computeFacetNormals(ObjModelData *model) {
  model->nbFacetNormals = model->nbTriangles;
  // The array holds one triple per triangle plus the empty slot 0, all zeroed first; triangle i
  // gets slot i+1.
  model->facetnorms.assign(3 * (model->nbTriangles + 1), 0.0f);
  for (int i = 0; i < model->nbTriangles; ++i) {
    ModelTriangle &t = model->triangles[i];
    Float3 a = vertexAt(model->vertices, t.vertexIndices[0]);
    Float3 b = vertexAt(model->vertices, t.vertexIndices[1]);
    Float3 c = vertexAt(model->vertices, t.vertexIndices[2]);
    // Corners wound counter-clockwise face along the normal: a=(0,0,0), b=(1,0,0), c=(0,1,0) give
    // (0,0,1). Coincident corners give a zero cross product, which is stored as zero.
    storeAt(model->facetnorms, i + 1, normalized(cross(b - a, c - a)));
    t.facetIndex = i + 1;
  }
}

void glmVertexNormals(ObjModelData *model, float angle) {
  // computeFacetNormals must run first, since facetIndex is read here. The angle is in degrees: 90
  // gives a cosine of 0, so facets less than 90° from the reference facet are averaged.
  float cosAngle = static_cast<float>(std::cos(angle * M_PI / 180.0));
  // For every vertex, the (triangle, corner) pairs using it, newest first.
  struct Member {
    int triangle;
    int corner;
  };
  std::vector<std::vector<Member>> members(model->nbVertices + 1);
  // The lists are filled from the last triangle down. list[0], the reference facet every other is
  // compared with, is therefore the highest-numbered triangle using the vertex.
  for (int i = model->nbTriangles - 1; i >= 0; --i)
    for (int j = 0; j < 3; ++j)
      members[model->triangles[i].vertexIndices[j]].push_back({i, j});

  std::vector<float> normals(3, 0.0f);  // index 0 stays empty
  auto addNormal = [&normals](const Float3 &n) {
    normals.push_back(n.x());
    normals.push_back(n.y());
    normals.push_back(n.z());
    return static_cast<int>(normals.size() / 3 - 1);
  };
  for (int v = 1; v <= model->nbVertices; ++v) {
    const std::vector<Member> &list = members[v];
    // A vertex used by no triangle gets no normal at all.
    if (list.empty()) {
      fprintf(stderr, "glmVertexNormals(): vertex w/o a triangle\n");
      continue;
    }
    auto facetOf = [model](const Member &m) {
      return vertexAt(model->facetnorms, model->triangles[m.triangle].facetIndex);
    };
    Float3 first = facetOf(list[0]);
    std::vector<bool> isAveraged(list.size());
    Float3 sum;
    bool isAnyAveraged = false;
    for (size_t k = 0; k < list.size(); ++k) {
      Float3 facet = facetOf(list[k]);
      // Each facet is compared with the reference, not with its neighbours. The reference matches
      // itself when its normal has unit length and the angle is above 0.
      isAveraged[k] = dot(facet, first) > cosAngle;
      if (isAveraged[k]) {
        sum += facet;
        isAnyAveraged = true;
      }
    }
    // The averaged corners share one new normal, and every other corner gets its own copy of its
    // facet normal. When none is averaged, the 0 is never stored, because no corner takes it.
    int average = isAnyAveraged ? addNormal(normalized(sum)) : 0;
    for (size_t k = 0; k < list.size(); ++k) {
      int index = isAveraged[k] ? average : addNormal(facetOf(list[k]));
      model->triangles[list[k].triangle].normalIndices[list[k].corner] = index;
    }
  }
  model->normals.swap(normals);
  model->nbNormals = static_cast<int>(model->normals.size() / 3 - 1);
}

// Each vertex is compared with all vertices kept so far and joins the first whose every axis
// differs by less than tolerance: with 0.01, (0.005,0,0.009) joins (0,0,0). Kept vertices are
// renumbered from 1 in first-seen order. Only triangle vertex indices are remapped.
void weldVertices(ObjModelData *model, float tolerance) {
  std::vector<float> kept(3, 0.0f);
  std::vector<int> map(model->nbVertices + 1, 0);
  for (int i = 1; i <= model->nbVertices; ++i) {
    Float3 v = vertexAt(model->vertices, i);
    int nbKept = static_cast<int>(kept.size() / 3 - 1);
    for (int k = 1; k <= nbKept && map[i] == 0; ++k) {
      Float3 d = vertexAt(kept, k) - v;
      if (std::fabs(d.x()) < tolerance && std::fabs(d.y()) < tolerance &&
          std::fabs(d.z()) < tolerance)
        map[i] = k;
    }
    if (map[i] == 0) {
      kept.insert(kept.end(), {v.x(), v.y(), v.z()});
      map[i] = nbKept + 1;
    }
  }
  for (ModelTriangle &t : model->triangles)
    for (int &index : t.vertexIndices)
      index = map[index];
  model->vertices.swap(kept);
  model->nbVertices = static_cast<int>(model->vertices.size() / 3 - 1);
}

void glmDraw(const ObjModelData *model) {
  bool hasNormals = model->nbNormals != 0;
  bool hasTexCoords = model->nbTexCoords != 0;
  bool hasMaterials = model->nbMaterials != 0;
  if (!hasNormals)
    printf("glmDraw() warning: smooth render mode requested with no normals defined.\n");
  if (!hasTexCoords)
    printf(
        "glmDraw() warning: texture render mode requested with no texture coordinates "
        "defined.\n");
  if (!hasMaterials)
    printf("glmDraw() warning: material render mode requested with no materials defined.\n");
  fflush(stdout);
  // A model without texture coordinates is drawn untextured: with texturing
  // left on it would show one texel of whatever texture was bound last.
  if (!hasTexCoords) {
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_TEXTURE_2D);
  }
  // With materials, the glMaterial values below colour the surface, and GL_COLOR_MATERIAL stays
  // disabled after the draw.
  if (hasMaterials)
    glDisable(GL_COLOR_MATERIAL);
  for (const auto &group : model->groups) {
    // Without a material library texture coordinates keep the scale (1, 1).
    float scaleU = 1.0f, scaleV = 1.0f;
    if (hasMaterials) {
      const ModelMaterial &material = model->materials[group->materialIndex];
      glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, material.ambient);
      glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, material.diffuse);
      glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, material.specular);
      glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, material.shininess);
      // Only the sprite's first image is bound; a material without a sprite keeps whatever texture
      // was bound before.
      if (material.textureSprite != nullptr)
        glBindTexture(GL_TEXTURE_2D, material.textureSprite->images[0]->getTexture());
      scaleU = material.textureScale[0];
      scaleV = material.textureScale[1];
    }
    glBegin(GL_TRIANGLES);
    for (int triangleIndex : group->triangleIndices) {
      const ModelTriangle &t = model->triangles[triangleIndex];
      for (int j = 0; j < 3; ++j) {
        if (hasNormals)
          glNormal3fv(&model->normals[3 * t.normalIndices[j]]);
        // A corner written without a texture index has no texture coordinate.
        if (hasTexCoords && t.texCoordIndices[j] != 0) {
          // Texture coordinates are pairs at a 1-based index. A corner skipped by the test above
          // keeps the coordinate GL last received.
          const float *uv = &model->texCoords[2 * t.texCoordIndices[j]];
          glTexCoord2f(uv[0] * scaleU, uv[1] * scaleV);
        }
        glVertex3fv(&model->vertices[3 * t.vertexIndices[j]]);
      }
    }
    glEnd();
  }
  if (!hasTexCoords)
    glPopAttrib();
}

// No texture coordinates means the model is drawn untextured, hence opaque. Coordinates without
// materials sample whatever texture is bound, so false is returned. Groups without triangles are
// ignored.
bool isModelOpaque(const ObjModelData &model) {
  if (model.nbTexCoords == 0)
    return true;
  if (model.nbMaterials == 0)
    return false;
  for (const auto &group : model.groups) {
    if (group->triangleIndices.empty())
      continue;
    // A material without a picture keeps the texture bound before it.
    const ModelMaterial &material = model.materials[group->materialIndex];
    if (material.textureSprite == nullptr ||
        !isTextureOpaque(material.textureSprite->images[0]->getTexture()))
      return false;
  }
  return true;
}

namespace {

struct Point2 {
  float a, b;
};

// Degenerate here means all three corners share one coordinate, or two corners coincide.
bool isDegenerate(const Point2 p[3]) {
  bool isSameA = p[0].a == p[1].a && p[1].a == p[2].a;
  bool isSameB = p[0].b == p[1].b && p[1].b == p[2].b;
  auto same = [](const Point2 &u, const Point2 &v) { return u.a == v.a && u.b == v.b; };
  return isSameA || isSameB || same(p[0], p[1]) || same(p[1], p[2]) || same(p[0], p[2]);
}

// The result is the z of (u-o)×(v-o): positive when v lies left of the direction o→u, and zero
// when the points are collinear.
float cross2(const Point2 &o, const Point2 &u, const Point2 &v) {
  return (u.a - o.a) * (v.b - o.b) - (u.b - o.b) * (v.a - o.a);
}

// The triangle and the point projected on the first plane (xy, xz, yz) where
// the triangle is not degenerate; false when it is degenerate on all three.
bool isInsideProjected(const Float3 corners[3], const Float3 &point) {
  // Example: a triangle with equal x at every corner is degenerate in xy and xz, so it is tested
  // in yz.
  static const int axes[3][2] = {{0, 1}, {0, 2}, {1, 2}};
  for (const auto &axis : axes) {
    Point2 p[3];
    for (int k = 0; k < 3; ++k)
      p[k] = {corners[k][axis[0]], corners[k][axis[1]]};
    if (isDegenerate(p))
      continue;
    Point2 q = {point[axis[0]], point[axis[1]]};
    for (int k = 0; k < 3; ++k) {
      const Point2 &a = p[k], &b = p[(k + 1) % 3], &c = p[(k + 2) % 3];
      // q must lie on the same side of each edge as the opposite corner. On an edge the product is
      // 0 and counts as inside, and a NaN product fails the test.
      if (!(cross2(a, b, q) * cross2(a, b, c) >= 0.0f))
        return false;
    }
    return true;
  }
  return false;
}

// The sign of a distance truncated toward zero, without converting to int.
int truncatedSign(float distance) {
  // Example: 0.7 and -0.7 give 0, and 2.5 gives 1. With a unit normal the value is a distance, so
  // an end within 1 unit of the plane counts as on it.
  return distance >= 1.0f ? 1 : (distance <= -1.0f ? -1 : 0);
}

}  // namespace

// Returns the first hit in triangle order, not the one nearest to from.
bool segmentHitsModel(const ObjModelData &model, const Float3 &from, const Float3 &to,
                      Float3 &out) {
  Float3 direction = to - from;
  for (const ModelTriangle &t : model.triangles) {
    Float3 corners[3];
    for (int k = 0; k < 3; ++k)
      corners[k] = vertexAt(model.vertices, t.vertexIndices[k]);
    if (corners[0] == corners[1] || corners[1] == corners[2] || corners[0] == corners[2])
      continue;
    Float3 n = vertexAt(model.facetnorms, t.facetIndex);
    float d = -dot(n, corners[0]);
    float along = dot(n, direction);
    if (along == 0.0f)
      continue;  // parallel to the plane (or a zero normal)
    // Solves n·(to + s·direction) + d = 0 for s. Example: plane z=0, from (0,0,5), to (0,0,-5):
    // direction is (0,0,-10), s = -0.5, and the hit is (0,0,0).
    float t0 = -(dot(n, to) + d) / along;
    Float3 hit = to + direction * t0;
    if (!isInsideProjected(corners, hit))
      continue;
    int sideFrom = truncatedSign(dot(n, from) + d);
    int sideTo = truncatedSign(dot(n, to) + d);
    // Ends strictly on the same side are rejected. One end on or near the plane, or ends on
    // opposite sides, count as a hit.
    if ((sideFrom > 0 && sideTo > 0) || (sideFrom < 0 && sideTo < 0))
      continue;
    out = hit;
    return true;
  }
  return false;
}

void freeModel(ObjModelData *model) {
  // Materials are released before the model itself, and the pointer is invalid afterwards.
  releaseMaterials(model);
  delete model;
}
