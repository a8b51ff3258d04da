// The editor's state and the cursor's world position. The keys are in
// Editor3DKeys.cpp, the actions keys and menus share in Editor3DActions.cpp,
// the camera and mouse in Editor3DCamera.cpp, boxes in Editor3DBoxes.cpp,
// drawing in Editor3DDraw.cpp; the dialog and the menus have their own
// classes.
#include "Editor3D.h"

#include "WorldIndexator.h"

Editor3D::Editor3D(Font *font, IndexedWorld *indexedWorld)
    : dialog(font),
      menuTree(font),
      cursor(0, 0, 0),
      boxStart(0, 0, 0),
      textColor(colourWhite),
      worldGeneration([this](const Int3 &cornerA, const Int3 &cornerB, int cubeType) {
        return addBoxAcrossRegions(cornerA, cornerB, cubeType);
      }),
      font(font),
      indexedWorld(indexedWorld) {}

int Editor3D::regionCubes() {
  return static_cast<int>(worldIndexator->regionSize / 10.f);
}

Float3 Editor3D::cursorWorldPosition() const {
  return Float3(static_cast<float>(cursor.x()), static_cast<float>(cursor.y()),
                static_cast<float>(cursor.z())) *
         10.f;
}

std::string Editor3D::cubeText(const Int3 &cube) {
  return "(" + std::to_string(cube.x()) + ", " + std::to_string(cube.y()) + ", " +
         std::to_string(cube.z()) + ")";
}

EditorOptions Editor3D::currentOptions() const {
  EditorOptions options;
  options.nbRandomCubes = worldGeneration.nbRandomCubes;
  options.heightmapAccuracy = worldGeneration.heightmapAccuracy;
  options.heightFactor = worldGeneration.heightFactor;
  options.orbitDistance = orbitDistance;
  return options;
}

void Editor3D::loadOptions() {
  savedOptions = EditorOptions::read();
  worldGeneration.nbRandomCubes = savedOptions.nbRandomCubes;
  worldGeneration.heightmapAccuracy = savedOptions.heightmapAccuracy;
  worldGeneration.heightFactor = savedOptions.heightFactor;
  orbitDistance = savedOptions.orbitDistance;
}

void Editor3D::saveOptionsIfChanged() {
  EditorOptions options = currentOptions();
  if (options == savedOptions)
    return;
  // A file that cannot be written is said once for these options, not
  // every frame.
  options.write();
  savedOptions = options;
}
