// LayoutUtility: the sizes an object offers to layout, per axis (0 width, 1 height): a
// LayoutElement's values first, else the largest of its graphics' and layout group's preferred
// sizes. Preferred is -1 when nothing offers one.
#pragma once
#include <vector>

namespace engine {

class GameObject;

class LayoutUtility {
 public:
  static float Min(const GameObject& object, int axis);
  static float Preferred(const GameObject& object, int axis);
  static float Flexible(const GameObject& object, int axis);
  // The rect's own size on an axis (its size delta where the anchors do not stretch it).
  static float CurrentSize(const GameObject& object, int axis);
  // Active children that take part in layout (not ignoring it), in sibling order.
  static std::vector<GameObject*> LayoutChildren(const GameObject& parent);
  // Sets the size on an axis, whatever the anchors (from the parent's last layout).
  static void SetSize(GameObject& object, int axis, float size);
};

}  // namespace engine
