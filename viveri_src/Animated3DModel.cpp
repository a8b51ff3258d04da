// Frames stepped on the millisecond clock while the model is drawn; by
// default downwards (2, 1, 0, 2, ...) inside the frame range.
#include "Animated3DModel.h"

#include "DeviceManager.h"
#include "FatalReport.h"
#include "ObjModel.h"

#include <cmath>
#include <limits>

namespace {

// Saturates a 64-bit sum to the int32 range instead of letting the narrowing wrap it.
int32_t clampToInt32(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max())
    return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min())
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

}  // namespace

// The range starts as the whole list, 0 to the last index, and the first draw after clock time 0
// steps downwards from frame 0, so it wraps to the last frame.
Animated3DModel::Animated3DModel(const std::vector<std::string> &fileNames, float scale)
    : currentFrame(0),
      framePeriod(500),
      isIncreasing(false),
      isAnimating(true),
      nextFrameTime(0),
      idFrameMin(0),
      idFrameMax(static_cast<int>(fileNames.size()) - 1) {
  ASSERT(fileNames.size() > 0);
  for (const std::string &fileName : fileNames)
    frames.push_back(std::make_unique<ObjModel>(fileName, scale, 0.0f));
}

Animated3DModel::~Animated3DModel() = default;

void Animated3DModel::advanceAnimation(int32_t nowMs) {
  // At most one frame step per call, however long since the last: with a period of 500,
  // nextFrameTime 0 and nowMs 1200, the frame steps once and the next step waits until after 1700.
  if (!(nowMs > nextFrameTime && isAnimating))
    return;
  // A huge or negative period never wraps the clock sum around.
  nextFrameTime = clampToInt32(static_cast<int64_t>(nowMs) + framePeriod);
  if (isIncreasing) {
    ++currentFrame;
    if (currentFrame > idFrameMax)
      currentFrame = idFrameMin;
  } else {
    --currentFrame;
    if (currentFrame < idFrameMin)
      currentFrame = idFrameMax;
  }
}

void Animated3DModel::draw() {
  advanceAnimation(getTimeMs());
  ASSERT(currentFrame >= 0 && currentFrame < getNbFrames());
  frames[currentFrame]->draw();
}

// Every frame must be opaque, since draw may show any one of them.
bool Animated3DModel::isOpaque() const {
  for (const auto &frame : frames) {
    if (!frame->isOpaque())
      return false;
  }
  return true;
}

bool Animated3DModel::collideSegment(const Float3 &from, const Float3 &to, Float3 &out) {
  ASSERT(currentFrame >= 0 && currentFrame < getNbFrames());
  return frames[currentFrame]->collideSegment(from, to, out);
}

void Animated3DModel::setFrameRange(int idFrameMin, int idFrameMax) {
  ASSERT(idFrameMin < idFrameMax && idFrameMin >= 0);
  // The check above makes idFrameMax positive, so the mixed-sign comparison
  // is exact.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
  ASSERT(idFrameMax < frames.size());
#pragma GCC diagnostic pop
  this->idFrameMin = idFrameMin;
  this->idFrameMax = idFrameMax;
  if (currentFrame > idFrameMax || currentFrame < idFrameMin)
    currentFrame = idFrameMin;
}

int Animated3DModel::framePeriodFromSpeed(float speed) {
  if (std::isnan(speed) || speed == 0.0f)
    return std::numeric_limits<int>::max();
  // For example a speed of 200 gives 500 ms and 0.5 gives 200000; a negative speed gives a
  // negative period, which puts the next change before now, so every draw steps.
  double period = std::trunc(100000.0 / speed);
  if (period > std::numeric_limits<int>::max())
    return std::numeric_limits<int>::max();
  if (period < std::numeric_limits<int>::min())
    return std::numeric_limits<int>::min();
  return static_cast<int>(period);
}
