/*
 * Finds the clip providers of an object, tests a point against those above it, and supplies the
 * rectangle arithmetic for clips. No state is kept: each call reads the components as they are
 * now.
 */
#include "engine/ui/ClipProvider.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

std::vector<const ClipProvider*> ClipProvider::On(const GameObject& object) {
  std::vector<const ClipProvider*> out;
  for (auto& c : object.AllComponents())
    if (c->IsActiveAndEnabled())
      if (auto* p = dynamic_cast<const ClipProvider*>(c.get())) out.push_back(p);
  return out;
}

bool ClipProvider::PointVisible(const GameObject& object, Vec2 p) {
  // Starts at the parent because an object's own clip applies to its children, not to itself.
  for (const GameObject* g = object.Parent(); g; g = g->Parent())
    for (const ClipProvider* c : On(*g))
      if (!c->ClipContains(p)) return false;
  return true;
}

Rect ClipProvider::BoundsOf(const Vec2 corners[4]) {
  float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, corners[i].x);
    x1 = std::max(x1, corners[i].x);
    y0 = std::min(y0, corners[i].y);
    y1 = std::max(y1, corners[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect ClipProvider::Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  // Spans 0 to 10 and 20 to 30 give x0 = 20 and x1 = 10; the width becomes 0 instead of -10.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace engine
