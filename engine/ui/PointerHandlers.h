// Pointer handler interfaces. A component that implements one receives that event when the
// pointer hits it or one of its children (the event goes to the nearest ancestor, itself
// included, that handles it).
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

struct PointerEventData {
  int PointerId = -1;
  Vec2 Position;  // screen pixels
  Vec2 PressPosition;
  Vec2 Delta;                          // since the last event of this pointer
  GameObject* Hit = nullptr;           // topmost object under the pointer
  GameObject* PointerPress = nullptr;  // object that took the press
  bool Dragging = false;
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData&) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData&) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData&) = 0;
};
class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData&) = 0;
};
class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData&) = 0;
};
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData&) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(PointerEventData&) = 0;
};
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData&) = 0;
};
// Selection: a press selects the nearest object (from the hit up) that handles OnSelect and
// deselects the one selected before; a press on nothing selectable clears the selection.
class SelectHandler {
 public:
  virtual ~SelectHandler() = default;
  virtual void OnSelect() = 0;
};
class DeselectHandler {
 public:
  virtual ~DeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

}  // namespace engine
