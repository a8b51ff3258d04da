/*
 * Builds editor terrain as boxes, each handed to the BoxAdder given at construction.
 * generateRegion sets the two cube types, clears the recorded corner pairs and then runs
 * generateTerrain followed by addRandomBoxes. generateTerrain makes a one-cube flat slab, a
 * staircase hillside, one column for a uniform grid, or merged runs of equal heights. The random
 * boxes are lifted onto what this region already recorded, so every built piece goes through
 * record before addRandomBoxes reads the pairs. generateFromHeightmap samples the picture into one
 * grid per region and calls generateRegion once for each region.
 */
#include "Editor3DWorldGeneration.h"

#include <cstdio>

#include "FatalReport.h"
#include "HeightMap.h"
#include "RandomGenerator.h"

namespace {

const char *const heightmapFileName = "world_heightmap.png";

bool allLess(const Int3 &a, const Int3 &b) {
  return a.x() < b.x() && a.y() < b.y() && a.z() < b.z();
}

bool allLessOrEqual(const Int3 &a, const Int3 &b) {
  return a.x() <= b.x() && a.y() <= b.y() && a.z() <= b.z();
}

// Draws one number modulo m.
int draw(int m) {
  // m must not be 0; the one caller with a variable bound checks it first.
  return randomNumber() % m;
}

// One run of equal heights along an axis, as it is built.
struct Run {
  // begin is the low corner of the run's first sample, end the high corner of the latest merged
  // sample, value their shared height.
  Int3 begin;
  Int3 end;
  int value;
};

}  // namespace

Editor3DWorldGeneration::Editor3DWorldGeneration(BoxAdder addBox) : addBox(std::move(addBox)) {}

// addRandomBoxes reads the two vectors as pairs by index, so they must grow together.
void Editor3DWorldGeneration::record(const Int3 &first, const Int3 &second) {
  cubesPosBeg.push_back(first);
  cubesPosEnd.push_back(second);
  ASSERT(cubesPosBeg.size() == cubesPosEnd.size());
}

void Editor3DWorldGeneration::addTop(const Int3 &first, const Int3 &second) {
  addBox(first, second, topType);
}

void Editor3DWorldGeneration::addColumn(const Int3 &lower, const Int3 &upper) {
  // A run of height 0 (only a hand-made grid has one) adds nothing.
  if (upper.y() <= lower.y())
    return;
  // For example lower.y 0 and upper.y 4 give a body from 0 to 3 and a one-cube top from 3 to 4.
  if (upper.y() > lower.y() + 1) {
    addBox(lower, Int3(upper.x(), upper.y() - 1, upper.z()), bodyType);
    addBox(Int3(lower.x(), upper.y() - 1, lower.z()), upper, topType);
  } else {
    addBox(lower, upper, topType);
  }
}

// Types and recorded pairs are reset before any box is added, so random boxes settle only on this
// region's pieces; the result is always true.
bool Editor3DWorldGeneration::generateRegion(const Int3 &center, int hillside,
                                             const unsigned char *heights, int rangeGeneration,
                                             int bodyType, int topType, int width, int height) {
  Int2 sizeHeightmap(width, height);
  ASSERT(sizeHeightmap.width() <= rangeGeneration && sizeHeightmap.height() <= rangeGeneration);
  ASSERT(sizeHeightmap.width() >= 0 && sizeHeightmap.height() >= 0);
  printf("=");
  fflush(stdout);
  this->bodyType = bodyType;
  this->topType = topType;
  cubesPosBeg.clear();
  cubesPosEnd.clear();
  generateTerrain(center, hillside, heights, rangeGeneration, width, height);
  addRandomBoxes(center, hillside, rangeGeneration);
  return true;
}

