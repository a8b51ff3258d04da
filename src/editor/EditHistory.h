// The editor's undo and redo history. A step holds, for every region an
// editor action changed, its zones and objects before and after the action,
// and the region table's bounds before and after; undoing or redoing a step
// puts those back exactly, so the world saves to the same bytes. Recording
// costs nothing until an action changes a region: the action first touches
// each region it may change (its content is copied then), and the end of the
// action keeps only the regions that did change. The steps stay within a
// memory budget, the oldest dropped first; a step alone larger than the
// budget is not kept and empties the history.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "BasicVector.h"
#include "CubeZone.h"
#include "CustomObject.h"

class EditHistory {
 public:
  static const int64_t defaultBudgetBytes = int64_t(256) * 1024 * 1024;

  explicit EditHistory(int64_t budgetBytes = defaultBudgetBytes);

  // One editor action: begin and end nest, the outermost pair makes the step.
  void begin();
  void end();
  // Before an action changes the region at this absolute region index (or
  // holding this world point); outside an action nothing is recorded.
  void touchRegion(const Int3 &absoluteIndex);
  void touchPoint(const Float3 &worldPoint);
  // Every region of the table holding something.
  void touchAllRegions();

  // Puts the world back to before the last step (after the last undone
  // step); false when there is none.
  bool undo();
  bool redo();
  // Forgets every step (a world loaded from the file), including the one
  // being recorded.
  void clear();
  // Forgets every step when one holds a zone of a cube type from
  // nbCubeTypes on (a removed type).
  void forgetCubeTypesFrom(int nbCubeTypes);

  int nbUndoSteps() const { return static_cast<int>(undoSteps.size()); }
  int nbRedoSteps() const { return static_cast<int>(redoSteps.size()); }
  int64_t bytesUsed() const { return totalBytes; }

  int64_t budgetBytes;

 private:
  struct RegionContent {
    std::vector<CubeZone> zones;
    std::vector<CustomObject> objects;
  };
  struct RegionChange {
    RegionContent before;
    RegionContent after;
  };
  struct Step {
    Int3 originBefore, sizeBefore, originAfter, sizeAfter;
    std::map<Int3, RegionChange, bool (*)(const Int3 &, const Int3 &)> regions{lessIndex};
    int64_t bytes = 0;
  };

  static bool lessIndex(const Int3 &a, const Int3 &b);
  static RegionContent contentAt(const Int3 &absoluteIndex);
  static int64_t bytesOf(const RegionContent &content);
  static bool isSameContent(const RegionContent &a, const RegionContent &b);
  // The table set to the step's bounds before (undo) or after, and its
  // regions' content with them.
  static void apply(const Step &step, bool isUndo);
  // Keeps the finished step when it changed something and fits the budget.
  void keep(Step &step);
  void dropOldestBeyondBudget();
  void dropAll();

  int depth = 0;
  bool isRecording = false;
  bool isTooLarge = false;
  Step current;
  std::deque<Step> undoSteps;
  std::vector<Step> redoSteps;
  int64_t totalBytes = 0;
};
