// Meshing a region zone by zone, with the random offsets handed out in zone
// order.
#include "RegionMesher.h"

#include "CubeZone.h"
#include "MeshingContext.h"
#include "Scene3D.h"
#include "ZoneGrid.h"

namespace {

// The zones' random offsets, six for each zone of a random-offset type.
class RandomDrawsInOrder {
 public:
  explicit RandomDrawsInOrder(const MeshingContext &context) : context(context) {}
  const int *next(const CubeZone &zone) {
    if (!context.typeOf(zone).randomTextureCoordinates)
      return nullptr;
    const int *draws = context.randomDraws.data() + used;
    used += Scene3D::nbBoxRandomDraws;
    return draws;
  }

 private:
  const MeshingContext &context;
  size_t used = 0;
};

}  // namespace

RegionMesh RegionMesher::mesh(const std::vector<CubeZone> &zones, const MeshingContext &context) {
  RegionMesh mesh;
  RandomDrawsInOrder draws(context);
  // The hidden-face questions go to a grid of the zones, built once here.
  ZoneGrid grid(zones, context);
  for (size_t i = 0; i < zones.size(); ++i)
    zones[i].buildGeometry(mesh.groups, grid, i, context, draws.next(zones[i]));
  mesh.measure();
  mesh.usedCubeTypes = context.usedCubeTypes;
  return mesh;
}

RegionMesh RegionMesher::meshByListScan(const std::vector<CubeZone> &zones,
                                        const MeshingContext &context) {
  RegionMesh mesh;
  RandomDrawsInOrder draws(context);
  for (const CubeZone &zone : zones)
    zone.buildGeometry(mesh.groups, zones, context, draws.next(zone));
  mesh.measure();
  mesh.usedCubeTypes = context.usedCubeTypes;
  return mesh;
}
