// The growable 3D table of world regions (320 world units each): finds the
// region of a position or box, grows and shrinks the table, performs the
// editor's add and delete operations, walks the regions around the camera
// every frame, and reads and writes the regions of the world file. Drawing
// them is the drawing's business (it reads the table).
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "BasicVector.h"
#include "CubeZone.h"
#include "CustomObject.h"
#include "RegionProgress.h"

class WorldRegion;

class WorldIndexator {
 public:
  explicit WorldIndexator(float regionSize);
  ~WorldIndexator();
  WorldIndexator(const WorldIndexator &) = delete;
  WorldIndexator &operator=(const WorldIndexator &) = delete;

  // Empty table of 2 x 2 x 2 regions from absolute region (-1, -1, -1).
  void reset();

  // Table index of the region holding position (may lie outside the table).
  Int3 regionIndexOf(const Float3 &position) const;
  bool isInsideTable(const Int3 &posIndex) const;
  WorldRegion *getRegion(const Int3 &posIndex) const;
  // False when the box does not fit one region (it may stick out by 0.01);
  // otherwise grows the table if needed and gives the region's table index.
  bool findRegionForBox(const Float3 &center, const Float3 &size, Int3 &posIndex);

  bool addZone(const CubeZone &zone);
  bool addObject(const CustomObject &record);
  bool deleteAt(const Float3 &point);
  bool deleteNearest(const Float3 &point);
  void clearRegionAt(const Float3 &point);
  // Shrinks (or grows) the table to the occupied regions plus absolute
  // regions -1 and 0 on every axis.
  void fitTableToContent();
  // Resizes the table to exactly these bounds (absolute region index of
  // table cell (0, 0, 0), and size in regions); nothing happens when they
  // are the table's already. Regions falling outside are dropped with what
  // they hold.
  void resizeTo(const Int3 &origin, const Int3 &size);
  void dropAllGeometry();
  bool isCollidingPoint(const Float3 &point) const;

  // Once per frame, around the camera: the walk hands every record of the
  // regions in view to manageObject.
  void update(const Float3 &cameraPosition, const ManageObjectCallback &manageObject = {});

  // Whole regions within the view distance: the integer part of
  // viewDistance / regionSize, 0 when that is negative or not a number, at
  // most 2^30 - 1 (one below the region index limit). The per-frame walk and
  // the drawing reach one region further (the view cube's shell); the
  // world's segment test reaches this far.
  int32_t regionsInViewDistance() const;
  // The table indices from center - radius to center + radius on one axis,
  // clipped to the table's 0 .. size - 1 (first above last when none lies
  // on the table).
  struct ViewRange {
    int32_t first;
    int32_t last;
  };
  static ViewRange clippedViewRange(int32_t center, int32_t radius, int32_t size);
  // The regions around a camera: the cube of table indices from center -
  // radius to center + radius on every axis (radius the whole regions in
  // view plus one, for the cube's shell), clipped to the table.
  struct ViewCube {
    Int3 center;
    int32_t radius;
    ViewRange x, y, z;
    // On the cube's outer shell (x, y or z at center -+ radius).
    bool isOnShell(const Int3 &index) const;
  };
  ViewCube viewCubeAround(const Float3 &cameraPosition) const;

  void write(FILE *fd) const;
  // The caller has reset the table.
  void read(FILE *fd);

  float regionSize;
  Int3 tableOrigin;
  Int3 tableRegionSize;
  WorldRegion **tableRegions = NULL;
  float viewDistance = 0.f;
  // Set from the game's options menu: the drawing may prepare regions
  // before they are drawn.
  bool loadNewRegions = true;
  RegionProgressStart startProgress;

 private:
  int64_t cellOf(const Int3 &posIndex) const;
  void allocateTable();
  // Destroys every region (showing the progress) and the array.
  void freeTable();
  RegionProgress progressOf(bool isFreeing) const;

  // Returns the shift applied to table indices.
  Int3 growToContain(const Int3 &absoluteIndex);
  void resize(const Int3 &modMin, const Int3 &modMax);
};

extern WorldIndexator *worldIndexator;
