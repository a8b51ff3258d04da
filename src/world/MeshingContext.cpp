// Taking the cube types, textures and random offsets a region's meshing needs.
#include "MeshingContext.h"

#include "CubeType.h"
#include "CubeTypeManager.h"
#include "CubeZone.h"
#include "FatalReport.h"
#include "RandomGenerator.h"
#include "Scene3D.h"

namespace {

MeshCubeType meshCubeTypeOf(CubeType &type) {
  MeshCubeType look;
  look.isKnown = true;
  look.collidable = type.collidable;
  look.stretchTexture = type.stretchTexture;
  look.divideTextureCoordinates = type.divideTextureCoordinates;
  look.randomTextureCoordinates = type.randomTextureCoordinates;
  // Textures are loaded first, then their names copied, so the meshing never reads the CubeType.
  type.loadTextures();
  for (int f = 0; f < 6; ++f) {
    look.faceTexture[f] = type.getFaceTexture(f);
    look.faceShadowedTexture[f] = type.getFaceShadowedTexture(f);
  }
  look.shadowTexture = type.getShadowTexture();
  return look;
}

}  // namespace

MeshingContext MeshingContext::of(const std::vector<CubeZone> &zones) {
  MeshingContext context;
  context.isShadowed = shadowsEnabled;
  // Sized to the whole type list so an index looks its entry up directly; entries of unused types
  // stay unknown.
  context.cubeTypes.resize(static_cast<size_t>(cubeTypeManager->getNbCubeType()));
  for (const CubeZone &zone : zones) {
    int32_t id = zone.cubeTypeIndex;
    ASSERT(id >= 0);
    // Checks the index against the list and marks the type used.
    CubeType *type = cubeTypeManager->getCubeType(id);
    MeshCubeType &look = context.cubeTypes[static_cast<size_t>(id)];
    // Each type is built once, however many zones use it.
    if (!look.isKnown)
      look = meshCubeTypeOf(*type);
    // Drawn per zone, not per type: zones of types A (random), B, A give twelve numbers, consumed
    // in the same zone order by the mesher.
    if (look.randomTextureCoordinates)
      for (int k = 0; k < Scene3D::nbBoxRandomDraws; ++k)
        context.randomDraws.push_back(randomNumber());
  }
  // Walked by index, so the list is ascending.
  for (size_t i = 0; i < context.cubeTypes.size(); ++i)
    if (context.cubeTypes[i].isKnown)
      context.usedCubeTypes.push_back(static_cast<int32_t>(i));
  return context;
}

const MeshCubeType &MeshingContext::typeOf(const CubeZone &zone) const {
  // No bound check: the zone must belong to the list the context was built from.
  return cubeTypes[static_cast<size_t>(zone.cubeTypeIndex)];
}
