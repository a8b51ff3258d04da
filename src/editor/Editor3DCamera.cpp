// The editor camera: an orbit around the cursor at orbitDistance (wheel, 0 to
// 300), turned by dragging with the left button; on release the view eases
// back to the nearest of four quadrant views, which steer the arrow keys.
// A left click puts the cursor in front of the face under the pointer, a
// middle click picks that face's cube type.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "Camera.h"
#include "DeviceManager.h"
#include "Editor3D.h"
#include "EditorPointing.h"
#include "IndexedWorld.h"
#include "Water.h"
#include "Scene3D.h"

namespace {

const int32_t buttonMiddle = 1;
const int32_t buttonWheelUp = 3;
const int32_t buttonWheelDown = 4;
const float orbitStep = 15.f;
const float orbitMax = 300.f;
// Pixels the pointer may move between the press and the release of a click.
const int clickSlop = 3;

}  // namespace

void Editor3D::placeCamera() {
  if (isMouseButtonDown[0]) {
    // The camera stays as the mouse turned it; the quadrant follows it.
    float a = (45.f - (scene3D->camera->heading + 180.f)) / 90.f;
    float quadrant = std::fmod(std::floor(a), 4.f);
    if (quadrant < 0.f)
      quadrant += 4.f;
    viewQuadrant = static_cast<int>(quadrant);
    viewYaw = static_cast<float>(viewQuadrant) * 90.f + 180.f;
  } else {
    scene3D->easeCameraToward(-viewPitch, -viewYaw, -viewRoll);
  }
  scene3D->placeCameraOrbit(cursorWorldPosition(), orbitDistance);
}

void Editor3D::onMouse(const MouseEvent &event, int nbObjectTypes) {
  if (event.state == mouseStatePressed) {
    if (event.button == buttonWheelUp && orbitDistance > 0.f)
      orbitDistance -= orbitStep;
    if (event.button == buttonWheelDown && orbitDistance < orbitMax)
      orbitDistance += orbitStep;
  }
  if (event.state == mouseStateDragged || event.state == mouseStateMoved)
    scene3D->mouseLook(Int2(event.x, event.y), isMouseButtonDown[0]);
  // The "Menu" button opens one more root menu each time.
  bool isOnMenuButton = EditorMenuTree::isOnMenuButton(event);
  bool isOnMenu = isOnMenuButton || menuTree.isOnOpenMenu(event.x, event.y);
  if (isOnMenuButton)
    menuTree.openRootMenu(*this);
  // A menu entry's change to the world is one step of the history.
  history.begin();
  menuTree.handleMenus(*this, event, nbObjectTypes);
  history.end();
  trackClick(event, isOnMenu);
}

void Editor3D::trackClick(const MouseEvent &event, bool isOnMenu) {
  if (event.state == mouseStatePressed && event.button == buttonMiddle && !isOnMenu) {
    pickCubeType(event.x, event.y);
    return;
  }
  if (event.state == mouseStatePressed && event.button == 0) {
    isClickPending = !isOnMenu;
    clickStart = Int2(event.x, event.y);
    return;
  }
  if (!isClickPending)
    return;
  bool isNear = std::abs(event.x - clickStart.x()) <= clickSlop &&
                std::abs(event.y - clickStart.y()) <= clickSlop;
  if (!isNear) {
    // A drag turns the camera and moves nothing.
    isClickPending = false;
    return;
  }
  if (event.state == mouseStateReleased && event.button == 0) {
    isClickPending = false;
    pointAt(event.x, event.y);
  }
}

void Editor3D::pointerRay(int x, int y, Float3 &origin, Float3 &direction,
                          float &maxDistance) const {
  EditorPointing::rayThroughPixel(x, y, origin, direction);
  // The water surface hides what lies beyond it.
  maxDistance = std::numeric_limits<float>::infinity();
  if (indexedWorld->waterEnabled && indexedWorld->water != NULL)
    maxDistance =
        EditorPointing::distanceToWater(origin, direction, indexedWorld->water->waterPosition.y());
}

void Editor3D::pointAt(int x, int y) {
  Float3 origin, direction;
  float maxDistance = 0.f;
  pointerRay(x, y, origin, direction, maxDistance);
  Int3 cell;
  if (EditorPointing::cellInFront(origin, direction, cell, maxDistance))
    cursor = cell;
}

void Editor3D::pickCubeType(int x, int y) {
  Float3 origin, direction;
  float maxDistance = 0.f;
  pointerRay(x, y, origin, direction, maxDistance);
  int type = 0;
  if (!EditorPointing::cubeTypeInFront(origin, direction, type, maxDistance))
    return;
  if (type < 0 || type >= indexedWorld->getNbCubeType())
    return;
  currentCubeType = type;
  printf("Cube type %d picked\n", type + 1);
  fflush(stdout);
}
