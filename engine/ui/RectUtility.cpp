/*
 * Rebuilds an object's placement from its current anchors, pivot and offset over the parent's last
 * laid-out rect and transform. AnchorReference links both directions: adding AnchoredPosition
 * gives the pivot, and subtracting the reference from a wanted pivot gives the position to store.
 * ScreenToLocal differs in using the object's own last transform.
 */
#include "engine/ui/RectUtility.h"

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// The pivot's position in the parent's local space, less the anchored position.
Vec2 AnchorReference(const GameObject& object) {
  // Needs a parent, so callers deal with a root first. With anchors 0 to 1 and pivot 0.25, a
  // 200-wide parent starting at -100 gives -50.
  const RectTransform& r = object.Rect;
  const Rect& pr = object.Parent()->Rect.LocalRect;
  Vec2 pmin = pr.Min(), psize{pr.width, pr.height};
  Vec2 amin = pmin + psize.Scale(r.AnchorMin), amax = pmin + psize.Scale(r.AnchorMax);
  return amin + (amax - amin).Scale(r.Pivot);
}

}  // namespace

Vec2 RectUtility::PivotScreenPosition(const GameObject& object) {
  if (!object.Parent()) return object.Rect.LocalToScreen.Apply({0, 0});
  Vec2 local = AnchorReference(object) + object.Rect.AnchoredPosition;
  return object.Parent()->Rect.LocalToScreen.Apply(local);
}

void RectUtility::SetPivotScreenPosition(GameObject& object, Vec2 p) {
  if (!object.Parent()) return;
  Vec2 local = object.Parent()->Rect.LocalToScreen.Inverse().Apply(p);
  object.Rect.AnchoredPosition = local - AnchorReference(object);
}

Vec2 RectUtility::ScreenToLocal(const GameObject& object, Vec2 p) {
  return object.Rect.LocalToScreen.Inverse().Apply(p);
}

Rect RectUtility::CurrentLocalRect(const GameObject& object) {
  const RectTransform& r = object.Rect;
  if (!object.Parent()) return r.LocalRect;
  const Rect& pr = object.Parent()->Rect.LocalRect;
  Vec2 size = Vec2{pr.width, pr.height}.Scale(r.AnchorMax - r.AnchorMin) + r.SizeDelta;
  // The pivot is the origin: a 100-wide rect with pivot 0.25 runs from -25 to 75.
  return {-r.Pivot.x * size.x, -r.Pivot.y * size.y, size.x, size.y};
}

Affine RectUtility::CurrentLocalToParent(const GameObject& object) {
  const RectTransform& r = object.Rect;
  if (!object.Parent()) return {};
  Vec2 pivot = AnchorReference(object) + r.AnchoredPosition;
  return Affine::Translate(pivot) * Affine::Rotate(r.LocalRotation) * Affine::Scale(r.LocalScale);
}

void RectUtility::SetParentKeepScreenPosition(GameObject& object, GameObject* parent, int index) {
  // Taken before the move, because the same AnchoredPosition means another place under a new
  // parent.
  Vec2 at = PivotScreenPosition(object);
  object.SetParent(parent, index);
  SetPivotScreenPosition(object, at);
}

}  // namespace engine
