/*
 * Answers layout's size questions one axis at a time. Min, Preferred and Flexible ask the object's
 * active LayoutElement first and fall back when its value is negative. CurrentSize and SetSize
 * convert between a real size and SizeDelta; for stretched anchors they read the parent's
 * LocalRect, so the parent must be laid out before its children.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {
namespace {

// The first active and enabled element wins; a second one is not consulted, even for values the
// first leaves unset.
const LayoutElement* ElementOf(const GameObject& g) {
  for (auto* e : g.GetComponents<LayoutElement>())
    if (e->IsActiveAndEnabled()) return e;
  return nullptr;
}

float Axis(float w, float h, int axis) {
  return axis == 0 ? w : h;
}

}  // namespace

float LayoutUtility::Min(const GameObject& g, int axis) {
  if (const LayoutElement* e = ElementOf(g)) {
    float v = Axis(e->MinWidth, e->MinHeight, axis);
    if (v >= 0) return v;
  }
  return 0;
}

float LayoutUtility::Preferred(const GameObject& g, int axis) {
  if (const LayoutElement* e = ElementOf(g)) {
    float v = Axis(e->PreferredWidth, e->PreferredHeight, axis);
    if (v >= 0) return v;
  }
  // Staying at -1 lets callers tell "nothing offers a size" from a real size of 0.
  float best = -1;
  for (auto& c : g.AllComponents()) {
    if (!c->IsActiveAndEnabled()) continue;
    if (auto* gr = dynamic_cast<const Graphic*>(c.get())) {
      Vec2 p = gr->PreferredSize();
      best = std::max(best, axis == 0 ? p.x : p.y);
    } else if (auto* lg = dynamic_cast<const LayoutGroup*>(c.get())) {
      Vec2 p = lg->PreferredSizeOf(g);
      best = std::max(best, axis == 0 ? p.x : p.y);
    }
  }
  return best;
}

float LayoutUtility::Flexible(const GameObject& g, int axis) {
  if (const LayoutElement* e = ElementOf(g)) {
    float v = Axis(e->FlexibleWidth, e->FlexibleHeight, axis);
    if (v >= 0) return v;
  }
  return 0;
}

float LayoutUtility::CurrentSize(const GameObject& g, int axis) {
  const RectTransform& r = g.Rect;
  float stretch = axis == 0 ? r.AnchorMax.x - r.AnchorMin.x : r.AnchorMax.y - r.AnchorMin.y;
  float delta = axis == 0 ? r.SizeDelta.x : r.SizeDelta.y;
  // Without stretch the delta is the size itself. With anchors 0 to 1 in a 300-wide parent, a
  // delta of -20 gives 280.
  if (stretch == 0 || !g.Parent()) return delta;
  const Rect& pr = g.Parent()->Rect.LocalRect;
  return delta + stretch * (axis == 0 ? pr.width : pr.height);
}

std::vector<GameObject*> LayoutUtility::LayoutChildren(const GameObject& parent) {
  std::vector<GameObject*> out;
  for (GameObject* c : parent.Children()) {
    if (!c->ActiveSelf()) continue;
    const LayoutElement* e = ElementOf(*c);
    // A disabled LayoutElement cannot take its child out, since ElementOf skips it.
    if (e && e->IgnoreLayout) continue;
    out.push_back(c);
  }
  return out;
}

void LayoutUtility::SetSize(GameObject& g, int axis, float size) {
  RectTransform& r = g.Rect;
  float stretch = axis == 0 ? r.AnchorMax.x - r.AnchorMin.x : r.AnchorMax.y - r.AnchorMin.y;
  // The inverse of CurrentSize: with anchors 0 to 0.5 in a 300-wide parent, a size of 100 is
  // stored as a delta of -50.
  float parent = 0;
  if (stretch != 0 && g.Parent()) {
    const Rect& pr = g.Parent()->Rect.LocalRect;
    parent = stretch * (axis == 0 ? pr.width : pr.height);
  }
  (axis == 0 ? r.SizeDelta.x : r.SizeDelta.y) = size - parent;
}

}  // namespace engine
