// What turning a region's zones into faces needs besides the zones, taken on
// the main thread so that the meshing itself reads nothing shared and may run
// on any thread: per cube type its face textures (GL texture names, loaded
// here), texture options and collidable flag; the random texture offsets of
// the zones whose type asks for them, drawn here in zone order; and whether
// shadow overlays are added.
#pragma once

#include <cstdint>
#include <vector>

class CubeZone;

// One cube type as the meshing sees it.
struct MeshCubeType {
  bool isKnown = false;
  bool collidable = false;
  bool stretchTexture = false;
  bool divideTextureCoordinates = false;
  bool randomTextureCoordinates = false;
  int faceTexture[6] = {};
  int faceShadowedTexture[6] = {};
  int shadowTexture = 0;
};

class MeshingContext {
 public:
  // Main thread only. Checks every zone's cube type index (the fatal
  // reports "id >= 0" and the type list's own), loads the textures of the
  // types the zones use (marking them used) and draws the random offsets.
  static MeshingContext of(const std::vector<CubeZone> &zones);

  // The type of a zone of the list (its index was checked).
  const MeshCubeType &typeOf(const CubeZone &zone) const;

  // Indexed by cube type index; entries of types no zone uses are unknown.
  std::vector<MeshCubeType> cubeTypes;
  // The indices of the types the zones use, ascending.
  std::vector<int32_t> usedCubeTypes;
  // Six numbers per zone of a random-offset type, in zone order.
  std::vector<int> randomDraws;
  bool isShadowed = true;
};
