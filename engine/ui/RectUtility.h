// RectUtility: conversions between screen pixels (origin top-left, y down: the engine's world
// positions) and rect spaces, from the last layout of the parent and the rect's current values,
// so they stay right after code moved the rect within the frame.
#pragma once
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"

namespace engine {

class GameObject;

class RectUtility {
 public:
  // Screen position of the object's pivot.
  static Vec2 PivotScreenPosition(const GameObject& object);
  // Moves the object (its AnchoredPosition) so that its pivot lands on the screen point.
  static void SetPivotScreenPosition(GameObject& object, Vec2 screenPoint);
  // A screen point in the object's local rect space (pivot at 0, y up; the last layout).
  static Vec2 ScreenToLocal(const GameObject& object, Vec2 screenPoint);
  // The rect (around the pivot) and its transform into the parent's local space, from the
  // object's current values and the parent's last layout.
  static Rect CurrentLocalRect(const GameObject& object);
  static Affine CurrentLocalToParent(const GameObject& object);
  // Puts the object under `parent` at `index` keeping its pivot where it is on the screen.
  static void SetParentKeepScreenPosition(GameObject& object, GameObject* parent, int index = -1);
};

}  // namespace engine
