// The view frustum's box test against a known perspective. The region
// drawing's use of it (the same frames with and without skipping regions) is
// tested with the drawing.
#include "ViewFrustum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The camera at the origin looking towards -z: 90 degrees both ways, near 1,
// far 100 (the perspective matrix GL makes for it, column by column).
ViewFrustum frustumOfKnownView() {
  const float near = 1.f, far = 100.f;
  const float projection[16] = {1,
                                0,
                                0,
                                0,
                                0,
                                1,
                                0,
                                0,
                                0,
                                0,
                                (far + near) / (near - far),
                                -1,
                                0,
                                0,
                                2 * far * near / (near - far),
                                0};
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  return ViewFrustum(projection, identity);
}

TEST(ViewFrustumTest, BoxesWhollyOutsideOnePlaneAreOutside) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char *what;
    Float3 low, high;
    bool isOutside;
  } cases[] = {
      {"ahead", Float3(-1, -1, -20), Float3(1, 1, -10), false},
      {"around the camera", Float3(-1, -1, -1), Float3(1, 1, 1), false},
      {"behind", Float3(-5, -5, 5), Float3(5, 5, 10), true},
      {"left", Float3(-40, -1, -20), Float3(-30, 1, -10), true},
      {"right", Float3(30, -1, -20), Float3(40, 1, -10), true},
      {"below", Float3(-1, -40, -20), Float3(1, -30, -10), true},
      {"above", Float3(-1, 30, -20), Float3(1, 40, -10), true},
      {"across the left plane", Float3(-40, -1, -20), Float3(-19, 1, -10), false},
      {"beyond the far plane", Float3(-1, -1, -150), Float3(1, 1, -120), true},
      {"across the far plane", Float3(-1, -1, -150), Float3(1, 1, -99), false},
      // The left plane runs through x = z; 0.5 units off it is within the
      // margin, 2 units is not.
      {"half a unit left of the left plane", Float3(-20.8f, 0, -20), Float3(-20.8f, 0, -20), false},
      {"two units left of the left plane", Float3(-23, 0, -20), Float3(-23, 0, -20), true},
      {"empty", Float3(1, 1, -10), Float3(-1, 1, -20), true},
      {"not a number", Float3(nan, -40, -20), Float3(1, -30, -10), false},
      {"infinite", Float3(-40, -1, -20), Float3(-30, inf, -10), false},
  };
  ViewFrustum frustum = frustumOfKnownView();
  for (const auto &c : cases)
    EXPECT_EQ(frustum.isBoxOutside(c.low, c.high), c.isOutside) << c.what;
}

// Matrices that say nothing (all zero) never cull.
TEST(ViewFrustumTest, DegenerateMatricesNeverCull) {
  const float zero[16] = {};
  ViewFrustum frustum(zero, zero);
  EXPECT_FALSE(frustum.isBoxOutside(Float3(1000, 1000, 1000), Float3(1001, 1001, 1001)));
}

}  // namespace
