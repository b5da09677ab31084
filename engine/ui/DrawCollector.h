// DrawCollector: builds the frame's DrawList. Root canvases of all loaded scenes are drawn in
// SortOrder (ties: scene order, then root order); inside a canvas every active object in tree
// order asks its active, enabled Graphics to Draw, and its ClipProviders' rectangles are pushed
// before its children and popped after them. A nested canvas with a SortOrder of its own is drawn
// as a canvas of that order (outside the clips of its parents); with the same order it draws in
// place. Only laid-out objects draw. Inactive subtrees are not visited.
#pragma once
#include <cstddef>
#include <vector>

#include "engine/ui/DrawList.h"

namespace engine {

class GameObject;

class DrawCollector {
 public:
  // Replaces `out` with the drawing of every loaded scene of the running engine.
  void Collect(DrawList& out);
  // Appends the drawing of one root canvas's tree (tests).
  void CollectCanvas(GameObject& root, DrawList& out);

  size_t VisitedObjects() const { return _visited; }
  size_t DrawnGraphics() const { return _drawn; }

 private:
  struct Batch {
    int SortOrder = 0;
    size_t Sequence = 0;
    DrawList List;
  };
  void Walk(GameObject& obj, size_t batch, bool isBatchRoot);
  size_t NewBatch(int sortOrder);
  void Gather(GameObject& root);
  void Emit(DrawList& out);

  std::vector<Batch> _batches;  // reused between frames
  size_t _used = 0;
  size_t _visited = 0, _drawn = 0;
};

}  // namespace engine
