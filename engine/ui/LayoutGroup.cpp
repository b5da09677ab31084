/*
 * Holds what the concrete layout groups share: padding, alignment as a fraction per axis, and the
 * placing of one child.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

LUMI_COMPONENT(LayoutGroup) {
  t.Field("PaddingLeft", &LayoutGroup::PaddingLeft);
  t.Field("PaddingRight", &LayoutGroup::PaddingRight);
  t.Field("PaddingTop", &LayoutGroup::PaddingTop);
  t.Field("PaddingBottom", &LayoutGroup::PaddingBottom);
  t.Field("ChildAlignment", &LayoutGroup::ChildAlignment);
}

float LayoutGroup::AlignmentOn(int axis) const {
  // Relies on TextAnchor running row by row, three to a row: value 5 is column 2, row 1, so 1
  // across and 0.5 down.
  int a = static_cast<int>(ChildAlignment);
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

void LayoutGroup::Place(GameObject& child, Vec2 topLeft, Vec2 size) {
  RectTransform& r = child.Rect;
  r.AnchorMin = r.AnchorMax = {0, 1};
  r.SizeDelta = size;
  // Anchored positions grow upwards, hence the minus: with a centred pivot, a 100 x 40 child at
  // (10, 20) gets (60, -40).
  r.AnchoredPosition = {topLeft.x + size.x * r.Pivot.x, -(topLeft.y + size.y * (1 - r.Pivot.y))};
}

}  // namespace engine