void Editor3DWorldGeneration::generateTerrain(const Int3 &center, int hillside,
                                              const unsigned char *heights, int rangeGeneration,
                                              int width, int height) {
  const int a = center.x(), b = center.y(), c = center.z();
  // v is half the region edge: with rangeGeneration 32, v is 16 and the flat slab spans x and z
  // from -16 to +16 around the centre, one cube thick at b.
  const int v = rangeGeneration / 2;
  if (hillside == 0) {
    if (heights == NULL || width == 0 || height == 0) {
      Int3 first(a - v, b, c - v), second(a + v, b + 1, c + v);
      addTop(first, second);
      record(first, second);
      return;
    }
    bool isFlat = true;
    // Every sample is compared with the first; a uniform grid becomes one column across the whole
    // region, heights[0] cubes high.
    for (int s = 1; s < width * height; ++s)
      isFlat = isFlat && heights[s] == heights[0];
    if (isFlat) {
      Int3 lower(a - v, b, c - v), upper(a + v, b + heights[0], c + v);
      addColumn(lower, upper);
      record(lower, upper);
      return;
    }
    mergeRuns(center, heights, rangeGeneration, width, height);
    return;
  }
  // One step per i, from -v to v-1: with hillside 1 and v 16, i = -16 gives a one-cube slice at x
  // = a-16, y from b-16 to b-15, spanning z from c-16 to c+17.
  for (int i = -v; i < v; ++i) {
    Int3 first, second;
    switch (hillside) {
      case 1:
        first = Int3(a + i, b + i, c - v);
        second = Int3(a + i + 1, b + i + 1, c + v + 1);
        break;
      case 2:
        first = Int3(a + i, b - i, c - v);
        second = Int3(a + i + 1, b - i - 1, c + v + 1);
        break;
      case 3:
        first = Int3(a - v, b + i, c + i);
        second = Int3(a + v + 1, b + i + 1, c + i + 1);
        break;
      case 4:
        first = Int3(a - v, b - i, c + i);
        second = Int3(a + v + 1, b - i - 1, c + i + 1);
        break;
      default:
        ASSERT(hillside >= 0 && hillside <= 4);
    }
    addTop(first, second);
    record(first, second);
  }
}

void Editor3DWorldGeneration::mergeRuns(const Int3 &center, const unsigned char *heights,
                                        int rangeGeneration, int width, int height) {
  const int b = center.y();
  const int x0 = center.x() - rangeGeneration / 2, z0 = center.z() - rangeGeneration / 2;
  // Sample (i, k) covers rangeGeneration/width cubes: with range 32 and width 16, sample 3 spans
  // x0+6 to x0+8, and its top is at b plus its height.
  auto sampleLow = [&](int i, int k) {
    return Int3(x0 + rangeGeneration * i / width, b, z0 + rangeGeneration * k / height);
  };
  auto sampleHigh = [&](int i, int k) {
    return Int3(x0 + rangeGeneration * (i + 1) / width, b + heights[i + k * width],
                z0 + rangeGeneration * (k + 1) / height);
  };
  std::vector<Int3> posBegCubesVert, posEndCubesVert, posBegCubesHoriz, posEndCubesHoriz;
  // Walks one line of samples (a column along z or a row along x).
  auto walk = [&](int count, auto sampleAt, std::vector<Int3> &begins, std::vector<Int3> &ends,
                  bool isAlongZ) {
    Run run{};
    for (int s = 0; s < count; ++s) {
      int i = 0, k = 0;
      sampleAt(s, i, k);
      int value = heights[i + k * width];
      Int3 posEnd = sampleHigh(i, k);
      // Along z only z grows and along x only x grows, so a run stays one sample wide.
      if (s > 0 && value == run.value) {
        if (isAlongZ) {
          int shouldBeX = run.end.x();
          ASSERT(shouldBeX == posEnd.x());
          run.end.z() = posEnd.z();
        } else {
          run.end.x() = posEnd.x();
        }
        continue;
      }
      if (s > 0) {
        if (isAlongZ) {
          Int3 previousPosEnd = run.end;
          ASSERT(previousPosEnd.x() == posEnd.x());
        }
        begins.push_back(run.begin);
        ends.push_back(run.end);
        record(run.begin, run.end);
      }
      run = Run{sampleLow(i, k), posEnd, value};
    }
    begins.push_back(run.begin);
    ends.push_back(run.end);
  };
  for (int i = 0; i < width; ++i)
    walk(
        height,
        [i](int s, int &si, int &sk) {
          si = i;
          sk = s;
        },
        posBegCubesVert, posEndCubesVert, true);
  for (int k = 0; k < height; ++k)
    walk(
        width,
        [k](int s, int &si, int &sk) {
          si = s;
          sk = k;
        },
        posBegCubesHoriz, posEndCubesHoriz, false);
  ASSERT(posBegCubesVert.size() == posEndCubesVert.size());
  ASSERT(posBegCubesHoriz.size() == posEndCubesHoriz.size());
  // The direction that produced fewer runs is built, which means fewer boxes; on a tie the rows
  // along x are used.
  bool isVertical = posBegCubesVert.size() < posBegCubesHoriz.size();
  const std::vector<Int3> &begins = isVertical ? posBegCubesVert : posBegCubesHoriz;
  const std::vector<Int3> &ends = isVertical ? posEndCubesVert : posEndCubesHoriz;
  for (size_t r = 0; r < begins.size(); ++r) {
    addColumn(begins[r], ends[r]);
    record(begins[r], ends[r]);
  }
}

