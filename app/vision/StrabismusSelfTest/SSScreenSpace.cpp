/*
 * Sizes come from the nearest ancestor that is laid out, and positions build on those sizes.
 */
#include "app/vision/StrabismusSelfTest/SSScreenSpace.h"

engine::Vec2 SSScreenSpace::SizeOf(const engine::GameObject* obj) {
  if (!obj) return {0, 0};
  const engine::RectTransform& r = obj->Rect;
  if (obj->ActiveInHierarchy() && r.Laid) return {r.Width(), r.Height()};
  engine::Vec2 parent = SizeOf(obj->Parent());
  // A parent 800 wide, anchors from 0.25 to 0.75 and a SizeDelta of 20 give 400 + 20 = 420.
  return parent.Scale(r.AnchorMax - r.AnchorMin) + r.SizeDelta;
}

engine::Vec2 SSScreenSpace::PositionInParent(const engine::GameObject* obj) {
  if (!obj) return {0, 0};
  const engine::RectTransform& r = obj->Rect;
  engine::Vec2 parent = SizeOf(obj->Parent());
  engine::Vec2 lowerLeft = parent.Scale(r.AnchorMin) + r.OffsetMin();
  engine::Vec2 upperRight = parent.Scale(r.AnchorMax) + r.OffsetMax();
  return (lowerLeft + upperRight) / 2;
}

void SSScreenSpace::PlaceInParent(engine::GameObject* obj, engine::Vec2 pos) {
  if (!obj) return;
  // With both anchors on the parent's lower-left corner, AnchoredPosition counts from there.
  obj->Rect.AnchorMin = obj->Rect.AnchorMax = {0, 0};
  obj->Rect.AnchoredPosition = pos;
}
