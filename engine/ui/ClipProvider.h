// ClipProvider: a component that clips what its object's children draw (Mask, RectMask2D). The
// draw collector asks every active and enabled ClipProvider of an object, after drawing the
// object's own graphics: when ChildClipRect gives a rectangle it emits PushClip before the
// children and PopClip after them (nested clips intersect). The event system asks ClipContains
// so that a point outside the clip does not hit the children.
#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class ClipProvider {
 public:
  virtual ~ClipProvider() = default;
  // The screen rectangle (pixels; x, y: its top-left corner, y grows downwards) that the
  // children are clipped to; false: no clipping now (nothing laid out yet).
  virtual bool ChildClipRect(Rect& screenRect) const = 0;
  // Whether a screen point lies inside the clip (for hits: the exact, possibly rotated shape).
  virtual bool ClipContains(Vec2 screenPoint) const = 0;

  // The active, enabled clip providers of one object.
  static std::vector<const ClipProvider*> On(const GameObject& object);
  // Whether every clip of the object's ancestors lets the point through.
  static bool PointVisible(const GameObject& object, Vec2 screenPoint);
  // The screen-pixel bounding box of four corners.
  static Rect BoundsOf(const Vec2 corners[4]);
  // Intersection of two screen rectangles (width or height 0 when they do not overlap).
  static Rect Intersect(const Rect& a, const Rect& b);
};

}  // namespace engine