void Editor3DWorldGeneration::addRandomBoxes(const Int3 &center, int hillside,
                                             int rangeGeneration) {
  const int a = center.x(), b = center.y(), c = center.z();
  const int v = rangeGeneration / 2;
  // A bound of 0 gives no extra boxes, and draw is then never called with 0.
  int f = nbRandomCubes > 0 ? draw(nbRandomCubes) : 0;
  int nbBig = 0, nbMedium = 0, nbSmall = 0;
  for (int m = 0; m < f; ++m) {
    // Below 5 counts a big box, 5 to 24 a medium one, 25 to 61 a small one, and the rest stay
    // single cubes; the second loop gives the sizes by index, big ones first.
    int d = draw(100);
    if (d < 5)
      ++nbBig;
    else if (d < 25)
      ++nbMedium;
    else if (d < 62)
      ++nbSmall;
  }
  for (int m = 0; m < f; ++m) {
    // hillside must be 0 to 4 here, so that baseHeights picks the ground height the terrain has at
    // that spot, for example b+p on hillside 1.
    int p = draw(rangeGeneration) - v;
    int q = draw(rangeGeneration) - v;
    int x = a + p, z = c + q;
    const int baseHeights[5] = {b, b + p, b - p, b + q, b - q};
    int y = baseHeights[hillside];
    Int3 lower(x, y, z), upper(x + 1, y + 1, z + 1);
    if (m < nbBig) {
      int r[7], s[7];
      for (int n = 1; n <= 6; ++n)
        r[n] = draw(3);
      // Each side reaches out by a product of two factors from 1 to 3, so 1 to 9 cubes: with r[5]
      // = 2 and r[6] = 0 the low x is x-3.
      lower = Int3(x - (r[5] + 1) * (r[6] + 1), y - (r[4] + 1) * (r[3] + 1),
                   z - (r[2] + 1) * (r[1] + 1));
      for (int n = 1; n <= 6; ++n)
        s[n] = draw(3);
      upper = Int3(x + (s[6] + 1) * (s[5] + 1), y + (s[4] + 1) * (s[3] + 1),
                   z + (s[2] + 1) * (s[1] + 1));
    } else if (m < nbBig + nbMedium) {
      // A medium box reaches 1 to 3 cubes on each side; a small one 0 to 1 below and 1 to 2 above.
      int r1 = draw(3), r2 = draw(3), r3 = draw(3);
      lower = Int3(x - r3 - 1, y - r2 - 1, z - r1 - 1);
      int s1 = draw(3), s2 = draw(3), s3 = draw(3);
      upper = Int3(x + s3 + 1, y + s2 + 1, z + s1 + 1);
    } else if (m < nbBig + nbMedium + nbSmall) {
      int r1 = draw(2), r2 = draw(2), r3 = draw(2);
      lower = Int3(x - r3, y - r2, z - r1);
      int s1 = draw(2), s2 = draw(2), s3 = draw(2);
      upper = Int3(x + s3 + 1, y + s2 + 1, z + s1 + 1);
    }
    // Settling on what this region's generation already built.
    bool isDropped = false;
    // On an overlap with a recorded box, the new box keeps its height and is moved to sit on that
    // box's top, and the scan restarts because the move can cause a new overlap. Each lift
    // strictly raises lower.y, so the restarts end.
    for (size_t n = 0; n < cubesPosBeg.size();) {
      const Int3 &B = cubesPosBeg[n];
      const Int3 &E = cubesPosEnd[n];
      if (allLessOrEqual(B, upper) && allLess(lower, E)) {
        int boxHeight = upper.y() - lower.y();
        lower.y() = E.y();
        upper.y() = E.y() + boxHeight;
        n = 0;
      } else if (allLess(B, upper) && allLessOrEqual(upper, E)) {
        isDropped = true;
        break;
      } else {
        ++n;
      }
    }
    // Recorded before it is added, so later random boxes settle on it too.
    if (!isDropped && allLess(lower, upper)) {
      record(lower, upper);
      addColumn(lower, upper);
    }
  }
}

