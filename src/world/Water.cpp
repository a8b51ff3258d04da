// The water square's place around the camera and its height from the clock.
#include "Water.h"

#include <cmath>

#include "Camera.h"
#include "DeviceManager.h"

namespace {

// One rise and fall of the surface, in milliseconds.
const int32_t waterPeriodMs = 4000;

}  // namespace

Water::Water(float tileSize)
    : extent(30.f),
      extentMin(0.f),
      nbRepeats(0.f),
      tileSize(tileSize),
      underwaterColor{0, 104, 255, 128},
      waterPosition(0.f, -1.f, 0.f),
      drawLayers(false) {}

float Water::surfaceHeight(int32_t timeMs) {
  // The remainder of a negative time is brought back into the period.
  int32_t t = timeMs % waterPeriodMs;
  if (t < 0)
    t += waterPeriodMs;
  float period = static_cast<float>(waterPeriodMs);
  if (t <= waterPeriodMs / 2)
    return static_cast<float>(t) / period * 12.f - 8.f;
  return -2.f - static_cast<float>(t - waterPeriodMs / 2) / period * 12.f;
}

float Water::snap(float cameraCoordinate, float nbRepeats) {
  // A square too small to repeat its texture follows the camera exactly.
  if (!(nbRepeats >= 1.f))
    return cameraCoordinate;
  return nbRepeats * std::trunc(cameraCoordinate / nbRepeats);
}

void Water::update(const Camera &camera) {
  waterPosition.x() = snap(camera.position.x(), nbRepeats);
  waterPosition.z() = snap(camera.position.z(), nbRepeats);
  waterPosition.y() = surfaceHeight(getTimeMs());
}

void Water::place(float low, float high, const Camera &camera) {
  extent = 2.f * high;
  extentMin = 2.f * low;
  nbRepeats = std::trunc((2.f * high - 2.f * low) / tileSize);
  update(camera);
}

bool Water::isAbove(const Camera &camera) const {
  return waterPosition.y() > camera.position.y();
}
