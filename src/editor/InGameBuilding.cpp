// The in-game creation's corners, keys, camera turning and preview.
#include "InGameBuilding.h"

#include "Camera.h"
#include "DeviceManager.h"
#include "EditorWireBoxes.h"
#include "Scene3D.h"

void InGameBuilding::startBuild(const Float3 &position) {
  if (isBuildingCubes)
    return;
  // Divided by 10 and truncated toward zero (float to int truncates).
  buildAnchor = Int3(static_cast<int>(position.x() / 10.f), static_cast<int>(position.y() / 10.f),
                     static_cast<int>(position.z() / 10.f));
  buildMoving = buildAnchor;
  isBuildValidated = false;
  isBuildingCubes = true;
  // The camera turns by the pointer's motion from where it is now, not from
  // wherever mouse look last left it (the origin at start-up).
  scene3D->lastMousePosition = mousePosition;
}

bool InGameBuilding::manageBuild(Int3 &anchor, Int3 &moving) {
  if (!isBuildingCubes)
    return false;
  anchor = buildAnchor;
  moving = buildMoving;
  if (!isBuildValidated)
    return false;
  isBuildingCubes = false;
  return true;
}

bool InGameBuilding::onBuildKey(char key, const Int3 &step) {
  if (!isBuildingCubes)
    return false;
  buildMoving = buildMoving + step;
  if (key == ' ')
    isBuildValidated = true;
  return true;
}

bool InGameBuilding::onBuildMouse(const MouseEvent &event) {
  if (!isBuildingCubes)
    return false;
  if (event.state == mouseStateDragged || event.state == mouseStateMoved) {
    Camera *camera = scene3D->camera;
    camera->rotatePitch(-static_cast<float>(event.y - scene3D->lastMousePosition.y()));
    camera->rotateHeading(-static_cast<float>(event.x - scene3D->lastMousePosition.x()));
    scene3D->lastMousePosition = Int2(event.x, event.y);
    // The range the player's own mouse look keeps: never over the top.
    if (camera->pitch > 90.f)
      camera->setPitch(90.f);
    else if (camera->pitch < -90.f)
      camera->setPitch(-90.f);
  }
  return true;
}

void InGameBuilding::drawBuild() const {
  if (isBuildingCubes)
    EditorWireBoxes::drawCorners(buildMoving, &buildAnchor, markerSize);
}