void Editor3DWorldGeneration::generateOneRegion(const Int3 &cursor, int regionCubes, int bodyType,
                                                int topType, int hillside) {
  printf("Generate random at %s (type %d)", consoleText(cursor).c_str(), hillside);
  fflush(stdout);
  generateRegion(cursor, hillside, NULL, regionCubes, bodyType, topType, 0, 0);
  printf("\n");
  fflush(stdout);
}

bool Editor3DWorldGeneration::generateFromHeightmap(const Int3 &cursor, int regionCubes,
                                                    int bodyType, int topType, int n,
                                                    const RegionProgress &progress) {
  printf("Generate random full world ...\n");
  fflush(stdout);
  if (!fileExists(heightmapFileName))
    return false;
  HeightMap image;
  if (!image.load(heightmapFileName))
    return false;
  // l samples per region edge: 32 cubes at accuracy 2 give 16 samples, each 2 cubes wide.
  const int l = regionCubes / heightmapAccuracy;
  const int64_t W = image.getWidth(), H = image.getHeight();
  std::vector<unsigned char> grid(static_cast<size_t>(l) * static_cast<size_t>(l));
  // With n = 8, rx and rz run from -4 to 3, eight regions per axis.
  for (int rx = -n / 2; rx <= n / 2 - 1; ++rx)
    for (int rz = -n / 2; rz <= n / 2 - 1; ++rz) {
      const float fn = static_cast<float>(n);
      // Region rx gets the picture's columns from W*(rx+n/2)/n to W*(rx+n/2+1)/n: for W 256, n 8
      // and rx -4, that is 0 to 32.
      Int2 imagePosExtremity1(
          static_cast<int>(static_cast<float>(W) * static_cast<float>(rx + n / 2) / fn),
          static_cast<int>(static_cast<float>(H) * static_cast<float>(rz + n / 2) / fn));
      Int2 imagePosExtremity2(
          static_cast<int>(static_cast<float>(W) * static_cast<float>(rx + n / 2 + 1) / fn),
          static_cast<int>(static_cast<float>(H) * static_cast<float>(rz + n / 2 + 1) / fn));
      for (int i = 0; i < l; ++i)
        for (int k = 0; k < l; ++k) {
          // A span of 32 pixels over l = 16 samples reads every second pixel.
          Int2 coordinatesInHeightmapImage(
              imagePosExtremity1.x() + i * (imagePosExtremity2.x() - imagePosExtremity1.x()) / l,
              imagePosExtremity1.y() + k * (imagePosExtremity2.y() - imagePosExtremity1.y()) / l);
          ASSERT(coordinatesInHeightmapImage.x() >= imagePosExtremity1.x());
          ASSERT(coordinatesInHeightmapImage.y() >= imagePosExtremity1.y());
          ASSERT(coordinatesInHeightmapImage.x() <= imagePosExtremity2.x());
          ASSERT(coordinatesInHeightmapImage.y() <= imagePosExtremity2.y());
          int red = image.red(coordinatesInHeightmapImage.x(), coordinatesInHeightmapImage.y());
          // A height is red*heightFactor/10 + 1, at least 1: red 255 at factor 2 gives 52.
          grid[static_cast<size_t>(i) + static_cast<size_t>(k) * static_cast<size_t>(l)] =
              static_cast<unsigned char>(red * heightFactor / 10 + 1);
        }
      // With 32 cubes per region, rx = -4 centres the region 112 cubes before the cursor, so it
      // covers x from cursor-128 to cursor-96.
      Int3 center(cursor.x() + regionCubes / 2 + regionCubes * rx, cursor.y(),
                  cursor.z() + regionCubes / 2 + regionCubes * rz);
      generateRegion(center, 0, grid.data(), regionCubes, bodyType, topType, l, l);
      // The first argument counts the regions already done in rx-then-rz order; the second is the
      // total of n*n.
      if (progress)
        progress(int64_t(rx + n / 2) * n + (rz + n / 2), int64_t(n) * n);
    }
  // The grid goes with the function; the picture is freed (and says so)
  // before the last line.
  image.release();
  printf("... Generate random full world done.\n");
  fflush(stdout);
  return true;
}
