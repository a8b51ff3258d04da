// What the world's tests build with: the six face picture names of a test
// cube type, a one-cube zone (10 world units a side) and an object record.
#pragma once

#include <string>

#include "CubeZone.h"
#include "CustomObject.h"

inline const std::string faceNames[6] = {"top.png",  "bottom.png", "front.png",
                                         "back.png", "left.png",   "right.png"};

inline CubeZone cubeAt(const Float3 &center) {
  return CubeZone(0, center, Float3(10, 10, 10));
}

inline CustomObject objectAt(const Float3 &position) {
  CustomObject record;
  record.position = position;
  return record;
}
